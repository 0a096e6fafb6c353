// The phase steppers of a jet path and the integration loop.
#include "jet/jet_path.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "entry/dsg_state.h"

namespace jet_path_detail {

double jpRad(double deg) { return deg * JET_PI / 180.0; }
double jpDeg(double rad) { return rad * 180.0 / JET_PI; }

// For these kinds the outlet dimension is b instead of d, see jpEnterWall.
bool jpSlot(int kind) { return kind == 5 || kind == 6; }

// Centre-line velocity of the kind at the current s for an initial velocity u0.
double jpDecay(const jet_outlettype* o, int jet, double u0, double m, double s)
{
    return jet_decay_velocity(o, jet, u0, m, s);
}

double jpKc(const jet_outlettype* o, double x, double h, double m, double ks)
{
    return jet_kc(o, x, h, m, ks, dsg_st.kconf);
}

// The direction cosine of a velocity component; a stopped jet moves nowhere.
double jpShare(double comp, double v) { return v != 0.0 ? comp / v : 0.0; }

// Rounding remnants become exact zeros so that the sign tests, and the next step reading them from
// prev, do not act on noise. The steppers call it after v and the angle are computed.
void jpTidy(jet_statetype* st)
{
    if (std::fabs(st->vx) < 1e-6)
        st->vx = 0.0;
    if (std::fabs(st->vz) < 1e-6)
        st->vz = 0.0;
    if (std::fabs(st->gr) < 1e-6)
        st->gr = 0.0;
}

// Once set, the flag stays for the rest of the path, because cur is carried from step to step and
// only jet_phase_init clears it.
void jpZoneCheck(const jet_spacetype* sp, jet_statetype* cur)
{
    if (!cur->in_zone && cur->z <= sp->occupied_height)
        cur->in_zone = 1;
}

bool jpNejClass() { return std::strncmp(dsg_st.tdclass, "NEJ", 3) == 0; }

// Entering the wall phase: the wall-turn factor and the speed limit along the wall.
void jpEnterWall(const jet_spacetype* sp, const jet_outlettype* o, jet_statetype* cur, int jet, double a_w)
{
    const double dd = jpSlot(o->kind) ? o->b[jet] : o->d[jet];
    cur->kb = jet_kb(sp->opposite, o->kind, dsg_st.opcase != 0, a_w, dd, cur->s);
    // The limit is fixed at entry from the arrival speed. jet_phase_wall caps each later speed
    // with it, so kb has to be computed first.
    cur->vz_max = cur->v * cur->kb;
    cur->wall_mode = 1;
    cur->next_phase = JET_PHASE_WALL;
}

// The steppers cut x off at reach, so a small tolerance is enough to recognise the wall.
bool jpAtWall(const jet_spacetype* sp, double x) { return x >= sp->reach - 1e-6; }

// The angle a step's velocity points to, or the previous one where it means nothing.
double jpStepAngle(const jet_statetype* prev, const jet_statetype* cur)
{
    // The arc tangent needs a horizontal component. With a temperature difference under 0.1 and
    // upward buoyancy the earlier angle is kept too.
    if (std::fabs(cur->vx) >= 1e-6 && (std::fabs(cur->dt) >= 0.1 || cur->gr <= 1e-6))
        return jpDeg(std::atan(cur->vz / cur->vx));
    return prev->angle;
}

} // namespace jet_path_detail

extern "C" {

// Sets the state at the outlet, before any step is made. It relies on the checks in
// jet_path_compute for a valid jet number and a usable airflow and area.
void jet_phase_init(const jet_spacetype* sp, const jet_outlettype* o, jet_statetype* prev, jet_statetype* cur, int jet)
{
    (void)prev;
    const double h = sp->height;
    const double blow = o->blow_angle;
    cur->x = 0.0;
    cur->z = cur->z0 = o->start[jet][2];
    cur->q = o->qv0[jet];
    cur->dq = 0.0;
    cur->u0 = o->kind == 7 ? plume_velocity(o->plume_power, 0.0) : (o->area[jet] > 0.0 ? cur->q / o->area[jet] : 0.0);
    cur->s = 0.0;
    // An upward or level jet whose outlet is nearer to the ceiling than its own diameter starts at
    // 45 degrees. With height 2.7, install_h 2.6 and d 0.2 the gap of 0.1 is below 0.2. Only the
    // angle changes; vx and vz below still follow the blow angle.
    cur->angle = h - o->install_h < o->d[jet] && blow >= 0.0 ? 45.0 : blow;
    // Must come before the core length, which is computed from cur->m.
    jet_coeffs_at(cur, sp, o, jet);
    cur->s0 = jet_core_length(o, jet, cur->m);
    cur->t = o->supply_temp;
    // Positive when the jet is colder than the room: 18 degrees into 26 gives 8. All buoyancy and
    // wall decisions below use this sign.
    cur->dt = sp->room_temp - o->supply_temp;
    cur->v = cur->u0;
    cur->vx = std::cos(jet_path_detail::jpRad(blow)) * cur->u0;
    cur->vz = std::sin(jet_path_detail::jpRad(blow)) * cur->u0;
    cur->gr = cur->gr_step = 0.0;
    cur->ar = 0.0;
    cur->ar_crit = jet_ar_crit(o->kind);
    cur->kb = cur->ks = cur->ki = cur->kc = cur->kv = 1.0;
    // Path step in metres; a plume is followed four times as finely.
    cur->step = o->kind == 7 ? 0.05 : 0.2;
    cur->in_zone = 0;
    cur->wall_mode = 0;
    // The first phase, in order of precedence: a plume stays a plume; an attachment length above
    // 0.5 mm or an outlet within about 0.1 m of the ceiling, blowing no steeper than 40 degrees
    // down, attaches. Otherwise the jet is free, unless it leaves at 40 degrees or less from an
    // outlet below 0.1 m, which attaches it to the floor.
    if (o->kind == 7)
        cur->next_phase = JET_PHASE_PLUME;
    else if (o->attach_len > 0.5f)
        cur->next_phase = JET_PHASE_ATTACHED;
    else if (cur->angle >= -40.0 && std::fabs(o->install_h - h) < 0.1005)
        cur->next_phase = JET_PHASE_ATTACHED;
    else if (cur->angle > 40.0 || o->install_h >= 0.1)
        cur->next_phase = JET_PHASE_FREE;
    else
        cur->next_phase = JET_PHASE_ATTACHED;
    jet_path_detail::jpTidy(cur);
}

// One step along a surface: the jet moves horizontally by a full step, without vertical speed or
// buoyancy, until it slows down, separates, leaves its attachment length or meets the wall.
void jet_phase_attached(const jet_spacetype* sp, const jet_outlettype* o, jet_statetype* prev, jet_statetype* cur, int jet)
{
    using namespace jet_path_detail;
    const double h = sp->height;
    const double step = cur->step;
    const double attach_m = o->attach_len / 1000.0;
    // The half step and the millimetre absorb rounding at the end of the length. For 1000 mm and a
    // step of 0.2, the point at x = 1.0 still counts as inside (1.0 < 1.101) and the one at 1.2
    // does not.
    const bool inside_len = prev->x + step < step / 2.0 + 0.001 + attach_m;
    const bool on_floor = !inside_len && prev->z < h / 2.0;
    jet_coeffs_at(cur, sp, o, jet);
    cur->ks = jet_ks(0.0, cur->s, cur->c);
    cur->dx = step;
    cur->x = std::fmin(prev->x + step, sp->reach);
    // Within the attachment length the jet keeps its height; after that it lies on the floor or
    // the ceiling, whichever is nearer.
    cur->z = inside_len ? prev->z : (on_floor ? 0.0 : h);
    cur->dz = cur->z - prev->z;
    const double u = jpDecay(o, jet, cur->u0, cur->m, cur->s);
    // The correction factors may not make the jet faster than it left the outlet.
    cur->vx = std::fmin(cur->ks * u * cur->kc * cur->ki, cur->u0);
    cur->vz = 0.0;
    cur->gr = 0.0;
    cur->v = jet_speed(cur->vx, 0.0);
    cur->dq = jet_dq(prev, cur, o->kind, 1);
    jet_mix(prev, cur, sp->room_temp, JET_PHASE_ATTACHED);
    const bool wall = jpAtWall(sp, cur->x);
    // At the wall a jet on the floor can only turn up and one under the ceiling only down.
    cur->angle = wall ? (on_floor ? 90.0 : -90.0) : 0.0;
    // The sign is turned on the floor, because warm air lifts off the floor while cold air drops
    // from the ceiling.
    cur->ar = jet_archimedes(cur->s, cur->v, on_floor ? -cur->dt : cur->dt, sp->room_temp);
    jpTidy(cur);
    // Inside the attachment length the Archimedes number is not decisive. With such a length the
    // jet becomes free when the next point would pass its end: for 1000 mm and a step of 0.2 that
    // happens at x = 1.0. Without one it stays attached until the critical number is reached, then
    // separates.
    if (!wall) {
        if (cur->v < 0.05)
            cur->next_phase = JET_PHASE_END;
        else if (cur->ar < cur->ar_crit || inside_len)
            cur->next_phase = o->attach_len <= 0.5f || 2.0 * step + prev->x <= attach_m ? JET_PHASE_ATTACHED : JET_PHASE_FREE;
        else
            cur->next_phase = JET_PHASE_SEPARATED;
        return;
    }
    bool allowed = true;
    if (!jpNejClass()) {
        // With wall_turn 0 the jet ends where buoyancy opposes the turn: cold air that would have
        // to rise, or warm air that would have to sink. With wall_turn 1 only cold air on the
        // floor ends. The NEJ class skips both tests.
        if (o->wall_turn == 0 && ((on_floor && cur->dt > 0.0) || (!on_floor && cur->dt < 0.0)))
            allowed = false;
        if (o->wall_turn == 1 && on_floor && cur->dt > 0.0)
            allowed = false;
    }
    if (allowed)
        jpEnterWall(sp, o, cur, jet, 0.0);
    else
        cur->next_phase = JET_PHASE_END;
}

// One step of a jet that has left its surface. The position follows the previous velocity; then
// the new speed, mixing and angle are computed at that position.
void jet_phase_separated(const jet_spacetype* sp, const jet_outlettype* o, jet_statetype* prev, jet_statetype* cur, int jet)
{
    using namespace jet_path_detail;
    const double h = sp->height;
    const double step = cur->step;
    const double blow = jpRad(o->blow_angle);
    jet_coeffs_at(cur, sp, o, jet);
    // The step is split by the direction of the previous velocity: vx 0.4 and vz -0.3 at v 0.5
    // move a 0.2 m step by 0.16 along and 0.12 down.
    cur->dx = jpShare(prev->vx, prev->v) * step;
    cur->x = std::fmin(prev->x + cur->dx, sp->reach);
    cur->dz = jpShare(prev->vz, prev->v) * step;
    cur->z = prev->z + cur->dz;
    // Distance to the nearer of floor and ceiling, which governs the surface factor ks.
    const double d = cur->z < h / 2.0 ? cur->z : h - cur->z;
    cur->ks = jet_ks(d, cur->s, cur->c);
    cur->kc = jpKc(o, cur->x, h, cur->m, cur->ks);
    // Inside the core the start speed holds without decay; beyond it the decay law applies.
    const bool past_core = cur->s >= prev->s0;
    if (past_core)
        cur->vx = cur->ks * cur->kc * cur->ki * std::cos(jpRad(std::fabs(prev->angle))) *
                  jpDecay(o, jet, cur->u0, cur->m, cur->s);
    else
        cur->vx = std::cos(blow) * cur->u0 * cur->kv * cur->ks;
    cur->dq = jet_dq(prev, cur, o->kind, 0);
    jet_mix(prev, cur, sp->room_temp, JET_PHASE_SEPARATED);
    // Has to follow jet_dq and jet_mix, as it uses the step's buoyancy term gr. Beyond the core
    // buoyancy alone moves this jet vertically, unlike in jet_phase_free.
    cur->vz = past_core ? cur->gr : std::sin(blow) * cur->u0 * cur->kv + cur->gr;
    cur->v = jet_speed(cur->vx, cur->vz);
    const double a = jpStepAngle(prev, cur);
    const bool wall = !(cur->x < sp->reach - 1e-6);
    // Averaging with the previous angle smooths the bend: -10 and a step angle of -20 give -15. At
    // the wall the temperature decides: a cold jet turns down, any other up.
    cur->angle = !wall ? (prev->angle + a) / 2.0 : (cur->dt <= 0.0 ? 90.0 : -90.0);
    jpZoneCheck(sp, cur);
    jpTidy(cur);
    // The previous angle is passed on because cur->angle already holds the direction along the
    // wall.
    if (wall)
        jpEnterWall(sp, o, cur, jet, prev->angle);
    else if (cur->v < 0.05 || (cur->z < prev->z && cur->z <= 0.01) || (cur->z > prev->z && cur->z >= h))
        cur->next_phase = JET_PHASE_END;
    else
        cur->next_phase = JET_PHASE_SEPARATED;
}

// One step of a jet away from surfaces. Both velocity components decay from their share of the
// start speed, and buoyancy adds to the vertical one.
void jet_phase_free(const jet_spacetype* sp, const jet_outlettype* o, jet_statetype* prev, jet_statetype* cur, int jet)
{
    using namespace jet_path_detail;
    const double h = sp->height;
    const double step = cur->step;
    const double blow = jpRad(o->blow_angle);
    // Within a degree of straight up or down the jet counts as vertical: x, the angle and ks = 1
    // are then held, and the wall factors for a slanted jet do not apply.
    const int vertical = prev->angle < -89.0 ? -1 : (prev->angle > 89.0 ? 1 : 0);
    jet_coeffs_at(cur, sp, o, jet);
    cur->dx = vertical == 0 ? std::cos(jpRad(prev->angle)) * step : 0.0;
    cur->x = std::fmin(prev->x + cur->dx, sp->reach);
    const bool wall = !(cur->x < sp->reach - 1e-6);
    // On reaching the wall, the height change comes from the angle, not from the velocity
    // components.
    cur->dz = !wall ? jpShare(prev->vz, prev->v) * step : std::sin(jpRad(prev->angle)) * step;
    cur->z = std::fmin(prev->z + cur->dz, h);
    cur->ks = vertical == 0 ? jet_ks(std::fmin(cur->z, h - cur->z), cur->s, cur->c) : 1.0;
    cur->kc = jpKc(o, cur->x, h, cur->m, cur->ks);
    const bool past_core = cur->s >= prev->s0;
    const double k = cur->ks * cur->kc * cur->ki;
    if (vertical != 0)
        cur->vx = 0.0;
    else if (past_core)
        cur->vx = k * jpDecay(o, jet, cur->u0 * std::cos(blow), cur->m, cur->s);
    else
        cur->vx = std::cos(blow) * cur->u0 * cur->kv * cur->ks;
    cur->dq = jet_dq(prev, cur, o->kind, 0);
    jet_mix(prev, cur, sp->room_temp, JET_PHASE_FREE);
    cur->vz = past_core ? k * jpDecay(o, jet, cur->u0 * std::sin(blow), cur->m, cur->s) + cur->gr
                        : std::sin(blow) * cur->u0 * cur->kv + cur->gr;
    cur->v = jet_speed(cur->vx, cur->vz);
    bool end = false;
    if (vertical != 0) {
        cur->angle = prev->angle;
    } else {
        // At the wall an angle of 5 degrees or more decides the turn by itself. A flatter jet
        // turns only if its temperature agrees: at 3 degrees a jet warmer than the room goes up,
        // while a colder one ends here.
        const double a = jpStepAngle(prev, cur);
        if (!wall) {
            cur->angle = (prev->angle + a) / 2.0;
        } else if (std::fabs(prev->angle) >= 5.0) {
            cur->angle = prev->angle < 0.0 ? -90.0 : 90.0;
        } else if (prev->angle > 0.1 && cur->dt < -0.1) {
            cur->angle = 90.0;
        } else if (prev->angle < -0.1 && cur->dt > 0.1) {
            cur->angle = -90.0;
        } else {
            cur->angle = (prev->angle + a) / 2.0;
            end = true;
        }
    }
    jpZoneCheck(sp, cur);
    jpTidy(cur);
    // A vertical jet ends once buoyancy has reversed it.
    if (end || (vertical == -1 && cur->vz > 0.0) || (vertical == 1 && cur->vz < 0.0)) {
        cur->next_phase = JET_PHASE_END;
    } else if (!wall) {
        // Within 0.1 m of floor or ceiling a slanted jet attaches, while a vertical one has
        // arrived and ends.
        if (cur->z < 0.1 || h - cur->z < 0.1)
            cur->next_phase = vertical == 0 ? JET_PHASE_ATTACHED : JET_PHASE_END;
        else
            cur->next_phase = cur->v >= 0.05 && cur->z > 0.01 ? JET_PHASE_FREE : JET_PHASE_END;
    } else if (o->wall_turn == 0 && jpNejClass() && cur->dt > 0.05 && cur->angle > 45.0) {
        // For the NEJ class with wall_turn 0, cold air is not led up the wall.
        cur->next_phase = JET_PHASE_END;
    } else {
        jpEnterWall(sp, o, cur, jet, prev->angle);
    }
}

// One step along the wall, straight up or down. x stays at the reach and only the vertical speed
// counts. kb and vz_max must have been set by jpEnterWall.
void jet_phase_wall(const jet_spacetype* sp, const jet_outlettype* o, jet_statetype* prev, jet_statetype* cur, int jet)
{
    using namespace jet_path_detail;
    const double h = sp->height;
    jet_coeffs_at(cur, sp, o, jet);
    cur->x = sp->reach;
    cur->dx = 0.0;
    cur->dz = jpShare(prev->vz, prev->v) * cur->step;
    cur->z = prev->z + cur->dz;
    // Snapped to the exact height, so that rounding does not disturb the ceiling test.
    if (std::fabs(cur->z - h) < 1e-6)
        cur->z = h;
    // The surface factor stays at its value on entry for the whole wall phase.
    cur->ks = prev->ks;
    cur->kc = jpKc(o, cur->x, h, cur->m, cur->ks);
    cur->vx = 0.0;
    cur->dq = jet_dq(prev, cur, o->kind, 0);
    jet_mix(prev, cur, sp->room_temp, JET_PHASE_WALL);
    const double w = cur->kc * cur->kb * cur->ki * cur->ks * jpDecay(o, jet, cur->u0, cur->m, cur->s);
    const double g = std::fabs(cur->gr);
    const bool rising = prev->angle >= 0.0;
    // Buoyancy against the motion is subtracted, buoyancy along it is combined through jet_speed.
    // With w = 0.5, a rising jet with gr = -0.2 gets 0.3 and a falling one with gr = 0.2 gets
    // -0.3.
    if (rising)
        cur->vz = cur->gr <= 0.0 ? cur->gr + w : jet_speed(w, g);
    else
        cur->vz = cur->gr >= 0.0 ? g - w : -jet_speed(w, g);
    if (std::fabs(cur->vz) > cur->vz_max)
        cur->vz = cur->vz < 0.0 ? -cur->vz_max : cur->vz_max;
    cur->v = std::fabs(cur->vz);
    cur->angle = cur->vz > 0.0 ? 90.0 : -90.0;
    jpZoneCheck(sp, cur);
    jpTidy(cur);
    // Opposing buoyancy larger than w flips the sign of vz: w = 0.1 and gr = -0.2 turn a rising
    // jet to -0.1, which ends the path.
    const bool reversed = (prev->angle > 0.0 && cur->angle < 0.0) || (prev->angle < 0.0 && cur->angle > 0.0);
    if (cur->v < 0.05 || reversed || (!rising && cur->z <= 0.01) || (rising && std::fabs(cur->z - h) < 1e-6))
        cur->next_phase = JET_PHASE_END;
    else
        cur->next_phase = JET_PHASE_WALL;
}

// One step straight down. Temperature, speed and airflow come directly from the plume power and
// the path length, so the mixing steps of the other phases are not needed.
void jet_phase_plume(const jet_spacetype* sp, const jet_outlettype* o, jet_statetype* prev, jet_statetype* cur, int jet)
{
    (void)jet;
    const double step = cur->step;
    cur->x = prev->x;
    // In a narrow space the plume drifts sideways over a limited height range below the outlet,
    // leaving out a band around the level if there is one. Each drifting step moves it half a
    // step: 0.025 m for 0.05. The last test keeps it short of the wall.
    if (sp->reach <= 0.8) {
        const double w = std::cos(std::atan(2.0)) * dsg_st.beam_w / 2000.0;
        const bool level = dsg_st.locroom.level_flag != 0;
        const double f = level ? 0.2 : 0.0;
        const double lh = dsg_st.locroom.level_height;
        if (prev->z > o->install_h - 0.8 - w - f && prev->z < o->install_h - w &&
            (!level || prev->z < lh - f || prev->z > lh + 0.1) && prev->x + 0.5 * step < sp->reach)
            cur->x = prev->x + static_cast<double>(0.4f / (0.8f / static_cast<float>(step)));
    }
    cur->dx = cur->x - prev->x;
    cur->dz = step;
    cur->z = prev->z - step;
    cur->t = plume_temperature(o->plume_power, cur->s, sp->room_temp);
    cur->dt = sp->room_temp - cur->t;
    cur->vx = 0.0;
    cur->vz = -plume_velocity(o->plume_power, cur->s);
    cur->v = std::fabs(cur->vz);
    cur->angle = -90.0;
    cur->q = plume_airflow(o->plume_power, cur->s) / 1000.0;
    jet_path_detail::jpZoneCheck(sp, cur);
    jet_path_detail::jpTidy(cur);
    cur->next_phase = cur->v < 0.05 || cur->z <= 0.01 ? JET_PHASE_END : JET_PHASE_PLUME;
}

// Runs the stepper of the current phase and moves the state on. Afterwards prev is the finished
// point and cur the start of the next. An unknown phase returns -1 and leaves prev untouched.
int jet_step(const jet_spacetype* sp, const jet_outlettype* o, jet_statetype* prev, jet_statetype* cur, int jet)
{
    switch (cur->phase) {
    case JET_PHASE_START: jet_phase_init(sp, o, prev, cur, jet); break;
    case JET_PHASE_ATTACHED: jet_phase_attached(sp, o, prev, cur, jet); break;
    case JET_PHASE_SEPARATED: jet_phase_separated(sp, o, prev, cur, jet); break;
    case JET_PHASE_WALL: jet_phase_wall(sp, o, prev, cur, jet); break;
    case JET_PHASE_FREE: jet_phase_free(sp, o, prev, cur, jet); break;
    case JET_PHASE_PLUME: jet_phase_plume(sp, o, prev, cur, jet); break;
    default:
        cur->next_phase = -1;
        return -1;
    }
    *prev = *cur;
    // Advanced only after the copy, so prev keeps its own path length while the next stepper finds
    // cur->s at the point it is to compute.
    cur->s += cur->step;
    cur->phase = cur->next_phase;
    return cur->next_phase;
}

// Returns the number of points, or 0 when no path can be made. The two indices are -1 unless the
// path enters the occupied zone or ends at the floor.
int32_t jet_path_compute(const jet_spacetype* sp, jet_outlettype* o, int32_t* first_zone, int32_t* floor_index,
                         gwarray* points, int jet)
{
    if (first_zone)
        *first_zone = -1;
    if (floor_index)
        *floor_index = -1;
    if (!points)
        return 0;
    // Emptied before the checks, so a refused jet does not leave an earlier path in the array.
    gwarray_reset(points);
    if (!sp || !o || jet < 0 || jet >= o->jet_count || o->jet_count > JET_MAX_JETS || o->kind < 0 ||
        o->kind >= JET_KINDS)
        return 0;
    // A jet without airflow has no path: its start speed would divide by zero.
    if (o->kind == 7 ? !(o->plume_power > 0.0)
                     : !(o->qv0[jet] > 0.0 && o->area[jet] > 0.0 && std::isfinite(o->qv0[jet] / o->area[jet])))
        return 0;
    if (!std::isfinite(o->supply_temp) || !std::isfinite(sp->room_temp) || !std::isfinite(sp->supply_temp))
        return 0;
    jet_statetype prev, cur;
    // The loop relies on the zeroed phase being the start phase, so that jet_phase_init runs
    // first.
    std::memset(&prev, 0, sizeof prev);
    std::memset(&cur, 0, sizeof cur);
    bool dropped = false;
    int32_t n = 0;
    // Points are collected first and handed over in one growth of the array.
    std::vector<jet_pointtype> made;
    made.reserve(JET_PATH_MAX_POINTS);
    while (cur.phase != -1 && n < JET_PATH_MAX_POINTS) {
        const int next = jet_step(sp, o, &prev, &cur, jet);
        if (next == -1)
            break;
        jet_pointtype p;
        std::memset(&p, 0, sizeof p);
        p.s = prev.s;
        p.x = prev.x;
        p.z = prev.z;
        p.v = prev.v;
        p.gr = prev.gr;
        p.q = prev.q;
        p.c = prev.c;
        p.widen = o->widen;
        p.phase = prev.phase;
        p.dt_neg = -prev.dt;
        p.m = prev.m;
        p.kc = prev.kc;
        p.ks = prev.ks;
        p.ki = prev.ki;
        made.push_back(p);
        if (first_zone && *first_zone == -1 && prev.in_zone)
            *first_zone = n;
        // Records where a separated jet first lies 0.25 m below its outlet. A drop_s under 0.01
        // counts as not set; otherwise the shorter length stays, so jets computed with the same
        // outlet record share the smallest value.
        if (next == JET_PHASE_SEPARATED && !dropped && prev.z <= prev.z0 - 0.25) {
            dropped = true;
            if (o->drop_s < 0.01 || o->drop_s > prev.s)
                o->drop_s = prev.s;
        }
        ++n;
        // The end point is already stored and counted here, so it belongs to the path.
        if (next == JET_PHASE_END)
            break;
    }
    // The view only borrows the vector's storage and must not outlive this call.
    const gwarray view{made.data(), n, static_cast<int32_t>(sizeof(jet_pointtype))};
    if (n > 0 && gwarray_append_array(points, &view) < 0) {
        if (first_zone)
            *first_zone = -1;
        return 0;
    }
    // prev is the last stored point. The limit is slightly above the 0.01 at which the phases
    // stop, and n > 0 keeps a zeroed prev from passing as a floor point.
    if (floor_index && n > 0 && prev.z <= 0.011)
        *floor_index = n - 1;
    return n;
}

} // extern "C"
