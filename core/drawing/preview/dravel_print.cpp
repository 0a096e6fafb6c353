// Printing the preview's pages on the printer chosen in the print dialog.
#include "drawing/preview/dravel_pages.h"
#include "drawing/preview/dravel_state.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

HDC systemCreateDC(const wchar_t* driver, const wchar_t* device, const wchar_t* output, const DEVMODEW* settings)
{
    return CreateDCW(driver, device, output, settings);
}

int systemStartDoc(HDC dc, const wchar_t* docName)
{
    // No output file is named, so the job goes to the output the device context was made for.
    DOCINFOW info{sizeof info, docName, nullptr, nullptr, 0};
    return StartDocW(dc, &info);
}

// The platform's printer calls use its own calling convention: each gets a plain wrapper.
int systemStartPage(HDC dc)
{
    return StartPage(dc);
}

int systemEndPage(HDC dc)
{
    return EndPage(dc);
}

int systemEndDoc(HDC dc)
{
    return EndDoc(dc);
}

void systemDeleteDC(HDC dc)
{
    DeleteDC(dc);
}

// The entries must stand in the order in which dravel_printer_fncs declares its members.
const dravel_printer_fncs kSystemPrinter = {systemCreateDC, systemStartDoc, systemStartPage, systemEndPage,
                                            systemEndDoc, systemDeleteDC};
// Printing makes its device context and runs its job through this table, so replacing it redirects
// the job without touching the code below.
dravel_printer_fncs g_printer = kSystemPrinter;

int systemPrintDialog(PRINTDLGW* pd)
{
    if (PrintDlgW(pd))
        return 1;
    // PrintDlgW returns FALSE both for a cancel and for a failure; only a failure leaves an
    // extended error code.
    return CommDlgExtendedError() == 0 ? 0 : -1;
}

dravel_print_dialog_fnc g_printDialog = systemPrintDialog;

// Takes the printer names out of the dialog's DEVNAMES block and frees it.
void takeNames(HGLOBAL devNames)
{
    dravel_state& s = dravel_st();
    // Emptied first, so a missing block or one that cannot be locked does not leave the names of
    // an earlier print.
    s.driver[0] = s.device[0] = s.output[0] = L'\0';
    if (!devNames)
        return;
    const SIZE_T size = GlobalSize(devNames);
    if (const auto* names = static_cast<const DEVNAMES*>(GlobalLock(devNames))) {
        // The offsets in DEVNAMES count characters from the start of the block, so the whole block
        // is indexed as wide characters.
        const auto* chars = reinterpret_cast<const wchar_t*>(names);
        const size_t n = size / sizeof(wchar_t);
        auto copy = [&](wchar_t* field, size_t cap, WORD offset) {
            size_t i = 0;
            // Stops at the terminator, at the end of the block or when the field is full, which
            // for 300 places means 299 characters.
            for (; offset + i < n && chars[offset + i] && i + 1 < cap; ++i)
                field[i] = chars[offset + i];
            field[i] = L'\0';
        };
        copy(s.driver, 300, names->wDriverOffset);
        copy(s.device, 300, names->wDeviceOffset);
        copy(s.output, 300, names->wOutputOffset);
        GlobalUnlock(devNames);
    }
    GlobalFree(devNames);
}

// Runs the print dialog and keeps what it chose: the range, the names and the
// printer settings. 1 chosen, 0 cancelled, -1 failed.
int chooseRange(HWND dialog)
{
    dravel_state& s = dravel_st();
    const WORD pages = static_cast<WORD>(dravel_shown_pages(s));
    PRINTDLGW pd{};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = dialog;
    // With PD_USEDEVMODECOPIESANDCOLLATE copies and collation are left to the driver through its
    // settings, which is why printPages goes through the range only once.
    pd.Flags = PD_HIDEPRINTTOFILE | PD_USEDEVMODECOPIESANDCOLLATE;
    pd.nFromPage = 1;
    pd.nToPage = pages;
    pd.nMinPage = 1;
    pd.nMaxPage = pages;
    pd.nCopies = 1;
    const int chosen = g_printDialog(&pd);
    // The dialog may hand back memory blocks even when nothing was chosen. They are freed here,
    // and the range and names in the state stay as they were.
    if (chosen != 1) {
        if (pd.hDevMode)
            GlobalFree(pd.hDevMode);
        if (pd.hDevNames)
            GlobalFree(pd.hDevNames);
        return chosen < 0 ? -1 : 0;
    }
    if (pd.Flags & PD_PAGENUMS) {
        s.printMode = 2;
        // The range is held to the pages there are: 0 to 9 with 4 pages becomes 1 to 4.
        s.printFirst = static_cast<int16_t>(std::max<int>(pd.nFromPage, 1));
        s.printLast = static_cast<int16_t>(std::min<int>(pd.nToPage, pages));
    } else if (pd.Flags & PD_SELECTION) {
        s.printMode = 1;
        s.printFirst = s.printLast = s.currentPage;
    } else {
        s.printMode = 0;
        s.printFirst = 1;
        s.printLast = static_cast<int16_t>(pages);
    }
    takeNames(pd.hDevNames);
    if (s.devMode)
        GlobalFree(s.devMode);
    // The state now owns the settings block; openPrinter reads it and freeSettings releases it
    // after the job.
    s.devMode = pd.hDevMode;
    return 1;
}

void freeSettings()
{
    dravel_state& s = dravel_st();
    if (s.devMode)
        GlobalFree(s.devMode);
    // The null keeps cleanUp and dravel_state_clear from freeing the block again.
    s.devMode = nullptr;
}

// Makes the printer's device context and measures its printable area; false
// (after its message) when the printer cannot be set up.
bool openPrinter(HWND dialog)
{
    dravel_state& s = dravel_st();
    dravel_printer& p = dravel_mod().printer;
    // Besides dropping the values of the last print, this zeroes docName, which gives the copied
    // name below its terminator.
    p = dravel_printer{};
    std::wstring name(s.docName);
    if (name.size() > 30)
        name.resize(30);
    // For a name of blanks only, npos + 1 wraps to 0 and the whole name is erased.
    name.erase(name.find_last_not_of(L' ') + 1);
    name.copy(p.docName, name.size());

    auto* settings = s.devMode ? static_cast<DEVMODEW*>(GlobalLock(s.devMode)) : nullptr;
    // Only landscape is forced; a portrait preview keeps the orientation chosen in the print
    // dialog. The driver heeds dmOrientation only when its bit in dmFields is set.
    if (settings && s.landscape) {
        settings->dmOrientation = DMORIENT_LANDSCAPE;
        settings->dmFields |= DM_ORIENTATION;
    }
    p.dc = g_printer.createDC(s.driver, s.device, s.output, settings);
    if (settings)
        GlobalUnlock(s.devMode);
    if (!p.dc) {
        dravel_message(dialog, L"Cannot initialize printer", true);
        freeSettings();
        return false;
    }
    p.widthPx = GetDeviceCaps(p.dc, HORZRES);
    p.heightPx = GetDeviceCaps(p.dc, VERTRES);
    p.widthMm = GetDeviceCaps(p.dc, HORZSIZE);
    p.heightMm = GetDeviceCaps(p.dc, VERTSIZE);
    if (p.widthPx <= 0)
        p.widthPx = 100;
    if (p.heightPx <= 0)
        p.heightPx = 100;
    if (p.widthMm <= 0)
        p.widthMm = 200;
    if (p.heightMm <= 0)
        p.heightMm = 290;
    p.owner = dialog;
    return true;
}

// Viewport extent of a page on the printer: the printable area, or the page at true size.
SIZE pageScale()
{
    const dravel_state& s = dravel_st();
    const dravel_printer& p = dravel_mod().printer;
    // Width and height are stretched separately here, so the page's proportions may change.
    if (s.fitToPrintable)
        return SIZE{p.widthPx, p.heightPx};
    const double pxPerMmX = static_cast<double>(p.widthPx) / p.widthMm;
    const double pxPerMmY = static_cast<double>(p.heightPx) / p.heightMm;
    // With 2400 pixels over 200 mm there are 12 pixels per mm, and a page of 2100 units is 2520
    // pixels wide. The 0.1 keeps a product just below a whole number, such as 2519.95, from losing
    // a pixel.
    return SIZE{static_cast<LONG>(std::floor(s.pageWidth / 10.0 * pxPerMmX + 0.1)),
                static_cast<LONG>(std::floor(s.pageHeight / 10.0 * pxPerMmY + 0.1))};
}

// Prints the chosen pages on the open printer; false when a page could not be printed.
bool printPages(SIZE scale)
{
    const dravel_state& s = dravel_st();
    HDC dc = dravel_mod().printer.dc;
    const RECT play{s.playLeft, s.playTop, s.playRight, s.playBottom};
    for (int page = s.printFirst; page <= s.printLast; ++page) {
        if (g_printer.startPage(dc) <= 0)
            return false;
        // Some drivers reset the device context at each page.
        SetMapMode(dc, MM_ANISOTROPIC);
        SetViewportOrgEx(dc, 0, 0, nullptr);
        SetViewportExtEx(dc, scale.cx, scale.cy, nullptr);
        SetWindowOrgEx(dc, 0, 0, nullptr);
        // One logical unit is a tenth of a millimetre of the page, the same units as the play
        // rectangle.
        SetWindowExtEx(dc, s.pageWidth, s.pageHeight, nullptr);
        // A page number beyond the document's pages still yields a sheet, but a blank one.
        if (page <= s.pageCount)
            dravel_play_page(dc, s.emf, page, play);
        if (g_printer.endPage(dc) <= 0)
            return false;
    }
    return true;
}

} // namespace

// Chooses the range, opens the printer and runs the job, in that order, since the scale needs the
// measures openPrinter takes. A cancelled dialog counts as DRAVEL_OK. Each way out after a
// successful openPrinter deletes the device context and frees the settings.
int dravel_print(HWND dialog)
{
    dravel_state& s = dravel_st();
    dravel_printer& p = dravel_mod().printer;
    const int chosen = chooseRange(dialog);
    if (chosen == 0)
        return DRAVEL_OK;
    if (chosen < 0) {
        dravel_message(dialog, L"Cannot open printer", true);
        return DRAVEL_ERR_PRINT;
    }
    if (!openPrinter(dialog))
        return DRAVEL_ERR_PRINT;
    const SIZE scale = pageScale();

    HCURSOR oldCursor = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    const int16_t firstPage = s.firstPage;
    if (g_printer.startDoc(p.dc, p.docName) <= 0) {
        dravel_message(dialog, L"Error in starting print document", true);
        g_printer.deleteDC(p.dc);
        p.dc = nullptr;
        freeSettings();
        SetCursor(oldCursor);
        return DRAVEL_ERR_PRINT;
    }
    // The disabled dialog takes no mouse or keyboard input during the job, so the user cannot
    // close it or start another print.
    EnableWindow(p.owner, FALSE);
    s.printing = 1;
    if (dravel_mod().busyCursor)
        SetCursor(dravel_mod().busyCursor);

    const bool printed = printPages(scale);
    // The document was started, so it is ended even when a page failed; success needs both
    // results.
    const bool ended = g_printer.endDoc(p.dc) > 0;

    // Enabled before the focus is set, because a disabled window cannot take it.
    EnableWindow(p.owner, TRUE);
    SetFocus(p.owner);
    g_printer.deleteDC(p.dc);
    p.dc = nullptr;
    freeSettings();
    s.printing = 0;
    s.firstPage = firstPage;
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    SetFocus(s.pageView);
    return printed && ended ? DRAVEL_OK : DRAVEL_ERR_PRINT;
}

// The table is copied, so the caller's need not outlive the call; null brings back the system's
// functions.
void dravel_set_printer_fncs(const dravel_printer_fncs* fncs)
{
    g_printer = fncs ? *fncs : kSystemPrinter;
}

// Returns the function in use until now, so that the caller can put it back; null selects the
// system dialog.
dravel_print_dialog_fnc dravel_set_print_dialog_fnc(dravel_print_dialog_fnc fnc)
{
    const dravel_print_dialog_fnc old = g_printDialog;
    g_printDialog = fnc ? fnc : systemPrintDialog;
    return old;
}
