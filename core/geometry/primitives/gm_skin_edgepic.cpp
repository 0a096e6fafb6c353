// The edge picture of a skin: the lines of its visible profiles and seams, silhouettes where its faces
// turn away from the eye, its faces as hiding faces, and in a self-hidden picture the skin hidden
// against its own faces through markers that name the faces beside each line.
//
// The skin is worked in eye coordinates (unless the eye looks straight down), where a face turns
// towards the eye when its normal has a positive z. Row by row and quadrilateral by quadrilateral the
// facing and the face id of the last face written at each point index are kept, so that a line
// between two faces that turn to different sides can be drawn as a silhouette.
#include <cmath>
#include <vector>

#include "geometry/kernel/gm_element.h"
#include "geometry/kernel/gm_model_trans.h"
#include "geometry/kernel/gm_model_util.h"
#include "geometry/kernel/gm_vecmath.h"
#include "geometry/pictures/gm_edgepic.h"
#include "geometry/pictures/gm_hidden.h"
#include "geometry/pictures/gm_hideface.h"
#include "geometry/primitives/gm_prim_common.h"
#include "geometry/primitives/gm_skin_impl.h"

using namespace gmv;

namespace {

constexpr uint16_t kSkinPicInvisible = 99;
// Facing codes kept per point index. kUnknown means that no face has been worked at that index
// yet, so it has to differ from the other three values.
constexpr uint16_t kTowards = 1, kAway = 65535, kEdgeOn = 0, kUnknown = 999;
// The normals tested here have unit length, so a z within 0.0017 of zero means a face tilted less
// than about 0.1 degree from edge-on.
constexpr double kEdgeOnZ = 0.0017;
// Cosine limit of about 2.6 degrees. Two unit directions closer than this give no reliable cross
// product, so they are not used together for a normal.
constexpr double kSkinParallel = 0.999;

uint16_t facingOf(const gm_point& n)
{
    if (n.z > -kEdgeOnZ && n.z < kEdgeOnZ) {
        return kEdgeOn;
    }
    return n.z < 0 ? kAway : kTowards;
}

// Normalised a x b; false when they are parallel.
bool normalOf(const gm_point& a, const gm_point& b, gm_point* n)
{
    *n = cross(a, b);
    return gm_vector_normalize(n) == 0;
}

// Draws a single profile as an outline plus one flat hiding face. It runs before the conversion to
// eye coordinates, so points and normal stay in the skin's own system and the view direction
// decides the facing.
int oneProfile(gm_skininfo* skin, const gm_eyeinfo* eye, gm_model* edges, gm_model* shadow, uint16_t firstPen)
{
    gm_skinprofile* p = skin->firstProfile;
    if (gm_skinprofile_tessellate(p, static_cast<int>(skin->pointCount), skin->step) != 0) {
        return -1;
    }
    gmprim::Appends out;
    if (edges && p->pen != kSkinPicInvisible) {
        const int own = p->count;
        if (!p->closed) {
            // The point is copied before the append because growing the profile may move the array
            // it lies in.
            const gm_point first = p->points[0];
            gm_skinprofile_add_point(p, &first, 0);
        }
        const int count = p->count;
        out(gm_poly_startpoint(edges, &p->points[0], p->pen));
        for (int i = 1; i + 1 < count; ++i) {
            // In an open profile the segment leaving its own last point is the closing line and
            // takes the first seam's pen. With 5 own points and the first one appended, i runs
            // from 1 to 4 and i = 4 gets firstPen.
            out(gm_poly_midpoint(edges, &p->points[i], !p->closed && i == own - 1 ? firstPen : p->pen));
        }
        out(gm_poly_endpoint(edges, &p->points[count - 1]));
        // Takes the appended closing point off again, so that the hiding face below does not get
        // it as a corner.
        p->count = own;
    }
    if (shadow) {
        gm_point normal = p->normal;
        // The hiding face's normal has to point against the view direction, so it is turned round
        // when it runs along with it.
        if (dot(normal, gmprim::viewDirection(eye)) > 0) {
            normal = scale(normal, -1);
        }
        out(gm_hideface_header(shadow, &p->points[0], &normal, 0));
        // A closed profile repeats its first point at the end. The repeat is left out of the face.
        out(gm_hideface_points(shadow, p->points, p->closed ? p->count - 1 : p->count));
    }
    return out.result();
}

// The working state of a skin of several profiles.
struct Picture {
    gm_skininfo* skin;
    bool selfHidden, profileSilhouettes, seamSilhouettes, triangles, cornerSeams, edgesWanted, facesWanted;
    uint16_t pen, firstPen, innerPen, lastPen;
    int m;
    // Entry j belongs to the strip between point indices j and j + 1. The prev arrays hold the
    // face last worked there, the cur arrays the first face of the present row, and the first
    // arrays row 1 of a closed skin.
    std::vector<uint16_t> curId, prevId, curFacing, prevFacing, firstFacing, firstId;
    std::vector<gm_point> dirA, dirB, dirFirst;
    // Hiding faces collect in h and lines in e. They reach the caller's models after the last row.
    gmk::ScopedModel h, e;
    // Face ids are counted up before use, so the first one is 11. An id of 0 in a marker stands
    // for no face on that side.
    uint16_t counter = 10;
    gmprim::Appends out;

    // Names the faces on both sides of the line that follows, so it has to be appended directly
    // before that line.
    void marker(uint16_t first, uint16_t second)
    {
        if (selfHidden) {
            out(gm_edgepic_object_marker(&e.m, first, second));
        }
    }
    void line(uint16_t linePen, const gm_point& a, const gm_point& b, uint16_t first, uint16_t second)
    {
        marker(first, second);
        out(gm_line(&e.m, linePen, &a, &b));
    }
    // Opens a hiding face: its id (self-hidden mode) and header.
    uint16_t face(const gm_point& head, const gm_point& normal)
    {
        // Outside self-hidden mode the id stays 0. The id arrays then carry zeros, which marker()
        // does not write.
        uint16_t id = 0;
        if (selfHidden) {
            id = ++counter;
            out(gm_edgepic_object_marker(&h.m, id, 0));
        }
        out(gm_hideface_header(&h.m, &head, &normal, 0));
        return id;
    }
    void vertex(const gm_point& p) { out(gm_hideface_point(&h.m, &p)); }

    int row(int r, gm_skinprofile* a, gm_skinprofile* b, bool wrap);
};

// Works the strip between profiles a and b from column to column: normal and facing, pens of the
// lines, hiding face, then the lines. It needs m points in both profiles, their directions in dirA
// and dirB, and the rows in order, since prevFacing and prevId carry the neighbours over. Failed
// appends are collected in out, not in the result.
int Picture::row(int r, gm_skinprofile* a, gm_skinprofile* b, bool wrap)
{
    const int n = skin->profileCount;
    const bool closed = skin->closed != 0;
    const bool firstRow = r == 1;
    const bool lastOpenRow = !closed && r == n - 1;
    const bool bInner = closed || r < n - 1;
    const bool bothClosed = a->closed && b->closed;
    const bool bothArcs = a->kind == 1 && b->kind == 1;
    const double tol = gm_equpoint_tolerance();
    const gm_point* A = a->points;
    const gm_point* B = b->points;
    gm_point e0, e1;
    // d0 tells that the two ends of the seam coincide, as where a skin runs to a tip. e0 is then
    // not usable as a direction.
    bool d0 = gm_unitvector_build(&A[0], &B[0], &e0) < tol;
    for (int j = 0; j + 1 < m; ++j) {
        const size_t u = static_cast<size_t>(j);
        const bool d1 = gm_unitvector_build(&A[j + 1], &B[j + 1], &e1) < tol;
        // Starts from the values of the row before, so that a strip without a face here hands the
        // last real neighbour on to the next row.
        curId[u] = prevId[u];
        curFacing[u] = prevFacing[u];
        // Kept because prevId is overwritten before the second triangle's lines are drawn, and one
        // of them still needs the face of the row before.
        const uint16_t p = prevId[u];
        gm_point normal{};
        bool hasNormal = false;
        if (triangles) {
            // The first triangle is A[j], B[j], A[j + 1]. It vanishes when the seam at j has no
            // length, and the second triangle then covers the strip.
            if (!d0 && std::fabs(dot(e0, dirA[u])) <= kSkinParallel) {
                hasNormal = normalOf(e0, dirA[u], &normal);
            }
        } else {
            // The left seam gives the direction, except in the last column, which takes the right
            // one. With m = 5, j = 0 to 2 use e0 and j = 3 uses e1. A seam without length passes
            // the choice to the other.
            const gm_point& e = (j + 1 < m - 1 || d1) && !d0 ? e0 : e1;
            const gm_point* along = bInner ? &dirA[u] : &dirB[u];
            // When the profile's direction runs almost along the seam, the opposite profile's
            // direction is tried instead.
            if (std::fabs(dot(e, *along)) > kSkinParallel) {
                along = bInner ? &dirB[u] : &dirA[u];
            }
            hasNormal = normalOf(e, *along, &normal);
        }
        // In row 1 of a closed skin the first profile's line is left to the wrapping row, where
        // the faces on both sides of it are known.
        uint16_t la = a->pen != kSkinPicInvisible && !(closed && firstRow) ? a->pen : kSkinPicInvisible;
        if (hasNormal) {
            curFacing[u] = facingOf(normal);
            // The facing is stored before this turn. The hiding face itself needs a normal with z
            // not below zero.
            if (normal.z < 0) {
                normal = scale(normal, -1);
            }
            const uint16_t cur = curFacing[u], prev = prevFacing[u];
            if (la == kSkinPicInvisible && profileSilhouettes && !(closed && firstRow)) {
                // An edge-on strip between two sides must not give two silhouettes. With facings
                // 1, 0, 65535 and z falling from profile to profile, the first boundary is drawn
                // and the second is not. With z rising it is the other way round.
                if (A[j].z > B[j].z) {
                    if (firstRow ? cur == kEdgeOn : cur != prev && prev != kEdgeOn && prev != kUnknown) {
                        la = pen;
                    }
                } else if (!firstRow && cur != prev && cur != kEdgeOn && prev != kUnknown) {
                    la = pen;
                }
            }
            uint16_t s0 = kSkinPicInvisible;
            if (!d0) {
                // A corner seam counts only where both profiles have a corner at this index. It
                // comes before the seam pens, so it shows even when the seams are hidden.
                const bool corners = cornerSeams && a->marks[j] == GM_SKIN_MARK_CORNER && b->marks[j] == GM_SKIN_MARK_CORNER;
                if (j > 0) {
                    if (corners) {
                        s0 = pen;
                    } else if (innerPen != kSkinPicInvisible) {
                        s0 = innerPen;
                    } else if (seamSilhouettes && prevFacing[u - 1] != cur) {
                        s0 = pen;
                    }
                } else if (corners) {
                    s0 = pen;
                } else if (firstPen != kSkinPicInvisible) {
                    s0 = firstPen;
                } else if (seamSilhouettes && bothArcs && !bothClosed) {
                    gm_point n0;
                    // Past its segment directions an arc holds its end tangents, and index m
                    // belongs to the first point. The true facing at the open edge is compared
                    // with that of the first flat strip, and a difference means the outline lies
                    // there.
                    if (normalOf(e0, dirB[static_cast<size_t>(m)], &n0) && facingOf(n0) != cur) {
                        s0 = pen;
                    }
                }
            }
            if (facesWanted) {
                // The header point lies on profile a, but on b for quadrilaterals in row n - 1,
                // and at the right-hand index in the last column. With m = 5, j = 3 gives index 4.
                gm_point head = triangles || r != n - 1 ? A[j] : B[j];
                if (j + 1 == m - 1) {
                    head = triangles || r != n - 1 ? A[j + 1] : B[j + 1];
                }
                curId[u] = face(head, normal);
                vertex(A[j]);
                // Coinciding corners are written once, so a quadrilateral with one collapsed seam
                // becomes a triangle.
                if (!d0) {
                    vertex(B[j]);
                }
                if (!triangles && !d1) {
                    vertex(B[j + 1]);
                }
                vertex(A[j + 1]);
            }
            if (edgesWanted) {
                if (la != kSkinPicInvisible) {
                    line(la, A[j], A[j + 1], curId[u], firstRow ? 0 : prevId[u]);
                }
                if (s0 != kSkinPicInvisible) {
                    line(s0, A[j], B[j], curId[u], j > 0 ? prevId[u - 1] : 0);
                }
            }
        }
        // The wrapping row compares with these values when it draws the first profile's line.
        if (closed && firstRow) {
            firstFacing[u] = curFacing[u];
            firstId[u] = curId[u];
        }
        // Taken over before the second triangle is tried. When there is one, it replaces these
        // values, because it is the face that borders on profile b.
        prevFacing[u] = curFacing[u];
        prevId[u] = curId[u];
        gm_point n2 = normal;
        bool second = hasNormal;
        if (triangles) {
            second = false;
            // The second triangle is A[j + 1], B[j], B[j + 1]. It vanishes when the right seam has
            // no length.
            if (!d1 && std::fabs(dot(e1, dirB[u])) <= kSkinParallel && normalOf(e1, dirB[u], &n2)) {
                second = true;
                prevFacing[u] = facingOf(n2);
                if (n2.z < 0) {
                    n2 = scale(n2, -1);
                }
            }
        }
        if (second) {
            uint16_t lb = kSkinPicInvisible;
            // Profile b's line is drawn here just in the last row. In other rows it is profile a's
            // line of the row that follows.
            if (wrap || lastOpenRow) {
                if (b->pen != kSkinPicInvisible) {
                    lb = b->pen;
                } else if (profileSilhouettes) {
                    const bool turns = wrap ? prevFacing[u] != firstFacing[u]
                                            : prevFacing[u] == kEdgeOn && B[j + 1].z > A[j + 1].z;
                    lb = turns ? pen : kSkinPicInvisible;
                }
            }
            uint16_t s1 = kSkinPicInvisible;
            if (j + 1 == m - 1 && !d1) {
                const size_t last = static_cast<size_t>(m - 1);
                if (cornerSeams && a->marks[last] == GM_SKIN_MARK_CORNER && b->marks[last] == GM_SKIN_MARK_CORNER) {
                    s1 = pen;
                } else if (lastPen != kSkinPicInvisible) {
                    s1 = lastPen;
                } else if (seamSilhouettes) {
                    if (bothClosed) {
                        // In closed profiles the last seam is the same line as the first. It is
                        // drawn as a silhouette only if the first seam's pen has not drawn it
                        // already, comparing the first and last strips.
                        s1 = firstPen == kSkinPicInvisible && curFacing[0] != prevFacing[u] ? pen : kSkinPicInvisible;
                    } else if (prevFacing[u] == kEdgeOn) {
                        s1 = pen;
                    } else if (bothArcs) {
                        gm_point n3;
                        if (normalOf(e1, dirA[last], &n3) && facingOf(n3) != prevFacing[u]) {
                            s1 = pen;
                        }
                    }
                }
            }
            uint16_t dg = kSkinPicInvisible;
            if (triangles) {
                // The diagonal shows just where the two triangles of a strip turn to different
                // sides.
                if (curFacing[u] != prevFacing[u] && curFacing[u] != kUnknown) {
                    dg = pen;
                }
                if (facesWanted) {
                    const uint16_t id = face(A[j + 1], n2);
                    if (selfHidden) {
                        prevId[u] = id;
                    }
                    vertex(A[j + 1]);
                    vertex(B[j]);
                    vertex(B[j + 1]);
                }
            }
            if (edgesWanted) {
                // Without a first triangle the line of profile a was not drawn above. Here it
                // borders on the second triangle and on the face of the row before.
                if (triangles && d0 && la != kSkinPicInvisible) {
                    line(la, A[j], A[j + 1], p, prevId[u]);
                }
                if (s1 != kSkinPicInvisible) {
                    line(s1, A[j + 1], B[j + 1], bothClosed ? curId[0] : prevId[u], bothClosed ? prevId[u] : 0);
                }
                if (lb != kSkinPicInvisible) {
                    line(lb, B[j], B[j + 1], prevId[u], wrap ? firstId[u] : 0);
                }
                if (dg != kSkinPicInvisible) {
                    line(dg, A[j + 1], B[j], curId[u], prevId[u]);
                }
            }
        }
        // The right seam is the next column's left seam, so its direction is worked out once.
        e0 = e1;
        d0 = d1;
    }
    return 0;
}

} // namespace

// Converts and tessellates the profiles in place, so the record no longer holds the skin as it was
// read. Gives -1 for a skin that cannot be worked and -2 when the work arrays cannot be had.
int gm_skin_emit_edgepic(gm_skininfo* skin, const gm_eyeinfo* eye, gm_model* edges, gm_model* shadow, int selfHide,
                         uint16_t selfHidePen)
{
    const uint16_t f = skin->flags;
    const uint16_t pen = skin->pen;
    const uint16_t firstPen = (f & GM_SKIN_FIRST_SEAM_HIDDEN) ? kSkinPicInvisible : pen;
    if (!skin->firstProfile) {
        return -1;
    }
    if (skin->profileCount == 1) {
        return oneProfile(skin, eye, edges, shadow, firstPen);
    }
    Picture pic{};
    pic.skin = skin;
    pic.selfHidden = selfHide != 0 && (f & GM_SKIN_SELF_HIDDEN);
    pic.pen = pen;
    pic.firstPen = firstPen;
    pic.innerPen = (f & GM_SKIN_INNER_SEAMS_SOFT) ? kSkinPicInvisible : pen;
    pic.lastPen = (f & GM_SKIN_LAST_SEAM_HIDDEN) ? kSkinPicInvisible : pen;
    pic.cornerSeams = (f & GM_SKIN_CORNER_SEAMS) != 0;
    pic.profileSilhouettes = edges && (f & GM_SKIN_PROFILE_SILHOUETTES);
    pic.seamSilhouettes = edges && (f & GM_SKIN_SEAM_SILHOUETTES);
    // The quadrilateral flag wins over the triangle flag. With neither set, two profiles give
    // triangles and three or more give quadrilaterals.
    pic.triangles = !(f & GM_SKIN_QUADRILATERALS) && ((f & GM_SKIN_TRIANGLES) || skin->profileCount < 3);
    pic.edgesWanted = edges != nullptr;
    // Self-hiding needs the faces even when the caller wants no shadow.
    pic.facesWanted = shadow != nullptr || pic.selfHidden;
    // Within about 0.8 degrees of straight down the skin's own z already serves as the depth, and
    // the conversions there and back are left out.
    const bool plan = eye->direction[2] < -0.9999;
    if (!plan) {
        gm_skin_to_cs(skin, &eye->system);
    }
    if (gm_skin_prepare(skin) != 0 || (skin->round && gm_skin_make_round(skin) != 0)) {
        return -1;
    }
    const int m = static_cast<int>(skin->pointCount);
    pic.m = m;
    // An arc writes its directions up to index m, one past its last point, so m entries would not
    // be enough.
    const size_t room = static_cast<size_t>(m) + 4;
    try {
        for (auto* v : {&pic.curId, &pic.prevId, &pic.firstId}) {
            v->assign(room, 0);
        }
        for (auto* v : {&pic.curFacing, &pic.prevFacing, &pic.firstFacing}) {
            v->assign(room, kUnknown);
        }
        for (auto* v : {&pic.dirA, &pic.dirB, &pic.dirFirst}) {
            v->assign(room, gm_point{1, 0, 0});
        }
    } catch (...) {
        return -2;
    }
    // A closed skin gets one more strip. With 4 profiles an open skin has r = 1 to 3, a closed one
    // r = 1 to 4, and r = 4 leads back to the first profile.
    const int rows = skin->profileCount + (skin->closed ? 1 : 0);
    gm_skinprofile* a = skin->firstProfile;
    if (gm_skinprofile_directions(a, pic.dirA.data(), static_cast<int>(room)) != 0) {
        return -1;
    }
    // Kept for the wrapping row, as the swap below lets later profiles overwrite dirA.
    pic.dirFirst = pic.dirA;
    for (int r = 1; r < rows; ++r) {
        const bool wrap = skin->closed && r == rows - 1;
        gm_skinprofile* b = wrap ? skin->firstProfile : a->next;
        if (!b) {
            return -1;
        }
        if (wrap) {
            pic.dirB = pic.dirFirst;
        } else if (gm_skinprofile_directions(b, pic.dirB.data(), static_cast<int>(room)) != 0) {
            return -1;
        }
        pic.row(r, a, b, wrap);
        // Profile b becomes the next row's a, and its directions move along with it.
        std::swap(pic.dirA, pic.dirB);
        a = b;
    }
    const gm_cs* cs = plan ? nullptr : &eye->system;
    if (edges && pic.e.m.count > 0) {
        if (pic.selfHidden) {
            pic.out(gm_model_selfhide_objects(&pic.e.m, &pic.h.m, eye, edges, 0, selfHidePen,
                                              static_cast<int16_t>(skin->segments)));
        } else {
            // The lines were worked in eye coordinates and have to go back to the skin's system
            // before they join the caller's model. The hiding faces get the same system in their
            // copy below.
            if (cs) {
                gm_model_trans_from_cs(&pic.e.m, cs);
            }
            pic.out(gm_model_append_model(edges, &pic.e.m));
        }
    }
    if (shadow && pic.h.m.count > 0) {
        pic.out(gm_hideface_copy(shadow, &pic.h.m, 1, cs));
    }
    return pic.out.result();
}

int gm_skin_to_edgepic(const gm_model* source, int* index, const gm_eyeinfo* eye, gm_model* edges, gm_model* shadow,
                       int, int selfHide, uint16_t selfHidePen, int segments, double step)
{
    gmskin::Record skin;
    if (gm_skin_read(&skin.info, source, index, segments, step, 0) != 0) {
        return -1;
    }
    return gmskin::handlerResult(gm_skin_emit_edgepic(&skin.info, eye, edges, shadow, selfHide, selfHidePen));
}
