// The main program's start-up in the test process, on the sample data of
// bin/ with a fresh registry branch, for the tests that use the program's
// own code (method host, quotation reader and writer), and the pictures a
// method draws into.
#pragma once

#include <windows.h>

namespace sampledata {

// Started for the object's life: app_init as the program runs it, then
// app_release with the method libraries freed.
class ProgramSession {
public:
    ProgramSession();
    ~ProgramSession();
    ProgramSession(const ProgramSession&) = delete;
    ProgramSession& operator=(const ProgramSession&) = delete;

    bool ok() const { return ok_; }

private:
    bool ok_ = false;
};

// The three pictures a method draws into, as the method page makes them:
// memory contexts on white bitmaps of size x size.
class MethodPictures {
public:
    explicit MethodPictures(int size);
    ~MethodPictures();
    MethodPictures(const MethodPictures&) = delete;
    MethodPictures& operator=(const MethodPictures&) = delete;
    HDC dc(int i) const { return dc_[i]; }

private:
    HDC dc_[3] = {};
    HBITMAP bitmap_[3] = {};
    HGDIOBJ old_[3] = {};
};

} // namespace sampledata
