// Times the DXF writer on a node model of 100,000 line nodes (50,000 lines) and reports the time and
// the file size.
#include <windows.h>

#include <cmath>
#include <cstdio>

#include "geometry/dxf/gm_dxf.h"
#include "geometry/dxf/tests/gm_dxf_frame.h"
#include "geometry/kernel/gm_kernel.h"

// Fills a model with line nodes, then times two stages: assembling the drawing in memory up to its
// sealed end, and saving it to a temporary file. The exit code is 0 only when sealing and saving
// both succeed.
int main()
{
    const int kNodes = 100000;
    gm_model model;
    gm_model_init(&model);
    if (gm_model_prealloc(&model, kNodes) != 0)
        return 1;
    // The step is 2 because start and end nodes go in as pairs. Angle a reaches 99.998 radians,
    // nearly 16 turns, while x and y stay between 100 and 900, inside the extents below.
    for (int i = 0; i < kNodes; i += 2) {
        double a = i * 0.001;
        gm_point p1{500 + 400 * std::cos(a), 500 + 400 * std::sin(a), 0};
        gm_point p2{500 + 300 * std::cos(a), 500 + 300 * std::sin(a), i * 0.01};
        gm_model_append_node3(&model, GMNODE_PLINE_STARTPOINT, 1, &p1);
        gm_model_append_node3(&model, GMNODE_PLINE_ENDPOINT, 1, &p2);
    }

    LARGE_INTEGER freq, t0, t1, t2;
    QueryPerformanceFrequency(&freq);
    QueryPerformanceCounter(&t0);

    CGmDxf dxf;
    const double extMin[3] = {0, 0, 0}, extMax[3] = {1000, 1000, 0};
    beginDxfDrawing(dxf, extMin, extMax, "LINES");
    dxf.writeGmModel(0, "LINES", 0, 0, 0, 0, &model);
    int sealed = dxf.endEntitiesSection();
    QueryPerformanceCounter(&t1);

    wchar_t temp[MAX_PATH], path[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // A number of 0 makes Windows create an empty file under a unique name, which the save then
    // replaces.
    GetTempFileNameW(temp, L"dxf", 0, path);
    int written = dxf.writeToFile(path);
    QueryPerformanceCounter(&t2);
    DeleteFileW(path);
    gm_model_release(&model);

    double build = double(t1.QuadPart - t0.QuadPart) / double(freq.QuadPart);
    double save = double(t2.QuadPart - t1.QuadPart) / double(freq.QuadPart);
    std::printf("%d line nodes: assembled in %.3f s, written in %.3f s, %ld bytes (%s)\n", kNodes, build, save,
                dxf.dxfStream().dataLen(), sealed == 0 && written == 0 ? "ok" : "FAILED");
    return sealed == 0 && written == 0 ? 0 : 1;
}
