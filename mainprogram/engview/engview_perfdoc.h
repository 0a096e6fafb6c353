// The engineer view's performance document: for every selected row the
// chosen diagrams and tables drawn by the row's own methods and merged into
// one page in the web window.
#pragma once

#include <windows.h>

#include <stdint.h>

#include <string>
#include <vector>

#include "engview_commands.h"

// The full item set of a kind in its default order.
std::vector<int16_t> engview_default_items(int kind);

// The diagram inputs of a beam's block for the cooling or the heating case.
void engview_beam_inputs(ombr_methoddatatype* block, int quantity, bool heating);

// The parts of the selected main rows for the chosen items, tested in
// their fixed order, merged into the document (picture groups from 0); a
// part that cannot be made adds its message line. The number of parts made.
int engview_performance_parts(const std::vector<engview_rowtype>& rows, const engview_selectiontype& sel, int kind,
                              const std::vector<int16_t>& items, std::wstring& document,
                              std::vector<std::wstring>& messages);

// The items of the kind, in their default order, whose part at least one
// of the selected main rows makes and shows: engview_performance_parts
// draws it, and an opening curve's beam has an air quantity to open.
std::vector<int16_t> engview_produced_items(const std::vector<engview_rowtype>& rows, const engview_selectiontype& sel,
                                           int kind);
// What dialog 170 starts from: the stored choice less the items not
// produced; every produced item when none of the choice is left.
std::vector<int16_t> engview_preselected_items(const std::vector<int16_t>& stored, const std::vector<int16_t>& produced);

// Command 509: the items chosen in dialog 170, preselected as
// engview_preselected_items says, and stored in the view on OK; the
// document made, written and shown; the message lines in the warning log.
// 0 shown, -1 not.
int engview_performance_document(HWND owner, const engview_selectiontype& sel);
