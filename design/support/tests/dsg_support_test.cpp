/*
 * Checks the support functions with hand-made records and no catalogue. The damper, silencer and
 * code part tests work on local values alone, while the panel and device count tests go through
 * the global design record dsg_st, which their fixture initialises and releases around each test.
 * Several tests are sequences in which a call works on what the previous one left, so their steps
 * cannot be reordered freely.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>

#include "entry/dsg_state.h"
#include "support/dsg_support.h"
#include "varbuf/qa_propar.h"

namespace {

// Builds a silencer whose ranges, 300 to 400 and 150 to 200, leave out the sizes 250 and 120 that
// the tests pass in. A damper of 250 x 120 can therefore fit only through the exact size, and one
// of 350 x 180 only through the ranges. Fields not set here are zero.
qpsi_silencertype silencer(const char* dampers, int16_t size, int16_t height)
{
    qpsi_silencertype s{};
    std::wcscpy(s.id, L"SIL-1");
    std::strcpy(s.dampers, dampers);
    s.size = size;
    s.height = height;
    s.length = 900;
    s.widths[0] = 300;
    s.widths[1] = 400;
    s.heights[0] = 150;
    s.heights[1] = 200;
    // The bands get different values, 1 to 8, so a copy shifted by one band would show.
    for (int b = 0; b < 8; ++b) {
        s.attenuation[b] = static_cast<float>(b + 1);
    }
    return s;
}

// For the tests that read or write dsg_st; without the fresh start, pairs set by one test would be
// seen by the next.
class DsgSupport : public ::testing::Test {
protected:
    void SetUp() override { dsg_state_init(&dsg_st); }
    void TearDown() override { dsg_state_release(&dsg_st); }
};

} // namespace

TEST(DsgProductInList, DamperFitsSilencer)
{
    struct Case {
        const char* id;
        int16_t w, h;
        int fits;
    } cases[] = {
        {"DAM-200", 250, 0, 1},     // height 0 passes any silencer
        {"dam-200", 350, 180, 1},   // ids ignore case; both sizes within the ranges
        {"DAM-200", 250, 120, 1},   // the silencer's own height
        {"DAM-200", 500, 0, 0},
        {"DAM-200", 250, 210, 0},
        {"OTH-200", 250, 120, 0},   // not a listed damper despite fitting sizes
        {"DAMX-200", 250, 0, 0},
    };
    // The matching ID stands second in the list, so the search has to go past the first entry. In
    // the cases above 500 lies beyond the widths and 210 just beyond the heights, and "DAMX" shows
    // that a listed ID does not match as a mere prefix.
    qpsi_silencertype s = silencer("KAM|DAM", 250, 120);
    for (const Case& c : cases) {
        qpca_flowdatatype fd{};
        std::strcpy(fd.id, c.id);
        fd.duct.size1 = c.w;
        fd.duct.size2 = c.h;
        EXPECT_EQ(dsg_product_in_list(&fd, &s), c.fits) << c.id << " " << c.w << "x" << c.h;
    }
}

// A silencer fits the duct a damper is fitted to: the width (or length)
// and height, or the diameter, of the damper's parameters, not the free
// opening that the flow data of a damper stored per unit of area hold.
TEST(DsgProductInList, DamperDuctFromItsParameters)
{
    // Each case starts from a free opening of 590 x 290, so an unchanged result is told apart from
    // a duct size. A width without a height names no duct and changes nothing.
    struct Case {
        const char* params;
        int16_t size1, size2;
    } cases[] = {
        {"W=600|H=300|SL=NA", 600, 300},
        {"L=800|H=200", 800, 200},
        {"W=600|H=300|D=250", 250, 0},
        {"SL=NA", 590, 290},  // no size named: the flow data's
        {"W=600", 590, 290},
    };
    for (const Case& c : cases) {
        qpca_flowdatatype fd{};
        std::strcpy(fd.id, "QUM-*");
        fd.duct.size1 = 590;
        fd.duct.size2 = 290;
        dsg_damper_duct(&fd, c.params);
        EXPECT_EQ(fd.duct.size1, c.size1) << c.params;
        EXPECT_EQ(fd.duct.size2, c.size2) << c.params;
    }
    qpsi_silencertype own = silencer("QUM", 600, 300);
    // With the ranges cleared to 0 only the exact 600 x 300 can fit: the opening of 590 x 290 is
    // refused first, and the same damper is accepted once its duct is set.
    std::memset(own.widths, 0, sizeof own.widths);
    std::memset(own.heights, 0, sizeof own.heights);
    qpca_flowdatatype fd{};
    std::strcpy(fd.id, "QUM-*");
    fd.duct.size1 = 590;
    fd.duct.size2 = 290;
    EXPECT_EQ(dsg_product_in_list(&fd, &own), 0) << "the free opening is no duct of the silencer";
    dsg_damper_duct(&fd, "W=600|H=300");
    EXPECT_EQ(dsg_product_in_list(&fd, &own), 1);
}

TEST(DsgSilencerCopy, TakesIdSizesAndAttenuations)
{
    qpsi_silencertype s = silencer("DAM", 250, 120);
    dsg_silencerdatatype d{};
    silencer_copy_data(&d, &s);
    EXPECT_STREQ(d.sid, L"SIL-1");
    EXPECT_EQ(d.sdw, 250);
    EXPECT_EQ(d.sdh, 120);
    EXPECT_EQ(d.sdl, 900);
    // The last of the eight bands, so the copy must have run to its end.
    EXPECT_FLOAT_EQ(d.sl[7], 8.0f);
}

TEST(DsgCodeParts, RemoveNumberAndStep)
{
    char code[DSG_CODE_SIZE] = "AB-12-CD";
    dsg_code_remove_part(code, 1);
    EXPECT_STREQ(code, "AB-CD");
    std::strcpy(code, "AB-12-CD");
    // Removing the first part leaves the separator in front, so "12" remains part 1 and the
    // numbering of the later parts holds.
    dsg_code_remove_part(code, 0);
    EXPECT_STREQ(code, "-12-CD");
    std::strcpy(code, "AB-12-CD");
    dsg_code_remove_part(code, 5);
    EXPECT_STREQ(code, "AB-12-CD");

    EXPECT_EQ(dsg_code_part_number("AB-12-CD", 1), 12);
    EXPECT_EQ(dsg_code_part_number("AB-12-CD", 2), 0);   // a text part
    EXPECT_EQ(dsg_code_part_number("AB-12-CD", 3), 0);

    std::strcpy(code, "AB-2");
    // The count starts in step with the two parts of "AB-2". The calls below build on each other:
    // appending raises it to 3, replacing keeps it, and removing brings it back to 2.
    int16_t parts = 2;
    dsg_code_part_step(code, 2, 3, &parts);
    EXPECT_STREQ(code, "AB-2-3");
    EXPECT_EQ(parts, 3);
    dsg_code_part_step(code, 2, 4, &parts);
    EXPECT_STREQ(code, "AB-2-4");
    EXPECT_EQ(parts, 3);
    dsg_code_part_step(code, 2, 0, &parts);
    EXPECT_STREQ(code, "AB-2");
    EXPECT_EQ(parts, 2);
    dsg_code_part_step(code, 5, 0, &parts);   // a missing part: no text changes
    EXPECT_STREQ(code, "AB-2");
    EXPECT_EQ(parts, 1);
}

TEST_F(DsgSupport, PanelVariants)
{
    // The S value is given both in the text and in the pairs, because dsg_panel_e_from_s changes
    // the two separately and each is checked.
    std::strcpy(dsg_st.code, "MUQ/S-1200");
    std::strcpy(dsg_st.params, "L=1200|S=S1");
    qa_set_propar(dsg_st.pairs.pairs, &dsg_st.pairs.count, "L", "1200");
    qa_set_propar(dsg_st.pairs.pairs, &dsg_st.pairs.count, "S", "S1");
    EXPECT_EQ(dsg_code_has_e(), 0);
    EXPECT_EQ(dsg_panel_e_from_s(), 0);
    EXPECT_STREQ(dsg_st.code2, "MUQ/E-1200");
    EXPECT_STREQ(dsg_st.params2, "L=1200|S=E1");
    char value[QA_PROPAR_VALUE_MAX + 1];
    ASSERT_EQ(qa_get_propar(dsg_st.pairs2.pairs, dsg_st.pairs2.count, "S", value), 0);
    EXPECT_STREQ(value, "E1");

    ombr_methoddatatype* block = new ombr_methoddatatype{};
    // Row 0 has an "/S" code and row 1 has "/E" codes, so the two searches must end at different
    // rows. Row 0 is matched through its cooling code while its heating code is empty.
    block->nmodulerows = 2;
    std::strcpy(block->panelrows[0].coolcode, "ZEK/S-1");
    std::strcpy(block->panelrows[1].heatcode, "ZEK/E-1");
    std::strcpy(block->panelrows[1].coolcode, "MUQ/E-600-20");
    int16_t n = 0;   // the block is packed: its counts are set through a local
    qa_set_propar(block->panelrows[1].params, &n, "S", "7");
    qa_set_propar(block->panelrows[1].params, &n, "D", "30");
    block->panelrows[1].nparams = n;
    EXPECT_EQ(dsg_panel_record_s(block), &block->panelrows[0]);
    EXPECT_EQ(dsg_panel_record_e(block), &block->panelrows[1]);
    // Takes effect because row 1's cooling code begins with "MUQ" like code2, although the row is
    // already found by its "ZEK/E" heating code.
    dsg_panel_e_params(block);
    EXPECT_STREQ(dsg_st.code2, "MUQ/7-30");   // "/" separates parts as "-" does
    ASSERT_EQ(qa_get_propar(dsg_st.pairs2.pairs, dsg_st.pairs2.count, "D", value), 0);
    EXPECT_STREQ(value, "30");
    EXPECT_NE(std::strstr(dsg_st.params2, "D=30"), nullptr);
    block->nmodulerows = 1;   // rows beyond the count are not looked at
    EXPECT_EQ(dsg_panel_record_e(block), nullptr);
    delete block;

    // Exactly the three letters and the terminating zero.
    char family[4];
    dsg_set_panel_family(family);
    EXPECT_STREQ(family, "ZOK");
}

TEST_F(DsgSupport, TypeStAndDeviceCount)
{
    dsg_st.kind = 6;
    // Key and value are in small letters on purpose: the search for TY and the comparison with ST
    // ignore case.
    qa_set_propar(dsg_st.pairs.pairs, &dsg_st.pairs.count, "ty", "st");
    EXPECT_EQ(dsg_panel_has_type_st(1.04f, 1.0f), 1);
    EXPECT_EQ(dsg_panel_has_type_st(1.1f, 1.0f), 0);
    dsg_st.kind = 1;
    EXPECT_EQ(dsg_panel_has_type_st(1.0f, 1.0f), 0);

    dsg_layouttype layout{};
    layout.nplain = 4;
    layout.nsupply = 2;
    layout.nexhaust = 1;
    EXPECT_EQ(dsg_device_count(&layout), 4);
    // The same layout now counts 4 + 2 + 1 = 7 instead of the 4 plain panels.
    dsg_st.panel_all_counts = 1;
    EXPECT_EQ(dsg_device_count(&layout), 7);
}
