// The main program's DXF writer: ASCII DXF files of release 13 written straight into an open text
// file in one pass (text mode, so every line ends in CR LF). One file is written at a time; the
// writer's state lives from dxfw_begin to dxfw_reset.
//
// Calling order for one file: dxfw_begin; optionally dxfw_add_text_style and
// dxfw_set_default_text_style; dxfw_header_section; dxfw_classes_and_tables; dxfw_begin_layer_table;
// dxfw_layer_record for each layer; dxfw_end_layer_table; dxfw_style_table; dxfw_block_record_table;
// dxfw_blocks_section; dxfw_end_section; dxfw_begin_entities; the entities (dxfw_entities.h);
// dxfw_end; close the file; dxfw_reset.
//
// Every writing operation returns 0, or -1 when a write to the file failed; once a write has failed
// dxfw_end gives -1 too, so a file that was not written whole is never reported as written.
#pragma once

#include <cstdint>
#include <cstdio>

#include "geometry/kernel/gm_cs.h"

// A registered text style.
struct dxfw_text_style {
    char name[41];
    char fontFile[41];
    int32_t handle;
    float widthFactor;
    float heightFactor; // the text writer multiplies the height by it
};

constexpr int kDxfwMaxTextStyles = 20;
constexpr int kDxfwLayerNameSize = 100;

// Resets the writer, starts the handles at 1001 (hexadecimal) and registers the style STANDARD
// (font "txt", handle 11) as the default style.
int dxfw_begin();
// Frees the layer table and empties the style table and the default style.
void dxfw_reset();
// The next handle of the file.
long dxfw_next_handle();

// Appends a style with the next handle; factors above 0.005 replace 1.0. -1 when 20 styles are
// registered or the name or font file is empty.
int dxfw_add_text_style(const char* name, const char* fontFile, float widthFactor, float heightFactor);
// -1 when no registered style has the name (case-insensitive).
int dxfw_set_default_text_style(const char* name);
// The first style of the name (case-insensitive); null for an empty name or no match.
const dxfw_text_style* dxfw_find_text_style(const char* name);
// The default style's name; "" when none is set.
const char* dxfw_default_text_style();

int dxfw_header_section(FILE* f, const gm_point* minCorner, const gm_point* maxCorner, double ltScale);
int dxfw_classes_and_tables(FILE* f);
int dxfw_begin_layer_table(FILE* f);
// One LAYER record with the next handle ("CONTINUOUS" for an absent or empty line type); the name
// is then registered with the layer number.
int dxfw_layer_record(FILE* f, const char* name, const char* lineType, short colour, short layerNumber);
// Writes layer "0" (colour 7) when the caller registered none, then ends the table.
int dxfw_end_layer_table(FILE* f);
int dxfw_style_table(FILE* f);
int dxfw_block_record_table(FILE* f, int blockCount);
int dxfw_blocks_section(FILE* f);
int dxfw_end_section(FILE* f);
int dxfw_begin_entities(FILE* f);
// Ends the entities, writes the OBJECTS section and the end of file, then writes the handle seed
// over its placeholder. -1 when any write of the file failed or the seed could not be written.
int dxfw_end(FILE* f);

// Appends a layer entry; -1 when the table cannot grow (it keeps the entries it had).
int dxfw_register_layer(const char* name, short layerNumber);
// 1 when a layer of that name is registered (case-insensitive); 0 otherwise and for "" or null.
int dxfw_has_layer(const char* name);
// The layer to write for a requested name, into out: the registered name (1), "0" for an
// unregistered one (0), "0" for an empty or null name (1).
int dxfw_layer_name(const char* name, char* out, int size);
// The name of the first layer registered with the number, into out; "0" when none is (result 0).
int dxfw_layer_of_number(short layerNumber, char* out, int size);

// Writing helpers shared with the entity writers: they note a failed write for dxfw_end.
int dxfw_put(FILE* f, const char* text);
int dxfw_putf(FILE* f, const char* format, ...);
