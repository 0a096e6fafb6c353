// Tests of the named font and pen caches, character sets, the Arial width
// estimate and the text conversions.
#include "fonts/qa_charset.h"
#include "fonts/qa_memfault.h"
#include "fonts/qa_textconv.h"
#include "fonts/qa_textwidth.h"
#include "fonts/qafont.h"
#include "fonts/qapen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// A memory device context with both caches and the system font emptied
// before and after each test.
class QafontTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This call also empties the font cache and sets the character set to 0, so only the pens
        // need a release of their own.
        qafont_release_systemfont();
        qapen_release_all();
        dc_ = CreateCompatibleDC(nullptr);
    }
    void TearDown() override
    {
        // Disarms the simulated allocation failure first, as a failed ASSERT may have left a test
        // before it did so itself.
        qa_gwmem_fail_at(0);
        // The context goes before the caches because it may still hold one of their fonts or pens,
        // which should not be deleted while selected.
        DeleteDC(dc_);
        qafont_release_systemfont();
        qapen_release_all();
    }

    HFONT selectedFont() const { return static_cast<HFONT>(GetCurrentObject(dc_, OBJ_FONT)); }
    HPEN selectedPen() const { return static_cast<HPEN>(GetCurrentObject(dc_, OBJ_PEN)); }
    // The font of a name as the cache made it (selected into the test's context).
    HFONT fontOf(const char* name)
    {
        // qafont_select leaves the context alone for an unknown name, so the system font selected
        // here is what comes back in that case. The earlier font is restored afterwards, but the
        // text colour and background mode set by the selection are not.
        const HGDIOBJ before = SelectObject(dc_, GetStockObject(SYSTEM_FONT));
        qafont_select(dc_, name);
        const HFONT font = selectedFont();
        SelectObject(dc_, before);
        return font;
    }

    HDC dc_ = nullptr;
};

TEST_F(QafontTest, FontCacheRules)
{
    EXPECT_EQ(qafont_check("AXIS", "Arial", "B", 20, 0, 0, 10, 20, 30), 1);
    const HFONT first = fontOf("AXIS");
    EXPECT_NE(first, GetStockObject(SYSTEM_FONT));

    // Same height and colour: nothing else is compared, the first face stays.
    EXPECT_EQ(qafont_check("AXIS", "Courier New", "", 20, 45, 1, 10, 20, 30), 0);
    qafont_infotype info{};
    ASSERT_EQ(qafont_get_info("AXIS", &info), 0);
    EXPECT_STREQ(info.face, "Arial");
    EXPECT_STREQ(info.style, "B");
    // The record is byte-packed, which puts height at offset 9 + 80 + 4 = 93 and angle at 95. The
    // int{} makes an aligned copy, because EXPECT_EQ takes its arguments by reference; the
    // one-byte fields need none.
    EXPECT_EQ(int{info.angle}, 0);
    EXPECT_EQ(fontOf("AXIS"), first);

    struct Change {
        int16_t height;
        uint8_t red, green, blue;
    };
    // Each step differs from the stored entry in just one compared value: height 20 to 30, then
    // red 10 to 11, then blue 30 to 31. Every one alone must cause a new font.
    for (const Change& change : {Change{30, 10, 20, 30}, Change{30, 11, 20, 30}, Change{30, 11, 20, 31}}) {
        const HFONT old = fontOf("AXIS");
        EXPECT_EQ(qafont_check("AXIS", "Courier New", "I", change.height, 90, 1, change.red, change.green, change.blue),
                  1);
        // GetObjectType gives 0 for a handle that no longer exists. fontOf has put the earlier
        // font back, so the old one is not selected when the cache deletes it.
        EXPECT_EQ(GetObjectType(old), 0u) << "the old font object is deleted";
    }
    ASSERT_EQ(qafont_get_info("AXIS", &info), 0);
    EXPECT_STREQ(info.face, "Courier New");
    EXPECT_EQ(int{info.height}, 30);
    EXPECT_EQ(int{info.angle}, 90);
    EXPECT_EQ(info.bkmode, 1);
    EXPECT_EQ(info.blue, 31);
    EXPECT_EQ(qafont_Hmm10("AXIS"), 30);
    EXPECT_EQ(qafont_count(), 1);

    LOGFONTA lf{};
    ASSERT_NE(GetObjectA(fontOf("AXIS"), sizeof lf, &lf), 0);
    // A negative lfHeight asks for character height instead of cell height. Escapement and
    // orientation count tenths of a degree, so the angle 90 becomes 900. Weight is normal again
    // because the style "I" replaced the first "B".
    EXPECT_EQ(lf.lfHeight, -30) << "character height";
    EXPECT_EQ(lf.lfEscapement, 900);
    EXPECT_EQ(lf.lfOrientation, 900);
    EXPECT_EQ(lf.lfWeight, FW_NORMAL);
    EXPECT_TRUE(lf.lfItalic);
    EXPECT_FALSE(lf.lfUnderline);
    EXPECT_STREQ(lf.lfFaceName, "Courier New");
}

TEST_F(QafontTest, SelectSetsColourAndBackgroundMode)
{
    ASSERT_EQ(qafont_check("OPAQ", "Arial", "BU", 14, 0, 1, 200, 100, 50), 1);
    // Colour and mode start out different from those of the font, so the checks below can only
    // pass if the selection sets them. The second font then switches the mode back from opaque to
    // transparent.
    SetTextColor(dc_, RGB(0, 0, 0));
    SetBkMode(dc_, TRANSPARENT);
    EXPECT_EQ(qafont_select(dc_, "OPAQ"), 14);
    EXPECT_EQ(GetTextColor(dc_), RGB(200, 100, 50));
    EXPECT_EQ(GetBkMode(dc_), OPAQUE);
    LOGFONTA lf{};
    GetObjectA(selectedFont(), sizeof lf, &lf);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_TRUE(lf.lfUnderline);

    ASSERT_EQ(qafont_check("TRAN", "Arial", "", 14, 0, 0, 1, 2, 3), 1);
    EXPECT_EQ(qafont_select(dc_, "TRAN"), 14);
    EXPECT_EQ(GetBkMode(dc_), TRANSPARENT);
}

TEST_F(QafontTest, UnknownFontSelectsNothingAndUnknownPenTheBlackStockPen)
{
    const HFONT before = selectedFont();
    SetTextColor(dc_, RGB(1, 2, 3));
    EXPECT_EQ(qafont_select(dc_, "NOSUCH"), 0);
    EXPECT_EQ(qafont_select(dc_, nullptr), 0);
    EXPECT_EQ(selectedFont(), before);
    EXPECT_EQ(GetTextColor(dc_), RGB(1, 2, 3));
    EXPECT_EQ(qafont_Hmm10("NOSUCH"), 0);

    ASSERT_EQ(qapen_check("RED", PS_SOLID, 3, 255, 0, 0), 0);
    // A new context already holds the black stock pen, so a red one is selected first; otherwise
    // the fallback of the unknown name would not show.
    EXPECT_EQ(qapen_select(dc_, "RED"), 3);
    EXPECT_NE(selectedPen(), GetStockObject(BLACK_PEN));
    EXPECT_EQ(qapen_select(dc_, "NOSUCH"), 0);
    EXPECT_EQ(selectedPen(), GetStockObject(BLACK_PEN));
    EXPECT_EQ(qapen_Wmm10("NOSUCH"), 0);
    EXPECT_EQ(qapen_Wmm10("RED"), 3);
}

TEST_F(QafontTest, InfoOfUnknownAndOverlongNames)
{
    qafont_infotype info{};
    // Filling the record with a pattern shows that the call writes every field checked below,
    // including those it reports as zero.
    memset(&info, 0x55, sizeof info);
    EXPECT_EQ(qafont_get_info("NOSUCH", &info), -1);
    EXPECT_STREQ(info.name, "NOSUCH");
    EXPECT_STREQ(info.face, "Arial");
    EXPECT_EQ(int{info.height}, 40);
    EXPECT_STREQ(info.style, "");
    EXPECT_EQ(int{info.angle}, 0);
    // The four fields are unsigned bytes, so their sum is 0 only when each of them is.
    EXPECT_EQ(info.red + info.green + info.blue + info.bkmode, 0);
    EXPECT_EQ(qafont_check(nullptr, "Arial", "", 10, 0, 0, 0, 0, 0), -1);
    EXPECT_EQ(qapen_check(nullptr, PS_SOLID, 1, 0, 0, 0), -1);
    // A null name must be refused before an entry is added to either cache.
    EXPECT_EQ(qafont_count() + qapen_count(), 0);
    EXPECT_EQ(qafont_get_info(nullptr, &info), -1);
    EXPECT_STREQ(info.name, "");
    EXPECT_EQ(int{info.height}, 40);

    // Name, face and style letters are cut to their fields.
    const std::string face(100, 'f');
    // The name loses its last 3 of 11 characters, the face 21 of 100 and the style its fourth
    // letter. Each field keeps room for the terminating zero.
    ASSERT_EQ(qafont_check("LONGNAME123", face.c_str(), "BIUX", 12, 0, 0, 0, 0, 0), 1);
    ASSERT_EQ(qafont_get_info("LONGNAME", &info), 0);
    EXPECT_STREQ(info.name, "LONGNAME");
    EXPECT_EQ(std::string(info.face), face.substr(0, 79));
    EXPECT_STREQ(info.style, "BIU");
    EXPECT_EQ(qafont_get_info("LONGNAMEXYZ", &info), 0) << "a long name finds its cut entry";

    qapen_infotype pen{};
    EXPECT_EQ(qapen_get_info("NOPEN", &pen), -1);
    EXPECT_STREQ(pen.name, "NOPEN");
    EXPECT_EQ(pen.width + pen.style + pen.red, 0);
    ASSERT_EQ(qapen_check("DASHPEN123", PS_DASH, 1, 10, 20, 30), 0);
    ASSERT_EQ(qapen_get_info("DASHPEN1", &pen), 0);
    EXPECT_STREQ(pen.name, "DASHPEN1");
    EXPECT_EQ(int{pen.style}, PS_DASH);
    EXPECT_EQ(int{pen.width}, 1);
    EXPECT_EQ(pen.red, 10);
    EXPECT_EQ(pen.green, 20);
    EXPECT_EQ(pen.blue, 30);
}

TEST_F(QafontTest, PenCacheRules)
{
    ASSERT_EQ(qapen_check("GRID", PS_SOLID, 2, 0, 0, 255), 0);
    qapen_select(dc_, "GRID");
    const HPEN first = selectedPen();
    // Another style only: unchanged.
    EXPECT_EQ(qapen_check("GRID", PS_DOT, 2, 0, 0, 255), 0);
    qapen_infotype info{};
    qapen_get_info("GRID", &info);
    EXPECT_EQ(int{info.style}, PS_SOLID);
    // Takes the pen out of the context so that the redefinition can delete it.
    SelectObject(dc_, GetStockObject(BLACK_PEN));
    // The width changes from 2 to 1, which forces a new pen, and only now does the dotted style
    // arrive with it.
    EXPECT_EQ(qapen_check("GRID", PS_DOT, 1, 0, 0, 255), 0);
    EXPECT_EQ(GetObjectType(first), 0u) << "the old pen object is deleted";
    qapen_get_info("GRID", &info);
    EXPECT_EQ(int{info.style}, PS_DOT);
    EXPECT_EQ(qapen_count(), 1);
}

TEST_F(QafontTest, FailedGrowKeepsBothCaches)
{
    // Four of each fill the caches' first blocks, so the fifth must grow them.
    ASSERT_EQ(qafont_check("F1", "Arial", "", 10, 0, 0, 0, 0, 0), 1);
    ASSERT_EQ(qafont_check("F2", "Arial", "", 11, 0, 0, 0, 0, 0), 1);
    ASSERT_EQ(qafont_check("F8", "Arial", "", 8, 0, 0, 0, 0, 0), 1);
    ASSERT_EQ(qafont_check("F9", "Arial", "", 9, 0, 0, 0, 0, 0), 1);
    ASSERT_EQ(qapen_check("P1", PS_SOLID, 1, 0, 0, 0), 0);
    ASSERT_EQ(qapen_check("P2", PS_SOLID, 2, 0, 0, 0), 0);
    ASSERT_EQ(qapen_check("P8", PS_SOLID, 8, 0, 0, 0), 0);
    ASSERT_EQ(qapen_check("P9", PS_SOLID, 9, 0, 0, 0), 0);
    const HFONT f1 = fontOf("F1");
    const HFONT f2 = fontOf("F2");

    // Armed just before the fifth definition, so the first four get their memory and the growth is
    // what fails. It is armed anew for the pens; note that the two caches report this failure
    // differently, -1 for fonts and -2 for pens.
    qa_gwmem_fail_at(1);
    EXPECT_EQ(qafont_check("F3", "Arial", "", 12, 0, 0, 0, 0, 0), -1);
    qa_gwmem_fail_at(1);
    EXPECT_EQ(qapen_check("P3", PS_SOLID, 3, 0, 0, 0), -2);
    qa_gwmem_fail_at(0);

    EXPECT_EQ(qafont_count(), 4);
    EXPECT_EQ(qapen_count(), 4);
    // The same handles as before show that the entries were kept and not made again.
    EXPECT_EQ(fontOf("F1"), f1);
    EXPECT_EQ(fontOf("F2"), f2);
    EXPECT_EQ(GetObjectType(f1), static_cast<DWORD>(OBJ_FONT));
    EXPECT_EQ(qapen_select(dc_, "P2"), 2);
    EXPECT_NE(selectedPen(), GetStockObject(BLACK_PEN));
    // The failed definition must leave no partial entry behind that a later lookup could find.
    EXPECT_EQ(qafont_Hmm10("F3"), 0);
    // Once memory is back the same definitions succeed.
    EXPECT_EQ(qafont_check("F3", "Arial", "", 12, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(qapen_check("P3", PS_SOLID, 3, 0, 0, 0), 0);
}

TEST_F(QafontTest, CharacterSetsByName)
{
    struct Case {
        const char* name;
        int16_t charset;
    };
    // Upper and lower case count the same and the "_CHARSET" ending is optional. A name holding
    // two sets, "EASTEUROPE_GREEK", gives Greek 161 and not East European 238. Null, empty and
    // unlisted names such as "SHIFTJIS" give 0.
    const Case cases[] = {
        {"ansi", 0},          {"Greek", 161},      {"EASTEUROPE_GREEK", 161}, {nullptr, 0},
        {"", 0},              {"turkish", 162},    {"VIETNAMESE_CHARSET", 163}, {"Hebrew", 177},
        {"arabic", 178},      {"BALTIC", 186},     {"russian_charset", 204},  {"thai", 222},
        {"EastEurope", 238},  {"CHINESEBIG5", 136}, {"SHIFTJIS", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "(null)");
        EXPECT_EQ(qafont_get_charsetID(c.name), c.charset);
    }
}

TEST_F(QafontTest, CodePagesAgreeWithThePlatform)
{
    for (int16_t charset : {161, 162, 177, 178, 186, 204, 222, 238, 136}) {
        SCOPED_TRACE(charset);
        CHARSETINFO info{};
        // With TCI_SRCCHARSET the function takes the character set itself in the pointer argument,
        // not the address of one, hence the cast.
        ASSERT_TRUE(TranslateCharsetInfo(reinterpret_cast<DWORD*>(static_cast<ULONG_PTR>(charset)), &info,
                                         TCI_SRCCHARSET));
        EXPECT_EQ(qafont_codepage_for_charset(charset), static_cast<int32_t>(info.ciACP));
    }
    // Character sets without a code page answer 0, so this one stays out of the comparison with
    // the platform above.
    EXPECT_EQ(qafont_codepage_for_charset(163), 0) << "Vietnamese has no code page here";
    EXPECT_EQ(qafont_codepage_for_charset(0), 0);
    EXPECT_EQ(qafont_codepage_for_charset(77), 0);
}

TEST_F(QafontTest, SystemFontFollowsTheCharacterSet)
{
    ASSERT_EQ(qafont_check("KEPT", "Arial", "", 10, 0, 0, 0, 0, 0), 1);
    // "ANSI" is character set 0, for which no system font is made, so the platform's stock font
    // comes back.
    EXPECT_EQ(qafont_create_systemfont(16, FW_NORMAL, "Arial", "ANSI"), GetStockObject(DEFAULT_GUI_FONT));
    EXPECT_EQ(qafont_get_systemfont(), GetStockObject(DEFAULT_GUI_FONT));
    EXPECT_EQ(qafont_get_systemfont_cset(), 0);
    EXPECT_EQ(qafont_count(), 0) << "the font cache is emptied";

    const HFONT greek = qafont_create_systemfont(16, FW_BOLD, "Arial", "Greek");
    ASSERT_NE(greek, GetStockObject(DEFAULT_GUI_FONT));
    EXPECT_EQ(qafont_get_systemfont(), greek);
    EXPECT_EQ(qafont_get_systemfont_cset(), 161);
    LOGFONTA lf{};
    GetObjectA(greek, sizeof lf, &lf);
    EXPECT_EQ(lf.lfCharSet, 161);
    EXPECT_EQ(lf.lfHeight, -16);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    // Named fonts made now are in the system character set.
    ASSERT_EQ(qafont_check("GRK", "Arial", "", 10, 0, 0, 0, 0, 0), 1);
    GetObjectA(fontOf("GRK"), sizeof lf, &lf);
    EXPECT_EQ(lf.lfCharSet, 161);
    // Language texts convert with its code page: 0xE1 is alpha in 1253.
    wchar_t wide[8];
    // The size is given in bytes and the result counts characters without the terminating zero,
    // here 2. The literal is split because "b" would otherwise be read as another hexadecimal
    // digit of the escape.
    EXPECT_EQ(qa_sz2wsz_byqlg("\xE1" "b", wide, sizeof wide), 2);
    EXPECT_EQ(wide[0], 0x03B1);

    qafont_release_systemfont();
    // The handle kept from the creation is dead after the release, so nobody may go on using a
    // system font fetched earlier.
    EXPECT_EQ(GetObjectType(greek), 0u);
    EXPECT_EQ(qafont_get_systemfont_cset(), 0);
    EXPECT_EQ(qafont_get_systemfont(), GetStockObject(DEFAULT_GUI_FONT));
    EXPECT_EQ(qafont_count(), 0);
}

TEST_F(QafontTest, FontsForTheCaller)
{
    LOGFONTA lf{};
    const HFONT pixel = qafont_create_pixelfont(20, FW_BOLD, "Arial", "Russian");
    GetObjectA(pixel, sizeof lf, &lf);
    EXPECT_EQ(lf.lfHeight, -20);
    EXPECT_EQ(lf.lfCharSet, 204);
    EXPECT_FALSE(lf.lfItalic);
    // Fonts from these functions are in no cache, so the test must delete each one itself.
    DeleteObject(pixel);

    LOGFONTA gui{};
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof gui, &gui);
    const HFONT cell = qafont_create_gui_font(22, FW_BOLD);
    GetObjectA(cell, sizeof lf, &lf);
    // Positive, unlike the other two fonts: 22 is the cell height, which includes the internal
    // leading.
    EXPECT_EQ(lf.lfHeight, 22);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_STREQ(lf.lfFaceName, gui.lfFaceName);
    DeleteObject(cell);

    EXPECT_EQ(qafont_init_zud_charset("hebrew"), 177);
    EXPECT_EQ(qafont_zud_charset(), 177);
    const std::string face(40, 'z');
    const HFONT table = qafont_create_zudTablefont(15, FW_NORMAL, face.c_str());
    GetObjectA(table, sizeof lf, &lf);
    EXPECT_EQ(lf.lfCharSet, 177);
    EXPECT_EQ(lf.lfHeight, -15);
    // LF_FACESIZE is 32, which leaves 31 of the 40 characters beside the terminating zero.
    EXPECT_EQ(std::string(lf.lfFaceName), face.substr(0, 31));
    DeleteObject(table);
    // The fixture does not reset this character set, so it is put back to 0 here for the tests
    // that follow.
    qafont_init_zud_charset(nullptr);
    EXPECT_EQ(qafont_zud_charset(), 0);
}

TEST(QaTextwidthTest, ArialEstimate)
{
    EXPECT_EQ(qafont_cxpix_arial("Wi", 30), 38);
    EXPECT_EQ(qafont_cxpix_arial("\x01", 10), 5) << "a character outside the table counts half the height";
    EXPECT_EQ(qafont_cxpix_arial("", 30), 0);
    EXPECT_EQ(qafont_cxpix_arial(nullptr, 30), 0);
    // 57.1 % of 10 is 5.71: the ceiling is 6; 28.3 % of 100 is 28.3: 29.
    EXPECT_EQ(qafont_cxpix_arial("7", 10), 6);
    EXPECT_EQ(qafont_cxpix_arial("[", 100), 29);
    // Each character is rounded up on its own before the sum is taken, so the two widths 4 and 8
    // simply add up.
    EXPECT_EQ(qafont_cxpix_arial("\xB0\xD6", 10), 4 + 8);
    // Far beyond the 16-bit range: held, not wrapped.
    const std::string wide(2000, 'W');
    // One "W" takes 10 at height 10, so its share is above 90 %. At height 1000 the 2000 of them
    // exceed 1,800,000, and the result stops at the limit of int16_t; a negative height stops at
    // the lower one.
    EXPECT_EQ(qafont_cxpix_arial(wide.c_str(), 1000), 32767);
    EXPECT_EQ(qafont_cxpix_arial(wide.c_str(), -1000), -32768);
    EXPECT_EQ(qafont_cxpix_arial_wc(L"Wi", 30), 38);
    EXPECT_EQ(qafont_cxpix_arial_wc(L"\x00D6", 10), 8) << "converted with the system code page";
    const std::wstring longWide(5000, L'W');
    // 999 characters of width 10 give 9990; the remaining 4001 are not counted.
    EXPECT_EQ(qafont_cxpix_arial_wc(longWide.c_str(), 10), 9990) << "cut to 999 characters";
}

// The table's shares lie near the advance widths of the Arial-compatible
// face the platform gives for "Arial" (Liberation Sans here): a rough check
// against typing errors in the table.
TEST(QaTextwidthTest, TableAgreesWithTheArialAdvanceWidths)
{
    // The literal is broken after \xD6 because "C" and "D" are hexadecimal digits and would join
    // the escape.
    const std::string table = "W%MmGOQ\xD6" "CDHNRUwABEKPSVXY\xC5\xC4&=FTZ+\xE5\xE4\xF6" "0123456789"
                              "Labdeghnopqu?Jcksvyzx\xB0\xB2\xB3*r()-![]Ift/:;,. ilj'";
    HDC dc = CreateCompatibleDC(nullptr);
    // At a character height of 1000 an advance width is directly in thousandths of the height.
    // Divided by 10 it is a percentage like the table's share: "7" advances 556, so 55.6 stands
    // against 57.1, within the 10 % allowed.
    HFONT font = CreateFontA(-1000, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    const HGDIOBJ old = SelectObject(dc, font);
    char face[LF_FACESIZE] = {};
    GetTextFaceA(dc, sizeof face, face);
    std::string faceName(face);
    // Any other substitute face would have its own widths and make the comparison meaningless.
    EXPECT_TRUE(faceName == "Arial" || faceName == "Liberation Sans") << faceName;
    int checked = 0;
    for (char c : table) {
        const unsigned char u = static_cast<unsigned char>(c);
        int advance = 0;
        ASSERT_TRUE(GetCharWidth32A(dc, u, u, &advance));
        const double share = qa_arial_permille(u) / 10.0;
        const double measured = advance / 10.0;
        // The table gives "=", "!" and the superscripts two and three more
        // room than the face has (65 for 58.4, 32 for 27.8, 40 for 33.3).
        const bool roomier = std::string("=!\xB2\xB3").find(c) != std::string::npos;
        // For "=", 65 against 58.4 differs by 6.6, more than the 5.84 that 10 % allows but well
        // under the 14.6 of 25 %.
        EXPECT_NEAR(share, measured, measured * (roomier ? 0.25 : 0.10)) << "character " << c << " (" << int(u) << ")";
        ++checked;
    }
    // Guards the string above: a character lost from it or joined to an escape changes the count.
    EXPECT_EQ(checked, 90);
    // The font must leave the context before it can be deleted.
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
}

TEST(QaTextconvTest, AnsiAndWideConversions)
{
    wchar_t wide[8];
    // With no zero in the buffer beforehand, a terminator found later must come from the
    // conversion.
    wmemset(wide, L'x', 8);
    qa_sz2wsz_acp("Gr\xFC\xDF", wide, sizeof wide);
    EXPECT_STREQ(wide, L"Gr\x00FC\x00DF");
    qa_sz2wsz_acp("", wide, sizeof wide);
    EXPECT_STREQ(wide, L"");
    // Cut to size/2 characters with the terminating zero.
    qa_sz2wsz_acp("abcdefghij", wide, 8);
    EXPECT_STREQ(wide, L"abc");

    char narrow[6];
    memset(narrow, 'x', sizeof narrow);
    qa_wsz2sz_acp(L"\x00E9t\x00E9", narrow, sizeof narrow);
    EXPECT_STREQ(narrow, "\xE9t\xE9");
    // Here one character is one byte, so 6 bytes hold five letters and the zero.
    qa_wsz2sz_acp(L"abcdefghij", narrow, sizeof narrow);
    EXPECT_STREQ(narrow, "abcde");
    qa_wsz2sz_acp(nullptr, narrow, sizeof narrow);
    EXPECT_STREQ(narrow, "");

    // Without a system character set the code page is the system one.
    qafont_release_systemfont();
    EXPECT_EQ(qa_sz2wsz_byqlg("\xFC", wide, sizeof wide), 1);
    EXPECT_EQ(wide[0], 0x00FC);
    EXPECT_EQ(qa_sz2wsz_byqlg("", wide, sizeof wide), 0);
    EXPECT_STREQ(wide, L"");
}

} // namespace
