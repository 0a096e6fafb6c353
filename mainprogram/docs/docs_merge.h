// The technical document's text work: finding an element's content, merging
// a page into the document, making a page's links local or absolute, and
// taking scripts out of pages that came from elsewhere.
#pragma once

#include <stddef.h>

#include <string>

// The content of the first element of a tag (any case) whose opening tag is
// the name followed only by blanks up to ">" (one with attributes is not
// matched): it starts after that ">" and ends at the "<" of the first "</"
// and the name after it. false when there is no such opening tag, or when
// that closing name is followed by anything but blanks and ">".
bool docs_find_tag(const std::wstring& text, const wchar_t* tag, size_t* start, size_t* end);

// Merges a page into the document. Mode above 0: the document becomes the
// page, and with mode 2 the method pages' style block goes before its
// "</head>". Mode 0: a page break and the page's body content go before the
// document's "</body>". false when nothing was added (mode 0 without a
// usable body in the page or the document).
bool docs_merge_page(const std::wstring& page, std::wstring& document, int mode);

// Offline pages: a link value (HREF or SRC, any case, blanks allowed around
// "=") that holds no "/" and no "\" gets the folder and "\" in front.
void docs_local_links(std::wstring& text, const std::wstring& folder);
// Downloaded pages: up to the first "</head>", href="/ values get the host
// in front, or "https:" when they continue with "//www."; then the host goes
// before the address of the maker's logo.
void docs_absolute_links(std::wstring& text, const std::wstring& host);
// Takes out script elements, "on..." event attributes and attributes whose
// value is a "javascript:" address: the merged document is opened from disk,
// where a page's scripts would run with local-file rights.
void docs_strip_scripts(std::wstring& text);
