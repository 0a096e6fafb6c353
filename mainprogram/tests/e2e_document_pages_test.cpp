// The pages the program assembles itself, shown in the web window as a user
// gets them on the sample data: the technical document of the product view's
// product (File > "Build document...") and the multiproduct diagram of the
// order list's Export pop-up.
#include "e2e_web_page.h"

#include <algorithm>
#include <string>
#include <vector>

#include "e2e_shown_texts.h"
#include "tav_test_support.h"

namespace {

// File > "Build document..." of the main window, its dialog's item list.
const int kBuildDocument = 117;
const int kDocumentItemsId = 250;
// The export pop-up's "Tav multiproduct diagram...", counted from its top.
const int kMultiproductItem = 4;
// Where the program writes its pages: the temporary folder it shares with
// the test.
std::wstring tempFile(const wchar_t* name)
{
    wchar_t folder[MAX_PATH] = L"";
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + name;
}

size_t occurrences(const std::string& text, const char* part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// The box around a picture's pixels that are not near white (x0 < 0 when
// there are none); the page's scroll bars are left out.
struct Box {
    int x0 = -1, y0 = -1, x1 = -1, y1 = -1;
    int width() const { return x1 - x0 + 1; }
    int height() const { return y1 - y0 + 1; }
};

Box inkBox(const tavtest::Image& image, int width, int height)
{
    Box box;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t p = image.at(x, y);
            if ((p & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && ((p >> 16) & 0xFF) > 200)
                continue;
            box.x0 = box.x0 < 0 ? x : std::min(box.x0, x);
            box.y0 = box.y0 < 0 ? y : std::min(box.y0, y);
            box.x1 = std::max(box.x1, x);
            box.y1 = std::max(box.y1, y);
        }
    return box;
}

class DocumentPagesTest : public e2e::WebPageTest {
protected:
    // The items of the document dialog's list clicked on (each click turns
    // its item on), by their texts.
    void chooseItems(HWND dialog, std::initializer_list<const wchar_t*> items)
    {
        HWND list = GetDlgItem(dialog, kDocumentItemsId);
        ASSERT_NE(list, nullptr) << "the dialog's list of items";
        for (const wchar_t* item : items) {
            const LRESULT index = SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                               reinterpret_cast<LPARAM>(item));
            ASSERT_GE(index, 0) << progrun::narrow(item) << " is not listed";
            RECT r{};
            SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
            click(list, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
            ASSERT_TRUE(progrun::waitFor([&] { return SendMessageW(list, LB_GETSEL, index, 0) > 0; }, e2e::kStepWait))
                << progrun::narrow(item) << " is not chosen";
        }
    }

    // File > "Build document..." on JEN found in the search (its product
    // view saved as the step), the items chosen in the document dialog (its
    // picture saved as the items' step) and OK: the page shown. The
    // dialog's title.
    std::wstring buildDocument(const wchar_t* step, std::initializer_list<const wchar_t*> items,
                               const wchar_t* itemsStep)
    {
        std::wstring title;
        showSearchView();
        findProduct(L"jen");
        expectProductView(step, L"JEN/A-100-1200", 3);
        PostMessageW(main_, WM_COMMAND, kBuildDocument, 0);
        HWND dialog = program_->waitForWindow(L"#32770", e2e::kStepWait);
        EXPECT_NE(dialog, nullptr) << "the document dialog";
        if (!dialog)
            return title;
        progrun::waitIdle(dialog);
        title = progrun::windowText(dialog);
        chooseItems(dialog, items);
        shoot(dialog, itemsStep);
        PostMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
        EXPECT_TRUE(progrun::waitFor([&] { return !IsWindow(dialog); }, e2e::kStepWait)) << "OK closes the dialog";
        expectPageShown();
        return title;
    }

    // The web window shown with a page and no message in the way.
    void expectPageShown()
    {
        ASSERT_TRUE(progrun::waitFor([&] { return webWindow() && IsWindowVisible(webWindow()); }, e2e::kStepWait))
            << "the web window";
        progrun::waitIdle(main_);
        HWND box = program_->waitForWindow(L"#32770", 500);
        EXPECT_EQ(box, nullptr) << "a message: " << progrun::narrow(box ? progrun::staticTexts(box) : L"");
    }
};

// JEN's document of its product page and its sound power table: the page's
// text first, then the method's picture after a page break.
TEST_F(DocumentPagesTest, TheTechnicalDocumentShowsThePageAndTheMethodPicture)
{
    DeleteFileW(tempFile(L"Tav_product_data_sheet.html").c_str());
    ASSERT_NO_FATAL_FAILURE(startProgram());
    EXPECT_EQ(buildDocument(L"70_document_product", {L"Product", L"Sound power table"}, L"71_document_items"),
              L"Tav - Build Document");
    ASSERT_FALSE(HasFailure());

    // The document holds the product page and, after a page break, the
    // method's section.
    const std::string document = tavtest::readFileBytes(tempFile(L"Tav_product_data_sheet.html"));
    EXPECT_EQ(occurrences(document, "page-break-after"), 1u) << document;
    EXPECT_EQ(occurrences(document, "<IMG SRC="), 1u) << "the method's picture: " << document;

    // The whole document fits the window: the product page at the top, the
    // method's table below it.
    const tavtest::Image shown = shootPage(L"72_document");
    ASSERT_FALSE(shown.empty());
    EXPECT_GT(inkShare(shown), 0.02) << "the document is drawn";
    const Box lower = inkBox(shown, shown.width - GetSystemMetrics(SM_CXVSCROLL), shown.height);
    EXPECT_GT(lower.y1, shown.height / 2) << "the method's picture below the page";
    EXPECT_EQ(compareWithGolden(shown, L"mainprogram/tests/data/e2e_document_page.png"), "");
    // The text is the product page's; the method's table is a picture.
    const std::wstring text = copiedPage();
    for (const wchar_t* expected : {L"JEN active chilled beam", L"Two-way active chilled beam", L"Technical data",
                                    L"1200, 1500, ..., 3600"})
        EXPECT_NE(text.find(expected), std::wstring::npos) << progrun::narrow(expected) << " in "
                                                           << progrun::narrow(text);
    closeProgram();
}

// In Finnish the document of the same items holds no English text of a
// numbered text: its cells are held to the language database.
TEST_F(DocumentPagesTest, TheFinnishDocumentHasNoEnglishText)
{
    const e2e::ShownTexts shown(out_ + L"\\finnish_document_texts.txt");
    ASSERT_NO_FATAL_FAILURE(startInFinnish(L"73_finnish_document_profile"));
    shown.clear();
    buildDocument(L"74_finnish_document_product", {L"Tuote", L"\u00c4\u00e4nitehotaulukko"},
                  L"75_finnish_document_items");
    ASSERT_FALSE(HasFailure());
    shootPage(L"76_finnish_document");
    std::vector<std::string> lines = shown.lines();
    // The sound power table's texts as its page handed them to drawing.
    EXPECT_GT(e2e::shownOfKind(lines, "drawn"), 20) << "the sound power table's texts";
    const std::vector<std::string> cells = e2e::webPageCells(copiedPage());
    EXPECT_GT(cells.size(), 5u) << "the document's text";
    lines.insert(lines.end(), cells.begin(), cells.end());
    EXPECT_EQ(e2e::englishTextsShown(lines), "");
    closeProgram();
}

// A diagram of two products: TavDgr's 1000 x 1000 picture on the page at the
// width the page gives it, 600 pixels, and as high as it is wide.
TEST_F(DocumentPagesTest, TheMultiproductDiagramShowsItsPictureInProportion)
{
    ASSERT_NO_FATAL_FAILURE(addSetting("ExportMode=1"));
    const std::wstring source = copy_.file(L"DIAGRAM.TXT");
    ASSERT_TRUE(tavtest::writeFileBytes(source, "HEADER: Comparison\nPRODUCT: 2,,MIK-200\nPRODUCT: 12,Q,QUO-125\n"
                                                "LPARANGE: 20,60,10\n"));
    DeleteFileW(tempFile(L"Tav_Method.html").c_str());
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NE(showOrderList(), nullptr) << "the order list window";
    ASSERT_NO_FATAL_FAILURE(chooseExport(kMultiproductItem, L"80_export_popup"));
    ASSERT_NO_FATAL_FAILURE(answerFileDialog(source, L"81_diagram_source"));
    ASSERT_NO_FATAL_FAILURE(expectPageShown());
    const std::string page = tavtest::readFileBytes(tempFile(L"Tav_Method.html"));
    ASSERT_NE(page.find("width=\"600px\""), std::string::npos) << page;

    const tavtest::Image shown = shootPage(L"82_diagram_page");
    ASSERT_FALSE(shown.empty());
    EXPECT_GT(inkShare(shown), 0.01) << "the diagram's axes, curves and texts";
    // The picture file's drawing, scaled to the page's 600 pixels, against
    // the drawing the web window shows.
    // (GDI+ reads the BMP file as it reads PNG files.)
    const tavtest::Image file = tavtest::loadPng(tempFile(L"Tav_Method_0_0.bmp"));
    ASSERT_EQ(file.width, 1000);
    ASSERT_EQ(file.height, 1000);
    const Box drawn = inkBox(file, file.width, file.height);
    const Box seen = inkBox(shown, shown.width - GetSystemMetrics(SM_CXVSCROLL),
                            shown.height - GetSystemMetrics(SM_CYHSCROLL));
    ASSERT_GE(seen.x0, 0) << "nothing drawn";
    EXPECT_NEAR(seen.width(), drawn.width() * 0.6, 4.0);
    EXPECT_NEAR(seen.height(), drawn.height() * 0.6, 4.0) << "the picture's height follows its width";
    // The page holds the picture alone: there is no text to copy.
    EXPECT_EQ(compareWithGolden(shown, L"mainprogram/tests/data/e2e_multiproduct_page.png"), "");
    closeProgram();
}

} // namespace
