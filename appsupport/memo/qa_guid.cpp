/*
 * Makes a system UUID and packs its text into bare upper-case digits.
 */
#include "qa_guid.h"

#include <windows.h>

#include <rpc.h>

int qa_create_guid(char* out)
{
    if (!out)
        return -1;
    out[0] = '\0';
    UUID uuid{};
    const RPC_STATUS status = UuidCreate(&uuid);
    // An identifier unique on this computer only serves as well.
    if (status != RPC_S_OK && status != RPC_S_UUID_LOCAL_ONLY)
        return -1;
    RPC_CSTR text = nullptr;
    if (UuidToStringA(&uuid, &text) != RPC_S_OK || !text)
        return -1;
    int32_t n = 0;
    for (const unsigned char* c = text; *c && n < QA_GUID_SIZE - 1; ++c) {
        if (*c == '-')
            continue;
        out[n++] = static_cast<char>(*c >= 'a' && *c <= 'f' ? *c - 'a' + 'A' : *c);
    }
    out[n] = '\0';
    // The RPC runtime allocated the text; freeing it before the length check covers both exits.
    RpcStringFreeA(&text);
    // Anything but 32 digits counts as failure, leaving no partial identifier.
    if (n != QA_GUID_SIZE - 1) {
        out[0] = '\0';
        return -1;
    }
    return 0;
}
