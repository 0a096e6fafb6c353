// Reading and finding virtual products.
#include "tables/duv_virtual.h"

#include "codes/qpcp_codetexts.h"
#include "common/duv_text.h"
#include "database/duv_walk.h"

namespace {

// Turns the records of class "W" into entries that hold a key and its code split into four texts,
// and finds an entry by key. The split happens once, on reading, so a search compares keys only.
constexpr short kCode = 1597;
constexpr size_t kMaxCode = 299;

} // namespace

void duv_virtual_products_init(gwarray* list)
{
    duv::initList<duv_virtualproducttype>(list);
}

int duv_virtual_products_read(gwarray* list)
{
    return duv::readClass<duv_virtualproducttype>(list, "W", [](qb_file_handle db, const qb_record* rec,
                                                                 duv_virtualproducttype& v) {
        std::string code;
        // Returning false leaves the record out of the list.
        if (!duv::readText(db, rec, kCode, &code))
            return false;
        duv::copyBounded(v.key, DUV_VIRTUAL_KEY_SIZE, duv::keyOf(db, rec));
        // The text is cut before it is split, so characters past the 299th reach none of the four
        // texts.
        qpcp_parse_1to4(code.substr(0, kMaxCode).c_str(), v.basecode, v.ext1, v.ext2, v.accessory);
        return true;
    });
}

int duv_virtual_product_find(const gwarray* list, const char* key, duv_virtualproducttype* out)
{
    const std::string wanted = key ? key : "";
    return duv::findItem<duv_virtualproducttype>(list, out, [&](const duv_virtualproducttype& v) {
        return duv::equalNoCase(v.key, wanted);
    });
}
