// The fixture database of the beam tests (data/beams.txt) and the sample
// technical database, open for a whole test suite.
#pragma once

#include <gtest/gtest.h>

#include "tavqtd_test_support.h"

class BeamFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        fixture_ = new qtdtest::Database(qtdtest::sourceText(L"techdata/beams/tests/data/beams.txt"));
        sample_ = new qtdtest::Database();
    }
    static void TearDownTestSuite()
    {
        delete fixture_;
        delete sample_;
        fixture_ = sample_ = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(fixture_->ok()) << fixture_->message();
        ASSERT_TRUE(sample_->ok());
    }
    static int16_t fixture() { return fixture_->handle(); }
    static int16_t sample() { return sample_->handle(); }

    inline static qtdtest::Database* fixture_ = nullptr;
    inline static qtdtest::Database* sample_ = nullptr;
};

// Parameter texts of the sample beams: the active beam (2,250 mm active
// length), the two-chamber beam and the Zunt Pelmo beam (2,100 mm; boost
// path 1,200 mm).
#define JEN_CODE "JEN/A-125-2400"
#define JEN_TEXT "S=A|D=125|L=2400"
#define QOK_CODE "QOK/A-125-2400"
#define QOK_TEXT "S=A|D=125|L=2400"
#define QIK_CODE "QIK/A-2400"
#define QIK_TEXT "S=A|P=A|LD=L1N|L=2400|D=1200"
