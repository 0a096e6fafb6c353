// What every plug-in entry takes from the method call block alike.
#pragma once

#include <stdint.h>

#include "ombr_methoddata.h"

enum { PLG_CODE_SIZE = 32 };

// Whether the block is there and its pair counts lie within their arrays.
bool plg_block_usable(const ombr_methoddatatype* block);
// The product and sub-product codes (PLG_CODE_SIZE bytes each) and the two
// parameter texts (size bytes each; the sub-product's without accessories).
void plg_block_texts(const ombr_methoddatatype* block, char* code, char* subcode, char* params, char* subparams,
                     int32_t size);
