// The way back from an order row into the configuration panel: the row's
// product with its code parts and design data, and its linked plenum,
// control or system as the sub-product.
#include "psel_commit.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "app_mainwnd.h"
#include "config/qpcexe_codes.h"
#include "config/qpcexe_setup.h"
#include "methodpage.h"
#include "ord_document.h"
#include "psel_catalog.h"
#include "psel_panel.h"
#include "psel_product.h"
#include "psel_rowdata.h"
#include "psel_rowtypes.h"
#include "selection/qpcexe_fill.h"

int psel_row_product(const ord_rowtype* row, qpcexetype* config)
{
    // An empty code or a failed read leaves the configuration reset, so no half-read product stays
    // in it.
    if (!row->code[0][0] || qpcexe_read_product(nullptr, config, row->code[0], psel_catalog_language()) != 0) {
        qpcexe_reset(config);
        return -1;
    }
    // The product must be read first, because the row's code parts are choices made within its
    // parameters. The fill then runs without a dialog window.
    qpcexe_preselected(config, row->code[0], row->code[1], row->code[2], row->code[3], "");
    qpcexe_fill_dlg(nullptr, -1, 0, 0, config, 0);
    return 0;
}

void psel_row_set_codes(ord_rowtype* row, const qpcexetype* config)
{
    std::snprintf(row->code[0], sizeof row->code[0], "%s", config->basecode);
    std::snprintf(row->code[1], sizeof row->code[1], "%s", config->ext1);
    std::snprintf(row->code[2], sizeof row->code[2], "%s", config->ext2);
    std::snprintf(row->code[3], sizeof row->code[3], "%s", config->ext3);
}

// Finds the codes a product gets without any choices from a row. The configuration is a temporary
// one, freed on every return, and the row is written only after the read succeeded.
int psel_product_row_codes(const char* code, ord_rowtype* row)
{
    psel_configbuf config;
    // A read that reports success but leaves the product id empty counts as a failure too.
    if (qpcexe_read_product(nullptr, config.get(), code, psel_catalog_language()) != 0 ||
        !config->product.productid[0])
        return -1;
    qpcexe_check_active_params(nullptr, config.get(), 0);
    qpcexe_fill_dlg(nullptr, -1, 0, 0, config.get(), 0);
    psel_row_set_codes(row, config.get());
    return 0;
}

int psel_code_product_id(const char* code, char* out, int size)
{
    // Tested before anything is written, since a buffer of size 0 has no room even for the
    // terminator. From here on a failure leaves an empty string in the buffer.
    if (size <= 0)
        return -1;
    out[0] = '\0';
    psel_configbuf config;
    if (!code || !code[0] || qpcexe_read_product(nullptr, config.get(), code, psel_catalog_language()) != 0 ||
        !config->product.productid[0])
        return -1;
    std::snprintf(out, static_cast<size_t>(size), "%s", config->product.productid);
    return 0;
}

void psel_row_to_product_codes(qpcexetype* config, const ord_rowtype* row)
{
    std::snprintf(config->basecode, sizeof config->basecode, "%s", row->code[0]);
    std::snprintf(config->ext1, sizeof config->ext1, "%s", row->code[1]);
    // At most eight characters of the plant are taken.
    std::snprintf(config->product.att1599, sizeof config->product.att1599, "%.8s", row->plant);
    config->product.att1127 = 0;
    config->product.nreferences = 1;
}

// Finds the first link whose product id begins the code and ends there at a part boundary. A link
// "AB12" matches "AB12" and "AB12-600" but not "AB123", where a digit follows. The entry may be
// null when only the match matters.
int psel_sub_entry(const qpcexetype* config, const char* code, qpcplinktype* entry)
{
    const gwarray& links = config->product.links;
    for (int32_t i = 0; i < links.count; ++i) {
        const qpcplinktype& link = static_cast<const qpcplinktype*>(links.items)[i];
        const size_t n = std::strlen(link.productid);
        // An empty id would match every code, as comparing zero characters gives equality, so it
        // is skipped. Reading code[n] stays inside the code, because its first n characters have
        // just been found equal.
        if (n == 0 || std::strncmp(code, link.productid, n) != 0 ||
            std::isalnum(static_cast<unsigned char>(code[n])))
            continue;
        if (entry)
            *entry = link;
        return 0;
    }
    return -1;
}

int16_t psel_sub_count(const qpcexetype* config, const char* code)
{
    qpcplinktype entry;
    // A code without a link gives 0, which a caller can't tell from a link that holds 0.
    return psel_sub_entry(config, code, &entry) == 0 ? entry.c : 0;
}

// Returns the id of the first linked row whose product is a plenum, control or system, and leaves
// that product in sub. Each candidate is loaded into the same sub, so after a result of 0 it may
// hold a rejected product, and the caller has to reset it.
int32_t psel_row_sub_product(const ord_rowtype* row, qpcexetype* sub)
{
    ord_documenttype* doc = ord_document();
    int32_t candidates[ORD_MAX_SUBPRODUCTS + 1];
    int n = 0;
    for (int i = 0; i < row->nsub && i < ORD_MAX_SUBPRODUCTS; ++i)
        candidates[n++] = row->sub[i];
    // The parent comes last, so a row's own sub-products win over it. The array has one slot more
    // than ORD_MAX_SUBPRODUCTS to hold it.
    candidates[n++] = row->parent;
    for (int i = 0; i < n; ++i) {
        psel_rowbuf linked;
        // Ids of 0 or below mean no row and are passed over without a lookup.
        if (candidates[i] <= 0 || ord_get_row(doc, candidates[i], linked.get()) != 0)
            continue;
        if (psel_row_product(linked.get(), sub) != 0)
            continue;
        const int16_t type = sub->product.producttype;
        if (type == QPC_TYPE_PLENUM || type == QPC_TYPE_CONTROL || type == QPC_TYPE_SYSTEM)
            return candidates[i];
    }
    return 0;
}

// Loads the sub-product straight into the panel's state, together with its row id and position.
// Without one, all of these are cleared, so nothing of an earlier sub-product remains.
int psel_sub_links_valid(const ord_rowtype* row)
{
    psel_configstatetype& s = psel_config_state();
    if (const int32_t id = psel_row_sub_product(row, &s.sub)) {
        s.subrowid = id;
        ord_find_row(ord_document(), id, &s.subpos, &s.subrow);
        return 1;
    }
    qpcexe_reset(&s.sub);
    s.subcomplete = 0;
    s.subrowid = 0;
    s.subpos = s.subrow = -1;
    return 0;
}

int psel_config_from_row(const ord_rowtype* row, int32_t posIndex, int32_t rowIndex)
{
    psel_configstatetype& s = psel_config_state();
    // Both configurations are reset before the code is tested, so a row that can't be loaded still
    // clears what the panel held.
    qpcexe_reset(&s.config);
    qpcexe_reset(&s.sub);
    s.subcomplete = 0;
    psel_edit_clear();
    if (!row->code[0][0] || psel_config_load(row->code[0]) != 0)
        return -1;
    qpcexe_preselected(&s.config, row->code[0], row->code[1], row->code[2], row->code[3], "");
    // The row's own values, not the ones remembered from the panel.
    s.fresh = false;
    std::snprintf(s.colour, sizeof s.colour, "%s", row->colour);
    // The pictures of the method shown last belong to the product before.
    methodpage().release();
    // The block is zeroed first, so fields the row's text doesn't supply don't keep the values of
    // the product before.
    std::memset(&s.block, 0, sizeof s.block);
    psel_method_data_from_row(row, &s.block, posIndex, rowIndex);
    std::snprintf(s.editproduct, sizeof s.editproduct, "%s", s.config.product.productid);
    s.editpos = posIndex;
    s.editrow = rowIndex;
    s.editrowid = row->id;
    // This has to follow the reading of the block, which would otherwise wipe or overwrite the
    // sub-product code written into it here.
    if (psel_sub_links_valid(row)) {
        std::snprintf(s.block.subproductcode, sizeof s.block.subproductcode, "%s", s.sub.basecode);
        psel_sub_update();
        psel_view_refresh(0);
    }
    psel_panel_fill(app_mainwnd());
    return 0;
}
