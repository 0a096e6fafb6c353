// Reading the models of a layout drawing and placing their pictures.
#include "rowdraw_layout_model.h"

#include <memory>
#include <string>

#include "dxfexp_export.h"
#include "dxfexp_row.h"
#include "downloads/qa_pyrrin_fetch.h"
#include "model/engine/qm_api.h"
#include "geometry/kernel/gm_model.h"
#include "rowdraw_layout.h"
#include "config/qpcexe_record.h"
#include "product/qpcp_record.h"
#include "psel_catalog.h"
#include "rowdraw_product.h"
#include "rowdraw_tags.h"

namespace rowdraw_layout_model_detail {

constexpr uint16_t kDrawingDimTextMode = 3;
constexpr uint16_t kBaseSidePen = 16;
constexpr int kDimTextColourPen = 95;

// The picture of the named model into out, its parameters and tags set from the row first: 0, or
// -1 when it cannot be read or pictured. The record names its models without the model files'
// extension. The base drawing also takes side pen 16 and its pen 95's colour for its dimension
// texts.
int modelPicture(const std::string& name, const rowdraw_tagsource& source, bool base, gm_model* out)
{
    const std::string file = name.find('.') == std::string::npos ? name + ".QMD" : name;
    qm_handle model = qa_read_pyrrin(file.c_str(), 0);
    if (!model)
        return -1;
    bool made = qm_set_dimtext_mode(model, kDrawingDimTextMode) == 0;
    if (made && base) {
        qm_pen_out pen{};
        qm_set_dimtext_sidepen(model, kBaseSidePen);
        if (qm_pen_at(model, kDimTextColourPen, &pen) == 0)
            qm_set_dimtext_color(model, pen.red, pen.green, pen.blue);
    }
    if (made) {
        rowdraw_set_model_params(model, source);
        rowdraw_set_model_tags(model, source);
        made = qm_update(model) == 0 && qm_create_pic(model, out) == 0;
    }
    qm_release(model);
    return made ? 0 : -1;
}

struct Product {
    qpcptype p;
    Product() { qpcp_init(&p); }
    ~Product() { qpcp_release(&p); }
    Product(const Product&) = delete;
    Product& operator=(const Product&) = delete;
};

struct Layout {
    rowdraw_layout l;
    Layout() { rowdraw_layout_init(&l); }
    ~Layout() { rowdraw_layout_release(&l); }
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;
};

} // namespace rowdraw_layout_model_detail

int rowdraw_layout_model(HWND owner, const qpcexetype* config, gm_model* out)
{
    namespace d = rowdraw_layout_model_detail;
    const rowdraw_product& product = rowdraw_current_product();
    if (product.productId.empty()) {
        dxfexp_tell(owner, 26005, "Pdc product is not initialized!");
        return -1;
    }
    gm_model_reset(out);
    auto drawing = std::make_unique<d::Product>();
    const int params = rowdraw_read_drawing_params(&drawing->p, psel_catalog_language());
    if (params < 0)
        return params;
    const rowdraw_tagsource source{&rowdraw_current_row(), config ? config->nbase : 0,
                                   config ? &config->product : nullptr, &drawing->p};
    dxfexp_model base;
    if (d::modelPicture(product.baseModel, source, true, &base.m) != 0)
        return -1;
    auto layout = std::make_unique<d::Layout>();
    const rowdraw_picture_fn cell = [&source](const std::string& name, gm_model* picture) {
        return d::modelPicture(name, source, false, picture);
    };
    if (rowdraw_layout_cells(&layout->l, product.entries, cell) != 0)
        return -1;
    if (layout->l.missingInstallPoints > 0)
        dxfexp_tell(owner, 26006, "Error: Sub Pyrrin installation point is missing!");
    if (rowdraw_layout_place(&layout->l, &base.m, out) != 0)
        dxfexp_tell(owner, 26007, "Error: Layout drawing area points are missing!");
    return params;
}
