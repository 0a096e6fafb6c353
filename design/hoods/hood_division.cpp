// Division of a hood group into modules, and the collars and CJ unit of
// each module.
#include "hoods/hood_group.h"

#include <cmath>
#include <cstring>

#include "formula/qfncparams.h"
#include "hoods/hood_texts.h"
#include "hoods/qpho.h"

namespace hood_division_detail {

// Velocity in a 315 mm collar per m3/s: its area in m2.
constexpr double kCollarArea315 = 0.07793113276311173;

// An empty code and "N" in either case both mean no light.
bool lightOn(const hood_grouptype* group)
{
    return group->lf[0] != '\0' && _stricmp(group->lf, "N") != 0;
}

// The module length of the division: S, R or the one length.
double divisionLength(int j, int n, double s, double r)
{
    // An undivided group has its whole length in r.
    if (n == 1) {
        return r;
    }
    if (n == 2) {
        return j == 0 ? s : r;
    }
    // The R module sits at index n / 2: three modules give S R S, four give S S R S.
    return j == n / 2 ? r : s;
}

// The CJ unit for module j of the side.
int16_t cjFlag(const hood_grouptype* group, const hood_moduletype* side, int j)
{
    // An empty code and "5" mean that no module gets a CJ unit.
    if (group->cj[0] == '\0' || _stricmp(group->cj, "5") == 0) {
        return 0;
    }
    const int n = group->nmodules;
    // Twice the width of one side plus the length. Two sides with a width of 2400 and a length of
    // 3000 give 1200 * 2 + 3000 = 5400, which stays within 6000 and so means one unit per side.
    const int16_t extent = static_cast<int16_t>(group->width / hood_group_sides(group) * 2 + group->length);
    if (extent <= 6000) {
        if (n == 2) {
            // The longer of two modules takes the unit, and the second one when they are equal.
            // Both lengths must therefore be set before this is called.
            const int longer = side[0].length > side[1].length ? 0 : 1;
            return j == longer;
        }
        return j == n / 2;
    }
    // Above 6000 the first and the last module have a unit each; a single module is both and has
    // one.
    return j == 0 || j == n - 1;
}

} // namespace hood_division_detail

// Looks up the permitted collar counts for a module of this length, exhaust in ec and supply in
// sc. JOZ is looked up by the fixed value S = 1, other families by the end text of the module.
void hood_module_collar_ranges(const qpcptype* product, const hood_familytype* family, const hood_grouptype* group,
                               int j, int side, int16_t length, calc_rangetype* ec, calc_rangetype* sc)
{
    qfnc_paramstype params;
    qfncparams_init(&params);
    if (std::strcmp(group->family, "JOZ") == 0) {
        qfncparams_add_smbv(&params, "S", "1");
    } else {
        qfncparams_add_smbv(&params, "WE",
                            hood_module_end_text(group->ends, family->reversed, j, group->nmodules, side).c_str());
    }
    // The length is a parameter of its own, so the ranges can be asked for a length the module
    // does not have yet.
    qfncparams_add_nmbv(&params, "L", length);
    *ec = calc_rangetype{};
    *sc = calc_rangetype{};
    calc_value_list_range(product, "EC", 1, &params, ec);
    calc_value_list_range(product, "SC", 1, &params, sc);
    qfncparams_release(&params);
}

// Sets the number of exhaust and supply collars and the CJ flag of a module. It reads the module's
// length and exhaust airflow, and through cjFlag the lengths of the other modules on the side.
void hood_module_collar_counts(const qpcptype* product, const hood_familytype* family, const hood_grouptype* group,
                               int j, int side, hood_moduletype* module)
{
    calc_rangetype ec{}, sc{};
    hood_module_collar_ranges(product, family, group, j, side, module->length, &ec, &sc);

    // Families without collar rule 1 or 2 stay at one exhaust collar.
    int16_t count = 1;
    if (family->collar_rule == 1) {
        count = module->length <= 1500.1 ? 1 : 2;
        // Adds collars while the velocity in a 315 collar is above 5. At length 1500 an exhaust of
        // 500 gives 6.4 with one collar and 3.2 with two, so two are used.
        while (module->exhaust / count / 1000.0 / hood_division_detail::kCollarArea315 > 5.0) {
            if (count == 3) {
                // When three collars are still too fast the count goes back to 2: an exhaust of
                // 1200 gives 5.13 with three.
                count = 2;
                break;
            }
            ++count;
        }
    } else if (family->collar_rule == 2) {
        count = module->length >= 2000 ? 2 : 1;
    }
    // The product's range has the last word over the rule; an upper limit of 0 leaves the module
    // without exhaust collars.
    if (count > ec.to) {
        count = ec.to;
    }
    module->nexhaust = static_cast<int16_t>(count < HOOD_MAX_COLLARS ? count : int16_t{HOOD_MAX_COLLARS});

    // An upper limit of 0 or 1 is taken as it is; the length decides only when the product permits
    // more.
    int16_t supply = sc.to;
    if (supply > 1) {
        if (family->collar_rule == 1) {
            supply = module->length > 1500 ? 2 : 1;
        } else if (family->collar_rule == 2) {
            supply = module->length >= 2000 ? 2 : 1;
        } else {
            supply = 1;
        }
        if (supply > sc.to) {
            supply = sc.to;
        }
    }
    module->nsupply = static_cast<int16_t>(supply < HOOD_MAX_COLLARS ? supply : int16_t{HOOD_MAX_COLLARS});
    module->cj = hood_division_detail::cjFlag(group, hood_group_side(group, side), j);
}

// Places the exhaust collars along the effective length, with a fixed margin at both ends or,
// where that is too tight, evenly spread. It needs nexhaust from hood_module_collar_counts.
void hood_module_exhaust_positions(const hood_familytype* family, const hood_grouptype* group, int j,
                                   hood_moduletype* module)
{
    const int e = hood_module_effective_length(group, family, module, j, group->nmodules);
    const int c = module->nexhaust;
    // The record is packed: positions are worked out in a local array.
    int16_t p[HOOD_MAX_COLLARS] = {};
    std::memset(module->exhaust_pos, 0, sizeof module->exhaust_pos);
    const bool wide_margin = std::strcmp(group->family, "JOZ") == 0 || std::strcmp(group->family, "WEM") == 0 ||
                             std::strcmp(group->family, "NEZ") == 0;
    const int m = e >= 1500 ? (wide_margin ? 500 : 450) : 325;
    switch (c) {
    case 1:
        p[0] = static_cast<int16_t>(e / 2);
        std::memcpy(module->exhaust_pos, p, sizeof p);
        return;
    case 2:
    case 4:
        // With four collars just the first two places are filled here. The last two stay 0, their
        // gap of 0 is below any positive diameter, and the even spread below places all four.
        p[0] = static_cast<int16_t>(m);
        p[1] = static_cast<int16_t>(e - m);
        break;
    case 3:
        p[0] = static_cast<int16_t>(m);
        p[1] = static_cast<int16_t>(e / 2);
        p[2] = static_cast<int16_t>(e - m);
        break;
    default:
        // Other counts, 0 among them, keep the cleared positions.
        return;
    }
    const int d = group->exhaust_diameter;
    // Collars closer than one diameter would overlap. Two of 315 on a length of 900 would be at
    // 325 and 575, a gap of 250, so they move to 300 and 600.
    if (p[1] - p[0] < d || p[c - 1] - p[c - 2] < d) {
        const int g = e / (c + 1);
        for (int i = 0; i < c; ++i) {
            p[i] = static_cast<int16_t>(g * (i + 1));
        }
    }
    std::memcpy(module->exhaust_pos, p, sizeof p);
}

// Places the supply collars and the CJ unit so that they keep clear of one another: either the
// unit is in the middle with collars around it, or it is near one end and the collars start from
// the other. Needs nsupply and cj from hood_module_collar_counts.
void hood_module_supply_positions(const hood_familytype* family, const hood_grouptype* group, int j, int side,
                                  hood_moduletype* module)
{
    const int n = group->nmodules;
    const int e = hood_module_effective_length(group, family, module, j, n);
    const int w = module->width;
    const int ns = module->nsupply;
    const bool cj = module->cj != 0;
    const bool light = hood_division_detail::lightOn(group);
    const bool narrowLight = light && w <= 1199;
    const bool secondOfTwo = n == 2 && j == 1;
    const bool front = side == 0;
    std::memset(module->supply_pos, 0, sizeof module->supply_pos);
    std::memset(module->cj_pos, 0, sizeof module->cj_pos);
    if (ns == 0 && !cj) {
        return;
    }
    if (cj) {
        int pos;
        if (std::strcmp(group->family, "WOQ") == 0) {
            pos = e / 2;
        } else if (!narrowLight) {
            // The unit sits in the middle when there is no supply collar or the module is long
            // enough, else 325 from one end. Front and back use opposite ends.
            pos = ns == 0 || e > 1499 ? e / 2 : (front ? e - 325 : 325);
        } else if (secondOfTwo) {
            // With a light in a narrow module the second of two modules swaps the ends.
            pos = front ? 325 : e - 325;
        } else {
            pos = front ? e - 325 : 325;
        }
        module->cj_pos[0] = static_cast<int16_t>(pos);
    }
    const int d = e > 1649 ? 450 : 325;
    int p[HOOD_MAX_COLLARS] = {};
    if (ns == 1) {
        if (!cj) {
            p[0] = e / 2;
        } else if (narrowLight && secondOfTwo) {
            p[0] = front ? e - d : d;
        } else {
            // A single collar goes to the end away from the unit: on the front of a 1400 module
            // the collar is at 325 and the unit at 1075.
            p[0] = front ? d : e - d;
        }
        module->supply_pos[0] = static_cast<int16_t>(p[0]);
        return;
    }
    if (ns == 0) {
        return;
    }
    p[0] = d;
    if (ns == 2) {
        p[1] = e / 2;
    } else {
        // Steps from the first collar that leave the far end free for the unit: length 2000 with
        // three collars gives a step of 1225 / 3 = 408 and positions 450, 858 and 1266.
        const int t = (e - d - 325) / ns;
        for (int i = 1; i < ns; ++i) {
            p[i] = d + i * t;
        }
    }
    bool mirror = false;
    // True without a unit, or with one in a module over 1499 that is not narrow with a light. The
    // places set above are then replaced by a spread over the whole length.
    if ((!narrowLight || !cj) && (!cj || e > 1499)) {
        if (ns == 4) {
            const int f[4] = {1, 2, 3, 4}, g[4] = {1, 2, 4, 5};
            for (int i = 0; i < 4; ++i) {
                // With a unit the middle sixth is left out: length 3000 gives 500, 1000, 2000 and
                // 2500 around the unit at 1500. Without it the collars are at 600, 1200, 1800 and
                // 2400.
                p[i] = cj ? e / 6 * g[i] : e / 5 * f[i];
            }
        } else if (ns == 3) {
            if (cj) {
                p[0] = e / 6;
                p[1] = 2 * (e / 6);
                p[2] = 3 * (e / 4);
            } else {
                p[0] = e / 4;
                p[1] = 2 * (e / 4);
                p[2] = 3 * (e / 4);
            }
        } else {
            p[0] = d;
            p[1] = e - d;
        }
    } else if (narrowLight && cj && secondOfTwo) {
        // The mirroring follows the end chosen for the unit above; changing one without the other
        // would bring collars and unit together.
        mirror = front;
    } else {
        mirror = !front;
    }
    for (int i = 0; i < ns; ++i) {
        // Mirroring also reverses the order, so positions keep rising: 325 and 700 on a length of
        // 1400 become 700 and 1075.
        module->supply_pos[i] = static_cast<int16_t>(mirror ? e - p[ns - 1 - i] : p[i]);
    }
}

// Splits the effective length into modules no longer than the family's maximum where possible, S
// in steps of 500 and R for the rest, then fills in each module. Existing module data is
// overwritten.
void hood_group_divide(const qpcptype* product, const hood_familytype* family, hood_grouptype* group)
{
    const double lmin = family->module_length.from;
    const double lmax = family->module_length.to;
    const double e = hood_group_effective_length(group, family);
    int n = 1;
    double s = e, r = e;
    if (e > lmax) {
        // The - 1 keeps an exact multiple from gaining a module: 6000 with a maximum of 3000 gives
        // 2, not 3.
        n = static_cast<int>(std::floor((e - 1) / lmax)) + 1;
        s = std::floor(e / n / 500 + 0.5) * 500;
        r = e - (n - 1) * s;
        if (s + 500 < lmax + 0.1) {
            const double s2 = s + 500;
            const double r2 = e - (n - 1) * s2;
            // The next larger S is taken when R is too long, or when it brings R and S closer
            // together. 8900 with a maximum of 2500 starts as S 2000 and R 2900, and becomes S
            // 2500 and R 1400.
            if (r > lmax || (r2 > lmin - 0.1 && std::fabs(r2 - s2) < std::fabs(r - s))) {
                s = s2;
                r = r2;
            }
        }
    }
    if (n > HOOD_MAX_MODULES) {
        n = HOOD_MAX_MODULES;
    }
    group->nmodules = static_cast<int16_t>(n);
    const int sides = hood_group_sides(group);
    const bool left = hoodgrp_has_left_end(group->ends, family->reversed);
    const bool right = hoodgrp_has_right_end(group->ends, family->reversed);
    const bool allowance = family->ends.count > 0 && !family->no_end_allowance;
    for (int side = 0; side < sides; ++side) {
        hood_moduletype* modules = hood_group_side(group, side);
        for (int j = 0; j < n; ++j) {
            hood_moduletype* m = &modules[j];
            std::memset(m, 0, sizeof *m);
            int length = static_cast<int16_t>(hood_division_detail::divisionLength(j, n, s, r));
            if (allowance) {
                // A closed end adds 50 to the module that carries it; a single module with both
                // ends gets 100.
                length += (j == 0 && left ? 50 : 0) + (j == n - 1 && right ? 50 : 0);
            }
            m->length = static_cast<int16_t>(length);
            m->width = static_cast<int16_t>(group->width / sides);
            m->height = hood_group_get_height(group->height_code);
            // The airflows are shared out by length over both sides: 2500 in a two-sided group of
            // length 5000 gets a quarter.
            const float f = static_cast<float>(m->length) / static_cast<float>(group->length * sides);
            m->exhaust = f * group->exhaust;
            m->supply = f * group->supply;
            m->capture = family->capture ? qpho_get_hood_qv_capture(m->length, m->width, j == 0 && left,
                                                                    j == n - 1 && right)
                                         : 0.0f;
        }
    }
    // A second pass, because the choice of the CJ module compares lengths that the first pass must
    // have set for the whole side.
    for (int side = 0; side < sides; ++side) {
        hood_moduletype* modules = hood_group_side(group, side);
        for (int j = 0; j < n; ++j) {
            hood_moduletype* m = &modules[j];
            // The counts come first, since both position steps read the collar numbers and the CJ
            // flag they set.
            hood_module_collar_counts(product, family, group, j, side, m);
            hood_module_exhaust_positions(family, group, j, m);
            hood_module_supply_positions(family, group, j, side, m);
            hood_module_code(group, family, j, side, m);
            if (family->blind) {
                // A negative result leaves nb at the 0 from the clearing above.
                const int16_t nb = hood_module_blind_filters(family, group->ends, j, n, side, group, m);
                if (nb >= 0) {
                    m->nb = nb;
                }
            }
            if (family->cd.count > 0) {
                const bool first = n > 1 && j == 0;
                // Three modules get 1, 2, 2 on the front and 2, 1, 1 on the back; a single module
                // counts as not first.
                m->drain = static_cast<int16_t>(first ? (side == 0 ? 1 : 2) : (side == 0 ? 2 : 1));
            }
        }
    }
}
