// The coil log "POWERDEBUG.TXT": a trace of the curve power models, written
// only when the file already exists where the application's file search
// looks. The first opening in the life of the library empties it, later
// openings append.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Opens the log when it is closed and the file is found.
void coil_log_open(void);
// Closes the log; the first-open flag stays cleared.
void coil_log_close(void);
// 1 while the log is open.
int coil_log_is_open(void);
// Writes one line (formatted into 128 characters) and a line break; nothing
// while the log is closed.
void coil_log_line(const char* format, ...);
// What loading the library does: the first-open flag set, then an opening
// tried (a log left open is closed first).
void coil_log_loaded(void);

#ifdef __cplusplus
}
#endif
