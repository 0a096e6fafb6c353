// Membership of an accessory code in an accessory list.
#include "varbuf/qa_accessory.h"

#include <cstring>

#include "gwstr.h"

int qa_is_accessory_set_sz(const char* list, const char* code)
{
    if (!list || !code || !*code)
        return 0;
    char listed[QA_ACCESSORY_CODE_MAX + 1];
    for (const char* p = list; p && *p;) {
        p = gwstr_field(listed, p, ',', 0, sizeof listed);
        if (std::strcmp(listed, code) == 0)
            return 1;
    }
    return 0;
}

int qa_is_accessory_set(const ombr_methoddatatype* block, const char* code)
{
    if (!block)
        return 0;
    // The list may fill its field without a terminating zero in a damaged block.
    char list[QA_ACCESSORY_SIZE];
    const size_t length = strnlen(block->accessories, QA_ACCESSORY_SIZE - 1);
    std::memcpy(list, block->accessories, length);
    list[length] = 0;
    return qa_is_accessory_set_sz(list, code);
}
