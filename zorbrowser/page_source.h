// What the control does to an address and a page's text before wx sees them:
// the location wx opens for an address, the nesting limit that keeps a
// hostile page from exhausting the stack, and the error page.
#pragma once

#include <string>

namespace zorbrowser_source {

// Deeper nesting of elements than this is flattened: the tags below it are
// dropped, their text stays.
constexpr size_t kMaxNesting = 96;
// Pages larger than this many characters are not shown (the error text is).
constexpr size_t kMaxPageChars = 16u << 20;

// The location for an address: a local path (absolute or relative to the
// current folder) becomes a file: URL; an address with a scheme stays.
std::wstring locationOf(const std::wstring& address);
// The scheme of an address in lower case ("" for none or a drive letter).
std::wstring schemeOf(const std::wstring& address);
// True for the schemes the control loads itself (file, http, https).
bool loadsItself(const std::wstring& scheme);

// The page with every element nested deeper than the limit removed (tags
// only; text and comments stay), and without scripts and style elements. Elements that never close and the ones
// HTML closes by themselves (p, li, td, ...) are counted as HTML does.
std::wstring limitNesting(const std::wstring& html, size_t maxNesting = kMaxNesting);

// The short page shown when an address cannot be shown.
std::wstring errorPage(const std::wstring& address);

} // namespace zorbrowser_source
