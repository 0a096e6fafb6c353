// Test printouts drawn with the platform's metafile calls, and record readers
// that walk the bytes themselves.
#include "dravel_test_doc.h"

#include <cstring>

namespace dravtest {
namespace {

// Records multi-page printouts as enhanced metafiles, then reads them back by stepping through the
// raw record bytes. makeDocument puts a one-byte comment before each page, and the two readers
// split the records at such comments. Each reader copies the bytes out with bytesOf and hands them
// to walk with a visitor that starts a new list at a marker. The pages deliberately share one
// device context, so a font or pen selected on page 1 still acts on later pages.
void comment(HDC dc, char marker)
{
    GdiComment(dc, 1, reinterpret_cast<const BYTE*>(&marker));
}

void text(HDC dc, int x, int y, const std::wstring& s)
{
    TextOutW(dc, x, y, s.c_str(), static_cast<int>(s.size()));
}

// Calls visit(type, record bytes, size) for each record.
template <class Visit>
void walk(const std::vector<uint8_t>& bytes, Visit visit)
{
    size_t at = 0;
    // Each record begins with a 4-byte type and a 4-byte size, so fewer than 8 bytes left cannot
    // hold another one.
    while (at + 8 <= bytes.size()) {
        DWORD type, size;
        std::memcpy(&type, &bytes[at], 4);
        std::memcpy(&size, &bytes[at + 4], 4);
        // A size of 0 would keep the loop on the same record forever, and one past the end would
        // let visit read outside the vector.
        if (size < 8 || at + size > bytes.size())
            return;
        visit(type, &bytes[at], size);
        if (type == EMR_EOF)
            return;
        at += size;
    }
}

bool isMarker(DWORD type, const uint8_t* rec, char marker)
{
    if (type != EMR_GDICOMMENT)
        return false;
    DWORD n;
    // The comment's data length is at offset 8 and its data starts at 12, so rec[12] is looked at
    // only when n is 1.
    std::memcpy(&n, rec + 8, 4);
    return n == 1 && rec[12] == static_cast<uint8_t>(marker);
}

} // namespace

HENHMETAFILE makeDocument(int pages, bool breakAfterLast)
{
    HDC screen = GetDC(nullptr);
    // Reference-device pixels in 100 mm: drawing units are the screen's pixels.
    const int per100mm = GetDeviceCaps(screen, HORZRES) * 100 / GetDeviceCaps(screen, HORZSIZE);
    ReleaseDC(nullptr, screen);
    const RECT frame{0, 0, 21000, 29700}; // A4 in hundredths of a millimetre
    HDC dc = CreateEnhMetaFileW(nullptr, nullptr, &frame, nullptr);
    // Whole-number arithmetic: at 400 pixels per 100 mm, px(12) is 12 * 400 / 100 = 48.
    auto px = [per100mm](int millimetres) { return millimetres * per100mm / 100; };
    HFONT font = nullptr;
    HPEN red = nullptr;
    for (int page = 1; page <= pages; ++page) {
        comment(dc, 'F');
        if (page == 1) {
            // Made and selected here, used on every page.
            font = CreateFontW(-px(12), 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, L"Arial");
            SelectObject(dc, font);
        }
        if (page == 2) {
            // The pen page 1 left selected.
            MoveToEx(dc, px(30), px(150), nullptr);
            LineTo(dc, px(180), px(150));
        }
        SetTextColor(dc, RGB(0, 0, 0));
        text(dc, px(30), px(20), L"Page " + std::to_wstring(page));
        SelectObject(dc, GetStockObject(BLACK_PEN));
        MoveToEx(dc, px(20), px(40), nullptr);
        LineTo(dc, px(190), px(40));
        // Without a pen the boxes get no outline. Page 2 also ends with this pen.
        SelectObject(dc, GetStockObject(NULL_PEN));
        if (page == 1 || page == 3) {
            HBRUSH brush = CreateSolidBrush(page == 1 ? kBlue : kGreen);
            SelectObject(dc, brush);
            if (page == 1)
                Rectangle(dc, px(30), px(60), px(90), px(120));
            else
                Rectangle(dc, px(110), px(200), px(170), px(260));
            // The brush has to leave the device context before it can be deleted.
            SelectObject(dc, GetStockObject(WHITE_BRUSH));
            DeleteObject(brush);
        }
        if (page == 1) {
            // Selected after NULL_PEN, as the last act of page 1, so that page 2's first line
            // comes out red.
            red = CreatePen(PS_SOLID, px(2), kRed);
            SelectObject(dc, red);
        }
    }
    if (breakAfterLast)
        comment(dc, 'F');
    // Closing also ends the device context, so the font and pen it may still hold are deleted
    // after this.
    HENHMETAFILE emf = CloseEnhMetaFile(dc);
    if (font)
        DeleteObject(font);
    if (red)
        DeleteObject(red);
    return emf;
}

std::vector<uint8_t> bytesOf(HENHMETAFILE emf)
{
    std::vector<uint8_t> bytes;
    const UINT n = emf ? GetEnhMetaFileBits(emf, 0, nullptr) : 0;
    bytes.resize(n);
    if (n)
        GetEnhMetaFileBits(emf, n, bytes.data());
    return bytes;
}

std::vector<std::vector<std::wstring>> textsBetween(HENHMETAFILE emf, char marker)
{
    // One list exists from the start, so out.back() is valid before a marker is met. Two pages
    // with a closing break give {}, {Page 1}, {Page 2}, {}.
    std::vector<std::vector<std::wstring>> out(1);
    walk(bytesOf(emf), [&](DWORD type, const uint8_t* rec, DWORD) {
        if (isMarker(type, rec, marker)) {
            out.emplace_back();
        } else if (type == EMR_EXTTEXTOUTW) {
            EMREXTTEXTOUTW t;
            std::memcpy(&t, rec, sizeof t);
            // nChars counts UTF-16 units, not bytes, and offString is measured from the start of
            // the record.
            std::wstring s(t.emrtext.nChars, L'\0');
            std::memcpy(s.data(), rec + t.emrtext.offString, t.emrtext.nChars * sizeof(wchar_t));
            out.back().push_back(s);
        }
    });
    return out;
}

std::vector<std::vector<SIZE>> viewportExtentsBetween(HENHMETAFILE emf, char marker)
{
    std::vector<std::vector<SIZE>> out(1);
    walk(bytesOf(emf), [&](DWORD type, const uint8_t* rec, DWORD) {
        if (isMarker(type, rec, marker)) {
            out.emplace_back();
        } else if (type == EMR_SETVIEWPORTEXTEX) {
            EMRSETVIEWPORTEXTEX e;
            std::memcpy(&e, rec, sizeof e);
            out.back().push_back(e.szlExtent);
        }
    });
    return out;
}

} // namespace dravtest
