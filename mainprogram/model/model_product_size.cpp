/*
 * Turns one product parameter, given as text, into up to three named parts and hands them back as
 * text, in millimetres for inch items. Parsing discards the previous parts, picks a rule from the
 * product family and parameter name, and stores each part as text or as a number. Reading back
 * converts on the fly, so the stored parts keep the unit they were entered in.
 */
#include "model_product_size.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "units/qa_units.h"

namespace model_product_size_detail {

// "W x H" without regard to case; the width must be above zero.
bool read_width_by_height(const char* value, double* width, double* height)
{
    char upper[100];
    std::snprintf(upper, sizeof upper, "%s", value);
    for (char* c = upper; *c; ++c)
        *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    char* x = std::strchr(upper, 'X');
    if (!x)
        return false;
    *x = '\0';
    // The string is cut at the first X, so "24x36" reads as 24 and 36. Callers use the outputs
    // only on success, since a failed height can still leave the width written.
    return std::sscanf(upper, "%lf", width) == 1 && std::sscanf(x + 1, "%lf", height) == 1 && *width > 0.00001;
}

bool family_is(const char* productid, const char* family)
{
    // An id shorter than three characters mismatches at its terminator, which stops the loop
    // before it reads past the end. The family must be given in capitals.
    for (int i = 0; i < 3; ++i) {
        if (std::toupper(static_cast<unsigned char>(productid[i])) != family[i])
            return false;
    }
    return true;
}

} // namespace model_product_size_detail

void CProductSize::add_text(const char* name, const char* text)
{
    // There is no bounds check: the longest path in parse adds exactly MAX_PARTS parts.
    Part& p = parts_[count_++];
    std::snprintf(p.name, sizeof p.name, "%s", name);
    std::snprintf(p.text, sizeof p.text, "%s", text);
    p.number = 0;
    p.isText = true;
}

void CProductSize::add_number(const char* name, double number)
{
    Part& p = parts_[count_++];
    std::snprintf(p.name, sizeof p.name, "%s", name);
    p.text[0] = '\0';
    p.number = number;
    p.isText = false;
}

CProductSize& CProductSize::parse(const char* productid, const char* name, const char* value)
{
    namespace d = model_product_size_detail;
    std::memset(parts_, 0, sizeof parts_);
    count_ = 0;
    productid = productid ? productid : "";
    name = name ? name : "";
    value = value ? value : "";
    double width = 0;
    double height = 0;
    if (d::family_is(productid, "JIQ") && std::strcmp(name, "A") == 0) {
        add_text("A", value);
        if (d::read_width_by_height(value, &width, &height)) {
            add_number("D", width);
            add_number("DW", height);
        } else {
            add_text("D", value);
        }
    } else if (d::family_is(productid, "MUQ") && std::strcmp(name, "W") == 0) {
        double real = 0;
        char letter = '\0';
        // "24L" gives W 24 and WR "L"; a plain "24" reads one item, so WR becomes "0".
        const int read = std::sscanf(value, "%lf%c", &real, &letter);
        add_number("W", read >= 1 ? real : 0);
        const char side[2] = {letter, '\0'};
        add_text("WR", read == 2 && std::isalpha(static_cast<unsigned char>(letter)) ? side : "0");
    } else if (std::strcmp(name, "D") == 0 && d::read_width_by_height(value, &width, &height)) {
        add_number("D", width);
        add_number("DH", height);
    } else {
        add_text(name, value);
    }
    return *this;
}

int CProductSize::get_part(int index, char unitmark, std::string* name, std::string* value) const
{
    if (index < 0 || index >= count_)
        return 0;
    const Part& p = parts_[index];
    const bool inch = unitmark == '1';
    *name = p.name;
    if (p.isText) {
        char text[UNIT_NUMBER_TEXT_SIZE];
        std::snprintf(text, sizeof text, "%s", p.text);
        if (inch)
            unit_sz_inch_to_mm(text);
        *value = text;
    } else {
        char text[64];
        // Rounds to whole millimetres: 24 inches is 609.6 and comes out as "610".
        std::snprintf(text, sizeof text, "%0.0f", inch ? p.number * 25.4 : p.number);
        *value = text;
    }
    return 1;
}
