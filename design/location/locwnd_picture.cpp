// The location window's product pictures, drawn through GDI+.
#include "location/locwnd.h"

#include <algorithm>
#include <cmath>

#include <objidl.h>

#include <gdiplus.h>

#include "dialogs/dsgdlg_state.h"

namespace locwnd_picture_detail {

// GDI+ for the time of one drawing.
class GdiplusSession {
public:
    GdiplusSession()
    {
        Gdiplus::GdiplusStartupInput input;
        ok_ = Gdiplus::GdiplusStartup(&token_, &input, nullptr) == Gdiplus::Ok;
    }
    ~GdiplusSession()
    {
        if (ok_)
            Gdiplus::GdiplusShutdown(token_);
    }
    GdiplusSession(const GdiplusSession&) = delete;
    GdiplusSession& operator=(const GdiplusSession&) = delete;
    bool ok() const { return ok_; }

private:
    ULONG_PTR token_ = 0;
    bool ok_ = false;
};

} // namespace locwnd_picture_detail

RECT locwnd_picture_place(const RECT* client, int width, int height)
{
    const int cw = client->right - client->left, ch = client->bottom - client->top;
    if (width <= 0 || height <= 0)
        return {client->left, client->top, client->left, client->top};
    if (width > cw || height > ch) {
        const double ratio = static_cast<double>(height) / width;
        if (cw > 0 && static_cast<double>(ch) / cw > ratio) {
            const int h = static_cast<int>(std::floor(cw * ratio + 0.5));
            const int top = client->top + (ch - h) / 2;
            return {client->left, top, client->left + cw, top + h};
        }
        const int w = static_cast<int>(std::floor(ch / ratio + 0.5));
        const int left = client->left + (cw - w) / 2;
        return {left, client->top, left + w, client->top + ch};
    }
    const int left = client->left + (cw - width) / 2, top = client->top + (ch - height) / 2;
    return {left, top, left + width, top + height};
}

int locwnd_draw_picture(HDC dc, const RECT* client, const wchar_t* file)
{
    if (dc == nullptr || client == nullptr || file == nullptr || client->right - client->left <= 0)
        return -1;
    locwnd_picture_detail::GdiplusSession session;
    if (!session.ok())
        return -1;
    int result = -1;
    {
        Gdiplus::Image image(file);
        if (image.GetLastStatus() == Gdiplus::Ok && image.GetWidth() > 0 && image.GetHeight() > 0) {
            const RECT at = locwnd_picture_place(client, static_cast<int>(image.GetWidth()),
                                                 static_cast<int>(image.GetHeight()));
            Gdiplus::Graphics graphics(dc);
            if (graphics.DrawImage(&image, static_cast<INT>(at.left), static_cast<INT>(at.top),
                                   static_cast<INT>(at.right - at.left),
                                   static_cast<INT>(at.bottom - at.top)) == Gdiplus::Ok)
                result = 0;
        }
    }
    return result;
}

void locwnd_paint_picture(HDC dc, const RECT* client, const dsgdlg_statetype* state)
{
    const int index = state->view_mode - 8;
    if (index < 0 || index >= state->pictures.count || state->pictures.itemsize != sizeof(locwnd_picturetype))
        return;
    const locwnd_picturetype& item = static_cast<const locwnd_picturetype*>(state->pictures.items)[index];
    wchar_t file[LOCWND_PICTURE_FILE_SIZE + 1] = {};
    std::copy(item.file, item.file + LOCWND_PICTURE_FILE_SIZE, file);
    locwnd_draw_picture(dc, client, file);
}
