// The exponent fit and its trace, written only while a file
// "MAGIWATERDEBUG.TXT" is found in the program's folders.
#include <cmath>
#include <cstdio>

#include "memo/qa_findfile.h"
#include "water/magi_water.h"

namespace magi_water_trace_detail {

struct TraceFile {
    std::FILE* file = nullptr;
    bool first = true;
};

TraceFile& trace()
{
    static TraceFile t;
    return t;
}

// Opens the trace file: for writing the first time in the process, for
// appending after that. False when there is none.
bool open()
{
    TraceFile& t = trace();
    if (t.file)
        return true;
    char path[300];
    if (!qa_findfile(path, "MAGIWATERDEBUG.TXT", 0))
        return false;
    t.file = std::fopen(path, t.first ? "w" : "a");
    if (t.file)
        t.first = false;
    return t.file != nullptr;
}

void line(const char* text)
{
    std::fprintf(trace().file, "%s\n", text);
}

void close()
{
    TraceFile& t = trace();
    if (t.file)
        std::fclose(t.file);
    t.file = nullptr;
}

} // namespace magi_water_trace_detail

double magi_water_exponent(int side, double q1, double qmid, double q2, double dp1, double dpmid, double dp2)
{
    namespace tr = magi_water_trace_detail;
    double n = 2.0;
    if (q1 >= 0.001 && q2 >= 0.001 && dp1 >= 0.001 && dp2 >= 0.001 && std::fabs(q2 - q1) >= 0.001 &&
        std::fabs(dp2 - dp1) >= 0.001)
        n = (std::log(dp2) - std::log(dp1)) / (std::log(q2) - std::log(q1));
    if (!tr::open())
        return n;
    char text[128];
    tr::line("--------------------------------------");
    std::snprintf(text, sizeof text, side == MAGI_WATER_HEATING ? "HEATING, exp=%lf" : "Cooling, exp=%lf", n);
    tr::line(text);
    tr::line("qv\tdpTav\tdp20\tdpExp");
    const double flows[3][2] = {{q1, dp1}, {qmid, dpmid}, {q2, dp2}};
    for (const auto& row : flows) {
        const double quadratic = qmid != 0.0 ? row[0] * row[0] * dpmid / (qmid * qmid) : 0.0;
        const double estimate = qmid != 0.0 ? std::pow(row[0], n) * dpmid / std::pow(qmid, n) : 0.0;
        std::snprintf(text, sizeof text, "%0.3f\t%0.2lf\t%0.2lf\t%0.2lf", row[0], row[1], quadratic, estimate);
        tr::line(text);
    }
    tr::close();
    return n;
}
