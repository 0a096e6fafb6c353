/*
 * Looks up texts by number in the language database and copies them, cut to size, into the
 * caller's buffer. The public functions choose a language id, the current one or one from an SAP
 * letter, and pass it to the narrow or wide fetch, which reads the record inside a bracket of its
 * own. A caller that fetches many texts can hold an outer bracket so that the file stays open
 * between them. The _def forms fall back to the default when the text is missing or empty.
 */
#include "language/qlg_texts.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <cwchar>

#include "base/wsz.h"
#include "database/cvelda.h"
#include "env/qa_appenv.h"
#include "gwstr.h"
#include "language/qlg_database.h"

namespace qlg_texts_detail {

// Runs read on the current record of the text (record "S" keyed by number)
// inside a quick-read bracket; false when the database is closed or the
// record is missing.
template <typename Read>
bool with_record(const char* classId, int32_t number, Read read)
{
    // The database is tested before the bracket because qlg_openDOS shows a box when it is closed,
    // and a plain fetch has to stay silent.
    CVelda* db = qlg_database();
    if (!db || qlg_openDOS() < 0)
        return false;
    // The reader runs only after the record was found, and before the bracket closes. Keeping the
    // result in a variable lets the close follow on success and failure alike.
    const bool found = db->fetchEqualRec(classId, static_cast<unsigned long>(static_cast<uint32_t>(number))) &&
                       read(*db);
    qlg_closeDOS();
    return found;
}

// Number 0 stands for no text: it is never looked up (a find of key 0 can
// land on the language-name record).
bool fetch_narrow(char* buffer, int32_t number, int32_t size, uint16_t language)
{
    if (!buffer || size <= 0)
        return false;
    buffer[0] = '\0';
    if (number == 0)
        return false;
    const bool found = with_record("S", number, [&](CVelda& db) { return db.getSz(language, buffer, size); });
    // The terminator is set whatever the reader wrote, and a failed read is emptied again in case
    // part of a text was left behind.
    buffer[size - 1] = '\0';
    if (!found)
        buffer[0] = '\0';
    return found;
}

bool fetch_wide(wchar_t* buffer, int32_t number, int32_t size, uint16_t language)
{
    // The size is in bytes: 8 bytes hold 4 wide characters, so "Hello" is cut to "Hel" and the
    // terminator.
    const int32_t count = size / static_cast<int32_t>(sizeof(wchar_t));
    if (!buffer || count <= 0)
        return false;
    buffer[0] = L'\0';
    if (number == 0)
        return false;
    // Read whole, then cut: the engine refuses a wide text that does not fit.
    CWsz text;
    const bool found = with_record("S", number, [&](CVelda& db) { return db.getWsz(language, text, -1); });
    if (!found)
        return false;
    const int length = std::min(text.len(), count - 1);
    if (length > 0)
        std::wmemcpy(buffer, text.wsz(), static_cast<size_t>(length));
    buffer[length] = L'\0';
    return true;
}

void copy_default_wide(wchar_t* buffer, int32_t size, const char* defaultText)
{
    const int32_t count = size / static_cast<int32_t>(sizeof(wchar_t));
    if (!buffer || count <= 0)
        return;
    buffer[0] = L'\0';
    if (!defaultText || !*defaultText)
        return;
    // At most count - 1 bytes are converted. A byte gives no more than one wide character, so the
    // result fits with room for the terminator.
    const int length = static_cast<int>(strnlen(defaultText, static_cast<size_t>(count - 1)));
    const int converted = MultiByteToWideChar(CP_ACP, 0, defaultText, length, buffer, count - 1);
    // An explicit length makes the conversion leave out the terminator, so it is added here; a
    // failed conversion returns 0 and leaves the buffer empty.
    buffer[converted > 0 ? converted : 0] = L'\0';
}

} // namespace qlg_texts_detail

uint16_t qlg_set_language(const char* name)
{
    uint16_t& current = qlg_current_language();
    if (!qlg_database()) {
        qlg_openDOS(); // tells the user that the database is missing
        return current;
    }
    const char* wanted = name ? name : "";
    // The names are attributes of one record, each under its language's id. The search starts at
    // 1501, so a language below 1510 can be chosen although it is not listed. The first match ends
    // the search, and without one the current id stays.
    qlg_texts_detail::with_record("0", 0, [&](CVelda& db) {
        char stored[QLG_NAME_SIZE];
        for (int id = QLG_LANGUAGE_FIRST; id <= QLG_LANGUAGE_LAST; ++id) {
            stored[0] = '\0';
            if (db.getSz(static_cast<short>(id), stored, QLG_NAME_SIZE) && lstrcmpiA(stored, wanted) == 0) {
                current = static_cast<uint16_t>(id);
                return true;
            }
        }
        return true;
    });
    return current;
}

uint16_t qlg_get_language_id(void)
{
    return qlg_current_language();
}

void qlg_get_all_languages(gwszarray* array)
{
    if (!array)
        return;
    if (!qlg_database()) {
        qlg_openDOS(); // tells the user that the database is missing
        return;
    }
    qlg_texts_detail::with_record("0", 0, [&](CVelda& db) {
        char stored[QLG_NAME_SIZE];
        // Ids without a name are skipped, so a position in the array does not give the language
        // id.
        for (int id = QLG_LANGUAGE_LIST_FIRST; id <= QLG_LANGUAGE_LAST; ++id) {
            stored[0] = '\0';
            if (db.getSz(static_cast<short>(id), stored, QLG_NAME_SIZE) && stored[0])
                gwszarray_append(array, stored);
        }
        return true;
    });
}

uint16_t qlg_attId_for_sapLng(const char* code)
{
    // The cast keeps letters above 127 from reaching toupper as negative values, which it does not
    // accept. "de" is judged by its "d" and gives 1513.
    switch (code ? std::toupper(static_cast<unsigned char>(code[0])) : 0) {
    case 'D': return 1513;
    case 'E': return 1512;
    case 'F': return 1516;
    case 'I': return 1527;
    case 'K': return 1515;
    case 'N': return 1521;
    case 'O': return 1529;
    case 'P': return 1530;
    case 'U': return 1510;
    case 'V': return 1511;
    default: return QLG_LANGUAGE_DEFAULT;
    }
}

char* qlg_copy(char* buffer, int32_t number, int32_t size)
{
    return qlg_texts_detail::fetch_narrow(buffer, number, size, qlg_current_language()) ? buffer : nullptr;
}

char* qlg_copy_def(char* buffer, int32_t number, int32_t size, const char* defaultText)
{
    if (!buffer || size <= 0)
        return buffer;
    // A text that is found but empty also gives way to the default, which qlg_copy alone would
    // return as a success.
    if (number == 0 || !qlg_copy(buffer, number, size) || !buffer[0])
        qa_env_copy_text(buffer, size, defaultText);
    return buffer;
}

wchar_t* qlg_copy_wsz(wchar_t* buffer, int32_t number, int32_t size)
{
    return qlg_texts_detail::fetch_wide(buffer, number, size, qlg_current_language()) ? buffer : nullptr;
}

wchar_t* qlg_copy_wsz_def(wchar_t* buffer, int32_t number, int32_t size, const char* defaultText)
{
    // A buffer smaller than one wide character cannot hold even the terminator and is returned
    // untouched.
    if (!buffer || size < static_cast<int32_t>(sizeof(wchar_t)))
        return buffer;
    if (number == 0 || !qlg_copy_wsz(buffer, number, size) || !buffer[0])
        qlg_texts_detail::copy_default_wide(buffer, size, defaultText);
    return buffer;
}

// The language applies to this one fetch; the current language stays as it is.
char* qlg_copy_saplng(char* buffer, int32_t number, int32_t size, const char* sapCode)
{
    return qlg_texts_detail::fetch_narrow(buffer, number, size, qlg_attId_for_sapLng(sapCode)) ? buffer : nullptr;
}

wchar_t* qlg_copy_saplng_wsz(wchar_t* buffer, int32_t number, int32_t size, const char* sapCode)
{
    return qlg_texts_detail::fetch_wide(buffer, number, size, qlg_attId_for_sapLng(sapCode)) ? buffer : nullptr;
}

void qlg_copy_columns_def(char* first, char* second, int32_t number, int32_t size, const char* defaultText)
{
    char text[QLG_COLUMNS_TEXT_SIZE];
    // The whole text is read before it is split, so a long first column takes no room from the
    // second; size then limits each column separately.
    qlg_copy_def(text, number, QLG_COLUMNS_TEXT_SIZE, defaultText);
    // A missing part leaves its buffer empty.
    gwstr_field(first, text, '|', 0, size);
    gwstr_field(second, text, '|', 1, size);
}

void qlg_copy_columns_wsz_def(wchar_t* first, wchar_t* second, int32_t number, int32_t size,
                              const char* defaultText)
{
    wchar_t text[QLG_COLUMNS_TEXT_SIZE];
    qlg_copy_wsz_def(text, number, static_cast<int32_t>(sizeof text), defaultText);
    gwstr_fieldw(first, text, L'|', 0, size);
    gwstr_fieldw(second, text, L'|', 1, size);
}
