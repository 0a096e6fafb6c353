// A choice made in a combo box or list box, applied to the parameter the
// control shows.
#include "selection/qpcexe_choice.h"

#include <cstdio>
#include <string>

#include "config/qpcexe_access.h"
#include "gwdlg.h"
#include "selection/qpcexe_fill.h"
#include "selection/qpcexe_ss.h"

namespace {

// The entry a control shows: its data and its text in the system code page
// without trailing blanks.
struct Chosen {
    LPARAM data = 0;
    std::string text;
};

std::string narrowed(const wchar_t* text)
{
    // The length -1 makes the count include the terminator, so n is 1 even for an empty text and 0
    // only when the conversion fails.
    const int n = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n > 0 ? n : 1), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_ACP, 0, text, -1, &out[0], n, nullptr, nullptr);
    // Cuts at the converted terminator, so that the loop below sees the last shown character and
    // not a null.
    out.resize(std::char_traits<char>::length(out.c_str()));
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

bool comboChoice(HWND dlg, int id, Chosen* chosen)
{
    wchar_t text[GW_LIST_TEXT_SIZE] = {};
    const int at = gwcb_get_selw(dlg, id, -1, text);
    if (at < 0)
        return false;
    chosen->data = SendDlgItemMessageW(dlg, id, CB_GETITEMDATA, static_cast<WPARAM>(at), 0);
    chosen->text = narrowed(text);
    // An entry whose data cannot be read counts as no choice, and the callers then leave the
    // parameter as it is.
    return chosen->data != CB_ERR;
}

bool listChoice(HWND dlg, int id, int index, Chosen* chosen)
{
    wchar_t text[GW_LIST_TEXT_SIZE] = {};
    const int at = gwlb_get_selw(dlg, id, index, text);
    if (at < 0)
        return false;
    chosen->data = SendDlgItemMessageW(dlg, id, LB_GETITEMDATA, static_cast<WPARAM>(at), 0);
    chosen->text = narrowed(text);
    return chosen->data != LB_ERR;
}

// A symbol parameter takes the value an entry's data stands for.
void applySymbol(qpcexetype* c, int i, LPARAM data)
{
    const qpcpartype* par = duv::productParam(c, i);
    if (!par)
        return;
    // The no-value mark is tested first because it is not an index. Other data index the
    // parameter's value list, as buildSymbols stored them, and data outside that list change
    // nothing.
    if (data == QPC_SS_NOVALUE)
        duv::clearValue(c, i);
    else if (data >= 0 && data < par->values.count)
        duv::setSymbolValue(c, i, duv::valuesOf(*par)[data].text);
}

// A number parameter takes a combo entry's text.
void applyNumberText(qpcexetype* c, int i, const std::string& text)
{
    double number = 0;
    // The sign is tested first because sscanf would read "-5" as a number. Only the leading number
    // counts, so "250 mm" gives 250.
    if (text.empty() || text[0] == '-' || std::sscanf(text.c_str(), "%lf", &number) != 1)
        duv::clearValue(c, i);
    else
        duv::setNumberValue(c, i, number);
}

void applyComboChoice(HWND dlg, int id, qpcexetype* c, int i)
{
    Chosen chosen;
    if (!comboChoice(dlg, id, &chosen))
        return;
    if (duv::isSymbolValue(c, i))
        applySymbol(c, i, chosen.data);
    else
        applyNumberText(c, i, chosen.text);
}

} // namespace

int qpcexe_cb_selected(HWND dlg, int id, int basefirst, int extfirst, int acclist, qpcexetype* c, int msgflag)
{
    if (!c)
        return -1;
    // With basefirst 1000, extfirst 1100 and 20 base parameters, control 1005 is parameter 5 and
    // control 1103 is parameter 3 + 20 = 23, because extended parameters follow the base ones.
    const int i = extfirst != 0 && id >= extfirst ? id - extfirst + c->nbase : id - basefirst;
    if (dlg && i >= 0 && i < c->nbase + c->nextended)
        applyComboChoice(dlg, id, c, i);
    // The refill runs even when nothing was applied. A choice can change what other parameters
    // offer, since their conditions and formulas read the same configuration.
    return qpcexe_fill_dlg(dlg, basefirst, extfirst, acclist, c, msgflag);
}

int qpcexe_lb_selected(HWND dlg, int id, int basefirst, int index, qpcexetype* c)
{
    if (!c || !dlg)
        return -1;
    const int i = id - basefirst;
    Chosen chosen;
    if (i < 0 || i >= c->nbase || !listChoice(dlg, id, index, &chosen))
        return -1;
    if (duv::isSymbolValue(c, i)) {
        applySymbol(c, i, chosen.data);
        return 0;
    }
    const std::string& text = chosen.text;
    if (!text.empty() && text[0] >= '0' && text[0] <= '9') {
        applyNumberText(c, i, text);
        return 0;
    }
    if (!text.empty() && text[0] == '-') {
        duv::clearValue(c, i);
        return 0;
    }
    // A typed text: the formula language reads values and computes, nothing
    // more.
    double value = 0;
    // A negative rc leaves the value as it is, 0 brings a new value, and a positive rc means a
    // formula without value, which clears the parameter.
    const int rc = qfnc_calc_sz(nullptr, text.c_str(), &c->params, &value);
    if (rc < 0)
        return -1;
    if (rc == 0)
        duv::setNumberValue(c, i, value);
    else
        duv::clearValue(c, i);
    return 0;
}

int qpcexe_magicad_cb_selected(HWND dlg, int id, int magicadfirst, qpcexetype* c, int msgflag)
{
    if (!c)
        return -1;
    // CAD-export parameters come last in the index order: after 20 base and 5 extended ones, the
    // combo magicadfirst + 1 shows parameter 26.
    const int k = id - magicadfirst;
    if (dlg && k >= 0 && k < c->nmagicad)
        applyComboChoice(dlg, id, c, c->nbase + c->nextended + k);
    return qpcexe_fill_magicad_dlg(dlg, magicadfirst, c, msgflag);
}
