// Every text of the data pages' tables fits its cell: measured in the font
// it is drawn in, a text neither runs over a column line or the frame, nor
// into another text of its row, nor (a label) into its row's value column;
// over the sample designs of each page kind in English and Finnish, in SI
// and US units, with the room's code and name as long as their fields take.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "database/duv_database.h"
#include "engview/pictures/engview_values.h"
#include "engview_design_fixture.h"
#include "engview_emf_texts.h"
#include "engview_sample_rows.h"
#include "gwext/gwrandom.h"
#include "language/qlg_database.h"
#include "language/qlg_texts.h"
#include "tav_test_support.h"
#include "units/qa_units.h"

namespace {

DWORD cellsNoTicks()
{
    return 0;
}

struct CellsDesign {
    const char* name;
    int16_t method;
    const char* code;
    const char* params;
    void (*setup)(ombr_methoddatatype&);  // after the 6 x 4 m room is set
};

void cellsHall(ombr_methoddatatype& b)
{
    b.room.rle = 12.0f;
    b.room.rwi = 8.0f;
}

// Two diffusers of a kept layout in the 12 x 8 m hall: totals with the
// share of each.
void cellsTwoDiffusers(ombr_methoddatatype& b)
{
    cellsHall(b);
    engviewtest::twoKeptDiffusers(b);
}

// The panel's heat gain of 800 W; its water connection page is drawn too.
void cellsPanelRoom(ombr_methoddatatype& b)
{
    b.room.rpc = 800.0f;
}

class EngviewCells : public engviewtest::DesignRoomTest {
protected:
    void SetUp() override
    {
        DesignRoomTest::SetUp();
        qa_set_offline(1);
        gwrandom_restart(cellsNoTicks);
        const std::wstring bin = tavtest::binPath();
        data_ = std::string(bin.begin(), bin.end()) + "\\data\\";
        catalogue_ = duv_open_database((data_ + "TAVQPC.DDQ").c_str(), (data_ + "TAVQPC.DUV").c_str());
        ASSERT_GE(catalogue_, 0);
        ASSERT_EQ(qlg_init((data_ + "TAVQLG.DDQ").c_str(), (data_ + "TAVQLG.QLG").c_str()), 0);
    }
    void TearDown() override
    {
        qlg_set_language("ENGLISH_BR");
        qlg_release();
        if (catalogue_ >= 0)
            duv_close();
        gwrandom_restart(nullptr);
        DesignRoomTest::TearDown();
    }
    std::string data_;
    int catalogue_ = -1;
};

TEST_F(EngviewCells, PageTextsStayInTheirCells)
{
    const CellsDesign designs[] = {
        {"beam", 111, "JEN/A-125-2400", "S=A|D=125|L=2400", nullptr},
        {"beam with its damper", 111, "JEN/A-125-2400", "S=A|D=125|L=2400|AQ=Y", nullptr},
        {"two-chamber beam", 111, "QOK/A-125-2400", "S=A|D=125|L=2400", nullptr},
        {"beam in heating", 211, "JEN/A-125-2400", "S=A|D=125|L=2400", nullptr},
        {"beam in a hall", 111, "JEN/A-125-2400", "S=A|D=125|L=2400", cellsHall},
        {"diffuser on its plenum", 131, "MIJ/S-125-600(R4)", "S=S|D=125|W=600|J=R4",
         engviewtest::onPlenum},
        {"two diffusers", 131, "MIJ/S-125-600(R4)", "S=S|D=125|W=600|J=R4", cellsTwoDiffusers},
        {"panel", 119, "MUQ/S-600-2400", "W=600|L=2400|TY=AC", cellsPanelRoom},
        {"passive beam", 112, "NUW-2400-600", "L=2400|W=600|H=300|SK=100|TC=C", nullptr},
        {"passive beam with its diffuser", 112, "NUW-2400-600", "L=2400|W=600|H=300|SK=100|TC=C",
         engviewtest::passiveWithDiffuser},
        {"displacement unit", 121, "DIX-500-1000", "W=500|H=1000", engviewtest::keptDisplacement},
        {"diffuser in heating", 231, "MIJ/S-125-600(R4)", "S=S|D=125|W=600|J=R4", engviewtest::onPlenum},
        {"panel in heating", 219, "MUQ/S-600-2400", "W=600|L=2400|TY=AC", cellsPanelRoom},
    };
    // The room as the sample designs name it, and with the code and name
    // as long as their fields take.
    const struct Room {
        const char* code;
        const char* name;
    } rooms[] = {{"R1", "Office"}, {"R-2.14-SWX", "MEETING ROOM 2.14, SOUTH WINGS"}};
    static_assert(sizeof "R-2.14-SWX" == sizeof(dsg_roomdatatype{}.rcd), "the longest room code");
    static_assert(sizeof "MEETING ROOM 2.14, SOUTH WINGS" == sizeof(dsg_roomdatatype{}.rnm), "the longest room name");
    for (const char* language : {"ENGLISH_BR", "SUOMI"})
        for (const char* units : {"SI", "US"})
            for (const CellsDesign& d : designs)
                for (const Room& room : rooms) {
                    qlg_set_language(language);
                    unit_set_system(units);
                    SCOPED_TRACE(testing::Message() << language << " " << units << " " << d.name << " in "
                                                    << room.name);
                    engviewtest::EmfRecorder emf;
                    engviewtest::EmfRecorder water;
                    ASSERT_EQ(designRoom(emf.dc(), d.method, d.code, d.params, 6.0f, 4.0f,
                                         [&d, &room, &water](ombr_methoddatatype& b) {
                                             if (d.setup)
                                                 d.setup(b);
                                             b.dc[1] = water.dc();
                                             std::strcpy(b.room.rcd, room.code);
                                             std::strcpy(b.room.rnm, room.name);
                                         }),
                              0);
                    const engview_metricstype m = engview_values.m;
                    ASSERT_GT(m.row_height, 0);
                    ASSERT_GT(emf.texts().size(), 10u);
                    std::vector<std::string> faults = engviewtest::cellFaults(emf, m);
                    for (const std::string& f : engviewtest::cellFaults(water, m))
                        faults.push_back("water page: " + f);
                    EXPECT_EQ(engviewtest::faultLines(faults), "");
                }
}

} // namespace
