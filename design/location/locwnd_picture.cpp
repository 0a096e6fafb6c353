// The location window's product pictures, drawn through GDI+.
#include "location/locwnd.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <string>

#include <objidl.h>

#include <gdiplus.h>

#include "dialogs/dsgdlg_state.h"
#include "entry/dsg_state.h"
#include "memo/qa_findfile.h"
#include "readers/dsg_recset.h"

namespace locwnd_picture_detail {

// GDI+ for the time of one drawing.
class GdiplusSession {
public:
    // Starts GDI+ and remembers whether that worked; callers must test ok() before they create a
    // GDI+ object.
    GdiplusSession()
    {
        Gdiplus::GdiplusStartupInput input;
        ok_ = Gdiplus::GdiplusStartup(&token_, &input, nullptr) == Gdiplus::Ok;
    }
    // Shuts down only what was started. Objects made during the session must be destroyed before
    // this runs.
    ~GdiplusSession()
    {
        if (ok_)
            Gdiplus::GdiplusShutdown(token_);
    }
    // A copy would shut down the same token a second time.
    GdiplusSession(const GdiplusSession&) = delete;
    GdiplusSession& operator=(const GdiplusSession&) = delete;
    bool ok() const { return ok_; }

private:
    ULONG_PTR token_ = 0;
    bool ok_ = false;
};

} // namespace locwnd_picture_detail

// Centres the picture in the client area, at its own size if it fits and otherwise shrunk with its
// proportions kept. It is not enlarged. A picture without width or height gives an empty rectangle
// at the top left corner, which also keeps the divisions below from dividing by zero.
RECT locwnd_picture_place(const RECT* client, int width, int height)
{
    const int cw = client->right - client->left, ch = client->bottom - client->top;
    if (width <= 0 || height <= 0)
        return {client->left, client->top, client->left, client->top};
    if (width > cw || height > ch) {
        const double ratio = static_cast<double>(height) / width;
        // The client is taller in proportion than the picture, so the width is the limit. A 200 x
        // 100 picture in a 100 x 100 client has ratio 0.5 and becomes 100 x 50 with its top at 25.
        // Otherwise the height is the limit.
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

// Returns 0 when the picture was drawn and -1 otherwise, including for a client without width or a
// file GDI+ cannot load.
int locwnd_draw_picture(HDC dc, const RECT* client, const wchar_t* file)
{
    if (dc == nullptr || client == nullptr || file == nullptr || client->right - client->left <= 0)
        return -1;
    // Declared ahead of the inner block so that Image and Graphics are destroyed before GDI+ shuts
    // down.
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
    // View modes from 8 on show pictures: mode 8 shows item 0, mode 9 item 1. Lower modes give a
    // negative index and draw nothing.
    const int index = state->view_mode - 8;
    if (index < 0 || index >= state->pictures.count || state->pictures.itemsize != sizeof(locwnd_picturetype))
        return;
    const locwnd_picturetype& item = static_cast<const locwnd_picturetype*>(state->pictures.items)[index];
    // The extra character stays zero and ends the name even if item.file is filled to its last
    // character.
    wchar_t file[LOCWND_PICTURE_FILE_SIZE + 1] = {};
    std::copy(item.file, item.file + LOCWND_PICTURE_FILE_SIZE, file);
    locwnd_draw_picture(dc, client, file);
}

namespace locwnd_picture_detail {

constexpr int kEntryMax = 400;  // characters of one list entry
constexpr int kNameMax = 261;   // characters of a file name
constexpr int kNumberMax = 20;  // characters of the number after the colon

// Gives qa_findfilew the two-argument form that locwnd_picture_entries takes as its find function.
int find_in_search_folders(wchar_t* out, const wchar_t* name)
{
    return qa_findfilew(out, name, 0);
}

} // namespace locwnd_picture_detail

// Splits text such as a.png:12;b.png into entries and appends those whose file is found; b.png has
// no number and gets 0. Earlier items are dropped first. Returns the number of items, 0 for a null
// text or find function, or -1 if the list has another item size or an append fails.
int locwnd_picture_entries(const wchar_t* text, gwarray* list, locwnd_findfile find)
{
    using namespace locwnd_picture_detail;
    if (list == nullptr || list->itemsize != sizeof(locwnd_picturetype))
        return -1;
    gwarray_reset(list);
    if (text == nullptr || find == nullptr)
        return 0;
    const std::wstring all(text);
    size_t start = 0;
    // An empty text or a closing semicolon yields one empty entry, which is skipped below; start
    // then lies past the end and the loop stops.
    while (start <= all.size()) {
        size_t end = all.find(L';', start);
        if (end == std::wstring::npos)
            end = all.size();
        const std::wstring entry = all.substr(start, std::min<size_t>(end - start, kEntryMax));
        start = end + 1;
        const size_t colon = entry.find(L':');
        // Without a colon find gives npos, so the minimum is kNameMax and the entry itself is the
        // name.
        const std::wstring name = entry.substr(0, std::min<size_t>(colon, kNameMax));
        if (name.empty())
            continue;
        locwnd_picturetype item{};
        if (colon != std::wstring::npos) {
            // A colon at the very end gives an empty number, which wcstol reads as 0.
            const std::wstring number = entry.substr(colon + 1, kNumberMax);
            item.text_number = static_cast<int32_t>(std::wcstol(number.c_str(), nullptr, 10));
        }
        std::copy(name.begin(), name.end(), item.name);
        wchar_t found[300] = {};
        if (find(found, item.name) != 1)
            continue;
        // Copying one character less than the size leaves the zero from item{} at the end.
        std::wcsncpy(item.file, found, LOCWND_PICTURE_FILE_SIZE - 1);
        if (gwarray_append(list, &item) != 0)
            return -1;
    }
    return list->count;
}

// Returns -1 for an unusable list or a record set that does not open. A record without the text
// still returns 0, with an empty list.
int locwnd_picture_list(gwarray* list)
{
    if (list == nullptr || list->itemsize != sizeof(locwnd_picturetype))
        return -1;
    gwarray_reset(list);
    DsgRecordSet set;
    if (set.open(dsg_st.dbh, dsg_st.tdclass, dsg_st.code, dsg_st.params) != 0)
        return -1;
    wchar_t text[801] = {};
    if (qpdrecset_findatt_wsz(set.get(), dsg_st.dbh, 1520, text, sizeof text) == 1)
        locwnd_picture_entries(text, list, locwnd_picture_detail::find_in_search_folders);
    return 0;
}
