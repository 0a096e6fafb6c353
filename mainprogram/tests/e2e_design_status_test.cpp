// The beam design dialog of the real program told a wrong input: the status
// field gives the input's error at once, and OK, refused, says why.
#include "e2e_fixture.h"

#include <cstdio>
#include <string>

#include "tav_test_support.h"

namespace {

const int kAirflowField = 101, kStatusField = 168;

using DesignStatusTest = e2e::E2eTest;

TEST_F(DesignStatusTest, ATextAsAirflowIsToldAtOnceAndOkSaysWhy)
{
    ASSERT_NO_FATAL_FAILURE(startAndFind(L"jen", L"ds_product_view", L"JEN/", 3));
    ASSERT_NO_FATAL_FAILURE(chooseFirstDesignMethod());
    HWND dialog = openDesignDialog();
    ASSERT_NE(dialog, nullptr) << "the beam design dialog";
    HWND status = GetDlgItem(dialog, kStatusField);
    ASSERT_TRUE(progrun::waitFor([&] { return progrun::windowText(status) == L"*OK*"; }, e2e::kStepWait))
        << progrun::narrow(progrun::windowText(status));
    ASSERT_NO_FATAL_FAILURE(e2e::retype(dialog, kAirflowField, L"abc"));
    // The edit timer's recalculation comes a second after the typing.
    EXPECT_TRUE(progrun::waitFor([&] { return progrun::windowText(status) != L"*OK*"; }, e2e::kStepWait))
        << "the status still says *OK*";
    const std::wstring told = progrun::windowText(status);
    shoot(dialog, L"ds_abc_told");
    PostMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    progrun::waitIdle(dialog);
    ASSERT_TRUE(IsWindow(dialog)) << "OK refuses";
    shoot(dialog, L"ds_ok_refused");
    const std::wstring after = progrun::windowText(status);
    EXPECT_NE(after, L"*OK*");
    EXPECT_FALSE(after.empty());
    std::printf("told: %s / after OK: %s\n", progrun::narrow(told).c_str(), progrun::narrow(after).c_str());
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(dialog); }, e2e::kStepWait));
    closeProgram();
}

} // namespace
