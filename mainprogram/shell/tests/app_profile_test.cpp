// The product profiles of the sample language database and the profile and
// language dialog 113, answered by the modal-UI harness.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "app_language.h"
#include "app_profile.h"
#include "app_provisional.h"
#include "app_settings.h"
#include "app_startup.h"
#include "language/qlg_database.h"
#include "language/qlg_texts.h"
#include "modal_ui_harness.h"
#include "groups/qpcg_group.h"
#include "psel_catalog.h"
#include "shell_test_support.h"
#include "window_image.h"

namespace {

// Each case starts from a cleared registry branch, a freshly initialised program and the sample
// language database, with the product texts in the starting language. The cases switch languages,
// folders and profiles in the one process-wide settings record, so what a case changes has to be
// put back before the next one.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        shelltest::clearProgramBranch();
        char shared[APP_PATH_SIZE];
        ASSERT_EQ(app_init(GetModuleHandleW(nullptr), "", shared), 0);
        char ddq[MAX_PATH], qlg[MAX_PATH];
        ASSERT_EQ(app_findfile("TAVQLG.DDQ", ddq, sizeof ddq), 0);
        ASSERT_EQ(app_findfile("TAVQLG.QLG", qlg, sizeof qlg), 0);
        ASSERT_EQ(qlg_init(ddq, qlg), 0);
        ASSERT_EQ(app_set_language(), 0);
        // The element size given here is what at() relies on when it casts the items to
        // app_profiletype.
        gwarray_init(&profiles_, sizeof(app_profiletype));
    }
    void TearDown() override
    {
        gwarray_release(&profiles_);
        // The language goes back to ENGLISH_BR while the database is still open, because a case
        // may have ended in SUOMI.
        app_copy_text(app_settings().language, APP_NAME_SIZE, "ENGLISH_BR");
        app_set_language();
        app_release();
        qlg_release();
        // app_init fails when the class name TAVDESIGN is already registered, so without this the
        // next case's SetUp would stop at its first assertion.
        UnregisterClassW(L"TAVDESIGN", GetModuleHandleW(nullptr));
        app_provisional_reset();
        shelltest::clearProgramBranch();
    }
    // There is no range check: a case asserts profiles_.count before it asks for an entry.
    const app_profiletype& at(int i) const { return static_cast<const app_profiletype*>(profiles_.items)[i]; }
    gwarray profiles_;
};

// Reads the entries in list order, so an index in the result is also the index to give
// selectCombo. An entry has to fit 200 characters with its terminator. A dialog without the
// control answers the count with 0 and gives an empty list.
std::vector<std::wstring> comboItems(HWND dlg, int id)
{
    std::vector<std::wstring> items;
    const LRESULT n = SendDlgItemMessageW(dlg, id, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        wchar_t text[200] = L"";
        SendDlgItemMessageW(dlg, id, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        items.push_back(text);
    }
    return items;
}

void selectCombo(HWND dlg, int id, int index)
{
    SendDlgItemMessageW(dlg, id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    // CB_SETCURSEL sends no notification to the parent. The CBN_SELCHANGE a user's choice would
    // cause is therefore sent by hand, so that the dialog reacts to the new entry.
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(dlg, id)));
}

} // namespace

TEST_F(ProfileTest, ProfilesWithTheirNamesInTheLanguage)
{
    ASSERT_EQ(app_read_profiles(5701, &profiles_, 1), 0);
    ASSERT_EQ(profiles_.count, 2);
    EXPECT_EQ(at(0).id, 5701);
    EXPECT_STREQ(at(0).code, "0");
    EXPECT_STREQ(at(0).languages, "");
    EXPECT_STREQ(at(0).name, L"All products");
    EXPECT_STREQ(at(1).code, "BEAMS");
    EXPECT_STREQ(at(1).languages, "ENGLISH_BR,SUOMI");
    EXPECT_STREQ(at(1).name, L"Beams and panels");

    app_copy_text(app_settings().language, APP_NAME_SIZE, "SUOMI");
    ASSERT_EQ(app_set_language(), 0);
    // The second read replaces the first one's entries instead of adding to them: the count stays
    // 2, and only the names change with the language.
    ASSERT_EQ(app_read_profiles(5701, &profiles_, 1), 0);
    ASSERT_EQ(profiles_.count, 2);
    EXPECT_STREQ(at(0).name, L"Kaikki tuotteet");
    EXPECT_STREQ(at(1).name, L"Palkit ja paneelit");

    // Without the database the list is empty ("Language file not initialized!").
    qlg_release();
    {
        // Three answers are held ready, but the number of message boxes is not checked. What
        // counts is the -1 and that the two entries of the earlier read are gone.
        tavtest::ModalUiHarness harness({IDOK, IDOK, IDOK});
        EXPECT_EQ(app_read_profiles(5701, &profiles_, 1), -1);
        EXPECT_EQ(profiles_.count, 0);
    }
    // TearDown sets the language again and releases the database, so it is opened once more here.
    char ddq[MAX_PATH], qlg[MAX_PATH];
    app_findfile("TAVQLG.DDQ", ddq, sizeof ddq);
    app_findfile("TAVQLG.QLG", qlg, sizeof qlg);
    ASSERT_EQ(qlg_init(ddq, qlg), 0);
}

TEST_F(ProfileTest, AllowedLanguagesTable)
{
    ASSERT_EQ(app_read_profiles(5701, &profiles_, 0), 0);
    // With a null dialog only the result is of interest: 0 when the profile can be used with the
    // language set, -1 when not. BEAMS allows ENGLISH_BR and SUOMI, so the set DEUTSCH shares
    // nothing with it and gives -1. Profile "0" has an empty list, which admits any language, yet
    // an empty set still gives -1. The code is matched without regard to case ("beams"), and an
    // unknown code such as NOPE gives -1.
    const struct {
        const char* set;
        const char* code;
        int result;
    } cases[] = {
        {"ENGLISH_BR,SUOMI", "0", 0}, {"ENGLISH_BR,SUOMI", "beams", 0}, {"DEUTSCH", "0", 0},
        {"DEUTSCH", "BEAMS", -1},     {"", "0", -1},                    {"ENGLISH_BR", "NOPE", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app_fill_language_combo(nullptr, &profiles_, c.set, c.code, 1, nullptr, 0), c.result)
            << c.set << " " << c.code;
}

TEST_F(ProfileTest, DialogAppliesProfileLanguageAndUnitSystem)
{
    app_settingstype& s = app_settings();
    app_copy_text(s.languageset, APP_LIST_SIZE, "ENGLISH_BR,SUOMI");
    app_copy_text(s.unitsset, APP_LIST_SIZE, "SI,EURO,US");
    // The stored unit system is only the beginning of an entry: "EUR" has to select EURO, index 1
    // of SI, EURO, US.
    shelltest::setRegistryValues("userProfile", {{"productProfile", "BEAMS"}, {"unitSystem", "EUR"}});
    tavtest::ModalUiHarness harness({IDOK});
    std::vector<std::wstring> names, languages;
    LRESULT profile = -1, unit = -1;
    tavtest::Image image;
    // Runs while the dialog is open. The lists, selections and picture are taken before anything
    // is changed, so they show the dialog as it was first filled from the settings and the
    // registry.
    harness.setOnShow([&](HWND dlg) {
        names = comboItems(dlg, 110);
        profile = SendDlgItemMessageW(dlg, 110, CB_GETCURSEL, 0, 0);
        unit = SendDlgItemMessageW(dlg, 101, LB_GETCURSEL, 0, 0);
        languages = comboItems(dlg, 111);
        image = tavtest::captureClient(dlg);
        selectCombo(dlg, 111, 1);
        // Entry 2 is US. LB_SETCURSEL notifies nobody, so the dialog can store US only by asking
        // the list box for its selection itself.
        SendDlgItemMessageW(dlg, 101, LB_SETCURSEL, 2, 0);
    });
    EXPECT_EQ(app_profile_dialog(nullptr), 0);
    // The dialog was the only window shown, so the switch to SUOMI brought up no message.
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].caption, L"Arvela TAV Design - Profile and language settings");
    EXPECT_EQ(names, (std::vector<std::wstring>{L"All products", L"Beams and panels"}));
    EXPECT_EQ(profile, 1);
    EXPECT_EQ(unit, 1) << "the first entry beginning with the unit system";
    EXPECT_EQ(languages, (std::vector<std::wstring>{L"English", L"Suomi"})) << "each language by its own name";
    EXPECT_STREQ(s.language, "SUOMI");
    EXPECT_STREQ(s.units, "US");
    EXPECT_STREQ(s.productprofile, "BEAMS");
    auto stored = shelltest::regQuery("userProfile");
    EXPECT_EQ(stored["language"], "SUOMI");
    EXPECT_EQ(stored["unitSystem"], "US");
    EXPECT_EQ(stored["productProfile"], "BEAMS");
    ASSERT_FALSE(image.empty());
    EXPECT_EQ(tavtest::compareWithGolden(image, L"mainprogram/shell/tests/data/profile_dialog.png", 48, 0.02), "");
}

TEST_F(ProfileTest, HiddenProfilesAndAFailedLanguageSwitch)
{
    app_settingstype& s = app_settings();
    app_copy_text(s.languageset, APP_LIST_SIZE, "DEUTSCH");
    // The callback empties these three folders. They are kept here because the second dialog and
    // TearDown need the code-page files to be found again.
    const std::string program = s.programfolder, data = s.datafolder, offline = s.offlinefolder;
    // The dialog, then "Cannot find file" for the chosen language and again
    // for the previous one set back.
    const auto before = shelltest::regQuery("userProfile");
    // The first three answers belong to the first dialog and its two messages, and IDCANCEL is
    // left for the second dialog at the end.
    tavtest::ModalUiHarness harness({IDOK, IDOK, IDOK, IDCANCEL});
    std::vector<std::wstring> names, languages;
    harness.setOnShow([&](HWND dlg) {
        // The callback also runs for the message boxes and for the second dialog. Control 110
        // tells the dialog from a message box, and the filled names keep the second dialog from
        // losing the folders again.
        if (names.empty() && GetDlgItem(dlg, 110)) {
            names = comboItems(dlg, 110);
            languages = comboItems(dlg, 111);
            // The code-page files go missing while the dialog is open.
            s.programfolder[0] = s.datafolder[0] = s.offlinefolder[0] = '\0';
        }
    });
    EXPECT_EQ(app_profile_dialog(nullptr), -1) << "the language's code-page file is missing";
    app_copy_text(s.programfolder, APP_PROGRAM_FOLDER_SIZE, program.c_str());
    app_copy_text(s.datafolder, APP_PATH_SIZE, data.c_str());
    app_copy_text(s.offlinefolder, APP_PATH_SIZE, offline.c_str());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"All products"})) << "BEAMS allows no language of the set";
    EXPECT_EQ(languages, (std::vector<std::wstring>{L"DEUTSCH"}));  // no text names it
    EXPECT_STREQ(s.language, "ENGLISH_BR");
    EXPECT_EQ(shelltest::regQuery("userProfile"), before) << "nothing of the dialog is stored";
    ASSERT_EQ(harness.seen().size(), 3u);
    // Entry 0 is the dialog itself, so entry 1 is the first message after OK.
    EXPECT_EQ(harness.seen()[1].text, L"Cannot find file\r\nTAVQCQ.DDQ");
    EXPECT_EQ(app_profile_dialog(nullptr), -1) << "cancelled";
}

// The tree belongs to a profile and a language: after OK the catalogue's
// groups are read again for the new ones, and a failed switch leaves them.
TEST_F(ProfileTest, TheCatalogueGroupsFollowTheNewProfile)
{
    app_settingstype& s = app_settings();
    app_copy_text(s.languageset, APP_LIST_SIZE, "ENGLISH_BR,SUOMI");
    app_copy_text(s.unitsset, APP_LIST_SIZE, "SI");
    // A profile the sample beam's user groups do not name hides it.
    app_copy_text(s.productprofile, APP_NAME_SIZE, "NONE");
    shelltest::setRegistryValues("userProfile", {{"productProfile", "NONE"}});
    // The profile is NONE before the catalogue is opened and the language set, so the first count
    // below is made under a profile that hides the beam.
    ASSERT_EQ(psel_catalog_open(), 0);
    ASSERT_EQ(app_set_language(), 0);
    // The reference is held across both dialogs, so a later listed() counts the groups as they are
    // loaded at that moment.
    const psel_catalogtype& c = psel_catalog();
    // The groups' product lists are what a profile filters.
    const auto listed = [&c] {
        // A product listed in two groups counts twice. That does no harm, as the sums are only
        // compared with one another.
        int32_t n = 0;
        for (int32_t i = 0; i < c.groups.count; ++i)
            n += static_cast<const qpcgtype*>(c.groups.items)[i].products.count;
        return n;
    };
    const int32_t hiddenBeam = listed();
    // The count must not be zero here: NONE is to hide the beam but leave other products,
    // otherwise the later comparison would say little about filtering.
    ASSERT_GT(hiddenBeam, 0);

    // No profile of the list matches: the dialog offers the first, "0".
    tavtest::ModalUiHarness harness({IDOK});
    EXPECT_EQ(app_profile_dialog(nullptr), 0);
    EXPECT_STREQ(s.productprofile, "0");
    const int32_t allProducts = listed();
    EXPECT_GT(allProducts, hiddenBeam) << "the beam's groups list it under \"All products\"";
    EXPECT_GT(c.tolvixgroups.count, 0);

    // A language whose code-page files are missing changes nothing.
    const std::string program = s.programfolder, data = s.datafolder, offline = s.offlinefolder;
    tavtest::ModalUiHarness failing({IDOK, IDOK, IDOK});
    failing.setOnShow([&](HWND dlg) {
        if (GetDlgItem(dlg, 110)) {
            // BEAMS is chosen first and the folders are emptied after it, so the failure comes
            // once OK applies a profile that differs from the current "0". If the profile were
            // stored before the language switch succeeded, the checks below would find BEAMS.
            selectCombo(dlg, 110, 1);
            s.programfolder[0] = s.datafolder[0] = s.offlinefolder[0] = '\0';
        }
    });
    EXPECT_EQ(app_profile_dialog(nullptr), -1);
    app_copy_text(s.programfolder, APP_PROGRAM_FOLDER_SIZE, program.c_str());
    app_copy_text(s.datafolder, APP_PATH_SIZE, data.c_str());
    app_copy_text(s.offlinefolder, APP_PATH_SIZE, offline.c_str());
    EXPECT_STREQ(s.productprofile, "0");
    EXPECT_EQ(listed(), allProducts);
    // Closed while the language database is still open, since TearDown releases that afterwards.
    psel_catalog_close();
}
