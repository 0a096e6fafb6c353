// Application letters, product groups, order-system reference names, type
// names, code structures, option names and the text helpers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "catalogue_fixture.h"
#include "gwarray.h"
#include "product/qpcp_classify.h"
#include "product/qpcp_describe.h"
#include "product/qpcp_record.h"
#include "product/qpcp_text.h"

namespace {

// Checks the classification functions, the code descriptions and the text helpers, mostly with
// tables of inputs and expected results. Most tests work on literals alone. The last one runs on
// the sample catalogue fixture: it reads products by ID into one record and compares the code
// structure, the options and the visibility derived from it.
TEST(QpcpClassify, VisibilityInApplications)
{
    const struct {
        const char* letters;
        int letter;
        int visible;
    } cases[] = {
        {"SD", 'B', 1}, {"A", 'B', 0}, {"D", 'B', 1},  {"B", 'B', 1}, {"", 'D', 1},
        {"SD", 0, 1},   {"SD", 'D', 1}, {"SD", 'A', 0}, {"A", 'D', 0}, {"S", 'S', 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(duv_visible_in_application(c.letters, c.letter), c.visible)
            << '"' << c.letters << "\" " << static_cast<char>(c.letter);
    // A null text allows the application just as an empty one does.
    EXPECT_EQ(duv_visible_in_application(nullptr, 'D'), 1);
}

TEST(QpcpClassify, ProductGroupRanges)
{
    // "abc" with the range 0 to 0 shows that an item that is no number does not count as 0, and
    // "1000, 2000" that a blank after the comma does no harm.
    const struct {
        const char* list;
        int low, high;
        int in;
    } cases[] = {
        {"6000", 6000, 6999, 1}, {"1000,6200", 6000, 6999, 1}, {"1000, 2000", 2000, 2000, 1},
        {"5999,7000", 6000, 6999, 0}, {"", 0, 99999, 0}, {"x,6100", 6000, 6999, 1}, {"abc", 0, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qpcp_has_product_grp(c.list, c.low, c.high), c.in) << c.list << " " << c.low << ".." << c.high;
}

TEST(QpcpClassify, OrderSystemReferenceNames)
{
    // JEN/A and ZOK get BEAM from the type alone, the QAV/J, WIZ and JOK codes from their prefix,
    // in either case of letters. QAV/K shows that "QAV/" by itself is not enough, and 9999 with a
    // beam that the type counts only where a rule uses it.
    const struct {
        const char* code;
        const char* salesorg;
        int type;
        const char* name;
    } cases[] = {
        {"JEN/A-125-2400", "1110", QPC_TYPE_BEAM, "BEAM"},  {"ZOK-600-2400", "1110", QPC_TYPE_PANEL, "BEAM"},
        {"qav/j-100", "1110", QPC_TYPE_OTHER, "BEAM"},      {"WIZ/Q-200", "1110", QPC_TYPE_OTHER, "BEAM"},
        {"jok-1200", "1110", QPC_TYPE_OTHER, "BEAM"},       {"QAV/K-100", "1110", QPC_TYPE_OTHER, "KCUSTSERV"},
        {"MIJ/S-100", "1110", QPC_TYPE_OTHER, "KCUSTSERV"}, {"MIJ/S-100", "1120", QPC_TYPE_BEAM, "LCUSTSERV"},
        {"MIJ/S-100", "2110", 0, "BCUSTSERV"},              {"MIJ/S-100", "4710", 0, "BCUSTSERV"},
        {"MIJ/S-100", "2120", 0, "CCUSTSERV"},              {"MIJ/S-100", "4110", 0, "HCUSTSERV"},
        {"MIJ/S-100", "4160", 0, "HCUSTSERV"},              {"MIJ/S-100", "9999", QPC_TYPE_BEAM, ""},
        {"MIJ/S-100", "", 0, ""},
    };
    for (const auto& c : cases) {
        // The old content must be gone even where no rule applies and the name is empty.
        char out[QPC_SAP_REFERENCE_SIZE] = "junk";
        qpcp_default_sap_reference_name(c.code, c.salesorg, c.type, out);
        EXPECT_STREQ(out, c.name) << c.code << " " << c.salesorg;
    }
}

TEST(QpcpClassify, ProductTypeNames)
{
    gwszarray names;
    gwptrarray_init(&names);
    // This entry has to vanish; if it stayed, the count below would be 9 instead of 8.
    ASSERT_EQ(gwwszarray_append(&names, L"left over"), 0);
    ASSERT_EQ(qpcp_get_productype_names(&names), 0);
    const wchar_t* expected[] = {L"Other", L"Beam", L"Plenum", L"Measurement unit",
                                 L"Control", L"Damper", L"Radiant panel", L"System"};
    ASSERT_EQ(names.count, 8);
    for (int i = 0; i < 8; ++i) {
        wchar_t name[40];
        ASSERT_EQ(gwwszarray_get(&names, i, name, 40), 0);
        EXPECT_STREQ(name, expected[i]);
    }
    gwszarray_release(&names);
}

TEST(QpcpText, TrimsAndLineBreaks)
{
    // The byte 1 at the end shows that control characters are trimmed along with blanks, tabs and
    // line breaks.
    char text[] = " \t\r\nMIJ/S-100 \x01";
    qpcp_trim_ends(text);
    EXPECT_STREQ(text, "MIJ/S-100");
    char lines[] = "a\r\nb\nc\r";
    // Line breaks are dropped without a blank in their place, so the letters close up.
    qpcp_kill_newlines(lines);
    EXPECT_STREQ(lines, "abc");
    char blank[] = "   ";
    qpcp_trim_ends(blank);
    EXPECT_STREQ(blank, "");
    EXPECT_STREQ(duv_lngtext(L"Tyyppi", L"Type"), L"Tyyppi");
    EXPECT_STREQ(duv_lngtext(L"", L"Type"), L"Type");
}

// Adds nothing to the sample catalogue; it only gives the test below a suite name of its own.
class SampleCodeStructure : public duvtest::SampleCatalogue {};

TEST_F(SampleCodeStructure, CodeStructureAndOptions)
{
    // "MIJ/S-D-W(J)" is the ID, the class N parameters S, D and W with their separators, and the
    // class F parameter J in parentheses. MIJ has no parameter of class E or A, hence its empty
    // options.
    const struct {
        const char* id;
        const char* structure;
        const char* options;
    } cases[] = {
        {"MIJ", "MIJ/S-D-W(J)", ""},
        {"JEN", "JEN/S-D-L", "FD,TC,AQ"},
        {"WIZ", "WIZ/S-L", "AC"},
        {"QUM", "QUM-W-H", "SL"},
        {"NUW", "NUW-L-W", "H,DT,SK,TC"},
    };
    // One record serves all the products, because qpcp_read resets it before each read; a single
    // release at the end is enough.
    qpcptype p;
    qpcp_init(&p);
    for (const auto& c : cases) {
        ASSERT_EQ(qpcp_read(c.id, &p, 1512), 0) << c.id;
        char out[QPC_CODESTRUCT_SIZE];
        qpcp_get_codestruct(&p, out);
        EXPECT_STREQ(out, c.structure);
        qpcp_get_options(&p, out);
        EXPECT_STREQ(out, c.options) << c.id;
        // Holds for JEN as well, since its letters S and D also admit B.
        EXPECT_EQ(qpcp_visible_in_application(&p, 'B'), 1) << c.id;
        // The comparison is true for every ID but JEN, so 1 is expected for the others and 0 for
        // JEN.
        EXPECT_EQ(qpcp_visible_in_application(&p, 'A'), std::strcmp(c.id, "JEN") != 0) << "JEN is for S and D only";
    }
    qpcp_release(&p);
}

} // namespace
