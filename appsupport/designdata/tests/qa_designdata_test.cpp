// Tests of the design-data conversion: the key vocabulary, the edge cases of
// whole blocks, the round trip of random blocks against the reader's
// derivations, a golden text, the mended faults and damaged texts.
#include "designdata/qa_ddkeys.h"
#include "designdata/qa_designdata.h"

#include "guarded_buffer.h"
#include "qa_designdata_blocks.h"
#include "tav_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using qa_designdata_test::Device;
using qa_designdata_test::expectedAfterReading;
using qa_designdata_test::fullBlock;
using qa_designdata_test::randomBlock;
using qa_designdata_test::zeroBlock;

// Packed fields are compared through copies: a reference to one may be
// misaligned.
template <typename T>
T copied(T value)
{
    // Taking the argument by value reads the packed field once into an aligned parameter. The test
    // macros then bind their references to the returned copy instead of to the field itself.
    return value;
}

constexpr int kRowText = 2000; // a quotation row's design data
// Must stay larger than the longest text the tests expect to fit. A full beam block already
// exceeds kRowText.
constexpr int kLarge = 20000;

// Keys come back in text order with repeats kept, so back() is the key written last. An item
// without '=' counts as a key as a whole, because find() then gives npos and substr() takes
// everything. An empty text gives no keys.
std::vector<std::string> keysOf(const std::string& text)
{
    std::vector<std::string> keys;
    std::stringstream items(text);
    std::string item;
    while (std::getline(items, item, '|'))
        keys.push_back(item.substr(0, item.find('=')));
    return keys;
}

// Whole keys are compared, so looking for IR1 is not satisfied by IR19, as a plain substring
// search would be.
bool hasKey(const std::string& text, const std::string& key)
{
    for (const std::string& k : keysOf(text))
        if (k == key)
            return true;
    return false;
}

// The buffer is filled with 'x' and holds no terminator beforehand, so the returned string is
// right only if the writer terminates its text itself, on failure as well. The size counts the
// terminator and must be at least 1.
std::string writeBlock(const ombr_methoddatatype& block, int* result = nullptr, int size = kLarge)
{
    std::vector<char> text(static_cast<size_t>(size), 'x');
    const int written = qa_varbuf_write_designdata(&block, text.data(), size);
    if (result)
        *result = written;
    return text.data();
}

// No length is checked here: the code and its terminator must fit the field.
void setCode(char* field, const char* code)
{
    std::strcpy(field, code);
}

// The names of the design records whose bytes differ.
std::string differingRecords(const ombr_methoddatatype& a, const ombr_methoddatatype& b)
{
    // An empty result means the two blocks are identical byte for byte; otherwise the names tell
    // where a round trip went wrong. Because bytes are compared rather than values, leftovers
    // behind a text's terminator count as a difference too.
    std::string names;
    const auto check = [&names](const char* name, const void* x, const void* y, size_t size) {
        if (std::memcmp(x, y, size) != 0)
            names += std::string(name) + " ";
    };
    check("room", &a.room, &b.room, sizeof a.room);
    check("casedata", &a.casedata, &b.casedata, sizeof a.casedata);
    check("operatingpoint", &a.operatingpoint, &b.operatingpoint, sizeof a.operatingpoint);
    check("layout", &a.layout, &b.layout, sizeof a.layout);
    check("mixing", &a.mixing, &b.mixing, sizeof a.mixing);
    check("displacement", &a.displacement, &b.displacement, sizeof a.displacement);
    check("air", &a.air, &b.air, sizeof a.air);
    check("person", &a.person, &b.person, sizeof a.person);
    check("silencer", &a.silencer, &b.silencer, sizeof a.silencer);
    check("userlimits", &a.userlimits, &b.userlimits, sizeof a.userlimits);
    check("panelrows", &a.panelrows, &b.panelrows, sizeof a.panelrows);
    check("beamrows", &a.beamrows, &b.beamrows, sizeof a.beamrows);
    if (a.heatingcase != b.heatingcase || a.nmodulerows != b.nmodulerows)
        names += "head ";
    // Catches what has no check of its own above, such as the codes and the drawing record. It
    // therefore joins the list whenever one of the other names does.
    check("whole block", &a, &b, sizeof a);
    return names;
}

// A block of the product with the given text read into it.
std::unique_ptr<ombr_methoddatatype> readBlock(const std::string& text, int* result = nullptr)
{
    // Starting from zeros means that anything else found in the block afterwards came from the
    // reader, apart from the product code set here.
    std::unique_ptr<ombr_methoddatatype> block = zeroBlock();
    setCode(block->productcode, "TCB-P 1200");
    const int read = qa_varbuf_read_designdata(block.get(), text.c_str());
    if (result)
        *result = read;
    return block;
}

// --- The key vocabulary ---

TEST(QaDesignDataKeysTest, FixedKeysAreThreeCharactersAndDistinct)
{
    // insert() reports false in its second member when the key is already in the set, which is how
    // a repeated key is found and named.
    std::set<std::string> keys;
    for (const char* key : qa_ddkey_fixed) {
        EXPECT_EQ(std::strlen(key), 3u) << key;
        EXPECT_TRUE(keys.insert(key).second) << "twice: " << key;
    }
    EXPECT_EQ(keys.size(), static_cast<size_t>(QA_DDKEY_FIXED));
}

TEST(QaDesignDataKeysTest, NoIndexedKeyEqualsAFixedKeyOrAnotherFormsKey)
{
    // Each form is expanded over the indices 0 to count - 1, and the resulting keys are checked
    // against the fixed keys and against those of the forms before it. A clash would let one
    // record's item be read as another's.
    std::set<std::string> fixed(std::begin(qa_ddkey_fixed), std::end(qa_ddkey_fixed));
    std::set<std::string> prefixes;
    std::set<std::string> indexed;
    for (const qa_ddkey_form& form : qa_ddkey_forms) {
        EXPECT_EQ(std::strlen(form.prefix), 2u) << form.prefix;
        EXPECT_TRUE(prefixes.insert(form.prefix).second) << "twice: " << form.prefix;
        for (int i = 0; i < form.count; ++i) {
            char key[QA_DDKEY_SIZE];
            qa_ddkey_indexed(key, form.prefix, i);
            EXPECT_EQ(fixed.count(key), 0u) << key;
            EXPECT_TRUE(indexed.insert(key).second) << "two forms give " << key;
        }
    }
    // The extra drawing parameters and the accessories cannot meet any of them.
    for (const std::string& key : indexed)
        EXPECT_NE(key[0], '_');
    EXPECT_EQ(fixed.count(qa_ddkey::ACCESSORY), 0u);
}

// --- Whole blocks: the edge cases ---

TEST(QaDesignDataTest, ZeroedBlockWritesLayoutAndPersonOfTheEmptyProduct)
{
    const std::unique_ptr<ombr_methoddatatype> block = zeroBlock();
    // Starts at a value the writer is not expected to return, so the 0 checked below must really
    // have come from the call.
    int result = 1;
    // Single items are written even when they are zero, while lists with nothing in them, such as
    // the row positions, leave no item at all.
    EXPECT_EQ(writeBlock(*block, &result), "IMP=0|IIH=0.00|INR=0|INC=0|ILN=0|IVP=0|IVL=0|INT=0|HIU=0|HPO=0");
    EXPECT_EQ(result, 0);
}

TEST(QaDesignDataTest, LayoutOfAnotherProductGivesOnlyAirRoomAndSilencer)
{
    // The layout code decides whether the product's own records are written. With a foreign code
    // the beam row is left out as well, although its codes still match the product.
    std::unique_ptr<ombr_methoddatatype> block = fullBlock(Device::beam);
    setCode(block->layout.code, "OTHER");
    int result = 1;
    const std::string text = writeBlock(*block, &result);
    EXPECT_EQ(result, 0);
    ASSERT_FALSE(text.empty());
    // The first letter tells the record: O and E are air data, R the room, S the silencer. A
    // layout key such as IMP or a beam key such as BQ1 would fail here.
    for (const std::string& key : keysOf(text))
        EXPECT_NE(std::string("ORES").find(key[0]), std::string::npos) << key;
    EXPECT_TRUE(hasKey(text, "OQV") && hasKey(text, "RRT") && hasKey(text, "SID")) << text;
    EXPECT_FALSE(hasKey(text, "IMP") || hasKey(text, "HIU") || hasKey(text, "BQ1")) << text;

    // Without room and air data nothing is written at all.
    block->room.status = 0;
    std::memset(&block->air, 0, sizeof block->air);
    std::memset(&block->silencer, 0, sizeof block->silencer);
    EXPECT_EQ(writeBlock(*block, &result), "");
    // -1 says there was nothing to write, as opposed to -2 for a text that does not fit.
    EXPECT_EQ(result, -1);
}

TEST(QaDesignDataTest, NoDeviceRecordOfTheProductGivesAnEmptyText)
{
    // Here the layout does belong to the product but no device row does. The writer then gives up
    // the whole text, including the room and air data it would have written for a foreign layout.
    std::unique_ptr<ombr_methoddatatype> block = fullBlock(Device::beam);
    setCode(block->beamrows[0].coolcode, "OTHER");
    setCode(block->beamrows[0].heatcode, "OTHER");
    int result = 0;
    EXPECT_EQ(writeBlock(*block, &result), "");
    EXPECT_EQ(result, -1);
}

TEST(QaDesignDataTest, TextWithoutRoomTypeReadsAsNoDesignData)
{
    const std::unique_ptr<ombr_methoddatatype> full = fullBlock(Device::beam);
    std::string text = writeBlock(*full);
    // The search includes the separator so that only a key can match, not part of a value.
    const size_t rrt = text.find("|RRT=");
    ASSERT_NE(rrt, std::string::npos);
    // Removes the item together with its leading separator. Were it the last one, find() would
    // give npos and the oversized count would simply be cut at the end of the text.
    text.erase(rrt, text.find('|', rrt + 1) - rrt);

    std::unique_ptr<ombr_methoddatatype> block = zeroBlock();
    setCode(block->productcode, "TCB-P 1200");
    // Old values are planted in three records to show which of them the reader clears: the room
    // and the beam rows must go back to zero, the case data must survive.
    block->casedata.sin = 77;
    block->room.status = 1;
    block->beamrows[2].bq1 = 5;
    EXPECT_EQ(qa_varbuf_read_designdata(block.get(), text.c_str()), 0);
    // The result is 0 and yet the air data and silencer have been read, so a caller cannot take 0
    // to mean that the block is unchanged.
    EXPECT_EQ(copied(block->air.oqvflag), 1);
    EXPECT_FLOAT_EQ(block->air.oqv, full->air.oqv);
    EXPECT_EQ(std::memcmp(&block->silencer, &full->silencer, sizeof block->silencer), 0);
    const std::unique_ptr<ombr_methoddatatype> cleared = zeroBlock();
    EXPECT_EQ(std::memcmp(&block->room, &cleared->room, sizeof block->room), 0);
    EXPECT_EQ(std::memcmp(&block->layout, &cleared->layout, sizeof block->layout), 0);
    EXPECT_EQ(std::memcmp(&block->beamrows, &cleared->beamrows, sizeof block->beamrows), 0);
    EXPECT_EQ(std::memcmp(&block->person, &cleared->person, sizeof block->person), 0);
    EXPECT_EQ(std::memcmp(&block->userlimits, &cleared->userlimits, sizeof block->userlimits), 0);
    EXPECT_EQ(copied(block->casedata.sin), 77);
}

TEST(QaDesignDataTest, RoomValuesAndModes)
{
    struct Case {
        float rds;
        bool writesRds;
        const char* cut; // key taken out of the text before reading
        int16_t rcs;     // read back
    };
    // 0.04 counts as no RDS and is not written, while -0.06 is written, so size decides and not
    // sign. The missing RCS is then filled in from whether RDS was found.
    const Case cases[] = {
        {0.04f, false, nullptr, 7}, // RCS as the text says
        {0.04f, false, "RCS", 0},   // RCS absent, no RDS: 0
        {-0.06f, true, "RCS", 2},   // RCS absent, RDS given: 2
        {12.5f, true, nullptr, 7},
    };
    for (const Case& c : cases) {
        dsg_roomdatatype room{};
        room.rcs = 7;
        room.rds = c.rds;
        // Has to start as an empty string, since the record writers append to the text already in
        // the buffer.
        char text[600] = "";
        ASSERT_EQ(qa_varbuf_write_room(&room, text, sizeof text), 0);
        std::string s = text;
        EXPECT_EQ(hasKey(s, "RDS"), c.writesRds) << s;
        // RRT ends the room's items, so any other key cut out below has a separator behind it.
        EXPECT_EQ(keysOf(s).back(), "RRT");
        if (c.cut) {
            const size_t at = s.find(std::string("|") + c.cut + "=");
            s.erase(at, s.find('|', at + 1) - at);
        }
        dsg_roomdatatype back{};
        EXPECT_EQ(qa_varbuf_read_room(&back, s.c_str()), 1);
        EXPECT_EQ(copied(back.rcs), c.rcs) << s;
    }
}

TEST(QaDesignDataTest, NoAbsorptionClassGivesClassTwoWhateverTheCoefficients)
{
    dsg_roomdatatype room{};
    // Without RAC the reader sets class 2 and takes that class's coefficients: band 0 becomes 0.25
    // although the text says 0.90.
    EXPECT_EQ(qa_varbuf_read_room(&room, "RLE=5.00|RA0=0.90|RA1=0.90|RA7=0.90|RRT=1"), 1);
    EXPECT_EQ(copied(room.rac), 2);
    const float classTwo[DSG_BANDS] = {0.25f, 0.23f, 0.17f, 0.20f, 0.24f, 0.29f, 0.34f, 0.34f};
    float ra[DSG_BANDS];
    // The array is copied out because its elements lie in a packed record and may be misaligned.
    std::memcpy(ra, room.ra, sizeof ra);
    for (int band = 0; band < DSG_BANDS; ++band)
        EXPECT_FLOAT_EQ(ra[band], classTwo[band]) << band;

    // With RAC given, the coefficients come from the text. The room still holds the class 2 values
    // of the first read, so the 0.0 expected in band 1 shows that an absent coefficient is reset,
    // not left at 0.23.
    EXPECT_EQ(qa_varbuf_read_room(&room, "RAC=5|RA0=0.90|RA7=0.10|RRT=1"), 1);
    std::memcpy(ra, room.ra, sizeof ra);
    EXPECT_EQ(copied(room.rac), 5);
    EXPECT_FLOAT_EQ(ra[0], 0.90f);
    EXPECT_FLOAT_EQ(ra[1], 0.0f);
    EXPECT_FLOAT_EQ(ra[7], 0.10f);
}

TEST(QaDesignDataTest, RowPositionsUpToTheRowCount)
{
    // Positions run from 0 to inr inclusive, one more than there are rows. With inr = 2, entries
    // 0, 1 and 2 are considered; entry 1 is zero and gets no item, and entry 3 is ignored although
    // it is filled.
    dsg_layouttype layout{};
    layout.inr = 2;
    layout.ir[0] = 11;
    layout.ir[1] = 0;
    layout.ir[2] = 33;
    layout.ir[3] = 44; // beyond the rows
    char text[600] = "";
    ASSERT_EQ(qa_varbuf_write_installation(&layout, text, sizeof text), 0);
    const std::string s = text;
    EXPECT_TRUE(hasKey(s, "IR0") && hasKey(s, "IR2")) << s;
    EXPECT_FALSE(hasKey(s, "IR1") || hasKey(s, "IR3")) << s;
}

TEST(QaDesignDataTest, BeamRowWithOnlyCoolingGroupTwo)
{
    // Only cooling group 2 is flagged. Its items are written without the common ones, which is why
    // the BSI text set here must not appear.
    dsg_devicetype row{};
    row.coolflag2 = 3;
    row.bt2 = 16.5f;
    row.bt3 = 18.0f;
    row.bq2 = 0.125f;
    row.bp2 = 4.5f;
    row.bcs = 200;
    std::strcpy(row.bsi, "common");
    char text[2000] = "";
    ASSERT_EQ(qa_varbuf_write_beam(&row, 1, 1, text, sizeof text), 0);
    EXPECT_STREQ(text, "BT2=16.50|BT3=18.00|BQ2=0.125|BP2=4.50|BCS=200");
    dsg_devicetype back{};
    // The pattern makes every byte the reader fails to set show up in the comparison with a
    // cleared row.
    std::memset(&back, 0x55, sizeof back);
    // A text holding only these items is not accepted as a beam row: the reader returns 0 and
    // leaves the whole row zeroed, not partly filled.
    EXPECT_EQ(qa_dd_read_beam(&back, text), 0);
    const dsg_devicetype cleared{};
    EXPECT_EQ(std::memcmp(&back, &cleared, sizeof back), 0);
    // With heating group 1 the common items come along.
    row.heatflag1 = 1;
    // Empties the buffer; otherwise the next call would append to the first text.
    text[0] = 0;
    ASSERT_EQ(qa_varbuf_write_beam(&row, 1, 0, text, sizeof text), 0);
    EXPECT_TRUE(hasKey(text, "BSI") && hasKey(text, "BUB") && !hasKey(text, "BQ5")) << text;
}

// The blow angle of a beam row travels as BBA beside BAP; a row text
// without it (every row written before the key) reads as no stored angle
// and writes back unchanged, byte for byte.
TEST(QaDesignDataTest, BeamRowBlowAngleTravelsBesideTheOpening)
{
    const char* const older = "BSN=0|BSP=0|BLB=0|BLC=0|BLD=0|BIL=50|BIR=50|BPS=0|BAP=5.0|BSW=1|BUB=1|BQ1=30.00|"
                              "BT1=16.00|BP1=120.00|BAS=0|BAT=0|BC1=0";
    dsg_devicetype row{};
    // Filled with a pattern so that the zero flag and angle checked below must have been set by
    // the reader, not left over.
    std::memset(&row, 0x55, sizeof row);
    ASSERT_EQ(qa_dd_read_beam(&row, older), 1);
    EXPECT_EQ(copied(row.bbaflag), 0);
    EXPECT_EQ(copied(row.bba), 0.0f);
    EXPECT_EQ(copied(row.bapflag), 3);
    char text[kRowText] = "";
    ASSERT_EQ(qa_varbuf_write_beam(&row, 1, 1, text, sizeof text), 0);
    EXPECT_STREQ(text, older);

    row.bbaflag = 3;
    row.bba = 22.5f;
    text[0] = 0;
    ASSERT_EQ(qa_varbuf_write_beam(&row, 1, 1, text, sizeof text), 0);
    // Pins the place of the key between BAP and BSW as well as its single decimal.
    EXPECT_NE(std::strstr(text, "|BAP=5.0|BBA=22.5|BSW=1|"), nullptr) << text;
    dsg_devicetype back{};
    ASSERT_EQ(qa_dd_read_beam(&back, text), 1);
    EXPECT_EQ(copied(back.bbaflag), 3);
    EXPECT_EQ(copied(back.bba), 22.5f);
    // The row itself came from a read and had only the angle and its flag changed, so a second
    // read has to reproduce it byte for byte.
    EXPECT_EQ(std::memcmp(&back, &row, sizeof row), 0);
}

TEST(QaDesignDataTest, LimitFlagWordOneIsTheOlderFormOf54)
{
    // Gives a value for every limit tested, including two that must be ignored, so the flag words
    // alone decide what is stored.
    const char text[] =
        "USS=1|UQ1=10.0|UQ2=90.0|UC1=20.0|UC2=80.0|UM1=0.010|UM2=0.300|UT1=14.0|UT2=18.0|UC3=5.0|UV1=40.0";
    dsg_userlimitstype limits{};
    qa_dd_read_userlimits(&limits, text);
    // The reader turns the word 1 into 54, which is 32 + 16 + 4 + 2. Bit 8 is not among them, so
    // UC3 is dropped although the text carries it.
    EXPECT_EQ(copied(limits.uss), 54);
    EXPECT_EQ(copied(limits.usw), 0);
    // The order must match that of the expected values, since the loop compares them by index.
    const float read[] = {limits.uq1, limits.uq2, limits.uc1, limits.uc2,
                          limits.um1, limits.um2, limits.ut1, limits.ut2};
    const float expected[] = {10, 90, 20, 80, 0.01f, 0.3f, 14, 18};
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(read[i], expected[i]) << i;
    // Bits 8 of either word and 32 of the heating word are not in force.
    EXPECT_EQ(copied(limits.uc3), 0.0f);
    EXPECT_EQ(copied(limits.uv1), 0.0f);
}

TEST(QaDesignDataTest, DeviceCountDividesTheAirflow)
{
    struct Case {
        int16_t rows, columns;
        float airflow;
    };
    // Two rows of three columns make six devices, so 120 becomes 20 for each. No rows with four
    // columns counts as a single device and leaves 120.
    for (const Case& c : {Case{0, 4, 120}, Case{2, 3, 20}, Case{1, 1, 120}}) {
        std::unique_ptr<ombr_methoddatatype> block = fullBlock(Device::beam);
        block->layout.inr = c.rows;
        block->layout.inc = c.columns;
        block->beamrows[0].bq1 = 120;
        // With the heating groups and the air flags off, bq1 is what the airflow has to be derived
        // from.
        block->beamrows[0].heatflag1 = block->beamrows[0].heatflag2 = 0;
        block->air.oqvflag = block->air.oqmflag = 0;
        int result = 0;
        const std::unique_ptr<ombr_methoddatatype> back = readBlock(writeBlock(*block), &result);
        EXPECT_EQ(result, 1);
        EXPECT_FLOAT_EQ(back->operatingpoint.airflow, c.airflow) << c.rows << " x " << c.columns;
        EXPECT_EQ(copied(back->operatingpoint.airflowflag), 2);
    }
    dsg_layouttype layout{};
    layout.inr = 0;
    layout.inc = 4;
    // The count never drops to 0 for an empty layout, which matters because the reader divides by
    // it.
    EXPECT_FLOAT_EQ(qa_dd_device_count(&layout), 1);
}

TEST(QaDesignDataTest, HeatingAndCoolingPartsEndOnTheCoolingValues)
{
    std::unique_ptr<ombr_methoddatatype> block = fullBlock(Device::beam);
    dsg_devicetype& row = block->beamrows[0];
    // Cooling and heating get different airflows and positions, so the results show which part the
    // reader applied last.
    row.bq1 = 50;
    row.bq5 = 30;
    row.ba1 = 0.5f;
    row.ba5 = 0.7f;
    row.bcw = 2;
    int result = 0;
    const std::unique_ptr<ombr_methoddatatype> back = readBlock(writeBlock(*block), &result);
    ASSERT_EQ(result, 1);
    // The count is taken from the same layout that was written, so the expected airflow does not
    // depend on the numbers fullBlock chooses.
    const float devices = qa_dd_device_count(&block->layout);
    EXPECT_FLOAT_EQ(back->operatingpoint.airflow, 50 / devices);
    EXPECT_FLOAT_EQ(back->operatingpoint.aqposition, 0.5f);
    EXPECT_EQ(copied(back->heatingcase), 0);

    // The heating part alone: flag 2 from the BCW bit.
    row.coolflag1 = row.coolflag2 = 0;
    const std::unique_ptr<ombr_methoddatatype> heating = readBlock(writeBlock(*block), &result);
    ASSERT_EQ(result, 1);
    // With both cooling flags off, nothing replaces the heating values: the position is now 0.7
    // instead of 0.5, and the heating case comes from bcw = 2.
    EXPECT_FLOAT_EQ(heating->operatingpoint.aqposition, 0.7f);
    EXPECT_EQ(copied(heating->heatingcase), 2);
}

// --- Round trip and golden text ---

TEST(QaDesignDataRoundTripTest, RandomBlocksReadBackAsTheReaderDerivesThem)
{
    // The fixed seed makes the engine give the same numbers on every run, so a failure can be
    // repeated from the index in its message.
    std::mt19937 random(65);
    for (int i = 0; i < 1000; ++i) {
        const std::unique_ptr<ombr_methoddatatype> block = randomBlock(random);
        int result = 1;
        const std::string text = writeBlock(*block, &result);
        ASSERT_EQ(result, 0) << i;
        const std::unique_ptr<ombr_methoddatatype> back = readBlock(text, &result);
        ASSERT_EQ(result, 1) << i << ": " << text;
        // The comparison is with what reading should give, not with the written block, because the
        // reader fills in codes and derived values that do not travel in the text.
        const std::unique_ptr<ombr_methoddatatype> expected = expectedAfterReading(*block);
        ASSERT_EQ(differingRecords(*back, *expected), "") << i << ": " << text;
        // The text read back writes the same text again.
        ASSERT_EQ(writeBlock(*back), text) << i;
    }
}

TEST(QaDesignDataRoundTripTest, FullBlockMatchesItsGoldenText)
{
    const std::unique_ptr<ombr_methoddatatype> block = fullBlock(Device::beam);
    const std::string text = writeBlock(*block);
    const std::wstring path = tavtest::sourcePath(L"appsupport/designdata/tests/data/full_beam_block.txt");
    // Setting this environment variable rewrites the golden file from the current output. The test
    // then reports itself as skipped, so such a run is not mistaken for a passed comparison.
    if (std::getenv("TAV_UPDATE_GOLDEN")) {
        // Binary mode here and in the read below keeps line ends untranslated, so the comparison
        // is of exact bytes.
        FILE* file = _wfopen(path.c_str(), L"wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
        GTEST_SKIP() << "golden text written";
    }
    FILE* file = _wfopen(path.c_str(), L"rb");
    ASSERT_NE(file, nullptr);
    std::string golden(kLarge, 0);
    // fread() returns the number of bytes read, and the string is shortened to that. A file longer
    // than the buffer would be cut but still differ from the text, which is shorter than kLarge.
    golden.resize(std::fread(&golden[0], 1, golden.size(), file));
    std::fclose(file);
    EXPECT_EQ(text, golden);
}

// --- The mends ---

TEST(QaDesignDataMendTest, ATextThatDoesNotFitGivesMinusTwoAndNothing)
{
    const std::unique_ptr<ombr_methoddatatype> block = fullBlock(Device::beam);
    const std::string whole = writeBlock(*block);
    // Guards the test itself: if the full block ever fitted a quotation row, the -2 expected next
    // would have no cause.
    ASSERT_GT(whole.size(), static_cast<size_t>(kRowText));
    int result = 0;
    EXPECT_EQ(writeBlock(*block, &result, kRowText), "");
    EXPECT_EQ(result, -2);
    // Exactly large enough is enough.
    EXPECT_EQ(writeBlock(*block, &result, static_cast<int>(whole.size()) + 1), whole);
    EXPECT_EQ(result, 0);
    // One byte less leaves no room for the terminator, so the text counts as not fitting although
    // all its characters would.
    EXPECT_EQ(writeBlock(*block, &result, static_cast<int>(whole.size())), "");
    EXPECT_EQ(result, -2);
}

TEST(QaDesignDataMendTest, SingleRecordWritersLeaveAFullTextAsItWas)
{
    const std::unique_ptr<ombr_methoddatatype> block = fullBlock(Device::beam);
    // The text in the buffer becomes 4 + 560 = 564 characters. With its terminator it takes 565 of
    // the 600 bytes, leaving 35 for whatever a writer wants to append.
    const std::string start(560, 'a');
    std::string before = "XYZ=" + start;
    std::vector<char> text(600, 0);
    std::memcpy(text.data(), before.c_str(), before.size() + 1);
    EXPECT_EQ(qa_varbuf_write_room(&block->room, text.data(), 600), -2);
    EXPECT_EQ(std::string(text.data()), before);
    EXPECT_EQ(qa_varbuf_write_beam(&block->beamrows[0], 1, 1, text.data(), 600), -2);
    EXPECT_EQ(qa_varbuf_write_installation(&block->layout, text.data(), 600), -2);
    qa_varbuf_write_drawingdata(&block->drawing, text.data(), 600);
    // PDR alone would need only 7 characters and fit in the 35 left, but the 50 characters of PMO
    // do not. The unchanged text shows that the record is added whole or not at all.
    qa_drawingdata drawing{};
    std::strcpy(drawing.pdr, "JM");
    std::strcpy(drawing.pmo, "a modification too long for the rest of the buffer");
    qa_varbuf_write_drawingdata(&drawing, text.data(), 600);
    EXPECT_EQ(std::string(text.data()), before);
}

TEST(QaDesignDataMendTest, CountsFromTextsAreClampedToTheLists)
{
    // The row count is above its limit, the column count negative, and the three list counts add
    // up to 72 for a list of 50. The loop supplies ten entries too many as well.
    std::string text = "IMP=1|IIH=1.00|INR=25|INC=-3|ILN=0|IVP=0|IVL=0|INT=60|INV=5|INW=7";
    for (int i = 0; i < 60; ++i)
        text += "|IT" + std::to_string(i) + "=" + std::to_string(i + 1);
    text += "|IR19=5|IR20=6";
    // The buffer is exactly as large as the record, so a write past the end of its lists is caught
    // at once.
    tavapi_test::GuardedBuffer memory(sizeof(dsg_layouttype));
    dsg_layouttype* layout = reinterpret_cast<dsg_layouttype*>(memory.data());
    ASSERT_EQ(qa_varbuf_read_installation(layout, text.c_str()), 1);
    // 19 is the highest row count because positions 0 to 19 fill the list of 20.
    EXPECT_EQ(copied(layout->inr), 19);
    EXPECT_EQ(copied(layout->inc), 0);
    // The three counts share one list and are limited in turn: 60 supply entries are cut to 50,
    // which leaves nothing for the 5 and 7 that follow.
    EXPECT_EQ(copied(layout->nsupply), 50);
    EXPECT_EQ(copied(layout->nexhaust), 0);
    EXPECT_EQ(copied(layout->nplain), 0);
    EXPECT_EQ(copied(layout->it[49]), 50);
    EXPECT_EQ(copied(layout->ir[19]), 5);
    char back[kLarge] = "";
    EXPECT_EQ(qa_varbuf_write_installation(layout, back, sizeof back), 0);
    EXPECT_TRUE(hasKey(back, "IT49") && !hasKey(back, "IT50")) << back;

    // A block holding counts beyond its lists writes only what the lists hold.
    layout->inr = 30000;
    // Set directly in the record, past the reader's limits, so the writer has to apply the limits
    // on its own.
    layout->nsupply = 200;
    layout->nexhaust = 300;
    back[0] = 0;
    EXPECT_EQ(qa_varbuf_write_installation(layout, back, sizeof back), 0);
    EXPECT_TRUE(hasKey(back, "IR19") && !hasKey(back, "IR20") && !hasKey(back, "IT50")) << back;
}

TEST(QaDesignDataMendTest, SecondSurfaceLengthTravelsUnderItsOwnKey)
{
    dsg_casedatatype casedata{};
    casedata.sin = 1;
    // The two lengths differ so that a mix-up of their keys cannot go unnoticed.
    casedata.surfaces[1].cl = 4.5f;
    casedata.surfaces[1].cl2 = 7.5f;
    char text[kLarge] = "";
    ASSERT_EQ(qa_dd_write_casedata(&casedata, text, sizeof text), 0);
    EXPECT_NE(std::strstr(text, "|CL1=4.5|"), nullptr) << text;
    EXPECT_NE(std::strstr(text, "|CM1=7.5|"), nullptr) << text;
    dsg_casedatatype back{};
    EXPECT_EQ(qa_dd_read_casedata(&back, text), 1);
    EXPECT_FLOAT_EQ(back.surfaces[1].cl2, 7.5f);
    EXPECT_FLOAT_EQ(back.surfaces[1].cl, 4.5f);
    // An older text repeats CL; the second length reads from the first.
    EXPECT_EQ(qa_dd_read_casedata(&back, "SIN=1|CL1=4.5|CW1=2.0|CL1=4.5|CI1=1.0"), 1);
    // The record still held 7.5 from the read before, so 4.5 shows that the missing CM1 was really
    // replaced by CL1.
    EXPECT_FLOAT_EQ(back.surfaces[1].cl2, 4.5f);
}

TEST(QaDesignDataMendTest, AbsentAirItemsHaveFlagZero)
{
    // Old values stand in items that the text lacks; the reader must clear them but leave the
    // code, which does not come from the text.
    dsg_airdatatype air{};
    std::strcpy(air.code, "KEEP");
    air.odpflag = 1;
    air.odp = 55;
    air.eqvflag = 3;
    EXPECT_EQ(qa_dd_read_air(&air, "OQV=12.50|OAD=3.00"), 1);
    EXPECT_EQ(copied(air.oqvflag), 1);
    EXPECT_FLOAT_EQ(air.oqv, 12.5f);
    EXPECT_EQ(copied(air.odpflag), 0);
    EXPECT_EQ(copied(air.odp), 0.0f);
    EXPECT_EQ(copied(air.eqvflag), 0);
    EXPECT_STREQ(air.code, "KEEP");
    // EAD by itself does not make a text count as air data.
    EXPECT_EQ(qa_dd_read_air(&air, "EAD=1.00"), 0);
}

TEST(QaDesignDataMendTest, ModulesFillSevenBeamRowsAndTwoPanelRows)
{
    const std::unique_ptr<ombr_methoddatatype> beams = fullBlock(Device::beam);
    const std::string beamText = writeBlock(*beams);
    const std::unique_ptr<ombr_methoddatatype> panels = fullBlock(Device::panel);
    const std::string panelText = writeBlock(*panels);

    std::unique_ptr<ombr_methoddatatype> block = zeroBlock();
    setCode(block->productcode, "TCB-P 1200");
    // The first call starts the module rows afresh and takes the room along; the later calls
    // append one row each.
    for (int row = 0; row < OMBR_BEAM_ROWS; ++row)
        EXPECT_EQ(qa_varbuf_beam_module_to_designdata(block.get(), row == 0, row == 0, "", "ROW", beamText.c_str()), 1)
            << row;
    EXPECT_EQ(copied(block->nmodulerows), 7);
    EXPECT_STREQ(block->beamrows[6].coolcode, "ROW");
    EXPECT_EQ(copied(block->room.status), 3);
    // With seven rows filled, a further one is refused whether it comes as a text or as a code,
    // and the count stays as it was.
    EXPECT_EQ(qa_varbuf_beam_module_to_designdata(block.get(), 0, 0, "", "ROW", beamText.c_str()), 0);
    EXPECT_EQ(qa_varbuf_beam_module_to_designdata(block.get(), 0, 0, "CODE", "", nullptr), 0);
    EXPECT_EQ(copied(block->nmodulerows), 7);

    // A given code fills both codes without reading.
    EXPECT_EQ(qa_varbuf_beam_module_to_designdata(block.get(), 1, 0, "CODE", "", nullptr), 1);
    // The call asked for a first row, so filling starts again at row 0 even though the block was
    // full. The null text does no harm because the given code makes reading unnecessary.
    EXPECT_STREQ(block->beamrows[0].heatcode, "CODE");
    EXPECT_STREQ(block->beamrows[0].coolcode, "CODE");

    // Two panel rows, although the block has room for three.
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(qa_varbuf_panel_module_to_designdata(block.get(), row == 0, row == 0, "P", panelText.c_str()), 1)
            << row;
    EXPECT_EQ(copied(block->nmodulerows), 2);
    EXPECT_STREQ(block->panelrows[1].heatcode, "P");
    // The third call returns 0 and must not touch the spare row, which is checked by its code
    // still being empty.
    EXPECT_EQ(qa_varbuf_panel_module_to_designdata(block.get(), 0, 0, "P", panelText.c_str()), 0);
    EXPECT_EQ(copied(block->nmodulerows), 2);
    EXPECT_STREQ(block->panelrows[2].heatcode, "");
    // A text without a room is no first row with its room.
    EXPECT_EQ(qa_varbuf_panel_module_to_designdata(block.get(), 1, 1, "P", "PQ1=1.00"), 0);
}

TEST(QaDesignDataMendTest, ModuleAirflowComesFromTheFirstRowAndTheDeviceCount)
{
    std::unique_ptr<ombr_methoddatatype> source = fullBlock(Device::beam);
    source->layout.inr = 2;
    source->layout.inc = 2;
    source->beamrows[0].bq1 = 80;
    const std::string text = writeBlock(*source);
    std::unique_ptr<ombr_methoddatatype> block = zeroBlock();
    ASSERT_EQ(qa_varbuf_beam_module_to_designdata(block.get(), 1, 1, "", "R", text.c_str()), 1);
    // The 80 of the first row is shared by 2 x 2 devices, giving 20. The target block has no
    // product code set, and the row is accepted all the same.
    EXPECT_FLOAT_EQ(block->operatingpoint.airflow, 20);
    EXPECT_EQ(copied(block->userlimits.uss), copied(source->userlimits.uss));
}

// --- Drawing data ---

TEST(QaDesignDataDrawingTest, DrawingDataRoundTripWithExtraParameters)
{
    qa_drawingdata drawing{};
    std::strcpy(drawing.pdr, "JM");
    drawing.pda = gwdate{3, 4, 2026};
    std::strcpy(drawing.pmo, "Moved = beam | 2");
    std::strcpy(drawing.params[0].key, "L");
    std::strcpy(drawing.params[0].value, "1200");
    std::strcpy(drawing.params[1].key, "WXYZ");
    std::strcpy(drawing.params[1].value, "0123456789");
    drawing.nparams = 2;
    char text[kLarge] = "";
    qa_varbuf_write_drawingdata(&drawing, text, sizeof text);
    // The '=' and '|' inside the PMO value become spaces, since they would otherwise split the
    // item on reading; the round trip therefore does not restore them. The unset PDM date is left
    // out, and the extra parameters are marked by a leading underscore.
    EXPECT_STREQ(text, "PDR=JM|PDA=03.04.2026|PMO=Moved   beam   2|_L=1200|_WXYZ=0123456789");
    qa_drawingdata back;
    std::memset(&back, 0x55, sizeof back);
    // The name comes from the argument; it is not part of the text.
    qa_varbuf_read_drawingdata(&back, "Sheet 1", text);
    EXPECT_STREQ(back.name, "Sheet 1");
    EXPECT_STREQ(back.pdr, "JM");
    EXPECT_EQ(copied(back.pda.day), 3);
    EXPECT_EQ(copied(back.pda.year), 2026);
    EXPECT_EQ(copied(back.pdm.year), 0);
    EXPECT_STREQ(back.pmo, "Moved   beam   2");
    ASSERT_EQ(copied(back.nparams), 2);
    EXPECT_STREQ(back.params[1].key, "WXYZ");
    EXPECT_STREQ(back.params[1].value, "0123456789");
}

TEST(QaDesignDataDrawingTest, ExtraParametersStopAtFortySlotsAndSkipWhatDoesNotFit)
{
    // Of these items only "_ =x" is kept, its key being a single space. The others fail by an
    // empty key, a key too long, a value of 11 characters where 10 fit, a missing leading
    // underscore, or a missing '='.
    std::string text = "_=1|_TOOLONG=1|_V=12345678901|_ =x|x_A=1|_B";
    for (int i = 0; i < 45; ++i)
        text += "|_K" + std::to_string(i) + "=" + std::to_string(i);
    tavapi_test::GuardedBuffer memory(sizeof(qa_drawingdata));
    qa_drawingdata* drawing = reinterpret_cast<qa_drawingdata*>(memory.data());
    qa_varbuf_read_drawingdata(drawing, "a name much longer than the thirty characters of the field", text.c_str());
    EXPECT_EQ(std::strlen(drawing->name), 30u);
    ASSERT_EQ(copied(drawing->nparams), 40);
    EXPECT_STREQ(drawing->params[0].key, " ");
    EXPECT_STREQ(drawing->params[1].key, "K0");
    // The space key takes slot 0, so K0 to K38 fill the other 39 slots and K39 to K44 are dropped.
    EXPECT_STREQ(drawing->params[39].key, "K38");
}

// --- Bad input ---

TEST(QaDesignDataBadInputTest, NullArgumentsGiveTheFailureResult)
{
    std::unique_ptr<ombr_methoddatatype> block = zeroBlock();
    // The text serves as a marker: a failing call must leave the caller's buffer alone.
    char text[100] = "untouched";
    EXPECT_EQ(qa_varbuf_write_designdata(nullptr, text, sizeof text), -1);
    EXPECT_STREQ(text, "untouched");
    EXPECT_EQ(qa_varbuf_write_designdata(block.get(), nullptr, 100), -1);
    EXPECT_EQ(qa_varbuf_read_designdata(block.get(), nullptr), 0);
    EXPECT_EQ(qa_varbuf_read_designdata(nullptr, "RRT=1"), 0);
    EXPECT_EQ(qa_varbuf_write_room(nullptr, text, sizeof text), -1);
    EXPECT_EQ(qa_varbuf_read_room(nullptr, "RRT=1"), -1);
    dsg_roomdatatype room{};
    // A null text must not clear the record either, so this value has to survive the call.
    room.rle = 3;
    EXPECT_EQ(qa_varbuf_read_room(&room, nullptr), -1);
    EXPECT_EQ(copied(room.rle), 3.0f);
    EXPECT_EQ(qa_varbuf_read_installation(nullptr, "IMP=1"), 0);
    EXPECT_EQ(qa_varbuf_write_beam(nullptr, 1, 1, text, sizeof text), -1);
    EXPECT_EQ(qa_varbuf_write_panel(nullptr, 1, 1, text, sizeof text), -1);
    // The drawing calls are checked only for returning normally and leaving the buffer as it was.
    qa_varbuf_write_drawingdata(nullptr, text, sizeof text);
    qa_varbuf_read_drawingdata(nullptr, "n", "PDR=x");
    EXPECT_STREQ(text, "untouched");
    EXPECT_EQ(qa_varbuf_beam_module_to_designdata(nullptr, 1, 1, "", "", "RRT=1"), 0);
    EXPECT_EQ(qa_varbuf_panel_module_to_designdata(block.get(), 1, 1, "", nullptr), 0);
}

TEST(QaDesignDataBadInputTest, LongTextsAreCutToTheirFields)
{
    const std::string longValue(298, 'v');
    // Each long item has 4 + 295 = 299 characters. The 39-character key matches nothing and must
    // be passed over without losing the RRT behind it.
    const std::string text = "RCD=" + longValue.substr(0, 295) + "|RNM=" + longValue.substr(0, 295) +
                             "|RNT=" + longValue.substr(0, 295) + "|" + std::string(39, 'K') + "=1|RRT=4";
    tavapi_test::GuardedBuffer memory(sizeof(dsg_roomdatatype));
    dsg_roomdatatype* room = reinterpret_cast<dsg_roomdatatype*>(memory.data());
    EXPECT_EQ(qa_varbuf_read_room(room, text.c_str()), 1);
    // The three texts fill their fields to 10, 30 and 200 characters, which also shows that each
    // one is terminated within the record.
    EXPECT_EQ(std::strlen(room->rcd), 10u);
    EXPECT_EQ(std::strlen(room->rnm), 30u);
    EXPECT_EQ(std::strlen(room->rnt), 200u);
    EXPECT_EQ(copied(room->rrt), 4);
}

TEST(QaDesignDataBadInputTest, SilencerNamesAreCutAtACharacterBoundary)
{
    struct Case {
        std::string utf8;
        std::wstring wide;
    };
    const std::string euro = "\xe2\x82\xac";      // three bytes, one character
    const std::string smile = "\xf0\x9f\x98\x80"; // a surrogate pair
    std::string euros;
    for (int i = 0; i < 25; ++i)
        euros += euro;
    // The limit is 20 UTF-16 units, not bytes: 25 euro signs are cut to 20. The smile needs two
    // units, so after 19 letters it is dropped whole instead of leaving half a pair. Invalid or
    // incomplete bytes become U+FFFD. "A\xff" and "B" are separate literals because B would
    // otherwise be taken as another hex digit.
    const Case cases[] = {
        {std::string(25, 'A'), std::wstring(20, L'A')},
        {euros, std::wstring(20, L'\u20ac')},
        {std::string(19, 'A') + smile, std::wstring(19, L'A')},
        {"A\xff" "B", L"A\ufffdB"},
        {"AB\xe2\x82", L"AB\ufffd"},
    };
    for (const Case& c : cases) {
        const std::string text = "SID=" + c.utf8 + "|SDW=100|SDH=200|SDL=300|SL0=1.50";
        tavapi_test::GuardedBuffer memory(sizeof(dsg_silencerdatatype));
        dsg_silencerdatatype* silencer = reinterpret_cast<dsg_silencerdatatype*>(memory.data());
        EXPECT_EQ(qa_dd_read_silencer(silencer, text.c_str()), 1);
        wchar_t name[21];
        std::memcpy(name, silencer->sid, sizeof name);
        EXPECT_EQ(std::wstring(name), c.wide);
        // The size behind the name shows that cutting the name did not disturb the other fields.
        EXPECT_EQ(copied(silencer->sdl), 300);
    }
    dsg_silencerdatatype silencer{};
    EXPECT_EQ(qa_dd_read_silencer(&silencer, "SID=A|SDW=1|SDH=2"), 0);
    // Without SDL and SL0 the text is no silencer, and the width it does give is not stored.
    EXPECT_EQ(copied(silencer.sdw), 0);
}

// Mutations of round-trip texts: cut, bytes changed, separators and
// equals signs added or dropped, items repeated. Read into blocks whose
// last bytes lie against an inaccessible page, then written back.
TEST(QaDesignDataBadInputTest, MutatedTextsNeitherOverrunNorTrap)
{
    std::mt19937 random(6565);
    std::vector<std::string> texts;
    for (int i = 0; i < 50; ++i)
        texts.push_back(writeBlock(*randomBlock(random)));
    tavapi_test::GuardedBuffer memory(sizeof(ombr_methoddatatype));
    ombr_methoddatatype* block = reinterpret_cast<ombr_methoddatatype*>(memory.data());
    for (int i = 0; i < 10000; ++i) {
        std::string text = texts[random() % texts.size()];
        const int mutations = 1 + static_cast<int>(random() % 8);
        // A cut at position 0 empties the text, and the modulo below would then divide by zero, so
        // the loop stops there.
        for (int m = 0; m < mutations && !text.empty(); ++m) {
            const size_t at = random() % text.size();
            switch (random() % 6) {
            case 0: text.resize(at); break;
            // The new byte lies between 1 and 255. A zero would end the C string early and hide
            // the rest of the text from the reader.
            case 1: text[at] = static_cast<char>(1 + random() % 255); break;
            case 2: text.insert(at, 1, "|=_-9"[random() % 5]); break;
            case 3: text.erase(at, 1 + random() % 20); break;
            case 4: text.insert(at, text.substr(at, random() % 400)); break;
            // The count runs from -35000 to 34999, past both ends of a 16-bit integer. It is
            // inserted anywhere, so it may also split an item in two.
            case 5: text.insert(at, "INR=" + std::to_string(static_cast<int>(random() % 70000) - 35000) + "|"); break;
            }
        }
        // The same guarded block serves every round and must not carry over records from the text
        // before.
        std::memset(block, 0, sizeof *block);
        std::strcpy(block->productcode, "TCB-P 1200");
        // The result is not checked, because a damaged text may be accepted or refused. What
        // matters is that the block keeps its limits either way.
        qa_varbuf_read_designdata(block, text.c_str());
        ASSERT_GE(copied(block->layout.inr), 0);
        ASSERT_LE(copied(block->layout.inr), 19);
        // The three counts index one shared list, so their sum has to stay within 50, not just
        // each count.
        ASSERT_LE(block->layout.nsupply + block->layout.nexhaust + block->layout.nplain, 50);
        ASSERT_LT(std::strlen(block->room.rnt), sizeof block->room.rnt);
        tavapi_test::GuardedBuffer out(kRowText);
        // All three results are allowed here: written, nothing to write, and too long for a row's
        // 2000 bytes.
        ASSERT_GE(qa_varbuf_write_designdata(block, out.data(), kRowText), -2);
        ASSERT_LT(std::strlen(out.data()), static_cast<size_t>(kRowText));
    }
}

} // namespace
