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
#include "rowdraw_product.h"

namespace rowdraw_layout_model_detail {

constexpr uint16_t kDrawingDimTextMode = 3;

// The picture of the named model into out: 0, or -1 when it cannot be read or pictured. The record
// names its models without the model files' extension.
int modelPicture(const std::string& name, gm_model* out)
{
    const std::string file = name.find('.') == std::string::npos ? name + ".QMD" : name;
    qm_handle model = qa_read_pyrrin(file.c_str(), 0);
    if (!model)
        return -1;
    const int made = qm_set_dimtext_mode(model, kDrawingDimTextMode) == 0 && qm_update(model) == 0 &&
                             qm_create_pic(model, out) == 0
                         ? 0
                         : -1;
    qm_release(model);
    return made;
}

struct Layout {
    rowdraw_layout l;
    Layout() { rowdraw_layout_init(&l); }
    ~Layout() { rowdraw_layout_release(&l); }
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;
};

} // namespace rowdraw_layout_model_detail

int rowdraw_layout_model(HWND owner, gm_model* out)
{
    namespace d = rowdraw_layout_model_detail;
    const rowdraw_product& product = rowdraw_current_product();
    if (product.productId.empty()) {
        dxfexp_tell(owner, L"Pdc product is not initialized!");
        return -1;
    }
    gm_model_reset(out);
    dxfexp_model base;
    if (d::modelPicture(product.baseModel, &base.m) != 0)
        return -1;
    auto layout = std::make_unique<d::Layout>();
    if (rowdraw_layout_cells(&layout->l, product.entries, d::modelPicture) != 0)
        return -1;
    if (layout->l.missingInstallPoints > 0)
        dxfexp_tell(owner, L"Error: Sub Pyrrin installation point is missing!");
    if (rowdraw_layout_place(&layout->l, &base.m, out) != 0)
        dxfexp_tell(owner, L"Error: Layout drawing area points are missing!");
    return 0;
}
