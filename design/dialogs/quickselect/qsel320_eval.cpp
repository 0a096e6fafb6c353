// The evaluation of the quick selection over the catalogue: the product
// list's include flags, one result per flow data (with a user silencer or
// none) and the ordering of the results.
#include "dialogs/quickselect/qsel320_core.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "acoustics/qpca_lw.h"
#include "acoustics/qpca_soundbands.h"
#include "damper/qpca_damper.h"
#include "entry/dsg_state.h"
#include "formula/qfncparams.h"
#include "pressure/qpca_dprange.h"
#include "support/dsg_support.h"

// State of the run shared by the functions below: the include functions work on its products and
// its comma-separated included text, while the evaluation reads the criteria flags, values, texts
// and parameter block and appends to results.
qsel320_statetype qsel320_st;

namespace qsel320_eval_detail {

// Gives qpca_lw the four-argument shape the call table needs by fixing its last argument to null.
int16_t lw_core(const qpca_flowdatatype* fd, float qv, float dp, qpca_lwspectrumtype* lw)
{
    return qpca_lw(fd, qv, dp, lw, nullptr);
}

// The initialisers go by position, so their order has to follow the members of qsel320_callstype.
constexpr qsel320_callstype kCoreQsel320Calls = {qpca_minmaxdptot, qpca_damper_pos_ptot, lw_core};

// Level, NR and NC of the flow data's first point list; false when there is
// no spectrum.
bool sound_values(const qpca_flowdatatype* fd, float qv, float dp, float* lpa, float* nr, float* nc)
{
    // On a non-zero return the three outputs are not written, and the caller drops the
    // combination.
    qpca_lwspectrumtype lw;
    if (qsel320_calls.lw(fd, qv, dp, &lw) != 0)
        return false;
    *lpa = qpca_LpA(&lw);
    *nr = qpca_NR(&lw);
    *nc = qpca_NC(&lw);
    return true;
}

// A checked maximum exceeded by more than half a unit.
bool exceeds(int criterion, float value)
{
    // With a checked maximum of 35, a value of 35.5 still passes and 35.6 is rejected. An
    // unchecked criterion never rejects.
    return qsel320_st.flags[criterion] != 0 && value > qsel320_st.values[criterion] + 0.5f;
}

bool in_airflow_range(const qpca_flowdatatype* fd, float q)
{
    // The limits are widened to whole numbers and then by 0.1 %, so that a flow entered as a
    // rounded limit still counts as inside. A range of 100.4 to 250.2 accepts flows from 99.9 (100
    // * 0.999) to about 251.25 (251 * 1.001).
    const float lo = std::floor(fd->duct.qvmin) * 0.999f;
    const float hi = std::ceil(fd->duct.qvmax) * 1.001f;
    return q >= lo && q <= hi;
}

// Reads at most max bytes, so a field that is full and has no terminator can still be converted.
// Empty input or a failed conversion gives an empty string.
std::wstring widen(const char* text, std::size_t max)
{
    const std::string narrow(text, strnlen(text, max));
    std::wstring wide(narrow.size(), L'\0');
    const int n = MultiByteToWideChar(CP_ACP, 0, narrow.data(), static_cast<int>(narrow.size()), &wide[0],
                                      static_cast<int>(wide.size()));
    wide.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return wide;
}

std::wstring format_line(const wchar_t* format, const wchar_t* text, int a, int b)
{
    // The buffer starts zeroed and 159 characters at most are written, so the last one stays a
    // terminator even when _snwprintf cuts the text and adds none.
    wchar_t line[160] = L"";
    _snwprintf(line, 159, format, text, a, b);
    return line;
}

// The description of the configuration's current attenuator value; false
// when the configuration has none (or "NA").
bool product_attenuator(const qpcexetype* c, std::wstring* description)
{
    if (c == nullptr)
        return false;
    char value[64] = "";
    if (qfncparams_get_value_sz(&c->params, qsel320_attenuator_param(), value) != 1 || value[0] == '\0' ||
        _stricmp(value, "NA") == 0)
        return false;
    *description = widen(value, sizeof value);
    // Looks for a readable text for the value. When neither the parameter nor the value is found,
    // the raw value set above stays as the description and the result is still true.
    for (int32_t i = 0; i < c->product.params.count; ++i) {
        qpcpartype par;
        gwarray_get(&c->product.params, i, &par);
        if (_stricmp(par.name, qsel320_attenuator_param()) != 0)
            continue;
        for (int32_t v = 0; v < par.values.count; ++v) {
            qpcparvaluetype pv;
            gwarray_get(&par.values, v, &pv);
            // The text in the run's language wins; an empty one falls back to the English text.
            if (_stricmp(pv.text, value) == 0) {
                *description = pv.language[0] != L'\0' ? pv.language : pv.english;
                return true;
            }
        }
    }
    return true;
}

// Builds the two display texts of a result. The code text grows in blocks: the code, then the user
// silencer with its size and length, then the product's own attenuator.
void describe(qsel320_resulttype* r, const qpcexetype* c, const qpca_flowdatatype* fd,
              const qpsi_silencertype* silencer)
{
    std::wstring description = widen(fd->name, sizeof fd->name);
    std::wstring code = widen(r->code, sizeof r->code);
    if (silencer != nullptr) {
        description += L" + ";
        description += silencer->id;
        code += L"\r\n";
        code += qsel320_st.texts[QSEL320_TXT_USER];
        code += L"\r\n";
        code += silencer->id;
        code += L" ";
        // A height of 0 marks a round silencer, whose size is shown as a diameter; otherwise size
        // and height are shown as width and height.
        if (silencer->height != 0)
            code += format_line(L"\r\n*%ls %hd x %hd", qsel320_st.texts[QSEL320_TXT_WH], silencer->size,
                                silencer->height);
        else
            code += format_line(L"\r\n*%ls %hd", qsel320_st.texts[QSEL320_TXT_DIAMETER], silencer->size, 0);
        code += format_line(L"\r\n*%ls %hd", qsel320_st.texts[QSEL320_TXT_LENGTH], silencer->length, 0);
    }
    std::wstring attenuator;
    if (product_attenuator(c, &attenuator)) {
        code += L"\r\n";
        code += qsel320_st.texts[QSEL320_TXT_PRODUCT];
        code += L"\r\n";
        code += attenuator;
        code += L" ";
    }
    // wcsncpy adds no terminator when the text fills the limit; the texts end properly because
    // qsel320_evaluate zeroes the record before this call.
    wcsncpy(r->description, description.c_str(), 199);
    wcsncpy(r->codetext, code.c_str(), 299);
}

struct KeyedValues {
    float first;
    float second;
};

// Maps a sort key to the values it compares. The NR keys carry NC as a second value for ties; a
// key outside 1 to 6 is treated as the radiated NR and NC.
KeyedValues keyed_values(const qsel320_resulttype* r, int16_t key)
{
    switch (key) {
    case 1: return {r->qvmin, 0.0f};
    case 2: return {r->qvmax, 0.0f};
    case 3: return {r->dp, 0.0f};
    case 4: return {r->ab_lpa, 0.0f};
    case 5: return {r->ab_nr, r->ab_nc};
    case 6: return {r->rad_lpa, 0.0f};
    default: return {r->rad_nr, r->rad_nc};
    }
}

} // namespace qsel320_eval_detail

// The evaluation reaches the calculations through this table, so an entry can be replaced;
// qsel320_calls_reset puts the standard functions back.
qsel320_callstype qsel320_calls = qsel320_eval_detail::kCoreQsel320Calls;

void qsel320_calls_reset(void)
{
    qsel320_calls = qsel320_eval_detail::kCoreQsel320Calls;
}

// Rounds up after scaling: 101 gives 80.8 and so 81.
float dsg_ceil_80pct(float value)
{
    return std::ceil(0.8f * value);
}

// Sets the flag of the listed products and clears none, so flags that are already set stay set.
// Ids are compared without regard to case, and ids that match no product are ignored.
void qsel320_mark_included(void)
{
    const std::string list(qsel320_st.included, strnlen(qsel320_st.included, sizeof qsel320_st.included));
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(',', start);
        if (end == std::string::npos)
            end = list.size();
        // Empty items, as between two commas in a row, are skipped by the loop condition below; an
        // item longer than QSEL320_ID_MAX is cut before it is compared.
        const std::string item = list.substr(start, std::min<std::size_t>(end - start, QSEL320_ID_MAX));
        for (int32_t i = 0; !item.empty() && i < qsel320_st.products.count; ++i) {
            qsel320_producttype p;
            gwarray_get(&qsel320_st.products, i, &p);
            if (_stricmp(p.config.product.productid, item.c_str()) == 0) {
                p.include = 1;
                gwarray_set(&qsel320_st.products, i, &p);
            }
        }
        // After the last item end equals the list's size, so start passes it and the loop stops.
        start = end + 1;
    }
}

void qsel320_save_included(void)
{
    std::string list;
    for (int32_t i = 0; i < qsel320_st.products.count; ++i) {
        qsel320_producttype p;
        gwarray_get(&qsel320_st.products, i, &p);
        if (p.include == 0)
            continue;
        const std::string id(p.config.product.productid);
        // The 1 is for the comma, and >= keeps a byte free for the terminator. The list ends at
        // the first id that does not fit, so no id is stored in part.
        if (list.size() + id.size() + 1 >= sizeof qsel320_st.included)
            break;
        list += (list.empty() ? "" : ",") + id;
    }
    std::memset(qsel320_st.included, 0, sizeof qsel320_st.included);
    std::memcpy(qsel320_st.included, list.data(), list.size());
}

int32_t qsel320_count_included(void)
{
    int32_t n = 0;
    for (int32_t i = 0; i < qsel320_st.products.count; ++i) {
        qsel320_producttype p;
        gwarray_get(&qsel320_st.products, i, &p);
        n += p.include != 0 ? 1 : 0;
    }
    return n;
}

const char* qsel320_attenuator_param(void)
{
    return "SA";
}

// Checks one flow data against the criteria and appends a result when it passes. Returns 1 for an
// appended result and 0 for a rejected one or a failed append, so that callers can add the returns
// up.
int qsel320_evaluate(const qpcexetype* c, const qpca_flowdatatype* fd, const qpsi_silencertype* silencer)
{
    namespace ed = qsel320_eval_detail;
    const int16_t* flags = qsel320_st.flags;
    const float* values = qsel320_st.values;
    // The record is large; it lives on the heap.
    std::vector<qsel320_resulttype> holder(1);
    qsel320_resulttype& r = holder[0];
    std::memset(&r, 0, sizeof r);
    std::strncpy(r.code, dsg_st.code, sizeof r.code - 1);
    std::memcpy(r.params, qsel320_st.block.params, sizeof r.params);
    r.nparams = qsel320_st.block.nparams;
    ed::describe(&r, c, fd, silencer);

    if (flags[QSEL320_VMIN] != 0 && !ed::in_airflow_range(fd, values[QSEL320_VMIN]))
        return 0;
    if (flags[QSEL320_VMAX] != 0 && !ed::in_airflow_range(fd, values[QSEL320_VMAX]))
        return 0;
    if (flags[QSEL320_VMIN] != 0)
        r.qvmin = values[QSEL320_VMIN];
    if (flags[QSEL320_VMAX] != 0)
        r.qvmax = values[QSEL320_VMAX];
    // The checked maximum airflow decides pressure and sound; without it the minimum airflow's
    // value is used, even when that is not checked either.
    const float q = flags[QSEL320_VMAX] != 0 ? values[QSEL320_VMAX] : values[QSEL320_VMIN];

    float p = 0.0f;
    if (flags[QSEL320_PRESSURE] != 0) {
        p = values[QSEL320_PRESSURE];
    } else {
        float hi = 0.0f;
        // Without a given pressure the first of the two limits at this airflow is taken, and 0
        // when the limits can't be found.
        if (qsel320_calls.minmax_dptot(fd, q, &p, &hi) != 0)
            p = 0.0f;
    }
    r.dp = p;
    // -999 stands for no damper position; it stays when the connection type has none or the lookup
    // fails.
    r.damper = -999.0f;
    if (fd->conntype == 20 || fd->conntype == 22) {
        float pos = -999.0f;
        if (qsel320_calls.damper_pos(fd, q, p, &pos) == 0)
            r.damper = pos;
    }

    // An empty point list skips its sound check and leaves its flag 0, so flow data without points
    // in either list still gives a result. A list that has points but yields no spectrum rejects
    // the combination.
    if (fd->npoints > 0) {
        if (!ed::sound_values(fd, q, p, &r.ab_lpa, &r.ab_nr, &r.ab_nc))
            return 0;
        if (ed::exceeds(QSEL320_AB_LPA, r.ab_lpa) || ed::exceeds(QSEL320_AB_NC, r.ab_nc) ||
            ed::exceeds(QSEL320_AB_NR, r.ab_nr))
            return 0;
        r.airborne = 1;
    }
    if (fd->npoints2 > 0) {
        // The sound calculation works on the first point list, so the second list is put in its
        // place in a copy; fd itself must stay unchanged for the caller.
        std::vector<qpca_flowdatatype> radiated(1, *fd);
        std::memcpy(radiated[0].points, fd->points2, sizeof fd->points2);
        radiated[0].npoints = fd->npoints2;
        if (!ed::sound_values(&radiated[0], q, p, &r.rad_lpa, &r.rad_nr, &r.rad_nc))
            return 0;
        if (ed::exceeds(QSEL320_RAD_LPA, r.rad_lpa) || ed::exceeds(QSEL320_RAD_NC, r.rad_nc) ||
            ed::exceeds(QSEL320_RAD_NR, r.rad_nr))
            return 0;
        r.radiated = 1;
    }
    if (silencer != nullptr)
        r.silencer = *silencer;
    return gwarray_append(&qsel320_st.results, &r) == 0 ? 1 : 0;
}

int32_t qsel320_evaluate_user_silencers(const qpcexetype* c, const qpca_flowdatatype* fd)
{
    const gwarray* silencers = qpsi_get_silencers_pointer();
    if (silencers == nullptr)
        return 0;
    int32_t added = 0;
    // The copy in damper serves to match silencers against the duct; the sound is evaluated on fd
    // with the attenuations taken off.
    std::vector<qpca_flowdatatype> reduced(1), damper(1, *fd);
    dsg_damper_duct(&damper[0], dsg_st.params);
    for (int32_t i = 0; i < silencers->count; ++i) {
        qpsi_silencertype s;
        if (gwarray_get(silencers, i, &s) != 0 || dsg_product_in_list(&damper[0], &s) != 1)
            continue;
        // Starts again from the untouched flow data, otherwise the attenuations of one silencer
        // would add to those of the next.
        reduced[0] = *fd;
        qpsi_subtract_user_silencer_attenuations(&reduced[0], s.attenuation);
        added += qsel320_evaluate(c, &reduced[0], &s);
    }
    return added;
}

// Key 0 orders by description without regard to case; the other keys order by the numbers from
// keyed_values, with NC consulted for keys 5 and 7 when NR gives no difference.
int qsel320_compare_results(const qsel320_resulttype* a, const qsel320_resulttype* b, int16_t key)
{
    if (key == 0)
        return _wcsicmp(a->description, b->description);
    const qsel320_eval_detail::KeyedValues va = qsel320_eval_detail::keyed_values(a, key);
    const qsel320_eval_detail::KeyedValues vb = qsel320_eval_detail::keyed_values(b, key);
    const int first = static_cast<int>((va.first - vb.first) * 10.0f);
    if (first != 0 || (key != 5 && key != 7))
        return first;
    return static_cast<int>((va.second - vb.second) * 10.0f);
}

void qsel320_sort_results(gwarray* results, int16_t key)
{
    std::vector<qsel320_resulttype> rows(static_cast<std::size_t>(results->count));
    for (int32_t i = 0; i < results->count; ++i)
        gwarray_get(results, i, &rows[static_cast<std::size_t>(i)]);
    std::sort(rows.begin(), rows.end(), [key](const qsel320_resulttype& a, const qsel320_resulttype& b) {
        return qsel320_compare_results(&a, &b, key) < 0;
    });
    for (int32_t i = 0; i < results->count; ++i)
        gwarray_set(results, i, &rows[static_cast<std::size_t>(i)]);
}
