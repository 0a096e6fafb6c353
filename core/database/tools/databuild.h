// Builds a Velda data file from text tables (databuild_table.h) through the
// engine's own functions, checking every value against the dictionary: the
// class and attribute exist, numbers fit their types, user-type items have
// one value per member, texts fit their code page and length.
#pragma once

#include <string>
#include <vector>

// Writes the data file output of the dictionary from the tables, in order; a
// record of a later table with the key of an earlier one adds its attributes
// to it (none of them may be given twice).
// The same tables give the same bytes. True on success; otherwise false with
// message "TABLE:LINE: reason" (or a reason without a place), and no output
// file is left behind, not even one written before.
bool qb_build_datafile(const std::wstring& dictionary, const std::vector<std::wstring>& tables,
                       const std::wstring& output, std::string& message);
