/*
 * Answers the export's questions about catalogue products: parameter texts, product traits, flow
 * data, installation texts and shapes. Most lookups find the record for a class and code and read
 * one numbered attribute from it. cadexp_member_flowdata joins several steps: it turns a member's
 * pairs into texts, works out the connection flag and hands both to the flow search. The passive
 * beam answer sits in a static cache of one entry until another product replaces it or
 * cadexp_passive_beam_forget clears it.
 */
#include "base/cadexp_lookup.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/cadexp_recset.h"
#include "cadadjust/qpca_aqcurve.h"
#include "database/velda.h"
#include "database/velda_access.h"
#include "db/qtd_blocks.h"
#include "db/qtd_database.h"
#include "finder/qpca_finder.h"
#include "product/qpcb_code.h"
#include "records/qpdf_records.h"

namespace cadexp_lookup_detail {

// An empty id means that nothing is cached; being static, the entry starts that way.
struct PassiveCache {
    char id[CADEXP_PRODUCT_ID_SIZE];
    int result;
};

PassiveCache& passiveCache()
{
    static PassiveCache cache;
    return cache;
}

// Copies text into out (size bytes), cut to fit, always terminated.
void copyCut(char* out, int size, const std::string& text)
{
    if (!out || size < 1)
        return;
    const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

// A zero-terminated field of at most size bytes.
std::string field(const char* s, size_t size)
{
    // strnlen stops at size, so a field that fills its array without a terminator is not read past
    // its end.
    return std::string(s, strnlen(s, size));
}

} // namespace cadexp_lookup_detail

// Joins the pairs as name=value with "|" between them, so A with 1 and B with 2 give "A=1|B=2".
// Null pairs or a count of zero or less give an empty text, and a count above the array's limit is
// capped.
void cadexp_params_text(const cadfamily_pairs* pairs, char* out, int size)
{
    using cadexp_lookup_detail::field;
    std::string text;
    const int count = pairs ? std::min<int>(pairs->count, CADFAMILY_PAIRS_MAX) : 0;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += '|';
        text += field(pairs->items[i].name, CADFAMILY_PAIR_NAME_SIZE) + "=" +
                field(pairs->items[i].value, CADFAMILY_PAIR_VALUE_SIZE);
    }
    cadexp_lookup_detail::copyCut(out, size, text);
}

int cadexp_is_passive_beam(const char* cls, const char* code, const char* partext)
{
    if (!cls || std::strcmp(cls, "NEJ") != 0 || !code || !*code)
        return 0;
    char id[CADEXP_PRODUCT_ID_SIZE] = {};
    qpcb_fullcode_to_productId(code, id);
    auto& cache = cadexp_lookup_detail::passiveCache();
    // The test for an empty id must come first: a cleared cache also holds an empty id and would
    // match it.
    if (id[0] && _stricmp(id, cache.id) == 0)
        return cache.result;
    CCadexpRecordSet set(cls, code, partext);
    // Returning here leaves the cache as it was, so a failed lookup is tried again on the next
    // call.
    if (!set.ok())
        return 0;
    // The attribute's items are wider than its first value: a zeroed buffer
    // of 39 bytes holds what is read of them.
    int16_t values[20] = {};
    // The result is not checked: if nothing is read, the zeroed first value gives 0, not a passive
    // beam.
    set.find(3650, values, 39);
    std::memcpy(cache.id, id, sizeof cache.id);
    cache.result = values[0] == 7 ? 1 : 0;
    return cache.result;
}

void cadexp_passive_beam_forget(void)
{
    std::memset(&cadexp_lookup_detail::passiveCache(), 0, sizeof(cadexp_lookup_detail::PassiveCache));
}

// Returns 1 for more than one connection. When a plenum code is given, the number is read from the
// plenum's record in class WOM instead of the product's own.
int cadexp_multi_connection(int16_t handle, const char* cls, const char* code, const char* partext,
                            const char* plenumcode, const char* plenumpartext)
{
    static const char* const kClasses[] = {"NEJ", "MEZ", "QUN", "MUZ", "NEK", "WUN"};
    bool known = false;
    for (const char* c : kClasses)
        known = known || (cls && std::strcmp(cls, c) == 0);
    if (!known)
        return 0;
    const bool plenum = plenumcode && *plenumcode;
    CCadexpRecordSet set(handle, plenum ? "WOM" : cls, plenum ? plenumcode : code, plenum ? plenumpartext : partext);
    int16_t connections = 1;
    if (set.find(1122, &connections, sizeof connections) < 1)
        return 0;
    return connections > 1 ? 1 : 0;
}

int cadexp_desc_attr_map(int attribute)
{
    // Catalogue attributes 1510 to 1532 in order; -1 for a language that is not exported.
    static const int kMap[] = {9550, 9551, 9552, 9553, 9595, 9559, 9555, 9558, -1,   -1,   9568, 9563,
                               -1,   9558, 9568, 9565, 9560, 9557, 9562, 9554, -1,   9556, 9593};
    static_assert(sizeof kMap / sizeof kMap[0] == 1532 - 1510 + 1, "one entry per catalogue attribute");
    if (attribute < 1510 || attribute > 1532)
        return -1;
    // Attribute 1514 is entry 4 and gives 9595; 1518 is entry 8 and gives -1, the same answer as
    // for a number out of range.
    return kMap[attribute - 1510];
}

int cadexp_member_flowdata(const char* cls, const char* qpdclass, const cadfamily_member* member,
                           qpca_flowdatatype* out, int flags)
{
    using cadexp_lookup_detail::field;
    if (!out)
        return -1;
    // Cleared before the other arguments are checked, so an early failure leaves zeros and not old
    // data.
    std::memset(out, 0, sizeof *out);
    const int16_t handle = qtd_gethandle();
    if (handle < 0 || !member || !cls)
        return -1;
    char partext[CADFAMILY_PARTEXT_SIZE * 4];
    char plenumpartext[CADFAMILY_PARTEXT_SIZE * 4];
    cadexp_params_text(&member->pairs, partext, sizeof partext);
    cadexp_params_text(&member->plenumpairs, plenumpartext, sizeof plenumpartext);
    const std::string code = field(member->code, sizeof member->code);
    const std::string plenum = field(member->plenumcode, sizeof member->plenumcode);
    const int16_t connection = static_cast<int16_t>(
        cadexp_multi_connection(handle, cls, code.c_str(), partext, plenum.c_str(), plenumpartext));
    int16_t supply = 0;
    // Only class WUN sets this: 1 when qpdclass is MEZ, otherwise 2, also when qpdclass is null.
    // Other classes pass 0.
    if (std::strcmp(cls, "WUN") == 0)
        supply = qpdclass && std::strcmp(qpdclass, "MEZ") == 0 ? 1 : 2;
    int16_t rc;
    // The curve needs the flag, class MEZ and a code starting with JOK in either case. This path
    // takes no plenum or supply value.
    if ((flags & CADEXP_FLOWDATA_AQ_CURVE) && std::strcmp(cls, "MEZ") == 0 && _strnicmp(code.c_str(), "JOK", 3) == 0)
        rc = qpca_build_aq_curve_flowdata(handle, cls, code.c_str(), partext, connection, out);
    else
        rc = qpca_find_flowdata(handle, cls, code.c_str(), plenum.c_str(), partext, plenumpartext, connection, supply,
                                out);
    return rc == 0 ? 0 : -1;
}

int cadexp_read_installation(const char* cls, const char* code, const char* partext, char* out, int size)
{
    // Emptied before the record is opened, so the caller has a valid text even when -1 is
    // returned.
    if (out && size > 0)
        out[0] = '\0';
    CCadexpRecordSet set(cls, code, partext);
    if (!set.ok())
        return -1;
    // The extra byte stays zero, so the text is terminated even if the attribute fills all the
    // bytes asked for.
    char text[CADEXP_INSTALLATION_SIZE + 1] = {};
    set.find(1513, text, CADEXP_INSTALLATION_SIZE);
    cadexp_lookup_detail::copyCut(out, size, cadexp_lookup_detail::field(text, CADEXP_INSTALLATION_SIZE));
    return 0;
}

int cadexp_read_shape(const char* cls, const char* code, const char* partext, int16_t* out, int size)
{
    CCadexpRecordSet set(cls, code, partext);
    if (!out || size < 1)
        return 0;
    // size counts bytes, not 16-bit values, and is capped at CADEXP_SHAPE_BYTES.
    const int count = set.find(1110, out, std::min(size, static_cast<int>(CADEXP_SHAPE_BYTES)));
    return count > 0 ? count : 0;
}

int cadexp_read_plenum_shape(const char* code, int16_t* shape, int16_t* count)
{
    const int16_t handle = qtd_gethandle();
    if (handle < 0 || !code || !shape)
        return -1;
    QtdRecord record(qbfindrec(handle, "WOM", code, 0));
    if (!record)
        return -1;
    // No size is passed in, so the caller's array must have room for CADFAMILY_SHAPE_MAX.
    const int16_t n = qpdf_load_shapedata(handle, record.get(), nullptr, shape, CADFAMILY_SHAPE_MAX);
    // count is optional and stays untouched on the early -1 returns.
    if (count)
        *count = n;
    return n;
}
