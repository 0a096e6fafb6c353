// The search's walk over the chosen combinations: the code-item lists,
// the extra parameters and a plenum's free items, each combination
// validated by the catalogue and evaluated on its flow data.
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "beams/qpbe_code.h"
#include "config/qpcexe_codes.h"
#include "dialogs/quickselect/qsel_calls.h"
#include "dialogs/quickselect/qsel_config.h"
#include "dialogs/quickselect/qsel_run.h"
#include "dialogs/quickselect/qsel_search.h"
#include "dialogs/quickselect/qsel_state.h"
#include "entry/dsg_state.h"
#include "links/qpcexe_subproduct.h"
#include "params/dsg_partext.h"
#include "selection/qpcexe_choice.h"
#include "selection/qpcexe_fill.h"
#include "units/qa_units.h"
#include "varbuf/qa_params.h"

namespace qsel_enum_detail {

// A configuration counts as present only when its product id is filled. Null is accepted as well,
// so a caller can pass no plenum and an empty plenum configuration is treated the same way.
bool has_product(const qpcexetype* c)
{
    return c != nullptr && c->product.productid[0] != '\0';
}

// The selection list of parameter a: base parameters first, then extended.
const qpcexe_sstype* value_list(const qpcexetype* c, int a)
{
    // Guards every later lookup: a is a position among the product's parameters, and anything
    // outside them gives null, which callers take as "no values to offer".
    if (!has_product(c) || a < 0 || a >= c->product.params.count)
        return nullptr;
    if (a < c->nbase)
        return &c->ss[QPC_SS_BASE + a];
    // With 5 base and 3 extended parameters, a = 0 to 4 uses the base lists, a = 5 to 7 uses
    // extended lists 0 to 2, and a = 8 falls through to null.
    if (a < c->nbase + c->nextended)
        return &c->ss[QPC_SS_EXTENDED + a - c->nbase];
    return nullptr;
}

void set_progress(HWND dlg)
{
    // Counted once per code-item combination, not per extra-parameter or plenum variant, so the
    // total has to come from the same count of lists.
    ++qsel_st.progress;
    // A total of zero is replaced by 1 to keep the division valid. Otherwise the position is a
    // truncated percentage: combination 25 of 200 gives 12.
    const int32_t total = qsel_st.combinations > 0 ? qsel_st.combinations : 1;
    SendDlgItemMessageW(dlg, 210, PBM_SETPOS, static_cast<WPARAM>(qsel_st.progress * 100 / total), 0);
}

// Extra parameter d, chosen in combo k ("All" walks every value).
int enum_params(HWND dlg, qpcexetype* c, int d, int k)
{
    // All extra parameters have their values, so the configuration is complete. No plenum takes
    // part in this branch of the search.
    if (d >= qsel_st.preset.npairs || d >= QSEL_MAX_EXTRA) {
        qsel_try_config(dlg, c, nullptr);
        return 0;
    }
    // A negative item means the product lacks this pair. It is passed over without using up a
    // combo, so d and k drift apart: if pair 0 is missing, pair 1 reads paramchoice[0].
    // qsel_load_product fills the choices by the same rule.
    const int item = qsel_st.paramitem[d];
    if (item < 0)
        return enum_params(dlg, c, d + 1, k);
    qpcpartype par;
    if (gwarray_get(&c->product.params, item, &par) != 0)
        return 0;
    const int choice = k < QSEL_MAX_EXTRA ? qsel_st.paramchoice[k] : 0;
    for (int32_t v = 0; v < par.values.count; ++v) {
        // Choice 0 walks every value, while a choice of 3 lets only v = 2 through.
        if (choice != 0 && v != choice - 1)
            continue;
        qpcparvaluetype value;
        gwarray_get(&par.values, v, &value);
        // The value is written into the shared configuration without a copy, which works because
        // each pass overwrites the same item before going deeper.
        qfncparams_set_smbv_at(&c->params, item, 1, value.text);
        enum_params(dlg, c, d + 1, k + 1);
    }
    return 0;
}

// Walks the plenum's base items depth first and evaluates once every item has been passed. The
// linked items keep the value the plenum already holds, and only the others are varied.
void enum_plenum(HWND dlg, const qpcexetype* c, const qpcexetype* plenum, const int* linked, int nlinked, int d)
{
    if (d >= plenum->nbase) {
        qsel_try_config(dlg, c, plenum);
        return;
    }
    for (int i = 0; i < nlinked; ++i)
        if (linked[i] == d) {
            enum_plenum(dlg, c, plenum, linked, nlinked, d + 1);
            return;
        }
    const qpcexe_sstype* ss = value_list(plenum, d);
    // An item without a selection list ends this branch, so nothing below it is evaluated.
    if (ss == nullptr)
        return;
    QselScopedConfig copy;
    for (int32_t v = 0; v < ss->entries.count; ++v) {
        // Copied afresh for each value so that nothing set for the previous value carries over.
        // The source plenum must stay unchanged, as ss points into it during the loop.
        qpcexe_copyfrom(copy.get(), plenum);
        if (qsel_param_set_value(dlg, copy.get(), d, v) == 0)
            enum_plenum(dlg, c, copy.get(), linked, nlinked, d + 1);
    }
}

// One combination of the code-item lists.
void combination(HWND dlg, qpcexetype* c, qpcexetype* plenum)
{
    // Advanced before any validation, so rejected combinations also move the bar and it can reach
    // its end.
    set_progress(dlg);
    if (qsel_st.preset.npairs == 0) {
        if (has_product(plenum)) {
            char name[64] = "";
            // Runs before the linked items are read and the free ones are walked, so both work on
            // the plenum as this call leaves it.
            qpcexe_update_subproduct(dlg, c, plenum, name);
            int linked[QPC_MAX_LINKED_PARAMS] = {};
            int n = qpcexe_get_linked_param_indexes(dlg, c, plenum, linked);
            // A negative return counts as no linked items and the number is capped at 10, so -1
            // becomes 0 and 12 becomes 10.
            n = n < 0 ? 0 : (n > 10 ? 10 : n);
            enum_plenum(dlg, c, plenum, linked, n, 0);
        } else {
            qsel_try_config(dlg, c, nullptr);
        }
        return;
    }
    // Passing null means that no extra parameter is protected yet, since their values are only set
    // in enum_params. An accepted check may also have adjusted c.
    if (qsel_check_active_params(dlg, c, nullptr) == 0)
        enum_params(dlg, c, 0, 0);
}

} // namespace qsel_enum_detail

// Keeps the dialog responsive during the search by handling at most one queued message per call,
// and returns 1 when that message is a left-button release inside the given button. It has to be
// called often, which qsel_enum_code_items does at every level.
int qsel_abort_clicked(HWND dlg, int button)
{
    MSG msg;
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        return 0;
    int clicked = 0;
    if (msg.message == WM_LBUTTONUP) {
        const HWND target = GetDlgItem(dlg, button);
        if (target != nullptr && (msg.hwnd == target || IsChild(target, msg.hwnd))) {
            // The coordinates are relative to the window that got the message and are signed: a
            // low word of 0xFFFB is -5, left of the window. Without the casts it would read as
            // 65531. They are then mapped to the button before the test.
            POINT pt = {static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
            MapWindowPoints(msg.hwnd, target, &pt, 1);
            RECT rc;
            GetClientRect(target, &rc);
            clicked = PtInRect(&rc, pt) ? 1 : 0;
        }
    }
    // The message was removed from the queue, so it must still be delivered here, even when it was
    // the click. Dialog keys are handled by the first call and must not be dispatched a second
    // time.
    if (!IsDialogMessageW(dlg, &msg)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return clicked;
}

// Validates a copy and writes it back only on success, so a rejected configuration is left as it
// was. Returns 0 when accepted and -1 when the combination must be dropped.
int qsel_check_active_params(HWND dlg, qpcexetype* c, const dsg_qselpresettype* preset)
{
    QselScopedConfig copy;
    if (qpcexe_copyfrom(copy.get(), c) != 0)
        return -1;
    const int changed = qpcexe_check_active_params(dlg, copy.get(), 0);
    // The result is used as a one-based item number. With 4 base items, 1 to 4 reject the
    // combination, because a chosen code item would no longer hold, while 5 and up concern other
    // parameters and pass.
    if (changed < 0 || (changed > 0 && changed <= c->nbase))
        return -1;
    // With a preset, a change to one of its extra parameters rejects as well, as the result would
    // not have the value that was asked for. Item 6 is matched by a return of 7.
    if (preset != nullptr && changed > 0)
        for (int k = 0; k < preset->npairs && k < QSEL_MAX_EXTRA; ++k)
            if (qsel_st.paramitem[k] >= 0 && changed == qsel_st.paramitem[k] + 1)
                return -1;
    qpcexe_copyfrom(c, copy.get());
    return 0;
}

// Sets parameter a to entry b of its selection list. Returns 0 when set, -1 when the parameter has
// no list and -2 when the list has no such entry.
int qsel_param_set_value(HWND, qpcexetype* c, int a, int b)
{
    namespace ed = qsel_enum_detail;
    const qpcexe_sstype* ss = ed::value_list(c, a);
    if (ss == nullptr)
        return -1;
    qpcexe_ssentrytype entry;
    if (b < 0 || gwarray_get(&ss->entries, b, &entry) != 0)
        return -2;
    qpcpartype par;
    gwarray_get(&c->product.params, a, &par);
    if (par.valuetype == QPC_TYPE_SYMBOL) {
        qpcparvaluetype value;
        // For symbols the entry carries an index into the parameter's values. An entry without a
        // value, or an index outside them, marks the parameter as unset instead of failing.
        if (entry.data == QPC_SS_NOVALUE || gwarray_get(&par.values, entry.data, &value) != 0)
            qfncparams_set_smbv_at(&c->params, a, 0, "");
        else
            qfncparams_set_smbv_at(&c->params, a, 1, value.text);
        return 0;
    }
    char text[QPC_SS_TEXT_SIZE] = "";
    WideCharToMultiByte(CP_ACP, 0, entry.text, -1, text, sizeof text, nullptr, nullptr);
    double number = 0.0;
    // Numbers are read from the start of the entry's text, so "250 mm" gives 250. A text that
    // starts with "-" or holds no number leaves the parameter unset.
    if (text[0] == '-' || std::sscanf(text, "%lf", &number) != 1)
        qfncparams_set_nmbv_at(&c->params, a, 0, 0.0);
    else
        qfncparams_set_nmbv_at(&c->params, a, 1, number);
    return 0;
}

void qsel_write_params(const qpcexetype* c, char* text, int32_t size)
{
    // The values are stored in the run's block as well as in the text, and qsel_evaluate later
    // copies them from there into the result.
    ombr_methoddatatype& block = qsel_st.block;
    for (int i = 0; i < c->params.count; ++i) {
        char name[11] = "";
        char value[32] = "";
        qfncparams_get_name_at(&c->params, i, name);
        qfncparams_get_value_sz_at(&c->params, i, value);
        for (int16_t k = 0; k < block.nparams && k < QA_PROPAR_SLOTS; ++k) {
            // Only parameters the block already has a slot for are taken over. Names are compared
            // without regard to case, and the first matching slot wins.
            if (_stricmp(block.params[k].key, name) != 0)
                continue;
            // The conversion must come before the copy, so that the block holds millimetres
            // whatever unit the configuration uses.
            if (dsg_param_in_inches(c, i))
                unit_sz_inch_to_mm(value);
            const std::size_t n = strnlen(value, QA_PROPAR_VALUE_MAX);
            std::memcpy(block.params[k].value, value, n);
            block.params[k].value[n] = '\0';
            break;
        }
    }
    qa_varbuf_write_params(&block, text, size);
    if (std::strcmp(dsg_st.tdclass, "NEJ") == 0 && qsel_st.adjustable && qsel_st.crit.voj)
        dsg_params_add_tags(text, size, qsel_st.crit.vojopening, -1.0f, -999.0f, -1);
}

// Takes one complete combination through validation, code building and flow-data lookup to
// qsel_evaluate. The shared code and parameter text in dsg_st are written only after both
// configurations have passed, and the later calls read them from there.
void qsel_try_config(HWND dlg, const qpcexetype* c, const qpcexetype* plenum)
{
    namespace ed = qsel_enum_detail;
    QselScopedConfig copy;
    qpcexe_copyfrom(copy.get(), c);
    if (qsel_check_active_params(dlg, copy.get(), &qsel_st.preset) != 0)
        return;
    qpcexe_update_codes(copy.get());
    char plenumcode[QSEL_CODE_SIZE] = "";
    QselScopedConfig plenumcopy;
    const bool withplenum = ed::has_product(plenum);
    if (withplenum) {
        qpcexe_copyfrom(plenumcopy.get(), plenum);
        const int changed = qpcexe_check_active_params(dlg, plenumcopy.get(), 0);
        char name[64] = "";
        // The plenum follows the same rule as the product: a change to one of its base items drops
        // the combination, as does a failed check against the product.
        if (changed < 0 || (changed > 0 && changed <= plenumcopy.get()->nbase) ||
            qpcexe_check_subproduct(dlg, copy.get(), plenumcopy.get(), name) < 0)
            return;
        qpcexe_update_codes(plenumcopy.get());
        std::strncpy(plenumcode, plenumcopy.get()->basecode, sizeof plenumcode - 1);
    }
    // Cleared first so that a shorter code leaves no tail of the previous one. The copy stops one
    // character short, which keeps the terminator.
    std::memset(dsg_st.code, 0, sizeof dsg_st.code);
    std::memcpy(dsg_st.code, copy.get()->basecode, strnlen(copy.get()->basecode, sizeof dsg_st.code - 1));
    qsel_write_params(copy.get(), dsg_st.params, DSG_PARAMS_SIZE);
    if (std::strcmp(dsg_st.tdclass, "NEJ") == 0) {
        char s[16] = "";
        int16_t diameter = 0, position = 0, damper = 0, length = 0, active = 0;
        // Needs the code and parameter text written just above. Of the parsed parts only the
        // nozzle diameter and the length are kept.
        if (qpbe_parse_code(dsg_st.code, dsg_st.params, s, &diameter, &position, &damper, &length, &active) == 0) {
            dsg_st.beam_nozzle = diameter;
            dsg_st.beam_len = length;
        }
    }
    qpca_flowdatatype fd;
    std::memset(&fd, 0, sizeof fd);
    if (qsel_calls.find_flowdata(dsg_st.code, plenumcode, dsg_st.params, &fd) == 0)
        qsel_evaluate(copy.get(), withplenum ? plenumcopy.get() : nullptr, &fd);
}

// Builds a result from the current code and block and appends it if the search finds a match.
// Returns 1 when appended, 0 when the air flow lies outside the duct range, and -1 when there is
// no match or no beam record. qsel_write_params must have run for the same configuration.
int qsel_evaluate(const qpcexetype* c, const qpcexetype* plenum, const qpca_flowdatatype* fd)
{
    // A plenum takes precedence: the two-damper query is made only without one.
    int16_t mode = QSEL_DAMPER_NONE;
    if (qsel_enum_detail::has_product(plenum))
        mode = QSEL_DAMPER_PLENUM;
    else if (qsel_calls.two_dampers(dsg_st.code, dsg_st.params) == 1)
        mode = QSEL_DAMPER_TWO;
    qsel_resulttype r;
    // Zeroing also provides the terminators, since the bounded copies below leave the last
    // character alone.
    std::memset(&r, 0, sizeof r);
    std::strncpy(r.code, dsg_st.code, sizeof r.code - 1);
    if (mode == QSEL_DAMPER_PLENUM) {
        std::strncpy(r.plenumcode, plenum->basecode, sizeof r.plenumcode - 1);
    }
    std::memcpy(r.params, qsel_st.block.params, sizeof r.params);
    r.nparams = qsel_st.block.nparams;
    std::string name(fd->name, strnlen(fd->name, sizeof fd->name));
    const std::size_t aq = name.find("+AQ");
    // Everything from the marker on is dropped, so "X-160+AQ2" becomes "X-160".
    if (aq != std::string::npos)
        name.erase(aq);
    for (int k = 0; k < qsel_st.preset.npairs && k < QSEL_MAX_EXTRA; ++k) {
        if (qsel_st.paramitem[k] < 0)
            continue;
        char value[64] = "";
        if (qfncparams_get_value_sz_at(&c->params, qsel_st.paramitem[k], value) != 1 || value[0] == '\0')
            continue;
        const std::string part = std::string(" ") + qsel_st.preset.pairs[k].key + "=" + value;
        // Looked up without its leading space, so a pair already in the name is not added twice. A
        // key L with value 1200 would append " L=1200".
        if (name.find(part.substr(1)) == std::string::npos)
            name += part;
    }
    std::strncpy(r.name, name.c_str(), sizeof r.name - 1);
    r.airflow = qsel_st.crit.airflow;
    int match = 0;
    if (std::strcmp(dsg_st.tdclass, "NEJ") == 0) {
        r.design = qsel_st.design;
        if (qsel_calls.beam_record() != 0)
            return -1;
        match = qsel_beam_search(fd, &r);
    } else {
        // The limits themselves are allowed; only a flow below the minimum or above the maximum
        // ends here.
        if (r.airflow < fd->duct.qvmin || r.airflow > fd->duct.qvmax)
            return 0;
        match = qsel_damper_search(fd, mode, &r);
    }
    if (!match)
        return -1;
    gwarray_append(&qsel_st.results, &r);
    return 1;
}

// Each level sets one code item in c and recurses to the next list; past the last list the
// combination is tried. A return of -1 means the user aborted and is handed up through all levels,
// so no further combination starts.
int qsel_enum_code_items(HWND dlg, qpcexetype* c, qpcexetype* plenum, int list)
{
    if (qsel_abort_clicked(dlg, 201))
        return -1;
    if (list >= qsel_st.nlists || list >= QSEL_LISTS) {
        qsel_enum_detail::combination(dlg, c, plenum);
        return 0;
    }
    if (qsel_st.nselected[list] > 0) {
        for (int i = 0; i < qsel_st.nselected[list]; ++i) {
            qpcexe_lb_selected(dlg, 101 + list, 101, qsel_st.selected[list][i], c);
            if (qsel_enum_code_items(dlg, c, plenum, list + 1) != 0)
                return -1;
        }
        return 0;
    }
    // With nothing selected all values are walked, skipping "All" in row 0 and the preset's extra
    // entry in row 1. Five rows with the extra entry leave rows 2 to 4, the same 3 that
    // qsel_combination_count counts.
    const int first = qsel_st.extralist == list ? 2 : 1;
    for (int i = first; i < qsel_st.nentries[list]; ++i) {
        qpcexe_lb_selected(dlg, 101 + list, 101, i, c);
        if (qsel_enum_code_items(dlg, c, plenum, list + 1) != 0)
            return -1;
    }
    return 0;
}
