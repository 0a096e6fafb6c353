// Method call blocks for the design-data tests: random blocks whose every
// travelling field survives the text (values at their keys' decimals, texts
// within their widths), each in the form the reader leaves its records, and
// the operating point the reader derives from them.
#pragma once

#include "ombr_methoddata.h"

#include <cstdint>
#include <memory>
#include <random>

namespace qa_designdata_test {

// The device record a block carries.
enum class Device { beam, panel, mixing, displacement };

// A zeroed block on the heap (it is some 22 kB).
std::unique_ptr<ombr_methoddatatype> zeroBlock();

// A random block of the product "TCB-P 1200" with room, air data, silencer,
// layout, person, case data, user limits and one device record in row 0.
std::unique_ptr<ombr_methoddatatype> randomBlock(std::mt19937& random);
// A block with every record filled, the same on every call.
std::unique_ptr<ombr_methoddatatype> fullBlock(Device device);

// What reading the block's text gives: the block's records with the codes,
// operating point, heating case flag and module row count the reader sets.
std::unique_ptr<ombr_methoddatatype> expectedAfterReading(const ombr_methoddatatype& written);

} // namespace qa_designdata_test
