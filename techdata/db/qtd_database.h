// The one handle of the technical database of the process ("TAVQTD.DDQ" and
// "TAVQTD.QTD"): opening once, nested quick reads, closing.
#pragma once

#include <stdint.h>

#include "tavqtd_api.h"

// Opens the technical database, or returns the handle already open (the
// paths are then ignored). A missing definition or data file is reported in
// an information box ("File not found\r\n<path>") and gives -1 with nothing
// remembered. Otherwise the engine's handle, negative when it refused (a
// later call tries again).
TAVQTD_CAPI int16_t qtd_open_database(const char* ddqpath, const char* datapath);
// The stored handle; negative when the database is not open.
TAVQTD_CAPI int16_t qtd_gethandle(void);
// Begins a nested quick read: the handle, or -1 (with the warning
// "Technical database not initialized!" when the database is not open).
TAVQTD_CAPI int16_t qtd_beginread(void);
// Ends one level of quick reading; the outermost end closes the file. The
// engine's result, 0, or the negative handle when the database is not open.
TAVQTD_CAPI int16_t qtd_endread(void);
// Closes the database: 0, or the negative handle when it was not open.
TAVQTD_CAPI int16_t qtd_close(void);
// Opens the data file with the definition file remembered by qpdcore_init
// when the create flag is set or the data file exists; the handle or -1.
TAVQTD_CAPI int16_t qpdf_open_database(const char* datapath, int16_t create);

