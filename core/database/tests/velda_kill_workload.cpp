// The writes of the kill test, made the same way by the writer and the test.
#include "velda_kill_workload.h"

#include <stdio.h>
#include <stdlib.h>

#include <random>

#include "database/qb_record.h"
#include "database/velda_access.h"

namespace veldatest {
namespace {

constexpr qb_attribute_id kText = 1550;
constexpr const char* kCounterClass = "Z";
constexpr const char* kCounterId = "COUNTER";
constexpr int kIds = 1500;

std::string makeRecord(qb_file_handle h, const char* classId, const char* objectId, const std::string& text)
{
    qb_record* r = qbcreaterec(h, classId, objectId);
    if (!text.empty())
        qbinsertatt(h, &r, kText, text.data(), static_cast<uint16_t>(text.size()));
    std::string bytes = r ? std::string(reinterpret_cast<const char*>(r), qb_record_length(r)) : std::string();
    qbreleaseatt(r);
    return bytes;
}

// Text of a body that differs for each key and bracket, so that a record
// left from another bracket does not pass for the right one.
std::string bodyText(const std::string& id, int n, size_t length)
{
    std::string text(length, ' ');
    for (size_t i = 0; i < length; ++i)
        text[i] = static_cast<char>('a' + (id[i % id.size()] * 7 + n * 13 + static_cast<int>(i)) % 26);
    return text;
}

} // namespace

std::string killKey(const std::string& classId, const std::string& objectId)
{
    std::string key = classId.substr(0, kKillClassIdLength) + objectId.substr(0, kKillObjectIdLength);
    key.resize(kKillClassIdLength + kKillObjectIdLength, ' ');
    return key;
}

std::vector<KillChange> killBracket(int n, const KillModel& model, qb_file_handle h)
{
    std::mt19937 rng(static_cast<unsigned>(n) * 7919u + 1u);
    // Mostly small brackets, now and then one that outgrows the cache.
    const int changes = rng() % 12 == 0 ? 40 + static_cast<int>(rng() % 40) : 2 + static_cast<int>(rng() % 10);
    std::vector<KillChange> out;
    KillModel after = model;
    for (int i = 0; i < changes; ++i) {
        char id[8];
        snprintf(id, sizeof id, "K%04u", static_cast<unsigned>(rng() % kIds));
        const bool exists = after.count(killKey("A", id)) != 0;
        KillChange c{"A", id, std::string()};
        if (!exists || rng() % 10 < 7) {
            // Small inline bodies, larger ones, and bodies in chains.
            const unsigned kind = rng() % 10;
            size_t length = kind < 6 ? 10 + rng() % 110 : kind < 9 ? 300 + rng() % 400 : 1200 + rng() % 2400;
            c.record = makeRecord(h, "A", id, bodyText(id, n, length));
        }
        applyKillChanges({c}, &after);
        out.push_back(c);
    }
    out.push_back({kCounterClass, kCounterId, makeRecord(h, kCounterClass, kCounterId, std::to_string(n))});
    return out;
}

void applyKillChanges(const std::vector<KillChange>& changes, KillModel* model)
{
    for (const KillChange& c : changes) {
        if (c.record.empty())
            model->erase(killKey(c.classId, c.objectId));
        else
            (*model)[killKey(c.classId, c.objectId)] = c.record;
    }
}

int killCounterInFile(qb_file_handle h)
{
    qb_record* r = qbfindrec(h, kCounterClass, kCounterId, 0);
    if (!r)
        return qbgetlasterror(h) < 0 ? -1 : 0;
    char text[16] = {};
    uint16_t count = 0;
    bool read = qbcopyatt(h, r, kText, &count, text, sizeof text) != nullptr;
    qbreleaseatt(r);
    return read ? atoi(text) : -1;
}

} // namespace veldatest
