/*
 * Draws one diagram of several products from a text file of "COMMAND:value" lines and opens the
 * result. One request structure runs through all steps: it must be zeroed and have its owner set
 * before mpd_read_source fills it, with mpd_add_product turning each product line into an entry.
 * mpd_draw then lends it the device context of a canvas while a function from a loaded library
 * draws, and saves the picture, inside a page if one can be opened. Problems in the file are shown
 * as messages along the way, and many of them only skip a line.
 */
#include "docs_multiproduct.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app_menus.h"
#include "app_settings.h"
#include "cadexp_source.h"
#include "cadfamily_records.h"
#include "dialogs/qa_filedlg.h"
#include "gwpath.h"
#include "html_canvas.h"
#include "html_page.h"
#include "mlib_host.h"
#include "mlib_methods.h"
#include "psel_product.h"
#include "qpdsrc_member.h"
#include "webwnd.h"

namespace docs_multiproduct_detail {

std::string trim_right(std::string text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    return text;
}

// Empty fields are kept so that positions stay fixed: "1,,A" gives three fields, and an empty text
// gives one empty field.
std::vector<std::string> comma_fields(const std::string& text)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        fields.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos)
            return fields;
        start = comma + 1;
    }
}

// A field that holds one 16-bit integer and nothing else but blanks.
bool read_short(const std::string& field, int16_t* value)
{
    long number = 0;
    char rest = '\0';
    // The extra character read catches leftovers: "12" reads one item and passes, "12 x" reads two
    // and is refused, and an empty field reads none. 70000 reads but is outside 16 bits.
    if (std::sscanf(field.c_str(), "%ld %c", &number, &rest) != 1 || number < INT16_MIN || number > INT16_MAX)
        return false;
    *value = static_cast<int16_t>(number);
    return true;
}

// "LPARANGE:" min, max, step.
void read_lpa_range(HWND window, const std::string& value, multiproduct_diagramtype* r)
{
    int16_t min = 0, max = 0, step = 0;
    // "20,60,5" passes, since the span of 40 holds the step of 5. A refused range only shows the
    // message, and the request keeps the values it had.
    if (std::sscanf(value.c_str(), "%hd,%hd,%hd", &min, &max, &step) == 3 && max >= min && max - min >= step &&
        min > 0) {
        r->lpamin = min;
        r->lpamax = max;
        r->lpastep = step;
    } else {
        qpdsrc_show_text(window, 26008, "Illegal lpa range definition!\n(min,max,step)");
    }
}

// "QVRANGE:" or "DPRANGE:" min, max: true when it reads and min > 0.
bool read_range(const std::string& value, float* minOut, float* maxOut)
{
    int16_t min = 0, max = 0;
    // Equal ends are accepted. The outputs are written only when the whole range is good.
    if (std::sscanf(value.c_str(), "%hd,%hd", &min, &max) != 2 || min <= 0 || max < min)
        return false;
    *minOut = min;
    *maxOut = max;
    return true;
}

// The dialogs' start folder, kept between commands.
char g_folder[QA_FILEDLG_NAME_MAX + 1] = "";

} // namespace docs_multiproduct_detail

// Takes "number,text,code" and optional further fields. All checks come before the request is
// touched, so on -1 it is unchanged.
int mpd_add_product(const char* value, multiproduct_diagramtype* request)
{
    namespace d = docs_multiproduct_detail;
    if (!value || request->count < 0 || request->count >= MPD_PRODUCTS_MAX)
        return -1;
    const std::vector<std::string> fields = d::comma_fields(value);
    int16_t number = 0;
    // The text may be empty, the code may not. Lengths equal to the array size are refused because
    // the closing zero needs a place.
    if (fields.size() < 3 || !d::read_short(fields[0], &number) || fields[1].size() >= MPD_TEXT_SIZE ||
        fields[2].empty() || fields[2].size() >= MPD_CODE_SIZE)
        return -1;
    // Puts the code first, then two empty fields, then the rest: "1,Room,ABC,x,y" becomes
    // "ABC,,,x,y".
    std::string line = fields[2] + ",,";
    for (size_t i = 3; i < fields.size(); ++i)
        line += "," + fields[i];
    auto member = std::make_unique<cadfamily_member>();
    std::memset(member.get(), 0, sizeof *member);
    if (qpdsrc_member(request->owner, line.c_str(), member.get(), 60) != 0)
        return -1;
    std::string params;
    for (int i = 0; i < member->pairs.count && i < CADFAMILY_PAIRS_MAX; ++i) {
        if (!params.empty())
            params += "|";
        params += std::string(member->pairs.items[i].name) + "=" + member->pairs.items[i].value;
    }
    // Parameters are joined as "name=value" with "|" between them; a result that does not fit is
    // refused, not cut.
    if (params.size() >= MPD_PARAMS_SIZE)
        return -1;
    multiproduct_entrytype& entry = request->products[request->count];
    // The copies below bring no closing zero; clearing the entry first supplies it. The count goes
    // up last, once the entry is complete.
    std::memset(&entry, 0, sizeof entry);
    entry.number = number;
    std::memcpy(entry.text, fields[1].c_str(), fields[1].size());
    std::memcpy(entry.code, fields[2].c_str(), fields[2].size());
    std::memcpy(entry.params, params.c_str(), params.size());
    ++request->count;
    return 0;
}

// Gives -1 for a file that does not open, too many errors or too many products. Otherwise it gives
// 0, even if lines were refused, so 0 does not mean that any product was added.
int mpd_read_source(HWND window, const char* source, multiproduct_diagramtype* request)
{
    namespace d = docs_multiproduct_detail;
    CadexpSourceFile file{std::fopen(source, "rt")};
    if (!file.file) {
        qpdsrc_show_text(window, 26009, "Cannot open source file");
        return -1;
    }
    int errors = 0;
    char line[400];
    while (gwfile_read_line(file.file, line, sizeof line, nullptr) > 0) {
        // Tested when a further line is read, so reaching the limit on the last line still ends
        // with 0. Only illegal commands count; refused products and ranges just show their
        // message.
        if (errors >= MPD_ERRORS_MAX) {
            qpdsrc_show_text(window, 26010, "Too many errors, calculation aborted!");
            return -1;
        }
        const std::string text(line);
        if (text.find_first_not_of(" \t") == std::string::npos)
            continue;
        const size_t colon = text.find(':');
        const std::string command = text.substr(0, colon).substr(0, 99);
        std::string value = colon == std::string::npos ? std::string() : text.substr(colon + 1);
        // The value ends at a second colon: "HEADER:Room 1:x" gives "Room 1". A line without a
        // colon has an empty value and is reported as illegal, whatever its command.
        value = value.substr(0, value.find(':')).substr(0, 299);
        if (value.empty()) {
            qpdsrc_show_text(window, 26033, "Illegal command:", text.c_str());
            ++errors;
        } else if (_stricmp(command.c_str(), "HEADER") == 0) {
            // Cut to one less than the field, so the zeroed last byte closes the text. A later
            // header line replaces an earlier one.
            const std::string title = d::trim_right(value.substr(0, MPD_TITLE_SIZE - 1));
            std::memset(request->title, 0, sizeof request->title);
            std::memcpy(request->title, title.c_str(), title.size());
        } else if (_stricmp(command.c_str(), "PRODUCT") == 0) {
            // Checked here although mpd_add_product checks it too: a full list stops the reading,
            // while any other refusal skips just that product.
            if (request->count >= MPD_PRODUCTS_MAX) {
                const std::string most = std::to_string(MPD_PRODUCTS_MAX);
                qpdsrc_show_text(window, 26035, "Too many products, maximum is", most.c_str());
                return -1;
            }
            if (mpd_add_product(value.c_str(), request) != 0)
                qpdsrc_show_text(window, 26034, "Illegal product:", value.c_str());
        } else if (_stricmp(command.c_str(), "LPARANGE") == 0) {
            d::read_lpa_range(window, value, request);
        } else if (_stricmp(command.c_str(), "QVRANGE") == 0 || _stricmp(command.c_str(), "DPRANGE") == 0) {
            // The request is packed: its fields are written whole, never through pointers.
            const bool airflow = _stricmp(command.c_str(), "QVRANGE") == 0;
            float min = 0, max = 0;
            if (!d::read_range(value, &min, &max)) {
                if (airflow)
                    qpdsrc_show_text(window, 26011, "Illegal qv range definition!\n(min,max)");
                else
                    qpdsrc_show_text(window, 26012, "Illegal dp range definition!\n(min,max)");
            } else if (airflow) {
                // The flag is set only together with a valid range, so a refused line does not
                // mark the range as given.
                request->airflowgiven = 1;
                request->qvmin = min;
                request->qvmax = max;
            } else {
                request->pressuregiven = 1;
                request->dpmin = min;
                request->dpmax = max;
            }
        } else {
            qpdsrc_show_text(window, 26033, "Illegal command:", text.c_str());
            ++errors;
        }
    }
    return 0;
}

// -1 means that the library did not load and -2 that it lacks the function; any other value is the
// function's own result, which can be these numbers as well.
int mpd_call_diagram(HWND window, multiproduct_diagramtype* request)
{
    mlib_methodtype entry = {};
    std::snprintf(entry.library, sizeof entry.library, "%s", "TavDgr");
    HMODULE module = mlib_load(&entry);
    if (!module)
        return -1;
    using DiagramFn = int16_t(WINAPI*)(multiproduct_diagramtype*);
    // The "@4" in the exported name is the argument size of a 32-bit WINAPI function, here one
    // pointer. The name and the function type must therefore change together.
    const auto diagram = reinterpret_cast<DiagramFn>(
        reinterpret_cast<void*>(GetProcAddress(module, "_multiproduct_diagram@4")));
    if (!diagram) {
        qpdsrc_show_text(window, 1959, "Cannot find methodfunction!");
        return -2;
    }
    return diagram(request);
}

int mpd_draw(HWND window, multiproduct_diagramtype* request, char* shown)
{
    // Emptied first and filled only after a successful save, so the caller can tell by its first
    // character whether there is something to open.
    shown[0] = '\0';
    char pagefile[HTML_PATH_SIZE] = "";
    char picture[HTML_PATH_SIZE] = "";
    if (html_method_file(pagefile) != 0 || html_bitmap_file(picture, 0, 0) != 0)
        return -1;
    HtmlCanvas canvas(MPD_PICTURE_SIZE);
    if (!canvas.ready())
        return -1;
    // The diagram sets its page to 1000 x 1000 logical units in an
    // anisotropic mode that keeps these extents: one unit is one pixel.
    SetMapMode(canvas.dc(), MM_ANISOTROPIC);
    SetWindowExtEx(canvas.dc(), MPD_PICTURE_SIZE, MPD_PICTURE_SIZE, nullptr);
    SetViewportExtEx(canvas.dc(), MPD_PICTURE_SIZE, MPD_PICTURE_SIZE, nullptr);
    request->dc = canvas.dc();
    const int result = mpd_call_diagram(window, request);
    // The canvas and its device context end with this function, so the request must not keep the
    // handle.
    request->dc = nullptr;
    if (result != 0)
        return result;
    int status = 0;
    html_page page = html_open_page(pagefile, &status);
    if (page) {
        // Here 1 means success, while save_file below uses 0. The page is closed before the result
        // is tested, so it is closed after a failed save too.
        const int saved = canvas.save(MPD_PICTURE_SIZE, MPD_PICTURE_SIZE, picture, *page);
        html_close_page(std::move(page), status);
        if (saved != 1)
            return -1;
        std::snprintf(shown, HTML_PATH_SIZE, "%s", pagefile);
    } else {
        if (canvas.save_file(MPD_PICTURE_SIZE, MPD_PICTURE_SIZE, picture) != 0)
            return -1;
        std::snprintf(shown, HTML_PATH_SIZE, "%s", picture);
    }
    return 0;
}

int docs_multiproduct_diagram(HWND window)
{
    namespace d = docs_multiproduct_detail;
    char source[QA_FILEDLG_NAME_MAX + 1] = "";
    // Leaving the file dialog without a choice is no error: the command returns 0 and nothing has
    // been changed yet.
    if (qa_openfile_dlg(window, L"*.TXT|*.TXT|", cadexp_start_folder(d::g_folder), source, sizeof source,
                        L"Tav - Select source file") != 0)
        return 0;
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    const bool pageView = cadexp_show_page_view(window);
    auto request = std::make_unique<multiproduct_diagramtype>();
    std::memset(request.get(), 0, sizeof *request);
    request->owner = window;
    // The file is read even when the page view could not be shown, so its messages still appear;
    // the result is then -1.
    int result = mpd_read_source(window, source, request.get()) == 0 && pageView ? 0 : -1;
    char shown[HTML_PATH_SIZE] = "";
    // Only negative results count as failure. A positive one from the diagram function leaves 0
    // here, but shown stays empty and nothing is opened.
    if (result == 0 && mpd_draw(window, request.get(), shown) < 0)
        result = -1;
    if (shown[0])
        webwnd_open_url(shown);
    // Reached on success and failure alike, since nothing returns early after the wait cursor is
    // set; a new early return would leave that cursor in place.
    app_update_menus(window);
    SetCursor(previous);
    return result;
}
