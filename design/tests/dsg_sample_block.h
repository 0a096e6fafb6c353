// A method call block for a sample product, as the tests and benchmarks of
// the design module start from it: the method, the product code, its
// parameters given as "K=V|K=V" and an office room of 6 x 4 x 2.7 m at
// 24 degC / 50 % in cooling and 21 degC / 30 % in heating.
#pragma once

#include <cstring>
#include <memory>
#include <string>

#include "ombr_methoddata.h"

namespace dsgtest {

// The office room: 6 x 4 x 2.7 m at 24 degC / 50 % in cooling and
// 21 degC / 30 % in heating.
inline void sampleRoom(dsg_roomdatatype& r)
{
    r.rts = 24.0f;
    r.rrs = 50.0f;
    r.rtw = 21.0f;
    r.rrw = 30.0f;
    r.rle = 6.0f;
    r.rwi = 4.0f;
    r.rhe = 2.7f;
}

inline std::unique_ptr<ombr_methoddatatype> sampleBlock(int16_t method, const char* code, const char* params)
{
    auto block = std::make_unique<ombr_methoddatatype>();
    std::memset(block.get(), 0, sizeof *block);
    block->method = method;
    std::strncpy(block->productcode, code, sizeof block->productcode - 1);
    const std::string text = params;
    int16_t n = 0;
    for (size_t start = 0; start < text.size() && n < QA_PROPAR_SLOTS;) {
        size_t end = text.find('|', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string item = text.substr(start, end - start);
        const size_t eq = item.find('=');
        std::strncpy(block->params[n].key, item.substr(0, eq).c_str(), QA_PROPAR_KEY_MAX);
        if (eq != std::string::npos)
            std::strncpy(block->params[n].value, item.substr(eq + 1).c_str(), QA_PROPAR_VALUE_MAX);
        ++n;
        start = end + 1;
    }
    block->nparams = n;
    sampleRoom(block->room);
    block->room.rhz = 1.8f;
    return block;
}

} // namespace dsgtest
