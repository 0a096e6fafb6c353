// The export log: family and member errors collected during an export and
// written to "export.log" in the module folder at its close.
#pragma once

enum { CADEXP_LOG_LINE_SIZE = 400 };

// Title lines of the two exports' log files.
#define CADEXP_LOG_TITLE_MAGI "Tav MagiCad Export log file"
#define CADEXP_LOG_TITLE_CADS "Tav Cads Export log file"

// Appends "QpdClass: %s,\tFamily: %s,\tError:%s"; 0, or -1 when it cannot be kept.
int cadexp_log_family_error(const char* cls, const char* family, const char* message);
// Appends "QpdClass: %s,\tFamily: %s,\tProduct: %s\tError: %s"; 0 or -1.
int cadexp_log_member_error(const char* cls, const char* family, const char* product, const char* message);
// Empties the log.
void cadexp_log_reset(void);
// Writes the log file (replacing it): the title, a line of 27 asterisks,
// "All data exported succesfully" or the log's lines, the asterisks again and
// "End of file", each line ended by CR LF. 0, or -1 when the file cannot be
// created (nothing is written).
int cadexp_log_write(const char* title, const char* path);
// Writes "export.log" in the module folder and opens it with the shell's
// "open" verb. An earlier file of that name is deleted first, so that a log
// that cannot be written is never taken for this export's: then a message
// names the path and nothing is opened. 0 when the shell was asked, -1.
int cadexp_log_show(const char* title);
