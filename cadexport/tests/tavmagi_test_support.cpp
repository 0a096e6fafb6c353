#include "tavmagi_test_support.h"

#include <windows.h>

#include "databuild.h"
#include "db/qtd_database.h"

namespace cadexptest {

std::string narrow(const std::wstring& path)
{
    char out[1000] = {};
    WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, out, sizeof out - 1, nullptr, nullptr);
    return out;
}

std::wstring samplePath(const wchar_t* name)
{
    return tavtest::binPath() + L"\\data\\" + name;
}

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
    qtd_close();
    handle_ = qtd_open_database(narrow(samplePath(L"TAVQTD.DDQ")).c_str(), narrow(samplePath(L"TAVQTD.QTD")).c_str());
}

ProcessDatabase::ProcessDatabase(const std::string& table)
{
    qtd_close();
    const std::wstring tableFile = dir_.file(L"table.txt");
    const std::wstring dataFile = dir_.file(L"FIXTURE.QTD");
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

} // namespace cadexptest
