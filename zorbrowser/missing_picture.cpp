// The missing-picture mark: a framed white square with a red cross, drawn
// once, opaque.
#include "missing_picture.h"

#include <wx/dcmemory.h>

namespace zorbrowser_image {

namespace {

// The size wx gives a missing picture that the page gives no size.
constexpr int kMarkWidth = 29;
constexpr int kMarkHeight = 31;

wxBitmap draw_mark()
{
    wxBitmap mark(kMarkWidth, kMarkHeight, 24);
    wxMemoryDC dc(mark);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(wxColour(0xA0, 0xA0, 0xA0)));
    dc.DrawRectangle(0, 0, kMarkWidth, kMarkHeight);
    dc.SetPen(wxPen(wxColour(0xC8, 0x28, 0x28), 2));
    dc.DrawLine(5, 5, 13, 13);
    dc.DrawLine(13, 5, 5, 13);
    dc.SelectObject(wxNullBitmap);
    return mark;
}

} // namespace

wxBitmap MissingPictureArt::CreateBitmap(const wxArtID& id, const wxArtClient&, const wxSize&)
{
    if (id != wxART_MISSING_IMAGE)
        return wxNullBitmap;
    static const wxBitmap mark = draw_mark();
    return mark;
}

} // namespace zorbrowser_image
