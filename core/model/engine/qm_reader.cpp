// Reading a model file: the header, then every record by its class id, then the steps that make
// the read model ready (Skin flags of old files, reset, parameter defaults, references, numbering).
#include "model/engine/qm_reader.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "database/velda_access.h"
#include "database/velda_stream.h"
#include "model/engine/qm_array.h"
#include "model/engine/qm_elem_index.h"
#include "model/engine/qm_element.h"
#include "model/engine/qm_limits.h"
#include "model/engine/qm_params.h"
#include "model/engine/qm_read_attr.h"
#include "model/engine/qm_valuelist.h"
#include "model/engine/qm_warning.h"
#include "model/submodels/qm_submodel.h"

namespace qm_reader_detail {

// Record kinds of the reader's table that are not elements.
enum Kind { kSkip, kParam, kPen, kMaterial, kVariable, kSubmodel, kLamp, kFontStyle, kElement };

// One row of the class table. The id is the two characters of a record class plus the closing
// null, and type matters only to kElement rows, where Reader::record passes it on as the element
// type.
struct ClassEntry {
    char id[3];
    Kind kind;
    uint16_t type;
};

// Two ids may share a type, as PV and CA both give 400. A new record class needs a row here, and a
// new element type also needs a case in qm_elem_type_setup or a place among the parametric types.
const ClassEntry kClasses[] = {
    {"AP", kParam, 0},       {"PE", kPen, 0},         {"MA", kMaterial, 0},    {"VR", kVariable, 0},
    {"BD", kSubmodel, 0},    {"QL", kLamp, 0},        {"FS", kFontStyle, 0},   {"BX", kElement, 301},
    {"CY", kElement, 302},   {"CO", kElement, 303},   {"BA", kElement, 304},   {"CF", kElement, 305},
    {"SF", kElement, 306},   {"SE", kElement, 307},   {"AF", kElement, 308},   {"RS", kElement, 309},
    {"BS", kElement, 310},   {"RC", kElement, 311},   {"EL", kElement, 312},   {"CP", kElement, 313},
    {"CC", kElement, 314},   {"PF", kElement, 315},   {"RF", kElement, 316},   {"CR", kElement, 317},
    {"AR", kElement, 318},   {"PL", kElement, 319},   {"EP", kElement, 320},   {"PA", kElement, 321},
    {"CU", kElement, 322},   {"BR", kElement, 323},   {"NU", kElement, 324},   {"SK", kElement, 325},
    {"A3", kElement, 326},   {"TR", kElement, 327},   {"SL", kElement, 328},   {"SM", kElement, 329},
    {"PO", kElement, 330},   {"PS", kElement, 331},   {"PC", kElement, 332},   {"TE", kElement, 340},
    {"BM", kElement, 341},   {"CS", kElement, 342},   {"PV", kElement, 400},   {"CA", kElement, 400},
    {"DT", kElement, 401},   {"DV", kElement, 402},
};

// Compares the first two characters only. A class without a row, such as the "00" of the header,
// gives nullptr, and Reader::record passes over it without an error.
const ClassEntry* classOf(const char* cls)
{
    for (const ClassEntry& c : kClasses)
        if (c.id[0] == cls[0] && c.id[1] == cls[1])
            return &c;
    return nullptr;
}

// Taken when the header has no version. It lies below both versions that follow, so such a file
// gets the treatment of an old one: 8-bit header texts are accepted and Skin flags converted.
constexpr int32_t kDefaultVersion = 2003100;
// Files older than this may hold the header texts in 8-bit attributes only, so
// qm_read_model_header falls back to those for them.
constexpr int32_t kWideTextsVersion = 2013060;
// Files older than this go through convertSkinFlags after the last record is read.
constexpr int32_t kSkinFlagsVersion = 2003110;
// Longest text list attribute read whole.
constexpr int kListTextMax = 32000;

// One reading pass over a file; a failed append marks it so that nothing half-read is kept.
struct Reader {
    // Window handed to the formula compiler and to the sub-model reader.
    HWND owner;
    pyrrin_datatype* m;
    qb_file_handle f;
    // Once set it stays set: qm_read_model stops at the next check, clears the model and returns
    // -2.
    bool noMemory = false;

    // Leaves the item with the caller on failure, so it suits only items that own no memory; the
    // readers of parameters, variables and materials call qm_array_append themselves to release
    // theirs.
    void append(qdarray* a, const void* item)
    {
        if (qm_array_append(a, item) < 0)
            noMemory = true;
    }

    void param(const qb_record* r);
    void variable(const qb_record* r, const char* idText);
    void pen(const qb_record* r, uint32_t number);
    void material(const qb_record* r, uint32_t number);
    void lamp(const qb_record* r, uint32_t number);
    void element(const qb_record* r, uint16_t type, uint32_t number);
    void record(const qb_record* r);
};

// Clears the whole value first, so the bytes after a short or missing text are 0.
void readSymbolValue(qb_file_handle f, const qb_record* r, qb_attribute_id id, qm_value4* v)
{
    memset(v, 0, sizeof *v);
    qm_att_text(f, r, id, v->s, sizeof v->s);
}

// Appends one parameter description. The shape depends on two fields read first: list_kind not 0
// means a list of allowed values, otherwise single default and limit values; kind 1 means texts,
// any other kind numbers.
void Reader::param(const qb_record* r)
{
    // Parameters past the limit are dropped without failing the read.
    if (m->paramdescs.count >= QM_PARAMS_MAX)
        return;
    qm_paramdesc p;
    memset(&p, 0, sizeof p);
    // The list must be set up even for a parameter without one, because qm_paramdesc_release is
    // given the whole description on failure.
    qdarray_init(&p.values, sizeof(qm_value4));
    qm_att_text(f, r, 1501, p.name, sizeof p.name);
    qm_read_text_any(f, r, 1506, 1502, p.desc, sizeof p.desc);
    p.kind = static_cast<uint8_t>(qm_att_i16(f, r, 1127, 0));
    // Attribute 1160 wins; 1153 is used when it is missing, and 0 when both are.
    p.value_type = static_cast<uint8_t>(qm_att_i16(f, r, 1160, qm_att_i16(f, r, 1153, 0)));
    p.list_kind = static_cast<uint8_t>(qm_att_i16(f, r, 1128, 0));
    p.instance = static_cast<uint8_t>(qm_att_i16(f, r, 1133, 0));
    if (p.list_kind != 0) {
        if (p.kind == 1) {
            // One byte more than the longest text, for the closing null. It is on the heap because
            // 32001 bytes are a lot for a stack that nested sub-models may already be using.
            std::vector<char> text(kListTextMax + 1);
            qm_att_text(f, r, 1529, text.data(), static_cast<int>(text.size()));
            if (qm_value_list_from_text(&p.values, 1, text.data()) < 0)
                noMemory = true;
        } else if (qm_att_numbers(f, r, 1329, &p.values) < 0) {
            noMemory = true;
        }
    } else if (p.kind == 1) {
        readSymbolValue(f, r, 1526, &p.def);
        readSymbolValue(f, r, 1527, &p.min);
        readSymbolValue(f, r, 1528, &p.max);
    } else {
        // The fallbacks give a numeric parameter a usable range when the file has none: default
        // 100, step 10, from 1 to 2000.
        p.def.f = qm_att_f32(f, r, 1304, 100);
        p.step = qm_att_f32(f, r, 1328, 10);
        p.min.f = qm_att_f32(f, r, 1321, 1.0f);
        p.max.f = qm_att_f32(f, r, 1323, 2000);
    }
    // After a successful append the model's list holds the values array, so p is released only on
    // failure.
    if (qm_array_append(&m->paramdescs, &p) < 0) {
        noMemory = true;
        qm_paramdesc_release(&p);
    }
}

// The variable and row numbers of a VR object id: the first three characters and the rest.
void variableNumbers(const char* idText, int* variable, int* row)
{
    // Three characters and a null: strncpy adds no null when the id is longer, so the zeroed
    // fourth byte ends the text. "00204" gives variable 2 and row 4; "002" gives variable 2 and
    // row 1.
    char head[4] = {};
    strncpy(head, idText, 3);
    *variable = 0;
    *row = 0;
    sscanf(head, "%d", variable);
    // Shorter ids have no row part, and the row then stays 0 until it is raised to 1 below.
    if (strlen(idText) > 3)
        sscanf(idText + 3, "%d", row);
    // Zero, negative or unreadable numbers become 1, so the caller can subtract 1 and can rely on
    // the number not matching an empty list.
    if (*variable < 1)
        *variable = 1;
    if (*row < 1)
        *row = 1;
}

// Builds a variable from several records. Row 1 creates it with its first condition and value;
// later rows add further pairs to it. This relies on file order: variables must come as 1, 2, 3
// and so on, with the rows of one variable before the next variable starts.
void Reader::variable(const qb_record* r, const char* idText)
{
    int number = 0, row = 0;
    variableNumbers(idText, &number, &row);
    qm_formula_pair pair;
    // A zeroed pair counts as two empty formulas, which is what qm_att_formula leaves in place for
    // a missing text.
    memset(&pair, 0, sizeof pair);
    if (row == 1) {
        // With two variables read, only number 3 is accepted. A repeated number or a gap is
        // skipped, so a variable's place in the list stays its number less 1.
        if (number - 1 != m->variables.count)
            return;
        qm_variable v;
        memset(&v, 0, sizeof v);
        qdarray_init(&v.table, sizeof(float));
        qdarray_init(&v.pairs, sizeof(qm_formula_pair));
        qm_att_text(f, r, 1501, v.name, sizeof v.name);
        qm_read_text_any(f, r, 1506, 1502, v.desc, sizeof v.desc);
        v.value_type = static_cast<uint8_t>(qm_att_i16(f, r, 1160, qm_att_i16(f, r, 1153, 0)));
        v.table_flag = static_cast<uint8_t>(qm_att_i16(f, r, 1128, 0));
        v.public_flag = static_cast<uint8_t>(qm_att_i16(f, r, 1131, 0));
        v.instance = static_cast<uint8_t>(qm_att_i16(f, r, 1133, 0));
        // A table variable takes a list of numbers and leaves its pairs empty; any other takes the
        // formulas of this record as its first pair.
        if (v.table_flag == 1) {
            if (qm_att_numbers(f, r, 1329, &v.table) < 0)
                noMemory = true;
        } else {
            qm_att_formula(owner, f, r, 1510, &pair.condition);
            qm_att_formula(owner, f, r, 1525, &pair.value);
            // On success the formulas belong to the pairs array, so they are reset here only when
            // the append failed.
            if (qm_array_append(&v.pairs, &pair) < 0) {
                noMemory = true;
                qfnc_reset(&pair.condition);
                qfnc_reset(&pair.value);
            }
        }
        // On success the model's list holds the table and pairs of v; releasing v then would free
        // memory the model still uses.
        if (qm_array_append(&m->variables, &v) < 0) {
            noMemory = true;
            qm_variable_release(&v);
        }
        return;
    }
    // Only the variable added last can grow. Since number is at least 1, this also turns away an
    // empty list, which keeps the count - 1 below from being negative.
    if (number != m->variables.count)
        return;
    auto* last = static_cast<qm_variable*>(m->variables.items) + (m->variables.count - 1);
    qm_att_formula(owner, f, r, 1510, &pair.condition);
    qm_att_formula(owner, f, r, 1525, &pair.value);
    if (qm_array_append(&last->pairs, &pair) < 0) {
        noMemory = true;
        qfnc_reset(&pair.condition);
        qfnc_reset(&pair.value);
    }
}

// Overwrites one of the fixed pen slots, where record number 1 is slot 0. Numbers outside 1 to
// QM_PEN_SLOTS are ignored. The slot starts from its default, so attributes missing in the record
// keep default values rather than those of the previous pen.
void Reader::pen(const qb_record* r, uint32_t number)
{
    if (number < 1 || number > QM_PEN_SLOTS)
        return;
    int slot = static_cast<int>(number) - 1;
    qm_pen& p = m->pens[slot];
    qm_pen fresh;
    qm_pen_default(slot, &fresh);
    // Must come before the assignment, which overwrites the formula and would lose whatever it
    // holds.
    qfnc_reset(&p.formula);
    p = fresh;
    qm_read_text_any(f, r, 1505, 1501, p.name, sizeof p.name);
    p.width = qm_att_i16(f, r, 1111, -1);
    p.style = static_cast<uint32_t>(qm_att_i16(f, r, 1112, static_cast<int16_t>(fresh.style)));
    // qm_att_color leaves a missing colour alone, so the default copied from fresh stays.
    qm_att_color(f, r, 1103, p.color);
    qm_att_color(f, r, 1143, p.line_color);
    p.arrow_start = static_cast<uint16_t>(qm_att_i16(f, r, 1139, 0));
    p.arrow_end = static_cast<uint16_t>(qm_att_i16(f, r, 1140, 0));
    p.stored_arrow = qm_att_f32(f, r, 1331, 0);
    // The working value starts equal to the stored one, which is kept apart.
    p.arrow = p.stored_arrow;
    qm_att_formula(owner, f, r, 1531, &p.formula);
}

// Appends a material, with its texture when the record carries an attachment of a known picture
// kind. Bytes of another kind are left out, and the material is kept without a texture.
void Reader::material(const qb_record* r, uint32_t number)
{
    qm_material mat;
    memset(&mat, 0, sizeof mat);
    mat.id = static_cast<uint16_t>(number);
    qm_read_text_any(f, r, 1505, 1501, mat.name, sizeof mat.name);
    mat.shininess = static_cast<uint16_t>(qm_att_i16(f, r, 1126, 50));
    mat.transparency = static_cast<uint16_t>(qm_att_i16(f, r, 1135, 0));
    mat.exact_color = static_cast<uint8_t>(qm_att_i16(f, r, 1133, 0));
    qm_att_color(f, r, 1103, mat.color);
    int32_t length = 0;
    // The attachment is the library's buffer: it is copied into memory of the material's own
    // before qbreleaseahm gives it back.
    void* attachment = qbgetahm(f, r, &length);
    if (attachment) {
        if (length >= 8 && qm_picture_kind(attachment, length) >= 0) {
            mat.texture = static_cast<uint8_t*>(malloc(static_cast<size_t>(length)));
            if (mat.texture) {
                memcpy(mat.texture, attachment, static_cast<size_t>(length));
                mat.texture_len = static_cast<uint32_t>(length);
            } else {
                noMemory = true;
            }
        }
        qbreleaseahm(attachment);
        // Read only for a record with an attachment. Without one, scales and mapping stay 0 from
        // the memset, and the fallback 36 does not apply.
        mat.scale_u = qm_att_f32(f, r, 1302, 0);
        mat.scale_v = qm_att_f32(f, r, 1303, 0);
        mat.mapping = static_cast<uint16_t>(qm_att_i16(f, r, 1119, 36));
    }
    // From here the model's list holds the texture, so only a failed append releases it.
    if (qm_array_append(&m->materials, &mat) < 0) {
        noMemory = true;
        qm_material_release(&mat);
    }
}

// Needs no check of the result, as qm_att_point gives (0, 0, 0) for a missing attribute.
void readFloats3(qb_file_handle f, const qb_record* r, qb_attribute_id id, float* out)
{
    gm_point p;
    qm_att_point(f, r, id, &p);
    out[0] = static_cast<float>(p.x);
    out[1] = static_cast<float>(p.y);
    out[2] = static_cast<float>(p.z);
}

void Reader::lamp(const qb_record* r, uint32_t number)
{
    // Record 0 holds the ambient colour and not a lamp. An id text without a number also arrives
    // here as 0.
    if (number == 0) {
        readFloats3(f, r, 1468, m->ambient);
        return;
    }
    if (number > QM_LAMPS)
        return;
    qm_lamp& l = m->lamps[number - 1];
    memset(&l, 0, sizeof l);
    // The count is the highest lamp number read, not the number of records: lamps 1 and 3 alone
    // give 3, and slot 1 in between is left as it was.
    if (m->lamp_count < static_cast<int16_t>(number))
        m->lamp_count = static_cast<int16_t>(number);
    l.kind = static_cast<uint16_t>(qm_att_i16(f, r, 1115, 2));
    readFloats3(f, r, 1451, l.position);
    readFloats3(f, r, 1468, l.colors[0]);
    readFloats3(f, r, 1469, l.colors[1]);
    readFloats3(f, r, 1470, l.colors[2]);
    l.angle = qm_att_f32(f, r, 1310, 30);
    l.value = qm_att_f32(f, r, 1330, 0.5f);
}

// Creates an element, lets its type read the record and puts it at the head of the model's list.
// The list therefore runs in reverse file order.
void Reader::element(const qb_record* r, uint16_t type, uint32_t number)
{
    // Point records cover three element types, told apart by attribute 1115. This has to be
    // settled before qm_elem_create, because size, reader and release function all follow from the
    // type.
    if (type == QM_ELEM_POINT) {
        int16_t kind = qm_att_i16(f, r, 1115, 0);
        if (kind == 1)
            type = QM_ELEM_CONNECTION;
        else if (kind == 3)
            type = QM_ELEM_POINTNODE;
    }
    qm_elemtype* e = qm_elem_create(type);
    if (!e)
        return;
    qm_elem_read(e, f, r);
    // Set after the type's own reading, so the record number is the id that stands.
    e->id = number;
    // Keeps the next free id above all ids read, even when the header gives a lower one: id 41
    // with a next id of 10 gives 42. The 64-bit sum keeps id 0xFFFFFFFF from wrapping to 0, and
    // the largest value stored is 0x7FFFFFFF.
    if (static_cast<int64_t>(number) + 1 > m->next_element_id)
        m->next_element_id = static_cast<int32_t>(number < 0x7FFFFFFE ? number + 1 : 0x7FFFFFFF);
    e->next = m->elements;
    m->elements = e;
}

// Sends one record to the reader for its class. A record whose id cannot be read or whose class is
// unknown is skipped, and the rest of the file is still read.
void Reader::record(const qb_record* r)
{
    char cls[8] = {};
    char obj[64] = {};
    if (qbgetID(f, r, cls, obj) < 0)
        return;
    const ClassEntry* c = classOf(cls);
    if (!c)
        return;
    // Variables need the id as text, since it packs two numbers; the other kinds use the plain
    // number made from it.
    char idText[128] = {};
    qbobjIDtosz(f, obj, idText);
    idText[sizeof idText - 1] = 0;
    uint32_t number = qm_record_number(idText);
    switch (c->kind) {
    case kParam:
        param(r);
        break;
    case kPen:
        pen(r, number);
        break;
    case kMaterial:
        material(r, number);
        break;
    case kVariable:
        variable(r, idText);
        break;
    case kLamp:
        lamp(r, number);
        break;
    case kFontStyle:
        if (qm_fontstyle_read(m, f, r, number) < 0)
            noMemory = true;
        break;
    case kElement:
        element(r, c->type, number);
        break;
    case kSubmodel:
        if (qm_submodel_read(owner, m, f, r, number) < 0)
            noMemory = true;
        break;
    case kSkip:
        break;
    }
}

// Sets bit 8 and turns bit 16 round, adding 32 when 16 was clear: 0 becomes 56 and 16 becomes 8.
// It must run once only, because a second run would turn bit 16 back.
void convertSkinFlags(pyrrin_datatype* m)
{
    for (qm_elemtype* e = m->elements; e; e = e->next) {
        if (e->type != QM_ELEM_SKIN)
            continue;
        uint16_t& flags = reinterpret_cast<qm_flagged_elem*>(e)->display_flags;
        flags |= 8;
        if (flags & 16)
            flags &= static_cast<uint16_t>(~16);
        else
            flags |= 16 | 32;
    }
}

// One walk over the elements of the given classes; true when it deleted any.
bool checkPass(HWND owner, pyrrin_datatype* m, int elemClass)
{
    bool deleted = false;
    // link points at the pointer that leads to the current element, so the head and the middle of
    // the list are unlinked in the same way.
    qm_elemtype** link = &m->elements;
    while (qm_elemtype* e = *link) {
        // A result of 0 means the references resolved, or that the type has none to resolve.
        if (qm_elem_class(e) != elemClass || qm_elem_resolve_refs(e, m) == 0) {
            link = &e->next;
            continue;
        }
        if (owner) {
            char text[300];
            snprintf(text, sizeof text, "Erroneous references in%s\r\nIt will be deleted", qm_elem_type_name(e->type));
            qm_msg(owner, text);
        }
        // The index has to forget the element before it is freed, or a later qm_elem_find could
        // return freed memory.
        if (m->element_index)
            m->element_index->remove(e);
        *link = e->next;
        // link is not moved on, because it already leads to the element after the deleted one.
        qm_elem_free(e);
        deleted = true;
    }
    return deleted;
}

// True when the file at path can be opened for reading.
bool canOpen(const wchar_t* path)
{
    if (!path)
        return false;
    // Shares reading and writing, so a file another program has open can still be opened if that
    // program's own sharing permits it. The handle is only a test and is closed at once.
    HANDLE h = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(h);
    return true;
}

} // namespace qm_reader_detail

// Reads leading digits and ignores what follows: "007" gives 7 and "12AB" gives 12. Null, empty
// and negative texts give 0.
uint32_t qm_record_number(const char* text)
{
    long n = 0;
    if (!text || sscanf(text, "%ld", &n) != 1 || n < 0)
        return 0;
    return static_cast<uint32_t>(n);
}

// Fills the model's header fields. Order matters, since several fallbacks are worked out from
// fields read earlier: arrow length from text height, viewpoint from the first display switch,
// height limits from the plan limits.
void qm_read_model_header(pyrrin_datatype* m, qb_file_handle f, const qb_record* r)
{
    m->header_value = static_cast<uint32_t>(qm_att_i32(f, r, 1211, 0));
    m->file_version = qm_att_i32(f, r, 1204, qm_reader_detail::kDefaultVersion);
    m->next_element_id = qm_att_i32(f, r, 1210, 1);
    m->hiddenline_mode = static_cast<uint16_t>(qm_att_i16(f, r, 1105, 1));
    m->dimtext_height = qm_att_f32(f, r, 1334, 0);
    // No usable float height: the 16-bit attribute is taken instead, or 20. With 20 the arrow
    // length falls back to 0.6 * 20 = 12, the third size to 0.8 * 12 = 9.6 and the last display
    // size to 2 * 20 = 40.
    if (m->dimtext_height < 0.01f)
        m->dimtext_height = qm_att_i16(f, r, 1113, 20);
    m->dimarrow_length = qm_att_f32(f, r, 1335, 0);
    if (m->dimarrow_length < 0.1f) {
        m->dimarrow_length = 0.6f * m->dimtext_height;
        // A small text height would give too short an arrow: height 1 gives 0.6, which is raised
        // to 1.
        if (m->dimarrow_length < 1.0f)
            m->dimarrow_length = 1.0f;
    }
    m->dim_size3 = qm_att_f32(f, r, 1338, 0.8f * m->dimarrow_length);
    for (int i = 0; i < 3; ++i)
        m->display_switch[i] = static_cast<uint16_t>(qm_att_i16(f, r, static_cast<qb_attribute_id>(1144 + i), 0));
    gm_point vp;
    qm_att_point(f, r, 1466, &vp);
    // A viewpoint near (0, 0, 0) gives no direction to look from. A missing attribute reads as
    // exactly that, so it also gets one of these two directions.
    if (std::fabs(vp.x) < 0.1 && std::fabs(vp.y) < 0.1 && std::fabs(vp.z) < 0.1) {
        if (m->display_switch[0])
            gm_point_set(&vp, 0, 0, 1);
        else
            gm_point_set(&vp, -0.5, -1, 0.5);
    }
    m->viewpoint[0] = vp.x;
    m->viewpoint[1] = vp.y;
    m->viewpoint[2] = vp.z;
    static const float planDefaults[4] = {-1000, -1000, 1000, 1000};
    for (int i = 0; i < 4; ++i)
        m->plan_limits[i] = qm_att_f32(f, r, static_cast<qb_attribute_id>(1321 + i), planDefaults[i]);
    // Half the longer plan side, rounded down, becomes the fallback height limit: the default plan
    // is 2000 by 2000 and gives -1000 to 1000. The differences are taken in double to keep
    // precision.
    double dx = static_cast<double>(m->plan_limits[2]) - m->plan_limits[0];
    double dy = static_cast<double>(m->plan_limits[3]) - m->plan_limits[1];
    auto h = static_cast<float>(std::floor(0.5 * (dx > dy ? dx : dy)));
    m->height_limits[0] = qm_att_f32(f, r, 1336, -h);
    m->height_limits[1] = qm_att_f32(f, r, 1337, h);
    m->display_size[0] = qm_att_f32(f, r, 1333, 30);
    m->display_size[1] = qm_att_f32(f, r, 1312, 1.0f);
    m->display_size[2] = qm_att_f32(f, r, 1313, 2 * m->dimtext_height);
    struct {
        qb_attribute_id wide, narrow;
        wchar_t* target;
        int chars;
    } texts[] = {{1505, 1501, m->name, 81}, {1506, 1502, m->desc, 81}, {1507, 1503, m->short_text, 31}};
    for (const auto& t : texts) {
        bool wide = qm_att_wtext(f, r, t.wide, t.target, t.chars, -1) != 0;
        // Reached only when the wide text is empty or missing, so a wide text always wins. In
        // newer files an empty wide text stays empty.
        if (!wide && m->file_version < qm_reader_detail::kWideTextsVersion)
            qm_att_wtext(f, r, t.narrow, t.target, t.chars, 0);
    }
    qm_att_text(f, r, 1504, m->code, sizeof m->code);
    m->view_modes = static_cast<uint16_t>(qm_att_i16(f, r, 1132, 7));
    // A stored 0 is treated like a missing attribute, so at least one mode bit is set.
    if (m->view_modes == 0)
        m->view_modes = 7;
    m->supported_detail_modes = static_cast<uint16_t>(qm_att_i16(f, r, 1157, 1));
    // Only bit 2 counts here, so 2 and 3 both select this detail mode, while the fallback 1 leaves
    // the three fields untouched.
    if (m->supported_detail_modes & 2) {
        m->detail_mode = 2;
        m->submode_a = 4;
        m->submode_b = 1;
    }
}

// The style owns no separate memory, so nothing needs releasing when the append fails. A missing
// colour stays 0, 0, 0 from the memset.
int qm_fontstyle_read(pyrrin_datatype* m, qb_file_handle f, const qb_record* r, uint32_t id)
{
    qm_fontstyle s;
    memset(&s, 0, sizeof s);
    s.id = id;
    qm_att_wtext(f, r, 1533, s.style_name, 41, -1);
    qm_att_wtext(f, r, 1532, s.face_name, 41, -1);
    s.size = qm_att_f32(f, r, 1303, 1.0f);
    qm_att_color(f, r, 1103, s.color);
    return qm_array_append(&m->fontstyles, &s);
}

void qm_check_references(HWND owner, pyrrin_datatype* m)
{
    // Lives for the whole check, so references can be looked up by id without walking the list
    // each time.
    QmElementIndex index(m);
    // Skins and Solids go first, so the class 2 passes look for their targets in a list already
    // rid of the deleted ones.
    qm_reader_detail::checkPass(owner, m, 1);
    // An element deleted late in a pass may be the target of one resolved earlier in it; the pass
    // runs again until it deletes nothing, so no element keeps a pointer to a freed one.
    while (qm_reader_detail::checkPass(owner, m, 2)) {
    }
}

// Replaces the content of m with the file's model. Whatever m held is cleared first, even if the
// read then fails. After qbbeginquickread each way out must pass qbendquick.
int qm_read_model(HWND owner, pyrrin_datatype* m, qb_file_handle file, int mode)
{
    (void)mode;  // models of the interface and sub-models are read alike
    qm_model_clear(m);
    // Counts this read as one nesting level for as long as the function runs.
    QmReadNesting level;
    if (!level.allowed())
        return -3;
    qbbeginquickread(file);
    qb_record* header = qbfirstmember(file, "00");
    if (!header) {
        qbendquick(file);
        return -3;
    }
    qm_read_model_header(m, file, header);
    qbreleaseatt(header);
    if (m->file_version > QM_FILE_VERSION_MAX) {
        // The header has already written its fields, so they are cleared again to leave the model
        // empty.
        qm_model_clear(m);
        qbendquick(file);
        return -4;
    }
    qm_reader_detail::Reader reader{owner, m, file};
    for (qb_record* r = qbfirstrec(file); r;) {
        if (!reader.noMemory && !QmReadNesting::tooDeep())
            reader.record(r);
        // The next record is found from r, so this must come before r is released. The conditions
        // are tested again because reading r may have just set them, and r is released even when
        // the loop stops here.
        qb_record* next = reader.noMemory || QmReadNesting::tooDeep() ? nullptr : qbnextrec(file, r);
        qbreleaseatt(r);
        r = next;
    }
    qbendquick(file);
    // Sub-models nested past the bound fail the model that holds them, up to the outermost.
    if (QmReadNesting::tooDeep()) {
        qm_model_clear(m);
        return -3;
    }
    // Guarantees at least one font style in a model read successfully.
    if (!reader.noMemory && m->fontstyles.count == 0 && qm_fontstyle_add_default(&m->fontstyles) < 0)
        reader.noMemory = true;
    if (reader.noMemory) {
        qm_model_clear(m);
        return -2;
    }
    // Done before the elements are reset, so a type's reset sees flags in their present form.
    if (m->file_version < qm_reader_detail::kSkinFlagsVersion)
        qm_reader_detail::convertSkinFlags(m);
    for (qm_elemtype* e = m->elements; e; e = e->next)
        qm_elem_reset(e);
    if (qm_model_set_param_defaults(m) < 0) {
        qm_model_clear(m);
        return -2;
    }
    // Follows the reset and parameter defaults, and precedes the numbering, so no number goes to
    // an element deleted here.
    qm_check_references(owner, m);
    uint32_t texture = 1;
    qm_model_number_textures(m, &texture);
    uint32_t bitmap = 1;
    qm_model_number_bitmaps(m, &bitmap);
    return 0;
}

// Opens the file, reads it and releases it whatever the reader returned. The two failures to open
// differ for the user: -1 shows a message, -3 does not.
int qm_open_model_file(HWND owner, pyrrin_datatype* m, const wchar_t* path, int mode)
{
    qb_file_handle file = qbreadstreamw(path);
    if (file < 0) {
        // A file that opens but whose bytes are no database is as unreadable as the same bytes
        // in memory; only a file that cannot be opened at all is -1.
        if (qm_reader_detail::canOpen(path))
            return -3;
        std::wstring text = L"Cannot open file\r\n";
        text += path ? path : L"";
        qm_msgw(owner, text.c_str());
        return -1;
    }
    int rc = qm_read_model(owner, m, file, mode);
    qbreleasefile(file);
    return rc;
}
