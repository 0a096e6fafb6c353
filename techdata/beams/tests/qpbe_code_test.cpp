// Beam codes: dimensions and connection from code and parameter text, the
// code families with rules of their own, and the code variants of beams.
#include <gtest/gtest.h>

#include <string.h>

#include "beams/qpbe_code.h"
#include "beams/qpbe_codeforms.h"

namespace {

// The outputs of one parse, kept together so that a row can check them after a failure too.
struct Parsed {
    int16_t result;
    char s[QPBE_CHAR_TEXT_SIZE];
    int16_t diameter, position, damper, length, active;
};

Parsed parse(const char* code, const char* partext)
{
    Parsed p{};
    p.result = qpbe_parse_code(code, partext, p.s, &p.diameter, &p.position, &p.damper, &p.length, &p.active);
    return p;
}

} // namespace

// The active length is the length less an allowance of the family: 2400 - 150 for JEN, - 300 for
// QON, - 240 for ZEW, - 200 for M3Q. ZUM takes it from C instead. A failing text keeps what was
// read before the failure and leaves defaults for the rest: ZUM without C has its length of 2400
// but an active length of 1000.
TEST(BeamCode, ActiveBeams)
{
    // E sets position, diameter and damper together: L6 gives position 3 and 160 mm, R4D position
    // 14 and damper 2, r4d position 11 and damper 1. Families that do not read a parameter ignore
    // it: W=1200 sets the length of NOZ, whereas NIZ keeps 1000 and so 800 active.
    struct Case {
        const char* code;
        const char* partext;
        int16_t result;
        const char* s;
        int16_t diameter, position, damper, length, active;
    } cases[] = {
        // Nozzle-adjusted beams read no parameters at all.
        {"JOK-125-2400", "E=X|L=99999|S=A", 0, "", 125, 1, 2, 0, 1345},
        {"noj-2400", "", 0, "", 125, 1, 2, 0, 1345},
        {"JEN-125-2400", "S=Bx|E=R4D|L=2400", 0, "B", 125, 14, 2, 2400, 2250},
        {"JEN-125-2400", "E=L6|L=2400", 0, "", 160, 3, 1, 2400, 2250},
        {"JEN-125-2400", "E=U2|L=2400", 0, "", 125, 5, 1, 2400, 2250},
        {"JEN-125-2400", "E=X|L=2400", 0, "", 100, 1, 1, 2400, 2250},
        {"JEN-125-2400", "E=r4d|L=2400", 0, "", 125, 11, 1, 2400, 2250}, // letters compare with case
        {"JEN-125-2400", "E=R4DX|L=2400", -1, "", 125, 1, 1, 1000, 1000},
        {"QON-2400", "L=2400", 0, "", 125, 1, 1, 2400, 2100},
        {"NOQ-2400", "L=2400", 0, "", 125, 1, 1, 2400, 2100},
        {"QON-2400", "L=40", -1, "", 125, 1, 1, 1000, 1000},
        {"ZEW-2400", "L=2400|FD=Y", 0, "", 125, 1, 2, 2400, 2160},
        {"M3Q-2400", "L=2400|FD=y", 0, "", 125, 1, 1, 2400, 2200},
        {"QOK-2400", "L=2400|D=160", 0, "", 160, 1, 1, 2400, 2250},
        {"QOK-2400", "L=2400|D=1000", -1, "", 125, 1, 1, 1000, 1000},
        {"QOK-2400", "D=100", -1, "", 100, 1, 1, 1000, 1000},
        {"ZUM-2400", "L=2400|C=2100", 0, "", 125, 1, 1, 2400, 2100},
        {"ZUM-2400", "L=2400", -1, "", 125, 1, 1, 2400, 1000},
        {"ZUM-2400", "L=2400|C=40", -1, "", 125, 1, 1, 2400, 1000},
        {"QUW-600", "E=L6|L=2400", 0, "", 125, 3, 1, 1000, 800},
        {"NOZ-600", "W=1200", 0, "", 125, 1, 1, 1200, 1000},
        {"ZEQ-600", "W=wide", -1, "", 125, 1, 1, 1000, 800},
        {"NIZ-600", "W=1200", 0, "", 125, 1, 1, 1000, 800},
    };
    for (const Case& c : cases) {
        const Parsed p = parse(c.code, c.partext);
        // Code and text name the row in each message, as several rows share a code.
        const std::string where = std::string(c.code) + " " + c.partext;
        EXPECT_EQ(p.result, c.result) << where;
        EXPECT_STREQ(p.s, c.s) << where;
        EXPECT_EQ(p.diameter, c.diameter) << where;
        EXPECT_EQ(p.position, c.position) << where;
        EXPECT_EQ(p.damper, c.damper) << where;
        EXPECT_EQ(p.length, c.length) << where;
        EXPECT_EQ(p.active, c.active) << where;
    }
}

// The active length is C when given, otherwise L - 200, or L - 500 with DT=X: 3000 gives 2800 or
// 2500. The failing rows show the reading order: a bad H leaves even the length at 0, a bad W
// keeps the length, and a bad C keeps length and width.
TEST(BeamCode, PassiveBeams)
{
    struct Case {
        const char* partext;
        int16_t result, length, width, height, active;
    } cases[] = {
        {"L=3000|W=600|DT=X", 0, 3000, 600, 0, 2500},
        {"L=3000|W=600|DT=_", 0, 3000, 600, 0, 2800},
        {"L=3000|W=600", 0, 3000, 600, 0, 2800},
        {"L=3000|W=600|H=250|C=2600|DT=X", 0, 3000, 600, 250, 2600},
        {"L=3000|W=5", -1, 3000, 0, 0, 0},
        {"W=600", -1, 0, 0, 0, 0},
        {"L=3000|W=600|H=20", -1, 0, 0, 0, 0},
        {"L=3000|W=600|C=10000", -1, 3000, 600, 0, 0},
    };
    for (const Case& c : cases) {
        // 9 is no expected result, so each output must be written, also when the parse fails.
        int16_t length = 9, width = 9, height = 9, active = 9;
        EXPECT_EQ(qpbe_parse_code_passive("QOX-3000", c.partext, &length, &width, &height, &active), c.result)
            << c.partext;
        EXPECT_EQ(length, c.length) << c.partext;
        EXPECT_EQ(width, c.width) << c.partext;
        EXPECT_EQ(height, c.height) << c.partext;
        EXPECT_EQ(active, c.active) << c.partext;
    }
}

// Diameter 160 and damper 1 are fixed for these beams. QIK loses 300 mm of its length and J4W 200
// mm. LD is read before L, so LD=UU leaves all lengths at 1000, while a missing D fails after
// length and active length are set.
TEST(BeamCode, ZuntPelmoBeams)
{
    struct Case {
        const char* code;
        const char* partext;
        int16_t result;
        const char* s;
        const char* p;
        int16_t position, length, active, dvalue;
    } cases[] = {
        {"QIK-2400", "S=A|P=Bq|LD=R2D|L=2400|D=1800", 0, "A", "B", 4, 2400, 2100, 1800},
        {"qik2-2400", "L=2400|D=1800", 0, "", "", 3, 2400, 2100, 1800},
        {"J4W-2400", "LD=UUU|L=2400|D=1800", 0, "", "", 5, 2400, 2200, 1800},
        {"J4W-2400", "LD=UU|L=2400|D=1800", -1, "", "", 3, 1000, 1000, 1000},
        {"J4W-2400", "L=2400", -1, "", "", 3, 2400, 2200, 1000},
    };
    for (const Case& c : cases) {
        // Nothing is initialised here, so the parser has to fill both texts and all numbers even
        // when it returns -1.
        char s[QPBE_CHAR_TEXT_SIZE], p[QPBE_CHAR_TEXT_SIZE];
        int16_t diameter, position, damper, length, active, dvalue;
        EXPECT_EQ(qpbe_parse_code_zunt(c.code, c.partext, s, p, &diameter, &position, &damper, &length, &active,
                                       &dvalue),
                  c.result)
            << c.partext;
        EXPECT_STREQ(s, c.s) << c.partext;
        EXPECT_STREQ(p, c.p) << c.partext;
        EXPECT_EQ(diameter, 160) << c.partext;
        EXPECT_EQ(damper, 1) << c.partext;
        EXPECT_EQ(position, c.position) << c.partext;
        EXPECT_EQ(length, c.length) << c.partext;
        EXPECT_EQ(active, c.active) << c.partext;
        EXPECT_EQ(dvalue, c.dvalue) << c.partext;
    }
}

TEST(BeamCode, OptionsOfTheParameterText)
{
    struct AqCase {
        const char* partext;
        int16_t aq;
    } aq[] = {{"AQ=Y", 1}, {"AQ=re", 0}, {"AQ=Na", 0}, {"AQ=_", 0}, {"AQ=r", 0}, {"AQ=n", 0}, {"L=1", 0}};
    // Of these values just Y switches the opening on; other texts and a missing AQ all mean no
    // opening.
    for (const AqCase& c : aq)
        EXPECT_EQ(qpbe_has_aq(c.partext), c.aq) << c.partext;

    EXPECT_EQ(qpbe_is_boost_available("BO=Yes"), 1);
    EXPECT_EQ(qpbe_is_boost_available("BO=y"), 1);
    EXPECT_EQ(qpbe_is_boost_available("BO=N"), 0);
    // A missing BO is -1, distinct from the 0 of a boost that is switched off, so the result must
    // not be used as a plain truth value.
    EXPECT_EQ(qpbe_is_boost_available("L=1"), -1);

    struct CoilCase {
        const char* partext;
        uint8_t state;
    } coil[] = {{"TC=g", 3}, {"TC=E", 3}, {"TC=c", 1}, {"TC=D", 1}, {"TC=n", 0}, {"TC=X", 2}, {"", 2}};
    // Letters count in either case. An unknown letter and a missing TC share state 2, whereas n is
    // a state of its own, 0.
    for (const CoilCase& c : coil)
        EXPECT_EQ(hbn_get_beam_coil_state(c.partext), c.state) << c.partext;
}

// Families are recognised by the start of the code without regard to case. A code shorter than the
// family name, such as QI, does not match.
TEST(BeamCode, FamiliesAndIds)
{
    EXPECT_EQ(qpbe_is_nozzle_adj_beam("jok-1"), 1);
    EXPECT_EQ(qpbe_is_nozzle_adj_beam("JEN-1"), 0);
    EXPECT_EQ(hbn_is_zunt_pelmo_beam("QIK"), 1);
    EXPECT_EQ(hbn_is_zunt_pelmo_beam("j4w-2"), 1);
    EXPECT_EQ(hbn_is_zunt_pelmo_beam("QI"), 0);

    char id[QPBE_VOJ_ID_SIZE];
    // The prefix is not added twice, but it is compared with case: aq/ does not count as present
    // and gets AQ/ in front.
    qpbe_voj_qtdId("AQ/JEN-125", id);
    EXPECT_STREQ(id, "AQ/JEN-125");
    qpbe_voj_qtdId("JEN-125", id);
    EXPECT_STREQ(id, "AQ/JEN-125");
    qpbe_voj_qtdId("aq/JEN-125", id);
    EXPECT_STREQ(id, "AQ/aq/JEN-125");
}

TEST(BeamCode, CodeVariantsAndNames)
{
    // The 2 after the family name marks the boost form for Zunt beams alone; JEN2 is not one.
    EXPECT_TRUE(qpbe_is_boost_form("QIK2-2400"));
    EXPECT_FALSE(qpbe_is_boost_form("QIK-2400"));
    EXPECT_FALSE(qpbe_is_boost_form("JEN2-2400"));
    EXPECT_EQ(qpbe_boost_code("QIK-2400"), "QIK2-2400");
    // A code already in boost form comes back unchanged, so the conversion may be applied
    // repeatedly.
    EXPECT_EQ(qpbe_boost_code("QIK2-2400"), "QIK2-2400");
    EXPECT_EQ(qpbe_boost_code("QIK"), "QIK2");

    EXPECT_EQ(qpbe_ce_code("ZUK-1", "CE=B2"), "ZUK-1+B2");
    EXPECT_EQ(qpbe_ce_code("ZUK-1", ""), "ZUK-1");
    EXPECT_EQ(qpbe_name_suffixes("MIQ-1", "CE=B2|LV=Y|BO=Y|$C=1"), "+B2, LV=Y, boost on");
    // BO=Y alone reads as boost off; the row above also has $C=1 and reads as boost on. The
    // lower-case code still gets the boost text but not the CE suffix.
    EXPECT_EQ(qpbe_name_suffixes("miq-1", "CE=B2|BO=Y"), ", boost off");
    EXPECT_EQ(qpbe_name_suffixes("JEN-1", "CE=B2|LV=N|BO=N"), "");

    // The boost form takes D as its active length, although the Zunt parser reports 2100 for it as
    // well. The plain form gives 2400 - 300 = 2100.
    EXPECT_EQ(qpbe_active_length("QIK2-2400", "L=2400|D=1800"), 1800);
    EXPECT_EQ(qpbe_active_length("QIK-2400", "L=2400|D=1800"), 2100);
    // A Zunt code that does not parse gives -1. Other families give the active length the parser
    // left behind, so the bad E of the ZUM row ends in the default 1000 and not in an error.
    EXPECT_EQ(qpbe_active_length("QIK-2400", "L=2400"), -1);
    EXPECT_EQ(qpbe_active_length("JEN-125", "L=2400"), 2250);
    EXPECT_EQ(qpbe_active_length("ZUM-125", "E=XXXX"), 1000);
    // A family without a fixed allowance and without C stops at C: the default.
    EXPECT_EQ(qpbe_active_length("MUQ/S-600-2400", "W=600|L=2400|TY=AC"), 1000);
    EXPECT_EQ(qpbe_active_length("MUQ/S-600-2400", "W=600|L=2400|C=2000"), 2000);

    // The position of the first separator, counted from 0. Without one the family name is taken to
    // be three letters long, hence 3 for ABCDEF.
    EXPECT_EQ(qpbe_separator_pos("MIN+2"), 3);
    EXPECT_EQ(qpbe_separator_pos("JEN/A-125"), 3);
    EXPECT_EQ(qpbe_separator_pos("NUWL(2)"), 4);
    EXPECT_EQ(qpbe_separator_pos("ABCDEF"), 3);
    EXPECT_EQ(qpbe_separator_pos("AB,C"), 2);
}
