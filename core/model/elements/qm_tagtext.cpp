// The tag text element and the interface's tag names.
#include "model/elements/qm_tagtext.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "geometry/kernel/gm_text.h"
#include "model/elements/qm_elem_helpers.h"
#include "model/engine/qm_handle.h"
#include "model/engine/qm_read_attr.h"

namespace qm_tagtext_detail {

// Longest texts: the fixed and built text, the composed text and the formatted value.
constexpr int kText = 200;
constexpr int kComposed = 195;
// Characters without the terminator; the buffer in calculateTag is one longer.
constexpr int kNumber = 80;
// Indexes into the formulas array. Their number must agree with nformulas and with the loop in
// copyTag.
enum { kValueFormula = 0, kHeightFormula = 1, kVisibilityFormula = 2 };

qm_tagtext_elem* asTag(qm_elemtype* e)
{
    return reinterpret_cast<qm_tagtext_elem*>(e);
}

const qm_tagtext_elem* asTag(const qm_elemtype* e)
{
    return reinterpret_cast<const qm_tagtext_elem*>(e);
}

// A new tag faces along z and is 100 high, in the stored and the working values alike, so it is
// usable before a reset.
qm_elemtype* createTag()
{
    qm_elemtype* e = qm_elem_alloc(QM_ELEM_TAGTEXT, sizeof(qm_tagtext_elem));
    if (e) {
        gm_vector_set(&asTag(e)->stored_normal, 0, 0, 1);
        gm_vector_set(&asTag(e)->normal, 0, 0, 1);
        asTag(e)->stored_height = asTag(e)->height = 100;
    }
    return e;
}

// Assigning null frees a string and leaves its pointer null, so a second call does no harm.
void freeStrings(qm_tagtext_elem* x)
{
    for (wchar_t** s : {&x->fixed_text, &x->text, &x->prefix, &x->suffix})
        qm_wstr_assign(s, nullptr);
}

// A wide text attribute of at most chars characters into an owned string.
void readOwned(qb_file_handle f, const qb_record* r, qb_attribute_id id, int chars, wchar_t** owned)
{
    // Read into a buffer of full size first, with one place for the terminator, so that the owned
    // string takes just the room its text needs.
    std::wstring buffer(static_cast<size_t>(chars) + 1, L'\0');
    qm_att_wtext(f, r, id, &buffer[0], chars + 1, -1);
    qm_wstr_assign(owned, buffer.c_str());
}

// The mode decides which texts are read. Mode 1 has a value formula with prefix and suffix; the
// others have a fixed text, which in mode 2 stands in until a text is set for the tag.
void readTag(qm_elemtype* e, qb_file_handle f, const qb_record* r)
{
    qm_tagtext_elem* x = asTag(e);
    qm_elem_read_common(e, f, r, 1);
    x->display_flags = static_cast<uint16_t>(qm_att_i16(f, r, 1105, 0));
    qm_att_point(f, r, 1451, &x->stored_origin);
    if (qm_att_point(f, r, 1466, &x->stored_normal) != 0)
        gm_vector_set(&x->stored_normal, 0, 0, 1);
    x->stored_angle = qm_att_f32(f, r, 1305, 0);
    x->text_pen = static_cast<uint16_t>(qm_att_i16(f, r, 1141, 0));
    x->stored_height = qm_att_f32(f, r, 1303, 0);
    x->style_bits = static_cast<uint16_t>(qm_att_i16(f, r, 1133, 0));
    x->fontstyle_id = qm_att_i32(f, r, 1205, 0);
    x->mode = static_cast<uint16_t>(qm_att_i16(f, r, 1127, 0));
    x->decimals = 0;
    if (x->mode == 2)
        qm_att_text(f, r, 1501, x->tag, sizeof x->tag);
    if (x->mode == 1) {
        x->decimals = qm_att_i16(f, r, 1142, 0);
        qm_att_formula(nullptr, f, r, 1525, &x->formulas[kValueFormula]);
        // The prefix and suffix are cut where the composed text would be.
        readOwned(f, r, 1538, kComposed, &x->prefix);
        readOwned(f, r, 1539, kComposed, &x->suffix);
    } else {
        readOwned(f, r, 1534, kText, &x->fixed_text);
    }
    qm_att_formula(nullptr, f, r, 1513, &x->formulas[kHeightFormula]);
    qm_att_formula(nullptr, f, r, 1510, &x->formulas[kVisibilityFormula]);
}

// Restores the working values from the stored ones. The text of mode 2 is kept because it came
// from outside through qm_tagtext_set_text and no calculation could make it again; in other modes
// it is dropped.
void resetTag(qm_elemtype* e)
{
    qm_tagtext_elem* x = asTag(e);
    x->origin = x->stored_origin;
    x->normal = x->stored_normal;
    x->angle = x->stored_angle;
    x->height = x->stored_height;
    if (x->mode != 2)
        qm_wstr_assign(&x->text, nullptr);
}

// Visibility and height are evaluated in every mode, the text is composed only in mode 1: prefix,
// formatted value, suffix.
int calculateTag(HWND owner, qm_elemtype* e, qfnc_paramstype* set, pyrrin_datatype* m)
{
    qm_tagtext_elem* x = asTag(e);
    e->hidden = static_cast<uint8_t>(qm_elem_hidden_in(owner, e, &x->formulas[kVisibilityFormula], set, m));
    int rc = qm_elem_eval_formulas(owner, 1, &x->formulas[kHeightFormula], &x->height, set);
    if (x->mode != 1)
        return rc;
    if (qm_elem_eval_formulas(owner, 1, &x->formulas[kValueFormula], &x->value, set) != 0)
        rc = -1;
    // After a failed height or value the old text is removed, so an outdated number is not drawn.
    if (rc != 0) {
        qm_wstr_assign(&x->text, nullptr);
        return rc;
    }
    char number[kNumber + 1];
    qm_tagtext_format(x->value, x->decimals, number, sizeof number);
    std::wstring composed = x->prefix ? x->prefix : L"";
    // The formatted number is plain narrow text and is widened character by character; going
    // through unsigned char keeps a high byte from turning negative.
    for (const char* c = number; *c; ++c)
        composed += static_cast<wchar_t>(static_cast<unsigned char>(*c));
    if (x->suffix)
        composed += x->suffix;
    // The cut falls at the end, so the suffix goes first: a prefix of 100, a number of 5 and a
    // suffix of 100 make 205 characters, and the last 10 of the suffix are lost.
    if (composed.size() > static_cast<size_t>(kComposed))
        composed.resize(static_cast<size_t>(kComposed));
    qm_wstr_assign(&x->text, composed.c_str());
    return 0;
}

// Draws one line of text. Mode 0 takes the fixed text, mode 1 the composed one, other modes the
// text set from outside or, without one, the fixed text. An empty text draws nothing and is no
// error.
int buildTag(qm_elemtype* e, gm_model* out, pyrrin_datatype* m)
{
    const qm_tagtext_elem* x = asTag(e);
    const wchar_t* source = x->mode == 0 ? x->fixed_text : x->mode == 1 ? x->text : (x->text ? x->text : x->fixed_text);
    std::wstring text = source ? source : L"";
    if (text.size() > static_cast<size_t>(kText))
        text.resize(static_cast<size_t>(kText));
    if (text.empty())
        return 0;
    // The x axis is computed from a normalized copy; the element's own normal stays as it is and
    // goes to the text line.
    gm_point n = x->normal, xAxis;
    gm_vector_normalize(&n);
    qm_axis_angle_to_vector(&n, x->angle, &xAxis);
    // face may point into style, so style has to live until the text line is made.
    qm_fontstyle style;
    const wchar_t* face = m && qm_fontstyle_find(m, static_cast<uint32_t>(x->fontstyle_id), &style) >= 0
                              ? style.face_name
                              : L"Arial";
    // A height below 0.05, such as a formula giving 0, is replaced by the stored height.
    const double height = x->height >= 0.05f ? x->height : x->stored_height;
    // The width is an estimate of 0.65 heights per character: 10 characters at height 100 give
    // 650.
    const double width = static_cast<double>(text.size()) * height * 0.65;
    // The three lowest style bits are passed as separate 0 or 1 flags: a value of 5 gives 1, 0, 1.
    gm_wtextline_a(out, &x->origin, &xAxis, &x->normal, width, height, text.c_str(), x->style_bits & 1,
                   (x->style_bits >> 1) & 1, (x->style_bits >> 2) & 1, face, e->color[0], e->color[1], e->color[2],
                   x->text_pen);
    return 0;
}

// The plain copy stops before fixed_text, where the owned strings begin; these and the formulas
// are duplicated so that the two elements share no memory. A new plain field has to stand before
// fixed_text or be copied here by hand.
void copyTag(qm_elemtype* target, const qm_elemtype* source)
{
    qm_tagtext_elem* t = asTag(target);
    const qm_tagtext_elem* s = asTag(source);
    freeStrings(t);
    for (qfnc_type& f : t->formulas)
        qfnc_reset(&f);
    qm_elem_copy_plain(target, source, offsetof(qm_tagtext_elem, fixed_text));
    qm_wstr_assign(&t->fixed_text, s->fixed_text);
    qm_wstr_assign(&t->text, s->text);
    qm_wstr_assign(&t->prefix, s->prefix);
    qm_wstr_assign(&t->suffix, s->suffix);
    for (int i = 0; i < 3; ++i)
        qfnc_copyfrom(&t->formulas[i], &s->formulas[i]);
}

} // namespace qm_tagtext_detail

// Replaces an owned string by a copy of text. Null and empty text both store null, so null stands
// for no text. The old string is freed first, so text must not point into it. Returns 0, or -2
// without memory, and owned is then null.
int qm_wstr_assign(wchar_t** owned, const wchar_t* text)
{
    free(*owned);
    *owned = nullptr;
    if (!text || !*text)
        return 0;
    const size_t n = wcslen(text) + 1;
    *owned = static_cast<wchar_t*>(malloc(n * sizeof(wchar_t)));
    if (!*owned)
        return -2;
    memcpy(*owned, text, n * sizeof(wchar_t));
    return 0;
}

// size counts the terminator. With a size of at least 1 the buffer ends up terminated, and it is
// empty for a null or empty text.
void qm_wstr_to_ansi(const wchar_t* text, char* buffer, int size)
{
    if (size < 1)
        return;
    buffer[0] = 0;
    if (!text || !*text)
        return;
    // The length -1 makes the call convert the terminator as well; a result of 0 means failure.
    int got = WideCharToMultiByte(CP_ACP, 0, text, -1, buffer, size, nullptr, nullptr);
    if (got <= 0) {
        // Too long for the buffer: the text cut to fit.
        std::string all(static_cast<size_t>(WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr)),
                        '\0');
        WideCharToMultiByte(CP_ACP, 0, text, -1, &all[0], static_cast<int>(all.size()), nullptr, nullptr);
        strncpy(buffer, all.c_str(), static_cast<size_t>(size - 1));
    }
    buffer[size - 1] = 0;
}

// Negative decimals mean at most that many places, with trailing zeros removed: 2.5 with 3 gives
// "2.500", with -3 it gives "2.5", and 4 with -3 goes from "4.000" over "4." to "4".
void qm_tagtext_format(double value, int decimals, char* buffer, int size)
{
    if (size < 1)
        return;
    const int places = decimals < 0 ? -decimals : decimals;
    snprintf(buffer, static_cast<size_t>(size), "%0.*f", places, value);
    // Without a point the zeros at the end belong to the whole number and must stay. This can
    // happen when the buffer cut the text: 1000.5 in 4 bytes leaves "100", which trimming would
    // turn into "1".
    if (decimals >= 0 || !strchr(buffer, '.'))
        return;
    size_t n = strlen(buffer);
    while (n > 0 && buffer[n - 1] == '0')
        buffer[--n] = 0;
    if (n > 0 && buffer[n - 1] == '.')
        buffer[--n] = 0;
}

// Null and other element types are ignored. The mode is not tested, but in mode 1 the next reset
// or calculation replaces the text.
void qm_tagtext_set_text(qm_elemtype* e, const wchar_t* text)
{
    if (e && e->type == QM_ELEM_TAGTEXT)
        qm_wstr_assign(&qm_tagtext_detail::asTag(e)->text, text);
}

void qm_tagtext_register(qm_elemdesctype* desc)
{
    using namespace qm_tagtext_detail;
    desc->size = sizeof(qm_tagtext_elem);
    desc->nformulas = 3;
    desc->create = createTag;
    // Strings, formulas and picture are released before the record, as they are reached through
    // it.
    desc->free = [](qm_elemtype* e) {
        freeStrings(asTag(e));
        for (qfnc_type& f : asTag(e)->formulas)
            qfnc_reset(&f);
        gm_model_release(&e->model);
        free(e);
    };
    desc->copy = copyTag;
    desc->read = readTag;
    desc->reset = resetTag;
    desc->calculate = calculateTag;
    desc->build = buildTag;
    desc->point_count = [](const qm_elemtype*) { return 1; };
    desc->get_points = [](const qm_elemtype* e, gm_point* points) {
        points[0] = asTag(e)->origin;
        return 1;
    };
    desc->translate = [](qm_elemtype* e, const gm_point* v) {
        gm_point_copy_sum(&asTag(e)->origin, &asTag(e)->origin, v);
    };
    // Normal and angle change together because buildTag derives the direction of the line from
    // both.
    desc->transform = [](qm_elemtype* e, const gm_cs* cs, int into) {
        qm_point_cs(&asTag(e)->origin, cs, into);
        qm_direction_cs(&asTag(e)->normal, &asTag(e)->angle, cs, into);
    };
    desc->filter_flags = [](const qm_elemtype* e) { return qm_filter_bits(asTag(e)->display_flags); };
}

// Does not free, so it is for an array not yet in use; a filled one goes through
// qm_tagarray_release.
void qm_tagarray_init(qm_tagarray* tags)
{
    tags->count = 0;
    tags->names = nullptr;
}

void qm_tagarray_release(qm_tagarray* tags)
{
    free(tags->names);
    qm_tagarray_init(tags);
}

// Lists the tags of the mode 2 elements, one entry per name in order of first appearance. The
// array must have been initialized, because its old names are freed first. Returns -1 for a handle
// without a model and -2 without memory; the array is empty in both cases.
int qm_tagarray_get(qm_handle h, qm_tagarray* tags)
{
    qm_tagarray_release(tags);
    pyrrin_datatype* m = qm_checked(h);
    if (!m)
        return -1;
    for (const qm_elemtype* e = m->elements; e; e = e->next) {
        if (e->type != QM_ELEM_TAGTEXT || qm_tagtext_detail::asTag(e)->mode != 2)
            continue;
        const char* tag = qm_tagtext_detail::asTag(e)->tag;
        bool seen = false;
        for (int i = 0; i < tags->count && !seen; ++i)
            seen = strncmp(tags->names[i], tag, 6) == 0;
        if (seen)
            continue;
        // The result goes into its own pointer: when realloc fails, the old block still exists and
        // has to be freed through tags.
        auto* grown = static_cast<char(*)[6]>(realloc(tags->names, static_cast<size_t>(tags->count + 1) * 6));
        if (!grown) {
            qm_tagarray_release(tags);
            return -2;
        }
        tags->names = grown;
        memcpy(tags->names[tags->count], tag, 6);
        // Ends the entry after at most five characters, whatever the sixth byte was.
        tags->names[tags->count][5] = 0;
        ++tags->count;
    }
    return 0;
}

// Several elements may carry the same tag, so the loop does not stop at the first match. The
// result is 0 even when none matches; the new text shows once the elements are built again.
int qm_tagtext_update(qm_handle h, const char* tag, const wchar_t* text)
{
    pyrrin_datatype* m = qm_checked(h);
    if (!m || !tag)
        return -1;
    for (qm_elemtype* e = m->elements; e; e = e->next)
        if (e->type == QM_ELEM_TAGTEXT && qm_tagtext_detail::asTag(e)->mode == 2 &&
            strncmp(qm_tagtext_detail::asTag(e)->tag, tag, 6) == 0)
            qm_tagtext_set_text(e, text);
    return 0;
}
