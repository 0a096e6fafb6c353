// Helpers of the CAD export module's tests: the program's folders, the
// process's technical database from the sample data or a fixture table.
#pragma once

#include <stdint.h>

#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <utility>

#include "base/cadfamily_records.h"
#include "env/qa_appenv.h"
#include "tav_test_support.h"

namespace cadexptest {

// The flow data of the sample product MIJ (which has a model in the sample
// data) as technical table text, to follow a "[class MIJ-*]" line.
inline constexpr char kMijFlowRecords[] = R"(1306 = 2.0
1302 = 3.0
1650 = {20, 100, 0, 15, 60, 10, 150}
1652 = {20, 30, 109.8}, {50, 40, 60}, {100, 40, 25}
1653 = {15, 27.5, 15 14 13 12 10 7 3 3}, {25, 76.2, 28 27 26 25 23 20 16 11},
       {35, 149.4, 37 36 35 34 32 29 25 20}
)";

// The path in the system code page, for the narrow interfaces.
std::string narrow(const std::wstring& path);
// Windows path of a file of the sample data set (bin\data\name).
std::wstring samplePath(const wchar_t* name);
// Offline, with the sample catalogue open (close it with duv_close); false
// when it cannot be opened.
bool openSampleCatalogue();
// A model file's text: its name and a parameter record for each name.
std::string modelWithParameters(const char* name, std::initializer_list<const char*> parameters);

// The program, data and offline folders set to one folder while the object
// lives; the environment is set back when it goes.
class Folders {
public:
    explicit Folders(const std::wstring& folder);
    ~Folders();
    Folders(const Folders&) = delete;
    Folders& operator=(const Folders&) = delete;

private:
    qa_appenv saved_;
};

// The process's technical database (the one TavQtd keeps) while the object
// lives: the sample data, or a data file of the technical dictionary built
// from table text. It is closed again when the object goes.
class ProcessDatabase {
public:
    ProcessDatabase();
    explicit ProcessDatabase(const std::string& table);
    ~ProcessDatabase();
    ProcessDatabase(const ProcessDatabase&) = delete;
    ProcessDatabase& operator=(const ProcessDatabase&) = delete;

    int16_t handle() const { return handle_; }
    bool ok() const { return handle_ >= 0; }
    const std::string& message() const { return message_; }

private:
    tavtest::TempDir dir_;
    int16_t handle_ = -1;
    std::string message_;
};

// The shell's "open" of ".log" files goes, while the object lives, to the
// recorder of the tests, which writes down each path it is started with.
class OpenRecorder {
public:
    OpenRecorder();
    ~OpenRecorder();
    OpenRecorder(const OpenRecorder&) = delete;
    OpenRecorder& operator=(const OpenRecorder&) = delete;

    // The paths opened so far, one a line; waits a while for the recorder
    // when at least one is expected.
    std::string opened(bool expectOne) const;

private:
    tavtest::TempDir dir_;
    std::wstring record_;
    std::wstring savedExt_;
};

// The module folder pointed at a folder of the test while the object lives.
class ModuleFolder {
public:
    explicit ModuleFolder(const std::wstring& folder);
    ~ModuleFolder();
    ModuleFolder(const ModuleFolder&) = delete;
    ModuleFolder& operator=(const ModuleFolder&) = delete;

private:
    std::string saved_;
};

// Family records as the main program's driver fills them (zeroed first).
cadfamily_def familyDef(const char* name, const char* qtdclass, const char* qpdclass, int16_t sizingmode,
                        std::initializer_list<int16_t> shape = {});
// A member named after its code (name empty: the code), with parameter pairs.
std::unique_ptr<cadfamily_member> member(const char* code,
                                         std::initializer_list<std::pair<const char*, const char*>> pairs = {},
                                         const char* name = nullptr);

// A copy of the member with eight of its bytes set at random (texts losing
// their zero, counts out of range).
std::unique_ptr<cadfamily_member> mutated(const cadfamily_member& base, std::mt19937& random);

} // namespace cadexptest
