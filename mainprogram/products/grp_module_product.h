// A module record of a call block (beam or panel) takes its row's product:
// colour, parameter list and accessories.
#pragma once

#include <cstdio>

#include "ord_types.h"
#include "psel_commit.h"
#include "psel_panel.h"
#include "psel_rowtypes.h"

template <typename Module>
int grp_module_product_of(Module* module, const ord_rowtype* row)
{
    psel_configbuf config;
    if (psel_row_product(row, config.get()) != 0)
        return -1;
    std::snprintf(module->catcode, sizeof module->catcode, "%s", row->colour);
    const int n = psel_params_to_list(config.get(), module->params, module->accessories, nullptr);
    module->nparams = static_cast<int16_t>(n > 0 ? n : 0);
    return 0;
}
