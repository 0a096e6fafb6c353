// The MagiCAD family export: the data file, its product groups and the
// begin and end of each family. Members are saved in magi_member.cpp.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "base/cadexp_exports.h"
#include "base/cadexp_log.h"
#include "base/cadexp_techdb.h"
#include "base/cadfamily_bounds.h"
#include "database/velda.h"
#include "database/velda_access.h"
#include "family/magi_family_state.h"
#include "memo/qa_findfile.h"

namespace magi_family_detail {

const char kManufacturer[] = "Arvela";
const char kManufacturerCode[] = "ARV";

// The length counts the terminating zero, so "ARV" would be stored as 4 bytes. The text must not
// be null, and its length plus one must fit in 16 bits.
void insertText(qb_file_handle db, qb_record** record, qb_attribute_id id, const char* text)
{
    qbinsertatt(db, record, id, text, static_cast<uint16_t>(std::strlen(text) + 1));
}

void insertMaker(qb_file_handle db, qb_record** record)
{
    qbinsertatt(db, record, 1503, kManufacturer, sizeof kManufacturer);
    qbinsertatt(db, record, 1555, kManufacturerCode, sizeof kManufacturerCode);
}

// The product-data class of a definition that names none.
std::string derivedClass(const std::string& qtdclass)
{
    // The listed classes stand for themselves and everything else falls back to "MEZ": "QEW" gives
    // "QEW", while "WUN" gives "MEZ".
    static const char* const kTaken[] = {"MEZ", "QEW", "WUJ", "QUN", "QEJ"};
    for (const char* c : kTaken)
        if (qtdclass == c)
            return qtdclass;
    return "MEZ";
}

} // namespace magi_family_detail

int16_t WINAPI tavmagi_create_db(const char* datafile)
{
    if (cadexp_techdb_handle() < 0)
        return 0;
    char dictionary[400] = {};
    if (!qa_findfile(dictionary, "Magiqpd.ddq", 1))
        return 0;
    // The keys must go along with the old family: a name kept from the previous data file would
    // otherwise be refused as a duplicate in the new one.
    magi_family_clear();
    magi_record_keys().clear();
    const qb_file_handle db = qbopendatabase(dictionary, datafile ? datafile : "", 1);
    if (db >= 0) {
        // Opens the quick update that tavmagi_close_db ends with qbendquick.
        qbbeginquickupdate(db);
        qb_record* header = qbcreaterec(db, "000", "FILEHEADER");
        if (header) {
            magi_family_detail::insertMaker(db, &header);
            qbsaverec(db, header);
            qbreleaseatt(header);
        }
    }
    cadexp_log_reset();
    return db;
}

int WINAPI tavmagi_create_group(int16_t handle, const cadfamily_group* source)
{
    if (!source || source->id <= 0)
        return -1;
    // Works on a copy, so the bounding does not touch the caller's structure.
    auto group = std::make_unique<cadfamily_group>(*source);
    cadfamily_bound_group(group.get());
    char id[16];
    // Pads the number with zeros to eight digits: group 42 gets the ID "00000042".
    std::snprintf(id, sizeof id, "%8.8ld", static_cast<long>(group->id));
    qb_record* record = qbcreaterec(handle, "0PG", id);
    if (!record)
        return -1;
    if (group->ownergroup > 0)
        qbinsertatt(handle, &record, 1200, &group->ownergroup, 1);
    for (int i = 0; i < group->ndescs; ++i)
        qbinsertwsz(handle, &record, group->descs[i].attribute, group->descs[i].text, -1);
    // The result is kept first, so the record is released whether or not the save succeeded.
    const short saved = qbsaverec(handle, record);
    qbreleaseatt(record);
    return saved == 0 ? 0 : -1;
}

int WINAPI tavmagi_begin_family(int16_t handle, const cadfamily_def* source)
{
    if (cadexp_techdb_handle() < 0 || !source)
        return -1;
    cadfamily_def def = *source;
    cadfamily_bound_def(&def);
    // Tested after the bounding but before the clear: a call refused here leaves the family of an
    // earlier begin as it was.
    if (!def.name[0])
        return -1;
    // Also releases the record of a family that was begun but not ended.
    magi_family_clear();
    magi_family_state& f = magi_family();
    f.name = def.name;
    f.qtdclass = def.qtdclass;
    f.qpdclass = def.qpdclass[0] ? std::string(def.qpdclass) : magi_family_detail::derivedClass(f.qtdclass);
    f.sizingmode = def.sizingmode;
    // Only sizing mode 3 keeps the ranges: width starts at ranges[0] and height at ranges[3], and
    // tavmagi_end_family writes the six values as one 1610 item.
    if (f.sizingmode == 3) {
        std::memcpy(f.ranges, def.width, sizeof def.width);
        std::memcpy(f.ranges + 3, def.height, sizeof def.height);
    }
    if (def.nshape > 0) {
        std::memcpy(f.shape, def.shape, sizeof f.shape);
        f.nshape = def.nshape;
    }
    // A second family of the same key would replace the first one's record.
    const std::string key = f.qpdclass + "|" + magi_record_key(f.name);
    // The class is part of the key, so the same name may occur in two classes. The error is logged
    // before the clear, because the clear empties the names it prints.
    if (magi_record_keys().count(key)) {
        cadexp_log_family_error(f.qpdclass.c_str(), f.name.c_str(),
                                "Family name not unique in its first 30 characters.");
        magi_family_clear();
        return -1;
    }
    f.record = qbcreaterec(handle, f.qpdclass.c_str(), f.name.c_str());
    if (!f.record) {
        magi_family_clear();
        return -1;
    }
    magi_record_keys().insert(key);
    // From here on members are accepted; tavmagi_save_family_member and tavmagi_end_family refuse
    // to work while this is false.
    f.created = true;
    if (def.ownergroup > 0)
        qbinsertatt(handle, &f.record, 1200, &def.ownergroup, 1);
    return 0;
}

// Puts what the members gathered in the shared state on the family record, saves it and clears the
// state, so a second call without a new begin fails.
int WINAPI tavmagi_end_family(int16_t handle)
{
    if (cadexp_techdb_handle() < 0)
        return -1;
    magi_family_state& f = magi_family();
    if (!f.created) {
        cadexp_log_family_error(f.qpdclass.c_str(), f.name.c_str(), "Family not created??");
        return -1;
    }
    // Only mode 2 counts members, so only there does a count of 0 mean an empty family. It is
    // logged and its record dropped unsaved, yet the caller gets 0.
    if (f.sizingmode == 2 && f.membercount == 0) {
        cadexp_log_family_error(f.qpdclass.c_str(), f.name.c_str(), "Family not created, no members.");
        magi_family_clear();
        return 0;
    }
    qbinsertatt(handle, &f.record, 1150, &f.sizingmode, 1);
    if (f.sizingmode == 3) {
        qbinsertatt(handle, &f.record, 1610, f.ranges, 1);
        if (f.nshape > 0)
            qbinsertatt(handle, &f.record, 1110, f.shape, static_cast<uint16_t>(f.nshape));
    } else if (f.nshape > 0) {
        qbinsertatt(handle, &f.record, 1110, f.shape, 1);
    }
    // A count of 0 leaves the attribute out: the engine stores no empty item list.
    qbinsertatt(handle, &f.record, 1604, f.names.data(), static_cast<uint16_t>(f.membercount));
    if (f.haveDuct)
        qbinsertatt(handle, &f.record, 1650, &f.duct, 1);
    // The attribute has a fixed size: all 101 bytes are written even for a short list, and the
    // zero fill supplies the terminator.
    char installation[MAGI_INSTALLATION_MAX + 1] = {};
    std::memcpy(installation, f.installation.data(), std::min<size_t>(f.installation.size(), MAGI_INSTALLATION_MAX));
    qbinsertatt(handle, &f.record, 1513, installation, sizeof installation);
    magi_family_detail::insertMaker(handle, &f.record);
    // The record belongs to the state, and the clear below releases it, so the save has to come
    // first.
    const short saved = qbsaverec(handle, f.record);
    magi_family_clear();
    return saved == 0 ? 0 : -1;
}

int WINAPI tavmagi_close_db(int16_t handle)
{
    if (cadexp_techdb_handle() < 0)
        return -1;
    // Drops a family that was begun but never ended, while the data file is still open.
    magi_family_clear();
    qbendquick(handle);
    cadexp_log_show(CADEXP_LOG_TITLE_MAGI);
    return qbclosedatabase(handle);
}
