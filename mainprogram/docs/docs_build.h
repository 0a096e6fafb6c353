// The technical document of the product view's product (menu command 117):
// chosen web pages and methods assembled into one page in the web window.
#pragma once

#include <windows.h>

#include <string>

// The document page "Tav_product_data_sheet.html" in the temporary folder
// (out holds HTML_PATH_SIZE characters): 0, or -1 without a temporary folder.
int docs_sheet_file(char* out);
// Writes the document into the page file (UTF-8): 0, or -1 after "Can't
// create temporary product sheet file!" when it cannot be created.
int docs_write_sheet(HWND owner, const char* path, const std::wstring& document);
// Menu command 117.
void docs_build_document(HWND owner);
