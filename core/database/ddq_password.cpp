// The edit password of a dictionary: setting it and the scrambling with which
// it is kept in the DDQ file.
#include <string.h>

#include "database/ddq_dictionary.h"

namespace {

// The built-in key. A program that needs dictionaries of another key installs
// it with ddq_set_scramble_key before loading or saving them.
const ddq_scramble_key kDefaultKey = {
    {23, 141, 7, 88, 201, 54, 176, 12, 99, 230, 61, 147, 5, 118, 37},
    71,
    16,
    200,
    0x5A,
};

ddq_scramble_key gKey = kDefaultKey;

} // namespace

const ddq_scramble_key& ddq_default_scramble_key()
{
    return kDefaultKey;
}

void ddq_set_scramble_key(const ddq_scramble_key* key)
{
    gKey = key ? *key : kDefaultKey;
}

void ddq_scramble_password(uint8_t bytes[10])
{
    const int modulus = gKey.modulus ? gKey.modulus : 1;
    for (int i = 0; i < 10; ++i) {
        int v = gKey.table[i % 15] + gKey.seed;
        while (v >= gKey.range_low + modulus)
            v -= modulus;
        bytes[i] = static_cast<uint8_t>((bytes[i] + v) & 0xFF);
        bytes[i] ^= gKey.mask;
    }
}

bool ddq_has_password(const ddq_dictionary* d)
{
    for (uint8_t b : d->password)
        if (b)
            return true;
    return false;
}

bool ddq_password_matches(const ddq_dictionary* d, const char* password)
{
    uint8_t given[10] = {};
    if (password)
        memcpy(given, password, strnlen(password, sizeof given));
    ddq_scramble_password(given);
    return memcmp(given, d->password, sizeof given) == 0;
}

short ddq_setpassword(ddq_handle dictionary, const char* password)
{
    ddq_dictionary* d = qb_dictionary_from_handle(dictionary);
    if (!d)
        return -1;
    memset(d->password, 0, sizeof d->password);
    if (!password || !*password)
        return 0;
    char trimmed[11];
    qb_copy_trimmed(trimmed, password, 10);
    memcpy(d->password, trimmed, 10);
    ddq_scramble_password(d->password);
    return 0;
}
