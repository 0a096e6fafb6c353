#include "beam_group_test_support.h"

#include <cstring>

#include "varbuf/qa_propar.h"

namespace beamgrouptest {

std::unique_ptr<ombr_methoddatatype> productBlock()
{
    auto block = std::make_unique<ombr_methoddatatype>();
    std::memset(block.get(), 0, sizeof *block);
    std::strcpy(block->productcode, "MOJ/A-F2D-1200-800");
    int16_t count = 0;
    qa_set_propar(block->params, &count, "S", "A");
    qa_set_propar(block->params, &count, "L", "1200");
    block->nparams = count;
    block->room.rle = 6.0f;
    block->room.rwi = 4.0f;
    block->room.rhe = 2.7f;
    block->room.rts = 24.0f;
    return block;
}

std::string pairOf(const dsg_devicetype& row, const char* key)
{
    char value[QA_PROPAR_VALUE_MAX + 1];
    return qa_get_propar(row.params, row.nparams, key, value) == 0 ? value : "";
}

} // namespace beamgrouptest
