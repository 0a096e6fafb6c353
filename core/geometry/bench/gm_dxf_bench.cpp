// Times the DXF writer on a drawing of 100,000 lines and reports the time and the file size.
#include <windows.h>

#include <cmath>
#include <cstdio>

#include "geometry/gm_dxf.h"

// Builds a complete drawing in memory, section by section, then saves it to a temporary file,
// taking a counter reading before, between and after the two stages. The exit code is 0 only when
// both closing the entities section and writing the file return 0.
int main()
{
    const int kLines = 100000;
    LARGE_INTEGER freq, t0, t1, t2;
    QueryPerformanceFrequency(&freq);
    QueryPerformanceCounter(&t0);

    CGmDxf dxf;
    const double extMin[3] = {0, 0, 0}, extMax[3] = {1000, 1000, 0};
    dxf.beginDxf();
    dxf.headerSection(extMin, extMax, 1.0);
    dxf.beginTablesSection();
    dxf.beginLayerTable();
    dxf.addLayerTableRec("LINES", "CONTINUOUS", 3, 1);
    dxf.endLayerTable();
    dxf.endTablesSection();
    dxf.beginBlocksSection(0);
    dxf.endBlockRegistration();
    dxf.endBlocksSection();
    dxf.beginEntitiesSection();
    for (int i = 0; i < kLines; ++i) {
        // The angle grows by 0.001 radian per line, so the lines run between circles of radius 300
        // and 400 about (500, 500), and x and y stay within 100 to 900.
        double a = i * 0.001;
        const double p1[3] = {500 + 400 * std::cos(a), 500 + 400 * std::sin(a), 0};
        const double p2[3] = {500 + 300 * std::cos(a), 500 + 300 * std::sin(a), i * 0.01};
        dxf.line(0, "LINES", p1, p2, 256);
    }
    int sealed = dxf.endEntitiesSection();
    QueryPerformanceCounter(&t1);

    wchar_t temp[MAX_PATH], path[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // With 0 as the number, Windows picks a unique name and creates the file, so it has to be
    // deleted afterwards.
    GetTempFileNameW(temp, L"dxf", 0, path);
    int written = dxf.writeToFile(path);
    // Read before the deletion, which therefore does not count as writing time.
    QueryPerformanceCounter(&t2);
    DeleteFileW(path);

    double build = double(t1.QuadPart - t0.QuadPart) / double(freq.QuadPart);
    double save = double(t2.QuadPart - t1.QuadPart) / double(freq.QuadPart);
    std::printf("%d lines: assembled in %.3f s, written in %.3f s, %ld bytes (%s)\n", kLines, build, save,
                dxf.dxfStream().dataLen(), sealed == 0 && written == 0 ? "ok" : "FAILED");
    return sealed == 0 && written == 0 ? 0 : 1;
}
