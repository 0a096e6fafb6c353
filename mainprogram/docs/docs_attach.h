// Product attachments: the documents a product's web content lists as DOC
// extension entries, offered in a popup menu and opened offline from the
// local copies or online from the maker's web host.
#pragma once

#include <windows.h>

#include <stdint.h>

class CVelda;

enum {
    ATTACH_MAX = 30,
    ATTACH_ADDRESS_SIZE = 600,  // characters with the terminator
    ATTACH_TITLE_SIZE = 200,
    ATTACH_FIRST_COMMAND = 731,
    ATTACH_URL_SIZE = 600,      // bytes of attach_url's and docs_web_address's output
};

struct attach_itemtype {
    wchar_t address[ATTACH_ADDRESS_SIZE];
    wchar_t title[ATTACH_TITLE_SIZE];
};

struct attach_listtype {
    int16_t count;
    attach_itemtype items[ATTACH_MAX];
};

// The module's list, refilled for each product.
const attach_listtype& attach_list();

// Fills the list from the product record of the qcq database: the leading
// DOC entries of attributes 2501 and up (at most 30). The count; 0 with
// "Uknown topic in attachment manager!" when the record is missing.
int attach_read(CVelda& db, const char* record);
// Reads the list and, when it is not empty, shows the titles as commands
// 731 and up in a popup menu at the cursor owned by owner. The count.
int attach_popup(HWND owner, CVelda& db, const char* record);
// Opens attachment index in the web-window view: offline the local copy
// found in the search folders, online the full web address.
void attach_open(int index);
// The full web address of attachment index (ATTACH_URL_SIZE bytes): 1, or
// 0 for an index outside the list or an empty address.
int attach_url(int index, char* out);

// The maker's web host that relative addresses are completed with.
void docs_set_web_host(const char* host);
const char* docs_web_host();
// The full web address of an address (ATTACH_URL_SIZE bytes): the address
// when it begins with "HTTP" in any case, else the web host followed by it,
// with a "/" between them unless the address begins with one.
void docs_web_address(const char* address, char* out);
// The file name of a path: the text after its last "\" or "/", a
// separator in the last position not counted. A pointer into a static copy.
const char* attach_file_name(const char* path);
// 1 when the shell may open the target with its default program: an
// "http://" or "https://" address, or (offline) a file with a document or
// picture extension; anything else is opened in the web window.
int attach_shell_may_open(const char* target, int offline);
// Tests decide whether the user is an administrator (0 or 1); -1 asks the
// system again.
void attach_set_admin_test(int admin);
