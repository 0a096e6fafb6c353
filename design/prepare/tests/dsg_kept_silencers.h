// The user silencers as the kept-fields table drives them: the steps that
// change one field of the silencer dialog and check it shows again.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <cwchar>
#include <initializer_list>
#include <string>

#include "dialogs/tests/dsgdlg_driver.h"
#include "listwnd/qlw.h"
#include "silencers/qpsi.h"
#include "tools/silencer_dialogs.h"
#include "tools/tests/silencer_test_fixture.h"
#include "tools/tools_ids.h"

namespace dsgkept {

// One change in the silencer dialog: an edit's text, a button set "on" or
// "off", or a damper of the list chosen ("+QEJ") or let go ("-QAL").
struct SilencerStep {
    int field;
    const wchar_t* value;
};

inline std::string narrowText(const std::wstring& w)
{
    return std::string(w.begin(), w.end());
}

inline qpsi_silencertype keptSilencer(const wchar_t* id, int16_t size, int16_t height, int16_t fromWidth)
{
    qpsi_silencertype s{};
    std::wcscpy(s.id, id);
    s.size = size;
    s.height = height;
    s.length = 900;
    for (int b = 0; b < QPCA_BANDS; ++b)
        s.attenuation[b] = static_cast<float>(4 + 3 * b);
    s.widths[0] = fromWidth;
    s.widths[1] = fromWidth > 0 ? 400 : 0;
    s.heights[0] = fromWidth > 0 && height > 0 ? 100 : 0;
    s.heights[1] = fromWidth > 0 && height > 0 ? 300 : 0;
    std::strcpy(s.dampers, "QAL");
    return s;
}

inline int damperItem(const dsgdlgtest::DialogDriver& d, const std::wstring& id)
{
    const int n = static_cast<int>(SendDlgItemMessageW(d.dlg(), IDC_SIL_DAMPERS, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        wchar_t text[100] = L"";
        SendDlgItemMessageW(d.dlg(), IDC_SIL_DAMPERS, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        if (id == text)
            return i;
    }
    return -1;
}

inline bool isButton(const SilencerStep& s)
{
    return s.field == IDC_SIL_ACCEPTONLY || s.field == IDC_SIL_CIRCULAR || s.field == IDC_SIL_RECTANGULAR;
}

// What the step's field shows now, in the step's own terms.
inline std::wstring shownFor(const dsgdlgtest::DialogDriver& d, const SilencerStep& s)
{
    if (isButton(s))
        return d.checked(s.field) ? L"on" : L"off";
    if (s.field == IDC_SIL_DAMPERS) {
        const int item = damperItem(d, s.value + 1);
        const bool chosen = item >= 0 && SendDlgItemMessageW(d.dlg(), IDC_SIL_DAMPERS, LB_GETSEL, item, 0) > 0;
        return std::wstring(chosen ? L"+" : L"-") + (s.value + 1);
    }
    return d.text(s.field);
}

inline void applyStep(const dsgdlgtest::DialogDriver& d, const SilencerStep& s)
{
    EXPECT_TRUE(d.enabled(s.field)) << "a field the user can change: " << s.field;
    EXPECT_NE(shownFor(d, s), s.value) << "the value is a change: " << s.field;
    if (isButton(s)) {
        SendDlgItemMessageW(d.dlg(), s.field, BM_SETCHECK, std::wcscmp(s.value, L"on") == 0 ? BST_CHECKED : BST_UNCHECKED,
                            0);
        d.click(s.field);
    } else if (s.field == IDC_SIL_DAMPERS) {
        const int item = damperItem(d, s.value + 1);
        ASSERT_GE(item, 0) << "the catalogue's damper " << narrowText(s.value + 1);
        SendDlgItemMessageW(d.dlg(), IDC_SIL_DAMPERS, LB_SETSEL, s.value[0] == L'+', item);
    } else {
        d.set(s.field, s.value);
    }
}

inline std::wstring listCell(HWND list, int32_t row, int32_t column)
{
    wchar_t text[QLW_CELLTEXTW_SIZE] = L"";
    EXPECT_EQ(qlw_get_celltext_wc(list, row, column, 0, text, QLW_CELLTEXTW_SIZE), 0) << row << ", " << column;
    return text;
}

// The user silencers of the tools' tests, saved and read again from their
// file as the program reads them.
class KeptSilencers : public silencertest::UserSilencers {
protected:
    void storeAndRead(std::initializer_list<qpsi_silencertype> silencers)
    {
        store(silencers);
        ASSERT_EQ(qpsi_read_silencers(ddq().c_str()), 0);
    }
};

} // namespace dsgkept
