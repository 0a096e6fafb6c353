// Parameter texts: a product's property pairs as design-data items, followed
// by "|AC=" and its accessory list (L=1200|W=600|AC=ZEV-125,KAJ/A-160).
#pragma once

#include <stdint.h>

#include "ombr_methoddata.h"
#include "tavapi_api.h"

enum {
    QA_EXT_PARAMS_SIZE = 800, // work buffer of the extended-parameter lookup
};

// Builds the parameter text of count pairs and the accessory list (read up to
// QA_ACCESSORY_SIZE - 1 characters; null for none) into text, which is
// emptied first. 0 built; -1 a count outside 1 to QA_PROPAR_SLOTS or a null
// argument (text empty); -2 a pair or the accessory part did not fit (the text
// holds the pairs before it).
TAVAPI_CAPI int qa_varbuf_write_params_ex(const qa_propar* pairs, const char* accessories, int16_t count, char* text,
                                          int32_t size);
// qa_varbuf_write_params_ex on the product parameters and accessories of a
// block.
TAVAPI_CAPI int qa_varbuf_write_params(const ombr_methoddatatype* block, char* text, int32_t size);
// qa_varbuf_write_params_ex on the parameters and accessories of a beam row.
TAVAPI_CAPI int qa_varbuf_write_bm_params(const dsg_devicetype* row, char* text, int32_t size);
// Fills the product parameters and the accessory list of a block from a
// parameter text, "|"-separated or, when it holds no "|", ","-separated (an
// older form whose accessory list keeps only its first code). Items are cut
// to 79 characters; items without "=", without a key or with nothing after
// the "=" are skipped; the item AC (any case) gives the accessory list. 0;
// -1 for an empty or null text or a null block (block unchanged); -2 when a
// pair did not fit (more than QA_PROPAR_SLOTS pairs, a key over
// QA_PROPAR_KEY_MAX or a value over QA_PROPAR_VALUE_MAX characters): that
// pair is left out, the others are kept.
TAVAPI_CAPI int qa_varbuf_write_md_params(ombr_methoddatatype* block, const char* text);
// Joins a base, an extended and an accessory parameter text (null or empty
// ones are skipped) with "," and turns every "," before the first "AC=" into
// "|", so the commas of the accessory list stay. out must hold the three
// texts and two separators.
TAVAPI_CAPI void qa_ext_params_to_szv(const char* base, const char* extended, const char* accessory, char* out);
// Joins the three texts as qa_ext_params_to_szv into a work buffer of
// QA_EXT_PARAMS_SIZE bytes and looks key up as qa_varbuf_find_sz does, with
// its results; a join of QA_EXT_PARAMS_SIZE characters or more gives -2 and
// an empty out.
TAVAPI_CAPI int qa_find_ext_param_value(const char* base, const char* extended, const char* accessory, const char* key,
                                        char* out, int32_t max);
