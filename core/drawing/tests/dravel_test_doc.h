// Printouts the preview tests draw, and readers of what a metafile holds.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace dravtest {

// Colours the test pages paint: a blue box on page 1, a red line on page 2
// (its pen made and selected on page 1), a green box on page 3.
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 160, 0);

// An A4 printout of `pages` pages, each written "Page k" in a font made on
// page 1, with a page-break comment "F" before every page and, when asked,
// after the last. The caller deletes it.
HENHMETAFILE makeDocument(int pages, bool breakAfterLast = true);

// The metafile's bytes; empty for no metafile.
std::vector<uint8_t> bytesOf(HENHMETAFILE emf);

// The texts written in each stretch of a metafile between comments of the one
// byte `marker` (the stretch before the first comment comes first).
std::vector<std::vector<std::wstring>> textsBetween(HENHMETAFILE emf, char marker);

// The viewport extents set in each stretch between comments of `marker`.
std::vector<std::vector<SIZE>> viewportExtentsBetween(HENHMETAFILE emf, char marker);

} // namespace dravtest
