// Reading and saving the user silencer file: one record of class "PRD" per
// silencer, keyed by its 1-based place in the list.
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "database/velda_access.h"
#include "db/qtd_blocks.h"
#include "gwmsg.h"
#include "silencers/qpsi.h"

namespace {

// Carries the user silencers between the shared in-memory list and their database file, a whole
// list at a time. Reading empties the list and appends one silencer per record; saving numbers the
// records by list position, so the order survives a round trip. A save first converts the damper
// texts of the whole list, then writes a second file and finally moves it over the old one. Both
// directions ask qpsi_file_path first and add no message of their own when that fails.
const char kClass[] = "PRD";

// The database handle of one opened file, closed when it goes.
class SilencerFile {
public:
    SilencerFile(const char* ddqpath, const char* path) : handle_(qbopendatabase(ddqpath, path, 1)) {}
    ~SilencerFile()
    {
        if (ok())
            qbclosedatabase(handle_);
    }
    // A copy would close the same handle a second time.
    SilencerFile(const SilencerFile&) = delete;
    SilencerFile& operator=(const SilencerFile&) = delete;

    bool ok() const { return handle_ >= 0; }
    int16_t handle() const { return handle_; }

private:
    int16_t handle_;
};

// An attribute that is absent reads as 0, which is how a height left out by writeSilencer comes
// back.
int16_t readShort(int16_t handle, const qb_record* record, int16_t id)
{
    int16_t value = 0;
    return qbcopyatt(handle, record, id, nullptr, &value, sizeof value) ? value : 0;
}

// The pair keeps its former values when the attribute is missing, so the caller must have set
// them; readSilencer zeroes the whole silencer first.
void readPair(int16_t handle, const qb_record* record, int16_t id, int16_t* pair)
{
    int16_t values[2] = {};
    if (qbcopyatt(handle, record, id, nullptr, values, sizeof values))
        std::copy(values, values + 2, pair);
}

// The stored damper ids joined by "|"; whole ids only, as many as fit.
void readDampers(int16_t handle, const qb_record* record, char* text)
{
    uint16_t count = 0;
    QtdBlock block(qbcopyatt(handle, record, QPSI_ATT_DAMPERS, &count, nullptr, 0));
    if (!block)
        return;
    std::string joined;
    const auto* items = static_cast<const char*>(block.get());
    for (uint16_t i = 0; i < count; ++i) {
        const char* item = items + static_cast<size_t>(i) * QPSI_DAMPER_ID_SIZE;
        // The length is bounded by the slot, so an id without a terminator cannot run into the
        // next one.
        const std::string_view id(item, strnlen(item, QPSI_DAMPER_ID_SIZE - 1));
        // The separator costs one character except before the first id: "a", "b" and "c" bring the
        // text to 1, 3 and 5 characters.
        const size_t added = id.size() + (joined.empty() ? 0 : 1);
        if (joined.size() + added > QPSI_DAMPERS_CHARS)
            break;
        if (!joined.empty())
            joined += '|';
        joined += id;
    }
    // The terminator is copied too, so the text needs room for QPSI_DAMPERS_CHARS + 1 bytes.
    memcpy(text, joined.c_str(), joined.size() + 1);
}

void readSilencer(int16_t handle, const qb_record* record, qpsi_silencertype* s)
{
    *s = qpsi_silencertype{};
    if (!qbcopywsz(handle, record, QPSI_ATT_ID, s->id, sizeof s->id, -1))
        s->id[0] = 0;
    s->size = readShort(handle, record, QPSI_ATT_SIZE);
    s->height = readShort(handle, record, QPSI_ATT_HEIGHT);
    s->length = readShort(handle, record, QPSI_ATT_LENGTH);
    // The levels are stored as bytes and widened to float here; if the attribute cannot be read
    // they stay 0.
    uint8_t bands[QPCA_BANDS] = {};
    if (qbcopyatt(handle, record, QPSI_ATT_ATTENUATION, nullptr, bands, sizeof bands))
        std::copy(bands, bands + QPCA_BANDS, s->attenuation);
    readPair(handle, record, QPSI_ATT_DAMPER_WIDTHS, s->widths);
    readPair(handle, record, QPSI_ATT_DAMPER_HEIGHTS, s->heights);
    readDampers(handle, record, s->dampers);
}

// The damper ids of the text in their stored form, 50 bytes each; false when
// there are more than 40 or one is longer than 49 characters. Empty ids
// between separators are no ids.
bool damperItems(const char* text, std::vector<char>* items)
{
    items->clear();
    std::string_view rest(text, strnlen(text, QPSI_DAMPERS_CHARS));
    while (!rest.empty()) {
        const size_t bar = rest.find('|');
        const std::string_view id = rest.substr(0, bar);
        rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
        if (id.empty())
            continue;
        // The count is tested before the id is added, so the 40th is taken and the 41st refused.
        if (id.size() >= QPSI_DAMPER_ID_SIZE || items->size() / QPSI_DAMPER_ID_SIZE >= QPSI_MAX_DAMPERS)
            return false;
        const size_t at = items->size();
        // The new slot is filled with zeros, which terminates the id and pads it to the fixed
        // size.
        items->resize(at + QPSI_DAMPER_ID_SIZE, 0);
        memcpy(items->data() + at, id.data(), id.size());
    }
    return true;
}

// Cuts instead of rounding: 12.7 becomes 12. The negated test also turns a NaN into 0, and the cap
// at 255 keeps the conversion within a byte.
uint8_t wholeDecibels(float value)
{
    if (!(value > 0))
        return 0;
    return value >= 255.0f ? 255 : static_cast<uint8_t>(value);
}

// Adds an attribute to the record, which may move.
bool insert(int16_t handle, QtdRecord* record, int16_t id, const void* values, uint16_t count)
{
    // Ownership is given up for the call because it may replace the pointer; whatever it leaves
    // there is owned again, also after a failure.
    qb_record* raw = record->release();
    const short rc = qbinsertatt(handle, &raw, id, values, count);
    record->reset(raw);
    return rc == 0;
}

bool writeSilencer(int16_t handle, int32_t place, const qpsi_silencertype& s, const std::vector<char>& dampers)
{
    char key[16];
    // Place 1 gives the key "000001"; the leading zeros make keys of equal width.
    snprintf(key, sizeof key, "%6.6d", static_cast<int>(place));
    QtdRecord record(qbcreaterec(handle, kClass, key));
    if (!record)
        return false;
    qb_record* raw = record.release();
    const short rc = qbinsertwsz(handle, &raw, QPSI_ATT_ID, s.id, -1);
    record.reset(raw);
    if (rc != 0 || !insert(handle, &record, QPSI_ATT_SIZE, &s.size, 1) ||
        (s.height > 0 && !insert(handle, &record, QPSI_ATT_HEIGHT, &s.height, 1)) ||
        !insert(handle, &record, QPSI_ATT_LENGTH, &s.length, 1))
        return false;
    uint8_t bands[QPCA_BANDS];
    for (int b = 0; b < QPCA_BANDS; ++b)
        bands[b] = wholeDecibels(s.attenuation[b]);
    // A pair is judged by its first value: widths 0 and 800 are not stored and read back as 0 and
    // 0.
    if (!insert(handle, &record, QPSI_ATT_ATTENUATION, bands, 1) ||
        (s.widths[0] > 0 && !insert(handle, &record, QPSI_ATT_DAMPER_WIDTHS, s.widths, 2)) ||
        (s.heights[0] > 0 && !insert(handle, &record, QPSI_ATT_DAMPER_HEIGHTS, s.heights, 2)))
        return false;
    const auto ndampers = static_cast<uint16_t>(dampers.size() / QPSI_DAMPER_ID_SIZE);
    if (ndampers > 0 && !insert(handle, &record, QPSI_ATT_DAMPERS, dampers.data(), ndampers))
        return false;
    return qbsaverec(handle, record.get()) == 0;
}

// Writes every silencer of the list into a new file at path.
bool writeFile(const char* ddqpath, const char* path, const std::vector<std::vector<char>>& dampers)
{
    // The database is closed when this object goes, so the caller can move the finished file.
    SilencerFile file(ddqpath, path);
    if (!file.ok() || qbbeginquickupdate(file.handle()) != 0)
        return false;
    const gwarray* list = qpsi_get_silencers_pointer();
    const auto* items = static_cast<const qpsi_silencertype*>(list->items);
    bool written = true;
    for (int32_t i = 0; i < list->count && written; ++i)
        written = writeSilencer(file.handle(), i + 1, items[i], dampers[static_cast<size_t>(i)]);
    // The quick update is ended before the result is looked at, so it is closed also when a record
    // failed.
    return qbendquick(file.handle()) == 0 && written;
}

bool fileExists(const char* path)
{
    return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

} // namespace

int16_t qpsi_read_silencers(const char* ddqpath)
{
    char path[MAX_PATH];
    if (qpsi_file_path(path) != 0)
        return -1;
    gwarray* list = qpsi_get_silencers_pointer();
    // Emptied before the file is opened: a failed open leaves an empty list, while a failed path
    // above leaves the old one.
    gwarray_reset(list);
    SilencerFile file(ddqpath, path);
    if (!file.ok()) {
        gwmsg_info(nullptr, "Cannot open silencer database");
        return -1;
    }
    // Reading goes on without the quick mode if it cannot be had; it is ended below only when it
    // was begun.
    const bool held = qbbeginquickread(file.handle()) == 0;
    QtdRecord record(qbfirstmember(file.handle(), kClass));
    while (record) {
        qpsi_silencertype silencer;
        readSilencer(file.handle(), record.get(), &silencer);
        if (gwarray_append(list, &silencer) != 0)
            break;
        // The next record is fetched while the current one is still owned, since the call needs
        // it; only then is the current one replaced.
        record.reset(qbnextmember(file.handle(), record.get()));
    }
    if (held)
        qbendquick(file.handle());
    return 0;
}

int16_t qpsi_save_silencers(const char* ddqpath)
{
    char path[MAX_PATH];
    if (qpsi_file_path(path) != 0)
        return -1;
    const gwarray* list = qpsi_get_silencers_pointer();
    const auto* items = static_cast<const qpsi_silencertype*>(list->items);
    // The damper texts of the whole list are converted before a file is touched, so a refusal
    // leaves the disk as it was.
    std::vector<std::vector<char>> dampers(static_cast<size_t>(list->count));
    for (int32_t i = 0; i < list->count; ++i) {
        if (!damperItems(items[i].dampers, &dampers[static_cast<size_t>(i)])) {
            // An ANSI character may take two bytes, hence the double size; the last byte is kept
            // out of the conversion and stays zero.
            char id[QPSI_ID_CHARS * 2 + 1] = {};
            WideCharToMultiByte(CP_ACP, 0, items[i].id, -1, id, sizeof id - 1, nullptr, nullptr);
            gwmsg_infof(nullptr, "Cannot save silencer database:\r\nthe compatible dampers of %s do not fit", id);
            return -1;
        }
    }
    // The new list goes to a file of its own first and replaces the old one
    // only when it was written whole.
    const std::string fresh = std::string(path) + ".new";
    // A journal left by a save that died belongs to no file of ours any more.
    DeleteFileA((fresh + "-journal").c_str());
    // The order matters: a leftover new file is removed, the list is written and closed, then
    // moved into place. The first step that fails skips the rest, so the old file remains.
    if ((fileExists(fresh.c_str()) && !DeleteFileA(fresh.c_str())) || !writeFile(ddqpath, fresh.c_str(), dampers) ||
        !MoveFileExA(fresh.c_str(), path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileA(fresh.c_str());
        gwmsg_info(nullptr, "Cannot save silencer database");
        return -1;
    }
    return 0;
}
