// Reading catalogue products: the sample products in English and in a
// second language, products of small catalogues that show the list
// attributes' rules, deep copies and the list of every product.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue_fixture.h"
#include "parameters/qpcpar.h"
#include "product/duv_products.h"
#include "product/qpcp_record.h"

namespace {

// Reads catalogue products and compares the filled qpcptype field by field with known texts. The
// SampleProducts tests share the sample catalogue, while the OwnProducts test writes a small one
// of its own to try unusual list syntax. The tests read through a Product: its member p goes to
// the reading functions, and param, value, link and spare reach into the nested arrays. The
// language attribute given to a read decides what the language fields hold, while the English
// fields stay English.
constexpr short kEnglish = 1512;
constexpr short kSecond = 1513;
// A language attribute no sample text has.
constexpr short kNoTexts = 1514;

using Product = duvtest::ProductRecord;

class SampleProducts : public duvtest::SampleCatalogue {};

// Checks one product in full, from its plain texts down to the values of its parameters.
TEST_F(SampleProducts, ProductRecordInEnglish)
{
    Product jen;
    ASSERT_EQ(qpcp_read("JEN", &jen.p, kEnglish), 0);
    const qpcptype& p = jen.p;
    EXPECT_STREQ(p.productid, "JEN");
    EXPECT_STREQ(p.shortname, L"JEN active beam");
    // With English as the chosen language, the _lng field repeats the English text.
    EXPECT_STREQ(p.shortname_lng, L"JEN active beam");
    EXPECT_STREQ(p.shorttext, L"Two-way active chilled beam");
    EXPECT_STREQ(p.name, L"JEN active chilled beam for suspended ceilings");
    // A search from the back that starts at position 0 can match only at the very beginning, so
    // this tests a prefix.
    EXPECT_EQ(std::wstring(p.description).rfind(L"Two-way active chilled beam with nozzle induction. Cooling", 0), 0u);
    EXPECT_EQ(std::wstring(p.description).back(), L'.') << "the long text's pieces joined whole";
    EXPECT_STREQ(p.groups, "6000");
    EXPECT_STREQ(p.usergroups, "0,BEAMS,OFFICE");
    EXPECT_STREQ(p.applications, "SD");
    EXPECT_EQ(p.producttype, QPC_TYPE_BEAM);
    // A failed ASSERT leaves the test, so the entries below are indexed only when both exist.
    ASSERT_EQ(p.nreferences, 2);
    EXPECT_STREQ(p.references[0].key, "ETIM");
    EXPECT_STREQ(p.references[0].value, "EC011393");
    EXPECT_STREQ(p.references[1].key, "BIM");
    EXPECT_STREQ(p.references[1].value, "JEN-2WAY");

    // Expected parameters in the product's order. nvalues counts value records, not single sizes:
    // D has one record, whose text "100,125,160" names three sizes.
    const struct {
        const char* name;
        char separator;
        char parclass;
        char valuetype;
        int general;
        const wchar_t* english;
        int nvalues;
    } params[] = {
        {"S", '/', 'N', 'S', 0, L"Slot type", 2},
        {"D", '-', 'N', 'N', 1, L"Duct connection diameter", 1},
        {"L", '-', 'N', 'N', 1, L"Length", 1},
        {"FD", 0, 'E', 'S', 1, L"Damper", 2},
        {"TC", 0, 'E', 'S', 1, L"Coil", 6},
        {"AQ", 0, 'E', 'S', 1, L"Adjustable air quantity", 2},
    };
    // The parameters are counted twice, nparams for props and params.count for the full
    // definitions. Both must be 6 before the loop indexes either array.
    ASSERT_EQ(p.nparams, 6);
    ASSERT_EQ(p.params.count, 6);
    // props repeats the name and separator of each full definition at the same index, so both are
    // held against the same row.
    for (int i = 0; i < 6; ++i) {
        const qpcpartype& par = jen.param(i);
        EXPECT_STREQ(par.name, params[i].name);
        EXPECT_STREQ(p.props[i].name, params[i].name);
        EXPECT_EQ(par.separator, params[i].separator) << par.name;
        EXPECT_EQ(p.props[i].separator, params[i].separator) << par.name;
        EXPECT_EQ(par.parclass, params[i].parclass) << par.name;
        EXPECT_EQ(par.valuetype, params[i].valuetype) << par.name;
        EXPECT_EQ(par.general, params[i].general) << par.name;
        EXPECT_STREQ(par.english, params[i].english);
        EXPECT_EQ(par.values.count, params[i].nvalues) << par.name;
    }
    EXPECT_STREQ(jen.param(0).ordername, "SLOT_TYPE");
    EXPECT_STREQ(jen.param(1).ordername, "DIAMETER");
    EXPECT_STREQ(jen.value(0, 0).text, "A");
    EXPECT_STREQ(jen.value(0, 0).english, L"Narrow slots");
    EXPECT_EQ(jen.value(0, 0).general, 0) << "the product's own description";
    EXPECT_STREQ(jen.value(1, 0).text, "100,125,160");
    EXPECT_STREQ(jen.value(1, 0).english, L"") << "number values have no descriptions";
    // A range stays one value record with its text as written; reading does not expand it.
    EXPECT_STREQ(jen.value(2, 0).text, "RANGE(1200,3600,300)");
    EXPECT_STREQ(jen.value(4, 0).text, "C");
    EXPECT_STREQ(jen.value(4, 0).english, L"Cooling");
    EXPECT_EQ(jen.value(4, 0).general, 1) << "the general description";
    EXPECT_STREQ(jen.value(4, 0).condition, "");
    EXPECT_EQ(p.links.count, 0);
    EXPECT_EQ(p.autospareparts.count, 0);
}

// Reads the same product with another language attribute: shortname stays English, while the _lng
// and language fields carry the translation.
TEST_F(SampleProducts, TextsInTheUsersLanguage)
{
    Product jen;
    ASSERT_EQ(qpcp_read("JEN", &jen.p, kSecond), 0);
    EXPECT_STREQ(jen.p.shortname, L"JEN active beam");
    EXPECT_STREQ(jen.p.shortname_lng, L"JEN aktiivipalkki");
    EXPECT_STREQ(jen.p.shorttext_lng, L"Kaksisuuntainen j\u00e4\u00e4hdytyspalkki");
    EXPECT_STREQ(jen.p.name_lng, L"JEN aktiivinen j\u00e4\u00e4hdytyspalkki alakattoihin");
    EXPECT_STREQ(jen.p.description_lng, L"Kaksisuuntainen aktiivinen j\u00e4\u00e4hdytyspalkki suutininduktiolla.");
    EXPECT_STREQ(jen.param(0).language, L"Rakotyyppi");
    EXPECT_STREQ(jen.value(0, 0).language, L"Kapeat raot");
    EXPECT_STREQ(jen.value(0, 1).language, L"Leve\u00e4t raot");
    EXPECT_STREQ(jen.value(4, 0).language, L"J\u00e4\u00e4hdytys");

    // A language the sample has no texts in: the English ones stay, the
    // language's own are empty.
    Product other;
    ASSERT_EQ(qpcp_read("JEN", &other.p, kNoTexts), 0);
    EXPECT_STREQ(other.p.shortname, L"JEN active beam");
    EXPECT_STREQ(other.p.shortname_lng, L"");
    EXPECT_STREQ(other.param(0).language, L"");
    EXPECT_STREQ(other.value(0, 1).language, L"") << "B has no text in that language";
    EXPECT_STREQ(other.value(0, 1).english, L"Wide slots");

    Product mij;
    ASSERT_EQ(qpcp_read("MIJ", &mij.p, kSecond), 0);
    EXPECT_STREQ(mij.p.shortname_lng, L"MIJ kattohajottaja");
    EXPECT_STREQ(mij.p.shortname, L"MIJ ceiling diffuser");
    EXPECT_STREQ(mij.param(0).language, L"Tyyppi") << "from the general definition";
}

// Checks the lists of linked products and automatic spare parts that a read fills along with the
// parameters.
TEST_F(SampleProducts, LinkedProductsAndAutomaticSpareParts)
{
    Product mij;
    ASSERT_EQ(qpcp_read("MIJ", &mij.p, kEnglish), 0);
    ASSERT_EQ(mij.p.links.count, 1);
    EXPECT_STREQ(mij.link(0).condition, "");
    EXPECT_STREQ(mij.link(0).productid, "NUK");
    EXPECT_STREQ(mij.link(0).rule, "D=D,W=W,J=J");
    EXPECT_EQ(mij.link(0).a, 1);
    EXPECT_EQ(mij.link(0).b, 1);
    EXPECT_EQ(mij.link(0).c, 1);
    EXPECT_STREQ(mij.link(0).text, "Plenum box");
    EXPECT_EQ(mij.param(3).parclass, 'F');
    // In the full code MIJ/S-100-300(R4) the fourth parameter follows an opening bracket, which is
    // therefore its separator.
    EXPECT_EQ(mij.param(3).separator, '(');
    EXPECT_EQ(mij.param(0).general, 1) << "S of MIJ is the general definition";
    EXPECT_STREQ(mij.param(0).english, L"Type");
    EXPECT_STREQ(mij.value(0, 0).english, L"Square face");
    // Parameter and value carry this flag separately: S of MIJ takes the general definition, yet
    // the description of its first value is the product's own.
    EXPECT_EQ(mij.value(0, 0).general, 0);

    Product wiz;
    ASSERT_EQ(qpcp_read("WIZ", &wiz.p, kEnglish), 0);
    ASSERT_EQ(wiz.p.autospareparts.count, 1);
    EXPECT_STREQ(wiz.spare(0).code, "WIZ-CLIP");
    EXPECT_EQ(wiz.spare(0).b, 1);
    EXPECT_STREQ(wiz.spare(0).condition, "");
    EXPECT_EQ(wiz.spare(0).a, 1);
    ASSERT_EQ(wiz.p.links.count, 1);
    EXPECT_STREQ(wiz.link(0).productid, "KOV");
    // A link without a rule is kept, with an empty text.
    EXPECT_STREQ(wiz.link(0).rule, "");
    EXPECT_EQ(wiz.param(2).parclass, 'A');
}

// One record serves all the reads here, so a failed read must also clear what the previous one
// left. After QOK, the read of XYZ has to return -1 with an empty ID and no parameters.
TEST_F(SampleProducts, MissingProductsAndTexts)
{
    Product p;
    ASSERT_EQ(qpcp_read("QOK", &p.p, kEnglish), 0);
    EXPECT_STREQ(p.p.shortname, L"QOK active beam");
    EXPECT_STREQ(p.p.name, L"") << "QOK has no long texts";
    EXPECT_STREQ(p.p.description, L"");

    EXPECT_EQ(qpcp_read("XYZ", &p.p, kEnglish), -1);
    EXPECT_STREQ(p.p.productid, "");
    EXPECT_EQ(p.p.params.count, 0);
    EXPECT_EQ(p.p.nparams, 0);
    EXPECT_EQ(qpcp_read("", &p.p, kEnglish), -1);

    // The full code yields product MIJ. The next code begins with a separator and so names no
    // product: the read fails and must wipe the MIJ just read.
    ASSERT_EQ(qpcp_read_fullcode("MIJ/S-100-300(R4)", &p.p, kEnglish), 0);
    EXPECT_STREQ(p.p.productid, "MIJ");
    EXPECT_EQ(qpcp_read_fullcode("-100-300", &p.p, kEnglish), -1);
    EXPECT_STREQ(p.p.productid, "");
}

// A copy must replace what the target held and share no array with its source, at either level of
// nesting.
TEST_F(SampleProducts, CopiesAreDeep)
{
    Product source;
    ASSERT_EQ(qpcp_read("JEN", &source.p, kEnglish), 0);
    Product copy;
    ASSERT_EQ(qpcp_read("MIJ", &copy.p, kEnglish), 0) << "a target that holds a product";
    ASSERT_EQ(qpcp_copyfrom(&copy.p, &source.p), 0);
    EXPECT_STREQ(copy.p.productid, "JEN");
    ASSERT_EQ(copy.p.params.count, 6);
    // Different item pointers for the parameters, and below for their values, show that both
    // levels were duplicated. A shared array would leave the copy dangling once the source is
    // reset.
    EXPECT_NE(copy.p.params.items, source.p.params.items);
    EXPECT_NE(copy.param(0).values.items, source.param(0).values.items);
    EXPECT_STREQ(copy.value(0, 1).english, L"Wide slots");
    EXPECT_EQ(copy.p.references[1].value[0], 'J');

    qpcp_reset(&source.p);
    EXPECT_STREQ(copy.value(0, 1).english, L"Wide slots") << "the copy outlives the source's values";
    // Copying a record onto itself must succeed and keep its six parameters; clearing the target
    // first would destroy the source as well.
    EXPECT_EQ(qpcp_copyfrom(&copy.p, &copy.p), 0);
    EXPECT_EQ(copy.p.params.count, 6);
}

// The product IDs of the sample catalogue's text tables, sorted.
std::vector<std::string> sampleProductIds()
{
    // The IDs come straight from the source tables and not through the product reader, so the
    // expected list does not depend on the code under test.
    std::vector<std::string> ids;
    for (const wchar_t* table : {L"data/catalogue/products_first.txt", L"data/catalogue/products_more.txt",
                                  L"data/catalogue/products_second.txt"}) {
        std::istringstream lines(tavtest::readFileBytes(tavtest::sourcePath(table)));
        std::string line;
        // A product starts with a line such as "[C JEN]". The first three characters are dropped
        // and the text up to the bracket is kept: the bracket stands at position 6, so three
        // characters, JEN, remain.
        while (std::getline(lines, line))
            if (line.rfind("[C ", 0) == 0)
                ids.push_back(line.substr(3, line.find(']') - 3));
    }
    // The IDs were collected table by table, while the reader returns them in key order across all
    // tables.
    std::sort(ids.begin(), ids.end());
    return ids;
}

TEST_F(SampleProducts, EveryProductInKeyOrder)
{
    gwarray products;
    duv_productarray_init(&products);
    ASSERT_EQ(duv_products_read(&products, kEnglish), 0);
    const std::vector<std::string> expected = sampleProductIds();
    // Checks the helper first: if the tables yielded too few IDs, the failure shows here and not
    // as a confusing difference between two lists.
    ASSERT_GT(expected.size(), 20u);
    std::vector<std::string> read;
    // The gwarray holds untyped items; the cast fits because duv_productarray_init set the list up
    // for products.
    const auto* items = static_cast<const qpcptype*>(products.items);
    for (int32_t i = 0; i < products.count; ++i)
        read.push_back(items[i].productid);
    EXPECT_EQ(read, expected);
    duv_productarray_release(&products);
    EXPECT_EQ(products.count, 0);
}

class OwnProducts : public duvtest::OwnCatalogue {};

// Feeds irregular list texts to the reader and checks how each attribute is split, trimmed,
// shortened and defaulted.
TEST_F(OwnProducts, ListAttributesFollowTheirRules)
{
    // In a raw string \r\n stays as backslashes and letters, so the line breaks arise only when
    // the catalogue text is taken in.
    ASSERT_TRUE(open(R"([C T1]
1512 = "Test product"
1591 = "A:1, :skip, B : 2 ,\r\nC:3,LONGERKEY:4,E:5,F:6"
1593 = "X>1:NUK,D=D:2:3:4:Plenum\r\n;:KOV;;:LOST:1:1:1:x"
2540 = "P1:2:A=1:3;P2"
1595 = "ABCD"
1599 = "EFGH"
1127 = 7
1128 = 5
)"));
    Product t;
    ASSERT_EQ(qpcp_read("T1", &t.p, kEnglish), 0);
    // Of the seven pairs, ":skip" has no key and is dropped, " B : 2 " loses its blanks, LONGERKEY
    // is cut to eight characters, and F:6 would be the sixth entry and is left out.
    ASSERT_EQ(t.p.nreferences, 5) << "at most five; pairs without key are skipped";
    const char* keys[] = {"A", "B", "C", "LONGERKE", "E"};
    const char* values[] = {"1", "2", "3", "4", "5"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_STREQ(t.p.references[i].key, keys[i]);
        EXPECT_STREQ(t.p.references[i].value, values[i]);
    }

    // Items are separated by ";". The third one is empty and ends the reading, so LOST behind it
    // is not taken.
    ASSERT_EQ(t.p.links.count, 2) << "reading stops at the first empty item";
    EXPECT_STREQ(t.link(0).condition, "X>1");
    // The second field holds the product and its rule: "NUK,D=D" is split at the comma into NUK
    // and D=D.
    EXPECT_STREQ(t.link(0).productid, "NUK");
    EXPECT_STREQ(t.link(0).rule, "D=D");
    // The numbers are not stored in alphabetical order: 2:3:4 goes to a, c and b in turn.
    EXPECT_EQ(t.link(0).a, 2);
    EXPECT_EQ(t.link(0).c, 3);
    EXPECT_EQ(t.link(0).b, 4);
    EXPECT_STREQ(t.link(0).text, "Plenum") << "line breaks removed";
    EXPECT_STREQ(t.link(1).productid, "KOV");
    EXPECT_EQ(t.link(1).c, 1) << "an empty field 3 counts as 1";
    EXPECT_EQ(t.link(1).a, 0);

    // The fields of "P1:2:A=1:3" go to code, b, condition and a, in that order. P2 has a code
    // alone and still counts as an entry.
    ASSERT_EQ(t.p.autospareparts.count, 2);
    EXPECT_STREQ(t.spare(0).code, "P1");
    EXPECT_EQ(t.spare(0).b, 2);
    EXPECT_STREQ(t.spare(0).condition, "A=1");
    EXPECT_EQ(t.spare(0).a, 3);
    EXPECT_STREQ(t.spare(1).code, "P2");

    EXPECT_STREQ(t.p.att1595, "ABCD");
    EXPECT_STREQ(t.p.att1599, "EFGH");
    EXPECT_EQ(t.p.att1127, 7);
    EXPECT_EQ(t.p.producttype, QPC_TYPE_DAMPER);
    // The record defines no parameters, and the product is read all the same.
    EXPECT_EQ(t.p.nparams, 0);
}

} // namespace
