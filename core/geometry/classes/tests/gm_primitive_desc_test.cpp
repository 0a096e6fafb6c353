// The primitive description classes: defaults, derived values, owned strings and points under
// copying and self-assignment, and where their fields lie in the packed objects.
#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>

#include "geometry/classes/gm_primitive_desc.h"

namespace {

// The value stored at a byte offset of an object.
template <class V, class T>
V valueAt(const T& object, size_t offset)
{
    // The bytes are copied out because the packed objects hold doubles at offsets such as 2 and
    // 77. Reading through a double pointer there would be a misaligned access.
    V v;
    std::memcpy(&v, reinterpret_cast<const unsigned char*>(&object) + offset, sizeof v);
    return v;
}

template <class T>
double doubleAt(const T& object, size_t offset)
{
    return valueAt<double>(object, offset);
}

template <class T>
short shortAt(const T& object, size_t offset)
{
    return valueAt<short>(object, offset);
}

} // namespace

TEST(GmPrimitiveDesc, DefaultsAndDerivedValues)
{
    CGmCircle circle;
    circle.setRadius(3);
    // For radius 3 these are 9 pi and 6 pi.
    EXPECT_DOUBLE_EQ(circle.area(), 28.274333882308138);
    EXPECT_DOUBLE_EQ(circle.perimeter(), 18.84955592153876);

    CGmArc arc;
    EXPECT_EQ(arc.gmLinetype(), 1);
    EXPECT_EQ(arc.radius(), 1.0);
    // The default arc is a half turn, in radians.
    EXPECT_DOUBLE_EQ(arc.angle(), 3.141592653589793);
    EXPECT_EQ(arc.yDirection().y, 1.0);
    // Turning the normal over flips the y direction from +1 to -1, so it follows the normal and is
    // not a value kept from construction.
    arc.setNormal(CGmVector(0, 0, -1));
    EXPECT_EQ(arc.yDirection().y, -1.0);
    // A value other than the default 1, so that the reset has something to undo.
    arc.setGmLinetype(5);
    arc.reset();
    EXPECT_EQ(arc.gmLinetype(), 1);
    EXPECT_EQ(arc.normal().z, 1.0);

    CGmEllipse ellipse;
    EXPECT_EQ(ellipse.yRadius(), 0.5);
    EXPECT_DOUBLE_EQ(ellipse.endAngle(), 6.283185307179586);
    EXPECT_EQ(ellipse.yDirection().y, 1.0);

    CGmRingArc ringArc;
    ringArc.setWidth(4);
    ringArc.setRadius(2);
    ringArc.reset();
    EXPECT_EQ(ringArc.width(), 1.0);
    EXPECT_EQ(ringArc.radius(), 1.0);
    CGmRing ring;
    EXPECT_EQ(ring.width(), 1.0);
    EXPECT_EQ(ring.radius(), 1.0);

    CGmConnectionPoint cp;
    EXPECT_EQ(cp.id(), 0);
    EXPECT_EQ(cp.typeId(), 0);
    EXPECT_EQ(cp.direction().x, 1.0);

    CGmText text;
    EXPECT_EQ(text.normal().z, 1.0);
    EXPECT_EQ(text.textHeight(), 1.0);
    text.setGmLinetype(5);
    text.setTextHeight(3);
    text.reset();
    // Unlike the arc above, a text keeps its line type through a reset, while its height goes back
    // to 1.
    EXPECT_EQ(text.gmLinetype(), 5);
    EXPECT_EQ(text.textHeight(), 1.0);
}

TEST(GmPrimitiveDesc, OwnedStringsNeverNull)
{
    CGmText t;
    EXPECT_STREQ(t.text(), L"");
    EXPECT_STREQ(t.fontFamily(), L"");
    t.setText(L"Supply air");
    EXPECT_STREQ(t.text(), L"Supply air");
    t.setText(L"");
    // Callers may read the result without a null check, so an empty text still has to give a valid
    // pointer.
    ASSERT_NE(t.text(), nullptr);
    EXPECT_STREQ(t.text(), L"");
    t.setText(L"again");
    // Null is taken as the empty string and replaces the text held before.
    t.setText(nullptr);
    EXPECT_STREQ(t.text(), L"");
    // A string set from itself (or a part of itself) is kept.
    t.setText(L"longer text");
    // The argument points into the buffer that is being replaced, 7 characters in, just past
    // "longer ". The new string must be copied before the old one is freed.
    t.setText(t.text() + 7);
    EXPECT_STREQ(t.text(), L"text");

    CGmAttribute a;
    // Only the first 8 of these 10 characters fit the tag.
    a.setTag(L"ABCDEFGHIJ");
    EXPECT_EQ(std::wcslen(a.tag()), 8u);
    // Comparing 9 characters takes in the terminator after the eighth.
    EXPECT_EQ(std::wcsncmp(a.tag(), L"ABCDEFGH", 9), 0);
    a.setTag(L"KEY");
    EXPECT_EQ(std::wcsncmp(a.tag(), L"KEY", 9), 0);
    a.setPrompt(L"Which?");
    a.reset();
    EXPECT_EQ(std::wcslen(a.tag()), 0u);
    EXPECT_STREQ(a.prompt(), L"");
}

TEST(GmPrimitiveDesc, CopiesKeepTheirStrings)
{
    CGmAttribute a;
    a.setText(L"Exhaust");
    a.setFontFamily(L"Liberation Sans");
    a.setPrompt(L"Name");
    a.setTag(L"TAG1");
    a.setTextColor(CGmColor(1, 2, 3));
    {
        CGmAttribute copy(a);
        a.setText(L"changed");
        EXPECT_STREQ(copy.text(), L"Exhaust");
        EXPECT_STREQ(copy.prompt(), L"Name");
        // The pointers must differ: with a shared string both destructors would free the same
        // memory.
        EXPECT_NE(copy.fontFamily(), a.fontFamily());
        EXPECT_EQ(std::wcsncmp(copy.tag(), L"TAG1", 9), 0);
        EXPECT_EQ(copy.textColor().blue(), 3);
    }
    EXPECT_STREQ(a.fontFamily(), L"Liberation Sans");
    CGmAttribute& alias = a;
    // Assignment to itself, through a reference: freeing the target's strings before copying would
    // destroy the source.
    a = alias;
    EXPECT_STREQ(a.text(), L"changed");
    EXPECT_STREQ(a.prompt(), L"Name");
    CGmAttribute b;
    // The target already owns a string, so the assignment has to replace one and not just fill an
    // empty field.
    b.setText(L"held before");
    b = a;
    // Resetting the source afterwards shows that b does not lean on its strings.
    a.reset();
    EXPECT_STREQ(b.text(), L"changed");
    EXPECT_STREQ(b.fontFamily(), L"Liberation Sans");
    CGmText plain;
    // A plain text takes only the text part of an attribute; it has no place for the prompt and
    // tag.
    plain = b;
    EXPECT_STREQ(plain.text(), L"changed");
}

TEST(GmPrimitiveDesc, PolylineOwnsItsPoints)
{
    CGmPointArray pts;
    pts.append(CGmPoint(1, 2, 3));
    pts.append(CGmPoint(4, 5, 6));
    CGmPolyline line;
    EXPECT_EQ(line.pts().length(), 0);
    ASSERT_TRUE(line.setPoints(pts));
    // The line must have its own points by now, because the two points read back at the end come
    // from it through the copy.
    pts.reset();
    CGmPolyline copy(line);
    CGmPolyline& alias = line;
    line = alias;
    line.reset();
    EXPECT_EQ(line.pts().length(), 0);
    CGmPointArray out;
    copy.getPoints(out);
    ASSERT_EQ(out.length(), 2);
    EXPECT_EQ(out[1].z, 6.0);
    line = copy;
    // Emptying the copy must leave the line's points alone, although the line was just assigned
    // from it.
    copy.setPoints(CGmPointArray());
    EXPECT_EQ(line.pts()[0].y, 2.0);
    EXPECT_EQ(copy.pts().length(), 0);
}

// The offsets are asserted at compile time too; here the bytes show where each field went.
TEST(GmPrimitiveDesc, FieldsLieWhereTheLayoutPutsThem)
{
    CGmArc arc;
    arc.setGmLinetype(6);
    arc.setCenterPt(CGmPoint(1, 2, 3));
    arc.setRadius(7.5);
    // The layout is packed: the two-byte line type is followed at once by the centre at offset 2.
    // Nine doubles from there put the radius at 2 + 72 = 74 and the angle at 82.
    EXPECT_EQ(shortAt(arc, 0), 6);
    EXPECT_EQ(doubleAt(arc, 2), 1.0);
    EXPECT_EQ(doubleAt(arc, 74), 7.5);
    EXPECT_DOUBLE_EQ(doubleAt(arc, 82), 3.141592653589793);

    CGmConnectionPoint cp;
    cp.setId(11);
    cp.setTypeId(12);
    cp.setDimensions(1, 2, 3);
    EXPECT_EQ(shortAt(cp, 74), 11);
    EXPECT_EQ(shortAt(cp, 76), 12);
    // The three dimensions follow the two shorts at 74 and 76, at 78, 86 and 94, so this is the
    // third one.
    EXPECT_EQ(doubleAt(cp, 94), 3.0);

    CGmText text;
    text.setTextHeight(2.5);
    text.setAlignFlags(0x11);
    EXPECT_EQ(doubleAt(text, 77), 2.5);
    // The flags follow the eight bytes of the height: 77 + 8 = 85.
    EXPECT_EQ(shortAt(text, 85), 0x11);

    CGmAttribute a;
    a.setTag(L"T");
    EXPECT_EQ(shortAt(a, sizeof(CGmText)), L'T');
    // The tag takes 18 bytes, nine units of two bytes for 8 characters and the terminator, and one
    // pointer is added. Any padding would break the sum.
    EXPECT_EQ(sizeof(CGmAttribute), sizeof(CGmText) + 18 + sizeof(void*));
}
