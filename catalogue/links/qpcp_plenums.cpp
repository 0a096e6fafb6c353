// Linked products that are plenums, controls or systems.
#include "links/qpcp_plenums.h"

#include "database/duv_records.h"

namespace {

bool isPlenumOrControl(int type)
{
    return type == QPC_TYPE_PLENUM || type == QPC_TYPE_CONTROL || type == QPC_TYPE_SYSTEM;
}

// A product record for the life of the object.
struct LinkedProduct {
    LinkedProduct() { qpcp_init(&p); }
    ~LinkedProduct() { qpcp_release(&p); }
    LinkedProduct(const LinkedProduct&) = delete;
    LinkedProduct& operator=(const LinkedProduct&) = delete;

    qpcptype p;
};

} // namespace

int qpcp_get_possible_plenums_and_controls(HWND, const qpcptype* p, gwszarray* ids, short* type)
{
    if (!p || !ids)
        return -1;
    gwszarray_reset(ids);
    // One read around all products keeps the file open between them.
    const duv::ReadBracket read;
    if (!read.ok())
        return -1;
    const auto* links = static_cast<const qpcplinktype*>(p->links.items);
    for (int32_t k = 0; k < p->links.count; ++k) {
        LinkedProduct linked;
        if (qpcp_read(links[k].productid, &linked.p, DUV_LANGUAGE_ENGLISH) != 0)
            continue;
        if (type)
            *type = linked.p.producttype;
        if (isPlenumOrControl(linked.p.producttype) && gwszarray_append(ids, links[k].productid) != 0)
            return -2;
    }
    return ids->count;
}
