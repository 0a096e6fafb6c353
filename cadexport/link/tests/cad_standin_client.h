// The tests' side of the AutoCAD and MagiCAD stand-in program: starting it
// on a script, reading its call log, and the texts of the message boxes seen.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "modal_ui_harness.h"
#include "tav_test_support.h"

namespace cadexptest {

// The stand-in started on a script; ended by its process id when the object goes.
class CadStandin {
public:
    explicit CadStandin(const std::string& script);
    ~CadStandin();
    CadStandin(const CadStandin&) = delete;
    CadStandin& operator=(const CadStandin&) = delete;

    bool ready() const { return ready_; }
    // The calls logged so far, one a line ("member<TAB>arguments", CR, LF and backslash as \r, \n and \\).
    std::vector<std::string> calls() const;
    // The arguments of the logged calls of one member, the log's escapes undone.
    std::vector<std::string> callsOf(const char* member) const;

private:
    tavtest::TempDir dir_;
    std::string scriptPath_;
    std::string logPath_;
    PROCESS_INFORMATION process_{};
    bool ready_ = false;
};

// The arguments of one logged call of the member, the log's escapes undone;
// empty for a call of another member.
std::string loggedArguments(const std::string& call, const char* member);

// A message to MagiCAD left in bin\magi-xml-out for the host-side parse:
// name.xml, and name.expect with one "path<TAB>text" line per element whose
// text must read back so.
void leaveForHostCheck(const char* name, const std::string& xml,
                       const std::vector<std::pair<std::string, std::string>>& expected);

// The texts of the message boxes the harness answered, joined, as ANSI.
std::string seenText(const tavtest::ModalUiHarness& harness);

// Runs the work on a thread of its own (with its own message queue, COM and
// modal boxes) and waits for it; false when it has not ended after `ms`
// milliseconds: a call that hangs then fails its test instead of the run.
bool finishesWithin(DWORD ms, const std::function<void()>& work);

// Lets the modeless message of a finished export come up for the harness
// (for at most 1.5 s), then closes it.
void closeTimedMessage(tavtest::ModalUiHarness& harness);

} // namespace cadexptest
