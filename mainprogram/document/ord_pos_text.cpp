/*
 * Writes the texts by which order rows refer to their position. ord_row_update_pos_text chooses by
 * the row's desctextmode: mode 4 rebuilds a composed text through update_eto_text, modes 6 and 7
 * receive the plain reference while the document's postextmode is 1, and in the remaining cases a
 * description holding the reference is emptied. ord_refresh_pos_texts does this for the whole
 * document. The language of the fixed phrases comes from order_language, which consults the lookup
 * registered with ord_set_sap_name_lookup.
 */
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <memory>
#include <string>

#include "app_codetext.h"
#include "designdata/qa_designdata.h"
#include "language/qlg_texts.h"
#include "ord_document.h"

namespace ord_pos_text_detail {

// Null until a lookup is registered; order_language then decides by the plant alone.
ord_sap_name_fn g_sapname = nullptr;

// code[0] is the main code and code[1] to code[3] become the three subcodes; fields not set here
// stay zero.
ord_codeblocktype code_block(const ord_rowtype* row)
{
    ord_codeblocktype block{};
    block.kind = row->kind;
    std::snprintf(block.code, sizeof block.code, "%s", row->code[0]);
    for (int i = 0; i < 3; ++i)
        std::snprintf(block.subcode[i], sizeof block.subcode[i], "%s", row->code[i + 1]);
    return block;
}

// The order language of a row: English for the customer-service products
// of the catalogue, else by its plant.
const char* order_language(const ord_rowtype* row)
{
    if (row->kind == ORD_ROW_PRODUCT && g_sapname) {
        const ord_codeblocktype block = code_block(row);
        char code[200];
        char name[64] = "";
        // The name counts only when both calls return 0; a match then takes precedence over the
        // plant.
        if (ord_code_text(&block, code, sizeof code, 0, 0) == 0 && g_sapname(code, row->plant, name, sizeof name) == 0 &&
            std::strcmp(name, "HCUSTSERV") == 0)
            return "E";
    }
    if (std::strncmp(row->plant, "21", 2) == 0)
        return "F";
    if (std::strncmp(row->plant, "11", 2) == 0)
        return "U";
    return "E";
}

// The phrase in the row's order language, then a line with position number and name. The number is
// left out when the name already starts with it: for number 3, both "Hall" and "P3 Hall" give "P3
// Hall".
std::wstring reference(const ord_positiontype* pos, const ord_rowtype* row)
{
    wchar_t head[400] = L"";
    qlg_copy_saplng_wsz(head, 5802, sizeof head, order_language(row));
    char number[16];
    std::snprintf(number, sizeof number, "P%hd", static_cast<short>(pos->number));
    wchar_t name[31];
    // MultiByteToWideChar writes no terminator when the name is too long for the buffer, so the
    // last place is set by hand.
    MultiByteToWideChar(CP_ACP, 0, pos->name, -1, name, 31);
    name[30] = L'\0';
    wchar_t tail[64];
    if (_strnicmp(number, pos->name, 2) == 0)
        std::swprintf(tail, 64, L"\r\n%ls", name);
    else
        std::swprintf(tail, 64, L"\r\nP%hd %ls", static_cast<short>(pos->number), name);
    return std::wstring(head) + tail;
}

// The custom nozzle of the row's design data, or empty when it has none.
std::wstring nozzle_line(const ord_rowtype* row)
{
    if (!row->partext || !row->partext[0])
        return L"";
    auto block = std::make_unique<ombr_methoddatatype>();
    std::memset(block.get(), 0, sizeof *block);
    qa_varbuf_read_designdata(block.get(), row->partext);
    const dsg_devicetype& beam = block->beamrows[0];
    // Only the first beam row is looked at. It needs cnc above 0, cnb and cni filled, and bas or
    // baw equal to 6; otherwise there is no line.
    if (beam.cnc <= 0 || !beam.cnb[0] || !beam.cni[0] || (beam.bas != 6 && beam.baw != 6))
        return L"";
    wchar_t custom[200] = L"";
    wchar_t pieces[200] = L"";
    qlg_copy_saplng_wsz(custom, 24612, sizeof custom, order_language(row));
    qlg_copy_saplng_wsz(pieces, 24614, sizeof pieces, order_language(row));
    wchar_t line[600];
    // The precision stops reading at the end of cnb and cni even if they fill their arrays without
    // a terminator.
    std::swprintf(line, 600, L"%ls %.*hs (%.*hs) / %d %ls / %0.1f mm", custom, static_cast<int>(sizeof beam.cnb),
                  beam.cnb, static_cast<int>(sizeof beam.cni), beam.cni, beam.cnc, pieces,
                  static_cast<double>(beam.cnd));
    return line;
}

std::wstring trim_trailing_blanks(const wchar_t* text)
{
    std::wstring t = text;
    // Line breaks are not trimmed; a text of blanks alone comes back empty, which update_eto_text
    // treats as no old text.
    const size_t end = t.find_last_not_of(L" \t");
    return end == std::wstring::npos ? std::wstring() : t.substr(0, end + 1);
}

// Rebuilds the ETO text: reference, nozzle line, code and parameter list,
// keeping what the user wrote after the last "]".
void update_eto_text(const ord_documenttype* doc, const ord_positiontype* pos, ord_rowtype* row)
{
    wchar_t* target = row->seconddescflag ? row->description2 : row->description;
    std::wstring text;
    if (doc->postextmode == 1)
        text = reference(pos, row);
    if (!text.empty())
        text += L"\r\n\r\n";
    const std::wstring nozzle = nozzle_line(row);
    if (!nozzle.empty())
        text += nozzle + L"\r\n";
    const ord_codeblocktype block = code_block(row);
    wchar_t code[200] = L"";
    ord_code_text_w(&block, code, sizeof code, 1, 0);
    text += code;
    if (row->eto.paramlist) {
        text += L"\r\n";
        wchar_t params[4000] = L"";
        ord_code_params_text(&block, params, 4000);
        text += params;
    }
    const std::wstring old = trim_trailing_blanks(target);
    if (!old.empty()) {
        // An old text without "]", or of a single character, is left as it stands and nothing
        // built above is written. Otherwise "...]\r\n\r\nFragile" yields "Fragile", which is put
        // back after a blank line.
        const size_t close = old.rfind(L']');
        if (old.size() == 1 || close == std::wstring::npos)
            return;
        const size_t own = old.find_first_not_of(L"\r\n ", close + 1);
        if (own != std::wstring::npos)
            text += L"\r\n\r\n" + old.substr(own);
    }
    // The terminator goes to index 2000 at most. The user's part stands last, so an overlong text
    // loses that first.
    const size_t n = std::min<size_t>(text.size(), 2000);
    std::wmemcpy(target, text.c_str(), n);
    target[n] = L'\0';
}

} // namespace ord_pos_text_detail

void ord_set_sap_name_lookup(ord_sap_name_fn fn)
{
    ord_pos_text_detail::g_sapname = fn;
}

// A negative posIndex makes the row be looked up by its identifier. Returns -1, with the row
// unchanged, when the row or position is not found.
int ord_row_update_pos_text(ord_documenttype* doc, int32_t posIndex, ord_rowtype* row)
{
    if (posIndex < 0) {
        int32_t r;
        if (ord_find_row(doc, row->id, &posIndex, &r) != 0)
            return -1;
    }
    const ord_positiontype* pos = ord_pos_at(doc, posIndex);
    if (!pos)
        return -1;
    const std::wstring ref = ord_pos_text_detail::reference(pos, row);
    // Compares with the reference as it reads now, so after a renaming the description no longer
    // counts as holding it.
    const bool holds = std::wcsstr(row->description, ref.c_str()) != nullptr;
    const int16_t mode = row->desctextmode;
    if (mode == 4) {
        ord_pos_text_detail::update_eto_text(doc, pos, row);
        return 0;
    }
    if ((mode == 6 || mode == 7) && doc->postextmode == 1) {
        // A description lacking the current reference is replaced whole, not extended; one that
        // has it keeps any further text.
        if (!holds) {
            std::wcsncpy(row->description, ref.c_str(), 2000);
            row->description[2000] = L'\0';
        }
    } else if (holds) {
        // Empties the whole description, not just the reference within it.
        row->description[0] = L'\0';
    }
    return 0;
}

void ord_refresh_pos_texts(ord_documenttype* doc)
{
    for (int32_t p = 0; p < doc->positions.count; ++p) {
        ord_positiontype* pos = ord_pos_at(doc, p);
        for (int32_t r = 0; r < pos->rows.count; ++r)
            ord_row_update_pos_text(doc, p, &ord_pos_rows(pos)[r]);
    }
    ord_pos_refresh(doc);
}
