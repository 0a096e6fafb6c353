// The beam design dialog of the real program told a wrong input: the status
// field gives the input's error at once, and OK, refused, says why; a design
// command of a method the configuration cannot have says why too.
#include "e2e_fixture.h"

#include <string>

#include "tav_test_support.h"

namespace {

const int kAirflowField = 101, kStatusField = 168, kOutletField = 107, kOutletRadio = 321, kUpdateButton = 203,
          kSupplyField = 102, kRoomLengthField = 505, kMassFlowField = 105;

class DesignStatusTest : public e2e::E2eTest {
protected:
    // The product found, its first design method's dialog opened and its
    // status come to "*OK*".
    void openAtOk(const wchar_t* text, const wchar_t* step, const wchar_t* code)
    {
        ASSERT_NO_FATAL_FAILURE(startAndFind(text, step, code, 3));
        ASSERT_NO_FATAL_FAILURE(chooseFirstDesignMethod());
        dialog_ = openDesignDialog();
        ASSERT_NE(dialog_, nullptr) << "the design dialog";
        status_ = GetDlgItem(dialog_, kStatusField);
        ASSERT_TRUE(progrun::waitFor([&] { return progrun::windowText(status_) == L"*OK*"; }, e2e::kStepWait))
            << progrun::narrow(progrun::windowText(status_));
    }
    HWND dialog_ = nullptr;
    HWND status_ = nullptr;
};

TEST_F(DesignStatusTest, ATextAsAirflowIsToldAtOnceAndOkSaysWhy)
{
    ASSERT_NO_FATAL_FAILURE(openAtOk(L"jen", L"ds_product_view", L"JEN/"));
    HWND dialog = dialog_, status = status_;
    ASSERT_NO_FATAL_FAILURE(e2e::retype(dialog, kAirflowField, L"abc"));
    // The edit timer's recalculation comes a second after the typing.
    EXPECT_TRUE(progrun::waitFor([&] { return progrun::windowText(status) != L"*OK*"; }, e2e::kStepWait))
        << "the status still says *OK*";
    const std::wstring told = progrun::windowText(status);
    EXPECT_NE(told.find(L"..."), std::wstring::npos) << "the field's range: " << progrun::narrow(told);
    shoot(dialog, L"ds_abc_told");
    PostMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    progrun::waitIdle(dialog);
    ASSERT_TRUE(IsWindow(dialog)) << "OK refuses";
    shoot(dialog, L"ds_ok_refused");
    EXPECT_EQ(progrun::windowText(status), told) << "OK leaves the reason standing";
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(dialog); }, e2e::kStepWait));
    closeProgram();
}

// Two numbers run together, as typed by the user who met it, are no value:
// JEN's supply air temperature, room length and water flow are each told
// with the field's name and range at once, OK refuses, and the field keeps
// what was typed (the leading number was taken before: "*OK*" and a design
// at 16.017 °C).
TEST_F(DesignStatusTest, ANumberTypedTwiceOverIsToldNotTakenInPart)
{
    ASSERT_NO_FATAL_FAILURE(openAtOk(L"jen", L"ds_partial_view", L"JEN/"));
    HWND dialog = dialog_, status = status_;
    const struct {
        int field;
        const wchar_t* typed;
        const wchar_t* label;
        const wchar_t* step;
    } cases[] = {
        {kSupplyField, L"16.017.0", L"Supply air temperature", L"ds_partial_supply"},
        {kRoomLengthField, L"10.08.0", L"Length", L"ds_partial_length"},
        {kMassFlowField, L"0.050.080", L"Total water massflow", L"ds_partial_flow"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        HWND field = GetDlgItem(dialog, c.field);
        ASSERT_NE(field, nullptr);
        const std::wstring before = progrun::windowText(field);
        ASSERT_TRUE(IsWindowEnabled(field));
        ASSERT_NO_FATAL_FAILURE(e2e::retype(dialog, c.field, c.typed));
        EXPECT_TRUE(progrun::waitFor([&] { return progrun::windowText(status) != L"*OK*"; }, e2e::kStepWait))
            << "the status still says *OK*";
        const std::wstring told = progrun::windowText(status);
        EXPECT_NE(told.find(c.label), std::wstring::npos) << "the field named: " << progrun::narrow(told);
        EXPECT_NE(told.find(L"..."), std::wstring::npos) << "its range: " << progrun::narrow(told);
        shoot(dialog, c.step);
        PostMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
        progrun::waitIdle(dialog);
        ASSERT_TRUE(IsWindow(dialog)) << "OK refuses";
        EXPECT_EQ(progrun::windowText(field), c.typed) << "what was typed stays";
        ASSERT_NO_FATAL_FAILURE(e2e::retype(dialog, c.field, before.c_str()));
        EXPECT_TRUE(progrun::waitFor([&] { return progrun::windowText(status) == L"*OK*"; }, e2e::kStepWait))
            << "the value as it was is OK again: " << progrun::narrow(progrun::windowText(status));
    }
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(dialog); }, e2e::kStepWait));
    closeProgram();
}

// QOK's two-chamber dialog with an outlet water temperature outside the range
// its water flows can reach: the field is refused at once with that range and
// no box comes up over the dialog; OK refuses the design with the same
// reason and keeps what was typed.
TEST_F(DesignStatusTest, AnOutletTemperatureOutsideItsRangeIsRefusedWithIt)
{
    ASSERT_NO_FATAL_FAILURE(openAtOk(L"qok", L"ds_qok_view", L"QOK/"));
    HWND dialog = dialog_, status = status_;
    // The outlet temperature as the given water value.
    PostMessageW(GetDlgItem(dialog, kOutletRadio), BM_CLICK, 0, 0);
    HWND outlet = GetDlgItem(dialog, kOutletField);
    ASSERT_TRUE(progrun::waitFor([&] { return IsWindowEnabled(outlet) != FALSE; }, e2e::kStepWait));
    shoot(dialog, L"ds_qok_dialog");
    ASSERT_NO_FATAL_FAILURE(e2e::retype(dialog, kOutletField, L"15.0"));
    PostMessageW(GetDlgItem(dialog, kUpdateButton), BM_CLICK, 0, 0);
    EXPECT_TRUE(progrun::waitFor([&] { return progrun::windowText(status) != L"*OK*"; }, e2e::kStepWait))
        << "the status still says *OK*";
    progrun::waitIdle(dialog);
    const std::wstring told = progrun::windowText(status);
    EXPECT_EQ(told.rfind(L"Outlet water temperature: ", 0), 0u) << "the field named: " << progrun::narrow(told);
    EXPECT_NE(told.find(L" ... "), std::wstring::npos) << "its range: " << progrun::narrow(told);
    // A box would be modal over the dialog and disable it.
    EXPECT_TRUE(IsWindowEnabled(dialog)) << "no box over the dialog";
    shoot(dialog, L"ds_qok_outlet_refused");
    PostMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    progrun::waitIdle(dialog);
    ASSERT_TRUE(IsWindow(dialog)) << "OK refuses";
    EXPECT_TRUE(IsWindowEnabled(dialog)) << "OK brings no box either";
    EXPECT_EQ(progrun::windowText(outlet), L"15.0");
    EXPECT_EQ(progrun::windowText(status), told) << "OK leaves the reason standing";
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(progrun::waitFor([&] { return !IsWindow(dialog); }, e2e::kStepWait));
    closeProgram();
}

// QIK as found has no boost (BO=N): its third method, the normal and boost
// design, has no page for it and says so. "Design data..." of that method
// opens no dialog and says the same, where it used to end without a word.
TEST_F(DesignStatusTest, DesignDataOfAMethodTheConfigurationCannotHaveSaysWhy)
{
    ASSERT_NO_FATAL_FAILURE(startAndFind(L"qik", L"ds_qik_view", L"QIK/", 2));
    ASSERT_NO_FATAL_FAILURE(chooseDesignMethod(3));
    HWND button = GetDlgItem(main_, e2e::kDesignDataId);
    ASSERT_NE(button, nullptr);
    shoot(main_, L"ds_qik_boost_page");
    // A greyed command does nothing and needs no word; an enabled one must
    // open the dialog or say why not.
    if (IsWindowEnabled(button)) {
        PostMessageW(button, BM_CLICK, 0, 0);
        const std::wstring told = answerBox(L"ds_qik_boost_told");
        ASSERT_FALSE(told.empty()) << "Design data... ended without a word";
        EXPECT_NE(told.find(L"not available"), std::wstring::npos) << progrun::narrow(told);
        EXPECT_EQ(program_->waitForWindow(L"#32770", 500), nullptr) << "one message";
    }
    closeProgram();
}

} // namespace
