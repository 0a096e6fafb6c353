// The beam list of a fixture quotation on the sample catalogue: its pages
// in the metafile, its clipboard text, the messages without beams, and
// dialog 390 with its settings.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app_settings.h"
#include "beams/qpbe_code.h"
#include "config/qpcexe_setup.h"
#include "beamlist_draw.h"
#include "beamlist_print.h"
#include "beamlist_table.h"
#include "designdata/qa_designdata.h"
#include "drawing/preview/dravel.h"
#include "language/qlg_database.h"
#include "language/qlg_texts.h"
#include "mlib_host.h"
#include "modal_ui_harness.h"
#include "ord_document.h"
#include "ord_file.h"
#include "ord_row.h"
#include "psel_catalog.h"
#include "psel_panel.h"
#include "psel_test_support.h"
#include "tav_test_support.h"
#include "units/qa_units.h"
#include "web_test_support.h"
#include "window_image.h"

namespace {

// Texts of a metafile's text records with their page (pages counted by the
// "F" comments) and y position, and the number of "F" comments.
struct EmfText {
    int page;
    int x;
    int y;
    std::wstring text;
};
struct EmfContent {
    int pageComments = 0;
    std::vector<EmfText> texts;
};

int CALLBACK readRecord(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data)
{
    EmfContent& content = *reinterpret_cast<EmfContent*>(data);
    if (record->iType == EMR_GDICOMMENT) {
        const auto* comment = reinterpret_cast<const EMRGDICOMMENT*>(record);
        if (comment->cbData == 1 && comment->Data[0] == 'F')
            ++content.pageComments;
    } else if (record->iType == EMR_EXTTEXTOUTW) {
        const auto* text = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
        const auto* chars = reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(record) + text->emrtext.offString);
        content.texts.push_back({content.pageComments, text->emrtext.ptlReference.x, text->emrtext.ptlReference.y,
                                 std::wstring(chars, text->emrtext.nChars)});
    }
    return 1;
}

EmfContent readEmf(HENHMETAFILE emf)
{
    EmfContent content;
    EnumEnhMetaFile(nullptr, emf, readRecord, &content, nullptr);
    return content;
}

class BeamlistPrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        webtest::restoreSearch();
        ASSERT_EQ(psel_catalog_open(), 0);
        psel_catalog_set_language(1512);
        ord_init(&doc_);
        savedFolder_ = app_settings().programfolder;
        mlib_free_all();
        app_copy_text(app_settings().programfolder, APP_PROGRAM_FOLDER_SIZE,
                      pseltest::narrow(tavtest::binPath()).c_str());
        savedSettings_ = beamlist_settings();
        beamlist_settings() = {BEAMLIST_SCHEDULE, 0};
    }
    void TearDown() override
    {
        beamlist_settings() = savedSettings_;
        mlib_free_all();
        app_copy_text(app_settings().programfolder, APP_PROGRAM_FOLDER_SIZE, savedFolder_.c_str());
        ord_release(&doc_);
        psel_catalog_close();
    }
    // A beam row with cooling design data (and a changed-after-design mark);
    // its induction sides (the right one -1 for none); largest gives every
    // value the widest text its field takes.
    void beam(const char* code, const char* room, bool changed = false, int16_t left = 50, int16_t right = -1,
              bool largest = false, bool coilDesigned = true)
    {
        auto block = std::make_unique<ombr_methoddatatype>();
        std::memset(block.get(), 0, sizeof *block);
        std::strcpy(block->productcode, code);
        dsg_devicetype& d = block->beamrows[0];
        std::strcpy(d.coolcode, code);
        d.coolflag1 = 1;
        d.coolflag2 = coilDesigned ? 1 : 0;
        d.bq1 = 0.03f;
        d.bp1 = 250;
        d.bil = left;
        d.bir = right;
        std::strcpy(block->layout.code, code);
        block->layout.nsupply = 2;
        block->layout.iih = 2.7f;
        block->room.status = 3;
        std::strcpy(block->room.rnm, room);
        std::strcpy(block->room.rcd, "R1");
        if (largest) {
            d.bq1 = d.br1 = 0.9999f;
            d.bd1 = d.be1 = d.bd2 = d.be2 = 9999.0f;
            d.bp1 = d.bp2 = 99999.0f;
            d.bq2 = 9.999f;
            d.bt1 = d.bv1 = d.bt2 = d.bt3 = 99.9f;
            d.blb = d.blc = 9999;
            std::strcpy(block->room.rcd, "ROOM-12345");
            block->room.rle = block->room.rwi = 99.9f;
            block->room.rhe = 9.9f;
            block->room.rts = 99.9f;
            block->layout.nsupply = 99;
            block->layout.iih = 99.9f;
        }
        std::string text(30000, '\0');
        ASSERT_EQ(qa_varbuf_write_designdata(block.get(), &text[0], 30000), 0);
        text.resize(std::strlen(text.c_str()));
        if (changed)
            text += "|MST=1";
        ord_rowtype row;
        ord_row_init(&row);
        std::strcpy(row.code[0], code);
        row.kind = ORD_ROW_PRODUCT;
        row.quantity = 1;
        row.id = ord_new_row_id(&doc_);
        ord_row_set_partext(&row, text.c_str());
        ASSERT_EQ(ord_cur_append_row(&doc_, &row), 0);
        ord_row_release(&row);
    }
    // The collected beams; rows named "QIK/A-2400" hold an ordinary
    // beam's data and become the case beams (the sample catalogue does not
    // configure that code).
    std::vector<beamlist_beamtype> collect()
    {
        std::vector<beamlist_beamtype> beams;
        beamlist_collect(&doc_, beams);
        return beams;
    }
    std::vector<beamlist_beamtype> collectWithCases()
    {
        std::vector<beamlist_beamtype> beams = collect();
        for (beamlist_beamtype& b : beams)
            if (std::strcmp(b.block.room.rnm, "Lobby") == 0 || std::strcmp(b.block.room.rnm, "Hall") == 0) {
                std::strcpy(b.code, "QIK/A-2400");
                b.casebeam = hbn_is_zunt_pelmo_beam(b.code) ? 1 : 0;
            }
        return beams;
    }
    // Sixty ordinary beams (three pages) and the sample's case beam.
    void threePages()
    {
        for (int i = 0; i < 60; ++i)
            beam("JEN/A-125-2400", "Office");
        beam("JEN/A-125-2400", "Lobby");
    }

    ord_documenttype doc_{};
    std::string savedFolder_;
    beamlist_settingstype savedSettings_{};
};

// Every beam row is a beam of the list, in order, a row without design
// data too (with no valid line, so it shows no design); a free row is not.
TEST_F(BeamlistPrintTest, EveryBeamRowIsCollectedWithItsDesignWhereItHasOne)
{
    beam("JEN/A-125-2400", "Office", true);
    beam("JEN/A-125-2400", "Lobby");
    ord_rowtype plain;
    ord_row_init(&plain);
    std::strcpy(plain.code[0], "JEN/A-125-2400");
    plain.id = ord_new_row_id(&doc_);
    ASSERT_EQ(ord_cur_append_row(&doc_, &plain), 0) << "a beam without design data";
    ord_row_release(&plain);
    ord_rowtype free;
    ord_row_init(&free);
    std::strcpy(free.code[0], "JEN/A-125-2400");
    free.kind = ORD_ROW_FREE;
    ord_row_set_partext(&free, "MST=0");
    free.id = ord_new_row_id(&doc_);
    ASSERT_EQ(ord_cur_append_row(&doc_, &free), 0) << "a free row";
    ord_row_release(&free);
    const auto beams = collect();
    ASSERT_EQ(beams.size(), 3u);
    EXPECT_EQ(beams[0].casebeam, 0);
    EXPECT_EQ(beams[0].changed, 1);
    const int cooling = beams[0].block.beamrows[0].coolflag1;
    const int products = beams[0].block.layout.nsupply;
    EXPECT_NE(cooling, 0);
    EXPECT_EQ(products, 2);
    EXPECT_STREQ(beams[0].code, "JEN/A-125-2400");
    EXPECT_EQ(beams[1].changed, 0);
    EXPECT_STREQ(beams[1].block.room.rnm, "Lobby");
    EXPECT_STREQ(beams[2].code, "JEN/A-125-2400") << "the row without design data";
    const bool valid = beams[2].block.beamrows[0].coolflag1 != 0 || beams[2].block.beamrows[0].heatflag1 != 0;
    EXPECT_FALSE(valid);
    EXPECT_EQ(beams[2].changed, 0);
}

// Reading the quotation's beams (one without a plenum) leaves the product
// view's plenum and its edited sub-product row as they were.
TEST_F(BeamlistPrintTest, CollectingLeavesTheProductViewsPlenum)
{
    beam("JEN/A-125-2400", "Office");
    psel_state_init();
    psel_configstatetype& s = psel_config_state();
    ASSERT_EQ(qpcexe_read_product(nullptr, &s.sub, "NUK", psel_catalog_language()), 0);
    s.subrowid = 77;
    s.subpos = 0;
    s.subrow = 1;
    EXPECT_EQ(collect().size(), 1u);
    EXPECT_STREQ(s.sub.product.productid, "NUK");
    EXPECT_EQ(s.subrowid, 77);
    EXPECT_EQ(s.subrow, 1);
    psel_state_release();
}

TEST_F(BeamlistPrintTest, ThreePagesWithBothSections)
{
    threePages();
    const auto beams = collectWithCases();
    ASSERT_EQ(beams.size(), 61u);
    const beamlist_drawing drawing = beamlist_draw(beams, beamlist_settings());
    ASSERT_NE(drawing.emf, nullptr);
    EXPECT_EQ(drawing.pages, 3);
    const EmfContent content = readEmf(drawing.emf);
    EXPECT_EQ(content.pageComments, 4) << "a comment before every page and one after the last";
    int heads = 0, caseHeaders = 0, lastPageCaseBeam = 0;
    for (const EmfText& t : content.texts) {
        heads += t.text == L"Chilled Beam List";
        caseHeaders += t.text == L"Design" ? 1 : 0;
        if (t.text == L"QIK/A-2400")
            lastPageCaseBeam = t.page;
    }
    EXPECT_EQ(heads, 3);
    EXPECT_EQ(caseHeaders, 1) << "section 2 headed once";
    EXPECT_EQ(lastPageCaseBeam, 3) << "the case beam's code on the boost pair of the last page";
    const std::wstring saved = tavtest::binPath() + L"\\beamlist_three_pages.emf";
    HENHMETAFILE copy = CopyEnhMetaFileW(drawing.emf, saved.c_str());
    EXPECT_NE(copy, nullptr);
    DeleteEnhMetaFile(copy);
    DeleteEnhMetaFile(drawing.emf);
}

TEST_F(BeamlistPrintTest, CaseBeamsOnlyStartSectionTwoOnTheFirstPage)
{
    beam("JEN/A-125-2400", "Lobby");
    beam("JEN/A-125-2400", "Hall");
    const beamlist_drawing drawing = beamlist_draw(collectWithCases(), beamlist_settings());
    ASSERT_NE(drawing.emf, nullptr);
    const EmfContent content = readEmf(drawing.emf);
    DeleteEnhMetaFile(drawing.emf);
    EXPECT_EQ(content.pageComments, 2);
    int designHeaders = 0, numbers = 0, normals = 0, ordinaryHeaders = 0;
    for (const EmfText& t : content.texts) {
        EXPECT_EQ(t.page, 1);
        designHeaders += t.text == L"Design";
        ordinaryHeaders += t.text == L"model";
        normals += t.text == L"Normal";
        numbers += t.text == L"2";  // the block's number of products, in the middle pair
    }
    EXPECT_EQ(designHeaders, 1);
    EXPECT_EQ(ordinaryHeaders, 0) << "no section 1";
    EXPECT_EQ(normals, 2);
    EXPECT_EQ(numbers, 2);
}

TEST_F(BeamlistPrintTest, ClipboardTextOfTheQuotation)
{
    threePages();
    const auto beams = collectWithCases();
    const std::string text = beamlist_text(beams, beamlist_settings());
    std::vector<std::string> lines;
    for (size_t at = 0; at <= text.size();) {
        const size_t end = text.find('\n', at);
        if (end == std::string::npos)
            break;
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    ASSERT_EQ(lines.size(), 2u + 5 + 60 * 3 + 5 + 7);
    EXPECT_EQ(lines[0], "Chilled Beam List\t\tProject:\t\tPrepared by:\t\tDate:");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2].substr(0, 5), "Code\t") << "first header row";
    EXPECT_EQ(lines[7].substr(0, 3), "R1\t") << "a beam's cooling line";
    EXPECT_EQ(lines[8].substr(0, 7), "Office\t") << "its heating line";
    EXPECT_EQ(lines[9], "");
    const size_t caseStart = 2 + 5 + 60 * 3;
    EXPECT_EQ(lines[caseStart].substr(0, 5), "Code\t");
    EXPECT_EQ(lines[caseStart + 5 + 2].substr(0, 11), "QIK/A-2400\t") << "the product code on the boost pair";
    EXPECT_EQ(lines.back(), "");
    const size_t columns = std::count(lines[2].begin(), lines[2].end(), '\t');
    for (size_t i = 2; i < lines.size(); ++i)
        if (!lines[i].empty() && i < caseStart)
            EXPECT_EQ(static_cast<size_t>(std::count(lines[i].begin(), lines[i].end(), '\t')), columns) << i;

    ASSERT_EQ(beamlist_to_clipboard(nullptr, beams, beamlist_settings()), 0);
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE data = GetClipboardData(CF_TEXT);
    std::string clip = data ? static_cast<const char*>(GlobalLock(data)) : "";
    if (data)
        GlobalUnlock(data);
    CloseClipboard();
    std::string expected;
    for (char c : text)
        expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(clip, expected) << "written in text mode";
}

TEST_F(BeamlistPrintTest, NoBeamWithDesignDataShowsTheMessageAndNoPreview)
{
    tavtest::ModalUiHarness harness({IDOK, IDOK});
    EXPECT_EQ(beamlist_show(nullptr, {}), -1);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_NE(harness.seen()[0].text.find(L"There is no saved beams with design data"), std::wstring::npos);
}

TEST_F(BeamlistPrintTest, ChangedBeamsWarnAndTheListIsStillShown)
{
    beam("JEN/A-125-2400", "Office", true);
    // The warning takes OK; the preview is closed with its Close button.
    tavtest::ModalUiHarness harness({IDOK, 304});
    tavtest::Image page;
    int shown = 0;
    harness.setOnShow([&](HWND dlg) {
        if (++shown == 2) {
            RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            page = tavtest::captureClient(dlg);
        }
    });
    const int rc = beamlist_show(nullptr, collect());
    EXPECT_GE(rc, 0);
    ASSERT_EQ(harness.seen().size(), 2u);
    EXPECT_NE(harness.seen()[0].text.find(L"changed after calculation design"), std::wstring::npos);
    EXPECT_NE(harness.seen()[1].caption.find(L"Arvela TAV Design"), std::wstring::npos) << "the preview";
    EXPECT_EQ(tavtest::compareWithGolden(page, L"mainprogram/beamlist/tests/data/beamlist_preview.png", 48, 0.02), "");
}

// The commissioning and all-information lists of two beams and a case
// beam, each drawn as the preview's first page. The second runs with a
// temporary folder that does not exist: the clipboard keeps what it held
// and the preview is still shown.
TEST_F(BeamlistPrintTest, PicturesOfTheOtherPrintTypesAndATemporaryFileThatCannotBeMade)
{
    const struct {
        int16_t printType;
        bool noTemporaryFolder;
        const wchar_t* golden;
    } cases[] = {
        {BEAMLIST_COMMISSIONING, false, L"mainprogram/beamlist/tests/data/beamlist_preview_commissioning.png"},
        {BEAMLIST_ALL_INFORMATION, true, L"mainprogram/beamlist/tests/data/beamlist_preview_all.png"},
    };
    beam("JEN/A-125-2400", "Office");
    beam("JEN/A-125-2400", "Meeting room");
    beam("JEN/A-125-2400", "Lobby");
    const auto beams = collectWithCases();
    wchar_t savedTmp[MAX_PATH] = L"", savedTemp[MAX_PATH] = L"";
    GetEnvironmentVariableW(L"TMP", savedTmp, MAX_PATH);
    GetEnvironmentVariableW(L"TEMP", savedTemp, MAX_PATH);
    tavtest::TempDir dir;
    const std::wstring missing = dir.path() + L"\\missing\\";
    for (const auto& c : cases) {
        beamlist_settings() = {c.printType, 0};
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        HGLOBAL held = GlobalAlloc(GMEM_MOVEABLE, 5);
        std::memcpy(GlobalLock(held), "held", 5);
        GlobalUnlock(held);
        SetClipboardData(CF_TEXT, held);
        CloseClipboard();
        if (c.noTemporaryFolder) {
            SetEnvironmentVariableW(L"TMP", missing.c_str());
            SetEnvironmentVariableW(L"TEMP", missing.c_str());
            EXPECT_EQ(beamlist_to_clipboard(nullptr, beams, beamlist_settings()), -1);
        }
        tavtest::ModalUiHarness harness({304});
        tavtest::Image page;
        harness.setOnShow([&](HWND dlg) {
            RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            page = tavtest::captureClient(dlg);
        });
        EXPECT_GE(beamlist_show(nullptr, beams), 0);
        SetEnvironmentVariableW(L"TMP", savedTmp);
        SetEnvironmentVariableW(L"TEMP", savedTemp);
        ASSERT_EQ(harness.seen().size(), 1u) << "the preview";
        ASSERT_TRUE(OpenClipboard(nullptr));
        HANDLE data = GetClipboardData(CF_TEXT);
        const std::string clip = data ? static_cast<const char*>(GlobalLock(data)) : "";
        if (data)
            GlobalUnlock(data);
        CloseClipboard();
        if (c.noTemporaryFolder)
            EXPECT_EQ(clip, "held") << "the clipboard is left alone";
        else
            EXPECT_NE(clip.find("Office"), std::string::npos) << "the list's text";
        EXPECT_EQ(tavtest::compareWithGolden(page, c.golden, 48, 0.02), "");
    }
}

// The sample quotation's beams in Finnish, as the preview opens on them:
// the closed induction sides ("POIS/POIS") and every header within its cell.
TEST_F(BeamlistPrintTest, FinnishPreviewOfTheSampleQuotation)
{
    const std::string data = pseltest::narrow(tavtest::binPath()) + "\\data\\";
    ASSERT_EQ(qlg_init((data + "TAVQLG.DDQ").c_str(), (data + "TAVQLG.QLG").c_str()), 0);
    {
        tavtest::ModalUiHarness quiet;
        ASSERT_EQ(ord_read(nullptr, &doc_, (data + "SAMPLE.TAV").c_str()), 0);
    }
    qlg_set_language("SUOMI");
    tavtest::ModalUiHarness harness({304});
    tavtest::Image page;
    harness.setOnShow([&](HWND dlg) {
        RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        page = tavtest::captureClient(dlg);
    });
    const std::vector<beamlist_beamtype> beams = collect();
    EXPECT_GE(beamlist_show(nullptr, beams), 0);
    qlg_set_language("ENGLISH_BR");
    qlg_release();
    ASSERT_EQ(harness.seen().size(), 1u) << "the preview";
    EXPECT_EQ(tavtest::compareWithGolden(page, L"mainprogram/beamlist/tests/data/beamlist_preview_finnish.png", 48, 0.02),
              "");
}

// The sample quotation's open-office beams (P3.1 and P3.3, a beam group's
// two beams) show their designs on the page: on each beam's cooling line
// the coil power, water flow and water temperature difference its design
// gave, and these agree with each other as the water carries the coil's
// heat (c_p of water 4.19 kJ/(kg K)), to the rounding shown.
TEST_F(BeamlistPrintTest, TheSampleOpenOfficeBeamsShowTheirDesignedCoilPowerWaterFlowAndTemperatureRise)
{
    const std::string data = pseltest::narrow(tavtest::binPath()) + "\\data\\";
    {
        tavtest::ModalUiHarness quiet;
        ASSERT_EQ(ord_read(nullptr, &doc_, (data + "SAMPLE.TAV").c_str()), 0);
    }
    const std::vector<beamlist_beamtype> beams = collect();
    std::vector<const beamlist_beamtype*> office;
    for (const beamlist_beamtype& b : beams)
        if (std::strcmp(b.block.room.rnm, "Open office") == 0)
            office.push_back(&b);
    ASSERT_EQ(office.size(), 2u);
    const beamlist_drawing drawing = beamlist_draw(beams, beamlist_settings());
    ASSERT_NE(drawing.emf, nullptr);
    const EmfContent content = readEmf(drawing.emf);
    DeleteEnhMetaFile(drawing.emf);
    // A beam's cooling line starts with its room code; the two beams' lines
    // are two lines apart.
    std::vector<int> lines;
    for (const EmfText& t : content.texts)
        if (t.text == L"301")
            lines.push_back(t.y);
    ASSERT_EQ(lines.size(), 2u);
    std::sort(lines.begin(), lines.end());
    const int band = (lines[1] - lines[0]) / 4;
    ASSERT_GT(band, 0);
    for (size_t i = 0; i < office.size(); ++i) {
        const dsg_devicetype& d = office[i]->block.beamrows[0];
        SCOPED_TRACE(office[i]->code);
        std::vector<std::wstring> shown;
        for (const EmfText& t : content.texts)
            if (std::abs(t.y - lines[i]) <= band)
                shown.push_back(t.text);
        std::wstring all;
        for (const std::wstring& t : shown)
            all += t + L" | ";
        wchar_t power[80] = L"", flow[80] = L"", rise[80] = L"";
        unit_set_wsz(power, 80, 22, d.bp2, 0);
        unit_set_wsz(flow, 80, 13, d.bq2, 0);
        unit_set_wsz(rise, 80, 21, d.bt3 - d.bt2, 0);
        for (const wchar_t* value : {power, flow, rise})
            EXPECT_NE(std::find(shown.begin(), shown.end(), value), shown.end())
                << pseltest::narrow(value) << " not on the line: " << pseltest::narrow(all);
        const double p = std::wcstod(power, nullptr), q = std::wcstod(flow, nullptr), dt = std::wcstod(rise, nullptr);
        EXPECT_GT(p, 0.0) << "coil power";
        EXPECT_GT(dt, 0.0) << "water temperature rise";
        EXPECT_GT(q, 0.0) << "water flow";
        if (p > 0.0 && dt > 0.0) {
            // Each shown to its unit's decimals: half a last digit off at most.
            const auto half = [](int unit) { return 0.5 * std::pow(10.0, -unit_get_ndes(unit)); };
            const double expected = p / (4190.0 * dt);
            EXPECT_NEAR(q, expected, expected * (half(22) / p + half(21) / dt + 0.002) + half(13))
                << pseltest::narrow(power) << " W at " << pseltest::narrow(rise) << " K";
        }
    }
}

// The non-empty texts drawn within band of a line's y, from left to right.
std::vector<EmfText> lineTexts(const EmfContent& content, int y, int band)
{
    std::vector<EmfText> shown;
    for (const EmfText& t : content.texts)
        if (std::abs(t.y - y) <= band && !t.text.empty())
            shown.push_back(t);
    std::sort(shown.begin(), shown.end(), [](const EmfText& a, const EmfText& b) { return a.x < b.x; });
    return shown;
}

// The column types of an ordinary beam's set of a print type, left to right.
std::vector<int> setColumns(int printType)
{
    beamlist_settype set{};
    beamlist_build_set(&set, printType, 1, false, false, 1000);
    std::vector<int> columns;
    for (int g = 0; g < set.ngroups; ++g)
        for (int c = 0; c < set.groups[g].ncolumns; ++c)
            columns.push_back(set.groups[g].columns[c].type);
    return columns;
}

// A beam whose design stopped before its coil (the air part designed, the
// coil's part missing) shows "-" on the page in each column of its coil
// (coil power, total power, water flow, temperature rise, water inlet and
// loop pressure drop), and its air part's values.
TEST_F(BeamlistPrintTest, ABeamWithoutItsCoilDesignShowsDashesInItsCoilColumnsOnThePage)
{
    beam("JEN/A-125-2400", "Office", false, 50, -1, false, false);
    beam("JEN/A-125-2400", "Office");
    const std::vector<beamlist_beamtype> beams = collect();
    ASSERT_EQ(beams.size(), 2u);
    const beamlist_drawing drawing = beamlist_draw(beams, {BEAMLIST_ALL_INFORMATION, 0});
    ASSERT_NE(drawing.emf, nullptr);
    const EmfContent content = readEmf(drawing.emf);
    DeleteEnhMetaFile(drawing.emf);
    std::vector<int> lines;
    for (const EmfText& t : content.texts)
        if (t.text == L"R1")
            lines.push_back(t.y);
    ASSERT_EQ(lines.size(), 2u);
    std::sort(lines.begin(), lines.end());
    const int band = (lines[1] - lines[0]) / 4;
    const std::vector<int> columns = setColumns(BEAMLIST_ALL_INFORMATION);
    for (size_t b = 0; b < 2; ++b) {
        SCOPED_TRACE(b == 0 ? "without its coil design" : "designed");
        const std::vector<EmfText> shown = lineTexts(content, lines[b], band);
        ASSERT_EQ(shown.size(), columns.size());
        for (size_t c = 0; c < columns.size(); ++c) {
            const int type = columns[c];
            const bool coil = type == 11 || type == 12 || type == 13 || type == 14 || type == 19 || type == 23;
            if (coil) {
                EXPECT_EQ(shown[c].text == L"-", b == 0) << "column type " << type << ": " << pseltest::narrow(shown[c].text);
            }
            if (type == 10) {
                EXPECT_EQ(shown[c].text, L"250") << "the air part's power";
            }
        }
    }
}

// The sample quotation's beam rows without a design (the open office's
// passive NUW beams and the beam group's WIZ coupling) are on the page as
// well, each with its pieces, model and code lengths and "-" for every
// design value on both its lines: never a number the row has no design of.
TEST_F(BeamlistPrintTest, TheSampleBeamsWithoutADesignShowDashesForEveryDesignValue)
{
    const std::string data = pseltest::narrow(tavtest::binPath()) + "\\data\\";
    {
        tavtest::ModalUiHarness quiet;
        ASSERT_EQ(ord_read(nullptr, &doc_, (data + "SAMPLE.TAV").c_str()), 0);
    }
    const std::vector<beamlist_beamtype> beams = collect();
    const beamlist_drawing drawing = beamlist_draw(beams, {BEAMLIST_ALL_INFORMATION, 0});
    ASSERT_NE(drawing.emf, nullptr);
    const EmfContent content = readEmf(drawing.emf);
    DeleteEnhMetaFile(drawing.emf);
    const std::vector<int> columns = setColumns(BEAMLIST_ALL_INFORMATION);
    struct Undesigned {
        const char* code;
        const wchar_t* model;
        const wchar_t* pieces;
        const wchar_t* lengths;
    };
    const Undesigned kUndesigned[] = {{"NUW-1200-300", L"NUW", L"2", L"1200/1000"},
                                      {"WIZ/Q-200", L"WIZ/Q", L"1", L"200/"}};
    // A beam's two lines: the distance between two beams' model texts is
    // two line heights.
    std::vector<int> models;
    for (const EmfText& t : content.texts)
        if (t.text == L"JEN/A" || t.text == L"NUW" || t.text == L"WIZ/Q")
            models.push_back(t.y);
    std::sort(models.begin(), models.end());
    ASSERT_GE(models.size(), 2u);
    const int lineHeight = (models[1] - models[0]) / 2;
    ASSERT_GT(lineHeight, 0);
    for (const Undesigned& u : kUndesigned) {
        SCOPED_TRACE(u.code);
        const auto beam = std::find_if(beams.begin(), beams.end(),
                                       [&](const beamlist_beamtype& b) { return std::strcmp(b.code, u.code) == 0; });
        ASSERT_NE(beam, beams.end()) << "the row is on the list";
        const auto model = std::find_if(content.texts.begin(), content.texts.end(),
                                        [&](const EmfText& t) { return t.text == u.model; });
        ASSERT_NE(model, content.texts.end());
        // The model spans both lines, drawn half a line height below the
        // cooling line and as far above the heating line.
        const std::vector<EmfText> cooling = lineTexts(content, model->y - lineHeight / 4, lineHeight / 4 + 1);
        std::vector<std::wstring> expected;
        for (int type : columns)
            if (type == 1)
                expected.push_back(u.pieces);
            else if (type == 2)
                expected.push_back(u.model);
            else if (type == 3)
                expected.push_back(u.lengths);
            else if (type != 0)
                expected.push_back(L"-");
        std::vector<std::wstring> shown;
        for (const EmfText& t : cooling)
            shown.push_back(t.text);
        EXPECT_EQ(shown, expected);
        const std::vector<EmfText> heating = lineTexts(content, model->y + lineHeight / 2, 2);
        EXPECT_FALSE(heating.empty());
        for (const EmfText& t : heating)
            EXPECT_EQ(t.text, L"-") << "on the heating line";
    }
}

// A stored design text's items "KEY=value" by key.
std::map<std::string, std::string> designItems(const char* text)
{
    std::map<std::string, std::string> items;
    const std::string all = text ? text : "";
    for (size_t at = 0; at < all.size();) {
        size_t end = all.find('|', at);
        if (end == std::string::npos)
            end = all.size();
        const std::string item = all.substr(at, end - at);
        const size_t eq = item.find('=');
        if (eq != std::string::npos)
            items[item.substr(0, eq)] = item.substr(eq + 1);
        at = end + 1;
    }
    return items;
}

// What the cooling line of an ordinary beam shows of its stored design,
// column type by column type, worked out here from the row's design text:
// the values in the list's units (W, kg/s, K, degrees C, Pa, kPa, l/s, m,
// mm) to the decimals the list shows them with, the airflows per unit
// divided by the design's unit count (INT). A column whose text is no
// number of the design (the induction side) is left out of the map.
std::map<int, std::wstring> shownCoolingLine(const char* code, const std::map<std::string, std::string>& stored)
{
    auto value = [&](const char* key) {
        const auto it = stored.find(key);
        return it == stored.end() ? 0.0 : std::strtod(it->second.c_str(), nullptr);
    };
    auto text = [](double v, int decimals) {
        wchar_t out[40];
        std::swprintf(out, 40, L"%.*f", decimals, v);
        return std::wstring(out);
    };
    const auto roomCode = stored.find("RCD");
    const double units = std::max(1.0, value("INT"));
    const double airPower = value("BP1"), coilPower = value("BP2");
    return {
        {0, roomCode == stored.end() ? L"" : std::wstring(roomCode->second.begin(), roomCode->second.end())},
        {1, text(units, 0)},
        {2, std::wstring(code, code + std::min<size_t>(5, std::strlen(code)))},
        {3, text(value("BLB"), 0) + L"/" + text(value("BLC"), 0)},
        {4, text((value("BQ1") - value("BQ3")) / units, 0)},
        {5, text(value("BQ1") / units, 0)},
        {6, text(value("BD2"), 0)},
        {7, text(value("BD1"), 0)},
        {8, L"-"},
        {10, text(airPower, 0)},
        {11, text(coilPower, 0)},
        {12, text(airPower + coilPower, 0)},
        {13, text(value("BQ2"), 3)},
        {14, text(value("BT3") - value("BT2"), 1)},
        {15, text(value("RLE"), 1) + L" x " + text(value("RWI"), 1) + L" x " + text(value("RHE"), 1)},
        {16, text(value("IIH"), 1)},
        {17, text(value("RTS"), 1)},
        {18, text(value("BT1"), 1)},
        {19, text(value("BT2"), 1)},
        {20, text(value("BQ1"), 0)},
        {21, L"-"},
        {22, text(value("BL1"), 0)},
        {23, text(value("BD3") / 1000.0, 1)},
    };
}

// The sample quotation's designed beams (P1.1, and the open office's
// P3.1 and P3.3) on the preview of every print type, in both languages:
// each beam's cooling line shows, column by column from left to right,
// what its stored design holds (its room, units, lengths, airflows per
// unit and in total, pressures, air, coil and total power, water flow,
// temperature rise and loop pressure drop, room and temperatures).
TEST_F(BeamlistPrintTest, TheSampleBeamsLinesShowTheirStoredDesignsColumnByColumn)
{
    const std::string data = pseltest::narrow(tavtest::binPath()) + "\\data\\";
    ASSERT_EQ(qlg_init((data + "TAVQLG.DDQ").c_str(), (data + "TAVQLG.QLG").c_str()), 0);
    {
        tavtest::ModalUiHarness quiet;
        ASSERT_EQ(ord_read(nullptr, &doc_, (data + "SAMPLE.TAV").c_str()), 0);
    }
    std::vector<std::pair<std::string, std::map<std::string, std::string>>> designs;
    for (int32_t p = 0; p < doc_.positions.count; ++p) {
        ord_positiontype* pos = ord_pos_at(&doc_, p);
        for (int32_t r = 0; r < pos->rows.count; ++r) {
            const ord_rowtype& row = ord_pos_rows(pos)[r];
            const auto items = designItems(row.partext);
            if (items.count("BQ1"))
                designs.emplace_back(row.code[0], items);
        }
    }
    const std::vector<beamlist_beamtype> beams = collect();
    ASSERT_EQ(designs.size(), 3u);
    for (const char* language : {"ENGLISH_BR", "SUOMI"}) {
        qlg_set_language(language);
        for (int16_t type : {BEAMLIST_SCHEDULE, BEAMLIST_COMMISSIONING, BEAMLIST_ALL_INFORMATION}) {
            SCOPED_TRACE(std::string(language) + ", print type " + std::to_string(type));
            const beamlist_settingstype settings{type, 0};
            const beamlist_drawing drawing = beamlist_draw(beams, settings);
            ASSERT_NE(drawing.emf, nullptr);
            const EmfContent content = readEmf(drawing.emf);
            DeleteEnhMetaFile(drawing.emf);
            const std::vector<int> columns = setColumns(type);
            // Each beam's cooling line, found by its room code.
            std::vector<int> lines;
            for (const auto& design : designs)
                for (const EmfText& t : content.texts)
                    if (t.text == shownCoolingLine(design.first.c_str(), design.second)[0] &&
                        std::find(lines.begin(), lines.end(), t.y) == lines.end()) {
                        lines.push_back(t.y);
                        break;
                    }
            ASSERT_EQ(lines.size(), designs.size());
            std::sort(lines.begin(), lines.end());
            const int band = (lines[1] - lines[0]) / 4;
            ASSERT_GT(band, 0);
            for (size_t i = 0; i < designs.size(); ++i) {
                SCOPED_TRACE(designs[i].first + " in room " + designs[i].second["RCD"]);
                const std::map<int, std::wstring> expected = shownCoolingLine(designs[i].first.c_str(), designs[i].second);
                const std::vector<EmfText> shown = lineTexts(content, lines[i], band);
                ASSERT_EQ(shown.size(), columns.size()) << "a text in every column";
                for (size_t c = 0; c < columns.size(); ++c) {
                    const auto want = expected.find(columns[c]);
                    if (want != expected.end()) {
                        EXPECT_EQ(pseltest::narrow(shown[c].text), pseltest::narrow(want->second))
                            << "column type " << columns[c];
                    }
                }
            }
        }
    }
    qlg_set_language("ENGLISH_BR");
    qlg_release();
}

TEST_F(BeamlistPrintTest, DialogClicksChangeTheSettingsEvenWhenCancelled)
{
    struct Click {
        int control;
        int16_t printType;
        int16_t minAirflow;
    } clicks[] = {{113, 2, 0}, {112, 1, 0}, {120, 0, 1}};
    for (const Click& c : clicks) {
        beamlist_settings() = {BEAMLIST_SCHEDULE, 0};
        tavtest::ModalUiHarness harness({IDCANCEL});
        tavtest::Image image;
        harness.setOnShow([&](HWND dlg) {
            if (c.control == 113)
                image = tavtest::captureClient(dlg);
            SendMessageW(GetDlgItem(dlg, c.control), BM_CLICK, 0, 0);
        });
        EXPECT_EQ(beamlist_settings_dialog(nullptr), IDCANCEL);
        EXPECT_EQ(beamlist_settings().printtype, c.printType) << c.control;
        EXPECT_EQ(beamlist_settings().minairflow, c.minAirflow) << c.control;
        if (c.control == 113)
            EXPECT_EQ(tavtest::compareWithGolden(image, L"mainprogram/beamlist/tests/data/beamlist_dialog.png", 48, 0.02),
                      "");
    }
}

} // namespace

namespace {

// A text of the metafile with the box it covers, measured again in the font
// the metafile selected (its own record of the font) and placed by the text
// alignment in force. Played into a device context mapped as the print
// preview maps its page, a text is measured there instead: the preview
// realises each font at its own small pixel size, where a text may need more
// of its cell than in the metafile's units.
struct PlacedText {
    int page = 0;
    std::wstring text;
    POINT anchor = {};
    RECT box = {};
};
struct PlacedContent {
    int page = 0;
    std::vector<PlacedText> texts;
    std::vector<LOGFONTW> fonts;  // by handle index
    int font = -1;
    UINT align = 0;
    HDC measure = nullptr;
    bool played = false;  // measure holds the played records' state
};

int CALLBACK placeRecord(HDC dc, HANDLETABLE* table, const ENHMETARECORD* record, int objects, LPARAM data)
{
    PlacedContent& c = *reinterpret_cast<PlacedContent*>(data);
    if (c.played)
        PlayEnhMetaFileRecord(dc, table, record, static_cast<UINT>(objects));
    switch (record->iType) {
    case EMR_GDICOMMENT: {
        const auto* comment = reinterpret_cast<const EMRGDICOMMENT*>(record);
        if (comment->cbData == 1 && comment->Data[0] == 'F')
            ++c.page;
        break;
    }
    case EMR_EXTCREATEFONTINDIRECTW: {
        const auto* f = reinterpret_cast<const EMREXTCREATEFONTINDIRECTW*>(record);
        if (c.fonts.size() <= f->ihFont)
            c.fonts.resize(f->ihFont + 1);
        c.fonts[f->ihFont] = f->elfw.elfLogFont;
        break;
    }
    case EMR_SELECTOBJECT: {
        const DWORD object = reinterpret_cast<const EMRSELECTOBJECT*>(record)->ihObject;
        if (object < c.fonts.size() && c.fonts[object].lfFaceName[0])
            c.font = static_cast<int>(object);
        break;
    }
    case EMR_SETTEXTALIGN:
        c.align = reinterpret_cast<const EMRSETTEXTALIGN*>(record)->iMode;
        break;
    case EMR_EXTTEXTOUTW: {
        const auto* t = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
        PlacedText p;
        p.page = c.page;
        p.text.assign(reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(record) + t->emrtext.offString),
                      t->emrtext.nChars);
        p.anchor = {t->emrtext.ptlReference.x, t->emrtext.ptlReference.y};
        if (c.font < 0 || p.text.empty())
            break;
        HFONT font = c.played ? nullptr : CreateFontIndirectW(&c.fonts[static_cast<size_t>(c.font)]);
        HGDIOBJ old = font ? SelectObject(c.measure, font) : nullptr;
        SIZE size = {};
        GetTextExtentPoint32W(c.measure, p.text.c_str(), static_cast<int>(p.text.size()), &size);
        TEXTMETRICW tm = {};
        GetTextMetricsW(c.measure, &tm);
        if (c.played)
            c.align = GetTextAlign(c.measure);
        if (font) {
            SelectObject(c.measure, old);
            DeleteObject(font);
        }
        int left = p.anchor.x;
        if ((c.align & TA_CENTER) == TA_CENTER)
            left -= size.cx / 2;
        else if (c.align & TA_RIGHT)
            left -= size.cx;
        int top = p.anchor.y;
        if ((c.align & TA_BASELINE) == TA_BASELINE)
            top -= tm.tmAscent;
        else if (c.align & TA_BOTTOM)
            top -= tm.tmHeight;
        // The ink of a line lies within its ascent and descent less the
        // internal leading above the capitals.
        p.box = {left, top + tm.tmInternalLeading, left + size.cx, top + tm.tmHeight};
        c.texts.push_back(p);
        break;
    }
    default:
        break;
    }
    return 1;
}

// The preview's mapping of its page: page units to pixels by its zoom, and
// the rectangle the metafile is played into.
struct PreviewScale {
    int pageWidth = 0;
    int pageHeight = 0;
    float zoom = 0;
    RECT play = {};
};

std::vector<PlacedText> placeTexts(HENHMETAFILE emf, const PreviewScale* preview = nullptr)
{
    PlacedContent content;
    content.measure = CreateCompatibleDC(nullptr);
    if (preview) {
        content.played = true;
        SetMapMode(content.measure, MM_ANISOTROPIC);
        SetWindowExtEx(content.measure, preview->pageWidth, preview->pageHeight, nullptr);
        SetViewportExtEx(content.measure, static_cast<int>(static_cast<float>(preview->pageWidth) * preview->zoom),
                         static_cast<int>(static_cast<float>(preview->pageHeight) * preview->zoom), nullptr);
        EnumEnhMetaFile(content.measure, emf, placeRecord, &content, &preview->play);
    } else {
        EnumEnhMetaFile(nullptr, emf, placeRecord, &content, nullptr);
    }
    DeleteDC(content.measure);
    return content.texts;
}

std::string utf8(const std::wstring& w)
{
    std::string s;
    for (wchar_t ch : w)
        s += ch < 128 ? static_cast<char>(ch) : '?';
    return s;
}

// The faults of one drawing: two texts of a page that overlap, a text of the
// table outside its column (a group title outside its group), a page head
// text outside the page's margins.
std::vector<std::string> printoutFaults(HENHMETAFILE emf, const beamlist_settype& set,
                                       const PreviewScale* preview = nullptr)
{
    std::vector<std::string> faults;
    const std::vector<PlacedText> texts = placeTexts(emf, preview);
    for (size_t i = 0; i < texts.size(); ++i) {
        const PlacedText& a = texts[i];
        auto where = [](const PlacedText& t) {
            return "\"" + utf8(t.text) + "\" on page " + std::to_string(t.page) + " at " + std::to_string(t.anchor.x) +
                   "," + std::to_string(t.anchor.y) + " (" + std::to_string(t.box.left) + ".." +
                   std::to_string(t.box.right) + ")";
        };
        for (size_t j = i + 1; j < texts.size(); ++j) {
            const PlacedText& b = texts[j];
            RECT common;
            if (a.page == b.page && IntersectRect(&common, &a.box, &b.box))
                faults.push_back(where(a) + " overlaps " + where(b));
        }
        if (a.box.left < BEAMLIST_LEFT || a.box.right > BEAMLIST_RIGHT) {
            faults.push_back(where(a) + " leaves the page's margins");
            continue;
        }
        // Page head texts stand above the table.
        if (a.anchor.y <= BEAMLIST_TOP)
            continue;
        int x = BEAMLIST_LEFT;
        bool inside = false;
        for (int g = 0; g < set.ngroups && !inside; ++g) {
            const beamlist_grouptype& group = set.groups[g];
            int groupWidth = 0;
            for (int k = 0; k < group.ncolumns; ++k)
                groupWidth += beamlist_scaled(&set, group.columns[k].width);
            if (a.text == group.title && a.box.left >= x && a.box.right <= x + groupWidth)
                inside = true;
            for (int k = 0; k < group.ncolumns && !inside; ++k) {
                const int width = beamlist_scaled(&set, group.columns[k].width);
                inside = a.box.left >= x && a.box.right <= x + width;
                x += width;
            }
        }
        if (!inside)
            faults.push_back(where(a) + " leaves its cell");
    }
    return faults;
}

} // namespace

// "Prepared by:" names the quotation's agent; a quotation without one was
// prepared by the program's user, whose name the user information holds.
TEST_F(BeamlistPrintTest, PreparedByIsTheAgentElseTheUsersName)
{
    const std::string savedPerson = app_settings().person;
    struct Case {
        const wchar_t* agent;
        const char* person;
        const wchar_t* preparedby;
    } cases[] = {
        {L"", "Ann Example", L"Ann Example"},
        {L"Sales Engineer Pohjola", "Ann Example", L"Sales Engineer Pohjola"},
        {L"", "", L""},
    };
    for (const Case& c : cases) {
        std::wcscpy(doc_.partners[ORD_AGENT].name[0], c.agent);
        app_copy_text(app_settings().person, APP_PERSON_SIZE, c.person);
        EXPECT_EQ(beamlist_head_of(&doc_).preparedby, c.preparedby) << c.person;
    }
    app_copy_text(app_settings().person, APP_PERSON_SIZE, savedPerson.c_str());
}

TEST_F(BeamlistPrintTest, PrintoutTextsNeitherOverlapNorLeaveTheirCells)
{
    const std::wstring bin = tavtest::binPath();
    const std::string data = std::string(bin.begin(), bin.end()) + "\\data\\";
    ASSERT_EQ(qlg_init((data + "TAVQLG.DDQ").c_str(), (data + "TAVQLG.QLG").c_str()), 0);
    {
        // The sample quotation's beams with the fixture's after them.
        tavtest::ModalUiHarness quiet;
        ASSERT_EQ(ord_read(nullptr, &doc_, (data + "SAMPLE.TAV").c_str()), 0);
    }
    ASSERT_GE(collect().size(), 2u) << "the sample quotation's beams";
    beam("JEN/A-125-2400", "Office 2.14 by the stairs");
    // Both sides closed: the widest side texts ("OFF/OFF", "POIS/POIS").
    beam("JEN/A-125-2400", "Lobby", false, 0, 0);
    // Both sides at their maximum ("MAX/MAX", "MAKS/MAKS") and every value as
    // wide as its field takes.
    beam("JEN/A-125-2400", "Meeting rooms 2.14, south wing", false, 100, 100, true);
    std::strcpy(doc_.header.t1504, "Sample office project");
    std::wcscpy(doc_.partners[ORD_AGENT].name[0], L"Sales Engineer Pohjola");
    doc_.header.quotedate = {1, 12, 2026};
    const beamlist_headtype head = beamlist_head_of(&doc_);
    EXPECT_EQ(head.project, L"Sample office project");
    EXPECT_EQ(head.preparedby, L"Sales Engineer Pohjola");
    EXPECT_FALSE(head.date.empty());
    // The preview as it opens: its zoom, and the metafile played into the
    // rectangle its header bounds.
    PreviewScale preview;
    {
        tavtest::ModalUiHarness harness({304});
        dravel_view_info info{};
        harness.setOnShow([&info](HWND) { dravel_get_view_info(&info); });
        EXPECT_GE(beamlist_show(nullptr, collect()), 0);
        preview.pageWidth = info.pageWidth;
        preview.pageHeight = info.pageHeight;
        preview.zoom = info.zoom;
        const beamlist_drawing shown = beamlist_draw(collect(), beamlist_settings(), beamlist_head_of(ord_document()));
        ENHMETAHEADER header{};
        ASSERT_NE(GetEnhMetaFileHeader(shown.emf, sizeof header, &header), 0u);
        DeleteEnhMetaFile(shown.emf);
        EXPECT_EQ(info.playRect.right - info.playRect.left, header.rclBounds.right - header.rclBounds.left);
        EXPECT_EQ(info.playRect.bottom - info.playRect.top, header.rclBounds.bottom - header.rclBounds.top);
        ASSERT_GT(preview.zoom, 0.1f);
        ASSERT_LT(preview.zoom, 1.0f) << "the page is shown smaller than its units";
    }
    for (const char* language : {"ENGLISH_BR", "SUOMI"}) {
        qlg_set_language(language);
        for (int printType = 0; printType <= 2; ++printType)
            for (const bool minAirflow : {false, true})
                for (const bool caseBeams : {false, true}) {
                    SCOPED_TRACE(testing::Message() << language << " print type " << printType << " min airflow "
                                                    << minAirflow << (caseBeams ? " case beams" : " ordinary beams"));
                    std::vector<beamlist_beamtype> beams;
                    for (const beamlist_beamtype& b : collectWithCases())
                        if ((b.casebeam != 0) == caseBeams)
                            beams.push_back(b);
                    ASSERT_FALSE(beams.empty());
                    const beamlist_drawing drawing =
                        beamlist_draw(beams, {static_cast<int16_t>(printType), minAirflow ? int16_t{1} : int16_t{0}}, head);
                    ASSERT_NE(drawing.emf, nullptr);
                    beamlist_settype set{};
                    beamlist_build_set(&set, printType, caseBeams ? 2 : 1, minAirflow,
                                       !caseBeams && beamlist_two_value_room(beams), BEAMLIST_RIGHT - BEAMLIST_LEFT);
                    std::vector<std::string> faults = printoutFaults(drawing.emf, set);
                    ENHMETAHEADER header{};
                    ASSERT_NE(GetEnhMetaFileHeader(drawing.emf, sizeof header, &header), 0u);
                    PreviewScale shown = preview;
                    shown.play = {header.rclBounds.left, header.rclBounds.top, header.rclBounds.right,
                                  header.rclBounds.bottom};
                    for (const std::string& f : printoutFaults(drawing.emf, set, &shown))
                        faults.push_back("in the preview: " + f);
                    int heads = 0;
                    for (const PlacedText& t : placeTexts(drawing.emf))
                        heads += t.text == head.project || t.text == head.preparedby || t.text == head.date;
                    DeleteEnhMetaFile(drawing.emf);
                    EXPECT_EQ(heads, 3) << "the quotation's project, preparer and date after their labels";
                    std::string report;
                    for (const std::string& f : faults)
                        report += "  " + f + "\n";
                    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << report;
                }
    }
    qlg_set_language("ENGLISH_BR");
    qlg_release();
}
