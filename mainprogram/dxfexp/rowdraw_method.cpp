// The product drawing method's answer when it is called, and the order list's command that calls it.
#include "rowdraw_method.h"

#include <cstdio>
#include <memory>

#include "app_util.h"
#include "mlib_host.h"
#include "mlib_methods.h"
#include "psel_commit.h"
#include "psel_panel.h"
#include "psel_rowdata.h"
#include "psel_rowtypes.h"

// The method is called without a window of its own: the box is task-modal.
int mlib_no_drawing_method(ombr_methoddatatype*)
{
    app_msgbox(nullptr, 1944, "Product drawing method isn't available with current Tav version!");
    return -1;
}

int mlib_drawing_config(HWND owner, ord_rowtype* row)
{
    psel_configbuf config;
    if (!row || psel_row_product(row, config.get()) != 0)
        return -1;
    auto block = std::make_unique<ombr_methoddatatype>();
    block->parent = owner;
    if (mlib_method_data_from_config(block.get(), config.get(), nullptr) != 0)
        return -1;
    psel_method_data_from_row(row, block.get(), -1, -1);
    mlib_methodtype entry{};
    entry.kind = MLIB_KIND_DRAWING;
    std::snprintf(entry.library, sizeof entry.library, "%s", "TAVDRCONFIG");
    const int result = mlib_call_design(&entry, block.get());
    if (result == 0)
        psel_method_data_to_row(block.get(), row);
    return result;
}
