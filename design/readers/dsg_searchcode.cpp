// Reading the search-code record.
#include "readers/dsg_searchcode.h"

#include <string.h>

#include <memory>
#include <string>

#include "finder/qpca_finder.h"
#include "partext/qpca_condition.h"
#include "readers/dsg_recset.h"
#include "readers/dsg_tdcache.h"

dsg_searchcodetype dsg_searchcode;

namespace dsg_searchcode_detail {

// A failed lookup clears the whole buffer, so the caller finds zeros and a count of 0 instead of
// what the buffer held before.
int16_t read(int16_t handle, qpdrecsettype* set, int16_t attribute, void* out, int size)
{
    uint16_t count = 0;
    if (qpdrecset_findatt(set, handle, attribute, &count, out, size) != 1) {
        memset(out, 0, static_cast<size_t>(size));
        return 0;
    }
    return static_cast<int16_t>(count);
}

// A length attribute in millimetres, kept in metres.
int16_t length(int16_t handle, qpdrecsettype* set, int16_t attribute, float* metres)
{
    int16_t mm = 0;
    // 1250 becomes 1.25. When the attribute is missing, *metres is left alone, which in the record
    // means the 0 from its clearing.
    if (read(handle, set, attribute, &mm, sizeof mm) <= 0) {
        return 0;
    }
    *metres = mm / 1000.0f;
    return 1;
}

} // namespace dsg_searchcode_detail

int dsg_outlet_conditions(const uint8_t* list, int16_t count, const char* partext, uint8_t* outlet)
{
    if (!list || !outlet) {
        return 0;
    }
    // At most 560 / 56 = 10 entries are looked at, however large the count; a count of 0 or less
    // skips the loop.
    int n = count < DSG_SC_3683_MAX / DSG_SC_3683_ENTRY ? count : DSG_SC_3683_MAX / DSG_SC_3683_ENTRY;
    for (int i = 0; i < n; ++i) {
        const uint8_t* entry = list + i * DSG_SC_3683_ENTRY;
        const char* text = reinterpret_cast<const char*>(entry);
        // The copy ends with the entry at the latest, so a condition without a terminator cannot
        // run into the next one.
        std::string condition(text, strnlen(text, DSG_SC_3683_ENTRY));
        if (qpca_check_par_condition(condition.c_str(), partext ? partext : "", 0) != 1) {
            continue;
        }
        memcpy(outlet + 4, entry + 30, 2);
        memcpy(outlet + 34, entry + 32, 4);
        return 1;
    }
    return 0;
}

int dsg_searchcode_read(int16_t handle, const char* cls, const char* code, const char* partext,
                        dsg_searchcodetype* record)
{
    namespace sd = dsg_searchcode_detail;
    if (!record || !cls || !code) {
        return -1;
    }
    const char* text = partext ? partext : "";
    // Only the first three characters of the class are compared. A cleared record has an empty
    // code, and the last test keeps it from passing as a hit.
    if (strncmp(record->cls, cls, 3) == 0 && strcmp(record->code, code) == 0 && strcmp(record->params, text) == 0 &&
        record->code[0]) {
        return 0;
    }
    // Clearing before the open means a failure leaves no key behind, so the next call for the same
    // product tries again.
    memset(record, 0, sizeof *record);
    DsgRecordSet set;
    if (set.open(handle, cls, code, text) != 0) {
        return -1;
    }
    qpdrecsettype* s = set.get();
    record->n3650 = sd::read(handle, s, 3650, record->a3650, sizeof record->a3650);
    record->n3652 = sd::read(handle, s, 3652, record->a3652, sizeof record->a3652);
    record->n3654 = sd::read(handle, s, 3654, record->a3654, sizeof record->a3654);
    record->n3656 = sd::read(handle, s, 3656, record->a3656, sizeof record->a3656);
    record->n3669 = sd::read(handle, s, 3669, record->a3669, sizeof record->a3669);
    record->n3688 = sd::read(handle, s, 3688, record->a3688, sizeof record->a3688);
    record->n3658 = sd::read(handle, s, 3658, record->a3658, sizeof record->a3658);
    record->found1112 = sd::length(handle, s, 1112, &record->len1112);
    record->found1113 = sd::length(handle, s, 1113, &record->len1113);
    record->n1322 = sd::read(handle, s, 1322, record->a1322, sizeof record->a1322);
    record->n1330 = sd::read(handle, s, 1330, record->a1330, sizeof record->a1330);
    record->n3697 = sd::read(handle, s, 3697, record->a3697, sizeof record->a3697);
    // The conditions patch a3650 in place, so 3650 has to be read first; without outlet data there
    // is nothing to patch.
    if (record->n3650 > 0) {
        uint8_t conditions[DSG_SC_3683_MAX] = {};
        int16_t n = sd::read(handle, s, 3683, conditions, sizeof conditions);
        dsg_outlet_conditions(conditions, n, text, record->a3650);
    }
    // Works on the set already open. On failure flowsum keeps its zeros, because the summary is
    // written only on success.
    if (strncmp(cls, "NEJ", 3) != 0) {
        record->flow_found = dsg_flow_summary_ex(handle, code, text, "", dsg_st.flowmode, s, record->flowsum) == 0;
    }
    // The key is filled in after the reads. A parameter text too long for its field is stored cut,
    // so it does not match later and is read again.
    memcpy(record->cls, cls, 3);
    record->cls[3] = '\0';
    dsg_code_copy(record->code, code);
    strncpy(record->params, text, DSG_PARAMS_SIZE - 1);
    record->params[DSG_PARAMS_SIZE - 1] = '\0';
    return 0;
}
