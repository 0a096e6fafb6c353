// One product picture: from the offline pictures, or downloaded into a
// private folder under a unique name with an extension from an allow-list.
#include <windows.h>
#include <objidl.h>
#include <shlwapi.h>

#include <gdiplus.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "app_provisional.h"
#include "docs_source.h"
#include "downloads/qa_download.h"
#include "downloads/qa_netsettings.h"
#include "downloads/qa_offline_image.h"
#include "psel_state.h"

namespace psel_thumbnail_detail {

// Produces the picture of one product as a GDI+ bitmap that no longer depends on the file it came
// from. psel_load_thumbnail is the way in: offline it looks the picture up by name, online it asks
// for the content type, reserves a file with a matching extension, downloads into it and decodes
// it. Both ways end in psel_picture_from_file, and null stands for no picture. The caller owns the
// bitmap and, after a download, also the file named through the out parameter.
std::string narrow_path(const std::wstring& path)
{
    // A double-byte ANSI code page can need two bytes for one wide character, hence twice
    // MAX_PATH.
    char out[MAX_PATH * 2] = "";
    WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, out, sizeof out, nullptr, nullptr);
    return out;
}

// The extension a downloaded picture gets: what the content type names,
// when that is one of the picture kinds, else "png".
std::wstring picture_extension(const char* contentType)
{
    // This start value supplies the extension when there is no content type.
    char name[MAX_PATH] = "x.png";
    if (contentType && contentType[0])
        qa_set_image_file_extension_by_contenttype(name, contentType);
    std::string ext = std::strrchr(name, '.') + 1;
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* allowed : {"png", "jpg", "jpeg", "gif", "bmp"})
        if (ext == allowed)
            return std::wstring(ext.begin(), ext.end());
    return L"png";
}

// A new empty file of a unique name with the extension in the private
// folder; empty when none can be made.
std::wstring reserve_file(const std::wstring& extension)
{
    const wchar_t* folder = psel_picture_folder();
    CreateDirectoryW(folder, nullptr);
    for (int attempt = 0; attempt < 10; ++attempt) {
        wchar_t unique[MAX_PATH] = L"";
        // With 0 as its number the call creates a .tmp file, which holds the name until the file
        // with the real extension exists.
        if (GetTempFileNameW(folder, L"tav", 0, unique) == 0)
            return L"";
        std::wstring name = unique;
        // The last three letters give way to the extension, so tav1A.tmp becomes tav1A.jpeg.
        // CREATE_NEW fails if that name is taken, and the loop then tries another one.
        name = name.substr(0, name.size() - 3) + extension;
        HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        DeleteFileW(unique);
        if (h != INVALID_HANDLE_VALUE) {
            CloseHandle(h);
            return name;
        }
    }
    return L"";
}

} // namespace psel_thumbnail_detail

const wchar_t* psel_picture_folder()
{
    static const std::wstring folder = [] {
        wchar_t temp[MAX_PATH] = L"";
        GetTempPathW(MAX_PATH, temp);
        // The temp path ends in a backslash, so the folder name is simply appended. The process id
        // keeps two running programs out of each other's folder.
        return std::wstring(temp) + L"TavDesign.pictures." + std::to_wstring(GetCurrentProcessId());
    }();
    return folder.c_str();
}

Gdiplus::Bitmap* psel_picture_from_file(const std::wstring& path)
{
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return nullptr;
    std::vector<BYTE> bytes(GetFileSize(h, nullptr));
    DWORD read = 0;
    const bool ok = !bytes.empty() && ReadFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) &&
                    read == bytes.size();
    CloseHandle(h);
    if (!ok)
        return nullptr;
    IStream* stream = SHCreateMemStream(bytes.data(), static_cast<UINT>(bytes.size()));
    if (!stream)
        return nullptr;
    Gdiplus::Bitmap* copy = nullptr;
    {
        // Decoded into a picture of its own, so neither the stream nor the
        // file stays bound to it; a truncated image fails here.
        Gdiplus::Bitmap decoded(stream);
        const int w = static_cast<int>(decoded.GetWidth()), h2 = static_cast<int>(decoded.GetHeight());
        if (decoded.GetLastStatus() == Gdiplus::Ok && w > 0 && h2 > 0) {
            copy = new Gdiplus::Bitmap(w, h2, PixelFormat32bppARGB);
            Gdiplus::Graphics g(copy);
            // The size is passed explicitly, because GDI+ would otherwise scale the picture by its
            // resolution.
            if (copy->GetLastStatus() != Gdiplus::Ok || g.DrawImage(&decoded, 0, 0, w, h2) != Gdiplus::Ok) {
                delete copy;
                copy = nullptr;
            }
        }
    }
    // GDI+ needs the stream for as long as the decoded bitmap lives; the block above has ended
    // that life.
    stream->Release();
    return copy;
}

Gdiplus::Bitmap* psel_load_thumbnail(const char* productid, std::wstring* file)
{
    namespace d = psel_thumbnail_detail;
    // The name stays empty for a null result and for an offline picture, so a name that is set
    // means a downloaded file.
    file->clear();
    std::string name = std::string(productid) + "_plst";
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (qa_is_net_offline()) {
        wchar_t path[MAX_PATH] = L"";
        if (!qa_get_offline_image_full_filename_wsz(name.c_str(), path, sizeof path))
            return nullptr;
        return psel_picture_from_file(path);
    }
    char url[600] = "";
    docs_thumbnail_url(productid, url);
    if (url[0] == '\0')
        return nullptr;
    char contentType[200] = "";
    qa_file_get_content_type(nullptr, url, contentType, sizeof contentType);
    // The extension is part of the reserved name, which is why the content type is asked for
    // before the download.
    const std::wstring target = d::reserve_file(d::picture_extension(contentType));
    if (target.empty())
        return nullptr;
    Gdiplus::Bitmap* picture = nullptr;
    if (qa_file_download(nullptr, url, d::narrow_path(target).c_str()) == 0)
        picture = psel_picture_from_file(target);
    // Reached by a failed download and by a file that does not decode; the reserved file is
    // removed in both cases.
    if (!picture) {
        DeleteFileW(target.c_str());
        return nullptr;
    }
    *file = target;
    return picture;
}
