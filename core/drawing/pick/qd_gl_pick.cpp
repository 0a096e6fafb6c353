// Decisions of picking in the rendered picture over the OpenGL selection buffer.
#include "drawing/pick/qd_gl_pick.h"

#include "drawing/control/qd_modes.h"
#include "drawing/objects/qd_obj_find.h"
#include "drawing/objects/qd_selset.h"

#include <vector>

namespace {

// While this is null, qd_gl_pick returns -1 before it touches the window.
qd_gl_select_pass_fnc g_selectPass = nullptr;

struct Candidate {
    uint32_t id = 0;
    uint32_t depth = 0;
    bool lineOnly = false;
};

bool lineOnly(qd_handle_type* h, uint32_t id)
{
    const qd_object* o = qd_object_at_id(h, id, nullptr, nullptr);
    return o && qd_gl_object_is_line_only(o);
}

// Calls f(name, min depth) for every name of the hit records that fit in the buffer.
template <typename F>
void forEachName(const uint32_t* buffer, int words, int hits, F f)
{
    int at = 0;
    // The three header words must fit before they are read, and the name loop stops at the end of
    // the buffer, so a cut-off last record can't cause a read past it. The words 1, 5, 9, 42 give
    // f(42, 5).
    for (int r = 0; r < hits && at + 3 <= words; ++r) {
        const uint32_t names = buffer[at], depth = buffer[at + 1];
        at += 3;
        for (uint32_t k = 0; k < names && at < words; ++k, ++at)
            f(buffer[at], depth);
    }
}

} // namespace

qd_gl_select_pass_fnc qd_gl_set_select_pass(qd_gl_select_pass_fnc pass)
{
    qd_gl_select_pass_fnc previous = g_selectPass;
    g_selectPass = pass;
    return previous;
}

int qd_gl_object_is_line_only(const qd_object* o)
{
    bool lines = false;
    for (int i = 0; i < o->picture.count; ++i) {
        const uint16_t type = o->picture.nodes[i].type;
        // One face node settles the answer, wherever it stands among the lines. An empty picture
        // has no lines and gives 0.
        if (type >= GMNODE_PFACE_STARTPOINT || (type >= 501 && type <= 505))
            return 0;
        lines = lines || (type >= GMNODE_PLINE_STARTPOINT && type <= GMNODE_PLINE_ENDPOINT);
    }
    return lines ? 1 : 0;
}

uint32_t qd_gl_pick_choose(qd_handle_type* h, const uint32_t* buffer, int words, int hits)
{
    Candidate best;
    bool have = false;
    forEachName(buffer, words, hits, [&](uint32_t name, uint32_t depth) {
        if (name == 0)
            return;
        Candidate c{name, depth, lineOnly(h, name)};
        if (!have) {
            best = c;
            // With a single record all names share one depth, so the first name other than 0
            // stays. With more, a line object at depth 900 beats a face object at depth 100; depth
            // decides between objects of the same kind.
            have = true;
        } else if (hits > 1 && ((c.lineOnly && !best.lineOnly) || (c.lineOnly == best.lineOnly && c.depth < best.depth))) {
            best = c;
        }
    });
    return best.id;
}

int qd_gl_pick(qd_handle_type* h, qd_pick_request* request)
{
    request->foundId = 0;
    if (!qd_fnc_enabled(h, QD_FNC_PICK_RENDERED) || !h->window || !g_selectPass)
        return -1;
    HDC dc = GetDC(h->window);
    if (!dc)
        return -1;
    int result = -1;
    if (h->gl.context && wglMakeCurrent(dc, h->gl.context)) {
        std::vector<uint32_t> buffer(QD_GL_SELECT_BUFFER);
        const int hits = g_selectPass(h, request, buffer.data(), QD_GL_SELECT_BUFFER);
        // The context is released before the hits are evaluated, so choosing and selecting run
        // without a current context.
        wglMakeCurrent(nullptr, nullptr);
        if (hits >= 0) {
            result = 0;
            if (!request->area) {
                request->foundId = qd_gl_pick_choose(h, buffer.data(), QD_GL_SELECT_BUFFER, hits);
            } else {
                forEachName(buffer.data(), QD_GL_SELECT_BUFFER, hits, [&](uint32_t name, uint32_t) {
                    int list = 0, index = 0;
                    // Selecting needs list and index, which the lookup supplies; names without an
                    // object are skipped.
                    if (name != 0 && qd_object_at_id(h, name, &list, &index))
                        qd_obj_select(h, list, index, 1);
                });
            }
        }
    }
    // Reached after a failed pass too, so the device context is given back on every path that
    // obtained it.
    ReleaseDC(h->window, dc);
    return result;
}
