// Texts of the engineering-view pages: numbers and velocities in display
// units, sound levels, adjustment names, fitted heading fonts and wrapped
// notes.
#pragma once

#include <windows.h>

#include <stddef.h>
#include <stdint.h>

#include "ombr_methoddata.h"

enum {
    ENGVIEW_UNIT_PRESSURE = 10,
    ENGVIEW_UNIT_WATER_PRESSURE = 11,
    ENGVIEW_UNIT_AIRFLOW = 12,
    ENGVIEW_UNIT_WATER_FLOW = 13,
    ENGVIEW_UNIT_AIRFLOW_AREA = 15,
    ENGVIEW_UNIT_LENGTH = 16,
    ENGVIEW_UNIT_LENGTH_MM = 18,
    ENGVIEW_UNIT_VELOCITY = 19,
    ENGVIEW_UNIT_TEMPERATURE = 20,
    ENGVIEW_UNIT_TEMP_DIFF = 21,
    ENGVIEW_UNIT_POWER = 22,
    ENGVIEW_UNIT_POWER_LENGTH = 23,
    ENGVIEW_UNIT_POWER_AREA = 24,
    ENGVIEW_UNIT_ROOM_LEVEL = 26,
    ENGVIEW_UNIT_UNIT_LEVEL = 27,
    ENGVIEW_NUMBER_TEXT_SIZE = 64,  // every text below fits in it
    ENGVIEW_WRAP_WIDTH = 125,       // characters of a wrapped note row
};

// "%0.*f" of a plain number into text (size bytes); a value that rounds
// to zero is written without a sign ("0.0", never "-0.0").
void engview_fixed_text(char* text, size_t size, double value, int decimals);
// The value in display units as engview_fixed_text writes it, and " " with
// the unit label when asked.
void engview_number_text(char* text, float value, int decimals, int property, int with_label);
// A velocity rounded to 0.05 m/s (5 in the US system): "~0.25 m/s", or
// "<0.05 m/s" below the first step.
void engview_velocity_text(float value, char* text);
// A sound level: "-" when not above 0.0001, "< lowest" when at or below the
// design's lowest shown level, else the level; with the property's label.
void engview_level_text(float level, int property, char* text);
// The unit level (dB(A) re 10 m2 Sabine) and the page's room level (dB(A)).
void engview_unit_level_text(float level, char* text);
void engview_room_level_text(char* text);
// The name of an adjustment value: "#Normal"/"#Boost" for QON and ZEW,
// else "#off", "#mid", "#max".
void engview_adjust_name(float value, char* text, int size);
// Draws a table text in the named font ("JET_VER" as the subscript font of
// mark-up): a text with "@" mark-up through qa_drawlabel, a plain one in
// one piece, so that its characters stand at the font's own advances; the
// colour, unless 0, replaces the font's.
void engview_label(HDC dc, int x, int y, const char* text, const char* font, UINT align, COLORREF colour);
// The width a table text needs in the named font: as the device context
// draws it and never less than by the font's character table, with an
// eighth more, since a page shown small rounds its glyphs wider than they
// measure. Without a device context, by the table alone with the eighth.
int engview_label_room(HDC dc, const char* text, const char* font);
// The product's search-code name (its family's name format over the design
// state's parameters) into text (size bytes): 0, or -1 with the text left
// as it was when the family has no format or the name cannot be built.
int engview_searchcode_name(char* text, int size);
// Makes the named Arial font at the largest height from 50 down to 10 at
// which the text's estimated width fits; returns that height.
int engview_fit_font(const char* name, const char* text, int width);
// Draws the wide text from (x, y) wrapped to rows of `width` characters,
// one row every `step`, in the selected font (nothing is drawn without a
// device context); returns the number of rows.
int engview_wrap_text(HDC dc, int x, int y, int step, const wchar_t* text, int width);
// The red warning that the user limits of the case are in force; returns
// the next free y.
int engview_user_limit_warning(const dsg_userlimitstype* limits, int x, int y);
