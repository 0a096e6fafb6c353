// Rebuilding all selection lists of a configuration, filling a dialog's
// controls from them, and the check of which values a rebuild changes.
#include "selection/qpcexe_fill.h"

#include <string>

#include "config/qpcexe_access.h"
#include "config/qpcexe_codes.h"
#include "gwdlg.h"
#include "selection/qpcexe_ssentries.h"
#include "selection/qpcexe_sslist.h"

namespace {

// Notes the first failing parameter as the result.
void noteFailure(int* result, int i)
{
    // Later failures do not overwrite the first. Adding 1 before negating keeps a failure of
    // parameter 0 distinct from the 0 of success.
    if (*result == 0)
        *result = -(i + 1);
}

// Marks the accessory values whose conditions hold; the others lose their
// choice, also in the host's list box.
void markAccessories(HWND dlg, HWND window, int acclist, qpcexetype* c)
{
    const qpcpartype* last = duv::accessoryParam(c);
    if (!last)
        return;
    const qpcparvaluetype* values = duv::valuesOf(*last);
    for (int32_t k = 0; k < last->values.count && k < QPC_MAX_ACCESSORIES; ++k) {
        const bool available = duv::conditionHolds(window, c, values[k].condition);
        c->accavailable[k] = available ? 1 : 0;
        if (available)
            continue;
        // Only unavailable values reach this point; an available one keeps the choice the user
        // made.
        c->accselected[k] = 0;
        // The value index k is used as the row, so the host's list box must hold the accessories
        // in value order. LB_SETSEL works on multiple-selection list boxes.
        if (dlg && acclist > 0)
            SendDlgItemMessageW(dlg, acclist, LB_SETSEL, FALSE, k);
    }
}

// A number comes back from a stored code only as exactly as the code writes
// it: a value the catalogue computes (an area from a duct size) and its
// rounded code text are the same value, not a change.
bool sameInCode(const qfnc_paramstype& a, const qfnc_paramstype& b, int i)
{
    char left[QFNC_NAME_MAX + 1] = {};
    char right[QFNC_NAME_MAX + 1] = {};
    // Both texts must be obtained before they are compared; if either call does not return 1, the
    // values count as different.
    return qfncparams_get_value_sz_at(&a, i, left) == 1 && qfncparams_get_value_sz_at(&b, i, right) == 1 &&
           std::string(left) == right;
}

} // namespace

int qpcexe_fill_dlg(HWND dlg, int basefirst, int extfirst, int acclist, qpcexetype* c, int msgflag)
{
    if (!duv::hasProduct(c))
        return -1;
    // Only the reporting of formula errors depends on msgflag; the controls are still filled
    // through dlg.
    HWND window = msgflag ? dlg : nullptr;
    int result = 0;
    // A basefirst of 0 leaves the base lists and basevalid as they were, while a negative one
    // rebuilds the lists but touches no combo.
    if (basefirst != 0) {
        c->basevalid = 1;
        // The order matters: buildSelection may replace a parameter's value, and the conditions
        // and formulas of later parameters are then evaluated over the new one.
        for (int i = 0; i < c->nbase; ++i) {
            // A failure does not end the loop. The failed list has been emptied by buildSelection,
            // so its combo is emptied too instead of showing old entries.
            if (duv::buildSelection(window, c, i) != duv::SS_BUILT) {
                c->basevalid = 0;
                noteFailure(&result, i);
            }
            if (dlg && basefirst > 0)
                qpcexe_fill_ss_cb(dlg, basefirst + i, &c->ss[QPC_SS_BASE + i]);
        }
    }
    c->extendedvalid = 1;
    for (int j = 0; j < c->nextended; ++j) {
        const int i = c->nbase + j;
        if (duv::buildSelection(window, c, i) != duv::SS_BUILT) {
            c->extendedvalid = 0;
            noteFailure(&result, i);
        }
        const qpcpartype* par = duv::productParam(c, i);
        // The list of a system parameter is built and counts for the result, but its combo is left
        // alone.
        if (dlg && extfirst > 0 && par && !duv::isSystemName(par->name))
            qpcexe_fill_ss_cb(dlg, extfirst + j, &c->ss[QPC_SS_EXTENDED + j]);
    }
    // Runs after both loops, because the accessory conditions read the values the rebuild has
    // settled on. The code texts follow last for the same reason.
    markAccessories(dlg, window, acclist, c);
    qpcexe_update_codes(c);
    return result;
}

int qpcexe_fill_magicad_dlg(HWND dlg, int magicadfirst, qpcexetype* c, int msgflag)
{
    if (!duv::hasProduct(c))
        return -1;
    // The base and extended values are settled first, as the CAD-export formulas may read them. A
    // failure found here stays the result, whatever the loop below meets.
    int result = qpcexe_fill_dlg(dlg, -1, 0, 0, c, msgflag);
    HWND window = msgflag ? dlg : nullptr;
    for (int k = 0; k < c->nmagicad; ++k) {
        const int i = c->nbase + c->nextended + k;
        if (duv::buildSelection(window, c, i) != duv::SS_BUILT)
            noteFailure(&result, i);
        if (dlg && magicadfirst > 0)
            qpcexe_fill_ss_cb(dlg, magicadfirst + k, &c->ss[QPC_SS_MAGICAD + k]);
    }
    return result;
}

void qpcexe_fill_ss_cb(HWND dlg, int id, const qpcexe_sstype* ss)
{
    if (!dlg || !ss)
        return;
    SendDlgItemMessageW(dlg, id, CB_RESETCONTENT, 0, 0);
    const qpcexe_ssentrytype* entries = duv::ssEntries(ss);
    for (int32_t k = 0; k < ss->entries.count; ++k) {
        // Inserted at the end, so a sorted combo keeps the list's order.
        const LRESULT at = SendDlgItemMessageW(dlg, id, CB_INSERTSTRING, static_cast<WPARAM>(-1),
                                               reinterpret_cast<LPARAM>(entries[k].text));
        // CB_ERR and CB_ERRSPACE are both negative, so data are set only for an entry that was
        // really inserted.
        if (at >= 0)
            SendDlgItemMessageW(dlg, id, CB_SETITEMDATA, static_cast<WPARAM>(at), entries[k].data);
    }
    // The reset left nothing selected, so a list without a selected entry shows a blank combo.
    // CB_SETCURSEL sends no CBN_SELCHANGE, so filling does not count as a user's choice.
    if (ss->entries.count > 0 && ss->selected != -1)
        SendDlgItemMessageW(dlg, id, CB_SETCURSEL, static_cast<WPARAM>(ss->selected), 0);
    // A single entry leaves nothing to choose. An empty list keeps its combo enabled.
    gwdlg_enable(dlg, id, ss->entries.count != 1);
}

namespace {

// True when the list box holds an entry of exactly that text.
bool listHolds(HWND dlg, int id, const wchar_t* text)
{
    const LRESULT n = SendDlgItemMessageW(dlg, id, LB_GETCOUNT, 0, 0);
    for (LRESULT k = 0; k < n; ++k) {
        const LRESULT length = SendDlgItemMessageW(dlg, id, LB_GETTEXTLEN, static_cast<WPARAM>(k), 0);
        if (length < 0)
            continue;
        // LB_GETTEXTLEN does not count the terminator that LB_GETTEXT writes, hence the extra
        // character; c_str() below ends the comparison at it.
        std::wstring held(static_cast<size_t>(length) + 1, L'\0');
        SendDlgItemMessageW(dlg, id, LB_GETTEXT, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(&held[0]));
        if (held.c_str() == std::wstring(text))
            return true;
    }
    return false;
}

} // namespace

int qpcexe_add_ss_lb(HWND dlg, int id, const qpcexe_sstype* ss)
{
    if (!ss)
        return 0;
    const qpcexe_ssentrytype* entries = duv::ssEntries(ss);
    for (int32_t k = 0; dlg && k < ss->entries.count; ++k) {
        // A text already present keeps its first entry data. The comparison respects case, so
        // "Round" and "ROUND" are two entries.
        if (listHolds(dlg, id, entries[k].text))
            continue;
        // A sorted list box decides the position itself, so the data must go to the returned row
        // and not to row k.
        const LRESULT at = SendDlgItemMessageW(dlg, id, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entries[k].text));
        if (at >= 0)
            SendDlgItemMessageW(dlg, id, LB_SETITEMDATA, static_cast<WPARAM>(at), entries[k].data);
    }
    return ss->entries.count;
}

int qpcexe_check_active_params(HWND dlg, qpcexetype* c, int msgflag)
{
    return qpcexe_check_active_params_ex(dlg, c, msgflag, 0);
}

int qpcexe_check_active_params_ex(HWND dlg, qpcexetype* c, int msgflag, int mode)
{
    if (!duv::hasProduct(c))
        return -1;
    qfncparams_type before;
    qfncparams_init(&before);
    // The copy has to be taken before the rebuild, which writes defaults and snapped values into
    // c->params.
    qfncparams_copyfrom(&before, &c->params);
    // The comparison below indexes both arrays with one counter, so a copy of another length
    // cannot be used.
    if (before.count != c->params.count) {
        qfncparams_release(&before);
        return -1;
    }
    int result = qpcexe_fill_dlg(dlg, -1, 0, 0, c, msgflag);
    // A failed rebuild skips the loop and its negative result is returned. Otherwise the loop ends
    // at the first change, reported as a positive number: parameter 4 gives 5.
    for (int i = 0; result == 0 && i < c->params.count; ++i) {
        const qpcpartype* par = duv::productParam(c, i);
        if (mode == 1 && par && par->parclass == QPC_CLASS_FUNCTIONAL)
            continue;
        if (qfncparam_cmp(&before.entries[i], &c->params.entries[i]) != 0 && !sameInCode(before, c->params, i))
            result = i + 1;
    }
    qfncparams_release(&before);
    return result;
}
