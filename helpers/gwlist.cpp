// List box and combo box helpers; the list kind picks the messages.
#include "gwdlg.h"

#include <algorithm>
#include <vector>

namespace {

// Serves list boxes and combo boxes with one set of routines: an exported function picks the
// message table of its control kind and hands it to a shared helper, or sends the table's message
// itself. The tables are filled by position, so both must follow the member order here. No state
// is kept between calls, and results are mostly the control's own answers, with negative values
// for errors.
struct ListMessages {
    UINT add, getCurSel, getTextLen, getText, setCurSel, selectString, reset, getCount;
};

const ListMessages listBox = {LB_ADDSTRING, LB_GETCURSEL, LB_GETTEXTLEN, LB_GETTEXT,
                              LB_SETCURSEL, LB_SELECTSTRING, LB_RESETCONTENT, LB_GETCOUNT};
const ListMessages comboBox = {CB_ADDSTRING, CB_GETCURSEL, CB_GETLBTEXTLEN, CB_GETLBTEXT,
                               CB_SETCURSEL, CB_SELECTSTRING, CB_RESETCONTENT, CB_GETCOUNT};

int add(const ListMessages& m, HWND dlg, int id, const char* text)
{
    // A null text adds an empty entry. The answer is the new entry's index, which in a sorted
    // control need not be the last one.
    return static_cast<int>(SendDlgItemMessageA(dlg, id, m.add, 0, reinterpret_cast<LPARAM>(text ? text : "")));
}

int addw(const ListMessages& m, HWND dlg, int id, const wchar_t* text)
{
    return static_cast<int>(SendDlgItemMessageW(dlg, id, m.add, 0, reinterpret_cast<LPARAM>(text ? text : L"")));
}

// Resolves the index and copies the entry's text, cut to the out buffer,
// through a buffer as long as the entry.
template <typename Char>
int getSel(const ListMessages& m, HWND dlg, int id, int index, Char* out)
{
    // The character type picks the W or A message call, so the text arrives in the form the out
    // buffer holds.
    constexpr bool wide = sizeof(Char) == sizeof(wchar_t);
    auto send = [&](UINT msg, WPARAM wp, LPARAM lp) {
        return wide ? SendDlgItemMessageW(dlg, id, msg, wp, lp) : SendDlgItemMessageA(dlg, id, msg, wp, lp);
    };
    // Emptied first, so that every failure below leaves a valid empty string.
    if (out)
        out[0] = 0;
    // A negative index means the current selection; with none, the answer is negative too and ends
    // in -1.
    if (index < 0)
        index = static_cast<int>(send(m.getCurSel, 0, 0));
    if (index < 0 || index > 99999999)
        return -1;
    if (out) {
        const LRESULT length = send(m.getTextLen, static_cast<WPARAM>(index), 0);
        if (length >= 0) {
            // The length answer leaves out the terminator, hence one more. It may also exceed the
            // real text; the vector's zeros then still end the string.
            std::vector<Char> text(static_cast<size_t>(length) + 1);
            if (send(m.getText, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data())) >= 0) {
                // Out must hold GW_LIST_TEXT_SIZE characters; longer entries lose their tail so
                // that the terminator fits.
                const size_t n = std::min(static_cast<size_t>(length), static_cast<size_t>(GW_LIST_TEXT_SIZE - 1));
                std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), out);
                out[n] = 0;
            }
        }
    }
    return index;
}

int selectString(const ListMessages& m, HWND dlg, int id, const char* text)
{
    // Start index -1 searches the whole list from the top for an entry that begins with the text,
    // ignoring case.
    return static_cast<int>(
        SendDlgItemMessageA(dlg, id, m.selectString, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text ? text : "")));
}

// Number of entries; -1 for a missing control or an error answer.
int count(const ListMessages& m, HWND dlg, int id)
{
    // Sending to a missing control answers 0, which would look like an empty list.
    if (!GetDlgItem(dlg, id))
        return -1;
    const LRESULT n = SendDlgItemMessageA(dlg, id, m.getCount, 0, 0);
    return n < 0 ? -1 : static_cast<int>(n);
}

} // namespace

int gwlb_add(HWND dlg, int id, const char* text)
{
    return add(listBox, dlg, id, text);
}

int gwlb_addw(HWND dlg, int id, const wchar_t* text)
{
    return addw(listBox, dlg, id, text);
}

int gwcb_add(HWND dlg, int id, const char* text)
{
    return add(comboBox, dlg, id, text);
}

int gwcb_addw(HWND dlg, int id, const wchar_t* text)
{
    return addw(comboBox, dlg, id, text);
}

int gwlb_get_sel(HWND dlg, int id, int index, char* out)
{
    return getSel(listBox, dlg, id, index, out);
}

int gwcb_get_sel(HWND dlg, int id, int index, char* out)
{
    return getSel(comboBox, dlg, id, index, out);
}

int gwcb_get_selw(HWND dlg, int id, int index, wchar_t* out)
{
    return getSel(comboBox, dlg, id, index, out);
}

int gwlb_get_selw(HWND dlg, int id, int index, wchar_t* out)
{
    return getSel(listBox, dlg, id, index, out);
}

int gwlb_set_sel(HWND dlg, int id, int index)
{
    // Index -1 clears the selection; a list box then answers LB_ERR although nothing failed.
    return static_cast<int>(SendDlgItemMessageA(dlg, id, listBox.setCurSel, static_cast<WPARAM>(index), 0));
}

int gwcb_set_sel(HWND dlg, int id, int index)
{
    return static_cast<int>(SendDlgItemMessageA(dlg, id, comboBox.setCurSel, static_cast<WPARAM>(index), 0));
}

int gwlb_select_string(HWND dlg, int id, const char* text)
{
    return selectString(listBox, dlg, id, text);
}

int gwcb_select_string(HWND dlg, int id, const char* text)
{
    return selectString(comboBox, dlg, id, text);
}

int gwcb_count(HWND dlg, int id)
{
    return count(comboBox, dlg, id);
}

int gwlb_count(HWND dlg, int id)
{
    return count(listBox, dlg, id);
}

void gwlb_reset(HWND dlg, int id)
{
    SendDlgItemMessageA(dlg, id, listBox.reset, 0, 0);
}

void gwcb_reset(HWND dlg, int id)
{
    SendDlgItemMessageA(dlg, id, comboBox.reset, 0, 0);
}
