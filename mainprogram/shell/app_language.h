// The language of the shell: the language switch with its fonts, code-page
// file and market code, the status captions, and the web page language code.
#pragma once

#include <windows.h>

#include <string>

enum {
    APP_CODEPAGE_FILE_SIZE = 33, // code-page file name: at most 32 characters
    APP_MARKET_SIZE = 9,         // market code: at most 8
    APP_WEBCODE_SIZE = 9,        // web page language code: at most 8
    APP_CAPTION_SIZE = 81,       // status captions: at most 80 wide characters
    APP_COLORSETUP_SIZE = 101,   // text 1106: at most 100 characters
};

struct app_languagetype {
    char codepagefile[APP_CODEPAGE_FILE_SIZE];
    char marketcode[APP_MARKET_SIZE];
    char webcode[APP_WEBCODE_SIZE];
    char colorsetup[APP_COLORSETUP_SIZE];
    wchar_t poscaption[APP_CAPTION_SIZE];
    wchar_t dgrpcaption[APP_CAPTION_SIZE];
};

app_languagetype& app_language_state();

// Applies the language named in the settings: fonts, texts, code-page files,
// menu texts and the message dialog's buttons. 0, or -1 when the code-page
// files cannot be opened.
int app_set_language();
// The market code from text 10: its second "_"-separated field, "UK" when
// it has none; out holds APP_MARKET_SIZE bytes.
void app_market_code(const char* text10, char* out);
// Ends one level of the quick reading app_textdb_begin began.
void app_textdb_end();
// Deletes the pixel and GUI fonts.
void app_release_fonts();
HFONT app_gui_font();
HFONT app_pixel_font();
// Reads the web page language code of the code-page database; tells the
// user when it cannot be read.
void docs_load_web_language();
// A language of LanguageSet as its users know it: its own name, text 1916
// in that language ("English", "Suomi"), or the key itself when the language
// database gives none.
std::wstring app_language_display_name(const char* language);
