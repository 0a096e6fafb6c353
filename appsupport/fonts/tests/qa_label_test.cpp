// Tests of labels, lines and tables, drawn into an enhanced metafile and read
// back record by record.
#include "fonts/qa_label.h"
#include "fonts/qa_textwidth.h"
#include "fonts/qafont.h"
#include "fonts/qapen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// What the drawing did, in order: texts with their position and the height
// of the font selected then, line moves and ends, pens selected.
struct Drawn {
    char kind = 0; // 'T' text, 'M' move, 'L' line to, 'P' pen, 'F' font
    int x = 0;
    int y = 0;
    std::wstring text;
    int fontHeight = 0; // 'T' and 'F': character height of the selected font, 0 for none
    bool stockBlackPen = false;
    COLORREF colour = 0; // 'P' of a made pen
};

Drawn drawnAt(char kind, int x = 0, int y = 0)
{
    Drawn d;
    d.kind = kind;
    d.x = x;
    d.y = y;
    return d;
}

class MetafileRecorder {
public:
    MetafileRecorder() { dc_ = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr); }
    ~MetafileRecorder()
    {
        if (dc_)
            DeleteEnhMetaFile(CloseEnhMetaFile(dc_));
    }
    MetafileRecorder(const MetafileRecorder&) = delete;
    MetafileRecorder& operator=(const MetafileRecorder&) = delete;
    HDC dc() const { return dc_; }

    // Ends the recording and reads it back.
    std::vector<Drawn> read()
    {
        HENHMETAFILE emf = CloseEnhMetaFile(dc_);
        dc_ = nullptr;
        EnumEnhMetaFile(nullptr, emf, &MetafileRecorder::onRecord, this, nullptr);
        DeleteEnhMetaFile(emf);
        return drawn_;
    }

private:
    static int CALLBACK onRecord(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM self)
    {
        static_cast<MetafileRecorder*>(reinterpret_cast<void*>(self))->take(record);
        return 1;
    }

    void take(const ENHMETARECORD* record)
    {
        const auto* bytes = reinterpret_cast<const BYTE*>(record);
        switch (record->iType) {
        case EMR_EXTCREATEFONTINDIRECTW: {
            const auto* font = reinterpret_cast<const EMREXTCREATEFONTINDIRECTW*>(record);
            fonts_[font->ihFont] = -font->elfw.elfLogFont.lfHeight;
            break;
        }
        case EMR_CREATEPEN: {
            const auto* pen = reinterpret_cast<const EMRCREATEPEN*>(record);
            pens_[pen->ihPen] = pen->lopn.lopnColor;
            break;
        }
        case EMR_SELECTOBJECT: {
            const DWORD object = reinterpret_cast<const EMRSELECTOBJECT*>(record)->ihObject;
            if (object == (ENHMETA_STOCK_OBJECT | BLACK_PEN)) {
                Drawn d = drawnAt('P');
                d.stockBlackPen = true;
                drawn_.push_back(d);
            } else if (pens_.count(object)) {
                Drawn d = drawnAt('P');
                d.colour = pens_[object];
                drawn_.push_back(d);
            } else if (fonts_.count(object)) {
                currentFont_ = fonts_[object];
                Drawn d = drawnAt('F');
                d.fontHeight = currentFont_;
                drawn_.push_back(d);
            }
            break;
        }
        case EMR_EXTTEXTOUTW:
        case EMR_EXTTEXTOUTA: {
            const auto* text = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
            Drawn d = drawnAt('T', text->emrtext.ptlReference.x, text->emrtext.ptlReference.y);
            if (record->iType == EMR_EXTTEXTOUTW)
                d.text.assign(reinterpret_cast<const wchar_t*>(bytes + text->emrtext.offString), text->emrtext.nChars);
            else
                for (DWORD i = 0; i < text->emrtext.nChars; ++i)
                    d.text += static_cast<wchar_t>(bytes[text->emrtext.offString + i]);
            d.fontHeight = currentFont_;
            drawn_.push_back(d);
            break;
        }
        case EMR_MOVETOEX: {
            const auto* move = reinterpret_cast<const EMRMOVETOEX*>(record);
            drawn_.push_back(drawnAt('M', move->ptl.x, move->ptl.y));
            break;
        }
        case EMR_LINETO: {
            const auto* line = reinterpret_cast<const EMRLINETO*>(record);
            drawn_.push_back(drawnAt('L', line->ptl.x, line->ptl.y));
            break;
        }
        default:
            break;
        }
    }

    HDC dc_ = nullptr;
    std::map<DWORD, int> fonts_;
    std::map<DWORD, COLORREF> pens_;
    int currentFont_ = 0;
    std::vector<Drawn> drawn_;
};

std::vector<Drawn> only(const std::vector<Drawn>& drawn, const std::string& kinds)
{
    std::vector<Drawn> kept;
    for (const Drawn& d : drawn)
        if (kinds.find(d.kind) != std::string::npos)
            kept.push_back(d);
    return kept;
}

struct TextAt {
    int x;
    int y;
    const wchar_t* text;
    int fontHeight;
};

class QaLabelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qafont_release_all();
        qapen_release_all();
        ASSERT_EQ(qafont_check("LMAIN", "Arial", "", 40, 0, 0, 0, 0, 0), 1);
        ASSERT_EQ(qafont_check("LSMALL", "Arial", "", 20, 0, 0, 0, 0, 0), 1);
        ASSERT_EQ(qapen_check("INNER", PS_SOLID, 1, 0, 0, 255), 0);
        ASSERT_EQ(qapen_check("FRAME", PS_SOLID, 2, 255, 0, 0), 0);
    }
    void TearDown() override
    {
        qafont_release_all();
        qapen_release_all();
    }

    static void expectTexts(const std::vector<Drawn>& drawn, const std::vector<TextAt>& expected)
    {
        const std::vector<Drawn> texts = only(drawn, "T");
        ASSERT_EQ(texts.size(), expected.size());
        for (size_t i = 0; i < texts.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(texts[i].x, expected[i].x);
            EXPECT_EQ(texts[i].y, expected[i].y);
            EXPECT_EQ(texts[i].text, expected[i].text);
            EXPECT_EQ(texts[i].fontHeight, expected[i].fontHeight);
        }
    }
};

// Widths at height 40: L 22.4 -> 23, m 32 -> 32, x 19.2 -> 20; at 20:
// p 11.2 -> 12, x 9.6 -> 10. Each character moves on by its whole width.
TEST_F(QaLabelTest, SubscriptAndSuperscript)
{
    struct Case {
        const char* label;
        UINT align;
        std::vector<TextAt> texts;
    };
    const Case cases[] = {
        // Lowered by H - 0.4 H = 24 with top alignment, by H / 10 = 4 with bottom.
        {"L@bpA", TA_TOP, {{100, 200, L"L", 40}, {123, 224, L"p", 20}, {135, 224, L"A", 20}}},
        {"L@bpA", TA_BOTTOM, {{100, 200, L"L", 40}, {123, 204, L"p", 20}, {135, 204, L"A", 20}}},
        // Raised by 0.6 H = 24 with bottom alignment, on the line with top.
        {"m@t3", TA_BOTTOM, {{100, 200, L"m", 40}, {132, 176, L"3", 20}}},
        {"m@t3", TA_TOP, {{100, 200, L"m", 40}, {132, 200, L"3", 20}}},
        // Back to the main font draws the character after "@@" at once.
        {"@tx@@L", TA_TOP, {{100, 200, L"x", 20}, {110, 200, L"L", 40}}},
        {"A@", TA_TOP, {{100, 200, L"A", 40}}},
        {"p@@", TA_TOP, {{100, 200, L"p", 40}}},
        // An escaped character is drawn, the "@" dropped; after "@t" even an "@".
        {"@x@t@", TA_TOP, {{100, 200, L"x", 40}, {120, 200, L"@", 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        MetafileRecorder recorder;
        SetTextAlign(recorder.dc(), TA_UPDATECP);
        qa_drawlabel(recorder.dc(), 100, 200, c.label, "LMAIN", "LSMALL", c.align);
        EXPECT_EQ(GetTextAlign(recorder.dc()), c.align) << "the flags stay set";
        const std::vector<Drawn> drawn = recorder.read();
        expectTexts(drawn, c.texts);
        const std::vector<Drawn> fonts = only(drawn, "F");
        ASSERT_GE(fonts.size(), 3u);
        EXPECT_EQ(fonts[0].fontHeight, 20) << "small font first";
        EXPECT_EQ(fonts[1].fontHeight, 40);
        EXPECT_EQ(fonts.back().fontHeight, 40) << "ends with the main font";
    }
}

// Labels of diagram headers, tables and units: each character must start at
// least the estimated width of the one before it further on, so none overlap.
TEST_F(QaLabelTest, CharactersStandSideBySide)
{
    const char* const labels[] = {"@dp@bst", "L@bw@@", "m3/h", "WW@tWW@@W", "\xB0" "C", "L@bpA@@ x"};
    for (bool wide : {false, true}) {
        for (const char* label : labels) {
            SCOPED_TRACE(std::string(label) + (wide ? " wide" : ""));
            MetafileRecorder recorder;
            if (wide)
                qa_drawlabelw(recorder.dc(), 70, 90, label, "LMAIN", "LSMALL", TA_LEFT | TA_TOP);
            else
                qa_drawlabel(recorder.dc(), 70, 90, label, "LMAIN", "LSMALL", TA_LEFT | TA_TOP);
            const std::vector<Drawn> texts = only(recorder.read(), "T");
            ASSERT_GE(texts.size(), 2u);
            for (size_t i = 1; i < texts.size(); ++i) {
                const Drawn& before = texts[i - 1];
                const int width = qafont_cxpix_arial_wc(before.text.c_str(), static_cast<int16_t>(before.fontHeight));
                EXPECT_GT(width, 0);
                EXPECT_GE(texts[i].x, before.x + width) << "character " << i;
            }
        }
    }
}

TEST_F(QaLabelTest, DeltaTriangle)
{
    // H = 40: t = 13; with top alignment the base line is y + 8 - 13 + 40.
    for (UINT align : {static_cast<UINT>(TA_TOP), static_cast<UINT>(TA_BOTTOM)}) {
        SCOPED_TRACE(align);
        MetafileRecorder recorder;
        qa_drawlabel(recorder.dc(), 50, 60, "@dp", "LMAIN", "LSMALL", align);
        const std::vector<Drawn> drawn = recorder.read();
        const int base = align == TA_BOTTOM ? 60 - 13 : 60 + 8 - 13 + 40;
        const std::vector<Drawn> lines = only(drawn, "ML");
        ASSERT_EQ(lines.size(), 4u);
        const int corners[4][2] = {{50, base}, {63, base}, {56, base - 13}, {50, base}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(lines[i].kind, i == 0 ? 'M' : 'L');
            EXPECT_EQ(lines[i].x, corners[i][0]);
            EXPECT_EQ(lines[i].y, corners[i][1]);
        }
        expectTexts(drawn, {{50 + 19, 60, L"p", 40}});
    }
}

// The measured width is where the label's drawing ends: the last character's
// start plus its width, or after a delta its advance.
TEST_F(QaLabelTest, WidthIsWhereTheDrawingEnds)
{
    struct Case {
        const char* label;
        int width;
    };
    // At 40: L 23, m 32, d 23 (22.24); at 20: p 12, s 10, t 6; delta t = 13, advance 19.
    const Case cases[] = {{"L@bpA", 23 + 12 + 14}, {"@dp@bst", 19 + 23 + 10 + 6}, {"m@t3", 32 + 12},
                          {"@d", 19}, {"", 0}, {nullptr, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label ? c.label : "(null)");
        EXPECT_EQ(qa_label_width(c.label, "LMAIN", "LSMALL"), c.width);
        if (!c.label || !c.label[0] || c.label[std::strlen(c.label) - 1] == 'd')
            continue;
        MetafileRecorder recorder;
        qa_drawlabel(recorder.dc(), 100, 50, c.label, "LMAIN", "LSMALL", TA_LEFT | TA_TOP);
        const std::vector<Drawn> texts = only(recorder.read(), "T");
        ASSERT_FALSE(texts.empty());
        const Drawn& last = texts.back();
        EXPECT_EQ(last.x + qafont_cxpix_arial_wc(last.text.c_str(), static_cast<int16_t>(last.fontHeight)),
                  100 + c.width);
    }
    // Undefined fonts count 30 and 18 high, as the drawing takes them.
    EXPECT_EQ(qa_label_width("L@bp", "NOMAIN", "NOSMALL"), 17 + 11);
}

// A centred or right-aligned label placed whole: its left end moves back by
// half or all of its width and its characters follow from there, so the
// delta stands clear of its "p" (per character, "p" would be centred at the
// delta's own start).
TEST_F(QaLabelTest, PlacedLabelAlignsAsAWhole)
{
    struct Case {
        UINT align;
        int left;
    };
    // "@dp@bst" is 58 wide: delta 19, p 23, s 10, t 6.
    const Case cases[] = {{TA_LEFT | TA_TOP, 200}, {TA_CENTER | TA_TOP, 171}, {TA_RIGHT | TA_TOP, 142}};
    for (bool wide : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.align) + (wide ? " wide" : ""));
            MetafileRecorder recorder;
            if (wide)
                qa_drawlabelw_placed(recorder.dc(), 200, 50, "@dp@bst", "LMAIN", "LSMALL", c.align);
            else
                qa_drawlabel_placed(recorder.dc(), 200, 50, "@dp@bst", "LMAIN", "LSMALL", c.align);
            EXPECT_EQ(GetTextAlign(recorder.dc()) & TA_CENTER, static_cast<UINT>(TA_LEFT));
            const std::vector<Drawn> drawn = recorder.read();
            const std::vector<Drawn> lines = only(drawn, "M");
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].x, c.left);
            expectTexts(drawn, {{c.left + 19, 50, L"p", 40}, {c.left + 42, 74, L"s", 20}, {c.left + 52, 74, L"t", 20}});
        }
    }
}

// A label in a font turned by 90 degrees reads upwards: its characters move
// up the page and the subscript stands to the right of the line.
TEST_F(QaLabelTest, TurnedLabelMovesAlongItsBaseLine)
{
    ASSERT_EQ(qafont_check("LTURN", "Arial", "", 40, 90, 0, 0, 0, 0), 1);
    MetafileRecorder recorder;
    qa_drawlabel(recorder.dc(), 300, 400, "L@bp@d", "LTURN", "LSMALL", TA_LEFT | TA_TOP);
    const std::vector<Drawn> drawn = recorder.read();
    // L 23 up; p lowered by 24 across the line (to the right), 12 up further.
    expectTexts(drawn, {{300, 400, L"L", 40}, {324, 377, L"p", 20}});
    const std::vector<Drawn> lines = only(drawn, "ML");
    ASSERT_EQ(lines.size(), 4u);
    // The delta at 35 along, its base line 24 + 8 - 13 + 40 = 59 across; its
    // corners 13 further along and 13 back across.
    const int corners[4][2] = {{359, 365}, {359, 352}, {346, 359}, {359, 365}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].x, corners[i][0]);
        EXPECT_EQ(lines[i].y, corners[i][1]);
    }
}

TEST_F(QaLabelTest, UndefinedFontsCountThirtyAndEighteen)
{
    MetafileRecorder recorder;
    qa_drawlabel(recorder.dc(), 10, 20, "L@bp@d", "NOMAIN", "NOSMALL", TA_TOP);
    const std::vector<Drawn> drawn = recorder.read();
    EXPECT_TRUE(only(drawn, "F").empty()) << "no font is selected";
    // L at 30: 16.8 -> 17; lowered by 30 - 12; p at 18: 10.08 -> 11.
    expectTexts(drawn, {{10, 20, L"L", 0}, {27, 38, L"p", 0}});
    const std::vector<Drawn> lines = only(drawn, "M");
    ASSERT_EQ(lines.size(), 1u);
    // t = 10 from the main height 30, base line y' + 6 - 10 + 30.
    EXPECT_EQ(lines[0].x, 38);
    EXPECT_EQ(lines[0].y, 38 + 6 - 10 + 30);
}

TEST_F(QaLabelTest, WideLabelConvertsFromCodePage1252)
{
    MetafileRecorder recorder;
    qa_drawlabelw(recorder.dc(), 0, 0, "\x80@b\xB2", "LMAIN", "LSMALL", TA_TOP);
    const std::vector<Drawn> texts = only(recorder.read(), "T");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, L"\x20AC");
    EXPECT_EQ(texts[1].text, L"\x00B2");
}

TEST_F(QaLabelTest, TableDrawsInnerLinesThenTheFrame)
{
    MetafileRecorder recorder;
    qa_drawtable(recorder.dc(), 10, 20, 30, 15, 2, 3, "INNER", "FRAME");
    const std::vector<Drawn> drawn = only(recorder.read(), "MLP");
    std::vector<std::string> seen;
    for (const Drawn& d : drawn)
        seen.push_back(d.kind == 'P' ? (d.colour == RGB(0, 0, 255) ? "inner" : d.colour == RGB(255, 0, 0) ? "frame" : "?")
                                     : std::string(1, d.kind) + std::to_string(d.x) + "," + std::to_string(d.y));
    const std::vector<std::string> expected = {
        "inner",
        // 3 horizontal lines
        "M10,20", "L100,20", "M10,35", "L100,35", "M10,50", "L100,50",
        // 4 vertical lines
        "M10,20", "L10,50", "M40,20", "L40,50", "M70,20", "L70,50", "M100,20", "L100,50",
        "frame", "M10,20", "L100,20", "L100,50", "L10,50", "L10,20",
    };
    EXPECT_EQ(seen, expected);
}

TEST_F(QaLabelTest, LineWithAnUnknownPenUsesTheBlackStockPen)
{
    MetafileRecorder recorder;
    qa_drawline(recorder.dc(), 1, 2, 300, -4, "NOPEN");
    qa_drawline(recorder.dc(), 5, 6, 7, 8, "FRAME");
    const std::vector<Drawn> drawn = only(recorder.read(), "MLP");
    ASSERT_EQ(drawn.size(), 6u);
    EXPECT_TRUE(drawn[0].stockBlackPen);
    EXPECT_EQ(drawn[1].x, 1);
    EXPECT_EQ(drawn[2].x, 300);
    EXPECT_EQ(drawn[2].y, -4);
    EXPECT_FALSE(drawn[3].stockBlackPen);
    EXPECT_EQ(drawn[3].colour, RGB(255, 0, 0));
}

} // namespace
