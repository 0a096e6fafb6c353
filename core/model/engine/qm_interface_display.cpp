// The interface's display settings: detail modes, view and hidden-line modes, resolution, material
// mode, view point, plan limits and the dimension texts.
#include "model/engine/qm_api.h"
#include "model/engine/qm_handle.h"

namespace qm_interface_display_detail {

// Reads and sets the display fields of the model record; a setter only stores its value, and no
// picture is rebuilt here. Most plain setters go through qm_change and take the value as given,
// while the detail mode, resolution and material mode restrict what is stored. Text height and
// arrow length are kept as nominal sizes, and the scale is applied only when the actual size is
// read.
bool validSubmode(uint16_t s)
{
    // Zero or one single bit: a combination such as 3 is refused.
    return s == 0 || s == 1 || s == 2 || s == 4;
}

} // namespace qm_interface_display_detail

uint16_t qm_get_suppported_detail_modes(qm_handle h)
{
    pyrrin_datatype* m = qm_checked(h);
    // 0 stands for a bad handle as well as for a model whose mask is empty.
    return m ? m->supported_detail_modes : 0;
}

int qm_set_detail_mode(qm_handle h, uint16_t mode, uint16_t submodeA, uint16_t submodeB)
{
    using qm_interface_display_detail::validSubmode;
    pyrrin_datatype* m = qm_checked(h);
    // All arguments are tested before the first write, so -1 leaves the previous modes in place.
    if (!m || (mode != 1 && mode != 2) || !validSubmode(submodeA) || !validSubmode(submodeB))
        return -1;
    int rc = 0;
    // The mode doubles as its bit in the mask. With a mask of 2, a request for mode 1 gives 2 & 1
    // = 0, so mode 2 is stored and the result 1 tells the caller about the switch.
    if (!(m->supported_detail_modes & mode)) {
        mode = mode == 1 ? 2 : 1;
        rc = 1;
    }
    m->detail_mode = mode;
    m->submode_a = submodeA;
    m->submode_b = submodeB;
    return rc;
}

int qm_get_detail_mode(qm_handle h, uint16_t* mode, uint16_t* submodeA, uint16_t* submodeB)
{
    // On a bad handle the three outputs stay untouched, whereas qm_get_viewmodes clears its mask
    // first.
    pyrrin_datatype* m = qm_checked(h);
    if (!m)
        return -1;
    *mode = m->detail_mode;
    *submodeA = m->submode_a;
    *submodeB = m->submode_b;
    return 0;
}

int qm_get_viewmodes(qm_handle h, uint16_t* mask)
{
    *mask = 0;
    pyrrin_datatype* m = qm_checked(h);
    if (!m)
        return -1;
    *mask = m->view_modes;
    return 0;
}

int16_t qm_get_hiddenline_mode(qm_handle h)
{
    pyrrin_datatype* m = qm_checked(h);
    return m ? static_cast<int16_t>(m->hiddenline_mode) : -1;
}

int qm_set_solid_resolution(qm_handle h, uint16_t resolution)
{
    pyrrin_datatype* m = qm_checked(h);
    if (!m)
        return -1;
    // Any other value, say 20, keeps the current resolution and still returns 0, so the result
    // does not show whether it was taken.
    if (resolution == 16 || resolution == 32 || resolution == 64)
        m->solid_resolution = resolution;
    return 0;
}

int qm_set_material_mode(qm_handle h, uint16_t mode)
{
    // Every mode except 1 is stored as 0.
    return qm_change(h, [&](pyrrin_datatype& m) { m.material_mode = mode == 1 ? 1 : 0; });
}

int qm_get_default_viewpoint(qm_handle h, double* x, double* y, double* z)
{
    pyrrin_datatype* m = qm_checked(h);
    if (!m)
        return -1;
    *x = m->viewpoint[0];
    *y = m->viewpoint[1];
    *z = m->viewpoint[2];
    return 0;
}

int qm_set_default_viewpoint(qm_handle h, double x, double y, double z)
{
    return qm_change(h, [&](pyrrin_datatype& m) {
        m.viewpoint[0] = x;
        m.viewpoint[1] = y;
        m.viewpoint[2] = z;
    });
}

int qm_get_plan_limits(qm_handle h, double* xmin, double* ymin, double* xmax, double* ymax)
{
    pyrrin_datatype* m = qm_checked(h);
    // The outputs get a usable square of -1000 to 1000 even though the call reports -1.
    if (!m) {
        *xmin = *ymin = -1000;
        *xmax = *ymax = 1000;
        return -1;
    }
    *xmin = m->plan_limits[0];
    *ymin = m->plan_limits[1];
    *xmax = m->plan_limits[2];
    *ymax = m->plan_limits[3];
    return 0;
}

int qm_set_dimtext_mode(qm_handle h, uint16_t mode)
{
    return qm_change(h, [&](pyrrin_datatype& m) { m.dimtext_mode = mode; });
}

int qm_set_dimtext_color(qm_handle h, uint8_t red, uint8_t green, uint8_t blue)
{
    return qm_change(h, [&](pyrrin_datatype& m) {
        m.dimtext_color[0] = red;
        m.dimtext_color[1] = green;
        m.dimtext_color[2] = blue;
    });
}

int qm_set_dimtext_sidepen(qm_handle h, uint16_t pen)
{
    return qm_change(h, [&](pyrrin_datatype& m) { m.dim_sidepen = pen; });
}

int qm_set_dimtxt_nominal_height(qm_handle h, float height)
{
    return qm_change(h, [&](pyrrin_datatype& m) { m.dimtext_height = height; });
}

int qm_set_dimarrow_nominal_length(qm_handle h, float length)
{
    return qm_change(h, [&](pyrrin_datatype& m) { m.dimarrow_length = length; });
}

int qm_set_rendered_dimtxt_max_decimal_count(qm_handle h, uint16_t count)
{
    // Separate from printout_decimals, which governs the parameter values returned as text.
    return qm_change(h, [&](pyrrin_datatype& m) { m.rendered_decimals = count; });
}

float qm_get_dimtxt_nominal_height(qm_handle h)
{
    pyrrin_datatype* m = qm_checked(h);
    return m ? m->dimtext_height : 0.0f;
}

float qm_get_dimarrow_nominal_length(qm_handle h)
{
    pyrrin_datatype* m = qm_checked(h);
    return m ? m->dimarrow_length : 0.0f;
}

float qm_get_dimtxt_height(qm_handle h)
{
    pyrrin_datatype* m = qm_checked(h);
    // A nominal height of 2.5 with a dim_scale of 2 gives 5.0; the stored height does not change.
    return m ? m->dimtext_height * m->dim_scale : 0.0f;
}

float qm_get_dimarrow_length(qm_handle h)
{
    pyrrin_datatype* m = qm_checked(h);
    return m ? m->dimarrow_length * m->dim_scale : 0.0f;
}

int qm_set_connectionpoint_pen(qm_handle h, uint16_t pen)
{
    return qm_change(h, [&](pyrrin_datatype& m) { m.connection_pen = pen; });
}
