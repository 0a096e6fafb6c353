// The data export: line kinds, calculation lines, the run on recording
// entries (pictures, errors, bad input), the binding of the design module,
// and end to end with the real module writing its result file.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app_settings.h"
#include "database/duv_database.h"
#include "modal_ui_harness.h"
#include "psel_test_support.h"
#include "spe_export.h"
#include "tav_test_support.h"

namespace {

// One log shared by the recorder's functions and the tests. It is returned by reference, so
// callers append to it and clear it in place; entries stand in call order, which is what the tests
// compare.
std::vector<std::string>& speCalls()
{
    static std::vector<std::string> c;
    return c;
}
// The sizes the recording calculation reports, one per call (then 0).
std::vector<int> g_speSizes;
// Index of the next entry of g_speSizes. speRecCalc and speRecDraw both advance it through
// speReport, so the sizes are used up in the order of the calls, whichever kind they are.
size_t g_speNextSize = 0;
// What speRecInit returns; a test sets it to -1 to play a target that cannot be opened.
int16_t g_speInitResult = 0;

int16_t WINAPI speRecInit(HWND, const char* target)
{
    // Logged before the result is returned, so a failing init still shows in the log.
    speCalls().push_back(std::string("init ") + target);
    return g_speInitResult;
}
int16_t WINAPI speRecCommand(const char* line)
{
    speCalls().push_back(std::string("command ") + line);
    return 0;
}
// Draws a black square at the top left so the saved part is not blank.
void speReport(HDC dc, int16_t* width, int16_t* height)
{
    // With sizes {120, 0, 300} the first call reports 120 by 60, the second 0 by 0, the third 300
    // by 150, and a fourth call runs past the end and reports 0 again.
    const int size = g_speNextSize < g_speSizes.size() ? g_speSizes[g_speNextSize++] : 0;
    RECT r = {0, 0, 10, 10};
    // Painted even when the reported size is 0, so it is the size and not the drawing that tells
    // the run whether there is a picture.
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    *width = static_cast<int16_t>(size);
    *height = static_cast<int16_t>(size / 2);
}
int16_t WINAPI speRecCalc(HDC dc, productrecordtype* p, int16_t* width, int16_t* height)
{
    const int16_t n = p->nparams;
    std::string text = std::string("calc ") + p->name + "|" + p->code + "|" + p->subcode + "|" + std::to_string(n);
    for (int i = 0; i < n; ++i)
        text += std::string("|") + p->params[i].key + "=" + p->params[i].value;
    // Gives for example "calc XYZ-1|XYZ-1||0": name, code, an empty subcode and no parameters.
    // Each parameter would follow as "|key=value".
    speCalls().push_back(text);
    speReport(dc, width, height);
    return 0;
}
int16_t WINAPI speRecDraw(HDC dc, int16_t* width, int16_t* height)
{
    speCalls().push_back("draw");
    speReport(dc, width, height);
    return 0;
}
void WINAPI speRecRelease()
{
    speCalls().push_back("release");
}
// Filled by position, so the functions must stand in the member order of spe_exports.
const spe_exports kSpeRecorder = {speRecInit, speRecCommand, speRecCalc, speRecDraw, speRecRelease};

// The whole log as one string with a line break after each entry, so a single comparison checks
// the calls, their arguments and their order.
std::string speJoined()
{
    std::string text;
    for (const std::string& l : speCalls())
        text += l + "\n";
    return text;
}

// The width and height in a BMP file's header, read from its bytes.
bool speBmpSize(const std::string& path, int* width, int* height)
{
    // The path is widened character by character, which holds for ASCII paths.
    const std::string bytes = tavtest::readFileBytes(std::wstring(path.begin(), path.end()));
    // 26 bytes reach just past the height, which starts at offset 22 and takes 4 bytes; anything
    // shorter could not be read below.
    if (bytes.size() < 26 || bytes.compare(0, 2, "BM") != 0)
        return false;
    // The height keeps its sign: a BMP stored top row first has a negative one, so callers compare
    // its absolute value.
    int32_t w = 0, h = 0;
    std::memcpy(&w, bytes.data() + 18, 4);
    std::memcpy(&h, bytes.data() + 22, 4);
    *width = w;
    *height = h;
    return true;
}

// The image paths a page refers to, in order.
std::vector<std::string> speImages(const std::string& page)
{
    std::vector<std::string> paths;
    const std::string tag = "<IMG SRC=\"";
    for (size_t at = page.find(tag); at != std::string::npos; at = page.find(tag, at + 1)) {
        // The path runs from just after the tag's opening quote up to the next quote.
        const size_t from = at + tag.size();
        paths.push_back(page.substr(from, page.find('"', from) - from));
    }
    return paths;
}

// Opens the sample database and resets the recorder for each test. The recorder's state is global
// and outlives a test, so a new global of that kind needs its reset in SetUp too.
class SpeExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        pseltest::useSampleFolders();
        const std::string data = pseltest::narrow(tavtest::binPath()) + "\\data\\";
        // A negative result means the open failed. The fatal assertion then leaves SetUp and gtest
        // skips the test body, but TearDown still runs.
        ASSERT_GE(duv_open_database((data + "TAVQPC.DDQ").c_str(), (data + "TAVQPC.DUV").c_str()), 0);
        speCalls().clear();
        g_speSizes.clear();
        g_speNextSize = 0;
        g_speInitResult = 0;
    }
    void TearDown() override { duv_close(); }
    // Runs the text on the recorder; the page's text in *page.
    int run(const std::string& text, std::string* page = nullptr)
    {
        const std::wstring source = dir_.file(L"SOURCE.TXT");
        tavtest::writeFileBytes(source, text);
        const std::wstring pagePath = dir_.file(L"page.htm");
        // Neither 0 nor -1, the two results the tests expect, so a value that was never assigned
        // cannot pass for one.
        int rc = -2;
        {
            // The inner block ends the page object's life before the page's file is read back
            // below.
            html_page p = html_create_file(pseltest::narrow(pagePath).c_str());
            rc = spe_run_source_with(nullptr, kSpeRecorder, pseltest::narrow(source).c_str(), "OUT.TXT", *p);
        }
        if (page)
            *page = tavtest::readFileBytes(pagePath);
        return rc;
    }
    tavtest::TempDir dir_;
};

} // namespace

TEST_F(SpeExport, LineKinds)
{
    struct Case {
        const char* line;
        int kind;
        int startedAfter;
    };
    const Case cases[] = {
        {"   ", SPE_LINE_BLANK, 0},
        {"FNCNMB: 331", SPE_LINE_ERROR, 0},        // before the file type
        {"FILETYPE: OTHER", SPE_LINE_ERROR, 0},    // does not start the run
        {"FILETYPE: tavExport", SPE_LINE_FILETYPE, 1},
        {"CALC: MIJ", SPE_LINE_CALC, 1},
        {"QDGRDRAW", SPE_LINE_QDGRDRAW, 1},
        {"QVLIST: 30", SPE_LINE_COMMAND, 1},
        {"no colon here", SPE_LINE_ERROR, 1},
        {"FILETYPE: TAVEXPORT: more", SPE_LINE_FILETYPE, 1},
        {"FILETYPE: X", SPE_LINE_ERROR, 1},        // an error, but the run stays started
    };
    // Carried from row to row, so the order of the rows is part of the test: the same "FILETYPE:"
    // key with a wrong type is an error both before and after the start, and only the accepted one
    // turns the flag to 1.
    int started = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(c.kind, spe_line_kind(c.line, &started)) << c.line;
        EXPECT_EQ(c.startedAfter, started) << c.line;
    }
}

TEST_F(SpeExport, CalculationLinesBecomeMemberLines)
{
    struct Case {
        const char* line;
        const char* name;
        const char* code;
        const char* plenum;
    };
    const Case cases[] = {
        {"CALC: XYZ-1", "XYZ-1", "XYZ-1", ""},                       // a bare code: "code,,,"
        {"CALC:  XYZ-2 , A=1", "XYZ-2", "XYZ-2", ""},                // code and items, both trimmed
        {"CALC: XYZ-3,PLN-4,My name,A=1", "My name", "XYZ-3", "PLN-4"},  // already a member line
        {"CALC: XYZ-5,PLN-6,,A=1", "XYZ-5 + PLN-6", "XYZ-5", "PLN-6"},
    };
    // An empty name is made up from the codes: "XYZ-5,PLN-6,," gives "XYZ-5 + PLN-6", while a bare
    // "XYZ-1" is its own name.
    for (const Case& c : cases) {
        auto m = std::make_unique<cadfamily_member>();
        ASSERT_EQ(0, spe_calc_member(nullptr, c.line, m.get())) << c.line;
        EXPECT_STREQ(c.name, m->name) << c.line;
        EXPECT_STREQ(c.code, m->code) << c.line;
        EXPECT_STREQ(c.plenum, m->plenumcode) << c.line;
    }
    // Names of up to 60 characters here, where the family export allows 30.
    auto m = std::make_unique<cadfamily_member>();
    // Exactly the longest name allowed; the same name with one more N, 61 characters, must be
    // refused below.
    const std::string name60(60, 'N');
    EXPECT_EQ(0, spe_calc_member(nullptr, ("CALC: XYZ-1,," + name60 + ",A=1").c_str(), m.get()));
    EXPECT_EQ(name60, m->name);
    // Records the messages of the two failing lines, the name that is too long and the CALC line
    // without a code, one message each.
    tavtest::ModalUiHarness harness;
    EXPECT_EQ(-1, spe_calc_member(nullptr, ("CALC: XYZ-1,," + name60 + "N,A=1").c_str(), m.get()));
    EXPECT_EQ(-1, spe_calc_member(nullptr, "CALC:   ", m.get()));
    EXPECT_EQ(2u, harness.seen().size());
}

TEST_F(SpeExport, ProductRecordOfACatalogueProduct)
{
    auto m = std::make_unique<cadfamily_member>();
    ASSERT_EQ(0, spe_calc_member(nullptr, "CALC: MIJ/S-100-300(R4)", m.get()));
    productrecordtype p;
    spe_product_of(*m, &p);
    EXPECT_STREQ("MIJ/S-100-300(R4)", p.code);
    const int16_t n = p.nparams;
    // Every pair of the member must reach the record, in the same order, so the loop can compare
    // them index by index.
    ASSERT_EQ(m->pairs.count, n);
    for (int i = 0; i < n; ++i) {
        EXPECT_STREQ(m->pairs.items[i].name, p.params[i].key);
        EXPECT_STREQ(m->pairs.items[i].value, p.params[i].value);
    }
}

// The calculation's record reads each key and value within its field, so a
// pair that fills one goes over whole; a longer one (an accessory's code of
// more than three characters, a value of twelve) is left out, not cut.
TEST_F(SpeExport, PairsWiderThanTheCalculationsRecordAreLeftOut)
{
    auto m = std::make_unique<cadfamily_member>();
    std::memset(m.get(), 0, sizeof *m);
    // "QZA" and the eleven-character value just fit. "ACC1" is one character too long as a key and
    // "123456789012" one too long as a value. "AC1" comes last to show that the pairs after a
    // dropped one still go over.
    const std::pair<const char*, const char*> given[] = {
        {"D", "125"}, {"QZA", "12345678901"}, {"ACC1", "1"}, {"W", "123456789012"}, {"AC1", "1"}};
    for (const auto& pair : given) {
        cadfamily_pair& item = m->pairs.items[m->pairs.count++];
        std::strcpy(item.name, pair.first);
        std::strcpy(item.value, pair.second);
    }
    std::strcpy(m->plenumpairs.items[0].name, "ZA");
    std::strcpy(m->plenumpairs.items[0].value, "98");
    m->plenumpairs.count = 1;
    productrecordtype p;
    // Filled with a non-zero pattern so that a count or text that spe_product_of fails to set
    // shows up, instead of passing as a zero that happened to be there.
    std::memset(&p, 0x55, sizeof p);
    spe_product_of(*m, &p);
    std::vector<std::string> read;
    // Reads are bounded by the field size, because a key or value that fills its field need not
    // have a terminating zero.
    for (int i = 0; i < p.nparams; ++i)
        read.push_back(std::string(p.params[i].key, strnlen(p.params[i].key, sizeof p.params[i].key)) + "=" +
                       std::string(p.params[i].value, strnlen(p.params[i].value, sizeof p.params[i].value)));
    // Three of the five pairs remain, closed up without gaps and in their given order.
    EXPECT_EQ((std::vector<std::string>{"D=125", "QZA=12345678901", "AC1=1"}), read);
    // The plenum's pairs go to the record's separate subparams list with its own count.
    const int16_t nsub = p.nsubparams;
    ASSERT_EQ(1, nsub);
    EXPECT_STREQ("ZA", p.subparams[0].key);
    EXPECT_STREQ("98", p.subparams[0].value);
}

TEST_F(SpeExport, RunHandsCommandsAndSavesPicturesAtTheReportedSize)
{
    g_speSizes = {120, 0, 300};   // the second calculation draws nothing
    std::string page;
    // The comment, the blank line and the FILETYPE line bring no command call; only FNCNMB is
    // handed on as a command.
    ASSERT_EQ(0, run("// a comment\nFILETYPE: TAVEXPORT\nFNCNMB: 331\n\nCALC: XYZ-1\nCALC: XYZ-2\nQDGRDRAW\n", &page));
    EXPECT_EQ("init OUT.TXT\ncommand FNCNMB: 331\ncalc XYZ-1|XYZ-1||0\ncalc XYZ-2|XYZ-2||0\ndraw\nrelease\n",
              speJoined());
    const std::vector<std::string> images = speImages(page);
    ASSERT_EQ(2u, images.size()) << page;
    // Picture numbers advance only for pictures written.
    char second[HTML_PATH_SIZE];
    // Number 1, not 2: the calculation that reported size 0 used up no number, so the drawing gets
    // the second one.
    ASSERT_EQ(0, html_bitmap_file(second, 1, 0));
    EXPECT_EQ(second, images[1]);
    // The reported width, and half of it as height, as speReport sets them.
    const int expected[2][2] = {{120, 60}, {300, 150}};
    for (int i = 0; i < 2; ++i) {
        int w = 0, h = 0;
        ASSERT_TRUE(speBmpSize(images[i], &w, &h)) << images[i];
        EXPECT_EQ(expected[i][0], w);
        EXPECT_EQ(expected[i][1], h < 0 ? -h : h);
        DeleteFileA(images[i].c_str());
    }
}

TEST_F(SpeExport, TenErrorsAnywhereStopTheRunButReleaseAndKeepThePictures)
{
    g_speSizes = {50};
    tavtest::ModalUiHarness harness;
    // Errors so far: "bad 1" comes before the file type and "FILETYPE: OTHER" is not accepted,
    // which makes two. The four "no colon" lines of the loop bring the count to six, with good
    // lines in between that do not reset it.
    std::string text = "bad 1\nFILETYPE: OTHER\nFILETYPE: TAVEXPORT\nCALC: XYZ-1\n";
    for (int i = 0; i < 4; ++i)
        text += "no colon\nQVLIST: 1\n";
    // The empty CALC is the seventh error and the three lines after it are the eighth to tenth, so
    // "QVLIST: late" must not appear in the log.
    text += "CALC:  \nno colon\nno colon\nno colon\nQVLIST: late\n";   // the tenth stops the run
    std::string page;
    // Stopping at the error limit still returns 0; the message is what tells it from a full run.
    EXPECT_EQ(0, run(text, &page));
    EXPECT_EQ("init OUT.TXT\ncalc XYZ-1|XYZ-1||0\ncommand QVLIST: 1\ncommand QVLIST: 1\ncommand QVLIST: 1\n"
              "command QVLIST: 1\nrelease\n",
              speJoined());
    ASSERT_FALSE(harness.seen().empty());
    // The last message is checked, since an empty CALC line brings up a message of its own earlier
    // in the run.
    EXPECT_EQ(L"Invalid source file!", harness.seen().back().text);
    const std::vector<std::string> images = speImages(page);
    ASSERT_EQ(1u, images.size());
    DeleteFileA(images[0].c_str());
}

TEST_F(SpeExport, BadInput)
{
    tavtest::ModalUiHarness harness;
    {
        html_page p = html_create_file(pseltest::narrow(dir_.file(L"p.htm")).c_str());
        // A missing source gives -1 and one message before the calculation is called at all, so
        // the log stays empty.
        EXPECT_EQ(-1, spe_run_source_with(nullptr, kSpeRecorder, pseltest::narrow(dir_.file(L"NONE.TXT")).c_str(),
                                          "OUT.TXT", *p));
    }
    ASSERT_EQ(1u, harness.seen().size());
    EXPECT_EQ(L"Cannot open source file", harness.seen()[0].text);
    EXPECT_TRUE(speCalls().empty());
    // A target the calculation cannot open: nothing is run nor released.
    g_speInitResult = -1;
    // No release follows a failed init, since the run never got hold of the target.
    EXPECT_EQ(-1, run("FILETYPE: TAVEXPORT\nQVLIST: 1\n"));
    EXPECT_EQ("init OUT.TXT\n", speJoined());
    // Over-long lines and binary garbage end at the error limit.
    g_speInitResult = 0;
    speCalls().clear();
    std::string garbage = "FILETYPE: TAVEXPORT\n";
    // 40 lines of 450 equal bytes, from 0x80 to 0xA7, so none holds a colon or a line break, and
    // there are far more than the ten errors needed to stop.
    for (int i = 0; i < 40; ++i)
        garbage += std::string(450, static_cast<char>(0x80 + i)) + "\n";
    EXPECT_EQ(0, run(garbage));
    EXPECT_EQ("init OUT.TXT\nrelease\n", speJoined());
    EXPECT_EQ(L"Invalid source file!", harness.seen().back().text);
}

namespace {

// Files copied into a folder made the program folder while the object lives.
class SpeProgramFolder {
public:
    // Each pair is a file name in the bin folder and the name it gets in the temporary folder, so
    // a test can put one module in another's place.
    SpeProgramFolder(std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> files)
    {
        for (const auto& f : files)
            CopyFileW((tavtest::binPath() + L"\\" + f.first).c_str(), dir_.file(f.second).c_str(), FALSE);
        // Copied before the setting is overwritten, so the destructor can put the earlier folder
        // back.
        saved_ = app_settings().programfolder;
        app_copy_text(app_settings().programfolder, APP_PROGRAM_FOLDER_SIZE, pseltest::narrow(dir_.path()).c_str());
    }
    ~SpeProgramFolder()
    {
        // Must come before dir_ is destroyed, which happens after this body: Windows does not
        // delete a DLL that is still loaded.
        spe_module_release();
        app_copy_text(app_settings().programfolder, APP_PROGRAM_FOLDER_SIZE, saved_.c_str());
    }

private:
    tavtest::TempDir dir_;
    std::string saved_;
};

} // namespace

TEST_F(SpeExport, BindingMissingAndIncompatibleModules)
{
    tavtest::ModalUiHarness harness;
    {
        // The two folders nest: "wrong" saves the path of "none" and is destroyed first, so the
        // original program folder is back at the end of the block.
        SpeProgramFolder none({});
        EXPECT_EQ(-1, spe_bind_module(nullptr));
        // A DLL is present under the expected name but is another module, so binding gets past the
        // missing-file case and fails on compatibility.
        SpeProgramFolder wrong({{L"TavApi.dll", L"tavdsg.dll"}});
        EXPECT_EQ(-1, spe_bind_module(nullptr));
        EXPECT_EQ(nullptr, spe_module_exports());
    }
    ASSERT_EQ(2u, harness.seen().size());
    EXPECT_EQ(L"Desing module not found", harness.seen()[0].text);
    EXPECT_EQ(L"Not compatible Desing module", harness.seen()[1].text);
    // Binding works after two failures in the same process, so a failed attempt must leave nothing
    // behind that blocks a later one.
    SpeProgramFolder real({{L"TavDsg.dll", L"tavdsg.dll"}});
    EXPECT_EQ(0, spe_bind_module(nullptr));
    EXPECT_NE(nullptr, spe_module_exports());
}

// The real design module writes the result file; the file is read back here
// and left in bin/tavspe-out for the host's csv check.
TEST_F(SpeExport, EndToEndWithTheDesignModule)
{
    SpeProgramFolder folder({{L"TavDsg.dll", L"tavdsg.dll"}, {L"TAVDGR_STANDIN.dll", L"TAVDGR.DLL"}});
    ASSERT_EQ(0, spe_bind_module(nullptr));
    const std::wstring outFolder = tavtest::binPath() + L"\\tavspe-out";
    // The result is not checked because the folder may be there from an earlier run.
    CreateDirectoryW(outFolder.c_str(), nullptr);
    const std::string output = pseltest::narrow(outFolder + L"\\data_export.txt");
    // Removes an earlier result, so the text found below can only come from this run.
    DeleteFileA(output.c_str());
    const std::wstring source = dir_.file(L"SOURCE.TXT");
    tavtest::writeFileBytes(source, "FILETYPE: TAVEXPORT\nFNCNMB: 331\nQVLIST: 30\nOUTPUT: QV,DPSD,DPTD\n"
                                    "CALC: MIJ/S-100-300(R4)\n");
    const std::wstring pagePath = dir_.file(L"page.htm");
    {
        html_page p = html_create_file(pseltest::narrow(pagePath).c_str());
        // Unlike run(), this passes no function table; the calls go to the module bound above.
        EXPECT_EQ(0, spe_run_source(nullptr, pseltest::narrow(source).c_str(), output.c_str(), *p));
    }
    const std::string result = tavtest::readFileBytes(outFolder + L"\\data_export.txt");
    EXPECT_NE(std::string::npos, result.find("MIJ/S-100-300(R4)")) << result;
    EXPECT_NE(std::string::npos, result.find("calculation results")) << result;
    const std::vector<std::string> images = speImages(tavtest::readFileBytes(pagePath));
    // One CALC line, hence one picture, at the size the real module reports.
    ASSERT_EQ(1u, images.size());
    int w = 0, h = 0;
    ASSERT_TRUE(speBmpSize(images[0], &w, &h));
    EXPECT_EQ(320, w);
    EXPECT_EQ(220, h < 0 ? -h : h);
    DeleteFileA(images[0].c_str());
}
