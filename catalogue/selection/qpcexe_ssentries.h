// Making, emptying, copying and filling selection lists inside the library.
#pragma once

#include <string>

#include "selection/qpcexe_ss.h"

namespace duv {

// An empty list (kind 0, nothing selected) with its entry array.
void ssInit(qpcexe_sstype* ss);
// Empties the list; its entry array stays made.
void ssReset(qpcexe_sstype* ss);
// Frees the entry array and zeroes the record.
void ssRelease(qpcexe_sstype* ss);
// The target (made) becomes a copy of the source; false when memory ran out
// (the target is then empty).
bool ssCopy(qpcexe_sstype* target, const qpcexe_sstype* source);
// Appends an entry, or inserts it before index; its index, -1 when memory
// ran out.
int ssAdd(qpcexe_sstype* ss, int32_t data, const std::wstring& text);
int ssInsert(qpcexe_sstype* ss, int index, int32_t data, const std::wstring& text);
// The entries as an array (null when there are none).
const qpcexe_ssentrytype* ssEntries(const qpcexe_sstype* ss);
// A number as the lists show it: no decimals.
std::wstring ssNumberText(double value);

} // namespace duv
