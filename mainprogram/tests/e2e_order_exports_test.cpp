// The order list's export pop-up driven from outside as a user drives it:
// with the export commands switched on in TAV.INI, "Tav data export..." and
// "Tav multiproduct diagram..." of the "Export" button each read a command
// file chosen in their file dialogs and end with their page in the web
// window: the data export's result file written, the diagram drawn.
#include "e2e_fixture.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "tav_test_support.h"

namespace {

// The web window.
const int kWebWindowId = 399;
// Items of the export pop-up, counted from its top: the MagiCAD and CADS
// family files, then the data export and the multiproduct diagram.
const int kDataExportItem = 3;
const int kMultiproductItem = 4;

// The width, height and share of non-white pixels of a BMP file written by
// the program (bottom-up or top-down, 24 or 32 bits).
struct BmpFacts {
    int width = 0, height = 0;
    double drawn = 0;
};

bool readBmp(const std::wstring& path, BmpFacts* facts)
{
    const std::string bytes = tavtest::readFileBytes(path);
    if (bytes.size() < 54 || bytes.compare(0, 2, "BM") != 0)
        return false;
    int32_t offset = 0, width = 0, height = 0;
    uint16_t bits = 0;
    std::memcpy(&offset, bytes.data() + 10, 4);
    std::memcpy(&width, bytes.data() + 18, 4);
    std::memcpy(&height, bytes.data() + 22, 4);
    std::memcpy(&bits, bytes.data() + 28, 2);
    height = height < 0 ? -height : height;
    if ((bits != 24 && bits != 32) || width <= 0 || height <= 0)
        return false;
    const size_t stride = (static_cast<size_t>(width) * (bits / 8) + 3) & ~size_t(3);
    if (bytes.size() < static_cast<size_t>(offset) + stride * height)
        return false;
    size_t coloured = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned char* p =
                reinterpret_cast<const unsigned char*>(bytes.data()) + offset + stride * y + x * (bits / 8);
            coloured += p[0] < 250 || p[1] < 250 || p[2] < 250 ? 1 : 0;
        }
    facts->width = width;
    facts->height = height;
    facts->drawn = static_cast<double>(coloured) / (static_cast<double>(width) * height);
    return true;
}

// The program's page and picture files lie in the temporary folder the test
// shares with it.
std::wstring tempFile(const wchar_t* name)
{
    wchar_t folder[MAX_PATH] = L"";
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + name;
}

// The picture the page shows (its first image), or empty.
std::wstring pagePicture(const std::string& page)
{
    const std::string tag = "<IMG SRC=\"";
    const size_t at = page.find(tag);
    if (at == std::string::npos)
        return L"";
    const size_t from = at + tag.size();
    const std::string path = page.substr(from, page.find('"', from) - from);
    return std::wstring(path.begin(), path.end());
}

class OrderExportsTest : public e2e::E2eTest {
protected:
    // The program started with the export commands on and the empty
    // quotation's order list shown; the page files of an earlier run gone.
    void startOnTheOrderList()
    {
        ASSERT_NO_FATAL_FAILURE(addSetting("ExportMode=1"));
        DeleteFileW(tempFile(L"Tav_Method.html").c_str());
        ASSERT_NO_FATAL_FAILURE(startProgram());
        ASSERT_NE(showOrderList(), nullptr) << "the order list window";
    }
    // After the command: no message, the order list closed, the web window
    // shown with the page; the page's picture read.
    void expectPageWithPicture(const wchar_t* step, BmpFacts* picture)
    {
        HWND web = progrun::waitForChild(main_, kWebWindowId, e2e::kStepWait);
        progrun::waitIdle(main_);
        HWND box = program_->waitForWindow(L"#32770", 500);
        EXPECT_EQ(box, nullptr) << "a message: " << progrun::narrow(box ? progrun::staticTexts(box) : L"");
        shoot(main_, step);
        ASSERT_NE(web, nullptr) << "the web window";
        EXPECT_TRUE(IsWindowVisible(web));
        EXPECT_EQ(FindWindowExW(main_, nullptr, L"QLISTWND", nullptr), nullptr) << "the order list gave way";
        const std::string page = tavtest::readFileBytes(tempFile(L"Tav_Method.html"));
        const std::wstring file = pagePicture(page);
        ASSERT_FALSE(file.empty()) << "no picture on the page: " << page;
        ASSERT_TRUE(readBmp(file, picture)) << progrun::narrow(file);
        CopyFileW(file.c_str(), (out_ + L"\\" + step + L".bmp").c_str(), FALSE);
    }
};

// The data export with a command file of one calculation: the design module
// writes the result file chosen in the save dialog, and its picture of the
// calculation is on the page.
TEST_F(OrderExportsTest, TheDataExportWritesItsResultFileAndShowsThePicture)
{
    ASSERT_NO_FATAL_FAILURE(startOnTheOrderList());
    const std::wstring source = copy_.file(L"EXPORT.TXT");
    ASSERT_TRUE(tavtest::writeFileBytes(source, "FILETYPE: TAVEXPORT\nFNCNMB: 331\nQVLIST: 30\n"
                                                "OUTPUT: QV,DPSD,DPTD\nCALC: MIJ/S-100-300(R4)\n"));
    const std::wstring result = copy_.file(L"RESULT.TXT");
    ASSERT_NO_FATAL_FAILURE(chooseExport(kDataExportItem, L"60_export_popup"));
    ASSERT_NO_FATAL_FAILURE(answerFileDialog(source, L"61_export_source"));
    ASSERT_NO_FATAL_FAILURE(answerFileDialog(result, L"62_export_output"));
    BmpFacts picture;
    ASSERT_NO_FATAL_FAILURE(expectPageWithPicture(L"63_export_page", &picture));
    EXPECT_GT(picture.width, 50);
    EXPECT_GT(picture.height, 50);
    // The design module's picture of this calculation is its value texts only.
    EXPECT_GT(picture.drawn, 0.0001) << "the calculation drew its picture";
    const std::string written = tavtest::readFileBytes(result);
    EXPECT_NE(written.find("MIJ/S-100-300(R4)"), std::string::npos) << written;
    EXPECT_NE(written.find("calculation results"), std::string::npos) << written;
    closeProgram();
}

// The multiproduct diagram of two products: TavDgr draws it on the page.
TEST_F(OrderExportsTest, TheMultiproductDiagramIsDrawnOnThePage)
{
    ASSERT_NO_FATAL_FAILURE(startOnTheOrderList());
    const std::wstring source = copy_.file(L"DIAGRAM.TXT");
    ASSERT_TRUE(tavtest::writeFileBytes(source, "HEADER: Comparison\nPRODUCT: 2,,MIK-200\nPRODUCT: 12,Q,QUO-125\n"
                                                "LPARANGE: 20,60,10\n"));
    ASSERT_NO_FATAL_FAILURE(chooseExport(kMultiproductItem, L"60_export_popup"));
    ASSERT_NO_FATAL_FAILURE(answerFileDialog(source, L"64_diagram_source"));
    BmpFacts picture;
    ASSERT_NO_FATAL_FAILURE(expectPageWithPicture(L"65_diagram_page", &picture));
    EXPECT_EQ(picture.width, 1000);
    EXPECT_EQ(picture.height, 1000);
    EXPECT_GT(picture.drawn, 0.01) << "the diagram's axes, curves and texts";
    EXPECT_LT(picture.drawn, 0.5);
    closeProgram();
}

} // namespace
