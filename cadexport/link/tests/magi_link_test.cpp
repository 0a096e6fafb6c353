// The link to AutoCAD and MagiCAD against our stand-in program, a COM server
// in another process reached through the running-object table: connecting
// with its messages, the project queries, the commands sent and the part
// operations, read back from the stand-in's log.
#include "link/magi_link.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/cadexp_module.h"
#include "cad_standin_client.h"
#include "gwarray.h"
#include "gwmem.h"
#include "modal_ui_harness.h"
#include "tav_test_support.h"
#include "tavmagi_test_support.h"

namespace {

// Each failing script leaves out one piece, either from the running objects or from the registered
// program identifiers, and connect() must stop there with exactly one box. An AutoCAD that is
// registered but not running gives the same text as none at all, while the two MagiCAD objects
// have separate texts for the two cases.
TEST(MagiLinkConnect, EachMissingPieceTellsItsMessage)
{
    const struct {
        const char* script;
        bool connects;
        // Expected after connect(), also when it failed: -1 if AutoCAD was not found, but 0 when
        // only a MagiCAD object was missing, because the AutoCAD interface already obtained is
        // still held.
        int generation;
        // A part of the box text; empty means that no box may appear.
        const char* message;
    } cases[] = {
        {"acad=3\n", true, 3, ""},
        {"acad=9\n", true, 9, ""},
        {"acad=-1\n", false, -1, "Cannot find active AutoCAD COM interface."},
        {"acad=0\nrunning=drawing,magicad\n", false, -1, "Cannot find active AutoCAD COM interface."},
        {"acad=0\nprogids=acad,magicad\n", false, 0, "Error: MagiCAD COM drawing interface isn't registered!"},
        {"acad=0\nrunning=acad,magicad\n", false, 0, "Cannot find active MagiCad COM drawing interface"},
        {"acad=0\nprogids=acad,drawing\n", false, 0, "Error: MagiCAD COM interface isn't registered!"},
        {"acad=0\nrunning=acad,drawing\n", false, 0, "Cannot find active MagiCad COM interface"},
    };
    for (const auto& c : cases) {
        // Lives for one pass of the loop, so each script's server has ended before the next one
        // starts.
        cadexptest::CadStandin standin(c.script);
        ASSERT_TRUE(standin.ready()) << c.script;
        // Has to exist before connect(), which would otherwise wait on a real message box.
        tavtest::ModalUiHarness harness({IDOK});
        CMagiLink link(nullptr);
        EXPECT_EQ(link.connect(), c.connects) << c.script;
        EXPECT_EQ(link.acad_generation(), c.generation) << c.script;
        if (*c.message) {
            ASSERT_EQ(harness.seen().size(), 1u) << c.script;
            EXPECT_NE(cadexptest::seenText(harness).find(c.message), std::string::npos) << c.script << cadexptest::seenText(harness);
        } else {
            EXPECT_TRUE(harness.seen().empty()) << c.script << cadexptest::seenText(harness);
        }
    }
}

// The project the fixture's tests read. The third duct system has a name too long for its field,
// the four water systems cover supply below, above and equal to return and no temperatures, and
// the family key is in lower case to show that its case does not matter. Class 15 has no count on
// purpose. The view centre has fractions, so that the rounding in the move commands shows.
const char kProject[] =
    "acad=8\n"
    "viewctr=1500.4,-250.6,0\n"
    "value /DWG/Version=20080400\n"
    "value /DWG/EpjFilename=C:\\projects\\office.epj\n"
    "value Count(/Project/Ductwork/System)=3\n"
    "value /Project/Ductwork/System[1]/Name=Supply 1\n"
    "value /Project/Ductwork/System[1]/ID=11\n"
    "value /Project/Ductwork/System[1]/Type/ID=0\n"
    "value /Project/Ductwork/System[2]/Name=Extract 1\n"
    "value /Project/Ductwork/System[2]/ID=12\n"
    "value /Project/Ductwork/System[2]/Type/ID=1\n"
    "value /Project/Ductwork/System[3]/Name=A system whose name is longer than forty characters\n"
    "value /Project/Ductwork/System[3]/ID=13\n"
    "value /Project/Ductwork/System[3]/Type/ID=0\n"
    "value Count(/Project/Heating/System)=4\n"
    "value /Project/Heating/System[1]/Name=Cooling 7/12\n"
    "value /Project/Heating/System[1]/ID=21\n"
    "value /Project/Heating/System[1]/TEMP/Supply=7\n"
    "value /Project/Heating/System[1]/TEMP/Return=12\n"
    "value /Project/Heating/System[2]/Name=Heating 45/35\n"
    "value /Project/Heating/System[2]/ID=22\n"
    "value /Project/Heating/System[2]/TEMP/Supply=45\n"
    "value /Project/Heating/System[2]/TEMP/Return=35\n"
    "value /Project/Heating/System[3]/Name=Level 20/20\n"
    "value /Project/Heating/System[3]/ID=23\n"
    "value /Project/Heating/System[3]/TEMP/Supply=20\n"
    "value /Project/Heating/System[3]/TEMP/Return=20\n"
    "value /Project/Heating/System[4]/Name=No temperatures\n"
    "value /Project/Heating/System[4]/ID=24\n"
    "value Count(/Project/QPDclass[14]/Part)=2\n"
    "value /Project/QPDclass[14]/Part[1]/productkey=OTHER\n"
    "value /Project/QPDclass[14]/Part[2]/productkey=mez-fam\n"
    "value Count(/Project/QPDclass[14]/Part[2]/Size)=3\n"
    "value /Project/QPDclass[14]/Part[2]/Size[1]/ProductKey=MEZ-100\n"
    "value /Project/QPDclass[14]/Part[2]/Size[2]/ProductKey=MEZ-125\n"
    "value /Project/QPDclass[14]/Part[2]/Size[3]/ProductKey=MEZ-160\n";

class MagiLinkProject : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running, so the tests may take the
    // connection for granted.
    void SetUp() override
    {
        ASSERT_TRUE(standin_.ready());
        ASSERT_TRUE(link_.connect());
    }
    cadexptest::CadStandin standin_{kProject};
    CMagiLink link_{nullptr};
};

TEST_F(MagiLinkProject, ProjectValuesAndSystemsAreRead)
{
    EXPECT_EQ(link_.magicad_version(), 20080400);
    char file[MAX_PATH];
    ASSERT_TRUE(link_.project_file(file, sizeof file));
    EXPECT_STREQ(file, "C:\\projects\\office.epj");

    gwarray ducts;
    gwarray_init(&ducts, sizeof(magi_systemitem));
    // Starts at -1, a value no count can have, so a counter left unwritten is noticed.
    int32_t extract = -1, supply = -1;
    ASSERT_TRUE(link_.ductwork_systems(&ducts, &extract, &supply));
    // The type IDs in the script are 0, 1 and 0, which makes two supply systems and one extract
    // system.
    EXPECT_EQ(supply, 2);
    EXPECT_EQ(extract, 1);
    ASSERT_EQ(ducts.count, 3);
    magi_systemitem item{};
    gwarray_get(&ducts, 2, &item);
    EXPECT_EQ(item.id, 13);
    // The name field holds 41 bytes, so 40 characters remain beside the terminator and the rest of
    // the name is dropped.
    EXPECT_EQ(std::string(item.name), std::string("A system whose name is longer than forty characters").substr(0, 40));
    gwarray_release(&ducts);

    gwarray water;
    gwarray_init(&water, sizeof(magi_systemitem));
    ASSERT_TRUE(link_.water_systems(&water));
    // The type follows from the temperatures: 7 to 12 warms up and is cooling, 45 to 35 cools down
    // and is heating. 20 to 20 stays undetermined although both values were read, so `both` is
    // what tells it from system 24, which has none.
    const struct {
        int32_t id;
        int32_t type;
        bool both;
    } expected[] = {{21, MAGI_SYSTEM_COOLING, true},
                    {22, MAGI_SYSTEM_HEATING, true},
                    {23, MAGI_SYSTEM_UNDETERMINED, true},
                    {24, MAGI_SYSTEM_UNDETERMINED, false}};
    ASSERT_EQ(water.count, 4);
    for (int i = 0; i < 4; ++i) {
        gwarray_get(&water, i, &item);
        EXPECT_EQ(item.id, expected[i].id);
        EXPECT_EQ(item.type, expected[i].type) << item.name;
        EXPECT_EQ(item.bothtemps, expected[i].both) << item.name;
    }
    gwarray_release(&water);

    // The result counts from 1 like the XML path: the family matches Part[2], and MEZ-125 is its
    // Size[2]. A key that is not found gives -1, whereas a class whose part count cannot be read
    // gives 0, so a caller has to tell the two apart.
    EXPECT_EQ(link_.size_index("14", "MEZ-FAM", "MEZ-125"), 2);  // family key without case, product key exact
    EXPECT_EQ(link_.size_index("14", "MEZ-FAM", "mez-125"), -1);
    EXPECT_EQ(link_.size_index("14", "NONE", "MEZ-125"), -1);
    EXPECT_EQ(link_.size_index("15", "MEZ-FAM", "MEZ-125"), 0);  // the count cannot be read
}

TEST_F(MagiLinkProject, CommandsGoToTheActiveDocument)
{
    double centre[3] = {};
    ASSERT_TRUE(link_.view_centre(centre));
    EXPECT_DOUBLE_EQ(centre[0], 1500.4);
    EXPECT_DOUBLE_EQ(centre[1], -250.6);
    // An empty command is refused before it reaches AutoCAD; the log compared at the end has no
    // entry for it.
    EXPECT_FALSE(link_.send_command(""));
    ASSERT_TRUE(link_.send_command("MAGIINSERT\n"));
    const double base[3] = {1500.4, -250.6, 0};
    ASSERT_TRUE(link_.move_part("1A2", base));
    gwszarray handles;
    gwptrarray_init(&handles);
    // With no handles there is nothing to select, so the move is refused and leaves no entry in
    // the log either.
    EXPECT_FALSE(link_.move_parts(&handles, base));
    gwszarray_append(&handles, "1A2");
    gwszarray_append(&handles, "1A3");
    ASSERT_TRUE(link_.move_parts(&handles, base));
    gwszarray_release(&handles);
    EXPECT_FALSE(link_.autocad_busy());
    // Comparing the whole log also proves that nothing else was sent. The base point 1500.4,
    // -250.6, 0 arrives as 1500,-251,0, and several parts go into one command, one handent
    // expression each. The line ends appear as backslash and n because calls() returns the log's
    // lines unchanged.
    EXPECT_EQ(standin_.calls(), (std::vector<std::string>{
                                    "SendCommand\tMAGIINSERT\\n",
                                    "SendCommand\t_Move (handent \"1A2\")\\n 1500,-251,0\\n",
                                    "SendCommand\t_Move (handent \"1A2\") (handent \"1A3\")\\n 1500,-251,0\\n",
                                }));
}

// The same message serves create_part and add_product_data, since the link passes on the text
// without looking at its root element.
TEST_F(MagiLinkProject, PartsAreCreatedValuedAndPackaged)
{
    CMagiXml xml;
    xml.declaration("ISO-8859-1");
    xml.open("CreatePart");
    xml.element("Usercode", "", "U&1");
    xml.close("CreatePart");
    char* first = link_.create_part(xml);
    char* second = link_.create_part(xml);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(first, "H1");
    gwszarray handles;
    gwptrarray_init(&handles);
    gwszarray_append(&handles, first);
    gwszarray_append(&handles, second);
    EXPECT_TRUE(link_.make_package(first, &handles));
    // Refused without a main part, and before anything is sent: the count of six below leaves no
    // room for further SetValue calls.
    EXPECT_FALSE(link_.make_package("", &handles));
    gwszarray_release(&handles);
    EXPECT_EQ(link_.add_product_data(xml), 0);
    const auto calls = standin_.calls();
    // Two CreatePart calls, three SetValue calls for the one package and one ManageProductData
    // call.
    ASSERT_EQ(calls.size(), 6u);
    // In the log's escaped form. The declaration does not raise the level, so CreatePart starts at
    // the margin and Usercode sits two blanks in.
    const std::string message = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\\r\\n<CreatePart>\\r\\n"
                                "  <Usercode>U&amp;1</Usercode>\\r\\n</CreatePart>\\r\\n";
    EXPECT_EQ(calls[0], "CreatePart\t" + message);
    // The list holds the main part too, and its handles are separated by one blank.
    EXPECT_EQ(calls[2], "SetValue\tH1|/Part/Package/PartList|H1 H2");
    EXPECT_EQ(calls[3], "SetValue\tH1|/Part/Package/Behaviour/MOVE|All");
    EXPECT_EQ(calls[4], "SetValue\tH1|/Part/Package/Behaviour/BOM|Main");
    EXPECT_EQ(calls[5], "ManageProductData\t" + message);
    // create_part hands its blocks over to the caller, who frees them apart from the array.
    gwGfree(first);
    gwGfree(second);
}

TEST(MagiLinkAnswers, RefusalsAndTheOlderGenerationsBusyTest)
{
    // The script sets the answers: the escape fails, ManageProductData returns -1067, CreatePart
    // yields no part, and the last error has a text for write_answer() to fetch. Generation 2 lies
    // below MAGI_ACAD_FIRST_WITH_STATE, so the busy test has to go by the escape.
    cadexptest::CadStandin standin("acad=2\nescape=0\nmpd=-1067\ncreatepart=0\nlasterror=Max count of user codes\n");
    ASSERT_TRUE(standin.ready());
    CMagiLink link(nullptr);
    ASSERT_TRUE(link.connect());
    // An escape that cannot be sent means AutoCAD is busy.
    EXPECT_TRUE(link.autocad_busy());
    CMagiXml xml;
    xml.open("CreatePart");
    xml.close("CreatePart");
    // MagiCAD's own code comes through unchanged, which magi_send_product_data relies on to
    // recognise -1067.
    EXPECT_EQ(link.add_product_data(xml), -1067);
    EXPECT_EQ(link.create_part(xml), nullptr);
    tavtest::TempDir dir;
    // Sends the answer file to a temporary folder instead of the real module folder.
    cadexp_module_set_folder(cadexptest::narrow(dir.path()).c_str());
    link.write_answer();
    std::ifstream in(cadexptest::narrow(dir.path()) + "\\FROM_MAGICAD.TXT", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::wstring expected = L"Max count of user codes";
    // The file holds the bare wide characters, with neither byte order mark nor terminator: 23
    // characters make 46 bytes.
    EXPECT_EQ(bytes.str(), std::string(reinterpret_cast<const char*>(expected.data()), expected.size() * 2));
    // A message that overflowed is never sent.
    CMagiXml tooLong;
    // 300 characters are above the 200 allowed for a line, so the element is refused and the
    // overflow mark set.
    tooLong.element("Filename", "", std::string(300, 'x').c_str());
    // The same value as MAGI_NOT_ANSWERED, which keeps it apart from a code that MagiCAD returned.
    EXPECT_EQ(link.add_product_data(tooLong), -2);
    // The two are the refused ManageProductData and CreatePart. The overflowed message added none,
    // and neither the busy test nor the query for the last error is logged.
    EXPECT_EQ(standin.calls().size(), 2u);
}

} // namespace
