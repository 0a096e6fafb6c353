// The model file builder and the neighbour services whose behaviour decides how a model reads:
// records in key order with the builder's object ids, and how formulas print numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/velda_access.h"
#include "database/velda_stream.h"
#include "formula/qfnc.h"
#include "model/engine/qm_reader.h"
#include "model/tests_common/qmd_builder.h"

namespace qm_builder_test_detail {

using qmdtest::Bytes;
using qmdtest::QmdBuilder;

// Class id and object id text of every record of a model file, in the order a walk meets them.
std::vector<std::string> keysOf(const Bytes& bytes)
{
    std::vector<std::string> keys;
    qb_file_handle f = qbreadstreambuf(bytes.data(), static_cast<int32_t>(bytes.size()));
    EXPECT_GE(f, 0);
    // The function returns a value, so it cannot use ASSERT; it records the failure and returns no
    // keys.
    if (f < 0)
        return keys;
    for (qb_record* r = qbfirstrec(f); r;) {
        char cls[4] = {}, obj[64] = {}, text[128] = {};
        qbgetID(f, r, cls, obj);
        qbobjIDtosz(f, obj, text);
        keys.push_back(std::string(cls, 2) + "|" + text);
        // The next record is found from the current one, so this step has to come before the
        // release.
        qb_record* next = qbnextrec(f, r);
        qbreleaseatt(r);
        r = next;
    }
    qbreleasefile(f);
    return keys;
}

TEST(QmdBuilder, RecordsComeInKeyOrderClassThenObjectId)
{
    QmdBuilder b;
    std::string message;
    ASSERT_TRUE(b.parse("rec PE 12\nrec AP 3\nrec PE 2\nrec 00 0\nrec VR 2 1\nrec VR 1 2\nrec VR 1 1\n"
                        "rec BX =x\n",
                        &message))
        << message;
    // Numeric ids are padded on the left to six characters, which puts 2 before 12 although the
    // text "12" would sort before "2". Ids of two numbers take three characters each, so VR sorts
    // by its first number, then by its second. "=x" gives the id as plain text.
    EXPECT_EQ(keysOf(b.build()),
              (std::vector<std::string>{"00|     0", "AP|     3", "BX|x", "PE|     2", "PE|    12", "VR|  1  1",
                                        "VR|  1  2", "VR|  2  1"}));
}

TEST(QmdBuilder, RecordNumbersOfObjectIds)
{
    // Leading blanks are skipped. Text, a negative number and an empty id all give 0, so 0 cannot
    // be told from a real record 0.
    EXPECT_EQ(qm_record_number("    12"), 12u);
    EXPECT_EQ(qm_record_number("x"), 0u);
    EXPECT_EQ(qm_record_number("-4"), 0u);
    EXPECT_EQ(qm_record_number(""), 0u);
}

TEST(QmdBuilder, DescriptionFaultsNameTheLine)
{
    QmdBuilder b;
    std::string message;
    EXPECT_FALSE(b.parse("rec 00 0\ni16 1105\n", &message));
    EXPECT_EQ(message.substr(0, 2), "2:");
    // A class id of three characters is refused, and so is the unknown keyword "short" below.
    EXPECT_FALSE(b.parse("rec 000 0\n", &message));
    EXPECT_FALSE(b.parse("rec 00 0\nshort 1105 1\n", &message));
}

TEST(QmdBuilder, AttributesReadBackAsWritten)
{
    QmdBuilder b;
    std::string message;
    // After the C++ escapes the builder sees \x41 and a doubled backslash, which it turns into "A"
    // and one backslash. The wide text is given as UTF-8: the bytes C3 BC come back as the single
    // character U+00FC.
    ASSERT_TRUE(b.parse("rec 00 0\ni16 1103 255 0 7\nf32 1329 1.5 2.5\ntext 1501 a\\x41\\\\b\n"
                        "wtext 1505 K\xC3\xBChler\nattach hex 0102ff\n",
                        &message))
        << message;
    Bytes bytes = b.build();
    qb_file_handle f = qbreadstreambuf(bytes.data(), static_cast<int32_t>(bytes.size()));
    ASSERT_GE(f, 0);
    qb_record* r = qbfirstmember(f, "00");
    ASSERT_NE(r, nullptr);
    int16_t colour[3] = {};
    uint16_t n = 0;
    qbcopyatt(f, r, 1103, &n, colour, sizeof colour);
    // The count is in values, not bytes: three 16-bit numbers give 3, not 6.
    EXPECT_EQ(n, 3);
    EXPECT_EQ(colour[2], 7);
    float list[2] = {};
    qbcopyatt(f, r, 1329, &n, list, sizeof list);
    EXPECT_EQ(n, 2);
    EXPECT_FLOAT_EQ(list[1], 2.5f);
    char text[16] = {};
    qbcopyatt(f, r, 1501, &n, text, sizeof text);
    EXPECT_STREQ(text, "aA\\b");
    wchar_t wide[16] = {};
    qbcopywsz(f, r, 1505, wide, sizeof wide, -1);
    EXPECT_STREQ(wide, L"K\u00fchler");
    int32_t length = 0;
    void* a = qbgetahm(f, r, &length);
    // The odd length of three bytes comes back without padding. It has to be asserted before the
    // third byte is read.
    ASSERT_EQ(length, 3);
    EXPECT_EQ(static_cast<uint8_t*>(a)[2], 0xFF);
    qbreleaseahm(a);
    qbreleaserec(r);
    qbreleasefile(f);
}

TEST(QmdBuilder, FormulasPrintNumbersByTheirSize)
{
    struct Case {
        const char* formula;
        // The cases keep three significant digits: two decimals for 2.346, one for 12.36 and none
        // for 123.6. Zero prints with two decimals like the small numbers.
        const char* printed;
    } cases[] = {{"2.346", "2.35"}, {"12.36", "12.4"}, {"123.6", "124"}, {"0", "0.00"}};
    for (const Case& c : cases) {
        qfnc_type f;
        qfnc_init(&f);
        ASSERT_EQ(qfnc_fromsz(nullptr, &f, c.formula), 0) << c.formula;
        char out[32] = {};
        EXPECT_EQ(qfnc_tosz(&f, out, sizeof out), 0);
        EXPECT_STREQ(out, c.printed) << c.formula;
        qfnc_reset(&f);
    }
}

} // namespace qm_builder_test_detail
