// Placeable metafiles: reading, playing and the clipboard.
#include "pictures/qa_wmf.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "messages/qa_msgbox.h"
#include "pictures/qa_picfile.h"

namespace qa_wmf_detail {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7u;
constexpr size_t kPlaceableHeader = 22;
constexpr size_t kMetaHeader = 18;

template <typename T>
T valueAt(const uint8_t* data, size_t offset)
{
    T value;
    std::memcpy(&value, data + offset, sizeof value);
    return value;
}

// The byte length of the metafile in records, or 0 when its header or a
// record does not fit them: the header's size in words, each record's size
// walked up to the end record.
size_t metafileLength(const uint8_t* records, size_t size)
{
    if (size < kMetaHeader || valueAt<uint16_t>(records, 2) != kMetaHeader / 2)
        return 0;
    const uint64_t length = static_cast<uint64_t>(valueAt<uint32_t>(records, 6)) * 2;
    if (length < kMetaHeader || length > size)
        return 0;
    size_t at = kMetaHeader;
    while (at + 6 <= length) {
        const uint64_t recordLength = static_cast<uint64_t>(valueAt<uint32_t>(records, at)) * 2;
        if (recordLength < 6 || recordLength > length - at)
            return 0;
        if (valueAt<uint16_t>(records, at + 4) == 0)
            return static_cast<size_t>(length);
        at += static_cast<size_t>(recordLength);
    }
    return 0;
}

} // namespace qa_wmf_detail

HMETAFILE qa_wmf_decode(const uint8_t* data, size_t size, float* aspect, const char** message)
{
    using namespace qa_wmf_detail;
    *message = nullptr;
    if (aspect)
        *aspect = 1.0f;
    if (size < kPlaceableHeader || valueAt<uint32_t>(data, 0) != kPlaceableKey) {
        *message = "Metafileformat not compatible!";
        return nullptr;
    }
    const size_t length = metafileLength(data + kPlaceableHeader, size - kPlaceableHeader);
    HMETAFILE metafile = length ? SetMetaFileBitsEx(static_cast<UINT>(length), data + kPlaceableHeader) : nullptr;
    if (!metafile) {
        *message = "Cannot create metafile !";
        return nullptr;
    }
    const int width = std::abs(valueAt<int16_t>(data, 10) - valueAt<int16_t>(data, 6));
    const int height = std::abs(valueAt<int16_t>(data, 12) - valueAt<int16_t>(data, 8));
    if (aspect && width >= 1)
        *aspect = static_cast<float>(height) / static_cast<float>(width);
    return metafile;
}

HMETAFILE qa_wmf_read(const char* name, float* aspect)
{
    if (aspect)
        *aspect = 1.0f;
    std::vector<uint8_t> data;
    if (!name || !qa_picture_file(name, &data))
        return nullptr;
    const char* message = nullptr;
    HMETAFILE metafile = qa_wmf_decode(data.data(), data.size(), aspect, &message);
    if (message)
        qa_msgbox(nullptr, 1, message);
    return metafile;
}

int qa_wmf_draw(HDC dc, HMETAFILE metafile, int x1, int y1, int x2, int y2)
{
    if (!dc || !metafile)
        return 0;
    const int mode = GetMapMode(dc);
    POINT windowOrigin{};
    POINT viewportOrigin{};
    SIZE windowExtent{};
    SIZE viewportExtent{};
    GetWindowOrgEx(dc, &windowOrigin);
    GetWindowExtEx(dc, &windowExtent);
    GetViewportOrgEx(dc, &viewportOrigin);
    GetViewportExtEx(dc, &viewportExtent);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetViewportOrgEx(dc, x1, y1, nullptr);
    SetViewportExtEx(dc, x2 - x1, y2 - y1, nullptr);
    PlayMetaFile(dc, metafile);
    SetMapMode(dc, mode);
    SetWindowOrgEx(dc, windowOrigin.x, windowOrigin.y, nullptr);
    SetViewportOrgEx(dc, viewportOrigin.x, viewportOrigin.y, nullptr);
    // Extents only count in the scaling modes; set them back there.
    if (mode == MM_ANISOTROPIC || mode == MM_ISOTROPIC) {
        SetWindowExtEx(dc, windowExtent.cx, windowExtent.cy, nullptr);
        SetViewportExtEx(dc, viewportExtent.cx, viewportExtent.cy, nullptr);
    }
    return 1;
}

void qa_wmf_to_clipboard(HMETAFILE metafile, int width, int height)
{
    if (!metafile)
        return;
    HDC recorder = CreateMetaFileW(nullptr);
    if (recorder)
        PlayMetaFile(recorder, metafile);
    HMETAFILE copy = recorder ? CloseMetaFile(recorder) : nullptr;
    if (!copy) {
        qa_msgbox(nullptr, 1, "Cannot create metafile!");
        return;
    }
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(METAFILEPICT));
    METAFILEPICT* picture = handle ? static_cast<METAFILEPICT*>(GlobalLock(handle)) : nullptr;
    if (!picture) {
        if (handle)
            GlobalFree(handle);
        DeleteMetaFile(copy);
        qa_msgbox(nullptr, 1, "Error creating metafile!");
        return;
    }
    picture->mm = MM_ANISOTROPIC;
    picture->xExt = width * 10;
    picture->yExt = height * 10;
    picture->hMF = copy;
    GlobalUnlock(handle);
    if (!OpenClipboard(nullptr)) {
        DeleteMetaFile(copy);
        GlobalFree(handle);
        qa_msgbox(nullptr, 1, "Cannot open clipboard!");
        return;
    }
    EmptyClipboard();
    SetClipboardData(CF_METAFILEPICT, handle);
    CloseClipboard();
}
