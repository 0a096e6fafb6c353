// What the beam group tests share: a product row and a pair reader.
#pragma once

#include <memory>
#include <string>

#include "beamgroups/beam_group.h"

namespace beamgrouptest {

// A product row of a beam, MOJ/A-F2D-1200-800 with nozzle "S" A and "L"
// 1200, in a 6 x 4 x 2.7 m room at 24 °C.
std::unique_ptr<ombr_methoddatatype> productBlock();
// The value of a parameter pair of the row; empty when absent.
std::string pairOf(const dsg_devicetype& row, const char* key);

} // namespace beamgrouptest
