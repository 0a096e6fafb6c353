/*
 * Inserts a group of hoods as one module. The group record is first unpacked into a flat list of
 * hoods, front side then back side, each with its pairs, parameter text and share of the airflows.
 * The insertion object then creates a product database per hood, shows a single dialog for the
 * group, and makes collars and body hood by hood before moving all bodies together. Hoods,
 * databases, models, parameter texts and positions are parallel lists, so the same index must mean
 * the same hood in all of them.
 */
#include "insert/magidrop_module.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "base/cadexp_techdb.h"
#include "gwarray.h"
#include "gwmem.h"
#include "insert/magidrop_export.h"
#include "insert/magidrop_hood.h"
#include "insert/magidrop_values.h"
#include "link/magi_link.h"
#include "model/magi_model.h"
#include "product/qpcb_code.h"
#include "productdb/magi_productdb.h"
#include "varbuf/qa_params.h"

namespace magidrop_module_detail {

// The names of a module code's fields after the product id, by family, as
// the group tools code their modules ("MIW/<WE>-<L>-<W>-<H>", "ZAN/<S>-<L>-<W>",
// "NEZ-<L>-<W>-<H>" ...).
struct CodeFields {
    // Compared with the first three characters of the code, so a family has to be exactly three
    // letters long.
    const char* family;
    // The names stand in the order of the fields in the code; a null entry means the family has no
    // such field, and a value found there is ignored.
    const char* names[4];
};
const CodeFields kCodeFields[] = {
    {"ZAN", {"S", "L", "W", nullptr}}, {"NAJ", {"S", "L", "W", nullptr}}, {"JOZ", {"S", "L", "W", "H"}},
    {"NEZ", {"L", "W", "H", nullptr}}, {"WEM", {"L", "W", "H", nullptr}},
};
// Used for a code whose family isn't in the table above.
const char* const kDefaultFields[4] = {"WE", "L", "W", "H"};

// The record's text fields may fill their whole array without a terminating zero, so the length is
// bounded by the array size.
template <size_t N>
std::string textOf(const char (&field)[N])
{
    return std::string(field, strnlen(field, N));
}

// A pair set to its value, replacing one of the same key; pairs beyond the
// slots are not kept.
void setPair(magidrop_module_hood& hood, const std::string& key, const std::string& value)
{
    // An oversized key or value is dropped whole, as the snprintf calls below would otherwise cut
    // it to a different one.
    if (key.empty() || key.size() > QA_PROPAR_KEY_MAX || value.size() > QA_PROPAR_VALUE_MAX)
        return;
    qa_propar* pair = nullptr;
    for (int16_t i = 0; i < hood.npairs && !pair; ++i)
        if (key == hood.pairs[i].key)
            pair = &hood.pairs[i];
    // A new slot is taken just when no pair has the key, which keeps keys unique and lets a later
    // source override an earlier one. Keys compare with regard to case.
    if (!pair && hood.npairs < QA_PROPAR_SLOTS)
        pair = &hood.pairs[hood.npairs++];
    if (!pair)
        return;
    std::snprintf(pair->key, sizeof pair->key, "%s", key.c_str());
    std::snprintf(pair->value, sizeof pair->value, "%s", value.c_str());
}

// "NEZ-1200-900-500" gives L=1200, W=900 and H=500: field 0 is the product id and is skipped, and
// field n takes the name at n - 1.
void codePairs(magidrop_module_hood& hood)
{
    const char* const* names = kDefaultFields;
    for (const CodeFields& f : kCodeFields)
        if (std::strncmp(hood.code, f.family, 3) == 0)
            names = f.names;
    std::string field;
    int n = 0;
    // The terminating zero is handled like a separator, so that the last field is stored before
    // the loop ends.
    for (const char* p = hood.code;; ++p) {
        if (*p && !qpcb_is_productcode_separator(static_cast<unsigned char>(*p))) {
            field += *p;
            continue;
        }
        // Two separators in a row still advance the count, so an empty field keeps its place, sets
        // an empty value and doesn't shift the names after it.
        if (n >= 1 && n <= 4 && names[n - 1])
            setPair(hood, names[n - 1], field);
        field.clear();
        ++n;
        if (!*p)
            break;
    }
}

// The "KEY=value" items of a module's parameter text ("," between them): a
// value goes on the pair of its key, "AC" items name accessories; items
// without a value tell nothing and are passed over.
void itemPairs(magidrop_module_hood& hood, const std::string& text, std::string& accessories)
{
    // "L=1200,AC=X1,H=,AC=X2" sets L to 1200, passes over H and adds "X1,X2" to the accessories.
    // The list is passed in so that it can grow over several texts.
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string item = text.substr(start, end - start);
        const size_t eq = item.find('=');
        if (eq != std::string::npos && eq + 1 < item.size()) {
            // The split is at the first "=", so a value may itself contain one.
            const std::string key = item.substr(0, eq), value = item.substr(eq + 1);
            if (_stricmp(key.c_str(), "AC") == 0)
                accessories += (accessories.empty() ? "" : ",") + value;
            else
                setPair(hood, key, value);
        }
        start = end + 1;
    }
}

// Numbers the keys from 1: prefix "E" with positions 300 and 900 gives E1=300 and E2=900. The
// count must not exceed the length of the positions array.
void collarPairs(magidrop_module_hood& hood, const char* prefix, int count, const int16_t* positions)
{
    for (int i = 0; i < count; ++i) {
        char key[8], value[16];
        std::snprintf(key, sizeof key, "%s%d", prefix, i + 1);
        std::snprintf(value, sizeof value, "%d", static_cast<int>(positions[i]));
        setPair(hood, key, value);
    }
}

// Counts come from the record unchecked, and they index arrays of HOOD_MAX_COLLARS entries; a
// negative one becomes 0.
int16_t clampCount(int16_t count)
{
    return static_cast<int16_t>(std::clamp<int>(count, 0, HOOD_MAX_COLLARS));
}

// Pairs are set from the code first, then from the three texts, then from the collar positions,
// and the later source wins for the same key. Exhaust and supply airflows stay 0 here, since
// sharing them needs the collar totals of the whole group.
magidrop_module_hood hoodOf(const hood_moduletype& m, int16_t side, int16_t index, int16_t* exhaustcollars,
                            int16_t* supplycollars)
{
    magidrop_module_hood hood{};
    hood.side = side;
    hood.index = index;
    std::snprintf(hood.code, sizeof hood.code, "%s", textOf(m.code).c_str());
    codePairs(hood);
    std::string accessories;
    itemPairs(hood, textOf(m.text1), accessories);
    itemPairs(hood, textOf(m.text2), accessories);
    itemPairs(hood, textOf(m.text3), accessories);
    // Copies: the record is packed.
    int16_t exhaust[HOOD_MAX_COLLARS], supply[HOOD_MAX_COLLARS], cj[HOOD_MAX_COLLARS];
    std::memcpy(exhaust, m.exhaust_pos, sizeof exhaust);
    std::memcpy(supply, m.supply_pos, sizeof supply);
    std::memcpy(cj, m.cj_pos, sizeof cj);
    *exhaustcollars = clampCount(m.nexhaust);
    *supplycollars = clampCount(m.nsupply);
    collarPairs(hood, "E", *exhaustcollars, exhaust);
    collarPairs(hood, "S", *supplycollars, supply);
    if (m.cj > 0)
        collarPairs(hood, "CJ", 1, cj);
    std::snprintf(hood.accessories, sizeof hood.accessories, "%s", accessories.c_str());
    // Without pairs the parameter text stays empty, as the hood was zeroed at the start.
    if (hood.npairs > 0)
        qa_varbuf_write_params_ex(hood.pairs, hood.accessories, hood.npairs, hood.params, sizeof hood.params);
    hood.capture = m.capture;
    return hood;
}

// Starts a new row whenever the side changes, which relies on the hoods of a side standing next to
// each other in the list. The shapes must match the hoods one to one.
std::vector<std::vector<magidrop_hood_shape>> bySide(const std::vector<magidrop_module_hood>& hoods,
                                                     const std::vector<magidrop_hood_shape>& shapes)
{
    std::vector<std::vector<magidrop_hood_shape>> sides;
    for (size_t i = 0; i < hoods.size(); ++i) {
        if (i == 0 || hoods[i].side != hoods[i - 1].side)
            sides.emplace_back();
        sides.back().push_back(shapes[i]);
    }
    return sides;
}

// One insertion of a hood group: the link and a product database per hood
// held for the call, so their temporary files go at its end whatever the
// outcome.
class ModuleInsertion {
public:
    ModuleInsertion(HWND owner, const hood_grouptype& group) : owner_(owner), group_(group), link_(owner) {}
    int run();

private:
    bool products();
    bool dialog();
    int place();
    // Derived again from the parameter text at each use, so products and placement see the same
    // flags as long as the text isn't changed.
    int16_t flagsOf(const magidrop_module_hood& hood) const { return magidrop_hood_flags("JIZ", hood.params); }

    HWND owner_;
    // Held by reference: the group has to outlive the insertion.
    const hood_grouptype& group_;
    CMagiLink link_;
    std::vector<magidrop_module_hood> hoods_;
    std::vector<std::unique_ptr<CMagiProductDb>> dbs_;
    // Set by dialog() and read by place(), so the two must run in that order.
    magidrop_data* data_ = nullptr;
    // The flags of all hoods joined, filled by products() for the system check and the dialog.
    int16_t allflags_ = 0;
};

int ModuleInsertion::run()
{
    hoods_ = magidrop_module_hoods(group_);
    if (hoods_.empty())
        return -1;
    int32_t mode = 0;
    if (!magidrop_link_checks(link_, false, &mode))
        return -1;
    // The products come first because the dialog needs their joined flags and the first hood's
    // database; a failure in either step skips the placement.
    return products() && dialog() ? place() : -1;
}

bool ModuleInsertion::products()
{
    for (const magidrop_module_hood& hood : hoods_) {
        const int16_t flags = flagsOf(hood);
        allflags_ = static_cast<int16_t>(allflags_ | flags);
        auto db = std::make_unique<CMagiProductDb>(MAGI_EXPORT_INSERTION);
        char suffix[16];
        // Side and index tell the files of the hoods apart: side 1, index 2 gives "12".
        std::snprintf(suffix, sizeof suffix, "%d%d", hood.side, hood.index);
        if (!db->open_file(owner_, suffix, true))
            return false;
        dbs_.push_back(std::move(db));
        CMagiProductDb& d = *dbs_.back();
        const char *supply = "", *capture = "";
        magidrop_hood_classes(flags, &supply, &capture);
        d.set_properties(hood.pairs, hood.npairs, hood.accessories);
        if (!d.setup(owner_, "JIZ", supply, capture, hood.code, "", "", MAGI_NO_ADJUSTMENT, MAGI_NO_ADJUSTMENT, 0, 0, 1))
            return false;
        if (capture[0]) {
            // The capture jets of a side serve its whole length, shared by
            // the side's capture units.
            int16_t units = 0;
            // With three capture hoods on one side, each of them is set up with the full group
            // length and 3 units.
            for (const magidrop_module_hood& other : hoods_)
                if (other.side == hood.side && (flagsOf(other) & MAGIDROP_HOOD_CAPTURE))
                    ++units;
            d.set_capture(group_.length, units);
        }
        // The product creation reads just the code from this record and the capture airflow from
        // the data, so the other fields can stay zero.
        magidrop_hood_product product{};
        product.owner = owner_;
        product.code = hood.code;
        magidrop_data data{};
        data.hoodcapture = hood.capture;
        if (!magidrop_hood_products(owner_, d, product, flags, data))
            return false;
    }
    return true;
}

bool ModuleInsertion::dialog()
{
    // Starts from what is remembered for the first hood's code; the airflows and the height are
    // then overwritten with the group's own figures, so the dialog shows totals and not one hood's
    // share.
    data_ = magidrop_remembered(hoods_.front().code, "");
    data_->designcase = MAGIDROP_CASE_NORMAL;
    data_->rfamode = 1;
    data_->airflow[MAGIDROP_CASE_NORMAL] = group_.exhaust;
    data_->hoodsupply = group_.supply;
    data_->hoodcapture = group_.capture;
    data_->installheight = group_.height;
    gwarray ducts, water;
    gwarray_init(&ducts, sizeof(magi_systemitem));
    gwarray_init(&water, sizeof(magi_systemitem));
    // With the joined flags, a single hood with a supply or capture part is enough to require a
    // supply system.
    bool ok = magidrop_hood_systems(link_, &ducts, allflags_);
    if (ok) {
        magidrop_flags flags{};
        dbs_.front()->dialog_flags(&flags, allflags_, true);
        ok = magidrop_dialog(owner_, &flags, data_, &ducts, &water, L"");
    }
    gwarray_release(&water);
    gwarray_release(&ducts);
    return ok;
}

// 0 when all hoods were moved or MagiCAD refused a body (its message
// shown; the hoods before it stay where they were made), else -1 (also
// when the link died on the way).
int ModuleInsertion::place()
{
    double centre[3] = {};
    link_.view_centre(centre);
    std::vector<std::unique_ptr<CMagiModel>> models;
    std::vector<std::string> params;
    std::vector<magidrop_hood_shape> shapes;
    // Models, texts and shapes are gathered for all hoods before anything is created, because a
    // hood's position depends on the sizes of those before it.
    for (const magidrop_module_hood& hood : hoods_) {
        models.push_back(std::make_unique<CMagiModel>(hood.code, "", "", true));
        char text[MAGI_PART_PARAMS_SIZE + 1] = "";
        models.back()->params_from_properties(hood.pairs, hood.npairs, hood.accessories, text, sizeof text);
        params.emplace_back(text);
        magidrop_hood_shape shape{};
        models.back()->connection_point_111(text, &shape.c);
        models.back()->bounding_box(text, &shape.min, &shape.max);
        shapes.push_back(shape);
    }
    const auto positions = magidrop_module_positions(centre, group_.length, group_.width, data_->installheight,
                                                     bySide(hoods_, shapes));
    gwszarray bodies;
    gwptrarray_init(&bodies);
    bool refused = false;
    for (size_t i = 0; i < hoods_.size() && !refused; ++i) {
        const magidrop_module_hood& hood = hoods_[i];
        const bool turned = hood.side == 1;
        // A copy per hood: its own airflows replace the group totals without spoiling the shared
        // data, while the systems chosen in the dialog carry over.
        magidrop_data data = *data_;
        data.airflow[MAGIDROP_CASE_NORMAL] = hood.exhaust;
        data.hoodsupply = hood.supply;
        data.hoodcapture = hood.capture;
        gwszarray collars;
        gwptrarray_init(&collars);
        // Collars before the body, which is packaged with their handles.
        magidrop_hood_parts(link_, *dbs_[i], flagsOf(hood), *models[i], params[i].c_str(), data,
                            positions[i].data(), turned, &collars);
        char* body = magidrop_hood_body(link_, hood.code, *models[i], params[i].c_str(), data, positions[i].data(),
                                        turned, &collars);
        gwszarray_release(&collars);
        refused = body == nullptr;
        if (body) {
            gwszarray_append(&bodies, body);
            gwGfree(body);
        }
    }
    const double base[3] = {centre[0], centre[1], 0.0};
    // After a refusal nothing is moved, not even the bodies already made.
    const bool moved = !refused && link_.move_parts(&bodies, base);
    gwszarray_release(&bodies);
    if (refused)
        return link_.lost() ? -1 : 0;
    return moved ? 0 : -1;
}

} // namespace magidrop_module_detail

std::vector<magidrop_module_hood> magidrop_module_hoods(const hood_grouptype& group)
{
    using namespace magidrop_module_detail;
    const int sides = group.installation[0] == '1' ? 2 : 1;
    const int count = std::clamp<int>(group.nmodules, 0, HOOD_MAX_MODULES);
    std::vector<magidrop_module_hood> hoods;
    std::vector<int16_t> exhaustcollars, supplycollars;
    int totalexhaust = 0, totalsupply = 0;
    for (int side = 0; side < sides; ++side) {
        int16_t index = 0;
        for (int j = 0; j < count; ++j) {
            const hood_moduletype& m = side == 0 ? group.front[j] : group.back[j];
            // The index advances for kept modules alone, so the hoods of a side are numbered
            // without gaps.
            if (textOf(m.code).empty())
                continue;
            int16_t ne = 0, ns = 0;
            hoods.push_back(hoodOf(m, static_cast<int16_t>(side), index++, &ne, &ns));
            exhaustcollars.push_back(ne);
            supplycollars.push_back(ns);
            totalexhaust += ne;
            totalsupply += ns;
        }
    }
    const float exhaust = group.exhaust, supply = group.supply;
    // A second pass, because the totals run over both sides. An exhaust of 1000 over hoods with 2,
    // 1 and 1 collars gives 500, 250 and 250; with no collars at all the share is 0 instead of a
    // division by zero.
    for (size_t i = 0; i < hoods.size(); ++i) {
        hoods[i].exhaust = totalexhaust > 0 ? exhaust * exhaustcollars[i] / totalexhaust : 0.0f;
        hoods[i].supply = totalsupply > 0 ? supply * supplycollars[i] / totalsupply : 0.0f;
    }
    return hoods;
}

std::vector<std::array<double, 3>> magidrop_module_positions(const double centre[3], double length, double width,
                                                             double height,
                                                             const std::vector<std::vector<magidrop_hood_shape>>& sides)
{
    std::vector<std::array<double, 3>> positions;
    const double left = centre[0] - length / 2.0;
    double x = left, y = centre[1] - width / 2.0, z = height;
    for (size_t side = 0; side < sides.size(); ++side) {
        const bool turned = side == 1;
        const auto& hoods = sides[side];
        for (size_t j = 0; j < hoods.size(); ++j) {
            const gm_point &c = hoods[j].c, &min = hoods[j].min, &max = hoods[j].max;
            x += turned ? std::fabs(c.x + max.x) : std::fabs(c.x - min.x);
            // The first hood fixes y and z for its whole row; later hoods advance x alone.
            if (j == 0) {
                if (turned)
                    y += std::fabs(c.y - max.y) + 2.0 * c.y;
                else
                    y += std::fabs(c.y - min.y);
                // Each row hangs at the installation height.
                z = height - c.z;
            }
            positions.push_back({x, y, z});
            x += turned ? std::fabs(min.x + c.x) : std::fabs(c.x - max.x);
            // The last hood moves y on by its depth behind point 111, and the next row starts from
            // there. With width 1000, c.y 0 and depths of 250 either way, y runs from -500 to -250
            // for the front row, then to 0, and to 250 for the back row.
            if (j + 1 == hoods.size())
                y += std::fabs(c.y - max.y);
        }
        x = left;
    }
    return positions;
}

int magidrop_from_group(HWND owner, const hood_grouptype* group)
{
    // Checked before the insertion is built, as its constructor takes a reference to the group.
    if (cadexp_techdb_handle() < 0 || !group)
        return -1;
    magidrop_module_detail::ModuleInsertion insertion(owner, *group);
    return insertion.run();
}
