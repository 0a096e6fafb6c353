// Placeable metafiles: reading, playing and the clipboard.
#include "pictures/qa_wmf.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "language/qlg_message.h"
#include "pictures/qa_picfile.h"
#include "pictures/qa_picture_texts.h"
#include "pictures/qa_wmf_play.h"
#include "pictures/qa_wmf_records.h"

namespace qa_wmf_detail {

// Reads placeable metafiles, a 22-byte header in front of ordinary metafile bits, and plays them
// to a device or the clipboard. qa_wmf_decode passes the bits through qa_wmf_playable and builds
// the metafile from the checked output. Drawing and copying accept a metafile handle from the
// caller, so playChecked fetches its bits, checks them again and plays a temporary metafile made
// from the result.
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7u;
constexpr size_t kPlaceableHeader = 22;

// Plays the checked records of the metafile, never the metafile as it is;
// false, with nothing played, when one of them does not pass.
bool playChecked(HDC dc, HMETAFILE metafile)
{
    // The call without a buffer only asks for the size.
    const UINT size = GetMetaFileBitsEx(metafile, 0, nullptr);
    if (size == 0)
        return false;
    std::vector<uint8_t> bits(size);
    if (GetMetaFileBitsEx(metafile, size, bits.data()) != size)
        return false;
    std::vector<uint8_t> checked;
    // The result is a fault text, so null means that the records passed.
    if (qa_wmf_playable(bits.data(), bits.size(), &checked))
        return false;
    HMETAFILE played = SetMetaFileBitsEx(static_cast<UINT>(checked.size()), checked.data());
    if (!played)
        return false;
    const bool done = qa_wmf_play_within_reach(dc, played);
    DeleteMetaFile(played);
    return done;
}

} // namespace qa_wmf_detail

HMETAFILE qa_wmf_decode(const uint8_t* data, size_t size, float* aspect, const char** message)
{
    using namespace qa_wmf_detail;
    *message = nullptr;
    if (aspect)
        *aspect = 1.0f;
    // The length is tested first; it also covers the box coordinates read further down, which end
    // at byte 14.
    if (size < kPlaceableHeader || qa_picture_value<uint32_t>(data, 0) != kPlaceableKey) {
        *message = "Metafileformat not compatible!";
        return nullptr;
    }
    std::vector<uint8_t> checked;
    const char* fault = qa_wmf_playable(data + kPlaceableHeader, size - kPlaceableHeader, &checked);
    HMETAFILE metafile = fault ? nullptr : SetMetaFileBitsEx(static_cast<UINT>(checked.size()), checked.data());
    if (!metafile) {
        *message = "Cannot create metafile !";
        return nullptr;
    }
    // The box may have its corners in either order, hence the absolute values. Left 100, right
    // 500, top 0 and bottom 200 give 400 x 200 and an aspect of 0.5; a width of 0 leaves it at 1.
    const int width = std::abs(qa_picture_value<int16_t>(data, 10) - qa_picture_value<int16_t>(data, 6));
    const int height = std::abs(qa_picture_value<int16_t>(data, 12) - qa_picture_value<int16_t>(data, 8));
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
    if (message) {
        char text[QLG_MESSAGE_SIZE];
        qa_msgbox(nullptr, QA_MSGBOX_INFO, qa_picture_message(text, sizeof text, message));
    }
    return metafile;
}

int qa_wmf_draw(HDC dc, HMETAFILE metafile, int x1, int y1, int x2, int y2)
{
    if (!dc || !metafile)
        return 0;
    // The device's whole state comes back, whatever the records set.
    const int saved = SaveDC(dc);
    if (saved == 0)
        return 0;
    // The mode must come first, because GDI ignores viewport extents in the fixed mapping modes.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetViewportOrgEx(dc, x1, y1, nullptr);
    SetViewportExtEx(dc, x2 - x1, y2 - y1, nullptr);
    const bool played = qa_wmf_detail::playChecked(dc, metafile);
    RestoreDC(dc, saved);
    return played ? 1 : 0;
}

void qa_wmf_to_clipboard(HMETAFILE metafile, int width, int height)
{
    if (!metafile)
        return;
    HDC recorder = CreateMetaFileW(nullptr);
    const bool played = recorder && qa_wmf_detail::playChecked(recorder, metafile);
    // Closing ends the recording even when playing failed; the incomplete copy is then deleted
    // below.
    HMETAFILE copy = recorder ? CloseMetaFile(recorder) : nullptr;
    if (copy && !played) {
        DeleteMetaFile(copy);
        copy = nullptr;
    }
    if (!copy) {
        qlg_qamsg_info(nullptr, 26131, "Cannot create metafile!");
        return;
    }
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(METAFILEPICT));
    METAFILEPICT* picture = handle ? static_cast<METAFILEPICT*>(GlobalLock(handle)) : nullptr;
    if (!picture) {
        if (handle)
            GlobalFree(handle);
        DeleteMetaFile(copy);
        qlg_qamsg_info(nullptr, 26132, "Error creating metafile!");
        return;
    }
    picture->mm = MM_ANISOTROPIC;
    // The clipboard reads these extents in hundredths of a millimetre, so width and height count
    // tenths: 500 becomes 5000, which is 50 mm.
    picture->xExt = width * 10;
    picture->yExt = height * 10;
    // The clipboard gets the recorded copy, so the caller's metafile stays the caller's. Until
    // SetClipboardData takes them over, the copy and the block must both be freed on failure.
    picture->hMF = copy;
    GlobalUnlock(handle);
    if (!OpenClipboard(nullptr)) {
        DeleteMetaFile(copy);
        GlobalFree(handle);
        qlg_qamsg_info(nullptr, 26129, "Cannot open clipboard!");
        return;
    }
    EmptyClipboard();
    SetClipboardData(CF_METAFILEPICT, handle);
    CloseClipboard();
}
