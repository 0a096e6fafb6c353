// The engineer view of the sample quotation reached as a user reaches it:
// the tab clicked, a row of its left list chosen, the row's pop-up opened
// with the right button and an item chosen with the arrow keys; the
// dialogs and messages the commands show, read and answered.
#pragma once

#include "e2e_fixture.h"

#include <functional>
#include <string>

namespace e2e {

// The "Engineer view" tab of the tab bar.
const POINT kEngineerTab = {391, 40};
// Points of the first row of the view's left list (below its two header
// lines): in the room's Code column and in its Name column.
const POINT kEngineerCode = {30, 60};
const POINT kEngineerName = {150, 60};
// The empty last record below it (a row is two text lines high).
const POINT kEngineerEnd = {30, 92};
// The places of the row pop-up's items (separators not counted).
enum EngineerPopupItem {
    kPerformance,
    kInsertProduct,
    kCopy,
    kPaste,
    kPasteMultiple,
    kUndoPaste,
    kDelete,
    kOptimizeCooling,
    kOptimizeHeating,
    kEditCooling,
    kEditHeating,
    kEditChangeover,
    kLock,
    kUnlock,
    kEditColumn
};
// The view's buttons: View, Position and Export.
const int kEngineerViewId = 405, kEngineerPositionId = 402, kEngineerExportId = 404;

class EngineerViewTest : public E2eTest {
protected:
    // The sample quotation opened from the menu, read without a message.
    void openSample();
    // A click on the tab and the view waited for: its buttons shown and its
    // rows checked (the progress message gone). The left list, or null.
    HWND showEngineerView();
    // The view's list on the left (false) or right, as it is now: the view
    // makes its lists when it has checked its rows, so a list found before
    // may be gone.
    HWND engineerList(bool right = false) const;
    // The left list's row at the point chosen with a click, made again
    // until the row shows chosen: a click that comes while the view still
    // makes its rows is lost. The left list, or null when it did not take.
    HWND chooseRow(POINT at);
    // A right click on the left list's row at the point (chosen first), and
    // the pop-up's item at the place chosen with the arrow keys and Enter;
    // into the item's sub-menu and its first item when asked. Each key is
    // pressed once the pop-up shows the one before taken (a key that comes
    // while the pop-up is still being made is lost under load). False when
    // the pop-up did not come or did not close.
    bool rowPopupItem(POINT at, int place, bool subMenuFirst = false);
    // The same for the pop-up of one of the view's buttons.
    bool buttonPopupItem(int button, int place);
    // A dialog or message box of the program other than the progress
    // message, within the time; null when none came.
    HWND waitForDialog(DWORD wait) const;
    // The dialog or message shown within the time: its caption and texts
    // (static and edit: the warning log shows its lines in an edit),
    // its picture saved as the step when named, then closed with the button.
    // Empty when none came.
    std::wstring answer(DWORD wait, int button = IDCANCEL, const wchar_t* step = nullptr);
    // Whether the client area shows something other than the picture.
    bool viewChangedFrom(const tavtest::Image& before);
    // The step under which the next row pop-up's picture is saved (none when
    // null).
    const wchar_t* popupStep_ = nullptr;
    // The number of the left list's rows that show text (the empty last
    // record not counted), read from its picture: a row band with dark
    // pixels in the Code column.
    int shownRows();

private:
    // The pop-up that open brings (false: it could not be opened) and its
    // item chosen as rowPopupItem tells.
    bool popupItem(const std::function<bool()>& open, int place, bool subMenuFirst);
    // The list as the main window's picture shows it.
    tavtest::Image listPicture(HWND list);
    // Presses the key in the pop-up until its picture changes; false when
    // the pop-up went away.
    bool keyTaken(HWND popup, WPARAM key);
};

} // namespace e2e
