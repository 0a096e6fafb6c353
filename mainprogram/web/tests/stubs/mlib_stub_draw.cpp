// A test method library that draws a known picture: a filled rectangle at
// (10, 10)-(60, 40) on white, red in picture 0, green in 1, blue in 2. It
// reports the picture count and size given in TAV_STUB_PICTURES ("count
// width height") and answers the result in TAV_STUB_RESULT. With TAV_STUB_LOG
// set it appends the method, the heating case and the diagram inputs it got.
#include <windows.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include "ombr_methoddata.h"

extern "C" int16_t WINAPI ombr_entry(ombr_methoddatatype* block)
{
    static const COLORREF kColours[3] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
    for (int i = 0; i < 3; ++i) {
        if (!block->dc[i])
            continue;
        HBRUSH brush = CreateSolidBrush(kColours[i]);
        RECT r = {10, 10, 60, 40};
        FillRect(block->dc[i], &r, brush);
        DeleteObject(brush);
    }
    char text[64] = "";
    int count = 0, width = 0, height = 0;
    if (GetEnvironmentVariableA("TAV_STUB_PICTURES", text, sizeof text) > 0 &&
        sscanf(text, "%d %d %d", &count, &width, &height) == 3) {
        block->npictures = static_cast<int16_t>(count);
        block->picwidth = static_cast<int16_t>(width);
        block->picheight = static_cast<int16_t>(height);
    }
    block->editpossible = 1;
    char log[MAX_PATH] = "";
    if (GetEnvironmentVariableA("TAV_STUB_LOG", log, MAX_PATH) > 0)
        if (FILE* f = fopen(log, "ab")) {
            const dsg_operatingpointtype& p = block->operatingpoint;
            fprintf(f, "draw|method=%d|heating=%d|airflow=%d:%g|pressure=%d:%g|family=%s\n", block->method,
                    block->heatingcase, p.airflowflag, p.airflow, p.pressureflagb, p.pressureb, p.dampercode);
            fclose(f);
        }
    if (GetEnvironmentVariableA("TAV_STUB_RESULT", text, sizeof text) == 0)
        return 0;
    return static_cast<int16_t>(atoi(text));
}
