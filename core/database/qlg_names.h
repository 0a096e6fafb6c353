// Rules of the language texts that need no database: where the language
// files are, how a prompt splits at "|", and which ids and names are languages.
#pragma once

#include "base/kestrum_api.h"

// Attribute ids that hold a language.
constexpr short QLG_FIRST_LANGUAGE = 1501;
constexpr short QLG_LAST_LANGUAGE = 1599;
// Language of a new object, and the one a missing text falls back to.
constexpr short QLG_DEFAULT_LANGUAGE = 1512;
// Longest folder of the language files, in characters.
constexpr int QLG_MAX_FOLDER = 299;

// The two parts of a prompt text, pointing into the text (not terminated).
struct QlgPromptParts {
    const wchar_t* first;
    int firstLength;
    const wchar_t* second;
    int secondLength;
};

// True for an attribute id from 1501 to 1599.
KESTRUM_API bool qlg_is_language(short languageId);
// Splits at the first "|": first is the part before it (the whole text when
// there is none), second the part after it up to a further "|" (empty when
// there is none). A null text gives two empty parts.
KESTRUM_API QlgPromptParts qlg_split_prompt(const wchar_t* text);
// True when a stored language name equals the wanted one, the letters A to Z
// compared without case and every other byte exactly.
KESTRUM_API bool qlg_same_language_name(const char* stored, const char* wanted);
// Full name of a language file into out (size characters, terminated): a
// name holding a backslash as it is, any other behind the folder and "\".
// False (out empty) when it does not fit or the name is null.
KESTRUM_API bool qlg_file_path(const wchar_t* name, wchar_t* out, int size);
