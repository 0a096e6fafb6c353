// Shared by the search-code files: the parameter lists of the last codes and
// names built, and the copy of a built text into a caller's buffer.
#pragma once

#include <string>

// Empties a slot (0 to 5; others are ignored).
void qpca_slot_clear(int slot);
// Appends the pair unless the slot is full, the name is empty or longer than
// 4 characters, or the value is empty or longer than 10 characters: such a
// pair is left out rather than recorded cut.
void qpca_slot_add(int slot, const char* name, const char* value);
// Writes text into out, cut to at most max characters without trailing
// blanks (out holds max + 1 bytes).
void qpca_write_cut(const std::string& text, char* out, size_t max);
