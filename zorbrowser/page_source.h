// What the control does to an address and a page's text before wx sees them:
// the location wx opens for an address, the page's charset, the pictures'
// proportions and the error page (the bounds are in page_bounds.h).
#pragma once

#include <string>

#include "page_bounds.h"

namespace zorbrowser_source {

// A side a picture's proportions give is kept within this many pixels.
constexpr long kMaxPictureSide = 32767;
// Pages larger than this many bytes are not shown (the error text is).
constexpr size_t kMaxPageBytes = 16u << 20;

// The location for an address: a local path (absolute or relative to the
// current folder) becomes a file: URL; an address with a scheme stays.
std::wstring locationOf(const std::wstring& address);
// The address without blanks and control characters at its ends and
// without tabs and line ends, as a browser reads one.
std::wstring trimmedAddress(const std::wstring& address);
// The scheme of an address in lower case ("" for none or a drive letter).
std::wstring schemeOf(const std::wstring& address);
// True for the schemes the control loads itself (file, http, https).
bool loadsItself(const std::wstring& scheme);

// The page with the missing height added to every picture that gives only
// its width in pixels, and the missing width to one that gives only its
// height, in the proportions of the picture's own size: wx keeps the
// picture's own size in the dimension not given, where a browser scales it.
// Pictures sized in percent, by both or by neither are left as they are.
std::wstring withPictureProportions(const std::wstring& html, const PictureSizeOf& sizeOf);

// A text of the program's narrow (ANSI) interface, as wide characters.
std::wstring fromAnsi(const std::string& text);

// The text of a page's bytes: in the charset its MIME type or a <meta> tag
// near its top names (UTF-8, ISO 8859-1 and -15, Windows-1252), else UTF-8
// when the bytes are valid UTF-8, else Windows-1252.
std::wstring decodePage(const std::string& bytes, const std::string& mimeType);

// An attribute value with the entities wx decodes in attribute values
// (&amp; &lt; &gt; &quot; and numeric ones).
std::wstring decodeEntities(const std::wstring& value);

// The text with the characters HTML reserves written as entities.
std::wstring escaped(const std::wstring& text);

// The short page shown when an address cannot be shown: it names the
// address, or for the host's not-found address
// ("res://ieframe.dll/http_404.htm#<page asked for>") the page asked for.
std::wstring errorPage(const std::wstring& address);
// The note above a page shown within the bounds, not as it was written.
std::wstring simplifiedNote();
// The question asked before an address goes to another program.
std::wstring shellQuestion(const std::wstring& address);

} // namespace zorbrowser_source
