// Sample and own catalogues for the catalogue library's tests.
#include "catalogue_fixture.h"

#include <windows.h>

#include <vector>

#include "database/duv_database.h"
#include "databuild.h"

namespace duvtest {

std::wstring sampleDictionary()
{
    return tavtest::binPath() + L"\\data\\TAVQPC.DDQ";
}

std::wstring sampleData()
{
    return tavtest::binPath() + L"\\data\\TAVQPC.DUV";
}

std::string narrow(const std::wstring& path)
{
    const int n = WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n > 0 ? n - 1 : 0), '\0');
    if (n > 1)
        WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, &out[0], n, nullptr, nullptr);
    return out;
}

std::wstring buildCatalogue(const tavtest::TempDir& folder, const std::string& table)
{
    const std::wstring source = folder.file(L"catalogue.txt");
    const std::wstring output = folder.file(L"CATALOGUE.DUV");
    if (!tavtest::writeFileBytes(source, table)) {
        ADD_FAILURE() << "cannot write the table";
        return {};
    }
    std::string message;
    if (!qb_build_datafile(sampleDictionary(), {source}, output, message)) {
        ADD_FAILURE() << message;
        return {};
    }
    return output;
}

OpenCatalogue::OpenCatalogue(const std::wstring& dictionary, const std::wstring& data)
    : handle_(duv_open_database(narrow(dictionary).c_str(), narrow(data).c_str()))
{
}

OpenCatalogue::~OpenCatalogue()
{
    duv_close();
}

void SampleCatalogue::SetUp()
{
    ASSERT_GE(duv_open_database(narrow(sampleDictionary()).c_str(), narrow(sampleData()).c_str()), 0)
        << "the sample catalogue is built into bin\\data";
}

void SampleCatalogue::TearDown()
{
    duv_close();
}

void OwnCatalogue::TearDown()
{
    duv_close();
}

bool OwnCatalogue::open(const std::string& table)
{
    const std::wstring data = buildCatalogue(folder, table);
    return !data.empty() && duv_open_database(narrow(sampleDictionary()).c_str(), narrow(data).c_str()) >= 0;
}

const qpcpartype* ProductRecord::param(const char* name) const
{
    for (int32_t i = 0; i < p.params.count; ++i)
        if (std::string(param(i).name) == name)
            return &param(i);
    return nullptr;
}

const qpcparvaluetype* ProductRecord::value(const char* name, const char* code) const
{
    const qpcpartype* par = param(name);
    const auto* values = par ? static_cast<const qpcparvaluetype*>(par->values.items) : nullptr;
    for (int32_t i = 0; par && i < par->values.count; ++i)
        if (std::string(values[i].text) == code)
            return &values[i];
    return nullptr;
}

std::vector<std::string> ProductRecord::names() const
{
    std::vector<std::string> out;
    for (int32_t i = 0; i < p.params.count; ++i)
        out.push_back(param(i).name);
    return out;
}

std::vector<std::string> ParameterRecord::codes() const
{
    std::vector<std::string> out;
    const auto* values = static_cast<const qpcparvaluetype*>(par.values.items);
    for (int32_t i = 0; i < par.values.count; ++i)
        out.push_back(values[i].text);
    return out;
}

} // namespace duvtest
