// A nozzle-chamber beam behind dialog 207's calculation seam whose answers
// can be worked out by hand. The product code is "ZPB-18-<normal>-<boost>-
// <effective length>"; a normal nozzle of letter s gives the static
// pressure k_s x^2 for x l/s per device, a boost nozzle of letter p at the
// effective length Le of a beam of length L gives kb_p x^2 (L / Le)^2, and
// the min opening E gives the lowest static pressure 25 (x / E)^2. With a
// WUK scale s the normal pressure of flow data loaded at the WUK adjustment
// w is k_s x^2 s / w, so that another adjustment gives other airflows.
// Every call is recorded with its inputs and the product code it was made
// on.
#pragma once

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/dsgdlg_nozzlecalls.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "varbuf/qa_params.h"
#include "varbuf/qa_propar.h"

namespace dsgdlgtest {

// One call through the seam: the routine, the product code (its nozzles and
// length), the load's mode, boost state, accessory, WUK adjustment, opening
// and min opening, and the airflow or pressure it was asked for.
struct NozzleCall {
    std::string routine;
    std::string code;
    int mode = -1;
    int boost = 0;
    std::string accessory;
    float wuk = 0.0f, opening = 0.0f, minOpening = 0.0f;
    float input = 0.0f;
};

struct NozzleBeam {
    int beamLength = 2400;
    int perMetreCalls = 0;
    std::vector<int> perMetreFailures;   // call numbers (from 1) that fail
    std::vector<char> loadFailures;      // normal nozzle letters whose flow data fail
    bool minFails = false;
    bool drifting = false;               // every pressure read is 1 Pa above the last
    float drift = 0.0f;
    int minCalls = 0;
    std::vector<int> loadedLengths;      // effective lengths of the boost loads
    std::vector<std::string> messages;
    std::string lastMinParams;
    std::vector<NozzleCall> calls;
    float loadedWuk = 0.0f;              // of the last load
    float dividedShare = 1.0f;           // the part of the airflows at a pressure that divided gives
    float wukScale = 0.0f;               // > 0: the normal pressure is k x wukScale / w (w > 0)
    float minposLow = 0.5f;
    bool dptotminFails = false;
    bool chamberFails = false;
};
inline NozzleBeam g_nozzle;

inline void nozzleRecord(const char* routine, float input)
{
    NozzleCall call;
    call.routine = routine;
    call.code = dsg_st.code;
    call.input = input;
    g_nozzle.calls.push_back(call);
}

// The recorded calls of a routine, in order.
inline std::vector<NozzleCall> nozzleCalls(const std::string& routine)
{
    std::vector<NozzleCall> out;
    for (const NozzleCall& c : g_nozzle.calls)
        if (c.routine == routine)
            out.push_back(c);
    return out;
}

inline std::string nozzleCodePart(int index)
{
    std::string code = dsg_st.code;
    for (int i = 0; i < index; ++i) {
        const size_t dash = code.find('-');
        if (dash == std::string::npos)
            return "";
        code = code.substr(dash + 1);
    }
    return code.substr(0, code.find('-'));
}

inline double nozzleNormalK(char letter)
{
    switch (letter) {
    case 'A': return 1.0;
    case 'B': return 0.5;
    case 'C': return 0.25;
    case 'D': return 0.125;
    default: return -1.0;
    }
}

inline double nozzleBoostK(char letter)
{
    switch (letter) {
    case 'K': return 0.8;
    case 'L': return 0.4;
    case 'M': return 0.2;
    default: return -1.0;
    }
}

// The normal per-metre range and boost maximum of each letter.
inline void nozzlePerMetreOf(char normal, char boost, float out[3])
{
    static const float lows[] = {2.1f, 4.0f, 6.0f, 8.0f}, highs[] = {8.3f, 12.0f, 16.0f, 20.0f};
    static const float boosts[] = {4.0f, 8.0f, 12.0f};
    const int n = normal - 'A', b = boost - 'K';
    out[0] = n >= 0 && n < 4 ? lows[n] : 0.0f;
    out[1] = n >= 0 && n < 4 ? highs[n] : 0.0f;
    out[2] = b >= 0 && b < 3 ? boosts[b] : 0.0f;
}

inline double nozzleLengthFactor()
{
    const double le = std::atof(nozzleCodePart(4).c_str());
    return le > 0.0 ? (g_nozzle.beamLength / le) * (g_nozzle.beamLength / le) : -1.0;
}

inline float nozzleDrift()
{
    if (!g_nozzle.drifting)
        return 0.0f;
    g_nozzle.drift += 1.0f;
    return g_nozzle.drift;
}

inline int nozzlePerMetre(float* low, float* high, float* boost)
{
    ++g_nozzle.perMetreCalls;
    for (int call : g_nozzle.perMetreFailures)
        if (call == g_nozzle.perMetreCalls)
            return -1;
    float v[3];
    nozzlePerMetreOf(nozzleCodePart(2)[0], nozzleCodePart(3)[0], v);
    *low = v[0];
    *high = v[1];
    *boost = v[2];
    return 0;
}

inline int nozzleLoad(int16_t mode, int16_t boost, const char* accessory, float wuk, float opening, float minOpening,
                      const dsg_userlimitstype*)
{
    NozzleCall call;
    call.routine = "load";
    call.code = dsg_st.code;
    call.mode = mode;
    call.boost = boost;
    call.accessory = accessory;
    call.wuk = wuk;
    call.opening = opening;
    call.minOpening = minOpening;
    g_nozzle.calls.push_back(call);
    g_nozzle.loadedWuk = wuk;
    for (char letter : g_nozzle.loadFailures)
        if (nozzleCodePart(2)[0] == letter)
            return -1;
    g_nozzle.loadedLengths.push_back(std::atoi(nozzleCodePart(4).c_str()));
    return 0;
}

// The normal nozzle's pressure factor at the WUK adjustment loaded.
inline double nozzleLoadedK(char letter)
{
    const double k = nozzleNormalK(letter);
    return k > 0.0 && g_nozzle.wukScale > 0.0f && g_nozzle.loadedWuk > 0.0f ? k * g_nozzle.wukScale / g_nozzle.loadedWuk : k;
}

inline int nozzleDpstmin(float x, float* dpst)
{
    nozzleRecord("dpstmin", x);
    const double k = nozzleLoadedK(nozzleCodePart(2)[0]);
    if (k < 0.0)
        return -1;
    *dpst = static_cast<float>(k * x * x) + nozzleDrift();
    return 0;
}

inline int nozzleDpstminBoost(float x, float* dpst)
{
    nozzleRecord("dpstmin_boost", x);
    const double k = nozzleBoostK(nozzleCodePart(3)[0]), f = nozzleLengthFactor();
    if (k < 0.0 || f < 0.0)
        return -1;
    *dpst = static_cast<float>(k * f * x * x);
    return 0;
}

// Total pressure drop 1.25 times the normal nozzle's static pressure.
inline int nozzleDptotmin(float x, float* dp)
{
    nozzleRecord("dptotmin", x);
    const double k = nozzleLoadedK(nozzleCodePart(2)[0]);
    if (g_nozzle.dptotminFails || k < 0.0)
        return -1;
    *dp = static_cast<float>(1.25 * k * x * x);
    return 0;
}

// Chamber pressures 3 Pa per l/s; a failure leaves garbage for the caller
// to clear.
inline int nozzleChamber(float qmin, float qnormal, float qboost, float* pmin, float* pnormal, float* pboost)
{
    if (g_nozzle.chamberFails) {
        *pmin = *pnormal = *pboost = 77.0f;
        return -1;
    }
    *pmin = 3.0f * qmin;
    *pnormal = 3.0f * qnormal;
    *pboost = 3.0f * qboost;
    return 0;
}

inline int nozzleDivided(float dpst, float* normal, float* boost)
{
    nozzleRecord("divided", dpst);
    const double k = nozzleLoadedK(nozzleCodePart(2)[0]);
    const double kb = nozzleBoostK(nozzleCodePart(3)[0]) * nozzleLengthFactor();
    if (k <= 0.0 || kb <= 0.0)
        return -1;
    *normal = static_cast<float>(g_nozzle.dividedShare * std::sqrt(dpst / k));
    *boost = static_cast<float>(g_nozzle.dividedShare * std::sqrt(dpst / kb));
    return 0;
}

inline double nozzleOpeningOf(const char* params)
{
    const char* e = std::strstr(params, "|$E=");
    return e ? std::atof(e + 4) : -1.0;
}

inline int nozzleMinAirflow(const char* params, float dpst, float* x)
{
    nozzleRecord("min_airflow", dpst);
    g_nozzle.lastMinParams = params;
    const double e = nozzleOpeningOf(params);
    if (g_nozzle.minFails || e <= 0.0)
        return -1;
    *x = static_cast<float>(e * std::sqrt(dpst / 25.0));
    return 0;
}

inline int nozzleMinDpstmin(const char* params, float x, float* dpst)
{
    ++g_nozzle.minCalls;
    nozzleRecord("min_dpstmin", x);
    g_nozzle.lastMinParams = params;
    const double e = nozzleOpeningOf(params);
    if (g_nozzle.minFails || e <= 0.0)
        return -1;
    *dpst = static_cast<float>(25.0 * (x / e) * (x / e));
    return 0;
}

inline void nozzleLimits(float* boost_low, float* boost_high, float* minpos_low, float* minpos_high)
{
    *boost_low = 1.0f;
    *boost_high = 10.0f;
    *minpos_low = g_nozzle.minposLow;
    *minpos_high = 5.0f;
}

inline void nozzleMessage(const char* text)
{
    g_nozzle.messages.push_back(text);
}

inline void useNozzleDouble()
{
    g_nozzle = NozzleBeam{};
    dsgdlg_nozzle_calls = {nozzlePerMetre,   nozzleLoad,       nozzleDpstmin, nozzleDpstminBoost,
                           nozzleDptotmin,   nozzleChamber,    nozzleDivided, nozzleMinAirflow,
                           nozzleMinDpstmin, nozzleLimits,     nozzleMessage};
}

// The design state's beam: ZPB of 2,400 mm with the given normal nozzle and
// boost nozzle K, its parameters L, S, P, D (and BO, the boost option, when
// given) in the state's pairs and text.
inline void useNozzleBeamCode(char normal, const char* boostOption = nullptr)
{
    const std::string s(1, normal);
    std::strcpy(dsg_st.code, ("ZPB-18-" + s + "-K-2400").c_str());
    std::vector<std::pair<const char*, const char*>> pairs = {{"L", "18"}, {"S", s.c_str()}, {"P", "K"}, {"D", "2400"}};
    if (boostOption)
        pairs.emplace_back("BO", boostOption);
    for (const auto& p : pairs)
        qa_set_propar(dsg_st.pairs.pairs, &dsg_st.pairs.count, p.first, p.second);
    qa_varbuf_write_params_ex(dsg_st.pairs.pairs, nullptr, dsg_st.pairs.count, dsg_st.params, DSG_PARAMS_SIZE);
    dsg_st.beam_len = dsg_st.beam_len3 = 2400;
    dsg_st.kind = DSG_KIND_BEAM;
}

} // namespace dsgdlgtest
