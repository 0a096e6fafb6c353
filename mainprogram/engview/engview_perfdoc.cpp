// The performance document of the engineer view.
#include "engview_perfdoc.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app_dialogs.h"
#include "app_mainwnd.h"
#include "app_util.h"
#include "app_menus.h"
#include "app_warnlog.h"
#include "beams/qpbe_code.h"
#include "docs_build.h"
#include "docs_items.h"
#include "docs_merge.h"
#include "docs_section.h"
#include "engview_cell.h"
#include "engview_check.h"
#include "engview_columns.h"
#include "engview_view.h"
#include "html_page.h"
#include "language/qlg_texts.h"
#include "mlib_host.h"
#include "webwnd.h"

namespace engview_perfdoc_detail {

// What an item draws: its method slot, the case of the block's inputs and
// its message when it cannot be made.
enum Inputs { NONE, BEAM_COOLING, BEAM_HEATING, DAMPER_SUPPLY, DAMPER_EXTRACT };
// Selects the flags in_use reads: the first device row for COOLING and HEATING, the air data for
// SUPPLY and EXTRACT.
enum Needs { COOLING, HEATING, SUPPLY, EXTRACT };
// Items can share a method slot and differ in needs and inputs: 3, 4 and 20 all use
// ENGVIEW_SLOT_DIAGRAM, with cooling, heating and supply inputs. number and english belong to the
// message for a part that is not drawn.
struct Part {
    int16_t item;
    int slot;
    Needs needs;
    Inputs inputs;
    int number;
    const char* english;
};

const char* const kCoolDesign = "Cooling design pattern couldn't be  created!\r\nData isn't probably initialized properly.";
// Shared by items 1 and 2, heating and changeover, which still have their own text numbers 9268
// and 9269.
const char* const kHeatDesign = "Heating design pattern couldn't be created!\r\nData isn't probably initialized properly.";

// The fixed order the items are tested in.
const Part kParts[] = {
    {0, ENGVIEW_SLOT_COOLING, COOLING, NONE, 9266, kCoolDesign},
    {1, ENGVIEW_SLOT_HEATING, HEATING, NONE, 9268, kHeatDesign},
    {2, ENGVIEW_SLOT_CHANGEOVER, HEATING, NONE, 9269, kHeatDesign},
    {3, ENGVIEW_SLOT_DIAGRAM, COOLING, BEAM_COOLING, 9270,
     "Cooling dpt+Lpa(A) diagram couldn't be  created!\r\nData isn't probably initialized properly."},
    {20, ENGVIEW_SLOT_DIAGRAM, SUPPLY, DAMPER_SUPPLY, 9271,
     "Air borne dpt+Lpa(A) diagram couldn't be  created!\r\nData isn't probably initialized properly."},
    {4, ENGVIEW_SLOT_DIAGRAM, HEATING, BEAM_HEATING, 9272,
     "Heating dpt+Lpa(A) diagram couldn't be  created!\r\nData isn't probably initialized properly."},
    {9, ENGVIEW_SLOT_OPENING, COOLING, BEAM_COOLING, 9284,
     "Cooling opening curve couldn't be  created!\r\nData isn't probably initialized properly."},
    {10, ENGVIEW_SLOT_OPENING, HEATING, BEAM_HEATING, 9286,
     "Heating opening curve couldn't be  created!\r\nData isn't probably initialized properly."},
    {5, ENGVIEW_SLOT_LW, COOLING, BEAM_COOLING, 9274,
     "Cooling Lw table couldn't be  created!\r\nData isn't probably initialized properly."},
    {21, ENGVIEW_SLOT_LW, SUPPLY, DAMPER_SUPPLY, 9275,
     "Lw table couldn't be created!\r\nData isn't probably initialized properly."},
    {6, ENGVIEW_SLOT_LW, HEATING, BEAM_HEATING, 9276,
     "Heating Lw table couldn't be  created!\r\nData isn't probably initialized properly."},
    {7, ENGVIEW_SLOT_ATTENUATION, COOLING, BEAM_COOLING, 9278,
     "Cooling attenuation table couldn't be  created!\r\nData isn't probably initialized properly."},
    {8, ENGVIEW_SLOT_ATTENUATION, HEATING, BEAM_HEATING, 9280,
     "Heating attenuation table couldn't be  created!\r\nData isn't probably initialized properly."},
    {22, ENGVIEW_SLOT_EXHAUST_DIAGRAM, EXTRACT, DAMPER_EXTRACT, 9273,
     "Exhaust dpt+Lpa(A) diagram couldn't be  created!\r\nData isn't probably initialized properly."},
    {23, ENGVIEW_SLOT_EXHAUST_LW, EXTRACT, DAMPER_EXTRACT, 9277,
     "Exhaust sound lw table couldn't be  created!\r\nData isn't probably initialized properly."},
    {24, ENGVIEW_SLOT_RADIATED_DIAGRAM, SUPPLY, DAMPER_SUPPLY, 9287,
     "Air radiated sound dpt+Lpa(A) diagram couldn't be  created!\r\nData isn't probably initialized properly."},
    {25, ENGVIEW_SLOT_RADIATED_LW, SUPPLY, DAMPER_SUPPLY, 9288,
     "Air radiated sound lw table couldn't be  created!\r\nData isn't probably initialized properly."},
};

// A beam is judged by its first device row alone; for a damper either of two flags above 0 is
// enough.
bool in_use(const engview_rowtype& row, Needs needs)
{
    const ombr_methoddatatype& b = row.block;
    switch (needs) {
    case COOLING: return b.beamrows[0].coolflag1 != 0;
    case HEATING: return b.beamrows[0].heatflag1 != 0;
    case SUPPLY: return b.air.oqmflag > 0 || b.air.oqvflag > 0;
    case EXTRACT: return b.air.eqmflag > 0 || b.air.eqvflag > 0;
    }
    return false;
}

// Item numbers are split at 20: lower ones belong to beams, 20 and up to dampers. A number of the
// other kind is passed over without a message.
bool item_fits_kind(int16_t item, int kind)
{
    return kind == ENGVIEW_DAMPERS ? item >= 20 : item < 20;
}

// The conditions under which the row's part is drawn: no error marks, a
// method in the part's slot and the part's case in use.
bool drawn(const engview_rowtype& row, const Part& part)
{
    // A null pointer and an empty text both count as no error marks.
    const wchar_t* errors = engview_row_errors(row);
    // An unfilled slot holds -1, and the range test must come before the index is used on
    // row.methods.
    const int m = row.slot[part.slot];
    return !(errors && errors[0]) && m >= 0 && m < row.nmethods && in_use(row, part.needs);
}

// Whether the drawing shows what was asked: an opening curve needs an air
// quantity to open, an adjustable one (AQ) or a series beam's boost range;
// the drawing method of any other beam finds no opening data.
bool produced(const engview_rowtype& row, const Part& part)
{
    // The extra condition applies to the opening slot alone; a part in another slot is produced as
    // soon as it is drawn.
    if (!drawn(row, part))
        return false;
    return part.slot != ENGVIEW_SLOT_OPENING || row.hasaq || hbn_is_zunt_pelmo_beam(row.code[0]) != 0;
}

// "code, name, product: message", the room part only when it is defined.
std::wstring message_line(const engview_rowtype& row, const Part& part)
{
    std::wstring line;
    const dsg_roomdatatype& room = row.block.room;
    // With code "101", name "Office" and product "ABC" the line starts "101, Office, ABC: "; with
    // status 0 it starts "ABC: ".
    if (room.status > 0) {
        wchar_t code[64] = L"", name[128] = L"";
        MultiByteToWideChar(CP_ACP, 0, room.rcd, -1, code, 64);
        MultiByteToWideChar(CP_ACP, 0, room.rnm, -1, name, 128);
        line = code;
        // The inner comma is written only between two filled texts, so a name without a code does
        // not get one in front.
        if (code[0] && name[0])
            line += L", ";
        line += name;
        line += L", ";
    }
    wchar_t product[64] = L"";
    MultiByteToWideChar(CP_ACP, 0, row.code[0], -1, product, 64);
    wchar_t message[400] = L"";
    qlg_copy_wsz_def(message, part.number, 400, part.english);
    return line + product + L": " + message;
}

} // namespace engview_perfdoc_detail

std::vector<int16_t> engview_default_items(int kind)
{
    // This is the order of the choice, not of the document. Dampers are listed 20, 22, 21 here,
    // but engview_performance_parts follows kParts and draws 20, 21, 22.
    if (kind == ENGVIEW_DAMPERS)
        return {20, 22, 21, 23, 24, 25};
    return {0, 1, 2, 3, 4, 9, 10, 5, 6, 7, 8};
}

// Writes into the block it is given, so the caller passes a copy when the row's own values must
// stay. Flow, position and pressure come from bq1, ba1 and bd2 for cooling, and from bq5, ba5 and
// bd6 for heating.
void engview_beam_inputs(ombr_methoddatatype* block, int quantity, bool heating)
{
    const dsg_devicetype& device = block->beamrows[0];
    dsg_operatingpointtype& p = block->operatingpoint;
    const float airflow = heating ? device.bq5 : device.bq1;
    p.airflowflag = 1;
    // The device's flow is shared among the beams and rounded to a whole number: 110 for 4 beams
    // is 27.5 and gives 28, 100 for 3 gives 33. A quantity of 0 or less counts as 1, which avoids
    // a division by zero.
    p.airflow = std::floor(airflow / static_cast<float>(std::max(quantity, 1)) + 0.5f);
    p.aqposition = heating ? device.ba5 : device.ba1;
    // With no flag set, the damper values already in the operating point are kept.
    if (device.bapflag) {
        p.damperflag = device.bapflag;
        p.damper = device.bap;
    }
    p.pressureflagb = 1;
    p.pressureb = heating ? device.bd6 : device.bd2;
    block->heatingcase = heating ? 1 : 0;
    std::strncpy(p.code, block->productcode, sizeof p.code - 1);
    std::strcpy(p.dampercode, std::strncmp(block->productcode, "JOK", 3) == 0 ? "MEZ" : "NEJ");
}

int engview_performance_parts(const std::vector<engview_rowtype>& rows, const engview_selectiontype& sel, int kind,
                              const std::vector<int16_t>& items, std::wstring& document,
                              std::vector<std::wstring>& messages)
{
    namespace d = engview_perfdoc_detail;
    int group = 0;
    for (size_t r : sel.records) {
        // Sub rows are copies of their main row with another label, so drawing them would repeat
        // the same parts.
        if (r >= rows.size() || rows[r].subkind != 0)
            continue;
        const engview_rowtype& row = rows[r];
        // All parts of one row come before those of the next. The order within items has no effect
        // here, only whether a number is in it.
        for (const d::Part& part : d::kParts) {
            if (!d::item_fits_kind(part.item, kind) || std::find(items.begin(), items.end(), part.item) == items.end())
                continue;
            // A refused part adds one message for this row and takes no group number. The test is
            // drawn and not produced, so a chosen opening curve without an air quantity is still
            // passed to its method.
            if (!d::drawn(row, part)) {
                messages.push_back(d::message_line(row, part));
                continue;
            }
            const int m = row.slot[part.slot];
            // Each part starts from a fresh copy of the row's block. The inputs overwrite the
            // operating point and the heating case, which would otherwise carry over from a
            // heating part to the next one.
            ombr_methoddatatype block = row.block;
            switch (part.inputs) {
            case d::BEAM_COOLING: engview_beam_inputs(&block, row.quantity, false); break;
            case d::BEAM_HEATING: engview_beam_inputs(&block, row.quantity, true); break;
            case d::DAMPER_SUPPLY: engview_damper_inputs(&block, false); break;
            case d::DAMPER_EXTRACT: engview_damper_inputs(&block, true); break;
            case d::NONE: break;
            }
            std::wstring section;
            docs_method_section(&row.methods[m], &block, group, section);
            // The last argument is 1 for the first part merged and 0 after that. As group grows
            // only after a merge, the picture groups run 0, 1, 2 without gaps and the final value
            // is the number of parts made.
            docs_merge_page(section, document, group == 0 ? 1 : 0);
            ++group;
        }
    }
    return group;
}

std::vector<int16_t> engview_produced_items(const std::vector<engview_rowtype>& rows, const engview_selectiontype& sel,
                                           int kind)
{
    namespace d = engview_perfdoc_detail;
    std::vector<int16_t> items;
    for (int16_t item : engview_default_items(kind)) {
        // One selected main row that produces the item is enough. Each item is tried once, so the
        // result has no duplicates however many rows are chosen.
        bool made = false;
        for (size_t r : sel.records)
            if (r < rows.size() && rows[r].subkind == 0)
                for (const d::Part& part : d::kParts)
                    made = made || (part.item == item && d::produced(rows[r], part));
        if (made)
            items.push_back(item);
    }
    return items;
}

std::vector<int16_t> engview_preselected_items(const std::vector<int16_t>& stored, const std::vector<int16_t>& produced)
{
    // The stored order is kept. Stored 5, 3, 9 with produced 0, 3, 5 gives 5, 3; stored 9 alone
    // leaves nothing, so 0, 3, 5 is returned.
    std::vector<int16_t> items;
    for (int16_t item : stored)
        if (std::find(produced.begin(), produced.end(), item) != produced.end())
            items.push_back(item);
    return items.empty() ? produced : items;
}

int engview_performance_document(HWND owner, const engview_selectiontype& sel)
{
    CEngView& view = engview();
    std::vector<int16_t> chosen =
        engview_preselected_items(view.diagram_items(), engview_produced_items(view.rows(), sel, view.kind()));
    // chosen goes in as the preselection and comes back as the answer; on a nonzero result the
    // stored choice stays as it was.
    if (docs_items_dialog_engview(owner, view.kind(), chosen) != 0)
        return -1;
    // Stored before the tests below, so the choice is remembered even when no row is selected or
    // the calculation cannot be bound.
    view.diagram_items() = chosen;
    if (sel.records.empty() || !engview_bind_calc(owner))
        return -1;
    char path[HTML_PATH_SIZE] = "";
    docs_sheet_file(path);
    html_page page = html_create_file(path[0] ? path : nullptr);
    if (!page) {
        app_msgbox(owner, 1940, "Can't create temporary product sheet file!");
        return -1;
    }
    wchar_t wait[200] = L"";
    qlg_copy_wsz_def(wait, 9202, 200, "Creating diagrams. Please wait...");
    app_progress_open(owner, wait);
    // The layout is run before its record is read, because the web window takes its place and size
    // from l.view.
    app_layout(owner);
    const app_layouttype& l = app_layout_record();
    if (!webwnd_create(owner, l.view.x, l.view.y, l.view.cx, l.view.cy)) {
        // The progress window is already open here, so each return from this point on has to close
        // it.
        app_progress_close();
        return -1;
    }
    HCURSOR cursor = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    std::wstring document;
    std::vector<std::wstring> messages;
    // The view's rows and items are read for the last time here, before view.close. The steps
    // after that need only document and messages, which are local.
    engview_performance_parts(view.rows(), sel, view.kind(), view.diagram_items(), document, messages);
    view.close();
    page->write(document);
    // The page object is given up before the web window opens the same path, so this function no
    // longer holds the file.
    page.reset();
    webwnd_open_url(path);
    app_update_menus(owner);
    InvalidateRect(owner, nullptr, TRUE);
    SetCursor(cursor);
    app_progress_close();
    // Shown last, when the cursor is restored and the progress window is gone. Messages do not
    // change the result: 0 is returned even if no part was made.
    if (!messages.empty())
        app_warning_log_w(owner, messages, 0);
    return 0;
}
