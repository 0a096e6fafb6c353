/*
 * Checks the preview window class through its public calls on a real child window. The state
 * pointer set on the window must come back unchanged, and a row move must reach the installed
 * handler with the parent's handle, not the child's. The handler notes its calls in two file-wide
 * variables, which the test reads back.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "dialogs/dsgdlg_state.h"
#include "gwstate.h"
#include "services/dsg_view_services.h"
#include "views/locwnd.h"

namespace {

HWND movedFrom = nullptr;
int moves = 0;

void recordMove(HWND dialog)
{
    movedFrom = dialog;
    ++moves;
}

} // namespace

TEST(LocWnd, KeepsTheStateAndPassesRowMovesToTheDialog)
{
    ASSERT_EQ(locwnd_registerclass(gwst.instance), 0);
    EXPECT_EQ(locwnd_registerclass(gwst.instance), 0); // already there
    HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, gwst.instance, nullptr);
    ASSERT_NE(parent, nullptr);
    HWND wnd = CreateWindowExA(0, "QLOCWND", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, parent, nullptr,
                               gwst.instance, nullptr);
    ASSERT_NE(wnd, nullptr);
    EXPECT_EQ(locwnd_get_data(wnd), nullptr);

    static dsgdlg_statetype state;
    dsgdlg_state_clear(&state);
    wcscpy(state.preview_error, L"No layout");
    locwnd_set_data(wnd, &state);
    EXPECT_EQ(locwnd_get_data(wnd), &state);
    UpdateWindow(wnd); // paints the error text without the dialogs

    moves = 0;
    locwnd_set_rowmove_handler(nullptr);
    // Without a handler the call reports 0; with one it returns 1 after a single call.
    EXPECT_EQ(locwnd_row_moved(wnd), 0);
    locwnd_set_rowmove_handler(recordMove);
    EXPECT_EQ(locwnd_row_moved(wnd), 1);
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(movedFrom, parent);
    locwnd_set_rowmove_handler(nullptr);

    gwarray pictures;
    gwarray_init(&pictures, sizeof(locwnd_picturetype));
    EXPECT_EQ(locwnd_picture_list(&pictures), 0);
    EXPECT_EQ(pictures.count, 0);
    gwarray_release(&pictures);
    dsgdlg_state_release(&state);
    // Destroying the parent destroys the child window as well.
    DestroyWindow(parent);
}
