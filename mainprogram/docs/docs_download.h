// The HTML download (dialog 460): the pages, models, attachments and
// thumbnails of chosen products, the pages of chosen groups, the help pages
// and the style sheets, in one language, saved into a folder for offline
// use through the browser library's saving session.
#pragma once

#include <windows.h>

#include <stdint.h>

#include <string>
#include <vector>

#include "gwarray.h"

enum {
    DOCS_DOWNLOAD_FOLDER_SIZE = 600,
    DOCS_DOWNLOAD_LANGUAGE_SIZE = 80,
    DOCS_DOWNLOAD_CODE_SIZE = 9,  // language file code and web page language code: at most 8
};

// What one download dialog works on.
struct docs_downloadtype {
    char folder[DOCS_DOWNLOAD_FOLDER_SIZE];
    char language[DOCS_DOWNLOAD_LANGUAGE_SIZE];
    char filecode[DOCS_DOWNLOAD_CODE_SIZE];
    char webcode[DOCS_DOWNLOAD_CODE_SIZE];
    int16_t content;
    int16_t models;
    int16_t attachments;
    int16_t thumbnails;
    int16_t help;
    int16_t styles;
    gwszarray products;  // identifiers chosen
    gwszarray groups;    // group numbers chosen ("%5.5ld")
};

// Owns a download state: the offline folder and the program's language,
// page content on and the other flags off, both lists empty.
class DocsDownloadState {
public:
    DocsDownloadState();
    ~DocsDownloadState();
    DocsDownloadState(const DocsDownloadState&) = delete;
    DocsDownloadState& operator=(const DocsDownloadState&) = delete;
    docs_downloadtype& get() { return s_; }

private:
    docs_downloadtype s_;
};

// Sets the chosen language and opens its character-set database, forming
// the language file code: 0, or -1 when its files are not found or do not open.
int docs_download_open_language(docs_downloadtype* s);
// Every member of set "D" of the open character-set database by its
// identifier, appended to the list.
void docs_download_product_ids(gwszarray* list);
// The catalogue's groups that have sub-groups, as "%5.5ld" of their numbers,
// appended to the list.
void docs_download_group_numbers(gwszarray* list, short language);
// An identifier that may form a file name: no "\", "/", ":", ".." and no
// control character.
bool docs_download_safe_id(const char* id);
// Runs the download into s->folder (steps after the folder choice); the
// report lines (the session's errors, or "All files imported
// succesfully!") into lines, which the warning log then shows. -1 when
// nothing was downloaded for want of a folder or of the database.
int docs_download_run(HWND owner, docs_downloadtype* s, std::vector<std::string>* lines);
// Menu command 155: dialog 460; afterwards the program's language is set again.
void docs_html_download(HWND owner);
