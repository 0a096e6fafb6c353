#include "insert/magidrop_prepare.h"

#include <cstdio>
#include <cstring>

#include "gwmsg.h"
#include "language/qlg_texts.h"

void magidrop_code_key(const char* code, const char* plenumcode, char out[MAGIDROP_KEY_SIZE])
{
    const char* plenum = plenumcode ? plenumcode : "";
    if (plenum[0])
        std::snprintf(out, MAGIDROP_KEY_SIZE, "%.3s+%.3s", code ? code : "", plenum);
    else
        std::snprintf(out, MAGIDROP_KEY_SIZE, "%.3s", code ? code : "");
}

bool magidrop_check_operation_point(HWND owner, int32_t validity, const char* cls)
{
    const char* c = cls ? cls : "";
    char text[300];
    if (validity == 0 || !c[0])
        qlg_copy_def(text, 24120, sizeof text, "Illegal operation point data.");
    else if (std::strcmp(c, "QUX") == 0)
        qlg_copy_def(text, 24122, sizeof text, "Transfer grilles aren't supported in MagiCad");
    else if (std::strcmp(c, "WOM") == 0)
        qlg_copy_def(text, 24124, sizeof text,
                     "Plenums can't be inserted alone in MagiCad,\r\nplease select a diffuser+plenum combination!");
    else
        return true;
    gwmsgbox(owner, text, MB_OK | MB_ICONEXCLAMATION);
    return false;
}
