/*
 * Holds two databases for the life of the process, one of language texts and one of character
 * sets, and counts the nested read brackets on each. The public functions pick one of the two
 * states and share the code that opens and releases it. An init has to succeed before a bracket
 * can begin. The first open of a bracket locks the file for reading, further opens raise the
 * count, and the close that brings the count below 1 ends the lock. The current language id is
 * kept apart from both states, so init and release leave it alone.
 */
#include "language/qlg_database.h"

#include <windows.h>

#include <cstdio>
#include <initializer_list>
#include <memory>

#include "database/cvelda.h"
#include "gwmsg.h"

namespace qlg_database_detail {

// One database with its bracket nesting count.
struct Bracketed {
    std::unique_ptr<CVelda> db;
    int16_t nesting = 0;

    bool open() const { return db && db->isInitialized(); }
    int16_t handle() const { return open() ? db->hQb() : -1; }
    bool quickRead() const { return open() && db->isFileOpen(); }
    // A lock still held is ended before the database is closed, and the count is cleared so that
    // the next database starts without brackets. With no database just the count is reset.
    void release()
    {
        if (db) {
            if (db->isFileOpen())
                db->endLock();
            db->closeDatabase();
        }
        db.reset();
        nesting = 0;
    }
};

Bracketed& language()
{
    static Bracketed state;
    return state;
}

Bracketed& charsets()
{
    static Bracketed state;
    return state;
}

bool file_exists(const char* name)
{
    const DWORD attributes = GetFileAttributesA(name);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

int open_database(Bracketed& state, const char* dictionaryFile, const char* dataFile)
{
    // The old database goes before the new files are checked, so a failed init leaves none open,
    // not the previous one.
    state.release();
    // A null name becomes an empty one because the name is printed with %s in the boxes below.
    if (!dictionaryFile)
        dictionaryFile = "";
    if (!dataFile)
        dataFile = "";
    for (const char* name : {dictionaryFile, dataFile}) {
        if (!file_exists(name)) {
            gwmsg_infof(nullptr, "Cannot find file\r\n%s", name);
            return -1;
        }
    }
    auto db = std::make_unique<CVelda>();
    if (!db->openDatabase(dictionaryFile, dataFile, false)) {
        gwmsg_infof(nullptr, "Cannot open %s", dataFile);
        return -1;
    }
    // The state takes over the object after a successful open; on failure the local pointer
    // destroys it and state.db stays null.
    state.db = std::move(db);
    return 0;
}

} // namespace qlg_database_detail

int qlg_init(const char* dictionaryFile, const char* dataFile)
{
    return qlg_database_detail::open_database(qlg_database_detail::language(), dictionaryFile, dataFile);
}

void qlg_release(void)
{
    qlg_database_detail::language().release();
}

int16_t qlg_openDOS(void)
{
    qlg_database_detail::Bracketed& state = qlg_database_detail::language();
    // Surplus closes leave the count negative. Starting at -1, two nested opens would reach 1 and
    // the inner close would bring it to 0, ending the lock while the outer bracket still needs it.
    if (state.nesting < 0)
        state.nesting = 0;
    if (!state.open()) {
        MessageBoxA(nullptr, "Language file not initialized!", "", MB_OK | MB_ICONWARNING | MB_TASKMODAL);
        return -1;
    }
    // A failed lock returns before the count is raised, so a caller that gets -1 must not close
    // the bracket.
    if (!state.db->isFileOpen() && !state.db->lockForRead())
        return -1;
    ++state.nesting;
    return state.handle();
}

void qlg_closeDOS(void)
{
    qlg_database_detail::Bracketed& state = qlg_database_detail::language();
    --state.nesting;
    if (state.nesting < 1 && state.quickRead())
        state.db->endLock();
}

void qlg_closeDOStotally(void)
{
    qlg_database_detail::Bracketed& state = qlg_database_detail::language();
    if (state.quickRead())
        state.db->endLock();
    state.nesting = 0;
}

int zud_init(const char* dictionaryFile, const char* dataFile)
{
    return qlg_database_detail::open_database(qlg_database_detail::charsets(), dictionaryFile, dataFile);
}

void zud_release(void)
{
    qlg_database_detail::charsets().release();
}

int16_t zud_openDOS(void)
{
    qlg_database_detail::Bracketed& state = qlg_database_detail::charsets();
    if (state.nesting < 0)
        state.nesting = 0;
    // A closed database and a refused lock end in the same box here, and the count stays as it
    // was.
    if (!state.quickRead() && !(state.db && state.db->lockForRead())) {
        gwmsg_info(nullptr, "Cannot read qcq file");
        return -1;
    }
    ++state.nesting;
    return state.handle();
}

void zud_closeDOS(void)
{
    qlg_database_detail::Bracketed& state = qlg_database_detail::charsets();
    --state.nesting;
    if (state.nesting > 0)
        return;
    if (state.quickRead())
        state.db->endLock();
}

void zud_closeDOStotally(void)
{
    qlg_database_detail::Bracketed& state = qlg_database_detail::charsets();
    if (state.quickRead())
        state.db->endLock();
    state.nesting = 0;
}

int16_t zud_handle(void)
{
    return qlg_database_detail::charsets().handle();
}

int16_t zud_open_for_update(void)
{
    qlg_database_detail::Bracketed& state = qlg_database_detail::charsets();
    if (!state.open())
        return -1;
    if (state.db->isFileOpen())
        state.db->endLock();
    // The count stays 0 during the update, so a single zud_closeDOS takes it to -1 and gets to the
    // test that ends the lock.
    state.nesting = 0;
    return state.db->lockForUpdate() ? state.handle() : -1;
}

CVelda* qlg_database(void)
{
    qlg_database_detail::Bracketed& state = qlg_database_detail::language();
    return state.open() ? state.db.get() : nullptr;
}

// Returned by reference because qlg_set_language writes the chosen id through it.
uint16_t& qlg_current_language(void)
{
    static uint16_t language = QLG_LANGUAGE_DEFAULT;
    return language;
}

int qlg_is_quickread(void)
{
    return qlg_database_detail::language().quickRead() ? 1 : 0;
}

int zud_is_quickread(void)
{
    return qlg_database_detail::charsets().quickRead() ? 1 : 0;
}
