// Small owners of GDI objects while the diagram draws.
#pragma once

#include <windows.h>

// Deletes a GDI object when it goes.
struct QpdgGdiObject {
    explicit QpdgGdiObject(HGDIOBJ o) : object(o) {}
    ~QpdgGdiObject()
    {
        if (object)
            DeleteObject(object);
    }
    QpdgGdiObject(const QpdgGdiObject&) = delete;
    QpdgGdiObject& operator=(const QpdgGdiObject&) = delete;
    HGDIOBJ object;
};

// Keeps an object selected into a context while it lives (nothing for null).
struct QpdgSelected {
    QpdgSelected(HDC d, HGDIOBJ o) : dc(d), old(o ? SelectObject(d, o) : nullptr) {}
    ~QpdgSelected()
    {
        if (old)
            SelectObject(dc, old);
    }
    QpdgSelected(const QpdgSelected&) = delete;
    QpdgSelected& operator=(const QpdgSelected&) = delete;
    HDC dc;
    HGDIOBJ old;
};
