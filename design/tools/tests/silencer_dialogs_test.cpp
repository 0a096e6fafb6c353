/*
 * Runs the silencer dialog, the list dialog and the field dialog with scripted input and checks
 * their results, messages, stored records and looks. A test queues its scripts on a DialogDriver
 * before it calls the modal dialog function; the scripts then run inside that call, and what they
 * note in captured variables is checked after it returns. Windows that were open are found in the
 * driver's seen() list, a message box ahead of the dialog that raised it. The list tests also
 * share the program's silencer library and its file, which store() fills beforehand. Two further
 * fixtures replace the sample catalogue with small ones of their own to test the damper choice.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "catalogue_fixture.h"
#include "dialogs/tests/dsgdlg_driver.h"
#include "env/qa_appenv.h"
#include "gwmem.h"
#include "language/qlg_database.h"
#include "language/qlg_texts.h"
#include "layout_check.h"
#include "listwnd/qlw.h"
#include "silencer_test_fixture.h"
#include "tools/silencer_dialogs.h"
#include "tools/tools_ids.h"
#include "window_image.h"

namespace {

// Builds a plausible record in which neighbouring values differ, so that a swapped field shows:
// band 0 gets 4 dB, band 1 gets 7, band 3 gets 13. A height of 0 stands for a circular silencer
// and also leaves the height range at 0 ... 0, while a height of 200 gives 100 ... 300. The ID
// must fit the record's field, as it is copied without a length check.
qpsi_silencertype makeSilencer(const wchar_t* id, int16_t size, int16_t height)
{
    qpsi_silencertype s{};
    wcscpy(s.id, id);
    s.size = size;
    s.height = height;
    s.length = 900;
    for (int b = 0; b < QPCA_BANDS; ++b)
        s.attenuation[b] = static_cast<float>(4 + 3 * b);
    s.widths[0] = 100;
    s.widths[1] = 400;
    s.heights[0] = height > 0 ? 100 : 0;
    s.heights[1] = height > 0 ? 300 : 0;
    std::strcpy(s.dampers, "QAL");
    return s;
}

// "ABC" (rectangular) and "XYZ" (circular) in an array of the test's own.
struct TwoSilencers {
    // The order matters to the tests: "ABC" is at place 0 and "XYZ" at place 1, and the tests pass
    // these places as the edited record's index.
    TwoSilencers()
    {
        gwarray_init(&array, sizeof(qpsi_silencertype));
        const qpsi_silencertype abc = makeSilencer(L"ABC", 300, 200);
        const qpsi_silencertype xyz = makeSilencer(L"XYZ", 160, 0);
        gwarray_append(&array, &abc);
        gwarray_append(&array, &xyz);
    }
    ~TwoSilencers() { gwarray_release(&array); }
    // A copy would hold the same items as the original, and both destructors would release them.
    TwoSilencers(const TwoSilencers&) = delete;
    TwoSilencers& operator=(const TwoSilencers&) = delete;
    gwarray array;
};

// Binary mode keeps line ends and control bytes as they are on disk, so two results can be
// compared byte for byte. A file that cannot be opened gives an empty string, not an error.
std::string fileBytes(const std::wstring& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Fills the fields of the silencer dialog that the OK checks need.
void fillValid(dsgdlgtest::DialogDriver& d, const wchar_t* id)
{
    d.set(IDC_SIL_ID, id);
    d.set(IDC_SIL_SIZE, L"200");
    d.set(IDC_SIL_LENGTH, L"600");
    // The range fields have consecutive control IDs: +0 and +1 are the width's lower and upper
    // end, +2 and +3 the height's. The height and its range are not filled here.
    d.set(IDC_SIL_RANGE0, L"100");
    d.set(IDC_SIL_RANGE0 + 1, L"250");
}

// Returns the chosen rows in list order, whatever order they were selected in. If the control is
// missing the count is 0 or less, and the result is empty.
std::vector<std::wstring> selectedDampers(HWND dlg)
{
    std::vector<std::wstring> out;
    const int n = static_cast<int>(SendDlgItemMessageW(dlg, IDC_SIL_DAMPERS, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        // LB_GETSEL gives a positive value for a selected row, 0 for an unselected one and -1 on
        // error, so the comparison also drops errors.
        if (SendDlgItemMessageW(dlg, IDC_SIL_DAMPERS, LB_GETSEL, i, 0) > 0) {
            // LB_GETTEXT is told no buffer size; a row's text has to stay below 100 characters.
            wchar_t text[100] = L"";
            SendDlgItemMessageW(dlg, IDC_SIL_DAMPERS, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
            out.push_back(text);
        }
    }
    return out;
}

// Compares the dialog's client area with a stored picture. To be called from a script, while the
// dialog is open.
void expectPicture(HWND dlg, const wchar_t* golden)
{
    SetWindowPos(dlg, HWND_TOP, 20, 20, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    // Paints the dialog and its child controls before the call returns; otherwise the capture
    // could catch controls whose paint messages are still waiting.
    RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    const tavtest::Image image = tavtest::captureClient(dlg);
    // A fatal failure leaves just this helper, so the calling script still goes on to close its
    // dialog.
    ASSERT_FALSE(image.empty());
    const std::string difference = tavtest::compareWithGolden(image, golden, 48, 0.005);
    EXPECT_TRUE(difference.empty()) << difference;
}

// Adds nothing but the suite's name. The base reads the silencers from a folder of the test's own
// before each test and empties the shared library after it, so no test sees another's records.
class SilencerDialogs : public silencertest::UserSilencers {};

} // namespace

// The index tells the dialog which record to leave out of the comparison. With index 0, "abc" is
// compared with "XYZ" alone and passes; with index 1 it is "XYZ" that is left out, so "Abc" meets
// "ABC" and is refused.
TEST_F(SilencerDialogs, IdCheckIgnoresCaseAndSkipsTheEditedRecord)
{
    struct Case {
        int32_t index;      // the edited record's place; -1 for a new silencer
        const wchar_t* id;
        bool accepted;
    };
    const Case cases[] = {
        {-1, L"abc", false}, // "ABC" exists
        {-1, L"ABD", true},
        {0, L"abc", true},   // editing "ABC" itself
        {1, L"Abc", false},  // editing "XYZ" into "ABC"'s ID
    };
    TwoSilencers two;
    const gwarray& silencers = two.array;
    for (const Case& c : cases) {
        qpsi_silencertype s{};
        // An edited silencer starts from a copy of its record, a new one from an empty record.
        if (c.index >= 0)
            gwarray_get(&silencers, c.index, &s);
        dsgdlgtest::DialogDriver d;
        bool stayedOpen = false;
        bool focusOnId = false;
        d.then([&](dsgdlgtest::DialogDriver& dd) {
            fillValid(dd, c.id);
            dd.ok();
            // Noted here because the window no longer exists once silencer_dlg returns.
            stayedOpen = dd.open();
            focusOnId = dd.focus() == GetDlgItem(dd.dlg(), IDC_SIL_ID);
            // A refusal leaves the dialog open, and the modal call below would not return until
            // something closes it.
            if (stayedOpen)
                dd.cancel();
        });
        const int rc = silencer_dlg(nullptr, &s, c.index, &silencers);
        EXPECT_EQ(rc == 0, c.accepted) << c.id;
        EXPECT_EQ(stayedOpen, !c.accepted) << c.id;
        if (!c.accepted) {
            EXPECT_TRUE(focusOnId) << c.id;
            ASSERT_GE(d.seen().size(), 1u);
            EXPECT_NE(d.seen().front().text.find(L"Silencer ID already in use!"), std::wstring::npos);
        } else {
            // The comparison ignores case, but the ID is stored as typed: "abc" does not become
            // "ABC".
            EXPECT_STREQ(s.id, c.id);
        }
    }
}

// Starts each row from a rectangular 500 x 300 silencer with widths 100 ... 400 and heights 100
// ... 300. Circular drops the height and its range but keeps the widths; accepting only the own
// size stores zeros for the ranges, although the fields then show that size.
TEST_F(SilencerDialogs, ShapeAndAcceptOnlyDecideTheStoredSizes)
{
    struct Case {
        bool circular;
        bool acceptOnly;
        int16_t height;
        int16_t widths[2];
        int16_t heights[2];
    };
    const Case cases[] = {
        {false, false, 300, {100, 400}, {100, 300}},
        {true, false, 0, {100, 400}, {0, 0}},
        {false, true, 300, {0, 0}, {0, 0}},
        {true, true, 0, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        qpsi_silencertype s = makeSilencer(L"R1", 500, 300);
        dsgdlgtest::DialogDriver d;
        bool rangesFollow = true;
        d.then([&](dsgdlgtest::DialogDriver& dd) {
            // The record's height of 300 is what makes the dialog open as rectangular, with the
            // height range enabled.
            EXPECT_TRUE(dd.checked(IDC_SIL_RECTANGULAR));
            EXPECT_TRUE(dd.enabled(IDC_SIL_RANGE0 + 3));
            if (c.circular)
                dd.check(IDC_SIL_CIRCULAR);
            if (c.acceptOnly) {
                dd.check(IDC_SIL_ACCEPTONLY);
                // The size is typed after the box is checked, to show that the disabled range
                // fields keep following it: both ends read 450 instead of the record's 100 and
                // 400.
                dd.set(IDC_SIL_SIZE, L"450");
                rangesFollow = dd.text(IDC_SIL_RANGE0) == L"450" && dd.text(IDC_SIL_RANGE0 + 1) == L"450" &&
                               !dd.enabled(IDC_SIL_RANGE0);
            }
            EXPECT_EQ(dd.enabled(IDC_SIL_HEIGHT), !c.circular);
            EXPECT_EQ(dd.enabled(IDC_SIL_RANGE0 + 2), !c.circular && !c.acceptOnly);
            dd.ok();
        });
        // No array is passed, so there are no other IDs to collide with. OK returns 0 here, and
        // the record then holds what the dialog stored.
        ASSERT_EQ(silencer_dlg(nullptr, &s, -1, nullptr), 0);
        EXPECT_TRUE(rangesFollow);
        EXPECT_EQ(s.height, c.height);
        EXPECT_EQ(s.widths[0], c.widths[0]);
        EXPECT_EQ(s.widths[1], c.widths[1]);
        EXPECT_EQ(s.heights[0], c.heights[0]);
        EXPECT_EQ(s.heights[1], c.heights[1]);
    }
}

// Each row spoils one field of an otherwise valid record, so the message can come from that field
// alone. Size and height share one text; a band is named by its frequency, which doubles from 63
// Hz: +3 is 500 Hz and +6 is 4k Hz.
TEST_F(SilencerDialogs, NumericChecksNameTheRefusedFieldAndItsRange)
{
    struct Case {
        int field;
        const wchar_t* value;
        const wchar_t* told;
    };
    const Case cases[] = {
        {IDC_SIL_SIZE, L"0", L"Connection Width x Height: 1 ... 9999 !"},
        {IDC_SIL_HEIGHT, L"10000", L"Connection Width x Height: 1 ... 9999 !"},
        {IDC_SIL_LENGTH, L"-1", L"Length: 1 ... 9999 !"},
        {IDC_SIL_BAND0 + 3, L"1000", L"Attenuation 500 Hz: 0 ... 255 !"},
        {IDC_SIL_RANGE0 + 2, L"0", L"Height range: 1 ... 9999 !"},
        // The silencer file keeps a band in whole decibels, at most 255.
        {IDC_SIL_BAND0 + 1, L"12.5", L"Attenuation 125 Hz: 0 ... 255 !"},
        {IDC_SIL_BAND0 + 6, L"256", L"Attenuation 4k Hz: 0 ... 255 !"},
        {IDC_SIL_BAND0, L"300", L"Attenuation 63 Hz: 0 ... 255 !"},
        // A number followed by more is no number, not its leading part.
        {IDC_SIL_LENGTH, L"60.5", L"Length: 1 ... 9999 !"},
        {IDC_SIL_SIZE, L"5 0", L"Connection Width x Height: 1 ... 9999 !"},
        {IDC_SIL_BAND0 + 2, L"12.0.1", L"Attenuation 250 Hz: 0 ... 255 !"},
    };
    for (const Case& c : cases) {
        qpsi_silencertype s = makeSilencer(L"N1", 500, 300);
        dsgdlgtest::DialogDriver d;
        bool focusOnField = false;
        d.then([&](dsgdlgtest::DialogDriver& dd) {
            dd.set(c.field, c.value);
            dd.ok();
            // The focus has to be read before cancel() closes the window; it shows that the user
            // is taken to the field the message speaks of.
            focusOnField = dd.open() && dd.focus() == GetDlgItem(dd.dlg(), c.field);
            dd.cancel();
        });
        EXPECT_EQ(silencer_dlg(nullptr, &s, -1, nullptr), -1);
        EXPECT_TRUE(focusOnField) << c.field;
        // Two windows were open, the message and the dialog. More would mean that OK also
        // complained about something else, and an empty list would make front() invalid.
        ASSERT_EQ(d.seen().size(), 2u) << "one message for " << c.field;
        EXPECT_EQ(d.seen().front().text, c.told) << c.field;
    }
}

// The whole-number length, typed and pasted into as a user does, in one
// opened dialog: OK refuses what is no whole number in its range with the
// field's name and range; a paste longer than four digits is read whole.
TEST_F(SilencerDialogs, WholeNumberLengthRefusesWhatIsNoWholeNumberInItsRange)
{
    // The forty sevens exceed even a 64-bit integer, so an overflow must not wrap into the range.
    // "12345" would become an acceptable 1234 if the field cut it to four digits, and "1e30" or
    // "0x10" would pass as 1 or 0x10 under a laxer number syntax.
    const std::wstring refused[] = {L"abc", L"1e30", L"1,5", L"-5", L"", std::wstring(40, L'7'), L"12345",
                                    L"0x10", L"\x01\x02"};
    qpsi_silencertype s = makeSilencer(L"N1", 500, 300);
    dsgdlgtest::DialogDriver d;
    std::vector<bool> stayed;
    d.then([&](dsgdlgtest::DialogDriver& dd) {
        for (const std::wstring& typed : refused) {
            // Selecting from 0 to -1 marks the whole content, so the replacement below leaves
            // nothing of the previous attempt.
            SendDlgItemMessageW(dd.dlg(), IDC_SIL_LENGTH, EM_SETSEL, 0, -1);
            SendDlgItemMessageW(dd.dlg(), IDC_SIL_LENGTH, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(typed.c_str()));
            dd.ok();
            stayed.push_back(dd.open() && dd.focus() == GetDlgItem(dd.dlg(), IDC_SIL_LENGTH));
        }
        // After nine refusals the same dialog must still accept a good value; 2500 is also what
        // the record is checked for at the end.
        SendDlgItemMessageW(dd.dlg(), IDC_SIL_LENGTH, EM_SETSEL, 0, -1);
        SendDlgItemMessageW(dd.dlg(), IDC_SIL_LENGTH, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"2500"));
        dd.ok();
    });
    EXPECT_EQ(silencer_dlg(nullptr, &s, -1, nullptr), 0);
    const size_t n = sizeof refused / sizeof refused[0];
    // Both counts are asserted before the loop uses them as bounds: nine noted refusals, and ten
    // windows with the dialog itself last.
    ASSERT_EQ(stayed.size(), n);
    ASSERT_EQ(d.seen().size(), n + 1) << "one message a refusal, then the dialog";
    for (size_t i = 0; i < n; ++i) {
        EXPECT_TRUE(stayed[i]) << '"' << std::string(refused[i].begin(), refused[i].end()) << '"';
        EXPECT_EQ(d.seen()[i].text, L"Length: 1 ... 9999 !")
            << '"' << std::string(refused[i].begin(), refused[i].end()) << '"';
    }
    EXPECT_EQ(s.length, 2500);
}

TEST_F(SilencerDialogs, DamperListOffersTheCatalogueDampersAndPreselectsIgnoringCase)
{
    // Damper products (class "C", 1128 = 5) of the sample catalogue, in key order.
    const std::vector<std::wstring> dampers = {L"KAW", L"NIQ", L"QAF", L"QAL", L"QAR", L"QAS", L"QEJ", L"QUM"};
    qpsi_silencertype s = makeSilencer(L"D1", 500, 300);
    // Two names in another case and order than the catalogue's, and one that the catalogue lacks.
    // The first two must be found; "NOPE" has no row, so it is gone from the result after OK.
    std::strcpy(s.dampers, "qal|Kaw|NOPE");
    dsgdlgtest::DialogDriver d;
    d.then([&](dsgdlgtest::DialogDriver& dd) {
        std::vector<std::wstring> offered;
        const int n = static_cast<int>(SendDlgItemMessageW(dd.dlg(), IDC_SIL_DAMPERS, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            wchar_t text[100] = L"";
            SendDlgItemMessageW(dd.dlg(), IDC_SIL_DAMPERS, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
            offered.push_back(text);
        }
        EXPECT_EQ(offered, dampers);
        EXPECT_EQ(selectedDampers(dd.dlg()), (std::vector<std::wstring>{L"KAW", L"QAL"}));
        // Rows count from 0, so 6 is "QEJ". The selection is added to the two already made.
        SendDlgItemMessageW(dd.dlg(), IDC_SIL_DAMPERS, LB_SETSEL, TRUE, 6);
        dd.ok();
    });
    ASSERT_EQ(silencer_dlg(nullptr, &s, -1, nullptr), 0);
    // The text is rebuilt from the selected rows, which is why it has the catalogue's spelling and
    // order rather than the "qal|Kaw" it started from.
    EXPECT_STREQ(s.dampers, "KAW|QAL|QEJ");
}

// The picture covers a rectangular silencer with two of the offered dampers selected. It ends with
// cancel, hence the -1.
TEST_F(SilencerDialogs, SilencerPicture)
{
    qpsi_silencertype s = makeSilencer(L"RECT-500", 500, 300);
    std::strcpy(s.dampers, "QAL|QEJ");
    dsgdlgtest::DialogDriver d;
    d.then([](dsgdlgtest::DialogDriver& dd) {
        expectPicture(dd.dlg(), L"design/tests/data/silencer_dialog.png");
        dd.cancel();
    });
    EXPECT_EQ(silencer_dlg(nullptr, &s, -1, nullptr), -1);
}

// One session on the rows ABC, XYZ: the insert at the empty row gives ABC, XYZ, NEW; deleting row
// 0 leaves XYZ, NEW; the edit then opens XYZ. OK saves the two that remain.
TEST_F(SilencerDialogs, ListInsertEditDeleteAndSaveReadBack)
{
    store({makeSilencer(L"ABC", 300, 200), makeSilencer(L"XYZ", 160, 0)});
    dsgdlgtest::DialogDriver d;
    std::wstring cells;
    // The first script belongs to the list and stays active while the others run: each
    // SendMessageW returns only after the window it opened has closed. The later scripts are used
    // one per window, so they must be queued in the order of the commands: insert, delete, edit.
    d.then([&](dsgdlgtest::DialogDriver& dd) {
        const HWND list = GetDlgItem(dd.dlg(), IDC_SILLIST_LIST);
        qlw_set_current_rec(list, 2); // the empty row: appends
        SendMessageW(dd.dlg(), WM_COMMAND, IDM_SILLIST_INSERT, 0);
        qlw_set_current_rec(list, 0);
        SendMessageW(dd.dlg(), WM_COMMAND, IDM_SILLIST_DELETE, 0); // its box has a script of its own
        // What was row 1 has moved up to row 0, so the edit has to meet "XYZ".
        qlw_set_current_rec(list, 0);
        SendMessageW(dd.dlg(), WM_COMMAND, IDM_SILLIST_EDIT, 0);
        dd.ok();
    });
    d.then([](dsgdlgtest::DialogDriver& dd) {
        fillValid(dd, L"NEW");
        dd.check(IDC_SIL_CIRCULAR);
        dd.ok();
    });
    d.then([](dsgdlgtest::DialogDriver& dd) { dd.ok(); }); // "Delete selected row?"
    d.then([](dsgdlgtest::DialogDriver& dd) {
        EXPECT_EQ(dd.text(IDC_SIL_ID), L"XYZ");
        dd.set(IDC_SIL_LENGTH, L"1200");
        dd.ok();
    });
    ASSERT_EQ(silencer_list_dlg(nullptr), 0);
    // Reads the file again, so the checks below see what was saved and not what the dialog left in
    // memory.
    ASSERT_EQ(qpsi_read_silencers(ddq().c_str()), 0);
    const gwarray* library = qpsi_get_silencers_pointer();
    ASSERT_EQ(library->count, 2);
    qpsi_silencertype first{};
    qpsi_silencertype second{};
    gwarray_get(library, 0, &first);
    gwarray_get(library, 1, &second);
    EXPECT_STREQ(first.id, L"XYZ");
    EXPECT_EQ(first.length, 1200);
    EXPECT_STREQ(second.id, L"NEW");
    EXPECT_EQ(second.size, 200);
    EXPECT_EQ(second.height, 0);
    // The script typed a width range of 100 ... 250, yet 0 is stored, because the ranges are
    // dropped while only the own size is accepted.
    EXPECT_EQ(second.widths[1], 0) << "a new silencer starts with only its own size accepted";
    bool askedToDelete = false;
    for (const auto& seen : d.seen())
        askedToDelete = askedToDelete || seen.text.find(L"Delete selected row?") != std::wstring::npos;
    EXPECT_TRUE(askedToDelete);
}

// The row is deleted and the deletion confirmed, but neither the shared library nor the file may
// change: the count is checked once while the dialog is open and once after the cancel.
TEST_F(SilencerDialogs, ListCancelChangesNothing)
{
    store({makeSilencer(L"ABC", 300, 200)});
    const std::string before = fileBytes(silencerFile());
    dsgdlgtest::DialogDriver d;
    d.then([](dsgdlgtest::DialogDriver& dd) {
        qlw_set_current_rec(GetDlgItem(dd.dlg(), IDC_SILLIST_LIST), 0);
        SendMessageW(dd.dlg(), WM_COMMAND, IDM_SILLIST_DELETE, 0);
        EXPECT_EQ(qpsi_get_silencers_pointer()->count, 1) << "the working copy is edited";
        dd.cancel();
    });
    d.then([](dsgdlgtest::DialogDriver& dd) { dd.ok(); });
    EXPECT_EQ(silencer_list_dlg(nullptr), -1);
    EXPECT_EQ(qpsi_get_silencers_pointer()->count, 1);
    EXPECT_EQ(fileBytes(silencerFile()), before);
}

// OK must take over the edited list completely or not at all. When memory runs out, the dialog
// function returns -1, and the library still has both silencers although one row was deleted.
TEST_F(SilencerDialogs, FailedTakeOverKeepsTheListAndTheFile)
{
    store({makeSilencer(L"ABC", 300, 200), makeSilencer(L"XYZ", 160, 0)});
    const std::string before = fileBytes(silencerFile());
    // Two empty strings would compare equal at the end even if no file had been written.
    ASSERT_FALSE(before.empty());
    dsgdlgtest::DialogDriver d;
    d.then([](dsgdlgtest::DialogDriver& dd) {
        qlw_set_current_rec(GetDlgItem(dd.dlg(), IDC_SILLIST_LIST), 0);
        SendMessageW(dd.dlg(), WM_COMMAND, IDM_SILLIST_DELETE, 0);
        // Set after the deletion and its question are done, so that the failure falls into the
        // take-over by OK and not into the editing.
        gwmem_fail_at(1);
        dd.ok();
    });
    d.then([](dsgdlgtest::DialogDriver& dd) { dd.ok(); });
    EXPECT_EQ(silencer_list_dlg(nullptr), -1);
    // Turned off again at once, so that neither the checks below nor later tests run into it.
    gwmem_fail_at(0);
    EXPECT_EQ(qpsi_get_silencers_pointer()->count, 2);
    EXPECT_EQ(fileBytes(silencerFile()), before);
}

// Here the take-over succeeds and just the saving fails: the function returns 0 and the library is
// empty as edited, while the file keeps its old bytes and a message names the dictionary that was
// not found.
TEST_F(SilencerDialogs, MissingDictionaryKeepsTheEditsUnsaved)
{
    store({makeSilencer(L"ABC", 300, 200)});
    const std::string before = fileBytes(silencerFile());
    // Takes away the folders that SetUp gave, so the dialog's search for the dictionary finds
    // nothing. The fixture's ddq() is built from its own data string and is not affected.
    qa_init_paths("TavTest", "", "", "", "");
    dsgdlgtest::DialogDriver d;
    d.then([](dsgdlgtest::DialogDriver& dd) {
        qlw_set_current_rec(GetDlgItem(dd.dlg(), IDC_SILLIST_LIST), 0);
        SendMessageW(dd.dlg(), WM_COMMAND, IDM_SILLIST_DELETE, 0);
        dd.ok();
    });
    d.then([](dsgdlgtest::DialogDriver& dd) { dd.ok(); });
    EXPECT_EQ(silencer_list_dlg(nullptr), 0);
    EXPECT_EQ(qpsi_get_silencers_pointer()->count, 0);
    EXPECT_EQ(fileBytes(silencerFile()), before);
    bool searched = false;
    for (const auto& seen : d.seen())
        searched = searched || seen.text.find(L"Cannot find TAVQTD.DDQ!") != std::wstring::npos;
    EXPECT_TRUE(searched);
}

// One silencer with a height and one without, so the picture shows both kinds of row.
TEST_F(SilencerDialogs, ListPicture)
{
    store({makeSilencer(L"ABC", 300, 200), makeSilencer(L"XYZ", 160, 0)});
    dsgdlgtest::DialogDriver d;
    d.then([](dsgdlgtest::DialogDriver& dd) {
        expectPicture(dd.dlg(), L"design/tests/data/silencer_list_dialog.png");
        dd.cancel();
    });
    EXPECT_EQ(silencer_list_dlg(nullptr), -1);
}

// Every title and every number of the list shows whole in its column, with
// the largest sizes, length and attenuation the silencer dialog accepts: a
// cut digit would read as another number.
TEST_F(SilencerDialogs, ListShowsEveryTitleAndNumberWhole)
{
    qpsi_silencertype largest = makeSilencer(L"ABC", 9999, 9999);
    largest.length = 9999;
    for (float& band : largest.attenuation)
        band = 999.0f;
    store({largest, makeSilencer(L"XYZ", 160, 0)});
    dsgdlgtest::DialogDriver d;
    d.then([](dsgdlgtest::DialogDriver& dd) {
        HWND list = GetDlgItem(dd.dlg(), IDC_SILLIST_LIST);
        // The loop below uses the column number as an index into the table of texts, so the two
        // must have the same length.
        ASSERT_EQ(qlw_get_nmb_of_columns(list), 12);
        // Each column's title and the widest value it shows.
        const std::vector<std::vector<std::wstring>> shown = {
            {L"ID", L"ABC"}, {L"Conn.size", L"9999 x 9999"}, {L"Length", L"9999"}, {L"63 Hz", L"999"},
            {L"125 Hz", L"999"}, {L"250 Hz", L"999"}, {L"500 Hz", L"999"}, {L"1k Hz", L"999"},
            {L"2k Hz", L"999"}, {L"4k Hz", L"999"}, {L"8k Hz", L"999"}, {L"Products", L"QAL"}};
        HDC dc = GetDC(list);
        // A context fresh from GetDC has the system font selected; the measured widths mean
        // something only in the font that the list writes with.
        SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        for (int c = 0; c < 12; ++c) {
            // For example, a cell from 0 to 60 leaves a room of 60 + 2 - 4 = 58 px, and a text of
            // 58 px still passes.
            RECT cell = {};
            ASSERT_EQ(qlw_get_cellrect(list, 0, c, &cell), 0) << c;
            // The list writes from 4 px into the column and cuts at 4 px less than its width.
            const int room = cell.right - cell.left + 2 - 4;
            for (const std::wstring& text : shown[c]) {
                SIZE need = {};
                GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &need);
                EXPECT_LE(need.cx, room) << "column " << c << ": " << duvtest::narrow(text);
            }
        }
        ReleaseDC(list, dc);
        dd.cancel();
    });
    EXPECT_EQ(silencer_list_dlg(nullptr), -1);
}

// The list and the silencer dialog in English and Finnish: every title,
// cell and control text fits, with an ID as long as its field takes, every
// damper of the catalogue accepted and the largest numbers the silencer
// dialog accepts.
TEST_F(SilencerDialogs, ListAndSilencerDialogFitInBothLanguages)
{
    qpsi_silencertype largest = makeSilencer(L"SILENCER 1250 X 1000", 9999, 9999);
    // Both sizes count the closing zero: 20 characters and the zero make 21 places. A change of
    // the field's length stops the build here instead of leaving the test with an ID that is too
    // short or too long.
    static_assert(sizeof L"SILENCER 1250 X 1000" == sizeof largest.id, "an ID as long as its field");
    largest.length = 9999;
    for (float& band : largest.attenuation)
        band = 999.0f;
    std::strcpy(largest.dampers, "KAW|QAL|QEJ");
    store({largest, makeSilencer(L"XYZ", 160, 0)});
    ASSERT_EQ(qlg_init((data + "\\TAVQLG.DDQ").c_str(), (data + "\\TAVQLG.QLG").c_str()), 0);
    for (const char* language : {"ENGLISH_BR", "SUOMI"}) {
        SCOPED_TRACE(language);
        qlg_set_language(language);
        std::wstring title;
        dsgdlgtest::DialogDriver list;
        list.then([&title](dsgdlgtest::DialogDriver& dd) {
            HWND qlw = GetDlgItem(dd.dlg(), IDC_SILLIST_LIST);
            wchar_t first[QLW_TITLE_SIZE] = L"";
            qlw_get_column_info_wc(qlw, 1, nullptr, first, nullptr, nullptr);
            title = first;
            EXPECT_EQ(tavtest::describe(tavtest::layoutCheckChildren(dd.dlg())), "");
            dd.cancel();
        });
        EXPECT_EQ(silencer_list_dlg(nullptr), -1);
        // Makes sure that the language really changed: the title of column 1 must read "Conn.size"
        // in English and something else in Finnish. Without this the layout could be checked twice
        // in one language.
        EXPECT_EQ(title == L"Conn.size", std::strcmp(language, "ENGLISH_BR") == 0) << duvtest::narrow(title);
        // The silencer dialog is opened by a modal call of its own, after the list has closed, so
        // it gets its own driver and script.
        dsgdlgtest::DialogDriver one;
        one.then([](dsgdlgtest::DialogDriver& dd) {
            EXPECT_EQ(tavtest::describe(tavtest::layoutCheckChildren(dd.dlg())), "");
            dd.cancel();
        });
        EXPECT_EQ(silencer_dlg(nullptr, &largest, -1, nullptr), -1);
    }
    // The language is not tied to this test; English goes back before the texts are released, for
    // the tests that follow.
    qlg_set_language("ENGLISH_BR");
    qlg_release();
}

// Entry 0 is " -", for no silencer, so a silencer's entry is its place in the array plus 1: "xyz"
// is found at place 1 and preselects 2. An ID that is not in the array preselects 0.
TEST_F(SilencerDialogs, FieldDialogPicksACopyOrNothing)
{
    TwoSilencers two;
    const gwarray& silencers = two.array;
    struct Case {
        const wchar_t* current;
        int preselected;
        int chosen;
        const wchar_t* result;
    };
    const Case cases[] = {{L"xyz", 2, 1, L"ABC"}, {L"none", 0, 0, L""}, {L"abc", 1, 0, L""}};
    for (const Case& c : cases) {
        // Size and height 1 occur in neither silencer of the array. A size of 300 afterwards
        // therefore shows that the whole record was replaced, not just its ID.
        qpsi_silencertype s = makeSilencer(c.current, 1, 1);
        dsgdlgtest::DialogDriver d;
        d.then([&](dsgdlgtest::DialogDriver& dd) {
            EXPECT_EQ(dd.comboCount(IDC_SILFIELD_COMBO), 3);
            EXPECT_EQ(dd.comboText(IDC_SILFIELD_COMBO, 0), L" -");
            EXPECT_EQ(dd.comboSelection(IDC_SILFIELD_COMBO), c.preselected);
            dd.select(IDC_SILFIELD_COMBO, c.chosen);
            dd.ok();
        });
        ASSERT_EQ(silencer_field_dlg(nullptr, L"Silencer", &silencers, &s), 0);
        EXPECT_STREQ(s.id, c.result);
        // Choosing " -" must clear the complete record; a leftover size or damper would make it
        // differ from the zeroed one.
        if (c.chosen == 0) {
            const qpsi_silencertype zero{};
            EXPECT_EQ(std::memcmp(&s, &zero, sizeof s), 0);
        } else {
            EXPECT_EQ(s.size, 300);
            EXPECT_STREQ(s.dampers, "QAL");
        }
    }
}

TEST_F(SilencerDialogs, FieldDialogWithoutChoiceStaysOpen)
{
    TwoSilencers two;
    const gwarray& silencers = two.array;
    qpsi_silencertype s{};
    dsgdlgtest::DialogDriver d;
    bool open = false;
    d.then([&](dsgdlgtest::DialogDriver& dd) {
        // -1 takes the selection away, a state different from choosing " -" at entry 0, which is a
        // valid answer.
        dd.select(IDC_SILFIELD_COMBO, -1);
        dd.ok();
        open = dd.open() && dd.focus() == GetDlgItem(dd.dlg(), IDC_SILFIELD_COMBO);
        // OK was refused, so the script has to close the dialog itself; that is where the -1 comes
        // from.
        dd.cancel();
    });
    EXPECT_EQ(silencer_field_dlg(nullptr, L"Silencer", &silencers, &s), -1);
    EXPECT_TRUE(open);
}

namespace {

// A catalogue of fifteen dampers with ids of 20 characters: all of them
// joined by "|" take 314 characters.
class LongDamperIds : public duvtest::OwnCatalogue {
protected:
    void SetUp() override
    {
        std::string table;
        for (int i = 0; i < 15; ++i) {
            char section[64];
            // A section takes 51 characters, 25 for its heading and 26 for the two values with
            // their line ends, so it fits the 64 with its closing zero. The two-digit number keeps
            // each ID at 20 characters.
            snprintf(section, sizeof section, "[C DAMPER_LONG_IDS_X_%02d]\n1512 = \"Damper\"\n1128 = 5\n\n", i);
            table += section;
        }
        ASSERT_TRUE(open(table));
    }
};

} // namespace

// The joined selection has to fit the record's damper field as a whole. OK refuses the 314
// characters and sends the user back to the list instead of cutting an ID short; with one damper
// fewer, the same dialog closes.
TEST_F(LongDamperIds, SelectionTooLongForTheRecordIsRefused)
{
    qpsi_silencertype s = makeSilencer(L"L1", 500, 300);
    dsgdlgtest::DialogDriver d;
    bool refused = false;
    bool fitsAfterwards = false;
    d.then([&](dsgdlgtest::DialogDriver& dd) {
        ASSERT_EQ(SendDlgItemMessageW(dd.dlg(), IDC_SIL_DAMPERS, LB_GETCOUNT, 0, 0), 15);
        // Row -1 addresses the whole list at once, which works in a multiple-selection list box.
        SendDlgItemMessageW(dd.dlg(), IDC_SIL_DAMPERS, LB_SETSEL, TRUE, -1);
        dd.ok();
        refused = dd.open() && dd.focus() == GetDlgItem(dd.dlg(), IDC_SIL_DAMPERS);
        // Fourteen IDs of 20 characters and 13 separators: 280 + 13 = 293.
        SendDlgItemMessageW(dd.dlg(), IDC_SIL_DAMPERS, LB_SETSEL, FALSE, 14); // 293 characters
        dd.ok();
        fitsAfterwards = !dd.open();
    });
    ASSERT_EQ(silencer_dlg(nullptr, &s, -1, nullptr), 0);
    EXPECT_TRUE(refused);
    EXPECT_TRUE(fitsAfterwards);
    EXPECT_EQ(std::strlen(s.dampers), 293u);
    // The first 21 characters are one full ID and its separator, so the IDs were stored
    // unshortened.
    EXPECT_EQ(std::string(s.dampers).substr(0, 21), "DAMPER_LONG_IDS_X_00|");
}

namespace {

// Dampers the catalogue names by kind alone: one with a long id, one kept
// from the user group and the application, beside products of other kinds.
class DamperKinds : public duvtest::OwnCatalogue {
protected:
    void SetUp() override
    {
        // Each product that must stay out misses one condition: FAN has another kind number,
        // NOKIND has the word "Damper" but no 1128, and DAMPERDEF has 1128 = 5 but stands in a P
        // section, not a C section. HIDDEN meets the conditions and is expected despite its two
        // extra values.
        ASSERT_TRUE(open("[C DAMPER_WITH_AN_ID_OF_29_CHARS]\n1512 = \"Damper\"\n1128 = 5\n\n"
                         "[C FAN]\n1512 = \"Fan\"\n1128 = 3\n\n"
                         "[C HIDDEN]\n1512 = \"Damper\"\n1128 = 5\n1505 = \"OTHER\"\n1509 = \"X\"\n\n"
                         "[C NOKIND]\n1512 = \"Damper\"\n\n"
                         "[P DAMPERDEF]\n1128 = 5\n\n"));
    }
};

} // namespace

TEST_F(DamperKinds, EveryProductOfKindFiveIsOfferedByItsWholeId)
{
    gwszarray ids;
    // The caller prepares the array and releases it; the function in between just fills it.
    gwptrarray_init(&ids);
    ASSERT_EQ(silencer_damper_ids(&ids), 0);
    std::vector<std::wstring> offered;
    // Copied into strings of the test's own, because the array's texts are gone after the release
    // below.
    for (int32_t i = 0; i < ids.count; ++i)
        offered.push_back(static_cast<const wchar_t* const*>(ids.items)[i]);
    gwszarray_release(&ids);
    EXPECT_EQ(offered, (std::vector<std::wstring>{L"DAMPER_WITH_AN_ID_OF_29_CHARS", L"HIDDEN"}));
}

// The lower-case ID matches "XYZ" in the array, so the picture shows the dialog with a silencer
// already chosen and not with " -".
TEST_F(SilencerDialogs, FieldPicture)
{
    TwoSilencers two;
    qpsi_silencertype s = makeSilencer(L"xyz", 1, 1);
    dsgdlgtest::DialogDriver d;
    d.then([](dsgdlgtest::DialogDriver& dd) {
        expectPicture(dd.dlg(), L"design/tests/data/silencer_field_dialog.png");
        dd.cancel();
    });
    EXPECT_EQ(silencer_field_dlg(nullptr, L"Silencer", &two.array, &s), -1);
}
