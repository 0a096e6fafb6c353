// What the beam group tests share: a product row and a pair reader.
#pragma once

#include <memory>
#include <string>

#include <vector>

#include <gtest/gtest.h>

#include "beamgroups/beam_group_calc.h"
#include "beamgroups/beam_group_edit.h"
#include "catalogue_fixture.h"
#include "units/qa_units.h"

namespace beamgrouptest {

// A product row of a beam, MOJ/A-F2D-1200-800 with nozzle "S" A and "L"
// 1200, in a 6 x 4 x 2.7 m room at 24 °C.
std::unique_ptr<ombr_methoddatatype> productBlock();
// The value of a parameter pair of the row; empty when absent.
std::string pairOf(const dsg_devicetype& row, const char* key);

// A design core of simple laws, bound while it lives. Per beam of coil
// length c (m): nozzle airflow = c sqrt(dp) l/s, and 20 % more through an
// adjustable opening when the row has an "AQ" pair other than "R"; airflow limits 10 c to
// 40 c l/s, nozzle limits 10.5 to 37 l/s per metre,
// opening positions 2 to 8.5. A half beam cools its
// water towards the room with effectiveness 1 - exp(-ua / (m cp)), ua =
// 5 W/K per l/s of its airflow, m the mass flow, cp 4190 J/(kg K).
// The catalogue is not read unless a test binds beam_group_read_catalogue.
class FakeCore {
public:
    FakeCore();
    ~FakeCore();
    FakeCore(const FakeCore&) = delete;
    FakeCore& operator=(const FakeCore&) = delete;

    struct HalfCall {
        std::string code;
        int half;
        float inlet, airflow;
    };
    static FakeCore* current;
    std::vector<HalfCall> halves;  // every half-beam capacity call, in order
    bool coeffsFail = false;
    bool limitsFail = false;
    bool splitFails = false;             // the beams' AQ airflows cannot be split
    std::vector<int> limitsInteractive;  // the interactive flag of every limits call, in order
    bool capacityFail = false;
    beam_group_coretype table{};
};

// The catalogue text of the beam MOJ: nozzle types A and B, lengths 1200,
// 1800 and 2400 with their coil lengths.
extern const char kGroupCatalogue[];
// The catalogue text of the infill unit WIZ and of the beam's base
// parameters S, E, L and C, for the tests' own catalogues.
extern const char kInfillAndBaseParams[];

// The catalogue of MOJ and WIZ open and FakeCore bound with the group's
// catalogue reads, in SI units.
class GroupCatalogue : public duvtest::OwnCatalogue {
protected:
    void SetUp() override
    {
        unit_set_system("SI");
        ASSERT_TRUE(open(std::string(kGroupCatalogue) + kInfillAndBaseParams));
        core.table.read_catalogue = beam_group_read_catalogue;
    }
    FakeCore core;
};

// The laws of FakeCore, for the tests' own expectations.
float fakeNozzleK(const dsg_devicetype& row);      // l/s per root pascal
float fakeOpeningShare(const dsg_devicetype& row); // opening airflow per nozzle airflow
float fakeBandLevel(float airflow, int band);       // dB

} // namespace beamgrouptest
