/*
 * Supplies the beam group tests with a product row, two catalogue texts and a design core of
 * simple formulas. FakeCore's constructor fills a function table and puts its address in
 * beam_group_core_override, through which the group code is given the functions of
 * fakecore_detail. Those functions belong to no object, so they find the failure flags and call
 * logs through FakeCore::current, and a FakeCore must be alive when they use it. Coefficients,
 * limits and airflows rest on the same nozzle law, so their results agree with each other.
 */
#include "beam_group_test_support.h"

#include <cmath>
#include <cstring>

#include "varbuf/qa_propar.h"

namespace beamgrouptest {

std::unique_ptr<ombr_methoddatatype> productBlock()
{
    auto block = std::make_unique<ombr_methoddatatype>();
    std::memset(block.get(), 0, sizeof *block);
    std::strcpy(block->productcode, "MOJ/A-F2D-1200-800");
    int16_t count = 0;
    qa_set_propar(block->params, &count, "S", "A");
    qa_set_propar(block->params, &count, "L", "1200");
    block->nparams = count;
    block->room.rle = 6.0f;
    block->room.rwi = 4.0f;
    block->room.rhe = 2.7f;
    // rtw keeps the zero of the memset, so halfCapacity sees a room at 0 °C in heating until a
    // test sets it.
    block->room.rts = 24.0f;
    return block;
}

std::string pairOf(const dsg_devicetype& row, const char* key)
{
    char value[QA_PROPAR_VALUE_MAX + 1];
    // The buffer is read only when the lookup returns 0; otherwise it may hold nothing yet.
    return qa_get_propar(row.params, row.nparams, key, value) == 0 ? value : "";
}

const char kGroupCatalogue[] = R"([C MOJ]
1512 = "Active beam"
2601 = {"S", "/", ""}, {"E", "-", ""}, {"L", "-", ""}, {"C", "-", ""}
2501 = ":A;:B"
2502 = ":F2D;:S2N;:E2N"
2503 = ":1200;:1800;:2400"
2504 = ":800;:1400;:2000"
)";

const char kInfillAndBaseParams[] = R"([C WIZ]
1512 = "Infill unit"
2601 = {"S", "/", ""}, {"L", "-", ""}
2501 = ":Q"
2502 = ":200;:600"
[P S]
1503 = "/NS"
[P E]
1503 = "-NN"
[P L]
1503 = "-NN"
[P C]
1503 = "-NN"
)";

FakeCore* FakeCore::current = nullptr;

float fakeNozzleK(const dsg_devicetype& row)
{
    return row.blc / 1000.0f;
}

float fakeOpeningShare(const dsg_devicetype& row)
{
    const std::string aq = pairOf(row, "AQ");
    return aq.empty() || aq == "R" ? 0.0f : 0.2f;
}

float fakeBandLevel(float airflow, int band)
{
    // An airflow of 10 in band 2 gives 20 + 6 + 20 = 46 dB; the logarithm needs an airflow above
    // 0.
    return 20.0f + 3.0f * band + 20.0f * std::log10(airflow);
}

namespace fakecore_detail {

int prepare(const ombr_methoddatatype*)
{
    return 0;
}

void noCatalogue(beam_group_worktype*) {}

void beamData(const char*, int opcase, float* five)
{
    const float cooling[5] = {0.02f, 0.2f, 14.0f, 18.0f, 400.0f};
    const float heating[5] = {0.02f, 0.2f, 30.0f, 55.0f, 400.0f};
    std::memcpy(five, opcase ? heating : cooling, sizeof cooling);
}

void supplyLimits(const char*, int opcase, float room, float* lo, float* hi)
{
    *lo = opcase ? room : room - 10.0f;
    *hi = opcase ? room + 20.0f : room;
}

int flowLimits(const dsg_devicetype* row, int, int interactive, float* qmin, float* qmax, float* nmin, float* nmax)
{
    // Logged before the failure check, so a failing call is counted too.
    FakeCore::current->limitsInteractive.push_back(interactive);
    if (FakeCore::current->limitsFail)
        return -1;
    *qmin = 10.0f * fakeNozzleK(*row);
    *qmax = 40.0f * fakeNozzleK(*row);
    *nmin = 10.5f;
    *nmax = 37.0f;
    // A failed split still delivers the four limits, unlike limitsFail, which leaves them
    // unwritten.
    return FakeCore::current->splitFails ? 1 : 0;
}

int openingLimits(const char*, const dsg_devicetype*, float* lo, float* hi)
{
    *lo = 2.0f;
    *hi = 8.5f;
    return 0;
}

int coeffs(const dsg_devicetype* row, int, double* k1, double* k2)
{
    if (FakeCore::current->coeffsFail)
        return -1;
    // Inverse of airflowsAt: dp = k2 * nozzle² = k1 * total². For blc 800 and a share of 0.2, k2
    // is 1.5625 and k1 about 1.085; at 100 Pa the total is 9.6 l/s, and 1.085 * 9.6² is 100 again.
    const double k = fakeNozzleK(*row);
    *k2 = 1.0 / (k * k);
    *k1 = 1.0 / (k * k * (1.0 + fakeOpeningShare(*row)) * (1.0 + fakeOpeningShare(*row)));
    return 0;
}

int airflowsAt(const dsg_devicetype* row, int, float dp, float* total, float* opening)
{
    const float nozzle = fakeNozzleK(*row) * std::sqrt(dp);
    *opening = nozzle * fakeOpeningShare(*row);
    *total = nozzle + *opening;
    return 0;
}

int pointSound(dsg_devicetype* row, int opcase, qpca_lwspectrumtype* lw)
{
    const float q = beam_row_get(row, opcase, BEAM_AIRFLOW);
    const float dp = beam_row_get(row, opcase, BEAM_CHAMBER_PRESSURE);
    beam_row_put(row, opcase, BEAM_TOTAL_PRESSURE, dp + 0.01f * q * q);
    for (int b = 0; b < QPCA_BANDS; ++b)
        lw->lw[b] = fakeBandLevel(q, b);
    beam_row_put(row, opcase, BEAM_SOUND, qpca_LpA(lw));
    return 0;
}

int halfCapacity(const ombr_methoddatatype* block, dsg_devicetype* row, int opcase, int half)
{
    FakeCore& f = *FakeCore::current;
    const float inlet = beam_row_get(row, opcase, BEAM_INLET_TEMP);
    const float q = beam_row_get(row, opcase, BEAM_AIRFLOW);
    f.halves.push_back({row->coolcode, half, inlet, q});
    if (f.capacityFail)
        return -1;
    const float m = beam_row_get(row, opcase, BEAM_WATER_FLOW);
    const float room = opcase ? block->room.rtw : block->room.rts;
    // With 10 l/s and 0.02 kg/s this is 1 - exp(-50 / 83.8), about 0.45: water entering at 14 in a
    // room at 24 leaves at about 18.5. The water flow must be above 0.
    const float eff = 1.0f - std::exp(-5.0f * q / (m * 4190.0f));
    const float outlet = inlet + (room - inlet) * eff;
    beam_row_put(row, opcase, BEAM_OUTLET_TEMP, outlet);
    beam_row_put(row, opcase, BEAM_COIL_CAPACITY, std::fabs(m * 4190.0f * (outlet - inlet)));
    beam_row_put(row, opcase, BEAM_AIR_CAPACITY, 1.2f * q * std::fabs(room - beam_row_get(row, opcase, BEAM_SUPPLY_TEMP)));
    beam_row_put(row, opcase, BEAM_WATER_DROP, 1000.0f * m * m * 100.0f);
    return 0;
}

} // namespace fakecore_detail

FakeCore::FakeCore()
{
    namespace d = fakecore_detail;
    table = {d::prepare, d::noCatalogue, d::beamData, d::supplyLimits, d::flowLimits, d::openingLimits, d::coeffs, d::airflowsAt, d::pointSound, d::halfCapacity};
    current = this;
    // The pointer leads to the member itself, so a test may swap an entry of table later without
    // binding again.
    beam_group_core_override = &table;
}

FakeCore::~FakeCore()
{
    // Reset to null and not to an earlier core, so two FakeCore objects must not overlap.
    beam_group_core_override = nullptr;
    current = nullptr;
}

} // namespace beamgrouptest
