// A bitmap made from a PNG resource, over an opaque light grey background.
#include <windows.h>
#include <objidl.h>
#include <shlwapi.h>

#include <gdiplus.h>

#include "psel_search.h"

// Decodes a PNG resource with GDI+ and returns a new HBITMAP that the caller must delete, or null
// when a step fails; GDI+ must be started beforehand.
HBITMAP app_png_resource_bitmap(const wchar_t* name, const wchar_t* type, HMODULE module)
{
    HRSRC res = FindResourceW(module, name, type);
    if (!res)
        return nullptr;
    HGLOBAL loaded = LoadResource(module, res);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes)
        return nullptr;
    IStream* stream = SHCreateMemStream(static_cast<const BYTE*>(bytes), SizeofResource(module, res));
    if (!stream)
        return nullptr;
    HBITMAP bitmap = nullptr;
    {
        // The inner scope destroys the picture before the stream it reads from is released.
        Gdiplus::Bitmap picture(stream);
        if (picture.GetLastStatus() == Gdiplus::Ok)
            picture.GetHBITMAP(Gdiplus::Color(255, 192, 192, 192), &bitmap);
    }
    stream->Release();
    return bitmap;
}
