// A square white bitmap compatible with the web window, selected into a
// memory context while the object lives: the drawing surface of the
// pictures put on the program's HTML pages.
#pragma once

#include <windows.h>

#include "html_bitmap.h"
#include "html_page.h"
#include "webwnd.h"

class HtmlCanvas {
public:
    explicit HtmlCanvas(int size)
    {
        HWND owner = webwnd_handle();
        HDC screen = GetDC(owner);
        dc_ = CreateCompatibleDC(screen);
        bitmap_ = CreateCompatibleBitmap(screen, size, size);
        ReleaseDC(owner, screen);
        if (!dc_ || !bitmap_)
            return;
        previous_ = SelectObject(dc_, bitmap_);
        RECT all = {0, 0, size, size};
        FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~HtmlCanvas()
    {
        if (previous_)
            SelectObject(dc_, previous_);
        if (bitmap_)
            DeleteObject(bitmap_);
        if (dc_)
            DeleteDC(dc_);
    }
    HtmlCanvas(const HtmlCanvas&) = delete;
    HtmlCanvas& operator=(const HtmlCanvas&) = delete;
    bool ready() const { return previous_ != nullptr; }
    HDC dc() const { return dc_; }
    // Saves the top-left part of the drawn size as the picture file and
    // writes it into the page: 1; 0 when nothing was drawn; -1 when the
    // picture cannot be saved.
    int save(int width, int height, const char* picture, HtmlPageFile& page)
    {
        if (width <= 0 || height <= 0)
            return 0;
        if (save_file(width, height, picture) != 0)
            return -1;
        html_write_image(page, picture);
        return 1;
    }
    // Saves the top-left part of that size as the picture file: 0, or -1.
    // A drawing that left its own mapping mode is read in device pixels.
    int save_file(int width, int height, const char* picture)
    {
        SetMapMode(dc_, MM_TEXT);
        SetWindowOrgEx(dc_, 0, 0, nullptr);
        SetViewportOrgEx(dc_, 0, 0, nullptr);
        SetBitmapDimensionEx(bitmap_, width, height, nullptr);
        return html_save_bitmap(picture, bitmap_, dc_, width, height) != 0 ? -1 : 0;
    }

private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};
