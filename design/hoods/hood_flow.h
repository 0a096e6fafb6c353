// The technical data the hood calculations read: the database opener and
// the minimum static pressure of a module's flow data, reached through
// calls a test can replace.
#pragma once

#include <stdint.h>

typedef struct hood_flowcalls {
    // The technical database handle, negative when it cannot be opened.
    int16_t (*open)(void);
    // The minimum static pressure (Pa) of the flow data of the class, code
    // and parameter text at the airflow (l/s): 0, or -1 without flow data.
    int (*dpstmin)(int16_t handle, const char* cls, const char* code, const char* text, float airflow, float* dpst);
} hood_flowcalls;

// dsg_tavqtd_open and the technical data library's flow-data finder.
extern hood_flowcalls hood_flow_calls;
const hood_flowcalls& hood_flow_defaults();
