// The node class: setting, reading and printing one node.
#include "geometry/classes/gm_node.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

namespace {

// Fills, copies and prints one packed node, whose 4 bytes of type and pen are followed by 24 data
// bytes. What those bytes mean depends on the type: three doubles, narrow, wide or UTF-8 text, or
// a 32-bit id. The setters and getData move them without looking at the type, so the caller must
// pick the matching overload. Only sprintTo interprets them, joining a name, a pen and a data part
// built by the helpers here.
constexpr int kDataBytes = 24;
constexpr int kMinPrintBuffer = 99;
constexpr size_t kNameColumns = 33;
constexpr int kScratchChars = 100;

// ASCII text widened character by character (bytes from 0x80 on as the Latin-1 characters).
std::wstring widen(const char* s)
{
    std::wstring w;
    for (; *s; ++s) {
        // Going through unsigned char stops sign extension: where char is signed, byte 0xE4 would
        // otherwise become 0xFFE4 instead of 0x00E4.
        w += static_cast<wchar_t>(static_cast<unsigned char>(*s));
    }
    return w;
}

std::wstring namePart(uint16_t type)
{
    // The table ends at a row with an empty name; a type not found there is printed by its number.
    for (const gm_node_type_name* row = gm_node_type_names(); row->name[0]; ++row) {
        if (row->code == type) {
            // One byte longer than the table's field and zeroed, so a name that fills its field
            // completely is still terminated.
            char name[sizeof row->name + 1] = {};
            std::memcpy(name, row->name, sizeof row->name);
            return widen(name);
        }
    }
    char text[32];
    std::snprintf(text, sizeof text, "NodeType=%hd", static_cast<short>(type));
    return widen(text);
}

std::wstring penPart(uint16_t type, uint16_t pen)
{
    char text[48];
    if (type == GMNODE_TEXTURE_INFO) {
        // Here the pen field holds two numbers, the low byte first: 0x0503 prints as Nmb=3
        // Shiness=5.
        std::snprintf(text, sizeof text, "Nmb=%d Shiness=%d  ", pen & 0xff, pen >> 8);
    } else {
        std::snprintf(text, sizeof text, "Lt=%4hd  ", static_cast<short>(pen));
    }
    return widen(text);
}

// The data part, at most kScratchChars - 1 characters.
std::wstring dataPart(const gm_node& n)
{
    unsigned char data[kDataBytes];
    std::memcpy(data, reinterpret_cast<const unsigned char*>(&n) + 4, sizeof data);
    wchar_t scratch[kScratchChars] = {};
    switch (n.type) {
    case GMNODE_TXT_BUF:
        // The text may fill its 20 bytes without a terminator, so the count bounds the loop as
        // well as the zero; scratch is already zeroed.
        for (int i = 0; i < 20 && data[i]; ++i) {
            scratch[i] = static_cast<wchar_t>(data[i]);
        }
        break;
    case GMNODE_TXT_WBUF: {
        wchar_t chars[kDataBytes / sizeof(wchar_t)];
        std::memcpy(chars, data, sizeof chars);
        for (int i = 0; i < 10 && chars[i]; ++i) {
            scratch[i] = chars[i];
        }
        break;
    }
    case GMNODE_TXTLINE_FONT:
    case GMNODE_TXTLINE_BUF: {
        // The 23rd byte stays zero and ends the text even when all 22 copied bytes are used, which
        // the length -1 in the conversion relies on.
        char utf8[23] = {};
        std::memcpy(utf8, data, 22);
        if (MultiByteToWideChar(CP_UTF8, 0, utf8, -1, scratch, kScratchChars) == 0) {
            scratch[0] = 0;
        }
        break;
    }
    case GMNODE_XREF_ID:
    case GMNODE_TEXTURE_ID: {
        int32_t id;
        std::memcpy(&id, data, sizeof id);
        char text[32];
        std::snprintf(text, sizeof text, "id=%ld", static_cast<long>(id));
        return widen(text);
    }
    default: {
        char text[kScratchChars];
        std::snprintf(text, sizeof text, "x=%10.6lf y=%10.6lf z=%10.6lf", n.x, n.y, n.z);
        return widen(text);
    }
    }
    return scratch;
}

} // namespace

CGmNode::CGmNode() : m_node() {}

CGmNode& CGmNode::operator=(const gm_node* n)
{
    if (n) {
        // memmove, because n may point to this object's own node, which the pointer conversions
        // hand out.
        std::memmove(&m_node, n, sizeof m_node);
    } else {
        std::memset(&m_node, 0, sizeof m_node);
    }
    return *this;
}

void CGmNode::set(short type, short pen, const CGmPoint& p)
{
    gm_node_init(&m_node, static_cast<uint16_t>(type), static_cast<uint16_t>(pen), p.x, p.y, p.z);
}

void CGmNode::set(short type, short pen, const CGmVector& v)
{
    gm_node_init(&m_node, static_cast<uint16_t>(type), static_cast<uint16_t>(pen), v.x, v.y, v.z);
}

void CGmNode::set(short type, short pen, const unsigned char* data, int n)
{
    gm_node_init(&m_node, static_cast<uint16_t>(type), static_cast<uint16_t>(pen), 0, 0, 0);
    // Null data or n < 1 leaves the zeroed data area as it is. The test also keeps a negative n
    // from turning into a huge size_t in the copy.
    if (data && n > 0) {
        std::memcpy(reinterpret_cast<unsigned char*>(&m_node) + 4, data, static_cast<size_t>(std::min(n, kDataBytes)));
    }
}

bool CGmNode::getData(CGmPoint& p) const
{
    p.set(m_node.x, m_node.y, m_node.z);
    return true;
}

bool CGmNode::getData(CGmVector& v) const
{
    v.set(m_node.x, m_node.y, m_node.z);
    return true;
}

bool CGmNode::getData(unsigned char* data) const
{
    std::memcpy(data, reinterpret_cast<const unsigned char*>(&m_node) + 4, kDataBytes);
    return true;
}

void CGmNode::sprintTo(wchar_t* buf, int size) const
{
    if (!buf) {
        return;
    }
    if (size < kMinPrintBuffer) {
        if (size > 0) {
            buf[0] = 0;
        }
        return;
    }
    // Zeroing the whole buffer supplies the terminator, since the copy at the end writes at most
    // size - 1 characters and adds none.
    std::wmemset(buf, 0, static_cast<size_t>(size));
    std::wstring line = namePart(m_node.type);
    if (line.size() < kNameColumns) {
        line.append(kNameColumns - line.size(), L' ');
    }
    line += penPart(m_node.type, m_node.pen);
    line += dataPart(m_node);
    const size_t n = std::min(line.size(), static_cast<size_t>(size - 1));
    std::wmemcpy(buf, line.data(), n);
}
