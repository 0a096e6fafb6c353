// Printing from the preview: the range the print dialog chose, the page
// scale, the failures and their codes, through a stand-in printer that
// records into a metafile; and one print through the platform's PostScript
// driver into a file.
#include "drawing/preview/dravel.h"

#include "dravel_test_doc.h"
#include "dravel_test_preview.h"
#include "tav_test_support.h"

#include <gtest/gtest.h>

#include <winspool.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

using dravtest::runPreview;

// A4 in tenths of a millimetre, the same 210 x 297 mm that the true-size test works with.
const RECT kA4Page{0, 0, 2100, 2970};

// A printer that records into a metafile: every page begins with a comment "P".
struct StandInPrinter {
    enum Fail { NONE, CREATE, START_DOC, START_PAGE };
    static Fail fail;
    static int pages;
    static int docs;
    static std::wstring docName;
    static std::wstring device;
    static short orientation;
    // The size of the recording device in pixels and in millimetres, noted when it is made. Their
    // ratio gives the expected page scale in the true-size test.
    static SIZE printablePx, printableMm;
    // The last finished recording, owned by this struct. It is null until deleteDC has closed a
    // device context.
    static HENHMETAFILE printed;

    static HDC createDC(const wchar_t*, const wchar_t* dev, const wchar_t*, const DEVMODEW* settings)
    {
        device = dev;
        // dmOrientation counts only when dmFields names it. 0 therefore means that no orientation
        // was passed.
        orientation = settings && (settings->dmFields & DM_ORIENTATION) ? settings->dmOrientation : 0;
        if (fail == CREATE)
            return nullptr;
        // Without a reference device the metafile takes the display's measures, so the values
        // below differ between machines and the tests compute with them instead of fixed numbers.
        HDC dc = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
        printablePx = {GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES)};
        printableMm = {GetDeviceCaps(dc, HORZSIZE), GetDeviceCaps(dc, VERTSIZE)};
        return dc;
    }
    static int startDoc(HDC, const wchar_t* name)
    {
        // Noted before the failure check, so the name is known even when the document does not
        // start. `docs` counts only documents that did.
        docName = name;
        if (fail == START_DOC)
            return 0;
        ++docs;
        return 1;
    }
    static int startPage(HDC dc)
    {
        if (fail == START_PAGE)
            return 0;
        ++pages;
        // Marks the start of a page in the recording. textsBetween and viewportExtentsBetween
        // later split the metafile at this comment.
        const char marker = 'P';
        GdiComment(dc, 1, reinterpret_cast<const BYTE*>(&marker));
        return 1;
    }
    static int endPage(HDC) { return 1; }
    static int endDoc(HDC) { return 1; }
    static void deleteDC(HDC dc)
    {
        // Closing the metafile ends the device context and yields the recording in one step. An
        // earlier recording is released first, so after two prints only the second remains.
        if (printed)
            DeleteEnhMetaFile(printed);
        printed = CloseEnhMetaFile(dc);
    }
    // Tests that print in a loop call this before each round, otherwise the counts would add up.
    // It also sets fail to NONE, so a failure has to be chosen after it.
    static void reset()
    {
        fail = NONE;
        pages = docs = 0;
        docName.clear();
        device.clear();
        orientation = 0;
        if (printed)
            DeleteEnhMetaFile(printed);
        printed = nullptr;
    }
};
StandInPrinter::Fail StandInPrinter::fail;
int StandInPrinter::pages;
int StandInPrinter::docs;
std::wstring StandInPrinter::docName;
std::wstring StandInPrinter::device;
short StandInPrinter::orientation;
SIZE StandInPrinter::printablePx, StandInPrinter::printableMm;
HENHMETAFILE StandInPrinter::printed;

// A DEVNAMES block naming a printer, as the print dialog hands it back.
HGLOBAL devNames(const std::wstring& driver, const std::wstring& device, const std::wstring& output)
{
    const size_t chars = sizeof(DEVNAMES) / sizeof(wchar_t) + driver.size() + device.size() + output.size() + 3;
    // The zeroed memory supplies the terminators, as only the characters themselves are copied
    // below.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, chars * sizeof(wchar_t));
    auto* names = static_cast<DEVNAMES*>(GlobalLock(h));
    auto* text = reinterpret_cast<wchar_t*>(names);
    WORD at = sizeof(DEVNAMES) / sizeof(wchar_t);
    // Writes each offset and its name together. Offsets count in characters from the start of the
    // block: 4 for the driver, 4 + 9 = 13 for the device and 13 + 17 = 30 for the output.
    for (auto [field, value] : {std::pair{&names->wDriverOffset, &driver}, std::pair{&names->wDeviceOffset, &device},
                                std::pair{&names->wOutputOffset, &output}}) {
        *field = at;
        value->copy(text + at, value->size());
        at = static_cast<WORD>(at + value->size() + 1);
    }
    GlobalUnlock(h);
    return h;
}

HGLOBAL portraitSettings()
{
    // Portrait whatever the test asks of the preview. A landscape print therefore shows that the
    // preview changed the orientation itself.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODEW));
    auto* dm = static_cast<DEVMODEW*>(GlobalLock(h));
    dm->dmSize = sizeof(DEVMODEW);
    dm->dmFields = DM_ORIENTATION;
    dm->dmOrientation = DMORIENT_PORTRAIT;
    GlobalUnlock(h);
    return h;
}

// Answers the print dialog in place of the user.
struct DialogAnswer {
    static int result; // 1 chosen, 0 cancelled, -1 failed
    static DWORD flags;
    static WORD from, to;
    static std::wstring device, output;
    static WORD shownMin, shownMax;
    // Stands in for the system's print dialog. It notes the page limits offered, then fills in the
    // fields a user would have set.
    static int answer(PRINTDLGW* pd)
    {
        shownMin = pd->nMinPage;
        shownMax = pd->nMaxPage;
        // Cancelled and failed dialogs leave the structure as it came, without printer names or
        // settings.
        if (result != 1)
            return result;
        pd->Flags = flags;
        pd->nFromPage = from;
        pd->nToPage = to;
        // New memory blocks for every answer, handed over through the structure. This code keeps
        // no handle to them.
        pd->hDevNames = devNames(L"winspool", device, output);
        pd->hDevMode = portraitSettings();
        return 1;
    }
    static void reset()
    {
        result = 1;
        // No flags means all pages; PD_PAGENUMS and PD_SELECTION narrow the choice.
        flags = 0;
        from = to = 0;
        device = L"Stand-in printer";
        output = L"FILE:";
        shownMin = shownMax = 0;
    }
};
int DialogAnswer::result;
DWORD DialogAnswer::flags;
WORD DialogAnswer::from, DialogAnswer::to;
std::wstring DialogAnswer::device, DialogAnswer::output;
WORD DialogAnswer::shownMin, DialogAnswer::shownMax;

class DravelPrint : public ::testing::Test {
protected:
    void SetUp() override
    {
        StandInPrinter::reset();
        DialogAnswer::reset();
        const dravel_printer_fncs fncs = {StandInPrinter::createDC, StandInPrinter::startDoc,
                                          StandInPrinter::startPage, StandInPrinter::endPage,
                                          StandInPrinter::endDoc,   StandInPrinter::deleteDC};
        dravel_set_printer_fncs(&fncs);
        // Keeps the dialog function that was set before, for TearDown to put back.
        previousDialog = dravel_set_print_dialog_fnc(DialogAnswer::answer);
    }
    void TearDown() override
    {
        dravel_set_printer_fncs(nullptr);
        dravel_set_print_dialog_fnc(previousDialog);
        StandInPrinter::reset();
        // The fixture owns doc as a raw handle. A test here that passed DRAVEL_OPT_DELETE would
        // clash with this line.
        DeleteEnhMetaFile(doc);
    }

    // Opens the preview, optionally scrolls down by `downs` Page Down keys, presses Print.
    dravtest::PreviewRun print(uint32_t options, int downs = 0, const char* title = "Quotation 17")
    {
        return runPreview([&] { return dravelEmf(parent.get(), title, "", doc, options, 4, &kA4Page); },
                          [&](HWND dialog) {
                              for (int i = 0; i < downs; ++i)
                                  SendMessageW(dravtest::viewInfo().pageView, WM_KEYDOWN, VK_NEXT, 0);
                              // Command 301 is the Print button. SendMessage returns only after
                              // the command is handled, so the recording is complete when the
                              // callback ends.
                              SendMessageW(dialog, WM_COMMAND, 301, 0);
                          });
    }

    // Texts of each printed page.
    static std::vector<std::vector<std::wstring>> printedPages()
    {
        // Three printed pages give four groups: what was recorded before the first marker, then
        // one group for each page. Call it only after a print that reached deleteDC, as it reads
        // the recording.
        auto pages = dravtest::textsBetween(StandInPrinter::printed, 'P');
        pages.erase(pages.begin()); // before the first page
        return pages;
    }

    dravtest::ParentWindow parent;
    HENHMETAFILE doc = dravtest::makeDocument(3);
    dravel_print_dialog_fnc previousDialog = nullptr;
};

using Pages = std::vector<std::vector<std::wstring>>;

TEST_F(DravelPrint, TheDialogsRangeChoosesThePages)
{
    struct Case {
        const char* what;
        DWORD flags;
        WORD from, to;
        int downs; // Page Down presses before printing: 3 make page 2 the current page
        Pages printed;
        // The mode the preview reports after printing: 0 for all pages, 1 for the selection, 2 for
        // a range.
        int mode;
    };
    // A range of 3 to 9 is cut to the document and prints page 3 alone. Three Page Down keys bring
    // the view to 3000, below the end of page 1 at 2970, so the selection is page 2 although page
    // 2 itself begins at 3070.
    const Case cases[] = {
        {"all pages", 0, 0, 0, 0, {{L"Page 1"}, {L"Page 2"}, {L"Page 3"}}, 0},
        {"a range", PD_PAGENUMS, 2, 3, 0, {{L"Page 2"}, {L"Page 3"}}, 2},
        {"a range past the end", PD_PAGENUMS, 3, 9, 0, {{L"Page 3"}}, 2},
        {"the selection", PD_SELECTION, 0, 0, 3, {{L"Page 2"}}, 1},
        {"the selection at the top", PD_SELECTION, 0, 0, 0, {{L"Page 1"}}, 1},
    };
    for (const Case& c : cases) {
        StandInPrinter::reset();
        DialogAnswer::flags = c.flags;
        DialogAnswer::from = c.from;
        DialogAnswer::to = c.to;
        int mode = -1;
        // Calls runPreview directly and not print(), because the print mode has to be read while
        // the dialog is still open.
        const dravtest::PreviewRun run = runPreview(
            [&] { return dravelEmf(parent.get(), "Quotation 17", "", doc, 0, 4, &kA4Page); },
            [&](HWND dialog) {
                for (int i = 0; i < c.downs; ++i)
                    SendMessageW(dravtest::viewInfo().pageView, WM_KEYDOWN, VK_NEXT, 0);
                SendMessageW(dialog, WM_COMMAND, 301, 0);
                mode = dravtest::viewInfo().printMode;
            });
        EXPECT_EQ(run.result, DRAVEL_OK) << c.what;
        EXPECT_TRUE(run.boxes.empty()) << c.what;
        // The dialog is offered pages 1 to 3 in every case, independent of the range it then
        // returns.
        EXPECT_EQ(DialogAnswer::shownMin, 1) << c.what;
        EXPECT_EQ(DialogAnswer::shownMax, 3) << c.what;
        EXPECT_EQ(StandInPrinter::docs, 1) << c.what;
        EXPECT_EQ(StandInPrinter::pages, static_cast<int>(c.printed.size())) << c.what;
        EXPECT_EQ(printedPages(), c.printed) << c.what;
        EXPECT_EQ(mode, c.mode) << c.what;
        EXPECT_EQ(StandInPrinter::device, L"Stand-in printer") << c.what;
    }
}

TEST_F(DravelPrint, CancellingTheDialogPrintsNothing)
{
    DialogAnswer::result = 0;
    const dravtest::PreviewRun run = print(0);
    EXPECT_EQ(run.result, DRAVEL_OK);
    EXPECT_TRUE(run.boxes.empty());
    EXPECT_EQ(StandInPrinter::docs, 0);
    // Still null, so not even a device context was made and closed.
    EXPECT_EQ(StandInPrinter::printed, nullptr);
}

TEST_F(DravelPrint, FailuresAreShownAndReturned)
{
    struct Case {
        int dialogResult;
        StandInPrinter::Fail fail;
        const wchar_t* message; // null: none
    };
    // One failure for each stage of a print. The dialog, the device and the document each bring a
    // message; a page that does not start ends the print silently, and only the returned code
    // tells of it.
    const Case cases[] = {
        {-1, StandInPrinter::NONE, L"Cannot open printer"},
        {1, StandInPrinter::CREATE, L"Cannot initialize printer"},
        {1, StandInPrinter::START_DOC, L"Error in starting print document"},
        {1, StandInPrinter::START_PAGE, nullptr},
    };
    for (const Case& c : cases) {
        StandInPrinter::reset();
        DialogAnswer::result = c.dialogResult;
        // Set after reset(), which would put it back to NONE.
        StandInPrinter::fail = c.fail;
        const dravtest::PreviewRun run = print(0);
        EXPECT_EQ(run.result, DRAVEL_ERR_PRINT) << c.fail;
        EXPECT_TRUE(run.shown) << "the preview stays open after a failed print";
        if (c.message) {
            ASSERT_EQ(run.boxes.size(), 1u) << c.fail;
            EXPECT_EQ(run.boxes[0].text, c.message);
            EXPECT_EQ(run.boxes[0].flags & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
        } else {
            EXPECT_TRUE(run.boxes.empty()) << c.fail;
        }
    }
}

TEST_F(DravelPrint, ASuccessfulPrintAfterAFailedOneGivesSuccess)
{
    StandInPrinter::fail = StandInPrinter::START_PAGE;
    const dravtest::PreviewRun run =
        runPreview([&] { return dravelEmf(parent.get(), "Quotation 17", "", doc, 0, 4, &kA4Page); },
                   [&](HWND dialog) {
                       SendMessageW(dialog, WM_COMMAND, 301, 0);
                       // Same preview, second press of Print, this time without a failure.
                       StandInPrinter::fail = StandInPrinter::NONE;
                       SendMessageW(dialog, WM_COMMAND, 301, 0);
                   });
    // The result belongs to the last print, not to the worst one. The failed attempt adds nothing
    // to `pages`, as startPage returns before counting, so exactly 3 are left.
    EXPECT_EQ(run.result, DRAVEL_OK);
    EXPECT_EQ(StandInPrinter::pages, 3);
}

TEST_F(DravelPrint, PrintAtOncePrintsAndCloses)
{
    // No callback is needed here: the option prints without a button press and the call returns by
    // itself.
    const int result = dravelEmf(parent.get(), "Quotation 17", "", doc, DRAVEL_OPT_PRINTNOW, 4, &kA4Page);
    EXPECT_EQ(result, DRAVEL_OK);
    EXPECT_EQ(StandInPrinter::pages, 3);
    EXPECT_FALSE(dravtest::viewInfo().dialog) << "the preview closed itself";

    StandInPrinter::reset();
    StandInPrinter::fail = StandInPrinter::CREATE;
    // Has to exist before the call below, which fails and shows a message box that someone must
    // answer.
    tavtest::ModalUiHarness answerBoxes;
    EXPECT_EQ(dravelEmf(parent.get(), "Quotation 17", "", doc, DRAVEL_OPT_PRINTNOW, 4, &kA4Page), DRAVEL_ERR_PRINT);
}

TEST_F(DravelPrint, PagesPrintAtTrueSizeOrFillThePrintableArea)
{
    for (uint32_t options : {0u, static_cast<uint32_t>(DRAVEL_OPT_FIT)}) {
        StandInPrinter::reset();
        print(options);
        const SIZE px = StandInPrinter::printablePx, mm = StandInPrinter::printableMm;
        // Filling the page means the whole printable area, whatever the paper's own proportions.
        SIZE want = px;
        // True size turns millimetres into device pixels: with 1920 pixels on 508 mm, 210 mm give
        // 793.7, plus 0.1 and rounded down 793. The 0.1 keeps a product just below a whole number
        // from losing a pixel.
        if (!(options & DRAVEL_OPT_FIT))
            want = {static_cast<LONG>(std::floor(210.0 * px.cx / mm.cx + 0.1)),
                    static_cast<LONG>(std::floor(297.0 * px.cy / mm.cy + 0.1))};
        const auto extents = dravtest::viewportExtentsBetween(StandInPrinter::printed, 'P');
        // The part before the first page and the three pages. The loop starts at 1 because group 0
        // belongs to no page.
        ASSERT_EQ(extents.size(), 4u);
        for (size_t page = 1; page < extents.size(); ++page) {
            ASSERT_FALSE(extents[page].empty());
            // Only the first viewport extent of a page is compared. The page's own records may set
            // others later.
            EXPECT_EQ(extents[page][0].cx, want.cx) << options << " page " << page;
            EXPECT_EQ(extents[page][0].cy, want.cy) << options << " page " << page;
        }
    }
}

TEST_F(DravelPrint, LandscapeSetsThePrinterAndTheDocumentNameIsCut)
{
    // The dialog's answer says portrait, so a landscape orientation in the recording can only come
    // from the option.
    print(DRAVEL_OPT_LANDSCAPE, 0, "A quotation with a title longer than thirty   characters");
    EXPECT_EQ(StandInPrinter::orientation, DMORIENT_LANDSCAPE);
    // The document name ends after 30 characters, here in the middle of "longer".
    EXPECT_EQ(StandInPrinter::docName, L"A quotation with a title longe");
    StandInPrinter::reset();
    print(0, 0, "Short title with blanks      ");
    EXPECT_EQ(StandInPrinter::orientation, DMORIENT_PORTRAIT);
    // Trailing blanks are dropped from a title that is short enough to stay whole.
    EXPECT_EQ(StandInPrinter::docName, L"Short title with blanks");
}

// The platform's PostScript driver with a printer description of our own,
// its port a file: what a user's printer would get, written to disk.
class PostScriptPrinter {
public:
    static constexpr const wchar_t* kName = L"TavDesign test PostScript";

    // Installs the driver and then a printer whose port is the given file. Each step needs the one
    // before; when one fails, the constructor returns and added() stays false, which the test has
    // to check.
    explicit PostScriptPrinter(const std::wstring& port)
    {
        wchar_t dir[MAX_PATH] = {};
        DWORD need = 0;
        if (!GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<BYTE*>(dir), sizeof dir, &need))
            return;
        const std::wstring ppd = std::wstring(dir) + L"\\tavtest.ppd";
        // FALSE lets the copy replace a description left by an earlier run.
        if (!CopyFileW(tavtest::sourcePath(L"core/drawing/tests/data/tavtest.ppd").c_str(), ppd.c_str(), FALSE))
            return;
        DRIVER_INFO_3W driver{};
        driver.cVersion = 3;
        driver.pName = const_cast<wchar_t*>(L"TavDesign test PostScript driver");
        driver.pDriverPath = const_cast<wchar_t*>(L"wineps.drv");
        driver.pDataFile = const_cast<wchar_t*>(ppd.c_str());
        driver.pConfigFile = const_cast<wchar_t*>(L"wineps.drv");
        if (!AddPrinterDriverExW(nullptr, 3, reinterpret_cast<BYTE*>(&driver), APD_COPY_NEW_FILES))
            return;
        // Removes a printer of this name left by a run that did not finish, because AddPrinterW
        // refuses a name already in use.
        remove();
        PRINTER_INFO_2W info{};
        info.pPrinterName = const_cast<wchar_t*>(kName);
        info.pPortName = const_cast<wchar_t*>(port.c_str());
        info.pDriverName = driver.pName;
        info.pDatatype = const_cast<wchar_t*>(L"RAW");
        info.pPrintProcessor = const_cast<wchar_t*>(L"WinPrint");
        HANDLE printer = AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&info));
        if (printer) {
            // Closes only the handle. The printer stays installed until the destructor removes it.
            ClosePrinter(printer);
            added_ = true;
        }
    }
    ~PostScriptPrinter() { remove(); }
    bool added() const { return added_; }

private:
    static void remove()
    {
        HANDLE printer = nullptr;
        // Deleting a printer needs more than the default access, so full access is asked for when
        // opening it.
        PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ALL_ACCESS};
        // When no such printer exists the open fails and there is nothing to do, so both the
        // constructor and the destructor can call this.
        if (OpenPrinterW(const_cast<wchar_t*>(kName), &printer, &access)) {
            DeletePrinter(printer);
            ClosePrinter(printer);
        }
    }
    bool added_ = false;
};

TEST_F(DravelPrint, PrintsThreePagesThroughThePostScriptDriverToAFile)
{
    tavtest::TempDir dir;
    const std::wstring file = dir.file(L"printout.ps");
    // Declared after `dir`, so it is destroyed first: the printer goes before the folder that
    // holds its output file.
    PostScriptPrinter printer(file);
    ASSERT_TRUE(printer.added());
    dravel_set_printer_fncs(nullptr); // the platform's printer calls
    // The preview learns the printer from the dialog's answer, so the test printer and its file
    // are named there.
    DialogAnswer::device = PostScriptPrinter::kName;
    DialogAnswer::output = file;
    const int result = dravelEmf(parent.get(), "Quotation 17", "", doc, DRAVEL_OPT_PRINTNOW, 4, &kA4Page);
    EXPECT_EQ(result, DRAVEL_OK);

    std::istringstream ps(tavtest::readFileBytes(file));
    int pageComments = 0;
    std::string pagesTrailer;
    for (std::string line; std::getline(ps, line);) {
        // The colon matters: "%%Page: " starts each page, while "%%Pages: " gives the total and
        // does not match here.
        if (line.rfind("%%Page: ", 0) == 0)
            ++pageComments;
        // Keeps the last such line. PostScript allows the header to put the total off to the end
        // of the file, so an earlier line may hold no number.
        if (line.rfind("%%Pages: ", 0) == 0)
            pagesTrailer = line;
    }
    EXPECT_EQ(pageComments, 3);
    // Compares the first 10 characters only, which leaves out whatever the line ends with, such as
    // a carriage return.
    EXPECT_EQ(pagesTrailer.substr(0, 10), "%%Pages: 3");
}

} // namespace
