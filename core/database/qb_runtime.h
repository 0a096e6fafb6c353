// Internal interface of the Velda engine runtime: handle tables, reports and
// warnings, the engine lock, code pages and small text helpers.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <wchar.h>

#include <string>

#include "database/velda.h"

// Internal engine functions are exported with C++ names so the engine's own
// tools and tests can reach them; they are not part of the flat interface.
#define VELDA_INTERNAL KESTRUM_API

struct qb_file;
struct ddq_dictionary;

// Most slots a handle table may hold.
constexpr int QB_MAX_HANDLES = 32000;
// Repeats of the same warning within this many ms are not shown again.
constexpr uint32_t QB_WARNING_WINDOW_MS = 5000;

// Handle tables. The new record is zero-filled; out parameter set on success.
VELDA_INTERNAL qb_file_handle qb_new_file_handle(qb_file** file, int cacheSlots);
VELDA_INTERNAL ddq_handle qb_new_dictionary_handle(ddq_dictionary** dictionary);
VELDA_INTERNAL qb_file* qb_file_from_handle(qb_file_handle handle);
VELDA_INTERNAL qb_file* qb_file_from_handle_silent(qb_file_handle handle);
VELDA_INTERNAL ddq_dictionary* qb_dictionary_from_handle(ddq_handle handle);
// Frees the file record (its buffers too, without writing) and its slot.
VELDA_INTERNAL void qb_release_file_handle(qb_file_handle handle);
VELDA_INTERNAL void qb_release_dictionary_handle(ddq_handle handle);
// Number of slots (free or not) of each table.
VELDA_INTERNAL int qb_file_table_size();
VELDA_INTERNAL int qb_dictionary_table_size();

// Whether the engine's warning mode is on (other parts of the library show
// their boxes only then).
VELDA_INTERNAL bool qb_warning_mode_on();

// Reports: shown only while the warning mode is on; the code is returned.
VELDA_INTERNAL short qb_report_error(short code, const wchar_t* detail);
VELDA_INTERNAL short qb_report_error_ansi(short code, const char* detail);
VELDA_INTERNAL void qb_warn(unsigned short code, const char* text);
VELDA_INTERNAL void qb_message_box(const wchar_t* text);
// Message of a result code (empty for codes outside the table).
VELDA_INTERNAL const wchar_t* qb_error_text(short code);

// Where boxes go and where time comes from; null restores the defaults
// (MessageBoxW and GetTickCount). Used by tests.
typedef void (*qb_message_sink)(const wchar_t* caption, const wchar_t* text);
typedef uint32_t (*qb_tick_source)();
VELDA_INTERNAL void qb_set_message_sink(qb_message_sink sink);
VELDA_INTERNAL void qb_set_tick_source(qb_tick_source source);

// The engine lock (only taken while the thread check is on).
VELDA_INTERNAL void qb_lock();
VELDA_INTERNAL void qb_unlock();
VELDA_INTERNAL bool qb_thread_check_on();

// Code page of a charset number; 0 (the system ANSI page) for unknown ones.
VELDA_INTERNAL unsigned qb_charset_codepage(int charset);
// Converts a system-code-page text into a 300-character (+ terminator) buffer.
constexpr int QB_MAX_PATH = 300;
VELDA_INTERNAL void qb_ansi_to_wide(const char* text, wchar_t* buffer);
// The same for at most max characters into a buffer of max + 1; null gives "".
VELDA_INTERNAL void qb_ansi_to_wide_n(const char* text, wchar_t* buffer, int max);
// Converts a narrow file name from the system code page for the narrow forms
// of the functions that take names; null gives "". A name of more than
// QB_MAX_PATH characters is refused with -5 (reported), never shortened into
// the name of another file; 0 otherwise.
VELDA_INTERNAL short qb_ansi_file_name(const char* text, std::wstring* name);
// Length without trailing bytes 0..32, looking at most at n bytes.
VELDA_INTERNAL int qb_trimmed_len(const char* text, int n);
VELDA_INTERNAL int qb_trimmed_wlen(const wchar_t* text, int n);
// Zeroes n+1 bytes of dest, then copies src cut to its trimmed length.
VELDA_INTERNAL char* qb_copy_trimmed(char* dest, const char* src, int n);
VELDA_INTERNAL void qb_remove_blanks(char* text);

// Little-endian field access in byte buffers (pages, file headers).
inline uint16_t qb_get_u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t qb_get_u32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
inline void qb_put_u16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void qb_put_u32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}
