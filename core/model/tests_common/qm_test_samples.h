// The sample product models of the data build (data/models), made into model files the way the
// data build makes them, for tests that damage real models.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/tests_common/qmd_builder.h"
#include "tav_test_support.h"

namespace qmdtest {

// The names after "arvela_adevice_" of every sample model description.
inline const std::vector<std::string>& sampleModelNames()
{
    static const std::vector<std::string> names = {"dix", "jen", "mij", "mij_nuk", "miw", "muq",
                                                   "naq", "nuw", "qik", "qum", "zok", "zom"};
    return names;
}

// The description text of a sample model; empty when it cannot be read.
inline std::string sampleModelText(const std::string& name)
{
    return tavtest::readFileBytes(tavtest::sourcePath(L"data/models/arvela_adevice_" +
                                                      std::wstring(name.begin(), name.end()) + L".txt"));
}

// A description made into a model file's bytes (empty, with a failure, on a fault).
inline Bytes modelBytes(const std::string& description)
{
    QmdBuilder b;
    std::string message;
    EXPECT_TRUE(b.parse(description, &message)) << message;
    return b.build();
}

} // namespace qmdtest
