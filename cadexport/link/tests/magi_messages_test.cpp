// The XML messages to MagiCAD as the stand-in receives them: the exact text,
// the failure messages and answer file, and each message left in
// bin\magi-xml-out with the values it must carry, where a host-side check
// parses it with an XML parser.
#include "link/magi_messages.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "adevice_test_models.h"
#include "base/cadexp_module.h"
#include "cad_standin_client.h"
#include "gwmem.h"
#include "link/magi_link.h"
#include "model/magi_model.h"
#include "modal_ui_harness.h"
#include "tav_test_support.h"
#include "tavmagi_test_support.h"

namespace {

// The fields go out as QPDClass, Usercode, ProductFamilykey and Productkey, in that order. Between
// them the user code and the family key hold all five characters that XML escapes, so a value
// written raw shows up in the exact-text checks.
const magi_product_ref kProduct = {"MEZ", "U<1>&\"2\"", "MEZ-FAM 'A'", "MEZ-125"};

// A link connected to a stand-in that takes every message.
class MagiMessagesLinked : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so each test can take the link as
    // connected.
    void SetUp() override
    {
        ASSERT_TRUE(standin.ready());
        ASSERT_TRUE(link.connect());
    }
    cadexptest::CadStandin standin{"acad=3\n"};
    // Two boxes can be answered. The test with two unsent messages uses both; the others expect no
    // box at all.
    tavtest::ModalUiHarness harness{{IDOK, IDOK}};
    CMagiLink link{nullptr};
};

TEST_F(MagiMessagesLinked, ProductDataCarriesEscapedValues)
{
    EXPECT_TRUE(magi_send_product_data(link, "C:\\temp\\tav_magidrop.qpd", kProduct, "PV<1>", "N&C", "D1"));
    EXPECT_TRUE(harness.seen().empty()) << cadexptest::seenText(harness);
    const auto calls = standin.calls();
    ASSERT_EQ(calls.size(), 1u);
    const std::string xml = cadexptest::loggedArguments(calls[0], "ManageProductData");
    // Compared whole, so the order of elements, the two-space indent and the CRLF line ends are
    // checked too. The backslashes of the path pass unchanged.
    EXPECT_EQ(xml, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
                   "<ManageProductData>\r\n"
                   "  <Function><Name>Add</Name></Function>\r\n"
                   "  <QPD><Filename>C:\\temp\\tav_magidrop.qpd</Filename></QPD>\r\n"
                   "  <QPDClass><ID>MEZ</ID></QPDClass>\r\n"
                   "  <Usercode>U&lt;1&gt;&amp;&quot;2&quot;</Usercode>\r\n"
                   "  <ProductFamilykey>MEZ-FAM &apos;A&apos;</ProductFamilykey>\r\n"
                   "  <Productkey>MEZ-125</Productkey>\r\n"
                   "  <PV1>PV&lt;1&gt;</PV1>\r\n"
                   "  <Nationalcode>N&amp;C</Nationalcode>\r\n"
                   "  <DeviceID><FormatID>D1</FormatID></DeviceID>\r\n"
                   "</ManageProductData>\r\n");
    // The values here are the plain ones, so the parser has to turn the escapes back: the national
    // code must read N&C again. The paths start below the root element.
    cadexptest::leaveForHostCheck("product_data", xml,
                      {{"Function/Name", "Add"},
                       {"QPD/Filename", "C:\\temp\\tav_magidrop.qpd"},
                       {"QPDClass/ID", "MEZ"},
                       {"Usercode", "U<1>&\"2\""},
                       {"ProductFamilykey", "MEZ-FAM 'A'"},
                       {"PV1", "PV<1>"},
                       {"Nationalcode", "N&C"},
                       {"DeviceID/FormatID", "D1"}});
}

TEST(MagiMessages, RefusedProductDataTellsWhyAndLeavesTheAnswer)
{
    const struct {
        long code;
        bool full;
    } cases[] = {{-5, false}, {-1067, true}};
    for (const auto& c : cases) {
        cadexptest::CadStandin standin("acad=3\nlasterror=No room\nmpd=" + std::to_string(c.code) + "\n");
        ASSERT_TRUE(standin.ready());
        tavtest::TempDir dir;
        // Must come before the send, because the answer file of a refusal goes to the module
        // folder. The folder is new for each case, so the file read below comes from this case's
        // send.
        cadexp_module_set_folder(cadexptest::narrow(dir.path()).c_str());
        tavtest::ModalUiHarness harness({IDOK});
        CMagiLink link(nullptr);
        ASSERT_TRUE(link.connect());
        EXPECT_FALSE(magi_send_product_data(link, "x.qpd", kProduct, "", "", ""));
        const std::string seen = cadexptest::seenText(harness);
        EXPECT_NE(seen.find("Adding product failed, more details on FROM_MAGICAD.TXT"), std::string::npos) << seen;
        // Checked both ways: the hint must be there for -1067 and must be absent for -5.
        EXPECT_EQ(seen.find("Probably the max count of products (user codes) is reached.") != std::string::npos, c.full)
            << seen;
        std::ifstream in(cadexptest::narrow(dir.path()) + "\\FROM_MAGICAD.TXT", std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        // The answer is stored as UTF-16 little-endian without a byte order mark or line end: "No
        // room" is 7 characters, so 14 bytes. The length is given because the literal has zero
        // bytes inside, where a plain string would end.
        EXPECT_EQ(bytes.str(), std::string("N\0o\0 \0r\0o\0o\0m\0", 14));
    }
}

TEST_F(MagiMessagesLinked, AMessageThatWouldNotFitIsNotSent)
{
    // The path alone is 3 + 190 + 17 = 210 characters, already past the 200 that a line may have
    // with its line end.
    const std::string path = "C:\\" + std::string(190, 't') + "\\tav_magidrop.qpd";
    EXPECT_FALSE(magi_send_product_data(link, path.c_str(), kProduct, "", "", ""));
    // Forty ampersands fit as typed but not escaped, within one line.
    const std::string ampersands(40, '&');
    // Each ampersand takes five characters once escaped, so 40 become 200. With the indent, the
    // tags and the line end the Usercode line is 225 characters, against 65 as typed.
    EXPECT_FALSE(magi_send_product_data(link, "x.qpd", {"MEZ", ampersands.c_str(), "", ""}, "", "", ""));
    EXPECT_TRUE(standin.calls().empty());
    EXPECT_EQ(harness.seen().size(), 2u);
}

TEST_F(MagiMessagesLinked, AirPartsByKindSystemAndTurn)
{
    // In order: extract or supply, system ID, position, turn, and the qv_set value. Positions are
    // sent as whole numbers, rounded and not cut: 1500.4 gives 1500, -250.6 gives -251.
    const magi_air_part extract = {true, 12, {1500.4, -250.6, 2700}, false, 45.25};
    // System ID 0 leaves out the whole System element. The turn reverses Direction from 1 0 0 to
    // -1 0 0.
    const magi_air_part supply = {false, 0, {0, 0, 0}, true, 10};
    char* first = magi_create_air_part(link, kProduct, extract);
    char* second = magi_create_air_part(link, kProduct, supply);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(first, "H1");
    EXPECT_STREQ(second, "H2");
    // The returned handle belongs to the caller and is released with gwGfree.
    gwGfree(first);
    gwGfree(second);
    EXPECT_TRUE(harness.seen().empty()) << cadexptest::seenText(harness);
    const auto calls = standin.calls();
    ASSERT_EQ(calls.size(), 2u);
    const std::string head = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
                             "  <CreatePart>\r\n"
                             "    <QPDClass><ID>MEZ</ID></QPDClass>\r\n"
                             "    <Usercode>U&lt;1&gt;&amp;&quot;2&quot;</Usercode>\r\n"
                             "    <ProductFamilykey>MEZ-FAM &apos;A&apos;</ProductFamilykey>\r\n"
                             "    <Productkey>MEZ-125</Productkey>\r\n"
                             "    <Part>\r\n";
    const std::string xml = cadexptest::loggedArguments(calls[0], "CreatePart");
    // 45.25 lies exactly halfway between two one-decimal values and is expected as 45.2, not 45.3.
    EXPECT_EQ(xml, head + "      <Type><Define>EWAPART_EXTRACT</Define></Type>\r\n"
                          "      <System>\r\n"
                          "        <ID>12</ID>\r\n"
                          "        <Type><ID>1</ID></Type>\r\n"
                          "      </System>\r\n"
                          "      <Position><WCS>1500 -251 2700</WCS></Position>\r\n"
                          "      <Normal><WCS>0 0 1</WCS></Normal>\r\n"
                          "      <Direction><WCS>1 0 0</WCS></Direction>\r\n"
                          "      <qv_set><ls>45.2</ls></qv_set>\r\n"
                          "    </Part>\r\n"
                          "  </CreatePart>\r\n");
    EXPECT_EQ(cadexptest::loggedArguments(calls[1], "CreatePart"),
              head + "      <Type><Define>EWAPART_SUPPLY</Define></Type>\r\n"
                     "      <Position><WCS>0 0 0</WCS></Position>\r\n"
                     "      <Normal><WCS>0 0 1</WCS></Normal>\r\n"
                     "      <Direction><WCS>-1 0 0</WCS></Direction>\r\n"
                     "      <qv_set><ls>10.0</ls></qv_set>\r\n"
                     "    </Part>\r\n"
                     "  </CreatePart>\r\n");
    cadexptest::leaveForHostCheck("air_part", xml,
                      {{"QPDClass/ID", "MEZ"},
                       {"Usercode", "U<1>&\"2\""},
                       {"ProductFamilykey", "MEZ-FAM 'A'"},
                       {"Part/Type/Define", "EWAPART_EXTRACT"},
                       {"Part/System/ID", "12"},
                       {"Part/System/Type/ID", "1"},
                       {"Part/Position/WCS", "1500 -251 2700"},
                       {"Part/qv_set/ls", "45.2"}});
}

TEST(MagiMessages, HoodBodyIsCreatedAndItsModelAttached)
{
    adevicetest::LocalModelFolder models;
    ASSERT_TRUE(models.add(L"hoodbody.qmd", "rec 00 0\ni32 1204 2019080\nwtext 1505 Hood\n"
                                            "rec AP 1\ntext 1501 L\nf32 1304 1200\n"));
    // With message false, a model that can't be read shows no box; the null check below catches it
    // instead.
    CMagiModel model("JIZ-1200", "", "hoodbody", false);
    int32_t hexLength = 0;
    // Taken first for its length, which the binary variable calls below must repeat. The model
    // keeps its hex text, so the sends use the same digits.
    BSTR hex = model.hex_bstr(nullptr, &hexLength);
    ASSERT_NE(hex, nullptr);
    SysFreeString(hex);

    // The extract system wins when it is set (31 over 22); with 0 the supply system is used. CAT=0
    // goes after the caller's parameters, with a separator just when there are any.
    const struct {
        int32_t extract, supply;
        const char* params;
        const char* system;
        const char* sent;
    } cases[] = {
        {0, 22, "", "        <ID>22</ID>\r\n", "CAT=0"},
        {31, 22, "L=1200", "        <ID>31</ID>\r\n", "L=1200;CAT=0"},
    };
    for (const auto& c : cases) {
        cadexptest::CadStandin standin("acad=3\n");
        ASSERT_TRUE(standin.ready());
        CMagiLink link(nullptr);
        ASSERT_TRUE(link.connect());
        const double at[3] = {10, 20, 2100};
        char* handle = magi_create_hood_body(link, "JIZ-1200 <&>", c.extract, c.supply, at, true, &model, c.params);
        ASSERT_NE(handle, nullptr);
        EXPECT_STREQ(handle, "H1");
        gwGfree(handle);
        const auto calls = standin.calls();
        ASSERT_EQ(calls.size(), 6u);
        const std::string xml = cadexptest::loggedArguments(calls[0], "CreatePart");
        // Unlike an air part, the hood body carries no QPDClass or product keys; it is known by
        // its product code, custom type and layer.
        EXPECT_EQ(xml, std::string("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
                                   "  <CreatePart>\r\n"
                                   "    <Part>\r\n"
                                   "      <Type><Define>EWAPART_CUSTOM</Define></Type>\r\n"
                                   "      <Productcode>JIZ-1200 &lt;&amp;&gt;</Productcode>\r\n"
                                   "      <CustomPartType>Hood</CustomPartType>\r\n"
                                   "      <System>\r\n") +
                           c.system +
                           "      </System>\r\n"
                           "      <Position><WCS>10 20 2100</WCS></Position>\r\n"
                           "      <Normal><WCS>0 0 1</WCS></Normal>\r\n"
                           "      <Direction><WCS>-1 0 0</WCS></Direction>\r\n"
                           "      <Geometry>\r\n"
                           "        <Layer><Name>Arvela_Hood</Name></Layer>\r\n"
                           "      </Geometry>\r\n"
                           "    </Part>\r\n"
                           "  </CreatePart>\r\n");
        // The size is the number of hex digits, two for each byte of the model, not the number of
        // bytes.
        EXPECT_EQ(calls[1], "CreateBinVar\t1|" + std::to_string(hexLength));
        // The first bar is at index 11, so the search from 12 finds the one after the length.
        // Cutting there keeps the long hex data out of the comparison.
        EXPECT_EQ(calls[2].substr(0, calls[2].find('|', 12)), "SetBinVar\t1|" + std::to_string(hexLength));
        EXPECT_EQ(calls[3], "SetValue\tH1|/Part/Geometry/Source[0]/Pyrrin/binvar|1");
        EXPECT_EQ(calls[4], std::string("SetValue\tH1|/Part/Geometry/Source[0]/Pyrrin/Params|") + c.sent);
        // The variable is released last, after the part's geometry has been pointed at it.
        EXPECT_EQ(calls[5], "ReleaseBinVar\t1");
        // The host check expects system 22, which is true of the first case but not of the second,
        // where 31 is sent.
        if (c.extract == 0)
            cadexptest::leaveForHostCheck("hood_body", xml,
                              {{"Part/Type/Define", "EWAPART_CUSTOM"},
                               {"Part/Productcode", "JIZ-1200 <&>"},
                               {"Part/System/ID", "22"},
                               {"Part/Geometry/Layer/Name", "Arvela_Hood"}});
    }
}

TEST(MagiMessages, APartMagicadRefusesShowsTheMessage)
{
    cadexptest::CadStandin standin("acad=3\ncreatepart=0\nlasterror=Bad part\n");
    ASSERT_TRUE(standin.ready());
    tavtest::TempDir dir;
    cadexp_module_set_folder(cadexptest::narrow(dir.path()).c_str());
    tavtest::ModalUiHarness harness({IDOK, IDOK});
    CMagiLink link(nullptr);
    ASSERT_TRUE(link.connect());
    CMagiModel model;
    const double at[3] = {0, 0, 0};
    EXPECT_EQ(magi_create_air_part(link, kProduct, {false, 3, {0, 0, 0}, false, 20}), nullptr);
    EXPECT_EQ(magi_create_hood_body(link, "JIZ-1", 0, 0, at, false, &model, ""), nullptr);
    ASSERT_EQ(harness.seen().size(), 2u);
    EXPECT_NE(cadexptest::seenText(harness).find("Adding product failed"), std::string::npos);
    // No model is attached to a part that was not made.
    const auto calls = standin.calls();
    // One CreatePart for each part and nothing more; binary variable calls would have raised the
    // count.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(cadexptest::loggedArguments(calls[1], "CreatePart").substr(0, 5), "<?xml");
    // "Bad part" is 8 characters, 16 bytes. After two refusals the file still holds it once, so
    // the second answer replaced the first.
    EXPECT_EQ(tavtest::readFileBytes(dir.path() + L"\\FROM_MAGICAD.TXT"), std::string("B\0a\0d\0 \0p\0a\0r\0t\0", 16));
}

} // namespace
