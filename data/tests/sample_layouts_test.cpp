// Byte layouts of the user types: every item size the data records rely on,
// the places of the members that readers take at fixed byte offsets, and
// values read back at those offsets from the sample records.
#include <gtest/gtest.h>

#include <string.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "sample_data_fixture.h"
#include "sample_layouts.h"

namespace {

using namespace sampledata;

// The member type at each byte offset of a user type (a simple type has none).
std::vector<Member> membersOf(ddq_handle h, short id)
{
    // The dictionary reports member sizes but no offsets, so the offsets are summed up without
    // padding: members of 2, 2 and 4 bytes lie at 0, 2 and 4. The loop ends at the first index the
    // dictionary refuses, which for a simple type is index 0.
    std::vector<Member> out;
    char symbol[24];
    unsigned short type, size, length, decimals;
    unsigned offset = 0;
    for (short i = 0; ddq_getrecmemberinfo(h, id, i, symbol, &type, &size, &length, &decimals) == 0; ++i) {
        out.push_back({offset, type});
        offset += size;
    }
    return out;
}

// Compares the listed layouts with the dictionary's own description. It returns void because the
// fatal assertion needs that; a failure there leaves only this helper, and the calling test goes
// on to its next call. Mismatches further down are not fatal, so one run reports them all.
void checkLayouts(const wchar_t* dictionary, const Layout* layouts, size_t n)
{
    ddq_handle h = ddq_opendatabasew(dataPath(dictionary).c_str(), DDQ_LOAD_EDIT, "");
    ASSERT_GE(h, 0) << dictionary;
    for (size_t i = 0; i < n; ++i) {
        const Layout& l = layouts[i];
        EXPECT_EQ(ddq_attitemsize(h, l.id), l.size) << "item size of " << l.id;
        std::vector<Member> members = membersOf(h, l.id);
        for (const Member& want : l.members) {
            bool placed = false;
            // Offset and type must match in the same member. Members of the dictionary that the
            // layout does not list are no error, since a layout names only some of them.
            for (const Member& m : members)
                placed = placed || (m.offset == want.offset && m.type == want.type);
            EXPECT_TRUE(placed) << l.id << ": no member of type " << want.type << " at byte " << want.offset;
        }
    }
    ddq_releasedatabase(h);
}

TEST(SampleLayouts, TechnicalUserTypesHaveTheirSizesAndMemberPlaces)
{
    checkLayouts(L"TAVQTD.DDQ", kTechnical, kTechnicalCount);
}

TEST(SampleLayouts, CatalogueAndProductPageUserTypesHaveTheirSizes)
{
    // Both dictionaries are checked even if the first cannot be opened.
    checkLayouts(L"TAVQPC.DDQ", kCatalogue, kCatalogueCount);
    checkLayouts(L"TAVQCQ.DDQ", kProductPages, kProductPagesCount);
}

TEST(SampleLayouts, ValuesReadBackAtTheirByteOffsets)
{
    sampledata::Database qtd(L"TAVQTD.DDQ", L"TAVQTD.QTD");
    ASSERT_TRUE(qtd.ok());

    sampledata::Record beam(qtd, "NEJ", "JEN/*");
    ASSERT_TRUE(beam.found());
    // The readers give 0 for bytes that are not there, so an expected value other than 0 also
    // proves that the attribute is present and long enough. Offsets such as 10 and 14 follow from
    // the packed layout and need not be multiples of 4.
    std::string limits = beam.bytes(3611);
    EXPECT_FLOAT_EQ(f32At(limits, 10), 6.0f) << "airflow per metre, lowest";
    EXPECT_FLOAT_EQ(f32At(limits, 14), 20.0f) << "airflow per metre, highest";
    EXPECT_EQ(i16At(limits, 4), 2400) << "second reference length";
    std::string outlet = beam.bytes(3650);
    EXPECT_EQ(i16At(outlet, 0), 6) << "outlet kind";
    EXPECT_EQ(i16At(outlet, 4), 2) << "search-code check value: a two-way beam gets the row patterns";
    EXPECT_FLOAT_EQ(f32At(outlet, 6), 15.0f) << "slot width";
    EXPECT_FLOAT_EQ(f32At(outlet, 30), 4.0f) << "induction";
    EXPECT_FLOAT_EQ(f32At(outlet, 34), 0.09f) << "c0";
    EXPECT_EQ(u8At(outlet, 38), 5) << "shape";
    // Starts at 0 so that the count compared below can only come from the call.
    uint16_t segments = 0;
    std::string pressure = beam.bytes(3703, &segments);
    EXPECT_EQ(segments, 1);
    EXPECT_EQ(i16At(pressure, 8), 7) << "formula kind";
    EXPECT_FLOAT_EQ(f32At(pressure, 10), 0.3f) << "c0";

    sampledata::Record diffuser(qtd, "MEZ", "MIJ/*-100-*");
    ASSERT_TRUE(diffuser.found());
    std::string duct = diffuser.bytes(1650);
    EXPECT_EQ(i16At(duct, 0), 20) << "duct type";
    EXPECT_EQ(i16At(duct, 2), 100) << "first size";
    // A 0 would also be read from a block that is too short; the values at bytes 6 and 18 of the
    // same block rule that out.
    EXPECT_EQ(i16At(duct, 4), 0) << "round";
    EXPECT_FLOAT_EQ(f32At(duct, 6), 15.0f) << "airflow min";
    EXPECT_FLOAT_EQ(f32At(duct, 18), 150.0f) << "pressure max";
    // The four-way diffuser's search-code check value gives its jet count
    // and its layout patterns: four.
    for (const char* code : {"MIJ/*-100-*", "MIJ/*-125-*"}) {
        sampledata::Record four(qtd, "MEZ", code);
        ASSERT_TRUE(four.found()) << code;
        const std::string jets = four.bytes(3650);
        EXPECT_EQ(i16At(jets, 4), 4) << code << ": search-code check value";
    }
    // The passive beam's check value: one jet, the row patterns of its
    // category.
    sampledata::Record passive(qtd, "NEJ", "NUW-*");
    ASSERT_TRUE(passive.found());
    EXPECT_EQ(i16At(passive.bytes(3650), 4), 1) << "NUW: search-code check value";
    // A point takes 16 bytes: two floats, then one byte for each of the eight octave bands from 63
    // Hz to 8 kHz. The bands of the first point lie at 8 to 15, so the last band of the second is
    // at 16 + 15 = 31.
    std::string points = diffuser.bytes(1653);
    EXPECT_FLOAT_EQ(f32At(points, 0), 15.0f);
    EXPECT_FLOAT_EQ(f32At(points, 4), 27.5f);
    EXPECT_EQ(u8At(points, 8), 15) << "63 Hz";
    EXPECT_EQ(u8At(points, 16 + 15), 11) << "8 kHz of the second point";

    sampledata::Record damper(qtd, "QEW", "QUM-*");
    ASSERT_TRUE(damper.found());
    std::string options = damper.bytes(1658);
    // The block holds several zero-terminated texts at fixed places. Each comparison stops at the
    // first zero byte after its start, so a text is checked without what follows it.
    EXPECT_STREQ(options.c_str(), "SL=6");
    EXPECT_STREQ(options.c_str() + 20, "NAQ-160-600");
    EXPECT_STREQ(options.c_str() + 35, "SL=12");

    // The opening is not asserted by itself: a database that failed to open finds no record, and
    // the assertion on the product stops the test.
    sampledata::Database qpc(L"TAVQPC.DDQ", L"TAVQPC.DUV");
    sampledata::Record product(qpc, "C", "JEN");
    ASSERT_TRUE(product.found());
    uint16_t n = 0;
    std::string properties = product.bytes(2601, &n);
    EXPECT_EQ(n, 6);
    // Parameters follow each other every 10 bytes, with the name at byte 0 and the separator at
    // byte 4. The second one therefore has its name at 10 and its separator at 14, and the
    // separator of the fourth is at 3 * 10 + 4 = 34.
    EXPECT_STREQ(properties.c_str() + 10, "D") << "second parameter's name";
    EXPECT_EQ(properties[14], '-') << "its code separator at byte 4";
    EXPECT_EQ(properties[34], '\0') << "no separator for the damper option";
}

} // namespace
