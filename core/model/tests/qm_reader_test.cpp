// The model file reader, through fixture files: versions, header defaults, the order rules of
// variables and parameters, decoded names, value lists, lamps, pens and materials.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "database/velda_access.h"
#include "database/velda_stream.h"
#include "model/engine/qm_api.h"
#include "model/engine/qm_array.h"
#include "model/engine/qm_params.h"
#include "model/engine/qm_read_attr.h"
#include "model/tests_common/qm_test_model.h"

namespace qm_reader_test_detail {

using qmdtest::qmdHeader;
using qmdtest::TestModel;

// One fixture and its expected outcome. The check runs only on a model that was read, so refused
// files leave it null.
struct ReadCase {
    const char* what;
    std::string description;
    int16_t error;
    std::function<void(pyrrin_datatype*)> check;
};

std::string header2019()
{
    return qmdHeader(2019080);
}

TEST(QmReader, FixtureFilesAsATable)
{
    const ReadCase cases[] = {
        {"a header of the newest version reads as an empty model", header2019(), 0,
         [](pyrrin_datatype* m) {
             // Even an empty model has one font style, the default that the first FS record
             // replaces.
             EXPECT_EQ(qm_get_nparam(m), 0);
             EXPECT_EQ(m->fontstyles.count, 1);
             EXPECT_EQ(m->connection_pen, 0);
             EXPECT_EQ(m->file_version, 2019080);
         }},
        {"a newer version is refused", qmdHeader(2019081), -4, nullptr},
        {"a file without header is no model", "rec AP 1\ntext 1501 A\n", -3, nullptr},
        {"missing header attributes take their defaults", header2019() + "i16 1113 40\n", 0,
         [](pyrrin_datatype* m) {
             // Sizes without their own attribute follow the text height: the arrow is 0.6 * 40 =
             // 24 and dim_size3 is 0.8 of the arrow, not of the text. Changing the text height
             // default therefore changes these too.
             EXPECT_FLOAT_EQ(m->dimtext_height, 40);
             EXPECT_FLOAT_EQ(m->dimarrow_length, 24);
             EXPECT_FLOAT_EQ(m->dim_size3, 0.8f * 24);
             EXPECT_FLOAT_EQ(m->display_size[2], 80);
             EXPECT_DOUBLE_EQ(m->viewpoint[0], -0.5);
             EXPECT_DOUBLE_EQ(m->viewpoint[1], -1);
             EXPECT_DOUBLE_EQ(m->viewpoint[2], 0.5);
             EXPECT_FLOAT_EQ(m->height_limits[0], -1000);
             EXPECT_FLOAT_EQ(m->height_limits[1], 1000);
             EXPECT_EQ(m->hiddenline_mode, 1);
             EXPECT_EQ(m->view_modes, 7);
             EXPECT_EQ(m->detail_mode, 1);
             EXPECT_EQ(m->next_element_id, 1);
         }},
        {"text height 20 without attribute 1113", header2019(), 0,
         [](pyrrin_datatype* m) {
             // The default text height of 20 gives an arrow of 0.6 * 20 = 12. With a height of 1
             // the product would be 0.6, which the next case expects to be raised to 1.0.
             EXPECT_FLOAT_EQ(m->dimtext_height, 20);
             EXPECT_FLOAT_EQ(m->dimarrow_length, 12);
         }},
        {"the arrow is at least 1.0", header2019() + "i16 1113 1\n", 0,
         [](pyrrin_datatype* m) { EXPECT_FLOAT_EQ(m->dimarrow_length, 1.0f); }},
        {"the first display switch looks from above", header2019() + "i16 1144 1\nvec 1466 0.05 0 0\n", 0,
         [](pyrrin_datatype* m) {
             // The stored view point 0.05 0 0 gives way to the view from above once switch 1144 is
             // set.
             EXPECT_DOUBLE_EQ(m->viewpoint[0], 0);
             EXPECT_DOUBLE_EQ(m->viewpoint[2], 1);
         }},
        {"a view point that is set is kept", header2019() + "vec 1466 1 2 3\ni16 1132 0\n", 0,
         [](pyrrin_datatype* m) {
             // An explicit 0 for attribute 1132 reads like a missing one and gives the default 7.
             EXPECT_DOUBLE_EQ(m->viewpoint[1], 2);
             EXPECT_EQ(m->view_modes, 7);
         }},
        {"height limits from the larger plan extent",
         header2019() + "f32 1321 0\nf32 1322 0\nf32 1323 301\nf32 1324 100\n", 0,
         [](pyrrin_datatype* m) {
             // Limits that are both 0 are replaced by half the larger plan extent to either side.
             // Half of 301 is 150.5, and the fraction is dropped.
             EXPECT_FLOAT_EQ(m->height_limits[0], -150);
             EXPECT_FLOAT_EQ(m->height_limits[1], 150);
         }},
        {"mask bit 2 chooses detail mode 2", header2019() + "i16 1157 3\n", 0,
         [](pyrrin_datatype* m) {
             // The mask 3 offers two detail modes, and the higher bit decides which one is active.
             // The mask itself remains available through the query below.
             EXPECT_EQ(m->detail_mode, 2);
             EXPECT_EQ(m->submode_a, 4);
             EXPECT_EQ(m->submode_b, 1);
             EXPECT_EQ(qm_get_suppported_detail_modes(m), 3);
         }},
        {"variable 2 before variable 1 is skipped with all of it",
         header2019() + "rec VR 2 1\ntext 1501 B\nrec VR 2 2\ntext 1525 1\nrec VR = 01  1\ntext 1501 A\n"
                        "text 1525 2\nrec VR = 01  2\ntext 1525 3\n",
         0,
         [](pyrrin_datatype* m) {
             // The first two VR records name variable 2 while no variable 1 exists, so both are
             // dropped, including the later row. Variable 1 then reads normally, although its key
             // is written with a relation sign, a leading zero and extra blanks, and keeps its two
             // rows.
             ASSERT_EQ(m->variables.count, 1);
             const qm_variable* v = qm_variable_at(m, 0);
             EXPECT_STREQ(v->name, "A");
             EXPECT_EQ(v->pairs.count, 2);
         }},
        {"a list parameter defaults to its first item",
         header2019() + "rec AP 1\ntext 1501 L\ni16 1128 2\nf32 1329 30 10 20\nf32 1304 100\n"
                        "rec AP 2\ntext 1501 S\ni16 1127 1\ni16 1128 1\ntext 1529 XYZW,AB\n",
         0,
         [](pyrrin_datatype* m) {
             // The first item in file order wins, here 30, although 10 is smaller and attribute
             // 1304 offers 100. Items of a text list are cut to three characters, so XYZW reads as
             // XYZ.
             double v = 0;
             EXPECT_EQ(qm_get_param_value(m, "L", &v), 0);
             EXPECT_DOUBLE_EQ(v, 30);
             char text[11] = {};
             EXPECT_EQ(qm_get_param_valuesz(m, "S", text), 0);
             EXPECT_STREQ(text, "XYZ");
         }},
        {"a public variable reads by name but is no parameter",
         header2019() + "rec AP 1\ntext 1501 P\nrec VR 1 1\ntext 1501 PUB\ni16 1131 1\ntext 1525 2\n"
                        "rec VR 2 1\ntext 1501 HID\ntext 1525 3\n",
         0,
         [](pyrrin_datatype* m) {
             // A public variable can be queried but not set: writing gives -3, while reading
             // returns 0. A variable without the public mark cannot even be read by name. The 0.0
             // replaces the -1 put in beforehand, which shows that the call writes its result.
             EXPECT_EQ(qm_set_param_value(m, "PUB", 5), -3);
             double v = -1;
             EXPECT_EQ(qm_get_param_value(m, "PUB", &v), 0);
             EXPECT_EQ(v, 0.0);
             EXPECT_EQ(qm_get_param_value(m, "HID", &v), -1);
             EXPECT_EQ(qm_get_npublic_variables(m), 1);
             char name[11] = {};
             wchar_t desc[41] = {};
             EXPECT_EQ(qm_get_public_variable_at(m, 0, name, desc, &v), 0);
             EXPECT_STREQ(name, "PUB");
             EXPECT_EQ(qm_get_public_variable_at(m, 1, name, desc, &v), -1);
         }},
        {"a symbol parameter has no range",
         header2019() + "rec AP 1\ntext 1501 S\ni16 1127 1\ntext 1526 B\ntext 1527 A\ntext 1528 C\n"
                        "rec AP 2\ntext 1501 N\nf32 1321 5\n",
         0,
         [](pyrrin_datatype* m) {
             // On failure the four outputs are set to 0 rather than left alone, which is why they
             // start at 1. For the numeric parameter the lower limit 5 comes from the file and the
             // other three are defaults.
             double lo = 1, hi = 1, step = 1, def = 1;
             EXPECT_EQ(qm_get_param_value_range(m, "S", &lo, &hi, &step, &def), -1);
             EXPECT_EQ(lo + hi + step + def, 0.0);
             EXPECT_EQ(qm_get_param_value_range(m, "N", &lo, &hi, &step, &def), 0);
             EXPECT_DOUBLE_EQ(lo, 5);
             EXPECT_DOUBLE_EQ(hi, 2000);
             EXPECT_DOUBLE_EQ(step, 10);
             EXPECT_DOUBLE_EQ(def, 100);
             char text[11] = {};
             EXPECT_EQ(qm_get_param_valuesz(m, "S", text), 0);
             EXPECT_STREQ(text, "B");
         }},
        {"ambient light needs a lamp", header2019() + "rec QL 0\nvec 1468 0.5 0.5 0.5\nrec QL 6\n", 0,
         [](pyrrin_datatype* m) {
             // The ambient record alone makes no lighting, and the QL record of kind 6 does not
             // count as a lamp. The failed query must also clear the colour, hence the start
             // values of 1.
             float rgb[3] = {1, 1, 1};
             EXPECT_EQ(qm_get_global_ambient_light(m, rgb), -1);
             EXPECT_EQ(rgb[0] + rgb[1] + rgb[2], 0.0f);
             EXPECT_EQ(qm_lamp_count(m), 0);
         }},
        {"lamps raise the lamp count",
         header2019() + "rec QL 0\nvec 1468 0.5 0.25 0\nrec QL 2\nvec 1451 1 2 3\nf32 1310 45\n", 0,
         [](pyrrin_datatype* m) {
             // Once a real lamp exists, the ambient light takes part in the count as lamp 0, so
             // one spot and one ambient record give 2. Index 2 is then the first one out of range.
             float rgb[3] = {};
             EXPECT_EQ(qm_get_global_ambient_light(m, rgb), 0);
             EXPECT_FLOAT_EQ(rgb[1], 0.25f);
             EXPECT_EQ(qm_lamp_count(m), 2);
             qm_lamp_out lamp;
             EXPECT_EQ(qm_lamp_at(m, 1, &lamp), 0);
             EXPECT_EQ(qmdtest::val(lamp.kind), 2);
             EXPECT_FLOAT_EQ(qmdtest::val(lamp.position[2]), 3);
             EXPECT_FLOAT_EQ(qmdtest::val(lamp.angle), 45);
             EXPECT_FLOAT_EQ(qmdtest::val(lamp.value), 0.5f);
             EXPECT_EQ(qm_lamp_at(m, 0, &lamp), 0);
             EXPECT_EQ(qmdtest::val(lamp.kind), 0);
             EXPECT_EQ(qm_lamp_at(m, 2, &lamp), -1);
         }},
        {"pens outside 1 to 26 and unknown kinds are skipped",
         header2019() + "rec PE 0\ni16 1111 5\nrec PE 4\ni16 1111 3\ni16 1143 1 2 3\nwtext 1505 Dash\n"
                        "rec PE 27\ni16 1111 7\nrec ZZ 1\ni16 1111 9\n",
         0,
         [](pyrrin_datatype* m) {
             // Pen numbers start at 1 and slots at 0, so pen 4 is found in slot 3.
             qm_pen_out pen;
             EXPECT_EQ(qm_pen_at(m, 3, &pen), 0);
             EXPECT_EQ(qmdtest::val(pen.width), 3);
             EXPECT_EQ(qmdtest::val(pen.blue), 3);
             EXPECT_STREQ(pen.name, L"Dash");
             // The other slots must keep the width -1 that marks an unset pen. This catches a pen
             // 0 or 27 written to a neighbouring slot, and the ZZ record leaking into a pen.
             for (int s = 0; s < QM_PEN_SLOTS; ++s) {
                 if (s != 3) {
                     EXPECT_EQ(m->pens[s].width, -1) << s;
                 }
             }
         }},
        {"materials keep picture attachments only",
         header2019() + "rec MA 4\nwtext 1505 Steel\ni16 1103 10 20 30\nattach hex 424d000000000000\n"
                        "rec MA 5\nattach hex 0001020304050607\ni16 1119 7\nrec MA 6\n",
         0,
         [](pyrrin_datatype* m) {
             // An attachment that is not a picture is dropped, but its material still takes
             // texture number 2. Mapping is 36 when there is an attachment and no attribute 1119,
             // 7 when the attribute says so, and 0 for a material without any attachment.
             ASSERT_EQ(qm_material_count(m), 3);
             qm_material_out out;
             EXPECT_EQ(qm_material_at(m, 0, &out), 0);
             EXPECT_EQ(qmdtest::val(out.id), 4);
             EXPECT_STREQ(out.name, L"Steel");
             EXPECT_EQ(qmdtest::val(out.green), 20);
             EXPECT_EQ(qmdtest::val(out.shininess), 50);
             EXPECT_EQ(qmdtest::val(out.texture_len), 8u);
             EXPECT_EQ(qmdtest::val(out.mapping), 36);
             EXPECT_EQ(qmdtest::val(out.texture_number), 1u);
             EXPECT_EQ(qm_material_at(m, 1, &out), 0);
             EXPECT_EQ(qmdtest::val(out.texture), nullptr);
             EXPECT_EQ(qmdtest::val(out.mapping), 7);
             EXPECT_EQ(qmdtest::val(out.texture_number), 2u);
             EXPECT_EQ(qm_material_at(m, 2, &out), 0);
             EXPECT_EQ(qmdtest::val(out.mapping), 0);
             // Materials are addressed by their id here, not by index: 6 is the third material and
             // 7 does not exist.
             EXPECT_EQ(qm_material_set_color(m, 6, 1, 2, 3), 0);
             EXPECT_EQ(qm_material_set_color(m, 7, 1, 2, 3), -1);
         }},
        {"font styles replace the default one",
         header2019() + "rec FS 3\nwtext 1532 Courier New\nf32 1303 2.5\n", 0,
         [](pyrrin_datatype* m) {
             // The count stays at 1 because the style from the file takes the place of the default
             // instead of being added to it.
             ASSERT_EQ(m->fontstyles.count, 1);
             qm_fontstyle s;
             EXPECT_EQ(qm_fontstyle_find(m, 3, &s), 0);
             EXPECT_STREQ(s.face_name, L"Courier New");
             EXPECT_FLOAT_EQ(s.size, 2.5f);
         }},
        {"wide header texts; 8-bit ones only in old files",
         header2019() + "wtext 1505 N\xC3\xA4me\ntext 1502 old\ntext 1504 CODE123456789\n", 0,
         [](pyrrin_datatype* m) {
             // The wide name arrives as UTF-8 in the fixture. The 8-bit description is ignored in
             // a file of this version, so desc stays empty, yet the 8-bit code is still read and
             // cut to 10 characters.
             wchar_t name[81] = {};
             EXPECT_EQ(qm_get_model_namew(m, name, 81), 0);
             EXPECT_STREQ(name, L"N\u00e4me");
             EXPECT_STREQ(m->desc, L"");
             EXPECT_STREQ(m->code, "CODE123456");
             char narrow[80] = {};
             EXPECT_EQ(qm_get_model_name(m, narrow), 0);
             EXPECT_STREQ(narrow, "N\xE4me");
         }},
        {"long names are cut to their buffers", header2019() + "wtext 1505 " + std::string(85, 'x') + "\n", 0,
         [](pyrrin_datatype* m) {
             // Each buffer keeps one place for the terminating zero: 85 characters become 80 in
             // the model, 79 in a narrow buffer of 80 and 9 in a wide buffer of 10.
             EXPECT_EQ(wcslen(m->name), 80u);
             char narrow[80] = {};
             EXPECT_EQ(qm_get_model_name(m, narrow), 0);
             EXPECT_EQ(std::string(narrow), std::string(79, 'x'));
             wchar_t wide[10] = {};
             EXPECT_EQ(qm_get_model_namew(m, wide, 10), 0);
             EXPECT_EQ(std::wstring(wide), std::wstring(9, L'x'));
         }},
        {"an old file's 8-bit header texts", qmdHeader(2003100) + "text 1502 D\xE4mpfer\n", 0,
         [](pyrrin_datatype* m) { EXPECT_STREQ(m->desc, L"D\u00e4mpfer"); }},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        TestModel model(c.description);
        EXPECT_EQ(model.error(), c.error);
        // A handle must come exactly when the error is 0, so a caller can rely on either one.
        EXPECT_EQ(model.handle() != nullptr, c.error == 0);
        if (model.handle() && c.check)
            c.check(model.handle());
    }
}

// The parameter over the limit is left out without failing the file. Index 499 holds P500, the
// last one kept, and index 500 is already out of range.
TEST(QmReader, The501stParameterIsSkipped)
{
    std::string d = header2019();
    for (int i = 1; i <= 501; ++i)
        d += "rec AP " + std::to_string(i) + "\ntext 1501 P" + std::to_string(i) + "\n";
    TestModel model(d);
    ASSERT_NE(model.handle(), nullptr);
    EXPECT_EQ(qm_get_nparam(model.handle()), 500);
    char name[11] = {};
    EXPECT_EQ(qm_get_param_name_at(model.handle(), 499, name), 0);
    EXPECT_STREQ(name, "P500");
    EXPECT_EQ(qm_get_param_name_at(model.handle(), 500, name), -1);
}

TEST(QmReader, NamesOfOldFilesAreDecodedByTheirCodePage)
{
    // The first code page whose round trip gives the same bytes decodes a name. The Western ANSI
    // page maps every byte, so there a name written in 1251 ("\xC4\xEE\xEC") reads in its
    // Western form; UTF-8 and the later pages decide only where the ANSI page refuses bytes.
    ASSERT_EQ(GetACP(), 1252u) << "the expected texts are those of the Western ANSI page";
    // The doubled backslashes leave the escapes of the first two descriptions to the fixture
    // parser, while the third one holds raw UTF-8 in a wide text attribute. The wide text needs no
    // guess, so it keeps its Cyrillic letter where the 8-bit one reads in its Western form.
    std::string d = qmdHeader(2003100) + "rec AP 1\ntext 1501 A\ntext 1502 \\xC4\\xEE\\xEC\n" +
                    "rec AP 2\ntext 1501 B\ntext 1502 K\\xFChler\n" + "rec AP 3\ntext 1501 C\nwtext 1506 \xD0\x94om\n";
    TestModel model(d);
    ASSERT_NE(model.handle(), nullptr);
    wchar_t desc[41] = {};
    EXPECT_EQ(qm_get_param_descw_at(model.handle(), 0, desc), 0);
    EXPECT_STREQ(desc, L"\u00c4\u00ee\u00ec");
    EXPECT_EQ(qm_get_param_descw_at(model.handle(), 1, desc), 0);
    EXPECT_STREQ(desc, L"K\u00fchler");
    EXPECT_EQ(qm_get_param_descw_at(model.handle(), 2, desc), 0);
    EXPECT_STREQ(desc, L"\u0414om");
    // The way back to 8-bit text must give the bytes of the file again.
    char narrow[41] = {};
    EXPECT_EQ(qm_get_param_desc_at(model.handle(), 1, narrow), 0);
    EXPECT_STREQ(narrow, "K\xFChler");
}

// The return value is 1 for decoded text and 0 for empty input, which still has to leave a
// terminated empty string. A target of 4 characters takes 3 letters and the terminating zero.
TEST(QmReader, TheCodePageGuessTakesTheFirstThatRoundTrips)
{
    wchar_t out[16] = {};
    // Valid UTF-8 that is also valid ANSI: ANSI comes first.
    EXPECT_EQ(qm_decode_text_any("abc", 3, out, 16), 1);
    EXPECT_STREQ(out, L"abc");
    EXPECT_EQ(qm_decode_text_any("", 0, out, 16), 0);
    EXPECT_STREQ(out, L"");
    // Cut to the target.
    EXPECT_EQ(qm_decode_text_any("abcdef", 6, out, 4), 1);
    EXPECT_STREQ(out, L"abc");
}

TEST(QmReader, FormulaTextsAreCutAt399Characters)
{
    // "1+1+...": 399 characters hold 200 ones and end on a digit; one more or one less would end on
    // "+" and not compile.
    std::string longText;
    while (longText.size() < 600)
        longText += "1+";
    // The text has 600 characters, well over the limit. Cut at 399 it is a sum of 200 ones, so the
    // value calculated below reveals the exact length that was kept.
    TestModel model(header2019() + "rec PE 1\ntext 1531 " + longText + "\n");
    ASSERT_NE(model.handle(), nullptr);
    qfnc_type* f = &model->pens[0].formula;
    qfnc_paramstype set;
    qfncparams_init(&set);
    ASSERT_EQ(qfnc_precompile(nullptr, f, &set), 0);
    double v = 0;
    EXPECT_EQ(qfnc_calc(nullptr, f, &set, &v), 0);
    EXPECT_EQ(v, 200.0);
}

TEST(QmReader, CountsAndLengthsFromTheFileAreNotTrusted)
{
    // A point list longer than 100 points, a number list, and an attachment too short for a picture.
    std::string points = "rec PL 1\nvec 1452";
    for (int i = 0; i < 120; ++i)
        points += " " + std::to_string(i) + " 0 0";
    // The file is built and opened by hand because the attribute readers are called directly on
    // its record, without a model around them.
    qmdtest::QmdBuilder b;
    std::string message;
    ASSERT_TRUE(b.parse(header2019() + points + "\nf32 1329 1 2 3\nrec MA 1\nattach hex 89504e470d0a1a\n", &message))
        << message;
    qmdtest::Bytes bytes = b.build();
    qb_file_handle f = qbreadstreambuf(bytes.data(), static_cast<int32_t>(bytes.size()));
    ASSERT_GE(f, 0);
    qb_record* r = qbfirstmember(f, "PL");
    ASSERT_NE(r, nullptr);
    std::vector<gm_point> out(200);
    // The list is capped at 100 points although the file has 120 and the target has room for 200.
    // With a smaller target its size is the limit, as the call with 3 shows.
    EXPECT_EQ(qm_att_points(f, r, 1452, out.data(), 200), 100);
    EXPECT_EQ(out[99].x, 99);
    EXPECT_EQ(qm_att_points(f, r, 1452, out.data(), 3), 3);
    qdarray list;
    qdarray_init(&list, sizeof(float));
    EXPECT_EQ(qm_att_numbers(f, r, 1329, &list), 3);
    // A missing attribute returns 0 and leaves the list as it was, with the three numbers of the
    // call before.
    EXPECT_EQ(qm_att_numbers(f, r, 1330, &list), 0);
    EXPECT_EQ(list.count, 3);
    qdarray_free(&list);
    // The record is released before the file it was taken from.
    qbreleaserec(r);
    qbreleasefile(f);
    TestModel model(header2019() + "rec MA 1\nattach hex 89504e470d0a1a\n");
    ASSERT_NE(model.handle(), nullptr);
    qm_material_out mat;
    EXPECT_EQ(qm_material_at(model.handle(), 0, &mat), 0);
    // Seven bytes are too few to be recognised as a picture, so no texture is kept. The mapping is
    // still 36, because the attachment was present.
    EXPECT_EQ(qmdtest::val(mat.texture), nullptr);
    EXPECT_EQ(qmdtest::val(mat.mapping), 36);
}

// Runs the same file through allocation failures at different points. The outcome has to be a
// complete model with its 20 parameters or no model and error -2; a handle to a partly filled
// model would fail the count.
TEST(QmReader, OutOfMemoryHandsOutNoModel)
{
    std::string d = header2019();
    for (int i = 1; i <= 20; ++i)
        d += "rec AP " + std::to_string(i) + "\ntext 1501 P" + std::to_string(i) + "\n";
    qmdtest::QmdBuilder b;
    ASSERT_TRUE(b.parse(d, nullptr));
    qmdtest::Bytes bytes = b.build();
    for (int n = 1; n <= 25; ++n) {
        qm_array_test_fail_after(n);
        int16_t error = 0;
        qm_handle h = qm_read_streambuf(nullptr, bytes.data(), static_cast<int32_t>(bytes.size()), &error);
        // Switched off directly after the read, so that the checks, the release and later tests
        // allocate normally.
        qm_array_test_fail_after(0);
        if (h) {
            EXPECT_EQ(error, 0);
            EXPECT_EQ(qm_get_nparam(h), 20);
            qm_release(h);
        } else {
            EXPECT_EQ(error, -2) << n;
        }
    }
}

// Foreign bytes and a null buffer of length 0 give the same error as a file without a header, -3.
// The size passed for the text includes its terminating zero.
TEST(QmReader, BytesThatAreNoModelFile)
{
    const char junk[] = "no model file at all";
    int16_t error = 0;
    EXPECT_EQ(qm_read_streambuf(nullptr, junk, sizeof junk, &error), nullptr);
    EXPECT_EQ(error, -3);
    EXPECT_EQ(qm_read_streambuf(nullptr, nullptr, 0, &error), nullptr);
    EXPECT_EQ(error, -3);
}

} // namespace qm_reader_test_detail
