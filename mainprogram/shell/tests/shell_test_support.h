// Helpers of the shell's tests: the registry branch of the program, reading
// it back with Wine's own reg.exe, and a settings record pointed at a
// scratch program folder.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "gwdate.h"

namespace shelltest {

// Removes HKCU\SOFTWARE\Arvela\Tav and everything under it.
void clearProgramBranch();
// Writes string values into a group of the program's branch.
void setRegistryValues(const char* group, const std::map<std::string, std::string>& values);
// The values of HKCU\SOFTWARE\Arvela\Tav\<group> as reg.exe query lists
// them (name -> data); empty when the key is missing.
std::map<std::string, std::string> regQuery(const std::string& group);
// Narrow form of a wide path.
std::string narrow(const std::wstring& text);
// Writes a text file (ANSI).
void writeText(const std::string& path, const std::string& text);

// A date from day, month and year.
gwdate makeDate(int day, int month, int year);

// Dispatches the waiting messages of the thread, three rounds apart.
void pumpMessages();
// Starts the program in the test process as it starts on the sample data
// of bin/ (a fresh registry branch), but online (startOnline): its main
// window, or null when the start-up failed.
HWND startProgram();
// Online web documents, as a user who ticked "Online": the sample
// installation itself starts from its local copies.
void startOnline();
// Ends the program as it ends: destroys the main window when it is still
// there, runs the window's last messages, shuts down and unregisters the
// main window class; the quit message and the provisional record go, and
// the program's registry branch with them.
void stopProgram(HWND wnd);

// While it lives, the program's shell calls are recorded instead of run;
// each reports success.
class ShellRecorder {
public:
    struct Call {
        std::string verb, file, params;
    };
    ShellRecorder();
    ~ShellRecorder();
    ShellRecorder(const ShellRecorder&) = delete;
    ShellRecorder& operator=(const ShellRecorder&) = delete;
    static const std::vector<Call>& calls();
    static void clear();
};

} // namespace shelltest
