// The main program's start-up for the data tests.
#include "sample_program.h"

#include <windows.h>

#include "app_startup.h"
#include "mlib_host.h"

namespace sampledata {

namespace {

void clearProgramBranch()
{
    RegDeleteTreeA(HKEY_CURRENT_USER, "SOFTWARE\\Arvela\\Tav");
}

} // namespace

ProgramSession::ProgramSession()
{
    clearProgramBranch();
    char shared[MAX_PATH] = "";
    ok_ = app_init(GetModuleHandleW(nullptr), "", shared) == 0;
}

ProgramSession::~ProgramSession()
{
    mlib_free_all();
    app_release();
    clearProgramBranch();
}

} // namespace sampledata
