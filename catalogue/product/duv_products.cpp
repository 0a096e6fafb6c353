// The product list of the catalogue.
#include "product/duv_products.h"

#include "database/duv_records.h"
#include "product/qpcp_record.h"

// Builds a list of whole product records, each of which owns arrays of its own. The list is
// initialised first, filled by walking the class "C" records inside one read bracket, and released
// last. The release frees what each record owns before the list's storage, since afterwards the
// records could no longer be reached.
void duv_productarray_init(gwarray* products)
{
    gwarray_init(products, sizeof(qpcptype));
}

void duv_productarray_release(gwarray* products)
{
    if (!products)
        return;
    auto* items = static_cast<qpcptype*>(products->items);
    for (int32_t i = 0; i < products->count; ++i)
        qpcp_release(&items[i]);
    gwarray_release(products);
}

int duv_products_read(gwarray* products, short language)
{
    if (!products)
        return -1;
    duv::ReadBracket read;
    if (!read.ok())
        return -1;
    const qb_file_handle db = read.handle();
    for (duv::Record rec(qbfirstmember(db, "C")); rec; rec.reset(qbnextmember(db, rec.get()))) {
        qpcptype product;
        qpcp_init(&product);
        if (qpcp_read(duv::keyOf(db, rec.get()).c_str(), &product, language) != 0) {
            qpcp_release(&product);
            continue;
        }
        // Once appended, the element in the list owns the product's inner arrays, so the local
        // record is released only on failure.
        if (gwarray_append(products, &product) != 0) {
            qpcp_release(&product);
            return -2;
        }
    }
    return duv::walkEndedCleanly(db) ? 0 : -1;
}
