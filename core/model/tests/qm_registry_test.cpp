// The element registry: the generic operations' fallbacks, dispatch through a test descriptor,
// the reader's element records and reference check, and the shared services' tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "geometry/polygon/gm_point_array.h"
#include "model/engine/qm_array.h"
#include "model/engine/qm_element.h"
#include "model/engine/qm_read_attr.h"
#include "model/engine/qm_reader.h"
#include "model/tests_common/qm_test_elements.h"
#include "model/tests_common/qm_test_model.h"
#include "modal_ui_harness.h"

namespace qm_registry_test_detail {

using qmdtest::qmdHeader;
using qmdtest::TestModel;

using qmdtest::FakeElem;
using qmdtest::fakeRegistrar;

// Setup puts the test registrar in place and teardown takes it out again, so no descriptor of one
// test reaches the next. Neither setting belongs to a model, so both would outlast the test that
// made them.
class QmRegistry : public ::testing::Test {
protected:
    void SetUp() override { qm_elem_set_test_registrar(fakeRegistrar); }
    void TearDown() override
    {
        qm_elem_set_test_registrar(nullptr);
        // Tests here switch the warnings on and off themselves, but a failed ASSERT leaves the
        // test body at once; this reset covers that exit.
        qm_set_warningmode(0);
    }
};

// Follows the next links from the head, so the ids come in list order, which differs from the
// order of the records in the file.
std::vector<uint32_t> idsOf(const pyrrin_datatype* m)
{
    std::vector<uint32_t> ids;
    for (const qm_elemtype* e = m->elements; e; e = e->next)
        ids.push_back(e->id);
    return ids;
}

TEST_F(QmRegistry, ATypeWithoutRegistrarTakesTheFallbacks)
{
    // Built by hand on the stack, since qm_elem_create gives null for this code and the generic
    // operations still need an element to work on.
    qm_elemtype bare;
    memset(&bare, 0, sizeof bare);
    // A code that names no element type.
    bare.type = 399;
    qm_set_warningmode(1);
    tavtest::ModalUiHarness harness;
    EXPECT_EQ(qm_elem_create(399), nullptr);
    // ASSERT, because the next two lines index the first message.
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].caption, L"Pyrrin");
    EXPECT_NE(harness.seen()[0].text.find(L"Objtype size missing"), std::wstring::npos);
    qm_set_warningmode(0);
    // Starts away from zero, so the zero sum below shows that the failed lookup overwrites the
    // caller's point as well as returning -1.
    gm_point p = {5, 5, 5};
    EXPECT_EQ(qm_elem_get_point(&bare, 0, &p), -1);
    EXPECT_EQ(p.x + p.y + p.z, 0.0);
    EXPECT_EQ(qm_elem_point_count(&bare), 0);
    EXPECT_EQ(qm_elem_build(&bare, nullptr, nullptr), -1);
    EXPECT_EQ(qm_elem_calculate(nullptr, &bare, nullptr, nullptr), 0);
    EXPECT_EQ(qm_elem_filter_flags(&bare), 0);
    EXPECT_EQ(qm_elem_resolve_refs(&bare, nullptr), 0);
    // Left uninitialised: the size 0 and the null create below must be written by the setup call
    // itself.
    qm_elemdesctype d;
    qm_elem_type_setup(399, &d);
    EXPECT_EQ(d.size, 0);
    EXPECT_EQ(d.create, nullptr);
    // Still the one message from qm_elem_create: with the warning mode back at 0, the fallbacks
    // called since then have shown none.
    EXPECT_EQ(harness.seen().size(), 1u);
}

TEST_F(QmRegistry, GenericOperationsDispatchThroughTheDescriptor)
{
    qm_elemtype* e = qm_elem_create(QM_ELEM_POSVECTOR);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->pen, 1);
    EXPECT_EQ(e->color[0], 255);
    // The cast relies on FakeElem starting with the common element part, so that both pointers
    // name the same object.
    auto* x = reinterpret_cast<FakeElem*>(e);
    x->point = {1, 2, 3};
    gm_point p;
    EXPECT_EQ(qm_elem_get_point(e, 0, &p), 0);
    EXPECT_EQ(p.y, 2);
    // The fake element has one point, so 0 is its only valid index; the first one past it and a
    // negative one are both refused.
    EXPECT_EQ(qm_elem_get_point(e, 1, &p), -1);
    EXPECT_EQ(qm_elem_get_point(e, -1, &p), -1);
    // No set_point: the element moves by the target minus its point.
    const gm_point target = {10, 10, 10};
    // The shift is (10,10,10) - (1,2,3) = (9,8,7), which brings point 0 exactly onto the target.
    qm_elem_set_point(e, 0, &target);
    EXPECT_EQ(x->point.x, 10);
    // No set_point_along: point 0 goes along the direction into the plane.
    const gm_point planePoint = {0, 0, 4}, up = {0, 0, 1};
    // The plane z = 4 is met from (10,10,10) along (0,0,1) by a move of -6, so z becomes 4 while x
    // keeps its 10.
    qm_elem_set_point_along(e, 0, &planePoint, &up);
    EXPECT_EQ(x->point.z, 4);
    EXPECT_EQ(x->point.x, 10);
    qm_elem_set_point_along(e, -1, &planePoint, &up);
    EXPECT_EQ(x->point.z, 4);
    // The precompile fallback compiles the formula slot against the set.
    ASSERT_EQ(qm_elem_formula(e, sizeof(FakeElem), 1), &x->formula);
    ASSERT_EQ(qfnc_fromsz(nullptr, &x->formula, "A+1"), 0);
    qfnc_paramstype set;
    qfncparams_init(&set);
    // A is not in the set yet, so compiling "A+1" fails. The same call succeeds once A is added,
    // so a failure does not spoil the formula for a later attempt.
    EXPECT_EQ(qm_elem_precompile(nullptr, e, &set), -1);
    qfncparams_add_nmbv(&set, "A", 2);
    EXPECT_EQ(qm_elem_precompile(nullptr, e, &set), 0);
    qfncparams_release(&set);
    // Reset takes the current pen from the stored one, which is why changing pen alone has to show
    // up in cur_pen afterwards.
    e->pen = 7;
    qm_elem_reset(e);
    EXPECT_EQ(e->cur_pen, 7);
    qm_elem_free(e);
}

TEST_F(QmRegistry, ElementRecordsListInReverseReadingOrder)
{
    // The records are read by key, DT 7, DV 9, PV 5, and not as they stand in the text. Each new
    // element goes to the head of the list, which gives 5, 9, 7.
    TestModel model(qmdHeader(2019080) + "rec DT 7\ni16 1104 3\nrec PV 5\nrec DV 9\ni16 1103 1 2 3\n");
    ASSERT_NE(model.handle(), nullptr);
    EXPECT_EQ(idsOf(model.handle()), (std::vector<uint32_t>{5, 9, 7}));
    // One above the highest id, 9, although the element read last has the id 5.
    EXPECT_EQ(model->next_element_id, 10);
    // The head is 5, so its successor is the coordinate plane 9, and the one after that is the
    // dimension text 7 with the pen 3 from its record.
    const qm_elemtype* dv = model->elements->next;
    EXPECT_EQ(dv->type, QM_ELEM_COORDPLANE);
    EXPECT_EQ(dv->color[2], 3);
    EXPECT_EQ(dv->next->cur_pen, 3);
}

TEST_F(QmRegistry, PointRecordsBecomeConnectionPointsOrPointNodes)
{
    // The value under 1115 picks the type: 1 a connection point, 3 a point node, 2 a plain point.
    // The expected types run backwards, from record 3 to record 1, because the list reverses the
    // reading order.
    TestModel model(qmdHeader(2019080) + "rec PO 1\ni16 1115 1\nrec PO 2\ni16 1115 3\nrec PO 3\ni16 1115 2\n");
    ASSERT_NE(model.handle(), nullptr);
    std::vector<uint16_t> types;
    for (const qm_elemtype* e = model->elements; e; e = e->next)
        types.push_back(e->type);
    EXPECT_EQ(types, (std::vector<uint16_t>{QM_ELEM_POINT, QM_ELEM_POINTNODE, QM_ELEM_CONNECTION}));
}

TEST_F(QmRegistry, OldSkinFlagsAreConverted)
{
    // Files before 2003110 are converted. Flags 0 gain 8 + 16 + 32 = 56, an old 16 leaves only the
    // 8, and bit 1 is kept, so 1 becomes 57. From 2003110 on the stored value is taken as it is.
    struct Case {
        long version;
        int flags;
        int expected;
    } cases[] = {{2003100, 0, 56}, {2003100, 16, 8}, {2003109, 1, 57}, {2003110, 0, 0}};
    for (const Case& c : cases) {
        TestModel model(qmdHeader(c.version) + "rec SK 1\ni16 1105 " + std::to_string(c.flags) + "\n");
        ASSERT_NE(model.handle(), nullptr);
        ASSERT_NE(model->elements, nullptr);
        EXPECT_EQ(reinterpret_cast<FakeElem*>(model->elements)->display_flags, c.expected) << c.version;
    }
}

TEST_F(QmRegistry, TheReferenceCheckDeletesWhatPointsToDeletedElements)
{
    // Key order reads the dimension text (7, refers to 99 that does not exist), then the
    // position vector (5, refers to 7): the list holds 5 before 7, so 5 resolves to 7 first and
    // 7 is deleted after it; the check runs again and deletes 5 too. The Skin 3 refers to a
    // missing element and goes in the first pass; 11 refers to itself and stays.
    HWND owner = CreateWindowW(L"STATIC", L"owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    // The reference check runs inside the read, so the mode has to be on before the model is
    // constructed and can go off right after it.
    qm_set_warningmode(1);
    tavtest::ModalUiHarness harness;
    TestModel model(qmdHeader(2019080) + "rec DT 7\ni32 1203 99\nrec PV 5\ni32 1203 7\nrec SK 3\ni32 1203 42\n"
                                         "rec DV 11\ni32 1203 11\n",
                    owner);
    qm_set_warningmode(0);
    ASSERT_NE(model.handle(), nullptr);
    EXPECT_EQ(idsOf(model.handle()), std::vector<uint32_t>{11});
    std::vector<std::wstring> texts;
    for (const tavtest::ModalSeen& s : harness.seen()) {
        EXPECT_EQ(s.caption, L"Pyrrin");
        texts.push_back(s.text);
    }
    // The order of the messages shows the passes: the list is 3, 5, 11, 7, so the first pass
    // reports the Skin and the dimension text, and the second the position vector.
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"Erroneous references inSkin\r\nIt will be deleted",
                                                 L"Erroneous references inDimension text\r\nIt will be deleted",
                                                 L"Erroneous references inPosition vector\r\nIt will be deleted"}));
    DestroyWindow(owner);
}

TEST_F(QmRegistry, WithoutOwnerTheCheckDeletesSilently)
{
    qm_set_warningmode(1);
    tavtest::ModalUiHarness harness;
    // Element 6 does not exist, so 5 must go. The warning mode is on here, so the missing owner
    // window alone keeps the message away.
    TestModel model(qmdHeader(2019080) + "rec PV 5\ni32 1203 6\n");
    qm_set_warningmode(0);
    ASSERT_NE(model.handle(), nullptr);
    EXPECT_EQ(model->elements, nullptr);
    EXPECT_TRUE(harness.seen().empty());
}

TEST(QmElemServices, AxisAndAngle)
{
    const gm_point z = {0, 0, 1};
    gm_point v;
    // About Z, the angle 0 is the X axis and 90 the Y axis, so angles grow counter-clockwise seen
    // from the tip of the axis.
    qm_axis_angle_to_vector(&z, 0, &v);
    EXPECT_NEAR(v.x, 1, 1e-12);
    EXPECT_NEAR(v.y, 0, 1e-12);
    qm_axis_angle_to_vector(&z, 90, &v);
    EXPECT_NEAR(v.x, 0, 1e-12);
    EXPECT_NEAR(v.y, 1, 1e-12);
    EXPECT_NEAR(v.z, 0, 1e-12);
    const gm_point down = {0, -1, 0};
    // Angles come back signed: the direction -Y is -90 and not 270.
    EXPECT_EQ(qm_vector_to_axis_angle(&z, &down), -90.0f);
    // 179.995 degrees must come back as exactly 180, so a direction this close to the half turn is
    // not reported with its small deviation.
    const double a = 179.995 * 3.14159265358979323846 / 180;
    const gm_point nearly = {std::cos(a), std::sin(a), 0};
    EXPECT_EQ(qm_vector_to_axis_angle(&z, &nearly), 180.0f);
    // A round trip through the angle gives the vector back, about a tilted axis too.
    const gm_point tilted = {1, 2, 3};
    for (float angle : {-170.0f, -45.5f, 10.0f, 135.0f}) {
        qm_axis_angle_to_vector(&tilted, angle, &v);
        EXPECT_NEAR(qm_vector_to_axis_angle(&tilted, &v), angle, 1e-3) << angle;
    }
    float angle = 30;
    gm_point axis = z;
    gm_cs cs;
    const gm_point o = {0, 0, 0}, x = {0, 1, 0}, zz = {0, 0, 1};
    gm_cs_init(&cs, &o, &x, nullptr, &zz);
    // The system's X axis is the world's Y, so it is turned by 90 degrees about Z. A direction at
    // 30 degrees in the world lies at 30 - 90 = -60 in it.
    qm_direction_cs(&axis, &angle, &cs, 1);
    EXPECT_NEAR(angle, -60, 1e-3);
}

TEST(QmElemServices, PensFromFormulasAndParameters)
{
    // A value counts only from 1 to 100, and is then rounded, 2.5 to 3. The range is tested before
    // rounding: 0.5 would round up to 1, yet the pen stays 4. An empty formula leaves the pen
    // alone too.
    struct Case {
        const char* formula;
        int pen;
    } cases[] = {{"0.5", 4}, {"100.6", 4}, {"2.5", 3}, {"100", 100}, {"1", 1}, {"", 4}};
    qfnc_paramstype set;
    qfncparams_init(&set);
    for (const Case& c : cases) {
        qm_elemtype e = {};
        e.cur_pen = 4;
        qfnc_type f;
        qfnc_init(&f);
        ASSERT_EQ(qfnc_fromsz(nullptr, &f, c.formula), 0);
        ASSERT_EQ(qfnc_precompile(nullptr, &f, &set), 0);
        qm_elem_pen_from_formula(nullptr, &e, &f, &set);
        EXPECT_EQ(e.cur_pen, c.pen) << c.formula;
        qfnc_reset(&f);
    }
    qfncparams_add_nmbv(&set, "PEN", 6.6);
    qm_elemtype e = {};
    qm_elem_pen_from_param(&e, "PEN", &set);
    EXPECT_EQ(e.cur_pen, 7);
    // A name that the set does not hold keeps the pen that the previous call made of 6.6.
    qm_elem_pen_from_param(&e, "NONE", &set);
    EXPECT_EQ(e.cur_pen, 7);
    qfncparams_release(&set);
}

TEST(QmElemServices, AngleTexts)
{
    qfnc_paramstype set;
    qfncparams_init(&set);
    qfncparams_add_nmbv(&set, "A", 12.5);
    qfncparams_add_smbv(&set, "S", "X");
    // A text is a number or a parameter name, either with a minus before it. 360 is still accepted
    // and 400 is not; an unknown name, a text parameter and a lone minus fail as well. On failure
    // the caller's angle keeps its 99.
    struct Case {
        const char* text;
        int result;
        float angle;
    } cases[] = {{"-30", 0, -30}, {"-A", 0, -12.5f}, {"A", 0, 12.5f}, {"400", -1, 99},
                 {"360", 0, 360}, {"B", -1, 99},     {"S", -1, 99},    {"-", -1, 99}};
    for (const Case& c : cases) {
        float angle = 99;
        EXPECT_EQ(qm_elem_parse_angle(&set, c.text, &angle), c.result) << c.text;
        EXPECT_EQ(angle, c.angle) << c.text;
    }
    qfncparams_release(&set);
}

TEST_F(QmRegistry, SubModeTest)
{
    qm_elemtype plain = {};
    plain.type = 301;
    // Columns are mode, a, b and the expected answer. In the mode 2 rows a nonzero a or b hides
    // the element, except that a = 4 keeps it visible whatever b is; the mode 1 row stays visible
    // despite both being set.
    struct Case {
        int mode, a, b, hidden;
    } cases[] = {{1, 1, 2, 0}, {2, 4, 1, 0}, {2, 0, 0, 0}, {2, 1, 0, 1}, {2, 0, 2, 1}, {2, 4, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(qm_elem_submode_hidden(c.mode, c.a, c.b, &plain), c.hidden) << c.mode << c.a << c.b;
    // A null element is accepted and counts as visible.
    EXPECT_EQ(qm_elem_submode_hidden(1, 1, 1, nullptr), 0);
}

TEST(QmElemServices, HiddenByFormulaAndVariable)
{
    qfnc_paramstype set;
    qfncparams_init(&set);
    qfncparams_add_nmbv(&set, "V", 0.05);
    qfnc_type f;
    qfnc_init(&f);
    qm_elemtype e = {};
    e.type = 301;
    // The formula is still empty here, and an empty formula does not hide.
    EXPECT_EQ(qm_elem_hidden_by_formula(nullptr, 1, 0, 0, &e, &f, &set), 0);
    ASSERT_EQ(qfnc_fromsz(nullptr, &f, "V"), 0);
    ASSERT_EQ(qfnc_precompile(nullptr, &f, &set), 0);
    // A result near zero hides: 0.05 does, while 0.2 below does not.
    EXPECT_EQ(qm_elem_hidden_by_formula(nullptr, 1, 0, 0, &e, &f, &set), 1);
    // The formula is not compiled again, so the next call must read the changed V from the set.
    qfncparams_set_nmbv(&set, "V", 1, 0.2);
    EXPECT_EQ(qm_elem_hidden_by_formula(nullptr, 1, 0, 0, &e, &f, &set), 0);
    // V is still 0.2, which would show the element; the sub-mode test hides it on its own.
    EXPECT_EQ(qm_elem_hidden_by_formula(nullptr, 2, 1, 0, &e, &f, &set), 1);
    // No visibility-name slot: only the sub-mode test decides.
    EXPECT_EQ(qm_elem_hidden_by_variable(2, 4, 1, &e, &set), 0);
    EXPECT_EQ(qm_elem_hidden_by_variable(2, 2, 1, &e, &set), 1);
    qfnc_reset(&f);
    qfncparams_release(&set);
}

TEST(QmElemServices, EvaluatingConsecutiveFormulas)
{
    qfnc_paramstype set;
    qfncparams_init(&set);
    qfnc_type f[3];
    for (qfnc_type& x : f)
        qfnc_init(&x);
    // f[1] stays empty on purpose, between a formula that works and one that fails only when
    // evaluated.
    ASSERT_EQ(qfnc_fromsz(nullptr, &f[0], "2*3"), 0);
    ASSERT_EQ(qfnc_fromsz(nullptr, &f[2], "1/0"), 0);
    for (qfnc_type& x : f)
        qfnc_precompile(nullptr, &x, &set);
    // Distinct start values tell which outputs were written: the 6 is stored although a later
    // formula fails, and the empty formula leaves its -2.
    float out[3] = {-1, -2, -3};
    EXPECT_EQ(qm_elem_eval_formulas(nullptr, 3, f, out, &set), -1);
    EXPECT_EQ(out[0], 6);
    EXPECT_EQ(out[1], -2);
    // With a count of 2 the division by zero is not reached, and the empty formula is no error.
    EXPECT_EQ(qm_elem_eval_formulas(nullptr, 2, f, out, &set), 0);
    for (qfnc_type& x : f)
        qfnc_reset(&x);
    qfncparams_release(&set);
}

TEST(QmElemServices, FilterBitsClassesAndNames)
{
    // The top four bits are the filter bits: 0x5A07 splits into 0x5000 and 0x0A07, which together
    // give the whole value again.
    EXPECT_EQ(qm_filter_bits(0x5A07), 0x5000);
    EXPECT_EQ(qm_strip_filter_bits(0x5A07), 0x0A07);
    // The last row is a type outside both classes: its class is 0 and its name an empty string,
    // not a null pointer.
    struct Case {
        uint16_t type;
        int elemClass;
        const char* name;
    } cases[] = {{325, 1, "Skin"}, {328, 1, "Solid"}, {400, 2, "Position vector"}, {401, 2, "Dimension text"},
                 {402, 2, "Coordinate plane"}, {301, 0, ""}};
    for (const Case& c : cases) {
        qm_elemtype e = {};
        e.type = c.type;
        EXPECT_EQ(qm_elem_class(&e), c.elemClass) << c.type;
        EXPECT_STREQ(qm_elem_type_name(c.type), c.name);
    }
    EXPECT_EQ(qm_elem_class(nullptr), 0);
}

TEST(QmElemServices, ColoursAndMaterials)
{
    pyrrin_datatype m;
    qm_model_init(&m);
    qm_material mat = {};
    mat.id = 2;
    mat.color[0] = 10;
    mat.shininess = 40;
    mat.transparency = 30;
    qm_array_append(&m.materials, &mat);
    qm_elemtype e = {};
    e.color[1] = 77;
    gm_model out;
    gm_model_init(&out);
    // Nodes are packed: their fields are copied out before they are compared.
    auto node = [&out](int i) {
        const gm_node n = out.nodes[i];
        return std::vector<double>{static_cast<double>(n.type), static_cast<double>(n.pen), n.x, n.y, n.z};
    };
    // No material is set, so the element's own colour goes into x, y, z, with a shininess of 50 in
    // the pen field.
    qm_elem_apply_color(&e, &out, &m);
    ASSERT_EQ(out.count, 1);
    EXPECT_EQ(node(0), (std::vector<double>{GMNODE_SURFACE_COLOR, 50, 0, 77, 0}));
    // Applying a colour appends nodes, so the model is emptied to let the counts and indexes below
    // start at 0 again.
    gm_model_reset(&out);
    e.material = 2;
    qm_elem_apply_color(&e, &out, &m);
    ASSERT_EQ(out.count, 2);
    // The material's colour and shininess replace the element's own 77 and the 50; its
    // transparency follows in x of a second node.
    EXPECT_EQ(node(0), (std::vector<double>{GMNODE_SURFACE_COLOR, 40, 10, 0, 0}));
    EXPECT_EQ(node(1), (std::vector<double>{GMNODE_MATERIAL_PROP, 6, 30, 0, 0}));
    gm_model_reset(&out);
    // No material 3 exists: nothing is appended, and the element's own colour does not step in.
    e.material = 3;
    qm_elem_apply_color(&e, &out, &m);
    EXPECT_EQ(out.count, 0);
    gm_model_release(&out);
    qm_model_release(&m);
}

} // namespace qm_registry_test_detail
