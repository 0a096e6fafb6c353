// What the engineering-view pictures write back into the method call
// block (the operating point of the designed device) and the checks the
// pages share. The result entries and text-list rows are the engine's
// (engview_rows.h).
#pragma once

#include <stdint.h>

#include "ombr_methoddata.h"
#include "room/loc_room.h"

// The operating-point record of the block from the designed device.
void engview_supply_values(ombr_methoddatatype* block);
// Stores n times the device's air power as the diffuser record's heating
// power (MP5) in the heating case, else as its cooling power (MP1).
void engview_power_set(dsg_mixingdatatype* record, int16_t n, float power);
// The panel's area in m2 from its parameters "L" and "W" (mm); 0 when one
// is missing.
float engview_panel_area(void);
// The first 16-bit word of the product's attribute 3650; 0 without one.
int16_t engview_attr3650_kind(void);
// 1 when the AQ row of the maximum-velocity table is shown: the room has an
// accessory device and, when the attribute 3650 kind is 2, the first
// accessory's airflow reaches 7 l/s in display units (rounded, less 0.5).
int engview_accessory_aq_check(const loc_roomtype* room, int16_t attr3650_kind);
