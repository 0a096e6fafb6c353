// The main program's start-up in the test process, on the sample data of
// bin/ with a fresh registry branch, for the tests that use the program's
// own code (method host, quotation reader and writer).
#pragma once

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

} // namespace sampledata
