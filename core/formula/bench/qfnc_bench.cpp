// Timing of the formula evaluator: 20 typical product formulas, parsed and
// bound once, evaluated with qfnc_calc many times over one parameter set;
// prints what it timed and the ns per evaluation. Usage: qfnc_bench [ROUNDS].
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "formula/qfncparams.h"

namespace {

// Every name used in these formulas gets its value from fillSet, so a formula that brings in a new
// name needs a line there too.
const char* const kFormulas[] = {
    "(L-2*T)/2",
    "H>=300 AND TYPE=\"A\"",
    "SQR(W^2+H^2)",
    "L*W/1000000",
    "INT((L-100)/300)+1",
    "(L>1200 & L<=2400) | TYPE=\"B\"",
    "D/2-T",
    "2*(L+W)*H/1000000",
    "Q/(3.6*L*W/1000000)",
    "ATN(H/L)",
    "L-2*(T+5)",
    "TYPE<>\"C\" AND N>0",
    "W*COS(A)+H*SIN(A)",
    "INT(L/600)*600",
    "Q*1.2*(TI-TS)/3.6",
    "(D>=100) & (D<=400)",
    "N*Q/3600",
    "L\\300",
    "H+((L-W)/2)^2/1000",
    "3.14159*D^2/4",
};
constexpr int kCount = sizeof kFormulas / sizeof kFormulas[0];

// The values exercise both numbers and the one symbol, TYPE. With H = 300 and TYPE "A" the second
// formula is true, and (L-2*T)/2 gives (1800 - 50) / 2 = 875.
void fillSet(qfnc_paramstype* set)
{
    qfncparams_add_nmbv(set, "L", 1800);
    qfncparams_add_nmbv(set, "W", 600);
    qfncparams_add_nmbv(set, "H", 300);
    qfncparams_add_nmbv(set, "T", 25);
    qfncparams_add_nmbv(set, "D", 250);
    qfncparams_add_nmbv(set, "Q", 120);
    qfncparams_add_nmbv(set, "N", 4);
    qfncparams_add_nmbv(set, "A", 30);
    qfncparams_add_nmbv(set, "TI", 24);
    qfncparams_add_nmbv(set, "TS", 16);
    qfncparams_add_smbv(set, "TYPE", "A");
}

} // namespace

int main(int argc, char** argv)
{
    // Text that is not a number makes atol return 0; the timed loop then does nothing and the
    // guard in the report prints 0.0.
    const long rounds = argc > 1 ? std::atol(argv[1]) : 1000000;
    qfnc_paramstype set;
    qfncparams_init(&set);
    fillSet(&set);
    qfnc_type formulas[kCount];
    for (int i = 0; i < kCount; ++i) {
        qfnc_init(&formulas[i]);
        // Parsing and binding stay outside the timed span, and binding is tried only after a
        // successful parse.
        if (qfnc_fromsz(nullptr, &formulas[i], kFormulas[i]) != 0 ||
            qfnc_precompile(nullptr, &formulas[i], &set) != 0) {
            std::printf("formula %d does not compile: %s\n", i, kFormulas[i]);
            return 1;
        }
    }

    // Summing the results makes every evaluation count towards printed output, so the calls cannot
    // be dropped as unused.
    double sum = 0;
    const auto start = std::chrono::steady_clock::now();
    for (long r = 0; r < rounds; ++r) {
        for (int i = 0; i < kCount; ++i) {
            double v = 0;
            qfnc_calc(nullptr, &formulas[i], &set, &v);
            sum += v;
        }
    }
    const auto end = std::chrono::steady_clock::now();
    const double ns = std::chrono::duration<double, std::nano>(end - start).count();
    // Converted to double before multiplying, because long has 32 bits on Windows and a large
    // round count times 20 would overflow it.
    const double evaluations = double(rounds) * kCount;
    std::printf("qfnc_calc of %d bound formulas over %d parameters, %ld rounds: %.1f ns per evaluation "
                "(checksum %.6g)\n",
                kCount, int(set.count), rounds, evaluations > 0 ? ns / evaluations : 0.0, sum);

    for (qfnc_type& f : formulas) qfnc_release(&f);
    qfncparams_release(&set);
    return 0;
}
