// Releasing the catalogue's lists. Every list of fixed-size records the
// library fills (tables, trading, baskets, schedules, spare parts, linked
// products) is released by one and the same operation under its own name:
// the array's block is freed and the array record cleared, so it must be
// initialised again before reuse.
#pragma once

#include "gwarray.h"
#include "tavduv_api.h"

TAVDUV_CAPI void duv_colors_release(gwarray* list);
TAVDUV_CAPI void duv_footers_release(gwarray* list);
TAVDUV_CAPI void duv_plants_release(gwarray* list);
TAVDUV_CAPI void duv_sales_org_release(gwarray* list);
TAVDUV_CAPI void duv_virtual_products_release(gwarray* list);
TAVDUV_CAPI void duv_ztasarray_release(gwarray* list);
TAVDUV_CAPI void duv_local_trading_release(gwarray* list);
TAVDUV_CAPI void duv_product_baskets_release(gwarray* list);
TAVDUV_CAPI void duv_products_in_basket_release(gwarray* list);
TAVDUV_CAPI void duv_delivery_schedules_release(gwarray* list);
TAVDUV_CAPI void duv_transport_schedules_release(gwarray* list);
TAVDUV_CAPI void duv_spareparts_release(gwarray* list);
TAVDUV_CAPI void duv_autosparepart_release(gwarray* list);
TAVDUV_CAPI void duv_subproductsref_release(gwarray* list);
