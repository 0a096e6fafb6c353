// The product part of a method call block made from an order row.
#include "app_provisional.h"
#include "mlib_host.h"
#include "ord_types.h"
#include "psel_commit.h"
#include "psel_rowtypes.h"

int mlib_product_method_data(ombr_methoddatatype* block, const ord_rowtype* row)
{
    psel_configbuf config, sub;
    if (psel_row_product(row, config.get()) != 0)
        return -1;
    mlib_method_data_from_config(block, config.get(), sub.get());
    return 0;
}
