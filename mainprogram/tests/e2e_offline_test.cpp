// The sample installation as a user starts it: it works from the local
// copies of the offline folder, so the product's 3-D model and its DXF
// export come from there without a web service.
#include "e2e_fixture.h"

#include <map>
#include <string>

#include "tav_test_support.h"

namespace {

const int kWebWindowId = 399;
// The status bar's online check box.
const int kOnlineCheckId = 521;

class OfflineTest : public e2e::E2eTest {
protected:
    void showJen()
    {
        ASSERT_NO_FATAL_FAILURE(startProgram());
        ASSERT_NO_FATAL_FAILURE(showSearchView());
        ASSERT_NO_FATAL_FAILURE(findProduct(L"jen"));
        ASSERT_NO_FATAL_FAILURE(expectProductView(L"20_jen_product_page", L"JEN/A-100-1200", 3));
    }
    // The files of the program folder copy with the extension, by name.
    std::map<std::wstring, std::string> filesOf(const wchar_t* pattern) const
    {
        std::map<std::wstring, std::string> found;
        WIN32_FIND_DATAW data;
        HANDLE find = FindFirstFileW(copy_.file(pattern).c_str(), &data);
        if (find == INVALID_HANDLE_VALUE)
            return found;
        do {
            found[data.cFileName] = tavtest::readFileBytes(copy_.file(data.cFileName));
        } while (FindNextFileW(find, &data));
        FindClose(find);
        return found;
    }
};

TEST_F(OfflineTest, StartsFromTheLocalCopiesAndShowsJensModel)
{
    ASSERT_NO_FATAL_FAILURE(showJen());
    HWND online = GetDlgItem(main_, kOnlineCheckId);
    ASSERT_NE(online, nullptr) << "the status bar's online check box";
    EXPECT_EQ(SendMessageW(online, BM_GETCHECK, 0, 0), BST_UNCHECKED) << "the sample installation starts offline";

    HWND view = showModelView(L"21_jen_model");
    ASSERT_NE(view, nullptr) << "the 3-D model view";
    EXPECT_EQ(program_->waitForWindow(L"#32770", 0), nullptr) << "no message: the model was found offline";
    EXPECT_TRUE(IsWindowVisible(view));
    HWND page = GetDlgItem(main_, kWebWindowId);
    EXPECT_TRUE(!page || !IsWindowVisible(page)) << "the model view took the product page's place";
    RECT area{};
    GetClientRect(view, &area);
    EXPECT_GT(area.right, 400);
    EXPECT_GT(area.bottom, 400);
    // The view draws the model through OpenGL. Under Wine 8 on Xvfb (GLX
    // with Mesa's llvmpipe) what OpenGL draws into a child window reaches
    // neither the X screen nor GDI, and for a top-level window it reaches
    // the X screen only: GDI reads (BitBlt, GetPixel, PrintWindow) give the
    // window's own surface, white, while glReadPixels gives the drawing. So
    // the screen capture here cannot show it; the picture the view holds is
    // checked in-process (ProductViewTest.TheModelTabKeepsThePanelAndClosesTheWebWindow).
    closeProgram();
}

// The product's DXF export with the settings as they come, saved under the
// name it offers in the folder it starts in (the program folder); the file
// is left in bin/e2e-out for the host's DXF reader (e2e_dxf_check).
TEST_F(OfflineTest, ExportsJensProductDrawingAsDxf)
{
    ASSERT_NO_FATAL_FAILURE(showJen());
    ASSERT_NO_FATAL_FAILURE(exportProductDxf(L"22_dxf_settings"));

    const std::map<std::wstring, std::string> written = filesOf(L"*.DXF");
    ASSERT_EQ(written.size(), 1u) << "one DXF file in the program folder";
    const std::string& dxf = written.begin()->second;
    EXPECT_NE(dxf.find("ENTITIES"), std::string::npos);
    const std::wstring kept = out_ + L"\\jen_product.dxf";
    DeleteFileW(kept.c_str());
    EXPECT_TRUE(CopyFileW(copy_.file(written.begin()->first).c_str(), kept.c_str(), FALSE));
    closeProgram();
}

} // namespace
