/*
 * Runs the CAD exports that live in other modules. The MagiCAD and Revit entries come from
 * TavMagi, which is loaded here and kept in one static binding; the Bentley and IDA entries are
 * asked of mlib_dsg_export on each call. cadexp_magidrop and cadexp_ida fetch the selection's
 * method data and pass it to their block variants, which change a heap copy, so the selection's
 * own data stays as it was. The remaining functions find facts the exports depend on: the product
 * kind, the RFA flag of the model and the flow-pattern method number.
 */
#include "cadexp_drivers.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "app_settings.h"
#include "cadexp_module_entry.h"
#include "cadexp_tell.h"
#include "downloads/qa_pyrrin_fetch.h"
#include "mlib_host.h"
#include "model/engine/qm_api.h"
#include "psel_panel.h"
#include "psel_product.h"

namespace cadexp_drivers_detail {

using drop_fn = int(WINAPI*)(ombr_methoddatatype* data, int rfamode);
using bentley_fn = int(WINAPI*)(const ombr_methoddatatype* block, const char* numbers);
using available_fn = int(WINAPI*)(const char* numbers, const char* code);
using ida_fn = int(WINAPI*)(ombr_methoddatatype* block);

// Between calls the three members are either all set or all null, because bind_drop releases a
// module that lacks an entry.
struct DropBinding {
    HMODULE module = nullptr;
    drop_fn magidrop = nullptr;
    drop_fn revit = nullptr;
};

DropBinding& drop()
{
    static DropBinding b;
    return b;
}

bool bind_drop(HWND owner)
{
    DropBinding& b = drop();
    if (b.magidrop && b.revit)
        return true;
    // A failed load leaves the handle null, so the next command tries again.
    if (!b.module) {
        // The 16 extra bytes hold the backslash, the 11 characters of the file name and the
        // terminator, 13 in all.
        char path[APP_PROGRAM_FOLDER_SIZE + 16];
        std::snprintf(path, sizeof path, "%s\\TavMagi.DLL", app_settings().programfolder);
        b.module = LoadLibraryA(path);
    }
    if (!b.module) {
        cadexp_tell_text(owner, 26024, "MagiDrop module not found");
        return false;
    }
    // The "@8" is the stdcall decoration for 8 bytes of arguments, here a pointer and an int. It
    // has to agree with drop_fn. When the second entry is missing the first is already set, which
    // the release below clears.
    const bool both = cadexp_module_entry(b.module, "_magidrop_export@8", &b.magidrop) &&
                      cadexp_module_entry(b.module, "_magirevit_export@8", &b.revit);
    if (!both) {
        cadexp_tell_text(owner, 26025, "Not compatible MagiDrop module");
        cadexp_magidrop_release();
        return false;
    }
    return true;
}

// The configured product's kind, -1 without one.
int configured_kind()
{
    // An empty product id counts as no product. Callers test for a negative kind, and a kind of 0
    // or more also proves that the configuration pointer isn't null.
    const qpcexetype* config = mlib_selection_config();
    return config && config->product.productid[0] ? config->product.producttype : -1;
}

} // namespace cadexp_drivers_detail

int cadexp_magidrop_block(HWND owner, int revit, const ombr_methoddatatype* block, int kind, int rfa)
{
    namespace d = cadexp_drivers_detail;
    if (!d::bind_drop(owner) || !block || kind < 0)
        return -1;
    auto copy = std::make_unique<ombr_methoddatatype>(*block);
    // Kind 3 needs no open diagram: its operating point is completed here with a fixed damper
    // code, the product code and a set airflow flag. Other kinds must have a diagram, and which
    // message appears without one depends on the export asked for.
    if (kind == 3) {
        dsg_operatingpointtype& point = copy->operatingpoint;
        std::snprintf(point.dampercode, sizeof point.dampercode, "%s", "ZUV");
        // Copies as many bytes as point.code has, so productcode must not be the shorter field.
        std::memcpy(point.code, copy->productcode, sizeof point.code);
        const int16_t valid = 1;
        std::memcpy(&point.airflowflag, &valid, sizeof valid);
    } else if (!mlib_has_diagram()) {
        if (revit)
            cadexp_tell_text(owner, 4112, "Flow pattern or dpt+Lp(A) diagram must be opened when Revit export is used!");
        else
            cadexp_tell_text(owner, 4064, "Design airflow values or coil capacity must be specified!");
        return -1;
    }
    const d::DropBinding& b = d::drop();
    (revit ? b.revit : b.magidrop)(copy.get(), rfa);
    return 0;
}

int cadexp_magidrop(HWND owner, int revit)
{
    namespace d = cadexp_drivers_detail;
    // Binding comes first, so a missing module is reported even without a selection. The second
    // bind in cadexp_magidrop_block then returns at once.
    if (!d::bind_drop(owner))
        return -1;
    const ombr_methoddatatype* block = mlib_selection_method_data();
    const int kind = d::configured_kind();
    if (!block || kind < 0)
        return -1;
    return cadexp_magidrop_block(owner, revit, block, kind, cadexp_model_rfa());
}

void cadexp_magidrop_release()
{
    cadexp_drivers_detail::DropBinding& b = cadexp_drivers_detail::drop();
    if (b.module)
        FreeLibrary(b.module);
    // The entry pointers are dead once the module is freed, so they are cleared with it and the
    // next bind starts from nothing.
    b = cadexp_drivers_detail::DropBinding{};
}

int cadexp_bentley(HWND owner)
{
    namespace d = cadexp_drivers_detail;
    HMODULE module = nullptr;
    const auto entry = reinterpret_cast<d::bentley_fn>(
        reinterpret_cast<void*>(mlib_dsg_export("_bentley_export@8", &module)));
    // Two cases end in -2: a module without the entry, which gets the message, and no module at
    // all, for which this function shows no text.
    if (!entry) {
        if (module)
            cadexp_tell_text(owner, 1959, "Cannot find methodfunction!");
        return -2;
    }
    const ombr_methoddatatype* block = mlib_selection_method_data();
    if (!block || d::configured_kind() < 0)
        return -1;
    // The configuration can be used unchecked because configured_kind() was not negative.
    entry(block, mlib_selection_config()->product.groups);
    return 0;
}

int cadexp_bentley_available()
{
    namespace d = cadexp_drivers_detail;
    if (d::configured_kind() < 0)
        return 0;
    HMODULE module = nullptr;
    const auto entry = reinterpret_cast<d::available_fn>(
        reinterpret_cast<void*>(mlib_dsg_export("_is_bentley_export_available@8", &module)));
    const qpcexetype* config = mlib_selection_config();
    return entry && entry(config->product.groups, config->basecode) != 0 ? 1 : 0;
}

int cadexp_ida_block(HWND owner, const ombr_methoddatatype* block)
{
    namespace d = cadexp_drivers_detail;
    HMODULE module = nullptr;
    const auto entry = reinterpret_cast<d::ida_fn>(
        reinterpret_cast<void*>(mlib_dsg_export("_ida_information_to_clipboard@4", &module)));
    if (!entry) {
        if (module)
            cadexp_tell_text(owner, 1959, "Cannot find methodfunction!");
        return -2;
    }
    // cadexp_ida passes the selection's block on without a check, so null is caught here. The
    // entry was tested earlier, so a missing entry gives -2 even when there is no block.
    if (!block)
        return -1;
    auto copy = std::make_unique<ombr_methoddatatype>(*block);
    // The method number must be in the copy before the entry is called. A 0 means that no method
    // was found, and the export isn't run.
    const int16_t method = static_cast<int16_t>(cadexp_dsg_flowpattern_method(copy->productcode));
    std::memcpy(&copy->method, &method, sizeof method);
    if (method == 0) {
        cadexp_tell_text(owner, 26026, "No flowpattern method found!");
        return -2;
    }
    return entry(copy.get());
}

int cadexp_ida(HWND owner)
{
    return cadexp_ida_block(owner, mlib_selection_method_data());
}

int cadexp_model_rfa_of(qm_handle model)
{
    if (!model)
        return 0;
    // Resetting comes before reading, so the flag doesn't depend on values set earlier in this
    // model.
    qm_set_params_default(model);
    double rfa = 0.0;
    if (qm_get_param_value(model, "RFA", &rfa) != 0)
        return 1;
    // The fraction is cut off: 1.0 gives 1, 0.9 gives 0.
    return static_cast<int>(rfa);
}

int cadexp_model_rfa()
{
    if (psel_load_tab_model(-1) != 0 || !psel_product().model)
        return 0;
    // A copy of its own: the defaults must not reach the model the view shows.
    const std::unique_ptr<pyrrin_datatype, decltype(&qm_release)> copy(qa_read_pyrrin(psel_product().modelfile, 0),
                                                                     qm_release);
    // A failed read leaves the pointer null, which cadexp_model_rfa_of answers with 0; otherwise
    // qm_release frees the copy on return.
    return cadexp_model_rfa_of(copy.get());
}

int cadexp_dsg_flowpattern_method(const char* code)
{
    auto list = std::make_unique<mlib_methodlisttype>();
    if (psel_read_product_methods(code, list.get()) < 0)
        return 0;
    int number = 0;
    for (int i = 0; i < list->count; ++i) {
        const mlib_methodtype& m = list->entries[i];
        // The search runs on after a match: methods 105 and then 120 give 120. Both ends of the
        // range count, and the library name is compared without regard to case.
        if (_stricmp(m.library, "TavDsg") == 0 && m.number >= 101 && m.number <= 199)
            number = m.number;
    }
    return number;
}
