// CQlg: opening a language database, choosing the language, and reading
// texts and prompts with the fallback language.
#include "database/qlg.h"

#include <wchar.h>

#include "database/qb_open.h"
#include "database/qlg_names.h"

namespace {

// Text lookup runs through the getText that fills a CWsz: it makes the text's record current in
// qb_, then reads the active and, failing that, the fallback language from it. The other getText
// and getPrompt overloads add cutting, splitting at the bar or a default text on top. They all
// share one current record, so each lookup moves it. init must have succeeded before openDiskfile
// can return true.
const char kTextClass[] = "A0";
// Longest language name read from record 0, in bytes.
constexpr int kMaxLanguageName = 299;
// Characters the fixed prompt buffers receive, and where they are terminated.
constexpr int kFirstPromptChars = 197;
constexpr int kSecondPromptChars = 97;

// At most max characters of text into out, terminated.
void copyCut(wchar_t* out, const wchar_t* text, int length, int max)
{
    // out needs room for max + 1 characters: a text of 5 with max 3 gives 3 characters and the end
    // at out[3].
    int n = length < max ? length : max;
    wmemcpy(out, text, static_cast<size_t>(n));
    out[n] = 0;
}

void splitInto(const wchar_t* text, CWsz& first, CWsz& second)
{
    // The parts point into text and have no terminator of their own, hence the lengths; text must
    // stay alive until both copies are done.
    QlgPromptParts parts = qlg_split_prompt(text);
    first.ncpy(parts.first, parts.firstLength);
    second.ncpy(parts.second, parts.secondLength);
}

void splitInto(const wchar_t* text, wchar_t* first, wchar_t* second)
{
    QlgPromptParts parts = qlg_split_prompt(text);
    copyCut(first, parts.first, parts.firstLength, kFirstPromptChars);
    copyCut(second, parts.second, parts.secondLength, kSecondPromptChars);
    // This writes index 198, and the next line index 98, which is why the buffers must hold 199
    // and 99 characters even for short texts.
    first[kFirstPromptChars + 1] = 0;
    second[kSecondPromptChars + 1] = 0;
}

} // namespace

CQlg::CQlg() : activeLanguage_(QLG_DEFAULT_LANGUAGE), fallbackLanguage_(QLG_DEFAULT_LANGUAGE) {}

// A language chosen in the source is not carried over either: the copy starts with 1512.
CQlg::CQlg(const CQlg&) : CQlg() {}

CQlg::~CQlg()
{
    qb_.closeDatabase();
}

CQlg& CQlg::operator=(const CQlg&)
{
    return *this;
}

// Opening leaves the languages and the open count as they are.
bool CQlg::init(const wchar_t* dictionaryFile, const wchar_t* dataFile)
{
    // The old database goes first, so a failed init leaves the object without one instead of with
    // the previous one.
    qb_.closeDatabase();
    ok_ = false;
    wchar_t dictionary[MAX_PATH + QLG_MAX_FOLDER];
    wchar_t data[MAX_PATH + QLG_MAX_FOLDER];
    if (!qlg_file_path(dictionaryFile, dictionary, MAX_PATH + QLG_MAX_FOLDER) ||
        !qlg_file_path(dataFile, data, MAX_PATH + QLG_MAX_FOLDER) || !qb_file_exists(dictionary) ||
        !qb_file_exists(data))
        return false;
    ok_ = qb_.openDatabase(dictionary, data, false);
    return ok_;
}

bool CQlg::openDiskfile()
{
    if (!ok_)
        return false;
    // A file that is already open, as in a nested call, is only counted. A failed lock leaves the
    // count as it was.
    if (!qb_.isFileOpen() && !qb_.lockForRead())
        return false;
    ++openCount_;
    return true;
}

void CQlg::closeDiskfile()
{
    // After two opens the first close only lowers the count to 1 and the second ends the lock. A
    // close at count 0 does nothing.
    if (openCount_ > 0 && --openCount_ == 0)
        qb_.endLock();
}

bool CQlg::setActiveLanguage(short languageId)
{
    // Only the range is checked, not whether the database has texts in that language; getText
    // covers such gaps with the fallback.
    if (!qlg_is_language(languageId))
        return false;
    activeLanguage_ = languageId;
    return true;
}

bool CQlg::setActiveLanguage(const char* name)
{
    // Moves the current record to record 0. The lowest id with a matching name wins, and without a
    // match the language stays.
    if (!fetchTextObject(0))
        return false;
    char stored[kMaxLanguageName + 1];
    for (short id = QLG_FIRST_LANGUAGE; id <= QLG_LAST_LANGUAGE; ++id) {
        // An absent language has no name, so an empty name matches nothing.
        if (qb_.getSz(id, stored, sizeof stored) && qlg_same_language_name(stored, name)) {
            activeLanguage_ = id;
            return true;
        }
    }
    return false;
}

bool CQlg::fetchTextObject(long textId)
{
    unsigned long objectId = static_cast<unsigned long>(textId);
    return qb_.fetchEqualRec(kTextClass, objectId);
}

bool CQlg::getCurrentTextInLng(short languageId, CWsz& out)
{
    // Reads whichever record is current, so a successful fetchTextObject has to come first.
    out.reset();
    return qb_.getWsz(languageId, out, -1) && out.len() > 0;
}

bool CQlg::getText(long textId, CWsz& out)
{
    out.reset();
    if (!fetchTextObject(textId))
        return false;
    if (qb_.getWsz(activeLanguage_, out, -1))
        return true;
    // Both languages are attributes of the record already fetched, so no second fetch is needed;
    // the comparison avoids reading the same attribute twice.
    return fallbackLanguage_ != activeLanguage_ && qb_.getWsz(fallbackLanguage_, out, -1);
}

bool CQlg::getText(long textId, CWsz& out, const wchar_t* defaultText)
{
    // Id 0 is not looked up because record 0 holds the language names, not a text.
    if (textId != 0 && getText(textId, out))
        return true;
    out.cpy(defaultText);
    return false;
}

bool CQlg::getText(long textId, wchar_t* out, int size)
{
    // Without room for the terminator out is not touched at all; otherwise a failure leaves it
    // empty.
    if (size < 1)
        return false;
    out[0] = 0;
    CWsz text;
    if (!getText(textId, text))
        return false;
    copyCut(out, text.wsz(), text.len(), size - 1);
    return true;
}

bool CQlg::getText(long textId, wchar_t* out, int size, const wchar_t* defaultText)
{
    if (textId != 0 && getText(textId, out, size))
        return true;
    // The size is tested again because getText also returns false for a size below 1. A null
    // default gives an empty string.
    if (size >= 1)
        copyCut(out, defaultText ? defaultText : L"", defaultText ? static_cast<int>(wcslen(defaultText)) : 0,
                size - 1);
    return false;
}

bool CQlg::getPrompt(long textId, CWsz& first, CWsz& second)
{
    first.reset();
    second.reset();
    CWsz text;
    if (!getText(textId, text))
        return false;
    splitInto(text.wsz(), first, second);
    return true;
}

bool CQlg::getPrompt(long textId, CWsz& first, CWsz& second, const wchar_t* defaultText)
{
    if (textId != 0 && getPrompt(textId, first, second))
        return true;
    // The default is split at the bar like a stored text, and null gives two empty parts.
    splitInto(defaultText, first, second);
    return false;
}

bool CQlg::getPrompt(long textId, wchar_t* first, wchar_t* second)
{
    CWsz text;
    bool found = getText(textId, text);
    // A missing text still fills both buffers, with empty strings.
    splitInto(found ? text.wsz() : L"", first, second);
    return found;
}

bool CQlg::getPrompt(long textId, wchar_t* first, wchar_t* second, const wchar_t* defaultText)
{
    if (textId != 0 && getPrompt(textId, first, second))
        return true;
    splitInto(defaultText, first, second);
    return false;
}
