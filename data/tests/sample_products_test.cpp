// The products of the sample set: every record the technical-data and
// catalogue readers need is there with the attribute types they read, and
// the flow data are physically sound (ranges ordered, damper tables and
// their point curves from the most closed to the most open position).
#include <gtest/gtest.h>

#include <math.h>

#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "finder/qpca_finder.h"
#include "records/qpca_flowdata.h"
#include "sample_data_fixture.h"
#include "sample_layouts.h"

namespace {

using namespace sampledata;

// The five families kindOf sorts an attribute id into. User is the remainder: an id outside the
// four numbered ranges ends up there.
enum Kind { Text, Short, Date, Float, User };

// The type the readers expect of an attribute: text, 16-bit, date, float,
// or a user type whose item size the layout table gives.
Kind kindOf(short id)
{
    // The thousands digit does not affect the type, so 1512, 2552 and 3505 leave 512, 552 and 505
    // and are all text. The ranges below are half-open and do not overlap, so their order does not
    // matter.
    int r = id % 1000;
    if (r >= 500 && r < 600)
        return Text;
    // For example, 1128 leaves 128 and is expected to be a 16-bit number.
    if (r >= 100 && r < 200)
        return Short;
    // Only 250 to 299 are dates, so 1250 is one. A remainder from 200 to 249 matches no range and
    // falls through to User.
    if (r >= 250 && r < 300)
        return Date;
    if (r >= 300 && r < 400)
        return Float;
    // For example, 2601 leaves 601 and 3611 leaves 611. The test then expects the type number to
    // be the id itself.
    return User;
}

// One row of expectations: the dictionary and data file to open, the class and key of the record
// to look up in them, and the attributes it must hold.
struct Product {
    const wchar_t* dictionary;
    const wchar_t* data;
    const char* classId;
    const char* key;
    // The list is a minimum. An attribute the record holds beyond these is not reported.
    std::vector<short> attributes;
};

// Attribute lists shared by many catalogue rows. They must stay above kProducts, which copies them
// while it is initialised: objects in one source file are initialised in the order they are
// defined. A product with extra attributes, such as MIJ with 1593, spells out its whole list
// instead.
const std::vector<short> kCatalogueProduct = {1512, 2552, 1504, 1128, 2601, 2501};
const std::vector<short> kLongTexts = {1512, 2552};

// A new product needs a row here to have its attributes checked. The two files must belong
// together: TAVQTD.DDQ describes both the .QTD and the .QTS data, TAVQPC.DDQ the catalogue and
// TAVQCQ.DDQ the language file.
const Product kProducts[] = {
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", "NEJ", "JEN/*",
     {1501, 1504, 1513, 1110, 1122, 3611, 3612, 3613, 3628, 3629, 3625, 3660, 3662, 3664, 3665, 3666, 3667, 3668,
      3681, 3661, 3717, 3701, 3702, 3703, 3704, 3705, 3706, 3707, 3708, 3709, 3710, 3711, 3712, 3605, 3606, 1316,
      1317, 1318, 1319, 1320, 1321, 1323, 1324, 1325, 1326, 1336, 1337, 1334, 1335, 3650, 3656, 1322, 1330, 3679,
      3680, 3672, 3726, 1661}},
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", "MEZ", "AQ/JEN/*", {1501, 1111, 1650, 1652, 1653, 1655}},
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", "NEJ", "ZOK-*",
     {1501, 3702, 3704, 3705, 3719, 3721, 3723, 3724, 3707, 3709, 3710, 3720, 3722, 1331, 1332, 1333, 3605, 3606,
      3613, 3629, 1318, 1319, 1320, 1321}},
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", "MEZ", "MIJ/*-100-*",
     {1501, 1650, 1652, 1653, 1655, 1302, 1306, 1301, 1111, 3650, 3652, 3654, 1322, 1330, 1323, 1324, 1313, 1660}},
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", "MEZ", "MIJ/*-125-*",
     {1501, 1650, 1652, 1653, 1655, 1302, 1306, 1301, 1111, 3650, 3652, 3654, 1322, 1330, 1323, 1324, 1313, 1660}},
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", "QUN", "MIJ/*-100-*", {1501, 1650, 1652, 1653, 1655, 1306, 1301, 1111}},
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", "QUN", "MIJ/*-125-*", {1501, 1650, 1652, 1653, 1655, 1306, 1301, 1111}},
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", "WOM", "NUK-100-*", {1501, 1650, 1651, 1653, 1654, 1122, 1111}},
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", "WOM", "NUK-125-*", {1501, 1650, 1651, 1653, 1654, 1122, 1111}},
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", "QEW", "QUM-*",
     {1501, 1302, 1306, 1650, 1652, 1653, 1656, 1655, 3713, 3714, 1658}},
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", "WUJ", "NAQ-160-600", {1501, 1650, 1651, 1653, 1654, 1327, 1328}},
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", "WUJ", "NAQ-160-1200", {1501, 1650, 1651, 1653, 1654, 1327, 1328}},
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", "NEJ", "QOK/*",
     {3611, 3612, 3613, 3628, 3629, 3625, 3660, 3662, 3664, 3661, 3670, 3671, 3650, 3656, 1316, 1317, 1318, 1319,
      1320, 1321, 1336, 1337}},
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", "NEJ", "QOK2/*",
     {3611, 3625, 3661, 3670, 3671, 1316, 1317, 1318, 1319, 1320, 1321, 1336, 1337}},
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", "NEJ", "QIK/*",
     {3611, 3612, 3613, 3625, 3661, 3660, 3662, 3686, 3696, 3650, 1322, 1330}},
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", "NEJ", "QIK2/*", {3611, 3612, 3613, 3625, 3661, 3660, 3662}},
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", "NEJ", "QON/*",
     {1501, 1504, 1513, 1110, 3611, 3625, 3661, 3717, 3664, 3660, 3662, 3650, 3656, 3612, 3613, 3628, 3629, 3605,
      3606, 3670, 3671, 3678, 1316, 1317, 1318, 1319, 1320, 1321, 1323, 1324, 1325, 1326, 1336, 1337}},
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", "NEJ", "QON/B-*", {1501, 3625, 3661}},
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", "NEJ", "QON/C-*", {1501, 3625, 3661}},
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", "MEZ", "AQ/QIK/*", {1650, 1652, 1653}},
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", "MEZ", "AQ/QIK2/*", {1650, 1652, 1653}},
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", "MEZ", "MIN/QIK", {1650, 1652, 1653}},
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", "NEJ", "J4W/*",
     {1501, 1504, 1513, 1122, 3611, 3625, 3661, 3660, 3662, 3612, 3613, 3628, 3629, 3605, 3606}},
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", "NEJ", "J4W2/*", {1501, 1504, 3611, 3625, 3661, 3660, 3662, 3612, 3613}},
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", "MEZ", "AQ/J4W/*", {1501, 1111, 1650, 1652, 1653}},
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", "MEZ", "AQ/J4W2/*", {1501, 1111, 1650, 1652, 1653}},
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", "NEJ", "NUW-*", {3611, 3612, 3613, 3674, 3676, 1315, 3650}},
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", "ACS", "NUW-*", {3675}},
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", "MEZ", "JOK-*",
     {1650, 1652, 1653, 3686, 3687, 3689, 3613, 3629, 3605, 3606, 3678, 3650, 3656}},
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", "NEJ", "MUQ/*",
     {3702, 3704, 3705, 3719, 3721, 3723, 3707, 3709, 3710, 3720, 3722, 1331, 1332, 1333, 3605, 3606, 3613, 3629}},
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", "NEJ", "MUQ/S-*", {1111, 1650, 1651, 1653}},
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", "NEJ", "MUQ/E-*", {1111, 1650, 1651, 1653}},
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", "MEZ", "ZOM-*", {1650, 1652, 1653, 1655, 3650, 1322, 1330}},
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", "MEZ", "MIZ-*", {1650, 3693, 3694, 1655}},
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", "WUN", "VEQ-*", {3658, 3640, 3641, 3642, 3643, 1122}},
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", "MEZ", "DIX-*", {1650, 1651, 1653, 1301, 3650, 3610, 3698, 3699, 3700}},
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", "MEZ", "NIQ-160+*+S", {1111, 1650, 1652, 1653, 1656}},
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", "MEZ", "NIQ-160+*+E", {1111, 1650, 1652, 1653, 1656}},
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", "QUN", "NIQ-160+*", {1111, 1650, 1652, 1653, 1656}},
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", "QEJ", "QEJ-160", {1650, 1652, 1653, 1656, 1655}},
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", "JIZ", "MIW/*", {1311, 1301, 3697, 1650, 1651, 1653}},
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", "QIW", "QIW-1000-*", {1312, 1650, 1651, 1653}},
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", "QIW", "QIW-2000-*", {1312, 1650, 1651, 1653}},
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", "NEK", "JIQ/*", {3645, 1329, 1504, 1650, 1651, 1653}},
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", "MUZ", "JIQ/*", {3645, 1329, 1504, 1650, 1651, 1653}},
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", "NEJ", "JEN/B-*",
     {3701, 3702, 3703, 3704, 3705, 3706, 3707, 3708, 3709, 3710, 3718}},
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", "QEW", "QAL-*", {1650, 1651, 1653, 3619, 3620, 3621, 3505, 1314, 3695, 1520}},
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", "QEW", "QAR-*", {1650, 1653, 1656, 1655, 1304, 1305, 1314, 3695}},
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", "QEW", "QAF-*", {1650, 1657, 1653, 1654}},
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", "QEW", "QAS-*", {1650, 1652, 1653, 1656, 1655}},
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", "QEW", "KAW-*", {1650, 1652, 1653, 1656, 1655}},
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", "QEW", "QEJ-*", {1501, 1504, 1650, 1652, 1653, 1656, 1655}},
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", "MEZ", "MIK-*",
     {1501, 1650, 1652, 1653, 1655, 1302, 1306, 1111, 3650, 3652, 3654, 1322, 1330, 1323, 1324}},
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", "NEK", "WAQ-*", {3645, 1329, 1504, 1650, 1651, 1653}},
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", "MUZ", "WAQ-*", {3645, 1329, 1504, 1650, 1651, 1653}},
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", "SCF", "QOK", {1518, 1519}},
    {L"TAVQTD.DDQ", L"TAVQTD.QTD", "QMD", "JEN", {1521, 1522}},
    {L"TAVQTD.DDQ", L"TAVQTS.QTS", "PRD", "000001", {1517, 1118, 1117, 1654, 1120, 1121, 1672}},
    {L"TAVQPC.DDQ", L"TAVQPC.DUV", "C", "JEN", kCatalogueProduct},
    {L"TAVQPC.DDQ", L"TAVQPC.DUV", "1", "JEN", kLongTexts},
    {L"TAVQPC.DDQ", L"TAVQPC.DUV", "C", "ZOK", kCatalogueProduct},
    {L"TAVQPC.DDQ", L"TAVQPC.DUV", "C", "MIJ", {1512, 2552, 1504, 1128, 2601, 2501, 1593}},
    {L"TAVQPC.DDQ", L"TAVQPC.DUV", "C", "NUK", kCatalogueProduct},
    {L"TAVQPC.DDQ", L"TAVQPC.DUV", "C", "QUM", kCatalogueProduct},
    {L"TAVQPC.DDQ", L"TAVQPC.DUV", "C", "NAQ", kCatalogueProduct},
    {L"TAVQPC.DDQ", L"TAVQPC.DUV", "C", "QOK", kCatalogueProduct},
    {L"TAVQPC.DDQ", L"TAVQPC.DUV", "C", "QIK", kCatalogueProduct},
    {L"TAVQPC.DDQ", L"TAVQPC.DUV", "C", "QON", kCatalogueProduct},
    {L"TAVQPC.DDQ", L"TAVQPC.DUV", "1", "QON", kLongTexts},
    {L"TAVQPC.DDQ", L"TAVQPC.DUV", "C", "NUW", kCatalogueProduct},
    {L"TAVQPC.DDQ", L"TAVQPC.DUV", "C", "JOK", kCatalogueProduct},
    {L"TAVQPC.DDQ", L"TAVQPC.DUV", "C", "MUQ", kCatalogueProduct},
    {L"TAVQPC.DDQ", L"TAVQPC.DUV", "C", "ZOM", kCatalogueProduct},
    {L"TAVQPC.DDQ", L"TAVQPC.DUV", "C", "MIZ", kCatalogueProduct},
    {L"TAVQPC.DDQ", L"TAVQPC.DUV", "C", "VEQ", kCatalogueProduct},
    {L"TAVQPC.DDQ", L"TAVQPC.DUV", "C", "DIX", kCatalogueProduct},
    {L"TAVQPC.DDQ", L"TAVQPC.DUV", "C", "NIQ", kCatalogueProduct},
    {L"TAVQPC.DDQ", L"TAVQPC.DUV", "C", "QEJ", kCatalogueProduct},
    {L"TAVQPC.DDQ", L"TAVQPC.DUV", "C", "MIW", kCatalogueProduct},
    {L"TAVQPC.DDQ", L"TAVQPC.DUV", "C", "QIW", kCatalogueProduct},
    {L"TAVQPC.DDQ", L"TAVQPC.DUV", "C", "JIQ", kCatalogueProduct},
    {L"TAVQPC.DDQ", L"TAVQPC.DUV", "C", "WAQ", kCatalogueProduct},
    {L"TAVQPC.DDQ", L"TAVQPC.DUV", "C", "WIZ", {1512, 2552, 1504, 1128, 2601, 2501, 1593, 2540}},
    {L"TAVQPC.DDQ", L"TAVQPC.DUV", "C", "KOV", kCatalogueProduct},
    {L"TAVQPC.DDQ", L"TAVQPC.DUV", "C", "QAL", {1512, 2552, 1513, 2553, 1504, 1128, 2601, 2501}},
    {L"TAVQPC.DDQ", L"TAVQPC.DUV", "C", "QAR", kCatalogueProduct},
    {L"TAVQPC.DDQ", L"TAVQPC.DUV", "C", "QAF", kCatalogueProduct},
    {L"TAVQPC.DDQ", L"TAVQPC.DUV", "C", "QAS", kCatalogueProduct},
    {L"TAVQPC.DDQ", L"TAVQPC.DUV", "C", "KAW", kCatalogueProduct},
    {L"TAVQPC.DDQ", L"TAVQPC.DUV", "C", "MIK", kCatalogueProduct},
    {L"TAVQPC.DDQ", L"TAVQPC.DUV", "C", "MOZ", {1512, 2552, 1504, 1128, 2601, 2501, 2506, 1593}},
    {L"TAVQPC.DDQ", L"TAVQPC.DUV", "C", "KAZ", {1512, 2552, 1504, 1128, 2601, 2501, 2504}},
    {L"TAVQPC.DDQ", L"TAVQPC.DUV", "P", "MD", {1503, 1512}},
    {L"TAVQPC.DDQ", L"TAVQPC.DUV", "P", "D", {1503, 1512}},
    {L"TAVQPC.DDQ", L"TAVQPC.DUV", "B", "6000", {1512, 1504}},
    {L"TAVQPC.DDQ", L"TAVQPC.DUV", "O", "90002", {1512, 1504}},
    {L"TAVQPC.DDQ", L"TAVQPC.DUV", "G", "TOL-100", {1512, 1504, 2536, 1596}},
    {L"TAVQPC.DDQ", L"TAVQPC.DUV", "L", "LOC-GRILLE", {1512, 1504, 2536, 1596}},
    {L"TAVQPC.DDQ", L"TAVQPC.DUV", "F", "QU", {2501, 2502, 2503, 2504, 2505, 2506}},
    {L"TAVQPC.DDQ", L"TAVQPC.DUV", "X", "RAL9010", {1512, 2536}},
    {L"TAVQPC.DDQ", L"TAVQPC.DUV", "T", "1110", {1501}},
    {L"TAVQPC.DDQ", L"TAVQPC.DUV", "S", "1110", {1506, 1591, 1301, 1115, 1116, 1250}},
    {L"TAVQPC.DDQ", L"TAVQPC.DUV", "W", "JEN-SET", {1597}},
    {L"TAVQPC.DDQ", L"TAVQPC.DUV", "Z", "Z1", {1596}},
    {L"TAVQPC.DDQ", L"TAVQPC.DUV", "J", "B1", {1101, 1103, 1104, 1106, 1107}},
    {L"TAVQPC.DDQ", L"TAVQPC.DUV", "Q", "JEN_1", {1507, 2541, 1590, 1589, 2535, 2534, 1113, 2607}},
    {L"TAVQPC.DDQ", L"TAVQPC.DUV", "D", "1110_2025", {2602}},
    {L"TAVQPC.DDQ", L"TAVQPC.DUV", "E", "R1_01", {2531, 2532, 2603}},
    {L"TAVQPC.DDQ", L"TAVQPC.DUV", "R", "JEN-NOZZLE", {1501, 2536, 1598, 1105}},
    {L"TAVQPC.DDQ", L"TAVQPC.DUV", "V", "TC_C", {1512}},
    {L"TAVQCQ.DDQ", L"TAV_UK.ZUD", "D", "JEN", {1501, 1504, 1535}},
    {L"TAVQCQ.DDQ", L"TAV_UK.ZUD", "P", "JEN_02", {1501, 1510, 2501}},
    {L"TAVQCQ.DDQ", L"TAV_UK.ZUD", "P", "JEN_01", {1501, 1510, 1123}},
};

// Takes the expected type from the id's number by kindOf and compares it with the type the library
// reports. For technical user types it also compares the item size with the layout table.
TEST(SampleProducts, EveryListedRecordHasItsAttributesWithTheirTypes)
{
    for (const Product& p : kProducts) {
        // The database is opened anew for each row, since neighbouring rows may name different
        // files. A file that does not open, or a record that is not found, ends the whole test at
        // that row.
        Database db(p.dictionary, p.data);
        ASSERT_TRUE(db.ok()) << p.data;
        Record r(db, p.classId, p.key);
        ASSERT_TRUE(r.found()) << p.classId << " " << p.key;
        // The dictionary handle comes from the open database and is needed for the item size of
        // user types. It is used only while db is in scope.
        ddq_handle ddq = qbgetddq(db.handle());
        for (short id : p.attributes) {
            uint16_t n = 0;
            std::string bytes = r.bytes(id, &n);
            // A failed expectation does not stop the loop, so one run lists every missing
            // attribute of the record.
            EXPECT_GE(n, 1) << p.key << ": attribute " << id << " missing";
            short type = ddq_getdatatype(id);
            switch (kindOf(id)) {
            case Text: EXPECT_EQ(type, QB_TYPE_TEXT) << id; break;
            case Short: EXPECT_EQ(type, QB_TYPE_SHORT) << id; break;
            case Date: EXPECT_EQ(type, QB_TYPE_DATE) << id; break;
            case Float: EXPECT_EQ(type, QB_TYPE_FLOAT) << id; break;
            case User: {
                EXPECT_EQ(type, id) << "a user type is its own id";
                const Layout* l = technicalLayout(id);
                // The layout table is applied only to the technical dictionary, and only to ids it
                // knows. Making one side a std::wstring compares the characters; two plain wchar_t
                // pointers would be compared by address.
                if (l && p.dictionary == std::wstring(L"TAVQTD.DDQ")) {
                    EXPECT_EQ(ddq_attitemsize(ddq, id), l->size) << id;
                    // The items must lie end to end with nothing between or after them: three
                    // items of 12 bytes make exactly 36.
                    EXPECT_EQ(bytes.size(), static_cast<size_t>(n) * l->size) << id;
                }
                break;
            }
            }
        }
    }
}

// One point of a stored point list.
struct Point {
    // Airflow and pressure, the first 8 bytes of a 16-byte stored item.
    float qv, dp;
    // Sound power in dB, one unsigned byte for each of eight bands.
    uint8_t lw[8];
};

// Unpacks a list of 16-byte items: airflow at offset 0, pressure at 4, the eight band levels from
// 8. Item 2 thus starts at byte 32, with its pressure at 36 and its levels at 40 to 47. With no
// items the result is empty, which checkFlowData uses to tell that a product has no radiated
// sound.
std::vector<Point> pointsOf(const Record& r, short id)
{
    uint16_t n = 0;
    std::string b = r.bytes(id, &n);
    std::vector<Point> out;
    for (uint16_t i = 0; i < n; ++i) {
        Point p{f32At(b, 16u * i), f32At(b, 16u * i + 4), {}};
        for (int k = 0; k < 8; ++k)
            p.lw[k] = u8At(b, 16u * i + 8 + k);
        out.push_back(p);
    }
    return out;
}

// Points of a pressure range (type 30) come in groups of one airflow
// (within 10 %), groups by rising airflow, pressures rising in a group;
// sound rises with the pressure in a group and with the airflow between
// groups at the same pressure; every point lies in the duct data's range.
void checkPressureRangePoints(const std::vector<Point>& points, float qvMin, float qvMax, float dpMin, float dpMax,
                              const std::string& name)
{
    // The flat list is split into groups as it is read. The first point of a group sets the
    // airflow the later ones are measured against.
    std::vector<std::vector<Point>> groups;
    for (const Point& p : points) {
        EXPECT_GE(p.qv, qvMin) << name;
        EXPECT_LE(p.qv, qvMax) << name;
        EXPECT_GE(p.dp, dpMin) << name;
        EXPECT_LE(p.dp, dpMax) << name;
        // The distance is taken from the group's first point, not its last, so a row of small
        // steps cannot drift away unnoticed. In a group starting at 100, an airflow of 109 stays
        // and 110 opens the next group.
        if (groups.empty() || fabs(p.qv - groups.back().front().qv) >= 0.1 * groups.back().front().qv) {
            if (!groups.empty()) {
                // A drop of 10 % or more also opens a new group, so the direction has to be
                // checked here: 85 after a group at 100 fails.
                EXPECT_GT(p.qv, groups.back().front().qv) << name << ": groups by rising airflow";
            }
            groups.emplace_back();
        } else {
            // The point is not yet in the group, so back() is still the one before it. Pressure
            // must strictly rise, while a band level may stay the same.
            const Point& last = groups.back().back();
            EXPECT_GT(p.dp, last.dp) << name;
            for (int b = 0; b < 8; ++b)
                EXPECT_GE(p.lw[b], last.lw[b]) << name << " band " << b;
        }
        groups.back().push_back(p);
    }
    // With a single airflow there would be nothing to compare between groups, and the range could
    // not show how sound depends on airflow.
    EXPECT_GE(groups.size(), 2u) << name;
    // Each group is compared with the one just before it, and only at pressures that occur in both
    // with exactly the same stored value. Other points are passed over.
    for (size_t g = 1; g < groups.size(); ++g)
        for (const Point& p : groups[g])
            for (const Point& q : groups[g - 1])
                if (q.dp == p.dp) {
                    for (int b = 0; b < 8; ++b)
                        EXPECT_GE(p.lw[b], q.lw[b]) << name << " at " << p.dp << " Pa, band " << b;
                }
}

// The airflows (1304) or pressures (1305) of a sound power table: rising,
// inside the flow data's range.
void checkListInRange(const Record& r, short id, float low, float high, const std::string& name)
{
    // A record without the attribute leaves the count at zero and passes, so the caller can ask
    // for both lists whatever the product.
    uint16_t n = 0;
    std::string list = r.bytes(id, &n);
    for (uint16_t i = 0; i < n; ++i) {
        float v = f32At(list, 4u * i);
        EXPECT_GE(v, low) << name << ": " << id;
        EXPECT_LE(v, high) << name << ": " << id;
        // The first value has no predecessor. Equal neighbours fail, since the rise must be
        // strict.
        if (i > 0) {
            EXPECT_GT(v, f32At(list, 4u * (i - 1))) << name << ": " << id;
        }
    }
}

// Checks one flow-data record; every failure names the record.
void checkFlowData(const Record& r, const std::string& name)
{
    // The duct data give the type as a 16-bit number at offset 0 and the limits as floats at 6,
    // 10, 14 and 18. The caller has already passed over records without this attribute.
    std::string duct = r.bytes(1650);
    // Only the last two digits choose the rules below, so a stored 130 would be checked as form
    // 30. The test that collects the forms reduces the number in the same way and must stay in
    // step.
    int type = i16At(duct, 0) % 100;
    float qvMin = f32At(duct, 6), qvMax = f32At(duct, 10), dpMin = f32At(duct, 14), dpMax = f32At(duct, 18);
    EXPECT_GT(qvMin, 0) << name;
    EXPECT_LT(qvMin, qvMax) << name;
    EXPECT_GT(dpMin, 0) << name;
    EXPECT_LT(dpMin, dpMax) << name;
    // The tables 1653 and 1656 share one point format and go through the same rules. Only 1656 may
    // be empty; an empty 1653 goes on, and then fails for form 30 because it yields no groups.
    for (short id : {1653, 1656}) {
        std::vector<Point> points = pointsOf(r, id);
        if (id == 1656 && points.empty())
            continue; // radiated sound is given only where a product has it
        for (const Point& p : points) {
            EXPECT_GT(p.qv, 0) << name;
            EXPECT_GT(p.dp, 0) << name;
            // The level is converted to int for the message, because a uint8_t would be printed as
            // a character.
            for (uint8_t lw : p.lw)
                EXPECT_LT(lw, 100) << name << ": a sound power of " << int(lw) << " dB";
        }
        if (type == 20 || type == 22) {
            // A curve starts where the pressure falls; along a curve airflow,
            // pressure and sound rise; the curves' coefficients fall.
            uint16_t rows = 0;
            // Only the number of damper rows is wanted here, so the returned bytes are dropped.
            r.bytes(1652, &rows);
            // Infinity lets the first curve pass with any finite coefficient, so it needs no
            // special case.
            double lastK = INFINITY;
            int curves = 0;
            for (size_t i = 0; i < points.size(); ++i) {
                // Pressures of 20, 50, 100, 15, 40 give two curves, starting at 20 and at 15. The
                // last pressure of a curve must therefore lie above the first of the next, or the
                // two would be read as one.
                bool starts = i == 0 || points[i].dp < points[i - 1].dp;
                if (starts) {
                    // The coefficient k is pressure over airflow squared, taken from the first
                    // point of the curve. A start at 20 Pa and airflow 10 gives 0.2, and one at 16
                    // Pa and 20 gives 0.04: the damper is more open and resists less.
                    double k = points[i].dp / (points[i].qv * points[i].qv);
                    EXPECT_LT(k, lastK) << name << ": curve " << curves << " not below the one before";
                    lastK = k;
                    ++curves;
                } else {
                    EXPECT_GT(points[i].qv, points[i - 1].qv) << name;
                    for (int b = 0; b < 8; ++b)
                        EXPECT_GE(points[i].lw[b], points[i - 1].lw[b]) << name << " band " << b;
                }
            }
            // The radiated table is exempt, so it may hold fewer curves than there are damper
            // positions.
            if (id == 1653) {
                EXPECT_EQ(curves, rows) << name << ": one curve per damper position";
            }
        } else if (type == 30) {
            checkPressureRangePoints(points, qvMin, qvMax, dpMin, dpMax, name);
        } else if (type == 10 || type == 11 || type == 12) {
            // These forms have one curve for the whole product, so airflow and pressure must rise
            // from the first point to the last without a restart. Other forms, such as 24, get
            // only the general limits above.
            for (size_t i = 1; i < points.size(); ++i) {
                EXPECT_GT(points[i].qv, points[i - 1].qv) << name;
                EXPECT_GT(points[i].dp, points[i - 1].dp) << name;
            }
        }
    }
    if (type == 12) {
        // The floating curve: airflow and pressure rise from a first point
        // above zero.
        uint16_t n = 0;
        // Each item is 8 bytes, airflow then pressure, so item 2 has its airflow at byte 16 and
        // its pressure at 20.
        std::string curve = r.bytes(1657, &n);
        EXPECT_GE(n, 2) << name;
        EXPECT_GT(f32At(curve, 0), 0) << name;
        EXPECT_GT(f32At(curve, 4), 0) << name;
        for (uint16_t i = 1; i < n; ++i) {
            EXPECT_GT(f32At(curve, 8u * i), f32At(curve, 8u * (i - 1))) << name;
            EXPECT_GT(f32At(curve, 8u * i + 4), f32At(curve, 8u * (i - 1) + 4)) << name;
        }
    }
    if (type == 30) {
        // Attenuation keyed by airflow: keys rise.
        uint16_t n = 0;
        // Rows are 12 bytes with the airflow key first, so the keys lie at 0, 12, 24 and so on.
        // Two equal keys fail. A product without the table passes, as the loop does not run.
        std::string rows = r.bytes(1655, &n);
        for (uint16_t i = 1; i < n; ++i)
            EXPECT_GT(f32At(rows, 12u * i), f32At(rows, 12u * (i - 1))) << name;
    }
    // Both lists are checked for every form, each against its own pair of limits: airflows against
    // the first, pressures against the second.
    checkListInRange(r, 1304, qvMin, qvMax, name);
    checkListInRange(r, 1305, dpMin, dpMax, name);
    if (type == 20 || type == 22) {
        // Damper rows from the most closed position: k falls, and the
        // positions run one way (they fall where a product counts them as
        // closed percent).
        uint16_t n = 0;
        std::string rows = r.bytes(1652, &n);
        EXPECT_GE(n, 2) << name;
        // The first two rows settle the direction for the whole table: 90, 60, 30 is falling, and
        // a later 40 would fail. Two equal positions count as rising and then fail the strict
        // comparison below. The count is tested first so that a second row is read only when there
        // is one.
        const bool falling = n >= 2 && f32At(rows, 12) < f32At(rows, 0);
        for (uint16_t i = 1; i < n; ++i) {
            float pos0 = f32At(rows, 12u * (i - 1)), pos1 = f32At(rows, 12u * i);
            // A row is three floats: position, airflow, pressure.
            float q0 = f32At(rows, 12u * (i - 1) + 4), q1 = f32At(rows, 12u * i + 4);
            float p0 = f32At(rows, 12u * (i - 1) + 8), p1 = f32At(rows, 12u * i + 8);
            // Swapping the operands lets one strict comparison serve both directions.
            EXPECT_GT(falling ? pos0 : pos1, falling ? pos1 : pos0) << name;
            // The same coefficient as for the curves: 100 Pa at airflow 20 gives 0.25, and 100 Pa
            // at 40 gives 0.0625, so the second row is the more open one.
            EXPECT_LT(p1 / (q1 * q1), p0 / (q0 * q0)) << name;
        }
    }
}

// Runs checkFlowData on every technical record that has duct data, whatever its class, so a new
// product is covered without being listed here.
TEST(SampleProducts, FlowDataAreOrderedAsThePhysicsGoes)
{
    Database db(L"TAVQTD.DDQ", L"TAVQTD.QTD");
    ASSERT_TRUE(db.ok());
    int checked = 0;
    std::set<int> types;
    for (const auto& key : recordKeys(db)) {
        Record r(db, key.first.c_str(), key.second);
        if (r.bytes(1650).empty())
            continue;
        checkFlowData(r, key.first + " " + key.second);
        types.insert(i16At(r.bytes(1650), 0) % 100);
        ++checked;
    }
    // Without this minimum the test would pass if no record had duct data.
    EXPECT_GE(checked, 10);
    // The sets must be equal, so a form that loses its last product fails, and so does a new form
    // until it is added here.
    EXPECT_EQ(types, (std::set<int>{10, 11, 12, 20, 22, 24, 30})) << "every pressure form has a product";
}

// The diagram settings a product may carry: LpA-over-airflow pressures
// rising (at most four), an LpA scale from low to high in whole steps, the
// k tables of the measuring kinds by rising airflow with positive factors.
TEST(SampleProducts, DiagramSettingsAreOrdered)
{
    Database db(L"TAVQTD.DDQ", L"TAVQTD.QTD");
    ASSERT_TRUE(db.ok());
    Record r(db, "QEW", "QAL-*");
    ASSERT_TRUE(r.found());
    uint16_t n = 0;
    std::string pressures = r.bytes(1314, &n);
    // The count is used again as the loop limit below, and each later call that takes &n
    // overwrites it.
    EXPECT_TRUE(n >= 1 && n <= 4);
    for (uint16_t i = 1; i < n; ++i)
        EXPECT_GT(f32At(pressures, 4u * i), f32At(pressures, 4u * (i - 1)));
    // Three floats: the low end, the high end and the step of the scale.
    std::string steps = r.bytes(3695);
    EXPECT_GT(f32At(steps, 0), 0);
    EXPECT_GT(f32At(steps, 4), f32At(steps, 0));
    EXPECT_GT(f32At(steps, 8), 0);
    EXPECT_EQ(r.text(3505), "1");
    // Each table is a list of 8-byte pairs, airflow then factor. Every factor must be above zero,
    // while only the airflows have to rise.
    for (short id : {3619, 3620, 3621}) {
        std::string k = r.bytes(id, &n);
        EXPECT_GE(n, 2) << id;
        for (uint16_t i = 0; i < n; ++i) {
            EXPECT_GT(f32At(k, 8u * i + 4), 0) << id;
            if (i > 0) {
                EXPECT_GT(f32At(k, 8u * i), f32At(k, 8u * (i - 1))) << id;
            }
        }
    }
}

// Dialog 320 offers every catalogue product of type 5: at least eight, each
// with technical data of the damper class the quick selection reads.
TEST(SampleProducts, QuickSelectionOffersEightDampers)
{
    Database catalogue(L"TAVQPC.DDQ", L"TAVQPC.DUV");
    Database technical(L"TAVQTD.DDQ", L"TAVQTD.QTD");
    ASSERT_TRUE(catalogue.ok());
    ASSERT_TRUE(technical.ok());
    std::vector<std::string> dampers;
    for (const auto& key : recordKeys(catalogue)) {
        // The class is tested first, so attribute 1128 is read only from catalogue products. Its
        // first 16-bit number is the product type.
        if (key.first == "C" && i16At(Record(catalogue, "C", key.second).bytes(1128), 0) == 5)
            dampers.push_back(key.second);
    }
    EXPECT_GE(dampers.size(), 8u);
    int withDamperData = 0;
    // The technical key is built from the catalogue id: QAL is looked up as QAL-* in class QEW.
    for (const std::string& id : dampers)
        withDamperData += Record(technical, "QEW", id + "-*").found() ? 1 : 0;
    // Products without a record under that key only lower the count; of eight dampers, two may be
    // without one.
    EXPECT_GE(withDamperData, 6);
}

// A damper's silencer option (1658) is chosen by a catalogue parameter: each
// value the catalogue offers for it is "NA" (no silencer) or a value of the
// option list, else the technical data of that code cannot be found.
TEST(SampleProducts, SilencerOptionValuesAreThoseOfTheOptionList)
{
    // The path runs from a damper's option list (1658) to the parameter it names, by attribute
    // 1504 to the catalogue product, by 2601 to the parameter's position there, and from that to
    // the attribute holding the offered values.
    Database catalogue(L"TAVQPC.DDQ", L"TAVQPC.DUV");
    Database technical(L"TAVQTD.DDQ", L"TAVQTD.QTD");
    ASSERT_TRUE(catalogue.ok());
    ASSERT_TRUE(technical.ok());
    int checked = 0;
    for (const auto& key : recordKeys(technical)) {
        if (key.first != "QEW")
            continue;
        Record damper(technical, "QEW", key.second);
        uint16_t n = 0;
        const std::string options = damper.bytes(1658, &n);
        if (n == 0)
            continue;
        std::set<std::string> values;
        std::string param;
        for (uint16_t i = 0; i < n; ++i) {
            // Items are 35 bytes, with the text in the first 20. Going through c_str() cuts it at
            // the first zero byte; otherwise the padding would stay in the string and no value
            // would match.
            const std::string text = options.substr(35u * i, 20).c_str();
            const size_t at = text.find('=');
            ASSERT_NE(at, std::string::npos) << key.second;
            // The text has the form parameter=value. Each entry sets the name again, so the
            // entries of one list are expected to name the same parameter.
            param = text.substr(0, at);
            values.insert(text.substr(at + 1));
        }
        const std::string family = damper.text(1504);
        Record product(catalogue, "C", family);
        ASSERT_TRUE(product.found()) << family;
        uint16_t count = 0;
        const std::string properties = product.bytes(2601, &count);
        int index = -1;
        for (uint16_t i = 0; i < count; ++i) {
            // Items of 2601 are 10 bytes and begin with a parameter code of up to three
            // characters, again cut at a zero byte. The position in this list is what counts, not
            // the code.
            if (param == properties.substr(10u * i, 3).c_str())
                index = i;
        }
        // This must stop the test: with the index still at -1 the next line would read attribute
        // 2500.
        ASSERT_GE(index, 0) << family << " has no parameter " << param;
        // The values of the first parameter are in 2501, those of the second in 2502 and so on, so
        // index 2 reads 2503.
        const std::string offered = product.text(static_cast<short>(2501 + index));
        size_t start = 0;
        while (start < offered.size()) {
            size_t end = offered.find(';', start);
            // The last entry has no separator after it. Its end becomes the end of the text, and
            // the next start then lies past it and ends the loop.
            if (end == std::string::npos)
                end = offered.size();
            const std::string item = offered.substr(start, end - start);
            // The value is what follows the colon. For an entry without one, npos + 1 wraps to 0
            // and the whole entry is the value.
            const std::string value = item.substr(item.find(':') + 1);
            EXPECT_TRUE(value == "NA" || values.count(value) == 1) << family << ": " << param << "=" << value;
            ++checked;
            start = end + 1;
        }
    }
    // Guards against a pass in which no damper had an option list or no value was offered.
    EXPECT_GE(checked, 3);
}

// The round diffuser MOZ and its plenum box KAZ: flow data for every size
// the catalogue offers, alone and the diffuser on the box, its airflow
// range that of its size.
TEST(SampleProducts, RoundDiffuserAndItsBoxHaveFlowDataForEverySize)
{
    Database db(L"TAVQTD.DDQ", L"TAVQTD.QTD");
    ASSERT_TRUE(db.ok());
    // One static result serves all the cases, so its values are read straight after the call that
    // belongs to them.
    static qpca_flowdatatype out;
    // A null plenum stands for the product alone. The last case puts the diffuser on a box and
    // expects 120, the same limit as for that diffuser without one.
    const struct {
        const char* cls;
        const char* code;
        const char* plenum;
        float qvMax;
    } cases[] = {
        {"MEZ", "MOZ/A-160(R4)", nullptr, 120}, {"MEZ", "MOZ/B-200(R2)", nullptr, 200},
        {"MEZ", "MOZ/A-250(R4)", nullptr, 320}, {"WOM", "KAZ-100", nullptr, 60},
        {"WOM", "KAZ-200", nullptr, 200},       {"MEZ", "MOZ/A-160(R4)", "KAZ-160", 120},
    };
    for (const auto& c : cases) {
        // Adds the code, and the box if there is one, to every failure inside the loop. The test
        // for null is needed because a std::string must not be built from a null pointer.
        SCOPED_TRACE(std::string(c.code) + (c.plenum ? std::string(" on ") + c.plenum : ""));
        // Zero means found. Anything else ends the test, since the checks below would otherwise
        // read a result that does not belong to this case.
        ASSERT_EQ(qpca_find_flowdata(db.handle(), c.cls, c.code, c.plenum, "", "", 0, 0, &out), 0);
        // The unary plus hands the macro a temporary value instead of a reference to the field
        // inside the structure.
        EXPECT_GT(+out.npoints, 0);
        EXPECT_FLOAT_EQ(+out.duct.qvmax, c.qvMax);
    }
}

} // namespace
