// The folder of the language files and the rules of prompts, language ids and names.
#include <wchar.h>

#include "database/qlg.h"
#include "database/qlg_names.h"

namespace {

// The folder is the one piece of state here, shared by the whole process: Qlg_setBinFolder writes
// it and qlg_file_path reads it, so it must be set before CQlg::init builds its file names. The
// other functions depend on their arguments alone.
wchar_t gFolder[QLG_MAX_FOLDER + 1];

char upperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

void Qlg_setBinFolder(const wchar_t* folder)
{
    // wcsncat appends, so the old folder must be cleared first; it adds a terminator after at most
    // 299 characters.
    gFolder[0] = 0;
    if (folder)
        wcsncat(gFolder, folder, QLG_MAX_FOLDER);
}

bool qlg_is_language(short languageId)
{
    return languageId >= QLG_FIRST_LANGUAGE && languageId <= QLG_LAST_LANGUAGE;
}

QlgPromptParts qlg_split_prompt(const wchar_t* text)
{
    QlgPromptParts parts{L"", 0, L"", 0};
    if (!text)
        return parts;
    parts.first = text;
    const wchar_t* bar = wcschr(text, L'|');
    if (!bar) {
        parts.firstLength = static_cast<int>(wcslen(text));
        return parts;
    }
    // "Name|Enter|x" gives lengths 4 and 5; the "x" is dropped.
    parts.firstLength = static_cast<int>(bar - text);
    parts.second = bar + 1;
    const wchar_t* end = wcschr(parts.second, L'|');
    parts.secondLength = static_cast<int>(end ? end - parts.second : wcslen(parts.second));
    return parts;
}

bool qlg_same_language_name(const char* stored, const char* wanted)
{
    if (!stored || !wanted)
        return false;
    for (; *stored && *wanted; ++stored, ++wanted)
        if (upperAscii(*stored) != upperAscii(*wanted))
            return false;
    // True only if both ended together: "Eng" against "English" compares 0 with 'l'.
    return *stored == *wanted;
}

bool qlg_file_path(const wchar_t* name, wchar_t* out, int size)
{
    if (size < 1)
        return false;
    out[0] = 0;
    if (!name)
        return false;
    const bool inFolder = !wcschr(name, L'\\');
    const size_t length = (inFolder ? wcslen(gFolder) + 1 : 0) + wcslen(name);
    // Equal is already too long, as the terminator needs one more character.
    if (length >= static_cast<size_t>(size))
        return false;
    if (inFolder) {
        wcscpy(out, gFolder);
        wcscat(out, L"\\");
    }
    wcscat(out, name);
    return true;
}
