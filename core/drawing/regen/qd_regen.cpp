// Full regeneration, hiding between objects and moving the drawing.
#include "drawing/regen/qd_regen.h"

#include "drawing/control/qd_instance.h"
#include "drawing/control/qd_pens.h"
#include "drawing/objects/qd_selset.h"
#include "drawing/regen/qd_grid3d.h"
#include "drawing/regen/qd_obj_regen.h"
#include "drawing/view/qd_view_extents.h"
#include "drawing/view/qd_view_marks.h"
#include "drawing/view/qd_view_regen.h"
#include "drawing/view/qd_view_scroll.h"
#include "drawing/view/qd_view_tools.h"
#include "geometry/kernel/gm_model_trans.h"
#include "geometry/pictures/gm_edgepic_ops.h"
#include "geometry/pictures/gm_hidden.h"
#include "geometry/pictures/gm_edgepic.h"
#include "geometry/polygon/gm_model_box.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace {

// Every object of lists 0 to 3 in list and record order.
std::vector<qd_object*> allObjects(qd_handle_type* h)
{
    // The pointers lead into the lists' own arrays, so they hold only while no list is resized. An
    // object's position in the result is the number by which hideBetween and HiderGrid know it.
    std::vector<qd_object*> all;
    for (qdarray& list : h->objectLists) {
        auto* objects = static_cast<qd_object*>(list.items);
        for (int i = 0; i < list.count; ++i)
            all.push_back(&objects[i]);
    }
    return all;
}

// Starts inverted, so that the first point sets both corners and the origin is not drawn in by
// mistake. Adding (3, 1, 0) and (1, 2, 5) gives x 1 to 3, y 1 to 2 and z 0 to 5.
struct Box {
    double x0 = 0, y0 = 0, z0 = 0, x1 = -1, y1 = -1, z1 = -1; // empty while x1 < x0
    bool empty() const { return x1 < x0; }
    void add(const gm_point& p)
    {
        if (empty()) {
            x0 = x1 = p.x;
            y0 = y1 = p.y;
            z0 = z1 = p.z;
            return;
        }
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        z0 = std::min(z0, p.z), z1 = std::max(z1, p.z);
    }
    bool overlapsXY(const Box& b, double tol) const
    {
        // Boxes that merely touch count as overlapping: x from 0 to 10 meets x from 10 to 20.
        return x0 <= b.x1 + tol && b.x0 <= x1 + tol && y0 <= b.y1 + tol && b.y0 <= y1 + tol;
    }
};

// The eye-coordinate box of a prepared shadow's face vertices.
Box shadowBox(const gm_model& shadow)
{
    Box box;
    for (int i = 0; i < shadow.count; ++i)
        if (shadow.nodes[i].type == GMNODE_HIDEFACE_VERTEX)
            box.add(gm_node_point(shadow.nodes[i]));
    return box;
}

// The eye-coordinate box of a picture: the eye looks along -z of the view, so eye and view
// coordinates are one.
Box pictureBox(const gm_model& picture)
{
    Box box;
    gm_point a{}, b{};
    // If no box is obtained the result stays empty, and hideBetween then leaves that picture out.
    if (gm_model_get_bounding_box(&picture, &a, &b) == 0) {
        box.add(a);
        box.add(b);
    }
    return box;
}

// Hiders (objects with a shadow) by the cells of a grid over their XY boxes; a hider that spans
// many cells is kept apart and offered to every picture.
class HiderGrid {
public:
    HiderGrid(const std::vector<int>& hiders, const std::vector<Box>& boxes)
    {
        Box all;
        for (int k : hiders) {
            // The grid sorts by x and y alone, so z is set to 0 here; depth is compared later in
            // hideBetween.
            all.add({boxes[k].x0, boxes[k].y0, 0});
            all.add({boxes[k].x1, boxes[k].y1, 0});
        }
        // The side is the square root of the number of hiders, which gives about one cell per
        // hider: 100 hiders make 10 by 10 cells. The upper limit holds the grid to 65536 cells.
        const int side = std::clamp(static_cast<int>(std::sqrt(static_cast<double>(hiders.size()))), 1, 256);
        n_ = side;
        x0_ = all.x0;
        y0_ = all.y0;
        // The lower limit keeps cell from dividing by zero when the hiders have no width in this
        // direction.
        cw_ = std::max((all.x1 - all.x0) / side, 1e-9);
        ch_ = std::max((all.y1 - all.y0) / side, 1e-9);
        cells_.resize(static_cast<size_t>(side) * side);
        for (int k : hiders) {
            int cx0, cy0, cx1, cy1;
            range(boxes[k], cx0, cy0, cx1, cy1);
            // A hider over 8 by 8 cells is still entered in all 64; one over 9 by 8 would need 72
            // and goes to the wide list instead.
            if ((cx1 - cx0 + 1) * (cy1 - cy0 + 1) > kMaxCells) {
                wide_.push_back(k);
                continue;
            }
            for (int cy = cy0; cy <= cy1; ++cy)
                for (int cx = cx0; cx <= cx1; ++cx)
                    cells_[static_cast<size_t>(cy) * n_ + cx].push_back(k);
        }
    }
    // The hiders whose cells the box reaches, each once, in ascending order.
    void candidates(const Box& b, std::vector<int>& out, std::vector<int>& stamp, int mark) const
    {
        out.clear();
        auto take = [&](int k) {
            // stamp remembers the last query that took a hider, so one lying in several cells is
            // taken once and nothing has to be cleared between queries. This needs a different
            // mark for each query; hideBetween passes the picture's number and starts the stamps
            // at -1.
            if (stamp[k] != mark) {
                stamp[k] = mark;
                out.push_back(k);
            }
        };
        for (int k : wide_)
            take(k);
        int cx0, cy0, cx1, cy1;
        range(b, cx0, cy0, cx1, cy1);
        for (int cy = cy0; cy <= cy1; ++cy)
            for (int cx = cx0; cx <= cx1; ++cx)
                for (int k : cells_[static_cast<size_t>(cy) * n_ + cx])
                    take(k);
        // Sorting brings back list and record order, which the cells and the wide list do not
        // keep.
        std::sort(out.begin(), out.end());
    }

private:
    static constexpr int kMaxCells = 64;
    int cell(double v, double origin, double size) const
    {
        // Positions outside the grid go to the border cells. Hiders and pictures are placed by the
        // same rule, which keeps the order of positions, so two boxes that overlap share at least
        // one cell. Extra candidates from the border are dropped by overlapsXY.
        return std::clamp(static_cast<int>(std::floor((v - origin) / size)), 0, n_ - 1);
    }
    void range(const Box& b, int& cx0, int& cy0, int& cx1, int& cy1) const
    {
        cx0 = cell(b.x0, x0_, cw_);
        cx1 = cell(b.x1, x0_, cw_);
        cy0 = cell(b.y0, y0_, ch_);
        cy1 = cell(b.y1, y0_, ch_);
    }
    int n_ = 1;
    double x0_ = 0, y0_ = 0, cw_ = 1, ch_ = 1;
    std::vector<std::vector<int>> cells_;
    std::vector<int> wide_;
};

// Works in two passes: the first boxes the shadows and pictures and collects the hiders, the
// second hides the pictures one by one. The shadows must already be prepared for the eye, as
// regenLines does, because their boxes are compared with the pictures in eye coordinates.
void hideBetween(qd_handle_type* h, const std::vector<qd_object*>& all)
{
    const double tol = 1e-6;
    std::vector<Box> shadows(all.size()), pictures(all.size());
    std::vector<int> hiders;
    for (size_t k = 0; k < all.size(); ++k) {
        const qd_object& o = *all[k];
        if (!(o.flags & QD_OBJ_HIDDEN) && o.shadow.count > 0) {
            shadows[k] = shadowBox(o.shadow);
            // A shadow without face vertices has no box and cannot take part as a hider.
            if (!shadows[k].empty())
                hiders.push_back(static_cast<int>(k));
        }
        pictures[k] = pictureBox(o.picture);
    }
    if (hiders.empty())
        return;
    const HiderGrid grid(hiders, shadows);
    std::vector<int> candidates, stamp(all.size(), -1);
    gm_hide_options defaults{};
    gm_edgepic_hide_get_default_options(&defaults);
    for (size_t k = 0; k < all.size(); ++k) {
        qd_object& o = *all[k];
        // The never-hidden flag spares an object's own picture; its shadow was still collected
        // above and hides others.
        if ((o.flags & (QD_OBJ_HIDDEN | QD_OBJ_NEVER_HIDDEN)) || pictures[k].empty())
            continue;
        grid.candidates(pictures[k], candidates, stamp, static_cast<int>(k));
        gm_hide_context* ctx = nullptr;
        for (int j : candidates) {
            const Box& s = shadows[j];
            // Left out are the object itself, shadows beside the picture and shadows behind it.
            // Larger z is nearer to the eye, so a shadow reaching up to z = 2 cannot hide a
            // picture that starts at z = 5.
            if (j == static_cast<int>(k) || !s.overlapsXY(pictures[k], tol) || s.z1 < pictures[k].z0 - tol)
                continue;
            // The context is made at the first shadow that may really hide something, so a picture
            // with none in front skips the hiding work altogether.
            if (!ctx) {
                gm_hide_options options = defaults;
                if (o.flags & QD_OBJ_DROP_HIDDEN)
                    options.hiddenLinetype = 99;
                options.resolution = h->hiddenLineOption;
                ctx = gm_edgepic_hide_init(&o.picture, &h->eye, &options);
                if (!ctx)
                    break;
            }
            // Once the whole picture is hidden, further shadows cannot change it.
            if (gm_edgepic_hide_cmp(ctx, &all[static_cast<size_t>(j)]->shadow) == GM_HIDE_ALL_HIDDEN)
                break;
        }
        // This also runs after the early stop above, since the fully hidden result must still be
        // written back.
        if (ctx)
            gm_edgepic_hide_get_result(ctx, &o.picture);
    }
}

} // namespace

void qd_hide_between_objects(qd_handle_type* h)
{
    std::vector<qd_object*> all;
    try {
        all = allObjects(h);
        hideBetween(h, all);
    } catch (const std::bad_alloc&) {
        // Pictures not yet hidden stay as they are; the conversion below still runs.
    }
    for (qdarray& list : h->objectLists) {
        auto* objects = static_cast<qd_object*>(list.items);
        // regenLines left these as edge pictures, so those that nothing hid need the conversion as
        // well.
        for (int i = 0; i < list.count; ++i)
            gm_edgepic_to_polypic(&objects[i].picture, h->curveStep);
    }
}

void qd_free_shadows(qd_handle_type* h)
{
    for (qdarray& list : h->objectLists) {
        auto* objects = static_cast<qd_object*>(list.items);
        for (int i = 0; i < list.count; ++i)
            gm_model_release(&objects[i].shadow);
    }
}

void qd_regen_full(qd_handle_type* h)
{
    const bool rotating = qd_view_rotating(h) != 0;
    qd_extra_pens_free(h);
    // The loop below covers lists 0 and 1, while this object is in list 2 and makes its own
    // pictures as it is built.
    if (h->picMode == 1)
        qd_grid3d_object_build(h);
    for (int list = 0; list < 2; ++list)
        if (h->objectLists[list].count > 0)
            qd_objlist_regen(h, list);
    if (rotating || !h->osnap.on)
        qd_osnap_clear(h);
    else
        qd_osnap_rebuild(h);
    if (qd_hiding_mode(h)) {
        qd_hide_between_objects(h);
        // The shadows may go only after all objects have been compared, since one object's shadow
        // serves many pictures. The next regeneration makes them again.
        qd_free_shadows(h);
    }
    qd_extents_update(h);
    qd_centre_update(h);
    qd_scroll_update(h);
    if (!rotating)
        qd_selset_resolve(h);
    h->pictureValid = 1;
}

void qd_move_all_objects(qd_handle_type* h, double dx, double dy, double dz)
{
    gm_cs shift;
    gm_cs_identity(&shift);
    const gm_point by{dx, dy, dz};
    // A system with unturned axes and its origin at the shift: reading a point as local to it and
    // converting back adds the shift, so (1, 2, 0) moved by dx = 5 becomes (6, 2, 0).
    gm_cs_set_origo(&shift, &by);
    for (int list = 0; list < 2; ++list) {
        auto* objects = static_cast<qd_object*>(h->objectLists[list].items);
        for (int i = 0; i < h->objectLists[list].count; ++i) {
            gm_model_release(&objects[i].picture);
            gm_model_release(&objects[i].shadow);
            gm_model_trans_from_cs(&objects[i].model, &shift);
        }
    }
    // Marks the pictures stale for the time between changing the models and the end of the
    // regeneration, which sets the flag again.
    h->pictureValid = 0;
    qd_regen_full(h);
}

int qd_move_pic(qd_handle_type* h, double dx, double dy, double dz)
{
    if (!qd_check_handle(h))
        return -1;
    qd_move_all_objects(h, dx, dy, dz);
    qd_invalidate(h);
    return 0;
}

int qd_move_pic_to_origo_ex(qd_handle_type* h, gm_point* moved)
{
    // Cleared before the handle is checked, so the caller reads a defined vector after a failure
    // too.
    if (moved)
        *moved = {0, 0, 0};
    if (!qd_check_handle(h))
        return -1;
    // The centre must belong to the present models, so stale pictures are made again first. A
    // centre of (30, 10, 0) then gives a move of (-30, -10, 0).
    qd_regen_pictures(h);
    const gm_point by{-h->pictureCentre.x, -h->pictureCentre.y, -h->pictureCentre.z};
    qd_move_all_objects(h, by.x, by.y, by.z);
    qd_invalidate(h);
    if (moved)
        *moved = by;
    return 0;
}

int qd_move_pic_to_origo(qd_handle_type* h)
{
    return qd_move_pic_to_origo_ex(h, nullptr);
}
