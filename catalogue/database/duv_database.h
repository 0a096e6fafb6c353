// The catalogue database of the library: one process-wide handle on the
// pair "TAVQPC.DDQ" / "TAVQPC.DUV" and nested reads and updates over it.
#pragma once

#include "tavduv_api.h"

// Opens the catalogue once per process; a second call returns the handle
// already open. A missing file is shown ("File not found") and gives -1; a
// failure of the engine is returned as its (negative) code.
TAVDUV_CAPI short duv_open_database(const char* dictionary, const char* data);
// Begin a read (shared) or an update (exclusive). Reads and updates share one
// depth counter: the outermost begin holds the data file open until the
// matching outermost end. The handle, or -1 (no catalogue open: a warning is
// shown; or the engine refused) without counting. Every begin that succeeded
// is matched by exactly one end.
TAVDUV_CAPI short duv_beginread(void);
TAVDUV_CAPI short duv_beginupdate(void);
// Ends a read or an update (one and the same operation): the outermost end
// closes the data file and returns the engine's answer; an inner end returns
// 1 (the file stays open). The negative handle when no catalogue is open.
TAVDUV_CAPI short duv_endread(void);
TAVDUV_CAPI short duv_endupdate(void);
// Closes the catalogue; 0, or the negative handle when none was open.
TAVDUV_CAPI short duv_close(void);
// The catalogue handle; negative while none is open.
TAVDUV_CAPI short duv_gethandle(void);
