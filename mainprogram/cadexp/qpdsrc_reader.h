// The family source file: its lines fill a family definition, a product
// group and a family member, and the reading loop hands them to the family
// exports of TavMagi, as CADS files or a MagiCAD data file.
#pragma once

#include <windows.h>

#include <stdint.h>

#include <memory>

#include "cadfamily_records.h"
#include "cadexp_family_module.h"

// What one line was (qpdsrc_line).
enum {
    QPDSRC_ERROR = -1,
    QPDSRC_CONSUMED = 0,
    QPDSRC_HEADER = 1,
    QPDSRC_MEMBER = 2,
    QPDSRC_GROUP_DONE = 3,  // a new group starts while another is filled
};

// The records being filled while one file is read.
struct qpdsrc_state {
    cadfamily_def def;
    cadfamily_group group;
    cadfamily_member member;
    int32_t pendingGroup;  // from "PRODUCTGROUP:" until the group's first description or owner
    bool codePending;      // a "CODE:" line holds for the next member line
};
// A cleared state on the heap (the records are large).
std::unique_ptr<qpdsrc_state> qpdsrc_new_state();

// Handles one line (leading blanks and line end removed); its kind.
int qpdsrc_line(HWND window, const char* line, qpdsrc_state* state);
// Reads the source and drives the exports (CADS mode when cads != 0, else a
// MagiCAD data file of the output name). 0; -1 when the catalogue, the
// source or the export target cannot be opened.
int qpdsrc_read_with(HWND window, const cadexp_family_exports& exports, int cads, const char* source,
                     const char* output);
// qpdsrc_read_with on the bound TavMagi; -1 when it is not bound.
int qpdsrc_read(HWND window, int cads, const char* source, const char* output);
