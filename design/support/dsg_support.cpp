// Design support functions: silencer fit and copy, panel families, code
// parts and device counts.
#include "support/dsg_support.h"

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "config/qpcexe_codes.h"
#include "config/qpcexe_record.h"
#include "config/qpcexe_setup.h"
#include "damper/qpdm_dims.h"
#include "entry/dsg_state.h"
#include "gwstr.h"
#include "language/qlg_texts.h"
#include "params/dsg_codes.h"
#include "product/qpcb_code.h"
#include "readers/dsg_recset.h"
#include "selection/qpcexe_fill.h"
#include "varbuf/qa_params.h"
#include "varbuf/qa_propar.h"

namespace dsg_support_detail {

// Both ends belong to the range. A range of 0 to 0 admits nothing but 0, so a silencer without
// ranges fits by its exact size alone.
bool within(int16_t v, const int16_t range[2])
{
    return v >= range[0] && v <= range[1];
}

// The "-"-separated parts of a code.
std::vector<std::string> split_parts(const char* code)
{
    // Starting with one empty part means the result is never empty: "" gives one empty part, and
    // "-12-CD" gives "", "12" and "CD".
    std::vector<std::string> parts(1);
    for (const char* p = code; *p; ++p) {
        if (*p == '-') {
            parts.emplace_back();
        } else {
            parts.back() += *p;
        }
    }
    return parts;
}

bool begins(const char* text, const char* prefix)
{
    return strncmp(text, prefix, strlen(prefix)) == 0;
}

// Looks through the rows in order and tests the heating code before the cooling code of each. The
// result points into the block, so changes made through it change the block, and it is valid no
// longer than the block.
dsg_panelrowtype* panel_record(ombr_methoddatatype* block, const char* a, const char* b)
{
    if (!block) {
        return nullptr;
    }
    // The count is cut to the size of the array, so a block that claims more rows is not read past
    // its end.
    int n = block->nmodulerows < OMBR_PANEL_ROWS ? block->nmodulerows : OMBR_PANEL_ROWS;
    for (int i = 0; i < n; ++i) {
        dsg_panelrowtype* row = &block->panelrows[i];
        for (const char* code : {row->heatcode, row->coolcode}) {
            if (begins(code, a) || begins(code, b)) {
                return row;
            }
        }
    }
    return nullptr;
}

// The text in params2 is derived from pairs2 and does not follow it by itself; whoever changes the
// pairs calls this afterwards.
void rewrite_params2(void)
{
    qa_varbuf_write_params_ex(dsg_st.pairs2.pairs, "", dsg_st.pairs2.count, dsg_st.params2, DSG_PARAMS_SIZE);
}

} // namespace dsg_support_detail

int dsg_product_in_list(const qpca_flowdatatype* damper, const qpsi_silencertype* silencer)
{
    if (!damper || !silencer) {
        return 0;
    }
    char id[21];
    if (qpcb_fullcode_to_productId(damper->id, id) != 0) {
        return 0;
    }
    bool listed = false;
    char item[QPSI_DAMPERS_CHARS + 1];
    // Stops at the first match or when the list has no further field. With "KAM|DAM" and the ID
    // "DAM", field 0 differs and field 1 matches. The whole item is compared, ignoring case, and
    // empty items are passed over.
    for (int32_t i = 0; !listed && gwstr_field(item, silencer->dampers, '|', i, sizeof item); ++i) {
        listed = item[0] && _stricmp(item, id) == 0;
    }
    if (!listed) {
        return 0;
    }
    int16_t w = damper->duct.size1;
    int16_t h = damper->duct.size2;
    // The silencer's own size counts beside its range: with size 250 and widths 300 to 400, both
    // 250 and 350 fit but 500 does not.
    bool widthfits = w == silencer->size || dsg_support_detail::within(w, silencer->widths);
    // A height of 0 or less means there is none to compare, as for the round duct that
    // dsg_damper_duct stores with a height of 0.
    bool heightfits = h <= 0 || h == silencer->height || dsg_support_detail::within(h, silencer->heights);
    return widthfits && heightfits ? 1 : 0;
}

// A damper whose data are stored per unit of area has its free opening in
// its flow data, smaller than its duct by the frame: a silencer fits the
// duct, whose size the damper's parameters give.
void dsg_damper_duct(qpca_flowdatatype* damper, const char* params)
{
    int16_t width = 0, height = 0, diameter = 0;
    if (!damper || !params || qpdm_parse_code(params, &width, &height, &diameter) != 0) {
        return;
    }
    // A diameter wins over width and height: W=600|H=300|D=250 gives 250 and 0.
    damper->duct.size1 = diameter > 0 ? diameter : width;
    damper->duct.size2 = diameter > 0 ? 0 : height;
}

void silencer_copy_data(dsg_silencerdatatype* target, const qpsi_silencertype* silencer)
{
    if (!target || !silencer) {
        return;
    }
    memcpy(target->sid, silencer->id, sizeof target->sid);
    // The copy above takes a fixed number of bytes, so the end of the string is set here whatever
    // the source held there.
    target->sid[20] = L'\0';
    target->sdw = silencer->size;
    target->sdh = silencer->height;
    target->sdl = silencer->length;
    for (int b = 0; b < DSG_BANDS; ++b) {
        target->sl[b] = silencer->attenuation[b];
    }
}

void dsg_set_panel_family(char* text)
{
    if (text) {
        strcpy(text, "ZOK");
    }
}

dsg_panelrowtype* dsg_panel_record_e(ombr_methoddatatype* block)
{
    return dsg_support_detail::panel_record(block, "MUQ/E", "ZEK/E");
}

dsg_panelrowtype* dsg_panel_record_s(ombr_methoddatatype* block)
{
    return dsg_support_detail::panel_record(block, "MUQ/S", "ZEK/S");
}

void dsg_panel_e_params(ombr_methoddatatype* block)
{
    if (!dsg_st.code2[0] || dsg_st.pairs2.count < 1) {
        return;
    }
    const dsg_panelrowtype* row = dsg_panel_record_e(block);
    // The row may have been found through its heating code, but it is the cooling code whose first
    // three characters must agree with the second product, so that values of another family are
    // not taken over.
    if (!row || strncmp(row->coolcode, dsg_st.code2, 3) != 0) {
        return;
    }
    // The order matters: the key's place in this list plus one is the code part it fills. S=7 and
    // D=30 turn "MUQ/E-1200" into "MUQ/7-30".
    const char* keys[] = {"S", "D"};
    for (int k = 0; k < 2; ++k) {
        char value[QA_PROPAR_VALUE_MAX + 1];
        if (qa_get_propar(row->params, row->nparams, keys[k], value) == 0) {
            qa_set_propar(dsg_st.pairs2.pairs, &dsg_st.pairs2.count, keys[k], value);
            dsg_code_set_part(dsg_st.code2, k + 1, value);
        }
    }
    // Written once after both keys, so the text agrees with the changed pairs.
    dsg_support_detail::rewrite_params2();
}

int dsg_code_has_e(void)
{
    return strstr(dsg_st.code, "/E") ? 1 : 0;
}

int dsg_panel_e_from_s(void)
{
    strcpy(dsg_st.code2, dsg_st.code);
    if (char* s = strstr(dsg_st.code2, "/S")) {
        s[1] = 'E';
    }
    strcpy(dsg_st.params2, dsg_st.params);
    if (char* s = strstr(dsg_st.params2, "S=")) {
        if (s[2]) {
            s[2] = 'E';
        }
    }
    dsg_st.pairs2 = dsg_st.pairs;
    char value[QA_PROPAR_VALUE_MAX + 1];
    // Only the first character changes, so "S1" becomes "E1"; a missing or empty S is left as it
    // is.
    if (qa_get_propar(dsg_st.pairs2.pairs, dsg_st.pairs2.count, "S", value) == 0 && value[0]) {
        value[0] = 'E';
        qa_set_propar(dsg_st.pairs2.pairs, &dsg_st.pairs2.count, "S", value);
    }
    return 0;
}

int dsg_panel_configure(void)
{
    qpcexetype c;
    qpcexe_init(&c);
    if (qpcexe_read_product(nullptr, &c, "ZOK", static_cast<short>(qlg_get_language_id())) != 0) {
        // The configuration was initialised before the read, so it is released on the failing path
        // as well.
        qpcexe_release(&c);
        return -1;
    }
    qpcexe_fill_dlg(nullptr, 0, 0, 0, &c, 0);
    // The work is done on a copy, so the design record's own pairs keep their values as entered.
    dsg_st.pairs3 = dsg_st.pairs;
    for (int i = 0; i < dsg_st.pairs3.count; ++i) {
        qa_propar& pair = dsg_st.pairs3.pairs[i];
        short number = 0;
        // Length and width lose their leading zeros: "0600" is read as 600 and written back as
        // "600". A value that does not start with a number is left unchanged.
        if ((_stricmp(pair.key, "L") == 0 || _stricmp(pair.key, "W") == 0) && sscanf(pair.value, "%hd", &number) == 1) {
            snprintf(pair.value, sizeof pair.value, "%hd", number);
        }
    }
    // Comes after the rewriting above, so params3 holds W=600 and not W=0600.
    qa_varbuf_write_params_ex(dsg_st.pairs3.pairs, "", dsg_st.pairs3.count, dsg_st.params3, DSG_PARAMS_SIZE);
    // The values must be in the configuration before the check and the code update below, because
    // code3 is taken from the resulting base code.
    for (int i = 0; i < dsg_st.pairs3.count; ++i) {
        qfncparams_set_value_sz(&c.params, dsg_st.pairs3.pairs[i].key, 1, dsg_st.pairs3.pairs[i].value);
    }
    qpcexe_check_active_params(nullptr, &c, 1);
    qpcexe_update_codes(&c);
    // Copied before the release, which ends the use of the configuration's fields.
    dsg_code_copy(dsg_st.code3, c.basecode);
    qpcexe_release(&c);
    return 0;
}

void dsg_case_attrs(int16_t handle, const char* code, const char* partext, float* first, float* second)
{
    float a = 0.0f;
    float b = 0.0f;
    DsgRecordSet set;
    if (set.open(handle, dsg_st.tdclass, code, partext) == 0) {
        // A result other than 1 counts as missing, and the value is set back to 0 in case the call
        // touched it. When the record set does not open, both values stay 0 and are still handed
        // out.
        if (qpdrecset_findatt(set.get(), handle, dsg_st.opcase == 1 ? 1332 : 1331, nullptr, &a, sizeof a) != 1) {
            a = 0.0f;
        }
        if (qpdrecset_findatt(set.get(), handle, 1333, nullptr, &b, sizeof b) != 1) {
            b = 0.0f;
        }
    }
    if (first) {
        *first = a;
    }
    if (second) {
        *second = b;
    }
}

void dsg_code_remove_part(char* code, int index)
{
    if (!code || index < 0) {
        return;
    }
    std::vector<std::string> parts = dsg_support_detail::split_parts(code);
    if (index >= static_cast<int>(parts.size())) {
        return;
    }
    std::string result;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (static_cast<int>(i) == index) {
            continue;
        }
        // Part 0 removed: the separator that followed it stays at the front.
        if (i > 0) {
            result += '-';
        }
        result += parts[i];
    }
    // The result is never longer than the code it came from, so it fits where the code stood.
    strcpy(code, result.c_str());
}

int16_t dsg_code_part_number(const char* code, int index)
{
    if (!code || index < 0) {
        return 0;
    }
    std::vector<std::string> parts = dsg_support_detail::split_parts(code);
    short value = 0;
    // Reads the number at the front of the part, so "12A" gives 12, while a part such as "CD"
    // gives 0.
    if (index >= static_cast<int>(parts.size()) || sscanf(parts[index].c_str(), "%hd", &value) != 1) {
        return 0;
    }
    return value;
}

void dsg_code_part_step(char* code, int index, int16_t count, int16_t* parts)
{
    if (!code || index < 0 || !parts) {
        return;
    }
    if (count <= 0) {
        dsg_code_remove_part(code, index);
        --*parts;
        return;
    }
    char number[8];
    snprintf(number, sizeof number, "%hd", count);
    // A part that reads as 0 is treated as not there, and the number is then appended at the end:
    // "AB-2" with index 2 and count 3 becomes "AB-2-3", and a further count of 4 replaces the 3.
    if (dsg_code_part_number(code, index) != 0) {
        dsg_code_set_part(code, index, number);
    } else {
        std::string result = code;
        if (index > 0) {
            result += '-';
        }
        result += number;
        // The size includes the terminating zero; a longer result leaves the code as it was.
        if (result.size() < DSG_CODE_SIZE) {
            strcpy(code, result.c_str());
        }
    }
    if (*parts < index + 1) {
        *parts = static_cast<int16_t>(index + 1);
    }
}

int dsg_panel_has_type_st(float a, float b)
{
    // The 0.05 is a tolerance: against b = 1.0 an a of 1.04 passes as 0.99, while 1.1 fails as
    // 1.05.
    if (dsg_st.kind != 6 || a - 0.05f > b) {
        return 0;
    }
    char value[QA_PROPAR_VALUE_MAX + 1];
    return qa_get_propar(dsg_st.pairs.pairs, dsg_st.pairs.count, "TY", value) == 0 && _stricmp(value, "ST") == 0
               ? 1
               : 0;
}

int16_t dsg_device_count(const dsg_layouttype* layout)
{
    if (!layout) {
        return 0;
    }
    int count = layout->nplain;
    if (dsg_st.panel_all_counts) {
        count += layout->nsupply + layout->nexhaust;
    }
    return static_cast<int16_t>(count);
}

int dsg_bare_file_name(const char* name)
{
    if (!name || !name[0] || strstr(name, ".."))
        return 0;
    for (const char* p = name; *p; ++p) {
        const char c = *p;
        // The ranges are spelled out so that the answer does not depend on the locale. Slashes,
        // backslashes and colons are not among them, so a name cannot carry a folder or a drive.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '.';
        if (!ok)
            return 0;
    }
    return 1;
}
