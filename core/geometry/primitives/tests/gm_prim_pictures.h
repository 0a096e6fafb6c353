// Edge pictures of a primitive from six fixed eyes, held against golden node dumps and left behind as
// DXF drawings (read again on the host by the independent reader, which also renders them) and PNG
// pictures for looking at.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/dxf/gm_dxf.h"
#include "geometry/dxf/tests/gm_dxf_frame.h"
#include "geometry/dxf/tests/gm_dxf_reader.h"
#include "geometry/generators/gm_generate.h"
#include "geometry/kernel/gm_kernel.h"
#include "geometry/pictures/gm_edgepic.h"
#include "geometry/pictures/gm_edgepic_ops.h"
#include "geometry/polygon/gm_model_box.h"
#include "geometry/primitives/gm_prim_handler.h"
#include "geometry/tests_common/gm_test_model.h"
#include "geometry/tests_common/gm_test_picture.h"
#include "tav_test_support.h"

struct FixedEye {
    const char* name;
    gm_point look; // the direction in which the eye looks
};

inline gm_eyeinfo eyeLookingAlong(gm_point look)
{
    gm_vector_normalize(&look);
    gm_eyeinfo eye;
    gm_eyeinfo_init(&eye, &look, nullptr);
    return eye;
}

// One line per picture node (type, pen, coordinates to 6 decimals) and one per hiding face (its kind
// bits, vertex count and normal).
inline std::string pictureDump(const TestModel& edges, const TestModel& shadow)
{
    std::ostringstream out;
    char line[160];
    auto number = [](double v) { return std::fabs(v) < 5e-7 ? 0.0 : v; };
    for (int i = 0; i < edges.m.count; ++i) {
        const NodeView n = edges.at(i);
        std::snprintf(line, sizeof line, "%u %u %.6f %.6f %.6f\n", n.type, n.pen, number(n.x), number(n.y),
                      number(n.z));
        out << line;
    }
    for (int i = 0; i < shadow.m.count; ++i) {
        if (shadow.type(i) != GMNODE_HIDEFACE_POINT) {
            continue;
        }
        int vertices = 0;
        while (i + 4 + vertices < shadow.m.count && shadow.type(i + 4 + vertices) == GMNODE_HIDEFACE_VERTEX) {
            ++vertices;
        }
        const NodeView n = shadow.at(i + 1);
        std::snprintf(line, sizeof line, "hide %u %d %.6f %.6f %.6f\n", shadow.pen(i), vertices, number(n.x),
                      number(n.y), number(n.z));
        out << line;
    }
    return out.str();
}

// Empty when the dumps agree: the same words, numbers within 2e-6 (a rounding step of the dump); else
// the first difference.
inline std::string compareDumps(const std::string& want, const std::string& got)
{
    std::istringstream a(want), b(got);
    std::string la, lb;
    for (int line = 1;; ++line) {
        const bool moreA = static_cast<bool>(std::getline(a, la)), moreB = static_cast<bool>(std::getline(b, lb));
        if (!moreA && !moreB) {
            return "";
        }
        std::istringstream wa(la), wb(lb);
        std::string x, y;
        bool same = moreA && moreB;
        while (same) {
            const bool hasX = static_cast<bool>(wa >> x), hasY = static_cast<bool>(wb >> y);
            if (!hasX || !hasY) {
                same = hasX == hasY;
                break;
            }
            char* endX = nullptr;
            char* endY = nullptr;
            const double dx = std::strtod(x.c_str(), &endX), dy = std::strtod(y.c_str(), &endY);
            same = (*endX == 0 && *endY == 0) ? std::fabs(dx - dy) <= 2e-6 : x == y;
        }
        if (!same) {
            return "line " + std::to_string(line) + ": golden '" + la + "', got '" + lb + "'";
        }
    }
}

// The picture in eye coordinates as a DXF drawing: visible elements black, hidden ones (pen 98) grey,
// axes (pen 97) red.
inline void leavePictureDxf(const TestModel& edges, const gm_eyeinfo& eye, const std::string& name)
{
    TestModel view;
    gm_model_append_model(&view.m, &edges.m);
    gm_model_trans_to_cs(&view.m, &eye.system);
    gm_point lo{0, 0, 0}, hi{1, 1, 1};
    gm_model_get_bounding_box(&view.m, &lo, &hi);
    const double extMin[3] = {lo.x, lo.y, lo.z}, extMax[3] = {hi.x, hi.y, hi.z};
    CGmDxf dxf;
    beginDxfDrawing(dxf, extMin, extMax, nullptr);
    std::map<std::string, int> counts;
    for (const auto& [pens, colour] : std::vector<std::pair<std::vector<uint16_t>, short>>{{{98}, 8}, {{97}, 1}, {{}, 7}}) {
        TestModel part;
        for (int i = 0; i < view.m.count;) {
            // Each element is a run: a polyline up to its end node, an arc of 4 nodes, a circle of 3,
            // a text line of 5 and its text chunks (a one-line text: one TEXT entity).
            const uint16_t t = view.type(i);
            int len = t == GMNODE_ARC_CENTER ? 4 : t == GMNODE_CIRCLE_CENTER ? 3 : t == GMNODE_TXTLINE_POS ? 5 : 1;
            if (t == GMNODE_PLINE_STARTPOINT) {
                while (i + len - 1 < view.m.count && view.type(i + len - 1) != GMNODE_PLINE_ENDPOINT) {
                    ++len;
                }
            }
            if (t == GMNODE_TXTLINE_POS) {
                while (i + len < view.m.count && view.type(i + len) == GMNODE_TXTLINE_BUF) {
                    ++len;
                }
            }
            const uint16_t pen = view.pen(i);
            const bool mine = pens.empty() ? pen != 97 && pen != 98 : pen == pens[0];
            if (mine) {
                for (int k = i; k < i + len && k < view.m.count; ++k) {
                    gm_node n;
                    gm_model_get_node(&view.m, k, &n);
                    gm_model_append_node(&part.m, &n);
                }
                if (t == GMNODE_PLINE_STARTPOINT) {
                    counts["LINE"] += len - 1;
                } else if (t == GMNODE_ARC_CENTER || t == GMNODE_CIRCLE_CENTER) {
                    counts["ELLIPSE"] += 1;
                } else if (t == GMNODE_TXTLINE_POS) {
                    counts["TEXT"] += 1;
                }
            }
            i += len;
        }
        ASSERT_EQ(0, dxf.writeGmModel(0, "0", 0, colour, 2, 0, &part.m));
    }
    ASSERT_EQ(0, dxf.endEntitiesSection());
    leaveDxfForReader(dxf, name, counts);
}

// The model's edge pictures from above, the front, the side and an iso eye, each of more than least
// nodes, left as DXF drawings <name>_<eye> in dxf-out.
inline void leaveFourViews(const gm_model* model, const std::string& name, int least)
{
    const std::vector<FixedEye> eyes = {
        {"top", {0, 0, -1}}, {"front", {0, 1, 0}}, {"side", {-1, 0, 0}}, {"iso", {1, 0.7, -0.6}}};
    for (const FixedEye& fixed : eyes) {
        SCOPED_TRACE(fixed.name);
        const gm_eyeinfo eye = eyeLookingAlong(fixed.look);
        TestModel edges, shadow;
        ASSERT_EQ(0, gm_model_create_edgepic_and_shadow(model, &eye, &edges.m, &shadow.m, 0));
        EXPECT_GT(edges.m.count, least);
        leavePictureDxf(edges, eye, name + "_" + fixed.name);
    }
}

// Generates the edge picture of the model from each eye (generator flags as given), compares the node
// dumps with core/geometry/primitives/tests/data/<name>.txt and leaves <name>_<eye>.dxf in dxf-out and
// .png in prim-pictures. A missing or differing golden file fails; the picture's dump is then left as
// prim-pictures/<name>.txt.
inline void checkPictures(const TestModel& model, const std::string& name, const std::vector<FixedEye>& eyes,
                          int flags)
{
    std::string dump;
    const std::wstring dir = tavtest::binPath() + L"\\prim-pictures";
    CreateDirectoryW(dir.c_str(), nullptr);
    for (const FixedEye& fixed : eyes) {
        const gm_eyeinfo eye = eyeLookingAlong(fixed.look);
        TestModel edges, shadow;
        ASSERT_EQ(0, gm_model_create_edgepic_and_shadow(&model.m, &eye, &edges.m, &shadow.m, flags)) << fixed.name;
        EXPECT_GT(edges.m.count, 0) << name << " " << fixed.name;
        dump += std::string("eye ") + fixed.name + "\n" + pictureDump(edges, shadow);
        const std::string file = name + "_" + fixed.name;
        leavePictureDxf(edges, eye, file);
        TestModel poly;
        gm_model_append_model(&poly.m, &edges.m);
        ASSERT_EQ(0, gm_edgepic_to_polypic(&poly.m, 5));
        const std::wstring wfile(file.begin(), file.end());
        EXPECT_TRUE(tavtest::savePng(renderEdgePicture(poly.m, eye, 240, 240), dir + L"\\" + wfile + L".png"));
    }
    const std::wstring wname(name.begin(), name.end());
    const std::string golden = tavtest::readFileBytes(tavtest::sourcePath(L"core/geometry/primitives/tests/data/" + wname + L".txt"));
    const std::string diff = golden.empty() ? "no golden dump" : compareDumps(golden, dump);
    if (!diff.empty()) {
        tavtest::writeFileBytes(dir + L"\\" + wname + L".txt", dump);
    }
    EXPECT_TRUE(diff.empty()) << name << ": " << diff;
}

// The elements of an edge picture by kind and pen, and its hiding faces by kind bits.
struct PictureCounts {
    std::map<std::pair<uint16_t, uint16_t>, int> elements; // (first node type, pen) -> count
    std::vector<uint16_t> hideKinds;
    std::vector<int> hideVertices;

    int of(uint16_t type, uint16_t pen) const
    {
        auto it = elements.find({type, pen});
        return it == elements.end() ? 0 : it->second;
    }
    int total() const
    {
        int n = 0;
        for (const auto& e : elements) {
            n += e.second;
        }
        return n;
    }
};

inline PictureCounts countPicture(const TestModel& edges, const TestModel& shadow)
{
    PictureCounts c;
    for (int i = 0; i < edges.m.count; ++i) {
        const uint16_t t = edges.type(i);
        if (t == GMNODE_PLINE_STARTPOINT || t == GMNODE_ARC_CENTER || t == GMNODE_CIRCLE_CENTER) {
            ++c.elements[{t, edges.pen(i)}];
        }
    }
    for (int i = 0; i < shadow.m.count; ++i) {
        if (shadow.type(i) == GMNODE_HIDEFACE_POINT) {
            c.hideKinds.push_back(shadow.pen(i));
            int v = 0;
            while (i + 4 + v < shadow.m.count && shadow.type(i + 4 + v) == GMNODE_HIDEFACE_VERTEX) {
                ++v;
            }
            c.hideVertices.push_back(v);
        }
    }
    return c;
}

// A primitive of one tube between two rings (S quadrilaterals, a two-row mesh, a surface of 4 S + 1
// nodes) through every generator at several resolutions: its faces and surface exactly, everything
// within the estimates, the DXF-ready model as a mesh, and two silhouette lines in pen from an eye.
inline void checkTubeGenerators(const TestModel& src, uint16_t pen)
{
    const gm_eyeinfo eye = eyeLookingAlong({-1, -0.7, -0.6});
    for (int flags : {0, 0x01, 0x10, 0x1000}) {
        SCOPED_TRACE("flags " + std::to_string(flags));
        const int segments = gm_gen_segments(flags);
        TestModel faces, meshes, surfaces, dxf, edges, shadow;
        ASSERT_EQ(0, gm_model_create_facemodel(&src.m, &faces.m, flags & ~0x01));
        EXPECT_EQ(4 * segments, faces.m.count);
        // The estimates add 20 nodes to what they count.
        EXPECT_LE(faces.m.count, gm_model_count_face_nodes(&src.m, 0, segments) - 20);
        ASSERT_EQ(0, gm_model_create_meshmodel(&src.m, &meshes.m, flags));
        EXPECT_LE(meshes.m.count, gm_model_count_mesh_nodes(&src.m, segments, 0x04) - 20);
        ASSERT_EQ(0, gm_model_create_surfacemodel(&src.m, &surfaces.m, flags));
        EXPECT_EQ(4 * segments + 1, surfaces.m.count);
        EXPECT_LE(surfaces.m.count, gm_model_count_surface_nodes(&src.m, segments, 0x04) - 20);
        ASSERT_EQ(0, gm_model_create_dxfmodel(&src.m, &dxf.m, flags));
        EXPECT_EQ(GMNODE_MESH_STARTPOINT, dxf.type(0));
        ASSERT_EQ(0, gm_model_create_edgepic_and_shadow(&src.m, &eye, &edges.m, &shadow.m, flags));
        EXPECT_EQ(2, countPicture(edges, shadow).of(GMNODE_PLINE_STARTPOINT, pen));
    }
}

// The single-segment lines of an edge picture drawn in pen, as (start, end).
inline std::vector<std::pair<gm_point, gm_point>> linesOf(const TestModel& edges, uint16_t pen)
{
    std::vector<std::pair<gm_point, gm_point>> lines;
    for (int i = 0; i + 1 < edges.m.count; ++i) {
        if (edges.type(i) == GMNODE_PLINE_STARTPOINT && edges.pen(i) == pen &&
            edges.type(i + 1) == GMNODE_PLINE_ENDPOINT) {
            lines.emplace_back(edges.pointAt(i), edges.pointAt(i + 1));
        }
    }
    return lines;
}

// The scale handlers' system: the three factors on the diagonal.
inline gm_cs diagonalCs(double sx, double sy, double sz)
{
    gm_cs cs;
    gm_cs_identity(&cs);
    cs.m[0] = sx;
    cs.m[5] = sy;
    cs.m[10] = sz;
    return cs;
}
