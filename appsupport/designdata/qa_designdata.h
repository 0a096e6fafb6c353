// The design-data part of the method call block as one design-data text and
// back, the single records for the main program, the design module and the
// default room, and the rows of beam and panel modules built from the texts
// of their rows. Texts are narrow; "size" is the caller's buffer in bytes.
#pragma once

#include <stdint.h>

#include "ombr_methoddata.h"
#include "tavapi_api.h"

// Writes the block's design data into text (emptied first). 0 when a device
// record was written; when the layout belongs to another product, 0 when the
// room or the air data were written, else -1; -1 with an empty text when no
// device record belongs to the product or for a null argument; -2 with an
// empty text when the buffer cannot hold every item.
TAVAPI_CAPI int qa_varbuf_write_designdata(const ombr_methoddatatype* block, char* text, int32_t size);
// Fills the block's design data from a text, with the operating point of the
// device record read. 1 when a device record was read, else 0.
TAVAPI_CAPI int qa_varbuf_read_designdata(ombr_methoddatatype* block, const char* text);

// The single-record writers append and return 0, or -2 with the text as it
// was when an item did not fit (-1 for a null argument or a text not
// terminated within size).
TAVAPI_CAPI int qa_varbuf_write_room(const dsg_roomdatatype* room, char* text, int32_t size);
// Clears and fills the room; the result of looking RRT up (1 read, 0 absent,
// -1 malformed, -2 too long; -1 for a null argument).
TAVAPI_CAPI int qa_varbuf_read_room(dsg_roomdatatype* room, const char* text);
TAVAPI_CAPI int qa_varbuf_write_installation(const dsg_layouttype* layout, char* text, int32_t size);
// Clears and fills the layout: 1 and status 3 when every required item was
// found, else 0 with the layout cleared.
TAVAPI_CAPI int qa_varbuf_read_installation(dsg_layouttype* layout, const char* text);
// cooling and heating (0 or not) say which parts of the row are written.
TAVAPI_CAPI int qa_varbuf_write_beam(const dsg_devicetype* row, int16_t cooling, int16_t heating, char* text,
                                     int32_t size);
TAVAPI_CAPI int qa_varbuf_write_panel(const dsg_panelrowtype* row, int16_t cooling, int16_t heating, char* text,
                                      int32_t size);
// Appends the drawing data; a text that cannot take them all stays as it was.
TAVAPI_CAPI void qa_varbuf_write_drawingdata(const qa_drawingdata* drawing, char* text, int32_t size);
// Clears the drawing data, gives them the name and fills them from the text.
TAVAPI_CAPI void qa_varbuf_read_drawingdata(qa_drawingdata* drawing, const char* name, const char* text);

// Adds one beam row to a module block (first: start the block afresh;
// withRoom: also read room, layout and user limits from the text; a code
// that is not empty becomes both codes of the row, which is then not read).
// 1 when a row was added; 0 when not, also when all seven rows are in use.
TAVAPI_CAPI int qa_varbuf_beam_module_to_designdata(ombr_methoddatatype* block, uint8_t first, uint8_t withRoom,
                                                    const char* code, const char* rowCode, const char* text);
// The same for a panel row, always read from the text: two rows at most,
// although the block has room for three.
TAVAPI_CAPI int qa_varbuf_panel_module_to_designdata(ombr_methoddatatype* block, uint8_t first,
                                                     uint8_t withRoom, const char* rowCode, const char* text);

// The further records, for the library's own parts and tests. The writers
// append (0 or -2 as above); the readers clear their record first, except
// the air data reader. Readers return 1 when the record counts as read.
// Air data: -1 when none of the airflow flags is set (nothing written).
TAVAPI_INTERNAL int qa_dd_write_air(const dsg_airdatatype* air, char* text, int32_t size);
// An absent item gets value 0 and flag 0; the code stays.
TAVAPI_INTERNAL int qa_dd_read_air(dsg_airdatatype* air, const char* text);
// Nothing is written for a silencer without a name.
TAVAPI_INTERNAL int qa_dd_write_silencer(const dsg_silencerdatatype* silencer, char* text, int32_t size);
TAVAPI_INTERNAL int qa_dd_read_silencer(dsg_silencerdatatype* silencer, const char* text);
TAVAPI_INTERNAL int qa_dd_write_person(const dsg_persontype* person, char* text, int32_t size);
TAVAPI_INTERNAL int qa_dd_read_person(dsg_persontype* person, const char* text);
// Nothing is written when SIN is 0. Read: status 3 when SIN was found.
TAVAPI_INTERNAL int qa_dd_write_casedata(const dsg_casedatatype* casedata, char* text, int32_t size);
TAVAPI_INTERNAL int qa_dd_read_casedata(dsg_casedatatype* casedata, const char* text);
TAVAPI_INTERNAL int qa_dd_write_userlimits(const dsg_userlimitstype* limits, char* text, int32_t size);
TAVAPI_INTERNAL int qa_dd_read_userlimits(dsg_userlimitstype* limits, const char* text);
TAVAPI_INTERNAL int qa_dd_write_mixing(const dsg_mixingdatatype* mixing, bool cooling, bool heating, char* text,
                                       int32_t size);
TAVAPI_INTERNAL int qa_dd_read_mixing(dsg_mixingdatatype* mixing, const char* text);
TAVAPI_INTERNAL int qa_dd_write_displacement(const dsg_displacementdatatype* displacement, bool cooling,
                                             bool heating, char* text, int32_t size);
TAVAPI_INTERNAL int qa_dd_read_displacement(dsg_displacementdatatype* displacement, const char* text);
// Rows count as read when a group flag says so; an invalid row is cleared.
TAVAPI_INTERNAL int qa_dd_read_beam(dsg_devicetype* row, const char* text);
TAVAPI_INTERNAL int qa_dd_read_panel(dsg_panelrowtype* row, const char* text);
// Sets the operating point's airflow to value / divisor (flag 2) when the
// quotient is above 0.0001; otherwise the point stays as it was.
TAVAPI_INTERNAL void qa_dd_set_airflow(dsg_operatingpointtype* point, float value, float divisor);
// The number of devices of a layout (rows times columns, at least 1).
TAVAPI_INTERNAL float qa_dd_device_count(const dsg_layouttype* layout);
