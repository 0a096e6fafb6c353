// The Revit export: the designed product goes into "tav_magidrop_revit.qpd"
// in the temporary folder, which stays, and a short XML description of it
// onto the clipboard under the format "ARVELA_TAV_EXPORT", where a Revit
// add-in reads both.
#pragma once

#include <windows.h>
#include <stdint.h>

#include "link/magi_xml.h"
#include "ombr_methoddata.h"

// Kept for the process under the product's code key.
struct magirevit_record {
    int16_t devicetype;
    int16_t designcase;
    int32_t rfamode;
    float airflow[3];     // l/s, Min, Normal, Boost
    float pressure;       // Pa, total pressure at the design case's airflow
};
static_assert(sizeof(magirevit_record) == 24, "magirevit_record layout");

// The product as the preparation has read it from the method call block.
struct magirevit_product {
    const char* code;
    const char* plenumcode;
    const char* modelname;
    const qa_propar* pairs;
    int32_t npairs;
    const qa_propar* plenumpairs;
    int32_t nplenumpairs;
    const char* accessories;
    const char* params;       // the product's parameter text
    const char* cls;          // technical-data class of the operation point
    int32_t validity;         // of the operation point, 0 when not valid
    float airflow;            // design airflow of one unit
    float adjust[2];
    int16_t cflag;
    int16_t supplykind;
    bool panel;               // a radiant panel exported in panel mode
    bool zunt;                // a Zunt Pelmo beam: the design case is asked
    bool zuntrow;             // its design row has products of its code
    float zuntairflow[3];     // Min, Normal, Boost of one unit from that row
    float zuntvalue;
};

// The export of the block's product: -1 for a negative RFA mode or when the
// block cannot be read, else as magirevit_run.
int magirevit_from_block(const ombr_methoddatatype* block, int rfamode);

// The record kept under the key of the codes; cleared, with design case
// Normal, when the key differs from the last one.
magirevit_record* magirevit_remembered(const char* code, const char* plenumcode);
// Steps of the export after the preparation: 0 when the XML is on the
// clipboard, -1 after the message of what failed or when cancelled.
int magirevit_run(HWND owner, const magirevit_product& product, int16_t rfamode);
// The "tavProduct" description in UTF-16; false when it would not fit.
bool magirevit_xml(CMagiXml& xml, const char* magiclass, const char* path, const char* familykey,
                   const char* productkey, float airflow, float pressure, int16_t rfamode, bool beam,
                   int16_t coilstate);
// The text as a movable UTF-16 block with its terminator under the
// registered format; false after the message when that fails.
bool magirevit_to_clipboard(HWND owner, const wchar_t* text);
