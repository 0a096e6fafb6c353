// Result-code message table, error reports, warnings with their repeat
// suppression, and the warning mode that switches the engine's boxes on.

#include <string>

#include <windows.h>

#include "database/qb_runtime.h"

namespace {

// Indexed by the code's magnitude minus one, so the order is fixed: code -3 reads row 2, "File is
// not Velda compatible". The two empty rows hold the places of codes 22 and 23; dropping them
// would shift every later text.
const wchar_t* const kMessages[34] = {
    L"I/O error",
    L"Out of memory",
    L"File is not Velda compatible",
    L"Erroneous recsize",
    L"Too long filename",
    L"Too long record-ID",
    L"File not found",
    L"Too many files",
    L"File is logically full",
    L"File is not open",
    L"Data dictionary not initialized",
    L"User version number conflict",
    L"Another process has locked file",
    L"Erroneous record structure",
    L"File not initialized",
    L"Another process has locked file?",
    L"File is opened for read only",
    L"Datatype conflict in ID or Att",
    L"NULL-attribute",
    L"Erroneous datafile",
    L"Erroneous filehandle",
    L"",
    L"",
    L"Record not initialized",
    L"Filter syntax - error",
    L"Too many filter items",
    L"Erroneous databasehandle",
    L"Different user-record sizes",
    L"Incompatible file format",
    L"Different file structures",
    L"Fileversion requires dictionary",
    L"Streambuffer overflow",
    L"Erroneous fileheader",
    L"Operation allowed only for stringV",
};

constexpr int kMaxReportChars = 400;
constexpr int kMaxAnsiDetail = 298;

// Zero at start, so no box appears and no sink is called until qbsetwarningmode passes a nonzero
// value.
unsigned short gWarningMode = 0;
// The last warning shown and its tick form a pair; qb_warn reads and writes both under the lock.
unsigned short gLastWarning = 0;
uint32_t gLastWarningTick = 0;
qb_message_sink gSink = nullptr;
qb_tick_source gTicks = nullptr;

uint32_t nowTicks()
{
    return gTicks ? gTicks() : GetTickCount();
}

// Shows one Velda box (or hands it to the installed sink). Caller holds the lock.
void showBox(const wchar_t* text)
{
    if (gSink)
        gSink(L"Velda", text);
    else
        MessageBoxW(nullptr, text, L"Velda", MB_OK | MB_ICONWARNING | MB_TASKMODAL);
}

} // namespace

void qbsetwarningmode(unsigned short mode)
{
    gWarningMode = mode;
}

bool qb_warning_mode_on()
{
    return gWarningMode != 0;
}

void qb_set_message_sink(qb_message_sink sink)
{
    gSink = sink;
}

void qb_set_tick_source(qb_tick_source source)
{
    gTicks = source;
}

const wchar_t* qb_error_text(short code)
{
    // Either sign finds the same text. The short is widened to int before it is negated, so -32768
    // cannot overflow; it falls outside 1 to 34 and gives the empty text, as 0 does.
    int row = code < 0 ? -code : code;
    return row >= 1 && row <= 34 ? kMessages[row - 1] : L"";
}

// Returns the code unchanged, shown or not, so a caller can report and fail in one expression, as
// qb_alloc_page does.
short qb_report_error(short code, const wchar_t* detail)
{
    if (gWarningMode == 0)
        return code;
    std::wstring text = qb_error_text(code);
    if (detail && *detail) {
        text += L"\r\n";
        text += detail;
    }
    // The limit covers message, line break and detail together, so a long detail loses its end.
    if (text.size() > static_cast<size_t>(kMaxReportChars))
        text.resize(kMaxReportChars);
    qb_lock();
    showBox(text.c_str());
    qb_unlock();
    return code;
}

short qb_report_error_ansi(short code, const char* detail)
{
    wchar_t wide[kMaxAnsiDetail + 1];
    qb_ansi_to_wide_n(detail, wide, kMaxAnsiDetail);
    return qb_report_error(code, wide);
}

void qb_warn(unsigned short code, const char* text)
{
    if (gWarningMode == 0)
        return;
    qb_lock();
    uint32_t now = nowTicks();
    // Unsigned difference: the wrap of the tick counter does no harm.
    if (code == gLastWarning && now - gLastWarningTick < QB_WARNING_WINDOW_MS) {
        // A repeat restarts the window: a warning that keeps coming at shorter intervals stays
        // silent until a full window passes without it, or another code is shown in between.
        gLastWarningTick = now;
    } else {
        wchar_t wide[kMaxReportChars + 1];
        qb_ansi_to_wide_n(text, wide, kMaxReportChars);
        showBox(wide);
        gLastWarning = code;
        // The clock is read again because MessageBoxW returns only once the box is closed; with
        // the earlier tick, a box left open longer than the window would let the next repeat
        // through at once.
        gLastWarningTick = nowTicks();
    }
    qb_unlock();
}

void qb_message_box(const wchar_t* text)
{
    if (gWarningMode == 0)
        return;
    qb_lock();
    showBox(text ? text : L"");
    qb_unlock();
}
