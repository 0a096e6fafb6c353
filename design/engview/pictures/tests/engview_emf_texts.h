// The texts a page drew, read back from an enhanced metafile recorded in
// place of the picture's device context.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "engview/pictures/engview_values.h"

namespace engviewtest {

struct EmfText {
    int x = 0, y = 0;
    std::wstring text;
    COLORREF colour = 0;
    // The span the text covers, measured in the font it was drawn in and
    // placed by the alignment in force (the pieces of a mark-up label
    // together).
    int left = 0, right = 0;
};

// A straight line the recording drew, with the width of its pen (0 for a
// stock pen).
struct EmfLine {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int width = 0;
};

// A device context recording an enhanced metafile, and the texts of what
// was recorded once it is closed.
class EmfRecorder {
public:
    EmfRecorder();
    ~EmfRecorder();
    EmfRecorder(const EmfRecorder&) = delete;
    EmfRecorder& operator=(const EmfRecorder&) = delete;
    HDC dc() const { return dc_; }
    // Closes the recording (once) and returns its texts in drawing order.
    const std::vector<EmfText>& texts();
    // The first text that contains the part, or null.
    const EmfText* find(const std::wstring& part);
    // The lowest y any line was drawn to (a page's frame ends there); 0
    // without lines.
    int lowestLine();
    // The lowest y of a line drawn above the limit: the frame of a page
    // whose picture is drawn under it.
    int lowestLineAbove(int limit);
    // The fonts the recording created and the text alignments it set, in
    // order.
    const std::vector<LOGFONTW>& fonts();
    const std::vector<UINT>& alignments();
    // The lines drawn, in order.
    const std::vector<EmfLine>& lines();

private:
    HDC dc_ = nullptr;
    bool closed_ = false;
    std::vector<EmfText> texts_;
    std::vector<int> lineEnds_;
    std::vector<LOGFONTW> fonts_;
    std::vector<UINT> alignments_;
    std::vector<EmfLine> lines_;
};

// The value written on a label's row (or `below` rows of 40 under it), in
// the value column of the label's side of a data page; "(no row)" without
// the label, "(no value)" without a value.
std::wstring rowValue(EmfRecorder& emf, const std::wstring& label, int below = 0);

// The faults of the table texts inside the frame the metrics place (the
// texts between the table's top and its lowest line across the table's
// width): a text, measured in the font it is drawn in, that leaves the
// frame, runs over a column line, overlaps another text of its row, or a
// label whose row has a value that runs into the value column.
std::vector<std::string> cellFaults(EmfRecorder& emf, const engview_metricstype& m);
// The faults a line each, "" without faults.
std::string faultLines(const std::vector<std::string>& faults);

} // namespace engviewtest
