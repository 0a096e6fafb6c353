// The one release operation of the catalogue's lists, under each list's name.
#include "tables/duv_listrelease.h"

namespace {

// Takes a null list as nothing to do. The array is released without regard to its item type, so
// memory that an item pointed to would not be freed.
void releaseList(gwarray* list)
{
    if (list)
        gwarray_release(list);
}

} // namespace

// Each list type keeps its own exported name, but all of them end in releaseList; a list whose
// items own further memory would need a function of its own here.
void duv_colors_release(gwarray* list) { releaseList(list); }
void duv_footers_release(gwarray* list) { releaseList(list); }
void duv_plants_release(gwarray* list) { releaseList(list); }
void duv_sales_org_release(gwarray* list) { releaseList(list); }
void duv_virtual_products_release(gwarray* list) { releaseList(list); }
void duv_ztasarray_release(gwarray* list) { releaseList(list); }
void duv_local_trading_release(gwarray* list) { releaseList(list); }
void duv_product_baskets_release(gwarray* list) { releaseList(list); }
void duv_products_in_basket_release(gwarray* list) { releaseList(list); }
void duv_delivery_schedules_release(gwarray* list) { releaseList(list); }
void duv_transport_schedules_release(gwarray* list) { releaseList(list); }
void duv_spareparts_release(gwarray* list) { releaseList(list); }
void duv_autosparepart_release(gwarray* list) { releaseList(list); }
void duv_subproductsref_release(gwarray* list) { releaseList(list); }
