// Accessory codes of beam products and the product's accessory list.
#include "dialogs/dsg_accessory.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "dialogs/dsg_dlgcore.h"
#include "entry/dsg_state.h"
#include "params/dsg_codes.h"
#include "readers/dsg_recset.h"
#include "varbuf/qa_varbuf.h"

namespace dsg_accessory_detail {

// Finds the accessory that goes with a beam product and splits its parameters into key and value
// pairs. dsg_accessory_code chooses between three sources: the fixed table by the parameter DT,
// the list held in the design record dsg_st, and the parameter AQ, which only confirms that there
// is an accessory. dsg_accessory_list_read fills a list of the same entry type from the product's
// record set, and dsg_accessory_from_list looks a code up in the design record's list and takes
// its text apart.
struct DtRow {
    const char* dt;
    const char* code;
    // Pairs in use; the slots behind them hold null pointers and must not be turned into strings.
    int16_t count;
    const char* pairs[4][2];
};

constexpr DtRow kDtRows[] = {
    {"1", "WEK/N-125(R)", 3, {{"S", "N"}, {"D", "125"}, {"J", "R"}}},
    {"2", "NUK-125-300(R4)", 3, {{"D", "125"}, {"A", "300"}, {"J", "R4"}}},
    {"3", "MIJ/S-100-300(R4)", 4, {{"S", "S"}, {"D", "100"}, {"A", "300"}, {"J", "R4"}}},
    {"4", "MIJ/S-125-300(R4)", 4, {{"S", "S"}, {"D", "125"}, {"A", "300"}, {"J", "R4"}}},
    {"5", "ZEV-125", 2, {{"D", "125"}, {"WS", "NA"}}},
    {"6", "ZOW/A-6-6", 3, {{"S", "A"}, {"A", "6"}, {"B", "6"}}},
    {"7", "KAJ/A-160", 2, {{"S", "A"}, {"D", "160"}}},
};

// Largest table of attribute 3675: 200 rows of two 30-character texts.
constexpr int kListBytes = 12000;
constexpr int kItemMax = 40;

// Zeroing the pair first ends a shorter text with a zero. No length is checked here, so the caller
// must pass only texts that fit.
void set_pair(qa_propar* pair, const std::string& key, const std::string& value)
{
    std::memset(pair, 0, sizeof *pair);
    std::memcpy(pair->key, key.data(), key.size());
    std::memcpy(pair->value, value.data(), value.size());
}

// At most n characters of a fixed-width text, without trailing blanks.
std::string trimmed(const char* text, size_t n)
{
    // strnlen stops at n, so a field filled to its last byte needs no closing zero.
    std::string s(text, strnlen(text, n));
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

} // namespace dsg_accessory_detail

int dsg_accessory_by_dt(const char* params, char* accessory, qa_propar* pairs, int16_t* count)
{
    using namespace dsg_accessory_detail;
    char dt[11] = "";
    if (qa_varbuf_find_sz(params, "DT", dt, sizeof dt) != 1 || std::strcmp(dt, "_") == 0)
        return 0;
    for (const auto& row : kDtRows) {
        if (std::strcmp(row.dt, dt) != 0)
            continue;
        if (accessory != nullptr)
            dsg_code_copy(accessory, row.code);
        if (pairs != nullptr && count != nullptr) {
            std::memset(pairs, 0, sizeof(qa_propar) * QA_PROPAR_SLOTS);
            for (int16_t i = 0; i < row.count; ++i)
                set_pair(&pairs[i], row.pairs[i][0], row.pairs[i][1]);
            *count = row.count;
        }
        return 1;
    }
    return -1;
}

int dsg_accessory_from_list(const char* accessory, qa_propar* pairs, int16_t* count)
{
    using namespace dsg_accessory_detail;
    if (accessory == nullptr || accessory[0] == '\0')
        return 0;
    const auto* list = reinterpret_cast<const dsg_accessoryentrytype*>(dsg_st.accessory_list);
    const int n = std::min<int>(dsg_st.accessory_count, DSG_ACCESSORY_ENTRIES);
    for (int i = 0; i < n; ++i) {
        if (trimmed(list[i].code, DSG_ACCESSORY_TEXT_SIZE) != accessory)
            continue;
        if (pairs == nullptr || count == nullptr)
            return 1;
        const std::string text = trimmed(list[i].text, DSG_ACCESSORY_TEXT_SIZE);
        int16_t taken = 0;
        size_t start = 0;
        // D=125,,J=R4 gives two pairs, as the empty item between the commas has no '='. An empty
        // text makes one such round and leaves the count at 0.
        while (start <= text.size() && taken < QA_PROPAR_SLOTS) {
            size_t end = text.find(',', start);
            if (end == std::string::npos)
                end = text.size();
            // A name of 4 and a value of 10 characters make an item of 15, so the cut at 40 never
            // shortens one that would be taken.
            const std::string item = text.substr(start, std::min<size_t>(end - start, kItemMax));
            start = end + 1;
            const size_t eq = item.find('=');
            if (eq == std::string::npos || eq == 0)
                continue;
            const std::string name = item.substr(0, eq), value = item.substr(eq + 1);
            // An item that does not fit a parameter pair is refused whole.
            if (name.size() > QA_PROPAR_KEY_MAX || value.size() > QA_PROPAR_VALUE_MAX)
                continue;
            set_pair(&pairs[taken++], name, value);
        }
        *count = taken;
        return 1;
    }
    return -1;
}

int dsg_accessory_code(const char* code, const char* params, int use_list, char* accessory, qa_propar* pairs,
                       int16_t* count)
{
    // For these two families the DT rule is final: an unknown DT gives -1, and neither the list
    // nor AQ is tried.
    if (code != nullptr && dsg_code_in_list(code, "YUN,JUK", 3))
        return dsg_accessory_by_dt(params, accessory, pairs, count);
    if (dsg_st.accessory_count > 0 && use_list)
        return dsg_accessory_from_list(accessory, pairs, count);
    char aq[11] = "";
    // This rule only answers whether there is an accessory; accessory, pairs and count stay as the
    // caller left them.
    if (dsg_dlgcore_hooks.qtdid_attr3650() > 0 && qa_varbuf_find_sz(params, "AQ", aq, sizeof aq) == 1) {
        for (const char* v : {"A", "B", "MA", "MO"})
            if (std::strcmp(aq, v) == 0)
                return 1;
    }
    return -1;
}

int16_t dsg_accessory_list_read(const char* code, const char* params, dsg_accessoryentrytype* list)
{
    using namespace dsg_accessory_detail;
    // Cleared before the reads, so that a missing record set leaves an empty list and the texts
    // copied below, at most 29 characters long, end with a zero.
    std::memset(list, 0, sizeof(dsg_accessoryentrytype) * DSG_ACCESSORY_ENTRIES);
    DsgRecordSet set;
    if (set.open(dsg_st.dbh, "ACS", code, params) != 0)
        return 0;
    std::vector<char> rows(kListBytes);
    uint16_t n = 0;
    if (qpdrecset_findatt(set.get(), dsg_st.dbh, 3675, &n, rows.data(), kListBytes) != 1)
        return 0;
    const int count = std::min<int>(n, DSG_ACCESSORY_ENTRIES);
    for (int i = 0; i < count; ++i) {
        // A row takes 60 bytes with the code first: row 2 starts at byte 120 and its text at 150.
        const char* row = rows.data() + static_cast<size_t>(i) * 2 * DSG_ACCESSORY_TEXT_SIZE;
        const std::string c = trimmed(row, DSG_ACCESSORY_TEXT_SIZE - 1);
        const std::string t = trimmed(row + DSG_ACCESSORY_TEXT_SIZE, DSG_ACCESSORY_TEXT_SIZE - 1);
        std::memcpy(list[i].code, c.data(), c.size());
        std::memcpy(list[i].text, t.data(), t.size());
    }
    return static_cast<int16_t>(count);
}
