// Opening a product's technical record set for the design readers: read and
// adjusted in one step, released by its owner. Every read is counted so
// that the tests can see what the caches spare.
#pragma once

#include <stdint.h>

#include "recset/qpdrecset.h"

// Reads the record set of the class for the code with the parameter text
// and adjusts it. 0; -1 when it cannot be read or adjusted (the set is then
// empty but still to be released).
int dsg_recset_open(qpdrecsettype* set, int16_t handle, const char* cls, const char* code, const char* partext);
// The same, read with one parameter text and adjusted with another.
int dsg_recset_open_ex(qpdrecsettype* set, int16_t handle, const char* cls, const char* code, const char* readtext,
                       const char* adjusttext);
// Record sets read since the process started.
int32_t dsg_recset_read_count(void);

// A record set that is released when it goes.
class DsgRecordSet {
public:
    DsgRecordSet() { qpdrecset_init(&set_); }
    ~DsgRecordSet() { qpdrecset_release(&set_); }
    DsgRecordSet(const DsgRecordSet&) = delete;
    DsgRecordSet& operator=(const DsgRecordSet&) = delete;
    int open(int16_t handle, const char* cls, const char* code, const char* partext)
    {
        return dsg_recset_open(&set_, handle, cls, code, partext);
    }
    qpdrecsettype* get() { return &set_; }

private:
    qpdrecsettype set_;
};
