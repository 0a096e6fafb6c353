// The main program's start-up for the data tests.
#include "sample_program.h"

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

MethodPictures::MethodPictures(int size)
{
    HDC screen = GetDC(nullptr);
    for (int i = 0; i < 3; ++i) {
        dc_[i] = CreateCompatibleDC(screen);
        bitmap_[i] = CreateCompatibleBitmap(screen, size, size);
        old_[i] = SelectObject(dc_[i], bitmap_[i]);
        const RECT r = {0, 0, size, size};
        FillRect(dc_[i], &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ReleaseDC(nullptr, screen);
}

MethodPictures::~MethodPictures()
{
    for (int i = 0; i < 3; ++i) {
        SelectObject(dc_[i], old_[i]);
        DeleteObject(bitmap_[i]);
        DeleteDC(dc_[i]);
    }
}

} // namespace sampledata
