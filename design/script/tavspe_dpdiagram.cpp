// The pressure diagram picture through the diagram plug-in. The plug-in is
// taken only from the design module's own folder, by its absolute path, so
// that no file of the same name in a data folder is ever run.
#include "script/tavspe_dpdiagram.h"

#include "entry/dsg_method.h"
#include "language/qlg_message.h"
#include "units/qa_units.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace tavspe_dpdiagram_detail {

typedef int16_t(WINAPI* DiagramFn)(ombr_methoddatatype*, const float*, int16_t);

// The plug-in stays loaded for the rest of the process once found.
struct PlugIn {
    HMODULE module = nullptr;
    DiagramFn diagram = nullptr;
};

PlugIn& plugIn()
{
    static PlugIn p;
    return p;
}

// The folder of the module this code lies in, with its trailing separator.
std::string ownFolder()
{
    HMODULE self = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&plugIn), &self);
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(self, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return std::string();
    std::string folder(path, n);
    return folder.substr(0, folder.find_last_of("\\/") + 1);
}

DiagramFn load()
{
    PlugIn& p = plugIn();
    if (p.diagram != nullptr)
        return p.diagram;
    if (p.module == nullptr) {
        const std::string folder = ownFolder();
        if (!folder.empty())
            p.module = LoadLibraryExA((folder + "TAVDGR.DLL").c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
        if (p.module == nullptr) {
            qlg_gwmsg_info(nullptr, 1979, "Diagram module not found");
            return nullptr;
        }
    }
    p.diagram = reinterpret_cast<DiagramFn>(reinterpret_cast<void*>(GetProcAddress(p.module, "_dpl02_diagram@12")));
    if (p.diagram == nullptr)
        qlg_gwmsg_info(nullptr, 1980, "Not compatible diagram module");
    return p.diagram;
}

// The record's pairs into the block's slots; an "AC" item leaves its slot
// empty, and the product's accessory list comes from it.
int16_t copyPairs(const tavspe_pairtype* from, int16_t n, qa_propar* to, char* accessories)
{
    const int16_t count = n < QA_PROPAR_SLOTS ? n : static_cast<int16_t>(QA_PROPAR_SLOTS);
    for (int i = 0; i < count; ++i) {
        char key[sizeof from[i].key + 1] = {};
        char value[sizeof from[i].value + 1] = {};
        std::memcpy(key, from[i].key, sizeof from[i].key);
        std::memcpy(value, from[i].value, sizeof from[i].value);
        if (_stricmp(key, "AC") == 0) {
            if (accessories != nullptr)
                std::snprintf(accessories, QA_ACCESSORY_SIZE, "%s", value);
            continue;
        }
        std::snprintf(to[i].key, sizeof to[i].key, "%s", key);
        std::snprintf(to[i].value, sizeof to[i].value, "%.*s", QA_PROPAR_VALUE_MAX, value);
    }
    return count;
}

bool isClass(const tavspe_worktype& w, const char* cls)
{
    return std::strcmp(w.cls, cls) == 0;
}

constexpr int kCurvePairs = 101;

// Airflow and throw to 0.2 m/s pairs from the lower to the upper airflow
// limit; false when a throw run fails.
bool throwCurve(const tavspe_worktype& w, std::vector<float>* curve)
{
    float lo = 0.0f, hi = 0.0f;
    tavspe_airflow_limits(&w, tavspe_st.damperlast, &lo, &hi);
    const float step = std::max((hi - lo) / 100.0f, 1.0f);
    for (int i = 0; i < kCurvePairs && lo + step * static_cast<float>(i) <= hi; ++i) {
        tavspe_rowtype row{};
        row.qv = row.qvn = lo + step * static_cast<float>(i);
        row.aq = tavspe_st.aqnominal;
        tavspe_throwtype t{};
        if (tavspe_throw_of(&w, &row, 0, 0.2f, &t) != 0)
            return false;
        curve->push_back(row.qv);
        curve->push_back(t.t02);
    }
    return true;
}

} // namespace tavspe_dpdiagram_detail

int16_t tavspe_dpdiagram_method(const tavspe_worktype* w, int total)
{
    namespace dd = tavspe_dpdiagram_detail;
    int16_t m = 2;
    if (w->kind == DSG_KIND_DIFFUSER_COIL)
        m = 192;
    else if (dd::isClass(*w, "NEJ"))
        m = 32;
    else if (dd::isClass(*w, "WUN"))
        m = 162;
    else if (dd::isClass(*w, "QIW"))
        m = 102;
    else if (dd::isClass(*w, "JIZ"))
        m = 112;
    return static_cast<int16_t>(total ? m : m - 1);
}

void tavspe_dpdiagram(tavspe_worktype* w, HDC dc)
{
    namespace dd = tavspe_dpdiagram_detail;
    const bool total = tavspe_has_output("DPTD") != 0;
    std::vector<float> curve;
    if (!dd::isClass(*w, "QUN") && !dd::isClass(*w, "QIW") && !dd::isClass(*w, "JIZ") &&
        !dd::throwCurve(*w, &curve)) {
        tavspe_write_error(w, "Erroneous dp-diagram fata");
        return;
    }
    const dd::DiagramFn diagram = dd::load();
    if (diagram == nullptr) {
        tavspe_write_error(w, "Erroneous dp-diagram fata");
        return;
    }
    auto block = std::make_unique<ombr_methoddatatype>();
    block->dc[0] = dc;
    std::snprintf(block->productcode, sizeof block->productcode, "%.30s", w->product.code);
    std::snprintf(block->subproductcode, sizeof block->subproductcode, "%.30s", w->product.subcode);
    block->nparams = dd::copyPairs(w->product.params, w->product.nparams, block->params, block->accessories);
    block->nsubparams = dd::copyPairs(w->product.subparams, w->product.nsubparams, block->subparams, nullptr);
    block->diagramkind = 1;
    block->method = tavspe_dpdiagram_method(w, total ? 1 : 0);
    unit_set_system(tavspe_st.unitsys);
    // The plug-in reads a whole table of pairs even when it is given fewer.
    const int16_t pairs = static_cast<int16_t>(curve.size() / 2);
    curve.resize(2 * dd::kCurvePairs + 2, 0.0f);
    if (diagram(block.get(), curve.data(), pairs) < 0) {
        tavspe_write_error(w, "Erroneous dp-diagram fata");
        return;
    }
    w->width = block->picwidth;
    w->height = block->picheight;
}

void tavspe_dpdiagram_release(void)
{
    auto& p = tavspe_dpdiagram_detail::plugIn();
    if (p.module != nullptr)
        FreeLibrary(p.module);
    p = {};
}
