// The dimension text element.
#include "model/elements/qm_dimtext.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

#include "geometry/kernel/gm_attribute.h"
#include "geometry/kernel/gm_element.h"
#include "geometry/kernel/gm_text.h"
#include "geometry/polygon/gm_pface.h"
#include "model/elements/qm_elem_helpers.h"
#include "model/engine/qm_read_attr.h"
#include "model/engine/qm_warning.h"

namespace qm_dimtext_detail {

// The composed text and the number text hold at most these many characters.
constexpr int kComposed = 99;
// Buffers are declared one larger than these limits, to hold the terminator.
constexpr int kNumber = 79;

// Valid only for a record allocated at the full size of qm_dimtext_elem, whose first member is the
// head.
qm_dimtext_elem* asDim(qm_elemtype* e)
{
    return reinterpret_cast<qm_dimtext_elem*>(e);
}

const qm_dimtext_elem* asDim(const qm_elemtype* e)
{
    return reinterpret_cast<const qm_dimtext_elem*>(e);
}

// The distances of a new dimension. readDim replaces all three and passes other fallbacks (10, 0
// and 20), so the two sets apply to different cases.
qm_elemtype* createDim()
{
    qm_elemtype* e = qm_elem_alloc(QM_ELEM_DIMTEXT, sizeof(qm_dimtext_elem));
    if (e) {
        asDim(e)->gap = 20;
        asDim(e)->offset = 60;
        asDim(e)->extension = 10;
    }
    return e;
}

// Reads the record into ids, distances and texts. The ids become pointers in resolveDim, and the
// stored angle becomes the working one in reset.
void readDim(qm_elemtype* e, qb_file_handle f, const qb_record* r)
{
    qm_dimtext_elem* x = asDim(e);
    x->start_id = static_cast<uint32_t>(qm_att_i32(f, r, 1201, 0));
    x->start_point = static_cast<uint16_t>(qm_att_i16(f, r, 1101, 0));
    x->end_id = static_cast<uint32_t>(qm_att_i32(f, r, 1202, 0));
    x->end_point = static_cast<uint16_t>(qm_att_i16(f, r, 1102, 0));
    x->display_flags = static_cast<uint16_t>(qm_att_i16(f, r, 1134, 0));
    x->side_flags = static_cast<uint16_t>(qm_att_i16(f, r, 1133, 0));
    x->gap = qm_att_f32(f, r, 1312, 10);
    x->offset = qm_att_f32(f, r, 1315, 0);
    const float beyond = qm_att_f32(f, r, 1313, 0);
    // A record without a usable offset may give the distance beyond the gap instead. The gap must
    // be read before this: gap 10, offset 0 and 30 beyond it give an offset of 40.
    if (x->offset < 0.00001f && beyond > x->offset)
        x->offset = x->gap + beyond;
    x->extension = qm_att_f32(f, r, 1314, 20);
    x->stored_angle = qm_att_f32(f, r, 1305, 0);
    x->unused = qm_att_f32(f, r, 1330, 0);
    qm_read_text_any(f, r, 1505, 1501, x->own_text, sizeof x->own_text);
    qm_att_wtext(f, r, 1538, x->prefix, 11, -1);
    qm_att_wtext(f, r, 1539, x->suffix, 11, -1);
    qm_att_text(f, r, 1537, x->value_param, sizeof x->value_param);
    qm_att_formula(nullptr, f, r, 1510, &x->visibility);
}

// Both pointers are stored even when one lookup fails, so later code has to test them for null.
int resolveDim(qm_elemtype* e, pyrrin_datatype* m)
{
    qm_dimtext_elem* x = asDim(e);
    x->start = qm_elem_find(m, x->start_id);
    x->end = qm_elem_find(m, x->end_id);
    return x->start && x->end ? 0 : -1;
}

int calculateDim(HWND owner, qm_elemtype* e, qfnc_paramstype* set, pyrrin_datatype* m)
{
    qm_dimtext_elem* x = asDim(e);
    e->hidden = static_cast<uint8_t>(qm_elem_hidden_in(owner, e, &x->visibility, set, m));
    // The value starts from 0 on each calculation. If the named parameter yields no number it
    // stays 0, and buildDim writes that 0, since it looks at the name and not at the outcome.
    x->value = 0;
    double v = 0;
    if (x->value_param[0] && qfncparams_get_nmbv(set, x->value_param, &v) == 1)
        x->value = v;
    return 0;
}

// Fetches the two measured points from the referenced elements. Both start as (0, 0, 0), so a
// start id of 0 measures from the origin. A missing end is reported and also leaves the origin.
void measuredPoints(const qm_dimtext_elem* x, gm_point* s, gm_point* e)
{
    gm_point_set(s, 0, 0, 0);
    gm_point_set(e, 0, 0, 0);
    if (x->start_id != 0 && x->start)
        qm_elem_get_point(x->start, x->start_point, s);
    if (x->end)
        qm_elem_get_point(x->end, x->end_point, e);
    else
        qm_msg(nullptr, "ERROR: Dimtext end not defined");
}

// The dimension node group of modes 1 and 2.
void buildNodeGroup(const qm_dimtext_elem* x, int mode, double value, const gm_point& a, const gm_point& b,
                    const gm_point& q, gm_model* out, const pyrrin_datatype* m)
{
    uint16_t flags = x->display_flags;
    // Flag 0x1000 goes with one complete text. Without it the group carries just the prefix and
    // suffix, each announced by its own flag (0x2000, 0x4000), and no number text.
    const bool ownValue = mode == 2 || x->value_param[0];
    if (ownValue)
        flags |= 0x1000;
    else
        flags = static_cast<uint16_t>(flags | (x->prefix[0] ? 0x2000 : 0) | (x->suffix[0] ? 0x4000 : 0));
    // The node comes first with its normal, then the line from a to b, then the texts. The prefix
    // must precede the suffix, as both are written as plain text nodes.
    gm_model_append_node3(out, GMNODE_DIMTXT_NORMAL, flags, &q);
    gm_poly_startpoint(out, &a, 95);
    gm_poly_endpoint(out, &b);
    if (ownValue) {
        wchar_t text[kComposed + 1];
        qm_dimtext_text(&x->head, mode, value, m->rendered_decimals, text, kComposed + 1);
        gm_wtext_buf(out, text);
        return;
    }
    if (x->prefix[0])
        gm_wtext_buf(out, x->prefix);
    if (x->suffix[0])
        gm_wtext_buf(out, x->suffix);
}

// The drawn dimension of modes 3 and above.
void buildDrawn(const qm_dimtext_elem* x, int mode, double value, const gm_point& a, const gm_point& b,
                const gm_point& q, const gm_point& w, double scale, gm_model* out, const pyrrin_datatype* m)
{
    wchar_t text[kComposed + 1];
    qm_dimtext_text(&x->head, mode, value, m->rendered_decimals, text, kComposed + 1);
    // The text width is estimated from the character count: height 10 at scale 1 with "125" gives
    // 10 * 0.7125 * 3 = 21.375.
    const double th = m->dimtext_height * scale;
    const double tw = th * 0.7125 * static_cast<double>(wcslen(text));
    const double arrow = m->dimarrow_length * scale;
    gm_point up, xAxis;
    // Looking nearly along the Z axis, a fixed up direction is chosen. Its sign follows the view,
    // so X stays (1, 0, 0) from above and from below: (0, 1, 0) x (0, 0, 1) and (0, -1, 0) x (0,
    // 0, -1) agree.
    if (w.z > 0.95)
        gm_vector_set(&up, 0, 1, 0);
    else if (w.z < -0.95)
        gm_vector_set(&up, 0, -1, 0);
    else
        gm_vector_default_normal(&w, &up);
    gm_vector_crossproduct(&up, &w, &xAxis);
    gm_vector_normalize(&xAxis);
    const gm_point origin = {0, 0, 0};
    gm_cs view;
    gm_cs_init(&view, &origin, &xAxis, nullptr, &w);
    gm_dimtext_layout layout;
    // The layout places arrows, lines and text together, so when it fails nothing of the dimension
    // is drawn.
    if (gm_locate_dimtext(&a, &b, &q, th, tw, arrow, 0x1000 | x->display_flags, m->tolerance, &view, &layout) != 0)
        return;
    const uint16_t pen = m->dim_sidepen;
    gm_surface_color_rgb(out, 5, m->dimtext_color[0], m->dimtext_color[1], m->dimtext_color[2]);
    for (const gm_point* t : {layout.firstArrow, layout.secondArrow})
        gm_pface_3(out, &t[0], pen, &t[1], pen, &t[2], pen);
    // The second limit keeps the index within four lines whatever count the layout reports.
    for (int i = 0; i < layout.lineCount && i < 4; ++i)
        gm_line(out, pen, &layout.lineStart[i], &layout.lineEnd[i]);
    // An empty text, such as mode 4 with no prefix, own text or suffix, still leaves the arrows
    // and lines.
    if (!text[0])
        return;
    // Bit 1 is tested before bit 2, so centring wins if both are set; with neither the text is
    // left aligned.
    const wchar_t* align = layout.alignment & 1 ? L"*C" : layout.alignment & 2 ? L"*R" : L"*L";
    const double h = layout.textHeight;
    gm_point shift;
    // Normal cross text direction points up across the line of text: (0, 0, 1) x (1, 0, 0) = (0,
    // 1, 0).
    gm_vector_crossproduct(&layout.normal, &layout.textDirection, &shift);
    gm_vector_normalize(&shift);
    // Moves the anchor across the text by a part of its height. For height 10, bit 8 gives -5, bit
    // 16 gives -12, bit 4 gives 1, and none gives 0; the bits are tested in that order.
    double by = 0;
    if (layout.alignment & 8)
        by = -0.5 * h;
    else if (layout.alignment & 16)
        by = -1.2 * h;
    else if (layout.alignment & 4)
        by = h / 10;
    gm_point anchor = qm_point_along(layout.textPosition, shift, by);
    // The layout may change the text height, so the width is scaled by the same ratio: 21.375
    // estimated at height 10 becomes 10.6875 at height 5. A zero height skips the division.
    gm_wtextline_a(out, &anchor, &layout.textDirection, &layout.normal, th > 0 ? tw * h / th : tw, h, text, 0, 0, 0,
                   align, m->dimtext_color[0], m->dimtext_color[1], m->dimtext_color[2], 32);
}

// Measures the two points, draws the extension lines and passes the dimension line to
// buildNodeGroup or buildDrawn. A missing model counts as mode 0, so the code after the mode test
// can use m.
int buildDim(qm_elemtype* e, gm_model* out, pyrrin_datatype* m)
{
    const qm_dimtext_elem* x = asDim(e);
    const int mode = m ? m->dimtext_mode : 0;
    if (mode < 1)
        return 0;
    gm_point s, end;
    measuredPoints(x, &s, &end);
    gm_point t = {end.x - s.x, end.y - s.y, end.z - s.z};
    const double length = gm_vector_get_len(&t);
    // Points this close give no direction to normalize, so nothing is built.
    if (length < 0.001)
        return 0;
    gm_vector_normalize(&t);
    const double value = x->value_param[0] ? x->value : length;
    // o is the direction from the measured points to the dimension line, set by the working angle
    // about the measured direction t.
    gm_point o;
    qm_axis_angle_to_vector(&t, x->angle, &o);
    // The scale applies to the gap, offset and extension but not to the value, so the written
    // length stays the measured one.
    const double scale = m->dim_scale;
    const double gap = x->gap * scale, offset = x->offset * scale, extension = x->extension * scale;
    for (int side = 0; side < 2; ++side) {
        if (x->side_flags & (1 << side))
            continue;
        const gm_point& p = side == 0 ? s : end;
        // An extension line starts at the gap and runs past the dimension line by the extension.
        // Gap 10, offset 40 and extension 20 draw it from 10 to 60, with the dimension line at 40.
        gm_point from = qm_point_along(p, o, gap), to = qm_point_along(p, o, extension + offset);
        gm_line(out, m->dim_sidepen, &from, &to);
    }
    const gm_point a = qm_point_along(s, o, offset), b = qm_point_along(end, o, offset);
    gm_point w = {m->viewpoint[0], m->viewpoint[1], m->viewpoint[2]}, q;
    gm_vector_normalize(&w);
    gm_vector_crossproduct(&t, &o, &q);
    gm_vector_normalize(&q);
    // The normal is flipped to the viewer's side.
    if (gm_vector_dotproduct(&q, &w) < 0)
        gm_vector_negation(&q);
    if (mode <= 2)
        buildNodeGroup(x, mode, value, a, b, q, out, m);
    else
        buildDrawn(x, mode, value, a, b, q, w, scale, out, m);
    return 0;
}

} // namespace qm_dimtext_detail

void qm_dimtext_number(double value, int decimals, char* buffer, int size)
{
    if (size < 1)
        return;
    // A negative decimals count is read as 0, and snprintf cuts the text to the buffer and
    // terminates it.
    snprintf(buffer, static_cast<size_t>(size), "%0.*lf", decimals < 0 ? 0 : decimals, value);
    // Zeros are removed only after a decimal point was found, so "100" keeps its zeros while
    // "100.00" becomes "100" and "12.500" becomes "12.5".
    if (strchr(buffer, '.')) {
        size_t n = strlen(buffer);
        while (n > 0 && buffer[n - 1] == '0')
            buffer[--n] = 0;
        if (n > 0 && buffer[n - 1] == '.')
            buffer[--n] = 0;
    }
    // A small negative value rounds to a signed zero: -0.001 with two decimals gives "-0.00", is
    // trimmed to "-0" and ends here as "0".
    if (strcmp(buffer, "-0") == 0)
        snprintf(buffer, static_cast<size_t>(size), "0");
}

// In modes 2 and 4 the value and decimals are ignored. With chars below 1 the buffer is left
// untouched; otherwise it ends up terminated.
void qm_dimtext_text(const qm_elemtype* e, int mode, double value, int decimals, wchar_t* out, int chars)
{
    using namespace qm_dimtext_detail;
    if (chars < 1)
        return;
    const qm_dimtext_elem* x = asDim(e);
    std::wstring text = x->prefix;
    if (mode == 2 || mode == 4) {
        text += x->own_text;
    } else {
        char number[kNumber + 1];
        qm_dimtext_number(value, decimals, number, sizeof number);
        // The number holds plain single-byte characters, so each is widened by itself; the
        // unsigned step prevents sign extension.
        for (const char* c = number; *c; ++c)
            text += static_cast<wchar_t>(static_cast<unsigned char>(*c));
    }
    text += x->suffix;
    const size_t n = text.size() < static_cast<size_t>(chars - 1) ? text.size() : static_cast<size_t>(chars - 1);
    wmemcpy(out, text.c_str(), n);
    out[n] = 0;
}

void qm_dimtext_register(qm_elemdesctype* desc)
{
    using namespace qm_dimtext_detail;
    desc->size = sizeof(qm_dimtext_elem);
    desc->nformulas = 1;
    desc->create = createDim;
    desc->read = readDim;
    // transform changes the working angle, so each reset starts again from the angle read.
    desc->reset = [](qm_elemtype* e) { asDim(e)->angle = asDim(e)->stored_angle; };
    desc->calculate = calculateDim;
    desc->resolve_refs = resolveDim;
    desc->build = buildDim;
    // The end points belong to the referenced elements, so just the angle about the measured
    // direction is converted here. Coinciding points give no direction, and the angle is then
    // kept.
    desc->transform = [](qm_elemtype* e, const gm_cs* cs, int into) {
        gm_point s, end;
        measuredPoints(asDim(e), &s, &end);
        gm_point axis = {end.x - s.x, end.y - s.y, end.z - s.z};
        if (gm_vector_normalize(&axis) == 0)
            qm_direction_cs(&axis, &asDim(e)->angle, cs, into);
    };
    // Both submode tests accept every submode, which leaves hiding to the visibility formula
    // evaluated in calculateDim.
    desc->shows_in_submode_a = [](const qm_elemtype*, int) { return 1; };
    desc->shows_in_submode_b = [](const qm_elemtype*, int) { return 1; };
}
