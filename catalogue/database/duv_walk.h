// Walking the records of one class and reading a whole class into a list of
// fixed-size records. Not exported.
#pragma once

#include <vector>

#include "common/duv_lists.h"
#include "database/duv_records.h"
#include "gwarray.h"

namespace duv {

// Calls fn(record) for every record of the class in key order while fn
// returns true. True when the walk ended without a failure of the engine
// (or was stopped by fn); false when it stopped on a damaged file.
template <typename Fn>
bool forEachMember(qb_file_handle db, const char* classId, Fn&& fn)
{
    for (Record rec(qbfirstmember(db, classId)); rec; rec.reset(qbnextmember(db, rec.get())))
        if (!fn(rec.get()))
            return true;
    return walkEndedCleanly(db);
}

// Empties the list and fills it with one T per record of the class that
// read(db, record, item) takes (returns true for), in key order, inside a
// read of the catalogue. 0; -1 when the list's item size is not that of T,
// no read can begin or the walk met a damaged file (the records read before
// stay); -2 out of memory.
template <typename T, typename Read>
int readClass(gwarray* list, const char* classId, Read&& read)
{
    if (!hasItemSize(list, sizeof(T)))
        return -1;
    gwarray_reset(list);
    ReadBracket bracket;
    if (!bracket.ok())
        return -1;
    const qb_file_handle db = bracket.handle();
    std::vector<T> items;
    const bool clean = forEachMember(db, classId, [&](const qb_record* rec) {
        T item{};
        if (read(db, rec, item))
            items.push_back(item);
        return true;
    });
    if (appendAll(list, items) != 0)
        return -2;
    return clean ? 0 : -1;
}

} // namespace duv
