// The engineering view's rows: device-record fields by their design-data
// keys, the row tests the engine and the recalculation share, and the two
// kinds of messages (row messages in the block's message text, message
// lines in the caller's array).
#pragma once

#include <stdint.h>

#include "gwarray.h"
#include "ombr_methoddata.h"

// The float field of the first device under a key (its bytes: a packed
// field may be misaligned for a float), or null.
void* engview_key_field(dsg_devicetype* row, const char* key);
float engview_get(const dsg_devicetype* row, const char* key);
void engview_set(dsg_devicetype* row, const char* key, float value);

// Method number modulo 100 is 18: the Zunt Pelmo series.
bool engview_is_series(const ombr_methoddatatype* row);
// Kind not 18 and neither BR1 nor BR5 over 0.5.
bool engview_single_chamber(const ombr_methoddatatype* row);
// Any row of another kind than 18 with BR1 or BR5 over 0.5.
bool engview_any_two_chamber(const gwarray* rows);
// 2 when the product's coil state is 1 (changeover), else 1.
int16_t engview_coil_kind(const ombr_methoddatatype* row);
// Coil state of the row's parameters.
uint8_t engview_coil_state(const ombr_methoddatatype* row);
// The row has a room and an installation.
bool engview_row_ready(const ombr_methoddatatype* row);
// Key is one of the "|"-separated keys of list.
bool engview_key_in(const char* list, const char* key);

// Default texts of the engine's refusals.
extern const char engview_text_9354[];
extern const char engview_text_9380[];

// The cooling key lists of the case fields.
extern const char engview_cooling_keys[];
extern const char engview_heating_keys[];

enum { ENGVIEW_MSG_ENTRY_MAX = 100 }; // wide characters of one "key=text" entry

// Appends "key=text" to the row's message text, after a "|" unless it is
// empty: the cooling key when the design record's case is cooling, else
// the heating key; the entry, key and "=" included, cut at
// ENGVIEW_MSG_ENTRY_MAX characters. An entry that does not fit any more is
// left out.
void engview_msg_add_text(ombr_methoddatatype* row, const char* cool_key, const char* heat_key, const wchar_t* text);
void engview_msg_add(ombr_methoddatatype* row, const char* cool_key, const char* heat_key, int32_t number,
                     const char* default_text);
// Appends the message line "room code, room name, product: text".
void engview_row_text_add(const ombr_methoddatatype* row, gwarray* messages, int32_t number, const char* default_text);
// Removes the row messages whose keys belong to the case flags; every
// other entry stays in its order.
void engview_msg_remove(ombr_methoddatatype* row, int16_t case_flags);

// The caption into the descriptor's field label, bounded.
void engview_label_copy(const wchar_t* caption);
// For RCD, RNM and RNT: the descriptor's text into the room field in the
// ANSI code page, bounded by the field; false for other commands.
bool engview_room_text_store(ombr_methoddatatype* row, const char* command);
// The descriptor's text becomes the row's room text of a text command, the
// one the edit dialog opens on.
void engview_room_text_show(const ombr_methoddatatype* row, const char* command);
// The room's number a command edits as it stands (RQR, RQ2, RQ3, RLE, RWI,
// RHE, RPC, RPH), or null for other commands: the record is packed, so it
// is read and written through memcpy.
void* engview_room_number(dsg_roomdatatype* room, const char* command);
