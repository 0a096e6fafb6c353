// A product's technical record set (by class, code and parameter text),
// read and adjusted at once and released with the object.
#pragma once

#include <stdint.h>

#include "recset/qpdrecset.h"

class CCadexpRecordSet {
public:
    // Reads and adjusts the set from the process's technical database; ok()
    // tells whether it could be read and adjusted.
    CCadexpRecordSet(const char* cls, const char* code, const char* partext);
    // The same from the given database handle.
    CCadexpRecordSet(int16_t handle, const char* cls, const char* code, const char* partext);
    ~CCadexpRecordSet();
    CCadexpRecordSet(const CCadexpRecordSet&) = delete;
    CCadexpRecordSet& operator=(const CCadexpRecordSet&) = delete;

    bool ok() const { return ok_; }
    // Copies the attribute into the buffer: its item count, 0 when absent
    // (or the set is not read), -1 when it does not fit.
    int find(int16_t attribute, void* buffer, int size);

private:
    qpdrecsettype set_;
    int16_t handle_;
    bool ok_ = false;
};
