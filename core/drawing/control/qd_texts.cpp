// The control's text table, conversions with the ANSI code page, fields and inch texts.
#include "drawing/control/qd_texts.h"

#include "drawing/control/qd_module.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <string>

namespace {

// Keeps the process-wide text table and the string conversions, field splitting and inch
// formatting around it. The setters and getters find an entry by a linear search on its id; a
// narrow text is widened before it is stored and narrowed again when it is read. The getters, the
// conversions, qd_field and qd_format_inches hand their result to copyCut, which cuts it to the
// buffer and ends it with a 0. The getters share module-wide buffers, so a caller copies one text
// before asking the same function for the next.
struct TextEntry {
    int id;
    wchar_t text[QD_TEXT_MAX + 1];
};

TextEntry g_texts[] = {
    {11, L"Ok"},
    {12, L"Cancel"},
    {21, L"Move"},
    {22, L"Rotate"},
    {23, L"Copy"},
    {24, L"Delete"},
    {25, L"Properties"},
    {51, L"Show first point|of the polyline"},
    {61, L"End poly"},
    {62, L"Close poly"},
    {63, L"Undo point"},
    {64, L"Cancel poly"},
    {71, L"End move"},
    {72, L"End rotate"},
    {73, L"End copy"},
};

TextEntry* entryOf(int id)
{
    for (TextEntry& e : g_texts)
        if (e.id == id)
            return &e;
    return nullptr;
}

std::wstring widen(const char* text)
{
    if (!text || !*text)
        return {};
    // The first call only measures. With a source length of -1 the count includes the ending 0, so
    // 1 means no characters and 0 means that the conversion failed.
    const int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (n <= 1)
        return {};
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), n);
    // Drops the 0 that the second call wrote inside the string, so that size() counts characters
    // only.
    wide.resize(static_cast<size_t>(n - 1));
    return wide;
}

std::string narrow(const wchar_t* text)
{
    if (!text || !*text)
        return {};
    const int n = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1)
        return {};
    std::string bytes(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, -1, bytes.data(), n, nullptr, nullptr);
    bytes.resize(static_cast<size_t>(n - 1));
    return bytes;
}

template <typename Char>
int copyCut(const std::basic_string<Char>& text, Char* out, int size)
{
    if (!out || size < 1)
        return 0;
    // The limit counts units of Char, so an ANSI text is cut by bytes, and one unit is kept back
    // for the 0.
    const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), out);
    out[n] = 0;
    return static_cast<int>(n);
}

} // namespace

int qd_wtxt_init(int id, const wchar_t* text)
{
    TextEntry* e = entryOf(id);
    if (!e)
        return -1;
    qd_wcopy(e->text, QD_TEXT_MAX + 1, text ? text : L"");
    return 0;
}

int qd_txt_init(int id, const char* text)
{
    return qd_wtxt_init(id, widen(text).c_str());
}

const char* qd_text_get(int id)
{
    qd_module_state* m = qd_module();
    const TextEntry* e = entryOf(id);
    copyCut(narrow(e ? e->text : L""), m->textA, 298);
    return m->textA;
}

const wchar_t* qd_wtext_get(int id)
{
    qd_module_state* m = qd_module();
    const TextEntry* e = entryOf(id);
    copyCut(std::wstring(e ? e->text : L""), m->textW, 109);
    return m->textW;
}

int qd_wide_to_ansi(const wchar_t* wide, char* out, int size)
{
    return copyCut(narrow(wide), out, size);
}

int qd_ansi_to_wide(const char* narrowText, wchar_t* out, int size)
{
    return copyCut(widen(narrowText), out, size);
}

void qd_wcopy(wchar_t* out, int size, const wchar_t* text)
{
    if (!out || size < 1)
        return;
    std::wmemset(out, 0, static_cast<size_t>(size));
    if (text)
        std::wcsncpy(out, text, static_cast<size_t>(size - 1));
}

int qd_field(wchar_t* out, const wchar_t* text, wchar_t separator, int n, int size)
{
    if (!out || size < 1)
        return 0;
    out[0] = 0;
    if (!text || n < 0)
        return 0;
    const wchar_t* p = text;
    for (int skipped = 0; skipped < n; ++skipped) {
        p = std::wcschr(p, separator);
        if (!p)
            return 0;
        ++p;
    }
    // A text that ends right after the n-th separator has no such field: "a|" with n = 1 gives 0,
    // while "a||b" with n = 1 gives 1 and an empty field.
    if (!*p)
        return 0;
    const wchar_t* end = std::wcschr(p, separator);
    const size_t length = end ? static_cast<size_t>(end - p) : std::wcslen(p);
    copyCut(std::wstring(p, length), out, size);
    return 1;
}

int qd_format_inches(double millimetres, wchar_t* out, int size)
{
    const double inches = millimetres / 25.4;
    // Written as a negated comparison so that a NaN, which fails every comparison, also gives "0".
    if (!(std::fabs(inches) >= 0.0001))
        return copyCut(std::wstring(L"0"), out, size);
    const double magnitude = std::fabs(inches);
    const double rest = magnitude - std::floor(magnitude);
    // The fraction nearest to the rest; the fraction 1 also stands for a rest near 0, as both round.
    int bestNum = 1, bestDen = 1;
    // Larger than any distance below, none of which exceeds 1, so the first candidate is taken.
    double bestDistance = 2.0;
    for (int den = 2; den <= 8; ++den) {
        for (int num = 1; num <= den; ++num) {
            const double distance = num == den ? std::min(rest, 1.0 - rest) : std::fabs(rest - double(num) / den);
            // Strictly smaller, so an equal fraction met later loses: 139.7 mm is 5.5 inches, and
            // its rest of 0.5 stays 1/2 rather than becoming 2/4.
            if (distance < bestDistance) {
                bestDistance = distance;
                bestNum = num;
                bestDen = den;
            }
        }
    }
    const bool whole = bestNum == bestDen;
    // A rest of 0.97 is 0.03 from a whole inch but 0.095 from 7/8, so 5.97 becomes 6. With a
    // fraction the inches are truncated toward 0, so -5.5 keeps -5 and gives "-5 1/2"; when no
    // whole inch is left, the numerator carries the sign.
    double wholeInches = whole ? std::round(inches) : std::trunc(inches);
    if (wholeInches == 0)
        wholeInches = 0; // no "-0"
    // Room for the largest double, which "%.0f" writes with 309 digits, and the fraction after it.
    wchar_t text[400];
    if (whole)
        std::swprintf(text, 400, L"%.0f", wholeInches);
    else if (wholeInches != 0)
        std::swprintf(text, 400, L"%.0f %d/%d", wholeInches, bestNum, bestDen);
    else
        std::swprintf(text, 400, L"%d/%d", inches < 0 ? -bestNum : bestNum, bestDen);
    return copyCut(std::wstring(text), out, size);
}
