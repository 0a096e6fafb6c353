// The mark a page shows where a picture cannot be had (missing, refused,
// not a picture): the control's own, a plain bitmap. wx's own mark has a
// mask, which wx turns into an alpha channel when it scales it, and a
// window's paint then blends every such mark with what is under it: tens
// of milliseconds a mark under Wine, at every paint.
#pragma once

#include <wx/artprov.h>

namespace zorbrowser_image {

// Gives wx's missing-picture mark; nothing else (other art comes from wx).
class MissingPictureArt : public wxArtProvider {
protected:
    wxBitmap CreateBitmap(const wxArtID& id, const wxArtClient& client, const wxSize& size) override;
};

} // namespace zorbrowser_image
