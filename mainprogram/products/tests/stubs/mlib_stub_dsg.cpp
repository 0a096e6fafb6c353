// A stand-in design module with the named exports the host binds.
#include "mlib_stub_log.h"

extern "C" int16_t WINAPI ombr_entry(ombr_methoddatatype* block)
{
    mlib_stub_log("ombr_entry", block);
    return mlib_stub_result();
}

extern "C" int WINAPI beam_group_edit(ombr_methoddatatype* block)
{
    mlib_stub_log("beam_group_edit", block);
    return mlib_stub_result();
}

extern "C" int WINAPI custom_silencer_list_dlg(HWND)
{
    ombr_methoddatatype empty = {};
    mlib_stub_log("custom_silencer_list_dlg", &empty);
    return mlib_stub_result();
}
