// The product and row DXF export commands: dialogs, file names, folders and the AutoCAD hand-over.
#include "dxfexp_commands.h"

#include <commdlg.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app_browse.h"
#include "app_settings.h"
#include "config/qpcexe_record.h"
#include "dxfexp_row.h"
#include "dxfexp_settings.h"
#include "model/engine/qm_api.h"
#include "modelview_config.h"
#include "geometry/kernel/gm_model.h"
#include "language/qlg_texts.h"
#include "ord_document.h"
#include "ord_types.h"
#include "psel_panel.h"
#include "psel_product.h"
#include "psel_rowtypes.h"
#include "rowdraw_layout_model.h"
#include "rowdraw_product.h"
#include "rowdraw_row.h"

namespace dxfexp_commands_detail {

// Runs the two export commands from the settings dialog to the finished file. Each command shows
// its dialog first, builds a file name from the configuration, settles the path (temporary folder,
// save dialog or browsed folder) and then has the drawing made and written. A file bound for
// AutoCAD goes into the temporary folder and is handed over after it has been written and closed.
// The row export relies on the current product and row of the row drawing, so rowdraw_prepare runs
// before each row is written. The folders chosen last are shared by later exports.
constexpr int kFolderSize = 301;

struct Folders {
    std::wstring product;
    std::wstring rows;
};

// The folders live in a function static: empty at start and kept while the program runs. Callers
// change them through the reference.
Folders& lastFolders()
{
    static Folders f;
    return f;
}

// Converts text in the ANSI code page. The returned count includes the terminating zero, hence n -
// 1; a failed conversion gives an empty string.
std::wstring widen(const std::string& text)
{
    std::wstring out(text.size() + 1, L'\0');
    const int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, &out[0], static_cast<int>(out.size()));
    out.resize(n > 0 ? static_cast<size_t>(n - 1) : 0);
    return out;
}

// An empty folder stays empty, since a lone backslash would point to the root of the drive.
std::wstring withSlash(std::wstring folder)
{
    if (!folder.empty() && folder.back() != L'\\')
        folder += L'\\';
    return folder;
}

std::wstring tempFolder()
{
    wchar_t path[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, path);
    return withSlash(path);
}

std::wstring folderOf(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

// The save dialog for a DXF file, starting in the folder (the program folder while it is empty);
// the chosen path, or empty when cancelled. The chosen file's folder becomes the folder.
std::wstring chooseFile(HWND owner, const std::wstring& name, std::wstring& folder)
{
    // The buffer carries the proposed name into the dialog and the chosen path out of it. Copying
    // at most MAX_PATH - 1 characters into the zeroed array keeps it terminated.
    wchar_t file[MAX_PATH] = {};
    wcsncpy(file, name.c_str(), MAX_PATH - 1);
    const std::wstring start = folder.empty() ? widen(app_settings().programfolder) : folder;
    wchar_t text[200] = {};
    qlg_copy_wsz_def(text, 3594, 200, "Select Filename");
    const std::wstring title = std::wstring(app_settings().wtitle) + L" - " + text;
    // The filter is a list of zero-terminated pairs that ends with an extra zero: the written one
    // plus the literal's own.
    static const wchar_t kFilter[] = L"*.DXF\0*.DXF\0";
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = kFilter;
    ofn.lpstrFile = file;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrInitialDir = start.c_str();
    ofn.lpstrTitle = title.c_str();
    ofn.lpstrDefExt = L"DXF";
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    if (!GetSaveFileNameW(&ofn))
        return std::wstring();
    // Reached only after a confirmed choice, so cancelling leaves the remembered folder alone. It
    // is cut to 300 characters.
    folder = folderOf(file).substr(0, kFolderSize - 1);
    return file;
}

// The values of the "name=value" items of an extension text, and its "AC=" value apart.
void splitItems(const char* text, dxfexp_name_part* part)
{
    std::string items(text);
    size_t start = 0;
    // The last item ends at items.size(), which puts start one past it and stops the loop.
    // "H=600,AC=12,B=" adds 600 to the values, sets the accessory code to 12 and drops the empty
    // B.
    while (start <= items.size()) {
        size_t end = items.find(',', start);
        if (end == std::string::npos)
            end = items.size();
        const std::string item = items.substr(start, end - start);
        const size_t equals = item.find('=');
        if (equals != std::string::npos) {
            const std::string value = item.substr(equals + 1);
            // The whole name must be "AC". A later AC item replaces an earlier one.
            if (item.compare(0, equals, "AC") == 0)
                part->accessoryCode = value;
            else if (!value.empty())
                part->extendedValues.push_back(value);
        }
        start = end + 1;
    }
}

// The current product's picture with its origin at the view's connection point, into out: 0 or -1.
// The model set to the configured product (and its sub-product) in the
// detail asked for, so that the drawing has the configured sizes.
int productPicture(qm_handle model, const qpcexetype* config, const qpcexetype* sub, int view, int detail,
                   gm_model* out)
{
    gm_model_reset(out);
    // The chain stops at the first step that fails, so the picture is made only from a model that
    // has been configured and updated.
    if (!model || modelview_apply_config(model, config, sub, detail) != 0 || qm_set_dimtext_mode(model, 0) != 0 ||
        qm_update(model) != 0 || qm_create_pic(model, out) != 0)
        return -1;
    // The result is ignored on purpose of the return value here: a picture without a connection
    // point keeps its origin and still counts as made.
    dxfexp_origin_to_connection_point(out, view);
    return 0;
}

// Writes one prepared row into the folder (or the chosen file when folder is null): 0, -1.
int exportRow(HWND owner, const qpcexetype* config, const std::string& exportName, const std::wstring* folder,
              std::wstring* written)
{
    // These are shared state, not parameters: the row to be exported must already have been
    // prepared by the caller.
    const rowdraw_product& product = rowdraw_current_product();
    const rowdraw_rowstate& row = rowdraw_current_row();
    const std::string name =
        rowdraw_file_name(product.prefix, row.drawing.pdn, exportName, config->basecode, row.drawing.pmi);
    std::wstring path;
    if (folder)
        path = withSlash(*folder) + widen(name);
    else
        path = chooseFile(owner, widen(name), lastFolders().rows);
    // An empty path means the save dialog was cancelled; written is then left untouched.
    if (path.empty())
        return -1;
    *written = path;
    // The layout is made only when dxfexp_write_row calls back, after it has opened the file.
    return dxfexp_write_row(owner, path.c_str(), [&](gm_model* out) { return rowdraw_layout_model(owner, config, out); });
}

} // namespace dxfexp_commands_detail

// Null gives an empty part. The extension texts are read in the order ext1, ext2, ext3, which
// fixes the order of the values in the file name; an AC item in a later text replaces an earlier
// one.
dxfexp_name_part dxfexp_config_name_part(const qpcexetype* config)
{
    dxfexp_name_part part;
    if (!config)
        return part;
    part.code = config->basecode;
    for (const char* text : {config->ext1, config->ext2, config->ext3})
        dxfexp_commands_detail::splitItems(text, &part);
    return part;
}

void dxfexp_product(HWND owner)
{
    namespace d = dxfexp_commands_detail;
    psel_configstatetype& state = psel_config_state();
    // The model must be loaded before the dialog is shown, because the picture is taken from it
    // further down.
    if (!psel_product().id[0] || psel_load_tab_model(-1) != 0 || !psel_product().model) {
        dxfexp_tell(owner, 26001, "Pyrrin not found!");
        return;
    }
    if (dxfexp_settings_dialog(owner, kDxfexpProductDialog) != IDOK)
        return;
    const dxfexp_settings s = dxfexp_current_settings();
    const dxfexp_name_part main = dxfexp_config_name_part(&state.config);
    const dxfexp_name_part sub = dxfexp_config_name_part(&state.sub);
    // The sub-product counts only when it has a product id; otherwise neither the file name nor
    // the model setup receives it.
    const bool hasSub = state.sub.product.productid[0] != '\0';
    const std::wstring name = d::widen(dxfexp_file_name(main, hasSub ? &sub : nullptr, s.view, s.simplified));
    const bool toAcad = s.target == 1;
    // The AutoCAD target asks for no file name, so only the file target can be cancelled here.
    const std::wstring path = toAcad ? d::tempFolder() + name : d::chooseFile(owner, name, d::lastFolders().product);
    if (path.empty())
        return;
    dxfexp_model picture;
    // The simplified presentation asks for detail 0, the full one for detail 1.
    if (d::productPicture(psel_product().model, &state.config, hasSub ? &state.sub : nullptr, s.view,
                          s.simplified ? 0 : 1, &picture.m) != 0) {
        dxfexp_tell(owner, 26002, "Couldn't find or read Pyrrin!");
        return;
    }
    const int written = dxfexp_write_product_file(path.c_str(), &picture.m, s.view);
    if (written != 0) {
        // -2 means the view could not be made; the other failure, -1, concerns the file itself.
        if (written == -2)
            dxfexp_tell(owner, 26003, "Cannot create geometric model");
        else
            dxfexp_tell(owner, 26004, "Cannot create file");
        return;
    }
    if (toAcad)
        dxfexp_send_temp_file(owner, path);
}

// Scope 0 exports the one row given by rowIndex; otherwise a folder is asked for once and the
// position's rows are written into it. The dialog stores its settings on OK, so they are read only
// after it.
int dxfexp_rows(HWND owner, ord_positiontype* position, int positionIndex, int rowIndex)
{
    namespace d = dxfexp_commands_detail;
    if (!position || dxfexp_settings_dialog(owner, kDxfexpRowDialog) != IDOK)
        return -1;
    const dxfexp_settings s = dxfexp_current_settings();
    ord_rowtype* rows = ord_pos_rows(position);
    psel_configbuf config;
    if (s.scope == 0) {
        if (rowIndex < 0 || rowIndex >= position->rows.count)
            return -1;
        char exportName[32];
        // The indexes count from 0 and the name from 1: position 0 and row 2 give "P1.3".
        std::snprintf(exportName, sizeof exportName, "P%d.%d", positionIndex + 1, rowIndex + 1);
        if (rowdraw_prepare(owner, config.get(), &rows[rowIndex]) != 0)
            return -1;
        const std::wstring temp = d::tempFolder();
        std::wstring written;
        // A null folder makes exportRow ask for a file; the temporary folder avoids the question.
        if (d::exportRow(owner, config.get(), exportName, s.target == 1 ? &temp : nullptr, &written) != 0)
            return -1;
        if (s.target != 1)
            return 0;
        dxfexp_send_temp_file(owner, written);
        return 1;
    }
    // The buffer hands the remembered folder to the browser and is read back afterwards as the
    // chosen one.
    char folder[MAX_PATH] = {};
    WideCharToMultiByte(CP_ACP, 0, d::lastFolders().rows.c_str(), -1, folder, MAX_PATH, nullptr, nullptr);
    wchar_t wideTitle[200] = {};
    qlg_copy_wsz_def(wideTitle, 3599, 200, "Select export folder");
    char title[400] = {};
    WideCharToMultiByte(CP_ACP, 0, wideTitle, -1, title, sizeof title, nullptr, nullptr);
    if (app_browse_folder(owner, folder, MAX_PATH, title) != 0)
        return -1;
    d::lastFolders().rows = d::widen(folder).substr(0, d::kFolderSize - 1);
    const std::wstring target = d::lastFolders().rows;
    for (int r = 0; r < position->rows.count; ++r) {
        // Rows without drawing data are skipped without a message, so a position that has none
        // still ends with 0.
        if (rowdraw_has_drawing_data(&rows[r]) == 0)
            continue;
        char exportName[32];
        std::snprintf(exportName, sizeof exportName, "P%d.%d", positionIndex + 1, r + 1);
        std::wstring written;
        // The first row that fails ends the export; files already written for earlier rows stay in
        // the folder.
        if (rowdraw_prepare(owner, config.get(), &rows[r]) != 0 ||
            d::exportRow(owner, config.get(), exportName, &target, &written) != 0)
            return -1;
    }
    return 0;
}
