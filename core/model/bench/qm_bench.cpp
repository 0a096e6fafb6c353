// Timing of reading and updating product models of 100, 1,000 and 10,000 elements: points placed
// by one chain of position vectors listed in the worst order (each acts only after the one listed
// after it), and points hosted by chains of coordinate planes. Prints the time per element for
// reading and for qm_update. Usage: qm_bench [ROUNDS].
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "model/engine/qm_api.h"
#include "model/tests_common/qmd_builder.h"

namespace qm_bench_detail {

// Planes per chain: each plane's place is found by walking its chain down.
constexpr int kPlaneChain = 10;

// A model of about n elements: a quarter points and a quarter vectors chaining them, a quarter
// planes in chains and a quarter points standing on them.
qmdtest::Bytes makeModel(int n)
{
    const int quarter = n / 4;
    std::string d = "rec 00 0\ni32 1204 2019080\nrec AP 1\ntext 1501 D\nf32 1304 10\n";
    int id = 1;
    const int firstPoint = id;
    for (int i = 0; i < quarter; ++i, ++id)
        d += "rec PO " + std::to_string(id) + "\nvec 1451 0 0 0\n";
    // Vector k moves point k + 1 from point k; higher ids list first, so the chain runs backwards.
    for (int i = 0; i + 1 < quarter; ++i, ++id)
        d += "rec PV " + std::to_string(id) + "\ni32 1201 " + std::to_string(firstPoint + i) + "\ni32 1202 " +
             std::to_string(firstPoint + i + 1) + "\ntext 1514 D\n";
    const int firstHosted = id;
    for (int i = 0; i < quarter; ++i, ++id)
        d += "rec PO " + std::to_string(id) + "\nvec 1451 1 2 3\n";
    for (int i = 0; i < quarter; ++i, ++id) {
        d += "rec DV " + std::to_string(id) + "\ni16 1150 " + std::to_string(i % 3) + "\nf32 1304 5\n";
        if (i % kPlaneChain != 0)
            d += "i32 1201 " + std::to_string(id - 1) + "\n";
        d += "i32 1202 " + std::to_string(firstHosted + i) + "\ni16 1102 0\n";
    }
    qmdtest::QmdBuilder b;
    std::string message;
    if (!b.parse(d, &message)) {
        fprintf(stderr, "%s\n", message.c_str());
        return {};
    }
    return b.build();
}

double seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

} // namespace qm_bench_detail

int main(int argc, char** argv)
{
    using namespace qm_bench_detail;
    using clock = std::chrono::steady_clock;
    int rounds = argc > 1 ? atoi(argv[1]) : 3;
    if (rounds < 1)
        rounds = 1;
    printf("qm_bench: read and qm_update of generated models, best of %d rounds\n", rounds);
    printf("%10s %12s %12s %14s %14s\n", "elements", "read ms", "update ms", "read us/elem", "update us/elem");
    for (int n : {100, 1000, 10000}) {
        qmdtest::Bytes bytes = makeModel(n);
        if (bytes.empty())
            return 1;
        double bestRead = 1e30, bestUpdate = 1e30;
        const int elements = 4 * (n / 4) - 1;
        for (int r = 0; r < rounds; ++r) {
            int16_t error = 0;
            auto t0 = clock::now();
            qm_handle h = qm_read_streambuf(nullptr, bytes.data(), static_cast<int32_t>(bytes.size()), &error);
            auto t1 = clock::now();
            if (!h) {
                fprintf(stderr, "model of %d elements not read: %d\n", n, error);
                return 1;
            }
            int rc = qm_update(h);
            auto t2 = clock::now();
            if (rc != 0) {
                fprintf(stderr, "update failed: %d\n", rc);
                return 1;
            }
            qm_release(h);
            bestRead = std::min(bestRead, seconds(t1 - t0));
            bestUpdate = std::min(bestUpdate, seconds(t2 - t1));
        }
        printf("%10d %12.2f %12.2f %14.2f %14.2f\n", elements, bestRead * 1e3, bestUpdate * 1e3,
               bestRead * 1e6 / elements, bestUpdate * 1e6 / elements);
    }
    return 0;
}
