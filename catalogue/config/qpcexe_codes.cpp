// Code texts of a configuration: preselection from texts and rebuilding
// the texts from the current values.
#include "config/qpcexe_codes.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "codes/qpcp_codeitems.h"
#include "common/duv_text.h"
#include "config/qpcexe_access.h"
#include "product/qpcb_code.h"

namespace {

// One byte of the field is reserved for the terminating zero.
constexpr size_t kMaxCode = QPC_CODE_SIZE - 1;

std::string textOf(const char* text)
{
    return text ? text : "";
}

// The product ID followed by each class N base value with its separator.
std::string shortCode(const qpcexetype* c)
{
    // A parameter without a value is left out together with its separator. The values behind
    // MIJ/S-100-300(R4) give MIJ/S-100-300, as the functional R4 is passed over. The length is not
    // limited here; the caller cuts the text to its field.
    std::string code = c->product.productid;
    for (int i = 0; i < c->nbase; ++i) {
        const qpcpartype* par = duv::productParam(c, i);
        std::string value;
        if (!par || duv::isFunctional(*par) || !duv::valueText(c, i, &value))
            continue;
        if (par->separator)
            code += par->separator;
        code += value;
    }
    return code;
}

// Sets every parameter named by an item to the item's value.
void applyItems(qpcexetype* c, const qpccodeitemstype& items)
{
    // Items are applied in list order, so when a name occurs twice the later one wins, and an
    // extension item overrides a base value of the same name. Names that match no parameter are
    // ignored.
    for (int k = 0; k < items.count; ++k) {
        for (int i = 0; i < c->params.count; ++i) {
            if (!duv::equalNoCase(c->params.entries[i].name, items.items[k].name))
                continue;
            // The kind of the parameter decides how the text is stored. For a number, reading
            // stops where the number ends, so "2400-9" gives 2400.
            if (duv::isSymbolValue(c, i)) {
                duv::setSymbolValue(c, i, items.items[k].value);
            } else {
                double number = 0;
                if (std::sscanf(items.items[k].value, "%lf", &number) != 1)
                    number = 0;
                duv::setNumberValue(c, i, number);
            }
        }
    }
}

// Chooses the accessory values that the accessory part of the text names.
void applyAccessories(qpcexetype* c, const char* text)
{
    // Cleared before parsing, so that a text without accessories leaves none chosen.
    std::memset(c->accselected, 0, sizeof c->accselected);
    qpccodeitemstype items;
    std::memset(&items, 0, sizeof items);
    qpcp_parse_acccode(text, &items);
    const qpcpartype* last = duv::accessoryParam(c);
    if (items.count < 1 || !last)
        return;
    const qpcparvaluetype* values = duv::valuesOf(*last);
    // The second bound protects accselected, which has QPC_MAX_ACCESSORIES entries even if the
    // parameter has more values.
    for (int32_t v = 0; v < last->values.count && v < QPC_MAX_ACCESSORIES; ++v)
        for (int k = 0; k < items.count; ++k)
            if (duv::equalNoCase(values[v].text, items.items[k].value))
                c->accselected[v] = 1;
}

// Appends part to text when the result stays within 30 characters.
bool appendWithin(std::string& text, const std::string& part)
{
    if (text.size() + part.size() > kMaxCode)
        return false;
    text += part;
    return true;
}

// The extension items name=value in the three extension texts.
void placeExtensionItems(const qpcexetype* c, std::string (&texts)[3])
{
    for (int j = 0; j < c->nextended; ++j) {
        // Extended parameters follow the base parameters in the product's list, so extended
        // parameter j has index nbase + j.
        const int i = c->nbase + j;
        const qpcpartype* par = duv::productParam(c, i);
        std::string value;
        if (!par || !duv::valueText(c, i, &value))
            continue;
        const std::string item = std::string(par->name) + "=" + value;
        // Picks the last text already in use, or -1 while all three are empty. An earlier text is
        // never filled up later, even if a short item would fit, and this keeps the items in
        // parameter order. With 29 characters in ext1, "L=5" and its comma would make 33, so it
        // opens ext2.
        int t = !texts[2].empty() ? 2 : !texts[1].empty() ? 1 : !texts[0].empty() ? 0 : -1;
        if (t < 0) {
            texts[0] = item;
        } else if (!appendWithin(texts[t], "," + item)) {
            // The third text is full, so this item and all later ones are dropped.
            if (t == 2)
                return;
            texts[t + 1] = item;
        }
    }
}

// The chosen accessory values as the item AC=code,code... at the end of
// text 3, as far as they fit.
void placeAccessories(const qpcexetype* c, std::string& text)
{
    const qpcpartype* last = duv::accessoryParam(c);
    if (!last)
        return;
    const qpcparvaluetype* values = duv::valuesOf(*last);
    bool first = true;
    for (int32_t v = 0; v < last->values.count && v < QPC_MAX_ACCESSORIES; ++v) {
        if (!c->accselected[v])
            continue;
        // Only the first value carries the parameter name, and it needs a leading comma if
        // extension items stand before it: "L=5" with V1 and V2 chosen becomes "L=5,AC=V1,V2",
        // while an empty text becomes "AC=V1,V2".
        const std::string part = first ? (text.empty() ? "" : ",") + std::string(last->name) + "=" + values[v].text
                                       : "," + std::string(values[v].text);
        // Ends at the first value that does not fit; a shorter one after it is not tried.
        if (!appendWithin(text, part))
            return;
        first = false;
    }
}

} // namespace

int qpcexe_preselected(qpcexetype* c, const char* basecode, const char* ext1, const char* ext2, const char* ext3,
                       const char* extra)
{
    if (!c)
        return -1;
    // The texts are stored first because the parsers below read the stored copies, so the values
    // follow from the texts as cut to their fields.
    duv::copyBounded(c->basecode, sizeof c->basecode, textOf(basecode));
    duv::copyBounded(c->ext1, sizeof c->ext1, textOf(ext1));
    duv::copyBounded(c->ext2, sizeof c->ext2, textOf(ext2));
    duv::copyBounded(c->ext3, sizeof c->ext3, textOf(ext3));
    duv::copyBounded(c->extracode, sizeof c->extracode, textOf(extra));

    // Values must be cleared before the items are applied, or parameters the new texts do not name
    // would keep their old values. The second bound covers a parameter set that holds fewer
    // entries than the product has parameters.
    for (int i = 0; i < c->nbase + c->nextended && i < c->params.count; ++i)
        duv::clearValue(c, i);
    qpccodeitemstype items;
    std::memset(&items, 0, sizeof items);
    // All four texts collect into one list, and the return codes are ignored on purpose of partial
    // input: "MIJ/S-100-300(R4" still sets S, D and W and leaves J without a value.
    qpcp_parse_basecode(&c->product, c->basecode, &items);
    qpcp_parse_extcode(c->ext1, &items);
    qpcp_parse_extcode(c->ext2, &items);
    qpcp_parse_extcode(c->ext3, &items);
    applyItems(c, items);
    // ext3 is read a second time here, since qpcp_parse_extcode stops at the accessory item and
    // qpcp_parse_acccode starts there.
    if (c->naccessory > 0)
        applyAccessories(c, c->ext3);
    // Built from the values and not from the texts, so it has to come after applyItems.
    duv::copyBounded(c->shortcode, sizeof c->shortcode, shortCode(c));
    return 0;
}

void qpcexe_update_codes(qpcexetype* c)
{
    if (!c)
        return;
    // Emptied up front, so that no old text survives when there is no product or the base lists
    // are not valid.
    c->basecode[0] = c->ext1[0] = c->ext2[0] = c->ext3[0] = c->shortcode[0] = 0;
    if (!duv::hasProduct(c))
        return;
    std::string texts[3];
    // Extension items are written only if the base is valid too, while the accessories further
    // down depend on neither flag.
    if (c->basevalid) {
        std::string base = c->product.productid;
        std::string shortcode = base;
        for (int i = 0; i < c->nbase; ++i) {
            const qpcpartype* par = duv::productParam(c, i);
            std::string value;
            if (!par || !duv::valueText(c, i, &value))
                continue;
            const char separator = duv::codeSeparator(*par);
            const std::string part = (separator ? std::string(1, separator) : "") + value;
            // A functional value goes in whole with its ")" or not at all.
            if (!appendWithin(base, duv::isFunctional(*par) ? part + ")" : part))
                break;
            if (!duv::isFunctional(*par))
                shortcode += part;
        }
        duv::copyBounded(c->basecode, sizeof c->basecode, base);
        duv::copyBounded(c->shortcode, sizeof c->shortcode, shortcode);
        if (c->extendedvalid)
            placeExtensionItems(c, texts);
    }
    // Has to follow placeExtensionItems, because the accessories are appended to whatever the
    // third text already holds.
    if (c->naccessory > 0)
        placeAccessories(c, texts[2]);
    duv::copyBounded(c->ext1, sizeof c->ext1, texts[0]);
    duv::copyBounded(c->ext2, sizeof c->ext2, texts[1]);
    duv::copyBounded(c->ext3, sizeof c->ext3, texts[2]);
}
