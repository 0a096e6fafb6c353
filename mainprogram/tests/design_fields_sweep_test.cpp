// Every numeric field of every design dialog the catalogue's design methods
// open, typed wrong as a user types: letters, an overlong number, a
// negative where the field's range has none, nothing, and a hexadecimal
// number. "Update results" must refuse each with the field's name and its
// range in the status line, and the value typed back, written long as a
// pasted cell may hold it, must give the first calculation's results again.
// One product per dialog kind (the first of the catalogue that opens it),
// each dialog opened once, in one main window and one quotation.
#include <gtest/gtest.h>

#include <windows.h>

#include <climits>
#include <cwchar>
#include <cwctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app_settings.h"
#include "listwnd/qlw.h"
#include "method_page.h"
#include "modal_ui_harness.h"
#include "ord_document.h"
#include "ord_list.h"
#include "product_row.h"
#include "psel_panel.h"
#include "psel_view_fixture.h"

namespace {

// The main window's product search and order list tabs, and the status
// bar's "Offline" box.
constexpr int16_t kSearchTab = 1, kOrderListTab = 2;
constexpr int kOfflineCommand = 521;
// The design dialogs' "Update results" button and status line.
constexpr int kUpdateResults = 203, kStatus = 168;
// Their airflow field.
constexpr int kAirflow = 101;

// A dialog kind: the dialog, the first product of the catalogue whose
// design method opens it ("code|extension" for a configuration of its own)
// and the airflow a new row of an airflow device has to be given first (it
// opens with none).
struct Kind {
    const char* what;
    int dialog;
    const char* product;
    int16_t method;
    const wchar_t* airflow = nullptr;
};
const Kind kKinds[] = {
    {"beam 201", 201, "JEN", 111},
    {"beam 201 with AQ", 201, "JEN/B-125-2400|FD=N,TC=C,AQ=Y", 111},
    {"passive beam 201", 201, "NUW", 112},
    {"coil device 201", 201, "JOK", 189},
    {"two-chamber beam 204", 204, "QOK", 111},
    {"nozzle-chamber beam 207", 207, "QIK", 118},
    {"damper 201", 201, "QUM", 171, L"150"},
    {"double damper 201", 201, "QEJ", 172, L"60"},
    {"kitchen supply unit 201", 201, "QIW", 173, L"120"},
    {"exhaust module 201", 201, "JIQ", 174, L"100"},
    {"kitchen hood 201", 201, "MIW", 373, L"200"},
    {"diffuser 206", 206, "MIJ", 131},
    {"slot diffuser 208", 208, "ZOM", 132},
    {"displacement unit 203", 203, "DIX", 121},
    {"radiant panel 209", 209, "ZOK", 119},
    {"panel with air 210", 210, "MUQ", 119},
};

// The wrong inputs; the negative only where the field's range has none.
const wchar_t kLetters[] = L"abc";
const wchar_t kOverlong[] = L"1234567890123456789012345678901234567890";
const wchar_t kNegative[] = L"-5";
const wchar_t kEmpty[] = L"";
const wchar_t kHexadecimal[] = L"0x10";

// A field's number written with leading zeros to 28 characters, as a
// spreadsheet's cell may give it: longer than any field's own text, the
// same value.
std::wstring writtenLong(const std::wstring& shown)
{
    const size_t first = shown.find_first_not_of(L' '), last = shown.find_last_not_of(L' ');
    if (first == std::wstring::npos)
        return shown;
    std::wstring number = shown.substr(first, last - first + 1);
    const size_t digits = number[0] == L'-' || number[0] == L'+' ? 1 : 0;
    if (number.size() < 28)
        number.insert(digits, 28 - number.size(), L'0');
    return number;
}

std::string narrow(const std::wstring& w)
{
    std::string out;
    for (wchar_t c : w)
        out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

std::wstring textOf(HWND item)
{
    wchar_t text[400] = L"";
    GetWindowTextW(item, text, 400);
    return text;
}

std::wstring className(HWND item)
{
    wchar_t kind[32] = L"";
    GetClassNameW(item, kind, 32);
    return kind;
}

// A label's text as the user reads it: without its accelerator marks.
std::wstring withoutAmpersands(const std::wstring& text)
{
    std::wstring out;
    for (wchar_t c : text)
        if (c != L'&')
            out += c;
    return out;
}

std::wstring lowered(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

bool holdsNumber(const std::wstring& text)
{
    wchar_t* end = nullptr;
    std::wcstod(text.c_str(), &end);
    return end != text.c_str();
}

// A control that names a field beside it: a static text, a radio button or
// a check box.
bool namesFields(HWND item)
{
    const std::wstring kind = className(item);
    if (_wcsicmp(kind.c_str(), L"Static") == 0)
        return GetDlgCtrlID(item) != kStatus;
    if (_wcsicmp(kind.c_str(), L"Button") != 0)
        return false;
    const LONG style = GetWindowLongW(item, GWL_STYLE) & BS_TYPEMASK;
    return style == BS_AUTORADIOBUTTON || style == BS_RADIOBUTTON || style == BS_AUTOCHECKBOX || style == BS_CHECKBOX;
}

bool isEdit(HWND item)
{
    return _wcsicmp(className(item).c_str(), L"Edit") == 0;
}

bool onOneLine(const RECT& a, const RECT& b)
{
    return a.bottom > b.top && a.top < b.bottom;
}

// A field's unit: the text right behind it.
bool isUnitText(HWND dialog, const RECT& text)
{
    for (HWND item = GetWindow(dialog, GW_CHILD); item; item = GetWindow(item, GW_HWNDNEXT)) {
        RECT e;
        GetWindowRect(item, &e);
        if (isEdit(item) && IsWindowVisible(item) && onOneLine(e, text) && text.left >= e.right &&
            text.left - e.right <= 10)
            return true;
    }
    return false;
}

// The label of an edit field: of the texts that begin on its left on its
// line, the nearest that is no other field's unit.
std::wstring labelOf(HWND dialog, HWND field)
{
    RECT f;
    GetWindowRect(field, &f);
    std::wstring best;
    LONG nearest = LONG_MIN;
    for (HWND item = GetWindow(dialog, GW_CHILD); item; item = GetWindow(item, GW_HWNDNEXT)) {
        if (!IsWindowVisible(item) || !namesFields(item))
            continue;
        RECT r;
        GetWindowRect(item, &r);
        const std::wstring text = withoutAmpersands(textOf(item));
        if (!onOneLine(r, f) || r.left >= f.left || r.left <= nearest || text.empty() || isUnitText(dialog, r))
            continue;
        nearest = r.left;
        best = text;
    }
    return best;
}

// The room page's fields, one reader in every kind of a dialog: swept in
// the first kind of each.
bool onRoomPage(HWND field)
{
    return GetDlgCtrlID(field) >= 500 && GetDlgCtrlID(field) < 600;
}

// The airflow fields are refused with the devices' airflow range.
const wchar_t kAirflowRange[] = L"Airflow range for devices:";

// The lowest value of a status line's range "lo ... hi"; false without one.
bool rangeLow(const std::wstring& status, double* low)
{
    const size_t dots = status.find(L" ... ");
    if (dots == std::wstring::npos)
        return false;
    size_t start = status.rfind(L' ', dots - 1);
    start = start == std::wstring::npos ? 0 : start + 1;
    wchar_t* end = nullptr;
    *low = std::wcstod(status.c_str() + start, &end);
    return end != status.c_str() + start;
}

// One row of the sweep's table: what was typed where and what the dialog
// said.
struct Line {
    std::string kind, field, typed, status, fault;
};

void click(HWND dialog, int id)
{
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// Types a text into a field as a user types over what it holds: all of it
// selected and replaced (the field's own length limit holds).
void type(HWND field, const wchar_t* text)
{
    SendMessageW(field, EM_SETSEL, 0, -1);
    SendMessageW(field, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text));
}

// The texts of the dialog's controls but its status line, by id.
std::map<int, std::wstring> results(HWND dialog)
{
    std::map<int, std::wstring> texts;
    for (HWND item = GetWindow(dialog, GW_CHILD); item; item = GetWindow(item, GW_HWNDNEXT))
        if (GetDlgCtrlID(item) != kStatus)
            texts[GetDlgCtrlID(item)] = textOf(item);
    return texts;
}

// The numeric fields a user can type into.
std::vector<HWND> numericFields(HWND dialog)
{
    std::vector<HWND> fields;
    for (HWND item = GetWindow(dialog, GW_CHILD); item; item = GetWindow(item, GW_HWNDNEXT))
        if (isEdit(item) && IsWindowVisible(item) && IsWindowEnabled(item) &&
            !(GetWindowLongW(item, GWL_STYLE) & ES_READONLY) && holdsNumber(textOf(item)))
            fields.push_back(item);
    return fields;
}

class DesignFieldsTest : public SearchViewTest {
protected:
    void SetUp() override
    {
        SearchViewTest::SetUp();
        // The sample installation works from its local copies.
        SendMessageW(wnd_, WM_COMMAND, kOfflineCommand, 0);
        ASSERT_EQ(app_settings().offlinemode, 1);
    }
    void TearDown() override
    {
        showTab(kSearchTab);
        SearchViewTest::TearDown();
    }

    // A new row of the kind's product, shown in the product view with its
    // design method's page.
    bool showDesign(const Kind& k)
    {
        ord_documenttype* doc = ord_document();
        const int32_t r = tavtest::appendProductRow(doc, k.product);
        if (r < 0) {
            ADD_FAILURE() << k.what << ": no row of " << k.product;
            return false;
        }

        showTab(kOrderListTab);
        qlw_unselect_all(ordlist_window());
        qlw_set_select(ordlist_window(), r, 1);
        {
            tavtest::ModalUiHarness harness;
            ordlist_pos_list_cb(ordlist_window(), ORDLIST_CMD_SHOW, 0, 0, nullptr);
            pumpUntil([] { return false; }, 10);
        }
        if (psel_config_state().editrowid != ord_pos_rows(&doc->cur)[r].id) {
            ADD_FAILURE() << k.what << ": the row is not shown";
            return false;
        }
        if (tavtest::showMethodPage(wnd_, k.method) >= 0)
            return true;
        ADD_FAILURE() << k.what << ": " << k.product << " has no method " << k.method;
        return false;
    }

    // The kind's dialog swept: each field, each wrong input, then the field's
    // own value back. The first calculation is made with every field holding
    // the text it shows, as a user who types it back would have it.
    void sweep(const Kind& k, std::vector<Line>& table, std::set<int>& roomsSwept)
    {
        const bool room = roomsSwept.insert(k.dialog).second;
        tavtest::ModalUiHarness harness;
        int dialogs = 0;
        harness.setOnShow([&](HWND dialog) {
            if (!GetDlgItem(dialog, kStatus) || dialogs++ > 0)
                return;
            const auto status = [&] { return textOf(GetDlgItem(dialog, kStatus)); };
            if (k.airflow)
                type(GetDlgItem(dialog, kAirflow), k.airflow);
            // A refused airflow or pressure is set to 0, so the value typed
            // back is the one the field shows, not the stored one it rounds:
            // each field refused once and typed back first, the results
            // compared are those of the values shown.
            const std::vector<HWND> fields = numericFields(dialog);
            for (HWND field : fields) {
                const std::wstring shown = textOf(field);
                type(field, kLetters);
                click(dialog, kUpdateResults);
                type(field, writtenLong(shown).c_str());
            }
            click(dialog, kUpdateResults);
            const std::map<int, std::wstring> first = results(dialog);
            if (fields.empty() || status().find(L" ... ") != std::wstring::npos)
                table.push_back({k.what, "", "", narrow(status()), fields.empty() ? "no numeric field" : "refused as opened"});
            for (HWND field : fields) {
                if (onRoomPage(field) && !room)
                    continue;
                const std::wstring original = writtenLong(textOf(field)), label = labelOf(dialog, field);
                const std::string name = narrow(label) + " (" + std::to_string(GetDlgCtrlID(field)) + ")";
                bool negativeAllowed = false;
                for (const wchar_t* typed : {kLetters, kOverlong, kNegative, kEmpty, kHexadecimal}) {
                    if (typed == kNegative && negativeAllowed)
                        continue;
                    type(field, typed);
                    const size_t boxes = harness.seen().size();
                    click(dialog, kUpdateResults);
                    if (!IsWindow(dialog)) {
                        table.push_back({k.what, name, narrow(typed), "", "the dialog closed"});
                        return;
                    }
                    std::wstring said = status();
                    for (size_t b = boxes; b < harness.seen().size(); ++b)
                        said += L" [box: " + harness.seen()[b].text + L"]";
                    Line line{k.what, name, "\"" + narrow(textOf(field)) + "\"", narrow(said), ""};
                    const bool airflow = said.rfind(kAirflowRange, 0) == 0 &&
                                         lowered(label).find(L"airflow") != std::wstring::npos;
                    double low = 0.0;
                    if (said.find(L"*OK*") != std::wstring::npos || said.find(L" ... ") == std::wstring::npos)
                        line.fault = "taken without its range";
                    else if (label.empty() || (said.rfind(label, 0) != 0 && !airflow))
                        line.fault = "refused without the field's name";
                    else if (rangeLow(said, &low) && typed == kLetters)
                        negativeAllowed = low < 0.0;
                    table.push_back(line);
                }
                type(field, original.c_str());
                click(dialog, kUpdateResults);
                const std::map<int, std::wstring> again = results(dialog);
                Line back{k.what, name, "\"" + narrow(original) + "\" again", narrow(status()), ""};
                for (const auto& item : first) {
                    const auto now = again.find(item.first);
                    if (now != again.end() && now->second != item.second) {
                        back.fault = "control " + std::to_string(item.first) + " showed \"" + narrow(item.second) +
                                     "\", now \"" + narrow(now->second) + "\"";
                        break;
                    }
                }
                table.push_back(back);
            }
            click(dialog, IDCANCEL);
        });
        psel_design_data(wnd_);
        if (dialogs < 1) {
            std::wstring boxes;
            for (const tavtest::ModalSeen& seen : harness.seen())
                boxes += L"[" + seen.text + L"]";
            table.push_back({k.what, "", "", narrow(boxes), "no design dialog"});
        }
    }
};

TEST_F(DesignFieldsTest, EveryNumericFieldRefusesWrongInputWithItsNameAndRange)
{
    ord_new(ord_document());
    std::vector<Line> table;
    std::set<int> roomsSwept;
    for (const Kind& k : kKinds)
        if (showDesign(k))
            sweep(k, table, roomsSwept);
    std::string all;
    int faults = 0;
    for (const Line& l : table) {
        faults += l.fault.empty() ? 0 : 1;
        all += l.kind + " | " + l.field + " | " + l.typed + " | " + l.status + (l.fault.empty() ? "" : " | " + l.fault) +
               "\n";
    }
    EXPECT_EQ(faults, 0) << "dialog | field | typed | status | fault\n" << all;
}

} // namespace
