// The module's flow-data buffers: the flow data of the product the last
// air, pressure or sound calculation was made for, with the key they were
// found for, so that recalculating the same device at other airflows or
// pressures does not search the technical database again.
#pragma once

#include <ombr_methoddata.h>

#include "entry/dsg_state.h"
#include "records/qpca_flowdata.h"
#include "silencers/qpsi.h"

#include <stddef.h>
#include <stdint.h>

typedef struct air_flowdatabuffers {
    char explicit_code[DSG_CODE_SIZE];  // the code the last caller gave, or empty
    char loaded_code[DSG_CODE_SIZE];    // the code the first flow data was found for
    char second_code[DSG_CODE_SIZE];    // the second chamber's code, or empty
    char subcode[DSG_CODE_SIZE];
    char cls[DSG_CLASS_SIZE];
    char last_params[DSG_PARAMS_SIZE];  // with the tags added
    int flowmode;                       // 0 for an explicit code
    uint8_t has_aq;
    uint8_t loaded;                     // 1 after a successful load
    int16_t reloading;                  // set while the operating point reloads after an AQ search
    int16_t mode;                       // calculation mode of the first flow data
    int16_t mode2;                      // of the second; -1 when there is none
    int16_t class_flag;                 // the $C tag value; negative for none
    float extra;                        // the $E tag value; -999 for none
    qpca_flowdatatype first;
    qpca_flowdatatype second;
    qpsi_silencertype silencer;         // empty ID when none reduces the first flow data
    dsg_userlimitstype limits;          // zero when the caller gave none
} air_flowdatabuffers;

// The module's buffers; zeroed on the first load after the module is loaded.
extern air_flowdatabuffers air_fdb;

// Loads the flow data of code (empty: the design record's product) into the
// buffers unless they already hold it. position and setting (-999: none)
// become parameter tags where the product needs them. 0, or -1 when a
// search failed or the tags do not fit the parameter text (the buffers then
// count as not loaded).
int air_flowdata_load(int16_t mode, int16_t mode2, int16_t class_flag, const char* code, const float* position,
                      const float* setting, float extra, const dsg_userlimitstype* limits);
// The same for the design record's second product (code2, params2).
int air_flowdata_load_related(int16_t mode, const float* position, const float* setting);
// The first flow data of the design record's product for side 1 supply or
// 2 extract, reduced by the silencer's attenuation. 0 or -1.
int air_flowdata_load_silencer(int16_t mode, int16_t side, const qpsi_silencertype* silencer);
// 1 when no silencer is held or the loaded product is one of its dampers.
int air_silencer_fits(void);
// The loaded code into out (DSG_CODE_SIZE bytes); out untouched when
// nothing is loaded.
void air_flowdata_code(char* out);
// The same into size bytes: the name of combined flow data (a diffuser
// with its position on a plenum) may be longer than a product code.
void air_flowdata_code_sized(char* out, size_t size);
// 1 when airflow x is over the recommended filter maximum of the loaded
// flow data, 0 when not or when it has none, -1 when nothing is loaded.
int air_over_filter_max(float x);
// The second chamber's code of the design record's product into out
// (DSG_CODE_SIZE bytes).
void dsg_second_chamber_code(char* out);

// The flow-data search the buffers use; tests count calls through it.
typedef int16_t (*air_finder_fn)(int16_t handle, const char* cls, const char* code, const char* plenumcode,
                                 const char* partext, const char* plenumpartext, int16_t total,
                                 int16_t direction, qpca_flowdatatype* out);
// Null restores the technical data library's finder.
void air_flowdata_set_finder(air_finder_fn finder);
// Marks the buffers for zeroing on the next load, as at module load.
void air_flowdata_invalidate(void);
