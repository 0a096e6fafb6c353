// Parameter texts: building them from property pairs, filling pairs from
// them, and joining the extended parameter texts.
#include "varbuf/qa_params.h"

#include <cstring>
#include <initializer_list>

#include "gwstr.h"
#include "varbuf/qa_propar.h"
#include "varbuf/qa_varbuf.h"

namespace qa_params_detail {

// Appends count characters of part at length; returns the new length.
size_t appendPart(char* text, size_t length, const char* part, size_t count)
{
    // There is no bounds check here: callers must first make sure that length + count + 1
    // characters fit.
    std::memcpy(text + length, part, count);
    text[length + count] = 0;
    return length + count;
}

// Joins the three texts with "," into out (size bytes) and turns the commas
// before the first "AC=" into "|". 0; -2 when the join has size characters or
// more (out empty).
int joinExtParams(const char* base, const char* extended, const char* accessory, char* out, size_t size)
{
    out[0] = 0;
    size_t length = 0;
    for (const char* part : {base, extended, accessory}) {
        if (!part || !*part)
            continue;
        // Null and empty parts were skipped above, so they leave no stray separator.
        const size_t partLength = std::strlen(part);
        const size_t separator = length > 0 ? 1 : 0;
        // The >= keeps one character for the terminating zero: "a=1" and "b=2" join to 7
        // characters and need a size of 8.
        if (length + separator + partLength >= size) {
            out[0] = 0;
            return -2;
        }
        if (separator)
            length = appendPart(out, length, ",", 1);
        length = appendPart(out, length, part, partLength);
    }
    // The last two characters cannot begin an "AC=" and are left as they are.
    for (size_t i = 0; i + 2 < length; ++i) {
        // Stopping at the first "AC=" keeps the commas inside the accessory list: "a=1,b=2,AC=x,y"
        // becomes "a=1|b=2|AC=x,y".
        if (out[i] == 'A' && out[i + 1] == 'C' && out[i + 2] == '=')
            break;
        if (out[i] == ',')
            out[i] = '|';
    }
    return 0;
}

} // namespace qa_params_detail

int qa_varbuf_write_params_ex(const qa_propar* pairs, const char* accessories, int16_t count, char* text, int32_t size)
{
    if (!text || size < 1)
        return -1;
    // Cleared before the pairs are checked, so a refused call leaves an empty text and not the
    // caller's old one.
    text[0] = 0;
    if (!pairs || count < 1 || count > QA_PROPAR_SLOTS)
        return -1;
    const size_t room = static_cast<size_t>(size) - 1;
    size_t length = 0;
    for (int i = 0; i < count; ++i) {
        // The lengths are capped at the field sizes, so a field without a terminating zero is not
        // read past its end.
        const size_t keyLength = strnlen(pairs[i].key, QA_PROPAR_KEY_MAX);
        const size_t valueLength = strnlen(pairs[i].value, QA_PROPAR_VALUE_MAX);
        // One character is counted for the separator even at the first pair, which has none: "a=1"
        // needs a size of 5. On -2 the text keeps the pairs written so far.
        if (length + keyLength + 1 + valueLength + 1 > room)
            return -2;
        if (i > 0)
            length = qa_params_detail::appendPart(text, length, "|", 1);
        length = qa_params_detail::appendPart(text, length, pairs[i].key, keyLength);
        length = qa_params_detail::appendPart(text, length, "=", 1);
        length = qa_params_detail::appendPart(text, length, pairs[i].value, valueLength);
    }
    const size_t accessoryLength = accessories ? strnlen(accessories, QA_ACCESSORY_SIZE - 1) : 0;
    if (accessoryLength > 0) {
        // The accessories go last, behind a "|", so that their own commas are not taken for
        // separators when the text is read back.
        static const char marker[] = "|AC=";
        if (length + sizeof marker - 1 + accessoryLength > room)
            return -2;
        length = qa_params_detail::appendPart(text, length, marker, sizeof marker - 1);
        qa_params_detail::appendPart(text, length, accessories, accessoryLength);
    }
    return 0;
}

int qa_varbuf_write_params(const ombr_methoddatatype* block, char* text, int32_t size)
{
    // The null pairs make the shared function clear the text and return -1, so this case needs no
    // code of its own.
    if (!block)
        return qa_varbuf_write_params_ex(nullptr, nullptr, 0, text, size);
    return qa_varbuf_write_params_ex(block->params, block->accessories, block->nparams, text, size);
}

int qa_varbuf_write_bm_params(const dsg_devicetype* row, char* text, int32_t size)
{
    if (!row)
        return qa_varbuf_write_params_ex(nullptr, nullptr, 0, text, size);
    return qa_varbuf_write_params_ex(row->params, row->accessories, row->nparams, text, size);
}

int qa_varbuf_write_md_params(ombr_methoddatatype* block, const char* text)
{
    enum { ITEM_SIZE = 80, KEY_MAX = 19 };
    if (!block || !text || !*text)
        return -1;
    // Reached only with a text to read; a null or empty one returns -1 and leaves the block as it
    // was.
    block->nparams = 0;
    block->accessories[0] = 0;
    // A single "|" anywhere makes commas part of the values, so "a=1|AC=x,y" keeps the list x,y.
    // Without one, "a=1,b=2" is split at its comma.
    const char separator = std::strchr(text, '|') ? '|' : ',';
    int result = 0;
    char item[ITEM_SIZE];
    for (const char* p = text; p && *p;) {
        p = gwstr_field(item, p, separator, 0, sizeof item);
        char* equals = std::strchr(item, '=');
        // An item without "=" or with nothing before it is skipped and does not count as an error.
        if (!equals || equals == item)
            continue;
        *equals = 0;
        char* value = equals + 1;
        // A second "=" ends the value: "a=1=2" gives 1.
        if (char* second = std::strchr(value, '='))
            *second = 0;
        if (!*value)
            continue;
        if (equals - item > KEY_MAX)
            item[KEY_MAX] = 0;
        if (qa_propar_keys_equal(item, "AC")) {
            std::strcpy(block->accessories, value);
            continue;
        }
        int16_t count = block->nparams;
        // A pair that cannot be appended sets the result to -2, but the loop goes on, so the
        // accessories are still read if they come later.
        if (qa_append_propar(block->params, &count, item, value) != 0)
            result = -2;
        block->nparams = count;
    }
    return result;
}

void qa_ext_params_to_szv(const char* base, const char* extended, const char* accessory, char* out)
{
    if (!out)
        return;
    // Three more for two separators and the terminating zero. The join therefore fits, and out
    // must have this many characters.
    size_t size = 3;
    for (const char* part : {base, extended, accessory})
        size += part ? std::strlen(part) : 0;
    qa_params_detail::joinExtParams(base, extended, accessory, out, size);
}

int qa_find_ext_param_value(const char* base, const char* extended, const char* accessory, const char* key,
                            char* out, int32_t max)
{
    if (!out || max < 1)
        return -1;
    // Cleared first, so out is an empty text also when the join is too long.
    out[0] = 0;
    char joined[QA_EXT_PARAMS_SIZE];
    if (qa_params_detail::joinExtParams(base, extended, accessory, joined, sizeof joined) != 0)
        return -2;
    // Searching the joined text gives one lookup over all three parts, with "|" between the pairs
    // before the accessories.
    return qa_varbuf_find_sz(joined, key, out, max);
}
