// Collecting the beams of the quotation and writing the beam list as text.
#include "beamlist_table.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "beams/qpbe_code.h"
#include "designdata/qa_designdata.h"
#include "grp_glue.h"
#include "language/qlg_texts.h"
#include "ord_document.h"
#include "ord_row.h"
#include "psel_commit.h"
#include "psel_panel.h"
#include "psel_rowtypes.h"
#include "units/qa_units.h"
#include "varbuf/qa_params.h"
#include "varbuf/qa_propar.h"
#include "varbuf/qa_varbuf.h"

namespace beamlist_table_detail {

// Reads one quotation row into a beam: 1 when it is a beam product's row.
// A beam without a design (none, or one that holds no device record) is a
// beam of the list all the same: its lines are not valid, so it shows its
// pieces and the lengths of its code with "-" for every design value
// rather than being left out without a word.
int read_beam(const ord_rowtype& row, beamlist_beamtype* beam)
{
    if (row.kind != ORD_ROW_PRODUCT)
        return 0;
    psel_configbuf config, sub;
    // A row whose product cannot be read is skipped just like one of another product type.
    if (psel_row_product(&row, config.get()) != 0 || config->product.producttype != QPC_TYPE_BEAM)
        return 0;
    // From here on the row counts as a beam: a step that fails below leaves its fields as they are
    // and the function still returns 1.
    beamlist_beam_clear(beam);
    ombr_methoddatatype* block = &beam->block;
    // The product's data go into the block first, and the row's design data are then read over
    // them.
    mlib_method_data_from_config(block, config.get(), sub.get());
    // The design's device record sets the flags that make its lines valid.
    int16_t mst = 0;
    if (row.partext && row.partext[0]) {
        qa_varbuf_read_designdata(block, row.partext);
        // Either of the two lowest bits marks the beam as changed: 1, 2 or 3 do, 4 does not.
        if (qa_varbuf_find_sho(row.partext, "MST", &mst) == 1 && (mst & 3) != 0)
            beam->changed = 1;
    }
    // A module row outside the array falls back to row 0, so current can index beamrows here and
    // below.
    const int current = block->modulerow >= 0 && block->modulerow < OMBR_BEAM_ROWS ? block->modulerow : 0;
    mlib_beam_module_product(&block->beamrows[current], &row);
    // strncpy adds no terminator to a code that fills the space, so the buffer's last byte must
    // already be zero.
    std::strncpy(block->productcode, row.code[0], sizeof block->productcode - 1);
    // Into a configuration of its own: the product view's plenum stays.
    if (psel_row_sub_product(&row, sub.get()) != 0)
        std::strncpy(block->subproductcode, row.code[1], sizeof block->subproductcode - 1);
    // Copies the full size of beam->code, so the row's code buffer must be at least that large.
    std::memcpy(beam->code, row.code[0], sizeof beam->code);
    beam->quantity = row.quantity;
    char params[2000] = "";
    // The parameter text feeds the coil state, the hasaq flag and both code parsers below. If it
    // cannot be written they work on an empty text.
    if (qa_varbuf_write_params(block, params, sizeof params) < 0)
        params[0] = '\0';
    beam->coilstate = hbn_get_beam_coil_state(params);
    beam->hasaq = qpbe_has_aq(params) > 0 ? 1 : 0;
    beam->casebeam = hbn_is_zunt_pelmo_beam(row.code[0]) ? 1 : 0;
    // Codes starting with "CP" have a parser of their own, with width and height in place of
    // diameter, position and damper. Both branches keep just the length and the active length.
    if (std::strncmp(row.code[0], "CP", 2) == 0) {
        int16_t width = 0, height = 0;
        qpbe_parse_code_passive(row.code[0], params, &beam->codelength, &width, &height, &beam->codeactive);
    } else {
        char s[QPBE_CHAR_TEXT_SIZE] = "";
        int16_t diameter = 0, position = 0, damper = 0;
        qpbe_parse_code(row.code[0], params, s, &diameter, &position, &damper, &beam->codelength,
                        &beam->codeactive);
    }
    // A unit whose code the beam form gives no length (a nozzle-adjusted
    // coil device) is as long as its length parameter says.
    const dsg_devicetype& device = block->beamrows[current];
    char length[QA_PROPAR_VALUE_MAX + 1] = "";
    // The parameter is a fallback and does not replace a length found in the code. atoi gives 0
    // for a value without a leading number, so the length then stays unknown.
    if (beam->codelength <= 0 && qa_get_propar(device.params, device.nparams, "L", length) == 0)
        beam->codelength = static_cast<int16_t>(std::atoi(length));
    return 1;
}

// Converts in two passes, the first asking for the size. A failed conversion gives an empty
// string.
std::string to_ansi(const std::wstring& text)
{
    if (text.empty())
        return std::string();
    const int size = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? size : 1, '\0');
    if (size <= 0 || WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, &out[0], size, nullptr, nullptr) <= 0)
        return std::string();
    // The size counts the terminator, which must not end up in the text: "Bar" needs 4 bytes and
    // is cut back to 3.
    out.resize(size - 1);
    return out;
}

std::wstring language(int id, const char* text)
{
    wchar_t out[200] = L"";
    qlg_copy_wsz_def(out, id, 200, text);
    return out;
}

// Tabs stand between cells and not after the last. An empty cell keeps its tab, so later cells
// stay in their columns.
void append_row(std::wstring& out, const std::vector<std::wstring>& cells)
{
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i)
            out += L'\t';
        out += cells[i];
    }
    out += L'\n';
}

// A section of the table: its header rows and every beam's lines.
void append_section(std::wstring& out, const std::vector<const beamlist_beamtype*>& beams,
                    const beamlist_settype& set, int pairs, beamlist_celloptions options)
{
    // A section without beams leaves out its header rows too.
    if (beams.empty())
        return;
    for (const std::vector<std::wstring>& row : beamlist_header_rows(set))
        append_row(out, row);
    for (const beamlist_beamtype* beam : beams) {
        // Two lines for every pair: an ordinary beam with 1 pair gets 2 rows, a case beam with 3
        // pairs gets 6. The pair number is passed to beamlist_cell as the design case.
        for (int pair = 0; pair < pairs; ++pair)
            for (int line = 0; line < 2; ++line) {
                std::vector<std::wstring> cells;
                for (int g = 0; g < set.ngroups; ++g)
                    for (int c = 0; c < set.groups[g].ncolumns; ++c) {
                        const beamlist_columntype& column = set.groups[g].columns[c];
                        // The width must be set before the cell is made, as it decides where a
                        // long text is cut. options is this function's own copy, so the caller's
                        // stays unchanged.
                        options.columnWidth = beamlist_scaled(&set, column.width);
                        cells.push_back(beamlist_cell(column, *beam, line, pair, options));
                    }
                append_row(out, cells);
            }
        out += L'\n';
    }
}

} // namespace beamlist_table_detail

beamlist_settingstype& beamlist_settings()
{
    // One instance shared by all callers: what the dialog writes through the reference is what the
    // next printout reads.
    static beamlist_settingstype settings{BEAMLIST_SCHEDULE, 0};
    return settings;
}

void beamlist_collect(ord_documenttype* doc, std::vector<beamlist_beamtype>& beams)
{
    beams.clear();
    for (int32_t p = 0; p < doc->positions.count; ++p) {
        // The current position is taken from doc->cur, the others through ord_pos_at; a position
        // that gives null is skipped.
        ord_positiontype* pos = p == doc->curpos ? &doc->cur : ord_pos_at(doc, p);
        if (!pos)
            continue;
        const ord_rowtype* rows = ord_pos_rows(pos);
        for (int32_t r = 0; r < pos->rows.count; ++r) {
            // The beam is filled in place at the end of the list and removed again when the row is
            // no beam, which avoids copying the large structure.
            beams.emplace_back();
            if (!beamlist_table_detail::read_beam(rows[r], &beams.back()))
                beams.pop_back();
        }
    }
}

bool beamlist_two_value_room(const std::vector<beamlist_beamtype>& beams)
{
    // One such beam is enough to switch the room column of the whole ordinary section. Case beams
    // do not count.
    for (const beamlist_beamtype& beam : beams)
        if (!beam.casebeam && (beam.block.room.rcs == 2 || beam.block.room.rcw == 2))
            return true;
    return false;
}

std::vector<std::vector<std::wstring>> beamlist_header_rows(const beamlist_settype& set)
{
    // Five rows, each growing by one cell per column, so all rows end up equally long.
    std::vector<std::vector<std::wstring>> rows(5);
    for (int g = 0; g < set.ngroups; ++g) {
        const beamlist_grouptype& group = set.groups[g];
        for (int c = 0; c < group.ncolumns; ++c) {
            const beamlist_columntype& column = group.columns[c];
            std::vector<std::wstring> cells(5);
            if (c == 0)
                cells[0] = group.title;
            // Under a titled group row 0 belongs to the title, so the header texts start in row 1,
            // also for the group's later columns. Without a title they start in row 0.
            size_t row = group.title[0] ? 1 : 0;
            const std::wstring header = column.header;
            // Splits the header at its line breaks, one part per row; parts beyond the fifth row
            // are dropped. Under a title, "\r\nNozzles" gives an empty row 1 and "Nozzles" in row
            // 2.
            for (size_t at = 0; row < 5; ++row) {
                const size_t end = header.find(L"\r\n", at);
                cells[row] = header.substr(at, end == std::wstring::npos ? std::wstring::npos : end - at);
                if (end == std::wstring::npos)
                    break;
                at = end + 2;
            }
            wchar_t unit[80] = L"";
            if (column.unit)
                unit_get_label_wsz(column.unit, unit, 80);
            // The unit and the second text are written after the header parts and replace what
            // stands in their rows. With a unit the second text moves up to row 3, otherwise it
            // takes row 4.
            if (unit[0])
                cells[4] = unit;
            if (column.second[0])
                cells[unit[0] ? 3 : 4] = column.second;
            for (size_t i = 0; i < 5; ++i)
                rows[i].push_back(cells[i]);
        }
    }
    return rows;
}

std::string beamlist_text(const std::vector<beamlist_beamtype>& beams, const beamlist_settingstype& settings)
{
    using namespace beamlist_table_detail;
    // The printed page's width, 2750 - 150 = 2600, so columns are scaled as for a page that wide.
    const int width = BEAMLIST_RIGHT - BEAMLIST_LEFT;
    std::wstring out = language(7002, "Chilled Beam List") + L"\t\t" + language(7010, "Project:") + L"\t\t" +
                       language(7012, "Prepared by:") + L"\t\t" + language(7014, "Date:") + L"\n\n";
    // These lists point into beams, which must stay unchanged until the text is complete. Both
    // keep the quotation's order.
    std::vector<const beamlist_beamtype*> ordinary, cases;
    for (const beamlist_beamtype& beam : beams)
        (beam.casebeam ? cases : ordinary).push_back(&beam);
    beamlist_celloptions options;
    options.minAirflow = settings.minairflow != 0;
    options.twoValueRoom = beamlist_two_value_room(beams);
    beamlist_settype set;
    beamlist_build_set(&set, settings.printtype, 1, options.minAirflow, options.twoValueRoom, width);
    // The set is reused for the case beams below, so this section has to be written before it is
    // rebuilt.
    append_section(out, ordinary, set, 1, options);
    // The two-value room was worked out from ordinary beams alone and does not apply to the case
    // beams' section.
    options.twoValueRoom = false;
    beamlist_build_set(&set, settings.printtype, 2, options.minAirflow, false, width);
    append_section(out, cases, set, 3, options);
    return to_ansi(out);
}
