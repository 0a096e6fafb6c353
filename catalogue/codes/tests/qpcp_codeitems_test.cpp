// Code items from base codes, extension texts and accessory parts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "catalogue_fixture.h"
#include "codes/qpcp_codeitems.h"
#include "modal_ui_harness.h"
#include "product/qpcp_record.h"

namespace {

using Items = std::vector<std::pair<std::string, std::string>>;

// Reads just the first count entries and keeps their order, so comparing the result checks the
// number and the order of the items as well as their texts.
Items itemsOf(const qpccodeitemstype& list)
{
    Items out;
    for (int i = 0; i < list.count; ++i)
        out.emplace_back(list.items[i].name, list.items[i].value);
    return out;
}

class BaseCodes : public duvtest::SampleCatalogue {};

TEST_F(BaseCodes, ValuesOfTheBaseParameters)
{
    // A failing code still hands back the items read before the fault: "MIJ/S-100-300(R4" returns
    // -1 because the ")" is absent, yet S, D and W are in the list. Values are cut to ten
    // characters, as ABCDEFGHIJKLM becomes ABCDEFGHIJ, and the last value takes the rest of the
    // text, so L in the second JEN code is "2400-9".
    const struct {
        const char* product;
        const char* code;
        int rc;
        Items items;
    } cases[] = {
        {"MIJ", "MIJ/S-100-300(R4)", 0, {{"S", "S"}, {"D", "100"}, {"W", "300"}, {"J", "R4"}}},
        {"MIJ", "MIJ/S-100", 0, {{"S", "S"}, {"D", "100"}}},
        {"MIJ", "MIJ/S-100-300(R4", -1, {{"S", "S"}, {"D", "100"}, {"W", "300"}}},
        {"MIJ", "MIJ/S-100-300()", -1, {{"S", "S"}, {"D", "100"}, {"W", "300"}}},
        {"MIJ", "MIJ-100-300", -1, {}},
        {"MIJ", "MIJ/", 0, {}},
        {"MIJ", "MIJ/S--300", 0, {{"S", "S"}, {"D", "-300"}}},  // a value runs at least one character
        {"MIJ", "MIJ/ABCDEFGHIJKLM-1", 0, {{"S", "ABCDEFGHIJ"}, {"D", "1"}}},
        {"NUK", "NUK-125-300(R4)", 0, {{"D", "125"}, {"W", "300"}, {"J", "R4"}}},
        {"JEN", "JEN/A-125-2400", 0, {{"S", "A"}, {"D", "125"}, {"L", "2400"}}},
        {"JEN", "JEN/A-125-2400-9", 0, {{"S", "A"}, {"D", "125"}, {"L", "2400-9"}}},
        {"QUM", "QUM-600-300", 0, {{"W", "600"}, {"H", "300"}}},
        {"NUW", "NUW-2400-600", 0, {{"L", "2400"}, {"W", "600"}}},
        {"JEX", "JEX/C-160-2", 0, {{"S", "C"}, {"D", "160"}}},
        {"VOK", "VOK/C-125", 0, {{"S", "C"}, {"D", "125"}}},
        {"VOK", "VOK/C", -1, {}},
        {"VOK", "vok/C-125", 0, {}},  // not the special form, and no such product
        {"KOV", "KOV_125", -1, {}},
        {"AC1", "AC1", 0, {}},
    };
    for (const auto& c : cases) {
        // Each case gets its own product record, and the result of qpcp_read is left unchecked
        // because some cases run without a product.
        qpcptype p;
        qpcp_init(&p);
        // JEX and VOK are not in the sample; their codes do not need a product.
        qpcp_read(c.product, &p, 1512);
        // The parser appends behind list.count, so the list must start zeroed or items of the
        // previous case would be compared too.
        qpccodeitemstype list = {};
        // EXPECT rather than ASSERT lets a failing case go on to qpcp_release and the remaining
        // cases run.
        EXPECT_EQ(qpcp_parse_basecode(&p, c.code, &list), c.rc) << c.code;
        EXPECT_EQ(itemsOf(list), c.items) << c.code;
        qpcp_release(&p);
    }
}

TEST_F(BaseCodes, TooManyItemsAreRefusedWithAWarning)
{
    qpcptype mij;
    qpcp_init(&mij);
    ASSERT_EQ(qpcp_read("MIJ", &mij, 1512), 0);
    qpccodeitemstype list = {};
    // The code has four items and the list takes 100: 97 + 4 is one too many, while 96 + 4 just
    // fits and puts "R4" at index 99. On overflow the count stays at 97, so none of the four is
    // added, unlike a syntax fault, which keeps the items before it.
    list.count = 97;
    tavtest::ModalUiHarness harness({IDOK});
    EXPECT_EQ(qpcp_parse_basecode(&mij, "MIJ/S-100-300(R4)", &list), -1);
    EXPECT_EQ(list.count, 97);
    // Stops the test here when no dialog was seen, since the next line indexes the first one.
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].text, L"Warning: Too many codeitems\r\nin string presentation");
    list.count = 96;
    EXPECT_EQ(qpcp_parse_basecode(&mij, "MIJ/S-100-300(R4)", &list), 0);
    EXPECT_EQ(list.count, 100);
    EXPECT_STREQ(list.items[99].value, "R4");
    qpcp_release(&mij);
}

TEST(CodeItems, ExtensionTexts)
{
    // Reading ends without error at the accessory item, so "ac=V1,TC=C" gives nothing and returns
    // 0. One trailing comma is accepted, but an empty field between two items fails, as do a
    // missing name and the three-letter name LEN. Items before the fault stay in the list.
    const struct {
        const char* text;
        int rc;
        Items items;
    } cases[] = {
        {"L=5,AC=V1,V2", 0, {{"L", "5"}}},
        {"L = 5", 0, {{"L", "5"}}},
        {"TC=C,FD=Y", 0, {{"TC", "C"}, {"FD", "Y"}}},
        {"ac=V1,TC=C", 0, {}},
        {"TC=ABCDEFGHIJKL", 0, {{"TC", "ABCDEFGHIJ"}}},
        {"", 0, {}},
        {"   ", 0, {}},
        {"TC=C,", 0, {{"TC", "C"}}},
        {"TC=C,X", -1, {{"TC", "C"}}},
        {"=5", -1, {}},
        {"LEN=5", -1, {}},
        {"TC=C,,FD=Y", -1, {{"TC", "C"}}},
    };
    for (const auto& c : cases) {
        qpccodeitemstype list = {};
        EXPECT_EQ(qpcp_parse_extcode(c.text, &list), c.rc) << '"' << c.text << '"';
        EXPECT_EQ(itemsOf(list), c.items) << c.text;
    }
}

TEST(CodeItems, AccessoryParts)
{
    // Fields before AC are skipped, and names and values come back in upper case, including the
    // byte E4, which becomes C4. An empty field ends the accessory list without an error, so
    // "AC=V1,,V2" gives V1 alone.
    const struct {
        const char* text;
        Items items;
    } cases[] = {
        {"L=5,AC=V1,V2", {{"AC", "V1"}, {"AC", "V2"}}},
        {"ac = v1 , \xe4x", {{"AC", "V1"}, {"AC", "\xc4X"}}},
        {"AC=", {}},
        {"L=5", {}},
        {"AC=V1,,V2", {{"AC", "V1"}}},
        {"AC=ABCDEFGHIJKL", {{"AC", "ABCDEFGHIJ"}}},
    };
    for (const auto& c : cases) {
        qpccodeitemstype list = {};
        // Every case expects 0, because a text without accessories is not an error.
        EXPECT_EQ(qpcp_parse_acccode(c.text, &list), 0) << c.text;
        EXPECT_EQ(itemsOf(list), c.items) << c.text;
    }
}

TEST(CodeItems, OneListCollectsEveryPartUpToOneHundredItems)
{
    qpccodeitemstype list = {};
    // Both parsers append to the same list. The accessory parser passes over TC=C, so that item is
    // not entered a second time.
    ASSERT_EQ(qpcp_parse_extcode("TC=C", &list), 0);
    ASSERT_EQ(qpcp_parse_acccode("TC=C,AC=V1", &list), 0);
    EXPECT_EQ(itemsOf(list), (Items{{"TC", "C"}, {"AC", "V1"}}));

    std::string many;
    // Builds X=0 to X=98. With the two items already present that makes 101, so X=97 is the
    // hundredth and X=98 is refused. Here the items that fit are kept, whereas an overflowing base
    // code adds none.
    for (int i = 0; i < 99; ++i)
        many += (i ? "," : "") + std::string("X=") + std::to_string(i);
    // One answer for each of the two refused calls below, as each raises its own warning.
    tavtest::ModalUiHarness harness({IDOK, IDOK});
    EXPECT_EQ(qpcp_parse_extcode(many.c_str(), &list), -1) << "the 101st item";
    EXPECT_EQ(list.count, 100);
    EXPECT_EQ(qpcp_parse_acccode("AC=V2", &list), -1);
    EXPECT_EQ(list.count, 100);
    EXPECT_EQ(harness.seen().size(), 2u);
}

} // namespace
