/*
 * Runs the dialog in which the user picks product range, language and unit system, and puts the
 * choice into effect. The profile list comes from the language database and loses the profiles
 * that allow no language of LanguageSet; the dialog then edits a private DialogState, so
 * cancelling leaves the settings record and the registry as they were. Only OK leads to apply,
 * which switches the language first and stores the rest once that has worked. The language combo
 * is filled and read back by position, so both sides must build their list with allowed_languages.
 */
#include "app_profile.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app_dialogs.h"
#include "app_language.h"
#include "app_layout.h"
#include "app_mainwnd.h"
#include "app_provisional.h"
#include "app_settings.h"
#include "app_statusbar.h"
#include "database/cvelda.h"
#include "env/qa_appenv.h"
#include "language/qlg_database.h"
#include "language/qlg_texts.h"
#include "psel_catalog.h"
#include "psel_search.h"

namespace app_profile_detail {

// Bounds the walk over the record ids: starting at 5701, the last id tried is 6200.
const int kMaxProfiles = 500;

// Null counts as an empty list and empty items are dropped, so ",A,,B" gives A and B. Blanks are
// kept, and an item longer than itemMax is cut, which lets callers fit items to their fixed
// fields.
std::vector<std::string> split_list(const char* list, size_t itemMax)
{
    std::vector<std::string> items;
    std::string item;
    for (const char* p = list ? list : "";; ++p) {
        // The terminator is handled like a comma, so that the last item is stored before the loop
        // ends.
        if (*p == ',' || *p == '\0') {
            if (!item.empty())
                items.push_back(item.substr(0, itemMax));
            item.clear();
            if (*p == '\0')
                break;
        } else {
            item += *p;
        }
    }
    return items;
}

// Compares without regard to case and returns a pointer into the array's own items, or null; it
// must not be used after the array has changed.
const app_profiletype* find_profile(const gwarray* profiles, const char* code)
{
    const auto* items = static_cast<const app_profiletype*>(profiles->items);
    for (int32_t i = 0; i < profiles->count; ++i)
        if (_stricmp(items[i].code, code) == 0)
            return &items[i];
    return nullptr;
}

bool allows(const app_profiletype& profile, const std::string& language)
{
    // An empty list means no restriction. A profile whose language field could not be read
    // therefore allows every language.
    if (profile.languages[0] == '\0')
        return true;
    for (const std::string& entry : split_list(profile.languages, 200))
        if (_stricmp(entry.c_str(), language.c_str()) == 0)
            return true;
    return false;
}

// Keeps the order of LanguageSet, not that of the profile. With the set "SUOMI,SVENSKA,NORSK" and
// a profile listing "NORSK,SUOMI" the result is SUOMI, NORSK. Entries are cut to 60 characters,
// which fit the 61-byte language field with its terminator.
std::vector<std::string> allowed_languages(const app_profiletype& profile, const char* languageSet)
{
    std::vector<std::string> allowed;
    for (const std::string& entry : split_list(languageSet, 60))
        if (allows(profile, entry))
            allowed.push_back(entry);
    return allowed;
}

// The choice while the dialog is open. The profile list is borrowed from app_profile_dialog, which
// keeps it alive until the modal dialog has returned.
struct DialogState {
    gwarray* profiles;
    char productprofile[61];
    char unitsystem[61];
    char languageset[257];
    char language[61];
};

// Combo positions serve as indices into the profile array, here and in profile_proc, so entries
// must stay in array order.
void fill_profiles(HWND dlg, DialogState& st)
{
    const auto* items = static_cast<const app_profiletype*>(st.profiles->items);
    int selected = -1;
    for (int32_t i = 0; i < st.profiles->count; ++i) {
        SendDlgItemMessageW(dlg, 110, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(items[i].name));
        if (selected < 0 && _stricmp(items[i].code, st.productprofile) == 0)
            selected = i;
    }
    // A stored code that is no longer offered is replaced by the first profile, also in the state,
    // so that OK applies the profile that is shown. With an empty list the index stays -1, which
    // selects nothing.
    if (selected < 0 && st.profiles->count > 0) {
        selected = 0;
        std::snprintf(st.productprofile, sizeof st.productprofile, "%s", items[0].code);
    }
    SendDlgItemMessageW(dlg, 110, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    // Must come after the profile code is settled, since the languages offered depend on it.
    app_fill_language_combo(dlg, st.profiles, st.languageset, st.productprofile, 0, st.language,
                            sizeof st.language);
}

void fill_units(HWND dlg, const DialogState& st)
{
    std::vector<std::string> units = split_list(app_settings().unitsset, 128);
    if (units.size() > 100)
        units.resize(100);
    int selected = -1;
    for (size_t i = 0; i < units.size(); ++i) {
        SendDlgItemMessageA(dlg, 101, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(units[i].c_str()));
        // The stored text only has to be the beginning of an entry: "NORDIC" would select "NORDIC
        // (l/s)". An empty stored text is ruled out first, because comparing zero characters
        // matches anything.
        if (selected < 0 && st.unitsystem[0] && _strnicmp(units[i].c_str(), st.unitsystem, std::strlen(st.unitsystem)) == 0)
            selected = static_cast<int>(i);
    }
    SendDlgItemMessageA(dlg, 101, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

// The state arrives as lp of WM_INITDIALOG and is kept in DWLP_USER, from where later messages
// fetch it. The dialog ends with 1 for OK and 2 for cancel.
INT_PTR CALLBACK profile_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* st = reinterpret_cast<DialogState*>(GetWindowLongPtrW(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        st = reinterpret_cast<DialogState*>(lp);
        SetWindowLongPtrW(dlg, DWLP_USER, lp);
        app_dlg_caption(dlg, 1902, "Profile and language settings");
        app_dlg_item_text(dlg, 31, 1914, "GENERAL");
        app_dlg_item_text(dlg, 91, 1910, "Product range:");
        app_dlg_item_text(dlg, 92, 1912, "Language:");
        app_dlg_item_text(dlg, 32, 1904, "UNIT SYSTEM");
        app_dlg_item_text(dlg, 1, 2001, "OK");
        app_dlg_item_text(dlg, 2, 2002, "Cancel");
        fill_profiles(dlg, *st);
        fill_units(dlg, *st);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wp) == 110 && HIWORD(wp) == CBN_SELCHANGE) {
            const LRESULT i = SendDlgItemMessageW(dlg, 110, CB_GETCURSEL, 0, 0);
            if (i >= 0 && i < st->profiles->count) {
                const auto* items = static_cast<const app_profiletype*>(st->profiles->items);
                std::snprintf(st->productprofile, sizeof st->productprofile, "%s", items[i].code);
                // The language goes in as the wish and comes back as the selection: one that the
                // new profile does not allow is replaced by the first allowed one. This has to be
                // done here, because setting the combo's selection by message sends no
                // CBN_SELCHANGE.
                app_fill_language_combo(dlg, st->profiles, st->languageset, st->productprofile, 0, st->language,
                                        sizeof st->language);
            }
            return TRUE;
        }
        if (LOWORD(wp) == 111 && HIWORD(wp) == CBN_SELCHANGE) {
            // The list shows the languages' own names; the choice is its entry of LanguageSet.
            const LRESULT i = SendDlgItemMessageW(dlg, 111, CB_GETCURSEL, 0, 0);
            const app_profiletype* profile = find_profile(st->profiles, st->productprofile);
            if (profile && i >= 0) {
                // Rebuilds the list the combo was filled from, so that position i names the same
                // language.
                const std::vector<std::string> allowed = allowed_languages(*profile, st->languageset);
                if (static_cast<size_t>(i) < allowed.size())
                    std::snprintf(st->language, sizeof st->language, "%s", allowed[static_cast<size_t>(i)].c_str());
            }
            return TRUE;
        }
        if (LOWORD(wp) == IDOK) {
            const LRESULT i = SendDlgItemMessageA(dlg, 101, LB_GETCURSEL, 0, 0);
            // The unit system is read only now, not at each selection. LB_GETTEXT takes no buffer
            // size, so the length is checked first: 60 characters and the terminator just fit.
            // With no selection or a longer entry the earlier unit system stays.
            if (i >= 0 && SendDlgItemMessageA(dlg, 101, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0) < 61)
                SendDlgItemMessageA(dlg, 101, LB_GETTEXT, static_cast<WPARAM>(i),
                                    reinterpret_cast<LPARAM>(st->unitsystem));
            EndDialog(dlg, 1);
            return TRUE;
        }
        if (LOWORD(wp) == IDCANCEL) {
            EndDialog(dlg, 2);
            return TRUE;
        }
        break;
    default:
        break;
    }
    return FALSE;
}

// Applies the dialog's choice: 0, or -1 with the previous language back.
int apply(HWND owner, const DialogState& st)
{
    app_settingstype& s = app_settings();
    // A copy, since the next line overwrites the field it comes from.
    const std::string previous = s.language;
    app_copy_text(s.language, APP_NAME_SIZE, st.language);
    // The language database is closed completely before the switch, so that nothing of the old
    // language stays open.
    qlg_closeDOStotally();
    if (app_set_language() != 0) {
        app_copy_text(s.language, APP_NAME_SIZE, previous.c_str());
        app_set_language();
        return -1;
    }
    // Reached only after the switch has worked; a failed one leaves registry, profile and units
    // untouched.
    app_reg_set("userProfile", "language", s.language);
    if (owner)
        DrawMenuBar(owner);
    // The status bar's message was written in the language left behind.
    app_statusbar_message_clear();
    app_copy_text(s.productprofile, APP_NAME_SIZE, st.productprofile);
    app_reg_set("userProfile", "productProfile", s.productprofile);
    app_copy_text(s.units, APP_NAME_SIZE, st.unitsystem);
    app_reg_set("userProfile", "unitSystem", s.units);
    qa_ini_modified();
    app_tab_state().reqtab = 0;
    app_tab_state().reqsidetab = 0;
    if (owner)
        app_view_switch(owner);
    // The tree and list belong to the old profile and language.
    psel_catalog_read_groups();
    psel_catalog_read_tolvix_groups();
    psel_list_clear(1);
    return 0;
}

} // namespace app_profile_detail

int app_read_profiles(int32_t first, gwarray* profiles, int names)
{
    gwarray_reset(profiles);
    const int16_t handle = qlg_openDOS();
    if (handle < 0)
        return -1;
    {
        // The block ends the life of db before qlg_closeDOS is called, so the reader never
        // outlives the database it was given.
        CVelda db(handle);
        for (int32_t id = first; id < first + app_profile_detail::kMaxProfiles; ++id) {
            app_profiletype item = {};
            item.id = id;
            // The ids are taken as one unbroken run: a gap ends the list even if later ids have
            // records.
            if (!db.fetchEqualRec("S", static_cast<unsigned long>(id)) ||
                !db.getSz(1501, item.code, sizeof item.code) || item.code[0] == '\0')
                break;
            if (!db.getSz(1500, item.languages, sizeof item.languages))
                item.languages[0] = '\0';
            gwarray_append(profiles, &item);
        }
    }
    qlg_closeDOS();
    // Without names the name fields stay empty, as the items start zeroed.
    if (!names)
        return 0;
    // Names missing in the current language come in English.
    auto* items = static_cast<app_profiletype*>(profiles->items);
    for (int32_t i = 0; i < profiles->count; ++i) {
        qlg_copy_wsz(items[i].name, items[i].id, sizeof items[i].name);
        if (items[i].name[0] == L'\0')
            qlg_copy_saplng_wsz(items[i].name, items[i].id, sizeof items[i].name, "E");
    }
    return 0;
}

int app_fill_language_combo(HWND dialog, const gwarray* profiles, const char* languageSet, const char* code,
                            int test, char* language, int32_t size)
{
    namespace d = app_profile_detail;
    const app_profiletype* profile = d::find_profile(profiles, code ? code : "");
    if (!profile)
        return -1;
    // The combo is emptied before the languages are checked, so a profile without any leaves it
    // empty instead of showing those of the profile before. The language text is then left
    // unchanged.
    if (!test)
        SendDlgItemMessageW(dialog, 111, CB_RESETCONTENT, 0, 0);
    const std::vector<std::string> allowed = d::allowed_languages(*profile, languageSet);
    if (allowed.empty())
        return -1;
    // A test sends no messages and writes nothing, which is why app_profile_dialog can pass a null
    // dialog and a null language.
    if (test)
        return 0;
    int selected = 0;
    for (size_t i = 0; i < allowed.size(); ++i) {
        const std::wstring shown = app_language_display_name(allowed[i].c_str());
        SendDlgItemMessageW(dialog, 111, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
        if (selected == 0 && language && language[0] &&
            _strnicmp(allowed[i].c_str(), language, std::strlen(language)) == 0)
            selected = static_cast<int>(i);
    }
    SendDlgItemMessageA(dialog, 111, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    if (language && size > 0)
        std::snprintf(language, static_cast<size_t>(size), "%s", allowed[static_cast<size_t>(selected)].c_str());
    return 0;
}

int app_profile_dialog(HWND owner)
{
    namespace d = app_profile_detail;
    const app_settingstype& s = app_settings();
    gwarray profiles;
    gwarray_init(&profiles, sizeof(app_profiletype));
    d::DialogState st = {};
    st.profiles = &profiles;
    app_reg_get("userProfile", "productProfile", st.productprofile, sizeof st.productprofile);
    app_reg_get("userProfile", "unitSystem", st.unitsystem, sizeof st.unitsystem);
    std::snprintf(st.languageset, sizeof st.languageset, "%s", s.languageset);
    std::snprintf(st.language, sizeof st.language, "%s", s.language);
    app_read_profiles(5701, &profiles, 1);
    // Goes from the last index down, so that a deletion does not shift the profiles still to be
    // checked.
    for (int32_t i = profiles.count - 1; i >= 0; --i) {
        const auto& item = static_cast<const app_profiletype*>(profiles.items)[i];
        if (app_fill_language_combo(nullptr, &profiles, st.languageset, item.code, 1, nullptr, 0) != 0)
            gwarray_delete(&profiles, i);
    }
    const INT_PTR answer = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(113), owner, d::profile_proc,
                                           reinterpret_cast<LPARAM>(&st));
    // DialogBoxParamW gives -1 when the dialog cannot be created; that counts as cancelled, like
    // the 2.
    const int rc = answer == 1 ? d::apply(owner, st) : -1;
    gwarray_release(&profiles);
    return rc;
}
