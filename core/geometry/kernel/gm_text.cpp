// Text nodes: short texts, text lines in 20-byte chunks, wide-text chunks, turning and text boxes.
#include "geometry/kernel/gm_text.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <cwchar>
#include <string>
#include <string_view>

#include "geometry/kernel/gm_vecmath.h"

using namespace gmv;

namespace {

constexpr size_t kDataBytes = 24; // the three doubles of a node
// Four of the node's 24 data bytes stay zero behind a full chunk, so the bytes of a chunk are
// always followed by a zero within the node.
constexpr size_t kTextChunk = 20; // bytes of a text-line chunk
constexpr size_t kWideChunk = 10; // characters of a wide chunk
constexpr size_t kFontBytes = 22;

// Raw view of a node's coordinates as one run of bytes from x onwards. It relies on x, y and z
// lying next to each other in gm_node.
unsigned char* nodeData(gm_node& node)
{
    return reinterpret_cast<unsigned char*>(&node) + offsetof(gm_node, x);
}

const unsigned char* nodeData(const gm_node& node)
{
    return reinterpret_cast<const unsigned char*>(&node) + offsetof(gm_node, x);
}

// A node whose data bytes hold bytes (at most 24; the rest zero).
int appendDataNode(gm_model* m, uint16_t type, uint16_t pen, const void* bytes, size_t n)
{
    gm_node node;
    // Zero coordinates clear all data bytes first, so a payload shorter than 24 bytes is padded
    // with zeros.
    gm_node_init(&node, type, pen, 0, 0, 0);
    // An empty payload may come with a null pointer, which must not reach memcpy.
    if (n > 0) {
        std::memcpy(nodeData(node), bytes, std::min(n, kDataBytes));
    }
    return gm_model_append_node(m, &node);
}

// Works on its own copy of v. A zero vector comes back unchanged, since gm_vector_set_len leaves
// it alone.
gm_point withLength(gm_point v, double length)
{
    gm_vector_set_len(&v, length);
    return v;
}

// Builds a text line from bytes already in their stored encoding. The bytes are viewed, not
// copied, so that building allocates nothing but nodes and cannot throw.
int buildTextline(gm_model* m, const gm_point* position, const gm_point* direction, const gm_point* normal,
                  double width, double height, std::string_view text, uint16_t pen1, uint16_t pen2, uint16_t pen3,
                  std::string_view font, uint8_t red, uint8_t green, uint8_t blue, uint16_t encoding,
                  uint16_t flags)
{
    // An empty text adds no nodes at all and still counts as success.
    if (text.empty()) {
        return 0;
    }
    const gm_point dir = *direction, up = normal ? *normal : gm_point{0, 0, 1};
    // The first append that finds no memory ends the line (one warning, not one a chunk); the
    // result stays 0 and callers that must know look at the count.
    gm_model_prealloc(m, 6);
    // The X vector is never shorter than half the height, so a width of 0 does not wipe out the
    // direction: width 0 and height 10 store a length of 5.
    const gm_point xv = withLength(dir, std::max(width, height / 2));
    // up x dir points to the top of the letters: with up = (0, 0, 1) and dir = (1, 0, 0) it is (0,
    // 1, 0).
    const gm_point yv = withLength(cross(up, dir), height);
    const gm_point rgb{static_cast<double>(red), static_cast<double>(green), static_cast<double>(blue)};
    // The order of these nodes is fixed: gm_model_swap_textlines finds the flags in the pen of the
    // font node, three nodes after the X direction. The pen of the colour node holds the encoding.
    if (gm_model_append_node3(m, GMNODE_TXTLINE_POS, pen1, position) != 0 ||
        gm_model_append_node3(m, GMNODE_TXTLINE_XDIR, pen2, &xv) != 0 ||
        gm_model_append_node3(m, GMNODE_TXTLINE_YDIR, pen3, &yv) != 0 ||
        gm_model_append_node3(m, GMNODE_TXTLINE_COLOR, encoding, &rgb) != 0 ||
        appendDataNode(m, GMNODE_TXTLINE_FONT, flags, font.data(), std::min(font.size(), kFontBytes)) != 0) {
        return 0;
    }
    // Rounded up: 45 bytes make 64 / 20 = 3 chunks, of 20, 20 and 5 bytes.
    const size_t chunks = (text.size() + kTextChunk - 1) / kTextChunk;
    for (size_t k = 0; k < chunks; ++k) {
        const size_t at = k * kTextChunk;
        // The first chunk carries the number of chunks in its pen and the following ones carry 0,
        // so those 45 bytes get pens 3, 0, 0.
        if (appendDataNode(m, GMNODE_TXTLINE_BUF, static_cast<uint16_t>(k == 0 ? chunks : 0), text.data() + at,
                           std::min(kTextChunk, text.size() - at)) != 0) {
            break;
        }
    }
    return 0;
}

bool toUtf8(const wchar_t* text, std::string& out)
{
    out.clear();
    if (!text || !*text) {
        return true;
    }
    // With a length of -1 the count includes the terminator, so 1 means no characters and 0 means
    // that the conversion failed.
    int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) {
        return n == 1;
    }
    out.resize(static_cast<size_t>(n));
    WideCharToMultiByte(CP_UTF8, 0, text, -1, &out[0], n, nullptr, nullptr);
    // The second call also wrote the terminator; it is cut off so that size() counts text bytes
    // only.
    out.resize(static_cast<size_t>(n - 1));
    return true;
}

} // namespace

int gm_text(gm_model* m, const gm_point* position, const gm_point* direction, uint16_t style, uint16_t alignment,
            const char* text)
{
    gm_model_prealloc(m, 3);
    gm_model_append_node3(m, GMNODE_TXT_POS, style, position);
    gm_model_append_node3(m, GMNODE_TXT_DIR, alignment, direction);
    // Text beyond 20 bytes is dropped. A null text still gets its buffer node, all zero, so the
    // group always has the same three-node form.
    const size_t n = text ? strnlen(text, kTextChunk) : 0;
    appendDataNode(m, GMNODE_TXT_BUF, 0, text, n);
    return 0;
}

int gm_textline(gm_model* m, const gm_point* position, const gm_point* direction, const gm_point* normal,
                double width, double height, const char* text, uint16_t pen1, uint16_t pen2, uint16_t pen3,
                const char* font, uint8_t red, uint8_t green, uint8_t blue)
{
    // Encoding 0 stores the bytes as given. Null text becomes empty and so adds nothing.
    return buildTextline(m, position, direction, normal, width, height, text ? text : "", pen1, pen2, pen3,
                         font ? font : "", red, green, blue, 0, 0);
}

int gm_wtextline_a(gm_model* m, const gm_point* position, const gm_point* direction, const gm_point* normal,
                   double width, double height, const wchar_t* text, uint16_t pen1, uint16_t pen2, uint16_t pen3,
                   const wchar_t* font, uint8_t red, uint8_t green, uint8_t blue, uint16_t flags)
{
    if (!text || !*text) {
        return -1;
    }
    std::string utf8Text, utf8Font;
    // Only the strings can run out of memory here, and they are built before the first append, so
    // both error returns leave the model untouched.
    try {
        if (!toUtf8(text, utf8Text) || !toUtf8(font, utf8Font)) {
            return -1;
        }
    } catch (const std::bad_alloc&) {
        return -2;
    }
    // buildTextline only views the two strings, so they must live until it returns. Encoding 1
    // marks the bytes as UTF-8.
    return buildTextline(m, position, direction, normal, width, height, utf8Text, pen1, pen2, pen3, utf8Font, red,
                         green, blue, 1, flags);
}

int gm_wtextline(gm_model* m, const gm_point* position, const gm_point* direction, const gm_point* normal,
                 double width, double height, const wchar_t* text, uint16_t pen1, uint16_t pen2, uint16_t pen3,
                 const wchar_t* font, uint8_t red, uint8_t green, uint8_t blue)
{
    return gm_wtextline_a(m, position, direction, normal, width, height, text, pen1, pen2, pen3, font, red, green,
                          blue, 0);
}

int gm_wtext_buf(gm_model* m, const wchar_t* text)
{
    const size_t n = text ? std::wcslen(text) : 0;
    // At least one chunk is written, so an empty text also leaves a node for gm_wtext_read_buf to
    // find.
    const size_t chunks = std::max<size_t>(1, (n + kWideChunk - 1) / kWideChunk);
    gm_model_prealloc(m, static_cast<int>(chunks));
    for (size_t k = 0; k < chunks; ++k) {
        const size_t at = k * kWideChunk;
        const size_t len = at < n ? std::min(kWideChunk, n - at) : 0;
        // The pen counts the chunks still to come: 25 characters give pens 2, 1, 0. The reader
        // stops at 0, which keeps two adjacent texts apart.
        if (appendDataNode(m, GMNODE_TXT_WBUF, static_cast<uint16_t>(chunks - 1 - k), len ? text + at : nullptr,
                           len * sizeof(wchar_t)) != 0) {
            break; // out of memory: one warning, not one a chunk
        }
    }
    return 0;
}

int gm_wtext_read_buf(const gm_model* m, int* index, wchar_t* out, unsigned int size)
{
    // The buffer holds an empty string from the start, also when -1 is returned. With size 0
    // nothing is written to out.
    if (size > 0) {
        out[0] = 0;
    }
    int i = *index;
    if (i < 0 || i >= m->count || m->nodes[i].type != GMNODE_TXT_WBUF) {
        // The index moves on even after a failure, so a caller's loop over the nodes makes
        // progress.
        ++*index;
        return -1;
    }
    size_t used = 0;
    for (int read = 0; read < 1000 && i < m->count; ++read) {
        const gm_node node = m->nodes[i];
        ++i;
        wchar_t chunk[kWideChunk];
        std::memcpy(chunk, nodeData(node), sizeof chunk);
        size_t len = 0;
        // A full chunk has no terminator among its ten characters, so the scan is also bounded by
        // the chunk size.
        while (len < kWideChunk && chunk[len] != 0) {
            ++len;
        }
        // One place always stays free for the terminator.
        const size_t room = size > 0 ? size - 1 - used : 0;
        // With size 16 the first chunk gives 10 characters and the second at most 5, leaving the
        // last place for the terminator.
        const size_t take = std::min(len, room);
        if (take > 0) {
            std::memcpy(out + used, chunk, take * sizeof(wchar_t));
        }
        used += take;
        if (size > 0) {
            out[used] = 0;
        }
        // Ends when the buffer is full, after the last chunk of the text, at the end of the model
        // or at a node of another type. The index then stands just behind the last node read.
        if (used + 1 >= size || node.pen == 0 || i >= m->count || m->nodes[i].type != GMNODE_TXT_WBUF) {
            break;
        }
    }
    *index = i;
    return 0;
}

int gm_text_is_upside_down(const gm_point* direction)
{
    gm_point d{direction->x, direction->y, 0};
    gm_vector_normalize(&d);
    // Within about 8 degrees of the Y axis only the sign of y decides, so a slight lean does not
    // flip upward text: (-0.1, 0.995) is readable, while (-0.2, 0.98) falls to the x test and is
    // upside down.
    if (std::fabs(d.y) > 0.99) {
        return d.y < 0 ? 1 : 0;
    }
    return d.x < 0 ? 1 : 0;
}

void gm_text_swap_horiz_alignment(uint16_t* flags)
{
    // Right becomes left, which is the absence of both bits, and left becomes right; centred text
    // stays as it is.
    if (*flags & GM_TEXT_RIGHT) {
        *flags = static_cast<uint16_t>(*flags & ~GM_TEXT_RIGHT);
    } else if (!(*flags & GM_TEXT_CENTRE)) {
        *flags = static_cast<uint16_t>(*flags | GM_TEXT_RIGHT);
    }
}

void gm_model_swap_textlines(gm_model* m)
{
    // The bound keeps the font node at i + 3 and one text chunk behind it inside the model.
    for (int i = 0; i + 4 < m->count; ++i) {
        gm_node& xdir = m->nodes[i];
        if (xdir.type != GMNODE_TXTLINE_XDIR || !(m->nodes[i + 3].pen & GM_TEXT_KEEP_READABLE)) {
            continue;
        }
        const gm_point d{xdir.x, xdir.y, xdir.z};
        if (!gm_text_is_upside_down(&d)) {
            continue;
        }
        // Negating both axes is a half turn about the unchanged position; negating one alone would
        // mirror the text. The turned direction passes the test above, so a second run changes
        // nothing.
        for (gm_node* v : {&m->nodes[i], &m->nodes[i + 1]}) {
            v->x = -v->x;
            v->y = -v->y;
            v->z = -v->z;
        }
    }
}

void gm_get_text_corners(const gm_point* position, const gm_point* direction, const gm_point* normal, double width,
                         double height, uint16_t flags, gm_point* c1, gm_point* c2, gm_point* c3, gm_point* c4)
{
    gm_point d = *direction, u = cross(*normal, *direction);
    // Unit axes make width and height count in model units, whatever the lengths of direction and
    // normal.
    gm_vector_normalize(&d);
    gm_vector_normalize(&u);
    // Without a vertical flag a quarter of the box lies below the position: height 8 spans -2 to
    // 6. Middle spans -4 to 4, top -8 to 0 and bottom 0 to 8.
    double along = 0, up = -height / 4;
    if (flags & GM_TEXT_CENTRE) {
        along = -width / 2;
    } else if (flags & GM_TEXT_RIGHT) {
        along = -width;
    }
    if (flags & GM_TEXT_MIDDLE) {
        up = -height / 2;
    } else if (flags & GM_TEXT_TOP) {
        up = -height;
    } else if (flags & GM_TEXT_BOTTOM) {
        up = 0;
    }
    // The first corner is the lower left one as the text is read; the others follow
    // counter-clockwise seen from the tip of the normal. A centred, middle-aligned box of 10 by 4
    // at the origin, along X with normal Z, runs from (-5, -2) to (5, 2).
    const gm_point a = addScaled(addScaled(*position, d, along), u, up);
    *c1 = a;
    *c2 = addScaled(a, d, width);
    *c3 = addScaled(addScaled(a, d, width), u, height);
    *c4 = addScaled(a, u, height);
}
