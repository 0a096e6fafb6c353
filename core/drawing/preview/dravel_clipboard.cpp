// Copying one page of the preview to the clipboard as an enhanced metafile.
#include "drawing/preview/dravel_pages.h"
#include "drawing/preview/dravel_state.h"

namespace {

// Draws a page into a new metafile whose frame is the page; null on failure.
HENHMETAFILE drawPage(int page)
{
    const dravel_state& s = dravel_st();
    // The frame is in hundredths of a millimetre, page units are tenths.
    const RECT frame{0, 0, s.pageWidth * 10, s.pageHeight * 10};
    HDC dc = CreateEnhMetaFileW(nullptr, nullptr, &frame, nullptr);
    if (!dc)
        return nullptr;
    const double pxPerMmX = static_cast<double>(GetDeviceCaps(dc, HORZRES)) / GetDeviceCaps(dc, HORZSIZE);
    const double pxPerMmY = static_cast<double>(GetDeviceCaps(dc, VERTRES)) / GetDeviceCaps(dc, VERTSIZE);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, s.pageWidth, s.pageHeight, nullptr);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    SetViewportExtEx(dc, static_cast<int>(s.pageWidth / 10.0 * pxPerMmX), static_cast<int>(s.pageHeight / 10.0 * pxPerMmY),
                     nullptr);
    if (page <= s.pageCount)
        dravel_play_page(dc, s.emf, page, RECT{s.playLeft, s.playTop, s.playRight, s.playBottom});
    return CloseEnhMetaFile(dc);
}

} // namespace

int dravel_copy_page(HWND dialog)
{
    const dravel_state& s = dravel_st();
    HENHMETAFILE page = drawPage(s.menuPage > 0 ? s.menuPage : s.firstPage);
    if (!page)
        return -1;
    if (!OpenClipboard(dialog)) {
        DeleteEnhMetaFile(page);
        dravel_message(dialog, L"Cannot open clipboard!", false);
        return -1;
    }
    EmptyClipboard();
    // The clipboard owns the metafile once it has taken it.
    const bool taken = SetClipboardData(CF_ENHMETAFILE, page) != nullptr;
    if (!taken)
        DeleteEnhMetaFile(page);
    CloseClipboard();
    return taken ? 0 : -1;
}
