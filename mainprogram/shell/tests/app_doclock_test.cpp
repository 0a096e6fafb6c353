// The document lock tests: the functions locked by the document's setting
// and the shared document held by another user.
#include <gtest/gtest.h>

#include <windows.h>

#include "app_doclock.h"
#include "modal_ui_harness.h"
#include "ord_document.h"

// Sets the two lock fields of the global document by hand and checks what the lock questions
// return and tell. A message appears only when there is an owner window, so the null call adds
// nothing to the harness's list.
TEST(DocLockTest, LockedFunctionsAreToldOnlyWithAnOwner)
{
    ord_documenttype* doc = ord_document();
    HWND owner = CreateWindowW(L"STATIC", L"owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    tavtest::ModalUiHarness harness({IDOK, IDOK});
    doc->settings.locked = 0;
    EXPECT_EQ(ord_is_locked(owner), 0);
    doc->settings.locked = 1;
    EXPECT_EQ(ord_is_locked(nullptr), 1);
    EXPECT_EQ(harness.seen().size(), 0u);
    EXPECT_EQ(ord_is_locked(owner), 1);
    // Reset before the ASSERT, which leaves the test at once on failure and would keep the global
    // document locked for later tests.
    doc->settings.locked = 0;
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].text, L"Functionality is locked in this document");

    EXPECT_EQ(ord_check_unlocked(owner), 1);
    doc->sharedlock = 1;
    EXPECT_EQ(ord_check_unlocked(owner), 0);
    doc->sharedlock = 0;
    ASSERT_EQ(harness.seen().size(), 2u);
    EXPECT_EQ(harness.seen()[1].text, L"Shared document must be unlocked first");
    DestroyWindow(owner);
}
