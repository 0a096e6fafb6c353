// Times the program's DXF writer on node models of 1,000 to 1,000,000 nodes (polylines, faces,
// meshes and text lines in turn) and reports the time per entity and the file size, next to the
// kernel's writer (CGmDxf) on the same models. The time should grow linearly with the model.
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "dxfexp_export.h"
#include "dxfw_entities.h"
#include "dxfw_writer.h"
#include "geometry/dxf/gm_dxf.h"
#include "geometry/dxf/tests/gm_dxf_frame.h"
#include "geometry/kernel/gm_kernel.h"

namespace {

void node(gm_model& m, uint16_t type, uint16_t pen, double x, double y, double z)
{
    const gm_point p{x, y, z};
    gm_model_append_node3(&m, type, pen, &p);
}

// Blocks of 18 nodes: a polyline of 4 points, a quadrilateral face, a 2 x 2 mesh and a text line of
// 6 nodes; they write 11 entities (3 lines, a face, the mesh with 4 vertices and its end, a text).
void buildModel(gm_model& m, int nodes)
{
    gm_model_prealloc(&m, nodes);
    for (int b = 0; m.count + 18 <= nodes; ++b) {
        const double a = b * 0.01, x = 500 + 400 * std::cos(a), y = 500 + 400 * std::sin(a);
        node(m, GMNODE_PLINE_STARTPOINT, 0, x, y, 0);
        node(m, GMNODE_PLINE_MIDPOINT, 0, x + 10, y, 0);
        node(m, GMNODE_PLINE_MIDPOINT, 0, x + 10, y + 10, 0);
        node(m, GMNODE_PLINE_ENDPOINT, 0, x, y + 10, 0);
        node(m, GMNODE_PFACE_STARTPOINT, 0, x, y, 1);
        node(m, GMNODE_PFACE_MIDPOINT, 99, x + 5, y, 1);
        node(m, GMNODE_PFACE_MIDPOINT, 0, x + 5, y + 5, 1);
        node(m, GMNODE_PFACE_ENDPOINT, 0, x, y + 5, 1);
        node(m, GMNODE_MESH_STARTPOINT, 0, x, y, 2);
        node(m, GMNODE_MESH_MIDPOINT, 2, x + 1, y, 2);
        node(m, GMNODE_MESH_MIDPOINT, 2, x, y + 1, 2);
        node(m, GMNODE_MESH_ENDPOINT, 0, x + 1, y + 1, 2);
        node(m, GMNODE_TXTLINE_POS, 0, x, y, 3);
        node(m, GMNODE_TXTLINE_XDIR, 0, 1, 0, 0);
        node(m, GMNODE_TXTLINE_YDIR, 0, 0, 2.5, 0);
        node(m, GMNODE_TXTLINE_COLOR, 0, 0, 0, 0);
        gm_node font{};
        font.type = GMNODE_TXTLINE_FONT;
        gm_model_append_node(&m, &font);
        gm_node text{};
        text.type = GMNODE_TXTLINE_BUF;
        text.pen = 1;
        std::memcpy(reinterpret_cast<char*>(&text) + 4, "Block text", 10);
        gm_model_append_node(&m, &text);
    }
}

double seconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to, const LARGE_INTEGER& freq)
{
    return double(to.QuadPart - from.QuadPart) / double(freq.QuadPart);
}

} // namespace

int main()
{
    wchar_t temp[MAX_PATH], path[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    GetTempFileNameW(temp, L"dxw", 0, path);
    LARGE_INTEGER freq;
    QueryPerformanceFrequency(&freq);
    int failures = 0;
    for (int nodes : {1000, 10000, 100000, 1000000}) {
        gm_model model;
        gm_model_init(&model);
        buildModel(model, nodes);
        const double entities = model.count / 18.0 * 11;

        LARGE_INTEGER t0, t1, t2;
        QueryPerformanceCounter(&t0);
        FILE* f = _wfopen(path, L"w+t");
        dxfw_begin();
        dxfexp_begin_frame(f);
        dxfw_write_model(f, 0, "0", 1, 256, 0, &model);
        const int ours = dxfw_end(f);
        const long ourSize = std::ftell(f);
        std::fclose(f);
        dxfw_reset();
        QueryPerformanceCounter(&t1);

        CGmDxf dxf;
        const double extMin[3] = {0, 0, 0}, extMax[3] = {1000, 1000, 0};
        beginDxfDrawing(dxf, extMin, extMax, nullptr);
        dxf.writeGmModel(0, "0", 0, 0, 0, 0, &model);
        const int kernel = dxf.endEntitiesSection() | dxf.writeToFile(path);
        QueryPerformanceCounter(&t2);
        gm_model_release(&model);

        const double a = seconds(t0, t1, freq), b = seconds(t1, t2, freq);
        std::printf("%8d nodes: dxfw %.3f s (%.2f us/entity, %ld bytes), kernel %.3f s (%.2f us/entity, %ld bytes)%s\n",
                    nodes, a, a * 1e6 / entities, ourSize, b, b * 1e6 / entities, dxf.dxfStream().dataLen(),
                    ours == 0 && kernel == 0 ? "" : " FAILED");
        failures += ours != 0 || kernel != 0;
    }
    DeleteFileW(path);
    return failures ? 1 : 0;
}
