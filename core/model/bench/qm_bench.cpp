// Timing of reading and updating product models of 100, 1,000 and 10,000 elements: points placed
// by one chain of position vectors listed in the worst order (each acts only after the one listed
// after it), and points hosted by chains of coordinate planes. Prints the time per element for
// reading and for qm_update. Then times qm_create_pic of models of boxes, rounded curves placed on
// them and copy arrays of both passes, per element and per node of the picture, and the X3D scene
// and DXF text of those models in memory with the number of texture encodings per scene. Last, the
// sample NAQ model with the bytes of the damage reports set (two circles made polygons of 32,513
// corners, the length's default near the largest float): read, qm_update and qm_create_pic are
// refused at once (they took 26 s for a picture of 139,378 nodes before the engine's bounds).
// Usage: qm_bench [ROUNDS].
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "base/byte_stream.h"
#include "geometry/kernel/gm_model.h"
#include "model/engine/qm_api.h"
#include "model/export/qm_dxf_export.h"
#include "model/export/qm_x3d_writer.h"
#include "model/tests_common/qm_test_curves.h"
#include "model/tests_common/qm_test_outputs.h"
#include "model/tests_common/qmd_builder.h"

namespace qm_bench_detail {

// Planes per chain: each plane's place is found by walking its chain down.
constexpr int kPlaneChain = 10;

// The model file of a description, empty (with the fault printed) when it does not parse.
qmdtest::Bytes modelFrom(const std::string& description)
{
    qmdtest::QmdBuilder b;
    std::string message;
    if (!b.parse(description, &message)) {
        fprintf(stderr, "%s\n", message.c_str());
        return {};
    }
    return b.build();
}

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
    return modelFrom(d);
}

// A picture model of about n elements: a quarter boxes, a quarter closed curves with rounded
// corners, each placed on its box by a position vector (merged into the box in pass 1), and a
// quarter copy arrays of the boxes, alternately in pass 0 and pass 1.
// With textured set, every box carries one textured material.
qmdtest::Bytes makePictureModel(int n, bool textured = false)
{
    const int quarter = n / 4;
    std::string d = "rec 00 0\ni32 1204 2019080\n";
    if (textured) {
        d += "rec MA 1\ni16 1103 0 0 255\nf32 1302 100\nf32 1303 50\nattach hex " + qmdtest::texturePngHex() + "\n";
    }
    const std::string points = qmdtest::curvePoints(
        {{0, 0, 0, 0, 10, 0}, {80, 0, 0, 0, 10, 0}, {80, 60, 0, 1, 15, 0}, {0, 60, 0, 0, 10, 0}});
    for (int i = 0; i < quarter; ++i) {
        const std::string box = std::to_string(1 + i), curve = std::to_string(1 + quarter + i);
        d += "rec BX " + box + "\nvec 1466 0 0 1\nvec 1451 " + std::to_string(200 * i) + " 0 0\n" +
             (textured ? "i16 1116 1\n" : "");
        d += "rec CU " + curve + "\nvec 1466 0 0 1\ni16 1147 1\n" + points;
        d += "rec PV " + std::to_string(1 + 2 * quarter + i) + "\ni16 1118 0\ni32 1201 " + box + "\ni32 1202 " +
             curve + "\ni16 1101 9\n";
        d += "rec PV " + std::to_string(1 + 3 * quarter + i) + "\ni16 1118 3\ni16 1123 " + std::to_string(i % 2) +
             "\ni32 1201 " + box + "\ntext 1523 3\ntext 1516 150\n";
    }
    return modelFrom(d);
}

// The first position of the bytes of what at or after from; the size when there is none.
size_t find(const qmdtest::Bytes& bytes, const std::string& what, size_t from)
{
    for (size_t i = from; i + what.size() <= bytes.size(); ++i)
        if (std::equal(what.begin(), what.end(), bytes.begin() + static_cast<std::ptrdiff_t>(i)))
            return i;
    return bytes.size();
}

// Sets to 0x7F the byte at offset within the value of attribute id (its two id bytes first) in
// the record of that key: false when the file lacks either.
bool damage(qmdtest::Bytes* bytes, const std::string& classId, long number, int id, size_t offset)
{
    const size_t record = find(*bytes, classId + qmdtest::qmdNumberId(number), 0);
    const std::string attribute = {static_cast<char>(id & 0xFF), static_cast<char>(id >> 8)};
    const size_t at = find(*bytes, attribute, record);
    if (at + 2 + offset >= bytes->size())
        return false;
    (*bytes)[at + 2 + offset] = 0x7F;
    return true;
}

// The sample NAQ model of the data build with the reported damage: the high bytes of the shape
// modes of its two spigot circles (CU 40 and 43) and the top byte of the length's default (AP 2).
qmdtest::Bytes damagedNaq(qmdtest::Bytes bytes)
{
    if (!damage(&bytes, "CU", 40, 1120, 1) || !damage(&bytes, "CU", 43, 1120, 1) || !damage(&bytes, "AP", 2, 1304, 3))
        return {};
    return bytes;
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
    printf("\nqm_create_pic of generated models (boxes, curves, position vectors, copy arrays)\n");
    printf("%10s %10s %12s %14s %14s\n", "elements", "nodes", "picture ms", "us/element", "ns/node");
    for (int n : {100, 1000, 10000}) {
        qmdtest::Bytes bytes = makePictureModel(n);
        int16_t error = 0;
        qm_handle h = bytes.empty() ? nullptr
                                    : qm_read_streambuf(nullptr, bytes.data(), static_cast<int32_t>(bytes.size()), &error);
        if (!h || qm_update(h) != 0) {
            fprintf(stderr, "picture model of %d elements not ready: %d\n", n, error);
            return 1;
        }
        double best = 1e30;
        int nodes = 0;
        for (int r = 0; r < rounds; ++r) {
            gm_model out;
            gm_model_init(&out);
            auto t0 = clock::now();
            qm_create_pic(h, &out);
            best = std::min(best, seconds(clock::now() - t0));
            nodes = out.count;
            gm_model_release(&out);
        }
        qm_release(h);
        const int elements = 4 * (n / 4);
        printf("%10d %10d %12.2f %14.2f %14.2f\n", elements, nodes, best * 1e3, best * 1e6 / elements,
               nodes > 0 ? best * 1e9 / nodes : 0.0);
    }

    printf("\nX3D scene and DXF text in memory of the same models, every box textured with one material\n");
    printf("%10s %10s %10s %12s %12s %12s %12s\n", "elements", "nodes", "encodings", "x3d ms", "x3d ns/node", "dxf ms",
           "dxf ns/node");
    for (int n : {100, 1000, 10000}) {
        qmdtest::Bytes bytes = makePictureModel(n, true);
        int16_t error = 0;
        qm_handle h = bytes.empty() ? nullptr
                                    : qm_read_streambuf(nullptr, bytes.data(), static_cast<int32_t>(bytes.size()), &error);
        if (!h || qm_update(h) != 0) {
            fprintf(stderr, "textured model of %d elements not ready: %d\n", n, error);
            return 1;
        }
        gm_model pic;
        gm_model_init(&pic);
        qm_create_pic(h, &pic);
        const int nodes = pic.count;
        gm_model_release(&pic);
        double bestX3d = 1e30, bestDxf = 1e30;
        const long before = qm_x3d_texture_encodings();
        for (int r = 0; r < rounds; ++r) {
            CByteStream scene, drawing;
            auto t0 = clock::now();
            qm_x3d_write_model(h, &scene, 0, 0, 0);
            bestX3d = std::min(bestX3d, seconds(clock::now() - t0));
            t0 = clock::now();
            qm_dxf_write_model(nullptr, nullptr, &drawing, nullptr, h, nullptr, 32, 0);
            bestDxf = std::min(bestDxf, seconds(clock::now() - t0));
        }
        qm_release(h);
        const double perNode = nodes > 0 ? 1e9 / nodes : 0.0;
        printf("%10d %10d %10.1f %12.2f %12.2f %12.2f %12.2f\n", 4 * (n / 4), nodes,
               static_cast<double>(qm_x3d_texture_encodings() - before) / rounds, bestX3d * 1e3, bestX3d * perNode,
               bestDxf * 1e3, bestDxf * perNode);
    }

    printf("\nThe sample NAQ model as shipped and with the reported damage: read, qm_update, qm_create_pic\n");
    std::ifstream text(QM_BENCH_NAQ_TEXT);
    std::stringstream description;
    description << text.rdbuf();
    const qmdtest::Bytes sound = modelFrom(description.str());
    const qmdtest::Bytes damaged = sound.empty() ? sound : damagedNaq(sound);
    if (damaged.empty()) {
        fprintf(stderr, "NAQ model not made from %s\n", QM_BENCH_NAQ_TEXT);
        return 1;
    }
    printf("%10s %10s %10s %10s %12s\n", "model", "update", "picture", "nodes", "total ms");
    for (const qmdtest::Bytes* bytes : {&sound, &damaged}) {
        double best = 1e30;
        int updated = 0, pictured = 0, nodes = 0;
        for (int r = 0; r < rounds; ++r) {
            int16_t error = 0;
            gm_model out;
            gm_model_init(&out);
            auto t0 = clock::now();
            qm_handle h = qm_read_streambuf(nullptr, bytes->data(), static_cast<int32_t>(bytes->size()), &error);
            updated = h ? qm_update(h) : error;
            pictured = h ? qm_create_pic(h, &out) : error;
            best = std::min(best, seconds(clock::now() - t0));
            nodes = out.count;
            gm_model_release(&out);
            qm_release(h);
        }
        printf("%10s %10d %10d %10d %12.2f\n", bytes == &sound ? "shipped" : "damaged", updated, pictured, nodes,
               best * 1e3);
    }
    return 0;
}
