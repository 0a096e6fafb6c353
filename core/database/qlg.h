// Language texts: user-interface texts by number and language from a
// language database, written into dialog items, menus and window titles.
#pragma once

#include <windows.h>

#include "base/kestrum_api.h"
#include "base/wsz.h"
#include "database/cvelda.h"

// Sets the folder of the language files for the whole process; a longer
// folder is cut to 299 characters, null clears it.
KESTRUM_CAPI void Qlg_setBinFolder(const wchar_t* folder);

// The texts of one language database. Each text is a record of class "A0"
// whose numeric object ID is the text id; each language (1501 to 1599) is a
// text attribute of it. A text missing in the active language is taken from
// the fallback language 1512.
class KESTRUM_API CQlg {
public:
    // A dialog item and the text it receives.
    struct idPairType {
        int itemId;
        long textId;
    };

    CQlg();
    // A new object without a database; nothing is taken from the other one.
    CQlg(const CQlg& other);
    ~CQlg();
    // Changes nothing.
    CQlg& operator=(const CQlg& other);

    // Opens the dictionary and data file (names without a backslash are taken
    // from the folder of Qlg_setBinFolder); both must exist. False, and not ok, otherwise.
    bool init(const wchar_t* dictionaryFile, const wchar_t* dataFile);
    bool ok() const { return ok_; }
    CVelda& qb() { return qb_; }

    // Holds the data file open for reading until the matching closeDiskfile; nests.
    bool openDiskfile();
    void closeDiskfile();

    short activeLanguageId() const { return activeLanguage_; }
    // False (language unchanged) for an id outside 1501 to 1599.
    bool setActiveLanguage(short languageId);
    // The language whose name in record 0 equals name (letters A to Z without case).
    bool setActiveLanguage(const char* name);

    // Makes the record of the text the database's current record.
    bool fetchTextObject(long textId);
    // The current record's text in one language; false when absent or empty.
    bool getCurrentTextInLng(short languageId, CWsz& out);

    // The text in the active language, else in the fallback language; false when missing.
    bool getText(long textId, CWsz& out);
    // The same, or defaultText with false when the id is 0 or the text is missing.
    bool getText(long textId, CWsz& out, const wchar_t* defaultText);
    // Into a buffer of size characters, cut and terminated.
    bool getText(long textId, wchar_t* out, int size);
    bool getText(long textId, wchar_t* out, int size, const wchar_t* defaultText);

    // The text split at "|" into a prompt and a second part (see qlg_split_prompt).
    bool getPrompt(long textId, CWsz& first, CWsz& second);
    bool getPrompt(long textId, CWsz& first, CWsz& second, const wchar_t* defaultText);
    // Fixed buffers of at least 199 and 99 characters: at most 197 and 97 are filled.
    bool getPrompt(long textId, wchar_t* first, wchar_t* second);
    bool getPrompt(long textId, wchar_t* first, wchar_t* second, const wchar_t* defaultText);

    // The setters return true when the text was found; a missing text changes nothing
    // (setWndHeader then shows the prefix alone).
    bool setDlgItemText(HWND dialog, int itemId, long textId);
    // n items within one stretch of quick read mode; true when every text was found.
    bool setDlgItemTexts(HWND dialog, idPairType* pairs, int n);
    bool setMenuItemText(HMENU menu, int commandId, long textId);
    bool setSubMenuText(HMENU menu, int position, long textId);
    bool setSubSubMenuText(HMENU menu, int position, int subPosition, long textId);
    bool setWndHeader(HWND window, const wchar_t* prefix, long textId);

private:
    bool ok_ = false;
    short openCount_ = 0;
    short activeLanguage_;
    short fallbackLanguage_;
    CVelda qb_;
};
