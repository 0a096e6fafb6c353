// Starting a preview: the state from the caller's arguments, the dialog, and
// what happens to the metafile afterwards.
#include "drawing/preview/dravel_state.h"

#include <commctrl.h>

#include <string>

namespace {

// Copies text into a fixed field, cut to fit.
template <size_t N>
void putText(wchar_t (&field)[N], const std::wstring& text)
{
    // One place is kept for the terminator, which std::wstring::copy does not write.
    const size_t n = text.size() < N - 1 ? text.size() : N - 1;
    text.copy(field, n);
    field[n] = L'\0';
}

// The document comes either as a metafile handle with an empty path, or as a path with a null
// handle; cleanUp tells the two cases apart by the path.
struct PreviewArgs {
    HWND parent;
    std::wstring title, docName, printerName, path;
    HENHMETAFILE emf;
    uint32_t options;
    int paperCode;
    const RECT* playRect;
};

// Fills a cleared state before the dialog exists. The page size must be known before the play
// rectangle, whose last fallback is derived from it.
void setUp(const PreviewArgs& a)
{
    dravel_state_clear();
    dravel_state& s = dravel_st();
    // A name that is too long is left out whole, not cut.
    if (a.printerName.size() < 399)
        putText(s.printerName, a.printerName);
    s.parent = a.parent;
    if (a.parent)
        s.parentClassCursor = reinterpret_cast<HCURSOR>(GetClassLongPtrW(a.parent, GCLP_HCURSOR));
    putText(s.title, a.title);
    s.emf = a.emf;
    putText(s.filePath, a.path);
    putText(s.docName, a.docName.empty() ? a.title : a.docName);
    s.deleteWhenClosed = (a.options & DRAVEL_OPT_DELETE) != 0;
    s.landscape = (a.options & DRAVEL_OPT_LANDSCAPE) != 0;
    s.largeDialog = (a.options & DRAVEL_OPT_LARGE) != 0;
    s.copyMenu = (a.options & DRAVEL_OPT_COPYMENU) != 0;
    s.printNow = (a.options & DRAVEL_OPT_PRINTNOW) != 0;
    s.centred = (a.options & DRAVEL_OPT_CENTRED) != 0;
    s.fitToPrintable = (a.options & DRAVEL_OPT_FIT) != 0;

    int widthMm = 0, heightMm = 0;
    dravelEmf_get_papersize_mm(a.paperCode, &widthMm, &heightMm);
    // Tenths of a millimetre: paper of 210 x 297 mm in landscape becomes 2970 x 2100.
    s.pageWidth = 10 * (s.landscape ? heightMm : widthMm);
    s.pageHeight = 10 * (s.landscape ? widthMm : heightMm);

    ENHMETAHEADER header{};
    // The caller's rectangle comes first, then the bounds in the metafile header. A document given
    // by path is not open yet, so without a caller's rectangle it takes the last branch.
    if (a.playRect) {
        s.playLeft = a.playRect->left;
        s.playTop = a.playRect->top;
        s.playRight = a.playRect->right;
        s.playBottom = a.playRect->bottom;
    } else if (a.emf && GetEnhMetaFileHeader(a.emf, sizeof header, &header) && header.rclBounds.right >= 1 &&
               header.rclBounds.bottom >= 1) {
        s.playLeft = header.rclBounds.left;
        s.playTop = header.rclBounds.top;
        s.playRight = header.rclBounds.right;
        s.playBottom = header.rclBounds.bottom;
    } else {
        // Leaves 15 mm free on each side: a page of 2100 x 2970 is played into 150, 150 to 1950,
        // 2820.
        s.playLeft = 150;
        s.playTop = 150;
        s.playRight = s.pageWidth - 150;
        s.playBottom = s.pageHeight - 150;
    }
}

// Deletes what the preview owns once it has closed.
void cleanUp(HENHMETAFILE callersEmf)
{
    // A metafile read from a file was made by the preview and is always deleted, and the delete
    // option then concerns the file. A caller's metafile is deleted only with that option.
    dravel_state& s = dravel_st();
    if (s.filePath[0]) {
        if (s.emf)
            DeleteEnhMetaFile(s.emf);
        if (s.deleteWhenClosed)
            DeleteFileW(s.filePath);
    } else if (s.deleteWhenClosed && callersEmf) {
        DeleteEnhMetaFile(callersEmf);
    }
    s.emf = nullptr;
    if (s.devMode)
        GlobalFree(s.devMode);
    // Cleared so that the next dravel_state_clear does not free the block a second time.
    s.devMode = nullptr;
}

int runPreview(const PreviewArgs& a)
{
    // One preview at a time: a second one would clear the state of the open one.
    if (dravel_mod().dialog) {
        // The delete option holds for a refused preview too, so the caller gives up the handle
        // either way.
        if (a.emf && (a.options & DRAVEL_OPT_DELETE))
            DeleteEnhMetaFile(a.emf);
        return DRAVEL_ERR_DIALOG;
    }
    setUp(a);
    const int result = dravel_run_dialog();
    cleanUp(a.emf);
    return result;
}

} // namespace

// The texts are in the ANSI code page and may be null. The metafile stays the caller's unless
// DRAVEL_OPT_DELETE is set, and the call returns only after the preview has closed.
int KESTRUM_STDCALL dravelEmf_prn(HWND parent, const char* title, const char* docName, const char* printerName,
                                  HENHMETAFILE emf, uint32_t options, int paperCode, const RECT* playRect)
{
    return runPreview({parent, dravel_widen(title), dravel_widen(docName), dravel_widen(printerName), L"", emf,
                       options, paperCode, playRect});
}

int KESTRUM_STDCALL dravelEmf(HWND parent, const char* title, const char* docName, HENHMETAFILE emf,
                              uint32_t options, int paperCode, const RECT* playRect)
{
    return dravelEmf_prn(parent, title, docName, "", emf, options, paperCode, playRect);
}

int KESTRUM_STDCALL dravelEmf_file(HWND parent, const char* title, const char* path, uint32_t options, int paperCode,
                                   const RECT* playRect)
{
    const std::wstring file = dravel_widen(path);
    // A cut path would name another file.
    if (file.empty() || file.size() >= sizeof(dravel_state::filePath) / sizeof(wchar_t))
        return DRAVEL_ERR_ARGUMENT;
    // The title doubles as the document name for the printer.
    const std::wstring name = dravel_widen(title);
    return runPreview({parent, name, name, L"", file, nullptr, options, paperCode, playRect});
}
