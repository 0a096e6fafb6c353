// Test helper: writes a data file in quick-update brackets, as a program
// does, until it is killed.
//   velda_kill_helper DATA-FILE SIDE-FILE READY-EVENT
// It goes on from the bracket the file's counter record names, and first
// writes that number to the side file: a writer killed between qbendquick
// and its report left the side file one behind. After each bracket that
// ended (qbendquick returned 0) it writes the number of brackets ended (u32)
// at the start of the side file and flushes it. It sets the event
// once it writes. Exit codes: 0 after 20 s without being killed, 2 bad
// arguments, 3 the file could not be read, 4 a bracket failed.
#include <windows.h>

#include "database/velda_access.h"
#include "velda_kill_workload.h"

namespace {

constexpr DWORD kLifetimeMs = 20000;

bool writeCount(HANDLE side, int n)
{
    const DWORD value = static_cast<DWORD>(n);
    DWORD written = 0;
    return SetFilePointer(side, 0, nullptr, FILE_BEGIN) == 0 &&
           WriteFile(side, &value, sizeof value, &written, nullptr) && written == sizeof value &&
           FlushFileBuffers(side);
}

short apply(qb_file_handle h, const veldatest::KillChange& c)
{
    if (c.record.empty())
        return qbdeleterec(h, c.classId.c_str(), c.objectId.c_str());
    return qbsaverec(h, reinterpret_cast<const qb_record*>(c.record.data()));
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 4)
        return 2;
    HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[3]);
    HANDLE side = CreateFileW(argv[2], GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (!ready || side == INVALID_HANDLE_VALUE)
        return 2;
    ddq_handle d = ddq_createdatabase("*.*", veldatest::kKillPageSize, veldatest::kKillObjectIdLength, 1,
                                      veldatest::kKillClassIdLength, veldatest::kKillObjectIdLength, 0);
    qb_file_handle h = ddq_initfilew(d, argv[1], 2);
    const int done = h < 0 ? -1 : veldatest::killCounterInFile(h);
    if (done < 0)
        return 3;
    if (!writeCount(side, done))
        return 4;
    veldatest::KillModel model;
    for (int n = 1; n <= done; ++n)
        veldatest::applyKillChanges(veldatest::killBracket(n, model, h), &model);
    SetEvent(ready);
    const DWORD start = GetTickCount();
    for (int n = done + 1; GetTickCount() - start < kLifetimeMs; ++n) {
        std::vector<veldatest::KillChange> changes = veldatest::killBracket(n, model, h);
        if (qbbeginquickupdate(h) != 0)
            return 4;
        for (const veldatest::KillChange& c : changes)
            if (apply(h, c) != 0)
                return 4;
        if (qbendquick(h) != 0 || !writeCount(side, n))
            return 4;
        veldatest::applyKillChanges(changes, &model);
    }
    qbclosedatabase(h);
    ddq_releasedatabase(d);
    return 0;
}
