// Parameter texts: design tags, the SK value and the conversions between a
// text, a formula parameter set and the block's parameter pairs.
#include "params/dsg_partext.h"

#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include "config/qpcexe_record.h"
#include "entry/dsg_state.h"
#include "formula/qfncparams.h"
#include "gwstr.h"
#include "units/qa_units.h"
#include "varbuf/qa_params.h"
#include "varbuf/qa_propar.h"
#include "varbuf/qa_varbuf.h"

namespace dsg_partext_detail {

// Appends the tags only when all of them fit the caller's buffer.
int append_all(char* text, int32_t size, const std::string& tags)
{
    if (!text || size < 1) {
        return -1;
    }
    size_t used = strlen(text);
    // The + 1 is the terminator: with 6 characters in a buffer of 20, 13 more fit and 14 are
    // refused.
    if (used + tags.size() + 1 > static_cast<size_t>(size)) {
        return -1;
    }
    memcpy(text + used, tags.c_str(), tags.size() + 1);
    return 0;
}

std::string format_tag(const char* format, double value)
{
    char buf[64];
    snprintf(buf, sizeof buf, format, value);
    return buf;
}

} // namespace dsg_partext_detail

// The tags are gathered in a local string and appended in one go, so the text gets all of them or
// none. Which tags appear depends on the design record, so zunt_series, twodampers and kind must
// be set before the call.
int dsg_params_add_tags(char* text, int32_t size, float a, float b, float c, int16_t d)
{
    std::string tags;
    if (dsg_st.zunt_series == 0) {
        float v = dsg_st.twodampers ? b : a;
        // A value of 0 still gets its tag, |$A=0.0, while -1 gets none.
        if (v > -0.05f) {
            tags += dsg_partext_detail::format_tag("|$A=%0.1f", v);
        }
    } else {
        tags += dsg_partext_detail::format_tag("|$D=%0.1f", a);
        tags += dsg_partext_detail::format_tag("|$E=%0.1f", c);
    }
    if (dsg_st.kind == 4 && b >= -0.05f) {
        // The format rounds to a whole number: 35.4 becomes $B=35.
        tags += dsg_partext_detail::format_tag("|$B=%0.0f", b);
    }
    if (d >= 0) {
        char buf[16];
        snprintf(buf, sizeof buf, "|$C=%hd", d);
        tags += buf;
    }
    return dsg_partext_detail::append_all(text, size, tags);
}

int dsg_params_add_qpl(char* text, int32_t size, float q, float p, int16_t l)
{
    // The negated test also ends here for a NaN in q or p. Having nothing to add returns 0, so
    // callers see -1 only when the tags do not fit.
    if (!(q > 0.05f && p > 0.05f && l > 0.5f)) {
        return 0;
    }
    std::string tags = dsg_partext_detail::format_tag("|$Q=%0.1f", q);
    tags += dsg_partext_detail::format_tag("|$P=%0.1f", p);
    char buf[16];
    snprintf(buf, sizeof buf, "|$L=%hd", l);
    tags += buf;
    return dsg_partext_detail::append_all(text, size, tags);
}

int16_t dsg_sk_value(const char* partext)
{
    char sk[10] = "";
    if (!partext || qa_varbuf_find_sz(partext, "SK", sk, sizeof sk) != 1) {
        return 0;
    }
    for (int16_t v : {100, 200, 300}) {
        char buf[8];
        snprintf(buf, sizeof buf, "%d", v);
        // The value is compared as text, not as a number, so "200.0" would not count as 200.
        if (_stricmp(sk, buf) == 0) {
            return v;
        }
    }
    return 0;
}

void dsg_params_to_qfnc(const char* partext, qfnc_paramstype* set)
{
    if (!partext || !set) {
        return;
    }
    char item[20];
    for (int32_t i = 0; gwstr_field(item, partext, '|', i, sizeof item); ++i) {
        char name[8];
        char value[8];
        gwstr_field(name, item, '=', 0, sizeof name);
        if (!gwstr_field(value, item, '=', 1, sizeof value)) {
            // An item without a second field still goes into the set, as a symbol with an empty
            // value.
            value[0] = '\0';
        }
        if (!name[0]) {
            continue;
        }
        double number = 0.0;
        // The digit test comes first because %lf alone would also accept a sign or words such as
        // "inf". A value of -5 is therefore added as a symbol, and 6X as the number 6, since
        // sscanf stops at the X.
        if (isdigit(static_cast<unsigned char>(value[0])) && sscanf(value, "%lf", &number) == 1) {
            qfncparams_add_nmbv(set, name, number);
        } else {
            qfncparams_add_smbv(set, name, value);
        }
    }
}

int dsg_text_in_items(const char* text, const char* items, int16_t prefix)
{
    if (!text || !items) {
        return 0;
    }
    char item[20];
    for (int32_t i = 0; gwstr_field(item, items, '|', i, sizeof item); ++i) {
        // With prefix set, the item ST matches only the text QST and no longer a plain ST.
        std::string candidate = prefix ? std::string("Q") + item : std::string(item);
        if (_stricmp(candidate.c_str(), text) == 0) {
            return 1;
        }
    }
    return 0;
}

int dsg_param_in_inches(const qpcexetype* config, int i)
{
    if (!config || i < 0 || i >= config->product.params.count) {
        return 0;
    }
    qpcpartype par;
    if (gwarray_get(&config->product.params, i, &par) < 0) {
        // A parameter that cannot be read counts as not in inches, so dsg_params_from_qfnc leaves
        // its value unconverted.
        return 0;
    }
    // flag1 holds a character, so it is compared with '1' and not with the number 1.
    return par.flag1 == '1' ? 1 : 0;
}

void dsg_params_from_qfnc(ombr_methoddatatype* block, const qpcexetype* config, char* text, int32_t size)
{
    if (!block || !config) {
        return;
    }
    // The block is packed: its count is worked on in a local.
    memset(block->params, 0, sizeof block->params);
    int16_t count = 0;
    for (int i = 0; i < config->params.count; ++i) {
        char name[11] = "";
        char value[32] = "";
        qfncparams_get_name_at(&config->params, i, name);
        qfncparams_get_value_sz_at(&config->params, i, value);
        if (_stricmp(name, "AC") == 0) {
            continue;
        }
        // The same index i reads the name and value from config->params and the unit from
        // product.params, so both lists must be in the same order.
        if (dsg_param_in_inches(config, i)) {
            unit_sz_inch_to_mm(value);
        }
        qa_set_propar(block->params, &count, name, value);
    }
    // The count has to be in the block before qa_varbuf_write_params, which is given only the
    // block to make the text from.
    block->nparams = count;
    // Without a text buffer the pairs are still filled; only the text is left out.
    if (text && size > 0) {
        qa_varbuf_write_params(block, text, size);
    }
}
