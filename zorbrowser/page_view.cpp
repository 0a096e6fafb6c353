// Loading, links, zoom, selection and printing of the html window.
#include "page_view.h"

#include <wx/dcmemory.h>
#include <wx/html/htmprint.h>
#include <wx/print.h>
#include <wx/uri.h>

#include <windows.h>
#include <shellapi.h>
#include <winspool.h>

#include <math.h>

#include <memory>
#include <string>
#include <vector>

#include "page_source.h"
#include "picture_size.h"

namespace zorbrowser_view {

namespace {

// Point size of the normal text at 100 %, and the faces pages get when they
// name none.
constexpr int kNormalPoints = 10;
const wchar_t kNormalFace[] = L"Arial";
const wchar_t kFixedFace[] = L"Courier New";

} // namespace

PageView::PageView(wxWindow* parent)
    : wxHtmlWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                   wxHW_SCROLLBAR_AUTO | wxWANTS_CHARS | wxHSCROLL | wxVSCROLL | wxBORDER_NONE)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    applyFonts();
}

double PageView::GetDPIScaleFactor() const
{
    // wxHTML scales its lengths (pictures, tables, rules) by this factor.
    return wxHtmlWindow::GetDPIScaleFactor() * zoom_ / 100.0;
}

void PageView::applyFonts()
{
    const int points = std::max(1, static_cast<int>(lround(kNormalPoints * zoom_ / 100.0)));
    SetStandardFonts(points, kNormalFace, kFixedFace);
}

void PageView::setZoom(int percent)
{
    const int zoom = std::min(kMaxZoom, std::max(kMinZoom, percent));
    if (zoom == zoom_)
        return;
    zoom_ = zoom;
    // A new layout of the same text; the page address stays.
    applyFonts();
}

bool PageView::SetPage(const wxString& source)
{
    namespace s = zorbrowser_source;
    const auto sizeOf = [this](const std::wstring& address, int* width, int* height) {
        return pictureSizeOf(address, width, height);
    };
    return wxHtmlWindow::SetPage(s::withPictureProportions(s::limitNesting(source.ToStdWstring()), sizeOf));
}

bool PageView::pictureSizeOf(const std::wstring& address, int* width, int* height)
{
    // Opened as the page's pictures are, relative to the page shown.
    std::unique_ptr<wxFSFile> file(m_FS->OpenFile(address));
    if (!file || !file->GetStream())
        return false;
    std::vector<unsigned char> head(zorbrowser_image::kSizeHeaderBytes);
    wxInputStream& in = *file->GetStream();
    size_t got = 0;
    while (got < head.size()) {
        in.Read(head.data() + got, head.size() - got);
        if (in.LastRead() == 0)
            break;
        got += in.LastRead();
    }
    zorbrowser_image::PictureSize size;
    if (!zorbrowser_image::pictureSize(head.data(), got, &size))
        return false;
    *width = size.width;
    *height = size.height;
    return true;
}

bool PageView::load(const wxString& location)
{
    namespace s = zorbrowser_source;
    std::unique_ptr<wxFSFile> file(m_FS->OpenFile(location));
    if (!file || !file->GetStream())
        return false;
    const wxString mime = file->GetMimeType().Lower();
    wxString page;
    if (mime.StartsWith(wxS("image/"))) {
        page = wxS("<html><body><img src=\"") + s::escaped(file->GetLocation().ToStdWstring()) +
               wxS("\"></body></html>");
    } else {
        std::string bytes;
        char block[64 * 1024];
        wxInputStream& in = *file->GetStream();
        while (true) {
            in.Read(block, sizeof block);
            const size_t got = in.LastRead();
            if (got == 0)
                break;
            if (bytes.size() + got > s::kMaxPageBytes)
                return false;
            bytes.append(block, got);
        }
        std::wstring text = s::decodePage(bytes, mime.ToStdString());
        if (mime.StartsWith(wxS("text/plain")))
            text = L"<html><body><pre>" + s::escaped(text) + L"</pre></body></html>";
        page = text;
    }
    m_FS->ChangePathTo(file->GetLocation());
    SetPage(page);
    m_OpenedPage = file->GetLocation();
    if (!file->GetAnchor().empty())
        ScrollToAnchor(file->GetAnchor());
    else
        Scroll(0, 0);
    return true;
}

bool PageView::open(const wxString& address)
{
    namespace s = zorbrowser_source;
    const std::wstring location = s::locationOf(address.ToStdWstring());
    if (!s::loadsItself(s::schemeOf(location)) || !load(location)) {
        showError(address);
        return false;
    }
    showingError_ = false;
    return true;
}

void PageView::showError(const wxString& address)
{
    wxHtmlWindow::SetPage(zorbrowser_source::errorPage(address.ToStdWstring()));
    showingError_ = true;
}

void PageView::OnLinkClicked(const wxHtmlLinkInfo& link)
{
    namespace s = zorbrowser_source;
    const wxString href = link.GetHref();
    if (href.StartsWith(wxS("#"))) {
        ScrollToAnchor(href.Mid(1));
        return;
    }
    const std::wstring scheme = s::schemeOf(href.ToStdWstring());
    if (scheme.empty() || s::loadsItself(scheme)) {
        if (!load(href))
            showError(href);
        return;
    }
    // Scripts are not run; other schemes (mailto: and the like) belong to
    // the programs the user chose for them.
    if (scheme != L"javascript")
        ShellExecuteW(GetHWND(), L"open", href.wc_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

WXLRESULT PageView::MSWWindowProc(WXUINT message, WXWPARAM wParam, WXLPARAM lParam)
{
    const WXLRESULT result = wxHtmlWindow::MSWWindowProc(message, wParam, lParam);
    // wx sets the link cursor in its idle time, which the host's message loop
    // does not give: do it after each move.
    if (message == WM_MOUSEMOVE)
        OnInternalIdle();
    return result;
}

wxString PageView::selectedText() const
{
    return const_cast<PageView*>(this)->SelectionToText();
}

void PageView::selectAllText()
{
    SelectAll();
}

bool PageView::printPage(bool withDialog)
{
    // Without any printer there is nothing to choose or print.
    DWORD length = 0;
    GetDefaultPrinterW(nullptr, &length);
    if (length == 0)
        return false;
    wxHtmlPrintout printout(GetOpenedPageTitle().empty() ? wxString(wxS("Page")) : GetOpenedPageTitle());
    printout.SetHtmlText(*GetParser()->GetSource(), GetOpenedPage(), false);
    wxPrintDialogData data;
    wxPrinter printer(&data);
    return printer.Print(this, &printout, withDialog);
}

void PageView::renderTo(wxBitmap& bitmap)
{
    const wxSize size = GetClientSize();
    bitmap.Create(std::max(1, size.x), std::max(1, size.y), 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    if (wxHtmlContainerCell* cell = GetInternalRepresentation()) {
        int x = 0, y = 0;
        GetViewStart(&x, &y);
        int ux = 1, uy = 1;
        GetScrollPixelsPerUnit(&ux, &uy);
        wxHtmlRenderingInfo info;
        cell->Draw(dc, -x * ux, -y * uy, 0, size.y + y * uy, info);
    }
    dc.SelectObject(wxNullBitmap);
}

} // namespace zorbrowser_view
