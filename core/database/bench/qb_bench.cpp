// Timing of the record store on a fixed workload: 100,000 inserts of records
// with mixed body sizes, 100,000 random finds and one full scan, in a data
// file in the temporary folder. Prints the time of each phase.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "database/velda_access.h"

namespace {

constexpr int kRecords = 100000;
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
    const std::string text(2000, 't');

    auto start = Clock::now();
    qbbeginquickupdate(file);
    for (int i = 0; i < kRecords; ++i) {
        std::string id = objectId(keys[static_cast<size_t>(i)]);
        qb_record* r = qbcreaterec(file, "A", id.c_str());
        int16_t n = static_cast<int16_t>(i);
        qbinsertatt(file, &r, kShort, &n, 1);
        // Mostly small bodies, some of a few hundred bytes and a few in chains.
        int length = i % 50 == 0 ? 2000 : i % 10 == 0 ? 400 : 40;
        qbinsertatt(file, &r, kText, text.data(), static_cast<uint16_t>(length));
        qbsaverec(file, r);
        qbreleaseatt(r);
    }
    qbendquick(file);
    std::printf("insert %d records: %.3f s (%d in the file)\n", kRecords, secondsSince(start), qbgetnrecs(file));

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

    qbclosedatabase(file);
    ddq_releasedatabase(dictionary);
    DeleteFileW(data.c_str());
    return 0;
}
