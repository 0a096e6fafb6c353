// Sample and own catalogues for the catalogue library's tests.
#include "catalogue_fixture.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "config/qpcexe_setup.h"

#include "database/duv_database.h"
#include "databuild.h"

namespace duvtest {

// Gives the tests their catalogues, products and configurations. A catalogue is either the sample
// under bin or one built from table text with the sample dictionary; both are opened through
// narrow paths and closed when the fixture or object ends. Products can also be made in memory
// with makeProduct, which Configuration::setUp passes on to the configuration code. The remaining
// helpers look up parameters, values and list entries by name, so that tests need not rely on
// positions.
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
    // The length -1 makes the count include the terminator: "abc" gives n = 4 and a string of 3. A
    // failed conversion gives 0 and so an empty text.
    const int n = WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n > 0 ? n - 1 : 0), '\0');
    if (n > 1)
        WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, &out[0], n, nullptr, nullptr);
    return out;
}

// The file names are fixed, so a second build in the same folder writes to the same paths.
// Failures are added with ADD_FAILURE because the ASSERT macros cannot be used in a function that
// returns a value.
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

// The result of opening is kept unchecked, a negative one included; a test that depends on the
// catalogue has to look at handle().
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
    // A fatal failure here makes googletest skip the test body, while TearDown still runs.
    ASSERT_GE(duv_open_database(narrow(sampleDictionary()).c_str(), narrow(sampleData()).c_str()), 0)
        << "the sample catalogue is built into bin\\data";
}

void SampleCatalogue::TearDown()
{
    duv_close();
}

// Runs before the fixture's members are destroyed, so the catalogue is closed while its folder
// still exists.
void OwnCatalogue::TearDown()
{
    duv_close();
}

bool OwnCatalogue::open(const std::string& table)
{
    const std::wstring data = buildCatalogue(folder, table);
    // An empty path means that the build failed and has already been reported, so nothing is
    // opened.
    return !data.empty() && duv_open_database(narrow(sampleDictionary()).c_str(), narrow(data).c_str()) >= 0;
}

// Compares with case and returns the first match. The pointer leads into the product's own list
// and is valid only as long as that list is unchanged.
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
    // The test of par ends the loop at once for an unknown parameter, so a missing parameter and a
    // missing value both give null.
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

std::wstring wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

// Without WS_VISIBLE the window is created but not shown.
OwnerWindow::OwnerWindow()
    : wnd(CreateWindowExW(0, L"STATIC", L"Owner", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                          GetModuleHandleW(nullptr), nullptr))
{
}

OwnerWindow::~OwnerWindow()
{
    DestroyWindow(wnd);
}

void makeProduct(qpcptype* p, const std::string& id, const std::vector<ParamSpec>& params)
{
    // The record must have been initialised by the caller; the reset lets it be filled again.
    qpcp_reset(p);
    std::snprintf(p->productid, sizeof p->productid, "%s", id.c_str());
    for (const ParamSpec& spec : params) {
        qpcpartype par;
        qpcpar_init(&par);
        std::snprintf(par.name, sizeof par.name, "%s", spec.name.c_str());
        par.parclass = spec.parclass;
        par.valuetype = spec.valuetype;
        par.separator = spec.separator;
        for (const ValueSpec& v : spec.values) {
            qpcparvaluetype value;
            std::memset(&value, 0, sizeof value);
            std::snprintf(value.condition, sizeof value.condition, "%s", v.condition.c_str());
            std::snprintf(value.text, sizeof value.text, "%s", v.text.c_str());
            // At most QPC_DESCRIPTION_SIZE - 1 characters are copied, and the memset above
            // supplies the terminator when the text is cut.
            wcsncpy(value.english, v.english.c_str(), QPC_DESCRIPTION_SIZE - 1);
            gwarray_append(&par.values, &value);
        }
        // props has a fixed size, so parameters beyond QPC_MAX_PARAMS go only into the params
        // list, and nparams can then be smaller than params.count.
        if (p->nparams < QPC_MAX_PARAMS)
            qpcpar_copyprops_to(&par, &p->props[p->nparams++]);
        gwarray_append(&p->params, &par);
    }
}

int Configuration::setUp(const std::string& id, const std::vector<ParamSpec>& params, HWND owner)
{
    qpcptype p;
    qpcp_init(&p);
    makeProduct(&p, id, params);
    const int rc = qpcexe_set_product(owner, &c, &p);
    // The product is released whatever the result was; tests see only what the configuration holds
    // in c.
    qpcp_release(&p);
    return rc;
}

int Configuration::index(const char* name) const
{
    // Ignores case, unlike the lookups of ProductRecord.
    for (int i = 0; i < c.params.count; ++i)
        if (_stricmp(c.params.entries[i].name, name) == 0)
            return i;
    return -1;
}

std::string Configuration::value(const char* name) const
{
    const int i = index(name);
    if (i < 0)
        return "<absent>";
    const qfncparam_type& par = c.params.entries[i];
    if (!par.hasValue)
        return "<none>";
    if (par.kind == QFNC_KIND_SYMBOL)
        return reinterpret_cast<const char*>(par.value);
    double number = 0;
    // A number is stored as the bytes of a double in the value buffer, so it is copied out and not
    // read through a cast pointer.
    std::memcpy(&number, par.value, sizeof number);
    char text[64];
    // "%g" keeps six significant digits: 2400 gives "2400", but 1234567 gives "1.23457e+06".
    std::snprintf(text, sizeof text, "%g", number);
    return text;
}

void Configuration::set(const char* name, const std::string& value)
{
    const int i = index(name);
    // A failed assertion leaves only this function; the calling test goes on.
    ASSERT_GE(i, 0) << name;
    if (c.params.entries[i].kind == QFNC_KIND_SYMBOL)
        qfncparams_set_smbv_at(&c.params, i, value.empty() ? 0 : 1, value.c_str());
    else
        qfncparams_set_nmbv_at(&c.params, i, value.empty() ? 0 : 1, value.empty() ? 0 : std::atof(value.c_str()));
}

const qpcexe_sstype& Configuration::list(const char* name) const
{
    // Static, because a reference to it is returned for unknown names.
    static qpcexe_sstype none = {};
    int i = index(name);
    if (i < 0)
        return none;
    // Parameters are numbered through three groups, while ss has a separate start for each. With
    // nbase 3 and nextended 2, index 4 becomes entry 1 of the extended group and index 5 becomes
    // entry 0 of the last.
    if (i < c.nbase)
        return c.ss[QPC_SS_BASE + i];
    i -= c.nbase;
    if (i < c.nextended)
        return c.ss[QPC_SS_EXTENDED + i];
    i -= c.nextended;
    return i < c.nmagicad ? c.ss[QPC_SS_MAGICAD + i] : none;
}

std::vector<std::wstring> Configuration::entries(const char* name) const
{
    const qpcexe_sstype& ss = list(name);
    std::vector<std::wstring> out;
    const auto* items = static_cast<const qpcexe_ssentrytype*>(ss.entries.items);
    for (int32_t k = 0; k < ss.entries.count; ++k)
        out.push_back(items[k].text);
    return out;
}

std::wstring Configuration::selected(const char* name) const
{
    const qpcexe_sstype& ss = list(name);
    const auto* items = static_cast<const qpcexe_ssentrytype*>(ss.entries.items);
    // The upper bound matters for the empty list that stands for an unknown name: its selected is
    // 0, but so is its count.
    return ss.selected >= 0 && ss.selected < ss.entries.count ? items[ss.selected].text : L"";
}

std::string Configuration::codes() const
{
    // The bars stay even around empty texts, so each part keeps its place in the comparison.
    return std::string(c.basecode) + "|" + c.ext1 + "|" + c.ext2 + "|" + c.ext3 + "|" + c.shortcode;
}

} // namespace duvtest
