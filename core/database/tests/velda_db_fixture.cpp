// A Velda data file over its own in-memory dictionary for the engine's tests.
#include "velda_db_fixture.h"

namespace veldatest {

qb_file_handle setupTestFile(const std::wstring& name, const Layout& l)
{
    ddq_handle d = ddq_createdatabase("*.*", l.pageSize, l.keyType, l.keyKind, l.classIdLength, l.objectIdLength,
                                      l.userVersion);
    qb_file_handle h = qb_setup_file(d, name.empty() ? nullptr : name.c_str(), l.pageSize, l.keyType, l.keyKind,
                                     l.classIdLength, l.objectIdLength, 2, l.userVersion, true);
    if (h < 0)
        ddq_releasedatabase(d);
    return h;
}

TestDb::TestDb(const std::wstring& name, const Layout& l) : handle_(setupTestFile(name, l))
{
    if (handle_ >= 0)
        qb_create_datafile(get());
}

TestDb::~TestDb()
{
    if (handle_ >= 0)
        qb_release_file(handle_);
}

} // namespace veldatest
