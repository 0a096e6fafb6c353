// The drawing tools of the group pictures and their model files.
#include "tools/m2d_pictures.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "downloads/qa_pyrrin_fetch.h"
#include "drawing/pens/qd_font_slots.h"
#include "drawing/pens/qd_pen_slots.h"
#include "support/dsg_support.h"

namespace m2d_tools_detail {

// "arvela_<kind>_<part>_<view>.qmd" when both parts are bare.
int modelName(const char* kind, const char* part, const char* view, char* out, size_t size)
{
    // Emptied first, so a refused part leaves no old name behind. A size of 0 is never written to
    // and ends in -1.
    if (size > 0)
        out[0] = 0;
    if (!dsg_bare_file_name(part) || !dsg_bare_file_name(view))
        return -1;
    const int n = std::snprintf(out, size, "arvela_%s_%s_%s.qmd", kind, part, view);
    // snprintf returns the length it needed, so n at or above size means the name was cut. It is
    // refused, since a cut name would ask for a different file.
    if (n < 0 || static_cast<size_t>(n) >= size) {
        if (size > 0)
            out[0] = 0;
        return -1;
    }
    return 0;
}

// The halving is in whole numbers: 25 becomes -12 and 1 becomes 0. Zero and negative widths pass
// unchanged.
int widthOf(int16_t width, int halfWidth)
{
    return halfWidth && width > 0 ? -(width / 2) : width;
}

} // namespace m2d_tools_detail

int m2d_beam_model_name(const char* code, char* out, size_t size)
{
    // Only the first three characters of the code choose the model, so codes that differ later
    // share one. A null code is treated as empty.
    char family[4] = {};
    std::snprintf(family, sizeof family, "%.3s", code ? code : "");
    return m2d_tools_detail::modelName("beam", family, "group", out, size);
}

int m2d_hood_model_name(const char* family, const char* view, char* out, size_t size)
{
    char text[HOOD_FAMILY_SIZE] = {};
    std::snprintf(text, sizeof text, "%.*s", HOOD_FAMILY_SIZE - 1, family ? family : "");
    return m2d_tools_detail::modelName("hood", text, view, out, size);
}

// Quietly: a preview redrawn at every edit leaves a missing view out rather
// than ask the user about it each time.
qm_handle m2d_open_model(const char* name)
{
    // Checked here too, because m2d_init_tools passes on its caller's file name without building
    // it through modelName.
    if (!dsg_bare_file_name(name))
        return nullptr;
    qm_handle h = qa_read_pyrrin(name, 0);
    if (!h)
        return nullptr;
    // Set on the handle before it is returned, so every picture made from it uses the same
    // dimension texts.
    qm_set_dimtext_mode(h, 1);
    qm_set_dimtext_sidepen(h, 8);
    qm_set_dimtext_color(h, 0, 0, 160);
    return h;
}

int WINAPI m2d_init_tools(qd_handle_type* qd, const char* modelFile, int32_t textSize, int halfWidth)
{
    using m2d_tools_detail::widthOf;
    if (!qd)
        return -1;
    // The model is only read for its pens and is released on every return below.
    M2dModel model(m2d_open_model(modelFile));
    if (!model.h)
        return -1;
    qm_pen_out pen;
    // Drawing pens start at 1, so model pen 0 becomes drawing pen 1. A pen that cannot be read is
    // skipped and the rest are still created.
    const int count = qm_pen_count(model.h);
    for (int i = 0; i < count; ++i)
        if (qm_pen_at(model.h, i, &pen) == 0)
            qd_create_pen(qd, i + 1, static_cast<int32_t>(pen.style), widthOf(pen.width, halfWidth), pen.red,
                          pen.green, pen.blue);
    // These two keep fixed drawing numbers instead of the shift by one used above.
    const struct {
        int model, drawing;
    } named[] = {{95, 1001}, {98, 1002}};
    for (const auto& n : named)
        if (qm_pen_at(model.h, n.model, &pen) == 0)
            qd_create_pen(qd, n.drawing, static_cast<int32_t>(pen.style), widthOf(pen.width, halfWidth), pen.red,
                          pen.green, pen.blue);
    // A textSize of 250 gives 2 + 50 = 52, and 0 still gives a height of 50.
    qd_create_font(qd, 1001, static_cast<int>(std::floor(textSize * 0.01)) + 50, 0, 0, 255);
    return 0;
}
