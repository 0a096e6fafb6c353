// Display and interaction mode operations of an instance.
#include "drawing/control/qd_modes.h"

#include "drawing/control/qd_instance.h"
#include "drawing/gl/qd_gl.h"
#include "drawing/objects/qd_selset.h"
#include "drawing/view/qd_view_direction.h"
#include "drawing/view/qd_view_tools.h"

namespace {

// Reads and changes the mode fields of an instance. The helpers check the handle and, apart from
// the one for the enable flags, take the field as a member pointer, so most public functions only
// name a field and its limit. Setters of the picture and detail modes also clear pictureValid,
// which marks the stored pictures as stale. qd_picmode_set is the one with a strict order of
// steps, because it also touches the view tools, the selection and the OpenGL context.
int setEnable(qd_handle_type* h, uint32_t mask, uint8_t value)
{
    if (!qd_check_handle(h))
        return -1;
    // Each mask bit has its own byte: mask 0x5 writes enableFlags[0] and enableFlags[2] and leaves
    // the others as they were.
    for (int bit = 0; bit < QD_ENABLE_BIT_COUNT; ++bit)
        if (mask & (1u << bit))
            h->enableFlags[bit] = value;
    return 0;
}

// Stores a mode that must lie in 0 .. highest; -3 otherwise.
int setRanged(qd_handle_type* h, uint16_t qd_handle_type::*field, int mode, int highest)
{
    if (!qd_check_handle(h))
        return -1;
    // Tested before the cast, because -1 would become 65535 in the 16-bit field.
    if (mode < 0 || mode > highest)
        return -3;
    h->*field = static_cast<uint16_t>(mode);
    return 0;
}

int setColour(qd_handle_type* h, uint8_t (qd_handle_type::*field)[3], uint8_t red, uint8_t green, uint8_t blue)
{
    if (!qd_check_handle(h))
        return -1;
    (h->*field)[0] = red;
    (h->*field)[1] = green;
    (h->*field)[2] = blue;
    return 0;
}

int get(qd_handle_type* h, uint16_t qd_handle_type::*field)
{
    // The field is unsigned and widens to 0 .. 65535, so -1 cannot be mistaken for a stored mode.
    return qd_check_handle(h) ? h->*field : -1;
}

} // namespace

int qd_picmode_get(qd_handle_type* h)
{
    return get(h, &qd_handle_type::picMode);
}

int qd_picmode_set(qd_handle_type* h, int mode)
{
    if (mode < 0 || mode > 2 || !qd_check_handle(h))
        return -1;
    // Without a window there is no OpenGL context to switch and nothing to invalidate, so storing
    // the mode is enough.
    if (!h->window) {
        h->picMode = static_cast<uint16_t>(mode);
        h->pictureValid = 0;
        return 0;
    }
    // Comes before the comparison and the refusal below, so the view tools end even when the mode
    // stays the same or the change is refused.
    qd_view_tools_end(h);
    if (mode == h->picMode)
        return 0;
    if (h->interactionMode != 0)
        return -1;
    // Cleared before OpenGL is set up, so a failing qd_gl_init keeps the old mode but leaves the
    // selection empty.
    qd_selset_clear(h, 1, 0);
    if (mode == 1 && qd_gl_init(h, nullptr) != 0)
        return -1;
    // Also runs for a change between 0 and 2.
    if (mode != 1)
        qd_gl_delete_context(h);
    h->picMode = static_cast<uint16_t>(mode);
    h->pictureValid = 0;
    qd_invalidate(h);
    return 0;
}

int qd_hidemode_get(qd_handle_type* h)
{
    return get(h, &qd_handle_type::hideMode);
}

int qd_hidemode_set(qd_handle_type* h, int mode)
{
    return setRanged(h, &qd_handle_type::hideMode, mode, 1);
}

int qd_hiddenlinemode_get(qd_handle_type* h)
{
    return get(h, &qd_handle_type::hiddenLineMode);
}

int qd_hiddenlinemode_set(qd_handle_type* h, int mode)
{
    const int result = setRanged(h, &qd_handle_type::hiddenLineMode, mode, 2);
    // The marker is updated only after a mode was stored; -1 and -3 pass through unchanged.
    if (result == 0)
        qd_hiddenline_marker_update(h);
    return result;
}

int qd_selfhidelinemode_get(qd_handle_type* h)
{
    return get(h, &qd_handle_type::selfHideMode);
}

int qd_selfhidelinemode_set(qd_handle_type* h, int mode)
{
    return setRanged(h, &qd_handle_type::selfHideMode, mode, 1);
}

int qd_detailmode_get(qd_handle_type* h)
{
    if (!qd_check_handle(h))
        return -1;
    return h->detailMode ? 1 : 0;
}

int qd_detailmode_set(qd_handle_type* h, int mode)
{
    // Unlike the setters built on setRanged, a mode out of range gives -1 here, not -3.
    if (!qd_check_handle(h) || mode < 0 || mode > 1)
        return -1;
    h->detailMode = static_cast<uint16_t>(mode);
    h->pictureValid = 0;
    return 0;
}

int qd_set_text3Dmode(qd_handle_type* h, uint16_t mode)
{
    if (!qd_check_handle(h))
        return -1;
    h->text3DMode = mode;
    return 0;
}

int qd_set_tooltip_timeout(qd_handle_type* h, int16_t milliseconds)
{
    // The accepted range is 5 .. 32767, so the cast to unsigned below loses nothing.
    if (milliseconds < 5 || !qd_check_handle(h))
        return -1;
    h->tooltipTimeout = static_cast<uint16_t>(milliseconds);
    return 0;
}

int qd_calcresolution_set(qd_handle_type* h, int16_t level)
{
    if (!qd_check_handle(h))
        return -1;
    struct Resolution {
        double step;
        uint16_t hiddenOption, edgeFlags, surfaceFlags;
    };
    static constexpr Resolution kLevels[3] = {{11.25, 16, 0, 0}, {11.25, 32, 8, 8}, {5.625, 64, 0x20, 32}};
    // Clamps the level to a row of the table: -3 picks row 0, 1 picks row 1 and 7 picks row 2, so
    // the index cannot leave the array.
    const Resolution& r = kLevels[level <= 0 ? 0 : level == 1 ? 1 : 2];
    h->curveStep = r.step;
    h->hiddenLineOption = r.hiddenOption;
    h->edgePicFlags = r.edgeFlags;
    h->surfaceFlags = r.surfaceFlags;
    return 0;
}

int qd_facepicbkg_set(qd_handle_type* h, uint8_t red, uint8_t green, uint8_t blue)
{
    return setColour(h, &qd_handle_type::renderedBackground, red, green, blue);
}

int qd_facepichilight_set(qd_handle_type* h, uint8_t red, uint8_t green, uint8_t blue)
{
    return setColour(h, &qd_handle_type::renderedHighlight, red, green, blue);
}

int qd_facepicmousemode_set(qd_handle_type* h, uint16_t mode)
{
    if (!qd_check_handle(h))
        return -1;
    h->renderedMouseMode = mode;
    return 0;
}

int qd_set_p_param(qd_handle_type* h, const gm_point* point)
{
    if (!qd_check_handle(h) || !point)
        return -1;
    h->hostPoint = *point;
    return 0;
}

int qd_get_p_param(qd_handle_type* h, gm_point* point)
{
    // On refusal the caller's point is left unwritten.
    if (!qd_check_handle(h) || !point)
        return -1;
    *point = h->hostPoint;
    return 0;
}

int qd_enable_fnc(qd_handle_type* h, uint32_t mask)
{
    return setEnable(h, mask, 1);
}

int qd_disable_fnc(qd_handle_type* h, uint32_t mask)
{
    return setEnable(h, mask, 0);
}

int qd_fnc_enabled(const qd_handle_type* h, uint32_t bit)
{
    // Looks for an exact match with one bit, so a mask of two bits such as 0x3 gives 0 even when
    // both are on. The handle is not checked here; the caller must pass a live one.
    for (int n = 0; n < QD_ENABLE_BIT_COUNT; ++n)
        if (bit == (1u << n))
            return h->enableFlags[n];
    return 0;
}
