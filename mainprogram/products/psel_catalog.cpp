/*
 * Keeps the one product catalogue of the program, a record of tables read from the database.
 * psel_catalog_open makes the tables and reads those that need no language;
 * psel_catalog_set_language must follow to fill colours, groups and products, and
 * psel_catalog_set_sales_org then loads one organization's own products. The find and name
 * functions search the tables in memory without touching the database. Two flags tell how far
 * opening came, so psel_catalog_close undoes just that much.
 */
#include "psel_catalog.h"

#include <windows.h>

#include <cstring>
#include <cwchar>

#include "app_settings.h"
#include "app_util.h"
#include "baskets/duv_baskets.h"
#include "database/duv_database.h"
#include "groups/qpcg_group.h"
#include "groups/qpcga_read.h"
#include "memo/qa_findfile.h"
#include "product/duv_products.h"
#include "product/qpcb_code.h"
#include "product/qpcp_classify.h"
#include "product/qpcp_record.h"
#include "schedules/duv_delivery.h"
#include "schedules/duv_transport.h"
#include "spareparts/duv_spareparts.h"
#include "tables/duv_colors.h"
#include "tables/duv_listrelease.h"
#include "tables/duv_plants.h"
#include "tables/duv_salesorg.h"
#include "tables/duv_ztas.h"
#include "trading/duv_trading.h"

namespace psel_catalog_detail {

bool g_open = false;    // the tables are made
bool g_dbopen = false;  // the database is open

// Must match release_tables entry by entry: a table added here needs its release there.
void make_tables(psel_catalogtype& c)
{
    qpcga_init(&c.groups);
    qpcga_init(&c.tolvixgroups);
    duv_colors_init(&c.colors);
    duv_product_baskets_init(&c.baskets);
    duv_sales_org_init(&c.salesorgs);
    duv_plants_init(&c.plants);
    duv_spareparts_init(&c.spareparts);
    duv_delivery_schedules_init(&c.deliveryschedules);
    duv_transport_schedules_init(&c.transportschedules);
    duv_ztasarray_init(&c.ztas);
    duv_productarray_init(&c.products);
    duv_local_trading_init(&c.localtrading);
    duv_local_trading_init(&c.localtrading2);
    duv_local_trading_init(&c.tolvixproducts);
}

// Has to run before clear_record, which overwrites the table records with zeros and would lose
// what they own.
void release_tables(psel_catalogtype& c)
{
    qpcga_release(&c.groups);
    qpcga_release(&c.tolvixgroups);
    duv_colors_release(&c.colors);
    duv_product_baskets_release(&c.baskets);
    duv_sales_org_release(&c.salesorgs);
    duv_plants_release(&c.plants);
    duv_spareparts_release(&c.spareparts);
    duv_delivery_schedules_release(&c.deliveryschedules);
    duv_transport_schedules_release(&c.transportschedules);
    duv_ztasarray_release(&c.ztas);
    duv_productarray_release(&c.products);
    duv_local_trading_release(&c.localtrading);
    duv_local_trading_release(&c.localtrading2);
    duv_local_trading_release(&c.tolvixproducts);
}

void clear_record(psel_catalogtype& c)
{
    std::memset(&c, 0, sizeof c);
    // The two defaults belong together: psel_catalog_name_attribute gives 2552 for language 1512.
    c.language = 1512;
    c.nameattribute = 2552;
}

const qpcptype* product_at(const psel_catalogtype& c, int32_t i)
{
    return static_cast<const qpcptype*>(c.products.items) + i;
}

} // namespace psel_catalog_detail

psel_catalogtype& psel_catalog()
{
    // Built at the first call, so the record has its defaults even before the catalogue is opened.
    static psel_catalogtype catalog = [] {
        psel_catalogtype c;
        psel_catalog_detail::clear_record(c);
        return c;
    }();
    return catalog;
}

// The offset depends on the language range: 1512 gives 2552, 1518 gives 2556 and 1522 gives 2559.
// The results overlap (1516 also gives 2556), so a language cannot be worked out from its
// attribute.
int16_t psel_catalog_name_attribute(int16_t language)
{
    if (language <= 1517)
        return static_cast<int16_t>(language + 1040);
    if (language <= 1521)
        return static_cast<int16_t>(language + 1038);
    return static_cast<int16_t>(language + 1037);
}

int psel_catalog_open()
{
    namespace d = psel_catalog_detail;
    psel_catalogtype& c = psel_catalog();
    // Opening again starts afresh: the old tables are released before clear_record wipes their
    // records.
    if (d::g_open)
        psel_catalog_close();
    d::clear_record(c);
    d::make_tables(c);
    // Set before the files are looked for, so after a failed open psel_catalog_close still
    // releases the tables.
    d::g_open = true;
    char ddq[MAX_PATH] = "", duv[MAX_PATH] = "";
    if (!qa_findfile(ddq, "TAVQPC.DDQ", 0) || !qa_findfile(duv, "TAVQPC.DUV", 0))
        return -1;
    if (duv_open_database(ddq, duv) < 0)
        return -1;
    d::g_dbopen = true;
    // On failure the database stays open with g_dbopen set, and psel_catalog_close closes it.
    if (duv_beginread() < 0)
        return -1;
    duv_sales_org_read(&c.salesorgs);
    duv_plants_read(&c.plants);
    duv_product_baskets_read(&c.baskets);
    duv_delivery_schedules_read(&c.deliveryschedules);
    duv_transport_schedules_read(&c.transportschedules);
    duv_endread();
    return 0;
}

// Each step depends on its own flag, so this also works after an open that stopped halfway, and a
// second call merely clears the record again. Language and sales organization return to their
// defaults too.
void psel_catalog_close()
{
    namespace d = psel_catalog_detail;
    psel_catalogtype& c = psel_catalog();
    if (d::g_dbopen)
        duv_close();
    d::g_dbopen = false;
    if (d::g_open)
        d::release_tables(c);
    d::g_open = false;
    d::clear_record(c);
}

void psel_catalog_set_language(uint16_t language)
{
    psel_catalogtype& c = psel_catalog();
    c.language = static_cast<int16_t>(language);
    c.nameattribute = psel_catalog_name_attribute(c.language);
    // The language and its name attribute are kept even without a database; only the reading is
    // left out.
    if (!psel_catalog_detail::g_dbopen || duv_beginread() < 0)
        return;
    duv_colors_read(&c.colors, c.language);
    // The groups are read inside the read section begun above, since the two group functions begin
    // none themselves.
    psel_catalog_read_groups();
    psel_catalog_read_tolvix_groups();
    // Replaces the whole product array, so pointers from psel_catalog_find_product must not be
    // kept across a language change.
    duv_productarray_release(&c.products);
    duv_productarray_init(&c.products);
    duv_products_read(&c.products, c.language);
    duv_endread();
}

short psel_catalog_language()
{
    return psel_catalog().language;
}

void psel_catalog_read_groups()
{
    psel_catalogtype& c = psel_catalog();
    if (!psel_catalog_detail::g_dbopen)
        return;
    // Emptied first, so that a repeated read does not add to the groups of the previous one.
    qpcga_reset(&c.groups);
    qpcga_read(&c.groups, c.language, 1, app_settings().productprofile, 'D');
}

void psel_catalog_read_tolvix_groups()
{
    psel_catalogtype& c = psel_catalog();
    if (!psel_catalog_detail::g_dbopen)
        return;
    qpcga_reset(&c.tolvixgroups);
    qpcga_tolvix_read(&c.tolvixgroups, c.language, 1);
}

int psel_catalog_set_sales_org(const char* code)
{
    psel_catalogtype& c = psel_catalog();
    if (!psel_catalog_detail::g_dbopen)
        return -1;
    if (!code || code[0] == '\0') {
        gwarray_reset(&c.tolvixproducts);
        return -1;
    }
    // The language is part of the comparison because the products are read in it: after a language
    // change the same code is read again.
    if (_stricmp(c.salesorg, code) == 0 && c.salesorglanguage == c.language)
        return 0;
    gwarray_reset(&c.tolvixproducts);
    // Cleared before the lookup, so an unknown organization is not remembered as the loaded one.
    c.salesorg[0] = '\0';
    duv_salesorgtype org = {};
    if (duv_sales_org_find(&c.salesorgs, code, &org) < 0) {
        app_msgbox(nullptr, 1947, "Sales organization not found in duv!");
        return -1;
    }
    app_copy_text(c.salesorg, PSEL_SALESORG_SIZE, code);
    c.salesorglanguage = c.language;
    duv_tolvix_read(code, org.att1591, c.language, &c.tolvixproducts);
    return 0;
}

// With a null out this only tells whether the organization exists.
int psel_sales_org_date(const char* code, gwdate* out)
{
    duv_salesorgtype org = {};
    if (!code || duv_sales_org_find(&psel_catalog().salesorgs, code, &org) < 0)
        return -1;
    if (out)
        *out = org.att1250;
    return 0;
}

// Reduces the full code to its product id and searches the array in order, ignoring case. The
// result points into the catalogue's array and holds until the products are read again or the
// catalogue is closed.
const qpcptype* psel_catalog_find_product(const char* fullcode)
{
    const psel_catalogtype& c = psel_catalog();
    char id[QPC_PRODUCTID_SIZE + 80] = "";
    if (!fullcode || qpcb_fullcode_to_productId(fullcode, id) < 0)
        return nullptr;
    for (int32_t i = 0; i < c.products.count; ++i) {
        const qpcptype* p = psel_catalog_detail::product_at(c, i);
        if (_stricmp(p->productid, id) == 0)
            return p;
    }
    return nullptr;
}

int psel_catalog_product_name(const char* fullcode, wchar_t* out, int size)
{
    const qpcptype* p = psel_catalog_find_product(fullcode);
    if (!p)
        return -1;
    // The name in the catalogue's language wins; the general short name serves when that is empty.
    const wchar_t* name = p->shortname_lng[0] ? p->shortname_lng : p->shortname;
    if (size > 0) {
        // wcsncpy writes no terminator when it cuts, so the last place is set by hand: a size of
        // 10 gives at most 9 characters.
        wcsncpy(out, name, static_cast<size_t>(size) - 1);
        out[size - 1] = L'\0';
    }
    return 0;
}

// Compares both names of each product without regard to case, and the first match in array order
// wins. out receives the product id and must have room for it; it is unchanged when the result is
// -1.
int psel_catalog_find_by_name(const wchar_t* name, char* out)
{
    const psel_catalogtype& c = psel_catalog();
    if (!name || name[0] == L'\0')
        return -1;
    for (int32_t i = 0; i < c.products.count; ++i) {
        const qpcptype* p = psel_catalog_detail::product_at(c, i);
        if (_wcsicmp(p->shortname, name) == 0 || _wcsicmp(p->shortname_lng, name) == 0) {
            std::strcpy(out, p->productid);
            return 0;
        }
    }
    return -1;
}

int psel_catalog_sap_name(const char* fullcode, const char* salesorg, char* out)
{
    const qpcptype* p = psel_catalog_find_product(fullcode);
    if (!p)
        return -1;
    // The second bound keeps the loop inside the fixed references array whatever count the record
    // carries.
    for (int i = 0; i < p->nreferences && i < QPC_MAX_REFERENCES; ++i) {
        const qpcprefpairtype& r = p->references[i];
        // An empty value counts as no reference, so the default name below is used for it.
        if (r.value[0] && salesorg && _stricmp(r.key, salesorg) == 0) {
            std::strcpy(out, r.value);
            return 0;
        }
    }
    char name[QPC_SAP_REFERENCE_SIZE + 1] = "";
    // Without a reference for this organization the name is derived from the code, the
    // organization and the product type. The product must still be in the catalogue, as its type
    // comes from there.
    qpcp_default_sap_reference_name(fullcode, salesorg ? salesorg : "", p->producttype, name);
    std::strcpy(out, name);
    return 0;
}
