// The coil log file and its first-open rule.
#include "coil/coil_log.h"

#include <stdarg.h>
#include <stdio.h>

#include "memo/qa_findfile.h"

namespace coil_log_detail {

// Declared ahead because the constructor calls open_into before its definition.
struct coil_debuglogtype;
void open_into(coil_debuglogtype& l);

struct coil_debuglogtype {
    FILE* file = nullptr;
    bool first = true;
    // Works on *this and not through state(), whose static is still being built at that moment;
    // entering it again would be undefined.
    coil_debuglogtype() { open_into(*this); }
    ~coil_debuglogtype()
    {
        if (file) {
            fclose(file);
        }
    }
};

coil_debuglogtype& state()
{
    static coil_debuglogtype instance;
    return instance;
}

void open_into(coil_debuglogtype& l)
{
    char path[300];
    if (l.file || !qa_findfile(path, "POWERDEBUG.TXT", 0)) {
        return;
    }
    l.file = fopen(path, l.first ? "w" : "a");
    if (l.file) {
        // Cleared only after a successful open, so a failed attempt leaves the emptying "w" mode
        // for the next one.
        l.first = false;
    }
}

// The load-time opening, made when the library's statics are built.
const bool opened_at_load = (state(), true);

} // namespace coil_log_detail

void coil_log_open(void)
{
    coil_log_detail::open_into(coil_log_detail::state());
}

void coil_log_close(void)
{
    coil_log_detail::coil_debuglogtype& l = coil_log_detail::state();
    if (l.file) {
        fclose(l.file);
        l.file = nullptr;
    }
}

int coil_log_is_open(void)
{
    return coil_log_detail::state().file ? 1 : 0;
}

void coil_log_line(const char* format, ...)
{
    FILE* f = coil_log_detail::state().file;
    if (!f || !format) {
        return;
    }
    char line[128];
    va_list args;
    va_start(args, format);
    // Longer text is cut to 127 characters plus the terminator.
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    fputs(line, f);
    fputs("\n", f);
}

void coil_log_loaded(void)
{
    coil_log_close();
    // Must be set between the close and the open: open_into does nothing while a file is held, and
    // reads the flag to choose the mode.
    coil_log_detail::state().first = true;
    coil_log_open();
}
