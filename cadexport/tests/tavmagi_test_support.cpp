/*
 * Prepares the surroundings a test of the export module needs and puts them back afterwards. Small
 * guard objects save or replace process-wide state in their constructors (environment folders, the
 * technical database, the shell's handler for ".log", the module folder) and undo that in their
 * destructors, so they belong on the stack and should not overlap with another of the same kind.
 * The remaining functions build input: paths in the code page, model text and family records,
 * including damaged ones. Fixture databases are first written as table text, then built, then
 * opened.
 */
#include "tavmagi_test_support.h"

#include <windows.h>

#include <cstring>

#include "base/cadexp_module.h"
#include "databuild.h"
#include "database/duv_database.h"
#include "db/qtd_database.h"

namespace cadexptest {

std::string narrow(const std::wstring& path)
{
    // Zeroed, with one byte held back from the conversion, so the result ends in a zero.
    char out[1000] = {};
    WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, out, sizeof out - 1, nullptr, nullptr);
    return out;
}

std::wstring samplePath(const wchar_t* name)
{
    return tavtest::binPath() + L"\\data\\" + name;
}

bool openSampleCatalogue()
{
    qa_env().offline = 1;
    return duv_open_database(narrow(samplePath(L"TAVQPC.DDQ")).c_str(), narrow(samplePath(L"TAVQPC.DUV")).c_str()) >= 0;
}

std::string modelWithParameters(const char* name, std::initializer_list<const char*> parameters)
{
    std::string text = std::string("rec 00 0\ni32 1204 2019080\nwtext 1505 ") + name + "\n";
    int index = 0;
    // Records are numbered from 1: the names A and B give "rec AP 1" with text A, then "rec AP 2"
    // with text B.
    for (const char* parameter : parameters)
        text += "rec AP " + std::to_string(++index) + "\ntext 1501 " + parameter + "\nf32 1304 1\n";
    return text;
}

// The whole environment is copied in the initializer, before qa_init_paths changes it.
Folders::Folders(const std::wstring& folder) : saved_(qa_env())
{
    const std::string f = narrow(folder);
    qa_init_paths("Tav Test", f.c_str(), f.c_str(), f.c_str(), "");
}

Folders::~Folders()
{
    qa_env() = saved_;
}

ProcessDatabase::ProcessDatabase()
{
    // The process keeps a single technical database, so one left open earlier has to go before
    // this one is opened.
    qtd_close();
    handle_ = qtd_open_database(narrow(samplePath(L"TAVQTD.DDQ")).c_str(), narrow(samplePath(L"TAVQTD.QTD")).c_str());
}

ProcessDatabase::ProcessDatabase(const std::string& table)
{
    qtd_close();
    const std::wstring tableFile = dir_.file(L"table.txt");
    const std::wstring dataFile = dir_.file(L"FIXTURE.QTD");
    // Each early return leaves handle_ at -1, so ok() is false and message() tells which step
    // failed.
    if (!tavtest::writeFileBytes(tableFile, table)) {
        message_ = "cannot write the table";
        return;
    }
    if (!qb_build_datafile(samplePath(L"TAVQTD.DDQ"), {tableFile}, dataFile, message_))
        return;
    handle_ = qtd_open_database(narrow(samplePath(L"TAVQTD.DDQ")).c_str(), narrow(dataFile).c_str());
}

ProcessDatabase::~ProcessDatabase()
{
    qtd_close();
}

namespace tavmagi_test_support_detail {

std::wstring readRegDefault(const wchar_t* key)
{
    // The size is passed in bytes, not characters. A missing value, or one too long for the
    // buffer, reads as an empty string.
    wchar_t value[300] = {};
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_CLASSES_ROOT, key, nullptr, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
        return L"";
    return value;
}

void setRegDefault(const wchar_t* key, const std::wstring& value)
{
    HKEY k = nullptr;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, key, 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr) != ERROR_SUCCESS)
        return;
    // The byte count includes the closing zero: "TavMagiTestLog" has 14 characters and is stored
    // as 30 bytes.
    RegSetValueExW(k, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(k);
}

} // namespace tavmagi_test_support_detail

using tavmagi_test_support_detail::readRegDefault;
using tavmagi_test_support_detail::setRegDefault;

OpenRecorder::OpenRecorder()
{
    record_ = dir_.file(L"opened.txt");
    // Processes started from this one inherit the variable, which is how the recorder learns where
    // to write.
    SetEnvironmentVariableW(L"TAVMAGI_OPEN_RECORD", record_.c_str());
    // Must be read before the next line replaces it, as the destructor restores from this copy.
    savedExt_ = readRegDefault(L".log");
    setRegDefault(L".log", L"TavMagiTestLog");
    // The quotes around %1 keep a path with spaces together as the recorder's single argument.
    const std::wstring command = L"\"" + tavtest::binPath() + L"\\tavmagi_open_recorder.exe\" \"%1\"";
    setRegDefault(L"TavMagiTestLog\\shell\\open\\command", command);
}

OpenRecorder::~OpenRecorder()
{
    if (savedExt_.empty())
        RegDeleteKeyW(HKEY_CLASSES_ROOT, L".log");
    else
        setRegDefault(L".log", savedExt_);
    // The whole tree is deleted because the command sits in nested subkeys, which RegDeleteKeyW
    // would not remove.
    RegDeleteTreeW(HKEY_CLASSES_ROOT, L"TavMagiTestLog");
    SetEnvironmentVariableW(L"TAVMAGI_OPEN_RECORD", nullptr);
}

std::string OpenRecorder::opened(bool expectOne) const
{
    // Polls for the file up to 100 times, 50 ms apart, so about five seconds at the longest.
    for (int i = 0; expectOne && i < 100 && GetFileAttributesW(record_.c_str()) == INVALID_FILE_ATTRIBUTES; ++i)
        Sleep(50);
    // With nothing expected there is no event to wait for; the fixed pause gives an unwanted start
    // time to show up in the file.
    if (!expectOne)
        Sleep(500);
    return tavtest::readFileBytes(record_);
}

ModuleFolder::ModuleFolder(const std::wstring& folder) : saved_(cadexp_module_folder())
{
    cadexp_module_set_folder(narrow(folder).c_str());
}

ModuleFolder::~ModuleFolder()
{
    cadexp_module_set_folder(saved_.c_str());
}

cadfamily_def familyDef(const char* name, const char* qtdclass, const char* qpdclass, int16_t sizingmode,
                        std::initializer_list<int16_t> shape)
{
    cadfamily_def def{};
    // Copying one byte less than the field into the zeroed record cuts long names but keeps them
    // terminated.
    std::strncpy(def.name, name, sizeof def.name - 1);
    std::strncpy(def.qtdclass, qtdclass, sizeof def.qtdclass - 1);
    std::strncpy(def.qpdclass, qpdclass, sizeof def.qpdclass - 1);
    def.sizingmode = sizingmode;
    // nshape is both the write position and the final count; the list must fit into def.shape.
    for (int16_t v : shape)
        def.shape[def.nshape++] = v;
    return def;
}

std::unique_ptr<cadfamily_member> member(const char* code,
                                         std::initializer_list<std::pair<const char*, const char*>> pairs,
                                         const char* name)
{
    auto m = std::make_unique<cadfamily_member>();
    std::memset(m.get(), 0, sizeof *m);
    std::strncpy(m->code, code, sizeof m->code - 1);
    std::strncpy(m->name, name ? name : code, sizeof m->name - 1);
    std::strncpy(m->codetext, code, sizeof m->codetext - 1);
    for (const auto& p : pairs) {
        std::strncpy(m->pairs.items[m->pairs.count].name, p.first, CADFAMILY_PAIR_NAME_SIZE - 1);
        std::strncpy(m->pairs.items[m->pairs.count].value, p.second, CADFAMILY_PAIR_VALUE_SIZE - 1);
        ++m->pairs.count;
    }
    return m;
}

std::unique_ptr<cadfamily_member> mutated(const cadfamily_member& base, std::mt19937& random)
{
    auto m = std::make_unique<cadfamily_member>(base);
    unsigned char* bytes = reinterpret_cast<unsigned char*>(m.get());
    // Positions are drawn independently and may repeat, so at most eight bytes differ from the
    // base.
    for (int k = 0; k < 8; ++k)
        bytes[random() % sizeof *m] = static_cast<unsigned char>(random());
    return m;
}

} // namespace cadexptest
