// The record chain of a preview document, its page breaks, and playing one page.
#include "drawing/preview/dravel_pages.h"

#include "base/file_handle.h"
#include "base/file_read.h"
#include "drawing/preview/dravel_state.h"

#include <cstring>
#include <vector>

namespace {

// A metafile file larger than this is not a printout.
constexpr long kMaxFileBytes = 512L * 1024 * 1024;

uint32_t readU32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Records that make, select or delete GDI objects: played on every page so
// that the handle table stays what later records expect.
bool makesObjects(DWORD type)
{
    switch (type) {
    case EMR_SETMAPPERFLAGS:
    case EMR_SELECTOBJECT:
    case EMR_CREATEPEN:
    case EMR_CREATEBRUSHINDIRECT:
    case EMR_DELETEOBJECT:
    case EMR_EXTCREATEFONTINDIRECTW:
    case EMR_CREATEMONOBRUSH:
    case EMR_CREATEDIBPATTERNBRUSHPT:
    case EMR_EXTCREATEPEN:
        return true;
    default:
        return false;
    }
}

int CALLBACK playRecord(HDC dc, HANDLETABLE* table, const ENHMETARECORD* rec, int nObjects, LPARAM lp)
{
    const int page = static_cast<int>(lp);
    dravel_state& s = dravel_st();
    if (dravel_is_page_break(rec, rec->nSize)) {
        ++s.playCounter;
        return 1;
    }
    if (s.playCounter == page || makesObjects(rec->iType)) {
        // A record the device cannot draw (a printer without some feature)
        // leaves the rest of the page to be drawn.
        PlayEnhMetaFileRecord(dc, table, rec, static_cast<UINT>(nObjects));
    }
    return 1;
}

} // namespace

bool dravel_is_page_break(const ENHMETARECORD* rec, size_t size)
{
    // type, size, data length, then the data
    if (rec->iType != EMR_GDICOMMENT || size < 16)
        return false;
    const auto* p = reinterpret_cast<const uint8_t*>(rec);
    const uint32_t dataLen = readU32(p + 8);
    if (dataLen < 1 || dataLen > size - 12)
        return false;
    // The data's first word reads 70 ("F"); a writer may leave the padding
    // after a one-byte comment unset, so only the bytes it wrote count.
    uint8_t word[4] = {};
    std::memcpy(word, p + 12, dataLen < 4 ? dataLen : 4);
    return readU32(word) == 70;
}

int dravel_emf_check(const uint8_t* bytes, size_t n)
{
    if (!bytes || n < sizeof(ENHMETAHEADER))
        return -1;
    const uint32_t headerType = readU32(bytes);
    const uint32_t headerSize = readU32(bytes + 4);
    const uint32_t signature = readU32(bytes + offsetof(ENHMETAHEADER, dSignature));
    const uint32_t total = readU32(bytes + offsetof(ENHMETAHEADER, nBytes));
    if (headerType != EMR_HEADER || signature != ENHMETA_SIGNATURE || total > n || headerSize > total)
        return -1;
    int breaks = 0;
    size_t at = 0;
    for (;;) {
        if (total - at < 8)
            return -1;
        const uint32_t type = readU32(bytes + at);
        const uint32_t size = readU32(bytes + at + 4);
        if (size < 8 || size % 4 != 0 || size > total - at)
            return -1;
        if (at > 0 && type == EMR_HEADER)
            return -1;
        if (type == EMR_EOF)
            return at + size == total ? breaks : -1;
        if (dravel_is_page_break(reinterpret_cast<const ENHMETARECORD*>(bytes + at), size))
            ++breaks;
        at += size;
    }
}

int dravel_emf_page_breaks(HENHMETAFILE emf)
{
    if (!emf)
        return -1;
    const UINT n = GetEnhMetaFileBits(emf, 0, nullptr);
    if (n == 0)
        return -1;
    std::vector<uint8_t> bytes(n);
    if (GetEnhMetaFileBits(emf, n, bytes.data()) != n)
        return -1;
    return dravel_emf_check(bytes.data(), bytes.size());
}

HENHMETAFILE dravel_emf_read_file(const wchar_t* path)
{
    long size = 0;
    FileHandle file(kbase::openWholeFile(path, kMaxFileBytes, size));
    if (!file.valid())
        return nullptr;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    DWORD got = 0;
    if (!ReadFile(file.get(), bytes.data(), static_cast<DWORD>(size), &got, nullptr) || got != bytes.size())
        return nullptr;
    if (dravel_emf_check(bytes.data(), bytes.size()) < 0)
        return nullptr;
    return SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
}

bool dravel_play_page(HDC dc, HENHMETAFILE emf, int page, const RECT& rect)
{
    if (!emf)
        return true;
    dravel_st().playCounter = 0;
    return EnumEnhMetaFile(dc, emf, playRecord, reinterpret_cast<void*>(static_cast<INT_PTR>(page)), &rect) != FALSE;
}
