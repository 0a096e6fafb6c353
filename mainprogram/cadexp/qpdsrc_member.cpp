/*
 * Turns one comma-separated member line into a filled family member record. The line is split into
 * codes, name and parameter items; the items are sorted into the texts that the preselection
 * takes, and the configured product then yields name/value pairs, descriptions and model names.
 * The plenum, when there is one, is worked out first, because its pairs and descriptions are
 * merged into those of the product. The helpers report a pair that does not fit through PairList,
 * and the entry point turns that into a message and -1. The caller must clear the record
 * beforehand, apart from what it wants kept, since parts missing from the line are not written.
 */
#include "qpdsrc_member.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "app_settings.h"
#include "config/qpcexe_codes.h"
#include "config/qpcexe_setup.h"
#include "database/duv_database.h"
#include "database/velda_access.h"
#include "database/velda_records.h"
#include "formula/qfncparams.h"
#include "language/qlg_texts.h"
#include "parameters/qpcpar.h"
#include "model_product_size.h"
#include "psel_catalog.h"
#include "psel_model_names.h"
#include "psel_rowtypes.h"
#include "selection/qpcexe_fill.h"
#include "units/qa_units.h"

namespace qpdsrc_member_detail {

// kDescChars leaves room for the terminator in a description field; the two text limits are the
// longest preselection texts that sort_items builds.
enum { kCodeTextMax = 30, kAccessoryTextMax = 30, kItemsMax = 100, kDescChars = CADFAMILY_DESC_CHARS - 1 };

// Empty fields are kept, so positions stay meaningful: "A,,B" gives "A", "" and "B". An empty text
// gives one empty field, so the result has at least one element and fields[0] can be read without
// a check.
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        fields.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return fields;
        start = at + 1;
    }
}

// The inverse of split for the items starting at from; with fewer items than that the result is
// empty. Fields A, B, N, X=1, Y=2 joined from 3 give "X=1,Y=2".
std::string join(const std::vector<std::string>& items, size_t from)
{
    std::string text;
    for (size_t i = from; i < items.size(); ++i) {
        if (i > from)
            text += ",";
        text += items[i];
    }
    return text;
}

// Cuts the text to size - 1 characters and terminates it. The size must be at least 1, as size - 1
// would otherwise wrap around.
void copy_field(char* field, size_t size, const std::string& text)
{
    const size_t n = std::min(text.size(), size - 1);
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

// The preselection texts of a parameter text.
struct Preselection {
    // code1 and code2 are two halves of one item list: code2 takes over when code1 has no room for
    // the next item.
    std::string code1, code2, accessories;
    std::vector<std::string> model;  // "$" items
};

// Appends an item to a comma-joined text when it stays within limit.
bool append_item(std::string* text, const std::string& item, size_t limit)
{
    // The separating comma counts towards the limit. With a limit of 30, a text of 24 characters
    // takes an item of 5 (24 + 1 + 5 = 30) but not one of 6, and a refused item leaves the text
    // unchanged.
    const size_t grown = text->size() + (text->empty() ? 0 : 1) + item.size();
    if (grown > limit)
        return false;
    if (!text->empty())
        *text += ",";
    *text += item;
    return true;
}

// The comparison is exact; sort_items has already put its names into upper case. The pointer leads
// into the product's own parameter array and is valid only as long as c is.
const qpcpartype* find_param(const qpcexetype& c, const std::string& name)
{
    const qpcpartype* params = static_cast<const qpcpartype*>(c.product.params.items);
    for (int32_t i = 0; i < c.product.params.count; ++i)
        if (name == params[i].name)
            return &params[i];
    return nullptr;
}

// Distributes the items by their names and their position. Items starting with "$" are set aside
// for add_model_pairs, known parameters go to the code texts, and from the first accessory
// parameter onwards the remaining items go to the accessory text, whether or not the catalogue
// knows their names. Order in the source line therefore matters.
Preselection sort_items(const qpcexetype& c, const std::string& partext)
{
    Preselection p;
    bool inAccessories = false;
    const std::vector<std::string> raw = split(partext, ',');
    for (size_t i = 0; i < raw.size() && i < kItemsMax; ++i) {
        std::string item;
        // Blanks are removed everywhere in the item, not just at its ends, so " d = 200" becomes
        // "D=200". The cast to unsigned char is needed because toupper is undefined for negative
        // char values.
        for (char ch : raw[i])
            if (ch != ' ')
                item += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        // An empty item ends the list, so "X=1,,Y=2" yields X=1 only.
        if (item.empty())
            break;
        const std::string name = item.substr(0, item.find('='));
        if (name.empty())
            continue;
        // Tested before the accessory switch, so a "$" item is kept for the model even when it
        // stands among the accessories.
        if (name[0] == '$') {
            p.model.push_back(item);
            continue;
        }
        const qpcpartype* param = find_param(c, name);
        if (param && param->parclass == QPC_CLASS_ACCESSORY)
            inAccessories = true;
        // The flag is not reset: an accessory often stands as a bare code that find_param does not
        // know, and it would be dropped by the test below if it were not taken here.
        if (inAccessories) {
            append_item(&p.accessories, item, kAccessoryTextMax);
            continue;
        }
        if (!param)
            continue;
        // Once code2 holds something, code1 is closed, even to a shorter item that would still
        // fit. This keeps the items in their source order across the two texts.
        if (p.code2.empty() && append_item(&p.code1, item, kCodeTextMax))
            continue;
        append_item(&p.code2, item, kCodeTextMax);
    }
    return p;
}

// Builds parameter pairs; refuses (false, with the pair's text) a pair whose
// name or value does not fit its field, since a cut one would name another
// parameter or carry a wrong value. Every pair the catalogue makes fits; a
// model parameter of the source file may not.
class PairList {
public:
    // Clears the target, so building a new list on the same pairs starts from zero entries.
    explicit PairList(cadfamily_pairs* pairs) : pairs_(pairs) { std::memset(pairs, 0, sizeof *pairs); }
    bool add(const std::string& name, const std::string& value)
    {
        // The sizes include the terminator, hence >=: a name of exactly CADFAMILY_PAIR_NAME_SIZE
        // characters is refused. The text is stored so that the caller can show it through
        // refused().
        if (name.size() >= CADFAMILY_PAIR_NAME_SIZE || value.size() >= CADFAMILY_PAIR_VALUE_SIZE) {
            refused_ = name + "=" + value;
            return false;
        }
        // A full list ignores further pairs and still returns true; false is reserved for a pair
        // that does not fit its fields.
        if (pairs_->count >= CADFAMILY_PAIRS_MAX)
            return true;
        cadfamily_pair& pair = pairs_->items[pairs_->count++];
        copy_field(pair.name, sizeof pair.name, name);
        copy_field(pair.value, sizeof pair.value, value);
        return true;
    }
    const std::string& refused() const { return refused_; }

private:
    cadfamily_pairs* pairs_;
    std::string refused_;
};

std::string number_text(double value, bool inch)
{
    char text[64];
    std::snprintf(text, sizeof text, "%0.0f", inch ? value * 25.4 : value);
    return text;
}

// Writes the values set in the configuration, leaving accessories to add_accessory_pairs.
// Parameter definitions and values are matched by index, so the loop is bounded by both counts.
// False means that list holds the refused pair.
bool add_config_pairs(const qpcexetype& c, PairList* list)
{
    const qpcpartype* params = static_cast<const qpcpartype*>(c.product.params.items);
    for (int32_t i = 0; i < c.product.params.count && i < c.params.count; ++i) {
        const qpcpartype& p = params[i];
        const qfncparam_type& value = c.params.entries[i];
        if (p.parclass == QPC_CLASS_ACCESSORY || !value.hasValue)
            continue;
        // flag1 of '1' marks a value held in inches; the pairs carry millimetres.
        const bool inch = p.flag1 == '1';
        if (value.kind == QFNC_KIND_SYMBOL) {
            char text[64] = "";
            qfncparams_get_smbv_at(&c.params, i, text);
            CProductSize size;
            size.parse(c.product.productid, p.name, text);
            // One symbolic value can hold several dimensions. CProductSize splits it into parts
            // with their own names, so a single parameter may add more than one pair, or none when
            // count() is 0.
            for (int k = 0; k < size.count(); ++k) {
                std::string name, part;
                size.get_part(k, p.flag1, &name, &part);
                if (!list->add(name, part))
                    return false;
            }
        } else {
            double number = 0;
            qfncparams_get_nmbv_at(&c.params, i, &number);
            if (!list->add(p.name, number_text(number, inch)))
                return false;
        }
    }
    return true;
}

// An accessory has no value of its own in the pairs: the text of each selected value becomes the
// pair's name, with "1" as its value. The selection flags are indexed by the position of the value
// in the parameter's list.
bool add_accessory_pairs(const qpcexetype& c, PairList* list)
{
    const qpcpartype* params = static_cast<const qpcpartype*>(c.product.params.items);
    for (int32_t i = 0; i < c.product.params.count; ++i) {
        if (params[i].parclass != QPC_CLASS_ACCESSORY)
            continue;
        const qpcparvaluetype* values = static_cast<const qpcparvaluetype*>(params[i].values.items);
        for (int32_t v = 0; v < params[i].values.count && v < QPC_MAX_ACCESSORIES; ++v)
            if (c.accselected[v] && !list->add(values[v].text, "1"))
                return false;
    }
    return true;
}

// Repeats the plenum's values in the product's own list. Each name gets a leading Q, so a plenum
// parameter "D" becomes "QD" and cannot be taken for the product's "D". Unlike add_config_pairs, a
// symbolic value stays one pair and is not split into its dimensions.
bool add_subproduct_pairs(const qpcexetype& sub, PairList* list)
{
    const qpcpartype* params = static_cast<const qpcpartype*>(sub.product.params.items);
    for (int32_t i = 0; i < sub.product.params.count && i < sub.params.count; ++i) {
        const qpcpartype& p = params[i];
        const qfncparam_type& value = sub.params.entries[i];
        if (p.parclass == QPC_CLASS_ACCESSORY || !value.hasValue)
            continue;
        const bool inch = p.flag1 == '1';
        std::string text;
        if (value.kind == QFNC_KIND_SYMBOL) {
            char symbol[64] = "";
            qfncparams_get_smbv_at(&sub.params, i, symbol);
            // The symbol is converted in its text form and in place, before it is copied to the
            // pair's value.
            if (inch)
                unit_sz_inch_to_mm(symbol);
            text = symbol;
        } else {
            double number = 0;
            qfncparams_get_nmbv_at(&sub.params, i, &number);
            text = number_text(number, inch);
        }
        if (!list->add(std::string("Q") + p.name, text))
            return false;
    }
    return true;
}

// The "$" stays part of the name: "$A=5" gives the name "$A" and the value "5", while an item
// without "=" gives an empty value.
bool add_model_pairs(const std::vector<std::string>& model, PairList* list)
{
    for (const std::string& item : model) {
        const size_t eq = item.find('=');
        if (!list->add(item.substr(0, eq), eq == std::string::npos ? std::string() : item.substr(eq + 1)))
            return false;
    }
    return true;
}

// The wide texts of attributes 1510 to 1532 of the product's catalogue record.
int read_descriptions(const char* productid, cadfamily_desc* descs, int max)
{
    // Without an open database or a matching record the member simply gets no descriptions; this
    // is not reported as an error.
    const qb_file_handle db = duv_gethandle();
    qb_record* record = db >= 0 ? qbfindrec(db, "C", productid, 0) : nullptr;
    if (!record)
        return 0;
    int n = 0;
    for (int attribute = 1510; attribute <= 1532 && n < max; ++attribute) {
        wchar_t* text = qbcopywsz(db, record, static_cast<qb_attribute_id>(attribute), nullptr, 0, -1);
        // Missing and empty texts are skipped, so the entries are dense and an entry must be
        // identified by its attribute number, not by its index.
        if (text && text[0]) {
            descs[n].attribute = static_cast<int16_t>(attribute);
            // wcsncpy leaves the text unterminated when it fills the field, so the last character
            // is set explicitly.
            std::wcsncpy(descs[n].text, text, kDescChars);
            descs[n].text[kDescChars] = L'\0';
            ++n;
        }
        // An empty text was still allocated, so it is released here whether or not it was used.
        if (text)
            qbreleaseatt(text);
    }
    qbreleaseatt(record);
    return n;
}

// Joins texts of the same attribute as "product + plenum". The product's entries lead: a plenum
// text whose attribute the product lacks is not added.
void append_plenum_descriptions(cadfamily_member* member, const cadfamily_desc* plenum, int nplenum)
{
    for (int i = 0; i < member->ndescs; ++i) {
        cadfamily_desc& desc = member->descs[i];
        for (int k = 0; k < nplenum; ++k) {
            if (plenum[k].attribute != desc.attribute)
                continue;
            // The 3 is the length of " + ". When the joined text would not fit, the product's own
            // text stays as it was instead of being cut.
            const size_t length = std::wcslen(desc.text) + 3 + std::wcslen(plenum[k].text);
            if (length <= kDescChars) {
                std::wcscat(desc.text, L" + ");
                std::wcscat(desc.text, plenum[k].text);
            }
            break;
        }
    }
}

// A nonzero result from the preselection means failure, and the active parameters are then not
// checked. The pair builders read the configuration that this leaves behind, so it must run before
// them.
bool preselect(qpcexetype* c, const char* code, const Preselection& p)
{
    if (qpcexe_preselected(c, code, p.code1.c_str(), p.code2.c_str(), p.accessories.c_str(), nullptr) != 0)
        return false;
    qpcexe_check_active_params(nullptr, c, 0);
    return true;
}

// Returns -1 so that qpdsrc_member can show the message and leave in one statement.
int refuse(HWND window, int number, const char* english, const std::string& text)
{
    qpdsrc_show_text(window, number, english, text.c_str());
    return -1;
}

// The air device's model names with its plenum's; a name longer than the
// record's field leaves the default name rather than a cut one.
void set_model_names(cadfamily_member* member, const qpcexetype& product, const qpcexetype* plenum)
{
    char first[PSEL_ADEVICE_MODEL_NAME_SIZE] = "";
    char second[PSEL_ADEVICE_MODEL_NAME_SIZE] = "";
    if (psel_air_device_model_names(&product, plenum, first, second) < 0)
        return;
    // The strict comparison keeps room for the terminator. The two names are tested separately, so
    // one may be set while the other is left out.
    if (std::strlen(first) < sizeof member->modelname)
        copy_field(member->modelname, sizeof member->modelname, first);
    if (std::strlen(second) < sizeof member->modelname2)
        copy_field(member->modelname2, sizeof member->modelname2, second);
}

} // namespace qpdsrc_member_detail

void qpdsrc_show(HWND window, const char* text)
{
    // One wide character per byte plus the terminator is enough, since the conversion never yields
    // more wide characters than the text has bytes. The length -1 makes it convert the terminator
    // too.
    std::wstring wide(std::strlen(text) + 1, L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, &wide[0], static_cast<int>(wide.size()));
    MessageBoxW(window, wide.c_str(), app_settings().wtitle, MB_OK | MB_ICONWARNING);
}

// The line has the form "code,plenum,name,items;plenum items". For example, "A,B,,X=1;Y=2" gives
// code A, plenum B, the name "A + B", the product items X=1 and the plenum items Y=2. A product
// that the catalogue does not yield is still a member: the result is 0, with the texts set but
// without pairs.
int qpdsrc_member(HWND window, const char* line, cadfamily_member* member, int nameLimit)
{
    namespace d = qpdsrc_member_detail;
    const std::string text = line;
    // Without a semicolon find gives npos, and substr then takes the whole line as the product's
    // part.
    const size_t semicolon = text.find(';');
    const std::vector<std::string> fields = d::split(text.substr(0, semicolon), ',');
    const std::vector<std::string> plenumFields =
        semicolon == std::string::npos ? std::vector<std::string>() : d::split(text.substr(semicolon + 1), ',');

    const std::string code = fields[0];
    // An empty code leaves the record's code and name untouched.
    if (!code.empty()) {
        if (code.size() > CADFAMILY_NAME_SIZE - 1)
            return d::refuse(window, 26029, "Error: Too long product code:", code);
        d::copy_field(member->code, sizeof member->code, code);
        // The code is the default name; the plenum code and then an explicit name may replace it
        // below, so the order of these blocks matters.
        d::copy_field(member->name, sizeof member->name, code);
    }
    if (fields.size() > 1 && !fields[1].empty()) {
        if (fields[1].size() > CADFAMILY_NAME_SIZE - 1)
            return d::refuse(window, 26030, "Error: Too long plenum code:", fields[1]);
        d::copy_field(member->plenumcode, sizeof member->plenumcode, fields[1]);
        const std::string joined = std::string(member->name) + " + " + fields[1];
        // A joined name over the limit is not an error: the name stays the code alone. Only an
        // explicit name that is too long is refused.
        if (joined.size() <= static_cast<size_t>(nameLimit))
            d::copy_field(member->name, sizeof member->name, joined);
    }
    if (fields.size() > 2 && !fields[2].empty()) {
        if (fields[2].size() > static_cast<size_t>(nameLimit))
            return d::refuse(window, 26031, "Error: Too long product name:", fields[2]);
        d::copy_field(member->name, sizeof member->name, fields[2]);
    }
    const std::string partext = d::join(fields, 3);
    const std::string plenumtext = d::join(plenumFields, 0);
    d::copy_field(member->partext, sizeof member->partext, partext);
    d::copy_field(member->plenumpartext, sizeof member->plenumpartext, plenumtext);

    psel_configbuf product;
    // The texts are stored before this point, so they survive when the product cannot be read.
    if (qpcexe_read_product(nullptr, product.get(), member->code, psel_catalog_language()) != 0)
        return 0;
    const d::Preselection sorted = d::sort_items(*product.get(), partext);
    member->kind = product->product.producttype;

    psel_configbuf plenum;
    cadfamily_desc plenumDescs[CADFAMILY_DESC_MAX];
    int nplenumDescs = 0;
    // The empty plenum code is tested first, so the catalogue is not asked for it. An unreadable
    // plenum is treated like none from here on.
    const bool withPlenum = member->plenumcode[0] &&
                            qpcexe_read_product(nullptr, plenum.get(), member->plenumcode, psel_catalog_language()) == 0;
    if (withPlenum) {
        const d::Preselection plenumSorted = d::sort_items(*plenum.get(), plenumtext);
        d::preselect(plenum.get(), member->plenumcode, plenumSorted);
        // The plenum's pairs are stored under their own names here and once more, with the Q
        // prefix, in the product's list below.
        d::PairList pairs(&member->plenumpairs);
        if (!d::add_config_pairs(*plenum.get(), &pairs) || !d::add_accessory_pairs(*plenum.get(), &pairs))
            return d::refuse(window, 26032, "Error: Parameter does not fit:", pairs.refused());
        nplenumDescs = d::read_descriptions(plenum->product.productid, plenumDescs, CADFAMILY_DESC_MAX);
    }
    if (d::preselect(product.get(), member->code, sorted)) {
        d::PairList pairs(&member->pairs);
        // The order of the calls is the order of the pairs in the record: product values, product
        // accessories, plenum values, then the "$" items. The first refused pair ends the chain,
        // and refused() names it.
        if (!d::add_config_pairs(*product.get(), &pairs) || !d::add_accessory_pairs(*product.get(), &pairs) ||
            (withPlenum && !d::add_subproduct_pairs(*plenum.get(), &pairs)) || !d::add_model_pairs(sorted.model, &pairs))
            return d::refuse(window, 26032, "Error: Parameter does not fit:", pairs.refused());
        member->ndescs = static_cast<int16_t>(
            d::read_descriptions(product->product.productid, member->descs, CADFAMILY_DESC_MAX));
        // Must follow read_descriptions, because the plenum texts are appended to the entries just
        // read.
        if (withPlenum)
            d::append_plenum_descriptions(member, plenumDescs, nplenumDescs);
        d::set_model_names(member, *product.get(), withPlenum ? plenum.get() : nullptr);
    }
    return 0;
}

void qpdsrc_show_text(HWND window, int text, const char* english, const char* name)
{
    char said[512];
    qlg_copy_def(said, text, sizeof said, english);
    qpdsrc_show(window, name ? (std::string(said) + " " + name).c_str() : said);
}
