// The technical commands of the sample quotation's JEN row, run from the
// row's pop-up in the order list as a user runs them: the drawing
// configuration says that its method is not available here; the row drawing
// asks what to export, offers its file name and writes the row's layout
// drawing, which is left in bin/e2e-out as jen_row.dxf for the host's DXF
// reader (e2e_rowdxf_check: the sheet's frame, its title block texts and
// JEN's two views).
#include "e2e_fixture.h"

#include <string>
#include <vector>

#include "tav_test_support.h"

namespace {

// The row pop-up's "Technical commands" sub-menu (its tenth item) and, in
// it, "Product drawing configuration..." and "Export row drawing as DXF...".
const int kTechnicalCommands = 9;
const int kDrawingConfiguration = 3;
const int kRowDrawing = 4;
// The file name the row export offers for the JEN row: the drawing's prefix,
// the row's drawing number, its place and its product code.
const wchar_t kOfferedName[] = L"PLAN_A1_P1.1_JEN_A-125-2400.DXF";

class RowDxfTest : public e2e::E2eTest {
protected:
    // An item of the JEN row's "Technical commands" chosen from the row's
    // pop-up with the keys, each pressed until the pop-up shows it taken (a
    // key lost under load would choose another item); the right click is
    // made again when the pop-up did not come or lost the walk.
    bool technicalCommand(int item)
    {
        const POINT row = {60, e2e::kListHeader + e2e::kListRowHeight / 2};
        click(list_, row);
        progrun::waitIdle(main_);
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (!progrun::waitFor([&] { return !tracksMenu(); }, e2e::kStepWait))
                return false;
            PostMessageW(list_, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(row.x, row.y));
            PostMessageW(list_, WM_RBUTTONUP, 0, MAKELPARAM(row.x, row.y));
            if (!progrun::waitFor([&] { return !popups().empty() && tracksMenu(); }, e2e::kStepWait))
                continue;
            std::vector<WPARAM> keys(1 + kTechnicalCommands, VK_DOWN);
            keys.push_back(VK_RIGHT);
            keys.insert(keys.end(), static_cast<size_t>(item), VK_DOWN);
            bool walked = true;
            for (WPARAM key : keys)
                walked = walked && menuKey(key);
            if (walked && tracksMenu()) {
                menuKey(VK_RETURN);
                return progrun::waitFor([&] { return !tracksMenu(); }, e2e::kStepWait);
            }
            for (HWND open : popups())
                pressKey(open, VK_ESCAPE);
        }
        return false;
    }
    // The dialog or message shown within the wait, its caption and texts,
    // closed with the button given; empty when none came.
    std::wstring answer(int button, const wchar_t* step)
    {
        HWND box = program_->waitForWindow(L"#32770", e2e::kStepWait);
        if (!box)
            return L"";
        progrun::waitIdle(box);
        const std::wstring text = progrun::windowText(box) + L": " + progrun::staticTexts(box);
        shoot(box, step);
        PostMessageW(box, WM_COMMAND, button, 0);
        progrun::waitFor([&] { return !IsWindow(box); }, e2e::kStepWait);
        progrun::waitIdle(main_);
        return text;
    }

    HWND list_ = nullptr;
};

TEST_F(RowDxfTest, TheDrawingConfigurationIsNotAvailable)
{
    ASSERT_NO_FATAL_FAILURE(openSampleQuotation(&list_));
    ASSERT_TRUE(technicalCommand(kDrawingConfiguration)) << "Technical commands > Product drawing configuration...";
    const std::wstring config = answer(IDOK, L"80_drawing_configuration");
    EXPECT_NE(config.find(L"Product drawing method isn't available"), std::wstring::npos) << progrun::narrow(config);
    closeProgram();
}

TEST_F(RowDxfTest, TheBeamRowsDrawingIsWrittenAsDxf)
{
    ASSERT_NO_FATAL_FAILURE(openSampleQuotation(&list_));
    ASSERT_TRUE(technicalCommand(kRowDrawing)) << "Technical commands > Export row drawing as DXF...";
    const std::wstring what = answer(IDOK, L"81_row_dxf");
    EXPECT_NE(what.find(L"Export to DXF"), std::wstring::npos) << progrun::narrow(what);

    // The save dialog offers the row's name in the program folder.
    HWND save = program_->waitForWindow(L"#32770", e2e::kStepWait);
    ASSERT_NE(save, nullptr) << "the file dialog";
    progrun::waitIdle(save);
    shoot(save, L"82_row_dxf_file");
    PostMessageW(GetDlgItem(save, IDOK), BM_CLICK, 0, 0);
    ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(save); }, e2e::kStepWait)) << "the file dialog stays";
    ASSERT_TRUE(progrun::waitIdle(main_));
    const std::wstring after = answer(IDOK, L"83_row_dxf_message");
    EXPECT_EQ(after, L"") << "a message after the export: " << progrun::narrow(after);

    const std::wstring written = copy_.file(kOfferedName);
    const std::string dxf = tavtest::readFileBytes(written);
    ASSERT_FALSE(dxf.empty()) << progrun::narrow(written) << " was not written";
    EXPECT_NE(dxf.find("ENTITIES"), std::string::npos);
    const std::wstring kept = out_ + L"\\jen_row.dxf";
    DeleteFileW(kept.c_str());
    EXPECT_TRUE(CopyFileW(written.c_str(), kept.c_str(), FALSE));
    closeProgram();
}

} // namespace
