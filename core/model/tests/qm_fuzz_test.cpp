// Damaged model files: mutated fixture files never crash the reader (the checked tree traps any
// read outside a block) and give a model or one of the reader's codes; mutated sample models are
// read, recalculated and drawn within the engine's bounds.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "geometry/kernel/gm_model.h"
#include "model/engine/qm_api.h"
#include "model/engine/qm_limits.h"
#include "model/submodels/qm_submodel.h"
#include "model/tests_common/qm_test_elements.h"
#include "model/tests_common/qm_test_model.h"
#include "model/tests_common/qm_test_samples.h"

namespace qm_fuzz_test_detail {

// A file with every record kind the reader takes, long lists and an attachment.
qmdtest::Bytes fuzzBase()
{
    std::string d = qmdtest::qmdHeader(2003100) +
                    "i16 1113 12\nvec 1466 1 2 3\nf32 1321 -5\nwtext 1505 Name\ntext 1502 D\\xE4mpfer\n"
                    "rec AP 1\ntext 1501 L\ni16 1128 1\nf32 1329 10 20 30 40\n"
                    "rec AP 2\ntext 1501 S\ni16 1127 1\ni16 1128 2\ntext 1529 AB,CD,EF,GH\n"
                    "rec AP 3\ntext 1501 N\nf32 1304 5\ntext 1502 caf\\xE9\n"
                    "rec VR 1 1\ntext 1501 V\ntext 1510 L>10\ntext 1525 L*2+N\n"
                    "rec VR 1 2\ntext 1525 3\n"
                    "rec VR 2 1\ntext 1501 T\ni16 1128 1\nf32 1329 1 2 3\n"
                    "rec PE 3\ni16 1111 2\ni16 1103 1 2 3\ntext 1531 L/10\n"
                    "rec MA 1\ni16 1103 9 9 9\nattach hex 89504e470d0a1a0a0000000d4948445200000001\n"
                    "rec QL 0\nvec 1468 0.2 0.2 0.2\nrec QL 1\nvec 1451 0 0 100\n"
                    "rec FS 2\nwtext 1532 Arial\n"
                    "rec DT 7\ni32 1203 5\nrec PV 5\ni32 1203 3\nvec 1451 1 2 3\nrec SK 3\ni16 1105 16\n"
                    "rec DV 9\ni32 1203 7\ni16 1103 1 2 3\ntext 1541 VIS\n";
    qmdtest::QmdBuilder b;
    std::string message;
    EXPECT_TRUE(b.parse(d, &message)) << message;
    return b.build();
}

TEST(QmFuzz, MutatedFilesNeverCrashTheReader)
{
    // Element records go through the stand-in type, so their reading and the reference check
    // meet the damage too.
    qmdtest::StandInTypes standIn;
    const qmdtest::Bytes base = fuzzBase();
    ASSERT_GT(base.size(), 100u);
    std::mt19937 random(20261213);
    int handles = 0;
    for (int round = 0; round < 10000; ++round) {
        qmdtest::Bytes bytes = base;
        std::uniform_int_distribution<size_t> at(0, bytes.size() - 1);
        switch (round % 4) {
        case 0:  // bytes flipped
            for (int k = 0; k < 1 + round % 7; ++k)
                bytes[at(random)] ^= static_cast<uint8_t>(1 + random() % 255);
            break;
        case 1:  // cut short
            bytes.resize(at(random));
            break;
        case 2:  // a count or length raised
        {
            size_t i = at(random) & ~size_t(1);
            if (i + 1 < bytes.size()) {
                unsigned v = bytes[i] | (bytes[i + 1] << 8);
                v = v * 2 + 1 + random() % 300;
                bytes[i] = static_cast<uint8_t>(v);
                bytes[i + 1] = static_cast<uint8_t>(v >> 8);
            }
            break;
        }
        default:  // a byte set to its largest value
            bytes[at(random)] = 0xFF;
            break;
        }
        int16_t error = 99;
        qm_handle h = qm_read_streambuf(nullptr, bytes.empty() ? nullptr : bytes.data(),
                                        static_cast<int32_t>(bytes.size()), &error);
        if (h) {
            ASSERT_EQ(error, 0) << round;
            ++handles;
            EXPECT_LE(qm_get_nparam(h), 500);
            qm_release(h);
        } else {
            ASSERT_TRUE(error == -2 || error == -3 || error == -4) << round << " gave " << error;
        }
    }
    // Most mutations leave a readable stream, so the reader itself meets the damage.
    EXPECT_GT(handles, 1000);
}

// A model of the reference element types, with a sub-model of its own, to embed in a parent.
qmdtest::Bytes fuzzEmbedded()
{
    qmdtest::QmdBuilder inner;
    std::string message;
    EXPECT_TRUE(inner.parse(qmdtest::qmdHeader(2019080) + "rec AP 1\ntext 1501 A\n", &message)) << message;
    qmdtest::QmdBuilder b;
    EXPECT_TRUE(b.parse(qmdtest::qmdHeader(2019080) +
                            "rec AP 1\ntext 1501 P\nf32 1304 40\nrec MA 1\nattach hex 89504e470d0a1a0a00\n"
                            "rec CS 1\nvec 1451 0 0 10\nvec 1461 1 0 0\nvec 1462 0 1 0\ntext 1516 P\n"
                            "rec PO 2\nvec 1451 1 2 3\nrec PO 3\n"
                            "rec DV 4\ni32 1201 1\ni16 1150 2\ntext 1537 -P\ni32 1202 2 3\ni16 1102 0 -1\n"
                            "rec PV 5\ni32 1201 2\ni32 1202 3\ntext 1514 P*2\n"
                            "rec PV 6\ni16 1118 6\ni32 1201 3\ntext 1523 4\ntext 1514 300\n"
                            "rec BD 7\ni16 1125 2\n",
                        &message))
        << message;
    b.attach(inner.build());
    return b.build();
}

TEST(QmFuzz, MutatedEmbeddedModelsNeverCrashTheReader)
{
    const qmdtest::Bytes embedded = fuzzEmbedded();
    ASSERT_GT(embedded.size(), 100u);
    std::mt19937 random(20261214);
    int loaded = 0;
    for (int round = 0; round < 2000; ++round) {
        qmdtest::Bytes bytes = embedded;
        std::uniform_int_distribution<size_t> at(0, bytes.size() - 1);
        if (round % 3 == 0)
            bytes.resize(at(random));
        else
            for (int k = 0; k < 1 + round % 5; ++k)
                bytes[at(random)] ^= static_cast<uint8_t>(1 + random() % 255);
        qmdtest::QmdBuilder parent;
        parent.rec("00", "0").i32(1204, {2019080});
        parent.rec("BD", 1).i16(1125, {2}).attach(bytes);
        qmdtest::Bytes file = parent.build();
        int16_t error = 99;
        qm_handle h = qm_read_streambuf(nullptr, file.data(), static_cast<int32_t>(file.size()), &error);
        ASSERT_NE(h, nullptr) << round;
        int rc = qm_update(h);
        ASSERT_TRUE(rc == 0 || rc == -3) << round;
        const pyrrin_datatype* sub = qm_submodel_model(h, 1);
        ASSERT_NE(sub, nullptr);
        loaded += sub->paramdescs.count > 0 ? 1 : 0;
        qm_release(h);
    }
    EXPECT_GT(loaded, 100);
}

// One mutation of a sample model's bytes, chosen by the round.
void mutate(qmdtest::Bytes* bytes, int round, std::mt19937* random)
{
    std::uniform_int_distribution<size_t> at(0, bytes->size() - 1);
    switch (round % 5) {
    case 0:  // a few bytes set to 0x7F, as in the reports
        for (int k = 0; k < 1 + round % 3; ++k)
            (*bytes)[at(*random)] = 0x7F;
        break;
    case 1:  // bytes flipped
        for (int k = 0; k < 1 + round % 5; ++k)
            (*bytes)[at(*random)] ^= static_cast<uint8_t>(1 + (*random)() % 255);
        break;
    case 2:  // a 16-bit count raised
    {
        size_t i = at(*random) & ~size_t(1);
        if (i + 1 < bytes->size()) {
            (*bytes)[i] = static_cast<uint8_t>((*random)());
            (*bytes)[i + 1] = static_cast<uint8_t>(1 + (*random)() % 0x7F);
        }
        break;
    }
    case 3:  // a byte set to its largest value
        (*bytes)[at(*random)] = 0xFF;
        break;
    default:  // cut short
        bytes->resize(at(*random));
        break;
    }
}

TEST(QmFuzz, MutatedSampleModelsAreDrawnWithinTheBounds)
{
    std::vector<qmdtest::Bytes> samples;
    for (const std::string& name : qmdtest::sampleModelNames()) {
        samples.push_back(qmdtest::modelBytes(qmdtest::sampleModelText(name)));
        ASSERT_GT(samples.back().size(), 100u) << name;
    }
    std::mt19937 random(20261215);
    int drawn = 0;
    for (int round = 0; round < 6000; ++round) {
        qmdtest::Bytes bytes = samples[static_cast<size_t>(round) % samples.size()];
        mutate(&bytes, round / static_cast<int>(samples.size()), &random);
        int16_t error = 99;
        qm_handle h = qm_read_streambuf(nullptr, bytes.empty() ? nullptr : bytes.data(),
                                        static_cast<int32_t>(bytes.size()), &error);
        if (!h) {
            ASSERT_TRUE(error == -2 || error == -3 || error == -4) << round << " gave " << error;
            continue;
        }
        const int updated = qm_update(h);
        ASSERT_TRUE(updated == 0 || updated == -3) << round;
        gm_model picture;
        gm_model_init(&picture);
        const int rc = qm_create_pic(h, &picture);
        ASSERT_TRUE(rc == 0 || rc == -3) << round;
        if (rc == 0) {
            ++drawn;
            // The self-hide and closing filter nodes come on top of the counted ones.
            EXPECT_LE(picture.count, QM_PICTURE_NODES_MAX + 4) << round;
        } else {
            EXPECT_EQ(picture.count, 0) << round;
        }
        gm_model_release(&picture);
        qm_release(h);
    }
    // Most mutations leave a model that the engine draws.
    EXPECT_GT(drawn, 2500);
}

} // namespace qm_fuzz_test_detail
