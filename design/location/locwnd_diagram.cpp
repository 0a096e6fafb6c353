// The location window's product diagrams: the call block for the diagram
// plug-in and the plug-in itself, bound once by its full path in the
// program's folder and kept until the process ends.
#include "location/locwnd.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "dialogs/dsgdlg_state.h"
#include "entry/dsg_state.h"
#include "beams/qpbe_code.h"
#include "language/qlg_message.h"
#include "varbuf/qa_params.h"

namespace locwnd_diagram_detail {

typedef int(__stdcall* EntryType)(ombr_methoddatatype* block);

struct Plugin {
    std::wstring folder; // empty: the program's folder
    HMODULE module = nullptr;
    EntryType entry = nullptr;
    bool messageOpen = false;
};
Plugin plugin;

std::wstring program_folder()
{
    wchar_t path[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return std::wstring();
    std::wstring folder(path, n);
    const size_t slash = folder.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash);
}

// 0 when the entry is at hand; else the message is shown (never a second
// one while the first is open) and -1.
int bind(HWND owner)
{
    if (plugin.entry != nullptr)
        return 0;
    if (plugin.messageOpen)
        return -1;
    // The message's text number and English text.
    struct Failure {
        int32_t number;
        const char* english;
    };
    const Failure* failure = nullptr;
    static const Failure kNotFound = {1979, "Diagram module not found"};
    static const Failure kNotCompatible = {1980, "Not compatible diagram module"};
    if (plugin.module == nullptr) {
        const std::wstring folder = plugin.folder.empty() ? program_folder() : plugin.folder;
        const std::wstring path = folder + L"\\TAVDGR.DLL";
        if (!folder.empty() && GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES)
            plugin.module = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
        if (plugin.module == nullptr)
            failure = &kNotFound;
    }
    if (failure == nullptr) {
        plugin.entry = reinterpret_cast<EntryType>(
            reinterpret_cast<void*>(GetProcAddress(plugin.module, "_ombr_entry@4")));
        if (plugin.entry == nullptr)
            failure = &kNotCompatible;
    }
    if (failure == nullptr)
        return 0;
    plugin.messageOpen = true;
    qlg_gwmsg_info(owner, failure->number, failure->english);
    plugin.messageOpen = false;
    return -1;
}

bool value_set(float v)
{
    return std::fabs(v - DSG_VALUES_UNSET) > 0.1f;
}

int16_t product_method(int16_t view_mode, const dsgdlg_statetype* state)
{
    if (dsg_st.kind == 6)
        return 322;
    if (std::strncmp(dsg_st.tdclass, "QEW", 3) == 0)
        return view_mode == 6 ? 62 : 22;
    if (std::strncmp(dsg_st.tdclass, "NEJ", 3) == 0)
        return 32;
    if (std::strncmp(dsg_st.tdclass, "WUN", 3) == 0)
        return 162;
    return state->values.mode1 == 6 ? 192 : 2;
}

void product_operating_point(const dsgdlg_statetype* state, ombr_methoddatatype* block)
{
    dsg_operatingpointtype& op = block->operatingpoint;
    const dsg_valuestype& v = state->values;
    op.airflowflag = 1;
    op.airflow = state->layout.nsupply > 0 ? v.qv1 / state->layout.nsupply : v.qv1;
    switch (dsg_st.kind) {
    case 1:
    case 4:
        if (std::fabs(v.damper_max - v.damper_min) > 0.05f) {
            op.damperflag = 1;
            op.damper = v.damper_pos;
        }
        if (qpbe_has_aq(dsg_st.params) != 0)
            op.aqposition = v.aq_split;
        break;
    case 5:
        op.pressureflaga = op.pressureflagb = 1;
        op.pressurea = op.pressureb = v.oppressure2;
        if (value_set(v.damper_pos)) {
            op.damperflag = 1;
            op.damper = v.damper_pos;
        }
        break;
    default:
        if (value_set(v.other2)) {
            op.damperflag = 1;
            op.damper = v.other2;
            if (value_set(v.other1))
                op.aqposition = v.other1;
        } else if (value_set(v.other1)) {
            op.damperflag = 1;
            op.damper = v.other1;
        }
        break;
    }
}

// The pixel height of the font of the dialog holding the pane (that of the
// GUI font without one).
int label_height(HWND pane)
{
    HWND dialog = GetParent(pane);
    HFONT font = dialog ? reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0)) : nullptr;
    LOGFONTW face{};
    if (!font || GetObjectW(font, sizeof face, &face) == 0 || face.lfHeight == 0)
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof face, &face);
    return std::max(8, std::abs(static_cast<int>(face.lfHeight)));
}

} // namespace locwnd_diagram_detail

int locwnd_diagram_block(const dsgdlg_statetype* state, int16_t view_mode, HWND parent, HDC dc,
                         ombr_methoddatatype* block)
{
    using namespace locwnd_diagram_detail;
    if (state == nullptr || block == nullptr ||
        !(view_mode == 1 || view_mode == 4 || view_mode == 5 || view_mode == 6))
        return -1;
    std::memset(block, 0, sizeof *block);
    block->parent = parent;
    block->dc[0] = dc;
    block->diagramkind = 1;
    std::memcpy(block->productcode, dsg_st.code, sizeof block->productcode - 1);
    std::memcpy(block->subproductcode, dsg_st.subcode, sizeof block->subproductcode - 1);
    std::memcpy(block->operatingpoint.code, block->productcode, sizeof block->operatingpoint.code);
    qa_varbuf_write_md_params(block, dsg_st.params);
    dsg_operatingpointtype& op = block->operatingpoint;
    if (view_mode == 4) {
        block->method = 302;
        op.pressureflagb = 1;
        op.pressureb = state->values.oppressure2;
    } else if (view_mode == 5) {
        block->method = 301;
        op.pressureflaga = 1;
        op.pressurea = state->values.oppressure1;
    } else {
        block->method = product_method(view_mode, state);
        product_operating_point(state, block);
    }
    return 0;
}

void locwnd_diagram_folder(const wchar_t* folder)
{
    using namespace locwnd_diagram_detail;
    plugin.entry = nullptr;
    if (plugin.module != nullptr)
        FreeLibrary(plugin.module);
    plugin.module = nullptr;
    plugin.folder = folder != nullptr ? folder : L"";
}

void locwnd_paint_diagram(HWND window, HDC dc, const RECT* client, const dsgdlg_statetype* state)
{
    using namespace locwnd_diagram_detail;
    if (bind(window) != 0)
        return;
    auto block = std::make_unique<ombr_methoddatatype>();
    if (locwnd_diagram_block(state, state->view_mode, window, dc, block.get()) != 0)
        return;
    // The plug-in maps its diagram's plot onto the viewport: the whole pane
    // but a band at the foot for the scale's labels below the plot, so the
    // diagram fills its frame (the plug-in sizes its labels to the font of
    // the dialog holding the pane).
    const int height = client->bottom - client->top;
    SetMapMode(dc, MM_ANISOTROPIC);
    SetBkMode(dc, TRANSPARENT);
    SetViewportOrgEx(dc, client->left, client->top, nullptr);
    SetViewportExtEx(dc, std::max(1L, client->right - client->left),
                     std::max(1, height - std::min(height / 4, 2 * label_height(window))), nullptr);
    plugin.entry(block.get());
}
