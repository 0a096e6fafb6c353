// A stand-in design module with the named exports the host binds.
#include "mlib_stub_log.h"

#include <string>

#include "gwarray.h"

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

// The engineer view's engine, recording: one log line per call (command,
// title, view kind and the blocks' product codes); with TAV_STUB_CALC_MARK
// set, block k's required load becomes the mark + k; TAV_STUB_CALC_MESSAGE
// becomes a message line. Answers TAV_STUB_RESULT.
extern "C" int16_t WINAPI engview_calc(HWND, gwarray* rows, const char* command, const wchar_t* title, int16_t kind,
                                       gwarray* messages)
{
    char log[MAX_PATH] = "";
    char mark[32] = "";
    const bool marking = GetEnvironmentVariableA("TAV_STUB_CALC_MARK", mark, sizeof mark) > 0;
    std::string codes;
    for (int32_t k = 0; rows && k < rows->count; ++k) {
        ombr_methoddatatype block;
        if (gwarray_get(rows, k, &block) != 0)
            break;
        codes += std::string(k ? "," : "") + block.productcode;
        if (marking) {
            block.room.rqr = static_cast<float>(atof(mark) + k);
            gwarray_set(rows, k, &block);
        }
    }
    char title8[256] = "";
    WideCharToMultiByte(CP_UTF8, 0, title ? title : L"", -1, title8, sizeof title8, nullptr, nullptr);
    if (GetEnvironmentVariableA("TAV_STUB_LOG", log, MAX_PATH) > 0)
        if (FILE* f = fopen(log, "ab")) {
            fprintf(f, "engview_calc|%s|%s|kind=%d|%s\n", command, title8, kind, codes.c_str());
            fclose(f);
        }
    char message[256] = "";
    if (messages && GetEnvironmentVariableA("TAV_STUB_CALC_MESSAGE", message, sizeof message) > 0)
        gwszarray_append(messages, message);
    return mlib_stub_result();
}
