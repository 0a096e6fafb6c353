// The data pages in the header band of an engineering-view page: a frame
// with the heading, the room in the left column, the device in the right
// one, and the jet table and notes below.
#pragma once

#include "coil/dsg_values.h"
#include "ombr_methoddata.h"
#include "room/loc_room.h"

void engview_page_beam(ombr_methoddatatype* block, const dsg_valuestype* values, const loc_roomtype* room);
void engview_page_displacement(ombr_methoddatatype* block, const dsg_valuestype* values, const loc_roomtype* room);
// An airflow device (a damper, a unit, a module): its airflow, supply air
// and operating point (total pressure drop, its damper's opening, the unit
// level).
void engview_page_airflow(ombr_methoddatatype* block, const dsg_valuestype* values);
void engview_page_diffuser(ombr_methoddatatype* block, const dsg_valuestype* values, const loc_roomtype* room);
void engview_page_panel(ombr_methoddatatype* block, const dsg_valuestype* values, const loc_roomtype* room,
                        int picture);
void engview_page_cat40(ombr_methoddatatype* block, const dsg_valuestype* values, const loc_roomtype* room);
// The data page of the design's category or device class: category 40,
// else beams (classes 1 and 4), displacement, diffuser or panel; no page
// for other classes.
void engview_data_page(ombr_methoddatatype* block, const dsg_valuestype* values, const loc_roomtype* room,
                       int picture);
