// The connection point, the point node and the bitmap element.
#include "model/elements/qm_markers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "database/velda.h"
#include "database/velda_records.h"
#include "database/velda_stream.h"
#include "geometry/kernel/gm_attribute.h"
#include "geometry/kernel/gm_element.h"
#include "geometry/kernel/gm_text.h"
#include "model/elements/qm_elem_helpers.h"
#include "model/engine/qm_handle.h"
#include "model/engine/qm_read_attr.h"

namespace qm_markers_detail {

// Supplies the descriptor callbacks for three marker elements and two lookups over a model's
// bitmaps. Each element keeps stored values from its record beside working ones: reset restores
// the working values, calculate applies the formulas, and build hands the result to the kernel.
// Reset has to come before calculate, or results of the previous round are carried on. Only the
// bitmap manages a heap block of its own, the picture, and the lookups hand out pointers to it
// without copying.
constexpr float kLeast = 0.0001f;

// --- connection point ---
qm_connection_elem* asConn(qm_elemtype* e)
{
    // An unchecked cast: the caller must already know the element's type.
    return reinterpret_cast<qm_connection_elem*>(e);
}

const qm_connection_elem* asConn(const qm_elemtype* e)
{
    return reinterpret_cast<const qm_connection_elem*>(e);
}

qm_elemtype* createConn()
{
    qm_elemtype* e = qm_elem_alloc(QM_ELEM_CONNECTION, sizeof(qm_connection_elem));
    if (e) {
        // The direction starts as a unit vector, not zero, so buildConn has something to normalise
        // even before a read.
        gm_vector_set(&asConn(e)->stored_direction, 1, 0, 0);
        gm_vector_set(&asConn(e)->direction, 1, 0, 0);
        asConn(e)->number = 1;
    }
    return e;
}

void readConn(qm_elemtype* e, qb_file_handle f, const qb_record* r)
{
    qm_connection_elem* x = asConn(e);
    qm_att_point(f, r, 1451, &x->stored_pos);
    // Attribute 1129 wins when it is nonzero, then 1101, then the default 1. The value is read as
    // signed and kept as unsigned, so -1 is held as 65535.
    int16_t number = qm_att_i16(f, r, 1129, 0);
    x->number = static_cast<uint16_t>(number != 0 ? number : qm_att_i16(f, r, 1101, 1));
    x->kind = static_cast<uint16_t>(qm_att_i16(f, r, 1130, 0));
    // A direction that cannot be read or is shorter than 0.01 falls back to the X axis, because
    // buildConn needs a usable length to normalise.
    if (qm_att_point(f, r, 1461, &x->stored_direction) != 0 || gm_vector_get_len(&x->stored_direction) < 0.01)
        gm_vector_set(&x->stored_direction, 1, 0, 0);
    x->stored_rotation = qm_att_f32(f, r, 1305, 0);
    // This order fixes the slots used elsewhere: 0 to 2 feed dims, 3 the rotation and 4 the
    // visibility. Changing it means changing calculateConn and the visibility name callback as
    // well.
    const int attributes[5] = {1512, 1513, 1511, 1530, 1510};
    for (int i = 0; i < 5; ++i)
        qm_att_formula(nullptr, f, r, attributes[i], &x->formulas[i]);
}

int calculateConn(HWND owner, qm_elemtype* e, qfnc_paramstype* set, pyrrin_datatype* m)
{
    qm_connection_elem* x = asConn(e);
    e->hidden = static_cast<uint8_t>(qm_elem_hidden_in(owner, e, &x->formulas[4], set, m));
    // The dims start from zero in each calculation, so no older result survives in them, while the
    // rotation starts from its current value.
    float values[4] = {0, 0, 0, x->rotation};
    // Covers the first four slots only, as visibility was handled above. The values are copied
    // back even when the result reports a failure.
    int rc = qm_elem_eval_formulas(owner, 4, x->formulas, values, set);
    for (int i = 0; i < 3; ++i)
        x->dims[i] = values[i];
    x->rotation = values[3];
    return rc;
}

// The arrow, the rotation mark and the number, in the model's connection-point pen.
void drawConnSymbol(const qm_connection_elem* x, const gm_point& c, const gm_point& e, gm_model* out,
                    const pyrrin_datatype* m)
{
    // The caller must pass a model that is not null, and unit vectors for c, the arrow direction,
    // and e, the side direction.
    const uint16_t pen = m->connection_pen;
    // The symbol is at least 1 long, and its other sizes follow from that length. For 40, the head
    // reaches 8 back and 8 to each side, and the rotation mark and text height are 10.
    const double l = m->display_size[2] < 1 ? 1 : m->display_size[2];
    const double h = l / 4;
    gm_point tip = qm_point_along(x->pos, c, l);
    gm_line(out, pen, &x->pos, &tip);
    gm_point base = qm_point_along(tip, c, -l / 5);
    gm_point s;
    // The cross product is perpendicular to both the arrow and the rotation mark, so the head is
    // spread at right angles to the mark.
    gm_vector_crossproduct(&e, &c, &s);
    gm_vector_normalize(&s);
    gm_point left = qm_point_along(base, s, l / 5), right = qm_point_along(base, s, -l / 5);
    gm_line(out, pen, &tip, &left);
    gm_line(out, pen, &tip, &right);
    // This short stroke points along the side vector and so makes the rotation about the arrow
    // visible.
    gm_point mark = qm_point_along(x->pos, e, h);
    gm_line(out, pen, &x->pos, &mark);
    char digits[16];
    // The cast back to signed prints 65535 as -1. The longest result, -32768, has six characters
    // and fits the buffer.
    snprintf(digits, sizeof digits, "%hd", static_cast<short>(x->number));
    wchar_t text[16] = {};
    // Digits and the minus sign can be widened one by one. The terminator comes from text being
    // zeroed beforehand.
    for (int i = 0; digits[i]; ++i)
        text[i] = static_cast<wchar_t>(digits[i]);
    // The width is estimated at 0.8 of the height per character. For height 10 and the number 12
    // that is 16, and the text position moves 8 + 1.25 = 9.25 along the arrow.
    const double w = 0.8 * h * static_cast<double>(strlen(digits));
    gm_point at = qm_point_along(x->pos, c, w / 2 + h / 8);
    gm_point second;
    // The operands are swapped compared with s, so this vector points the opposite way.
    gm_vector_crossproduct(&c, &e, &second);
    gm_vector_normalize(&second);
    gm_wtextline_a(out, &at, &c, &second, w, h, text, 0, 0, 0, L"Arial", m->dimtext_color[0], m->dimtext_color[1],
                   m->dimtext_color[2], 33);
}

int buildConn(qm_elemtype* e, gm_model* out, pyrrin_datatype* m)
{
    const qm_connection_elem* x = asConn(e);
    // Normalising a copy leaves the element's own direction as it was. It must happen before the
    // side vector is derived, since c serves as the rotation axis.
    gm_point c = x->direction, side;
    gm_vector_normalize(&c);
    qm_axis_angle_to_vector(&c, x->rotation, &side);
    gm_connection_point(out, x->number, &x->pos, &c, &side, x->kind, x->dims[0], x->dims[1], x->dims[2]);
    // The connection point itself is emitted in any case; the visible symbol needs a model with a
    // nonzero connection pen.
    if (m && m->connection_pen != 0)
        drawConnSymbol(x, c, side, out, m);
    return 0;
}

// --- point node ---
qm_pointnode_elem* asNode(qm_elemtype* e)
{
    return reinterpret_cast<qm_pointnode_elem*>(e);
}

const qm_pointnode_elem* asNode(const qm_elemtype* e)
{
    return reinterpret_cast<const qm_pointnode_elem*>(e);
}

// --- bitmap ---
qm_bitmap_elem* asBitmap(qm_elemtype* e)
{
    return reinterpret_cast<qm_bitmap_elem*>(e);
}

const qm_bitmap_elem* asBitmap(const qm_elemtype* e)
{
    return reinterpret_cast<const qm_bitmap_elem*>(e);
}

// Slots: visibility 1, width 2, height 3 (the record's formulas run height, width, visibility).
enum { kHeightFormula = 0, kWidthFormula = 1, kVisibilityFormula = 2 };

qm_elemtype* createBitmap()
{
    qm_elemtype* e = qm_elem_alloc(QM_ELEM_BITMAP, sizeof(qm_bitmap_elem));
    if (e) {
        qm_bitmap_elem* x = asBitmap(e);
        // With bit 0 set, calculateBitmap leaves the height formula out.
        x->options = 1;
        x->stored_width = x->width = 100;
        x->stored_height = x->height = 50;
    }
    return e;
}

void freeBitmapFields(qm_bitmap_elem* x)
{
    // Clearing the pointer and the length lets this run again on the same element, and gives the
    // copy callback an empty target to fill.
    free(x->picture);
    x->picture = nullptr;
    x->picture_len = 0;
    for (qfnc_type& f : x->formulas)
        qfnc_reset(&f);
}

void readBitmap(qm_elemtype* e, qb_file_handle f, const qb_record* r)
{
    qm_bitmap_elem* x = asBitmap(e);
    qm_elem_read_common(e, f, r, 0);
    x->display_flags = static_cast<uint16_t>(qm_att_i16(f, r, 1105, 0));
    // A record without this attribute gives 0, not the 1 set at creation, so the height formula
    // then counts.
    x->options = static_cast<uint16_t>(qm_att_i16(f, r, 1133, 0));
    x->picture_value = static_cast<uint16_t>(qm_att_i16(f, r, 1154, 0));
    qm_att_point(f, r, 1451, &x->stored_pos);
    x->stored_width = qm_att_f32(f, r, 1301, 100);
    x->stored_height = qm_att_f32(f, r, 1302, 100);
    qm_att_formula(nullptr, f, r, 1510, &x->formulas[kVisibilityFormula]);
    qm_att_formula(nullptr, f, r, 1511, &x->formulas[kWidthFormula]);
    qm_att_formula(nullptr, f, r, 1512, &x->formulas[kHeightFormula]);
    int32_t length = 0;
    void* attachment = qbgetahm(f, r, &length);
    // Without an attachment, a picture already held by the element stays in place.
    if (!attachment)
        return;
    // Attachments of ten bytes or fewer are not taken over. The test also rules out a negative
    // length before it is cast to an unsigned size.
    if (length > 10) {
        // The block has four zero bytes after the data, which picture_len does not count. The old
        // picture is freed only once the new block is filled, so a failed allocation keeps it.
        auto* block = static_cast<uint8_t*>(calloc(static_cast<size_t>(length) + 4, 1));
        if (block) {
            memcpy(block, attachment, static_cast<size_t>(length));
            free(x->picture);
            x->picture = block;
            x->picture_len = length;
        }
    }
    // The element holds its own copy by now, so the attachment is released whether or not it was
    // used.
    qbreleaseahm(attachment);
}

int calculateBitmap(HWND owner, qm_elemtype* e, qfnc_paramstype* set, pyrrin_datatype* m)
{
    qm_bitmap_elem* x = asBitmap(e);
    e->hidden = static_cast<uint8_t>(qm_elem_hidden_in(owner, e, &x->formulas[kVisibilityFormula], set, m));
    int rc = qm_elem_eval_formulas(owner, 1, &x->formulas[kWidthFormula], &x->width, set);
    // The height is evaluated only while bit 0 of the options is clear. A failure here sets the
    // result to -1, and success keeps whatever the width returned.
    if (!(x->options & 1) && qm_elem_eval_formulas(owner, 1, &x->formulas[kHeightFormula], &x->height, set) != 0)
        rc = -1;
    // A picture without a usable width or height is hidden, but this does not change the returned
    // result.
    if (x->width < kLeast || x->height < kLeast)
        e->hidden = 1;
    return rc;
}

int bitmapSnaps(const qm_elemtype* e, gm_point* points)
{
    const qm_bitmap_elem* x = asBitmap(e);
    // The corners go round the picture in the XZ plane, starting at pos. A 100 by 50 picture at
    // the origin gives (0, 0, 0), (100, 0, 0), (100, 0, 50) and (0, 0, 50).
    points[0] = x->pos;
    points[1] = {x->pos.x + x->width, x->pos.y, x->pos.z};
    points[2] = {x->pos.x + x->width, x->pos.y, x->pos.z + x->height};
    points[3] = {x->pos.x, x->pos.y, x->pos.z + x->height};
    return 4;
}

} // namespace qm_markers_detail

void qm_connection_register(qm_elemdesctype* desc)
{
    using namespace qm_markers_detail;
    desc->size = sizeof(qm_connection_elem);
    // Must match the length of the formulas array in qm_connection_elem.
    desc->nformulas = 5;
    desc->create = createConn;
    desc->read = readConn;
    desc->reset = [](qm_elemtype* e) {
        qm_connection_elem* x = asConn(e);
        x->pos = x->stored_pos;
        x->direction = x->stored_direction;
        // The rotation has to be restored here because both transform and calculate can change it.
        x->rotation = x->stored_rotation;
    };
    desc->calculate = calculateConn;
    desc->build = buildConn;
    desc->point_count = [](const qm_elemtype*) { return 1; };
    desc->get_points = [](const qm_elemtype* e, gm_point* points) {
        points[0] = asConn(e)->pos;
        return 1;
    };
    desc->translate = [](qm_elemtype* e, const gm_point* v) { gm_point_copy_sum(&asConn(e)->pos, &asConn(e)->pos, v); };
    desc->transform = [](qm_elemtype* e, const gm_cs* cs, int into) {
        qm_point_cs(&asConn(e)->pos, cs, into);
        // The direction and the rotation go through together, since the side vector in buildConn
        // depends on both.
        qm_direction_cs(&asConn(e)->direction, &asConn(e)->rotation, cs, into);
    };
    // The mode is ignored: slot 4 holds the one visibility formula for all modes.
    desc->vis_name_for_mode = [](const qm_elemtype* e, int, char* buffer, int size) {
        qfnc_tosz(&asConn(e)->formulas[4], buffer, size);
    };
    desc->shows_in_submode_a = [](const qm_elemtype*, int) { return 1; };
    desc->shows_in_submode_b = [](const qm_elemtype*, int) { return 1; };
}

void qm_pointnode_register(qm_elemdesctype* desc)
{
    using namespace qm_markers_detail;
    desc->size = sizeof(qm_pointnode_elem);
    desc->nformulas = 1;
    desc->read = [](qm_elemtype* e, qb_file_handle f, const qb_record* r) {
        qm_att_point(f, r, 1451, &asNode(e)->stored_pos);
        // A record that names no node type gives type 1.
        asNode(e)->node_type = static_cast<uint16_t>(qm_att_i16(f, r, 1101, 1));
        qm_att_formula(nullptr, f, r, 1510, &asNode(e)->visibility);
    };
    desc->reset = [](qm_elemtype* e) { asNode(e)->pos = asNode(e)->stored_pos; };
    desc->calculate = [](HWND owner, qm_elemtype* e, qfnc_paramstype* set, pyrrin_datatype* m) {
        e->hidden = static_cast<uint8_t>(qm_elem_hidden_in(owner, e, &asNode(e)->visibility, set, m));
        return 0;
    };
    desc->build = [](qm_elemtype* e, gm_model* out, pyrrin_datatype*) {
        // Adds a single node at the working position, so earlier translate and transform calls
        // count.
        gm_model_append_node3(out, asNode(e)->node_type, 1, &asNode(e)->pos);
        return 0;
    };
    desc->point_count = [](const qm_elemtype*) { return 1; };
    desc->get_points = [](const qm_elemtype* e, gm_point* points) {
        points[0] = asNode(e)->pos;
        return 1;
    };
    desc->translate = [](qm_elemtype* e, const gm_point* v) { gm_point_copy_sum(&asNode(e)->pos, &asNode(e)->pos, v); };
    desc->transform = [](qm_elemtype* e, const gm_cs* cs, int into) { qm_point_cs(&asNode(e)->pos, cs, into); };
}

void qm_bitmap_register(qm_elemdesctype* desc)
{
    using namespace qm_markers_detail;
    desc->size = sizeof(qm_bitmap_elem);
    desc->nformulas = 3;
    desc->create = createBitmap;
    desc->free = [](qm_elemtype* e) {
        freeBitmapFields(asBitmap(e));
        gm_model_release(&e->model);
        free(e);
    };
    desc->copy = [](qm_elemtype* target, const qm_elemtype* source) {
        qm_bitmap_elem* t = asBitmap(target);
        const qm_bitmap_elem* s = asBitmap(source);
        // The target's picture and formulas are released before anything is overwritten, so source
        // and target must be different elements.
        freeBitmapFields(t);
        // The plain copy ends just before picture_len, which keeps the two elements from sharing
        // one picture block. A new field with a plain value belongs before picture_len, or it is
        // not carried over here.
        qm_elem_copy_plain(target, source, offsetof(qm_bitmap_elem, picture_len));
        if (s->picture) {
            t->picture = static_cast<uint8_t*>(calloc(static_cast<size_t>(s->picture_len) + 4, 1));
            // If the allocation fails, the target is left with no picture and length 0, and its
            // formulas are still copied.
            if (t->picture) {
                memcpy(t->picture, s->picture, static_cast<size_t>(s->picture_len));
                t->picture_len = s->picture_len;
            }
        }
        for (int i = 0; i < 3; ++i)
            qfnc_copyfrom(&t->formulas[i], &s->formulas[i]);
    };
    desc->read = readBitmap;
    desc->reset = [](qm_elemtype* e) {
        qm_bitmap_elem* x = asBitmap(e);
        x->pos = x->stored_pos;
        // The width and height formulas write into the working sizes, so these are restored before
        // the next calculation.
        x->width = x->stored_width;
        x->height = x->stored_height;
    };
    desc->calculate = calculateBitmap;
    desc->build = [](qm_elemtype* e, gm_model* out, pyrrin_datatype*) {
        const qm_bitmap_elem* x = asBitmap(e);
        // The kernel takes the normal whose cross product with X is the picture's Y direction (0, 0, 1).
        const gm_point xDir = {1, 0, 0}, normal = {0, -1, 0};
        // The kernel gets the picture's number, not its bytes; qm_2dbmp_at returns the same number
        // together with the image. The normal crossed with X, (0, -1, 0) x (1, 0, 0), gives (0, 0,
        // 1), so the height runs up Z.
        gm_xref(out, 1, x->bitmap_id, static_cast<uint16_t>(x->options & 1), 0, &x->pos, &xDir, &normal, x->width,
                x->height);
        return 0;
    };
    desc->point_count = [](const qm_elemtype*) { return 4; };
    desc->get_points = bitmapSnaps;
    desc->translate = [](qm_elemtype* e, const gm_point* v) {
        gm_point_copy_sum(&asBitmap(e)->pos, &asBitmap(e)->pos, v);
    };
    desc->filter_flags = [](const qm_elemtype* e) { return qm_filter_bits(asBitmap(e)->display_flags); };
}

int qm_2dbmp_count(qm_handle h)
{
    pyrrin_datatype* m = qm_checked(h);
    int n = 0;
    // The whole element list is walked on each call, and hidden bitmaps count too.
    for (qm_elemtype* e = m ? m->elements : nullptr; e; e = e->next)
        if (e->type == QM_ELEM_BITMAP)
            ++n;
    return n;
}

int qm_2dbmp_at(qm_handle h, int index, qm_2dbmp_out* out)
{
    // Clearing comes before the checks so that a failed call leaves zeros; out itself must not be
    // null.
    memset(out, 0, sizeof *out);
    pyrrin_datatype* m = qm_checked(h);
    if (!m || index < 0)
        return -1;
    int i = 0;
    for (qm_elemtype* e = m->elements; e; e = e->next) {
        // The counter advances only on bitmaps, because the type test comes first. In a list of
        // bitmap, line, bitmap, index 1 finds the third element.
        if (e->type != QM_ELEM_BITMAP || i++ != index)
            continue;
        const qm_bitmap_elem* x = qm_markers_detail::asBitmap(e);
        out->number = x->bitmap_id;
        // The image still belongs to the element: the caller must not free it, nor use it after
        // the element is freed, read again or copied over. Without a picture the call still
        // returns 0, with a null image and length 0.
        if (x->picture) {
            out->image = x->picture;
            out->length = x->picture_len;
        }
        return 0;
    }
    return -1;
}
