/*
 * Passes the selected product's design to a separate balancing program that must already be
 * running. The method data is flattened into one packed, zero-filled record, which goes onto the
 * clipboard; a WM_COMMAND posted to the program's window then tells it to read the block.
 * cadexp_balance_send checks the view and the selection, and cadexp_balance_handover does the rest
 * in a fixed order: record, window, clipboard, command. The window is searched for anew on each
 * call, so no handle is kept between commands.
 */
#include "cadexp_balance.h"

#include <cstring>

#include "beams/qpbe_airflow.h"
#include "beams/qpbe_code.h"
#include "beams/qpbe_zunt.h"
#include "cadexp_tell.h"
#include "db/qtd_database.h"
#include "gwclip.h"
#include "mlib_host.h"
#include "psel_panel.h"
#include "varbuf/qa_params.h"

const char kCadexpBalanceFormat[] = "TavBalance";
const char kCadexpBalanceVersion[] = "2017.6";

namespace cadexp_balance_detail {

// Copies a text up to its terminator into a zeroed field, cut to fit: the
// bytes after it stay 0.
void put_text(char* field, size_t size, const char* text, size_t textSize)
{
    size_t n = 0;
    // Two bounds apply: textSize stops at the end of a source without terminator, and n + 1 < size
    // leaves the last byte of the field alone. A 6-byte field takes at most 5 characters, and its
    // terminator is the 0 already there.
    while (n < textSize && n + 1 < size && text[n])
        ++n;
    std::memcpy(field, text, n);
}

void put_params(char* field, const qa_propar* pairs, const char* accessories, int16_t count)
{
    // A text too long keeps the pairs that fitted.
    char text[CADEXP_BALANCE_PARAMS_SIZE] = "";
    // The buffer is as large as the field, so put_text cuts nothing more: up to 600 characters and
    // the terminator.
    qa_varbuf_write_params_ex(pairs, accessories, count, text, sizeof text);
    put_text(field, CADEXP_BALANCE_PARAMS_SIZE, text, sizeof text);
}

// The record's fields are packed: read by copy.
template <typename T>
T read(const T* field)
{
    T value;
    std::memcpy(&value, field, sizeof value);
    return value;
}

// The three values of a Zunt Pelmo beam from the first module row.
void zunt_values(const ombr_methoddatatype* block, cadexp_balancetype* record)
{
    const dsg_devicetype& row = block->beamrows[0];
    // Both conditions are needed: a heating case with heatflag1 at 0 still takes the cooling
    // columns.
    const bool heating = read(&block->heatingcase) != 0 && read(&row.heatflag1) > 0;
    const float airflow = heating ? read(&row.bq5) : read(&row.bq1);
    const float boostAirflow = heating ? read(&row.br5) : read(&row.br1);
    const float boost = heating ? read(&row.ba5) : read(&row.ba1);
    const float wuk = heating ? read(&row.bc8) : read(&row.bc4);
    float low = 0.0f, high = 100.0f;
    const int16_t handle = qtd_gethandle();
    // The lookup reads code and params from the record, so both must be filled before this
    // function is called. Without a database handle the range stays 0 to 100; after a failed
    // lookup both limits are set back, so no half-written pair is used.
    if (handle >= 0 && qpbe_get_boost_limits(handle, record->code, record->params, &low, &high) != 0) {
        low = 0.0f;
        high = 100.0f;
    }
    // The airflow is a sum: 20 from the first column and 5 from the boost column give 25.
    const float values[3] = {airflow + boostAirflow, boost, qpbe_zunt_pelmo_wuk_to_boost_adj(low, high, wuk)};
    std::memcpy(&record->airflow, &values[0], sizeof values[0]);
    std::memcpy(&record->adjustment2, &values[1], sizeof values[1]);
    std::memcpy(&record->adjustment1, &values[2], sizeof values[2]);
}

// Returning FALSE ends the enumeration at the first match. A class name longer than 15 characters
// is cut by the buffer, but can't then equal the 7 letters compared here.
BOOL CALLBACK find_balance(HWND wnd, LPARAM found)
{
    char name[16] = "";
    if (!IsWindowVisible(wnd) || GetClassNameA(wnd, name, sizeof name) == 0 || std::strcmp(name, "BALANCE") != 0)
        return TRUE;
    *reinterpret_cast<HWND*>(found) = wnd;
    return FALSE;
}

} // namespace cadexp_balance_detail

void cadexp_balance_fill(const ombr_methoddatatype* block, cadexp_balancetype* record)
{
    namespace d = cadexp_balance_detail;
    // put_text writes no terminators, so they come from this clearing, as do the zeros in the
    // reserved bytes and in unused sub-product fields.
    std::memset(record, 0, sizeof *record);
    d::put_text(record->code, sizeof record->code, block->productcode, sizeof block->productcode);
    d::put_text(record->techclass, sizeof record->techclass, block->operatingpoint.dampercode,
                sizeof block->operatingpoint.dampercode);
    d::put_params(record->params, block->params, block->accessories, d::read(&block->nparams));
    if (block->subproductcode[0]) {
        d::put_text(record->subcode, sizeof record->subcode, block->subproductcode, sizeof block->subproductcode);
        d::put_params(record->subparams, block->subparams, nullptr, d::read(&block->nsubparams));
    }
    // Tested on the copied code, after the texts are in place, because zunt_values needs them. The
    // general operating point values below are then skipped.
    if (hbn_is_zunt_pelmo_beam(record->code) == 1) {
        d::zunt_values(block, record);
        return;
    }
    const dsg_operatingpointtype& point = block->operatingpoint;
    // The order follows the record, where adjustment2 lies before adjustment1: aqposition goes to
    // the second adjustment, damper to the first.
    const float values[3] = {d::read(&point.airflow), d::read(&point.aqposition), d::read(&point.damper)};
    std::memcpy(&record->airflow, &values[0], sizeof values[0]);
    std::memcpy(&record->adjustment2, &values[1], sizeof values[1]);
    std::memcpy(&record->adjustment1, &values[2], sizeof values[2]);
}

HWND cadexp_balance_window()
{
    HWND found = nullptr;
    EnumWindows(cadexp_balance_detail::find_balance, reinterpret_cast<LPARAM>(&found));
    return found;
}

int cadexp_balance_running()
{
    return cadexp_balance_window() ? 1 : 0;
}

int cadexp_balance_handover(HWND owner, const ombr_methoddatatype* block)
{
    cadexp_balancetype record;
    cadexp_balance_fill(block, &record);
    HWND balance = cadexp_balance_window();
    // Without the window the clipboard is left untouched.
    if (!balance) {
        cadexp_tell_text(owner, 26022, "Tav Balance must be running");
        return -1;
    }
    BringWindowToTop(balance);
    // Restoring is limited to a minimized window, since SW_RESTORE would also shrink a maximized
    // one.
    if (IsIconic(balance))
        ShowWindow(balance, SW_RESTORE);
    ShowWindow(balance, SW_SHOW);
    SetForegroundWindow(balance);
    // The block must be on the clipboard before the command is posted, because the command makes
    // the other program read it.
    if (gwclip_put_record(owner, kCadexpBalanceFormat, kCadexpBalanceVersion, &record, sizeof record, 1) != 0)
        return -1;
    // Posting doesn't wait for the receiver, so the 0 returned below doesn't tell whether the
    // record was read.
    PostMessageW(balance, WM_COMMAND, CADEXP_BALANCE_COMMAND, 0);
    Sleep(CADEXP_BALANCE_WAIT_MS);
    return 0;
}

int cadexp_balance_send(HWND owner)
{
    if (!mlib_has_diagram()) {
        cadexp_tell_text(owner, 4096, "Flow pattern or dpt+Lp(A) diagram must be opened when balance export is used!");
        return -1;
    }
    const ombr_methoddatatype* block = mlib_selection_method_data();
    // cadexp_balance_fill dereferences the block unchecked, so a null one has to stop here.
    if (!block) {
        cadexp_tell_text(owner, 26023, "Method data couldn't be found!");
        return -1;
    }
    return cadexp_balance_handover(owner, block);
}
