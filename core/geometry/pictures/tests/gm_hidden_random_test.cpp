// Hidden-line removal held against a brute-force ray cast on random scenes of convex faces and
// segments: every piece the removal calls visible must be visible along the view ray from sample
// points on it, and every hidden piece hidden. And hiding a whole picture, which offers each face only
// the lines its box reaches, must give what hiding each line alone gives.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "geometry/kernel/gm_kernel.h"
#include "geometry/pictures/gm_edgepic.h"
#include "geometry/pictures/gm_hidden.h"
#include "geometry/pictures/gm_hideface.h"
#include "geometry/pictures/tests/gm_hide_test_scene.h"
#include "geometry/tests_common/gm_test_model.h"
#include "geometry/tests_common/gm_test_util.h"

namespace {

// Checks hidden-line removal on random scenes in two independent ways. A scene of faces and
// segments is generated from a fixed seed, its lines are hidden, and points along the resulting
// pieces are tested by casting a ray towards the eye; the pen of a piece has to agree with the
// ray. The second check hides the same lines together and one at a time and wants the same nodes
// from both. Scenes are kept in world coordinates, while the ray cast works in eye coordinates,
// where a larger z is nearer the viewer.
struct Scene {
    std::vector<std::vector<gm_point>> faces; // convex, in world coordinates
    std::vector<std::pair<gm_point, gm_point>> segments;
};

gm_point unit(gm_point v)
{
    gm_vector_normalize(&v);
    return v;
}

// Random convex faces whose planes face the eye at least a little, and random segments.
Scene randomScene(std::mt19937& rng, const gm_eyeinfo& eye, int faces, int segments)
{
    // The scene for a given seed depends on the number and order of the draws below; adding or
    // moving one changes the whole scene.
    std::uniform_real_distribution<double> u(-1, 1), ang(0, 6.28318530717958);
    const gm_point view{eye.direction[0], eye.direction[1], eye.direction[2]};
    Scene s;
    for (int f = 0; f < faces; ++f) {
        gm_point n;
        // Draws again while the plane is nearly edge-on. castRay divides by the z of the face
        // normal in eye coordinates, which would then be close to 0.
        do {
            n = unit({u(rng), u(rng), u(rng)});
        } while (std::fabs(gm_vector_dotproduct(&n, &view)) < 0.3);
        gm_point a, b;
        gm_vector_default_normal(&n, &a);
        gm_vector_crossproduct(&n, &a, &b);
        const gm_point c{50 * u(rng), 50 * u(rng), 30 * u(rng)};
        const double r = 15 + 10 * u(rng);
        // The factor stays below 2 * 1.99 = 3.98, which truncates to 0 to 3, so a face has 3 to 6
        // corners.
        const int k = 3 + static_cast<int>((u(rng) + 1) * 1.99);
        std::vector<double> angles;
        for (int i = 0; i < k; ++i) {
            angles.push_back(ang(rng));
        }
        // Points on a circle taken in order of angle always form a convex polygon; unsorted, the
        // outline could cross itself.
        std::sort(angles.begin(), angles.end());
        std::vector<gm_point> poly;
        for (double t : angles) {
            const double ca = r * std::cos(t), sa = r * std::sin(t);
            poly.push_back({c.x + a.x * ca + b.x * sa, c.y + a.y * ca + b.y * sa, c.z + a.z * ca + b.z * sa});
        }
        s.faces.push_back(poly);
    }
    for (int i = 0; i < segments; ++i) {
        s.segments.push_back({{70 * u(rng), 70 * u(rng), 40 * u(rng)}, {70 * u(rng), 70 * u(rng), 40 * u(rng)}});
    }
    return s;
}

void shadowOf(const Scene& s, const gm_eyeinfo& eye, gm_model* shadow)
{
    for (const std::vector<gm_point>& f : s.faces) {
        // The face is plane, so two edges from its first corner are enough to give the normal.
        gm_point e1{f[1].x - f[0].x, f[1].y - f[0].y, f[1].z - f[0].z};
        gm_point e2{f[2].x - f[0].x, f[2].y - f[0].y, f[2].z - f[0].z};
        gm_point n;
        gm_vector_crossproduct_normalized(&e1, &e2, &n);
        gm_hideface_polygon(shadow, f.data(), static_cast<int>(f.size()), &n, &eye, 0);
    }
}

// The ray cast: 1 hidden, 0 visible, -1 too close to a face's border or plane to tell.
int castRay(const gm_point& p, const std::vector<std::vector<gm_point>>& eyeFaces)
{
    // Distances below this are left undecided, so that rounding in either method does not count as
    // a disagreement.
    const double margin = 1e-4;
    bool unsure = false;
    for (const std::vector<gm_point>& f : eyeFaces) {
        const size_t n = f.size();
        double sign = 0, nearest = 1e300;
        bool inside = true;
        for (size_t i = 0; i < n; ++i) {
            const gm_point &a = f[i], &b = f[(i + 1) % n];
            const double ex = b.x - a.x, ey = b.y - a.y;
            // The cross product tells on which side of the edge p lies, and divided by the edge
            // length it is the distance to the edge's line. In a convex face, p is inside when the
            // sign is the same for all edges, whichever way round the corners run.
            const double cr = ex * (p.y - a.y) - ey * (p.x - a.x);
            nearest = std::min(nearest, std::fabs(cr) / std::hypot(ex, ey));
            if (sign == 0) {
                sign = cr > 0 ? 1 : -1;
            } else if (cr * sign < 0) {
                inside = false;
            }
        }
        if (nearest < margin) {
            // The doubt is only noted, because another face may still hide the point beyond
            // question.
            unsure = true;
            continue;
        }
        if (!inside) {
            continue;
        }
        // depth of the face plane at p's x, y: n.(x - f0) = 0
        gm_point e1{f[1].x - f[0].x, f[1].y - f[0].y, f[1].z - f[0].z};
        gm_point e2{f[2].x - f[0].x, f[2].y - f[0].y, f[2].z - f[0].z};
        gm_point nn;
        gm_vector_crossproduct(&e1, &e2, &nn);
        // The plane equation solved for z at p's x and y. With a level face at z = 0 and p at z =
        // -10 this gives 0, which is larger, so the face lies between p and the eye.
        const double z = f[0].z - (nn.x * (p.x - f[0].x) + nn.y * (p.y - f[0].y)) / nn.z;
        if (std::fabs(z - p.z) < margin) {
            unsure = true;
        } else if (z > p.z) {
            return 1;
        }
    }
    // A face that clearly hides the point has already returned 1, so doubt counts only when none
    // did.
    return unsure ? -1 : 0;
}

gm_point toEye(const gm_point& p, const gm_eyeinfo& eye)
{
    // In eye coordinates the view ray runs along z, so a point and whatever covers it share the
    // same x and y.
    gm_point q;
    gm_point_trans_to_cs(&p, &eye.system, &q);
    return q;
}

// Hides the lines (one picture) against the scene's faces with gap 0 and a tiny shortest piece.
void hideLines(const std::vector<std::pair<gm_point, gm_point>>& lines, const Scene& s, const gm_eyeinfo& eye,
               gm_model* out)
{
    TestModel pic, shadow;
    for (const auto& l : lines) {
        gm_line(&pic.m, 5, &l.first, &l.second);
    }
    shadowOf(s, eye, &shadow.m);
    // The default gap would pull visible pieces back from the face border, and the stretch left
    // out would never be sampled. With gap 0 the pieces meet at the border.
    gm_hide_options o{98, 16, 0.0, 1e-3};
    gm_hide_context* ctx = gm_edgepic_hide_init(&pic.m, &eye, &o);
    ASSERT_NE(nullptr, ctx);
    gm_edgepic_hide_init_shadow(&shadow.m, &eye);
    gm_edgepic_hide_cmp(ctx, &shadow.m);
    // When nothing is hidden the output is left untouched, so the picture itself is the result.
    if (gm_edgepic_hide_get_result(ctx, out) == GM_HIDE_NOTHING_HIDDEN) {
        gm_model_append_model(out, &pic.m);
    }
}

} // namespace

TEST(GmHiddenRandom, PiecesAgreeWithARayCast)
{
    // A fixed seed makes a failure repeatable.
    std::mt19937 rng(20261212);
    const gm_point dirs[] = {{0, 0, -1}, {0.3, -0.4, -1}, {-1, 0.5, -0.2}};
    int samples = 0, wrong = 0;
    for (int scene = 0; scene < 24; ++scene) {
        const gm_eyeinfo eye = eyeLooking(dirs[scene % 3]);
        const Scene s = randomScene(rng, eye, 20, 40);
        std::vector<std::vector<gm_point>> eyeFaces;
        for (const auto& f : s.faces) {
            std::vector<gm_point> g;
            for (const gm_point& p : f) {
                g.push_back(toEye(p, eye));
            }
            eyeFaces.push_back(g);
        }
        TestModel out;
        hideLines(s.segments, s, eye, &out.m);
        for (const Piece& piece : piecesOf(out.m)) {
            // Pen 99 marks invisible pieces, such as a line behind the border of a face; here they
            // count as hidden.
            const bool hidden = piece.pen == 98 || piece.pen == 99;
            for (size_t k = 0; k + 1 < piece.pts.size(); ++k) {
                const gm_point a = toEye(piece.pts[k], eye), b = toEye(piece.pts[k + 1], eye);
                // A piece seen almost end-on shrinks to a point in the view and gives no useful
                // samples.
                if (std::hypot(b.x - a.x, b.y - a.y) < 1e-2) {
                    continue;
                }
                // Samples at 0.1 to 0.9 leave out the ends, since pieces usually end on a face
                // border, where the ray cast cannot decide.
                for (int j = 1; j < 10; ++j) {
                    const double t = j / 10.0;
                    const gm_point p{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
                    const int cast = castRay(p, eyeFaces);
                    if (cast < 0) {
                        continue;
                    }
                    ++samples;
                    if ((cast == 1) != hidden) {
                        ++wrong;
                        ADD_FAILURE() << "scene " << scene << ": pen " << piece.pen << " at (" << p.x << ", " << p.y
                                      << ", " << p.z << ") in eye coordinates";
                    }
                }
            }
        }
    }
    EXPECT_EQ(0, wrong);
    // Guards against a test that passes because nearly everything was skipped. 24 scenes of 40
    // uncut segments would give at most 24 * 40 * 9 = 8640 samples, so the limit also demands that
    // lines were really split.
    EXPECT_GT(samples, 10000);
}

// The single results are appended in input order, so the whole picture must also keep the pieces
// of a line together and the lines in their order.
TEST(GmHiddenRandom, WholePictureEqualsLineByLine)
{
    std::mt19937 rng(7);
    const gm_eyeinfo eye = eyeLooking({0.2, 0.1, -1});
    const Scene s = randomScene(rng, eye, 30, 150);
    TestModel whole, single;
    hideLines(s.segments, s, eye, &whole.m);
    for (const auto& l : s.segments) {
        TestModel one;
        hideLines({l}, s, eye, &one.m);
        gm_model_append_model(&single.m, &one.m);
    }
    // Must hold before the loop, which uses one index for both models.
    ASSERT_EQ(single.m.count, whole.m.count);
    for (int i = 0; i < whole.m.count; ++i) {
        EXPECT_EQ(single.type(i), whole.type(i)) << i;
        EXPECT_EQ(single.pen(i), whole.pen(i)) << i;
        // a line that nothing hides comes back untransformed when hidden alone: allow for the round trip
        EXPECT_TRUE(pointNear(single.pointAt(i), whole.pointAt(i), 1e-9)) << i;
    }
}
