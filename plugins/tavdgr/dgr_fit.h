// Texts measured in the picture's own mapping, for diagrams drawn small
// into a dialog's pane where the page's font heights no longer hold.
#pragma once

#include <windows.h>

#include <string>

// The page the diagram is mapped onto, in its logical units.
RECT dgr_page_area(HDC dc);
// The extent of a text in the named font, in logical units.
SIZE dgr_text_size(HDC dc, const char* font, const std::wstring& text);
// Draws the text in the named font with the given alignment, in the largest
// height of that font that keeps it within width units; its extent as drawn.
SIZE dgr_text_fitted(HDC dc, const char* font, int x, int y, UINT align, const std::wstring& text, int width);
// A text of the language's single-byte code page as a wide text.
std::wstring dgr_wide(const char* text);
