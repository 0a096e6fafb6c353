// Parsing the base code, extension texts and accessory part of a product
// code into code items.
#include "codes/qpcp_codeitems.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/duv_text.h"
#include "gwmsg.h"
#include "gwstr.h"

namespace {

// Turns the texts of a product code into name and value items, appended to one list owned by the
// caller. The base code holds values only, so names and separators come from the product's leading
// parameters. Extension texts carry their own names, and their parse stops at AC, where the
// accessory parse begins, so a text holding both parts can go to both functions. Items appended
// before a failure stay in the list.
constexpr size_t kMaxValue = 10;
constexpr size_t kMaxExtensionFields = 100;

int tooManyItems()
{
    gwmsg_info(nullptr, "Warning: Too many codeitems\r\nin string presentation");
    return -1;
}

// The count is used as an index for writing, so a list that was never zeroed could lead outside
// the array. A full list passes here and is refused when an item is added.
bool usable(const qpccodeitemstype* items)
{
    return items && items->count >= 0 && items->count <= QPC_MAX_CODEITEMS;
}

// Appends an item; -1 with the warning when the list is full.
int append(qpccodeitemstype* items, const std::string& name, const std::string& value)
{
    if (items->count >= QPC_MAX_CODEITEMS)
        return tooManyItems();
    qpccodeitemtype& item = items->items[items->count++];
    std::memset(&item, 0, sizeof item);
    duv::copyBounded(item.name, sizeof item.name, name);
    duv::copyBounded(item.value, sizeof item.value, value.substr(0, kMaxValue));
    return 0;
}

std::string withoutBlanks(const char* text)
{
    std::string out;
    for (const char* c = text; *c; ++c)
        if (*c != ' ')
            out += *c;
    return out;
}

// Special codes whose second "-" field is the duct size of an S=C product.
int parseSpecialCode(const char* code, qpccodeitemstype* items)
{
    // For "JEX/C-400" the fields are "JEX/C" and "400", which gives the items S=C and D=400.
    const std::string size = duv::fieldAt(duv::splitFields(code, '-'), 1).substr(0, kMaxValue);
    if (size.empty())
        return -1;
    // Room for both items is checked before the first is added, so S never enters without its D.
    if (items->count + 2 > QPC_MAX_CODEITEMS)
        return tooManyItems();
    append(items, "S", "C");
    return append(items, "D", size);
}

} // namespace

int qpcp_parse_basecode(const qpcptype* p, const char* code, qpccodeitemstype* items)
{
    if (!p || !code || !usable(items))
        return -1;
    // These codes are handled before the parameters are looked at, so their items do not depend on
    // the product's parameter list.
    if (std::strncmp(code, "JEX/C", 5) == 0 || std::strncmp(code, "VOK/C", 5) == 0)
        return parseSpecialCode(code, items);

    // The base parameters with the character that comes before each value.
    struct Base {
        const char* name;
        char separator;
        bool functional;
    };
    std::vector<Base> base;
    const auto* params = static_cast<const qpcpartype*>(p->params.items);
    for (int32_t i = 0; i < p->params.count; ++i) {
        const qpcpartype& par = params[i];
        // Only the unbroken leading run counts; a normal parameter behind one of another class is
        // not part of the base code.
        if (par.parclass != QPC_CLASS_NORMAL && par.parclass != QPC_CLASS_FUNCTIONAL)
            break;
        const bool functional = par.parclass == QPC_CLASS_FUNCTIONAL;
        base.push_back({par.name, functional ? '(' : par.separator, functional});
    }
    if (items->count + static_cast<int>(base.size()) > QPC_MAX_CODEITEMS)
        return tooManyItems();
    // Each base parameter gets its item, named, ahead of its value.
    for (size_t j = 0; j < base.size(); ++j) {
        // These slots lie beyond count and join the list one by one as values are found. A short
        // code leaves the rest outside it.
        qpccodeitemtype& item = items->items[items->count + j];
        std::memset(&item, 0, sizeof item);
        duv::copyBounded(item.name, sizeof item.name, base[j].name);
    }
    if (base.empty())
        return 0;

    const std::string text = code;
    auto find = [&](char c, size_t from) {
        // A zero separator counts as not found, so it cannot match anything in the text.
        return c && from <= text.size() ? text.find(c, from) : std::string::npos;
    };
    const size_t first = find(base[0].separator, 0);
    if (first == std::string::npos)
        return -1;
    size_t start = first + 1;
    // With the separators "/", "-", "-", the code "MIJ/S-100-300" starts at 4 and yields "S",
    // "100" and "300"; start then passes the end of the text and the loop stops.
    for (size_t j = 0; j < base.size() && start <= text.size(); ++j) {
        size_t end;
        if (base[j].functional) {
            end = find(')', start + 1);
            if (end == std::string::npos)
                return -1;
        } else if (j + 1 == base.size()) {
            end = text.size();
        } else {
            // When the next separator is missing, the value runs to the end of the text: "MIJ/S"
            // gives S alone and still returns 0.
            end = std::min(find(base[j + 1].separator, start + 1), text.size());
        }
        if (end <= start)
            break;
        duv::copyBounded(items->items[items->count].value, sizeof items->items[0].value,
                         text.substr(start, std::min(end - start, kMaxValue)));
        ++items->count;
        start = end + 1;
    }
    return 0;
}

int qpcp_parse_extcode(const char* text, qpccodeitemstype* items)
{
    if (!text || !usable(items))
        return -1;
    const std::vector<std::string> fields = duv::splitFields(withoutBlanks(text), ',');
    for (size_t i = 0; i < fields.size() && i < kMaxExtensionFields; ++i) {
        const size_t equals = fields[i].find('=');
        // The name must fit the two characters of the item's name field, so "=" may stand only at
        // index 1 or 2.
        if (equals == std::string::npos || equals == 0 || equals > 2)
            return -1;
        const std::string name = fields[i].substr(0, equals);
        if (duv::equalNoCase(name, "AC"))
            return 0;
        if (append(items, name, fields[i].substr(equals + 1)) != 0)
            return -1;
    }
    return 0;
}

int qpcp_parse_acccode(const char* text, qpccodeitemstype* items)
{
    if (!text || !usable(items))
        return -1;
    std::string upper = withoutBlanks(text);
    gwstr_upper(&upper[0]);
    const size_t at = upper.find("AC=");
    if (at == std::string::npos)
        return 0;
    for (const std::string& code : duv::splitFields(std::string_view(upper).substr(at + 3), ',')) {
        // An empty code ends the list: "AC=V1,,V2" gives V1 only.
        if (code.empty())
            break;
        if (append(items, "AC", code) != 0)
            return -1;
    }
    return 0;
}
