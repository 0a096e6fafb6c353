// The program state and the folders taken from the program's file name.
#include "ruvex_state.h"

#include <cstring>
#include <string>

namespace ruvex_state_detail {

// Keeps one record that callers share through a pointer, wipes it, and splits a program path into
// two nested folders. Both folders are emptied first, so a failure leaves no old path.
ruvex_program g_program;

} // namespace ruvex_state_detail

ruvex_program* ruvex_state(void)
{
    return &ruvex_state_detail::g_program;
}

void ruvex_state_clear(void)
{
    ruvex_program* p = ruvex_state();
    SecureZeroMemory(p, sizeof *p);
    // Has to follow the wipe, which overwrites the lock record too; a lock still held must be
    // closed before this call.
    gwlockfile_init(&p->lock);
}

int ruvex_state_set_folders(const char* programfile)
{
    ruvex_program* p = ruvex_state();
    p->internetfolder[0] = p->installfolder[0] = '\0';
    const std::string file = programfile ? programfile : "";
    const size_t own = file.find_last_of('\\');
    if (own == std::string::npos)
        return -1;
    const std::string internet = file.substr(0, own);
    const size_t parent = internet.find_last_of('\\');
    // C:\A\B\x.exe gives C:\A\B and C:\A. The parent is the shorter text, so this one size check
    // covers both copies.
    if (parent == std::string::npos || internet.size() >= sizeof p->internetfolder)
        return -1;
    std::memcpy(p->internetfolder, internet.c_str(), internet.size() + 1);
    std::memcpy(p->installfolder, internet.c_str(), parent);
    p->installfolder[parent] = '\0';
    return 0;
}
