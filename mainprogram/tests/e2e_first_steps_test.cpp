// The first-steps walk (docs/first-steps.md), walked from outside the
// program as a user walks it: one test per numbered paragraph, each step in
// the paragraph's order.
// A paragraph that builds on the one before walks its steps first, with the
// same helpers, so the text and the walk cannot part.
#include "e2e_fixture.h"

#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "tav_test_support.h"

namespace {

using e2e::retype;

// The main tab of the product view, right of "Engineer view" and of the
// previous product's tab.
const POINT kProductTab = {601, 40};
// The panel's "Update to project..." button.
const int kUpdateToProjectId = 585;
// File > Save.
const int kFileSave = 113;

// The beam design dialog's fields and results.
namespace beam {
const int kSupplyAir = 102, kWaterFlow = 105, kRoomLength = 505, kUpdateResults = 203, kDeviceWaterFlow = 164;
const int kAirPower = 156, kWaterPower = 157, kOutletWater = 167;
} // namespace beam
// The mixing dialog's airflow, its results and "Update results".
namespace mixing {
const int kAirflow = 101, kPerDevice = 160, kPressure = 164, kSound = 165, kUpdate = 203;
} // namespace mixing

// The code of the beam configured in the first paragraph.
const wchar_t kBeamCode[] = L"JEN/A-125-2400  FD=N,TC=C,AQ=N";
const wchar_t kDiffuserOnPlenum[] = L"MIJ/S-125-600(R4) + NUK-125-600(R4)";

class FirstStepsTest : public e2e::E2eTest {
protected:
    // Paragraph 1, up to the configured code: started, "Product search",
    // "Find product..." with jen, then the three drop-downs.
    void findAndConfigureTheBeam()
    {
        ASSERT_NO_FATAL_FAILURE(startAndFind(L"jen", L"fs_found_jen", L"JEN/A-100-1200", 3));
        ASSERT_NO_FATAL_FAILURE(chooseInPanel(0, L"Narrow slots"));
        ASSERT_NO_FATAL_FAILURE(chooseInPanel(1, L"125"));
        ASSERT_NO_FATAL_FAILURE(chooseInPanel(2, L"2400"));
        EXPECT_EQ(panelTitle(), kBeamCode) << progrun::narrow(panelTitle());
    }
    // "Design" > "Design cooling" > "Design data...": the beam design dialog.
    HWND openBeamDesign(const wchar_t* step)
    {
        chooseFirstDesignMethod();
        HWND dialog = openDesignDialog();
        EXPECT_NE(dialog, nullptr) << "the beam design dialog";
        if (dialog) {
            EXPECT_EQ(progrun::windowText(dialog), L"Beam design dialog");
            shoot(dialog, step);
        }
        return dialog;
    }
    // The room length, supply air and water flow typed, "Update results":
    // the results of the water flow typed.
    void designFor(HWND dialog, const wchar_t* supplyAir, const wchar_t* waterFlow)
    {
        ASSERT_NO_FATAL_FAILURE(retype(dialog, beam::kRoomLength, L"8.0"));
        ASSERT_NO_FATAL_FAILURE(retype(dialog, beam::kSupplyAir, supplyAir));
        ASSERT_NO_FATAL_FAILURE(retype(dialog, beam::kWaterFlow, waterFlow));
        HWND flow = GetDlgItem(dialog, beam::kDeviceWaterFlow);
        ASSERT_NE(progrun::windowText(flow), waterFlow) << "the results are those of the dialog's start";
        PostMessageW(GetDlgItem(dialog, beam::kUpdateResults), BM_CLICK, 0, 0);
        ASSERT_TRUE(progrun::waitFor([&] { return progrun::windowText(flow) == waterFlow; }, e2e::kStepWait))
            << "the results of the water flow typed";
        progrun::waitIdle(dialog);
        for (int id : {beam::kAirPower, beam::kWaterPower, beam::kOutletWater})
            EXPECT_FALSE(progrun::windowText(GetDlgItem(dialog, id)).empty()) << "result " << id;
    }
    // A dialog ended with a button; no message follows.
    void endDialog(HWND dialog, int button)
    {
        PostMessageW(dialog, WM_COMMAND, button, 0);
        ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(dialog); }, e2e::kStepWait)) << "the dialog stays";
        EXPECT_EQ(program_->waitForWindow(L"#32770", 500), nullptr) << "no message after the dialog";
        progrun::waitIdle(main_);
    }
    // Paragraph 2: the beam designed and OK.
    void designTheBeam()
    {
        HWND dialog = openBeamDesign(L"fs_beam_design");
        ASSERT_NE(dialog, nullptr);
        ASSERT_NO_FATAL_FAILURE(designFor(dialog, L"16.0", L"0.080"));
        shoot(dialog, L"fs_beam_designed");
        ASSERT_NO_FATAL_FAILURE(endDialog(dialog, IDOK));
    }
    // Paragraph 3 up to the file: "Add to project...", "Selected products",
    // the row P1.1, File > Save as.
    void quoteAndSave(const wchar_t* name)
    {
        const std::wstring questions = addToProject();
        EXPECT_EQ(questions, L"") << progrun::narrow(questions);
        shoot(main_, L"fs_added");
        HWND orders = showOrderList();
        ASSERT_NE(orders, nullptr) << "the order list window";
        shoot(main_, L"fs_selected_products");
        const ShownRow row = rowInOrderList(orders, 0);
        EXPECT_EQ(row.place, L"P1.1");
        EXPECT_EQ(row.code[0], L"JEN/A-125-2400");
        EXPECT_EQ(row.code[1], L"FD=N,TC=C,AQ=N");
        ASSERT_NO_FATAL_FAILURE(saveAs(name));
    }
    // Paragraphs 1 to 3 up to the file saved under the name: its path.
    void walkToTheSavedFile(const wchar_t* name, std::wstring* file)
    {
        ASSERT_NO_FATAL_FAILURE(findAndConfigureTheBeam());
        ASSERT_NO_FATAL_FAILURE(designTheBeam());
        ASSERT_NO_FATAL_FAILURE(quoteAndSave(name));
        *file = copy_.file(name);
        ASSERT_FALSE(tavtest::readFileBytes(*file).empty()) << "no file " << progrun::narrow(*file);
    }
    // The supply air the row's design dialog shows ("Show product data" of
    // the first row, then its design dialog, cancelled).
    std::wstring rowsSupplyAir(const wchar_t* step)
    {
        HWND orders = showOrderList();
        EXPECT_NE(orders, nullptr) << "the order list window";
        if (!orders)
            return L"(no order list)";
        showRowProduct(orders, 0);
        EXPECT_EQ(panelTitle(), kBeamCode) << progrun::narrow(panelTitle());
        HWND dialog = openBeamDesign(step);
        if (!dialog)
            return L"(no dialog)";
        const std::wstring shown = progrun::windowText(GetDlgItem(dialog, beam::kSupplyAir));
        endDialog(dialog, IDCANCEL);
        return shown;
    }
    // File > Save of the file already named, waited for by the file itself:
    // Save replaces it whole, so its last-write time moves. A message sent to
    // the main window is answered before one posted earlier is handled, so
    // the window's answer alone does not say the save has run.
    bool saveTheNamedFile(const std::wstring& file)
    {
        const FILETIME before = lastWrite(file);
        PostMessageW(main_, WM_COMMAND, kFileSave, 0);
        const bool written = progrun::waitFor(
            [&] {
                const FILETIME now = lastWrite(file);
                return CompareFileTime(&now, &before) != 0;
            },
            e2e::kStepWait);
        progrun::waitIdle(main_);
        return written;
    }
    static FILETIME lastWrite(const std::wstring& file)
    {
        WIN32_FILE_ATTRIBUTE_DATA data = {};
        GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data);
        return data.ftLastWriteTime;
    }
    // Started with a command line.
    void startWith(const std::wstring& arguments)
    {
        program_ = std::make_unique<progrun::RunningProgram>(copy_.program(), arguments, copy_.folder());
        ASSERT_TRUE(program_->started());
        main_ = program_->waitForWindow(L"TAVDESIGN", e2e::kStartWait);
        ASSERT_NE(main_, nullptr);
        progrun::waitIdle(main_);
    }
};

// Paragraph 1: find the beam, configure its code; its 3-D model and its
// drawing as DXF.
TEST_F(FirstStepsTest, P1FindsAndConfiguresTheBeamShowsItsModelAndWritesItsDrawing)
{
    ASSERT_NO_FATAL_FAILURE(findAndConfigureTheBeam());
    shoot(main_, L"fs_configured");

    HWND view = showModelView(L"fs_model");
    ASSERT_NE(view, nullptr) << "the 3-D model view";
    EXPECT_EQ(program_->waitForWindow(L"#32770", 0), nullptr) << "the model was found";
    EXPECT_TRUE(IsWindowVisible(view));
    EXPECT_EQ(panelTitle(), kBeamCode) << "the model shows the configuration";

    ASSERT_NO_FATAL_FAILURE(exportProductDxf(L"fs_dxf_settings"));
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(copy_.file(L"*.DXF").c_str(), &found);
    ASSERT_NE(find, INVALID_HANDLE_VALUE) << "no DXF file written";
    FindClose(find);
    EXPECT_NE(tavtest::readFileBytes(copy_.file(found.cFileName)).find("ENTITIES"), std::string::npos);
    closeProgram();
}

// Paragraph 2: the beam's design dialog, its results, OK; the quotation has
// no row yet, and the design stays with the product view's configuration.
TEST_F(FirstStepsTest, P2DesignsTheBeamAndOkKeepsTheDesignInTheProductView)
{
    ASSERT_NO_FATAL_FAILURE(findAndConfigureTheBeam());
    ASSERT_NO_FATAL_FAILURE(designTheBeam());
    EXPECT_EQ(panelTitle(), kBeamCode);
    // The dialog opened again starts from the design kept.
    HWND dialog = openBeamDesign(L"fs_beam_design_again");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(progrun::windowText(GetDlgItem(dialog, beam::kSupplyAir)), L"16.0");
    EXPECT_EQ(progrun::windowText(GetDlgItem(dialog, beam::kDeviceWaterFlow)), L"0.080");
    ASSERT_NO_FATAL_FAILURE(endDialog(dialog, IDCANCEL));
    // Not in the quotation: a fresh quotation closes without a question.
    closeProgram();
}

// Paragraph 3: "Add to project..." gives row P1.1 with the design; the file
// saved is read back by File > Open and by the command line; a name that
// does not exist is said to be missing.
TEST_F(FirstStepsTest, P3AddsTheDesignedBeamAsRowP11AndReadsTheSavedFileBack)
{
    std::wstring file;
    ASSERT_NO_FATAL_FAILURE(walkToTheSavedFile(L"FIRST.TAV", &file));
    const std::string saved = tavtest::readFileBytes(file);
    closeProgram();

    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(openFromMenu(file));
    EXPECT_EQ(rowsSupplyAir(L"fs_row_design_opened"), L"16.0") << "the row carries the design";
    closeProgram();

    ASSERT_NO_FATAL_FAILURE(startWith(L"\"" + file + L"\""));
    HWND orders = nullptr;
    ASSERT_TRUE(progrun::waitFor([&] { return (orders = FindWindowExW(main_, nullptr, L"QLISTWND", nullptr)) != nullptr; },
                                 e2e::kStepWait))
        << "the selected products are shown";
    progrun::waitIdle(main_);
    shoot(main_, L"fs_command_line");
    EXPECT_EQ(rowInOrderList(orders, 0).code[0], L"JEN/A-125-2400");
    closeProgram();
    EXPECT_EQ(tavtest::readFileBytes(file), saved) << "reading leaves the file as it was";

    const std::wstring missing = copy_.file(L"Missing.tav");
    program_ = std::make_unique<progrun::RunningProgram>(copy_.program(), L"\"" + missing + L"\"", copy_.folder());
    ASSERT_TRUE(program_->started());
    HWND box = program_->waitForWindow(L"#32770", e2e::kStartWait);
    ASSERT_NE(box, nullptr) << "no message about the missing file";
    progrun::waitIdle(box);
    shoot(box, L"fs_missing_file");
    EXPECT_EQ(progrun::staticTexts(box).find(L"Product not found"), std::wstring::npos);
    EXPECT_NE(progrun::staticTexts(box).find(L"File not found"), std::wstring::npos)
        << progrun::narrow(progrun::staticTexts(box));
    EXPECT_NE(progrun::staticTexts(box).find(L"Missing.tav"), std::wstring::npos) << "the name as it was given";
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(box); }, e2e::kStepWait));
    main_ = program_->waitForWindow(L"TAVDESIGN", e2e::kStepWait);
    ASSERT_NE(main_, nullptr);
    closeProgram();
}

// Paragraph 4: a row's design changed through "Show product data": OK keeps
// it in the product view only; "Update to project..." writes it into the
// row, and File > Save into the file.
TEST_F(FirstStepsTest, P4ChangesARowsDesignThroughUpdateToProject)
{
    std::wstring file;
    ASSERT_NO_FATAL_FAILURE(walkToTheSavedFile(L"CHANGED.TAV", &file));
    const std::string before = tavtest::readFileBytes(file);

    HWND orders = showOrderList();
    ASSERT_NE(orders, nullptr);
    ASSERT_NO_FATAL_FAILURE(showRowProduct(orders, 0));
    HWND dialog = openBeamDesign(L"fs_row_design");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(progrun::windowText(GetDlgItem(dialog, beam::kSupplyAir)), L"16.0");
    ASSERT_NO_FATAL_FAILURE(designFor(dialog, L"17.0", L"0.070"));
    ASSERT_NO_FATAL_FAILURE(endDialog(dialog, IDOK));
    // OK alone: the row and the file keep the design they had.
    EXPECT_EQ(rowsSupplyAir(L"fs_row_after_ok"), L"16.0");
    ASSERT_TRUE(saveTheNamedFile(file)) << "File > Save wrote nothing";
    EXPECT_EQ(tavtest::readFileBytes(file), before) << "OK alone changed the file";

    // Shown again, designed again, OK and "Update to project...".
    dialog = openBeamDesign(L"fs_row_design_again");
    ASSERT_NE(dialog, nullptr);
    ASSERT_NO_FATAL_FAILURE(designFor(dialog, L"17.0", L"0.070"));
    ASSERT_NO_FATAL_FAILURE(endDialog(dialog, IDOK));
    HWND update = GetDlgItem(main_, kUpdateToProjectId);
    ASSERT_TRUE(update && IsWindowEnabled(update)) << "the row shown is being edited";
    PostMessageW(update, BM_CLICK, 0, 0);
    progrun::waitIdle(main_);
    EXPECT_EQ(program_->waitForWindow(L"#32770", 500), nullptr) << "the update asks nothing";
    shoot(main_, L"fs_updated");
    EXPECT_EQ(rowsSupplyAir(L"fs_row_after_update"), L"17.0");
    EXPECT_TRUE(saveTheNamedFile(file)) << "File > Save wrote nothing";
    EXPECT_EQ(program_->waitForWindow(L"#32770", 500), nullptr) << "Save asks nothing for a named file";
    EXPECT_NE(tavtest::readFileBytes(file), before) << "the file has the changed design";
    closeProgram();

    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(openFromMenu(file));
    EXPECT_EQ(rowsSupplyAir(L"fs_row_reopened"), L"17.0");
    closeProgram();
}

// Paragraph 5: the diffuser on its plenum, sized for airflow; its
// configuration stays while another view is shown.
TEST_F(FirstStepsTest, P5SizesTheDiffuserOnItsPlenumAndKeepsItsConfiguration)
{
    ASSERT_NO_FATAL_FAILURE(configureTheDiffuser(L"fs_diffuser"));
    HWND plenum = chooseFirstPlenum(L"fs_plenum");
    ASSERT_NE(plenum, nullptr);
    ASSERT_NO_FATAL_FAILURE(endDialog(plenum, IDOK));
    EXPECT_EQ(panelTitle(), kDiffuserOnPlenum) << progrun::narrow(panelTitle());

    chooseFirstDesignMethod();
    HWND dialog = openDesignDialog();
    ASSERT_NE(dialog, nullptr) << "the diffuser's design dialog";
    EXPECT_EQ(progrun::windowText(dialog), L"Mixing design dialog");
    ASSERT_NO_FATAL_FAILURE(retype(dialog, mixing::kAirflow, L"60"));
    PostMessageW(GetDlgItem(dialog, mixing::kUpdate), BM_CLICK, 0, 0);
    EXPECT_TRUE(progrun::waitFor([&] { return progrun::windowText(GetDlgItem(dialog, mixing::kPerDevice)) == L"60"; },
                                 e2e::kStepWait));
    progrun::waitIdle(dialog);
    shoot(dialog, L"fs_diffuser_sized");
    for (int id : {mixing::kPressure, mixing::kSound}) {
        const std::wstring shown = progrun::windowText(GetDlgItem(dialog, id));
        EXPECT_GT(std::wcstod(shown.c_str(), nullptr), 0.0) << "result " << id << ": " << progrun::narrow(shown);
    }
    ASSERT_NO_FATAL_FAILURE(endDialog(dialog, IDOK));

    // "Selected products" and back through the "Product" tab.
    ASSERT_NE(showOrderList(), nullptr);
    shoot(main_, L"fs_diffuser_away");
    click(main_, kProductTab);
    ASSERT_NE(progrun::waitForChild(main_, e2e::kPanelTitleId, e2e::kStepWait), nullptr) << "the product view";
    EXPECT_EQ(panelTitle(), kDiffuserOnPlenum) << progrun::narrow(panelTitle());
    shoot(main_, L"fs_diffuser_back");

    // Found again in the search, it starts from its own defaults without
    // its plenum; only the duct size chosen (a "D") carries over, not the
    // face size 600.
    ASSERT_NO_FATAL_FAILURE(showSearchView());
    ASSERT_NO_FATAL_FAILURE(findProduct(L"mij"));
    EXPECT_EQ(panelTitle(), L"MIJ/S-125-300(R4)") << progrun::narrow(panelTitle());
    closeProgram();
}

// Paragraph 6: the language switch.
TEST_F(FirstStepsTest, P6SwitchesTheLanguageToFinnish)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    std::vector<std::wstring> listed;
    ASSERT_NO_FATAL_FAILURE(switchLanguage(L"Suomi", &listed, L"fs_language"));
    shoot(main_, L"fs_finnish");

    ASSERT_NO_FATAL_FAILURE(showSearchView());
    ASSERT_NO_FATAL_FAILURE(findProduct(L"jen"));
    ASSERT_NO_FATAL_FAILURE(chooseFirstDesignMethod());
    HWND design = openDesignDialog();
    ASSERT_NE(design, nullptr) << "the beam design dialog";
    shoot(design, L"fs_finnish_design");
    EXPECT_EQ(progrun::windowText(GetDlgItem(design, beam::kUpdateResults)), L"&P\u00e4ivit\u00e4 tulokset");
    ASSERT_NO_FATAL_FAILURE(endDialog(design, IDCANCEL));
    closeProgram();
}

} // namespace
