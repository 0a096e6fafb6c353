// The model file names of a product and of an air device with its
// sub-product, as the technical database gives them.
#pragma once

#include <stdint.h>

#include "config/qpcexe_record.h"

enum {
    PSEL_QTD_MODEL_NAME_SIZE = 81,       // one model name the technical database gives
    PSEL_ADEVICE_MODEL_NAME_SIZE = 200, // an air device's model file name
    PSEL_MODEL_NAME_FIRST = 1,       // result bit: the first name was found
    PSEL_MODEL_NAME_SECOND = 2,      // result bit: the second name was found
};

// The technical database's handle, opened when it is not yet open ("Cannot
// find ..." shown for a missing file); negative when it cannot be opened.
int16_t qtd_open_on_demand();
// The product's two model names (PSEL_QTD_MODEL_NAME_SIZE bytes each), both the
// product id unless the technical database names them: -1 without a
// product; 0 when the database cannot be opened; else the found bits.
int psel_model_names_of(const qpcexetype* config, char* first, char* second);
// The air device's model file names (PSEL_ADEVICE_MODEL_NAME_SIZE bytes
// each), joined with its sub-product's unless that is a control or a system:
// -1 when the device has no product code; else the found bits of the device
// and, when joined, of the sub-product.
int psel_air_device_model_names(const qpcexetype* device, const qpcexetype* sub, char* first, char* second);
