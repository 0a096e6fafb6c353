// The beam group dialog as the kept-fields table drives it: a catalogue of
// the beam MOJ and the infill unit WIZ of the test's own, the design core's
// simple laws of the beam group tests, and the steps that change one input
// of the dialog and check that it shows again.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "beamgroups/beam_group_edit.h"
#include "beamgroups/tests/beam_group_test_support.h"
#include "dialogs/tests/dsgdlg_driver.h"
#include "varbuf/qa_propar.h"

namespace dsgkept {

enum class GroupInput { typed, chosen, clicked, slid };

// One input of the group dialog: the text typed into an edit, the item
// chosen in a combo box, a radio button clicked, or an opening slider moved
// to a position (tenths).
struct GroupStep {
    int id;
    GroupInput input;
    const wchar_t* text;
    int item;
};

inline GroupStep typed(int id, const wchar_t* text)
{
    return {id, GroupInput::typed, text, 0};
}
inline GroupStep chosen(int id, int item)
{
    return {id, GroupInput::chosen, nullptr, item};
}
inline GroupStep clicked(int id)
{
    return {id, GroupInput::clicked, nullptr, 0};
}
inline GroupStep slid(int id, int position)
{
    return {id, GroupInput::slid, nullptr, position};
}

// Two texts that read as the same number, or the same text.
inline bool sameText(const std::wstring& shown, const wchar_t* text)
{
    wchar_t* end1 = nullptr;
    wchar_t* end2 = nullptr;
    const double a = std::wcstod(shown.c_str(), &end1), b = std::wcstod(text, &end2);
    if (end1 != shown.c_str() && *end1 == 0 && end2 != text && *end2 == 0)
        return a == b;
    return shown == text;
}

inline ::testing::AssertionResult groupShows(const dsgdlgtest::DialogDriver& d, const GroupStep& s)
{
    bool shows = false;
    switch (s.input) {
    case GroupInput::typed:
        shows = sameText(d.text(s.id), s.text);
        break;
    case GroupInput::chosen:
        shows = d.comboSelection(s.id) == s.item;
        break;
    case GroupInput::clicked:
        shows = d.checked(s.id);
        break;
    case GroupInput::slid:
        shows = SendDlgItemMessageW(d.dlg(), s.id, TBM_GETPOS, 0, 0) == s.item;
        break;
    }
    if (shows)
        return ::testing::AssertionSuccess();
    const std::wstring text = d.text(s.id);
    return ::testing::AssertionFailure() << "control " << s.id << " shows " << std::string(text.begin(), text.end())
                                         << ", item " << d.comboSelection(s.id);
}

inline void applyGroupStep(const dsgdlgtest::DialogDriver& d, const GroupStep& s)
{
    EXPECT_TRUE(d.enabled(s.id)) << "an input the user can change: " << s.id;
    switch (s.input) {
    case GroupInput::typed:
        d.set(s.id, s.text);
        break;
    case GroupInput::chosen:
        d.select(s.id, s.item);
        break;
    case GroupInput::clicked:
        d.check(s.id);
        break;
    case GroupInput::slid:
        SendDlgItemMessageW(d.dlg(), s.id, TBM_SETPOS, TRUE, s.item);
        SendMessageW(d.dlg(), WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, s.item),
                     reinterpret_cast<LPARAM>(GetDlgItem(d.dlg(), s.id)));
        break;
    }
}

// The beam group tests' catalogue and design core.
class KeptGroups : public beamgrouptest::GroupCatalogue {
protected:
    // The beam's product row, in a room of 21 °C in heating; with an
    // adjustable opening when asked.
    static std::unique_ptr<ombr_methoddatatype> groupBlock(bool opening)
    {
        auto block = beamgrouptest::productBlock();
        block->room.rtw = 21.0f;
        if (opening) {
            int16_t count = block->nparams;
            qa_set_propar(block->params, &count, "AQ", "V");
            block->nparams = count;
        }
        return block;
    }
};

} // namespace dsgkept
