// The html window one WEBCTRL control shows its pages in.
#pragma once

#include <wx/html/htmlwin.h>

#include <memory>
#include <string>
#include <vector>

#include "local_files.h"
#include "web_files.h"

namespace zorbrowser_view {

constexpr int kMinZoom = 25;
constexpr int kMaxZoom = 400;

class PageView : public wxHtmlWindow {
public:
    explicit PageView(wxWindow* parent);

    // Shows the address (a local path, file:, http: or https: address; a
    // picture file shows that picture); the error page when it cannot.
    // False when the error page is shown.
    bool open(const wxString& address);
    // Percent of the normal size, kept within kMinZoom..kMaxZoom.
    void setZoom(int percent);
    int zoom() const { return zoom_; }
    // The selected text (all of it after selectAllText) as plain text.
    wxString selectedText() const;
    void selectAllText();
    // Prints the page; with the dialog when asked. False when nothing was
    // printed (no printer, cancelled).
    bool printPage(bool withDialog);
    // Lays out for the current size and paints into the bitmap (for the
    // tests and the benchmark).
    void renderTo(wxBitmap& bitmap);

    bool SetPage(const wxString& source) override;
    double GetDPIScaleFactor() const override;

protected:
    void OnLinkClicked(const wxHtmlLinkInfo& link) override;
    WXLRESULT MSWWindowProc(WXUINT message, WXWPARAM wParam, WXLPARAM lParam) override;

private:
    // Loads a location (relative to the page shown) as LoadPage would, with
    // the size limit and the charset read by the control itself.
    bool load(const wxString& location);
    // Shows a file opened (false when there is none or it cannot be read).
    bool showFile(std::unique_ptr<wxFSFile> file);
    void showError(const wxString& address);
    // Lays out the page given last, bounded for the scale of now.
    bool showBounded();
    // The size a picture of the page states in its header.
    bool pictureSizeOf(const std::wstring& address, int* width, int* height);
    void applyFonts();

    int zoom_ = 100;
    bool showingError_ = false;
    // wx is reading a page: a load asked meanwhile (while a picture's
    // transfer is waited for) is refused.
    bool parsing_ = false;
    // The page as given, before the bounds (bounded again at each zoom).
    std::wstring source_;
    // What the page shown brought from the web: a zoom or a print lays it
    // out with that, fetching nothing.
    zorbrowser_web::PageFiles files_;
    // The folders the local page shown may take files from, held from its
    // load (its own folder first, then the program's); none for a web page.
    std::vector<zorbrowser_local::HeldFolder> folders_;
};

} // namespace zorbrowser_view
