// The primitives' builders, the generators, hidden-line removal and the DXF writer given coordinates,
// sizes, scale factors and eyes that are not numbers, infinite, near the top of the double range,
// denormal or all equal: the builders refuse what they cannot hold, every generator still answers 0
// (a handler refuses its primitive), hiding answers a status and the writer an entity count; nothing
// traps or throws.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "geometry/curves/gm_polyarc.h"
#include "geometry/curves/gm_polyarc_draw.h"
#include "geometry/dxf/gm_dxf.h"
#include "geometry/generators/gm_collision.h"
#include "geometry/faces/gm_hatch.h"
#include "geometry/generators/gm_generate.h"
#include "geometry/kernel/gm_kernel.h"
#include "geometry/kernel/gm_model_trans.h"
#include "geometry/pictures/gm_edgepic.h"
#include "geometry/pictures/gm_edgepic_ops.h"
#include "geometry/pictures/gm_hidden.h"
#include "geometry/polygon/gm_model_box.h"
#include "geometry/polygon/gm_pface.h"
#include "geometry/primitives/gm_arcface.h"
#include "geometry/primitives/gm_ball.h"
#include "geometry/primitives/gm_ballsegment.h"
#include "geometry/primitives/gm_box.h"
#include "geometry/primitives/gm_cc_collar.h"
#include "geometry/primitives/gm_cduct.h"
#include "geometry/primitives/gm_circle_faces.h"
#include "geometry/primitives/gm_cp_collar.h"
#include "geometry/primitives/gm_creduction.h"
#include "geometry/primitives/gm_elbow.h"
#include "geometry/primitives/gm_nut.h"
#include "geometry/primitives/gm_pathskin.h"
#include "geometry/primitives/gm_polyarc_build.h"
#include "geometry/primitives/gm_rcreduction.h"
#include "geometry/primitives/gm_skin.h"
#include "geometry/primitives/gm_torus.h"
#include "geometry/registry/gm_model_scale.h"
#include "geometry/tests_common/gm_bad_input.h"
#include "geometry/tests_common/gm_test_model.h"

namespace {

using gm_bad_input::kAny;
using gm_bad_input::Points;
using gm_bad_input::Row;

// What the pipelines answered, when a generator did not answer 0: 100 plus the number of the first
// that did not (its answer is in the failure message of the row).
constexpr int kGeneratorFailed = 100;

// Takes the direction by value, so a row can pass a spoiled point or a braced list without keeping
// a variable alive. The direction goes on as it is: the eye_direction row hands in a vector about
// 0.985 long, not a unit vector.
gm_eyeinfo eyeAlong(gm_point look)
{
    gm_eyeinfo eye;
    gm_eyeinfo_init(&eye, &look, nullptr);
    return eye;
}

// Every generator, hiding and the DXF writer on the model: 0, or kGeneratorFailed plus the step that
// answered something else.
int runPipelines(const gm_model& src, const gm_eyeinfo& eye)
{
    // The count runs on through both flag passes, so a number names the pass as well as the call.
    // With a hiding context a pass has 14 steps: 104 is the DXF model of the first pass, 115 the
    // face model of the second.
    int step = 0;
    // Counts before it checks, so that the caller's kGeneratorFailed + step names the call just
    // judged. EXPECT_TRUE only records the failure; it is the caller's return that stops the run,
    // which is why the verdict is handed back.
    auto done = [&](int r, bool ok) {
        ++step;
        EXPECT_TRUE(ok) << "step " << step << " answered " << r;
        return ok;
    };
    // The first pass runs at 16 segments with no extras. The second runs at 64 with the box nodes
    // and the normals, which makes the face model take its steps after the primitives as well.
    for (int flags : {0, GM_GEN_BOUNDING_BOX | GM_GEN_NORMALS | GM_GEN_SEGMENTS_64}) {
        // The generators append to their targets, so a pass needs models of its own; reused ones
        // would mix the output of both passes.
        TestModel faces, meshes, surfaces, dxfModel, edges, shadow, selfHidden;
        int r = gm_model_create_facemodel(&src, &faces.m, flags);
        if (!done(r, r == 0)) return kGeneratorFailed + step;
        r = gm_model_create_meshmodel(&src, &meshes.m, flags);
        if (!done(r, r == 0)) return kGeneratorFailed + step;
        r = gm_model_create_surfacemodel(&src, &surfaces.m, flags);
        if (!done(r, r == 0)) return kGeneratorFailed + step;
        // The fill bit is added in both passes, so that filled arcs and flagged closed polylines
        // become faces. In this mode a polyline without its end node also counts as a damaged run.
        r = gm_model_create_dxfmodel(&src, &dxfModel.m, flags | GM_GEN_FILL);
        if (!done(r, r == 0)) return kGeneratorFailed + step;
        // Here 0x01 asks the primitives for their hidden edges in pen 98. It is the same bit as
        // GM_GEN_BOUNDING_BOX, which matters to face models only, so the second pass has it set
        // already.
        r = gm_model_create_edgepic_and_shadow(&src, &eye, &edges.m, &shadow.m, flags | 0x01);
        if (!done(r, r == 0)) return kGeneratorFailed + step;
        // Pen 98 keeps the hidden lines in the picture, where 99 would remove them. The flags go
        // in unchanged, so the first pass takes this path without the primitives' hidden edges.
        r = gm_model_create_selfhided_edgepic(&src, &eye, &selfHidden.m, flags, 98);
        if (!done(r, r == 0)) return kGeneratorFailed + step;
        // Hiding the picture behind its own faces: a status, never a failure of memory.
        gm_hide_context* ctx = gm_edgepic_hide_init(&edges.m, &eye, nullptr);
        // The faces are prepared for the same eye as the picture, and before the comparison below
        // takes them.
        gm_edgepic_hide_init_shadow(&shadow.m, &eye);
        TestModel hidden;
        // Without a context the block is left out together with its step, so later numbers come
        // out one lower: the polyline form is step 8 of the first pass with a context and step 7
        // without.
        if (ctx) {
            // Only the answer of gm_edgepic_hide_get_result is judged; this one is overwritten, so
            // the comparison merely has to return.
            r = gm_edgepic_hide_cmp(ctx, &shadow.m);
            r = gm_edgepic_hide_get_result(ctx, &hidden.m);
            if (!done(r, r >= 0)) return kGeneratorFailed + step;
        }
        // The box calls are made for their own sake: their answers and the corners are not looked
        // at, and they only have to come through spoiled coordinates. The edge picture is measured
        // here, before the conversions below.
        gm_point lo{}, hi{};
        gm_model_get_bounding_box(&src, &lo, &hi);
        gm_model_get_bounding_box(&faces.m, &lo, &hi);
        gm_edgepic_get_bounding_box(&edges.m, &lo, &hi);
        // Edge-picture operations: nearest points to a ray, the plan and polyline forms.
        const gm_point rayPoint{0, 0, 100}, rayDir{0, 0, -1};
        gm_point near{}, dir{};
        gm_edgepic_nearest_point(&edges.m, &rayPoint, &rayDir, &near, &dir);
        // This and the next conversion are given the picture itself, with no separate target, so
        // their order counts: the plan form starts from what this call left, and the DXF writer
        // gets the picture after both. Hiding has fetched its result by then.
        r = gm_edgepic_to_polypic(&edges.m, 10);
        if (!done(r, r == 0)) return kGeneratorFailed + step;
        r = gm_edgepic_to_planpic(&edges.m);
        // An answer of -1 is accepted here, and from the collision test below, so a refusal passes
        // and only lower answers end the run.
        if (!done(r, r >= -1)) return kGeneratorFailed + step;
        // Face models: hatching and the collision test of the model with itself.
        r = gm_model_hatch_faces(&faces.m, nullptr, 0.5, 1, 3, 4);
        if (!done(r, r == 0)) return kGeneratorFailed + step;
        TestModel cuts;
        gm_point centre{};
        // Both sides of the comparison are the source model, so the primitives meet exact copies
        // of themselves, with coinciding faces and edges.
        r = gm_model_collision_cmp(&src, &src, &cuts.m, &centre);
        if (!done(r, r >= -1)) return kGeneratorFailed + step;
        // The writer takes what the generators made.
        const gm_model* written[3] = {&src, &dxfModel.m, &edges.m};
        // Three different inputs for the writer: the source with its parametric runs, the model
        // generated for DXF, and the converted edge picture. A new CGmDxf for each keeps one
        // document's state out of the next.
        for (const gm_model* m : written) {
            CGmDxf dxf;
            dxf.beginDxf();
            dxf.beginEntitiesSection();
            r = dxf.writeGmModel(0, "0", 0, 7, 2, 0x01, m);
            // An answer of 0 passes too, which a source left empty by a refusing builder needs.
            if (!done(r, r >= 0)) return kGeneratorFailed + step;
            dxf.endEntitiesSection();
        }
    }
    return 0;
}

// The view shared by the rows that spoil something other than the eye. It is built once, on first
// use.
const gm_eyeinfo& obliqueEye()
{
    // The squares are 0.36, 0.25 and 0.39 and add up to 1, so this is a unit vector. None of its
    // components is 0, so faces square to an axis are seen neither edge-on nor straight on.
    static const gm_eyeinfo eye = eyeAlong({-0.6, -0.5, -0.62449979983984});
    return eye;
}

// The builder's answer when the pipelines all went through, else what they answered.
int builtAndRun(int built, const gm_model& m)
{
    // The pipelines run even when the builder refused, over whatever it left in the model. Their
    // failures start at 101, so they cannot be mistaken for a builder's 0 or -1: a built of -1
    // comes back as -1 when all went through, and as 104 when step 4 failed.
    const int r = runPipelines(m, obliqueEye());
    return r != 0 ? r : built;
}

// Fixed directions for arguments that a row does not want spoiled; only what is read from p
// changes.
const gm_point kZ{0, 0, 1}, kX{1, 0, 0}, kY{0, 1, 0};

// Builder rows: the points are the builder's points; its sizes are read from the last point (x, y, z).
std::vector<Row> builderRows()
{
    return {
        {"gm_box", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {4, 2, 1}}, 0,
         [](Points& p) {
             // The builder call is an argument while m.m is bound by reference, so the pipelines
             // see the filled model whichever argument is evaluated first. The last point {4, 2,
             // 1} carries the three sizes, which are spoiled by the same means as the coordinates.
             TestModel m;
             return builtAndRun(gm_box(&m.m, &p[0], &p[1], &p[2], p[3].x, p[3].y, p[3].z, 1, 0), m.m);
         },
         {-1, -1, 0, 0, -1, -1}},
        {"gm_ball", {{0, 0, 0}, {2, 0, 0}}, 0,
         [](Points& p) {
             // Only x of the second point is read, so spoiling its y or z leaves this call as it
             // was.
             TestModel m;
             return builtAndRun(gm_ball(&m.m, &p[0], p[1].x, 1, 0), m.m);
         },
         {kAny, 0, kAny, 0, -1, -1}},
        {"gm_ballsegment", {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {2, 1, 0.5}}, 0,
         [](Points& p) {
             TestModel m;
             return builtAndRun(
                 gm_ballsegment_cutted(&m.m, &p[0], &p[1], &p[2], p[3].x, p[3].y, p[3].z, 1, 2, 3, 0x01), m.m);
         },
         {-1, -1, 0, 0, -1, -1}},
        {"gm_cduct", {{0, 0, 0}, {1, 0, 0}, {3, 6, 0}}, 0,
         [](Points& p) {
             TestModel m;
             return builtAndRun(gm_cduct(&m.m, &p[0], &p[1], p[2].x, p[2].y, 3, 0x30), m.m);
         },
         {-1, -1, 0, 0, -1, -1}},
        {"gm_arcface", {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {1, 0, 0}}, 0,
         [](Points& p) {
             TestModel m;
             return builtAndRun(gm_arcface(&m.m, &p[0], &p[1], nullptr, &p[2], p[3].x, 1, 2, 3, 4, 5), m.m);
         },
         {-1, -1, 0, -1, -1, -1}},
        {"gm_cc_collar", {{0, 0, 0}, {1, 0, 0}, {0, 0, 2.5}, {0, 0, 1}, {3, 1.5, 0.2}}, 0,
         [](Points& p) {
             // The sizes are not passed in one block: x of the last point (3) belongs to the first
             // end, y (1.5) follows the second end's points, and z (0.2) comes after it. Keep the
             // indexes in step with the list above when changing either.
             TestModel m;
             return builtAndRun(gm_cc_collar(&m.m, &p[0], &p[1], p[4].x, &p[2], &p[3], p[4].y, p[4].z, 4, 0), m.m);
         },
         {-1, -1, 0, 0, -1, -1}},
        {"gm_cp_collar", {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 1}, {1.5, 0.2, 0}}, 0,
         [](Points& p) {
             TestModel m;
             return builtAndRun(gm_cp_collar(&m.m, &p[0], &p[1], &p[2], &p[3], p[4].x, p[4].y, 4, 0), m.m);
         },
         {-1, -1, 0, 0, -1, -1}},
        {"gm_creduction", {{0, 0, 0}, {1, 0, 0}, {4, 0, 0}, {1, 0, 0}, {3, 2, 0}}, 0,
         [](Points& p) {
             TestModel m;
             return builtAndRun(gm_creduction(&m.m, &p[0], &p[1], p[4].x, &p[2], &p[3], p[4].y, 4, 0), m.m);
         },
         {-1, -1, 0, 0, -1, -1}},
        {"gm_rcreduction", {{0, 0, 0}, {1, 0, 0}, {4, 0, 0}, {1, 0, 0}, {0, 0, 1}, {2, 3, 1.5}}, 0,
         [](Points& p) {
             TestModel m;
             return builtAndRun(
                 gm_rcreduction(&m.m, &p[0], &p[1], p[5].x, &p[2], &p[3], &p[4], p[5].y, p[5].z, 4, 0), m.m);
         },
         {-1, -1, 0, 0, -1, -1}},
        {"gm_elbow", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 3, 0}}, 0,
         [](Points& p) {
             TestModel m;
             return builtAndRun(gm_elbow(&m.m, &p[0], &p[1], &p[2], p[3].x, p[3].y, 4, 0), m.m);
         },
         {-1, -1, 0, 0, -1, -1}},
        {"gm_nut", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {2, 1, 0}}, 0,
         [](Points& p) {
             // The 6 is written out and not taken from a point, so the spoiling never reaches this
             // whole number.
             TestModel m;
             return builtAndRun(gm_nut(&m.m, &p[0], &p[1], &p[2], 6, p[3].x, p[3].y, 4, 0), m.m);
         },
         {-1, -1, 0, 0, -1, -1}},
        {"gm_torus", {{0, 0, 0}, {0, 0, 1}, {3, 1, 0}}, 0,
         [](Points& p) {
             TestModel m;
             return builtAndRun(gm_torus(&m.m, &p[0], &p[1], p[2].x, p[2].y, 4, 0), m.m);
         },
         {-1, -1, 0, 0, -1, -1}},
        {"gm_sectorface", {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, 0,
         [](Points& p) {
             TestModel m;
             return builtAndRun(gm_sectorface(&m.m, &p[0], &p[1], nullptr, &p[2], 1, 2, 3), m.m);
         },
         {-1, -1, 0, 0, -1, -1}},
        {"gm_ringsectorface", {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0.5, 0, 0}}, 0,
         [](Points& p) {
             TestModel m;
             return builtAndRun(gm_ringsectorface(&m.m, &p[0], &p[1], nullptr, &p[2], p[3].x, 1, 2, 3, 4, 0), m.m);
         },
         {-1, -1, 0, 0, -1, -1}},
        {"gm_pface_4", {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 1}}, 0,
         [](Points& p) {
             // The fourth corner lies 1 above the plane z = 0 of the other three, so even the sane
             // face is not plane. The expected codes are all 0: the builder takes spoiled corners,
             // and it is the generators that must cope with them.
             TestModel m;
             return builtAndRun(gm_pface_4(&m.m, &p[0], 1, &p[1], 1, &p[2], 1, &p[3], 1), m.m);
         },
         {0, 0, 0, 0, 0, 0}},
        {"gm_cface", {{0, 0, 0}, {0, 0, 1}, {1, 2, 0}}, 0,
         [](Points& p) {
             TestModel m;
             return builtAndRun(gm_cface(&m.m, &p[0], &p[1], p[2].x, p[2].y, 1, 2), m.m);
         },
         {-1, -1, 0, 0, -1, -1}},
        // Skins: a header and two square profiles; the points are the corners of the second profile.
        {"gm_skin", {{-1, -1, 5}, {1, -1, 5}, {1, 1, 5}, {-1, 1, 5}}, 0,
         [](Points& p) {
             TestModel m;
             // The header has to be in the model first, since the two profiles that follow it
             // belong to its run.
             gm_skin(&m.m, 2, 0, 1, 0);
             // This profile stays sane, so a row spoils one end of the skin only. The first corner
             // is repeated to close the square: four corners, five points.
             const Points first = {{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}, {-2, -2, 0}};
             gm_poly(&m.m, 1, first.data(), static_cast<int>(first.size()));
             Points second = p;
             // Closes the profile with the spoiled corner itself, so both ends hold the same
             // value. If that value is not a number, the ends still compare as unequal.
             second.push_back(p[0]);
             gm_poly(&m.m, 2, second.data(), static_cast<int>(second.size()));
             // The answers of the skin and polyline calls are not used; the 0 makes the row depend
             // on the pipelines alone.
             return builtAndRun(0, m.m);
         },
         {0, 0, 0, 0, 0, 0}},
        {"gm_skin_with_path", {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}}, 0,
         [](Points& p) {
             TestModel m;
             gm_skin_with_path(&m.m, &kZ, 1, 0);
             // The path comes straight after the header and before the two profiles. Here it is
             // the path that is spoiled, while the same sane square serves as both profiles.
             gm_poly(&m.m, 5, p.data(), static_cast<int>(p.size()));
             const Points a = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, {-1, -1, 0}};
             gm_poly(&m.m, 1, a.data(), static_cast<int>(a.size()));
             gm_poly(&m.m, 2, a.data(), static_cast<int>(a.size()));
             return builtAndRun(0, m.m);
         },
         {0, 0, 0, 0, 0, 0}},
    };
}

// Duct routes: built through the points (the last point holds radius, diameter and a raster width),
// measured, cut, restyled and rastered, then every pipeline over the route.
std::vector<Row> routeRows()
{
    return {
        {"gm_polyarc_build", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {20, 10, 5}, {2, 1, 1}}, 0,
         [](Points& p) {
             TestModel m, raster, corners;
             // The last point is no corner of the route: the builder is told 4 points, and this
             // fifth one supplies the sizes.
             const gm_point& sizes = p.back();
             const int r = gm_polyarc_build(&m.m, p.data(), nullptr, 4, sizes.x, sizes.y, 1, 2);
             // The model was empty before the call, so nodes found after a refusal are the
             // builder's own. They get an answer of their own and the calls below are skipped.
             if (r != 0 && m.m.count != 0) {
                 return gm_bad_input::kOutputLeft;
             }
             // After a clean refusal the calls go on with an empty route, so they are tried on no
             // nodes as well. The length feeds three later calls and may be no number itself.
             const double length = gm_polyarc_length(&m.m);
             gm_point at{};
             gm_polyarc_point_at_len(&m.m, &at, length / 2);
             gm_polyarc_get_basepoints(&m.m, &corners.m);
             // The second distance depends on the route: for a length under 3 it falls below the
             // first, so the pair does not always ascend.
             const double dist[2] = {1, length / 3};
             const uint16_t pens[2] = {3, 0};
             gm_polyarc_adjust_linetype(&m.m, dist, pens, 2);
             gm_polyarc_raster(&m.m, &raster.m, sizes.z, 0.25, &kZ);
             // The cut comes last because it works on the route itself: the raster above still
             // gets the whole length, and the pipelines below get the route with its new line
             // types and the cut at half its length.
             gm_polyarc_cut_at_dist(&m.m, length / 2, 1);
             return builtAndRun(r, m.m);
         },
         {-1, -1, 0, 0, -1, -1}},
    };
}

// Kernel elements in a model: the builder's answer, then every pipeline over it.
std::vector<Row> elementRows()
{
    return {
        {"gm_line", {{0, 0, 0}, {3, 1, 0}}, 0,
         [](Points& p) {
             TestModel m;
             return builtAndRun(gm_line(&m.m, 1, &p[0], &p[1]), m.m);
         },
         {-1, -1, 0, 0, -1, -1}},
        {"gm_arc", {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, 0,
         [](Points& p) {
             TestModel m;
             return builtAndRun(gm_arc(&m.m, 1, &p[0], &kZ, &p[1], &p[2]), m.m);
         },
         {-1, -1, 0, 0, -1, -1}},
        {"gm_circle", {{0, 0, 0}, {2, 0, 0}}, 0,
         [](Points& p) {
             TestModel m;
             return builtAndRun(gm_circle(&m.m, 1, &p[0], &kZ, p[1].x), m.m);
         },
         {kAny, 0, kAny, 0, -1, -1}},
        {"gm_ellipse", {{0, 0, 0}, {2, 0, 0}, {0.5, 0, 1}}, 0,
         [](Points& p) {
             // z of the last point counts turns: 1 times 6.2831853 is a full circle in radians,
             // starting from the angle y = 0. The 0.5 in x is passed last.
             TestModel m;
             return builtAndRun(gm_ellipse(&m.m, 1, &p[0], &kZ, &p[1], p[2].y, p[2].z * 6.2831853, p[2].x), m.m);
         },
         {-1, -1, 0, 0, -1, -1}},
        {"gm_poly", {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, 0,
         [](Points& p) {
             TestModel m;
             return builtAndRun(gm_poly(&m.m, 1, p.data(), static_cast<int>(p.size())), m.m);
         },
         {0, 0, 0, 0, 0, 0}},
    };
}

// One of every primitive and element, apart from each other, each as a builder of its own.
std::vector<void (*)(TestModel&)> scenePieces()
{
    // The lambdas capture nothing, so they convert to plain function pointers. A piece only
    // appends to the model it is given, so it can stand alone in a model or follow others in a
    // scene.
    return {
        [](TestModel& m) {
            const gm_point o{0, 0, 0};
            gm_box(&m.m, &o, &kX, &kZ, 4, 2, 1, 1, 0);
        },
        [](TestModel& m) {
            const gm_point a{10, 0, 0};
            gm_ball(&m.m, &a, 2, 1, 0);
        },
        [](TestModel& m) {
            const gm_point b{20, 0, 0}, rim{20, 0, 2.5};
            gm_cduct(&m.m, &b, &kX, 3, 6, 3, 0x30);
            // The collar shares the duct's end point and direction, so this piece holds two runs
            // and a spoiled node can lie in either.
            gm_cc_collar(&m.m, &b, &kX, 3, &rim, &kZ, 1.5, 0.2, 4, 0);
        },
        [](TestModel& m) {
            const gm_point c{30, 0, 0};
            gm_elbow(&m.m, &c, &kX, &kY, 1, 3, 4, 0);
        },
        [](TestModel& m) {
            const gm_point d{40, 0, 0};
            gm_nut(&m.m, &d, &kX, &kZ, 6, 2, 1, 4, 0);
        },
        [](TestModel& m) {
            const gm_point e{50, 0, 0};
            gm_torus(&m.m, &e, &kZ, 3, 1, 4, 0);
        },
        [](TestModel& m) {
            const gm_point f{60, 0, 0}, s{62, 0, 0}, t{60, 2, 0};
            gm_arcface(&m.m, &f, &s, nullptr, &t, 1, 1, 2, 3, 4, 5);
        },
        [](TestModel& m) {
            const gm_point o{0, 0, 0}, f{60, 0, 0};
            gm_circle(&m.m, 1, &o, &kZ, 30);
            // The line runs along the x axis to 60 and passes through the points at which the
            // pieces at 10 to 50 are placed, so hiding gets a line that meets solids on its way.
            gm_line(&m.m, 1, &o, &f);
        },
        [](TestModel& m) {
            // A skin between two squares.
            gm_skin(&m.m, 2, 0, 1, 0);
            // The squares are centred on x = 70 and narrow from 4 wide at height 0 to 2 wide at
            // height 5; both repeat their first corner to close.
            const Points low = {{68, -2, 0}, {72, -2, 0}, {72, 2, 0}, {68, 2, 0}, {68, -2, 0}};
            const Points high = {{69, -1, 5}, {71, -1, 5}, {71, 1, 5}, {69, 1, 5}, {69, -1, 5}};
            gm_poly(&m.m, 1, low.data(), static_cast<int>(low.size()));
            gm_poly(&m.m, 2, high.data(), static_cast<int>(high.size()));
        },
    };
}

void buildScene(TestModel& m)
{
    // All pieces go into one model in list order, so a run that is read past its end would go on
    // into the next piece.
    for (auto piece : scenePieces()) {
        piece(m);
    }
}

// The generators alone, at 16 segments, and hiding: 0, or kGeneratorFailed plus the one that failed.
int runGenerators(const gm_model& src, const gm_eyeinfo& eye)
{
    TestModel faces, meshes, surfaces, dxfModel, edges, shadow, hidden;
    // A braced list is evaluated from left to right, and all five generators run before an answer
    // is checked, so a failure in one does not keep the others from being tried.
    const int r[5] = {gm_model_create_facemodel(&src, &faces.m, 0), gm_model_create_meshmodel(&src, &meshes.m, 0),
                      gm_model_create_surfacemodel(&src, &surfaces.m, 0),
                      gm_model_create_dxfmodel(&src, &dxfModel.m, GM_GEN_FILL),
                      gm_model_create_edgepic_and_shadow(&src, &eye, &edges.m, &shadow.m, 0x01)};
    for (int k = 0; k < 5; ++k) {
        if (r[k] != 0) {
            // Numbers start at 0 here, unlike in runPipelines: 100 is the face model, 104 the edge
            // picture, and hiding below answers 105.
            return kGeneratorFailed + k;
        }
    }
    gm_hide_context* ctx = gm_edgepic_hide_init(&edges.m, &eye, nullptr);
    gm_edgepic_hide_init_shadow(&shadow.m, &eye);
    if (ctx) {
        gm_edgepic_hide_cmp(ctx, &shadow.m);
        if (gm_edgepic_hide_get_result(ctx, &hidden.m) < 0) {
            return kGeneratorFailed + 5;
        }
    }
    return 0;
}

// The scene scaled, moved and mirrored by the spoiled point, or seen along it.
std::vector<Row> sceneRows()
{
    return {
        {"every_node_of_every_primitive", {{0, 0, 0}, {1, 1, 1}}, 0,
         [](Points& p) {
             // Each primitive alone, the coordinates that differ from the sane input spoiled in each
             // of its nodes in turn.
             int worst = 0;
             for (auto piece : scenePieces()) {
                 // The unspoiled copy only supplies the node count for the loop.
                 TestModel sane;
                 piece(sane);
                 for (int k = 0; k < sane.m.count; ++k) {
                     // Built anew for each node, so that just one node is spoiled at a time and
                     // nothing carries over from the round before.
                     TestModel m;
                     piece(m);
                     gm_node& n = m.m.nodes[k];
                     gm_point q = gm_node_point(n);
                     // The sane {1, 1, 1} serves as a marker: a component that is no longer 1
                     // replaces the node's own, the others stay. With {NaN, 1, 1} only x is
                     // replaced, since NaN compares unequal to 1. A spoiled value of exactly 1
                     // would go unnoticed, and p[0] is not used.
                     q = {p[1].x != 1 ? p[1].x : q.x, p[1].y != 1 ? p[1].y : q.y, p[1].z != 1 ? p[1].z : q.z};
                     gm_node_set_point(n, q);
                     const int r = runGenerators(m.m, obliqueEye());
                     // The loop goes on after a failure, so one run reports all the nodes that
                     // fail; worst ends up as the last failure, not the largest.
                     if (r != 0) {
                         ADD_FAILURE() << "node " << k << " of type " << n.type;
                         worst = r;
                     }
                 }
             }
             return worst;
         },
         {0, 0, 0, 0, 0, 0}},
        {"gm_model_scale", {{0, 0, 0}, {2, 1, 1}}, 0,
         [](Points& p) {
             TestModel m;
             buildScene(m);
             // The second point holds the factors, and the sane {2, 1, 1} stretches x alone, so
             // circles and balls in the scene meet an uneven scale.
             const int r = gm_model_scale(&m.m, p[1].x, p[1].y, p[1].z);
             return r != 0 ? r : runPipelines(m.m, obliqueEye());
         },
         {0, 0, 0, 0, 0, 0}},
        {"gm_model_move", {{0, 0, 0}, {2, 1, 1}}, 0,
         [](Points& p) {
             TestModel m;
             buildScene(m);
             const int r = gm_model_move(&m.m, p[1].x, p[1].y, p[1].z);
             return r != 0 ? r : runPipelines(m.m, obliqueEye());
         },
         {0, 0, 0, 0, 0, 0}},
        {"gm_model_mirror", {{0, 0, 0}, {1, 1, 0}}, 0,
         [](Points& p) {
             TestModel m;
             buildScene(m);
             const int r = gm_model_mirror(&m.m, &p[0], &p[1]);
             // A refusal is returned at once and the pipelines are left out, unlike in
             // builtAndRun, which runs them first. The -1 codes of this row are therefore the
             // mirror's own answers.
             return r != 0 ? r : runPipelines(m.m, obliqueEye());
         },
         {-1, -1, 0, 0, -1, -1}},
        {"eye_direction", {{0, 0, 0}, {-0.6, -0.5, -0.6}}, 0,
         [](Points& p) {
             TestModel m;
             buildScene(m);
             // The scene stays sane here; only the eye is made from the spoiled point.
             return runPipelines(m.m, eyeAlong(p[1]));
         },
         {0, 0, 0, 0, 0, 0}},
    };
}

// Two empty fixtures over the same Row type: they keep the rows that call one builder or element
// apart from those that work on the scene pieces, under separate test names.
class GmBadInputBuilders : public ::testing::TestWithParam<Row> {};
class GmBadInputScenes : public ::testing::TestWithParam<Row> {};

} // namespace

TEST_P(GmBadInputBuilders, AnswersItsCodeAndThePipelinesGoThrough)
{
    // The row brings its own points, function and expected codes, so a new case needs only a new
    // row in one of the lists, not a new test.
    gm_bad_input::walk(GetParam());
}

TEST_P(GmBadInputScenes, EveryPipelineGoesThrough)
{
    gm_bad_input::walk(GetParam());
}

// Three row lists share the builder fixture, so the prefix is what tells their tests apart.
INSTANTIATE_TEST_SUITE_P(Primitives, GmBadInputBuilders, ::testing::ValuesIn(builderRows()), gm_bad_input::rowName);
INSTANTIATE_TEST_SUITE_P(Elements, GmBadInputBuilders, ::testing::ValuesIn(elementRows()), gm_bad_input::rowName);
INSTANTIATE_TEST_SUITE_P(Routes, GmBadInputBuilders, ::testing::ValuesIn(routeRows()), gm_bad_input::rowName);
INSTANTIATE_TEST_SUITE_P(Models, GmBadInputScenes, ::testing::ValuesIn(sceneRows()), gm_bad_input::rowName);

// Counts and indexes that the code makes from sizes and node fields stay within their ranges when
// those are not numbers or beyond what an int holds.
TEST(GmBadInputCounts, ElbowRingsStayWithinTheirRange)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // With a diameter of 1e-300 and a tangent of 1, dividing the tangent by the diameter gives
    // 1e300, far beyond what an int holds, and C++ leaves the conversion of such a double
    // undefined. The NaN rows would pass a plain greater-than check, as NaN compares false. Both
    // kinds must end at the maximum, while the tiny negative diameter is expected to give 5.
    const struct {
        double diameter, tangent;
        int rings;
    } cases[] = {
        {1, 3, 6},
        {nan, 3, GM_ELBOW_MAX_RINGS},
        {1, nan, GM_ELBOW_MAX_RINGS},
        {1, 1e300, GM_ELBOW_MAX_RINGS},
        {1e-300, 1, GM_ELBOW_MAX_RINGS},
        {-1e-300, 1, 5},
    };
    for (const auto& c : cases) {
        // EXPECT_EQ lets the remaining cases run after a mismatch, and the two inputs in the
        // message tell which case it was.
        EXPECT_EQ(c.rings, gm_elbow_ring_count(c.diameter, c.tangent)) << c.diameter << " " << c.tangent;
    }
}

TEST(GmBadInputCounts, SurfaceColoursThatAreNotNumbersStillGiveAnEntity)
{
    TestModel m;
    // One component is no number and the other two lie far outside the int range on either side,
    // so a colour made from them has to deal with all three.
    const gm_point colour{std::nan(""), 1e300, -1e300}, a{0, 0, 0}, b{1, 1, 0};
    // The colour node goes in before the line, so the writer has met it by the time it reaches the
    // line.
    gm_model_append_node3(&m.m, GMNODE_SURFACE_COLOR, 0, &colour);
    gm_line(&m.m, 1, &a, &b);
    CGmDxf dxf;
    dxf.beginDxf();
    dxf.beginEntitiesSection();
    EXPECT_EQ(0, dxf.writeGmModel(0, "0", 0, 7, 3, 0, &m.m));
    dxf.endEntitiesSection();
}
