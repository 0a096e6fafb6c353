// Timing of the record store on a fixed workload, in data files in the
// temporary folder: 100,000 inserts of records with mixed body sizes in one
// quick-update bracket, 100,000 random finds and two full scans in one
// opening (the file is larger than the page pool); then 20,000
// more inserts in brackets of 100, and 2,000 saves each in its own bracket.
// Every bracket of a disk file is crash-safe (its changed pages journaled and
// the file flushed at its end); the inserts and saves run a second time on a
// second file with the journal dropped for their brackets, to show what crash
// safety costs. Prints the time of each phase.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "database/qb_journal.h"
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

const char* safetyName(bool safe)
{
    return safe ? "on" : "off";
}

// Stores record i of the workload under key k: mostly small bodies, some of a
// few hundred bytes and a few of 2,000.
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

// Walks all records in key order; their count.
int scanAll(qb_file_handle file)
{
    int scanned = 0;
    for (qb_record* r = qbfirstrec(file); r;) {
        ++scanned;
        qb_record* next = qbnextrec(file, nullptr);
        qbreleaseatt(r);
        r = next;
    }
    return scanned;
}

// A quick-update bracket; without crash safety its journal is dropped, so
// that its pages are written without their old images and flushes.
void beginBracket(qb_file_handle file, bool safe)
{
    qbbeginquickupdate(file);
    if (!safe)
        qb_journal_drop(qb_file_from_handle(file));
}

// The workload's inserts and saves on one file; the finds and the scan only
// with crash safety (they write nothing).
void run(qb_file_handle file, bool safe)
{
    std::mt19937 rng(1);
    std::vector<unsigned> keys(kRecords);
    for (unsigned& k : keys)
        k = static_cast<unsigned>(rng() % 4000000000u);

    auto start = Clock::now();
    beginBracket(file, safe);
    for (int i = 0; i < kRecords; ++i)
        saveRecord(file, i, keys[static_cast<size_t>(i)]);
    qbendquick(file);
    if (safe)
        std::printf("insert %d records: %.3f s (one bracket, crash safety on; %d in the file)\n", kRecords,
                    secondsSince(start), qbgetnrecs(file));
    else
        std::printf("insert %d records in one bracket, crash safety off: %.3f s\n", kRecords, secondsSince(start));

    if (safe) {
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

        // The second scan in the same opening finds most pages in memory; the
        // file is larger than the page pool, so some are read again.
        qbbeginquickread(file);
        for (const char* which : {"scan", "scan again in the same opening"}) {
            start = Clock::now();
            const int scanned = scanAll(file);
            std::printf("%s: %.3f s (%d records)\n", which, secondsSince(start), scanned);
        }
        qbendquick(file);
    } else {
        // The same random keys as the run with crash safety.
        for (int i = 0; i < kRecords; ++i)
            rng();
    }

    start = Clock::now();
    for (int i = 0; i < kBracketed; ++i) {
        if (i % kPerBracket == 0)
            beginBracket(file, safe);
        saveRecord(file, i, static_cast<unsigned>(rng() % 4000000000u));
        if (i % kPerBracket == kPerBracket - 1)
            qbendquick(file);
    }
    std::printf("insert %d records in brackets of %d, crash safety %s: %.3f s (%d in the file)\n", kBracketed,
                kPerBracket, safetyName(safe), secondsSince(start), qbgetnrecs(file));

    start = Clock::now();
    for (int i = 0; i < kSingleSaves; ++i) {
        if (!safe)
            beginBracket(file, false);
        saveRecord(file, i + 1, keys[rng() % kRecords]);
        if (!safe)
            qbendquick(file);
    }
    std::printf("replace %d records, each save its own bracket, crash safety %s: %.3f s\n", kSingleSaves,
                safetyName(safe), secondsSince(start));
}

} // namespace

int main()
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    for (bool safe : {true, false}) {
        std::wstring data = std::wstring(folder) + (safe ? L"qb_bench.dat" : L"qb_bench_unsafe.dat");
        ddq_handle dictionary = ddq_createdatabase("*.dat", 4096, 10, 1, 1, 10, 0);
        qb_file_handle file = ddq_initfilew(dictionary, data.c_str(), 20);
        if (file < 0 || qbcreatefile(file) != 0) {
            std::printf("cannot create %ls\n", data.c_str());
            return 1;
        }
        run(file, safe);
        qbclosedatabase(file);
        ddq_releasedatabase(dictionary);
        DeleteFileW(data.c_str());
    }
    return 0;
}
