// The model record: the fresh state, clearing, parameter defaults, materials and the numbering
// walks, and the interface's display settings on a fresh record.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "model/engine/qm_api.h"
#include "model/engine/qm_array.h"
#include "model/engine/qm_model.h"
#include "model/tests_common/qm_test_model.h"

namespace qm_model_test_detail {

// A fresh record released with the object.
struct Fresh {
    pyrrin_datatype m;
    Fresh()
    {
        // Filling the record with 0xCD first makes a field that qm_model_init forgets show up as
        // garbage instead of a lucky zero.
        memset(&m, 0xCD, sizeof m);
        qm_model_init(&m);
    }
    ~Fresh() { qm_model_release(&m); }
};

// Pen numbers start at 1 and slots at 0, so pen 16 is read from pens[15]. The second loop covers
// every slot: line colour black, width -1, no formula, and style 0 except in slot 22 (pen 23),
// which has style 3.
TEST(QmModel, FreshPensFollowThePenNumberTable)
{
    struct Expected {
        int number;
        uint8_t r, g, b;
    } colours[] = {{1, 0, 0, 255},    {2, 0, 0, 0},     {16, 255, 0, 255}, {17, 192, 192, 192},
                   {18, 64, 128, 128}, {19, 128, 128, 0}, {20, 0, 128, 0},   {21, 255, 0, 0},
                   {22, 0, 0, 128},   {23, 255, 128, 0}, {24, 0, 128, 0},   {25, 0, 0, 255},
                   {26, 255, 0, 128}, {15, 0, 0, 0}};
    Fresh f;
    for (const Expected& e : colours) {
        const qm_pen& p = f.m.pens[e.number - 1];
        EXPECT_EQ(p.color[0], e.r) << e.number;
        EXPECT_EQ(p.color[1], e.g) << e.number;
        EXPECT_EQ(p.color[2], e.b) << e.number;
    }
    for (int s = 0; s < QM_PEN_SLOTS; ++s) {
        const qm_pen& p = f.m.pens[s];
        // The OR is zero only when all three parts are zero.
        EXPECT_EQ(p.line_color[0] | p.line_color[1] | p.line_color[2], 0) << s;
        EXPECT_EQ(p.width, -1) << s;
        EXPECT_EQ(p.style, s == 22 ? 3u : 0u) << s;
        EXPECT_EQ(p.formula.count, 0) << s;
    }
}

TEST(QmModel, FreshRecordHasOneArialStyleAndItsDefaults)
{
    Fresh f;
    EXPECT_EQ(f.m.mark, QM_MODEL_MARK);
    EXPECT_EQ(f.m.next_element_id, 1);
    ASSERT_EQ(f.m.fontstyles.count, 1);
    qm_fontstyle s;
    EXPECT_EQ(qm_fontstyle_find(&f.m, 1, &s), 0);
    EXPECT_STREQ(s.face_name, L"Arial");
    EXPECT_STREQ(s.style_name, L"Arial");
    EXPECT_FLOAT_EQ(s.size, 100.0f);
    // A failed lookup returns -1, and the output may be null here.
    EXPECT_EQ(qm_fontstyle_find(&f.m, 2, nullptr), -1);
    // A fresh record starts with connection pen 1, whereas a model read through the interface
    // starts with 0.
    EXPECT_EQ(f.m.connection_pen, 1);
    EXPECT_FLOAT_EQ(f.m.dimtext_height, 30);
    EXPECT_FLOAT_EQ(f.m.plan_limits[0], -500);
    EXPECT_EQ(f.m.detail_mode, 1);
    EXPECT_EQ(f.m.hiddenline_mode, 0);
    EXPECT_EQ(f.m.params.count, 0);
    // The item size must be set while the array is still empty, because appending relies on it.
    EXPECT_EQ(f.m.materials.itemSize, static_cast<int>(sizeof(qm_material)));
}

TEST(QmModel, ClearingTwiceLeavesTheSameState)
{
    Fresh f;
    qm_material mat = {};
    mat.id = 3;
    // The test never frees this block itself; it goes to the model with the appended material.
    mat.texture = static_cast<uint8_t*>(malloc(10));
    mat.texture_len = 10;
    ASSERT_EQ(qm_array_append(&f.m.materials, &mat), 0);
    f.m.supported_detail_modes = 3;
    qm_model_clear(&f.m);
    // The whole record is compared byte by byte, pointers and padding included, so a second clear
    // that left even one different pointer would fail.
    std::vector<uint8_t> once(reinterpret_cast<uint8_t*>(&f.m), reinterpret_cast<uint8_t*>(&f.m + 1));
    qm_model_clear(&f.m);
    std::vector<uint8_t> twice(reinterpret_cast<uint8_t*>(&f.m), reinterpret_cast<uint8_t*>(&f.m + 1));
    EXPECT_EQ(once, twice);
    EXPECT_EQ(f.m.materials.count, 0);
    EXPECT_EQ(f.m.materials.itemSize, static_cast<int>(sizeof(qm_material)));
    EXPECT_EQ(f.m.supported_detail_modes, 1);
    EXPECT_EQ(f.m.mark, QM_MODEL_MARK);
}

// Without a list the default is def (100). With list_kind 1, def is ignored: an empty list gives
// 0, and {30, 10} gives 30, the first item and not the smallest.
TEST(QmModel, ParameterDefaultIsTheFirstListItem)
{
    qm_paramdesc p = {};
    qdarray_init(&p.values, sizeof(qm_value4));
    p.def.f = 100;
    EXPECT_FLOAT_EQ(qm_paramdesc_default(&p).f, 100);
    p.list_kind = 1;
    EXPECT_FLOAT_EQ(qm_paramdesc_default(&p).f, 0);
    qm_value4 v = {};
    v.f = 30;
    qm_array_append(&p.values, &v);
    v.f = 10;
    qm_array_append(&p.values, &v);
    EXPECT_FLOAT_EQ(qm_paramdesc_default(&p).f, 30);
    qm_paramdesc_release(&p);
}

// Numbers run through the model's own materials first and then into the sub-model. Starting at 5,
// materials 7 and 9 get 5 and 6, the sub-model's material 7 gets 7, and the counter ends at 8, the
// next free number.
TEST(QmModel, TexturesAreNumberedIntoLoadedSubModels)
{
    Fresh f;
    qm_material mat = {};
    for (uint16_t id : {7, 9}) {
        mat.id = id;
        ASSERT_EQ(qm_array_append(&f.m.materials, &mat), 0);
    }
    qm_submodel sub;
    memset(&sub, 0, sizeof sub);
    sub.holds_model = 1;
    qm_model_init(&sub.model);
    mat.id = 7;
    ASSERT_EQ(qm_array_append(&sub.model.materials, &mat), 0);
    // The array's copy now holds the sub-model and is released with f, so the local sub must not
    // be released as well.
    ASSERT_EQ(qm_array_append(&f.m.submodels, &sub), 0);
    uint32_t counter = 5;
    qm_model_number_textures(&f.m, &counter);
    EXPECT_EQ(counter, 8u);
    EXPECT_EQ(qm_model_next_texture_number(&f.m), 8u);
    qm_material found;
    // The result is the material's position, 1 for the second one, so success has to be tested
    // against -1 and not against 0.
    EXPECT_EQ(qm_material_find(&f.m, 9, &found), 1);
    EXPECT_EQ(found.texture_number, 6u);
    EXPECT_EQ(qm_material_find(&f.m, 8, nullptr), -1);
    qdarray all;
    qdarray_init(&all, sizeof(qm_material));
    EXPECT_EQ(qm_model_collect_materials(&f.m, &all), 0);
    ASSERT_EQ(all.count, 3);
    EXPECT_EQ(static_cast<qm_material*>(all.items)[2].texture_number, 7u);
    qdarray_free(&all);
}

// A fresh record supports only mode 1, so asking for 2 returns 1 and leaves mode 1 set. With
// supported_detail_modes at 3, mode 2 is accepted and returns 0. Mode 3 and the pair 3, 0 are
// refused with -1.
TEST(QmModel, DetailModeFallsBackToASupportedMode)
{
    Fresh f;
    EXPECT_EQ(qm_set_detail_mode(&f.m, 2, 0, 0), 1);
    uint16_t mode = 0, a = 9, b = 9;
    EXPECT_EQ(qm_get_detail_mode(&f.m, &mode, &a, &b), 0);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(qm_set_detail_mode(&f.m, 1, 4, 1), 0);
    EXPECT_EQ(qm_set_detail_mode(&f.m, 3, 0, 0), -1);
    EXPECT_EQ(qm_set_detail_mode(&f.m, 1, 3, 0), -1);
    f.m.supported_detail_modes = 3;
    EXPECT_EQ(qm_set_detail_mode(&f.m, 2, 4, 1), 0);
    EXPECT_EQ(f.m.detail_mode, 2);
}

TEST(QmModel, SolidResolutionTakesOnlyItsThreeValues)
{
    Fresh f;
    // An unsupported value is no error: 48 returns 0 but is stored as 16.
    EXPECT_EQ(qm_set_solid_resolution(&f.m, 48), 0);
    EXPECT_EQ(f.m.solid_resolution, 16);
    EXPECT_EQ(qm_set_solid_resolution(&f.m, 64), 0);
    EXPECT_EQ(f.m.solid_resolution, 64);
}

// Indexes 0 to 14 lead straight to the slots, while 95, 97 and 98 lead to slots 15, 22 and 16. The
// count of 15 leaves those three out, and 15 and -1 are refused.
TEST(QmModel, PenNumbersMapToSlots)
{
    Fresh f;
    wcscpy(f.m.pens[15].name, L"slot 15");
    wcscpy(f.m.pens[16].name, L"slot 16");
    wcscpy(f.m.pens[22].name, L"slot 22");
    f.m.pens[3].line_color[1] = 200;
    qm_pen_out out;
    EXPECT_EQ(qm_pen_count(&f.m), 15);
    EXPECT_EQ(qm_pen_at(&f.m, 15, &out), -1);
    EXPECT_EQ(qm_pen_at(&f.m, 95, &out), 0);
    EXPECT_STREQ(out.name, L"slot 15");
    EXPECT_EQ(qm_pen_at(&f.m, 97, &out), 0);
    EXPECT_STREQ(out.name, L"slot 22");
    EXPECT_EQ(qmdtest::val(out.style), 3u);
    EXPECT_EQ(qm_pen_at(&f.m, 98, &out), 0);
    EXPECT_STREQ(out.name, L"slot 16");
    EXPECT_EQ(qm_pen_at(&f.m, 3, &out), 0);
    // The colour handed out is line_color, not color: only the green part of slot 3 was set above.
    EXPECT_EQ(qmdtest::val(out.green), 200);
    EXPECT_EQ(qmdtest::val(out.red), 0);
    EXPECT_EQ(qm_pen_at(&f.m, -1, &out), -1);
}

} // namespace qm_model_test_detail
