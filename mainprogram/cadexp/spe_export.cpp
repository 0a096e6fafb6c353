/*
 * Runs a text script against the calculation module tavdsg.dll and collects the drawings in an
 * HTML page. docs_general_export binds the module, asks for the files and opens the page;
 * spe_run_source_with then classifies each line and either passes it to the module as a command or
 * has a picture drawn. A calculation line is read as a family member, converted to the module's
 * product record and drawn on a bitmap canvas. The binding is shared by the whole program: it has
 * to be made before a run, and its entries are usable only while the module is loaded.
 */
#include "spe_export.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "app_menus.h"
#include "app_settings.h"
#include "cadexp_source.h"
#include "cadexp_module_entry.h"
#include "dialogs/qa_filedlg.h"
#include "gwpath.h"
#include "html_canvas.h"
#include "psel_product.h"
#include "qpdsrc_member.h"
#include "webwnd.h"

namespace spe_export_detail {

// bound becomes true only when each entry has been found, so a loaded module alone does not make
// the entries usable.
struct Binding {
    HMODULE module = nullptr;
    spe_exports entries{};
    bool bound = false;
};

Binding& binding()
{
    static Binding b;
    return b;
}

// Removes blanks and tabs at both ends. A text of nothing else gives an empty one, so the second
// search is sure to find a character.
std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The text after the first colon, up to the next one, cut to limit.
std::string value_of(const char* line, size_t limit)
{
    const char* colon = std::strchr(line, ':');
    if (!colon)
        return std::string();
    std::string value(colon + 1);
    const size_t next = value.find(':');
    if (next != std::string::npos)
        value.erase(next);
    return value.substr(0, limit);
}

// An empty line counts as blank too.
bool is_blank(const char* line)
{
    for (; *line; ++line)
        if (*line != ' ' && *line != '\t')
            return false;
    return true;
}

void copy_text(char* field, size_t size, const char* text)
{
    std::snprintf(field, size, "%s", text);
}

// A text into a field it may fill without its terminator (the calculation
// reads each field within its size); false when it is longer.
template <size_t N>
bool fill_field(char (&field)[N], const char* text)
{
    // The count stops at N + 1, which is enough to tell a text that fits from one that is too
    // long. With N = 4, "ABCD" fills the field without a terminator and "ABCDE" is refused.
    const size_t length = strnlen(text, N + 1);
    if (length > N)
        return false;
    // The rest of the field is zeroed, so a shorter text ends at the first zero byte.
    std::memset(field, 0, N);
    std::memcpy(field, text, length);
    return true;
}

// The pairs that fit the calculation's record; one with a longer name or
// value (an accessory code of more than three characters) is left out, as a
// cut one would name another parameter.
void copy_pairs(const cadfamily_pairs& from, int16_t* count, spe_pairtype* to)
{
    int n = 0;
    for (int i = 0; i < from.count && i < CADFAMILY_PAIRS_MAX && n < SPE_PAIRS_MAX; ++i) {
        // The pair is built aside and counted only when both parts fit, so a rejected one leaves
        // no gap or half-filled entry in the target.
        spe_pairtype pair{};
        if (fill_field(pair.key, from.items[i].name) && fill_field(pair.value, from.items[i].value))
            to[n++] = pair;
    }
    const int16_t n16 = static_cast<int16_t>(n);
    // Copied bytewise, so count need not be aligned in its record.
    std::memcpy(count, &n16, sizeof n16);
}

// The calculations draw on a 2000 x 2000 bitmap.
constexpr int kCanvasSize = 2000;

// The dialogs' start folder, kept between commands.
char g_folder[QA_FILEDLG_NAME_MAX + 1] = "";

} // namespace spe_export_detail

// Can be called before each command: an existing binding is kept and gives 0 at once. A failure
// shows its message and gives -1.
int spe_bind_module(HWND window)
{
    namespace d = spe_export_detail;
    d::Binding& b = d::binding();
    if (b.bound)
        return 0;
    char path[APP_PROGRAM_FOLDER_SIZE + 16];
    std::snprintf(path, sizeof path, "%s\\tavdsg.dll", app_settings().programfolder);
    if (!b.module)
        b.module = LoadLibraryA(path);
    if (!b.module) {
        qpdsrc_show_text(window, 26013, "Desing module not found");
        return -1;
    }
    spe_exports& e = b.entries;
    // The number after the @ in a 32-bit stdcall name is the size of the arguments in bytes: init
    // takes two of 4 bytes each, hence @8. An entry whose arguments change has to change its name
    // here too. The chain stops at the first entry that is not found.
    const bool all = cadexp_module_entry(b.module, "_tavspe_init@8", &e.init) &&
                     cadexp_module_entry(b.module, "_tavspe_command@4", &e.command) &&
                     cadexp_module_entry(b.module, "_tavspe_calc@16", &e.calc) &&
                     cadexp_module_entry(b.module, "_tavspe_qdgr_draw@12", &e.qdgr_draw) &&
                     cadexp_module_entry(b.module, "_tavspe_release@0", &e.release);
    if (!all) {
        qpdsrc_show_text(window, 26014, "Not compatible Desing module");
        // Frees the module and clears the entries found so far, so a later call starts again with
        // loading.
        spe_module_release();
        return -1;
    }
    b.bound = true;
    return 0;
}

// Null until spe_bind_module has succeeded. The pointer leads to the shared binding, whose entries
// spe_module_release clears, so it must not be used after that.
const spe_exports* spe_module_exports()
{
    const spe_export_detail::Binding& b = spe_export_detail::binding();
    return b.bound ? &b.entries : nullptr;
}

void spe_module_release()
{
    spe_export_detail::Binding& b = spe_export_detail::binding();
    if (b.module)
        FreeLibrary(b.module);
    // Resetting the whole binding drops the function pointers, which would otherwise lead into an
    // unloaded module.
    b = spe_export_detail::Binding{};
}

// The order of the tests decides: a "CALC:" line also contains a colon and would pass as a command
// if it were tested later. Until a valid file type line has set started, each other line that is
// not blank is an error.
int spe_line_kind(const char* line, int* started)
{
    namespace d = spe_export_detail;
    if (d::is_blank(line))
        return SPE_LINE_BLANK;
    if (std::strstr(line, "FILETYPE:")) {
        // Case and surrounding blanks do not matter, so "FILETYPE: TavExport" is accepted. Another
        // type is an error and leaves started as it was.
        if (_stricmp(d::trimmed(d::value_of(line, 199)).c_str(), "TAVEXPORT") != 0)
            return SPE_LINE_ERROR;
        *started = 1;
        return SPE_LINE_FILETYPE;
    }
    if (!*started)
        return SPE_LINE_ERROR;
    if (std::strstr(line, "CALC:"))
        return SPE_LINE_CALC;
    // This keyword is matched without a colon, unlike the others.
    if (std::strstr(line, "QDGRDRAW"))
        return SPE_LINE_QDGRDRAW;
    return std::strchr(line, ':') ? SPE_LINE_COMMAND : SPE_LINE_ERROR;
}

// Accepts two forms and brings both to the member line of qpdsrc_member, where the parameter items
// begin at the fourth field. More than one comma before the first "=" means that plenum and name
// are present, and the value passes as it is. Otherwise it is a code with its items: "CALC: ABC,
// D=200" becomes "ABC,,,D=200", with plenum and name left empty.
int spe_calc_member(HWND window, const char* line, cadfamily_member* member)
{
    namespace d = spe_export_detail;
    const char* colon = std::strchr(line, ':');
    // Everything after the first colon is kept, including further colons, which value_of would cut
    // off.
    const std::string value = std::string(colon ? colon + 1 : "").substr(0, 599);
    if (d::trimmed(value).empty()) {
        qpdsrc_show_text(window, 26015, "Error: Empty calculation line");
        return -1;
    }
    const size_t equals = value.find('=');
    // Without "=" the head is the whole value, so its commas are all counted.
    const std::string head = value.substr(0, equals);
    std::string text;
    if (std::count(head.begin(), head.end(), ',') > 1) {
        text = d::trimmed(value);
    } else {
        const size_t comma = value.find(',');
        const std::string code = d::trimmed(value.substr(0, comma));
        const std::string items = comma == std::string::npos ? std::string() : d::trimmed(value.substr(comma + 1));
        text = code + ",,," + items;
    }
    // qpdsrc_member keeps what the record already holds, so the record is cleared first.
    std::memset(member, 0, sizeof *member);
    return qpdsrc_member(window, text.c_str(), member, 60);
}

void spe_product_of(const cadfamily_member& member, productrecordtype* product)
{
    namespace d = spe_export_detail;
    std::memset(product, 0, sizeof *product);
    d::copy_text(product->name, sizeof product->name, member.name);
    d::copy_text(product->code, sizeof product->code, member.code);
    d::copy_text(product->subcode, sizeof product->subcode, member.plenumcode);
    // Only the first description is carried over. The last byte is kept out of the conversion and
    // stays zero from the memset, so the text is terminated in any case.
    if (member.ndescs > 0)
        WideCharToMultiByte(CP_ACP, 0, member.descs[0].text, -1, product->description,
                            sizeof product->description - 1, nullptr, nullptr);
    d::copy_pairs(member.pairs, &product->nparams, product->params);
    d::copy_pairs(member.plenumpairs, &product->nsubparams, product->subparams);
}

// Gives -1 when the line does not read or there is no canvas; otherwise the result is that of
// saving. The caller counts 1 as a picture made and a negative result as an error.
int spe_calc_picture(HWND window, const spe_exports& entries, const char* line, const char* picture,
                     HtmlPageFile& page)
{
    // On the heap, because the member record is large.
    auto member = std::make_unique<cadfamily_member>();
    if (spe_calc_member(window, line, member.get()) != 0)
        return -1;
    productrecordtype product;
    spe_product_of(*member, &product);
    HtmlCanvas canvas(spe_export_detail::kCanvasSize);
    if (!canvas.ready())
        return -1;
    int16_t width = 0, height = 0;
    // The module reports the size it has drawn, and only that part of the canvas is passed on for
    // saving.
    entries.calc(canvas.dc(), &product, &width, &height);
    return canvas.save(width, height, picture, page);
}

// Works like spe_calc_picture but needs no product, so nothing of its line is read.
int spe_qdgr_picture(const spe_exports& entries, const char* picture, HtmlPageFile& page)
{
    HtmlCanvas canvas(spe_export_detail::kCanvasSize);
    if (!canvas.ready())
        return -1;
    int16_t width = 0, height = 0;
    entries.qdgr_draw(canvas.dc(), &width, &height);
    return canvas.save(width, height, picture, page);
}

// The source is opened before the module is initialised, so a missing file needs no release. After
// a successful init each way out calls release.
int spe_run_source_with(HWND window, const spe_exports& entries, const char* source, const char* output,
                        HtmlPageFile& page)
{
    CadexpSourceFile file{std::fopen(source, "rt")};
    if (!file.file) {
        qpdsrc_show_text(window, 26009, "Cannot open source file");
        return -1;
    }
    if (entries.init(window, output) != 0)
        return -1;
    int started = 0, pictures = 0, errors = 0;
    char line[400];
    while (gwfile_read_line(file.file, line, sizeof line, nullptr) > 0) {
        const int kind = spe_line_kind(line, &started);
        int drawn = 0;
        if (kind == SPE_LINE_COMMAND) {
            entries.command(line);
        } else if (kind == SPE_LINE_CALC || kind == SPE_LINE_QDGRDRAW) {
            char picture[HTML_PATH_SIZE];
            // The number of the next picture goes into its file name. It grows only after a
            // drawing that gave 1, so a failed one leaves its number to the next.
            if (html_bitmap_file(picture, pictures, 0) != 0) {
                qpdsrc_show_text(window, 26016, "Cannot create temp bitmap file name!");
                entries.release();
                return -1;
            }
            drawn = kind == SPE_LINE_CALC ? spe_calc_picture(window, entries, line, picture, page)
                                          : spe_qdgr_picture(entries, picture, page);
            if (drawn == 1)
                ++pictures;
        }
        // A calculation line whose value does not read counts like a bad line.
        if (kind == SPE_LINE_ERROR || (kind == SPE_LINE_CALC && drawn < 0)) {
            // The count runs over the whole file and is not reset by good lines. The tenth error
            // ends the reading, but the pictures made so far are kept and the result is still 0.
            if (++errors >= 10) {
                qpdsrc_show_text(window, 26017, "Invalid source file!");
                break;
            }
        }
    }
    entries.release();
    return 0;
}

int spe_run_source(HWND window, const char* source, const char* output, HtmlPageFile& page)
{
    const spe_exports* entries = spe_module_exports();
    return entries ? spe_run_source_with(window, *entries, source, output, page) : -1;
}

// The steps are ordered so that the module is bound before the user is asked for files, and
// cancelling either dialog ends the command before a page is created.
int docs_general_export(HWND window)
{
    if (spe_bind_module(window) != 0)
        return -1;
    char* folder = cadexp_start_folder(spe_export_detail::g_folder);
    char source[QA_FILEDLG_NAME_MAX + 1] = "";
    char output[QA_FILEDLG_NAME_MAX + 1] = "";
    if (qa_openfile_dlg(window, L"*.TXT|*.TXT|", folder, source, sizeof source, L"Tav - Source filename") != 0 ||
        qa_savefile_dlg(window, L"*.txt|*.txt|", L"TXT", folder, output, sizeof output,
                        L"Tav - Output filename") != 0)
        return -1;
    char pagefile[HTML_PATH_SIZE];
    int status = 0;
    html_page page;
    // When no file name can be made, the page stays null, so the one test below covers both
    // failures.
    if (html_method_file(pagefile) == 0)
        page = html_open_page(pagefile, &status);
    if (!page) {
        qpdsrc_show_text(window, 26018, "Cannot crete temp html file!");
        return -1;
    }
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    // The cursor is restored on this way out as well, since the wait cursor is already set.
    if (!cadexp_show_page_view(window)) {
        SetCursor(previous);
        return -1;
    }
    const int result = spe_run_source(window, source, output, *page);
    // The page is closed before its file is opened in the view, so that the view loads a finished
    // document. It is shown even when the run gave -1, and after the move page must not be used
    // again.
    html_close_page(std::move(page), status);
    webwnd_open_url(pagefile);
    app_update_menus(window);
    SetCursor(previous);
    return result;
}
