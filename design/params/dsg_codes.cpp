// Product-code routines: part replacement, family and list tests.
#include "params/dsg_codes.h"

#include <string.h>

#include <string>

#include "entry/dsg_state.h"
#include "gwstr.h"
#include "product/qpcb_code.h"

// Both halves pass through uint16_t, so a negative low word cannot spread its sign into the high
// half: low -1 with high 0 gives 65535.
int32_t dsg_make_long(int16_t low, int16_t high)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16 |
                                static_cast<uint16_t>(low));
}

int dsg_code_set_part(char* code, int index, const char* text)
{
    if (index < 0 || !code || !text || !code[0] || !text[0]) {
        return -1;
    }
    // The new code is built aside and copied back only after the length check, so a refusal leaves
    // the caller's buffer as it was.
    std::string result;
    int part = 0;
    bool skipping = false;
    for (const char* p = code; *p; ++p) {
        if (qpcb_is_productcode_separator(static_cast<unsigned char>(*p))) {
            result += *p;
            ++part;
            skipping = false;
        } else if (part != index) {
            result += *p;
        } else if (!skipping) {
            // The first character of the chosen part brings in the whole text, and skipping drops
            // the rest of the old part up to the next separator.
            result += text;
            skipping = true;
        }
    }
    // A longer result would no longer be a product code: refused, not cut.
    if (result.size() > DSG_CODE_SIZE - 1) {
        return -1;
    }
    memcpy(code, result.c_str(), result.size() + 1);
    return 0;
}

int dsg_code_in_family_set(void)
{
    static const char* const families[] = {"MIZ", "MUQ", "WEN"};
    for (const char* f : families) {
        if (_strnicmp(dsg_st.code, f, 3) == 0) {
            return 1;
        }
    }
    return 0;
}

int dsg_code_in_list(const char* code, const char* list, int n)
{
    if (!code || !list || n < 0) {
        return 0;
    }
    char entry[80];
    for (int32_t i = 0; gwstr_field(entry, list, ',', i, sizeof entry); ++i) {
        // Only n characters count, not the entry's length: with n 2, ZEX-1 matches the entry ZEK.
        if (strncmp(code, entry, static_cast<size_t>(n)) == 0) {
            return 1;
        }
    }
    return 0;
}

int16_t dsg_pos_index(int16_t opcase)
{
    switch (opcase) {
    case 1:
        return 2;
    case 2:
        return 0;
    default:
        // Case 0 and unknown cases share group 1, so the result stays within 0 to 2.
        return 1;
    }
}
