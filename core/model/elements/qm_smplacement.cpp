// The sub-model placement element.
#include "model/elements/qm_smplacement.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "geometry/kernel/gm_model_trans.h"
#include "model/elements/qm_elem_helpers.h"
#include "model/engine/qm_array.h"
#include "model/engine/qm_limits.h"
#include "model/engine/qm_params.h"
#include "model/engine/qm_read_attr.h"
#include "model/eval/qm_eval.h"
#include "model/picture/qm_picture.h"
#include "model/submodels/qm_submodel.h"

namespace qm_smplacement_detail {

// The texts of the lists are shorter than this.
constexpr int kListText = 1000;

// The cast checks nothing: the caller has to know that the element is a placement, as the two
// frame queries do by testing the type first.
qm_placement_elem* asPlacement(qm_elemtype* e)
{
    return reinterpret_cast<qm_placement_elem*>(e);
}

const qm_placement_elem* asPlacement(const qm_elemtype* e)
{
    return reinterpret_cast<const qm_placement_elem*>(e);
}

// Gives both lists their item sizes. It overwrites the list headers without freeing, so it is for
// a new record or for one whose lists are not its own, as in copyPlacement.
void initLists(qm_placement_elem* x)
{
    qdarray_init(&x->assignments, sizeof(qm_placement_assign));
    qdarray_init(&x->mappings, sizeof(qm_placement_map));
}

qm_elemtype* createPlacement()
{
    qm_elemtype* e = qm_elem_alloc(QM_ELEM_PLACEMENT, sizeof(qm_placement_elem));
    if (!e)
        return nullptr;
    qm_placement_elem* x = asPlacement(e);
    gm_vector_set(&x->stored_direction, 0, 0, 1);
    gm_vector_set(&x->direction, 0, 0, 1);
    initLists(x);
    return e;
}

// The lists and the picture are released before the record that holds them.
void freePlacement(qm_elemtype* e)
{
    qdarray_free(&asPlacement(e)->assignments);
    qdarray_free(&asPlacement(e)->mappings);
    gm_model_release(&e->model);
    free(e);
}

// The plain copy takes the whole record, including the list headers that point to the source's
// items. The target's old lists must therefore be freed before it, and the headers set up anew
// after it, or both records would own the same items and free them twice.
void copyPlacement(qm_elemtype* target, const qm_elemtype* source)
{
    qm_placement_elem* t = asPlacement(target);
    const qm_placement_elem* s = asPlacement(source);
    qdarray_free(&t->assignments);
    qdarray_free(&t->mappings);
    qm_elem_copy_plain(target, source, sizeof(qm_placement_elem));
    initLists(t);
    qm_array_append_array(&t->assignments, &s->assignments);
    qm_array_append_array(&t->mappings, &s->mappings);
}

// Fills the stored values and the two lists; the working origin, direction and angle get them from
// the reset hook, so reset has to run before a build.
void readPlacement(qm_elemtype* e, qb_file_handle f, const qb_record* r)
{
    qm_placement_elem* x = asPlacement(e);
    qm_elem_read_common(e, f, r, 0);
    x->submodel_id = qm_att_i32(f, r, 1201, 0);
    qm_att_point(f, r, 1451, &x->stored_origin);
    // A direction that is missing (0, 0, 0) has no frame: the new record's (0, 0, 1) stands in, so
    // no picture of NaN comes of it.
    if (qm_att_point(f, r, 1466, &x->stored_direction) != 0 || gm_vector_get_len(&x->stored_direction) <= 0)
        gm_vector_set(&x->stored_direction, 0, 0, 1);
    x->stored_angle = qm_att_f32(f, r, 1305, 0);
    qm_att_text(f, r, 1530, x->angle_text, sizeof x->angle_text);
    qm_att_text(f, r, 1510, x->vis_param, sizeof x->vis_param);
    std::string text(kListText, '\0');
    qm_att_text(f, r, 1540, &text[0], kListText);
    qm_placement_parse_assignments(text.c_str(), &x->assignments);
    qm_att_text(f, r, 1542, &text[0], kListText);
    qm_placement_parse_mapping(text.c_str(), &x->mappings);
}

// Settles the visibility and the working angle. The angle starts again from the stored one, so a
// repeated calculation does not build on an earlier result; a non-empty angle text then replaces
// it, and one that cannot be evaluated gives -1. Without a model the element counts as visible.
int calculatePlacement(HWND owner, qm_elemtype* e, qfnc_paramstype* set, pyrrin_datatype* m)
{
    (void)owner;
    qm_placement_elem* x = asPlacement(e);
    e->hidden = static_cast<uint8_t>(m ? qm_elem_hidden_by_variable(m->detail_mode, m->submode_a, m->submode_b, e, set)
                                       : 0);
    x->angle = x->stored_angle;
    if (x->angle_text[0] && qm_elem_parse_angle(set, x->angle_text, &x->angle) != 0)
        return -1;
    return 0;
}

// Only the first character decides: "-5" and "12" are numbers, while "+5" and ".5" are taken as
// parameter names.
bool startsNumber(const char* text)
{
    return text[0] == '-' || (text[0] >= '0' && text[0] <= '9');
}

// Writes the assigned values over the defaults buildPlacement has just set. An entry whose number
// does not parse or whose name the placing model does not have is passed over, so the sub-model's
// default stays.
void assignParameters(const qm_placement_elem* x, pyrrin_datatype* sub, const pyrrin_datatype* m)
{
    const auto* items = static_cast<const qm_placement_assign*>(x->assignments.items);
    for (int i = 0; i < x->assignments.count; ++i) {
        const qm_placement_assign& a = items[i];
        if (startsNumber(a.value)) {
            float v = 0;
            if (sscanf(a.value, "%f", &v) == 1)
                qfncparams_set_nmbv(&sub->params, a.name, 1, v);
            continue;
        }
        // A named value travels as text, made with the sub-model's printout_decimals, and not as a
        // binary number.
        char text[16] = {};
        if (qfncparams_get_value_sz_ndes(&m->params, a.value, text, static_cast<int16_t>(sub->printout_decimals)) == 1)
            qfncparams_set_value_sz(&sub->params, a.name, 1, text);
    }
}

// Copies the look of a placing-model material onto a sub-model material. The sub-model's material
// keeps its id, so its elements still find it. A pair with either side missing is skipped.
void mapMaterials(const qm_placement_elem* x, pyrrin_datatype* sub, const pyrrin_datatype* m)
{
    const auto* items = static_cast<const qm_placement_map*>(x->mappings.items);
    for (int i = 0; i < x->mappings.count; ++i) {
        qm_material from;
        int16_t at = qm_material_find(sub, static_cast<uint16_t>(items[i].sub_material), nullptr);
        if (qm_material_find(m, static_cast<uint16_t>(items[i].material), &from) < 0 || at < 0)
            continue;
        qm_material& to = static_cast<qm_material*>(sub->materials.items)[at];
        memcpy(to.color, from.color, sizeof to.color);
        to.shininess = from.shininess;
        to.transparency = from.transparency;
        to.exact_color = from.exact_color;
    }
}

// Recalculates the embedded model with this placement's values, draws it into a picture of its
// own, turns and moves that picture and appends it to out. The embedded model is shared working
// state: several placements may name the same one, so the steps that set it up must run in this
// order at each build.
int buildPlacement(qm_elemtype* e, gm_model* out, pyrrin_datatype* m)
{
    const qm_placement_elem* x = asPlacement(e);
    qm_submodel* item = qm_submodel_find(m, static_cast<uint32_t>(x->submodel_id));
    if (!item || !item->holds_model)
        return -1;
    // Each placement recalculates its sub-model: placements inside placed sub-models multiply.
    if (!QmPictureWork::takeSubmodelPicture())
        return -1;
    pyrrin_datatype* sub = &item->model;
    // Puts the elements back to their stored values, so that shifts from the previous calculation
    // do not add up.
    for (qm_elemtype* s = sub->elements; s; s = s->next)
        qm_elem_reset(s);
    // The defaults come before the assignments: otherwise a parameter set by another placement of
    // the same sub-model would keep that value here.
    qm_model_set_param_defaults(sub);
    assignParameters(x, sub, m);
    mapMaterials(x, sub, m);
    // Formulas are evaluated only now, when the parameters have their final values.
    if (qm_model_precompile(nullptr, sub, nullptr) != 0 || qm_model_update_elements(sub) != 0)
        return -1;
    // A separate picture is needed because the transformations below act on a whole picture and
    // must not move what out already holds.
    gm_model picture;
    gm_model_init(&picture);
    int rc = qm_build_picture(sub, &picture, 1, 0, 0);
    if (rc == 0) {
        gm_point xAxis;
        qm_placement_get_working(e, nullptr, nullptr, &xAxis);
        const gm_point zero = {0, 0, 0}, unitX = {1, 0, 0}, unitZ = {0, 0, 1};
        gm_cs turning, moving;
        // First the picture is turned about the zero point so that its z axis lies along the
        // direction and its x axis along xAxis, then it is shifted with unturned axes. With origin
        // (10, 0, 0) the second step takes a turned point (1, 2, 3) to (11, 2, 3).
        gm_cs_init(&turning, &zero, &xAxis, nullptr, &x->direction);
        gm_cs_init(&moving, &x->origin, &unitX, nullptr, &unitZ);
        gm_model_trans_from_cs(&picture, &turning);
        gm_model_trans_from_cs(&picture, &moving);
        gm_model_append_model(out, &picture);
    }
    // Reached after a failed picture as well, so a partly built one is released too.
    gm_model_release(&picture);
    return rc == 0 ? 0 : -1;
}

// Only the x axis is computed from the unit direction; d gets the direction at the length it has.
// A direction of (0, 0, 2) comes back as (0, 0, 2), while the axis is found with (0, 0, 1).
void frameOf(const gm_point& origin, const gm_point& direction, float angle, gm_point* o, gm_point* d, gm_point* xAxis)
{
    gm_point n = direction;
    gm_vector_normalize(&n);
    if (o)
        *o = origin;
    if (d)
        *d = direction;
    if (xAxis)
        qm_axis_angle_to_vector(&n, angle, xAxis);
}

// Splits text at sep into its parts (an empty part too).
void splitAt(const std::string& text, char sep, std::string* first, std::string* rest, bool* found)
{
    // The caller may pass the same string as text and rest, so first has to be taken before rest
    // is overwritten. Without a separator the whole text goes to first and rest becomes empty;
    // "a=b=c" splits at the first sign into "a" and "b=c".
    size_t at = text.find(sep);
    *found = at != std::string::npos;
    *first = text.substr(0, at);
    *rest = *found ? text.substr(at + 1) : std::string();
}

// Reads the number at the start of the text and ignores what follows it: "12x" gives 12. On
// failure out is left unchanged.
bool parseShort(const std::string& s, int16_t* out)
{
    short v = 0;
    if (s.empty() || sscanf(s.c_str(), "%hd", &v) != 1)
        return false;
    *out = v;
    return true;
}

} // namespace qm_smplacement_detail

// Walks the text item by item and returns at the first fault. "A=12;B=L1" gives two items, the
// number 12 for A and the name L1 for B.
void qm_placement_parse_assignments(const char* text, qdarray* list)
{
    list->count = 0;
    const size_t length = text ? strlen(text) : 0;
    // The shortest assignment, "a=1", has three characters.
    if (length < 3 || length >= static_cast<size_t>(qm_smplacement_detail::kListText))
        return;
    const char* p = text;
    for (;;) {
        // Skips blanks and control characters before a name. The signed comparison also skips
        // bytes from 128 up, which are negative here.
        while (*p && static_cast<signed char>(*p) <= 32)
            ++p;
        if (!*p)
            return;
        const char* eq = strchr(p, '=');
        const char* semi = strchr(p, ';');
        if (!eq)
            return;
        // The sign found belongs to a later item, so this one has none: "a;b=1" ends here with an
        // empty list.
        if (semi && semi < eq)
            return;
        const size_t nameLength = static_cast<size_t>(eq - p);
        // Five characters and the terminating zero fill name; the limit of ten below does the same
        // for value. The zeroed item supplies the terminators that memcpy does not write.
        if (nameLength < 1 || nameLength > 5)
            return;
        const char* value = eq + 1;
        const char* end = strchr(value, ';');
        const size_t valueLength = end ? static_cast<size_t>(end - value) : strlen(value);
        // A second sign inside the value is a fault, as in "a=1=2"; one beyond the semicolon
        // belongs to the next item and is allowed.
        const char* inner = strchr(value, '=');
        if (inner && inner < value + valueLength)
            return;
        if (valueLength < 1 || valueLength > 10)
            return;
        qm_placement_assign a = {};
        memcpy(a.name, p, nameLength);
        memcpy(a.value, value, valueLength);
        if (gm_array_append(list, &a) != 0)
            return;
        if (!end)
            return;
        p = end + 1;
    }
}

// Unlike the assignments, a bad column does not end the reading: "1=5;x=2;3=7" gives the pairs 1
// to 5 and 3 to 7.
void qm_placement_parse_mapping(const char* text, qdarray* list)
{
    using namespace qm_smplacement_detail;
    list->count = 0;
    const size_t length = text ? strlen(text) : 0;
    if (length < 3 || length >= static_cast<size_t>(kListText))
        return;
    std::string rest = text;
    bool more = true;
    while (more) {
        std::string column, a, b;
        // Sets more to false at the last column; the continue below goes back to that test, so a
        // bad last column ends the loop too.
        splitAt(rest, ';', &column, &rest, &more);
        bool hasEquals = false;
        splitAt(column, '=', &a, &b, &hasEquals);
        qm_placement_map item = {};
        if (!hasEquals || !parseShort(a, &item.sub_material) || !parseShort(b, &item.material) ||
            item.sub_material < 1 || item.material < 1)
            continue;
        if (gm_array_append(list, &item) != 0)
            return;
    }
}

// The working frame includes the translations, transformations and calculated angle since the last
// reset; buildPlacement takes its x axis from here.
bool qm_placement_get_working(const qm_elemtype* e, gm_point* origin, gm_point* direction, gm_point* xAxis)
{
    if (!e || e->type != QM_ELEM_PLACEMENT)
        return false;
    const qm_placement_elem* x = qm_smplacement_detail::asPlacement(e);
    qm_smplacement_detail::frameOf(x->origin, x->direction, x->angle, origin, direction, xAxis);
    return true;
}

// The stored frame is the one read from the file, untouched by calculation and placement.
bool qm_placement_get_stored(const qm_elemtype* e, gm_point* origin, gm_point* direction, gm_point* xAxis)
{
    if (!e || e->type != QM_ELEM_PLACEMENT)
        return false;
    const qm_placement_elem* x = qm_smplacement_detail::asPlacement(e);
    qm_smplacement_detail::frameOf(x->stored_origin, x->stored_direction, x->stored_angle, origin, direction, xAxis);
    return true;
}

void qm_placement_register(qm_elemdesctype* desc)
{
    using namespace qm_smplacement_detail;
    desc->size = sizeof(qm_placement_elem);
    // Angle and visibility are held as short texts that calculatePlacement evaluates, so there are
    // no formula slots.
    desc->nformulas = 0;
    desc->create = createPlacement;
    desc->free = freePlacement;
    desc->copy = copyPlacement;
    desc->read = readPlacement;
    // Translate and transform change the working values in place, so a new calculation has to
    // start from the stored ones.
    desc->reset = [](qm_elemtype* e) {
        qm_placement_elem* x = asPlacement(e);
        x->origin = x->stored_origin;
        x->direction = x->stored_direction;
        x->angle = x->stored_angle;
    };
    desc->calculate = calculatePlacement;
    desc->build = buildPlacement;
    desc->point_count = [](const qm_elemtype*) { return 1; };
    desc->get_points = [](const qm_elemtype* e, gm_point* points) {
        points[0] = asPlacement(e)->origin;
        return 1;
    };
    desc->translate = [](qm_elemtype* e, const gm_point* v) {
        gm_point_copy_sum(&asPlacement(e)->origin, &asPlacement(e)->origin, v);
    };
    // The direction and angle change together because the x axis is derived from both.
    desc->transform = [](qm_elemtype* e, const gm_cs* cs, int into) {
        qm_point_cs(&asPlacement(e)->origin, cs, into);
        qm_direction_cs(&asPlacement(e)->direction, &asPlacement(e)->angle, cs, into);
    };
    desc->vis_name_for_mode = [](const qm_elemtype* e, int mode, char* buffer, int size) {
        const char* name = mode == 2 ? e->vis_name : asPlacement(e)->vis_param;
        if (size < 1)
            return;
        // strncpy writes no terminator when the name fills the space, hence the explicit zero: a
        // size of 6 takes at most five characters.
        strncpy(buffer, name, static_cast<size_t>(size - 1));
        buffer[size - 1] = 0;
    };
    desc->shows_in_submode_a = [](const qm_elemtype*, int) { return 1; };
    // Shown when the mask shares a bit with the mode: mask 6 shows in mode 2 but not in mode 1,
    // and mode 0 shows nothing.
    desc->shows_in_submode_b = [](const qm_elemtype* e, int mode) { return mode != 0 && (e->submode_mask_b & mode) ? 1 : 0; };
}
