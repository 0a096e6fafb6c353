// The interface's model data: names and descriptions, materials, lamps and pens.
#include <cstring>

#include "model/engine/qm_api.h"
#include "model/engine/qm_handle.h"

namespace qm_interface_data_detail {

// Gives callers behind a model handle copies of names, materials, lamps and pens, and lets them
// change a material's colour, shininess and transparency. The handle goes through qm_checked
// before the record is touched, and a bad one shows only in the return value. Materials are read
// by position but changed by id. The functions that fill a struct or the ambient colour zero it
// before testing the handle, so a failed call leaves zeros.
int toAnsi80(const wchar_t* text, char* out)
{
    // No size comes from the caller, so its buffer must hold 80 bytes: at most 79 of text and the
    // terminator.
    qm_wide_to_ansi(text, out, 80);
    return 0;
}

int copyWide(const wchar_t* text, wchar_t* out, int size)
{
    // size counts wide characters with the terminator: 10 gives at most 9 characters, and 200 is
    // held to 81. Below 1 nothing is written, yet the result is still 0.
    int room = size < 81 ? size : 81;
    if (room < 1)
        return 0;
    wcsncpy(out, text, static_cast<size_t>(room - 1));
    out[room - 1] = 0;
    return 0;
}

// Applies change to the material with the id: 0, or -1 for a bad handle or no such material.
template <typename Change>
int changeMaterial(qm_handle h, uint16_t id, Change&& change)
{
    pyrrin_datatype* m = qm_checked(h);
    if (!m)
        return -1;
    auto* items = static_cast<qm_material*>(m->materials.items);
    for (int i = 0; i < m->materials.count; ++i) {
        // The first match ends the search, so a later material with the same id would stay
        // unchanged.
        if (items[i].id == id) {
            change(items[i]);
            return 0;
        }
    }
    return -1;
}

// Pen slot of an interface pen number, or -1.
int penSlot(int pen)
{
    if (pen >= 0 && pen <= 14)
        return pen;
    // The pens above 14 are not in number order: 97 lies in slot 22, after 98 in slot 16, and 96
    // has no slot.
    switch (pen) {
    case 95:
        return 15;
    case 98:
        return 16;
    case 97:
        return 22;
    default:
        return -1;
    }
}

} // namespace qm_interface_data_detail

int qm_get_model_name(qm_handle h, char* name)
{
    pyrrin_datatype* m = qm_checked(h);
    return m ? qm_interface_data_detail::toAnsi80(m->name, name) : -1;
}

int qm_get_model_namew(qm_handle h, wchar_t* name, int size)
{
    pyrrin_datatype* m = qm_checked(h);
    return m ? qm_interface_data_detail::copyWide(m->name, name, size) : -1;
}

int qm_get_model_desc(qm_handle h, char* desc)
{
    pyrrin_datatype* m = qm_checked(h);
    return m ? qm_interface_data_detail::toAnsi80(m->desc, desc) : -1;
}

int qm_get_model_descw(qm_handle h, wchar_t* desc, int size)
{
    pyrrin_datatype* m = qm_checked(h);
    return m ? qm_interface_data_detail::copyWide(m->desc, desc, size) : -1;
}

int qm_material_count(qm_handle h)
{
    pyrrin_datatype* m = qm_checked(h);
    return m ? m->materials.count : -1;
}

int qm_material_at(qm_handle h, int index, qm_material_out* out)
{
    memset(out, 0, sizeof *out);
    pyrrin_datatype* m = qm_checked(h);
    if (!m || index < 0 || index >= m->materials.count)
        return -1;
    const qm_material& mat = static_cast<const qm_material*>(m->materials.items)[index];
    out->id = mat.id;
    out->texture_number = mat.texture_number;
    // The length is that of the target field, so the material's name field must be at least as
    // long.
    memcpy(out->name, mat.name, sizeof out->name);
    out->red = mat.color[0];
    out->green = mat.color[1];
    out->blue = mat.color[2];
    out->shininess = mat.shininess;
    out->transparency = mat.transparency;
    out->scale_u = mat.scale_u;
    out->scale_v = mat.scale_v;
    out->mapping = mat.mapping;
    // Only the pointer is handed out; the bytes stay with the model, and the caller may use them
    // only while the material keeps them.
    if (mat.texture) {
        out->texture = mat.texture;
        out->texture_len = mat.texture_len;
    }
    return 0;
}

int qm_material_set_color(qm_handle h, uint16_t id, uint8_t red, uint8_t green, uint8_t blue)
{
    return qm_interface_data_detail::changeMaterial(h, id, [&](qm_material& mat) {
        mat.color[0] = red;
        mat.color[1] = green;
        mat.color[2] = blue;
    });
}

int qm_material_set_shininess(qm_handle h, uint16_t id, uint16_t value)
{
    return qm_interface_data_detail::changeMaterial(h, id, [&](qm_material& mat) { mat.shininess = value; });
}

int qm_material_set_transparency(qm_handle h, uint16_t id, uint16_t value)
{
    return qm_interface_data_detail::changeMaterial(h, id, [&](qm_material& mat) { mat.transparency = value; });
}

int qm_lamp_count(qm_handle h)
{
    pyrrin_datatype* m = qm_checked(h);
    // A bad handle counts as no lamps here, while qm_material_count answers -1.
    return m ? m->lamp_count : 0;
}

int qm_lamp_at(qm_handle h, int index, qm_lamp_out* out)
{
    memset(out, 0, sizeof *out);
    pyrrin_datatype* m = qm_checked(h);
    // The second upper bound keeps the index inside the fixed lamp array even if lamp_count were
    // larger.
    if (!m || index < 0 || index >= m->lamp_count || index >= QM_LAMPS)
        return -1;
    const qm_lamp& l = m->lamps[index];
    out->kind = l.kind;
    memcpy(out->position, l.position, sizeof out->position);
    memcpy(out->colors, l.colors, sizeof out->colors);
    out->value = l.value;
    out->angle = l.angle;
    return 0;
}

int qm_get_global_ambient_light(qm_handle h, float* rgb)
{
    rgb[0] = rgb[1] = rgb[2] = 0.0f;
    pyrrin_datatype* m = qm_checked(h);
    // A model without lamps reports no ambient light either: -1 and black.
    if (!m || m->lamp_count < 1)
        return -1;
    memcpy(rgb, m->ambient, sizeof m->ambient);
    return 0;
}

int qm_pen_count(qm_handle h)
{
    // Counts pens 0 to 14 only; 95, 97 and 98 must be asked for by number in qm_pen_at.
    return qm_checked(h) ? 15 : 0;
}

int qm_pen_at(qm_handle h, int pen, qm_pen_out* out)
{
    memset(out, 0, sizeof *out);
    pyrrin_datatype* m = qm_checked(h);
    int slot = qm_interface_data_detail::penSlot(pen);
    if (!m || slot < 0)
        return -1;
    const qm_pen& p = m->pens[slot];
    memcpy(out->name, p.name, sizeof out->name);
    out->width = p.width;
    out->style = p.style;
    out->red = p.line_color[0];
    out->green = p.line_color[1];
    out->blue = p.line_color[2];
    return 0;
}
