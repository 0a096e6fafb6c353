// Model files for the tests of the model classes, made from fixture descriptions.
#pragma once

#include <string>

#include "database/cvelda.h"
#include "model/tests_common/qm_test_model.h"
#include "model/tests_common/qmd_builder.h"

namespace pyrrintest {

// The bytes of the model the description gives.
inline qmdtest::Bytes modelBytes(const std::string& description)
{
    qmdtest::QmdBuilder b;
    std::string message;
    EXPECT_TRUE(b.parse(description, &message)) << message;
    return b.build();
}

inline std::string header() { return qmdtest::qmdHeader(2019080); }

// Two numeric parameters WIDTH and HEIGHT (100 and 50) and a box of that size.
inline std::string boxModel()
{
    return header() + "wtext 1505 Box unit\n" + "rec AP 1\ntext 1501 WIDTH\nf32 1304 100\n" +
           "rec AP 2\ntext 1501 HEIGHT\nf32 1304 50\n" +
           "rec BX 1\nvec 1466 0 0 1\nf32 1301 300\nf32 1302 200\nf32 1303 150\n";
}

// The same as a stream buffer.
inline CQbStreamBuffer modelStream(const std::string& description)
{
    const qmdtest::Bytes bytes = modelBytes(description);
    CQbStreamBuffer out;
    EXPECT_TRUE(out.copyDataFrom(bytes.data(), static_cast<long>(bytes.size())));
    return out;
}

} // namespace pyrrintest
