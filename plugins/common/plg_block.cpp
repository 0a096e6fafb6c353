/*
 * Checks the pair counts of a method call block and copies its codes and parameter texts out.
 * plg_block_texts reads the block without a check, so plg_block_usable has to be asked first.
 */
#include "plg_block.h"

#include <cstdio>

#include "varbuf/qa_params.h"

bool plg_block_usable(const ombr_methoddatatype* block)
{
    return block != nullptr && block->nparams >= 0 && block->nparams <= QA_PROPAR_SLOTS && block->nsubparams >= 0 &&
           block->nsubparams <= QA_PROPAR_SLOTS;
}

void plg_block_texts(const ombr_methoddatatype* block, char* code, char* subcode, char* params, char* subparams,
                     int32_t size)
{
    // A code longer than 31 characters is cut, and the text still ends with a zero.
    std::snprintf(code, PLG_CODE_SIZE, "%s", block->productcode);
    std::snprintf(subcode, PLG_CODE_SIZE, "%s", block->subproductcode);
    qa_varbuf_write_params(block, params, size);
    qa_varbuf_write_params_ex(block->subparams, "", block->nsubparams, subparams, size);
}
