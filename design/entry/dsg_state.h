// The design record: the design module's working record of one method call
// (which product, case, kind and category, its parameter texts, technical
// values, layout and room). One instance per process, cleared and rebuilt
// by every call of the method entry.
#pragma once

#include <stdint.h>

#include "ombr_methoddata.h"
#include "room/loc_room.h"

struct qd_handle_type;

enum {
    DSG_CODE_SIZE = 31,          // product codes, with the terminating zero
    DSG_CLASS_SIZE = 4,          // technical-data class, 3 characters and the zero
    DSG_PARAMS_SIZE = 600,       // parameter texts
    DSG_ACCESSORY_LIST_SIZE = 12000,
    DSG_BEAMREC_SIZE = 18,
    DSG_FLOWSUM_SIZE = 22,
    DSG_VIEWTAB_SIZE = 130,      // the call block's view-tab record
};

// Parameter pairs as the call block holds them, with their count.
typedef struct dsg_pairstype {
    qa_propar pairs[QA_PROPAR_SLOTS];
    int16_t count;
} dsg_pairstype;

typedef struct dsg_statetype {
    qd_handle_type* qdh;         // windowless drawing of the pictures, or null
    int16_t dbh;                 // technical database handle
    HWND parent;                 // the call block's parent window
    int16_t layoutflags;
    int16_t twodampers;
    int16_t gen2;
    int16_t kind;
    int16_t lowflow_ok;
    int16_t twochamber;
    int16_t zunt_series;
    int16_t opcase;              // 0 cooling, 1 heating, 2 changeover
    int16_t case300;
    int16_t method_unit;         // the decoded remainder of the method number (81 to 88: the ETO diffuser units)
    int16_t category;
    int16_t viewmode;
    int16_t textheight;
    int16_t adj_ndes;
    int16_t damper_ndes;
    int16_t eto_beam;
    int16_t minpos_flag;         // 1: no minimum-position opening, the WUK damper holds the minimum airflow
    double viewdir[3];
    int16_t jetpens[3];
    dsg_layouttype layout;
    int16_t searchcode_state;
    float lpa_floor;
    float panel_value;
    float panel_pressure;
    uint8_t panel_all_counts;
    float panel_pipe_d;          // panels: inner diameter of the water pipe, mm
    char tdclass[DSG_CLASS_SIZE];
    char code[DSG_CODE_SIZE];
    char code2[DSG_CODE_SIZE];
    char code3[DSG_CODE_SIZE];
    char subcode[DSG_CODE_SIZE];
    char accessory_code[DSG_CODE_SIZE];
    int16_t accessory_a, accessory_b;
    float accessory_value;
    int16_t flowmode;
    int16_t beam_coil_len;
    int16_t beam_len3;
    int16_t beam_len;
    int16_t beam_nozzle;
    int16_t beam_w, beam_h;
    char beam_side[4];
    char beam_p[4];
    uint8_t beamrec[DSG_BEAMREC_SIZE];
    uint8_t beamrec2[DSG_BEAMREC_SIZE];
    uint8_t flowsum[DSG_FLOWSUM_SIZE];
    int16_t dispvariant;
    float symbol_height_m;
    float symbol_size[3];
    double jetvalue;
    dsg_pairstype pairs;
    dsg_pairstype subpairs;
    dsg_pairstype pairs2;
    dsg_pairstype pairs3;
    char params[DSG_PARAMS_SIZE];
    char params2[DSG_PARAMS_SIZE];
    char params3[DSG_PARAMS_SIZE];
    char subparams[DSG_PARAMS_SIZE];
    uint8_t jets_done;
    uint8_t accessory_list[DSG_ACCESSORY_LIST_SIZE];
    int16_t accessory_count;
    int16_t accessory_devices;   // accessory devices the room's last placement added
    uint8_t viewtab[DSG_VIEWTAB_SIZE];
    float kconf;                 // -1 when not set
    loc_roomtype locroom;        // last: the copy takes everything before it byte for byte
} dsg_statetype;

// The one design record of the process.
extern dsg_statetype dsg_st;

// Clears the record: handle -1, both decimal counts 1, the K-Conf setting
// read again, an empty room.
void dsg_state_init(dsg_statetype* s);
// Releases the drawing (when made) and the room, then clears the record.
void dsg_state_release(dsg_statetype* s);
// The target takes every field of the source and a room with its own device
// list. 0, or -2 when the device list could not be copied.
int dsg_state_copy(const dsg_statetype* source, dsg_statetype* target);
// Copies at most DSG_CODE_SIZE - 1 characters of a code that may lack its
// terminating zero; the target is always terminated.
void dsg_code_copy(char* target, const char* source);
