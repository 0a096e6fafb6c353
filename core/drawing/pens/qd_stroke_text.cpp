// Text-line groups turned into stroke-font lines.
#include "drawing/pens/qd_stroke_text.h"

#include "drawing/control/qd_instance.h"
#include "drawing/control/qd_pens.h"
#include "drawing/pens/qd_stroke_font.h"
#include "geometry/kernel/gm_model_trans.h"
#include "geometry/kernel/gm_text.h"
#include "geometry/kernel/gm_vecmath.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>

using namespace gmv;

namespace {

constexpr int kGroupNodes = 6;     // position, X, Y, colour, font and the first text chunk
constexpr size_t kFaceBytes = 22;  // of the font node's data
constexpr size_t kChunkBytes = 20; // of each text chunk's data
// The limit is tested before a chunk is added, so the text can reach 769 + 20 = 789 bytes. That
// yields at most 789 wide characters, within the 799 the conversion buffer offers.
constexpr size_t kMaxTextBytes = 770;
constexpr int kMaxStrokeTextChars = 799;
constexpr int kNodesPerChar = 20;

// Font and text nodes keep characters in the bytes where other nodes keep coordinates, starting at
// x.
const char* nodeData(const gm_node& node)
{
    return reinterpret_cast<const char*>(&node) + offsetof(gm_node, x);
}

bool isTextlineGroup(const gm_model* m, int i)
{
    // A group needs six nodes from i on: with a count of 10 the last valid start is 4. A model
    // with fewer than six nodes makes the limit negative and is refused.
    if (i < 0 || i > m->count - kGroupNodes)
        return false;
    const uint16_t expected[kGroupNodes] = {GMNODE_TXTLINE_POS,   GMNODE_TXTLINE_XDIR, GMNODE_TXTLINE_YDIR,
                                            GMNODE_TXTLINE_COLOR, GMNODE_TXTLINE_FONT, GMNODE_TXTLINE_BUF};
    for (int k = 0; k < kGroupNodes; ++k)
        if (m->nodes[i + k].type != expected[k])
            return false;
    return true;
}

// The text of the group's chunks, from the first chunk at index first; last is left on the last
// chunk read.
std::wstring readText(const gm_model* m, int first, UINT codePage, int* last)
{
    // The pen field of the first chunk holds the number of chunks; 0 counts as one.
    const int chunks = std::max<int>(1, m->nodes[first].pen);
    std::string bytes;
    int k = first;
    // Chunks past the byte limit are still stepped over, so last covers the whole group and the
    // caller doesn't meet its remaining chunks again.
    for (int read = 0; read < chunks && k < m->count && m->nodes[k].type == GMNODE_TXTLINE_BUF; ++read, ++k) {
        if (bytes.size() < kMaxTextBytes) {
            const char* data = nodeData(m->nodes[k]);
            // A full chunk has no terminating zero, so the length is bounded by the chunk size.
            bytes.append(data, strnlen(data, kChunkBytes));
        }
    }
    *last = k - 1;
    if (bytes.empty())
        return {};
    wchar_t wide[kMaxStrokeTextChars + 1];
    const int n =
        MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), wide, kMaxStrokeTextChars);
    return std::wstring(wide, static_cast<size_t>(std::max(n, 0)));
}

uint8_t colourByte(double value)
{
    return static_cast<uint8_t>(std::clamp(static_cast<int>(value), 0, 255));
}

gm_point toView(const qd_handle_type* h, const gm_point& v)
{
    gm_point out{};
    gm_vector_trans_to_cs(&v, &h->viewSystem, &out);
    return out;
}

// Empties a scratch model without giving its nodes back, so the next glyph reuses them.
void clearScratch(gm_model& m)
{
    m.count = 0;
}

} // namespace

int qd_text_to_model(qd_handle_type* h, const gm_model* source, int* index, gm_model* target, int force)
{
    if (!qd_check_handle(h))
        return -1;
    const int i = *index;
    if (!isTextlineGroup(source, i))
        return 0;
    const gm_node* n = source->nodes + i;
    char face[kFaceBytes + 1] = {};
    // The buffer is one byte longer than the copy and zeroed, which keeps a full 22-byte face name
    // terminated.
    std::memcpy(face, nodeData(n[4]), kFaceBytes);
    const bool stroke = face[0] == '*';
    if (!stroke && !force)
        return 0;

    gm_point P = gm_node_point(n[0]);
    const bool bold = n[0].pen != 0;
    gm_point X = gm_node_point(n[1]), Y = gm_node_point(n[2]);
    const double H = std::sqrt(dot(Y, Y));
    const uint8_t red = colourByte(n[3].x), green = colourByte(n[3].y), blue = colourByte(n[3].z);
    uint16_t flags = n[4].pen;
    int last = i + kGroupNodes - 1;
    std::wstring text;
    try {
        // The pen field of the colour node selects UTF-8 or the system's ANSI code page.
        text = readText(source, i + kGroupNodes - 1, n[3].pen != 0 ? CP_UTF8 : CP_ACP, &last);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    *index = last;
    const double xLength = std::sqrt(dot(X, X));
    // An empty or degenerate text counts as converted, with the index already moved on. Returning
    // here also keeps the divisions by H and xLength below away from zero.
    if (text.empty() || H < 1e-10 || xLength < 1e-10)
        return 1;

    bool flipped = false, behind = false;
    if (flags & GM_TEXT_KEEP_READABLE) {
        const gm_point xView = toView(h, X);
        if (gm_text_is_upside_down(&xView)) {
            X = scale(X, -1.0);
            flipped = true;
        }
        // This uses X after the turn. Take X = (-1, 0) and Y = (0, -1) in the view: X becomes (1,
        // 0), the cross product points away, and behind reverses uy as well, which completes the
        // half turn.
        behind = toView(h, cross(X, Y)).z < 0;
    }
    const gm_point ux = scale(X, 1.0 / xLength);
    gm_point uy = scale(Y, 1.0 / H);
    bool right = false, centred = false;
    if (stroke) {
        centred = face[1] == 'C';
        // Turning X swaps the ends of the text, so a left-aligned face then has to be placed like
        // a right-aligned one, and the other way round.
        right = (face[1] == 'R' && !flipped) || (face[1] == 'L' && flipped);
        if (behind)
            P = addScaled(P, uy, H);
    } else {
        if (flipped)
            gm_text_swap_horiz_alignment(&flags);
        right = (flags & GM_TEXT_RIGHT) != 0;
        centred = !right && (flags & GM_TEXT_CENTRE) != 0;
        const double front = (flags & GM_TEXT_TOP) ? -H : (flags & GM_TEXT_MIDDLE) ? -0.5 * H
                                                      : (flags & GM_TEXT_BOTTOM)  ? 0.0
                                                                                  : -0.2 * H;
        // Each value is front + H, because the glyphs then grow along the reversed uy. Without a
        // vertical flag and with H = 10, front covers -2 to 8 and back covers 8 down to -2, the
        // same strip.
        const double back = (flags & GM_TEXT_TOP) ? 0.0 : (flags & GM_TEXT_MIDDLE) ? 0.5 * H
                                                        : (flags & GM_TEXT_BOTTOM) ? H
                                                                                   : 0.8 * H;
        P = addScaled(P, uy, behind ? back : front);
    }
    if (behind)
        uy = scale(uy, -1.0);
    if (right || centred) {
        const double W = qd_sysfont_textwidthw(text.c_str(), H);
        // P moves back against the reading direction: for W = 30 by 15 when centred and by 30 when
        // right-aligned.
        P = addScaled(P, ux, centred ? -W / 2 : -W);
    }

    const int pen = qd_extra_pen(h, bold ? H / 6 : H / 10, red, green, blue);
    // Glyph units become model units here: 100 units upright are H, and the width factor stretches
    // or narrows shapes and advances alike.
    const double unitAcross = QD_STROKE_WIDTH_FACTOR * H / 100.0;
    gm_point xAxis = scale(ux, unitAcross), yAxis = scale(uy, H / 100.0);
    gm_cs glyphs{};
    gm_cs_init(&glyphs, &P, &ux, &uy, nullptr);
    gm_cs_set_x(&glyphs, &xAxis);
    gm_cs_set_y(&glyphs, &yAxis);

    gm_model_prealloc(target, static_cast<int>(text.size()) * kNodesPerChar);
    gm_model scratch;
    gm_model_init(&scratch);
    gm_model_prealloc(&scratch, kNodesPerChar);
    for (const wchar_t c : text) {
        clearScratch(scratch);
        const double advance = qd_stroke_glyph(&scratch, c, static_cast<uint16_t>(pen > 0 ? pen : 0));
        // A glyph without strokes adds no nodes but still moves P by its advance below.
        if (scratch.count > 0) {
            gm_model_trans_from_cs(&scratch, &glyphs);
            gm_model_append_model(target, &scratch);
        }
        P = addScaled(P, ux, unitAcross * advance);
        gm_cs_set_origo(&glyphs, &P);
    }
    gm_model_release(&scratch);
    return 1;
}

int qd_textlines_to_model(qd_handle_type* h, const gm_model* source, gm_model* target, int force)
{
    if (!qd_check_handle(h))
        return -1;
    for (int i = 0; i < source->count; ++i) {
        if (source->nodes[i].type != GMNODE_TXTLINE_POS)
            continue;
        int at = i;
        // Continuing from the last chunk keeps the loop from visiting the converted group's nodes
        // again.
        if (qd_text_to_model(h, source, &at, target, force) == 1)
            i = at;
    }
    return 0;
}
