// A stand-in library whose entry carries the compiler's own decoration, not
// the one the host looks up.
#include "mlib_stub_log.h"

extern "C" int16_t WINAPI ombr_entry(ombr_methoddatatype* block)
{
    mlib_stub_log("ombr_entry", block);
    return mlib_stub_result();
}
