// A colour as a value class: three unsigned 8-bit components.
#pragma once

#include <cstdint>

#include "base/kestrum_api.h"

// Holds a colour as three separate bytes that are set and read together or read one at a time. The
// default is black (0, 0, 0), and since the components are unsigned bytes no range check is
// needed.
class KESTRUM_API CGmColor {
public:
    CGmColor() : m_red(0), m_green(0), m_blue(0) {}
    CGmColor(uint8_t r, uint8_t g, uint8_t b) : m_red(r), m_green(g), m_blue(b) {}
    CGmColor(const CGmColor& o) = default;
    CGmColor& operator=(const CGmColor& o) = default;

    void set(uint8_t r, uint8_t g, uint8_t b)
    {
        m_red = r;
        m_green = g;
        m_blue = b;
    }
    void get(uint8_t& r, uint8_t& g, uint8_t& b) const
    {
        r = m_red;
        g = m_green;
        b = m_blue;
    }
    // The components widened to 0..255.
    void get(short& r, short& g, short& b) const
    {
        // The bytes are unsigned, so 200 arrives as 200 and not as a negative number.
        r = m_red;
        g = m_green;
        b = m_blue;
    }
    uint8_t red() const { return m_red; }
    uint8_t green() const { return m_green; }
    uint8_t blue() const { return m_blue; }

private:
    uint8_t m_red;
    uint8_t m_green;
    uint8_t m_blue;
};

static_assert(sizeof(CGmColor) == 3, "red, green, blue bytes");
