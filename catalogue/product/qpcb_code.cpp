// Product code separators and product IDs.
#include "product/qpcb_code.h"

#include <cstring>
#include <string>

#include "product/qpcp_record.h"

// Cuts a product code at its separators, either to take out the product ID or to put another in
// its place. Both functions share one separator test, which also accepts the terminating zero, so
// the ID scan stops at the end of a code without separators.
int qpcb_is_productcode_separator(int c)
{
    const unsigned char b = static_cast<unsigned char>(c);
    if (b <= ' ')
        return 1;
    return std::strchr("()+,-/_", b) ? 1 : 0;
}

int qpcb_fullcode_to_productId(const char* code, char* out)
{
    if (out)
        out[0] = 0;
    if (!code || !out)
        return -1;
    size_t n = 0;
    while (!qpcb_is_productcode_separator(code[n]))
        ++n;
    if (n == 0 || n >= QPC_PRODUCTID_SIZE)
        return -1;
    std::memcpy(out, code, n);
    out[n] = 0;
    return 0;
}

int qpcp_change_code(const char* productid, char* code)
{
    if (!productid || !code || !productid[0] || !code[0])
        return -1;
    // The search skips the first character, so with "X" the code "-100-200" becomes "X-200".
    const char* rest = code + 1;
    while (*rest && !qpcb_is_productcode_separator(*rest))
        ++rest;
    if (!*rest)
        return -1;
    const std::string changed = std::string(productid) + rest;
    if (changed.size() >= QPC_CODE_SIZE)
        return -1;
    std::memcpy(code, changed.c_str(), changed.size() + 1);
    return 0;
}
