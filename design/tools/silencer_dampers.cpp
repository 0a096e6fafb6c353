// The damper products of the catalogue offered to a custom silencer.
#include "product/duv_products.h"
#include "product/qpcp_record.h"
#include "tools/silencer_dialogs.h"

int silencer_damper_ids(gwszarray* ids)
{
    if (ids == nullptr)
        return -1;
    gwarray products;
    duv_productarray_init(&products);
    const int rc = duv_products_read(&products, DUV_LANGUAGE_ENGLISH);
    for (int32_t i = 0; i < products.count; ++i) {
        const qpcptype* p = static_cast<const qpcptype*>(products.items) + i;
        if (p->producttype != QPC_TYPE_DAMPER)
            continue;
        wchar_t id[QPC_PRODUCTID_SIZE];
        MultiByteToWideChar(CP_ACP, 0, p->productid, -1, id, QPC_PRODUCTID_SIZE);
        gwwszarray_append(ids, id);
    }
    duv_productarray_release(&products);
    return rc == 0 ? 0 : -1;
}
