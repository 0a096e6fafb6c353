/*
 * Draws the modules in top view. One parametric model is loaded and reused: for every module and
 * side its parameters are set anew, a picture is made from it and moved to its place, and the
 * pictures are joined into one that is shown at the end. The state must already be split and
 * coded. Model and Picture release what they hold on every return path.
 */
#include "hoodmod.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "downloads/qa_pyrrin_fetch.h"
#include "drawing/pens/qd_font_slots.h"
#include "drawing/pens/qd_pen_slots.h"
#include "geometry/kernel/gm_cs.h"
#include "geometry/kernel/gm_model.h"
#include "geometry/kernel/gm_model_trans.h"
#include "m2d_view.h"
#include "model/engine/qm_api.h"

namespace hoodmod_draw_detail {

constexpr char kModelFile[] = "Arvela_hood_marine_top.qmd";
constexpr size_t kNameMax = 7, kValueMax = 7;

struct Model {
    qm_handle h;
    explicit Model(qm_handle model) : h(model) {}
    ~Model() { qm_release(h); }
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;
};

struct Picture {
    gm_model value;
    Picture() { gm_model_init(&value); }
    ~Picture() { gm_model_release(&value); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
};

void set_pens(qd_handle_type* qd, qm_handle model, int16_t length)
{
    qm_pen_out pen;
    const int count = qm_pen_count(model);
    for (int i = 0; i < count; ++i)
        if (qm_pen_at(model, i, &pen) == 0)
            qd_create_pen(qd, i + 1, static_cast<int32_t>(pen.style), pen.width, pen.red, pen.green, pen.blue);
    // These two model pens also get fixed slots in the drawing, besides their running number plus
    // one from the loop above.
    const struct {
        int model, drawing;
    } named[] = {{95, 1001}, {98, 1002}};
    for (const auto& n : named)
        if (qm_pen_at(model, n.model, &pen) == 0)
            qd_create_pen(qd, n.drawing, static_cast<int32_t>(pen.style), pen.width, pen.red, pen.green, pen.blue);
    // The text height grows with the group: a length of 7000 gives 70 + 50 = 120.
    qd_create_font(qd, 1001, static_cast<int16_t>(std::floor(length * 0.01) + 50), 0, 0, 255);
}

// Every name=value item of the "|"-separated text as a text parameter.
void set_text_items(qm_handle h, const std::string& all)
{
    size_t start = 0;
    while (start <= all.size()) {
        size_t end = all.find('|', start);
        if (end == std::string::npos)
            end = all.size();
        const std::string item = all.substr(start, end - start);
        const size_t eq = item.find('=');
        // Items without "=" or without a name are skipped, among them the empty one that the "||"
        // in the head text produces.
        if (eq != std::string::npos && eq > 0) {
            // Name and value are each cut to seven characters before they reach the model.
            const std::string name = item.substr(0, std::min(eq, kNameMax));
            const std::string value = item.substr(eq + 1, kValueMax);
            qm_set_param_valuesz(h, name.c_str(), value.c_str());
        }
        start = end + 1;
    }
}

void module_picture(qm_handle h, const hoodmod_statetype* s, int j, int side, gm_model* out)
{
    const hoodmod_moduletype& m = s->modules[side][j];
    // The model still holds the previous module's values, and a parameter not named in this
    // module's texts would otherwise keep them.
    qm_set_params_default(h);
    char head[96];
    std::snprintf(head, sizeof head, "S=%s|L=%hd|W=%hd||H=%hd", s->model, m.length, m.width, m.height);
    std::string text = head;
    for (const char* code : m.texts)
        if (code[0]) {
            std::string part = code;
            // The code texts separate their items by commas: "EC=2,E1=L" becomes "EC=2|E1=L" for
            // the splitter.
            std::replace(part.begin(), part.end(), ',', '|');
            text += "|" + part;
        }
    set_text_items(h, text);
    // The module number counts from 1, while the side below counts from 0.
    qm_set_param_value(h, "HNB", j + 1);
    qm_set_param_value(h, "HNT", s->count);
    qm_set_param_value(h, "HGL", s->length);
    qm_set_param_value(h, "HSD", side);
    qm_set_param_value(h, "HSN", s->sides);
    qm_update(h);
    qm_create_pic(h, out);
}

} // namespace hoodmod_draw_detail

void hoodmod_draw(qd_handle_type* qd, const hoodmod_statetype* s)
{
    namespace d = hoodmod_draw_detail;
    if (!qd || !s || s->count <= 0)
        return;
    d::Model model(qa_read_pyrrin(d::kModelFile, 0));
    if (!model.h)
        return;
    qm_set_dimtext_mode(model.h, 1);
    qm_set_dimtext_sidepen(model.h, 8);
    qm_set_dimtext_color(model.h, 0, 0, 160);
    d::set_pens(qd, model.h, s->length);
    d::Picture drawing;
    double x = 0;
    const int sides = s->sides == 2 ? 2 : 1;
    for (int j = 0; j < s->count; ++j) {
        for (int side = 0; side < sides; ++side) {
            d::Picture picture;
            d::module_picture(model.h, s, j, side, &picture.value);
            if (side == 1) {
                // With y reversed and z kept, x is reversed too, a half turn about the vertical.
                // The picture then lies at negative x and y, and the move by module length and
                // full width brings it back: for length 2500 and width 1000 the point (100, 50)
                // ends at (2400, 950).
                const gm_point origin = {0, 0, 0}, y = {0, -1, 0}, z = {0, 0, 1};
                gm_cs cs;
                gm_cs_init(&cs, &origin, nullptr, &y, &z);
                gm_model_trans_from_cs(&picture.value, &cs);
                gm_model_move(&picture.value, s->modules[1][j].length, s->width, 0);
            }
            gm_model_move(&picture.value, x, 0, 0);
            gm_model_append_model(&drawing.value, &picture.value);
        }
        // Advanced after both sides, so front and back module share a start: 2500, 2000, 2500
        // begin at 0, 2500 and 4500.
        x += s->modules[0][j].length;
    }
    m2d_model_fix_texts(&drawing.value);
    m2d_model_set_box_snap_points(&drawing.value);
    m2d_qd_show_model(qd, &drawing.value);
}
