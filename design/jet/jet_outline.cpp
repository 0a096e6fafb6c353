// The outline of a jet: the outline context of one direction, the half width
// at a path point (the plume's own width for the plume kind) and the outline
// point beside the centre line.
#include "jet/jet_model.h"

#include <cmath>
#include <cstring>

#include "entry/dsg_state.h"

namespace jet_outline_detail {

// Plume width at path length s below an outlet at height h.
double joPlumeWidth(double h, double s)
{
    if (s < 1e-6)
        return 0.0;
    const double band = static_cast<double>(0.2f); // the model's single-precision 0.2
    // Without a level the reference height is 0, the floor. With one it lies 1 cm under the level
    // height.
    const double lvl = dsg_st.locroom.level_flag ? dsg_st.locroom.level_height - 0.01 : 0.0;
    double extra = 0.0;
    // Just below the level the plume is widened by up to beam_w / 2000, fading to nothing 0.2 m
    // further down. With lvl 0.99, beam_w 400 and a point at height 0.89, half the band is left
    // and extra is 0.1.
    if (lvl > 0.01 && h - lvl <= s && lvl - band < h - s)
        extra = ((h - s) - (lvl - band)) / band * (dsg_st.beam_w / 2000.0);
    // From 5 cm below the level the path length counts from the level again, so the plume grows
    // anew there.
    if (s >= h - lvl + 0.05)
        s -= h - lvl;
    double w;
    // The width grows linearly from 0 at s = 0.3 to (0.22 h + 0.1) / 2 at s = h. The test on h
    // avoids a division by zero.
    if (s >= 0.3)
        w = h - 0.3 != 0.0 ? ((h * 0.22 + 0.1) * 0.5 / (h - 0.3)) * (s - 0.3) : 0.0;
    else
        w = (0.05 / 0.3) * (0.3 - s);
    return w - 0.05 + extra;
}

} // namespace jet_outline_detail

extern "C" {

// The context holds copies of the space and outlet, so later changes to them do not reach it. A
// null one leaves its part zeroed.
void jet_context_init(jet_contexttype* cx, const jet_spacetype* sp, const jet_outlettype* o,
                      int16_t direction, double level_v, int jet)
{
    if (!cx)
        return;
    std::memset(cx, 0, sizeof *cx);
    if (sp)
        cx->space = *sp;
    if (o)
        cx->outlet = *o;
    cx->direction = direction;
    cx->level_v = level_v;
    // An invalid jet number must stop here, because the cases below index the outlet's arrays with
    // it.
    if (!o || jet < 0 || jet >= JET_MAX_JETS)
        return;
    switch (o->kind) {
    case 1:
        cx->outline_kind = 1;
        // Full size in millimetres to half size in metres: 600 gives 0.3.
        cx->half_w = o->sizes_mm[0] / 2000.0;
        cx->half_h = o->sizes_mm[1] / 2000.0;
        break;
    case 2: case 3: case 9:
        cx->outline_kind = 3;
        cx->half_w = o->d[jet] / 2.0;
        break;
    case 4: case 5: case 6:
        cx->outline_kind = o->kind;
        cx->half_w = o->l[jet] / 2.0;
        break;
    case 7:
        cx->outline_kind = 7;
        cx->half_w = o->l[jet] / 2.0;
        cx->half_h = o->b[jet] / 2.0;
        break;
    default:
        break;
    }
}

double jet_halfwidth_at(const jet_contexttype* cx, const jet_pointtype* p)
{
    if (!cx || !p)
        return 0.0;
    double hw;
    if (cx->outline_kind == 7) {
        hw = jet_outline_detail::joPlumeWidth(cx->outlet.install_h, p->s);
    } else {
        // Guards the division and the logarithm below.
        if (p->v < 1e-5 || !(cx->level_v > 0.0))
            return 0.0;
        // Where the centre line is no faster than the level velocity, r is 1, its logarithm 0 and
        // the outline closes. For a level of 0.2 and v = 0.4, r is 0.5 and the root about 1.18.
        const double r = std::fmin(cx->level_v / p->v, 1.0);
        double f = 1.0;
        if ((cx->outline_kind == 5 || cx->outline_kind == 6) && p->s < 1.0) {
            f = p->s * p->s;
            if (f == 0.0)
                f = 0.01;
        }
        hw = std::sqrt(-2.0 * std::log(r)) * f * jet_outline_coeff(cx->outline_kind, p->c) * p->s;
    }
    // widen is a relative addition: 0.1 makes the jet a tenth wider.
    return hw * (1.0 + p->widen);
}

// Needs p->thick set beforehand. Any direction other than 0, 90, 180 and 270 returns -1 and leaves
// p->side as it was.
int jet_outline_point(const jet_contexttype* cx, const jet_pointtype* prev, jet_pointtype* p,
                      const jet_pointtype* next)
{
    (void)prev; // the neighbours play no part in the four directions kept
    (void)next;
    if (!cx || !p)
        return -1;
    const double t = p->thick;
    const double hw = cx->half_w;
    const double hh = cx->half_h;
    switch (cx->direction) {
    case 0:
        p->side[0] = p->x; p->side[1] = hw + t; p->side[2] = p->z;
        return 0;
    case 180:
        p->side[0] = p->x; p->side[1] = -(hw + t); p->side[2] = p->z;
        return 0;
    case 90:
        // The vertical outline is held within the room's reach and height.
        p->side[0] = std::fmin(p->x, cx->space.reach); p->side[1] = 0.0;
        p->side[2] = std::fmin(p->z + hh + t, cx->space.height);
        return 0;
    case 270:
        p->side[0] = std::fmin(p->x, cx->space.reach); p->side[1] = 0.0;
        p->side[2] = std::fmin(p->z - hh - t, cx->space.height);
        return 0;
    default:
        return -1;
    }
}

} // extern "C"
