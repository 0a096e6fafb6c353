// Fetching of http and https pages, pictures and style sheets.
#include "web_files.h"

#include <wx/mstream.h>

#include "base/qinet.h"

namespace zorbrowser_web {

bool WebFileHandler::CanOpen(const wxString& location)
{
    const wxString scheme = GetProtocol(location).Lower();
    return scheme == wxS("http") || scheme == wxS("https");
}

wxFSFile* WebFileHandler::OpenFile(wxFileSystem&, const wxString& location)
{
    // The anchor is no part of the request.
    const wxString address = location.BeforeFirst(wxS('#'));
    CQinet inet(L"Zorbrowser");
    CQiBuf body;
    if (inet.httpLoadFile(address.wc_str(), body) != Qinet::ok)
        return nullptr;
    wxMemoryOutputStream bytes;
    bytes.Write(body.buf(), static_cast<size_t>(body.dataLen()));
    wxString mime = GetMimeTypeFromExt(address);
    if (mime.empty())
        mime = wxS("text/html");
    return new wxFSFile(new wxMemoryInputStream(bytes), location, mime, GetAnchor(location), wxDateTime());
}

} // namespace zorbrowser_web
