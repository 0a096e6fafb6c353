// Hand-made family models of the beam and hood group picture tests, written
// with the model engine's fixture builder into a local model folder.
#pragma once

#include <string>

#include "symbols/tests/adevice_test_models.h"

namespace m2dtest {

inline std::string header()
{
    return "rec 00 0\ni32 1204 2019080\nwtext 1505 Group\n";
}

// Pens 0 and 1, 95 and 98 of the models.
inline std::string pens()
{
    return "rec PE 1\ni16 1111 3\ni16 1112 0\ni16 1143 10 20 30\n"
           "rec PE 2\ni16 1111 1\ni16 1112 2\ni16 1143 0 128 0\n"
           "rec PE 16\ni16 1111 4\ni16 1112 0\ni16 1143 1 2 3\n"
           "rec PE 17\ni16 1111 1\ni16 1112 1\ni16 1143 4 5 6\n";
}

inline std::string param(int id, const std::string& name, double value)
{
    return "rec AP " + std::to_string(id) + "\ntext 1501 " + name + "\nf32 1304 " + std::to_string(value) + "\n";
}

// A rectangle centred at (x, y) of the two size formulas.
inline std::string rect(int id, double x, double y, const std::string& length, const std::string& width)
{
    return "rec RF " + std::to_string(id) + "\nvec 1451 " + std::to_string(x) + " " + std::to_string(y) +
           " 0\nvec 1466 0 0 1\ntext 1511 " + length + "\ntext 1512 " + width + "\n";
}

// A host tag text of the height at (x, y).
inline std::string tag(int id, const std::string& name, double x, double y, double height)
{
    return "rec TE " + std::to_string(id) + "\ni16 1127 2\ntext 1501 " + name + "\nvec 1451 " + std::to_string(x) +
           " " + std::to_string(y) + " 0\nf32 1303 " + std::to_string(height) + "\n";
}

// The beam group model: rectangles of 100 mm width at y = 0, 1000, 2000
// and 3000 whose lengths are L1 to L4, and one at y = 4000 of length
// 100 + TC2 * 1000.
inline std::string beamModel()
{
    std::string d = header() + pens();
    const char* names[] = {"L1", "L2", "L3", "L4"};
    for (int i = 0; i < 4; ++i) {
        d += param(i + 1, names[i], 100);
        d += rect(20 + i, 0, 1000.0 * i, names[i], "100");
    }
    d += param(5, "TC2", 0);
    d += rect(24, 0, 4000, "100+TC2*1000", "100");
    return d;
}

// The hood views: the top a rectangle of L x W with the hood number over
// the active mark, the front L x 555, the side W x 555 with the number.
inline std::string hoodTop()
{
    return header() + pens() + param(1, "L", 1000) + param(2, "W", 1000) + rect(10, 0, 0, "L", "W") +
           tag(11, "HNB", -150, 0, 120) + tag(12, "ACT", -200, -250, 90);
}

inline std::string hoodFront()
{
    return header() + pens() + param(1, "L", 1000) + rect(10, 0, 0, "L", "555");
}

inline std::string hoodSide()
{
    return header() + pens() + param(1, "W", 1000) + rect(10, 0, 0, "W", "555") + tag(11, "HNB", -100, 0, 120);
}

// Writes the three views of family MIW (and the beam model of JEN) into
// the folder.
inline bool addGroupModels(const adevicetest::LocalModelFolder& folder)
{
    return folder.add(L"arvela_hood_miw_top.qmd", hoodTop()) && folder.add(L"arvela_hood_miw_front.qmd", hoodFront()) &&
           folder.add(L"arvela_hood_miw_side.qmd", hoodSide()) &&
           folder.add(L"arvela_beam_jen_group.qmd", beamModel());
}

} // namespace m2dtest
