// Loading a product web page into the technical document: a local file
// offline, a download online, its links made usable from the document.
#pragma once

#include <string>

// Loads the page at address and merges it into the document with the mode
// (docs_merge_page). false when nothing was added: an unreadable file, a
// failed download, an empty page or no usable body.
bool docs_load_page(std::wstring& document, const char* address, int mode);

// The wide text of UTF-8 bytes, carriage returns before line feeds dropped
// (the page writer makes every line end CR LF again).
std::wstring docs_from_utf8(const char* bytes, size_t length);
