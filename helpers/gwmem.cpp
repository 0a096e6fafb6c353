// Global-memory blocks: movable blocks locked for their whole life, so the
// pointer alone identifies them; and the error report point.
#include "gwmem.h"

#include "gwstate.h"

#include <cstdio>
#include <cstring>

namespace {

int32_t allocationsUntilFailure = 0;

bool injectFailure()
{
    return allocationsUntilFailure > 0 && --allocationsUntilFailure == 0;
}

void reportWithTag(const char* format, int32_t tag)
{
    char text[64];
    std::snprintf(text, sizeof text, format, static_cast<int>(tag));
    gwerror(-2, text);
}

// GlobalAlloc refuses a zero-byte movable block, which then cannot be locked.
SIZE_T blockSize(int32_t n)
{
    return n > 0 ? static_cast<SIZE_T>(n) : 1;
}

} // namespace

void* gwGmalloc(int32_t n, int32_t tag)
{
    if (n >= 0 && !injectFailure()) {
        if (HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, blockSize(n))) {
            if (void* p = GlobalLock(h))
                return p;
            GlobalFree(h);
        }
    }
    reportWithTag("gwGmalloc() out of memory (%d)", tag);
    return nullptr;
}

void* gwGrealloc(void* p, int32_t n, int32_t tag)
{
    if (!p)
        return gwGmalloc(n, tag);
    HGLOBAL h = GlobalHandle(p);
    if (!h)
        return nullptr;
    if (n >= 0 && !injectFailure()) {
        GlobalUnlock(h);
        if (HGLOBAL moved = GlobalReAlloc(h, blockSize(n), GMEM_MOVEABLE)) {
            if (void* q = GlobalLock(moved))
                return q;
            h = moved;
        }
        // The block did not change; lock it again so the caller's pointer
        // stays usable.
        GlobalLock(h);
    }
    reportWithTag("gwGrealloc() out of memory (%d)", tag);
    return nullptr;
}

void* gwGmallocH(int32_t n, HGLOBAL* handle)
{
    if (handle)
        *handle = nullptr;
    HGLOBAL h = n >= 0 && !injectFailure() ? GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, blockSize(n)) : nullptr;
    if (!h) {
        gwerror(-2, "Out of memory gwGmallocH() (1)");
        return nullptr;
    }
    void* p = GlobalLock(h);
    if (!p) {
        GlobalFree(h);
        gwerror(-2, "Out of memory gwGmallocH() (2)");
        return nullptr;
    }
    if (handle)
        *handle = h;
    return p;
}

void* gwGfree(void* p)
{
    if (p) {
        if (HGLOBAL h = GlobalHandle(p)) {
            GlobalUnlock(h);
            GlobalFree(h);
        }
    }
    return nullptr;
}

void gwmem_fail_at(int32_t k)
{
    allocationsUntilFailure = k > 0 ? k : 0;
}

int32_t gwerror(int32_t code, const char* text)
{
    if (gwst.errorhook)
        gwst.errorhook(code, text ? text : "");
    return code;
}
