// The DXF file of one order row and the temporary files of the AutoCAD link.
#include "dxfexp_row.h"

#include <cstdio>

#include "acad_link.h"
#include "app_util.h"
#include "dxfexp_export.h"
#include "dxfw_entities.h"
#include "dxfw_writer.h"
#include "geometry/kernel/gm_model.h"
#include "geometry/kernel/gm_model_trans.h"
#include "geometry/polygon/gm_model_box.h"

namespace dxfexp_row_detail {

std::wstring& kept()
{
    static std::wstring path;
    return path;
}

// The plan view of the layout drawing with its smallest x and y at 0. The plan is moved rather than
// the drawing: seen from above both moves are the same, and the plan's lines all count for the
// bounding box, where the drawing's solid primitives would not.
bool rowPlan(const dxfexp_layout_fn& layout, gm_model* plan)
{
    dxfexp_model drawing;
    if (!layout || layout(&drawing.m) != 0 || dxfexp_view_model(&drawing.m, plan, 1) != 0)
        return false;
    gm_point lo{}, hi{};
    if (gm_model_get_bounding_box(plan, &lo, &hi) == 0)
        gm_model_move(plan, -lo.x, -lo.y, 0);
    return true;
}

} // namespace dxfexp_row_detail

int dxfexp_write_row(HWND owner, const wchar_t* path, const dxfexp_layout_fn& layout)
{
    FILE* f = path ? _wfopen(path, L"w+t") : nullptr;
    if (!f) {
        dxfexp_tell(owner, 26004, "Cannot create file");
        return -1;
    }
    dxfw_begin();
    dxfw_add_text_style("Arial", "Arial.ttf", 1.0f, 0.7f);
    dxfw_set_default_text_style("Arial");
    int failed = dxfexp_begin_frame(f);
    dxfexp_model plan;
    const bool drawn = dxfexp_row_detail::rowPlan(layout, &plan.m);
    if (drawn)
        failed |= dxfw_write_model(f, 0, "0", 1, 256, 0, &plan.m) | dxfw_end(f);
    failed |= std::fclose(f) != 0 ? -1 : 0;
    dxfw_reset();
    if (drawn && !failed)
        return 0;
    DeleteFileW(path);
    if (drawn)
        dxfexp_tell(owner, 26004, "Cannot create file");
    else
        dxfexp_tell(owner, 26003, "Cannot create geometric model");
    return -1;
}

void dxfexp_tell(HWND owner, int text, const char* english)
{
    app_msgbox(owner, text, english);
}

void dxfexp_drop_temp_file()
{
    std::wstring& path = dxfexp_row_detail::kept();
    if (!path.empty())
        DeleteFileW(path.c_str());
    path.clear();
}

const std::wstring& dxfexp_kept_temp_file()
{
    return dxfexp_row_detail::kept();
}

int dxfexp_send_temp_file(HWND owner, const std::wstring& path)
{
    dxfexp_drop_temp_file();
    char ansi[MAX_PATH * 2] = {};
    const bool named = WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, ansi, sizeof ansi, nullptr, nullptr) > 0;
    const int accepted = named ? acad_insert_dxf(owner, ansi) : -1;
    if (accepted == 0)
        dxfexp_row_detail::kept() = path;
    else
        DeleteFileW(path.c_str());
    return accepted;
}
