// The sound trace: the flow data the WUK damper correction of the Zunt
// Pelmo beams produces, written only while "ZuntSoundDebug.txt" exists
// beside the library.
#pragma once

#include <string>

#include "records/qpca_flowdata.h"
#include "tavqtd_api.h"

// A trace file. Whether tracing is on is decided once, at the first trace:
// the file must exist then. The first trace empties the file, later ones
// append; the file is closed after each.
class TAVQTD_INTERNAL qpca_soundtrace {
public:
    explicit qpca_soundtrace(std::string path) : path_(std::move(path)) {}
    // Appends the trace of the record; minadj is the minimum adjustment
    // (-1 when none was used), adj the adjustment.
    void dump(const qpca_flowdatatype* fd, float minadj, float adj);

private:
    std::string path_;
    int state_ = 0; // 0 not yet decided, 1 on and not yet written, 2 on and written, -1 off
};

// The process's trace beside the library's own module file.
TAVQTD_INTERNAL void sound_debug_dump(const qpca_flowdatatype* fd, float minadj, float adj);
