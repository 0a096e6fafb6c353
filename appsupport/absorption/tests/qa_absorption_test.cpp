// Tests of the absorption classes and of the absorption dialog under Xvfb,
// answered through the modal harness, with the sample language database.
#include "absorption/qa_absorption.h"
#include "absorption/qa_absorption_ids.h"
#include "language/qlg_database.h"

#include "modal_ui_harness.h"
#include "tav_test_support.h"
#include "window_image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Written out again here instead of being taken from kClasses, so that a coefficient changed there
// fails a test. Only classes 0 to 4 have a row; class 5 is checked against zeros or the user's own
// values.
const float kClassTable[5][DSG_BANDS] = {
    {0.26f, 0.30f, 0.35f, 0.40f, 0.43f, 0.46f, 0.52f, 0.52f},
    {0.24f, 0.22f, 0.18f, 0.25f, 0.30f, 0.36f, 0.42f, 0.42f},
    {0.25f, 0.23f, 0.17f, 0.20f, 0.24f, 0.29f, 0.34f, 0.34f},
    {0.25f, 0.23f, 0.15f, 0.15f, 0.17f, 0.20f, 0.23f, 0.23f},
    {0.26f, 0.24f, 0.12f, 0.10f, 0.09f, 0.11f, 0.13f, 0.13f},
};

// Makes a vector of DSG_BANDS floats, because EXPECT_EQ on two plain arrays would compare their
// addresses and not their values.
std::vector<float> bands(const float* values)
{
    return std::vector<float>(values, values + DSG_BANDS);
}

TEST(QaAbsorptionTest, ClassValuesFromTheTable)
{
    for (int16_t c = 0; c < 5; ++c) {
        float out[DSG_BANDS] = {};
        qa_absorption_class_values(c, out);
        EXPECT_EQ(bands(out), bands(kClassTable[c])) << c;
    }
    // Starts from ones so that the zeros of class 5 are seen to be written and not left over from
    // the initialisation.
    float out[DSG_BANDS] = {1, 1, 1, 1, 1, 1, 1, 1};
    qa_absorption_class_values(5, out);
    EXPECT_EQ(bands(out), std::vector<float>(DSG_BANDS, 0.0f));
    // One below the range and the first two above it: the 0.7 values must survive, as an unknown
    // class writes nothing.
    for (int16_t c : {-1, 6, 7}) {
        float kept[DSG_BANDS] = {0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f};
        qa_absorption_class_values(c, kept);
        EXPECT_EQ(bands(kept), std::vector<float>(DSG_BANDS, 0.7f)) << c;
    }
    qa_absorption_class_values(1, nullptr);
}

TEST(QaAbsorptionTest, DefaultIsClassTwo)
{
    dsg_roomdatatype room{};
    room.rac = 4;
    // A field the default must leave alone: it is compared with 3 below, so
    // qa_absorption_set_default may not clear the whole room.
    room.rle = 3;
    qa_absorption_set_default(&room);
    const int16_t absorptionClass = room.rac;
    EXPECT_EQ(absorptionClass, 2);
    float ra[DSG_BANDS];
    std::memcpy(ra, room.ra, sizeof ra);
    EXPECT_EQ(bands(ra), bands(kClassTable[2]));
    const float length = room.rle;
    EXPECT_EQ(length, 3.0f);
    qa_absorption_set_default(nullptr);
}

// The dialog with the sample language database open; the mouse where the
// dialog is to appear.
class QaAbsorptionDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::wstring bin = tavtest::binPath();
        const std::string data = std::string(bin.begin(), bin.end()) + "\\data\\";
        ASSERT_EQ(qlg_init((data + "TAVQLG.DDQ").c_str(), (data + "TAVQLG.QLG").c_str()), 0);
        qlg_current_language() = QLG_LANGUAGE_DEFAULT;
        // The dialog is placed relative to the mouse, so a fixed mouse makes its position
        // testable: 400 - 50 = 350 and 300 - 50 = 250.
        SetCursorPos(400, 300);
    }
    void TearDown() override { qlg_release(); }
};

std::wstring itemText(HWND dialog, int item)
{
    wchar_t text[64] = L"";
    GetDlgItemTextW(dialog, item, text, 64);
    return text;
}

// The eight coefficient items as shown, and whether they can be edited.
struct Shown {
    std::vector<std::wstring> texts;
    bool enabled = false;

    // Reads the live controls, so it has to run while the dialog is open. The state of the first
    // band stands for all eight, which showCoefficients enables or disables together.
    static Shown of(HWND dialog)
    {
        Shown shown;
        for (int band = 0; band < DSG_BANDS; ++band)
            shown.texts.push_back(itemText(dialog, QA_ABS_COEFF_FIRST + band));
        shown.enabled = IsWindowEnabled(GetDlgItem(dialog, QA_ABS_COEFF_FIRST)) != FALSE;
        return shown;
    }
};

// CB_SETCURSEL does not make the combo box send CBN_SELCHANGE, so the notification is sent by
// hand. SendMessageW returns only after the dialog has handled it, and the new coefficients can be
// read at once.
void chooseClass(HWND dialog, int absorptionClass)
{
    SendDlgItemMessageW(dialog, QA_ABS_CLASS, CB_SETCURSEL, static_cast<WPARAM>(absorptionClass), 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(QA_ABS_CLASS, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, QA_ABS_CLASS)));
}

bool isAbsorptionDialog(HWND dialog)
{
    return GetDlgItem(dialog, QA_ABS_CLASS) != nullptr;
}

TEST_F(QaAbsorptionDialogTest, UserValuesComeBackWhenTheUserClassIsChosenAgain)
{
    tavtest::ModalUiHarness harness({IDOK});
    std::vector<Shown> shown;
    std::vector<std::wstring> names;
    RECT placed{};
    // Records three states while the dialog is open: as opened, in class 1, and back in class 5.
    // The 0.50 values can only return from the copy the dialog keeps, since class 1 overwrote the
    // shown coefficients and the table has just zeros for class 5.
    harness.setOnShow([&](HWND dialog) {
        GetWindowRect(dialog, &placed);
        for (int c = 0; c < 6; ++c) {
            wchar_t name[40] = L"";
            SendDlgItemMessageW(dialog, QA_ABS_CLASS, CB_GETLBTEXT, static_cast<WPARAM>(c),
                                reinterpret_cast<LPARAM>(name));
            names.push_back(name);
        }
        shown.push_back(Shown::of(dialog));
        chooseClass(dialog, 1);
        shown.push_back(Shown::of(dialog));
        chooseClass(dialog, 5);
        shown.push_back(Shown::of(dialog));
    });
    int16_t absorptionClass = 5;
    float coefficients[DSG_BANDS] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    EXPECT_EQ(qa_absorption_dlg(nullptr, &absorptionClass, coefficients), 0);
    ASSERT_EQ(shown.size(), 3u);
    const std::vector<std::wstring> half(DSG_BANDS, L"0.50");
    EXPECT_EQ(shown[0].texts, half);
    EXPECT_TRUE(shown[0].enabled);
    EXPECT_EQ(shown[1].texts,
              (std::vector<std::wstring>{L"0.24", L"0.22", L"0.18", L"0.25", L"0.30", L"0.36", L"0.42", L"0.42"}));
    EXPECT_FALSE(shown[1].enabled);
    EXPECT_EQ(shown[2].texts, half);
    EXPECT_TRUE(shown[2].enabled);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Dead", L"Medium dead", L"Average", L"Medium live", L"Live",
                                                L"User defined"}));
    EXPECT_EQ(absorptionClass, 5);
    EXPECT_EQ(bands(coefficients), std::vector<float>(DSG_BANDS, 0.5f));
    // At the mouse, less 50 pixels.
    EXPECT_EQ(placed.left, 350);
    EXPECT_EQ(placed.top, 250);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].caption, L"Room absorption");
    EXPECT_EQ(harness.seen()[0].buttonTexts, (std::vector<std::wstring>{L"&Ok", L"Cancel"}));
}

// Closes the absorption dialog once the range message has gone, noting
// which item then has the focus and what of it is selected.
struct AfterRangeMessage {
    HWND dialog = nullptr;
    HWND message = nullptr;
    int focused = 0;
    DWORD selection = 0;
    int length = 0;

    // A timer callback gets no pointer of the caller's, so tick finds the test's object here. The
    // test sets it before the dialog opens and clears it afterwards.
    static AfterRangeMessage* active;
    static void CALLBACK tick(HWND, UINT, UINT_PTR id, DWORD)
    {
        AfterRangeMessage* self = active;
        // The timer fires from whichever message loop is running, the range message's own
        // included, so ticks that come while that window still exists do nothing.
        if (!self || !self->message || IsWindow(self->message))
            return;
        // The id is the one the system chose, as SetTimer was called without a window. Killing the
        // timer makes the steps below run once.
        KillTimer(nullptr, id);
        self->focused = GetDlgCtrlID(GetFocus());
        // EM_GETSEL returns the start in the low word and the end in the high word. With all of
        // "0.00" selected that is 0 and 4, and 4 is also the text length.
        self->selection = static_cast<DWORD>(SendMessageW(GetFocus(), EM_GETSEL, 0, 0));
        self->length = GetWindowTextLengthW(GetFocus());
        // Posted, not sent, so that the dialog's own loop handles the cancel after this callback
        // has returned.
        PostMessageW(self->dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }
};
AfterRangeMessage* AfterRangeMessage::active = nullptr;

TEST_F(QaAbsorptionDialogTest, UserClassFromZerosReportsTheRangeOnTheFirstItem)
{
    // The first IDOK goes to the absorption dialog and fails the range check, the second closes
    // the range message. The dialog is then still open and AfterRangeMessage cancels it, hence the
    // result -1.
    tavtest::ModalUiHarness harness({IDOK, IDOK});
    AfterRangeMessage after;
    AfterRangeMessage::active = &after;
    std::vector<Shown> shown;
    harness.setOnShow([&](HWND dialog) {
        if (isAbsorptionDialog(dialog)) {
            after.dialog = dialog;
            chooseClass(dialog, 5);
            shown.push_back(Shown::of(dialog));
            // A valid value in the fourth band does not hide the error in the first: the check
            // runs from band 0 upwards and stops at its 0.00, which is below the minimum of 0.01.
            SetDlgItemTextW(dialog, QA_ABS_COEFF_FIRST + 3, L"0.75");
        } else {
            after.message = dialog;
            SetTimer(nullptr, 0, 50, AfterRangeMessage::tick);
        }
    });
    // Opened in class 2, so the dialog has no user values to keep and class 5 shows zeros.
    int16_t absorptionClass = 2;
    float coefficients[DSG_BANDS];
    std::memcpy(coefficients, kClassTable[2], sizeof coefficients);
    EXPECT_EQ(qa_absorption_dlg(nullptr, &absorptionClass, coefficients), -1);
    AfterRangeMessage::active = nullptr;
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].texts, std::vector<std::wstring>(DSG_BANDS, L"0.00"));
    ASSERT_EQ(harness.seen().size(), 2u);
    EXPECT_EQ(harness.seen()[1].text, L"Absorption coefficients 63 Hz: 0.01 ... 1.00 !") << "the band named";
    EXPECT_EQ(after.focused, QA_ABS_COEFF_FIRST);
    EXPECT_EQ(LOWORD(after.selection), 0);
    EXPECT_EQ(HIWORD(after.selection), after.length);
    EXPECT_EQ(absorptionClass, 2);
    EXPECT_EQ(bands(coefficients), bands(kClassTable[2]));
}

TEST_F(QaAbsorptionDialogTest, TypedUserValuesAreTakenOnOk)
{
    tavtest::ModalUiHarness harness({IDOK});
    harness.setOnShow([](HWND dialog) {
        // The third band is typed with a decimal comma and must come back as 0.75. The other bands
        // hold 1.00, the upper limit, which is still accepted.
        for (int band = 0; band < DSG_BANDS; ++band)
            SetDlgItemTextW(dialog, QA_ABS_COEFF_FIRST + band, band == 2 ? L"0,75" : L"1.00");
    });
    int16_t absorptionClass = 5;
    float coefficients[DSG_BANDS] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    EXPECT_EQ(qa_absorption_dlg(nullptr, &absorptionClass, coefficients), 0);
    EXPECT_EQ(bands(coefficients), (std::vector<float>{1, 1, 0.75f, 1, 1, 1, 1, 1}));
}

TEST_F(QaAbsorptionDialogTest, CancelLeavesTheCallersValues)
{
    tavtest::ModalUiHarness harness({IDCANCEL});
    harness.setOnShow([](HWND dialog) { chooseClass(dialog, 0); });
    int16_t absorptionClass = 3;
    // These values match no row of the table, so a write-back of class 0 or a reload of class 3
    // would show.
    float coefficients[DSG_BANDS] = {0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f};
    EXPECT_EQ(qa_absorption_dlg(nullptr, &absorptionClass, coefficients), -1);
    EXPECT_EQ(absorptionClass, 3);
    EXPECT_EQ(bands(coefficients), std::vector<float>(DSG_BANDS, 0.9f));
    // A null argument returns before a dialog is opened, so the harness needs no further answer
    // for these two calls.
    EXPECT_EQ(qa_absorption_dlg(nullptr, nullptr, coefficients), -1);
    EXPECT_EQ(qa_absorption_dlg(nullptr, &absorptionClass, nullptr), -1);
}

TEST_F(QaAbsorptionDialogTest, FixedClassOnOkGivesItsTableValues)
{
    tavtest::ModalUiHarness harness({IDOK});
    harness.setOnShow([](HWND dialog) { chooseClass(dialog, 4); });
    int16_t absorptionClass = 5;
    float coefficients[DSG_BANDS] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    EXPECT_EQ(qa_absorption_dlg(nullptr, &absorptionClass, coefficients), 0);
    EXPECT_EQ(absorptionClass, 4);
    EXPECT_EQ(bands(coefficients), bands(kClassTable[4]));
}

TEST_F(QaAbsorptionDialogTest, DialogLooksAsDesigned)
{
    tavtest::ModalUiHarness harness({IDCANCEL});
    // Stays "not shown" when the hook is not run, so the test cannot pass without a comparison; an
    // empty string means that the image matched.
    std::string difference = "not shown";
    harness.setOnShow([&](HWND dialog) {
        // The modal loop shows the dialog once it first goes idle, which
        // may come after the harness's timer.
        ShowWindow(dialog, SW_SHOW);
        // RDW_UPDATENOW paints before the call returns, so the capture that follows does not meet
        // controls still waiting to be drawn.
        RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
        difference = tavtest::compareWithGolden(tavtest::captureClient(dialog),
                                                L"appsupport/absorption/tests/data/qa_absorption_dlg.png", 48, 0.005);
    });
    int16_t absorptionClass = 2;
    float coefficients[DSG_BANDS];
    std::memcpy(coefficients, kClassTable[2], sizeof coefficients);
    qa_absorption_dlg(nullptr, &absorptionClass, coefficients);
    EXPECT_EQ(difference, "");
}

} // namespace
