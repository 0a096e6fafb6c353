/*
 * Builds a MagiCAD message as lines in a fixed wide-character buffer. The public builders all end
 * in one append step, which indents by the current level and refuses a line that would not fit.
 * The first refusal blocks later lines until clear(), so a caller may ignore the single results
 * and ask overflowed() once before sending.
 */
#include "magi_xml.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "fonts/qa_textconv.h"

// Null counts as empty text. The result is cut to size - 1 bytes and terminated, and the cut may
// fall inside an entity; a size of 0 or less leaves `out` untouched.
void magi_xml_escape(const char* text, char* out, int32_t size)
{
    std::string escaped;
    for (const char* p = text ? text : ""; *p; ++p) {
        switch (*p) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        case '\'': escaped += "&apos;"; break;
        default: escaped += *p; break;
        }
    }
    if (size <= 0)
        return;
    const size_t n = escaped.size() < static_cast<size_t>(size - 1) ? escaped.size() : static_cast<size_t>(size - 1);
    std::memcpy(out, escaped.data(), n);
    out[n] = '\0';
}

void CMagiXml::clear()
{
    text_[0] = L'\0';
    level_ = 0;
    overflow_ = false;
}

bool CMagiXml::append(const char* line)
{
    if (overflow_)
        return false;
    std::string indented(static_cast<size_t>(level_ > 0 ? level_ : 0) * 2, ' ');
    indented += line;
    indented += "\r\n";
    wchar_t wide[MAGI_XML_MAX_LINE + 1];
    const size_t used = wcslen(text_);
    // Both limits count the indent and the line end, so a line at level 1 has 196 characters left
    // for its tags and value.
    if (indented.size() > MAGI_XML_MAX_LINE || used + indented.size() > MAGI_XML_MAX_CHARS) {
        overflow_ = true;
        return false;
    }
    qa_sz2wsz_acp(indented.c_str(), wide, static_cast<int32_t>(sizeof wide));
    wcscat(text_, wide);
    return true;
}

// Written at level 0 whatever the current level, which is then restored, so the element after it
// is not indented by it.
bool CMagiXml::declaration(const char* encoding)
{
    const std::string line = std::string("<?xml version=\"1.0\" encoding=\"") + encoding + "\"?>";
    const int16_t level = level_;
    level_ = 0;
    const bool ok = append(line.c_str());
    level_ = level;
    return ok;
}

bool CMagiXml::open(const char* name)
{
    const bool ok = append((std::string("<") + name + ">").c_str());
    // Rises even when the line was refused, so that the matching close() brings the level back.
    ++level_;
    return ok;
}

bool CMagiXml::close(const char* name)
{
    --level_;
    return append((std::string("</") + name + ">").c_str());
}

bool CMagiXml::element(const char* name, const char* inner, const char* value)
{
    // Six bytes is the longest entity, so 200 characters always fit escaped. A longer value is cut
    // here, but is then still above the line limit, so append refuses it and the cut text is not
    // sent.
    char escaped[MAGI_XML_MAX_LINE * 6 + 1];
    magi_xml_escape(value, escaped, sizeof escaped);
    std::string line = std::string("<") + name + ">";
    if (inner && *inner)
        line += std::string("<") + inner + ">" + escaped + "</" + inner + ">";
    else
        line += escaped;
    line += std::string("</") + name + ">";
    return append(line.c_str());
}

bool CMagiXml::element_int(const char* name, const char* inner, int16_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%hd", value);
    return element(name, inner, text);
}

bool CMagiXml::element_float(const char* name, const char* inner, double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return element(name, inner, text);
}
