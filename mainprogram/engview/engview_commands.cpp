// The calculating commands of the engineer view: the selected rows' blocks
// go to the design module's engine (or one row's design method) and what
// comes back is stored into the rows and the quotation.
#include "engview_commands.h"

#include <cstring>
#include <cwchar>
#include <string>

#include "app_mainwnd.h"
#include "app_statusbar.h"
#include "app_util.h"
#include "app_warnlog.h"
#include "engview_cell.h"
#include "engview_check.h"
#include "engview_columns.h"
#include "engview_view.h"
#include "gwarray.h"
#include "language/qlg_texts.h"
#include "mlib_host.h"
#include "ord_document.h"
#include "room/qa_default_room.h"

namespace engview_commands_detail {

// The method result of a design dialog closed with Cancel: the block comes
// back as it went in.
const int kDesignCancelled = 999;

// Call blocks handed to the engine with the main rows that gave them, and
// the lines it gives back.
struct EngineCall : engview_calcarrays {
    // Parallel to blocks: mains[k] is the index of the row that gave block k.
    std::vector<size_t> mains;

    bool add(const std::vector<engview_rowtype>& rows, size_t main)
    {
        // The index is recorded only after the block has gone in, so the two lists stay equally
        // long when the append fails.
        if (gwarray_append(&blocks, &rows[main].block) != 0)
            return false;
        mains.push_back(main);
        return true;
    }
    int run(const engview_targettype& t, engview_calc_fn calc, const char* command, const wchar_t* title)
    {
        return calc(t.owner, &blocks, command, title, static_cast<int16_t>(t.kind), &messages);
    }
    // How many returned blocks differ from their rows' blocks.
    size_t changes(const engview_targettype& t) const
    {
        size_t n = 0;
        ombr_methoddatatype block;
        for (size_t k = 0; k < mains.size(); ++k)
            if (gwarray_get(&blocks, static_cast<int32_t>(k), &block) == 0 &&
                std::memcmp(&block, &(*t.rows)[mains[k]].block, sizeof block) != 0)
                ++n;
        return n;
    }
    // Stores the returned blocks into their main rows, the last first so
    // that sub rows made again move no row still to come.
    void store(const engview_targettype& t)
    {
        ombr_methoddatatype block;
        // Going backwards works because the selection is in list order, which makes mains ascend.
        // The test runs before the decrement, so the unsigned k ends with 0 and an empty list
        // gives no pass.
        for (size_t k = mains.size(); k-- > 0;)
            if (gwarray_get(&blocks, static_cast<int32_t>(k), &block) == 0)
                engview_store_block(*t.rows, mains[k], t.kind, t.doc, block, t.owner);
    }
    void show_messages(HWND owner) const
    {
        std::vector<std::string> lines;
        char line[1001];
        // Lines that cannot be fetched are left out, and without any line no log is opened.
        for (int32_t i = 0; i < messages.count; ++i)
            if (gwszarray_get(&messages, i, line, sizeof line) == 0)
                lines.emplace_back(line);
        if (!lines.empty())
            app_warning_log(owner, lines, 0);
    }
};

void changed()
{
    engview().redraw();
    ord_set_modified();
}

// The status bar says what a command over the rows did: "Cooling
// optimized, rows changed: 2/3".
void tell_done(const char* command, size_t changedRows, size_t rows)
{
    static const struct {
        const char* command;
        int32_t text;
        const char* english;
    } kSaid[] = {
        {"OPTC", 9290, "Cooling optimized, rows changed:"},
        {"OPTH", 9291, "Heating optimized, rows changed:"},
        {"BSWLC", 9292, "Airflows locked, rows changed:"},
        {"BSWU", 9293, "Airflows unlocked, rows changed:"},
    };
    // A command that is not in the table leaves the status bar as it is.
    for (const auto& s : kSaid) {
        if (std::strcmp(s.command, command) != 0)
            continue;
        wchar_t said[120] = L"";
        // The size here is in bytes, while swprintf below counts characters. At most 119
        // characters, a space, a slash and two numbers of up to 11 characters make 143, which fits
        // in 160.
        qlg_copy_wsz_def(said, s.text, sizeof said, s.english);
        wchar_t text[160] = L"";
        std::swprintf(text, 160, L"%ls %d/%d", said, static_cast<int>(changedRows), static_cast<int>(rows));
        app_statusbar_message(text);
    }
}

// The selected main rows' blocks; false when a row is past the rows.
bool collect_mains(const engview_targettype& t, const engview_selectiontype& sel, EngineCall& call)
{
    // Sub rows and the empty record past the last row are skipped without an error; false comes
    // from a failed append.
    for (size_t r : sel.records)
        if (r < t.rows->size() && (*t.rows)[r].subkind == 0 && !call.add(*t.rows, r))
            return false;
    return true;
}

// Shared by optimising and locking, which differ in the two flags: optimising refuses rows with
// errors and stores only on 0, locking skips that test and stores on -2 as well. The result 1 is
// returned here when the engine was not called.
int engine_command(const engview_targettype& t, const engview_selectiontype& sel, const char* command,
                   bool testErrors, bool storeOnPartial)
{
    const engview_calc_fn calc = engview_bind_calc(t.owner);
    if (!calc)
        return 1;
    EngineCall call;
    if (!collect_mains(t, sel, call) || call.mains.empty())
        return 1;
    // All rows are tested before the engine runs, so a single row with errors stops the command
    // for the whole selection.
    if (testErrors)
        for (size_t m : call.mains) {
            const wchar_t* errors = engview_row_errors((*t.rows)[m]);
            if (errors && errors[0]) {
                app_msgbox(t.owner, 9260, "Plese set first erronous value columns before optimize!");
                return 1;
            }
        }
    const int rc = call.run(t, calc, command, L"");
    if (rc == 0 || (storeOnPartial && rc == -2)) {
        // Must be counted before storing: afterwards the rows hold the returned blocks and there
        // is nothing left to compare with.
        const size_t changedRows = call.changes(t);
        call.store(t);
        changed();
        tell_done(command, changedRows, call.mains.size());
    }
    call.show_messages(t.owner);
    return rc;
}

} // namespace engview_commands_detail

int32_t engview_main_of(const std::vector<engview_rowtype>& rows, size_t record)
{
    if (record >= rows.size())
        return -1;
    // Sub rows follow their main row, so the nearest row above with subkind 0 is the owner: in
    // main, sub, sub, record 2 leads to 0.
    while (record > 0 && rows[record].subkind != 0)
        --record;
    return static_cast<int32_t>(record);
}

int engview_edit_column(const engview_targettype& t, const engview_selectiontype& sel, int column)
{
    namespace d = engview_commands_detail;
    const engview_calc_fn calc = engview_bind_calc(t.owner);
    if (!calc)
        return 1;
    if (!t.columns || column < 0 || column >= t.columns->columns)
        return 1;
    const engview_columntype& col = t.columns->column[column];
    bool mains = false;
    // A bit set of the sub-row kinds met: kind 1 adds 1, kind 2 adds 2, so 3 means both are
    // selected.
    int subkinds = 0;
    for (size_t r : sel.records)
        if (r < t.rows->size()) {
            if ((*t.rows)[r].subkind == 0)
                mains = true;
            else
                subkinds |= 1 << ((*t.rows)[r].subkind - 1);
        }
    // One key goes to the engine for the whole selection, and it depends on the row kind, so kinds
    // cannot be mixed.
    if ((mains && subkinds) || subkinds == 3) {
        app_msgbox(t.owner, 9370, "Different type of product sub rows cannot be edited in same time!");
        return 1;
    }
    // An empty selection also gives 1 here; it ends at the check for empty mains below.
    const int subkind = mains ? 0 : subkinds == 2 ? 2 : 1;
    const char* key = engview_column_key(&col, subkind);
    d::EngineCall call;
    for (size_t r : sel.records) {
        // Sub rows without a key are dropped, so such a selection ends silently with 1. Main rows
        // are collected even without a key and get the message further down.
        if (r >= t.rows->size() || (subkind && !key[0]))
            continue;
        const int32_t main = engview_main_of(*t.rows, r);
        if (main < 0 || !call.add(*t.rows, static_cast<size_t>(main)))
            return 1;
    }
    if (call.mains.empty())
        return 1;
    if (!key[0]) {
        app_msgbox(t.owner, 9262, "Selected column isn't editable!");
        return 1;
    }
    // The edit key serves as the engine's command and the column's long text as the title.
    const int rc = call.run(t, calc, key, col.longtext);
    if (rc == 0 || rc == -2) {
        call.store(t);
        d::changed();
    } else if (rc == -1) {
        app_msgbox(t.owner, 9262, "Selected column isn't editable!");
    }
    call.show_messages(t.owner);
    return rc;
}

int engview_optimise(const engview_targettype& t, const engview_selectiontype& sel, const char* command)
{
    return engview_commands_detail::engine_command(t, sel, command, true, false);
}

int engview_lock(const engview_targettype& t, const engview_selectiontype& sel, const char* command)
{
    return engview_commands_detail::engine_command(t, sel, command, false, true);
}

void engview_damper_inputs(ombr_methoddatatype* block, bool exhaust)
{
    const dsg_airdatatype& a = block->air;
    dsg_operatingpointtype& p = block->operatingpoint;
    const int16_t maxFlag = exhaust ? a.eqvflag : a.oqvflag;
    const int16_t minFlag = exhaust ? a.eqmflag : a.oqmflag;
    // Cleared first, so that with neither flow flag set the operating point holds no flow left
    // from an earlier run. The maximum flow wins over the minimum: oqvflag 0, oqmflag 1 and oqm 50
    // give an airflow of 50.
    p.airflowflag = 0;
    p.airflow = 0.0f;
    if (maxFlag > 0) {
        p.airflowflag = maxFlag;
        p.airflow = exhaust ? a.eqv : a.oqv;
    } else if (minFlag > 0) {
        p.airflowflag = minFlag;
        p.airflow = exhaust ? a.eqm : a.oqm;
    }
    const int16_t adFlag = exhaust ? a.eadflag : a.oadflag;
    if (adFlag > 0) {
        p.damperflag = adFlag;
        p.damper = exhaust ? a.ead : a.oad;
    }
    const int16_t dpFlag = exhaust ? a.edpflag : a.odpflag;
    // The flags are copied even when zero, the values only when the flag is set. The one zone
    // pressure serves both sides, and only pressurea is read on the way back.
    p.pressureflaga = dpFlag;
    p.pressureflagb = dpFlag;
    if (dpFlag > 0) {
        p.pressurea = exhaust ? a.edp : a.odp;
        p.pressureb = p.pressurea;
    }
    std::strncpy(p.code, block->productcode, sizeof p.code - 1);
    std::strcpy(p.dampercode, "QEW");
}

void engview_damper_inputs_back(ombr_methoddatatype* block, bool exhaust)
{
    dsg_airdatatype& a = block->air;
    const dsg_operatingpointtype& p = block->operatingpoint;
    int16_t& maxFlag = exhaust ? a.eqvflag : a.oqvflag;
    int16_t& minFlag = exhaust ? a.eqmflag : a.oqmflag;
    // Mirrors the choice made in engview_damper_inputs: the flow returns to the minimum only when
    // that alone was flagged. With neither flagged it goes to the maximum. The test must precede
    // the writes, since maxFlag and minFlag refer to the fields being written.
    if (maxFlag > 0 || minFlag <= 0) {
        maxFlag = p.airflowflag;
        (exhaust ? a.eqv : a.oqv) = p.airflow;
    } else {
        minFlag = p.airflowflag;
        (exhaust ? a.eqm : a.oqm) = p.airflow;
    }
    (exhaust ? a.eadflag : a.oadflag) = p.damperflag;
    (exhaust ? a.ead : a.oad) = p.damper;
    (exhaust ? a.edpflag : a.odpflag) = p.pressureflaga;
    (exhaust ? a.edp : a.odp) = p.pressurea;
    std::strncpy(a.code, p.code, sizeof a.code - 1);
}

int engview_edit_design(const engview_targettype& t, const engview_selectiontype& sel, int slot)
{
    namespace d = engview_commands_detail;
    if (sel.current < 0)
        return 1;
    const int32_t main = engview_main_of(*t.rows, static_cast<size_t>(sel.current));
    if (main < 0)
        return 1;
    std::vector<engview_rowtype>& rows = *t.rows;
    // Not to be used after engview_store_block, which can move the rows; the index main still
    // holds, because sub rows are placed below their main row.
    engview_rowtype& row = rows[static_cast<size_t>(main)];
    const bool exhaust = t.kind == ENGVIEW_DAMPERS && rows[static_cast<size_t>(sel.current)].subkind == 1;
    // In the dampers view the selected row decides the side, and the caller's slot is ignored.
    if (t.kind == ENGVIEW_DAMPERS)
        slot = exhaust ? ENGVIEW_SLOT_EXHAUST_DIAGRAM : ENGVIEW_SLOT_DIAGRAM;
    const int m = row.slot[slot];
    if (m < 0 || m >= row.nmethods || row.nmethods <= 0)
        return 1;
    // The dialog works on a copy, so a cancelled or failed design leaves the row untouched.
    ombr_methoddatatype block = row.block;
    if (t.kind == ENGVIEW_DAMPERS)
        engview_damper_inputs(&block, exhaust);
    if (block.room.status <= 0)
        qa_get_default_room(&block.room);
    block.parent = t.owner;
    const int rc = mlib_call_design(&row.methods[m], &block);
    if (rc < 0 || rc == d::kDesignCancelled)
        return rc;
    if (t.kind == ENGVIEW_DAMPERS)
        engview_damper_inputs_back(&block, exhaust);
    // A result of 1 from the method means another product was chosen, which makes the codes follow
    // the block. If storing fails, the check and the redraw are skipped.
    if (engview_store_block(rows, static_cast<size_t>(main), t.kind, t.doc, block, t.owner, rc == 1) != 0)
        return rc;
    // Recalculates from the block just stored, so it has to come after it. Its result is not
    // passed on; the caller gets that of the design method.
    engview_check_row(t.owner, rows, static_cast<size_t>(main), t.kind, t.doc);
    d::changed();
    return rc;
}
