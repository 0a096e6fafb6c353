// The primitive description classes: defaults, derived directions and measures, and the layout
// of their packed fields.
#include "geometry/classes/gm_primitive_desc.h"

#include <cmath>
#include <cstddef>

namespace {

// CGmArc starts with this as its angle, a half turn, and CGmEllipse ends at twice it, a full turn.
constexpr double kDescPi = 3.14159265358979323846;

} // namespace

// The classes are not standard-layout (each derives from CGmPrimitive), but they have no virtual
// functions and every field has alignment 1, so offsetof is exact here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
struct GmDescriptionLayout {
    // The line type takes 2 bytes and each point or vector 24, so the fields start at 2, 26 and
    // 50, and the frame ends at 74.
    static_assert(offsetof(CGmOrientedPrimitive, m_centre) == 2 && offsetof(CGmOrientedPrimitive, m_xDirection) == 26 &&
                      offsetof(CGmOrientedPrimitive, m_normal) == 50,
                  "frame fields");
    static_assert(offsetof(CGmArc, m_radius) == 74 && offsetof(CGmArc, m_angle) == 82, "arc fields");
    static_assert(offsetof(CGmCircle, m_centre) == 2 && offsetof(CGmCircle, m_normal) == 26 &&
                      offsetof(CGmCircle, m_radius) == 50,
                  "circle fields");
    static_assert(offsetof(CGmEllipse, m_xRadius) == 74 && offsetof(CGmEllipse, m_yRadius) == 82 &&
                      offsetof(CGmEllipse, m_startAngle) == 90 && offsetof(CGmEllipse, m_endAngle) == 98,
                  "ellipse fields");
    // Each width starts where its base class ends: 50 + 8 = 58 after the circle, 82 + 8 = 90 after
    // the arc.
    static_assert(offsetof(CGmRing, m_width) == 58 && offsetof(CGmRingArc, m_width) == 90, "ring widths");
    static_assert(offsetof(CGmPolyline, m_points) == 2, "polyline points");
    static_assert(offsetof(CGmConnectionPoint, m_point) == 2 && offsetof(CGmConnectionPoint, m_direction) == 26 &&
                      offsetof(CGmConnectionPoint, m_normal) == 50 && offsetof(CGmConnectionPoint, m_id) == 74 &&
                      offsetof(CGmConnectionPoint, m_typeId) == 76 &&
                      offsetof(CGmConnectionPoint, m_dimensions) == 78,
                  "connection point fields");
    // The colour fills 3 bytes from 74, which puts the height at the odd offset 77. The text
    // follows the font family by one pointer, so its offset depends on the platform.
    static_assert(offsetof(CGmText, m_base) == 2 && offsetof(CGmText, m_textDirection) == 26 &&
                      offsetof(CGmText, m_heightDirection) == 50 && offsetof(CGmText, m_color) == 74 &&
                      offsetof(CGmText, m_height) == 77 && offsetof(CGmText, m_alignFlags) == 85 &&
                      offsetof(CGmText, m_fontFamily) == 87 &&
                      offsetof(CGmText, m_text) == 87 + sizeof(void*),
                  "text fields");
    // The 18 bytes are nine characters of 2 bytes, so this holds only where wchar_t is 2 bytes
    // wide.
    static_assert(offsetof(CGmAttribute, m_tag) == sizeof(CGmText) &&
                      offsetof(CGmAttribute, m_prompt) == sizeof(CGmText) + 18,
                  "attribute fields");
};
#pragma GCC diagnostic pop

CGmOrientedPrimitive::CGmOrientedPrimitive()
    : m_centre(CGmPoint(0, 0, 0)), m_xDirection(CGmVector(1, 0, 0)), m_normal(CGmVector(0, 0, 1))
{
}

CGmVector CGmOrientedPrimitive::yDirection() const
{
    // The operand order makes the frame right-handed: (0, 0, 1) x (1, 0, 0) = (0, 1, 0). Swapping
    // the operands would flip the result.
    return normal().normCrossProduct(xDirection());
}

CGmArc::CGmArc() : m_radius(1.0), m_angle(kDescPi) {}

// Assigning a fresh arc also restores the frame and line type. The inherited reset would restore
// the line type alone, since CGmOrientedPrimitive declares none of its own.
void CGmArc::reset()
{
    *this = CGmArc();
}

CGmCircle::CGmCircle() : m_centre(CGmPoint(0, 0, 0)), m_normal(CGmVector(0, 0, 1)), m_radius(1.0) {}

double CGmCircle::area() const
{
    return radius() * kDescPi * radius();
}

// The sign of the radius carries through: -1 gives -2 pi here, while area squares it and gives pi.
double CGmCircle::perimeter() const
{
    return radius() * 2 * kDescPi;
}

void CGmCircle::reset()
{
    *this = CGmCircle();
}

CGmEllipse::CGmEllipse() : m_xRadius(1.0), m_yRadius(0.5), m_startAngle(0.0), m_endAngle(2 * kDescPi) {}

void CGmEllipse::reset()
{
    *this = CGmEllipse();
}

// The circle's reset would leave the width as it was, so a whole fresh ring is assigned.
void CGmRing::reset()
{
    *this = CGmRing();
}

void CGmRingArc::reset()
{
    *this = CGmRingArc();
}

void CGmPolyline::reset()
{
    CGmPrimitive::reset();
    m_points.reset();
}

CGmConnectionPoint::CGmConnectionPoint()
    : m_point(CGmPoint(0, 0, 0)), m_direction(CGmVector(1, 0, 0)), m_normal(CGmVector(0, 0, 1)), m_id(0),
      m_typeId(0), m_dimensions{0.0, 0.0, 0.0}
{
}

void CGmConnectionPoint::getDimensions(double& d1, double& d2, double& d3) const
{
    d1 = m_dimensions[0].get();
    d2 = m_dimensions[1].get();
    d3 = m_dimensions[2].get();
}

void CGmConnectionPoint::setDimensions(double d1, double d2, double d3)
{
    m_dimensions[0].set(d1);
    m_dimensions[1].set(d2);
    m_dimensions[2].set(d3);
}

void CGmConnectionPoint::reset()
{
    *this = CGmConnectionPoint();
}

CGmText::CGmText()
    : m_base(CGmPoint(0, 0, 0)), m_textDirection(CGmVector(1, 0, 0)), m_heightDirection(CGmVector(0, 1, 0)),
      m_color(0, 0, 0), m_height(1.0), m_alignFlags(0)
{
}

CGmVector CGmText::normal() const
{
    // The default directions give (1, 0, 0) x (0, 1, 0) = (0, 0, 1), facing a reader who looks
    // down the Z axis.
    return textDirection().normCrossProduct(heightDirection());
}

// Fields are set one by one because assigning a fresh CGmText would also put the line type back to
// 1.
void CGmText::reset()
{
    m_base.set(CGmPoint(0, 0, 0));
    m_textDirection.set(CGmVector(1, 0, 0));
    m_heightDirection.set(CGmVector(0, 1, 0));
    m_color = CGmColor(0, 0, 0);
    m_height.set(1.0);
    m_alignFlags.set(0);
    m_fontFamily.reset();
    m_text.reset();
}

// Value-initialising the bytes to zero makes tag() a terminated empty string from the start.
CGmAttribute::CGmAttribute() : m_tag() {}

void CGmAttribute::setTag(const wchar_t* s)
{
    // The tag is built in an aligned local, since m_tag may lie at an odd address where wide
    // characters should not be written directly. It also lets s be this object's own tag, which is
    // read in full before being overwritten.
    wchar_t tag[kTagChars] = {};
    // The null and bound tests come before s[i] is read. For "ABCDEFGHIJ" the loop stops at i = 8,
    // keeping "ABCDEFGH" and leaving tag[8] as the terminator.
    for (int i = 0; s && i < kTagChars - 1 && s[i]; ++i) {
        tag[i] = s[i];
    }
    // Copying the whole buffer, zeros included, clears what a longer earlier tag left behind.
    std::memcpy(m_tag, tag, sizeof m_tag);
}

void CGmAttribute::reset()
{
    // The line type survives this call, so an attribute keeps its own through a reset too.
    CGmText::reset();
    std::memset(m_tag, 0, sizeof m_tag);
    m_prompt.reset();
}
