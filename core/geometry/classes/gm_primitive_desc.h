// The primitive description classes: one drawing element (arc, circle, ellipse, ring, ring arc,
// polyline, text, attribute text) or one connection point of a product as a packed value, filled
// and read field by field. Every class begins with the line type of CGmPrimitive; fields follow one
// another without gaps. Getters of points and vectors return copies; setters store what they are
// given, unnormalised.
#pragma once

#include "geometry/classes/gm_color.h"
#include "geometry/classes/gm_packed.h"
#include "geometry/polygon/gm_point_array.h"
#include "geometry/kernel/gm_point_vector.h"

// Checks the field offsets at compile time (in the library source).
struct GmDescriptionLayout;

class KESTRUM_API CGmPrimitive {
public:
    CGmPrimitive() : m_linetype(1) {}
    short gmLinetype() const { return m_linetype.get(); }
    void setGmLinetype(short t) { m_linetype.set(t); }
    // Line type 1.
    void reset() { m_linetype.set(1); }

private:
    friend struct GmDescriptionLayout;
    GmPacked<short> m_linetype;
};

// The frame that arcs and ellipses share: a centre, an X direction and a normal.
class KESTRUM_API CGmOrientedPrimitive : public CGmPrimitive {
public:
    // Centre (0, 0, 0), X direction (1, 0, 0), normal (0, 0, 1).
    CGmOrientedPrimitive();
    CGmPoint centerPt() const { return m_centre.get(); }
    void setCenterPt(const CGmPoint& p) { m_centre.set(p); }
    CGmVector xDirection() const { return m_xDirection.get(); }
    void setXDirection(const CGmVector& v) { m_xDirection.set(v); }
    CGmVector normal() const { return m_normal.get(); }
    void setNormal(const CGmVector& v) { m_normal.set(v); }
    // unit(normal x X direction).
    CGmVector yDirection() const;

private:
    friend struct GmDescriptionLayout;
    GmPacked<CGmPoint> m_centre;
    GmPacked<CGmVector> m_xDirection;
    GmPacked<CGmVector> m_normal;
};

// A circular arc: the angle (radians) runs from the X direction about the normal.
class KESTRUM_API CGmArc : public CGmOrientedPrimitive {
public:
    // The frame's defaults, radius 1, angle pi.
    CGmArc();
    double radius() const { return m_radius.get(); }
    void setRadius(double r) { m_radius.set(r); }
    double angle() const { return m_angle.get(); }
    void setAngle(double a) { m_angle.set(a); }
    // All defaults, line type 1.
    void reset();

private:
    friend struct GmDescriptionLayout;
    GmPacked<double> m_radius;
    GmPacked<double> m_angle;
};

class KESTRUM_API CGmCircle : public CGmPrimitive {
public:
    // Centre (0, 0, 0), normal (0, 0, 1), radius 1.
    CGmCircle();
    CGmPoint centerPt() const { return m_centre.get(); }
    void setCenterPt(const CGmPoint& p) { m_centre.set(p); }
    CGmVector normal() const { return m_normal.get(); }
    void setNormal(const CGmVector& v) { m_normal.set(v); }
    double radius() const { return m_radius.get(); }
    void setRadius(double r) { m_radius.set(r); }
    double area() const;
    double perimeter() const;
    void reset();

private:
    friend struct GmDescriptionLayout;
    GmPacked<CGmPoint> m_centre;
    GmPacked<CGmVector> m_normal;
    GmPacked<double> m_radius;
};

// An elliptic arc between two parameter angles (radians).
class KESTRUM_API CGmEllipse : public CGmOrientedPrimitive {
public:
    // The frame's defaults, radii 1 and 0.5, angles 0 to 2 pi.
    CGmEllipse();
    double xRadius() const { return m_xRadius.get(); }
    void setXRadius(double r) { m_xRadius.set(r); }
    double yRadius() const { return m_yRadius.get(); }
    void setYRadius(double r) { m_yRadius.set(r); }
    double startAngle() const { return m_startAngle.get(); }
    void setStartAngle(double a) { m_startAngle.set(a); }
    double endAngle() const { return m_endAngle.get(); }
    void setEndAngle(double a) { m_endAngle.set(a); }
    void reset();

private:
    friend struct GmDescriptionLayout;
    GmPacked<double> m_xRadius;
    GmPacked<double> m_yRadius;
    GmPacked<double> m_startAngle;
    GmPacked<double> m_endAngle;
};

// A circle drawn as a band of a width.
class KESTRUM_API CGmRing : public CGmCircle {
public:
    CGmRing() : m_width(1.0) {}
    double width() const { return m_width.get(); }
    void setWidth(double w) { m_width.set(w); }
    void reset();

private:
    friend struct GmDescriptionLayout;
    GmPacked<double> m_width;
};

class KESTRUM_API CGmRingArc : public CGmArc {
public:
    CGmRingArc() : m_width(1.0) {}
    double width() const { return m_width.get(); }
    void setWidth(double w) { m_width.set(w); }
    void reset();

private:
    friend struct GmDescriptionLayout;
    GmPacked<double> m_width;
};

// A polyline; it owns its points, and copies are deep.
class KESTRUM_API CGmPolyline : public CGmPrimitive {
public:
    // A copy of the points.
    CGmPointArray pts() const { return m_points.toArray(); }
    // out = a copy of the points.
    void getPoints(CGmPointArray& out) const { out = m_points.toArray(); }
    // Holds a copy of a; false, holding no points, when memory runs out.
    bool setPoints(const CGmPointArray& a) { return m_points.assign(a); }
    // Line type 1, no points.
    void reset();

private:
    friend struct GmDescriptionLayout;
    GmPackedPoints m_points;
};

// A connection point of a product: its number (id), kind (type id) and three sizes.
class KESTRUM_API CGmConnectionPoint : public CGmPrimitive {
public:
    // Point (0, 0, 0), direction (1, 0, 0), normal (0, 0, 1), id 0, type id 0, sizes 0.
    CGmConnectionPoint();
    CGmPoint pt() const { return m_point.get(); }
    void setPt(const CGmPoint& p) { m_point.set(p); }
    CGmVector direction() const { return m_direction.get(); }
    void setDirection(const CGmVector& v) { m_direction.set(v); }
    CGmVector normal() const { return m_normal.get(); }
    void setNormal(const CGmVector& v) { m_normal.set(v); }
    short id() const { return m_id.get(); }
    void setId(short id) { m_id.set(id); }
    short typeId() const { return m_typeId.get(); }
    void setTypeId(short t) { m_typeId.set(t); }
    void getDimensions(double& d1, double& d2, double& d3) const;
    void setDimensions(double d1, double d2, double d3);
    // All defaults, line type 1.
    void reset();

private:
    friend struct GmDescriptionLayout;
    GmPacked<CGmPoint> m_point;
    GmPacked<CGmVector> m_direction;
    GmPacked<CGmVector> m_normal;
    GmPacked<short> m_id;
    GmPacked<short> m_typeId;
    GmPacked<double> m_dimensions[3];
};

// A text with its own font family and text strings (copies duplicate them).
class KESTRUM_API CGmText : public CGmPrimitive {
public:
    // Base (0, 0, 0), text direction (1, 0, 0), height direction (0, 1, 0), black, height 1,
    // alignment 0, no font family, no text.
    CGmText();
    CGmPoint basePt() const { return m_base.get(); }
    void setBasePt(const CGmPoint& p) { m_base.set(p); }
    CGmVector textDirection() const { return m_textDirection.get(); }
    void setTextDirection(const CGmVector& v) { m_textDirection.set(v); }
    CGmVector heightDirection() const { return m_heightDirection.get(); }
    void setHeightDirection(const CGmVector& v) { m_heightDirection.set(v); }
    // unit(text direction x height direction).
    CGmVector normal() const;
    CGmColor textColor() const { return m_color; }
    void setTextColor(const CGmColor& c) { m_color = c; }
    double textHeight() const { return m_height.get(); }
    void setTextHeight(double h) { m_height.set(h); }
    short alignFlags() const { return m_alignFlags.get(); }
    void setAlignFlags(short f) { m_alignFlags.set(f); }
    // The strings, or an empty string when none is held; never null.
    const wchar_t* fontFamily() const { return m_fontFamily.get(); }
    void setFontFamily(const wchar_t* s) { m_fontFamily.set(s); }
    const wchar_t* text() const { return m_text.get(); }
    void setText(const wchar_t* s) { m_text.set(s); }
    // Every field but the line type back to its default; the strings are freed.
    void reset();

private:
    friend struct GmDescriptionLayout;
    GmPacked<CGmPoint> m_base;
    GmPacked<CGmVector> m_textDirection;
    GmPacked<CGmVector> m_heightDirection;
    CGmColor m_color;
    GmPacked<double> m_height;
    GmPacked<short> m_alignFlags;
    GmOwnedWsz m_fontFamily;
    GmOwnedWsz m_text;
};

// An attribute text: a text with a tag of at most 8 characters and an owned prompt.
class KESTRUM_API CGmAttribute : public CGmText {
public:
    CGmAttribute();
    // The tag buffer (9 characters, terminated). It lies unaligned inside the packed object: read
    // it with string functions or copy it out.
    const wchar_t* tag() const { return reinterpret_cast<const wchar_t*>(m_tag); }
    // Takes at most the first 8 characters of s (null: empty tag).
    void setTag(const wchar_t* s);
    const wchar_t* prompt() const { return m_prompt.get(); }
    void setPrompt(const wchar_t* s) { m_prompt.set(s); }
    // As CGmText::reset, also emptying the tag and freeing the prompt.
    void reset();

private:
    friend struct GmDescriptionLayout;
    static constexpr int kTagChars = 9;
    unsigned char m_tag[kTagChars * sizeof(wchar_t)];
    GmOwnedWsz m_prompt;
};

static_assert(sizeof(CGmPrimitive) == 2 && sizeof(CGmOrientedPrimitive) == 74, "the line type and the frame");
static_assert(sizeof(CGmArc) == 90 && sizeof(CGmCircle) == 58 && sizeof(CGmEllipse) == 106, "packed elements");
static_assert(sizeof(CGmRing) == 66 && sizeof(CGmRingArc) == 98, "packed rings");
static_assert(sizeof(CGmConnectionPoint) == 102, "packed connection point");
#if !defined(_WIN64)
static_assert(sizeof(CGmPolyline) == 14, "line type and a point array");
static_assert(sizeof(CGmText) == 95 && sizeof(CGmAttribute) == 117, "packed texts with their string pointers");
#endif
