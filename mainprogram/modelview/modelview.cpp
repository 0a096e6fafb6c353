/*
 * Shows a product model as a 3-D picture in a single child window. The window and its drawing
 * handle are shared by all functions here, so modelview_create must succeed before modelview_show
 * can draw. Showing a model passes the configuration to it, recalculates it, builds a picture and
 * places that in the emptied view. Closing destroys the window, while forgetting only drops the
 * two values.
 */
#include "modelview.h"

#include "drawing/control/qd_instance.h"
#include "drawing/control/qd_modes.h"
#include "drawing/gl/qd_gl_texture.h"
#include "drawing/objects/qd_obj_edit.h"
#include "drawing/pens/qd_pen_slots.h"
#include "drawing/pointask/qd_pointask_settings.h"
#include "drawing/view/qd_view_direction.h"
#include "drawing/view/qd_view_extents.h"
#include "drawing/view/qd_view_zoom.h"
#include "geometry/kernel/gm_model.h"
#include "gwstate.h"
#include "modelview_config.h"
#include "psel_product.h"

namespace modelview_detail {

// The window and the handle are set and cleared together; null means that there is no view.
HWND g_window = nullptr;
qd_handle_type* g_handle = nullptr;

// The control calls its host without the stdcall convention.
int32_t control_cb(qd_handle_type* h, int32_t code, int32_t p1, int32_t p2)
{
    return qmd_brenno_cb(h, code, p1, p2);
}

void apply_settings(qd_handle_type* h)
{
    qd_create_pen(h, 2, 0, -1, 128, 0, 128);
    // Everything is switched off first and 67 then switched on; in the other order 67 would be off
    // as well.
    qd_disable_fnc(h, 0xFFFFFFFFu);
    qd_enable_fnc(h, 67);
    qd_facepicbkg_set(h, 241, 241, 241);
    qd_dragallowedmode_set(h, 1);
    qd_facepicmousemode_set(h, 11);
    qd_picmode_set(h, 1);
}

// Each material with an image becomes the texture of its number from 1.
void create_textures(qd_handle_type* h, qm_handle model)
{
    const int count = qm_material_count(model);
    for (int i = 0; i < count; ++i) {
        qm_material_out m;
        // A material that is skipped still uses up its number: if only the second of two has an
        // image, its texture is number 2, not 1.
        if (qm_material_at(model, i, &m) != 0)
            continue;
        const uint8_t* bytes = m.texture;
        const uint32_t length = m.texture_len;
        if (!bytes || length == 0)
            continue;
        qd_create_texture(h, static_cast<uint32_t>(i + 1), bytes, static_cast<int>(length), m.mapping, m.scale_u,
                          m.scale_v);
    }
}

void set_dimension_texts(qm_handle model)
{
    if (psel_content_mode() == PSEL_MODE_MODEL_DIMENSIONS) {
        qm_set_dimtext_mode(model, 3);
        qm_set_dimtext_sidepen(model, 2);
        qm_set_dimtext_color(model, 0, 0, 160);
    } else {
        // The mode is set back explicitly, because the same model may have been shown with
        // dimensions before.
        qm_set_dimtext_mode(model, 0);
    }
}

// Ties the picture's release to its scope, so it is released when building it fails too. Copying
// is barred because two copies would release the same contents twice.
struct Picture {
    gm_model value;
    Picture() { gm_model_init(&value); }
    ~Picture() { gm_model_release(&value); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
};

} // namespace modelview_detail

HWND modelview_create(HWND parent, int x, int y, int width, int height)
{
    namespace d = modelview_detail;
    // An existing window is emptied, moved and returned again; the parent passed in is then not
    // used.
    if (d::g_window) {
        qd_obj_delete_all(d::g_handle);
        modelview_setpos(x, y, width, height);
        return d::g_window;
    }
    HWND window = nullptr;
    qd_handle_type* h = qd_create_wnd(parent, &window, x, y, width, height, d::control_cb);
    if (!h || !window)
        return nullptr;
    SetWindowLongPtrW(window, GWLP_ID, MODELVIEW_ID);
    d::g_window = window;
    d::g_handle = h;
    d::apply_settings(h);
    return window;
}

// Returns -1 without a model, configuration or view, and also when the picture cannot be built. In
// that last case the old objects are already deleted, so the view stays empty.
int modelview_show(qm_handle model, const qpcexetype* config, const qpcexetype* sub, int reset)
{
    namespace d = modelview_detail;
    qd_handle_type* h = d::g_handle;
    if (!model || !config || !h)
        return -1;
    qd_obj_delete_all(h);
    qd_calcresolution_set(h, 2);
    d::create_textures(h, model);
    // The parameters, solid resolution and dimension texts only change settings, so they must all
    // come before qm_update, and the picture after it.
    modelview_apply_config(model, config, sub, 1);
    qm_set_solid_resolution(model, 64);
    d::set_dimension_texts(model);
    qm_update(model);
    d::Picture picture;
    int result = qm_create_pic(model, &picture.value) == 0 ? 0 : -1;
    if (result == 0) {
        qd_create_pen(h, 1, 0, -1, 0, 0, 0);
        qd_create_pen(h, 2, 0, -1, 0, 0, 160);
        // Without reset the view point stays where the user turned it; the zoom below fits the
        // picture in both cases.
        if (reset) {
            qd_limits_set(h, -50.0, -50.0, 50.0, 50.0);
            double vx = 0, vy = 0, vz = 0;
            qm_get_default_viewpoint(model, &vx, &vy, &vz);
            qd_vpoint_set(h, vx, vy, vz);
        }
        // Origin and unit axes place the picture in the view's own coordinates, neither moved nor
        // turned.
        const gm_point origin = {0.0, 0.0, 0.0}, xaxis = {1.0, 0.0, 0.0}, zaxis = {0.0, 0.0, 1.0};
        qd_obj_add(h, 1, &origin, &xaxis, &zaxis, &picture.value, 65);
        qd_zoom_extents(h);
        EnableWindow(GetDlgItem(GetParent(d::g_window), 583), FALSE);
    }
    modelview_set_lamps(h, model);
    return result;
}

int modelview_close()
{
    namespace d = modelview_detail;
    // The globals are cleared before the window is destroyed, so code that runs during
    // DestroyWindow already finds no view.
    HWND window = d::g_window;
    d::g_window = nullptr;
    d::g_handle = nullptr;
    return window ? DestroyWindow(window) : 0;
}

void modelview_setpos(int x, int y, int width, int height)
{
    if (modelview_detail::g_window)
        SetWindowPos(modelview_detail::g_window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Draws a two-pixel sunken edge just outside the view, so the dc must be the parent's.
void modelview_paint_frame(HDC dc)
{
    HWND window = modelview_detail::g_window;
    if (!window || !dc)
        return;
    RECT r{};
    GetWindowRect(window, &r);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
    const int x = r.left, y = r.top, w = r.right - r.left, h = r.bottom - r.top;
    // For a view at 20, 20 of 640 x 480 the inner lines run at 19, 660 and 500, the outer ones at
    // 18, 661 and 501. Strokes share corners, where the later one covers the earlier, so the order
    // matters.
    const struct {
        int colour;
        POINT p[3];
    } strokes[] = {
        {COLOR_BTNFACE, {{x - 1, y + h}, {x + w, y + h}, {x + w, y - 1}}},
        {COLOR_3DHILIGHT, {{x - 1, y + h + 1}, {x + w + 1, y + h + 1}, {x + w + 1, y - 1}}},
        {COLOR_BTNSHADOW, {{x - 1, y + h}, {x - 1, y - 1}, {x + w, y - 1}}},
        {COLOR_BTNSHADOW, {{x - 2, y + h + 1}, {x - 2, y - 2}, {x + w + 1, y - 2}}},
    };
    // This first selection is made to get the dc's own pen, which is put back at the end.
    HGDIOBJ old = SelectObject(dc, gwsyspen(COLOR_BTNFACE));
    for (const auto& s : strokes) {
        SelectObject(dc, gwsyspen(s.colour));
        Polyline(dc, s.p, 3);
    }
    SelectObject(dc, old);
}

bool modelview_exists()
{
    return modelview_detail::g_window != nullptr;
}

HWND modelview_window()
{
    return modelview_detail::g_window;
}

qd_handle_type* modelview_handle()
{
    return modelview_detail::g_handle;
}

// Drops the window without destroying it, for when it is already gone; the next modelview_create
// then makes a new one.
void modelview_forget()
{
    modelview_detail::g_window = nullptr;
    modelview_detail::g_handle = nullptr;
}
