/*
 * Builds texts from a row's code parts and from the configuration of its product. The code texts
 * are put together in a string first and handed to put_text, which copies them whole or not at
 * all. ord_code_params_text instead loads the product, has its lists built and appends the
 * selected values to the caller's text. The colour functions work on a finished parameter text and
 * fill in its "CO=X".
 */
#include "app_codetext.h"

#include <cstring>
#include <string>

#include "app_util.h"
#include "config/qpcexe_codes.h"
#include "config/qpcexe_record.h"
#include "config/qpcexe_setup.h"
#include "parameters/qpcpar.h"
#include "selection/qpcexe_fill.h"

namespace app_codetext_detail {

// The terminator counts: 30 characters need a size of 31. A text that is too long leaves out
// empty, never cut; a null out or a size of 0 touches nothing.
bool put_text(const std::string& text, char* out, int32_t size)
{
    if (!out || size <= 0)
        return false;
    if (text.size() + 1 > static_cast<size_t>(size)) {
        out[0] = '\0';
        return false;
    }
    memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

// The code part, read only within its field.
std::string part(const char* field)
{
    return std::string(field, strnlen(field, ORD_CODE_SIZE));
}

// "name = value" of parameter i of a filled configuration, or empty when it
// has no value to show.
std::wstring param_line(const qpcexetype& c, int i, const qpcexe_sstype& ss)
{
    const auto* entries = static_cast<const qpcexe_ssentrytype*>(ss.entries.items);
    // A selection outside the entries, such as -1, means that there is no value to show. Only the
    // upper end of i is tested, as the caller counts from 0.
    if (ss.selected < 0 || ss.selected >= ss.entries.count || i >= c.product.params.count)
        return L"";
    const wchar_t* value = entries[ss.selected].text;
    if (value[0] == L'\0' || value[0] == L'-')
        return L"";
    const auto& par = static_cast<const qpcpartype*>(c.product.params.items)[i];
    // The name in the user's language comes first, then the English one, then the parameter's own
    // name converted from the ANSI code page.
    std::wstring name = par.language[0] ? par.language : par.english;
    if (name.empty()) {
        wchar_t wide[QPC_PARAM_NAME_SIZE] = L"";
        MultiByteToWideChar(CP_ACP, 0, par.name, -1, wide, QPC_PARAM_NAME_SIZE);
        name = wide;
    }
    return name + L" = " + value;
}

} // namespace app_codetext_detail

int ord_code_params_text(const ord_codeblocktype* block, wchar_t* text, int32_t size)
{
    if (!block || !text || size <= 0)
        return -1;
    qpcexetype config;
    // From here on every path must reach qpcexe_release below; therefore failures are kept in ok
    // and not returned at once.
    qpcexe_init(&config);
    // The parameter names come in the catalogue's name attribute.
    bool ok = qpcexe_read_product(nullptr, &config, block->code, 1512) == 0 &&
              qpcexe_preselected(&config, block->code, block->subcode[0], block->subcode[1], block->subcode[2],
                                 nullptr) == 0;
    std::wstring list;
    if (ok) {
        // A negative first id rebuilds the base lists without filling controls.
        qpcexe_fill_dlg(nullptr, -1, 0, 0, &config, 0);
        std::wstring lines;
        const int count = config.nbase + config.nextended;
        for (int i = 0; i < count; ++i) {
            // The base lists and the extended ones lie in separate slot ranges, while the
            // parameters are numbered straight through: with nbase 4, i = 5 reads slot
            // QPC_SS_EXTENDED + 1 but still parameter 5.
            const int slot = i < config.nbase ? QPC_SS_BASE + i : QPC_SS_EXTENDED + (i - config.nbase);
            const std::wstring line = app_codetext_detail::param_line(config, i, config.ss[slot]);
            if (line.empty())
                continue;
            if (!lines.empty())
                lines += L"\r\n";
            lines += line;
        }
        // A product without any value to show still adds "[]".
        list = L"[" + lines + L"]";
    }
    qpcexe_release(&config);
    // The search stops at size. A text without a terminator gives used = size, so the check below
    // fails and nothing is written.
    const size_t used = wcsnlen(text, static_cast<size_t>(size));
    if (!ok || used + list.size() + 1 > static_cast<size_t>(size))
        return -1;
    wmemcpy(text + used, list.c_str(), list.size() + 1);
    return 0;
}

int ord_code_text(const ord_codeblocktype* block, char* out, int32_t size, int brackets, int blank)
{
    std::string text = brackets ? "[" : "";
    text += app_codetext_detail::part(block->code);
    bool first = true;
    for (const auto& sub : block->subcode) {
        const std::string s = app_codetext_detail::part(sub);
        // Empty parts take no comma. Code QOK with A, an empty part and B, brackets and blank set,
        // gives "[QOK, A,B]" for a product row and "[QOKAB]" for another kind.
        if (s.empty())
            continue;
        if (block->kind == 0) {
            text += ',';
            if (first && blank)
                text += ' ';
            first = false;
        }
        text += s;
    }
    if (brackets)
        text += ']';
    return app_codetext_detail::put_text(text, out, size) ? 0 : -1;
}

int ord_code_text_w(const ord_codeblocktype* block, wchar_t* out, int32_t size, int brackets, int blank)
{
    // Large enough for the longest text: four parts of at most 31 characters, three commas, a
    // blank and two brackets make 130.
    char text[200];
    const int32_t count = size / static_cast<int32_t>(sizeof(wchar_t));
    if (!out || count <= 0)
        return -1;
    out[0] = L'\0';
    if (ord_code_text(block, text, sizeof text, brackets, blank) != 0)
        return -1;
    // The length -1 makes the count include the terminator, so need can be compared with count
    // directly.
    const int need = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (need <= 0 || need > count)
        return -1;
    MultiByteToWideChar(CP_ACP, 0, text, -1, out, count);
    return 0;
}

int ord_row_ref_text(const ord_codeblocktype* block, int position, int row, char* out, int32_t size)
{
    std::string text = "\nP" + std::to_string(position + 1) + "." + std::to_string(row + 1) + " " +
                       app_codetext_detail::part(block->code);
    const char* separators[3] = {", ", ",", ","};
    // The separator goes with the slot, not with the order: when the first part is empty, the
    // second still follows a plain ",". Position 0 and row 2 read "P1.3".
    for (int i = 0; i < 3; ++i) {
        const std::string s = app_codetext_detail::part(block->subcode[i]);
        if (!s.empty())
            text += separators[i] + s;
    }
    return app_codetext_detail::put_text(text, out, size) ? 0 : -1;
}

// Convert a value once only: 2 becomes 3, and a second pass would turn that into 5.
int16_t ord_convert_old_code(int16_t value)
{
    switch (value) {
    case 2: return 3;
    case 3: return 5;
    case 4: return 7;
    case 5: return 8;
    default: return value;
    }
}

int ord_set_colour_param(char* text, int32_t size, const char* colour)
{
    if (!colour || colour[0] == '\0')
        return 1;
    const std::string replacement = std::string("CO=") + colour;
    // "CO=" takes three characters, so a colour may have up to 96.
    if (replacement.size() > 99)
        return -1;
    return app_str_replace(text, size, "CO=X", replacement.c_str());
}

void app_set_item_colour_text(HWND dialog, int control, const char* text, const char* colour)
{
    char buffer[300];
    // Cut to 299 characters beforehand, as put_text would leave a longer text empty. The result of
    // the replacement is ignored: without a colour or a "CO=X" the text is shown as it is.
    app_codetext_detail::put_text(std::string(text ? text : "").substr(0, sizeof buffer - 1), buffer, sizeof buffer);
    ord_set_colour_param(buffer, sizeof buffer, colour);
    SetDlgItemTextA(dialog, control, buffer);
}
