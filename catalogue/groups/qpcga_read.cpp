// Reading product groups and their products, and pruning the empty groups.
#include "groups/qpcga_read.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "common/duv_lists.h"
#include "common/duv_text.h"
#include "database/duv_walk.h"
#include "product/qpcp_classify.h"
#include "product/qpcp_record.h"

namespace {

// Builds a group tree inside one read of the catalogue: the groups are read into local objects,
// products are placed in them, empty groups are pruned, and the rest is stored in the caller's
// list. Both ranges take this path through readTree and differ in their class letters and product
// filter. A walk that meets damage does not stop the later stages; what was read is still stored,
// and the damage shows in the result.
enum : short { kGroups = 1504, kUserGroups = 1505, kApplications = 1509 };

constexpr size_t kMaxGroupList = 199;
constexpr size_t kMaxGroupsOfProduct = 20;
constexpr size_t kMaxUserGroups = 20;
constexpr size_t kMaxUserGroup = 99;

// A group while the tree is read.
struct Group {
    int32_t number = 0;
    int32_t parent = 0;
    std::wstring name;
    std::wstring name_lng;
    // Held in standard containers, so pruning can drop a group without releasing anything by hand;
    // only store makes lists that need qpcg_release.
    std::vector<std::string> products;
};

// A group number 1 to 99,999 read with "%ld"; 0 when the text holds none.
int32_t groupNumber(const std::string& text)
{
    long number = 0;
    // Text after the digits is ignored, so "12ab" gives 12, while "100000" gives 0. As valid
    // numbers start at 1, 0 can stand both for no key and for no parent.
    if (std::sscanf(text.c_str(), "%ld", &number) != 1 || number < QPCG_MIN_NUMBER || number > QPCG_MAX_NUMBER)
        return 0;
    return static_cast<int32_t>(number);
}

std::wstring wideAttribute(qb_file_handle db, const qb_record* rec, short id)
{
    wchar_t text[QPCG_NAME_SIZE] = {};
    duv::copyWide(db, rec, id, text, QPCG_NAME_SIZE);
    return text;
}

bool readGroups(qb_file_handle db, const char* classId, short language, std::vector<Group>* groups)
{
    return duv::forEachMember(db, classId, [&](const qb_record* rec) {
        Group g;
        g.number = groupNumber(duv::keyOf(db, rec));
        // Returning true skips this record and goes on; false would end the walk and still count
        // as a clean end.
        if (g.number == 0)
            return true;
        g.parent = groupNumber(duv::textAttribute(db, rec, kGroups));
        g.name = wideAttribute(db, rec, DUV_LANGUAGE_ENGLISH);
        g.name_lng = wideAttribute(db, rec, language);
        groups->push_back(std::move(g));
        return true;
    });
}

// The group numbers a product lists, up to the first item that is no number.
std::vector<long> listedGroups(qb_file_handle db, const qb_record* rec)
{
    std::vector<long> numbers;
    for (const std::string& item : duv::splitFields(duv::textAttribute(db, rec, kGroups).substr(0, kMaxGroupList), ',')) {
        long number = 0;
        // "4,999" gives 4 and 999, but "x,2" gives nothing, because the first item that is no
        // number ends the list.
        if (numbers.size() >= kMaxGroupsOfProduct || std::sscanf(item.c_str(), "%ld", &number) != 1)
            break;
        numbers.push_back(number);
    }
    return numbers;
}

struct ProductFilter {
    const char* usergroup;
    int letter;
};

bool placeProducts(qb_file_handle db, const char* classId, const ProductFilter& filter, std::vector<Group>* groups)
{
    std::map<long, size_t> byNumber;
    // Runs backwards so that the first group of a number overwrites later ones in the map. The
    // stored indexes hold only while no group is added or removed, so pruning has to wait until
    // the products are placed.
    for (size_t i = groups->size(); i-- > 0;)
        byNumber[(*groups)[i].number] = i;
    return duv::forEachMember(db, classId, [&](const qb_record* rec) {
        if (!duv_visible_in_application(duv::textAttribute(db, rec, kApplications).c_str(), filter.letter) ||
            !qpcga_product_has_user_grp(db, rec, filter.usergroup))
            return true;
        const std::string key = duv::keyOf(db, rec);
        for (long number : listedGroups(db, rec)) {
            const auto found = byNumber.find(number);
            if (found == byNumber.end())
                continue;
            // Products are handled one at a time, so if this key is already in the group it is the
            // last entry; looking at the back is enough.
            std::vector<std::string>& products = (*groups)[found->second].products;
            // A product listed twice in one group is placed once.
            if (products.empty() || products.back() != key)
                products.push_back(key);
        }
        return true;
    });
}

// Removes the groups without products and sub-groups, pass after pass,
// until a pass removes none: a group whose last sub-group went goes in a
// later pass.
void prune(std::vector<Group>* groups)
{
    for (bool removed = true; removed;) {
        // Counted anew in each pass, because removed groups no longer hold up their parents. With
        // 1 > 10 > 11 all empty, 11 goes first, then 10, then 1, and a fourth pass ends the loop.
        // A group that is its own parent is not counted, so it cannot keep itself.
        std::map<int32_t, int> children;
        for (const Group& g : *groups)
            if (g.parent != g.number)
                ++children[g.parent];
        const size_t before = groups->size();
        std::vector<Group> kept;
        for (Group& g : *groups)
            if (!g.products.empty() || children[g.number] > 0)
                kept.push_back(std::move(g));
        *groups = std::move(kept);
        removed = groups->size() != before;
    }
}

// Appends the groups to the list as qpcgtype records with their own
// product lists. 0 or -2.
int store(const std::vector<Group>& groups, gwarray* list)
{
    std::vector<qpcgtype> records;
    // The records are plain structures, so destroying the vector would not free their product
    // lists.
    auto releaseAll = [&records]() {
        for (qpcgtype& g : records)
            qpcg_release(&g);
        return -2;
    };
    for (const Group& group : groups) {
        qpcgtype g;
        qpcg_init(&g);
        g.number = group.number;
        g.parent = group.parent;
        duv::copyBounded(g.name, QPCG_NAME_SIZE, group.name);
        duv::copyBounded(g.name_lng, QPCG_NAME_SIZE, group.name_lng);
        // Copied by value while the product list is still empty, then filled through
        // records.back(). That leaves one owner for each list, and releaseAll also reaches a
        // partly filled one.
        records.push_back(g);
        for (const std::string& id : group.products)
            if (gwszarray_append(&records.back().products, id.c_str()) != 0)
                return releaseAll();
    }
    if (duv::appendAll(list, records) != 0)
        return releaseAll();
    return 0;
}

int readTree(gwarray* list, const char* groupClass, const char* productClass, short language, bool withProducts,
             const ProductFilter& filter)
{
    if (!duv::hasItemSize(list, sizeof(qpcgtype)))
        return -1;
    // Comes before the read begins, so a list whose read cannot begin is left empty and not with
    // its old groups.
    qpcga_reset(list);
    duv::ReadBracket read;
    if (!read.ok())
        return -1;
    std::vector<Group> groups;
    bool clean = readGroups(read.handle(), groupClass, language, &groups);
    if (withProducts) {
        // The call stands left of && so that the products are placed even when the walk of the
        // groups met damage.
        clean = placeProducts(read.handle(), productClass, filter, &groups) && clean;
        // Done only with products: without them each group would look empty and be removed.
        prune(&groups);
    }
    if (store(groups, list) != 0)
        return -2;
    return clean ? 0 : -1;
}

} // namespace

int qpcga_read(gwarray* list, short language, int withproducts, const char* usergroup, int letter)
{
    return readTree(list, "B", "C", language, withproducts != 0, {usergroup, letter});
}

int qpcga_tolvix_read(gwarray* list, short language, int withproducts)
{
    return readTree(list, "O", "G", language, withproducts != 0, {nullptr, 0});
}

int qpcga_product_has_user_grp(qb_file_handle db, const qb_record* product, const char* usergroup)
{
    if (!usergroup || !usergroup[0] || !product)
        return 1;
    const std::string list = duv::textAttribute(db, product, kUserGroups);
    if (list.empty())
        return 1;
    const std::vector<std::string> names = duv::splitFields(list, ',');
    // Names are cut to 99 characters before comparing, so a longer user group matches none. For
    // "A,B", "B" gives 1 and "b" gives 0.
    for (size_t i = 0; i < names.size() && i < kMaxUserGroups; ++i)
        if (names[i].substr(0, kMaxUserGroup) == usergroup)
            return 1;
    return 0;
}
