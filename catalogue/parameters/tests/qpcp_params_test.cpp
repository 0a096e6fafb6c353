// Product parameters: own versus general definitions and value
// descriptions, a parameter read alone, the look-ups by name, value and
// order-system name, and deleting a parameter.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "catalogue_fixture.h"
#include "parameters/qpcp_params.h"
#include "parameters/qpcpar.h"
#include "product/qpcp_record.h"

namespace {

// Tests reading and looking up product parameters against two kinds of catalogue. SampleParameters
// uses the shared sample catalogue, whose expected texts and codes are written into the tables
// here; OwnParameters opens a catalogue given as text in the test, for cases with unusual records.
// Products are read whole with qpcp_read, and the checks then look at the parameters, values and
// property entries that come out. Changing the sample data means adjusting these tables.
constexpr short kEnglish = 1512;
// Attribute of a second description language, passed where the tests need a text that differs from
// the English one.
constexpr short kSecond = 1513;
// A language attribute no sample text has.
constexpr short kNoTexts = 1514;

using Product = duvtest::ProductRecord;
using Parameter = duvtest::ParameterRecord;

// A fixture class of its own gives these tests their own suite name.
class SampleParameters : public duvtest::SampleCatalogue {};

// The same name S gives "Slot type" with general 0 for JEN but "Type" with general 1 for MIJ and
// MUQ, which shows that the own key is tried first and the general one second.
TEST_F(SampleParameters, OwnDefinitionsOverrideGeneralOnes)
{
    const struct {
        const char* product;
        const char* name;
        int general;
        char parclass;
        char valuetype;
        const wchar_t* english;
    } cases[] = {
        {"JEN", "S", 0, 'N', 'S', L"Slot type"},  // defined for JEN and generally
        {"MIJ", "S", 1, 'N', 'S', L"Type"},
        {"MUQ", "S", 1, 'N', 'S', L"Type"},
        {"JEN", "TC", 1, 'E', 'S', L"Coil"},
        {"MIJ", "J", 1, 'F', 'S', L"Air pattern"},
        {"ZOK", "W", 1, 'N', 'N', L"Width"},
        {"NUW", "DT", 0, 'E', 'S', L"Drip tray"},  // the product's own, no general one
        {"NIQ", "FR", 1, 'E', 'S', L"Frame"},
    };
    for (const auto& c : cases) {
        // A fresh record in each round, so no parameter of the product before can satisfy a check.
        Product p;
        ASSERT_EQ(qpcp_read(c.product, &p.p, kEnglish), 0) << c.product;
        const qpcpartype* par = p.param(c.name);
        // Ends the test here, since the checks below read through the pointer.
        ASSERT_NE(par, nullptr) << c.product << " " << c.name;
        EXPECT_EQ(par->general, c.general) << c.product << " " << c.name;
        EXPECT_EQ(par->parclass, c.parclass) << c.product << " " << c.name;
        EXPECT_EQ(par->valuetype, c.valuetype) << c.product << " " << c.name;
        EXPECT_STREQ(par->english, c.english);
    }
}

// The definition and the descriptions are chosen separately: MIJ has S from the general definition
// (general 1 above), yet its value S has a description of its own (general 0).
TEST_F(SampleParameters, OwnValueDescriptionsOverrideGeneralOnes)
{
    const struct {
        const char* product;
        const char* name;
        const char* code;
        int general;
        const wchar_t* english;
    } cases[] = {
        {"JEN", "S", "A", 0, L"Narrow slots"}, {"JEN", "S", "B", 0, L"Wide slots"},
        {"MIJ", "S", "S", 0, L"Square face"},  {"JEN", "TC", "W", 1, L"Cooling and heating"},
        {"QUM", "SL", "12", 1, L"Silencer 1200 mm"}, {"MIJ", "J", "R4", 1, L"Four-way"},
        {"MUQ", "S", "E", 0, L""},  // no description record
        {"ZOM", "SA", "H", 0, L"Horizontal"}, // the product's own description
    };
    for (const auto& c : cases) {
        Product p;
        ASSERT_EQ(qpcp_read(c.product, &p.p, kEnglish), 0);
        const qpcparvaluetype* v = p.value(c.name, c.code);
        ASSERT_NE(v, nullptr) << c.product << " " << c.name << " " << c.code;
        // A general of 0 has two meanings: an own record was found, or none at all. The empty text
        // of MUQ's value E tells the second case apart.
        EXPECT_EQ(v->general, c.general) << c.product << " " << c.name << " " << c.code;
        EXPECT_STREQ(v->english, c.english);
    }
}

TEST_F(SampleParameters, ParameterReadAloneFromItsGeneralDefinition)
{
    Parameter tc;
    // Read in the second language, so that the English and the language text of a value can be
    // told apart below.
    ASSERT_EQ(qpcpar_read("TC", &tc.par, kSecond), 0);
    EXPECT_STREQ(tc.par.name, "TC");
    EXPECT_EQ(tc.par.general, 1);
    EXPECT_EQ(tc.par.parclass, 'E');
    EXPECT_STREQ(tc.par.ordername, "COIL");
    EXPECT_EQ(tc.codes(), (std::vector<std::string>{"C", "E", "G", "H", "I", "N", "W"}))
        << "description records in key order";
    const auto* values = static_cast<const qpcparvaluetype*>(tc.par.values.items);
    EXPECT_STREQ(values[0].english, L"Cooling");
    EXPECT_STREQ(values[0].language, L"J\u00e4\u00e4hdytys");
    EXPECT_EQ(values[0].general, 1);

    Parameter j;
    ASSERT_EQ(qpcpar_read("J", &j.par, kEnglish), 0);
    EXPECT_EQ(j.codes(), (std::vector<std::string>{"R4"})) << "JEN_S_A is not a value of J";
    Parameter d;
    // D is a number parameter, so qpcpar_read returns before it walks the description records.
    ASSERT_EQ(qpcpar_read("D", &d.par, kEnglish), 0);
    EXPECT_EQ(d.par.values.count, 0) << "a number parameter has no value records";
    Parameter none;
    EXPECT_EQ(qpcpar_read("XX", &none.par, kEnglish), -1);
    // The name is copied before the definition is sought, so it stays in the record after the -1.
    EXPECT_STREQ(none.par.name, "XX");
}

TEST_F(SampleParameters, LookUpsByNameValueAndOrderName)
{
    Product jen;
    ASSERT_EQ(qpcp_read("JEN", &jen.p, kSecond), 0);
    // "s" must find S, as names are compared without case, and the unknown "XX" comes back as its
    // own title with -1.
    const struct {
        const char* name;
        int rc;
        const wchar_t* title;
    } names[] = {
        {"s", 0, L"Rakotyyppi"}, {"FD", 0, L"S\u00e4\u00e4t\u00f6pelti"}, {"XX", -1, L"XX"},
    };
    for (const auto& c : names) {
        wchar_t out[QPC_PARAM_TITLE_SIZE];
        EXPECT_EQ(qpcp_find_param_name(&jen.p, c.name, out), c.rc) << c.name;
        EXPECT_STREQ(out, c.title);
    }

    // "w" finds the code W without regard to case, and D takes "125" without a search. An unknown
    // value (Q) and an unknown parameter (XX) both give -1 with the code in out.
    const struct {
        const char* name;
        const char* code;
        int rc;
        const wchar_t* title;
    } values[] = {
        {"TC", "C", 0, L"J\u00e4\u00e4hdytys"}, {"TC", "w", 0, L"J\u00e4\u00e4hdytys ja l\u00e4mmitys"}, {"D", "125", 0, L"125"},
        {"TC", "Q", -1, L"Q"}, {"XX", "C", -1, L"C"},
    };
    for (const auto& c : values) {
        wchar_t out[QPC_DESCRIPTION_SIZE];
        EXPECT_EQ(qpcp_find_param_value_name(&jen.p, c.name, c.code, out), c.rc) << c.name << " " << c.code;
        EXPECT_STREQ(out, c.title);
    }

    // In a language without texts the look-ups give the English ones.
    Product other;
    ASSERT_EQ(qpcp_read("JEN", &other.p, kNoTexts), 0);
    // Serves both look-ups: 101 characters also hold the 80 that qpcp_find_param_name may write.
    wchar_t title[QPC_DESCRIPTION_SIZE];
    EXPECT_EQ(qpcp_find_param_name(&other.p, "FD", title), 0);
    EXPECT_STREQ(title, L"Damper");
    EXPECT_EQ(qpcp_find_param_value_name(&other.p, "TC", "W", title), 0);
    EXPECT_STREQ(title, L"Cooling and heating");

    Parameter found;
    ASSERT_EQ(qpcp_find_param_by_sap(&jen.p, "diameter", &found.par), 0);
    EXPECT_STREQ(found.par.name, "D");
    // The values of a parameter are split only at ";", so a number list with commas stays one
    // value text.
    EXPECT_EQ(found.codes(), (std::vector<std::string>{"100,125,160"}));
    // Reuses the filled record on purpose: the copy must free the values of D and leave only those
    // of S.
    ASSERT_EQ(qpcp_find_param_by_sap(&jen.p, "SLOT_TYPE", &found.par), 0);
    EXPECT_STREQ(found.par.name, "S");
    EXPECT_EQ(found.codes(), (std::vector<std::string>{"A", "B"})) << "the earlier copy was replaced";
    EXPECT_EQ(qpcp_find_param_by_sap(&jen.p, "TYPE", &found.par), -1) << "JEN's S has its own order name";
    // An empty order name must find nothing, even if a parameter had no order name.
    EXPECT_EQ(qpcp_find_param_by_sap(&jen.p, "", &found.par), -1);
}

TEST_F(SampleParameters, DeletingAParameterMovesTheRestDown)
{
    Product jen;
    ASSERT_EQ(qpcp_read("JEN", &jen.p, kEnglish), 0);
    // JEN has 6 parameters, so 99 and -1 lie outside on either side and must change nothing.
    qpcp_delete_param(&jen.p, 99);
    qpcp_delete_param(&jen.p, -1);
    EXPECT_EQ(jen.p.params.count, 6);
    // Index 1 is D; the four parameters behind it move down by one, in the array and in the
    // property entries alike.
    qpcp_delete_param(&jen.p, 1);
    EXPECT_EQ(jen.names(), (std::vector<std::string>{"S", "L", "FD", "TC", "AQ"}));
    EXPECT_EQ(jen.p.nparams, 5);
    // The sixth name is empty because the entry freed at the end must be zeroed.
    const char* props[] = {"S", "L", "FD", "TC", "AQ", ""};
    for (int i = 0; i < 6; ++i)
        EXPECT_STREQ(jen.p.props[i].name, props[i]);
    // Entry 1 now belongs to L, so its separator must have moved together with the name.
    EXPECT_EQ(jen.p.props[1].separator, '-');
    EXPECT_EQ(jen.p.props[5].separator, 0) << "the freed entry is zeroed";
    // Index 4 is now the last one, so there is nothing to move, only an entry to clear.
    qpcp_delete_param(&jen.p, 4);
    EXPECT_EQ(jen.names(), (std::vector<std::string>{"S", "L", "FD", "TC"}));
}

// Covers the three ways byte 4 is set: S and W have class N and give their own separators, J has
// class F and gives "(", and TC has class E and gives 0.
TEST_F(SampleParameters, PropertyEntriesFromParameters)
{
    Product mij;
    ASSERT_EQ(qpcp_read("MIJ", &mij.p, kEnglish), 0);
    Product jen;
    ASSERT_EQ(qpcp_read("JEN", &jen.p, kEnglish), 0);
    const struct {
        const qpcpartype* par;
        const char* name;
        char separator;
    } cases[] = {
        {mij.param("S"), "S", '/'}, {mij.param("W"), "W", '-'}, {mij.param("J"), "J", '('}, {jen.param("TC"), "TC", 0},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.par, nullptr);
        char entry[QPC_PROPERTY_SIZE];
        // Filled with "x" so that the bytes written can be told from those left alone.
        std::memset(entry, 'x', sizeof entry);
        qpcpar_copyprops_to(c.par, entry);
        // Bytes 0 to 3 are zeroed before the name goes in, so the entry reads as a closed string
        // despite the filling.
        EXPECT_STREQ(entry, c.name);
        EXPECT_EQ(entry[4], c.separator) << c.name;
        EXPECT_EQ(entry[5], 'x') << "bytes after the separator are left";
    }
}

class OwnParameters : public duvtest::OwnCatalogue {};

// T1 has four parameters, each with a different gap or oddity: K has a definition without a kind
// text, FL a kind text with both flags and an empty item among its values, SY codes that may or
// may not be described, and ZZ no definition at all.
TEST_F(OwnParameters, DefinitionsAndDescriptionsFollowTheirRules)
{
    // The four entries of 2601 pair in order with 2501 to 2504, so K has the values 1 and 2, and
    // SY has the four codes of 2503.
    ASSERT_TRUE(open(R"([C T1]
1512 = "Test product"
2601 = {"K ", "-", ""}, {"FL", "", ""}, {"SY", "", ""}, {"ZZ", "", ""}
2501 = ":1;:2"
2502 = "A>1:X;;:Y"
2503 = ":ABCDEFGHIJK;:A,B;:OK;:MINE"
2504 = ":1;:2"
[P K]
1512 = "No kind"
[P FL]
1503 = "*NNXY"
[P SY]
1503 = "_ES"
1512 = "Symbol"
[V SY_ABCDEFGHIJK]
1512 = "never used"
[V SY_A,B]
1512 = "never used"
[V SY_OK]
1512 = "General OK"
[V SY_MINE]
1512 = "General mine"
[V T1_SY_MINE]
1512 = "Own mine"
)"));
    Product t;
    ASSERT_EQ(qpcp_read("T1", &t.p, kEnglish), 0);
    // The entry is stored as "K " and must come out as "K", or the definition under key "K" would
    // not be found.
    ASSERT_EQ(t.names(), (std::vector<std::string>{"K", "FL", "SY", "ZZ"})) << "trailing blanks of names cut";

    const qpcpartype* k = t.param("K");
    EXPECT_EQ(k->parclass, 'E') << "without a kind text: class E";
    EXPECT_EQ(k->valuetype, 'S');
    // The fallback for a missing kind text sets the separator to 0, so the "-" can only come from
    // the property table.
    EXPECT_EQ(k->separator, '-') << "the property table gives the separator";
    const qpcpartype* fl = t.param("FL");
    EXPECT_EQ(fl->parclass, 'N');
    EXPECT_EQ(fl->valuetype, 'N');
    EXPECT_EQ(fl->flag1, 'X');
    EXPECT_EQ(fl->flag2, 'Y');
    // The kind text "*NNXY" begins with "*", but the property entry has no separator and is
    // applied last.
    EXPECT_EQ(fl->separator, 0);
    // 2502 is "A>1:X;;:Y": the first item gives condition A>1 and text X, and Y after the empty
    // item is not read.
    ASSERT_EQ(fl->values.count, 1) << "reading stops at the first empty item";
    EXPECT_STREQ(static_cast<const qpcparvaluetype*>(fl->values.items)[0].condition, "A>1");
    EXPECT_STREQ(static_cast<const qpcparvaluetype*>(fl->values.items)[0].text, "X");

    // The code has 11 characters. A record with its key does exist, so the empty text shows that
    // it was never looked up.
    EXPECT_STREQ(t.value("SY", "ABCDEFGHIJK")->english, L"") << "longer than 10 characters";
    EXPECT_STREQ(t.value("SY", "A,B")->english, L"") << "holds a comma";
    EXPECT_STREQ(t.value("SY", "OK")->english, L"General OK");
    EXPECT_EQ(t.value("SY", "OK")->general, 1);
    // MINE has both an own and a general record; the own one wins and general stays 0.
    EXPECT_STREQ(t.value("SY", "MINE")->english, L"Own mine");
    EXPECT_EQ(t.value("SY", "MINE")->general, 0);

    // The values don't depend on the definition, so both are read although class and value type
    // stay 0.
    const qpcpartype* zz = t.param("ZZ");
    EXPECT_EQ(zz->parclass, 0) << "no definition record";
    EXPECT_EQ(zz->values.count, 2);
}

} // namespace
