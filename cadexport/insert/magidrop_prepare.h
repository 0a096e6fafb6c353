// The preparation the product insertion and the Revit export share: what
// they read from the method call block, the key their remembered dialog
// data is kept under, and the check of the operation point the product is
// exported at.
#pragma once

#include <windows.h>
#include <stdint.h>

#include "ombr_methoddata.h"

enum {
    MAGIDROP_KEY_SIZE = 8,
    MAGIDROP_CODE_SIZE = 31,
    MAGIDROP_MODEL_SIZE = 81,
    MAGIDROP_CLASS_SIZE = 4,
    MAGIDROP_PARAMS_SIZE = 600,
};

// The product as the block describes it. Texts of the block are read up to
// their width less one, so a block whose texts lack their zero still gives
// terminated texts; pair counts are clamped to the slots.
struct magidrop_source {
    HWND owner;
    char code[MAGIDROP_CODE_SIZE];
    char plenumcode[MAGIDROP_CODE_SIZE];
    char modelname[MAGIDROP_MODEL_SIZE];
    qa_propar pairs[QA_PROPAR_SLOTS];
    int16_t npairs;
    qa_propar plenumpairs[QA_PROPAR_SLOTS];
    int16_t nplenumpairs;
    char accessories[QA_ACCESSORY_SIZE];
    char cls[MAGIDROP_CLASS_SIZE]; // technical-data class of the operation point
    int32_t validity;              // its airflow flag: 0 when the point is not valid
    float airflow;                 // design airflow of one unit
    float adjust[2];               // damper position, adjustment (AQ) position
    int16_t cflag;                 // boost setting, the "$C" flag
    int16_t supplykind;
    int16_t heatmode;              // 0 cooling, 1 heating, 2 both
    int16_t units;                 // number of units of the block, at least 1
    bool panel;                    // a radiant panel, exported in panel mode
    char params[MAGIDROP_PARAMS_SIZE];
    char plenumparams[MAGIDROP_PARAMS_SIZE];
};

// The product's texts, pairs and positions from the source into the product
// record of an insertion or export, which points into the source.
template <class Product>
void magidrop_put_source(const magidrop_source& source, Product& product)
{
    product.code = source.code;
    product.plenumcode = source.plenumcode;
    product.modelname = source.modelname;
    product.pairs = source.pairs;
    product.npairs = source.npairs;
    product.accessories = source.accessories;
    product.params = source.params;
    product.adjust[0] = source.adjust[0];
    product.adjust[1] = source.adjust[1];
}

// The values of a series beam with design cases from the block's current
// design module row: one unit's airflows by design case (Min, Normal,
// Boost) and the row's setting value of the boost path.
struct magidrop_zunt_values {
    float airflow[3];
    float value;
};

struct qpcexetype;

// The product of the source's code configured as the block has it, in the
// current language: the code preselected, the block's pairs on the
// parameters of their names, the accessories of the block's list chosen,
// the CAD-export parameters completed (which also drops an accessory whose
// condition the configuration does not meet). False without the catalogue
// open or when it has no such product. `c` is initialised by the caller.
bool magidrop_configure(const magidrop_source& source, qpcexetype* c);

// Reads the block; false when there is none or the technical database
// cannot be had (after its message). A product of the catalogue is
// configured as the block has it; when it has an accessory parameter, its
// accessory list becomes the accessories of the block's list that the
// configuration offers and allows, in the parameter's order (the block's
// list stays for a product without one). A radiant panel of the catalogue goes
// in panel mode and gets the pair "MW" of its water sides by the block's
// mode ("C" cooling, "H" heating, "HC" both); a panel block of more than
// one unit is refused with message 24142.
bool magidrop_read_block(const ombr_methoddatatype* block, magidrop_source* out);
// The cooling side of the current row in cooling mode, else its heating
// side, when that side has products of the code; false (values zero) when
// it has none.
bool magidrop_zunt_row(const ombr_methoddatatype* block, const magidrop_source& source, magidrop_zunt_values* out);

// The first three characters of the product code, with "+" and the first
// three of the plenum code when there is a plenum.
void magidrop_code_key(const char* code, const char* plenumcode, char out[MAGIDROP_KEY_SIZE]);
// False after its message when the operation point is not valid (24120), or
// belongs to a transfer grille (24122) or a plenum alone (24124).
bool magidrop_check_operation_point(HWND owner, int32_t validity, const char* cls);
