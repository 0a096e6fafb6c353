#include "ord_file_check.h"

#include "database/velda.h"
#include "database/velda_access.h"
#include "ord_file.h"

namespace ord_file_check_detail {

// No record of the file holds this attribute.
constexpr qb_attribute_id kAbsentAttribute = 32767;

} // namespace ord_file_check_detail

int ord_record_sound(qb_file_handle db, const qb_record* rec)
{
    // Removing an attribute the record does not hold walks all its items
    // with the database's own decoding, which answers -1 for an item that
    // runs past the record's end. The copy keeps the record as read.
    qb_record* copy = qbcopyrec(rec);
    if (!copy)
        return 0;
    const short rc = qbremoveatt(db, &copy, ord_file_check_detail::kAbsentAttribute);
    qbreleaserec(copy);
    return rc == 0 ? 1 : 0;
}

int ord_file_sound(qb_file_handle db)
{
    if (qbcheckindex(db, nullptr, 0) != 0)
        return ORD_FILE_DAMAGED;
    for (qb_record* rec = qbfirstrec(db); rec;) {
        const bool sound = ord_record_sound(db, rec) != 0;
        qb_record* next = sound ? qbnextrec(db, rec) : nullptr;
        qbreleaserec(rec);
        if (!sound)
            return ORD_FILE_DAMAGED;
        rec = next;
    }
    // Every file this program writes has its header record: one without it
    // has lost records.
    return qbexistrec(db, "AI", "00000000") == 1 ? 0 : ORD_FILE_DAMAGED;
}

int32_t ord_file_version(qb_file_handle db)
{
    qb_record* rec = qbfindrec(db, "AI", "00000000", 0);
    if (!rec)
        return 0;
    const int32_t version = ord_att_get_i32(db, rec, 1206, 0);
    qbreleaserec(rec);
    return version;
}
