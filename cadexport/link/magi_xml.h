// CMagiXml: the XML messages MagiCAD takes (ManageProductData, CreatePart),
// built line by line as wide text with two blanks of indent per level.
#pragma once

#include <stdint.h>
#include <wchar.h>

enum {
    MAGI_XML_MAX_CHARS = 1000,
    MAGI_XML_MAX_LINE = 200,
};

class CMagiXml {
public:
    CMagiXml() { clear(); }

    // Empties the text, the level and the overflow mark.
    void clear();
    // "<?xml version="1.0" encoding="..."?>".
    bool declaration(const char* encoding);
    // "<name>" at the current level, which then rises.
    bool open(const char* name);
    // The level drops, then "</name>".
    bool close(const char* name);
    // "<name>value</name>", or "<name><inner>value</inner></name>" when the
    // inner name is not empty. The value is escaped for XML.
    bool element(const char* name, const char* inner, const char* value);
    bool element_int(const char* name, const char* inner, int16_t value);
    bool element_float(const char* name, const char* inner, double value, int decimals);

    const wchar_t* text() const { return text_; }
    // A line longer than MAGI_XML_MAX_LINE, or a text longer than
    // MAGI_XML_MAX_CHARS, was refused: the message must not be sent, since
    // cut it would say something else.
    bool overflowed() const { return overflow_; }

private:
    bool append(const char* line);

    wchar_t text_[MAGI_XML_MAX_CHARS + 1];
    int16_t level_;
    bool overflow_;
};

// The text with &, <, >, " and ' written as XML entities.
void magi_xml_escape(const char* text, char* out, int32_t size);
