// A stand-in method library: its only export is the method entry.
#include "mlib_stub_log.h"

extern "C" int16_t WINAPI ombr_entry(ombr_methoddatatype* block)
{
    mlib_stub_log("ombr_entry", block);
    mlib_stub_call_parent(block);
    mlib_stub_edit_flag(block);
    return mlib_stub_result();
}
