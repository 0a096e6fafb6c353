// The multiproduct diagram: the source reader's commands, limits and
// messages, the product entries from the sample catalogue, and the diagram
// drawn by the real TavDgr into the 1000 x 1000 picture of its page.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app_settings.h"
#include "database/duv_database.h"
#include "docs_multiproduct.h"
#include "mlib_host.h"
#include "modal_ui_harness.h"
#include "psel_test_support.h"
#include "tav_test_support.h"

namespace {

// Covers the diagram from its source text to the finished picture: mpd_read_source fills a
// request, mpd_add_product appends single products to it, and mpd_draw turns it into a bitmap
// shown by an HTML page. The fixture keeps one request and an open product database for each test,
// and its read helper writes text to a temporary file and returns the result together with the
// messages shown. The drawing tests also point the global program folder elsewhere, since the
// diagram library is looked up there, and put it back afterwards.
class Multiproduct : public ::testing::Test {
protected:
    void SetUp() override
    {
        pseltest::useSampleFolders();
        const std::string data = pseltest::narrow(tavtest::binPath()) + "\\data\\";
        ASSERT_GE(duv_open_database((data + "TAVQPC.DDQ").c_str(), (data + "TAVQPC.DUV").c_str()), 0);
        request_ = std::make_unique<multiproduct_diagramtype>();
        // The request must start zeroed: products are appended at the current count, and the
        // "given" flags tell whether a range was set.
        std::memset(request_.get(), 0, sizeof *request_);
    }
    void TearDown() override { duv_close(); }
    // Reads the text as a source file; the messages shown, joined by "\n".
    int read(const std::string& text, std::string* messages)
    {
        const std::wstring source = dir_.file(L"SOURCE.TXT");
        tavtest::writeFileBytes(source, text);
        // A new harness for each read means that its list holds the boxes of this read alone.
        tavtest::ModalUiHarness harness;
        const int rc = mpd_read_source(nullptr, pseltest::narrow(source).c_str(), request_.get());
        messages->clear();
        for (const tavtest::ModalSeen& seen : harness.seen())
            *messages += (messages->empty() ? "" : "\n") + pseltest::narrow(seen.text);
        return rc;
    }
    static std::string lines(const std::string& line, int n)
    {
        std::string text;
        for (int i = 0; i < n; ++i)
            text += line + "\n";
        return text;
    }
    tavtest::TempDir dir_;
    std::unique_ptr<multiproduct_diagramtype> request_;
};

// The rows separate errors that are only reported from those that stop the reading. An illegal
// line or range shows a message and the result stays 0, while too many products or too many errors
// give -1. For the error limit, five illegal lines still let the product after them in. Six
// followed by another line abort with count 0, but six at the end of the file do not, so the abort
// comes when a further line is met.
TEST_F(Multiproduct, SourceCommandsAndTheirLimits)
{
    struct Case {
        std::string text;
        int result;
        const char* messages;
        int count;
    };
    // The empty field between the commas is the product's text, which may be left out; the number
    // and the code may not, as the "Illegal product" row shows.
    const std::string product = "PRODUCT: 1,,MIK-200";
    // The range rows fix the borders: a minimum of 0 or above the maximum is refused, equal ends
    // such as 10,10 are accepted for dp, and for lpa 20,25,10 is refused because the step of 10
    // exceeds the span of 5. The last row gives its length of 6 explicitly because its bytes are
    // raw data, and it adds two lines of 450 characters to try overlong input.
    const Case cases[] = {
        {lines(product, 10), 0, "", 10},
        {lines(product, 11) + "HEADER: never\n", -1, "Too many products, maximum is 10", 10},
        {"LPARANGE: 20,60,10\nQVRANGE: 50,100\nDPRANGE: 10,10\n", 0, "", 0},
        {"LPARANGE: 20,25,10\n", 0, "Illegal lpa range definition!\n(min,max,step)", 0},
        {"LPARANGE: 0,60,10\nLPARANGE: 60,20,10\n", 0,
         "Illegal lpa range definition!\n(min,max,step)\nIllegal lpa range definition!\n(min,max,step)", 0},
        {"QVRANGE: 0,100\nqvrange: 100,50\n", 0,
         "Illegal qv range definition!\n(min,max)\nIllegal qv range definition!\n(min,max)", 0},
        {"DPRANGE: 5\n", 0, "Illegal dp range definition!\n(min,max)", 0},
        {"PRODUCT: x,,MIK-200\nPRODUCT: 1,label,\n" + product + "\n", 0,
         "Illegal product:  x,,MIK-200\nIllegal product:  1,label,", 1},
        {lines("SIZE: 1", 5) + product + "\n", 0, "Illegal command: SIZE: 1\nIllegal command: SIZE: 1\n"
                                                  "Illegal command: SIZE: 1\nIllegal command: SIZE: 1\n"
                                                  "Illegal command: SIZE: 1", 1},
        {lines("HEADER", 6) + product + "\n" + product + "\n", -1,
         "Illegal command: HEADER\nIllegal command: HEADER\nIllegal command: HEADER\nIllegal command: HEADER\n"
         "Illegal command: HEADER\nIllegal command: HEADER\nToo many errors, calculation aborted!", 0},
        {lines("HEADER:", 6), 0,
         "Illegal command: HEADER:\nIllegal command: HEADER:\nIllegal command: HEADER:\nIllegal command: HEADER:\n"
         "Illegal command: HEADER:\nIllegal command: HEADER:", 0},
        {std::string("\x01\xff\xfe:\x80\n", 6) + lines(std::string(450, 'Q'), 2), 0, nullptr, 0},
    };
    for (const Case& c : cases) {
        // Without this reset, products and ranges from the previous row would carry over and spoil
        // the count.
        std::memset(request_.get(), 0, sizeof *request_);
        std::string messages;
        EXPECT_EQ(read(c.text, &messages), c.result) << c.text;
        // A null here means that the row is about surviving the input: the result and count are
        // checked, the wording of the messages is not.
        if (c.messages) {
            EXPECT_EQ(messages, c.messages) << c.text;
        }
        EXPECT_EQ(static_cast<int>(request_->count), c.count) << c.text;
    }
    std::memset(request_.get(), 0, sizeof *request_);
    std::string messages;
    ASSERT_EQ(read("HEADER: A title of more than thirty characters\nLPARANGE: 20,60,10\nQVRANGE: 50,100\n"
                   "DPRANGE: 10,200\n",
                   &messages),
              0);
    // The title is cut to 30 characters, and the blank after the colon is one of them. Giving the
    // length makes the comparison cover the whole usable field.
    EXPECT_EQ(std::string(request_->title, MPD_TITLE_SIZE - 1), " A title of more than thirty c");
    EXPECT_EQ(static_cast<double>(request_->lpamin), 20);
    EXPECT_EQ(static_cast<double>(request_->lpamax), 60);
    EXPECT_EQ(static_cast<double>(request_->lpastep), 10);
    EXPECT_EQ(static_cast<int>(request_->airflowgiven), 1);
    EXPECT_EQ(static_cast<double>(request_->qvmin), 50);
    EXPECT_EQ(static_cast<int>(request_->pressuregiven), 1);
    EXPECT_EQ(static_cast<double>(request_->dpmax), 200);
    // Cleared again so that the zeros checked below come from the refused range and not from the
    // values read above.
    std::memset(request_.get(), 0, sizeof *request_);
    EXPECT_EQ(read("HEADER: short   \nQVRANGE: 0,100\n", &messages), 0);
    EXPECT_STREQ(request_->title, " short") << "trailing blanks go";
    EXPECT_EQ(static_cast<int>(request_->airflowgiven), 0) << "a refused range stays unset";
    EXPECT_EQ(static_cast<double>(request_->qvmax), 0);

    tavtest::ModalUiHarness harness;
    EXPECT_EQ(mpd_read_source(nullptr, pseltest::narrow(dir_.file(L"MISSING.TXT")).c_str(), request_.get()), -1);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].text, L"Cannot open source file");
}

TEST_F(Multiproduct, ProductEntriesTakeTheirPairsFromTheCatalogue)
{
    tavtest::ModalUiHarness harness;
    ASSERT_EQ(mpd_add_product("3,Beam,JEN/A-125-2400,FD=Y", request_.get()), 0);
    const multiproduct_entrytype& e = request_->products[0];
    // Copied to a local first because EXPECT_EQ takes its arguments by reference; the casts on
    // other members serve the same end by making temporaries.
    const int16_t number = e.number;
    EXPECT_EQ(number, 3);
    EXPECT_STREQ(e.text, "Beam");
    EXPECT_STREQ(e.code, "JEN/A-125-2400");
    // The code's parts A, 125 and 2400 come back as S, D and L, and the FD=Y given in the fourth
    // field takes its place behind them. TC and AQ were not in the input at all and are filled in.
    EXPECT_EQ(std::string(e.params), "S=A|D=125|L=2400|FD=Y|TC=C|AQ=N");
    ASSERT_EQ(mpd_add_product("4,,NOPE-1", request_.get()), 0) << "a product missing from the catalogue";
    EXPECT_STREQ(request_->products[1].params, "");
    EXPECT_EQ(static_cast<int>(request_->count), 2);

    // In turn: no number, no code field, an empty code, a text of 21 characters, a code of 22, a
    // number too large for 16 bits, and an empty string. The accepted entry below has exactly 20
    // and 21 characters, which marks the longest text and code allowed.
    const char* refused[] = {
        "x,Beam,JEN",  "3,Beam",    "3,Beam,",  "3,a text of 21 chars...,JEN",
        "3,,a code of 22 character", "70000,,JEN", "",
    };
    for (const char* value : refused)
        EXPECT_EQ(mpd_add_product(value, request_.get()), -1) << value;
    EXPECT_EQ(mpd_add_product("3,a text of 20 chars..,a code of 21 characte", request_.get()), 0);
    // Two entries before the refused ones and one after make three, so a refusal leaves the count
    // alone.
    EXPECT_EQ(static_cast<int>(request_->count), 3);
}

// The width and height in a BMP file's header, and whether its pixels are
// mostly white with some drawn.
bool mpdBmp(const std::string& path, int* width, int* height, bool* drawn)
{
    const std::string bytes = tavtest::readFileBytes(std::wstring(path.begin(), path.end()));
    // 54 bytes are the 14-byte file header and the 40-byte info header, so the reads at offsets
    // 10, 18 and 22 stay inside the data.
    if (bytes.size() < 54 || bytes.compare(0, 2, "BM") != 0)
        return false;
    int32_t w = 0, h = 0, offset = 0;
    // In a BMP file the offset of the pixel data is stored at byte 10, the width at 18 and the
    // height at 22. Copying avoids reading integers through a misaligned pointer.
    std::memcpy(&offset, bytes.data() + 10, 4);
    std::memcpy(&w, bytes.data() + 18, 4);
    std::memcpy(&h, bytes.data() + 22, 4);
    *width = w;
    *height = h;
    size_t white = 0;
    // The count is by byte, not by pixel. Comparing with the char '\xff' matters: where char is
    // signed, the byte is -1 and would never equal the number 255.
    for (size_t i = static_cast<size_t>(offset); i < bytes.size(); ++i)
        white += bytes[i] == '\xff';
    // With 100 data bytes, 51 to 99 white ones count as drawn; 100 would be a blank picture and 50
    // or fewer a mostly filled one.
    const size_t all = bytes.size() - static_cast<size_t>(offset);
    *drawn = white < all && white > all / 2;
    return true;
}

TEST_F(Multiproduct, TheRealDiagramIsDrawnIntoThePicture)
{
    std::string messages;
    ASSERT_EQ(read("HEADER: Comparison\nPRODUCT: 2,,MIK-200\nPRODUCT: 12,Q,QUO-125\nLPARANGE: 20,60,10\n",
                   &messages),
              0)
        << messages;
    char shown[HTML_PATH_SIZE] = "";
    const std::string saved = app_settings().programfolder;
    app_copy_text(app_settings().programfolder, APP_PROGRAM_FOLDER_SIZE, pseltest::narrow(tavtest::binPath()).c_str());
    tavtest::ModalUiHarness harness;
    const int result = mpd_draw(nullptr, request_.get(), shown);
    // The folder is restored before the first assertion after the drawing, because a failing
    // ASSERT leaves the test at once and would pass the changed folder on to later tests.
    app_copy_text(app_settings().programfolder, APP_PROGRAM_FOLDER_SIZE, saved.c_str());
    // The messages are gathered into one string so that a failure prints what the drawing
    // reported.
    std::string boxes;
    for (const tavtest::ModalSeen& seen : harness.seen())
        boxes += pseltest::narrow(seen.text) + "\n";
    ASSERT_EQ(result, 0) << boxes;
    EXPECT_EQ(boxes, "");
    const std::string page = tavtest::readFileBytes(std::wstring(shown, shown + std::strlen(shown)));
    const std::string tag = "<IMG SRC=\"";
    const size_t at = page.find(tag);
    ASSERT_NE(at, std::string::npos) << page;
    // The path runs from behind the tag to the next quote. The tag is 10 characters long, so if it
    // is found at 100 and the quote at 150, the path starts at 110 and has 40 characters.
    const std::string picture = page.substr(at + tag.size(), page.find('"', at + tag.size()) - at - tag.size());
    int width = 0, height = 0;
    bool drawn = false;
    ASSERT_TRUE(mpdBmp(picture, &width, &height, &drawn)) << picture;
    EXPECT_EQ(width, 1000);
    EXPECT_EQ(height, 1000);
    EXPECT_TRUE(drawn);
    // Left for the host-side Pillow check.
    const std::wstring out = tavtest::binPath() + L"\\multiproduct-out";
    // The result is ignored on purpose of no consequence: the folder may exist from an earlier
    // run, and the copy below overwrites an old picture and reports a failure.
    CreateDirectoryW(out.c_str(), nullptr);
    EXPECT_TRUE(CopyFileW(std::wstring(picture.begin(), picture.end()).c_str(), (out + L"\\diagram.bmp").c_str(), FALSE));
}

TEST_F(Multiproduct, ALibraryWithoutTheEntryIsRefused)
{
    tavtest::TempDir folder;
    // A real library under the expected name loads properly but lacks the diagram's entry, which
    // separates the result -2 from the -1 for a library that cannot be loaded.
    CopyFileW((tavtest::binPath() + L"\\TavApi.dll").c_str(), folder.file(L"TavDgr.dll").c_str(), FALSE);
    const std::string saved = app_settings().programfolder;
    // Libraries already loaded by an earlier test are let go first; otherwise the diagram library
    // could still be in use from the former folder.
    mlib_free_all();
    app_copy_text(app_settings().programfolder, APP_PROGRAM_FOLDER_SIZE, pseltest::narrow(folder.path()).c_str());
    {
        tavtest::ModalUiHarness harness;
        EXPECT_EQ(mpd_call_diagram(nullptr, request_.get()), -2);
        ASSERT_EQ(harness.seen().size(), 1u);
        EXPECT_EQ(harness.seen()[0].text, L"Cannot find methodfunction!");
    }
    // Windows does not delete a DLL that is still loaded, so it has to be freed before the file
    // can go.
    mlib_free_all();
    DeleteFileW(folder.file(L"TavDgr.dll").c_str());
    {
        tavtest::ModalUiHarness harness;
        EXPECT_EQ(mpd_call_diagram(nullptr, request_.get()), -1) << "no library";
    }
    app_copy_text(app_settings().programfolder, APP_PROGRAM_FOLDER_SIZE, saved.c_str());
}

} // namespace
