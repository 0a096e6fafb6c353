// Product codes, end texts and model parameter texts of hood modules.
#include "hoods/hood_texts.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "gwarray.h"
#include "hoods/hood_flow.h"
#include "hoods/hood_group.h"
#include "product/qpcp_record.h"

namespace hood_texts_detail {

// The family matches either code; pass nullptr as b to test against a alone, while a must be a
// real string.
bool isFamily(const char* family, const char* a, const char* b)
{
    return std::strcmp(family, a) == 0 || (b && std::strcmp(family, b) == 0);
}

// The text is built in a buffer of 600 bytes, so anything past 599 characters is cut. The
// arguments must match the format, as nothing checks them here.
std::string format(const char* fmt, ...)
{
    char buffer[HOOD_CODETEXT_SIZE];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buffer, sizeof buffer, fmt, args);
    va_end(args);
    return buffer;
}

// A count of zero is written as "N" and any other as its number, so 0 gives "N" and 2 gives "2".
std::string countText(int16_t count)
{
    return count == 0 ? std::string("N") : format("%hd", count);
}

// Empty items are kept: "a||b" gives "a", "" and "b", and an empty text gives one empty item.
// Joining the result with the same separator therefore gives the text back.
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> items;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        items.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) {
            return items;
        }
        start = end + 1;
    }
}

// The parameter keys of a product in order and its accessory codes joined
// with ",".
struct ProductKeys {
    std::vector<std::string> keys;
    std::string accessories;
};

// Accessory parameters add their values to the accessory list, normal ones are passed over, and
// the others give their names as keys in product order. A null product gives empty lists, and a
// parameter or value that cannot be read is skipped.
ProductKeys productKeys(const qpcptype* product)
{
    ProductKeys out;
    for (int32_t p = 0; product && p < product->params.count; ++p) {
        qpcpartype par;
        if (gwarray_get(&product->params, p, &par) < 0) {
            continue;
        }
        if (par.parclass == QPC_CLASS_ACCESSORY) {
            for (int32_t v = 0; v < par.values.count; ++v) {
                qpcparvaluetype value;
                if (gwarray_get(&par.values, v, &value) == 0) {
                    out.accessories += (out.accessories.empty() ? "" : ",") + std::string(value.text);
                }
            }
        } else if (par.parclass != QPC_CLASS_NORMAL) {
            out.keys.emplace_back(par.name);
        }
    }
    return out;
}

// Collar counts, NB and the presence of a CJ come from the module, options and dampers from the
// group, and GE, GS and CE also depend on the module's place and side. An unknown key gives an
// empty value, so the caller writes it as "KEY=".
std::string keyValue(const std::string& key, const hood_grouptype* group, const hood_familytype* family,
                     const hood_moduletype* m, int j, int side)
{
    const int n = group->nmodules;
    if (key == "NB") {
        return format("%hd", m->nb);
    }
    if (key == "EC") {
        return countText(m->nexhaust);
    }
    if (key == "SC") {
        return countText(m->nsupply);
    }
    const struct {
        const char* key;
        const char* code;
    } options[] = {{"LF", group->lf}, {"CD", group->cd}, {"NZ", group->nz}, {"LY", group->ly},
                   {"UV", group->uv}, {"HS", group->hs}, {"MA", group->ma}, {"XF", group->xf}};
    for (const auto& o : options) {
        if (key == o.key) {
            // strnlen keeps the read inside the 11 bytes of the field even when the code fills it
            // without a terminator.
            return std::string(o.code, strnlen(o.code, HOOD_OPTION_SIZE));
        }
    }
    if (key == "CJ") {
        // A module without a CJ unit gets the fixed value "5", whatever code the group holds.
        return m->cj ? std::string(group->cj, strnlen(group->cj, HOOD_OPTION_SIZE)) : std::string("5");
    }
    if (key == "GE") {
        return hood_module_general_text(group->general_exhaust, j, n, side);
    }
    if (key == "GS") {
        return hood_module_general_text(group->general_supply, j, n, side);
    }
    if (key == "CE") {
        return hood_module_end_text(group->ends, family->reversed, j, n, side);
    }
    if (key == "ZT") {
        return "N";
    }
    if (key == "SD") {
        return group->supply_damper > 0 ? "Y" : "N";
    }
    if (key == "ED") {
        return group->exhaust_damper > 0 ? "Y" : "N";
    }
    if (key == "DE") {
        return format("%hd", group->exhaust_diameter);
    }
    return "";
}

// The field must have HOOD_CODE_SIZE bytes; at most 30 characters are stored, followed by the
// terminator.
void copyText(char* field, const std::string& text)
{
    std::snprintf(field, HOOD_CODE_SIZE, "%s", text.c_str());
}

} // namespace hood_texts_detail

// Left and right are as seen when facing the given side, so the back (side other than 0) swaps the
// letters of the front. In a longer run only the first and last modules can carry a letter. The
// reversed flag swaps the letters once more and gives "2" instead of "N" to modules without one:
// with both ends reported, three front modules read L, N, R normally and R, 2, L reversed.
std::string hood_module_end_text(char ends, int reversed, int j, int n, int side)
{
    const bool front = side == 0;
    // A single module carries both ends, so the group's code is used directly and the reversed
    // flag plays no part. Only 'L' and 'R' are swapped for the back; '2' and 'N' read the same
    // from both sides.
    if (n == 1) {
        if (!front && ends == 'L') {
            return "R";
        }
        if (!front && ends == 'R') {
            return "L";
        }
        return std::string(1, ends);
    }
    if (!reversed) {
        if (j == 0 && hoodgrp_has_left_end(ends, 0)) {
            return front ? "L" : "R";
        }
        if (j == n - 1 && hoodgrp_has_right_end(ends, 0)) {
            return front ? "R" : "L";
        }
        return "N";
    }
    if (j == 0 && hoodgrp_has_left_end(ends, 1)) {
        return front ? "R" : "L";
    }
    if (j == n - 1 && hoodgrp_has_right_end(ends, 1)) {
        return front ? "L" : "R";
    }
    return "2";
}

// The front looks at bits 2 (left) and 8 (right), the back at bits 1 (left) and 4 (right), with
// the letters swapped for the back. For three modules and bits 10, which is 2 + 8, the front reads
// L, N, R and the back N, N, N.
std::string hood_module_general_text(uint16_t bits, int j, int n, int side)
{
    const bool front = side == 0;
    // One module can have both connections, so this case is tested first: bits 10 give "2" on the
    // front, while bit 2 alone gives "L".
    if (n == 1) {
        if ((front && (bits & 2) && (bits & 8)) || (!front && (bits & 1) && (bits & 4))) {
            return "2";
        }
        if ((front && (bits & 2)) || (!front && (bits & 1))) {
            return front ? "L" : "R";
        }
        if ((front && (bits & 8)) || (!front && (bits & 4))) {
            return front ? "R" : "L";
        }
        return "N";
    }
    if (j == 0 && ((front && (bits & 2)) || (!front && (bits & 1)))) {
        return front ? "L" : "R";
    }
    if (j == n - 1 && ((front && (bits & 8)) || (!front && (bits & 4)))) {
        return front ? "R" : "L";
    }
    return "N";
}

// Length, width, height code and, for some families, the end text are put together in the order
// each family uses. A family not listed leaves the code field as it was, so hood_group_texts_build
// clears it beforehand.
void hood_module_code(const hood_grouptype* group, const hood_familytype* family, int j, int side,
                      hood_moduletype* module)
{
    using hood_texts_detail::isFamily;
    const char* f = group->family;
    const char* h = group->height_code;
    const int16_t l = module->length, w = module->width;
    char* out = module->code;
    const size_t size = sizeof module->code;
    if (isFamily(f, "ZAN", "NAJ")) {
        std::snprintf(out, size, "%s/%s-%hd-%hd", f, h, l, w);
    } else if (isFamily(f, "MIW", "WOQ")) {
        // Here the end text is part of the code, so modules of equal size can differ: 1500 x 1000
        // with end L and height N gives "MIW/L-1500-1000-N".
        const std::string end = hood_module_end_text(group->ends, family->reversed, j, group->nmodules, side);
        std::snprintf(out, size, "%s/%s-%hd-%hd-%s", f, end.c_str(), l, w, h);
    } else if (isFamily(f, "JOZ", nullptr)) {
        // Installation "2" is marked M and any other 1, as in "JOZ/M-2000-1400-N". Both formats
        // take the same arguments in the same order.
        std::snprintf(out, size, std::strcmp(group->installation, "2") == 0 ? "%s/M-%hd-%hd-%s" : "%s/1-%hd-%hd-%s", f,
                      l, w, h);
    } else if (isFamily(f, "WEM", "NEZ")) {
        std::snprintf(out, size, "%s-%hd-%hd-%s", f, l, w, h);
    }
}

// The dimensions come first, then the stored KEY=value texts, giving for example
// "WE=2|L=3100|W=1000|H=N|EC=2|SC=2|CE=2". The result is cut to fit size.
void hood_group_code_text(const hood_grouptype* group, const hood_moduletype* module, char ends, int reversed, int j,
                          int n, int side, char* out, size_t size)
{
    using hood_texts_detail::format;
    using hood_texts_detail::isFamily;
    const char* f = group->family;
    const char* h = group->height_code;
    const int16_t l = module->length, w = module->width;
    std::string text;
    // The module code must already be written for these two families; without the family at its
    // start the text takes the WE form of the last branch.
    if (isFamily(f, "ZAN", "NAJ") && std::strncmp(module->code, f, std::strlen(f)) == 0) {
        text = format("S=%s|L=%hd|W=%hd", h, l, w);
    } else if (isFamily(f, "JOZ", nullptr)) {
        text = format(std::strcmp(group->installation, "2") == 0 ? "S=M|L=%hd|W=%hd|H=%s" : "S=1|L=%hd|W=%hd|H=%s", l,
                      w, h);
    } else if (isFamily(f, "NEZ", "WEM")) {
        text = format("L=%hd|W=%hd|H=%s", l, w, h);
    } else {
        text = format("WE=%s|L=%hd|W=%hd|H=%s", hood_module_end_text(ends, reversed, j, n, side).c_str(), l, w, h);
    }
    // Empty texts are skipped so that no empty item appears between two bars.
    for (const char* t : {module->text1, module->text2, module->text3}) {
        if (t[0] != '\0') {
            text += '|';
            text.append(t, strnlen(t, HOOD_CODE_SIZE));
        }
    }
    // The stored texts join their items with commas, but this text separates all items with bars.
    for (char& c : text) {
        if (c == ',') {
            c = '|';
        }
    }
    std::snprintf(out, size, "%s", text.c_str());
}

// The text is taken apart, its NB item replaced, and missing items added at the end. With nb 3, a
// blind family without XF values and two exhaust collars, "S=1|L=3000|W=1000|H=N" becomes
// "S=1|L=3000|W=1000|H=N|NB=3|EC=2".
std::string hood_text_with_nb(const std::string& text, int16_t nb, const hood_familytype* family,
                              const hood_grouptype* group, const hood_moduletype* module)
{
    using hood_texts_detail::format;
    std::string out;
    bool replaced = false;
    bool first = true;
    for (std::string item : hood_texts_detail::split(text, '|')) {
        // Items are limited to 39 characters before the search for NB, so only what is left of an
        // item counts.
        if (item.size() > 39) {
            item.resize(39);
        }
        if (item.find("NB=") != std::string::npos) {
            item = format("NB=%hd", nb);
            replaced = true;
        }
        out += (first ? "" : "|") + item;
        first = false;
    }
    // A family without blind filters gets no NB item added, though one already in the text is
    // still replaced above.
    if (!replaced && family->blind) {
        out += format("|NB=%hd", nb);
    }
    if (family->xf.count > 0 && group->xf[0] != '\0' && out.find("XF=") == std::string::npos) {
        out += "|XF=" + std::string(group->xf, strnlen(group->xf, HOOD_OPTION_SIZE));
    }
    if (out.find("EC=") == std::string::npos) {
        out += "|EC=" + hood_texts_detail::countText(module->nexhaust);
    }
    return out;
}

// Each module's dimensions, collar counts and nb must be set before this runs, since the texts are
// made from them. Codes, texts and the group's nb are rebuilt from nothing, so a repeated call
// does not add up.
void hood_group_texts_build(const qpcptype* product, hood_grouptype* group, const hood_familytype* family)
{
    const hood_texts_detail::ProductKeys keys = hood_texts_detail::productKeys(product);
    const bool damperAccessory = group->exhaust_damper > 0 && keys.accessories.find("ED") != std::string::npos;
    group->nb = 0;
    const int sides = hood_group_sides(group);
    for (int side = 0; side < sides; ++side) {
        hood_moduletype* modules = hood_group_side(group, side);
        for (int j = 0; j < group->nmodules; ++j) {
            hood_moduletype* m = &modules[j];
            std::memset(m->code, 0, sizeof m->code);
            std::memset(m->text1, 0, sizeof m->text1);
            std::memset(m->text2, 0, sizeof m->text2);
            std::memset(m->text3, 0, sizeof m->text3);
            hood_module_code(group, family, j, side, m);
            std::string t1, t2;
            for (const std::string& key : keys.keys) {
                const std::string item = key + "=" + hood_texts_detail::keyValue(key, group, family, m, j, side);
                bool stored = false;
                // Items keep the order of the keys: once text2 has begun, text1 takes no more.
                // Each field holds 30 characters, so after 27 characters in text1 the item "CE=2"
                // would make 27 + 1 + 4 = 32 and starts text2 instead. An item that fits in
                // neither field is left out.
                if (t2.empty()) {
                    const std::string joined = t1.empty() ? item : t1 + "," + item;
                    if (joined.size() <= HOOD_CODE_SIZE - 1) {
                        t1 = joined;
                        stored = true;
                    } else if (item.size() <= HOOD_CODE_SIZE - 1) {
                        t2 = item;
                        stored = true;
                    }
                } else if (t2.size() + 1 + item.size() <= HOOD_CODE_SIZE - 1) {
                    t2 += "," + item;
                    stored = true;
                }
                // The accessory text depends on at least one item being stored, so a product
                // without parameter keys leaves text3 empty.
                if (stored && damperAccessory) {
                    hood_texts_detail::copyText(m->text3, "AC=ED");
                }
            }
            hood_texts_detail::copyText(m->text1, t1);
            hood_texts_detail::copyText(m->text2, t2);
            // Only modules whose NB item found room in a text count towards the group's total.
            if (t1.find("NB=") != std::string::npos || t2.find("NB=") != std::string::npos) {
                group->nb = static_cast<int16_t>(group->nb + m->nb);
            }
        }
    }
}

// Tries 0, 1, 2 and so on and returns the first number whose minimum static pressure reaches 45
// Pa, or the maximum if none does. At 20 Pa per filter the readings are 0, 20, 40 and 60, which
// gives 3. The module's code, airflow and collar count must be set before, as they go into the
// lookup.
int16_t hood_module_blind_filters(const hood_familytype* family, char ends, int j, int n, int side,
                                  const hood_grouptype* group, const hood_moduletype* module)
{
    const int e = hood_module_effective_length(group, family, module, j, n);
    // Whole filter places of 500 mm, less one per row: 3000 mm gives 6 - 1 = 5, or 12 - 2 = 10 for
    // the double model. Below 1000 mm the maximum is zero or negative, and the search then ends
    // with 0 after one reading.
    const int maximum = std::strcmp(group->installation, "2") == 0 ? e / 500 * 2 - 2 : e / 500 - 1;
    const int16_t handle = hood_flow_calls.open();
    if (handle < 0) {
        return -1;
    }
    char text[HOOD_CODETEXT_SIZE];
    // This part of the text does not depend on nb, so it is built once, and only the NB item
    // changes in the loop.
    hood_group_code_text(group, module, ends, family->reversed, j, n, side, text, sizeof text);
    for (int16_t nb = 0;; ++nb) {
        const std::string with = hood_text_with_nb(text, nb, family, group, module);
        float dpst = 0.0f;
        if (hood_flow_calls.dpstmin(handle, "JIZ", module->code, with.c_str(), module->exhaust, &dpst) != 0) {
            return -1;
        }
        if (dpst >= 45.0f || nb >= maximum) {
            return nb;
        }
    }
}
