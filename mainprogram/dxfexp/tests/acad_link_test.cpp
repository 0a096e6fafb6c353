// Tests of the AutoCAD link against the stand-in program (tests/acadstub), which logs every command
// its windows receive: the window chosen, the commands and their bytes, and the message without it.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "acad_link.h"
#include "dxfexp_commands.h"
#include "dxfexp_settings.h"
#include "dxfw_test_support.h"
#include "downloads/qa_netsettings.h"
#include "env/qa_appenv.h"
#include "dxfexp_row.h"
#include "modal_ui_harness.h"
#include "psel_view_fixture.h"
#include "database/cvelda.h"
#include "designdata/qa_designdata.h"
#include "ord_document.h"
#include "ord_row.h"
#include "psel_commit.h"
#include "psel_rowtypes.h"
#include "model/tests_common/qmd_builder.h"
#include "rowdraw_product.h"
#include "tav_test_support.h"

namespace {

// The stand-in, started for one test and ended by its process id.
class AcadStandIn {
public:
    explicit AcadStandIn(const std::wstring& log) : log_(log)
    {
        DeleteFileW(log_.c_str());
        std::wstring command = L"\"" + tavtest::binPath() + L"\\acad_standin.exe\" \"" + log_ + L"\"";
        STARTUPINFOW si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        if (CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
            pid_ = pi.dwProcessId;
            CloseHandle(pi.hThread);
            CloseHandle(pi.hProcess);
        }
        for (int k = 0; k < 100 && pid_ && !acad_find_window(); ++k)
            Sleep(100);
    }
    ~AcadStandIn()
    {
        HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid_);
        if (process) {
            TerminateProcess(process, 0);
            WaitForSingleObject(process, 5000);
            CloseHandle(process);
        }
    }
    AcadStandIn(const AcadStandIn&) = delete;
    AcadStandIn& operator=(const AcadStandIn&) = delete;
    DWORD pid() const { return pid_; }

private:
    std::wstring log_;
    DWORD pid_ = 0;
};

// "main 1 " and the command's UTF-16 bytes with the terminator, in hexadecimal.
std::string logLine(const std::string& command)
{
    std::string line = "main 1 ";
    char hex[8];
    for (char c : command) {
        std::snprintf(hex, sizeof hex, "%02x00", static_cast<unsigned char>(c));
        line += hex;
    }
    return line + "0000\n";
}

} // namespace

TEST(AcadLink, InsertCommandGoesToTheDrawingWindowNotTheTextWindow)
{
    tavtest::TempDir dir;
    const std::wstring log = dir.file(L"commands.log");
    AcadStandIn standIn(log);
    ASSERT_NE(0u, standIn.pid());
    HWND acad = acad_find_window();
    ASSERT_NE(nullptr, acad);
    wchar_t title[200];
    GetWindowTextW(acad, title, 200);
    EXPECT_NE(nullptr, wcsstr(title, L".dwg"));
    EXPECT_EQ(nullptr, wcsstr(title, L"Text Window"));

    const char* file = "C:\\Temp\\K1_100_600_300_3S.DXF";
    EXPECT_EQ(0, acad_insert_dxf(nullptr, file));
    const std::string want = logLine("\x1b") + logLine("\x1b") +
                             logLine(std::string("_-insert \"") + file + "\"\r\n_scale 1\r\n");
    EXPECT_EQ(want, tavtest::readFileBytes(log));
}

TEST(AcadLink, WithoutAutoCadTheUserIsTold)
{
    ASSERT_EQ(nullptr, acad_find_window()) << "a window that looks like AutoCAD is open";
    tavtest::ModalUiHarness harness;
    EXPECT_EQ(-1, acad_insert_dxf(nullptr, "x.dxf"));
    ASSERT_EQ(1u, harness.seen().size());
    EXPECT_NE(std::wstring::npos, harness.seen()[0].text.find(L"AutoCAD or LT must be running"));
}

// AutoCAD reads an inserted file after it took the command: the file stays until the next export.
TEST(AcadLink, AcceptedTemporaryFileIsKeptUntilTheNextExport)
{
    tavtest::TempDir dir;
    AcadStandIn standIn(dir.file(L"commands.log"));
    ASSERT_NE(0u, standIn.pid());
    const std::wstring first = dir.file(L"first.dxf"), second = dir.file(L"second.dxf");
    ASSERT_TRUE(tavtest::writeFileBytes(first, "0\r\nEOF\r\n"));
    ASSERT_TRUE(tavtest::writeFileBytes(second, "0\r\nEOF\r\n"));
    EXPECT_EQ(0, dxfexp_send_temp_file(nullptr, first));
    EXPECT_EQ(first, dxfexp_kept_temp_file());
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(first.c_str()));
    EXPECT_EQ(0, dxfexp_send_temp_file(nullptr, second));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(first.c_str()));
    EXPECT_EQ(second, dxfexp_kept_temp_file());
    dxfexp_drop_temp_file();
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(second.c_str()));
    EXPECT_TRUE(dxfexp_kept_temp_file().empty());
}

namespace {

class ProductExport : public SearchViewTest {
protected:
    // Runs the command with the view and target chosen in its dialog: the boxes it showed.
    std::vector<tavtest::ModalSeen> exportAs(int viewButton, int targetButton)
    {
        tavtest::ModalUiHarness harness({IDOK, IDOK, IDOK});
        harness.setOnShow([&](HWND dialog) {
            if (GetDlgItem(dialog, viewButton)) {
                SendDlgItemMessageW(dialog, viewButton, BM_CLICK, 0, 0);
                SendDlgItemMessageW(dialog, targetButton, BM_CLICK, 0, 0);
            }
        });
        dxfexp_product(wnd_);
        return harness.seen();
    }
};

} // namespace

TEST_F(ProductExport, WithoutAProductThereIsNoModel)
{
    const auto seen = exportAs(110, 131);
    ASSERT_EQ(1u, seen.size());
    EXPECT_NE(std::wstring::npos, seen[0].text.find(L"Pyrrin not found!"));
}

// The sample beam's model goes to AutoCAD as a top view from the temporary folder; the file is
// left for the host-side reader.
TEST_F(ProductExport, ProductModelGoesToAutoCad)
{
    tavtest::TempDir dir;
    AcadStandIn standIn(dir.file(L"commands.log"));
    ASSERT_NE(0u, standIn.pid());
    qa_set_net_download_info(1, "", "", "", "");
    show("JEN");
    const auto seen = exportAs(111, 131);
    ASSERT_EQ(1u, seen.size()) << "only the export dialog";
    const std::wstring kept = dxfexp_kept_temp_file();
    ASSERT_FALSE(kept.empty());
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, temp);
    EXPECT_EQ(0u, kept.find(temp));
    EXPECT_EQ(L"_1.DXF", kept.substr(kept.size() - 6));
    EXPECT_EQ(0u, kept.substr(kept.find_last_of(L'\\') + 1).find(L"JEN"));
    const std::string bytes = tavtest::readFileBytes(kept);
    ASSERT_FALSE(dxfwtest::entitiesOf(bytes).empty());
    ASSERT_TRUE(tavtest::writeFileBytes(dxfwtest::outPath("dxfexp_product_jen_top.dxf"), bytes));
    dxfwtest::leaveExpect("dxfexp_product_jen_top", {"layers 1", "layer 0 7", "attr LINE 0 color 256"});
    dxfexp_drop_temp_file();
    EXPECT_EQ(1, dxfexp_current_settings().view);
    qa_set_net_download_info(0, "", "", "", "");
}

namespace {

// A drawing database of the test's own: JEN drawn on its own model as the sheet, with the cell
// model (QUM's picture has no installation point) in the first cell and an empty second cell.
void writeDrawingDb(const tavtest::TempDir& dir, const char* cellModel = "arvela_adevice_qum")
{
    const std::wstring dictionary = dir.file(L"TAVQDD.DDQ");
    ASSERT_TRUE(CopyFileW((tavtest::binPath() + L"\\data\\TAVQDD.DDQ").c_str(), dictionary.c_str(), FALSE));
    CVelda db;
    ASSERT_TRUE(db.openDatabase(dictionary.c_str(), dir.file(L"TAVQDD.QDD").c_str(), true));
    ASSERT_TRUE(db.createRec("C", "JEN"));
    ASSERT_TRUE(db.setSz(2537, "arvela_adevice_jen"));
    ASSERT_TRUE(db.setSz(2539, "PLAN"));
    rowdraw_stored_entry entries[2] = {};
    entries[0].position = 11;
    std::strcpy(entries[0].model, cellModel);
    entries[1].position = 12;
    std::strcpy(entries[1].model, "@Empty");
    ASSERT_TRUE(db.setBinaryArray(2606, entries, 2));
    ASSERT_TRUE(db.saveRec());
    db.closeDatabase();
}

} // namespace

// The selected row with PPR drawing data goes to AutoCAD as its layout drawing, named from the
// record's prefix and the row's drawing data; its lower left corner is the origin.
TEST_F(ProductExport, SelectedRowGoesToAutoCadAsItsLayoutDrawing)
{
    tavtest::TempDir dir;
    writeDrawingDb(dir);
    const std::string folder(dir.path().begin(), dir.path().end());
    ASSERT_EQ(0, rowdraw_open_database(folder.c_str()));
    AcadStandIn standIn(dir.file(L"commands.log"));
    ASSERT_NE(0u, standIn.pid());
    qa_set_net_download_info(1, "", "", "", "");
    ord_new(ord_document());
    psel_rowbuf row;
    ASSERT_EQ(0, psel_product_row_codes("JEN/B-125-2400", row.get()));
    auto drawing = std::make_unique<qa_drawingdata>();
    std::strcpy(drawing->ppr, "Office 2");
    std::strcpy(drawing->pdn, "D 12");
    char text[2000] = "";
    qa_varbuf_write_drawingdata(drawing.get(), text, sizeof text);
    ord_row_set_partext(row.get(), text);
    ASSERT_EQ(0, ord_cur_insert_row(ord_document(), 0, row.get()));
    ord_positiontype* position = &ord_document()->cur;

    {
        tavtest::ModalUiHarness harness({IDOK});
        EXPECT_EQ(-1, dxfexp_rows(wnd_, position, 0, 1)) << "no second row";
    }
    tavtest::ModalUiHarness harness({IDOK, IDOK, IDOK, IDOK});
    harness.setOnShow([](HWND dialog) {
        if (GetDlgItem(dialog, 150)) {
            SendDlgItemMessageW(dialog, 150, BM_CLICK, 0, 0);
            SendDlgItemMessageW(dialog, 131, BM_CLICK, 0, 0);
        }
    });
    EXPECT_EQ(1, dxfexp_rows(wnd_, position, 0, 0));
    ASSERT_EQ(2u, harness.seen().size()) << "the dialog and the missing point of QUM's picture";
    EXPECT_NE(std::wstring::npos, harness.seen()[1].text.find(L"Error: Sub Pyrrin installation point is missing!"));
    const std::wstring kept = dxfexp_kept_temp_file();
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(L"PLAN_D_12_P1.1_JEN", kept.substr(kept.find_last_of(L'\\') + 1, 18));
    const std::string bytes = tavtest::readFileBytes(kept);
    ASSERT_TRUE(tavtest::writeFileBytes(dxfwtest::outPath("dxfexp_row_jen.dxf"), bytes));
    dxfwtest::leaveExpect("dxfexp_row_jen", {"layers 1", "styles 2", "textstyle Arial", "attr LINE 0 color 256"});
    dxfexp_drop_temp_file();
    rowdraw_close_database();
    qa_set_net_download_info(0, "", "", "", "");
}

namespace {

// The folder searched last for model files is the test's own while the object lives.
class OfflineFolder {
public:
    explicit OfflineFolder(const std::wstring& folder)
        : title_(qa_get_apptitle()), program_(qa_get_programfolder()), data_(qa_get_datafolder()),
          offline_(qa_get_offlinefolder())
    {
        char ini[QA_PATH_SIZE] = "";
        qa_getinifilename(ini);
        ini_ = ini;
        const std::string narrow(folder.begin(), folder.end());
        qa_init_paths(title_.c_str(), program_.c_str(), data_.c_str(), narrow.c_str(), ini_.c_str());
    }
    ~OfflineFolder() { qa_init_paths(title_.c_str(), program_.c_str(), data_.c_str(), offline_.c_str(), ini_.c_str()); }
    OfflineFolder(const OfflineFolder&) = delete;
    OfflineFolder& operator=(const OfflineFolder&) = delete;

private:
    std::string title_, program_, data_, offline_, ini_;
};

// A cell model with host tags for the drawing data's number and project, the drawing data's
// parameter RM, a value text computed from RM and its installation point.
std::string taggedCellModel()
{
    return "rec 00 0\ni32 1204 2019080\n"
           "rec AP 1\ntext 1501 RM\nf32 1304 1\n"
           "rec TE 1\ni16 1127 2\nf32 1303 20\nvec 1451 0 0 0\ntext 1501 _DN\n"
           "rec TE 2\ni16 1127 2\nf32 1303 20\nvec 1451 0 40 0\ntext 1501 _PR\n"
           "rec TE 3\ni16 1127 2\nf32 1303 20\nvec 1451 0 80 0\ntext 1501 RM\n"
           "rec TE 4\ni16 1127 1\ni16 1142 0\nf32 1303 20\nvec 1451 0 120 0\ntext 1525 RM*2\ntext 1538 R=\n"
           "rec PO 5\ni16 1115 1\ni16 1129 5\nvec 1451 0 0 0\n";
}

} // namespace

// A cell model with host tags is drawn with the row's texts and the row's parameters applied: the
// layout drawing handed to AutoCAD holds them as texts.
TEST_F(ProductExport, TheLayoutDrawingWritesTheRowsTagTexts)
{
    tavtest::TempDir dir;
    writeDrawingDb(dir, "ROWTAGS");
    qmdtest::QmdBuilder model;
    std::string message;
    ASSERT_TRUE(model.parse(taggedCellModel(), &message)) << message;
    const qmdtest::Bytes bytes = model.build();
    ASSERT_TRUE(tavtest::writeFileBytes(dir.file(L"ROWTAGS.QMD"), std::string(bytes.begin(), bytes.end())));
    OfflineFolder models(dir.path());
    const std::string folder(dir.path().begin(), dir.path().end());
    ASSERT_EQ(0, rowdraw_open_database(folder.c_str()));
    AcadStandIn standIn(dir.file(L"commands.log"));
    ASSERT_NE(0u, standIn.pid());
    qa_set_net_download_info(1, "", "", "", "");
    ord_new(ord_document());
    psel_rowbuf row;
    ASSERT_EQ(0, psel_product_row_codes("JEN/B-125-2400", row.get()));
    auto drawing = std::make_unique<qa_drawingdata>();
    std::strcpy(drawing->ppr, "Office 2");
    std::strcpy(drawing->pdn, "D 12");
    std::strcpy(drawing->params[0].key, "RM");
    std::strcpy(drawing->params[0].value, "204");
    drawing->nparams = 1;
    char text[2000] = "";
    qa_varbuf_write_drawingdata(drawing.get(), text, sizeof text);
    ord_row_set_partext(row.get(), text);
    ASSERT_EQ(0, ord_cur_insert_row(ord_document(), 0, row.get()));

    tavtest::ModalUiHarness harness({IDOK, IDOK, IDOK});
    harness.setOnShow([](HWND dialog) {
        if (GetDlgItem(dialog, 150)) {
            SendDlgItemMessageW(dialog, 150, BM_CLICK, 0, 0);
            SendDlgItemMessageW(dialog, 131, BM_CLICK, 0, 0);
        }
    });
    EXPECT_EQ(1, dxfexp_rows(wnd_, &ord_document()->cur, 0, 0));
    EXPECT_EQ(1u, harness.seen().size()) << "the dialog only: the cell has its installation point";
    const std::wstring kept = dxfexp_kept_temp_file();
    ASSERT_FALSE(kept.empty());
    std::vector<std::string> texts;
    for (const dxfwtest::Entity& e : dxfwtest::entitiesOf(tavtest::readFileBytes(kept)))
        if (dxfwtest::valueOf(e, 0) == "TEXT")
            texts.push_back(dxfwtest::valueOf(e, 1));
    for (const char* want : {"D 12", "Office 2", "204", "R=408"})
        EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), want)) << want;
    dxfexp_drop_temp_file();
    rowdraw_close_database();
    qa_set_net_download_info(0, "", "", "", "");
}

// Writing files instead of handing them to AutoCAD: the selected row asks for its file in the save
// dialog and the entire position for its folder in the folder browser; cancelling either writes
// nothing and gives -1.
TEST_F(ProductExport, CancelledSaveDialogOrFolderBrowserWritesNothing)
{
    tavtest::TempDir dir;
    writeDrawingDb(dir);
    const std::string folder(dir.path().begin(), dir.path().end());
    ASSERT_EQ(0, rowdraw_open_database(folder.c_str()));
    qa_set_net_download_info(1, "", "", "", "");
    ord_new(ord_document());
    psel_rowbuf row;
    ASSERT_EQ(0, psel_product_row_codes("JEN/B-125-2400", row.get()));
    auto drawing = std::make_unique<qa_drawingdata>();
    std::strcpy(drawing->ppr, "Office 2");
    char text[2000] = "";
    qa_varbuf_write_drawingdata(drawing.get(), text, sizeof text);
    ord_row_set_partext(row.get(), text);
    ASSERT_EQ(0, ord_cur_insert_row(ord_document(), 0, row.get()));
    const struct {
        int exportChoice;
        const wchar_t* what;
        const wchar_t* mark;  // in its caption or text
    } cases[] = {{150, L"the save dialog", L"Arvela TAV Design - "}, {151, L"the folder browser", L"Select export folder"}};
    for (const auto& c : cases) {
        tavtest::ModalUiHarness harness({IDOK, IDCANCEL});
        harness.setOnShow([&c](HWND dialog) {
            if (GetDlgItem(dialog, 150) && GetDlgItem(dialog, 131)) {
                SendDlgItemMessageW(dialog, c.exportChoice, BM_CLICK, 0, 0);
                SendDlgItemMessageW(dialog, 130, BM_CLICK, 0, 0);
            }
        });
        EXPECT_EQ(-1, dxfexp_rows(wnd_, &ord_document()->cur, 0, 0)) << c.what;
        ASSERT_EQ(2u, harness.seen().size()) << c.what << " follows dialog 322";
        const std::wstring shown = harness.seen()[1].caption + L"|" + harness.seen()[1].text;
        EXPECT_NE(std::wstring::npos, shown.find(c.mark)) << c.what;
        EXPECT_TRUE(dxfexp_kept_temp_file().empty());
    }
    rowdraw_close_database();
    qa_set_net_download_info(0, "", "", "", "");
}
