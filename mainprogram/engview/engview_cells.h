// The rules that turn the engineer view's values into cell texts, colours
// and tooltips, shared by the beam and the damper cells.
#pragma once

#include <string>

enum : unsigned long {
    ENGVIEW_RED = 255,
    ENGVIEW_GREY = 10526880,
    ENGVIEW_BLUE = 16711680,
};

// Rows whose method number ends in 18 have the cases normal, boost and
// minimum as sub rows.
bool engview_is_case_row(int method);
// The design case of a cell: the sub-row kind for case rows, else 0.
int engview_design_case(int method, int subkind);
// The boost split: the sub-row kind for case rows; else 1 when the boost
// airflow is above 0.5, else 0.
int engview_boost_split(int method, int subkind, float boostAirflow);
// Whether a value pair is shown as "%s / %s" (never for case rows).
bool engview_two_value_form(int method, float boostAirflow);

// An airflow shown against the required one: off when the requirement is
// above 0.5 and |1 - required / shown| exceeds the tolerance (percent).
// Compared as |shown - required| * 100 > tolerance * |shown|, so a value
// exactly at the tolerance is never tipped over by binary fractions.
bool engview_airflow_off(float required, float shown, float tolerancePercent);

// "OFF" for 25 or less, "MID" for 26 to 75, "MAX" above 75 (language texts);
// a front plate of the product code (QON, ZEW; code may be null) "Normal",
// or "Boost" above 50.
std::wstring engview_side_text(int position, const char* code);

// Searches the error list ("KEY=message|KEY=message...", at most 10 items)
// for an item whose key matches the column key in its first three
// characters, ignoring case; true with its message. An empty key matches
// nothing.
bool engview_error_message(const wchar_t* errors, const char* key, std::wstring* message);

// A value with a unit property in the current unit system, with its label
// (tooltips) or without (cells); the pair forms put the label on the second
// value only: separator " / " gives "%s / %s", "+" gives "%s+%s".
std::wstring engview_unit_value(int unit, float value, bool label);
std::wstring engview_unit_pair(const wchar_t* separator, int unit, float first, float second, bool label);

// A cell's tooltip from its text: "-" becomes empty; "[PEN]" goes first
// when the cell is editable in this row; heating cells of a changeover beam
// end with " (Heating changeover)".
std::wstring engview_tooltip(const std::wstring& text, bool editable, bool heatingChangeover);
