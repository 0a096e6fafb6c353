// The tooltip timer, the choice of its text and the tooltip window.
#include "drawing/tooltip/qd_tooltip_show.h"

#include "drawing/control/qd_array.h"
#include "drawing/control/qd_instance.h"
#include "drawing/control/qd_modes.h"
#include "drawing/control/qd_module.h"
#include "drawing/control/qd_texts.h"
#include "drawing/control/qd_tooltip.h"
#include "drawing/pointask/qd_pointask.h"
#include "drawing/snap/qd_osnap.h"
#include "drawing/tooltip/qd_tooltip_expand.h"
#include "drawing/view/qd_view_tools.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Cutting a line at 98 characters leaves room for the terminating 0 in its buffer of 100.
constexpr int kMaxLines = 8, kLineChars = 98, kLineBuffer = 100;
// Seven stacked texts of one line each and a closing "..." fill the eight lines a tooltip can
// hold.
constexpr int kHostTextMax = 290, kMaxStackedTexts = 7, kTemplateMax = 400;
constexpr int32_t kSnapTip = 166, kTipTimer = 167;
constexpr int kTextFirstPoint = 51;

// The record a tooltip window owns.
struct TooltipRecord {
    int16_t lineHeight;
    int16_t lineCount;
    wchar_t lines[kMaxLines][kLineBuffer];
};

// The text is read to its end, but lines after the eighth are dropped. An empty text still yields
// one empty line, which qd_tooltip_show turns away because its width is 0.
std::vector<std::wstring> splitLines(const wchar_t* text)
{
    std::vector<std::wstring> lines;
    std::wstring current;
    for (const wchar_t* c = text; ; ++c) {
        if (*c == L'|' || *c == 0) {
            if (static_cast<int>(lines.size()) < kMaxLines)
                lines.push_back(current.substr(0, kLineChars));
            current.clear();
            if (*c == 0)
                break;
        } else {
            current += *c;
        }
    }
    return lines;
}

// Digits and the degree sign measure as "C", so that a changing number keeps the width.
std::wstring measuredForm(std::wstring line)
{
    for (wchar_t& c : line)
        if ((c >= L'0' && c <= L'9') || c == L'\u00b0')
            c = L'C';
    return line;
}

std::wstring hostText(const qd_handle_type* h)
{
    // The scan stops at QD_TEXT_BUFFER characters even if no terminating 0 was written. The result
    // is a copy, so tooltipText can be cleared for the next message while earlier texts are kept.
    return std::wstring(h->tooltipText, wcsnlen(h->tooltipText, QD_TEXT_BUFFER));
}

void paintTooltip(HWND window)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    // The slot holds 0 until qd_tooltip_show has stored the record. BeginPaint and EndPaint run in
    // that case too, because Windows keeps sending WM_PAINT while the area stays invalid.
    const auto* record = reinterpret_cast<const TooltipRecord*>(GetWindowLongPtrW(window, 0));
    if (record) {
        // This has to be the font qd_tooltip_show measures with, since the window is sized for it.
        HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
        for (int i = 0; i < record->lineCount; ++i) {
            const int n = static_cast<int>(wcsnlen(record->lines[i], kLineBuffer));
            if (n > 0)
                TextOutW(dc, 3, 3 + i * record->lineHeight, record->lines[i], n);
        }
        SelectObject(dc, oldFont);
    }
    EndPaint(window, &ps);
}

} // namespace

void qd_tooltip_timer_start(qd_handle_type* h)
{
    if (!h->window || h->tooltipWindow || h->tooltipTimerRunning)
        return;
    // SetTimer returns 0 on failure; the flag then stays 0 and a later start tries again.
    if (SetTimer(h->window, QD_TOOLTIP_TIMER, h->tooltipTimeout, nullptr))
        h->tooltipTimerRunning = 1;
}

void qd_tooltip_timer_stop(qd_handle_type* h)
{
    if (h->tooltipTimerRunning && h->window)
        KillTimer(h->window, QD_TOOLTIP_TIMER);
    h->tooltipTimerRunning = 0;
}

void qd_tooltip_timer(qd_handle_type* h)
{
    // A Windows timer repeats until it is killed, so stopping it first gives one tooltip attempt
    // per start.
    qd_tooltip_timer_stop(h);
    // Emptied before the message goes out, so that a text found afterwards was written in answer
    // to it and is not left over from an earlier one.
    h->tooltipText[0] = 0;
    qd_send(h, kTipTimer);
    if (h->tooltipText[0]) {
        qd_tooltip_show(h, hostText(h).c_str(), 1, -1);
        return;
    }
    const int mode = h->interactionMode;
    // A result of 0 means that no snap mark text was shown, and the choice goes on to the texts of
    // the running mode.
    if (!(mode == 5 && (h->pointAsk.flags & QD_ASK_NO_SNAPTIP)) && qd_snapmark_tooltip(h))
        return;
    if (mode == 4) {
        if (h->polylinePoints.count == 0) {
            qd_tooltip_show(h, qd_wtext_get(kTextFirstPoint), 1, 1);
            return;
        }
        const gm_point p = *static_cast<const gm_point*>(qdarray_at(&h->polylinePoints, h->polylinePoints.count - 1));
        const gm_point q = h->polyline.current;
        wchar_t dx[128], dy[128];
        qd_tooltip_number(h, q.x - p.x, dx, 128);
        qd_tooltip_number(h, q.y - p.y, dy, 128);
        const std::wstring text = std::wstring(L"\u2206X=") + dx + L"|\u2206Y=" + dy;
        // The signs open the tooltip on the side the new segment heads for. From (1, 1) to (4, 3)
        // the differences are 3 and 2, so it stands right of and above the cursor.
        qd_tooltip_show(h, text.c_str(), q.x > p.x ? 1 : -1, q.y <= p.y ? 1 : -1);
        return;
    }
    if (mode != 0 && mode != 4 && h->pointAsk.prompt[0]) {
        wchar_t text[kTemplateMax + 1];
        qd_tooltip_expand(h, h->pointAsk.prompt, text, kTemplateMax + 1);
        qd_tooltip_show(h, text, 1, 1);
    }
}

int qd_snapmark_tooltip(qd_handle_type* h)
{
    if (!qd_fnc_enabled(h, QD_FNC_TOOLTIPS) || h->osnap.marks.count == 0)
        return 0;
    const POINT cursor = qd_cursor_pixel(h);
    const int index = qd_osnap_nearest_mark(h, cursor.x, cursor.y, 0);
    if (index < 0)
        return 0;
    // Held by value, so the comparisons in the loop below do not depend on the array element
    // staying in place while messages are sent.
    const qd_osnap_mark found = *static_cast<const qd_osnap_mark*>(qdarray_at(&h->osnap.marks, index));
    h->hostPoint = found.point;
    h->tooltipText[0] = 0;
    qd_send_ex(h, kSnapTip, static_cast<int32_t>(found.objectId), 0);
    std::wstring text = hostText(h).substr(0, kHostTextMax);
    if (found.stacked) {
        int collected = text.empty() ? 0 : 1;
        for (int i = 0; i < h->osnap.marks.count; ++i) {
            const auto* m = static_cast<const qd_osnap_mark*>(qdarray_at(&h->osnap.marks, i));
            // Another mark joins in when it lies within one pixel of the found one in both
            // directions and is flagged as stacked or duplicate.
            if (i == index || !(m->stacked || m->duplicate) || std::abs(m->px - found.px) > 1 ||
                std::abs(m->py - found.py) > 1)
                continue;
            h->tooltipText[0] = 0;
            qd_send_ex(h, kSnapTip, static_cast<int32_t>(m->objectId), 1);
            const std::wstring more = hostText(h);
            if (more.empty())
                continue;
            // The extra 1 counts the separator. A text of 250 characters and another of 45 would
            // make 296, over the limit of 290, so "..." is added instead and the remaining marks
            // are not asked.
            if (collected < kMaxStackedTexts && text.size() + 1 + more.size() <= kHostTextMax) {
                text += L"|" + more;
                ++collected;
            } else {
                text += L"|...";
                break;
            }
        }
    }
    if (text.empty())
        return 0;
    return qd_tooltip_show(h, text.c_str(), 1, -1);
}

int qd_tooltip_show(qd_handle_type* h, const wchar_t* text, int xSign, int ySign)
{
    if (!h->window || !text)
        return 0;
    const std::vector<std::wstring> lines = splitLines(text);
    if (lines.empty())
        return 0;
    auto record = std::make_unique<TooltipRecord>();
    HDC dc = GetDC(h->window);
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    int width = 0, height = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Only the measurement uses this form; the record below keeps the real characters for
        // painting.
        const std::wstring measured = measuredForm(lines[i]);
        SIZE size{};
        GetTextExtentPoint32W(dc, measured.c_str(), static_cast<int>(measured.size()), &size);
        width = std::max(width, static_cast<int>(size.cx));
        height = std::max(height, static_cast<int>(size.cy));
        lines[i].copy(record->lines[i], lines[i].size());
        record->lines[i][lines[i].size()] = 0;
    }
    SelectObject(dc, oldFont);
    ReleaseDC(h->window, dc);
    // The previous tooltip has not been closed yet, so a text too small to show leaves it in
    // place.
    if (width < 5 || height < 5)
        return 0;
    record->lineCount = static_cast<int16_t>(lines.size());
    record->lineHeight = static_cast<int16_t>(height + 2);
    // The 8 covers 3 pixels on the left, 3 on the right and the two border lines. Two lines of
    // text 60 wide and 13 high get the line height 15 and a window of 68 by 36.
    const int windowWidth = width + 8, windowHeight = record->lineCount * record->lineHeight + 6;
    POINT at = qd_cursor_pixel(h);
    ClientToScreen(h->window, &at);
    const int x = xSign >= 0 ? at.x + 3 : at.x - windowWidth - 3;
    const int y = ySign >= 0 ? at.y + 3 : at.y - windowHeight - 3;
    // The handle keeps a single tooltip window, so the old one has to go before tooltipWindow is
    // overwritten.
    qd_tooltip_close(h);
    HWND tip = CreateWindowExW(WS_EX_NOACTIVATE, L"QD_TOOLTIP", L"", WS_POPUP | WS_BORDER | WS_DISABLED, x, y,
                               windowWidth, windowHeight, h->window, nullptr, qd_module()->instance, nullptr);
    if (!tip)
        return 0;
    // Ownership passes to the window here, and WM_DESTROY deletes the record. It has to wait until
    // creation is over, because WM_CREATE sets the slot to 0; if creation fails, the unique_ptr
    // still frees the record.
    SetWindowLongPtrW(tip, 0, reinterpret_cast<LONG_PTR>(record.release()));
    ShowWindow(tip, SW_SHOWNOACTIVATE);
    h->tooltipWindow = tip;
    return 1;
}

// The window class must reserve extra bytes for one pointer at offset 0, where the TooltipRecord
// is kept between qd_tooltip_show and WM_DESTROY.
LRESULT CALLBACK qd_tooltip_wndproc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_CREATE:
        SetWindowLongPtrW(window, 0, 0);
        return 0;
    case WM_DESTROY:
        delete reinterpret_cast<TooltipRecord*>(GetWindowLongPtrW(window, 0));
        SetWindowLongPtrW(window, 0, 0);
        return 0;
    case WM_PAINT:
        paintTooltip(window);
        return 0;
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}
