// Drives modal design dialogs in tests on top of the modal-UI harness: each
// dialog that opens runs the next script given (a dialog without one is
// answered by the harness: Cancel, or the first button of a box). A script
// types into fields by control id, clicks, selects, fires the edit timer,
// reads statics and the status field, and ends the dialog itself.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/dsgdlg_conventions.h"
#include "dialogs/dsgdlg_fields.h"
#include "dialogs/dsgdlg_status.h"
#include "gwext/gwstatic.h"
#include "layout_check.h"
#include "modal_ui_harness.h"
#include "window_image.h"

namespace dsgdlgtest {

class DialogDriver {
public:
    using Script = std::function<void(DialogDriver&)>;

    DialogDriver() : harness_(std::vector<int>{})
    {
        harness_.setOnShow([this](HWND dialog) { shown(dialog); });
    }
    // Scripts for the dialogs in the order they open.
    void then(Script script) { scripts_.push_back(std::move(script)); }

    HWND dlg() const { return stack_.empty() ? nullptr : stack_.back(); }
    void set(int id, const wchar_t* text) const { SetDlgItemTextW(dlg(), id, text); }
    void click(int id) const
    {
        SendMessageW(dlg(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dlg(), id)));
    }
    void check(int id) const
    {
        SendDlgItemMessageW(dlg(), id, BM_SETCHECK, BST_CHECKED, 0);
        click(id);
    }
    void select(int id, int index) const
    {
        SendDlgItemMessageW(dlg(), id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        SendMessageW(dlg(), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(dlg(), id)));
    }
    // The edit timer's expiry.
    void timer() const { SendMessageW(dlg(), WM_TIMER, DSGDLG_EDIT_TIMER, 0); }
    std::wstring text(int id) const
    {
        if (const gwstatictype* record = gwstatic_get_item(dlg(), id))
            return record->text;
        wchar_t buffer[1000] = L"";
        GetDlgItemTextW(dlg(), id, buffer, 1000);
        return buffer;
    }
    std::wstring status() const { return text(DSGDLG_STATUS_ID); }
    COLORREF color(int id) const
    {
        const gwstatictype* record = gwstatic_get_item(dlg(), id);
        return record != nullptr ? record->color : 0xFFFFFFFF;
    }
    bool exists(int id) const { return GetDlgItem(dlg(), id) != nullptr; }
    bool enabled(int id) const { return IsWindowEnabled(GetDlgItem(dlg(), id)) != FALSE; }
    bool checked(int id) const { return IsDlgButtonChecked(dlg(), id) == BST_CHECKED; }
    int comboSelection(int id) const { return static_cast<int>(SendDlgItemMessageW(dlg(), id, CB_GETCURSEL, 0, 0)); }
    int comboCount(int id) const { return static_cast<int>(SendDlgItemMessageW(dlg(), id, CB_GETCOUNT, 0, 0)); }
    std::wstring comboText(int id, int index) const
    {
        wchar_t buffer[200] = L"";
        SendDlgItemMessageW(dlg(), id, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer));
        return buffer;
    }
    HWND focus() const { return GetFocus(); }
    // True while the dialog of the running script has not been ended.
    bool open() const { return IsWindow(dlg()) && IsWindowVisible(dlg()); }
    // Every dialog and box the harness saw, in the order they were answered
    // (a box opened by a script comes before the script's dialog).
    const std::vector<tavtest::ModalSeen>& seen() const { return harness_.seen(); }
    int scriptsRun() const { return run_; }
    // Ends the running dialog as its button would.
    void ok() const { click(IDOK); }
    void cancel() const { click(IDCANCEL); }

private:
    void shown(HWND dialog)
    {
        if (scripts_.empty())
            return;
        Script script = std::move(scripts_.front());
        scripts_.pop_front();
        stack_.push_back(dialog);
        ++run_;
        script(*this);
        stack_.pop_back();
    }

    tavtest::ModalUiHarness harness_;
    std::deque<Script> scripts_;
    std::vector<HWND> stack_;
    int run_ = 0;
};

// A row of a dialog's tables (its removal rows, enabling rules and
// commands): what brings the dialog to it, what the window shows then (the
// script may end the dialog, else Cancel ends it), and what holds after the
// dialog ended with its result.
struct TableRow {
    const char* row;
    std::function<void()> setup;
    DialogDriver::Script check;
    std::function<void(int)> after;
};

// Each row on a fresh state (reset), its dialog opened by open.
inline void runTable(const std::vector<TableRow>& table, const std::function<void()>& reset,
                     const std::function<int()>& open)
{
    for (const TableRow& row : table) {
        SCOPED_TRACE(row.row);
        reset();
        if (row.setup)
            row.setup();
        DialogDriver driver;
        driver.then([&row](DialogDriver& d) {
            row.check(d);
            if (d.open())
                d.cancel();
        });
        const int result = open();
        if (row.after)
            row.after(result);
    }
}

// Checks of a table row: the controls there, destroyed, enabled and
// disabled.
inline DialogDriver::Script present(std::vector<int> ids)
{
    return [ids](DialogDriver& d) {
        for (int id : ids)
            EXPECT_TRUE(d.exists(id)) << id;
    };
}
inline DialogDriver::Script removed(std::vector<int> ids)
{
    return [ids](DialogDriver& d) {
        for (int id : ids)
            EXPECT_FALSE(d.exists(id)) << id;
    };
}
inline DialogDriver::Script enabled(std::vector<int> on, std::vector<int> off)
{
    return [on, off](DialogDriver& d) {
        for (int id : on)
            EXPECT_TRUE(d.exists(id) && d.enabled(id)) << id << " enabled";
        for (int id : off)
            EXPECT_TRUE(d.exists(id) && !d.enabled(id)) << id << " disabled";
    };
}

// Clicks a command of the running dialog: the caption of the dialog it
// opens (answered with Cancel), else "(none)".
inline std::wstring captionOpenedBy(DialogDriver& d, int id)
{
    auto caption = std::make_shared<std::wstring>(L"(none)");
    d.then([caption](DialogDriver& opened) {
        wchar_t text[200] = L"";
        GetWindowTextW(opened.dlg(), text, 200);
        *caption = text;
        opened.cancel();
    });
    d.click(id);
    return *caption;
}

// What a dialog showed when its capacity failed: `typed` is typed into
// `field`, `fail` makes the capacity fail, then "Update results" (203) and
// OK. Read after the dialog has closed.
struct FailedResults {
    std::wstring statusWithBox;   // while the box of "Update results" was up
    std::wstring statusAfter;     // once the box was closed
    std::wstring powerAfter;      // the total beam power field
    std::wstring typedAfterOk;    // the field typed into, after OK
    bool stayedAfterOk = false;
};

inline void scriptFailedResults(DialogDriver& driver, FailedResults& out, std::function<void()> fail, int field,
                                const wchar_t* typed)
{
    driver.then([&out, fail, field, typed](DialogDriver& d) {
        const HWND dialog = d.dlg();
        d.set(field, typed);
        fail();
        d.then([&out, dialog](DialogDriver&) {
            if (const gwstatictype* record = gwstatic_get_item(dialog, DSGDLG_STATUS_ID))
                out.statusWithBox = record->text;
        });
        d.click(203);
        out.statusAfter = d.status();
        out.powerAfter = d.text(158);
        d.ok();
        out.stayedAfterOk = d.open();
        if (out.stayedAfterOk) {
            out.typedAfterOk = d.text(field);
            d.cancel();
        }
    });
}

// The capacity without a solution for the water values, as scripted above
// with L"15.0" typed: not OK while its box was up nor after, no power, and
// OK refused with the typed text kept.
inline void expectNoSolutionRefused(const FailedResults& seen, int where)
{
    const std::wstring failure = L"Beam power cannot be calculated (No solution for the water values given)";
    EXPECT_EQ(seen.statusWithBox, failure) << where;
    EXPECT_EQ(seen.statusAfter, failure) << where;
    EXPECT_EQ(seen.powerAfter, L"-") << where;
    EXPECT_TRUE(seen.stayedAfterOk) << where;
    EXPECT_EQ(seen.typedAfterOk, L"15.0") << where;
}

// The running dialog, brought to the front and drawn, against its golden
// picture (a path under the source tree); every text fits its control.
inline void expectPicture(const DialogDriver& d, const wchar_t* golden)
{
    SetWindowPos(d.dlg(), HWND_TOP, 20, 20, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    RedrawWindow(d.dlg(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    const tavtest::Image image = tavtest::captureClient(d.dlg());
    ASSERT_FALSE(image.empty());
    EXPECT_EQ(tavtest::describe(tavtest::layoutCheckChildren(d.dlg())), "") << "texts that do not fit";
    const std::string difference = tavtest::compareWithGolden(image, golden, 48, 0.005);
    EXPECT_TRUE(difference.empty()) << difference;
}

// Every static text that stands on a visible tab control's page shows the
// page around it: where its text does not reach (its first or last pixel
// column), it has the colour of the page just beside it, so a label wider
// than its text, or an empty one, leaves no box of another colour.
inline void expectLabelsOnTheirPage(HWND dialog, const tavtest::Image& image)
{
    ASSERT_FALSE(image.empty());
    POINT origin{0, 0};
    ClientToScreen(dialog, &origin);
    auto toImage = [&](RECT rc) {
        OffsetRect(&rc, -origin.x, -origin.y);
        return rc;
    };
    auto sameColour = [](uint32_t a, uint32_t b) {
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 2)
                return false;
        return true;
    };
    std::vector<HWND> tabs;
    std::vector<HWND> children;
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[64] = L"";
        GetClassNameW(child, name, 64);
        if (!IsWindowVisible(child))
            continue;
        if (_wcsicmp(name, L"SysTabControl32") == 0)
            tabs.push_back(child);
        else
            children.push_back(child);
    }
    // A column of pixels beside a label that no other control covers.
    auto uncovered = [&](HWND label, int x, const RECT& at) {
        for (HWND other : children) {
            wchar_t name[64] = L"";
            GetClassNameW(other, name, 64);
            const bool groupBox = _wcsicmp(name, L"Button") == 0 &&
                                  (GetWindowLongPtrW(other, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
            RECT rc{};
            GetWindowRect(other, &rc);
            const RECT on = toImage(rc);
            if (other != label && !groupBox && x >= on.left && x < on.right && on.top < at.bottom && on.bottom > at.top)
                return false;
        }
        return x >= 0 && x < image.width;
    };
    int labels = 0;
    for (HWND tab : tabs) {
        RECT page{};
        GetWindowRect(tab, &page);
        SendMessageW(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&page));
        for (HWND label : children) {
            wchar_t kind[64] = L"";
            GetClassNameW(label, kind, 64);
            const LONG_PTR type = GetWindowLongPtrW(label, GWL_STYLE) & SS_TYPEMASK;
            const bool isText = type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_SIMPLE ||
                                type == SS_LEFTNOWORDWRAP;
            RECT rc{};
            GetWindowRect(label, &rc);
            const POINT centre{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
            if (_wcsicmp(kind, L"Static") != 0 || !isText || !PtInRect(&page, centre))
                continue;
            const RECT at = toImage(rc);
            // The label's column x against the page's column beside it.
            auto matches = [&](int x, int beside) {
                if (!uncovered(label, beside, at))
                    return false;
                for (int y = at.top; y < at.bottom; ++y)
                    if (!sameColour(image.at(x, y), image.at(beside, y)))
                        return false;
                return true;
            };
            ++labels;
            EXPECT_TRUE(matches(at.left, at.left - 1) || matches(at.right - 1, at.right))
                << "label " << GetDlgCtrlID(label) << " on a box of another colour";
        }
    }
    EXPECT_GT(labels, 0) << "no label on a tab page";
}

// Without an airflow range the airflow field is off at 0 and there is no
// sound level (165).
inline void expectNoAirflowRange(const DialogDriver& d)
{
    EXPECT_FALSE(d.enabled(DSGDLG_AIRFLOW_ID));
    EXPECT_EQ(d.text(DSGDLG_AIRFLOW_ID), L"0");
    EXPECT_EQ(d.text(165), L"-");
}

// A failed device calculation shows "?" as pressure (164) and sound (165)
// and skips the operating range check; `more` checks what else the dialog
// shows then. After `recover` (the calculation back, the operating range
// still refused) the range warning shows.
inline void expectFailedPointSkipsTheRangeCheck(const std::function<int()>& open, const std::function<void()>& recover,
                                                const DialogDriver::Script& more = {})
{
    DialogDriver driver;
    driver.then([&more](DialogDriver& d) {
        EXPECT_EQ(d.text(164), L"?");
        EXPECT_EQ(d.text(165), L"?");
        EXPECT_EQ(d.status(), L"*OK*");
        if (more)
            more(d);
        d.ok();
    });
    EXPECT_EQ(open(), 0);
    recover();
    DialogDriver again;
    again.then([](DialogDriver& d) {
        EXPECT_EQ(d.status(), L"#Out of recomended operation range");
        d.ok();
    });
    EXPECT_EQ(open(), 0);
}

} // namespace dsgdlgtest
