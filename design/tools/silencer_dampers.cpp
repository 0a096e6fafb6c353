// The damper products of the catalogue offered to a custom silencer: every
// product record the catalogue marks with kind 5, by its object id alone, so
// a product whose full data cannot be read or whose id is long is still
// offered as the catalogue names it.
#include <windows.h>

#include <memory>

#include "database/duv_database.h"
#include "database/velda.h"
#include "database/velda_access.h"
#include "database/velda_records.h"
#include "dialogs/quickselect/qsel320_dialog.h"
#include "tools/silencer_dialogs.h"

namespace silencer_dampers_detail {

struct RecordRelease {
    void operator()(qb_record* rec) const { qbreleaserec(rec); }
};
using RecordPtr = std::unique_ptr<qb_record, RecordRelease>;

// One catalogue read session, ended however the walk leaves.
class CatalogueRead {
public:
    CatalogueRead() : db_(duv_beginread()) {}
    ~CatalogueRead()
    {
        if (db_ >= 0)
            duv_endread();
    }
    CatalogueRead(const CatalogueRead&) = delete;
    CatalogueRead& operator=(const CatalogueRead&) = delete;
    qb_file_handle handle() const { return db_; }

private:
    qb_file_handle db_;
};

} // namespace silencer_dampers_detail

int silencer_damper_ids(gwszarray* ids)
{
    if (ids == nullptr)
        return -1;
    const silencer_dampers_detail::CatalogueRead read;
    const qb_file_handle db = read.handle();
    if (db < 0)
        return -1;
    using silencer_dampers_detail::RecordPtr;
    for (RecordPtr rec(qbfirstmember(db, "C")); rec; rec.reset(qbnextmember(db, rec.get()))) {
        if (!qsel_attr1128_is5(db, rec.get()))
            continue;
        char objectId[256] = "";
        char text[256] = "";
        if (qbgetID(db, rec.get(), nullptr, objectId) != 0 || qbobjIDtosz(db, objectId, text) != 0)
            continue;
        wchar_t id[256];
        if (MultiByteToWideChar(CP_ACP, 0, text, -1, id, 256) > 0)
            gwwszarray_append(ids, id);
    }
    return 0;
}
