// The opening diagram drawn small, as the nozzle beam design dialog's
// airflow tab shows it: a pane of the dialog's size in a dialog of the
// design dialogs' font, mapped as the dialog's preview maps it. Every text
// the picture draws, measured in the picture's own mapping, stays inside the
// page the diagram is mapped onto and off every other text, in English and
// in Finnish; the picture of each is held against its golden file.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dgr_entry.h"
#include "memory_picture.h"
#include "plugin_test_support.h"
#include "recorded_picture.h"

namespace {

// Returning FALSE for every message leaves each one to the dialog manager's default handling.
INT_PTR CALLBACK quietDialog(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

// A modeless dialog of 8-point "MS Shell Dlg" holding the preview pane, 196
// dialog units wide: as high as its 140-unit group less 44 pixels, as the
// dialog sizes it on its airflow tab, or at its template's 74 units.
class DialogPane {
public:
    // The dialog exists for its font: MapDialogRect and WM_GETFONT both need a real dialog window.
    // heightUnits is in dialog units and lessPixels in pixels, so the subtraction comes after the
    // conversion.
    DialogPane(int heightUnits, int lessPixels)
    {
        std::vector<WORD> t(sizeof(DLGTEMPLATE) / sizeof(WORD), 0);
        // head points into the vector's storage, which the insertions below may reallocate, so the
        // fixed header fields are filled in first.
        auto* head = reinterpret_cast<DLGTEMPLATE*>(t.data());
        head->style = DS_SETFONT | WS_POPUP;
        head->cx = 640;
        head->cy = 460;
        // No menu, the default window class, an empty title, then the point size 8, which is read
        // because DS_SETFONT is set. The face name has to follow directly.
        t.insert(t.end(), {0, 0, 0, 8});
        for (const wchar_t* c = L"MS Shell Dlg"; *c; ++c)
            t.push_back(static_cast<WORD>(*c));
        t.push_back(0);
        dialog_ = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<DLGTEMPLATE*>(t.data()),
                                             nullptr, quietDialog, 0);
        // MapDialogRect turns units into pixels by the dialog's font: at a font 13 pixels high, 74
        // units become 74 * 13 / 8, rounded to 120 pixels.
        RECT r{0, 0, 196, heightUnits};
        MapDialogRect(dialog_, &r);
        width_ = r.right;
        height_ = r.bottom - lessPixels;
        // As a child window the pane is destroyed along with the dialog, so the destructor
        // destroys the dialog alone.
        pane_ = CreateWindowW(L"STATIC", L"", WS_CHILD, 0, 0, width_, height_, dialog_, nullptr, nullptr, nullptr);
        LOGFONTW face{};
        // lfHeight is negative when it gives a character height, hence the absolute value; a font
        // of -11 gives a label height of 11.
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(dialog_, WM_GETFONT, 0, 0)), sizeof face, &face);
        labelHeight_ = std::max(8, std::abs(static_cast<int>(face.lfHeight)));
    }
    ~DialogPane() { DestroyWindow(dialog_); }
    DialogPane(const DialogPane&) = delete;
    DialogPane& operator=(const DialogPane&) = delete;

    HWND pane() const { return pane_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The preview's mapping: the whole pane less a band at its foot.
    void map(HDC dc) const
    {
        // The mode has to be set before the viewport extent, since GDI ignores extents in the
        // fixed mapping modes. With a height of 120 and a label height of 11 the band is min(30,
        // 22) = 22 pixels, leaving 98 for the diagram. The window origin and extent are left to
        // the drawing code.
        SetMapMode(dc, MM_ANISOTROPIC);
        SetBkMode(dc, TRANSPARENT);
        SetViewportOrgEx(dc, 0, 0, nullptr);
        SetViewportExtEx(dc, width_, height_ - std::min(height_ / 4, 2 * labelHeight_), nullptr);
    }

private:
    HWND dialog_ = nullptr, pane_ = nullptr;
    int width_ = 0, height_ = 0, labelHeight_ = 8;
};

// A text drawn and the box it covers in the picture's logical units.
struct TextBox {
    std::wstring text;
    RECT box;
};

// The texts of a recorded picture with their boxes, each measured in a
// device context that follows the picture's mapping, font and alignment
// records; the page the mapping shows.
class MeasuredTexts {
public:
    explicit MeasuredTexts(HENHMETAFILE picture)
    {
        // A null device context is enough because the records are only read, not played. Texts and
        // boxes are copied out, so the caller may delete the metafile afterwards.
        EnumEnhMetaFile(nullptr, picture, &MeasuredTexts::collect, this, nullptr);
        DeleteDC(dc_);
    }
    const std::vector<TextBox>& boxes() const { return boxes_; }
    const RECT& page() const { return page_; }

private:
    // The enumeration takes a plain function, so the object travels in the LPARAM; a nonzero
    // return keeps the enumeration going.
    static int CALLBACK collect(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM self)
    {
        reinterpret_cast<MeasuredTexts*>(self)->follow(record);
        return 1;
    }

    // Records are applied in the order they were recorded, so each text is measured under the
    // mapping, font and alignment in force when it was drawn.
    void follow(const ENHMETARECORD* record)
    {
        switch (record->iType) {
        case EMR_SETMAPMODE:
            SetMapMode(dc_, static_cast<int>(reinterpret_cast<const EMRSETMAPMODE*>(record)->iMode));
            break;
        case EMR_SETWINDOWORGEX: {
            const POINTL p = reinterpret_cast<const EMRSETWINDOWORGEX*>(record)->ptlOrigin;
            SetWindowOrgEx(dc_, p.x, p.y, nullptr);
            page_.left = p.x;
            page_.top = p.y;
            break;
        }
        case EMR_SETWINDOWEXTEX: {
            const SIZEL s = reinterpret_cast<const EMRSETWINDOWEXTEX*>(record)->szlExtent;
            SetWindowExtEx(dc_, s.cx, s.cy, nullptr);
            extent_ = s;
            break;
        }
        case EMR_SETVIEWPORTEXTEX: {
            const SIZEL s = reinterpret_cast<const EMRSETVIEWPORTEXTEX*>(record)->szlExtent;
            SetViewportExtEx(dc_, s.cx, s.cy, nullptr);
            break;
        }
        case EMR_EXTCREATEFONTINDIRECTW: {
            const auto* r = reinterpret_cast<const EMREXTCREATEFONTINDIRECTW*>(record);
            // Later records refer to a font by this index; a font created under a reused index
            // replaces the earlier one.
            fonts_[r->ihFont] = r->elfw.elfLogFont;
            break;
        }
        case EMR_SELECTOBJECT: {
            // Pens, brushes and stock objects are selected through the same record; an index with
            // no stored font leaves the current font alone.
            const auto found = fonts_.find(reinterpret_cast<const EMRSELECTOBJECT*>(record)->ihObject);
            if (found != fonts_.end())
                font_ = found->second;
            break;
        }
        case EMR_SETTEXTALIGN:
            align_ = reinterpret_cast<const EMRSETTEXTALIGN*>(record)->iMode;
            break;
        case EMR_EXTTEXTOUTW:
        case EMR_EXTTEXTOUTA:
            measure(record);
            break;
        default:
            break;
        }
        // Worked out after every record, because the origin and the extent come in separate
        // records and either may change last.
        page_.right = page_.left + extent_.cx;
        page_.bottom = page_.top + extent_.cy;
    }

    void measure(const ENHMETARECORD* record)
    {
        // The wide and ANSI records share one layout and differ in the width of their characters.
        // offString counts bytes from the start of the record, and nChars gives the length.
        const auto* r = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
        const auto* bytes = reinterpret_cast<const BYTE*>(record);
        std::wstring text;
        if (record->iType == EMR_EXTTEXTOUTW)
            text.assign(reinterpret_cast<const wchar_t*>(bytes + r->emrtext.offString), r->emrtext.nChars);
        else
            for (DWORD i = 0; i < r->emrtext.nChars; ++i)
                text += static_cast<wchar_t>(bytes[r->emrtext.offString + i]);
        // Blank texts show nothing, yet their boxes could count as overlaps.
        if (text.find_first_not_of(L' ') == std::wstring::npos)
            return;
        HFONT font = CreateFontIndirectW(&font_);
        HGDIOBJ old = SelectObject(dc_, font);
        SIZE size{};
        GetTextExtentPoint32W(dc_, text.c_str(), static_cast<int>(text.size()), &size);
        // The font must be out of the device context before it can be deleted.
        SelectObject(dc_, old);
        DeleteObject(font);
        const LONG x = r->emrtext.ptlReference.x, y = r->emrtext.ptlReference.y;
        RECT box{x, y, x + size.cx, y + size.cy};
        // TA_CENTER contains the bit of TA_RIGHT, so the masked value is compared whole. A text 40
        // wide at x 100 covers 80 to 120 centred and 60 to 100 right-aligned.
        if ((align_ & TA_CENTER) == TA_CENTER)
            OffsetRect(&box, -size.cx / 2, 0);
        else if ((align_ & TA_CENTER) == TA_RIGHT)
            OffsetRect(&box, -size.cx, 0);
        // TA_BASELINE likewise contains the bit of TA_BOTTOM. A bottom-aligned text 12 high at y
        // 50 covers 38 to 50.
        if ((align_ & TA_BASELINE) == TA_BOTTOM)
            OffsetRect(&box, 0, -size.cy);
        boxes_.push_back(TextBox{text, box});
    }

    HDC dc_ = CreateCompatibleDC(nullptr);
    std::map<DWORD, LOGFONTW> fonts_;
    LOGFONTW font_{};
    UINT align_ = TA_LEFT | TA_TOP;
    SIZEL extent_{1, 1};
    RECT page_{0, 0, 1, 1};
    std::vector<TextBox> boxes_;
};

std::string describe(const TextBox& t)
{
    // Characters are narrowed one by one, so those beyond ASCII may read wrongly; the result
    // serves failure messages only.
    std::ostringstream out;
    out << '"' << std::string(t.text.begin(), t.text.end()) << "\" (" << t.box.left << ',' << t.box.top << ")-("
        << t.box.right << ',' << t.box.bottom << ')';
    return out.str();
}

// Both drawings of a case use this block and differ only in the device context. The block holds
// the pane's window handle, so the pane must outlive it.
std::unique_ptr<ombr_methoddatatype> dialogBlock(HDC dc, const DialogPane& pane)
{
    pane.map(dc);
    auto block = plgtest::newBlock(301, "J4W/A-2200", dc);
    plgtest::addParams(block.get(), {{"S", "A"}, {"L", "2200"}, {"P", "A"}, {"D", "1000"}});
    block->diagramkind = 1;
    block->parent = pane.pane();
    block->operatingpoint.pressureflaga = 1;
    // This value is what the test looks for as the label "101 Pa".
    block->operatingpoint.pressurea = 101;
    return block;
}

class OpeningDiagramInTheDialog : public ::testing::Test {
protected:
    void SetUp() override { plgtest::useSampleData(); }
};

// Each case draws the diagram twice: into a metafile, whose records give the text boxes, and into
// a bitmap for the golden comparison.
TEST_F(OpeningDiagramInTheDialog, EveryTextStaysInsideThePageAndOffTheOthers)
{
    const struct {
        bool finnish;
        int heightUnits, lessPixels;
        const wchar_t* golden;
    } cases[] = {{false, 140, 44, L"plugins\\tavdgr\\tests\\golden\\opening_dialog.png"},
                 {true, 140, 44, L"plugins\\tavdgr\\tests\\golden\\opening_dialog_fi.png"},
                 {false, 74, 0, L"plugins\\tavdgr\\tests\\golden\\opening_dialog_low.png"},
                 {true, 74, 0, L"plugins\\tavdgr\\tests\\golden\\opening_dialog_low_fi.png"}};
    for (const auto& c : cases) {
        // Declared outside the if so that it lasts through both drawings of the case.
        std::unique_ptr<plgtest::FinnishShownTexts> language;
        if (c.finnish)
            language = std::make_unique<plgtest::FinnishShownTexts>();
        const DialogPane pane(c.heightUnits, c.lessPixels);
        HDC recording = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
        auto block = dialogBlock(recording, pane);
        ASSERT_EQ(ombr_entry(block.get()), 0) << c.finnish;
        HENHMETAFILE picture = CloseEnhMetaFile(recording);
        const MeasuredTexts measured(picture);
        DeleteEnhMetaFile(picture);

        const std::vector<TextBox>& texts = measured.boxes();
        const RECT page = measured.page();
        // Without a minimum number of texts, the loops below would pass on an empty picture.
        ASSERT_GT(texts.size(), 15u) << c.finnish << " pane " << c.heightUnits;
        ASSERT_TRUE(std::any_of(texts.begin(), texts.end(), [](const TextBox& t) { return t.text == L"101 Pa"; }));
        for (const TextBox& t : texts) {
            EXPECT_TRUE(t.box.left >= page.left && t.box.right <= page.right && t.box.top >= page.top &&
                        t.box.bottom <= page.bottom)
                << describe(t) << " outside the page (" << page.left << ',' << page.top << ")-(" << page.right << ','
                << page.bottom << ") finnish " << c.finnish << " pane " << c.heightUnits;
        }
        for (size_t i = 0; i < texts.size(); ++i)
            for (size_t j = i + 1; j < texts.size(); ++j) {
                // Each pair is tested once, and boxes that merely share an edge do not intersect.
                RECT both{};
                EXPECT_FALSE(IntersectRect(&both, &texts[i].box, &texts[j].box))
                    << describe(texts[i]) << " over " << describe(texts[j]) << " finnish " << c.finnish << " pane "
                    << c.heightUnits;
            }

        plgtest::MemoryPicture drawn;
        auto again = dialogBlock(drawn.dc(), pane);
        ASSERT_EQ(ombr_entry(again.get()), 0);
        const tavtest::Image whole = drawn.image();
        tavtest::Image shown;
        // The picture is cropped to the pane from its top left corner, including the band at the
        // foot that the mapping leaves free. The memory picture must be at least as large as the
        // pane for the row arithmetic to hold.
        shown.width = pane.width();
        shown.height = pane.height();
        for (int y = 0; y < shown.height; ++y)
            for (int x = 0; x < shown.width; ++x)
                shown.pixels.push_back(whole.pixels[static_cast<size_t>(y) * whole.width + x]);
        EXPECT_EQ(tavtest::compareWithGolden(shown, c.golden, 24, 0.01), "") << c.finnish;
    }
}

} // namespace
