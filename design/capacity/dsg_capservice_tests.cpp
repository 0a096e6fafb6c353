// The AQ opening's outlet value of a product, read once per opening id and
// parameter text.
#include "capacity/dsg_capservice_tests.h"

#include <cstring>
#include <string>

#include "beams/qpbe_code.h"
#include "entry/dsg_state.h"
#include "readers/dsg_recset.h"

namespace dsg_capservice_tests_detail {

// Answers one attribute value for a product's AQ opening and remembers the last answer. A lookup
// turns the code into the opening's id, compares id and parameter text with the single cached
// entry, and reads the database only when they differ. All callers share that entry, so it must be
// cleared when the data behind it change.
struct Attr3650Cache {
    std::string id, partext;
    bool valid = false;
    int16_t value = 0;
};

Attr3650Cache& attr3650Cache()
{
    static Attr3650Cache cache;
    return cache;
}

} // namespace dsg_capservice_tests_detail

int16_t dsg_qtdid_attr3650_for(const char* code, const char* partext)
{
    using namespace dsg_capservice_tests_detail;
    if (!code || !code[0])
        return 0;
    char id[QPBE_VOJ_ID_SIZE] = {};
    qpbe_voj_qtdId(code, id);
    const std::string text = partext ? partext : "";
    Attr3650Cache& cache = attr3650Cache();
    // The valid flag keeps an entry that was never filled from matching an empty id and text.
    if (cache.valid && cache.id == id && cache.partext == text)
        return cache.value;
    int16_t value = 0;
    uint8_t bytes[64] = {};
    DsgRecordSet set;
    if (set.open(dsg_st.dbh, "MEZ", id, text.c_str()) == 0 &&
        qpdrecset_findatt(set.get(), dsg_st.dbh, 3650, nullptr, bytes, sizeof bytes) == 1)
        std::memcpy(&value, bytes + 4, sizeof value);
    // A missing record or attribute is stored as 0 too, so it is not looked up again while the key
    // stays the same.
    cache.id = id;
    cache.partext = text;
    cache.value = value;
    cache.valid = true;
    return value;
}

int16_t dsg_qtdid_attr3650(void)
{
    return dsg_qtdid_attr3650_for(dsg_st.code, dsg_st.params);
}

void dsg_qtdid_cache_clear(void)
{
    dsg_capservice_tests_detail::attr3650Cache() = {};
}
