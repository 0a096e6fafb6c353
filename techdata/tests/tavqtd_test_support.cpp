// Helpers of the technical data library's tests.
#include "tavqtd_test_support.h"

#include <string.h>
#include <windows.h>

#include "database/velda_access.h"
#include "databuild.h"

namespace qtdtest {

std::wstring samplePath(const wchar_t* name)
{
    return tavtest::binPath() + L"\\data\\" + name;
}

std::string narrow(const std::wstring& path)
{
    // The length -1 makes both calls count the terminating zero: "abc" gives n = 4, and the resize
    // below cuts it back to 3. A failed conversion leaves an empty string.
    const int n = WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n > 0 ? n : 1), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, out.data(), n, nullptr, nullptr);
    out.resize(strlen(out.c_str()));
    return out;
}

Database::Database()
    : handle_(qbopendatabasew(samplePath(L"TAVQTD.DDQ").c_str(), samplePath(L"TAVQTD.QTD").c_str(), 0))
{
}

// If writing or building fails, handle_ keeps its initial -1, so ok() is false and nothing is
// closed later.
Database::Database(const std::string& table)
{
    const std::wstring tableFile = dir_.file(L"table.txt");
    const std::wstring dataFile = dir_.file(L"FIXTURE.QTD");
    if (!tavtest::writeFileBytes(tableFile, table)) {
        message_ = "cannot write the table";
        return;
    }
    if (qb_build_datafile(samplePath(L"TAVQTD.DDQ"), {tableFile}, dataFile, message_))
        handle_ = qbopendatabasew(samplePath(L"TAVQTD.DDQ").c_str(), dataFile.c_str(), 0);
}

Database::~Database()
{
    // This body runs before the members are destroyed, so the fixture's data file is closed before
    // dir_ goes.
    if (handle_ >= 0)
        qbclosedatabase(handle_);
}

std::string sourceText(const std::wstring& relative)
{
    return tavtest::readFileBytes(tavtest::sourcePath(relative));
}

std::vector<std::string> matchedIds(const qpdrecsettype& set)
{
    std::vector<std::string> ids;
    const auto* items = static_cast<const qpdrecitemtype*>(set.records.items);
    // Stops at the first unmatched record, so matched ones must stand at the front of items; later
    // ones would be left out.
    for (int32_t i = 0; i < set.records.count && items[i].matched; ++i)
        ids.emplace_back(items[i].id);
    return ids;
}

} // namespace qtdtest
