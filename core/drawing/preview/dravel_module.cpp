// The preview's module-wide records: start-up, UI texts, the paper table and messages.
#include "drawing/preview/dravel_state.h"

#include <cwchar>
#include <string>

namespace {

// Holds the data of one preview and is reset for each new one, while g_module keeps the instance,
// texts and cursors from one preview to the next.
dravel_state g_state{};
dravel_module g_module{};

// Text number n is at index n - 1, so dravel_text(4) starts out as "Page width".
const wchar_t* const kDefaultTexts[DRAVEL_TEXT_COUNT] = {
    L"Print preview", L"Print...", L"Zoom:", L"Page width", L"Close", L"Print...", L"&Cancel", L"Copy page",
    L"to clipboard",
};

// Portrait sizes in millimetres; setUp swaps them for landscape and turns them into tenths.
struct PaperSize {
    int code, width, height;
};
const PaperSize kPapers[] = {
    {1, 594, 841}, {2, 420, 594}, {3, 297, 420}, {4, 210, 297},
    {11, 216, 279}, {12, 279, 432}, {13, 432, 559}, {14, 559, 864},
};

// Ignores numbers outside the table. Cutting comes before trimming, so blanks left at the end by
// the cut go too; a text of blanks only becomes empty.
void setText(int number, std::wstring text)
{
    if (number < 1 || number > DRAVEL_TEXT_COUNT)
        return;
    if (text.size() > DRAVEL_TEXT_MAX)
        text.resize(DRAVEL_TEXT_MAX);
    const size_t end = text.find_last_not_of(L' ');
    text.resize(end == std::wstring::npos ? 0 : end + 1);
    wcscpy(g_module.texts[number - 1], text.c_str());
}

} // namespace

dravel_state& dravel_st()
{
    return g_state;
}

dravel_module& dravel_mod()
{
    return g_module;
}

// The printer settings are freed first because the assignment drops their handle. The metafile is
// not deleted here; cleanUp decides that.
void dravel_state_clear()
{
    if (g_state.devMode)
        GlobalFree(g_state.devMode);
    g_state = dravel_state{};
}

std::wstring dravel_widen(const char* text)
{
    std::wstring wide;
    if (!text || !*text)
        return wide;
    const int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (n <= 0)
        return wide;
    wide.resize(static_cast<size_t>(n));
    MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), n);
    // The length -1 makes the count include the terminator: "abc" gives 4, and the string is cut
    // back to 3.
    wide.resize(static_cast<size_t>(n - 1));
    return wide;
}

// The number must be from 1 to DRAVEL_TEXT_COUNT, as it is not checked here.
const wchar_t* dravel_text(int number)
{
    return g_module.texts[number - 1];
}

void dravel_message(HWND owner, const wchar_t* text, bool taskModal)
{
    MessageBoxW(owner, text, L"Dravel", MB_OK | MB_ICONINFORMATION | (taskModal ? MB_TASKMODAL : 0));
}

void KESTRUM_STDCALL dravel_module_init(HINSTANCE module)
{
    dravel_state_clear();
    g_module.instance = module;
    for (int i = 0; i < DRAVEL_TEXT_COUNT; ++i)
        wcscpy(g_module.texts[i], kDefaultTexts[i]);
    g_module.classRegistered = dravel_register_page_view(module);
    g_module.dragCursor = LoadCursorW(module, MAKEINTRESOURCEW(DRAVEL_IDR_DRAGCURSOR));
    g_module.busyCursor = LoadCursorW(module, MAKEINTRESOURCEW(DRAVEL_IDR_BUSYCURSOR));
}

// An unknown code returns -1 but still delivers 210 x 297, which lets setUp ignore the result.
// Either pointer may be null.
int KESTRUM_STDCALL dravelEmf_get_papersize_mm(int paperCode, int* width, int* height)
{
    PaperSize size{0, 210, 297};
    int result = -1;
    for (const PaperSize& p : kPapers)
        if (p.code == paperCode) {
            size = p;
            result = 0;
        }
    if (width)
        *width = size.width;
    if (height)
        *height = size.height;
    return result;
}

// A null text counts as empty, and the result is 1 even when the number is out of range.
int KESTRUM_STDCALL dravelEmf_init_stringw(int number, const wchar_t* text)
{
    setText(number, text ? text : L"");
    return 1;
}

int KESTRUM_STDCALL dravelEmf_init_string(int number, const char* text)
{
    setText(number, dravel_widen(text));
    return 1;
}

bool dravel_get_view_info(dravel_view_info* info)
{
    *info = dravel_view_info{};
    // Without an open dialog the caller gets false and a cleared record.
    if (!g_module.dialog)
        return false;
    const dravel_state& s = g_state;
    info->dialog = g_module.dialog;
    info->pageView = s.pageView;
    info->pageCount = s.pageCount;
    info->firstPage = s.firstPage;
    info->currentPage = s.currentPage;
    info->pageWidth = s.pageWidth;
    info->pageHeight = s.pageHeight;
    info->maxX = s.maxX;
    info->maxY = s.maxY;
    info->posX = s.posX;
    info->posY = s.posY;
    info->playRect = RECT{s.playLeft, s.playTop, s.playRight, s.playBottom};
    info->zoom = s.zoom;
    info->baseZoom = s.baseZoom;
    info->printMode = s.printMode;
    info->printFirst = s.printFirst;
    info->printLast = s.printLast;
    return true;
}
