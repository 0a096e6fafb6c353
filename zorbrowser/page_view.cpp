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

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "link_rules.h"
#include "local_files.h"
#include "page_source.h"
#include "picture_size.h"
#include "web_files.h"

namespace zorbrowser_view {

namespace {

// Point size of the normal text at 100 %, and the faces pages get when they
// name none.
constexpr int kNormalPoints = 10;
const wchar_t kNormalFace[] = L"Arial";
const wchar_t kFixedFace[] = L"Courier New";
// Pictures of one page whose headers are read for their proportions: a page
// naming more is hostile, and each read costs a file opened.
constexpr size_t kMaxPicturesMeasured = 256;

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
    // The parser's fonts only: a new layout is the caller's.
    GetParser()->SetStandardFonts(points, kNormalFace, kFixedFace);
}

void PageView::setZoom(int percent)
{
    const int zoom = std::min(kMaxZoom, std::max(kMinZoom, percent));
    if (zoom == zoom_ || parsing_)
        return;
    zoom_ = zoom;
    // The fonts of the new size without a layout of the page as bounded for
    // the old scale, then the page bounded for the new one and laid out
    // once; its address, anchor and title stay.
    applyFonts();
    if (!GetInternalRepresentation())
        return;
    const wxString page = m_OpenedPage, anchor = m_OpenedAnchor, title = m_OpenedPageTitle;
    showBounded();
    m_OpenedPage = page;
    m_OpenedAnchor = anchor;
    m_OpenedPageTitle = title;
}

bool PageView::SetPage(const wxString& source)
{
    if (parsing_)
        return false;
    files_.clear();
    source_ = source.ToStdWstring();
    return showBounded();
}

bool PageView::showBounded()
{
    namespace s = zorbrowser_source;
    // The pictures measured here and drawn by wx are the page's transfers
    // (those of the page itself when it is being loaded).
    const zorbrowser_web::PageTransfers transfers(GetAncestor(GetHWND(), GA_ROOT), &files_);
    const zorbrowser_links::PictureFolders folders(folders_);
    struct Measured {
        bool known;
        int width;
        int height;
    };
    std::map<std::wstring, Measured> measured;
    const auto sizeOf = [this, &measured](const std::wstring& address, int* width, int* height) {
        auto found = measured.find(address);
        if (found == measured.end()) {
            if (measured.size() >= kMaxPicturesMeasured)
                return false;
            Measured m = {false, 0, 0};
            m.known = pictureSizeOf(address, &m.width, &m.height);
            found = measured.emplace(address, m).first;
        }
        *width = found->second.width;
        *height = found->second.height;
        return found->second.known;
    };
    s::PageBounds bounds;
    bounds.pixelScale = GetDPIScaleFactor();
    bounds.pictureSize = sizeOf;
    // Each stage's text goes as soon as the next one has it: a page of
    // 16 MB is 32 MB of text at each stage, and wx's parse of the last one
    // needs the memory most.
    wxString html;
    {
        s::BoundedPage page = s::boundPage(s::withPictureProportions(source_, sizeOf), bounds);
        if (page.simplified)
            page.html.insert(0, s::simplifiedNote());
        html = page.html;
    }
    // What wx throws while it reads the page (memory it cannot have) ends
    // here: the error text is shown instead.
    parsing_ = true;
    try {
        const bool shown = wxHtmlWindow::SetPage(html);
        parsing_ = false;
        return shown;
    } catch (...) {
        parsing_ = false;
        source_ = s::errorPage(m_OpenedPage.ToStdWstring());
        wxHtmlWindow::SetPage(source_);
        return false;
    }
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
    if (parsing_)
        return false;
    // The page and its pictures are one page's transfers, of a page new.
    files_.clear();
    const zorbrowser_web::PageTransfers transfers(GetAncestor(GetHWND(), GA_ROOT), &files_);
    if (s::schemeOf(location.ToStdWstring()) != L"file") {
        folders_.clear();
        return showFile(std::unique_ptr<wxFSFile>(m_FS->OpenFile(location)));
    }
    // The page's folder is held before the page is read: what the page
    // names is looked for there, wherever the folder goes after.
    const std::wstring path = zorbrowser_local::plainLocalPath(location.ToStdWstring(), std::wstring());
    const size_t slash = path.find_last_of(L'\\');
    folders_ = zorbrowser_links::heldFolders(slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1));
    return showFile(std::unique_ptr<wxFSFile>(zorbrowser_local::LocalFile::open(path).toWx(location)));
}

bool PageView::showFile(std::unique_ptr<wxFSFile> file)
{
    namespace s = zorbrowser_source;
    if (!file || !file->GetStream())
        return false;
    const wxString mime = file->GetMimeType().Lower();
    std::wstring page;
    if (mime.StartsWith(wxS("image/"))) {
        page = L"<html><body><img src=\"" + s::escaped(file->GetLocation().ToStdWstring()) + L"\"></body></html>";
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
        page = s::decodePage(bytes, mime.ToStdString());
        if (mime.StartsWith(wxS("text/plain")))
            page = L"<html><body><pre>" + s::escaped(page) + L"</pre></body></html>";
    }
    m_FS->ChangePathTo(file->GetLocation());
    source_ = std::move(page);
    showBounded();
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
    SetPage(zorbrowser_source::errorPage(address.ToStdWstring()));
    showingError_ = true;
}

void PageView::OnLinkClicked(const wxHtmlLinkInfo& link)
{
    namespace l = zorbrowser_links;
    const std::wstring href = link.GetHref().ToStdWstring();
    std::wstring target, localPath;
    const std::vector<std::wstring> folders = l::programFolders();
    switch (l::linkAction(href, GetOpenedPage().ToStdWstring(), folders, &target, &localPath)) {
    case l::LinkAction::Anchor:
        ScrollToAnchor(href.substr(1));
        break;
    case l::LinkAction::Load: {
        if (localPath.empty()) {
            if (!load(target))
                showError(href);
            break;
        }
        // The file read is the file the rule allowed, opened once through
        // the folders held from the page's load; the page it shows keeps
        // the folder it was found in, held.
        bool refused = false;
        zorbrowser_local::HeldFolder parent;
        zorbrowser_local::LocalFile file = l::openLink(localPath, folders_, &refused, &parent);
        if (refused) {
            MessageBeep(MB_ICONWARNING);
            break;
        }
        if (parsing_)
            break;
        files_.clear();
        if (file.isOpen()) {
            std::vector<zorbrowser_local::HeldFolder> held = {parent};
            held.insert(held.end(), folders_.begin() + 1, folders_.end());
            folders_ = std::move(held);
        }
        const zorbrowser_web::PageTransfers transfers(GetAncestor(GetHWND(), GA_ROOT), &files_);
        if (!showFile(std::unique_ptr<wxFSFile>(file.toWx(target))))
            showError(href);
        break;
    }
    case l::LinkAction::AskShell: {
        // Another program opens it: only when the user agrees to that one.
        const std::wstring question = zorbrowser_source::shellQuestion(target);
        if (MessageBoxW(GetAncestor(GetHWND(), GA_ROOT), question.c_str(), L"Zorbrowser",
                        MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES)
            ShellExecuteW(GetHWND(), L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
        break;
    }
    case l::LinkAction::Refuse:
        MessageBeep(MB_ICONWARNING);
        break;
    }
}

WXLRESULT PageView::MSWWindowProc(WXUINT message, WXWPARAM wParam, WXLPARAM lParam)
{
    WXLRESULT result = 0;
    // The control's border: nothing wx throws while it paints or handles
    // input goes on into the host's message loop.
    try {
        result = wxHtmlWindow::MSWWindowProc(message, wParam, lParam);
    } catch (...) {
        return 0;
    }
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
    // The printout takes the pictures the page has; any other it fetches as
    // the page's (their time runs from the first, after the print dialog).
    const zorbrowser_web::PageTransfers transfers(GetAncestor(GetHWND(), GA_ROOT), &files_);
    const zorbrowser_links::PictureFolders folders(folders_);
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
