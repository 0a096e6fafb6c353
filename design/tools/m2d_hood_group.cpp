// The hood group picture: per family a model for the top, front and side
// views, one hood at a time with its parameters, placed along the group.
#include "tools/m2d_pictures.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

#include "geometry/kernel/gm_cs.h"
#include "geometry/kernel/gm_model_trans.h"
#include "geometry/pictures/gm_edgepic_ops.h"
#include "hoods/hood_group.h"
#include "hoods/hood_texts.h"
#include "jets/jet_holders.h"
#include "language/qlg_texts.h"
#include "model/elements/qm_tagtext.h"

namespace m2d_hood_group_detail {

// Longest item, key and value taken from a code text, in characters, and the number of positions
// in a packed list.
enum { kItemMax = 80, kKeyMax = 8, kValueMax = 8, kListMax = HOOD_MAX_COLLARS };

// What m2d_hood_group_gm_model works out once and the view functions share. The group is borrowed,
// and count is already clamped to the module arrays.
struct Views {
    const hood_grouptype* group;
    char family[HOOD_FAMILY_SIZE];
    int reversed;
    int rows;
    int count;
    double depth;
    // Distance in y from the plan to the front and side views: 1.5 times the depth with two rows,
    // else twice. A depth of 2000 gives 3000 or 4000.
    double w;
    int active, activeRow, flags;
};

// Every key=value item of the text as a text parameter.
void setTextItems(qm_handle h, const char* text)
{
    // For "L=1200|X|=5" only L is set: X has no equals sign and the last item has no key. An empty
    // text makes one pass that sets nothing.
    const std::string all = text;
    size_t start = 0;
    while (start <= all.size()) {
        size_t end = all.find('|', start);
        if (end == std::string::npos)
            end = all.size();
        const std::string item = all.substr(start, std::min<size_t>(end - start, kItemMax));
        const size_t eq = item.find('=');
        if (eq != std::string::npos && eq > 0) {
            const std::string key = item.substr(0, std::min<size_t>(eq, kKeyMax));
            const std::string value = item.substr(eq + 1, kValueMax);
            qm_set_param_valuesz(h, key.c_str(), value.c_str());
        }
        // At the last item end is the text's size, so start passes it and the loop ends.
        start = end + 1;
    }
}

// "E1", "E2", ... from a packed list of positions.
void setList(qm_handle h, const char* prefix, const void* packed, int16_t count)
{
    int16_t values[kListMax];
    // The copy avoids reading int16_t through a packed, possibly unaligned address. It takes the
    // full kListMax values whatever the count, so the source must be that long.
    std::memcpy(values, packed, sizeof values);
    const int n = std::clamp<int>(count, 0, kListMax);
    for (int k = 0; k < n; ++k) {
        char name[16];
        std::snprintf(name, sizeof name, "%s%d", prefix, k + 1);
        qm_set_param_value(h, name, values[k]);
    }
}

// The picture of hood i of row r from an open model.
void hoodModel(qm_handle h, const Views& v, int i, int r, gm_model* out)
{
    const hood_grouptype* g = v.group;
    const hood_moduletype& m = hood_group_side(g, r)[i];
    // One open model serves many hoods in turn. Without this reset, a collar position set for a
    // hood with three collars would remain for the next hood with two.
    qm_set_params_default(h);
    char text[HOOD_CODETEXT_SIZE] = {};
    hood_group_code_text(g, &m, g->ends, v.reversed, i, v.count, r, text, sizeof text);
    // The code text goes in before the lists and the H parameters, so a key present in both ends
    // with the value set below.
    setTextItems(h, text);
    setList(h, "E", m.exhaust_pos, m.nexhaust);
    setList(h, "S", m.supply_pos, m.nsupply);
    setList(h, "CJ", m.cj_pos, m.cj);
    // HNB counts hoods from 1, while HSD passes the row from 0.
    qm_set_param_value(h, "HNB", i + 1);
    qm_set_param_value(h, "HNT", v.count);
    qm_set_param_value(h, "HGL", g->length);
    qm_set_param_value(h, "HSD", r);
    qm_set_param_value(h, "HSN", v.rows);
    qm_set_param_value(h, "HCD", m.drain);
    qm_update(h);
    // Stays empty for every hood but the active one, and the tag is written either way.
    wchar_t active[64] = L"";
    if (i == v.active && r == v.activeRow)
        qlg_copy_wsz_def(active, 21160, 64, "ACTIVE");
    qm_tagtext_update(h, "ACT", active);
    if (v.flags & M2D_HOOD_NUMBERS) {
        wchar_t number[32];
        // The third hood of the back row is "2.3." in a group of two rows; in a single row the
        // third hood is "3.".
        if (v.rows == 2)
            std::swprintf(number, 32, L"%d.%d.", r + 1, i + 1);
        else
            std::swprintf(number, 32, L"%d.", i + 1);
        qm_tagtext_update(h, "HNB", number);
    }
    qm_create_pic(h, out);
}

// Moves the picture itself before appending it, so the caller's picture is changed too.
void append(gm_model* target, gm_model* picture, const gm_point& at)
{
    gm_model_move(picture, at.x, at.y, at.z);
    gm_model_append_model(target, picture);
}

void topViews(gm_model* out, qm_handle top, const Views& v, int i, const gm_point& p)
{
    for (int r = 0; r < v.rows; ++r) {
        DsgHeldModel picture;
        hoodModel(top, v, i, r, &picture.value);
        if (r == 1) {
            // The back row is turned half round and set against the far edge.
            const gm_point origin = {0, 0, 0}, y = {0, -1, 0}, z = {0, 0, 1};
            // With y reversed and z kept, the x axis left to the kernel must point backwards as
            // well, which makes this a half turn about the origin and not a mirroring.
            gm_cs cs;
            gm_cs_init(&cs, &origin, nullptr, &y, &z);
            gm_model_trans_from_cs(&picture.value, &cs);
            // The turn leaves the hood at negative x and y, and this move brings it back. With a
            // length of 1500 and a depth of 2400, the corner at (0, 0) ends at (1500, 2400) and
            // the one at (1500, 0) at (0, 2400).
            gm_model_move(&picture.value, v.group->back[i].length, v.depth, 0);
        }
        append(out, &picture.value, p);
    }
}

// Draws row 0 only, at the same x as the hood in the plan and w further in y.
void frontView(gm_model* out, qm_handle front, const Views& v, int i, const gm_point& p)
{
    DsgHeldModel picture;
    hoodModel(front, v, i, 0, &picture.value);
    append(out, &picture.value, {p.x, p.y + v.w, p.z});
}

// An empty option or the text "5" counts as having no CJ units.
bool hasCjUnits(const hood_grouptype* g)
{
    char code[HOOD_OPTION_SIZE] = {};
    std::snprintf(code, sizeof code, "%.*s", HOOD_OPTION_SIZE - 1, g->cj);
    return code[0] && _stricmp(code, "5") != 0;
}

// The hood of the side view: the first with a CJ unit when the group has
// them, else the first.
int sideHood(const Views& v)
{
    // Only the front row is searched. The fallback index 0 needs at least one hood, which
    // m2d_hood_group_gm_model ensures by returning early on a count of zero.
    if (hasCjUnits(v.group))
        for (int i = 0; i < v.count; ++i)
            if (v.group->front[i].cj != 0)
                return i;
    return 0;
}

void sideViews(gm_model* out, qm_handle side, const Views& v)
{
    gm_point lo = {0, 0, 0}, hi = {0, 0, 0};
    // The box covers what has been appended so far, so the side view must come after the plan and
    // front views to clear them. If they reach x = 4500, it starts at 4800.
    gm_edgepic_get_bounding_box(out, &lo, &hi);
    const gm_point at = {hi.x + 300.0, v.w, 0.0};
    const int k = sideHood(v);
    for (int r = 0; r < v.rows; ++r) {
        DsgHeldModel picture;
        hoodModel(side, v, k, r, &picture.value);
        if (r == 1) {
            const gm_point origin = {0, 0, 0}, normal = {1, 0, 0};
            // Mirrors the back row in the plane x = 0 so that the two rows face opposite ways.
            // With a depth of 2400, a point at x = 200 ends at 1400 for the front row and at 1000
            // for the back row, before the shift to the view's place.
            gm_model_mirror(&picture.value, &origin, &normal);
        }
        if (v.rows == 2)
            gm_model_move(&picture.value, v.depth / 2.0, 0, 0);
        append(out, &picture.value, at);
    }
}

// Gives null both for a refused name and for a model that cannot be had; the caller then leaves
// that view out and still draws the others.
qm_handle openView(const char* family, const char* view)
{
    char name[M2D_NAME_SIZE];
    return m2d_hood_model_name(family, view, name, sizeof name) == 0 ? m2d_open_model(name) : nullptr;
}

} // namespace m2d_hood_group_detail

void WINAPI m2d_hood_group_gm_model(gm_model* model, const hood_grouptype* group, int active, int row, int flags)
{
    using namespace m2d_hood_group_detail;
    if (!model || !group)
        return;
    Views v{};
    v.group = group;
    std::snprintf(v.family, sizeof v.family, "%.*s", HOOD_FAMILY_SIZE - 1, group->family);
    v.reversed = hoodgrp_ends_reversed(v.family);
    v.rows = hood_group_sides(group);
    v.count = std::clamp<int>(group->nmodules, 0, HOOD_MAX_MODULES);
    v.depth = group->width;
    v.w = v.depth * (v.rows == 2 ? 1.5 : 2.0);
    v.active = active;
    v.activeRow = row;
    v.flags = flags;
    // Leaves the target untouched and opens no model for an empty group.
    if (v.count == 0)
        return;
    M2dModel top(openView(v.family, "top"));
    // A null handle stands for a view not asked for as well as for one not available, so the loop
    // below tests only the handle.
    M2dModel front((flags & M2D_HOOD_FRONT) ? openView(v.family, "front") : nullptr);
    M2dModel side((flags & M2D_HOOD_SIDE) ? openView(v.family, "side") : nullptr);
    gm_point p = {0, 0, 0};
    for (int i = 0; i < v.count; ++i) {
        if ((flags & M2D_HOOD_TOP) && top.h)
            topViews(model, top.h, v, i, p);
        if (front.h)
            frontView(model, front.h, v, i, p);
        // Both rows advance by the front hood's length, so back hood i starts at the same x as
        // front hood i.
        p.x += group->front[i].length;
    }
    if (side.h)
        sideViews(model, side.h, v);
    // Texts are corrected once all views are in place, because the half turn and the mirroring
    // above change their directions. The snap points follow, so that their box takes in every
    // view.
    m2d_model_fix_texts(model);
    m2d_model_set_box_snap_points(model);
}

void WINAPI m2d_hood_group_model(qd_handle_type* qd, const hood_grouptype* group, int active, int row, int flags)
{
    if (!qd || !group)
        return;
    char family[HOOD_FAMILY_SIZE] = {};
    std::snprintf(family, sizeof family, "%.*s", HOOD_FAMILY_SIZE - 1, group->family);
    char name[M2D_NAME_SIZE];
    // Pens and font come from the top model whatever views the flags select. The group length sets
    // the font height: 6000 gives 60 + 50 = 110.
    if (m2d_hood_model_name(family, "top", name, sizeof name) == 0)
        m2d_init_tools(qd, name, group->length, 0);
    DsgHeldModel picture;
    m2d_hood_group_gm_model(&picture.value, group, active, row, flags);
    m2d_qd_show_model(qd, &picture.value);
}
