/*
 * Maps a product's family, code and air direction to a text number and a table title, and reads
 * its flow data. plg_table_title builds on plg_side_text, which builds on plg_side_text_number;
 * the flow data call fills the record set first and searches it afterwards.
 */
#include "plg_product.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "finder/qpca_finder.h"
#include "language/qlg_database.h"
#include "language/qlg_texts.h"

bool dgr_mez_retry_allowed(const char* family, const char* code)
{
    // The family is compared with case, the codes without.
    return std::strcmp(family, "MEZ") == 0 && _stricmp(code, "NUZ") != 0 && _stricmp(code, "QEM") != 0;
}

int32_t plg_side_text_number(const char* family, uint8_t direction)
{
    const std::string_view f(family);
    // Only these two families look at the direction: WOM gives 20072 for 1 and 20070 for other
    // values, while MEZ gives 20070 whatever the direction.
    const bool directed = f == "WOM" || f == "WUN";
    if (f == "MEZ" || f == "QIW" || (directed && direction != 1))
        return 20070;
    if (f == "QUN" || f == "JIZ" || (directed && direction == 1))
        return 20072;
    return 0;
}

bool plg_side_text(char* out, int32_t size, const char* family, uint8_t direction)
{
    const int32_t number = plg_side_text_number(family, direction);
    if (number == 0)
        return false;
    qlg_copy_def(out, number, size, number == 20070 ? "Supply" : "Exhaust");
    return true;
}

void plg_table_title(char* out, int32_t size, const char* name, const char* code, const char* family,
                     uint8_t direction)
{
    const size_t n = static_cast<size_t>(size);
    char kind[80];
    if (qlg_get_language_id() == QLG_LANGUAGE_DEFAULT)
        std::snprintf(out, n, "%s", name);
    else if (plg_side_text(kind, sizeof kind, family, direction))
        std::snprintf(out, n, "%s %s", code, kind);
    else
        std::snprintf(out, n, "%s", code);
}

int16_t plg_find_flowdata(qpbe_scopedset& records, int16_t handle, const char* family, const char* code,
                          const char* subcode, const char* params, const char* subparams, int16_t variant,
                          qpca_flowdatatype* fd)
{
    if (handle < 0)
        return -1;
    if (qpdrecset_read_rec(&records.set, handle, family, code, params) < 1)
        return -1;
    const int16_t found = qpca_find_flowdata_rs(handle, &records.set, code, subcode, params, subparams, 0, variant, fd);
    // This failure keeps a code of its own; the other nonzero results become -1.
    if (found == -98)
        return -19998;
    return found == 0 ? 0 : -1;
}

void plg_text_attribute(qpdrecsettype& set, int16_t handle, int16_t attribute, char* out, int32_t size)
{
    uint16_t length = 0;
    // Zeroed in full and read with size - 1, so the last byte stays a terminator.
    std::memset(out, 0, static_cast<size_t>(size));
    if (qpdrecset_findatt(&set, handle, attribute, &length, out, size - 1) != 1)
        out[0] = '\0';
}
