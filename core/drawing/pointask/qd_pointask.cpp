// Point asking: start, mouse moves, accept and cancel of interaction mode 5.
#include "drawing/pointask/qd_pointask.h"

#include "drawing/control/qd_array.h"
#include "drawing/control/qd_cursor.h"
#include "drawing/control/qd_instance.h"
#include "drawing/control/qd_module.h"
#include "drawing/control/qd_texts.h"
#include "drawing/control/qd_tooltip.h"
#include "drawing/objects/qd_selset_temp.h"
#include "drawing/paint/qd_feedback.h"
#include "drawing/pointask/qd_pointask_geometry.h"
#include "drawing/pointask/qd_square.h"
#include "drawing/regen/qd_obj_regen.h"
#include "drawing/tooltip/qd_tooltip_show.h"
#include "drawing/view/qd_view_tools.h"
#include "drawing/view/qd_view_transform.h"

#include <cmath>

namespace {

constexpr int kPromptMax = 299;
constexpr double kParallelTolerance = 0.0017453292519943279; // 0.1 degree
// The start code is a question, which the host refuses with a non-zero answer; the results of the
// other two are not used.
constexpr uint16_t kCodeAskStart = 131, kCodeAccepted = 132, kCodeCancelled = 133;

gm_point orZero(const gm_point* p)
{
    return p ? *p : gm_point{0, 0, 0};
}

// These kinds drag the temporary picture, so it must survive the start of the asking and is moved
// with each mouse move.
bool isPictureKind(int kind)
{
    return kind == 7 || kind == 8 || kind == 9;
}

void setPointList(qd_handle_type* h, const gm_point* points, int count)
{
    // The old list is released first, so points must not lie in it. Null points or a count of 0
    // leave the list empty.
    qdarray_release(&h->polylinePoints);
    for (int i = 0; points && i < count; ++i)
        qdarray_append(&h->polylinePoints, &points[i]);
}

// The askings on a point list draw no polyline width.
void setPointListNoWidth(qd_handle_type* h, const gm_point* points, int count)
{
    setPointList(h, points, count);
    h->polyline.width = 0;
    h->polyline.widthOn = 0;
}

// Erases the band when it is on the screen and releases the mouse.
void hideBand(qd_handle_type* h)
{
    // feedbackHidden is 0 only while a band is drawn, so the band is erased once however often
    // this is called.
    if (!h->feedbackHidden) {
        qd_feedback_paint(h, 0);
        h->feedbackHidden = 1;
    }
    // Capture is released only when this window holds it; another window's capture stays as it is.
    if (h->window && GetCapture() == h->window)
        ReleaseCapture();
}

// The end of an asking, accepted or cancelled: the mode is 0 before the host hears of it.
void finish(qd_handle_type* h, int32_t code)
{
    qd_tooltip_timer_stop(h);
    // The band is erased while the mode and the temporary picture are still those of the asking,
    // so this comes before both are reset.
    hideBand(h);
    qd_temp_clear(h);
    h->interactionMode = 0;
    qd_set_mode_cursor(h);
    // Kept last: the host may start a new asking from this notification, and any reset after it
    // would damage the new state.
    qd_send(h, code);
}

double directionStep(const qd_handle_type* h)
{
    // Ortho raises fine steps only: a step of 5 becomes 45, while 30 stays 30.
    return h->ortho && h->angleStep < 15.0 ? 45.0 : h->angleStep;
}

// The current point of the asking for the cursor's raw point.
gm_point askedPoint(qd_handle_type* h, const gm_point& raw, int keys, bool shift)
{
    // Returns the point for the asking's kind; for kind 14 it also stores the angle that
    // qd_point_ask_angle_get reports.
    qd_pointask_state& a = h->pointAsk;
    const gm_point view = h->viewDirection;
    const gm_point up{0, 0, 1};
    gm_point p = raw;
    switch (a.kind) {
    case 2:
    case 6:
        if ((a.flags & QD_ASK_VERTICAL_Z) && (keys & QD_KEY_Z)) {
            // With Z held the point moves on the vertical line through base, where the view ray
            // through the cursor comes nearest. x and y are copied from base so that they match
            // exactly, and z goes to the nearest step: 1.30 with step 0.25 becomes 1.25.
            p = qd_line_nearest_to_ray(&a.base, &up, &raw, &view);
            p.x = a.base.x;
            p.y = a.base.y;
            if (h->snapOn && h->snapStep > 0)
                p.z = std::floor(p.z / h->snapStep + 0.5) * h->snapStep;
            return p;
        }
        // The constraint applies without a plane or when the plane is horizontal within 0.1
        // degree, its normal pointing up or down. On a tilted plane only the grid snap is used.
        if (!(a.flags & QD_ASK_PLANE) || gm_vector_angle(&a.planeNormal, &up) < kParallelTolerance ||
            gm_vector_angle(&a.planeNormal, &up) > 3.14159265358979 - kParallelTolerance)
            qd_constrain_point(h, &a.base, &p, keys);
        else
            qd_grid_snap(h, &p);
        // Comes after the snapping, which can move the point off the plane. The shift is along the
        // plane's normal, unlike kinds 5 and 14, which use the view direction.
        if (a.flags & QD_ASK_PLANE)
            qd_point_onto_plane(&a.planePoint, &a.planeNormal, &a.planeNormal, &p);
        return p;
    case 3:
    case 12:
        qd_constrain_point(h, &a.base, &p, keys);
        return p;
    case 5: {
        // The point is taken along the view direction onto the plane through base, horizontal
        // unless a plane is given, so it stays under the cursor.
        const gm_point n = (a.flags & QD_ASK_PLANE) ? a.planeNormal : up;
        qd_point_onto_plane(&a.base, &n, &view, &p);
        return p;
    }
    case 14: {
        if (keys & QD_KEY_Z) {
            p = qd_line_nearest_to_ray(&a.base, &up, &raw, &view);
            // Not an angle but a mark for straight up (1001) or straight down (-1001); the height
            // of base itself counts as up. Callers that read the angle have to tell these values
            // apart.
            a.angle = a.base.z <= p.z ? 1001.0 : -1001.0;
            return p;
        }
        qd_point_onto_plane(&a.base, &up, &view, &p);
        gm_point d{};
        a.angle = qd_angle_snap(&a.base, &p, &a.dir1, directionStep(h), &d);
        // The direction comes from the snap, the length from the cursor. With base at the origin,
        // zero direction X and step 45, the cursor at (3, 4, 0) is at 53.1 degrees, snaps to 45
        // and gives length 5, so about (3.54, 3.54, 0).
        const gm_point r{p.x - a.base.x, p.y - a.base.y, p.z - a.base.z};
        const double length = gm_vector_get_len(&r);
        return {a.base.x + d.x * length, a.base.y + d.y * length, a.base.z + d.z * length};
    }
    case 8:
    case 9: {
        const gm_point* dir = &a.dir1;
        // Kind 9 slides along whichever of its two lines is nearer to the view ray; a tie keeps
        // dir1.
        if (a.kind == 9 && qd_line_ray_distance(&a.base, &a.dir2, &raw, &view) <
                               qd_line_ray_distance(&a.base, &a.dir1, &raw, &view))
            dir = &a.dir2;
        gm_point u{};
        // A direction that cannot be normalized leaves no line to slide on, so the point stays at
        // base.
        if (gm_vector_normalcopy(&u, dir) != 0)
            return a.base;
        return qd_snap_along_line(h, &a.base, &u, &raw);
    }
    case 4:
    case 13:
        qd_grid_snap(h, &p);
        // The square comes after the grid snap and so has the last word; the resulting corner need
        // not be a grid point.
        if (shift && (a.flags & QD_ASK_SQUARE))
            qd_square_constraint(&a.base, &a.dir1, &a.dir2, &p);
        return p;
    default:
        qd_grid_snap(h, &p);
        return p;
    }
}

} // namespace

// Starts the asking of the given kind in mode 5, or returns -1. It only prepares the state; the
// band and the mouse capture follow with the first mouse move. Callers must fill the point list,
// the corner count and the dragged picture beforehand, as these are not parameters.
int qd_point_ask_run(qd_handle_type* h, int kind, uint16_t flags, const gm_point* base, const gm_point* second,
                     const gm_point* normal, const gm_point* dir1, const gm_point* dir2, const wchar_t* prompt)
{
    if (!qd_check_handle(h))
        return -1;
    // An edit mode keeps its dragged pictures, hidden objects and copies until it ends itself, so
    // an asking cannot take its place.
    if (h->interactionMode != 0 && h->interactionMode != 5)
        return -1;
    qd_tooltip_close(h);
    // Asked before the mode and pointAsk change, so after a refusal an asking that was already
    // running keeps both.
    if (qd_send(h, kCodeAskStart) != 0)
        return -1;
    // A running asking is replaced without an accepted or cancelled code to the host. Its band is
    // erased here, before the fields below are overwritten.
    if (h->interactionMode == 5) {
        qd_tooltip_timer_stop(h);
        hideBand(h);
        h->interactionMode = 0;
    }
    qd_pointask_state& a = h->pointAsk;
    a.base = a.second = {0, 0, 0};
    a.normal = {0, 0, 1};
    // For the picture kinds the temporary picture has just been set by setDraggedModel and must
    // not be cleared.
    if (!isPictureKind(kind))
        qd_temp_clear(h);
    a.flags = flags;
    a.kind = static_cast<uint16_t>(kind);
    // By this point a replaced asking has ended, so a bad kind leaves the mode at 0.
    if (kind < 0 || kind > 14) {
        qd_warning("Erroneous getpointmode");
        return -1;
    }
    // Each kind stores only the arguments it uses. Null ones become (0, 0, 0), and dir1 and dir2
    // keep their earlier values for kinds that do not set them.
    switch (kind) {
    case 2:
    case 6:
    case 10:
    case 11:
        a.base = orZero(base);
        break;
    case 3:
    case 12:
        a.base = orZero(base);
        a.normal = orZero(normal);
        break;
    case 4:
    case 9:
    case 13:
        a.base = orZero(base);
        a.dir1 = orZero(dir1);
        a.dir2 = orZero(dir2);
        break;
    case 5:
        a.base = orZero(base);
        a.second = orZero(second);
        break;
    case 8:
        a.base = orZero(base);
        a.dir1 = orZero(dir1);
        gm_vector_default_normal(&a.dir1, &a.dir2);
        break;
    case 14:
        a.base = orZero(base);
        a.dir1 = orZero(dir1);
        break;
    default:
        break;
    }
    // Gives qd_point_get_last a defined answer before the first mouse move: the base point.
    a.current = a.base;
    a.displacement = {0, 0, 0};
    qd_wcopy(a.prompt, kPromptMax + 1, prompt && *prompt ? prompt : L"");
    h->interactionMode = 5;
    // No band is drawn yet, so the first mouse move must not try to erase one.
    h->feedbackHidden = 1;
    qd_set_mode_cursor(h);
    if (a.prompt[0])
        qd_tooltip_timer_start(h);
    return 0;
}

void qd_point_ask_mouse_move(qd_handle_type* h, int px, int py)
{
    qd_pointask_state& a = h->pointAsk;
    qd_tooltip_timer_stop(h);
    // The old band is erased before current and the temporary picture change, while they are still
    // as it was drawn. When none is shown, this is the first move since the start or a hide, and
    // the mouse is captured.
    if (!h->feedbackHidden)
        qd_feedback_paint(h, 0);
    else if (h->window)
        SetCapture(h->window);
    const int keys = qd_keys_held();
    const gm_point raw = qd_pixel_to_plane(h, px, py);
    a.current = askedPoint(h, raw, keys, GetKeyState(VK_SHIFT) < 0);
    a.displacement = {a.current.x - a.base.x, a.current.y - a.base.y, a.current.z - a.base.z};
    // The picture is placed by the asked point itself, not by the displacement from base, so the
    // model's origin follows the cursor. lastEditSystem keeps the placement.
    if (isPictureKind(a.kind)) {
        gm_cs cs{};
        qd_translation_cs(&cs, &a.current);
        h->lastEditSystem = cs;
        qd_temp_picture_transform(h, &cs);
    }
    qd_feedback_paint(h, 1);
    h->feedbackHidden = 0;
    qd_tooltip_timer_start(h);
}

// The asking goes on: the mode stays 5, and the next mouse move captures the mouse and draws the
// band again.
void qd_point_ask_hide(qd_handle_type* h)
{
    hideBand(h);
}

void qd_point_ask_accept(qd_handle_type* h)
{
    // finish leaves pointAsk.current alone, so the host can read the accepted point with
    // qd_point_get_last, even while it handles the code.
    finish(h, kCodeAccepted);
}

void qd_point_ask_cancel(qd_handle_type* h)
{
    finish(h, kCodeCancelled);
}

void qd_elevation_snap_key(qd_handle_type* h)
{
    if (h->snapStep <= 0)
        return;
    // The elevation becomes the multiple of the step nearest to the current point's z, but only
    // when it is more than half a step away. With step 0.5 and z 1.3 the target is 1.5: an
    // elevation of 1.4 stays, 1.0 changes.
    const double e = std::floor(h->pointAsk.current.z / h->snapStep + 0.5) * h->snapStep;
    if (std::fabs(e - h->elevation) > h->snapStep / 2) {
        h->elevation = e;
        // The rendered picture has to be marked as outdated; for the line pictures the
        // invalidation is enough.
        if (h->picMode == 1)
            h->pictureValid = 0;
        qd_invalidate(h);
    }
}

double qd_angle_snap(const gm_point* base, const gm_point* point, const gm_point* zeroDirection, double step,
                     gm_point* out)
{
    gm_point d{point->x - base->x, point->y - base->y, point->z - base->z};
    // Leaves before a zero-length vector is normalized or a step of 0 becomes a divisor.
    // zeroDirection is handed back as given, not normalized.
    if (gm_vector_get_len(&d) < 1e-10 || step <= 0) {
        *out = *zeroDirection;
        return 0.0;
    }
    gm_vector_normalize(&d);
    const gm_point up{0, 0, 1};
    gm_point n{};
    // n is zeroDirection turned 90 degrees counter-clockwise seen from above: X gives Y. For a
    // horizontal zeroDirection both have the same length, which the turn below relies on;
    // qd_unitvector-style scaling to length 1 happens only at the end.
    gm_vector_crossproduct(&up, zeroDirection, &n);
    double a = gm_vector_angle(&d, zeroDirection);
    // gm_vector_angle gives no sign, so a point more than 90 degrees from n gets a negative angle.
    // With zero direction X, (1, -1) is 45 degrees from X and 135 from Y, hence -45.
    if (gm_vector_angle(&d, &n) > 1.570796326794895)
        a = -a;
    // Rounds to the nearest multiple of the step for negative angles too: -50 with step 15 gives
    // floor(-2.83) = -3, so -45.
    const double s = std::floor(a * 57.29577951308238 / step + 0.5) * step;
    const double r = s * 0.017453292519943278;
    gm_point target{base->x + zeroDirection->x * std::cos(r) + n.x * std::sin(r),
                    base->y + zeroDirection->y * std::cos(r) + n.y * std::sin(r),
                    base->z + zeroDirection->z * std::cos(r) + n.z * std::sin(r)};
    gm_unitvector_build(base, &target, out);
    return s;
}

// The host's askers.

namespace {

// Whether an asking may start: nothing runs, or another asking that it replaces. Checked before an
// asker touches the point list or the temporary picture, which a running polyline or edit mode
// still uses.
bool mayStart(qd_handle_type* h)
{
    return qd_check_handle(h) && (h->interactionMode == 0 || h->interactionMode == 5);
}

int ask(qd_handle_type* h, int kind, uint16_t flags, const gm_point* base, const gm_point* second,
        const gm_point* normal, const gm_point* dir1, const gm_point* dir2, const wchar_t* prompt)
{
    if (!qd_check_handle(h))
        return -1;
    // Active view tools are ended first, so that qd_point_ask_run tests the mode after they are
    // gone.
    qd_view_tools_end(h);
    return qd_point_ask_run(h, kind, flags, base, second, normal, dir1, dir2, prompt);
}

// A narrow prompt in the ANSI code page, at most 199 characters.
struct WidePrompt {
    // As a temporary in a call's argument list this lives until the call returns, which is enough
    // because qd_point_ask_run copies the prompt. A null prompt gives an empty text.
    wchar_t text[200]{};
    explicit WidePrompt(const char* narrow)
    {
        if (narrow)
            qd_ansi_to_wide(narrow, text, 200);
    }
};

// Directions of a rectangle: both given, or the world's X and Y.
void rectDirections(const gm_point* dir1, const gm_point* dir2, gm_point* d1, gm_point* d2)
{
    // One direction alone is ignored, as the pair must belong together.
    if (dir1 && dir2) {
        *d1 = *dir1;
        *d2 = *dir2;
    } else {
        *d1 = {1, 0, 0};
        *d2 = {0, 1, 0};
    }
}

} // namespace

int qd_point_ask(qd_handle_type* h, uint16_t flags, const char* prompt)
{
    return qd_point_ask_w(h, flags, WidePrompt(prompt).text);
}

int qd_point_ask_w(qd_handle_type* h, uint16_t flags, const wchar_t* prompt)
{
    // The masked flag bit itself serves as the kind, otherwise the kind is 0. Its value therefore
    // has to stay within the kinds qd_point_ask_run accepts.
    return ask(h, flags & QD_ASK_CROSSHAIR, flags, nullptr, nullptr, nullptr, nullptr, nullptr, prompt);
}

int qd_point_ask_line(qd_handle_type* h, const gm_point* points, int count, const char* prompt)
{
    return qd_point_ask_line_w(h, 0, points, count, WidePrompt(prompt).text);
}

int qd_point_ask_line_w(qd_handle_type* h, uint16_t flags, const gm_point* points, int count, const wchar_t* prompt)
{
    if (!mayStart(h) || !points || count < 1)
        return -1;
    setPointListNoWidth(h, points, count);
    // The last point of the line is the base, so the new segment is constrained relative to it.
    return ask(h, 2, flags, &points[count - 1], nullptr, nullptr, nullptr, nullptr, prompt);
}

int qd_point_ask_radius_w(qd_handle_type* h, uint16_t flags, const gm_point* centre, const gm_point* normal,
                          const wchar_t* prompt)
{
    return ask(h, 3, flags, centre, nullptr, normal, nullptr, nullptr, prompt);
}

int qd_point_ask_polygon_w(qd_handle_type* h, uint16_t flags, uint16_t corners, const gm_point* centre,
                           const gm_point* normal, const wchar_t* prompt)
{
    if (!mayStart(h))
        return -1;
    // Stored ahead of the call because ask has no parameter for it and qd_point_ask_run does not
    // reset it.
    h->pointAsk.corners = corners;
    return ask(h, 12, flags, centre, nullptr, normal, nullptr, nullptr, prompt);
}

int qd_point_ask_rect_w(qd_handle_type* h, uint16_t flags, const gm_point* corner, const gm_point* dir1,
                        const gm_point* dir2, const wchar_t* prompt)
{
    gm_point d1{}, d2{};
    rectDirections(dir1, dir2, &d1, &d2);
    return ask(h, 4, flags, corner, nullptr, nullptr, &d1, &d2, prompt);
}

int qd_point_ask_centered_rect_w(qd_handle_type* h, uint16_t flags, const gm_point* centre, const gm_point* dir1,
                                 const gm_point* dir2, const wchar_t* prompt)
{
    gm_point d1{}, d2{};
    rectDirections(dir1, dir2, &d1, &d2);
    return ask(h, 13, flags, centre, nullptr, nullptr, &d1, &d2, prompt);
}

int qd_point_ask_dir_w(qd_handle_type* h, uint16_t flags, const gm_point* base, const gm_point* zeroDirection,
                       const wchar_t* prompt)
{
    return ask(h, 14, flags, base, nullptr, nullptr, zeroDirection, nullptr, prompt);
}

int qd_point_ask_arc(qd_handle_type* h, const gm_point* start, const gm_point* end, const char* prompt)
{
    if (!mayStart(h))
        return -1;
    // Empties the list so that no points of an earlier asking remain in it.
    setPointList(h, nullptr, 0);
    return ask(h, 5, 0, start, end, nullptr, nullptr, nullptr, WidePrompt(prompt).text);
}

int qd_point_ask_arc_w(qd_handle_type* h, uint16_t flags, const gm_point* points, int count, const gm_point* end,
                       const wchar_t* prompt)
{
    if (!mayStart(h) || !points || count < 1)
        return -1;
    // A single point serves only as the arc's start and the list stays empty. With three points
    // the list holds all three and the arc starts at points[2].
    setPointList(h, points, count >= 2 ? count : 0);
    return ask(h, 5, flags, &points[count - 1], end, nullptr, nullptr, nullptr, prompt);
}

int qd_point_ask_winrect(qd_handle_type* h, const gm_point* corner, const char* prompt)
{
    return qd_point_ask_winrect_w(h, 0, corner, WidePrompt(prompt).text);
}

int qd_point_ask_winrect_w(qd_handle_type* h, uint16_t flags, const gm_point* corner, const wchar_t* prompt)
{
    if (!qd_check_handle(h))
        return -1;
    gm_point d1{1, 0, 0}, d2{0, 1, 0};
    // Outside the plan view the sides follow the screen: pixel y grows downwards, so from (0, 100)
    // the pixel (100, 100) lies to the right and (0, 0) above, each taken on the working plane.
    if (!h->planView) {
        const gm_point origin = qd_pixel_to_plane(h, 0, 100);
        const gm_point right = qd_pixel_to_plane(h, 100, 100);
        const gm_point up = qd_pixel_to_plane(h, 0, 0);
        gm_unitvector_build(&origin, &right, &d1);
        gm_unitvector_build(&origin, &up, &d2);
    }
    return ask(h, 4, flags, corner, nullptr, nullptr, &d1, &d2, prompt);
}

int qd_point_ask_stretch_w(qd_handle_type* h, uint16_t flags, const gm_point* points, int count, const gm_point* base,
                           const wchar_t* prompt)
{
    if (!mayStart(h) || !points || count < 3)
        return -1;
    setPointListNoWidth(h, points, count);
    return ask(h, 6, flags, base, nullptr, nullptr, nullptr, nullptr, prompt);
}

int qd_point_ask_marks_w(qd_handle_type* h, uint16_t flags, int markType, const gm_point* points, int count,
                         const wchar_t* prompt)
{
    if (!mayStart(h) || !points || count < 1)
        return -1;
    setPointListNoWidth(h, points, count);
    // No base is passed, so it is (0, 0, 0) and the displacement equals the current point.
    return ask(h, markType == 1 ? 11 : 10, flags, nullptr, nullptr, nullptr, nullptr, nullptr, prompt);
}

namespace {

// The model's picture becomes the temporary picture that the picture kinds drag.
void setDraggedModel(qd_handle_type* h, const gm_model* model)
{
    // The order matters: the old content is cleared, the model is added, its display picture is
    // generated, and only then can that picture be set as the dragged one.
    qd_temp_clear(h);
    gm_model_append_model(&h->tempObject.model, model);
    qd_obj_regen(h, &h->tempObject, 1);
    qd_temp_picture_set(h, &h->tempObject.picture);
}

} // namespace

int qd_point_ask_pic(qd_handle_type* h, const gm_model* model, const char* prompt)
{
    if (!mayStart(h) || !model)
        return -1;
    setDraggedModel(h, model);
    return ask(h, 7, 0, nullptr, nullptr, nullptr, nullptr, nullptr, WidePrompt(prompt).text);
}

int qd_point_ask_pic_dir2_w(qd_handle_type* h, uint16_t flags, const gm_model* model, const gm_point* base,
                            const gm_point* direction, const gm_point* second, const gm_point* anchors,
                            int anchorCount, const wchar_t* prompt)
{
    if (!mayStart(h) || !model)
        return -1;
    // Null anchors leave the list empty. Unlike the line askings, this one keeps the polyline
    // width settings.
    setPointList(h, anchors, anchorCount);
    setDraggedModel(h, model);
    // A second direction selects kind 9, which slides along the nearer of two lines; without it
    // kind 8 uses the one direction.
    return ask(h, second ? 9 : 8, flags, base, nullptr, nullptr, direction, second, prompt);
}

int qd_point_ask_pic_dir_w(qd_handle_type* h, uint16_t flags, const gm_model* model, const gm_point* base,
                           const gm_point* direction, const gm_point* anchors, int anchorCount, const wchar_t* prompt)
{
    return qd_point_ask_pic_dir2_w(h, flags, model, base, direction, nullptr, anchors, anchorCount, prompt);
}

int qd_point_get_last(qd_handle_type* h, gm_point* point)
{
    // Needs no running asking: the point stays readable after accept or cancel until the next
    // start resets it.
    if (!qd_check_handle(h) || !point)
        return -1;
    *point = h->pointAsk.current;
    return 0;
}

int qd_point_get_cursor_pos(qd_handle_type* h, gm_point* point)
{
    // Cleared before the handle is checked, so the caller gets a defined point on failure too.
    if (point)
        *point = {0, 0, 0};
    if (!qd_check_handle(h) || !point)
        return -1;
    // The raw point under the cursor, without the snapping and constraints that askedPoint
    // applies.
    const POINT p = qd_cursor_pixel(h);
    *point = qd_pixel_to_plane(h, p.x, p.y);
    return 0;
}

double qd_point_ask_angle_get(qd_handle_type* h)
{
    // The value of the last kind 14 mouse move, including the marks 1001 and -1001; starting an
    // asking does not reset it.
    return qd_check_handle(h) ? h->pointAsk.angle : 0.0;
}
