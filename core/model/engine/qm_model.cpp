// The model record's life cycle, its defaults, materials, and the numbering and collecting walks.
#include "model/engine/qm_model.h"

#include <cstdlib>
#include <cstring>

#include "model/engine/qm_array.h"
#include "model/engine/qm_bitmap_record.h"
#include "model/engine/qm_element.h"

namespace qm_model_detail {

struct Rgb {
    uint8_t r, g, b;
};

// Default colour of pen numbers 1 to 26.
Rgb penColor(int number)
{
    switch (number) {
    case 1:
    case 25:
        return {0, 0, 255};
    case 16:
        return {255, 0, 255};
    case 17:
        return {192, 192, 192};
    case 18:
        return {64, 128, 128};
    case 19:
        return {128, 128, 0};
    case 20:
    case 24:
        return {0, 128, 0};
    case 21:
        return {255, 0, 0};
    case 22:
        return {0, 0, 128};
    case 23:
        return {255, 128, 0};
    case 26:
        return {255, 0, 128};
    // Pen numbers 2 to 15 have no case of their own and come out black.
    default:
        return {0, 0, 0};
    }
}

template <typename T>
T* itemsOf(const qdarray& a)
{
    return static_cast<T*>(a.items);
}

// Frees the item block but nothing the items own, so callers release the items first. Only items
// and count change; the rest of what qdarray_init set up stays for the next filling.
void emptyArray(qdarray* a)
{
    free(a->items);
    a->items = nullptr;
    a->count = 0;
}

void freeElements(pyrrin_datatype* m)
{
    for (qm_elemtype* e = m->elements; e;) {
        // The link is read before the element that holds it is freed.
        qm_elemtype* next = e->next;
        qm_elem_free(e);
        e = next;
    }
    m->elements = nullptr;
}

// Releases sub-models to any depth, since qm_model_release comes back here through qm_model_clear
// for each embedded model.
void clearSubmodels(pyrrin_datatype* m)
{
    auto* items = itemsOf<qm_submodel>(m->submodels);
    for (int i = 0; i < m->submodels.count; ++i) {
        qm_submodel& s = items[i];
        // The mark, not holds_model, decides here: an embedded record that was initialised is
        // released even if it was never flagged as holding a model.
        if (s.model.mark == QM_MODEL_MARK)
            qm_model_release(&s.model);
        gm_model_release(&s.geometry);
        free(s.stream);
    }
    emptyArray(&m->submodels);
}

} // namespace qm_model_detail

void qm_pen_default(int slot, qm_pen* pen)
{
    memset(pen, 0, sizeof *pen);
    // Slots count from 0 and pen numbers from 1, so slot 22 below is pen 23, the one default pen
    // with style 3.
    auto c = qm_model_detail::penColor(slot + 1);
    pen->color[0] = c.r;
    pen->color[1] = c.g;
    pen->color[2] = c.b;
    pen->style = slot == 22 ? 3 : 0;
    // Negative widths are in pixels, so the default pen is one pixel wide.
    pen->width = -1;
}

void qm_model_init(pyrrin_datatype* m)
{
    // Wipes every pointer without freeing it, so a record that already owns memory must go through
    // qm_model_release first.
    memset(m, 0, sizeof *m);
    m->next_element_id = 1;
    m->mark = QM_MODEL_MARK;
    qdarray_init(&m->materials, sizeof(qm_material));
    qdarray_init(&m->submodels, sizeof(qm_submodel));
    qdarray_init(&m->paramdescs, sizeof(qm_paramdesc));
    qdarray_init(&m->variables, sizeof(qm_variable));
    qm_fontstyle_list_init(&m->fontstyles);
    qfncparams_init(&m->params);
    // Comes after the arrays are set up and touches none of them, which lets qm_model_clear call
    // the same function on a used record.
    qm_model_set_defaults(m);
    if (m->fontstyles.count == 0)
        qm_fontstyle_add_default(&m->fontstyles);
    for (int s = 0; s < QM_PEN_SLOTS; ++s)
        qm_pen_default(s, &m->pens[s]);
}

// Sets plain values only and frees nothing. The names, the pens and the file version are left as
// they are.
void qm_model_set_defaults(pyrrin_datatype* m)
{
    m->hiddenline_mode = 0;
    m->dimtext_mode = 0;
    memset(m->display_switch, 0, sizeof m->display_switch);
    memset(m->dimtext_color, 0, sizeof m->dimtext_color);
    m->supported_detail_modes = 1;
    m->view_modes = 7;
    m->connection_pen = 1;
    m->dimtext_height = 30;
    m->dimarrow_length = 25;
    m->dim_size3 = 15;
    m->dim_sidepen = 1;
    m->dim_scale = 1.0f;
    m->viewpoint[0] = -0.5;
    m->viewpoint[1] = -1;
    m->viewpoint[2] = 0.5;
    m->height_limits[0] = 0;
    m->height_limits[1] = 500;
    m->solid_resolution = 16;
    m->plan_limits[0] = -500;
    m->plan_limits[1] = -500;
    m->plan_limits[2] = 500;
    m->plan_limits[3] = 500;
    m->tolerance = 1e-5;
    m->display_size[0] = 20;
    m->display_size[1] = 1.0f;
    m->display_size[2] = 60;
    m->rendered_decimals = 1;
    m->printout_decimals = 2;
    m->header_value = 0;
    m->detail_mode = 1;
    m->submode_a = 0;
    m->submode_b = 0;
    m->const_switch[0] = 0;
    m->const_switch[1] = 1;
}

// Each array's items give up their own memory before the array is emptied, as emptyArray would
// lose the pointers to it. The pens and their formulas are not touched, and no default font style
// is added again.
void qm_model_clear(pyrrin_datatype* m)
{
    using namespace qm_model_detail;
    freeElements(m);
    m->table_row = 0;
    m->lamp_count = 0;
    m->next_element_id = 1;
    // The record counts as live after clearing, and so also after qm_model_release, which begins
    // with this function. Code that frees the record has to zero the mark itself.
    m->mark = QM_MODEL_MARK;
    for (int i = 0; i < m->materials.count; ++i)
        qm_material_release(&itemsOf<qm_material>(m->materials)[i]);
    emptyArray(&m->materials);
    for (int i = 0; i < m->variables.count; ++i)
        qm_variable_release(&itemsOf<qm_variable>(m->variables)[i]);
    emptyArray(&m->variables);
    clearSubmodels(m);
    emptyArray(&m->fontstyles);
    for (int i = 0; i < m->paramdescs.count; ++i)
        qm_paramdesc_release(&itemsOf<qm_paramdesc>(m->paramdescs)[i]);
    emptyArray(&m->paramdescs);
    qfncparams_reset(&m->params);
    qm_model_set_defaults(m);
}

void qm_model_release(pyrrin_datatype* m)
{
    qm_model_clear(m);
    qdarray_free(&m->materials);
    qdarray_free(&m->submodels);
    qdarray_free(&m->paramdescs);
    qdarray_free(&m->variables);
    qdarray_free(&m->fontstyles);
    qfncparams_release(&m->params);
    // Pen formulas outlive qm_model_clear, so they are reset here.
    for (qm_pen& p : m->pens)
        qfnc_reset(&p.formula);
}

qm_value4 qm_paramdesc_default(const qm_paramdesc* p)
{
    if (p->list_kind == 0)
        return p->def;
    // Starts from zero, so an empty value list gives 0 as a number and an empty text as a symbol.
    qm_value4 v = {};
    if (p->values.count > 0)
        v = static_cast<const qm_value4*>(p->values.items)[0];
    return v;
}

void qm_paramdesc_release(qm_paramdesc* p)
{
    qdarray_free(&p->values);
}

// Both formulas of each pair are reset before the pair array goes. The table holds plain floats
// and needs no such pass.
void qm_variable_release(qm_variable* v)
{
    auto* pairs = static_cast<qm_formula_pair*>(v->pairs.items);
    for (int i = 0; i < v->pairs.count; ++i) {
        qfnc_reset(&pairs[i].condition);
        qfnc_reset(&pairs[i].value);
    }
    qdarray_free(&v->pairs);
    qdarray_free(&v->table);
}

void qm_material_release(qm_material* mat)
{
    free(mat->texture);
    // With the pointer cleared, a second release of the same record does nothing. Copies of the
    // record share the texture bytes, so only the model's own item may be released.
    mat->texture = nullptr;
    mat->texture_len = 0;
}

int16_t qm_material_find(const pyrrin_datatype* m, uint16_t id, qm_material* out)
{
    const auto* items = qm_model_detail::itemsOf<const qm_material>(m->materials);
    // The index is returned in 16 bits, so the search ends after index 32766. With duplicate ids
    // the first match wins.
    for (int i = 0; i < m->materials.count && i < 0x7FFF; ++i) {
        if (items[i].id == id) {
            // The copy's texture pointer still refers to the model's bytes. When nothing matches,
            // out is left unchanged.
            if (out)
                *out = items[i];
            return static_cast<int16_t>(i);
        }
    }
    return -1;
}

// Numbers a model's own materials first, then those of its sub-models in order, passing one
// counter along. From 5, two materials and a sub-model with one get 5, 6 and 7, and the counter
// ends at 8. Materials without a texture take a number too.
void qm_model_number_textures(pyrrin_datatype* m, uint32_t* counter)
{
    using namespace qm_model_detail;
    for (int i = 0; i < m->materials.count; ++i)
        itemsOf<qm_material>(m->materials)[i].texture_number = (*counter)++;
    for (int i = 0; i < m->submodels.count; ++i) {
        qm_submodel& s = itemsOf<qm_submodel>(m->submodels)[i];
        if (s.holds_model)
            qm_model_number_textures(&s.model, counter);
    }
}

void qm_model_number_bitmaps(pyrrin_datatype* m, uint32_t* counter)
{
    using namespace qm_model_detail;
    // The type is tested before the cast, as only bitmap elements have the fields of
    // qm_bitmap_elem.
    for (qm_elemtype* e = m->elements; e; e = e->next)
        if (e->type == QM_ELEM_BITMAP)
            reinterpret_cast<qm_bitmap_elem*>(e)->bitmap_id = (*counter)++;
    for (int i = 0; i < m->submodels.count; ++i) {
        qm_submodel& s = itemsOf<qm_submodel>(m->submodels)[i];
        if (s.holds_model)
            qm_model_number_bitmaps(&s.model, counter);
    }
}

// Gives one more than the highest number in use, and at least 1. Materials numbered 3 and 7 give
// 8, and a sub-model that answers 5 leaves it at 8.
uint32_t qm_model_next_texture_number(const pyrrin_datatype* m)
{
    using namespace qm_model_detail;
    uint32_t next = 1;
    for (int i = 0; i < m->materials.count; ++i) {
        uint32_t n = itemsOf<const qm_material>(m->materials)[i].texture_number;
        if (n + 1 > next)
            next = n + 1;
    }
    for (int i = 0; i < m->submodels.count; ++i) {
        const qm_submodel& s = itemsOf<const qm_submodel>(m->submodels)[i];
        if (s.holds_model) {
            uint32_t n = qm_model_next_texture_number(&s.model);
            // The recursive result is already a next number, so nothing is added to it.
            if (n > next)
                next = n;
        }
    }
    return next;
}

// Visits materials in the same order as qm_model_number_textures. The copies point at texture
// bytes of the model, so they must not be used after it is cleared or released.
int qm_model_collect_materials(const pyrrin_datatype* m, qdarray* out)
{
    using namespace qm_model_detail;
    for (int i = 0; i < m->materials.count; ++i)
        if (qm_array_append(out, &itemsOf<const qm_material>(m->materials)[i]) < 0)
            return -2;
    for (int i = 0; i < m->submodels.count; ++i) {
        const qm_submodel& s = itemsOf<const qm_submodel>(m->submodels)[i];
        if (s.holds_model && qm_model_collect_materials(&s.model, out) < 0)
            return -2;
    }
    return 0;
}

int qm_model_collect_bitmaps(const pyrrin_datatype* m, qdarray* out)
{
    using namespace qm_model_detail;
    for (const qm_elemtype* e = m->elements; e; e = e->next) {
        if (e->type != QM_ELEM_BITMAP)
            continue;
        const auto* b = reinterpret_cast<const qm_bitmap_elem*>(e);
        // Zeroed for each element, so the field zero, which is not set below, is 0 in every item.
        qm_bitmap_info info = {};
        info.number = b->bitmap_id;
        info.value = b->picture_value;
        // An element without a picture is still collected, with length 0 and a null image.
        info.length = b->picture ? static_cast<uint32_t>(b->picture_len) : 0;
        info.image = b->picture;
        if (qm_array_append(out, &info) < 0)
            return -2;
    }
    for (int i = 0; i < m->submodels.count; ++i) {
        const qm_submodel& s = itemsOf<const qm_submodel>(m->submodels)[i];
        if (s.holds_model && qm_model_collect_bitmaps(&s.model, out) < 0)
            return -2;
    }
    return 0;
}
