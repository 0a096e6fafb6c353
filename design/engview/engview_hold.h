// The technical database held open for reading while one engine call
// recalculates its rows (after its dialogs: a file held open for reading
// keeps writers out). Without it every record read opens and closes the
// file, which over many rows costs more than the rows' own work.
#pragma once

// Opens a call's hold; holds nest and the outermost ends the read.
class EngviewCallHold {
public:
    EngviewCallHold();
    ~EngviewCallHold();
    EngviewCallHold(const EngviewCallHold&) = delete;
    EngviewCallHold& operator=(const EngviewCallHold&) = delete;
};

// A row is about to be recalculated with the technical database open:
// inside a hold, keeps the database open for reading until the hold ends
// (once per hold). Outside a hold nothing happens.
void engview_hold_read(void);
