// Property pairs, parameter texts and accessory lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "guarded_buffer.h"
#include "varbuf/qa_accessory.h"
#include "varbuf/qa_params.h"
#include "varbuf/qa_propar.h"

// The tests sit in the file's namespace with their helpers, which keeps the
// helpers' names apart from other test files compiled with them.
namespace qa_params_test_detail {

using tavapi_test::GuardedBuffer;

// Checks the property-pair slots, the parameter texts built from and read back into a block, the
// joined extended parameters and the accessory lookup. Block tests start from a zeroed block, fill
// it through setPairs or by writing its slots, and flatten the result with pairsOf and describe,
// so one string comparison covers keys, values, order and duplicates. Buffers are often preloaded
// with junk or a marker word, which tells an emptied output from an untouched one. The last test
// sends seeded random pair sets through the builder and the reader, in both separator forms.
struct Pair {
    std::string key;
    std::string value;
};

// A zeroed block, as the main program starts one.
std::unique_ptr<ombr_methoddatatype> newBlock()
{
    // make_unique value-initialises the block; the zeros matter because tests read fields they
    // never set, such as subparams.
    return std::make_unique<ombr_methoddatatype>();
}

// Pairs go through qa_set_propar, so a key repeated in any case replaces the earlier value, and a
// pair too long for its slot is dropped without a sign. Counting restarts at 0, but slots behind
// the new count keep their old contents. The accessory text must fit its field together with the
// terminating zero.
void setPairs(ombr_methoddatatype& block, const std::vector<Pair>& pairs, const std::string& accessories)
{
    int16_t count = 0;
    for (const Pair& p : pairs)
        qa_set_propar(block.params, &count, p.key.c_str(), p.value.c_str());
    block.nparams = count;
    std::strcpy(block.accessories, accessories.c_str());
}

// Reads exactly nparams slots as zero-terminated strings. Repeated keys stay separate entries,
// which the append tests depend on.
std::vector<Pair> pairsOf(const ombr_methoddatatype& block)
{
    std::vector<Pair> pairs;
    for (int i = 0; i < block.nparams; ++i)
        pairs.push_back({block.params[i].key, block.params[i].value});
    return pairs;
}

// {L,1200} and {W,600} become "L=1200;W=600;". The closing ";" after the last pair belongs to the
// expected strings too.
std::string describe(const std::vector<Pair>& pairs)
{
    std::string s;
    for (const Pair& p : pairs)
        s += p.key + "=" + p.value + ";";
    return s;
}

TEST(PropertyPairs, KeysCompareWithoutCaseAndTheFirstSlotWins)
{
    // Filled by initialiser because qa_set_propar would merge "W" and "w" into one slot.
    qa_propar pairs[QA_PROPAR_SLOTS] = {{"L", "1200"}, {"W", "600"}, {"w", "700"}};
    char out[QA_PROPAR_VALUE_MAX + 1] = "junk";
    EXPECT_EQ(qa_get_propar(pairs, 3, "w", out), 0);
    EXPECT_STREQ(out, "600");
    EXPECT_EQ(qa_get_propar(pairs, 1, "W", out), -1); // beyond the count
    EXPECT_STREQ(out, "");
    EXPECT_EQ(qa_get_propar(pairs, 0, "L", out), -1);
    // The comparison runs out of characters in the slot key "L" while "LL" still has one, so a
    // shared beginning is no match.
    EXPECT_EQ(qa_get_propar(pairs, 3, "LL", out), -1);
    EXPECT_EQ(qa_get_propar(nullptr, 3, "L", out), -1);
    EXPECT_EQ(qa_get_propar(pairs, 3, nullptr, out), -1);
    EXPECT_EQ(qa_get_propar(pairs, 3, "L", nullptr), -1);

    int16_t count = 3;
    qa_set_propar(pairs, &count, "l", "1500"); // replaces L in place
    EXPECT_EQ(count, 3);
    EXPECT_STREQ(pairs[0].key, "L");
    EXPECT_STREQ(pairs[0].value, "1500");
    // An unknown key goes into slot *count, here index 3, and only then is the count raised to 4.
    qa_set_propar(pairs, &count, "H", "300");
    EXPECT_EQ(count, 4);
    EXPECT_STREQ(pairs[3].key, "H");
    EXPECT_STREQ(pairs[3].value, "300");
}

// A pair that cannot be held leaves the array and its count as they were.
TEST(PropertyPairs, PairsThatDoNotFitTheirSlotsAreNotStored)
{
    qa_propar pairs[QA_PROPAR_SLOTS] = {};
    int16_t count = 0;
    for (int i = 0; i < QA_PROPAR_SLOTS; ++i)
        qa_set_propar(pairs, &count, ("K" + std::to_string(i)).c_str(), std::to_string(i).c_str());
    ASSERT_EQ(count, QA_PROPAR_SLOTS);
    // A byte copy of the full array, so the later memcmp also notices changes in the zero fill
    // behind short texts.
    qa_propar before[QA_PROPAR_SLOTS];
    std::memcpy(before, pairs, sizeof pairs);

    qa_set_propar(pairs, &count, "K40", "40");           // a 41st pair
    // The length is checked before the key is searched, so K1 keeps its old value instead of
    // receiving a shortened one.
    qa_set_propar(pairs, &count, "K1", "12345678901");   // an 11-character value
    qa_set_propar(pairs, &count, "KEY12", "1");          // a 5-character key
    qa_set_propar(pairs, &count, "", "1");
    qa_set_propar(pairs, &count, "K1", nullptr);
    EXPECT_EQ(count, QA_PROPAR_SLOTS);
    EXPECT_EQ(std::memcmp(before, pairs, sizeof pairs), 0);

    qa_set_propar(pairs, &count, "k39", "1234567890"); // replacing still works when full
    EXPECT_STREQ(pairs[39].value, "1234567890");

    // A negative count must be refused before it is used as an index, and it is not corrected to
    // 0.
    int16_t bad = -1;
    qa_set_propar(pairs, &bad, "N", "1");
    EXPECT_EQ(bad, -1);
}

TEST(ParameterTexts, BuildingJoinsPairsAndTheAccessoryList)
{
    const qa_propar pairs[QA_PROPAR_SLOTS] = {{"L", "1200"}, {"W", "600"}};
    // "L=1200|W=600" has 12 characters and needs 13 bytes with its zero; with "|AC=ZEV" it has 19
    // and needs 20. Size 7 is refused although "L=1200" and a zero would fill it exactly, in line
    // with qa_varbuf_write_sz, which reckons with a separator even for the first item: 0 + 6 + 1
    // is not below 7.
    struct Case {
        int16_t count;
        const char* accessories;
        int size;
        int result;
        const char* text;
    } cases[] = {
        {2, "ZEV-125,KAJ/A-160", 100, 0, "L=1200|W=600|AC=ZEV-125,KAJ/A-160"},
        {2, "", 100, 0, "L=1200|W=600"},
        {2, nullptr, 100, 0, "L=1200|W=600"},
        {0, "ZEV-125", 100, -1, ""},            // no pairs: the accessories are not written either
        {-1, "", 100, -1, ""},
        {41, "", 100, -1, ""},
        {2, "", 13, 0, "L=1200|W=600"},          // fills the buffer to its last byte
        {2, "", 12, -2, "L=1200"},               // the second pair does not fit
        {2, "", 7, -2, ""},
        {2, "ZEV", 20, 0, "L=1200|W=600|AC=ZEV"},
        {2, "ZEV", 19, -2, "L=1200|W=600"},      // the accessory part does not fit
    };
    for (const Case& c : cases) {
        GuardedBuffer text(static_cast<size_t>(c.size));
        // A leftover character proves that the text is emptied first, also when the count is
        // refused.
        text.data()[0] = 'j';
        EXPECT_EQ(qa_varbuf_write_params_ex(pairs, c.accessories, c.count, text.data(), c.size), c.result)
            << c.count << " " << c.size;
        EXPECT_STREQ(text.data(), c.text) << c.count << " " << c.size;
    }
}

TEST(ParameterTexts, BlockAndBeamRowGiveTheirOwnPairs)
{
    auto block = newBlock();
    setPairs(*block, {{"L", "1200"}, {"W", "600"}}, "ZEV-125");
    dsg_devicetype& row = block->beamrows[2];
    int16_t count = 0;
    qa_set_propar(row.params, &count, "BL", "2400");
    row.nparams = count;
    std::strcpy(row.accessories, "KAJ");
    char text[100];
    EXPECT_EQ(qa_varbuf_write_params(block.get(), text, sizeof text), 0);
    EXPECT_STREQ(text, "L=1200|W=600|AC=ZEV-125");
    EXPECT_EQ(qa_varbuf_write_bm_params(&row, text, sizeof text), 0);
    EXPECT_STREQ(text, "BL=2400|AC=KAJ");
    // The text still holds the beam row's result here, so the empty string shows that a null block
    // clears it.
    EXPECT_EQ(qa_varbuf_write_params(nullptr, text, sizeof text), -1);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(qa_varbuf_write_bm_params(nullptr, text, sizeof text), -1);
}

TEST(ParameterTexts, FillingABlockReadsBothSeparatorForms)
{
    // In the comma form "KAJ/A-160" becomes an item of its own without "=" and is skipped, which
    // is why only the first code survives. In the last row KEY12 (5 characters) and the
    // 11-character value are left out, yet KEY1 behind them is still stored and the result stays
    // -2.
    struct Case {
        const char* text;
        int result;
        const char* pairs;
        const char* accessories;
    } cases[] = {
        {"L=1200|W=600|AC=ZEV-125,KAJ/A-160", 0, "L=1200;W=600;", "ZEV-125,KAJ/A-160"},
        {"L=1200,W=600,AC=ZEV-125,KAJ/A-160", 0, "L=1200;W=600;", "ZEV-125"}, // older form
        {"L=1200,W=600", 0, "L=1200;W=600;", ""},
        {"ac=KAJ|L=1", 0, "L=1;", "KAJ"},
        {"L=1|L=2", 0, "L=1;L=2;", ""},          // appended without a search
        {"L=1=2|X|=3|Y=||Z==|W=6", 0, "L=1;W=6;", ""},
        {"L=1|KEY12=2|V=12345678901|KEY1=1234567890", -2, "L=1;KEY1=1234567890;", ""},
    };
    for (const Case& c : cases) {
        auto block = newBlock();
        // Old contents show that filling replaces instead of adding; a text without an AC item
        // must clear the old accessory list as well.
        setPairs(*block, {{"OLD", "x"}}, "OLDACC");
        EXPECT_EQ(qa_varbuf_write_md_params(block.get(), c.text), c.result) << c.text;
        EXPECT_EQ(describe(pairsOf(*block)), c.pairs) << c.text;
        EXPECT_STREQ(block->accessories, c.accessories) << c.text;
    }
    auto block = newBlock();
    setPairs(*block, {{"OLD", "x"}}, "OLDACC");
    EXPECT_EQ(qa_varbuf_write_md_params(block.get(), ""), -1);
    EXPECT_EQ(qa_varbuf_write_md_params(block.get(), nullptr), -1);
    EXPECT_EQ(describe(pairsOf(*block)), "OLD=x;");
    EXPECT_STREQ(block->accessories, "OLDACC");
    EXPECT_EQ(qa_varbuf_write_md_params(nullptr, "L=1"), -1);
}

// More than 40 pairs: the first 40 are kept, the count stays 40.
TEST(ParameterTexts, FillingStopsAtFortyPairs)
{
    std::string text;
    std::vector<Pair> expected;
    for (int i = 0; i < 45; ++i) {
        const Pair p = {"K" + std::to_string(i), std::to_string(i * 7)};
        text += (i ? "|" : "") + p.key + "=" + p.value;
        // K0 to K39 are expected; K40=280 is the first pair left out.
        if (i < QA_PROPAR_SLOTS)
            expected.push_back(p);
    }
    text += "|AC=ZEV-125";
    auto block = newBlock();
    EXPECT_EQ(qa_varbuf_write_md_params(block.get(), text.c_str()), -2);
    EXPECT_EQ(int{block->nparams}, QA_PROPAR_SLOTS);
    EXPECT_EQ(describe(pairsOf(*block)), describe(expected));
    EXPECT_STREQ(block->accessories, "ZEV-125"); // items after the overflow are still read
    EXPECT_EQ(block->subparams[0].key[0], 0);     // the next field is untouched
}

TEST(ParameterTexts, ExtendedParametersJoinAndLookUp)
{
    // Empty and null texts add no separator. Without an "AC=", "L=1200" and "H=300,D=1" first join
    // to "L=1200,H=300,D=1", then both commas become "|".
    struct Case {
        const char* base;
        const char* extended;
        const char* accessory;
        const char* joined;
    } cases[] = {
        {"L=1200,W=600", "", "AC=ZEV-125,KAJ/A-160", "L=1200|W=600|AC=ZEV-125,KAJ/A-160"},
        {"L=1200", "H=300,D=1", nullptr, "L=1200|H=300|D=1"},
        {"", "", "AC=A,B", "AC=A,B"},
        {nullptr, nullptr, nullptr, ""},
        {"L=1,", "", "", "L=1,"},               // the last two characters are not scanned
        {"L=1,W=2", "XAC=1,Y=2", "", "L=1|W=2|XAC=1,Y=2"}, // an "AC=" anywhere ends the scan
    };
    for (const Case& c : cases) {
        char out[200] = "junk";
        qa_ext_params_to_szv(c.base, c.extended, c.accessory, out);
        EXPECT_STREQ(out, c.joined);
    }
    char value[20] = "junk";
    EXPECT_EQ(qa_find_ext_param_value("L=1200,W=600", "H=300", "AC=ZEV-125,KAJ/A-160", "H", value, sizeof value), 1);
    EXPECT_STREQ(value, "300");
    EXPECT_EQ(qa_find_ext_param_value("L=1200,W=600", "H=300", "AC=ZEV-125,KAJ/A-160", "AC", value, sizeof value), 1);
    EXPECT_STREQ(value, "ZEV-125,KAJ/A-160");
    EXPECT_EQ(qa_find_ext_param_value("L=1200", "", "", "W", value, sizeof value), 0);
    // A max of 4 holds three characters and the zero, one too few for "1200".
    EXPECT_EQ(qa_find_ext_param_value("L=1200", "", "", "L", value, 4), -2);
    EXPECT_EQ(qa_find_ext_param_value("L=1200", "", "", "L", nullptr, 4), -1);
}

// Three texts of 600 bytes each, as the callers hold them, overflow the
// lookup's 800-byte work buffer: refused, never written past.
TEST(ParameterTexts, ExtendedLookupRefusesJoinsOfEightHundredCharacters)
{
    // Each text has 599 characters, so the join would need 3 * 599 + 2 = 1799. L stands at the
    // very front and is still refused, because the join is not cut to fit.
    const std::string base = "L=" + std::string(597, '1');
    const std::string extended = "H=" + std::string(597, '2');
    const std::string accessory = "AC=" + std::string(596, '3');
    char value[20] = "junk";
    EXPECT_EQ(qa_find_ext_param_value(base.c_str(), extended.c_str(), accessory.c_str(), "L", value, sizeof value), -2);
    EXPECT_STREQ(value, "");

    // 399 + "," + 399 = 799 characters still fit; one more does not.
    const std::string a = "A=" + std::string(397, 'a');
    // The blanks only pad the text to 399 characters; the lookup strips them from the end of the
    // value, so "7" fits the 20-byte buffer.
    const std::string b = "B=7" + std::string(396, ' ');
    EXPECT_EQ(qa_find_ext_param_value(a.c_str(), b.c_str(), "", "B", value, sizeof value), 1);
    EXPECT_STREQ(value, "7");
    EXPECT_EQ(qa_find_ext_param_value(a.c_str(), (b + " ").c_str(), "", "B", value, sizeof value), -2);
    EXPECT_STREQ(value, "");
}

TEST(ParameterTexts, NullArgumentsAndEmptyBuffersFailWithoutWriting)
{
    const qa_propar pairs[QA_PROPAR_SLOTS] = {{"L", "1200"}};
    char text[20] = "keep";
    EXPECT_EQ(qa_varbuf_write_params_ex(pairs, "", 1, nullptr, 20), -1);
    // With size 0 or below there is no byte for even a terminating zero, so the text must stay as
    // it was.
    EXPECT_EQ(qa_varbuf_write_params_ex(pairs, "", 1, text, 0), -1);
    EXPECT_EQ(qa_varbuf_write_params_ex(pairs, "", 1, text, -1), -1);
    EXPECT_STREQ(text, "keep");
    EXPECT_EQ(qa_varbuf_write_params_ex(nullptr, "", 1, text, 20), -1);
    EXPECT_STREQ(text, "");

    char value[8] = "keep";
    EXPECT_EQ(qa_find_ext_param_value("L=1", "", "", "L", value, 0), -1);
    EXPECT_STREQ(value, "keep");
    EXPECT_EQ(qa_find_ext_param_value("L=1", "", "", nullptr, value, sizeof value), -1);
    EXPECT_EQ(qa_find_ext_param_value("L=1", "", "", "L", value, 1), -2); // max 1 holds no value
    EXPECT_STREQ(value, "");
    // There is no result to check; the call passes by returning without touching the null pointer.
    qa_ext_params_to_szv("L=1", "", "", nullptr);

    qa_propar slots[QA_PROPAR_SLOTS] = {};
    int16_t count = 0;
    qa_set_propar(nullptr, &count, "L", "1");
    qa_set_propar(slots, nullptr, "L", "1");
    qa_set_propar(slots, &count, nullptr, "1");
    EXPECT_EQ(count, 0);
    EXPECT_EQ(slots[0].key[0], 0);
}

TEST(Accessories, ListedCodesCutToNineCharactersMatchExactly)
{
    // Unlike property keys, codes compare with case. Only the listed code is cut, so the
    // 10-character "KAJ/A-1600" cannot match even its own entry. An empty code finds nothing, not
    // even the gap between two commas.
    struct Case {
        const char* list;
        const char* code;
        int result;
    } cases[] = {
        {"ZEV-125,KAJ/A-160", "KAJ/A-160", 1},
        {"ZEV-125,KAJ/A-160", "kaj/a-160", 0},
        {"ZEV-125,KAJ/A-160", "ZEV-125", 1},
        {"ZEV-125,KAJ/A-160", "ZEV", 0},
        {"ZEV-125,KAJ/A-1600", "KAJ/A-160", 1}, // the listed code is cut to 9 characters
        {"ZEV-125,KAJ/A-1600", "KAJ/A-1600", 0},
        {"ZEV-125,,KAJ", "", 0},
        {"", "ZEV-125", 0},
        {nullptr, "ZEV-125", 0},
        {"ZEV-125", nullptr, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qa_is_accessory_set_sz(c.list, c.code), c.result) << (c.list ? c.list : "null") << " "
                                                                     << (c.code ? c.code : "null");
    auto block = newBlock();
    std::strcpy(block->accessories, "ZEV-125,KAJ/A-160");
    EXPECT_EQ(qa_is_accessory_set(block.get(), "KAJ/A-160"), 1);
    EXPECT_EQ(qa_is_accessory_set(block.get(), "KAJ"), 0);
    EXPECT_EQ(qa_is_accessory_set(nullptr, "KAJ"), 0);
    // With no zero in the field, the search has to stop at the field's size.
    std::memset(block->accessories, 'A', sizeof block->accessories); // no terminating zero
    EXPECT_EQ(qa_is_accessory_set(block.get(), "AAAAAAAAA"), 1);
}

// Random pair sets as the catalogue makes them: 1 to 40 pairs, keys of 1 to 4
// and values of 1 to 10 characters without "=", "|" or ",", keys other than
// AC; and an accessory list short enough for an item of 79 characters.
class PairSets {
public:
    explicit PairSets(unsigned seed) : random_(seed) {}

    std::vector<Pair> pairs()
    {
        // At least one pair, since the builder refuses a count of 0.
        std::vector<Pair> pairs(static_cast<size_t>(between(1, QA_PROPAR_SLOTS)));
        for (Pair& p : pairs) {
            // A key AC in any case is drawn again, because the reader would take its item for the
            // accessory list.
            do
                p.key = word(between(1, QA_PROPAR_KEY_MAX));
            while (p.key.size() == 2 && (p.key[0] == 'A' || p.key[0] == 'a') && (p.key[1] == 'C' || p.key[1] == 'c'));
            p.value = word(between(1, QA_PROPAR_VALUE_MAX));
        }
        return pairs;
    }

    std::string accessories()
    {
        std::string list;
        // At most 5 codes of 12 characters and 4 commas make 64 characters, or 67 with "AC=",
        // which stays below the 79 at which items are cut.
        const int codes = between(0, 5);
        for (int i = 0; i < codes; ++i)
            list += (i ? "," : "") + word(between(1, 12));
        return list;
    }

private:
    // Both bounds are included.
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    std::string word(int length)
    {
        // "=" and "|" would come back as blanks, and a "," would split an item in the older form.
        static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-/._ ";
        std::string w;
        // sizeof counts the terminating zero, so the last usable index is sizeof letters - 2.
        for (int i = 0; i < length; ++i)
            w += letters[between(0, sizeof letters - 2)];
        // A value of blanks only has nothing after its "=", like an empty one.
        if (w.find_first_not_of(' ') == std::string::npos)
            w[0] = 'x';
        return w;
    }

    // Advances with every draw, so an added or reordered draw changes all the sets after it.
    std::mt19937 random_;
};

TEST(ParameterTexts, RandomPairSetsRoundTrip)
{
    PairSets sets(63);
    for (int round = 0; round < 500; ++round) {
        const std::vector<Pair> pairs = sets.pairs();
        // Even rounds have no accessory part; odd ones may also draw an empty list.
        const std::string accessories = round % 2 ? sets.accessories() : "";
        auto block = newBlock();
        // Slots are written directly because random keys can repeat, such as "a" and "A", and
        // qa_set_propar would merge them.
        for (size_t i = 0; i < pairs.size(); ++i) {
            std::strcpy(block->params[i].key, pairs[i].key.c_str());
            std::strcpy(block->params[i].value, pairs[i].value.c_str());
        }
        block->nparams = static_cast<int16_t>(pairs.size());
        std::strcpy(block->accessories, accessories.c_str());

        // The longest text is 40 * 15 + 39 characters of pairs and 68 of accessories, 707 in all.
        char text[2000];
        ASSERT_EQ(qa_varbuf_write_params(block.get(), text, sizeof text), 0);
        auto back = newBlock();
        ASSERT_EQ(qa_varbuf_write_md_params(back.get(), text), 0) << text;
        EXPECT_EQ(describe(pairsOf(*back)), describe(pairs)) << text;
        EXPECT_STREQ(back->accessories, accessories.c_str()) << text;

        // The older ","-separated form keeps only the first accessory.
        std::string older = text;
        std::replace(older.begin(), older.end(), '|', ',');
        auto old = newBlock();
        ASSERT_EQ(qa_varbuf_write_md_params(old.get(), older.c_str()), 0) << older;
        EXPECT_EQ(describe(pairsOf(*old)), describe(pairs)) << older;
        // Without a comma, find gives npos and substr returns the whole list, so single codes and
        // empty lists need no special case.
        EXPECT_EQ(std::string(old->accessories), accessories.substr(0, accessories.find(','))) << older;
    }
}

} // namespace qa_params_test_detail
