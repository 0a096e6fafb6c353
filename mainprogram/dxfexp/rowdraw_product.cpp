// Reading the product drawing record from the product drawing database.
#include "rowdraw_product.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app_settings.h"
#include "app_util.h"
#include "database/cvelda.h"
#include "database/velda_access.h"
#include "parameters/qpcp_params.h"
#include "product/qpcb_code.h"
#include "product/qpcp_record.h"

namespace rowdraw_product_detail {

// Keeps one database and the last product record read from it in a static store that the public
// functions share. rowdraw_load_product turns a code into a product id, opens the database on
// demand and replaces the cached record only after a successful read. rowdraw_read_drawing_params
// works on that cached product, so a load has to come first. Opening or closing the database drops
// the cached record.
constexpr short kAttBaseModel = 2537;
constexpr short kAttPrefix = 2539;
constexpr short kAttEntries = 2606;
constexpr int kTextBytes = 41;

struct Store {
    CVelda db;
    rowdraw_product product;
};

Store& store()
{
    static Store s;
    return s;
}

// Gives an empty text when the attribute cannot be read, otherwise at most 40 characters.
std::string textOf(CVelda& db, short att)
{
    char text[kTextBytes] = {};
    if (!db.getSz(att, text, kTextBytes))
        return std::string();
    return std::string(text, strnlen(text, kTextBytes - 1));
}

bool readRecord(CVelda& db, const char* productId, rowdraw_product* out)
{
    if (!db.fetchEqualRec("C", productId))
        return false;
    out->productId = productId;
    out->baseModel = textOf(db, kAttBaseModel);
    out->prefix = textOf(db, kAttPrefix);
    out->entries.clear();
    rowdraw_stored_entry stored[kRowdrawMaxEntries] = {};
    int count = 0;
    if (db.getBinaryArray(kAttEntries, stored, static_cast<int>(sizeof(rowdraw_stored_entry)), kRowdrawMaxEntries, count)) {
        // The loop is held to the array's 10 slots whatever count says. A model name that fills
        // its 40 bytes has no terminator, hence the bounded length.
        for (int k = 0; k < count && k < kRowdrawMaxEntries; ++k)
            out->entries.push_back({stored[k].position, std::string(stored[k].model, strnlen(stored[k].model, 40))});
    }
    std::stable_sort(out->entries.begin(), out->entries.end(), [](const rowdraw_entry& a, const rowdraw_entry& b) {
        return a.position / 10 != b.position / 10 ? a.position / 10 < b.position / 10 : a.position % 10 < b.position % 10;
    });
    return true;
}

} // namespace rowdraw_product_detail

int rowdraw_open_database(const char* folder)
{
    // Closing comes first, so the earlier cached product is gone even when the open fails.
    rowdraw_close_database();
    std::string base = folder ? folder : app_settings().datafolder;
    if (base.empty())
        return -1;
    if (base.back() != '\\' && base.back() != '/')
        base += '\\';
    const std::string dictionary = base + "TAVQDD.DDQ", data = base + "TAVQDD.QDD";
    if (GetFileAttributesA(data.c_str()) == INVALID_FILE_ATTRIBUTES)
        return -1;
    return rowdraw_product_detail::store().db.openDatabase(dictionary.c_str(), data.c_str(), false) ? 0 : -1;
}

void rowdraw_close_database()
{
    rowdraw_product_detail::Store& s = rowdraw_product_detail::store();
    if (s.db.isInitialized())
        s.db.closeDatabase();
    // Runs even when no database was open. A product kept from another folder would pass the id
    // test in rowdraw_load_product and not be read again.
    s.product = rowdraw_product();
}

int rowdraw_database_open()
{
    return rowdraw_product_detail::store().db.isInitialized() ? 1 : 0;
}

// The reference points into the static store, so a later load or close changes what the caller
// sees through it.
const rowdraw_product& rowdraw_current_product()
{
    return rowdraw_product_detail::store().product;
}

int rowdraw_load_product(const char* productCode)
{
    char productId[QPC_CODE_SIZE] = {};
    if (qpcb_fullcode_to_productId(productCode, productId) != 0)
        return -1;
    rowdraw_product_detail::Store& s = rowdraw_product_detail::store();
    // The comparison is by product id, so different full codes that yield the same id share one
    // cached record.
    if (s.product.productId == productId)
        return 0;
    if (!s.db.isInitialized() && rowdraw_open_database(nullptr) != 0) {
        app_msgbox_kind(nullptr, 1945, "Qdd database not initialized!", MB_OK | MB_ICONWARNING);
        return -1;
    }
    // The quick read is ended only if its begin succeeded, whether or not the record was found.
    const bool held = qbbeginquickread(s.db.hQb()) == 0;
    // Read into a local first, so a product without a record leaves the cached one in place.
    rowdraw_product read;
    const bool found = rowdraw_product_detail::readRecord(s.db, productId, &read);
    if (held)
        qbendquick(s.db.hQb());
    if (!found)
        return -1;
    s.product = std::move(read);
    return 0;
}

int rowdraw_read_drawing_params(qpcptype* out, short language)
{
    rowdraw_product_detail::Store& s = rowdraw_product_detail::store();
    if (!s.db.isInitialized() || s.product.productId.empty())
        return -1;
    const bool held = qbbeginquickread(s.db.hQb()) == 0;
    int read = -1;
    // The record is fetched again because the parameters are read from the database's current
    // record, which other reads may have changed since the load.
    if (s.db.fetchEqualRec("C", s.product.productId.c_str())) {
        std::snprintf(out->productid, sizeof out->productid, "%s", s.product.productId.c_str());
        read = qpcp_read_params(s.db.hQb(), s.db.curRecPtr(), s.product.productId.c_str(), language, out->props,
                                &out->params);
        // A negative result is returned as it is, but out then holds a count of 0.
        out->nparams = static_cast<int16_t>(read > 0 ? read : 0);
    }
    if (held)
        qbendquick(s.db.hQb());
    return read;
}
