// The model class CPyrrin: copying refused, the forwarding methods on a model and on an empty
// object, the parameter-list text, stepping by name, materials appended from another model, and
// the stream buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/byte_stream.h"
#include "geometry/classes/gm_model_class.h"
#include "model/classes/pyrrin.h"
#include "model/classes/tests/pyrrin_test_models.h"
#include "modal_ui_harness.h"
#include "tav_test_support.h"

namespace pyrrin_test_detail {

using pyrrintest::header;
using qmdtest::val;

// A CPyrrin holding the model of the description.
bool load(CPyrrin& p, const std::string& description)
{
    // The vector is gone once load returns, while the tests go on using p, so they depend on
    // readStream keeping no pointer into these bytes.
    const qmdtest::Bytes bytes = pyrrintest::modelBytes(description);
    // Starts at a value other than 0, so the check below shows that readStream wrote the 0 itself.
    short error = 99;
    const bool read = p.readStream(nullptr, bytes.data(), static_cast<long>(bytes.size()), error);
    // A non-fatal check, since the fatal ASSERT macros need a function returning void. The callers
    // wrap load in ASSERT_TRUE to stop the test when the read failed.
    EXPECT_EQ(error, 0);
    return read;
}

TEST(CPyrrin, CopyIsEmptyAndAssignmentReleasesTheTarget)
{
    CPyrrin source;
    ASSERT_TRUE(load(source, pyrrintest::boxModel()));
    // Taken before the copy and compared after both the copy and the assignment, to show that
    // neither moves the source's model.
    const qm_handle held = source.qmHandle();
    CPyrrin copy(source);
    EXPECT_TRUE(copy.isEmpty());
    EXPECT_EQ(source.qmHandle(), held);
    // Reading the count goes through the model, so it shows more than an unchanged handle: the box
    // model's WIDTH and HEIGHT can still be read.
    EXPECT_EQ(source.nmbOfParams(), 2);

    CPyrrin target;
    // The target gets a model of its own first. An object empty from the start would be empty
    // after the refused assignment in any case.
    ASSERT_TRUE(load(target, pyrrintest::boxModel()));
    target = source;
    EXPECT_TRUE(target.isEmpty());
    EXPECT_EQ(source.qmHandle(), held);
}

TEST(CPyrrin, AdoptTakesOverAModelReadElsewhere)
{
    const qmdtest::Bytes bytes = pyrrintest::modelBytes(pyrrintest::boxModel());
    int16_t error = 99;
    // The engine's reader takes fixed-width types, int32_t for the size and int16_t for the error,
    // where the class's readStream takes long and short.
    const qm_handle first = qm_read_streambuf(nullptr, bytes.data(), static_cast<int32_t>(bytes.size()), &error);
    ASSERT_NE(first, nullptr);
    CPyrrin p;
    // From here the handle is p's, and the test does not release it itself.
    p.adopt(first);
    EXPECT_EQ(p.qmHandle(), first);
    EXPECT_EQ(p.nmbOfParams(), 2);
    // The same handle again is kept, not released.
    p.adopt(first);
    // The handle is still in use after the second adopt. Had it been released as the old model,
    // this count would be read from a freed one.
    EXPECT_EQ(p.nmbOfParams(), 2);
    // A null handle is accepted and leaves the object empty. The local first is not used after
    // this line.
    p.adopt(nullptr);
    EXPECT_TRUE(p.isEmpty());
}

TEST(CPyrrin, RefusedCopiesSayItInWarningMode)
{
    CPyrrin source;
    ASSERT_TRUE(load(source, pyrrintest::boxModel()));
    {
        // This harness lives in a block of its own, so it has ended before the next one starts and
        // the later message count begins at zero. Warning mode is not switched on here, so the
        // refused copy shows no message.
        tavtest::ModalUiHarness harness;
        CPyrrin quiet(source);
        EXPECT_TRUE(harness.seen().empty());
    }
    tavtest::ModalUiHarness harness;
    // The mode is set through the class Qm and not through an object, so it outlasts the objects
    // of this test.
    Qm::setWarningMode(1);
    CPyrrin copy(source);
    CPyrrin target;
    target = source;
    // Switched back before the checks: a failing ASSERT leaves the test at once, and the mode
    // would then stay on for the tests that follow.
    Qm::setWarningMode(0);
    // Fatal because the lines below index entries 0 and 1. The two messages are the copy's and the
    // assignment's, in that order; constructing target adds none.
    ASSERT_EQ(harness.seen().size(), 2u);
    EXPECT_EQ(harness.seen()[0].caption, L"Pyrrin");
    EXPECT_EQ(harness.seen()[0].text, L"CPyrrin copy construction is not supported");
    EXPECT_EQ(harness.seen()[0].owner, nullptr);
    EXPECT_EQ(harness.seen()[1].text, L"CPyrrin assignment is not supported");
}

TEST(CPyrrin, DimensionSizesOfZeroGiveOneAndFalse)
{
    // With a model that gives no usable size the getters report false but still hand out 1.0, so a
    // caller that ignores the answer does not go on with 0.
    CPyrrin p;
    ASSERT_TRUE(load(p, header() + "i16 1113 0\nf32 1335 4\n"));
    double v = 0;
    EXPECT_FALSE(p.getDimtextHeight(v));
    EXPECT_EQ(v, 1.0);
    EXPECT_FALSE(p.getDimtextNominalHeight(v));
    EXPECT_EQ(v, 1.0);
    EXPECT_TRUE(p.getDimtextArrowNominalLength(v));
    EXPECT_DOUBLE_EQ(v, 4.0);
    // Once a height above zero is set, the same getter that answered false above returns true and
    // the value itself.
    EXPECT_TRUE(p.setDimtextNominalHeight(12.5));
    EXPECT_TRUE(p.getDimtextNominalHeight(v));
    EXPECT_DOUBLE_EQ(v, 12.5);
}

// The parameter-list text: which parameters end up with which values (A, B and C start at 100).
TEST(CPyrrin, ParameterValuesFromOneText)
{
    // The values a, b and c are the ones expected after the text was applied. 100 means the
    // parameter kept its starting value.
    struct Case {
        const char* text;
        char separator;
        double a, b, c;
    };
    // An empty item and a useless one differ. In "A=150;;B=250" the second item is empty, so
    // reading stops and B stays 100. In "A;B=250" the item "A" has characters but no "=", so it is
    // passed over and B becomes 250. The trailing "|" of "A=150|C=350|" ends the list after both
    // values are set.
    const Case cases[] = {
        {"A=150;B=250", ';', 150, 250, 100},
        {"A=150;;B=250", ';', 150, 100, 100},    // an empty item ends the list
        {"A=150=250", ';', 150, 100, 100},       // the value ends at the next "="
        {"A;B=250", ';', 100, 250, 100},         // an item without "=" is skipped
        {"=7;C=350", ';', 100, 100, 350},        // so is one without name
        {"A=150|C=350|", '|', 150, 100, 350},    // any separator
        {"a=150;C=350", ';', 100, 100, 350},     // names go over as they are
        {"A=150;Q=9;B=250", ';', 150, 250, 100}, // an unknown name does not stop the list
        {"", ';', 100, 100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new object and model per case, so values set by one text do not reach the next.
        CPyrrin p;
        ASSERT_TRUE(load(p, header() + "rec AP 1\ntext 1501 A\nf32 1304 100\nrec AP 2\ntext 1501 B\nf32 1304 100\n"
                                       "rec AP 3\ntext 1501 C\nf32 1304 100\n"));
        // True for the whole table, even for the empty text, an unknown name, or a list that ends
        // early. The answer therefore does not tell whether any parameter changed; the values have
        // to be read back.
        EXPECT_TRUE(p.setParameterValues(c.text, c.separator));
        double a = 0, b = 0, v = 0;
        EXPECT_TRUE(p.getParamValue("A", a));
        EXPECT_TRUE(p.getParamValue("B", b));
        EXPECT_TRUE(p.getParamValue("C", v));
        EXPECT_EQ(a, c.a);
        EXPECT_EQ(b, c.b);
        EXPECT_EQ(v, c.c);
    }
}

TEST(CPyrrin, TheWideParameterTextGoesOverAs8BitText)
{
    CPyrrin p;
    ASSERT_TRUE(load(p, pyrrintest::boxModel()));
    // Unlike the 8-bit overload, which answers true for "", the wide one refuses an empty text.
    EXPECT_FALSE(p.setParameterValues(L"", ';'));
    EXPECT_TRUE(p.setParameterValues(L"WIDTH=120;HEIGHT=70", ';'));
    CWsz text;
    // The value set as text comes back without decimals: L"120", not L"120.0".
    EXPECT_TRUE(p.getParamValue(L"WIDTH", text));
    EXPECT_STREQ(text.wsz(), L"120");
    // Indices count from 0 in the order of the model's records, so 1 is HEIGHT.
    EXPECT_TRUE(p.getParamValueAt(1, text));
    EXPECT_STREQ(text.wsz(), L"70");
    // The text still holds 70 from the call above; an unknown name empties it as well as giving
    // false.
    EXPECT_FALSE(p.getParamValue(L"DEPTH", text));
    EXPECT_STREQ(text.wsz(), L"");
    // Set by wide name and text, then read as a number by index: both ways reach the same
    // parameter.
    EXPECT_TRUE(p.setParamValue(L"WIDTH", L"130"));
    double v = 0;
    EXPECT_TRUE(p.getParamValueAt(0, v));
    EXPECT_EQ(v, 130.0);
}

TEST(CPyrrin, SteppingFindsTheParameterInAnyCase)
{
    CPyrrin p;
    ASSERT_TRUE(load(p, pyrrintest::boxModel()));
    double before = 0, after = 0;
    ASSERT_TRUE(p.getParamValue("WIDTH", before));
    // Stepping ignores case, in contrast to setParameterValues, where "a=150" leaves the parameter
    // A unchanged.
    EXPECT_TRUE(p.stepNextParamValue("width"));
    EXPECT_TRUE(p.getParamValue("WIDTH", after));
    // The size of a step is left open and just its direction is checked. The step back must then
    // land exactly on the starting value.
    EXPECT_GT(after, before);
    EXPECT_TRUE(p.stepPrevParamValue("Width"));
    EXPECT_TRUE(p.getParamValue("WIDTH", after));
    EXPECT_EQ(after, before);
    // An unknown name and a null name are both refused.
    EXPECT_FALSE(p.stepNextParamValue("depth"));
    EXPECT_FALSE(p.stepNextParamValue(nullptr));
}

TEST(CPyrrin, NamesAndDescriptions)
{
    CPyrrin p;
    // Adds two variables to the box model. AREA carries the entry 1131 with 1 and HIDDEN does not,
    // and the checks below find AREA alone among the public ones.
    ASSERT_TRUE(load(p, pyrrintest::boxModel() + "rec VR 1 1\ntext 1501 AREA\nwtext 1506 Face area\ni16 1131 1\n"
                                                 "text 1525 WIDTH*HEIGHT\nrec VR 2 1\ntext 1501 HIDDEN\n"
                                                 "text 1525 3\n"));
    ASSERT_TRUE(p.update());
    CWsz text, description;
    EXPECT_TRUE(p.getName(text));
    EXPECT_STREQ(text.wsz(), L"Box unit");
    // Room for three characters and the terminator, so "Box unit" is cut to "Box". Cutting still
    // counts as success.
    wchar_t shortName[4] = {};
    EXPECT_TRUE(p.getName(shortName, 4));
    EXPECT_STREQ(shortName, L"Box");
    EXPECT_TRUE(p.getParamNameAt(1, text));
    EXPECT_STREQ(text.wsz(), L"HEIGHT");
    // The box model has parameters 0 and 1, so 2 is the first index past the end. The text, still
    // "HEIGHT" from the call before, is emptied.
    EXPECT_FALSE(p.getParamNameAt(2, text));
    EXPECT_STREQ(text.wsz(), L"");
    EXPECT_FALSE(p.getParamDescriptionAt(-1, text));

    EXPECT_EQ(p.nmbOfPublicVariables(), 1);
    double value = 0;
    EXPECT_TRUE(p.getPublicVariableAt(0, text, description, value));
    EXPECT_STREQ(text.wsz(), L"AREA");
    EXPECT_STREQ(description.wsz(), L"Face area");
    // WIDTH * HEIGHT with the model's own values: 100 * 50 = 5000.
    EXPECT_EQ(value, 5000.0);
    char name[30] = {}, desc[70] = {};
    EXPECT_TRUE(p.getPublicVariableAt(0, name, desc, value));
    EXPECT_STREQ(name, "AREA");
    EXPECT_STREQ(desc, "Face area");
    // The model holds two variables, yet index 1 is refused: the index runs over the public
    // variables and not over the whole list.
    EXPECT_FALSE(p.getPublicVariableAt(1, text, description, value));
}

TEST(CPyrrin, PensAreNumberedZeroToFourteenAndNinetyFiveToNinetyEight)
{
    CPyrrin p;
    // The name has 45 characters, more than the 41 of the record's field, to show where it is cut.
    ASSERT_TRUE(load(p, header() + "rec PE 16\ni16 1111 -3\ni16 1143 10 20 30\nwtext 1505 " + std::string(45, 'd') +
                            "\n"));
    CQmdPen pen;
    // Number 95 reaches the record PE 16: the width -3 and the blue 30 checked below are the ones
    // given there.
    EXPECT_TRUE(p.getPenDefinitionAt(95, pen));
    EXPECT_EQ(val(pen.width), -3);
    EXPECT_EQ(val(pen.blue), 30);
    // 39 characters of the 45 arrive, fewer than the field of 41 could hold with its terminator.
    EXPECT_EQ(std::wstring(pen.name), std::wstring(39, L'd'));
    for (int number : {0, 14, 97, 98})
        EXPECT_TRUE(p.getPenDefinitionAt(number, pen)) << number;
    // The accepted numbers are not one range: 96 is refused although 95, 97 and 98 are accepted. A
    // refused number also leaves width 0 in the record, so no width of an earlier pen remains.
    for (int number : {15, 20, 94, 96, 99, -1}) {
        EXPECT_FALSE(p.getPenDefinitionAt(number, pen)) << number;
        EXPECT_EQ(val(pen.width), 0);
    }
}

TEST(CPyrrin, LampsAndAmbientLight)
{
    CPyrrin p;
    // QL 0 supplies the ambient light and counts as one of the two light sources. QL 2 is found at
    // index 1, so the index is a place in the list and not the record's number.
    ASSERT_TRUE(load(p, header() + "rec QL 0\nvec 1468 0.5 0.25 0\nrec QL 2\nvec 1451 1 2 3\nf32 1310 45\n"));
    EXPECT_EQ(p.nmbOfLightSources(), 2);
    float r = 0, g = 0, b = 0;
    EXPECT_TRUE(p.getGlobalAmbientLight(r, g, b));
    EXPECT_EQ(g, 0.25f);
    CQmdLamp lamp;
    EXPECT_TRUE(p.getLightSourceAt(1, lamp));
    EXPECT_EQ(val(lamp.kind), 2);
    // The record is packed: position starts at offset 2, right after the 16-bit kind. EXPECT_EQ
    // takes its arguments by reference, which does not suit such an unaligned float, so the fields
    // are passed through val.
    EXPECT_EQ(val(lamp.position[2]), 3.0f);
    EXPECT_EQ(val(lamp.angle), 45.0f);
    // The lamp still holds the values of index 1, so kind 0 shows that a refused index clears it.
    EXPECT_FALSE(p.getLightSourceAt(2, lamp));
    EXPECT_EQ(val(lamp.kind), 0);
}

// Seven materials with textures: the highest texture number is 7.
std::string sevenTextures()
{
    std::string d = header();
    // Must stay below 10: one digit of i completes the hex text to 16 digits, or 8 bytes, and two
    // digits would make it odd. Material 3, for example, gets red 3 and a texture ending in the
    // byte 30.
    for (int i = 1; i <= 7; ++i)
        d += "rec MA " + std::to_string(i) + "\ni16 1103 " + std::to_string(i) + " 0 0\nattach hex 424d0000000000" +
             std::to_string(i) + "0\n";
    return d;
}

TEST(CPyrrin, AppendedMaterialsTakeTheirTexturesAboveTheModels)
{
    CPyrrin target;
    ASSERT_TRUE(load(target, sevenTextures()));
    CQmdMaterialArray materials;
    CQmdMaterial m;
    m.materialId = 40;
    m.textureNumber = 1;
    m.red = 200;
    const uint8_t texture[] = {'B', 'M', 1, 2, 3};
    // The array copies the record with its pointer, not the bytes behind it, so texture has to
    // live until appendCopyOfMaterials has run.
    m.textureBytes = texture;
    m.textureByteCount = sizeof texture;
    ASSERT_TRUE(materials.appendMaterial(m));
    // Changing m and appending it again is fine because the first item in the array is a copy.
    m.textureNumber = 0;
    m.textureBytes = nullptr;
    m.textureByteCount = 0;
    ASSERT_TRUE(materials.appendMaterial(m));

    long offset = -1;
    EXPECT_TRUE(target.appendCopyOfMaterials(materials, offset));
    // The offset is the target's highest texture number, and it is added to the number of an
    // appended material: 1 becomes 7 + 1 = 8, clear of the seven already there.
    EXPECT_EQ(offset, 7);
    // 7 + 2 = 9, with the new materials behind the old ones at indices 7 and 8.
    EXPECT_EQ(target.nmbOfMaterials(), 9);
    CQmdMaterial got;
    ASSERT_TRUE(target.getMaterialAt(7, got));
    EXPECT_EQ(val(got.textureNumber), 8);
    EXPECT_EQ(val(got.red), 200);
    ASSERT_EQ(val(got.textureByteCount), 5);
    // A different address with equal bytes: the model made its own copy, so the caller's buffer is
    // not needed after the call.
    EXPECT_NE(val(got.textureBytes), texture);
    EXPECT_EQ(memcmp(got.textureBytes, texture, sizeof texture), 0);
    ASSERT_TRUE(target.getMaterialAt(8, got));
    // The offset is added even to texture number 0, giving 0 + 7 = 7. Without bytes of its own,
    // the material reports a null pointer.
    EXPECT_EQ(val(got.textureNumber), 7);
    EXPECT_EQ(val(got.textureBytes), nullptr);
    EXPECT_FALSE(target.getMaterialAt(9, got));

    // An empty array appends nothing and still gives the offset.
    CPyrrin plain;
    ASSERT_TRUE(load(plain, header() + "rec MA 3\n"));
    EXPECT_TRUE(plain.appendCopyOfMaterials(CQmdMaterialArray(), offset));
    // For a model whose single material has no texture the offset is 1, not 0.
    EXPECT_EQ(offset, 1);
    EXPECT_EQ(plain.nmbOfMaterials(), 1);
    CPyrrin empty;
    // Set to 5 so that the 0 below shows the failing call wrote it. The array passed here is not
    // empty, so the refusal comes from the object having no model.
    offset = 5;
    EXPECT_FALSE(empty.appendCopyOfMaterials(materials, offset));
    EXPECT_EQ(offset, 0);
}

TEST(CPyrrin, MaterialsAndBitmapsAreCollected)
{
    CPyrrin p;
    // Two bitmap elements: the first has 12 bytes that begin with the PNG signature, the second 4
    // bytes that are no picture.
    ASSERT_TRUE(load(p, sevenTextures() + "rec BM 20\nf32 1301 40\nf32 1302 30\n" +
                            "attach hex 89504E470D0A1A0A0000000D\nrec BM 21\nattach hex 00112233\n"));
    CQmdMaterialArray materials;
    ASSERT_TRUE(p.getMaterials(materials));
    ASSERT_EQ(materials.length(), 7);
    // Index 6 is the seventh material; sevenTextures gives each material its own number as red.
    EXPECT_EQ(val(materials.materialAt(6).red), 7);
    EXPECT_EQ(val(materials.materialAt(6).textureByteCount), 8);
    // The array is filled again on purpose: it must hold 7 materials afterwards and not 14, so
    // getMaterials replaces the content instead of adding to it.
    ASSERT_TRUE(p.getMaterials(materials));
    EXPECT_EQ(materials.length(), 7);

    EXPECT_EQ(p.nmbOf2dBitmaps(), 2);
    CQmd2dBitmapArray bitmaps;
    ASSERT_TRUE(p.get2dBitmaps(bitmaps));
    ASSERT_EQ(bitmaps.length(), 2);
    // The one element with a picture: its number and bytes by both readers.
    const int withPicture = val(bitmaps.bitmapAt(0).data) ? 0 : 1;
    // The picture's index is looked up because the order of the elements is not assumed. 24 hex
    // digits make the 12 bytes.
    EXPECT_EQ(val(bitmaps.bitmapAt(withPicture).length), 12);
    // An element without a usable picture still counts and keeps its place, with a null data
    // pointer.
    EXPECT_EQ(val(bitmaps.bitmapAt(1 - withPicture).data), nullptr);
    CQmd2dBitmap one;
    ASSERT_TRUE(p.get2dBitmapAt(withPicture, one));
    // Both readers give the same address, so the bytes are not copied for the caller. They can be
    // used only as long as p keeps this model.
    EXPECT_EQ(val(one.data), val(bitmaps.bitmapAt(withPicture).data));
    EXPECT_EQ(val(one.bitmapNumber), val(bitmaps.bitmapAt(withPicture).bitmapNumber));
    EXPECT_FALSE(p.get2dBitmapAt(2, one));
    EXPECT_EQ(val(one.length), 0);
}

TEST(CPyrrin, TextTagsAreAppendedByName)
{
    CPyrrin p;
    ASSERT_TRUE(load(p, header() + "rec TE 1\ni16 1127 2\ntext 1501 ROOM\nrec TE 2\ni16 1127 2\ntext 1501 LEVEL\n"));
    CQmdTagArray tags;
    ASSERT_TRUE(p.getTextTags(tags));
    // Fatal because the tags are read by index next. Both are shorter than 10 characters, so their
    // items end in zeros and can be taken as C strings; a tag of the full 10 could not.
    ASSERT_EQ(tags.nmbOfTags(), 2);
    // In the engine's list order.
    std::vector<std::string> names = {tags.tagAt(0), tags.tagAt(1)};
    // Sorted so that the test does not depend on the order in which the engine lists the texts.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"LEVEL", "ROOM"}));
    // The tag is 8-bit text and the new content wide text.
    EXPECT_TRUE(p.updateText("ROOM", L"Office"));
}

TEST(CPyrrin, ReadingFromFilesAndStreamBuffers)
{
    tavtest::TempDir dir;
    const qmdtest::Bytes bytes = pyrrintest::modelBytes(pyrrintest::boxModel());
    const std::wstring path = dir.file(L"box.qmd");
    ASSERT_TRUE(tavtest::writeFileBytes(path, std::string(bytes.begin(), bytes.end())));

    CPyrrinStreamBuffer buffer;
    EXPECT_FALSE(buffer.readFile(nullptr, L""));
    EXPECT_FALSE(buffer.readFile(nullptr, dir.file(L"missing.qmd").c_str()));
    ASSERT_TRUE(buffer.readFile(nullptr, path.c_str()));
    EXPECT_EQ(buffer.length(), static_cast<long>(bytes.size()));
    // A stream buffer can really be copied, unlike CPyrrin, whose copies come out empty.
    const CPyrrinStreamBuffer copy(buffer);
    EXPECT_EQ(memcmp(copy.data(), bytes.data(), bytes.size()), 0);
    // Turns each wide character into one char, which gives the same path as long as it is plain
    // ASCII.
    const std::string narrow(path.begin(), path.end());
    CPyrrinStreamBuffer fromNarrow;
    EXPECT_TRUE(fromNarrow.readFile(nullptr, narrow.c_str()));
    EXPECT_EQ(fromNarrow.length(), buffer.length());

    CPyrrin p;
    short error = 9;
    EXPECT_TRUE(p.readStream(nullptr, copy, error));
    EXPECT_EQ(p.nmbOfParams(), 2);
    // p holds a model at this point. Reading from an empty buffer fails and also drops that model.
    EXPECT_FALSE(p.readStream(nullptr, CPyrrinStreamBuffer(), error));
    EXPECT_TRUE(p.isEmpty());
    EXPECT_TRUE(p.readFile(nullptr, narrow.c_str(), error));
    EXPECT_TRUE(p.readFile(nullptr, path.c_str(), error));
    // Again a failed read costs the object its model: the read before succeeded, and p is empty
    // afterwards. A missing file is reported as -1.
    EXPECT_FALSE(p.readFile(nullptr, dir.file(L"missing.qmd").c_str(), error));
    EXPECT_EQ(error, -1);
    EXPECT_TRUE(p.isEmpty());
    // A length of 0 is refused, and the bytes read from the file earlier are gone too.
    EXPECT_FALSE(buffer.copyDataFrom(bytes.data(), 0));
    EXPECT_EQ(buffer.length(), 0);
}

TEST(CPyrrin, PicturesAndOutputsOfAModel)
{
    CPyrrin p;
    ASSERT_TRUE(load(p, pyrrintest::boxModel()));
    // The parameters are applied before the picture is made; the exports below then work from that
    // picture.
    ASSERT_TRUE(p.update());
    CGmModel picture;
    ASSERT_TRUE(p.createPic(picture));
    EXPECT_FALSE(picture.isEmpty());
    CByteStream dxf, x3d;
    EXPECT_TRUE(p.exportDxfPic(nullptr, picture, nullptr, &dxf, L"UNIT", 32, 0));
    // Just a sign that something substantial was written; the content is not checked here.
    EXPECT_GT(dxf.dataLen(), 100);
    EXPECT_TRUE(p.writeX3d(x3d, picture, false, 400, 300));
    EXPECT_GT(x3d.dataLen(), 100);
    // The object has a model, so these refusals are due to the empty path alone.
    EXPECT_FALSE(p.exportDxf(nullptr, L"", nullptr, 32, 0));
    EXPECT_FALSE(p.exportDxf(nullptr, "", nullptr, 32, 0));
}

// Each method of an object without a model: false (or its default) and its outputs.
TEST(CPyrrin, AnEmptyObjectAnswersFalseOrItsDefault)
{
    CPyrrin p;
    struct Case {
        const char* method;
        std::function<bool()> call;  // true when the answer and the outputs are the empty object's
    };
    // The outputs start at 5 or "x", values the empty object does not answer, so an output left
    // untouched is noticed.
    double d = 5, d2 = 5, d3 = 5, d4 = 5;
    float f = 5, f2 = 5, f3 = 5;
    short s = 5, s2 = 5, s3 = 5;
    int i = 5;
    char text[100] = "x";
    wchar_t wide[100] = L"x";
    CWsz w(L"x"), w2(L"x");
    CGmModel picture;
    CGmPoint point(5, 5, 5);
    CQmdLamp lamp;
    CQmdPen pen;
    CQmdMaterial material;
    CQmd2dBitmap bitmap;
    CQmdMaterialArray materials;
    CQmd2dBitmapArray bitmaps;
    CQmdTagArray tags;
    CByteStream stream;
    long offset = 5;
    // The calls share the variables above by reference and run in list order, so one that needs a
    // fresh output has to refill it. Within a call, && stops at the first wrong answer, and the
    // failure message names the group and not the single method.
    const std::vector<Case> cases = {
        {"createPic", [&] { return !p.createPic(picture) && !p.createPic(picture, 1, 1); }},
        {"update", [&] { return !p.update() && !p.setParamDefaults(); }},
        {"setParamValue", [&] {
             return !p.setParamValue("A", "1") && !p.setParamValue(L"A", L"1") && !p.setParamValue("A", 1.0) &&
                    !p.setParamValue(L"A", 1.0);
         }},
        {"getParamValue", [&] {
             return !p.getParamValue("A", d) && d == 0 && !p.getParamValue("A", text) && !*text &&
                    !p.getParamValue(L"A", w) && w.len() == 0;
         }},
        {"getParamValueAt", [&] {
             // The group before left d at 0 and both texts empty; without the refill, the checks
             // for cleared outputs would pass by themselves.
             d = 5;
             w = L"x";
             strcpy(text, "x");
             return !p.getParamValueAt(0, d) && d == 0 && !p.getParamValueAt(0, text) && !*text &&
                    !p.getParamValueAt(0, w) && w.len() == 0;
         }},
        {"getParamValueRange", [&] { return !p.getParamValueRange("A", d, d2, d3, d4) && d + d2 + d3 + d4 == 0; }},
        {"getParamNameAt", [&] {
             strcpy(text, "x");
             w = L"x";
             return !p.getParamNameAt(0, text) && !*text && !p.getParamNameAt(0, w) && w.len() == 0;
         }},
        {"getParamDescriptionAt", [&] {
             strcpy(text, "x");
             w = L"x";
             return !p.getParamDescriptionAt(0, text) && !*text && !p.getParamDescriptionAt(0, w) && w.len() == 0;
         }},
        {"counts", [&] {
             // -1 means no model, which keeps it apart from 0 for a model that has none of the
             // items.
             return p.nmbOfParams() == -1 && p.nmbOfPublicVariables() == -1 && p.nmbOfMaterials() == -1 &&
                    p.nmbOfLightSources() == -1 && p.nmbOfPenDefinitions() == -1 && p.nmbOf2dBitmaps() == -1;
         }},
        {"getName", [&] {
             strcpy(text, "x");
             w = L"x";
             return !p.getName(text) && !*text && !p.getName(wide, 100) && !*wide && !p.getName(w) && w.len() == 0;
         }},
        {"getDescription", [&] {
             strcpy(text, "x");
             wcscpy(wide, L"x");
             w = L"x";
             return !p.getDescription(text) && !*text && !p.getDescription(wide, 100) && !*wide &&
                    !p.getDescription(w) && w.len() == 0;
         }},
        {"getDefaultViewPoint", [&] {
             // The default is the direction (0, 0, 1) and not a zero vector.
             return !p.getDefaultViewPoint(point) && point.x == 0 && point.y == 0 && point.z == 1 &&
                    !p.setDefaultViewPoint(point);
         }},
        {"dimension sizes", [&] {
             bool all = true;
             // The four getters have the same signature, so one loop over member pointers covers
             // them. They answer 1.0, the same value that a model with size 0 gives.
             for (auto read : {&CPyrrin::getDimtextHeight, &CPyrrin::getDimtextNominalHeight,
                               &CPyrrin::getDimtextArrowLength, &CPyrrin::getDimtextArrowNominalLength}) {
                 d = 5;
                 all = all && !(p.*read)(d) && d == 1.0;
             }
             return all && !p.setDimtextNominalHeight(3) && !p.setDimtextArrowNominalLength(3);
         }},
        {"dimension settings", [&] {
             return !p.setDimtextMode(1) && !p.setDimtextPen(2) && !p.setDimtextColor(1, 2, 3) &&
                    !p.setConnectionPointPen(3);
         }},
        {"getHiddenlineMode", [&] { return !p.getHiddenlineMode(i) && i == 2; }},
        {"detail modes", [&] {
             // The three outputs and both mode queries give 0 without a model.
             return !p.getDetailMode(s, s2, s3) && s == 0 && s2 == 0 && s3 == 0 && !p.setDetailMode(1, 0, 0) &&
                    p.getSuppportedDetailModes() == 0 && p.viewModes() == 0;
         }},
        {"getPlanLimits",
         [&] { return !p.getPlanLimits(d, d2, d3, d4) && d == -1000 && d2 == -1000 && d3 == 1000 && d4 == 1000; }},
        {"resolutions", [&] {
             return !p.setSolidResolution(32) && !p.setParameterMaxPrintoutDecimalCount(2) &&
                    !p.setRenderedDimtextMaxDecimalCount(2);
         }},
        {"getGlobalAmbientLight", [&] { return !p.getGlobalAmbientLight(f, f2, f3) && f + f2 + f3 == 0; }},
        {"records", [&] {
             return !p.getLightSourceAt(0, lamp) && !p.getPenDefinitionAt(0, pen) && !p.getMaterialAt(0, material) &&
                    !p.get2dBitmapAt(0, bitmap);
         }},
        {"materials", [&] {
             // The offset is 5 beforehand, so its 0 is written by the refused append.
             return !p.setMaterialColor(1, 1, 2, 3) && !p.setMaterialShininess(1, 2) &&
                    !p.setMaterialTransparency(1, 2) && !p.setMaterialMode(1) && !p.getMaterials(materials) &&
                    !p.appendCopyOfMaterials(materials, offset) && offset == 0;
         }},
        {"bitmaps and tags", [&] {
             return !p.get2dBitmaps(bitmaps) && !p.getTextTags(tags) && !p.updateText("A", L"b");
         }},
        {"stepping and lists", [&] {
             // With a model, setParameterValues answers true even for an unknown name, so the
             // false here comes from the missing model. The last call uses one buffer for name and
             // description, as just its answer counts.
             return !p.stepNextParamValue("A") && !p.stepPrevParamValue("A") && !p.setParameterValues("A=1", ';') &&
                    !p.setParameterValues(L"A=1", ';') && !p.getPublicVariableAt(0, w, w2, d) &&
                    !p.getPublicVariableAt(0, text, text, d);
         }},
        {"outputs", [&] {
             // The paths are not empty, so what is refused here is the missing model and not the
             // path.
             return !p.exportDxf(nullptr, L"x.dxf", nullptr, 32, 0) && !p.exportDxf(nullptr, "x.dxf", nullptr, 32, 0) &&
                    !p.exportDxfPic(nullptr, picture, nullptr, &stream, nullptr, 32, 0) &&
                    !p.writeX3d(stream, picture, false, 10, 10) && !p.writeX3d(stream, false, 10, 10) &&
                    !p.writeX3d(L"C:\\", L"x", false, 10, 10);
         }},
    };
    // Non-fatal, so one failing group does not hide the ones after it.
    for (const Case& c : cases)
        EXPECT_TRUE(c.call()) << c.method;
    // None of the setters tried above may have given the object a model.
    EXPECT_TRUE(p.isEmpty());
}

} // namespace pyrrin_test_detail
