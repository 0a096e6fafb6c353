// Plant-and-basket items and lists, and the older basket notation some
// records still carry.
#include "trading/duv_plantbasket.h"

#include <algorithm>
#include <cstring>

#include "common/duv_text.h"
#include "trading/duv_oldnotation.h"

namespace {

// Takes plant-and-basket items apart and reads them, with their tables and number pairs, from a
// record. The readers of lists and tables ask for the current attribute first and turn to the
// older one when that is empty; they convert what they find there and return true, so that the
// caller knows to run fillOldPairs after readPairs. Lists and table entries share one digit
// conversion, but a table entry may also become two.
enum : short {
    kPlantTable = 2605,
    kOldPlantTable = 2604,
    kPair1A = 1108,
    kPair2A = 1109,
    kPair3A = 1110,
    kPair1B = 1123,
    kPair2B = 1124,
    kPair3B = 1125,
};

using Entry = char[DUV_PLANT_TABLE_ENTRY_SIZE];

bool isBasketLetter(char c)
{
    return c == 'B' || c == 'b';
}

// Renumbers the older basket digits among the n characters in place.
void renumber(char* text, size_t n)
{
    // Indexed by the old digit less one: 1 stays 1, 2 becomes 3, 3 becomes 5, 4 becomes 7 and 5
    // becomes 8. Digits from 6 up are left as they are.
    static const char kCurrent[] = {'1', '3', '5', '7', '8'};
    for (size_t k = 0; k + 1 < n; ++k) {
        if (isBasketLetter(text[k]) && text[k + 1] >= '1' && text[k + 1] <= '5') {
            text[k] = 'B';
            text[k + 1] = kCurrent[text[k + 1] - '1'];
            ++k;
        }
    }
}

// Length of the item a plant table entry begins with: up to a blank, a
// control character, "," or ";".
size_t leadingItemLength(const Entry& entry)
{
    size_t n = 0;
    while (n < sizeof entry && static_cast<unsigned char>(entry[n]) > ' ' && entry[n] != ',' && entry[n] != ';')
        ++n;
    return n;
}

} // namespace

int duv_get_plant_and_basket(const char* text, char* plant)
{
    const duv::PlantBasket item = duv::plantBasketOf(text ? text : "");
    if (plant)
        duv::copyBounded(plant, DUV_PLANT_SIZE, item.plant);
    return item.basket;
}

namespace duv {

PlantBasket plantBasketOf(const std::string& item)
{
    PlantBasket out;
    const size_t n = item.size();
    // Just the last two characters decide: 1110B12 has a digit in the second-to-last place, so it
    // is a plant as a whole, with basket 0.
    if (n >= 2 && isBasketLetter(item[n - 2])) {
        out.plant = item.substr(0, n - 2);
        const char digit = item[n - 1];
        out.basket = digit >= '1' && digit <= '9' ? digit - '0' : 0;
    } else {
        out.plant = item;
    }
    return out;
}

std::vector<std::string> plantBasketItems(const std::string& list, size_t max)
{
    std::vector<std::string> items;
    for (const std::string& field : splitFields(list, ',')) {
        if (items.size() >= max)
            break;
        std::string item = trimmed(field);
        if (!item.empty())
            items.push_back(std::move(item));
    }
    return items;
}

std::string renumberOldBaskets(const std::string& text)
{
    std::string out = text;
    renumber(&out[0], out.size());
    return out;
}

int convertOldPlantTable(const Entry* old, int n, Entry* out, int max)
{
    int count = 0;
    auto emit = [&](const Entry& entry, size_t basketAt, char basket) {
        // Entries past max are dropped, so a split at the end of a nearly full table may keep its
        // first half alone.
        if (count >= max)
            return;
        std::memcpy(out[count], entry, sizeof entry);
        if (basketAt < sizeof entry)
            out[count][basketAt] = basket;
        ++count;
    };
    for (int i = 0; i < n; ++i) {
        Entry entry;
        std::memcpy(entry, old[i], sizeof entry);
        const size_t length = leadingItemLength(entry);
        // Renumbering stops at the item's end, so a remark later in the entry keeps its text. The
        // tests below see new digits: old 1110B2 is B3 here and goes out as 1110B2 and 1110B4, old
        // 2110B3 is B5 and goes out as 2110B6.
        renumber(entry, length);
        const bool hasBasket = length >= 2 && isBasketLetter(entry[length - 2]);
        const char basket = hasBasket ? entry[length - 1] : 0;
        if (basket == '3') {
            emit(entry, length - 1, '2');
            emit(entry, length - 1, '4');
        } else if (basket == '5') {
            emit(entry, length - 1, '6');
        } else {
            emit(entry, sizeof entry, 0);
        }
    }
    return count;
}

bool readPlantBasketList(qb_file_handle db, const qb_record* rec, short id, short oldId, std::string* list)
{
    *list = textAttribute(db, rec, id);
    if (!list->empty())
        return false;
    *list = renumberOldBaskets(textAttribute(db, rec, oldId));
    return !list->empty();
}

bool readPlantTable(qb_file_handle db, const qb_record* rec, Entry* table, int16_t* count)
{
    *count = static_cast<int16_t>(
        copyItems(db, rec, kPlantTable, table, DUV_PLANT_TABLE_ENTRY_SIZE, DUV_MAX_PLANT_TABLE));
    if (*count > 0)
        return false;
    // Held apart from table because a split writes more entries than it reads.
    Entry old[DUV_MAX_PLANT_TABLE];
    const int n = copyItems(db, rec, kOldPlantTable, old, DUV_PLANT_TABLE_ENTRY_SIZE, DUV_MAX_PLANT_TABLE);
    *count = static_cast<int16_t>(convertOldPlantTable(old, n, table, DUV_MAX_PLANT_TABLE));
    return n > 0;
}

void readPairs(qb_file_handle db, const qb_record* rec, duv_pairtype* pairs)
{
    static const short kIds[3][2] = {{kPair1A, kPair1B}, {kPair2A, kPair2B}, {kPair3A, kPair3B}};
    for (int k = 0; k < 3; ++k) {
        pairs[k].a = shortAttribute(db, rec, kIds[k][0]);
        pairs[k].b = shortAttribute(db, rec, kIds[k][1]);
    }
}

// Expects the a values and 1105 to be read already. With a values 5, 6, 7 and 1105 at 9, empty b
// values become 5, 7 and 9: the second takes the third pair's a, not its own.
void fillOldPairs(duv_pairtype* pairs, int16_t value1105)
{
    if (pairs[0].b <= 0)
        pairs[0].b = pairs[0].a;
    if (pairs[1].b <= 0)
        pairs[1].b = pairs[2].a;
    if (pairs[2].b <= 0)
        pairs[2].b = value1105;
}

} // namespace duv
