// Timing of the record store on a fixed workload, in a data file in the
// temporary folder: 100,000 inserts of records with mixed body sizes in one
// quick-update bracket, 100,000 random finds and one full scan; then the cost
// of crash safety, which every bracket of a disk file pays (its changed pages
// journaled and the file flushed at its end): 20,000 more inserts in brackets
// of 100, and 2,000 saves each in its own bracket. Prints the time of each phase.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "database/velda_access.h"

namespace {

constexpr int kRecords = 100000;
constexpr int kBracketed = 20000;
constexpr int kPerBracket = 100;
constexpr int kSingleSaves = 2000;
constexpr qb_attribute_id kText = 1550;
constexpr qb_attribute_id kShort = 1150;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string objectId(unsigned n)
{
    char id[16];
    snprintf(id, sizeof id, "%010u", n);
    return id;
}

// Stores record i of the workload under key k: mostly small bodies, some of a
// few hundred bytes and a few in chains.
void saveRecord(qb_file_handle file, int i, unsigned k)
{
    static const std::string text(2000, 't');
    std::string id = objectId(k);
    qb_record* r = qbcreaterec(file, "A", id.c_str());
    int16_t n = static_cast<int16_t>(i);
    qbinsertatt(file, &r, kShort, &n, 1);
    int length = i % 50 == 0 ? 2000 : i % 10 == 0 ? 400 : 40;
    qbinsertatt(file, &r, kText, text.data(), static_cast<uint16_t>(length));
    qbsaverec(file, r);
    qbreleaseatt(r);
}

} // namespace

int main()
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    std::wstring data = std::wstring(folder) + L"qb_bench.dat";
    ddq_handle dictionary = ddq_createdatabase("*.dat", 4096, 10, 1, 1, 10, 0);
    qb_file_handle file = ddq_initfilew(dictionary, data.c_str(), 20);
    if (file < 0 || qbcreatefile(file) != 0) {
        std::printf("cannot create %ls\n", data.c_str());
        return 1;
    }
    std::mt19937 rng(1);
    std::vector<unsigned> keys(kRecords);
    for (unsigned& k : keys)
        k = static_cast<unsigned>(rng() % 4000000000u);

    auto start = Clock::now();
    qbbeginquickupdate(file);
    for (int i = 0; i < kRecords; ++i)
        saveRecord(file, i, keys[static_cast<size_t>(i)]);
    qbendquick(file);
    std::printf("insert %d records in one bracket: %.3f s (%d in the file)\n", kRecords, secondsSince(start),
                qbgetnrecs(file));

    start = Clock::now();
    int found = 0;
    qbbeginquickread(file);
    for (int i = 0; i < kRecords; ++i) {
        std::string id = objectId(keys[rng() % kRecords]);
        qb_record* r = qbfindrec(file, "A", id.c_str(), 0);
        found += r != nullptr;
        qbreleaseatt(r);
    }
    qbendquick(file);
    std::printf("find %d random keys: %.3f s (%d found)\n", kRecords, secondsSince(start), found);

    start = Clock::now();
    int scanned = 0;
    qbbeginquickread(file);
    for (qb_record* r = qbfirstrec(file); r;) {
        ++scanned;
        qb_record* next = qbnextrec(file, nullptr);
        qbreleaseatt(r);
        r = next;
    }
    qbendquick(file);
    std::printf("scan: %.3f s (%d records)\n", secondsSince(start), scanned);

    start = Clock::now();
    for (int i = 0; i < kBracketed; ++i) {
        if (i % kPerBracket == 0)
            qbbeginquickupdate(file);
        saveRecord(file, i, static_cast<unsigned>(rng() % 4000000000u));
        if (i % kPerBracket == kPerBracket - 1)
            qbendquick(file);
    }
    std::printf("insert %d records in brackets of %d: %.3f s (%d in the file)\n", kBracketed, kPerBracket,
                secondsSince(start), qbgetnrecs(file));

    start = Clock::now();
    for (int i = 0; i < kSingleSaves; ++i)
        saveRecord(file, i + 1, keys[rng() % kRecords]);
    std::printf("replace %d records, each save its own bracket: %.3f s\n", kSingleSaves, secondsSince(start));

    qbclosedatabase(file);
    ddq_releasedatabase(dictionary);
    DeleteFileW(data.c_str());
    return 0;
}
