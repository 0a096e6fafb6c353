// Property pairs: looking up, replacing and appending slots.
#include "varbuf/qa_propar.h"

#include <algorithm>
#include <cstring>

namespace qa_propar_detail {

char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Copies a slot's text, which may fill its field without a terminating zero
// in a damaged record, into a buffer of width + 1 bytes.
void slotText(char* out, const char* field, size_t width)
{
    const size_t length = strnlen(field, width);
    std::memcpy(out, field, length);
    out[length] = 0;
}

// Writes a text of at most width characters into a field of width + 1 bytes,
// zero-filled behind it.
void fillField(char* field, size_t width, const char* text)
{
    std::memset(field, 0, width + 1);
    std::memcpy(field, text, strnlen(text, width));
}

// Index of the first of n slots whose key equals key, or -1.
int findSlot(const qa_propar* pairs, int n, const char* key)
{
    for (int i = 0; i < n; ++i) {
        char slotKey[QA_PROPAR_KEY_MAX + 1];
        slotText(slotKey, pairs[i].key, QA_PROPAR_KEY_MAX);
        if (qa_propar_keys_equal(slotKey, key))
            return i;
    }
    return -1;
}

bool countValid(const int16_t* count)
{
    return *count >= 0 && *count <= QA_PROPAR_SLOTS;
}

// 1 when a non-empty key and the value fit their slot fields.
bool pairFits(const char* key, const char* value)
{
    return *key && strnlen(key, QA_PROPAR_KEY_MAX + 1) <= QA_PROPAR_KEY_MAX
        && strnlen(value, QA_PROPAR_VALUE_MAX + 1) <= QA_PROPAR_VALUE_MAX;
}

} // namespace qa_propar_detail

int qa_propar_keys_equal(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b) {
        if (qa_propar_detail::lowerAscii(*a) != qa_propar_detail::lowerAscii(*b))
            return 0;
    }
    return *a == *b ? 1 : 0;
}

int qa_get_propar(const qa_propar* pairs, int16_t count, const char* key, char* out)
{
    if (out)
        out[0] = 0;
    if (!pairs || !key || !out || count < 1)
        return -1;
    const int n = std::min<int>(count, QA_PROPAR_SLOTS);
    const int slot = qa_propar_detail::findSlot(pairs, n, key);
    if (slot < 0)
        return -1;
    qa_propar_detail::slotText(out, pairs[slot].value, QA_PROPAR_VALUE_MAX);
    return 0;
}

int qa_append_propar(qa_propar* pairs, int16_t* count, const char* key, const char* value)
{
    if (!pairs || !count || !key || !*key || !value || !qa_propar_detail::countValid(count))
        return -1;
    if (*count == QA_PROPAR_SLOTS || !qa_propar_detail::pairFits(key, value))
        return -2;
    qa_propar& slot = pairs[*count];
    qa_propar_detail::fillField(slot.key, QA_PROPAR_KEY_MAX, key);
    qa_propar_detail::fillField(slot.value, QA_PROPAR_VALUE_MAX, value);
    ++*count;
    return 0;
}

void qa_set_propar(qa_propar* pairs, int16_t* count, const char* key, const char* value)
{
    if (!pairs || !count || !key || !value || !qa_propar_detail::countValid(count)
        || !qa_propar_detail::pairFits(key, value))
        return;
    const int slot = qa_propar_detail::findSlot(pairs, *count, key);
    if (slot >= 0)
        qa_propar_detail::fillField(pairs[slot].value, QA_PROPAR_VALUE_MAX, value);
    else
        qa_append_propar(pairs, count, key, value);
}
