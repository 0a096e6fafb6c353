// The eye record and the element writers of edge-picture handlers.
#include "geometry/pictures/gm_edgepic.h"

#include "geometry/kernel/gm_element.h"
#include "geometry/kernel/gm_vecmath.h"

using namespace gmv;

// Derives an eye from a view direction, answers questions about it and passes picture elements on
// to the kernel builders. gm_eyeinfo_init fills the record whose stored direction the two queries
// read, so it has to run before them. The writers keep no state: they test picture and pen, then
// return the builder's result.
void gm_eyeinfo_init(gm_eyeinfo* eye, const gm_point* dir, const gm_point* up)
{
    gm_point d;
    gm_vector_normalcopy(&d, dir);
    gm_point up0;
    if (up) {
        gm_vector_normalcopy(&up0, up);
    } else {
        gm_vector_default_normal(&d, &up0);
    }
    const gm_point back{-d.x, -d.y, -d.z};
    // x = up0 x (-dir) is zero for an up vector along the view; the zero then stays in up and X.
    const gm_point x = cross(up0, back);
    // Looking straight down with up0 = +Y, back is +Z, x = Y x Z = +X and u = Z x X = +Y. With a
    // slanting up0, the two products drop its part along the view.
    gm_point u = cross(back, x);
    gm_vector_normalize(&u);
    eye->direction[0] = d.x;
    eye->direction[1] = d.y;
    eye->direction[2] = d.z;
    eye->up[0] = u.x;
    eye->up[1] = u.y;
    eye->up[2] = u.z;
    const gm_point origin{0, 0, 0};
    gm_cs_init(&eye->system, &origin, nullptr, &u, &back);
}

int gm_eyeinfo_pos_in_cs(const gm_eyeinfo* eye, const gm_cs* cs, gm_point* out)
{
    const gm_point d{eye->direction[0], eye->direction[1], eye->direction[2]};
    gm_point v;
    gm_vector_trans_to_cs(&d, cs, &v);
    int rc = gm_vector_set_len(&v, 1.0);
    *out = {-v.x, -v.y, -v.z};
    return rc;
}

int gm_eyeinfo_is_down(const gm_eyeinfo* eye)
{
    // For a unit direction this means within about 0.8 degrees of straight down.
    return eye->direction[2] < GM_EYE_DOWN_Z ? 1 : 0;
}

// The product with n is the signed distance from the plane, so taking it off twice moves a point
// from height 3 to -3; n has to have unit length for that.
void gm_point_mirror_in_plane(gm_point* p, const gm_point* q, const gm_point* n)
{
    *p = addScaled(*p, *n, -2.0 * dot(sub(*p, *q), *n));
}

int gm_edgepic_object_marker(gm_model* picture, uint16_t object, uint16_t second)
{
    gm_node n;
    gm_node_init(&n, GMNODE_OBJECT_MARKER, object, second, 0, 0);
    return gm_model_append_node(picture, &n);
}

int gm_edgepic_line(gm_model* edges, uint16_t pen, const gm_point* p1, const gm_point* p2)
{
    return edges && pen != GM_PEN_INVISIBLE ? gm_line(edges, pen, p1, p2) : 0;
}

int gm_edgepic_arc(gm_model* edges, uint16_t pen, const gm_point* centre, const gm_point* normal,
                   const gm_point* start, const gm_point* end)
{
    return edges && pen != GM_PEN_INVISIBLE ? gm_arc(edges, pen, centre, normal, start, end) : 0;
}

int gm_edgepic_ellipse(gm_model* edges, uint16_t pen, const gm_point* centre, const gm_point* normal,
                       const gm_point* majorAxis, double start, double end, double ratio)
{
    return edges && pen != GM_PEN_INVISIBLE ? gm_ellipse(edges, pen, centre, normal, majorAxis, start, end, ratio)
                                            : 0;
}

int gm_edgepic_circle(gm_model* edges, uint16_t pen, const gm_point* centre, const gm_point* normal, double radius)
{
    return edges && pen != GM_PEN_INVISIBLE ? gm_circle(edges, pen, centre, normal, radius) : 0;
}
