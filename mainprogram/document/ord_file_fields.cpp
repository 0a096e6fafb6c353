/*
 * Maps the attributes of the quotation file's records to byte offsets in the in-memory structs,
 * and moves values both ways by walking those maps. A caller takes a table from one of the
 * accessor functions and hands it, with a database record and the struct the table was built for,
 * to ord_fields_write or ord_fields_read. Both loops switch on the kind of each entry, so a single
 * table line serves saving and loading alike. The tables are constant and the loops keep no state
 * between calls. The struct arrives as an untyped pointer, so pairing a table with the wrong
 * struct still compiles but puts values at the wrong offsets.
 */
#include "ord_file_fields.h"

#include <cstring>

namespace ord_file_fields_detail {

// Offsets here count from the start of ord_documenttype, not from its header, because the entries
// also reach into settings, extra and postextmode. The kind must fit the field's real type:
// ORD_F_I32 on a two-byte field would make the reader overwrite the two bytes after it. Text sizes
// are in bytes, wide sizes in characters, and numbers and dates carry 0 because their size is not
// used. The last number of a wide entry is the older text attribute for the same field, as 1524 is
// for 2526; 2538 has none. Attributes 1206 and 1124 are absent because read_ai fetches them
// itself.
const ord_fieldtype ai[] = {
    {2526, ORD_F_WIDE, offsetof(ord_documenttype, header.w2526), static_cast<int>(sizeof(ord_documenttype{}.header.w2526) / sizeof(wchar_t)), 1524},
    {1571, ORD_F_TEXT, offsetof(ord_documenttype, header.identity), static_cast<int>(sizeof(ord_documenttype{}.header.identity)), 0},
    {1573, ORD_F_TEXT, offsetof(ord_documenttype, header.t1573), static_cast<int>(sizeof(ord_documenttype{}.header.t1573)), 0},
    {1574, ORD_F_TEXT, offsetof(ord_documenttype, header.t1574), static_cast<int>(sizeof(ord_documenttype{}.header.t1574)), 0},
    {1553, ORD_F_TEXT, offsetof(ord_documenttype, header.t1553), static_cast<int>(sizeof(ord_documenttype{}.header.t1553)), 0},
    {1580, ORD_F_TEXT, offsetof(ord_documenttype, header.t1580), static_cast<int>(sizeof(ord_documenttype{}.header.t1580)), 0},
    {1584, ORD_F_TEXT, offsetof(ord_documenttype, header.t1584), static_cast<int>(sizeof(ord_documenttype{}.header.t1584)), 0},
    {1563, ORD_F_TEXT, offsetof(ord_documenttype, header.extref1563), static_cast<int>(sizeof(ord_documenttype{}.header.extref1563)), 0},
    {1564, ORD_F_TEXT, offsetof(ord_documenttype, header.extref1564), static_cast<int>(sizeof(ord_documenttype{}.header.extref1564)), 0},
    {1504, ORD_F_TEXT, offsetof(ord_documenttype, header.t1504), static_cast<int>(sizeof(ord_documenttype{}.header.t1504)), 0},
    {1145, ORD_F_I16, offsetof(ord_documenttype, settings.locked), 0, 0},
    {1117, ORD_F_I16, offsetof(ord_documenttype, header.flag1117), 0, 0},
    {1121, ORD_F_I16, offsetof(ord_documenttype, header.flag1121), 0, 0},
    {1102, ORD_F_I16, offsetof(ord_documenttype, header.s1102), 0, 0},
    {1165, ORD_F_I16, offsetof(ord_documenttype, settings.s1165), 0, 0},
    {1264, ORD_F_DATE, offsetof(ord_documenttype, settings.d1264), 0, 0},
    {2538, ORD_F_WIDE, offsetof(ord_documenttype, settings.w2538), static_cast<int>(sizeof(ord_documenttype{}.settings.w2538) / sizeof(wchar_t)), 0},
    {1528, ORD_F_TEXT, offsetof(ord_documenttype, header.t1528), static_cast<int>(sizeof(ord_documenttype{}.header.t1528)), 0},
    {1529, ORD_F_TEXT, offsetof(ord_documenttype, header.t1529), static_cast<int>(sizeof(ord_documenttype{}.header.t1529)), 0},
    {1103, ORD_F_I16, offsetof(ord_documenttype, header.s1103), 0, 0},
    {1254, ORD_F_DATE, offsetof(ord_documenttype, header.quotedate), 0, 0},
    {1255, ORD_F_DATE, offsetof(ord_documenttype, header.validdate), 0, 0},
    {1260, ORD_F_DATE, offsetof(ord_documenttype, header.d1260), 0, 0},
    {1517, ORD_F_TEXT, offsetof(ord_documenttype, header.currency), static_cast<int>(sizeof(ord_documenttype{}.header.currency)), 0},
    {1518, ORD_F_TEXT, offsetof(ord_documenttype, header.t1518), static_cast<int>(sizeof(ord_documenttype{}.header.t1518)), 0},
    {1519, ORD_F_TEXT, offsetof(ord_documenttype, header.t1519), static_cast<int>(sizeof(ord_documenttype{}.header.t1519)), 0},
    {1557, ORD_F_TEXT, offsetof(ord_documenttype, header.t1557), static_cast<int>(sizeof(ord_documenttype{}.header.t1557)), 0},
    {1127, ORD_F_I16, offsetof(ord_documenttype, header.orderkind), 0, 0},
    {1137, ORD_F_I16, offsetof(ord_documenttype, header.s1137), 0, 0},
    {1141, ORD_F_I16, offsetof(ord_documenttype, header.s1141), 0, 0},
    {1592, ORD_F_TEXT, offsetof(ord_documenttype, settings.ordertype), static_cast<int>(sizeof(ord_documenttype{}.settings.ordertype)), 0},
    {1144, ORD_F_I16, offsetof(ord_documenttype, settings.s1144), 0, 0},
    {1257, ORD_F_DATE, offsetof(ord_documenttype, header.deliverydate), 0, 0},
    {1509, ORD_F_TEXT, offsetof(ord_documenttype, header.t1509), static_cast<int>(sizeof(ord_documenttype{}.header.t1509)), 0},
    {1508, ORD_F_TEXT, offsetof(ord_documenttype, header.t1508), static_cast<int>(sizeof(ord_documenttype{}.header.t1508)), 0},
    {1506, ORD_F_TEXT, offsetof(ord_documenttype, header.salesorg), static_cast<int>(sizeof(ord_documenttype{}.header.salesorg)), 0},
    {1510, ORD_F_TEXT, offsetof(ord_documenttype, header.t1510), static_cast<int>(sizeof(ord_documenttype{}.header.t1510)), 0},
    {1514, ORD_F_TEXT, offsetof(ord_documenttype, header.incoterm), static_cast<int>(sizeof(ord_documenttype{}.header.incoterm)), 0},
    {1515, ORD_F_TEXT, offsetof(ord_documenttype, header.incotermplace), static_cast<int>(sizeof(ord_documenttype{}.header.incotermplace)), 0},
    {1516, ORD_F_TEXT, offsetof(ord_documenttype, header.t1516), static_cast<int>(sizeof(ord_documenttype{}.header.t1516)), 0},
    {1554, ORD_F_TEXT, offsetof(ord_documenttype, header.t1554), static_cast<int>(sizeof(ord_documenttype{}.header.t1554)), 0},
    {1555, ORD_F_TEXT, offsetof(ord_documenttype, header.t1555), static_cast<int>(sizeof(ord_documenttype{}.header.t1555)), 0},
    {1556, ORD_F_TEXT, offsetof(ord_documenttype, header.t1556), static_cast<int>(sizeof(ord_documenttype{}.header.t1556)), 0},
    {1256, ORD_F_DATE, offsetof(ord_documenttype, header.validcopy), 0, 0},
    {1136, ORD_F_I16, offsetof(ord_documenttype, settings.pricesconfirmed), 0, 0},
    {1312, ORD_F_F32, offsetof(ord_documenttype, settings.f1312), 0, 0},
    {2527, ORD_F_WIDE, offsetof(ord_documenttype, header.projectname), static_cast<int>(sizeof(ord_documenttype{}.header.projectname) / sizeof(wchar_t)), 1511},
    {2528, ORD_F_WIDE, offsetof(ord_documenttype, header.w2528), static_cast<int>(sizeof(ord_documenttype{}.header.w2528) / sizeof(wchar_t)), 1512},
    {2529, ORD_F_WIDE, offsetof(ord_documenttype, header.w2529), static_cast<int>(sizeof(ord_documenttype{}.header.w2529) / sizeof(wchar_t)), 1579},
    {1138, ORD_F_I16, offsetof(ord_documenttype, header.s1138), 0, 0},
    {2522, ORD_F_WIDE, offsetof(ord_documenttype, header.w2522), static_cast<int>(sizeof(ord_documenttype{}.header.w2522) / sizeof(wchar_t)), 1502},
    {2521, ORD_F_WIDE, offsetof(ord_documenttype, header.projectinfo), static_cast<int>(sizeof(ord_documenttype{}.header.projectinfo) / sizeof(wchar_t)), 1551},
    {2524, ORD_F_WIDE, offsetof(ord_documenttype, header.w2524), static_cast<int>(sizeof(ord_documenttype{}.header.w2524) / sizeof(wchar_t)), 1581},
    {2523, ORD_F_WIDE, offsetof(ord_documenttype, header.w2523), static_cast<int>(sizeof(ord_documenttype{}.header.w2523) / sizeof(wchar_t)), 1591},
    {1139, ORD_F_I16, offsetof(ord_documenttype, postextmode), 0, 0},
    {1140, ORD_F_I16, offsetof(ord_documenttype, extra.s1140), 0, 0},
    {1582, ORD_F_TEXT, offsetof(ord_documenttype, extra.t1582), static_cast<int>(sizeof(ord_documenttype{}.extra.t1582)), 0},
    {1329, ORD_F_F32, offsetof(ord_documenttype, extra.f1329), 0, 0},
    {1142, ORD_F_I16, offsetof(ord_documenttype, extra.s1142), 0, 0},
    {1261, ORD_F_DATE, offsetof(ord_documenttype, extra.d1261), 0, 0},
    {1559, ORD_F_TEXT, offsetof(ord_documenttype, extra.t1559), static_cast<int>(sizeof(ord_documenttype{}.extra.t1559)), 0},
    {1143, ORD_F_I16, offsetof(ord_documenttype, extra.s1143), 0, 0},
    {2525, ORD_F_WIDE, offsetof(ord_documenttype, header.w2525), static_cast<int>(sizeof(ord_documenttype{}.header.w2525) / sizeof(wchar_t)), 1583},
    {1129, ORD_F_I16, offsetof(ord_documenttype, settings.surcharge[0].on), 0, 0},
    {1323, ORD_F_F32, offsetof(ord_documenttype, settings.surcharge[0].percent), 0, 0},
    {1130, ORD_F_I16, offsetof(ord_documenttype, settings.surcharge[1].on), 0, 0},
    {1324, ORD_F_F32, offsetof(ord_documenttype, settings.surcharge[1].percent), 0, 0},
    {1131, ORD_F_I16, offsetof(ord_documenttype, settings.surcharge[2].on), 0, 0},
    {1325, ORD_F_F32, offsetof(ord_documenttype, settings.surcharge[2].percent), 0, 0},
    {1132, ORD_F_I16, offsetof(ord_documenttype, settings.surcharge[3].on), 0, 0},
    {1326, ORD_F_F32, offsetof(ord_documenttype, settings.surcharge[3].percent), 0, 0},
    {1133, ORD_F_I16, offsetof(ord_documenttype, settings.surcharge[4].on), 0, 0},
    {1327, ORD_F_F32, offsetof(ord_documenttype, settings.surcharge[4].percent), 0, 0},
    {1148, ORD_F_I16, offsetof(ord_documenttype, settings.s1148.on), 0, 0},
    {1330, ORD_F_F32, offsetof(ord_documenttype, settings.s1148.percent), 0, 0},
    {1134, ORD_F_I16, offsetof(ord_documenttype, settings.s1134.on), 0, 0},
    {1328, ORD_F_F32, offsetof(ord_documenttype, settings.s1134.percent), 0, 0},
    {1209, ORD_F_I32, offsetof(ord_documenttype, header.counter1209), 0, 0},
    {1210, ORD_F_I32, offsetof(ord_documenttype, header.counter1210), 0, 0},
};

// Kept apart from ai so that writing with the ai table leaves 1123 and 1164 out while read_ai
// still loads them in a second pass over the same document. Moving an entry from here to ai would
// start storing it. Both entries are i16, so the count of refused numbers is 0 for this table, and
// read_ai can ignore it.
const ord_fieldtype airo[] = {
    {1123, ORD_F_I16, offsetof(ord_documenttype, settings.s1123), 0, 0},
    {1164, ORD_F_I16, offsetof(ord_documenttype, extra.s1164), 0, 0},
};

// Offsets count from one ord_partnertype, so the same table serves each of the four partner
// records that read_records looks up by name. Attribute numbers have meaning only within their own
// record kind: 1531 is here the older text of name[0], while in the row table it is code[0]. Look
// up a number in the table of the record at hand, not across tables.
const ord_fieldtype cu[] = {
    {1503, ORD_F_TEXT, offsetof(ord_partnertype, number), static_cast<int>(sizeof(ord_partnertype{}.number)), 0},
    {1530, ORD_F_TEXT, offsetof(ord_partnertype, t1530), static_cast<int>(sizeof(ord_partnertype{}.t1530)), 0},
    {1519, ORD_F_TEXT, offsetof(ord_partnertype, t1519), static_cast<int>(sizeof(ord_partnertype{}.t1519)), 0},
    {1518, ORD_F_TEXT, offsetof(ord_partnertype, t1518), static_cast<int>(sizeof(ord_partnertype{}.t1518)), 0},
    {2500, ORD_F_WIDE, offsetof(ord_partnertype, name[0]), static_cast<int>(sizeof(ord_partnertype{}.name[0]) / sizeof(wchar_t)), 1531},
    {2501, ORD_F_WIDE, offsetof(ord_partnertype, name[1]), static_cast<int>(sizeof(ord_partnertype{}.name[1]) / sizeof(wchar_t)), 1532},
    {2502, ORD_F_WIDE, offsetof(ord_partnertype, name[2]), static_cast<int>(sizeof(ord_partnertype{}.name[2]) / sizeof(wchar_t)), 1533},
    {2503, ORD_F_WIDE, offsetof(ord_partnertype, name[3]), static_cast<int>(sizeof(ord_partnertype{}.name[3]) / sizeof(wchar_t)), 1534},
    {2504, ORD_F_WIDE, offsetof(ord_partnertype, w2504), static_cast<int>(sizeof(ord_partnertype{}.w2504) / sizeof(wchar_t)), 1535},
    {2514, ORD_F_WIDE, offsetof(ord_partnertype, w2514), static_cast<int>(sizeof(ord_partnertype{}.w2514) / sizeof(wchar_t)), 1558},
    {2539, ORD_F_WIDE, offsetof(ord_partnertype, w2539), static_cast<int>(sizeof(ord_partnertype{}.w2539) / sizeof(wchar_t)), 0},
    {2505, ORD_F_WIDE, offsetof(ord_partnertype, w2505), static_cast<int>(sizeof(ord_partnertype{}.w2505) / sizeof(wchar_t)), 1536},
    {2506, ORD_F_WIDE, offsetof(ord_partnertype, w2506), static_cast<int>(sizeof(ord_partnertype{}.w2506) / sizeof(wchar_t)), 1537},
    {2507, ORD_F_WIDE, offsetof(ord_partnertype, w2507), static_cast<int>(sizeof(ord_partnertype{}.w2507) / sizeof(wchar_t)), 1538},
    {2508, ORD_F_WIDE, offsetof(ord_partnertype, w2508), static_cast<int>(sizeof(ord_partnertype{}.w2508) / sizeof(wchar_t)), 1539},
    {2520, ORD_F_WIDE, offsetof(ord_partnertype, w2520), static_cast<int>(sizeof(ord_partnertype{}.w2520) / sizeof(wchar_t)), 1568},
    {2509, ORD_F_WIDE, offsetof(ord_partnertype, w2509), static_cast<int>(sizeof(ord_partnertype{}.w2509) / sizeof(wchar_t)), 1540},
    {2510, ORD_F_WIDE, offsetof(ord_partnertype, w2510), static_cast<int>(sizeof(ord_partnertype{}.w2510) / sizeof(wchar_t)), 1541},
    {2511, ORD_F_WIDE, offsetof(ord_partnertype, w2511), static_cast<int>(sizeof(ord_partnertype{}.w2511) / sizeof(wchar_t)), 1542},
    {2512, ORD_F_WIDE, offsetof(ord_partnertype, w2512), static_cast<int>(sizeof(ord_partnertype{}.w2512) / sizeof(wchar_t)), 1543},
    {2513, ORD_F_WIDE, offsetof(ord_partnertype, w2513), static_cast<int>(sizeof(ord_partnertype{}.w2513) / sizeof(wchar_t)), 1544},
    {1545, ORD_F_TEXT, offsetof(ord_partnertype, t1545), static_cast<int>(sizeof(ord_partnertype{}.t1545)), 0},
    {1546, ORD_F_TEXT, offsetof(ord_partnertype, t1546), static_cast<int>(sizeof(ord_partnertype{}.t1546)), 0},
    {1548, ORD_F_TEXT, offsetof(ord_partnertype, t1548), static_cast<int>(sizeof(ord_partnertype{}.t1548)), 0},
    {1314, ORD_F_F32, offsetof(ord_partnertype, p1314), 0, 0},
    {1315, ORD_F_F32, offsetof(ord_partnertype, p1315), 0, 0},
    {1321, ORD_F_F32, offsetof(ord_partnertype, p1321), 0, 0},
    {1322, ORD_F_F32, offsetof(ord_partnertype, p1322), 0, 0},
    {1105, ORD_F_I16, offsetof(ord_partnertype, s1105), 0, 0},
    {1106, ORD_F_I16, offsetof(ord_partnertype, s1106), 0, 0},
    {1554, ORD_F_TEXT, offsetof(ord_partnertype, t1554), static_cast<int>(sizeof(ord_partnertype{}.t1554)), 0},
    {1555, ORD_F_TEXT, offsetof(ord_partnertype, t1555), static_cast<int>(sizeof(ord_partnertype{}.t1555)), 0},
    {1556, ORD_F_TEXT, offsetof(ord_partnertype, t1556), static_cast<int>(sizeof(ord_partnertype{}.t1556)), 0},
};

// Covers the row fields that are a plain copy of one attribute. ord_read_or handles the rest after
// this table has been read: the piece count 1104, the sub-product list 1203, the delivery kind
// with its older code, the manual price, the third discount and the parameter text. It relies on
// values loaded here, so these entries cannot simply be dropped: parent decides whether the
// sub-product list is read, number1205 is copied to loadednumber, and etolevel with description2
// sets seconddescflag.
const ord_fieldtype orf[] = {
    {1108, ORD_F_I16, offsetof(ord_rowtype, etolevel), 0, 0},
    {1119, ORD_F_I16, offsetof(ord_rowtype, s1119), 0, 0},
    {1118, ORD_F_I16, offsetof(ord_rowtype, kind), 0, 0},
    {1151, ORD_F_BYTE, offsetof(ord_rowtype, b1151), 0, 0},
    {1161, ORD_F_I16, offsetof(ord_rowtype, s1161), 0, 0},
    {1163, ORD_F_I16, offsetof(ord_rowtype, autosubkind), 0, 0},
    {1120, ORD_F_I32_AS_I16, offsetof(ord_rowtype, deliverygroup), 0, 0},
    {1531, ORD_F_TEXT, offsetof(ord_rowtype, code[0]), static_cast<int>(sizeof(ord_rowtype{}.code[0])), 0},
    {1532, ORD_F_TEXT, offsetof(ord_rowtype, code[1]), static_cast<int>(sizeof(ord_rowtype{}.code[1])), 0},
    {1533, ORD_F_TEXT, offsetof(ord_rowtype, code[2]), static_cast<int>(sizeof(ord_rowtype{}.code[2])), 0},
    {1534, ORD_F_TEXT, offsetof(ord_rowtype, code[3]), static_cast<int>(sizeof(ord_rowtype{}.code[3])), 0},
    {1571, ORD_F_TEXT, offsetof(ord_rowtype, identity), static_cast<int>(sizeof(ord_rowtype{}.identity)), 0},
    {1565, ORD_F_TEXT, offsetof(ord_rowtype, colour), static_cast<int>(sizeof(ord_rowtype{}.colour)), 0},
    {1201, ORD_F_I32, offsetof(ord_rowtype, id), 0, 0},
    {1204, ORD_F_I32, offsetof(ord_rowtype, number1204), 0, 0},
    {1205, ORD_F_I32, offsetof(ord_rowtype, number1205), 0, 0},
    {1202, ORD_F_I32, offsetof(ord_rowtype, parent), 0, 0},
    {1256, ORD_F_DATE, offsetof(ord_rowtype, d1256), 0, 0},
    {1259, ORD_F_DATE, offsetof(ord_rowtype, d1259), 0, 0},
    {1128, ORD_F_I16, offsetof(ord_rowtype, s1128), 0, 0},
    {1503, ORD_F_TEXT, offsetof(ord_rowtype, reference), static_cast<int>(sizeof(ord_rowtype{}.reference)), 0},
    {1125, ORD_F_I16, offsetof(ord_rowtype, s1125), 0, 0},
    {1126, ORD_F_I16, offsetof(ord_rowtype, desctextmode), 0, 0},
    {1569, ORD_F_TEXT, offsetof(ord_rowtype, plant), static_cast<int>(sizeof(ord_rowtype{}.plant)), 0},
    {1590, ORD_F_TEXT, offsetof(ord_rowtype, t1590), static_cast<int>(sizeof(ord_rowtype{}.t1590)), 0},
    {1518, ORD_F_TEXT, offsetof(ord_rowtype, t1518), static_cast<int>(sizeof(ord_rowtype{}.t1518)), 0},
    {1135, ORD_F_BYTE, offsetof(ord_rowtype, ptodesc), 0, 0},
    {1150, ORD_F_I16, offsetof(ord_rowtype, s1150), 0, 0},
    {2515, ORD_F_WIDE, offsetof(ord_rowtype, description), static_cast<int>(sizeof(ord_rowtype{}.description) / sizeof(wchar_t)), 1566},
    {2516, ORD_F_WIDE, offsetof(ord_rowtype, description2), static_cast<int>(sizeof(ord_rowtype{}.description2) / sizeof(wchar_t)), 1572},
    {2517, ORD_F_WIDE, offsetof(ord_rowtype, shorttext), static_cast<int>(sizeof(ord_rowtype{}.shorttext) / sizeof(wchar_t)), 1526},
    {1410, ORD_F_F64, offsetof(ord_rowtype, price.listprice), 0, 0},
    {1318, ORD_F_F32, offsetof(ord_rowtype, price.discount2), 0, 0},
    {1316, ORD_F_F32, offsetof(ord_rowtype, price.p1316), 0, 0},
    {1331, ORD_F_F32, offsetof(ord_rowtype, price.discount1), 0, 0},
    {1401, ORD_F_F64, offsetof(ord_rowtype, price.netunit), 0, 0},
    {1402, ORD_F_F64, offsetof(ord_rowtype, price.net), 0, 0},
    {1411, ORD_F_F64, offsetof(ord_rowtype, price.e1411), 0, 0},
    {1412, ORD_F_F64, offsetof(ord_rowtype, price.e1412), 0, 0},
    {1413, ORD_F_F64, offsetof(ord_rowtype, price.secondbase), 0, 0},
    {1414, ORD_F_F64, offsetof(ord_rowtype, price.e1414), 0, 0},
    {1415, ORD_F_F64, offsetof(ord_rowtype, price.e1415), 0, 0},
    {1416, ORD_F_F64, offsetof(ord_rowtype, price.e1416), 0, 0},
    {1420, ORD_F_F64, offsetof(ord_rowtype, price.e1420), 0, 0},
    {1440, ORD_F_F64, offsetof(ord_rowtype, price.e1440), 0, 0},
    {1403, ORD_F_F64, offsetof(ord_rowtype, price.netunit2), 0, 0},
    {1404, ORD_F_F64, offsetof(ord_rowtype, price.net2), 0, 0},
    {1425, ORD_F_F64, offsetof(ord_rowtype, price.a1425), 0, 0},
    {1439, ORD_F_F64, offsetof(ord_rowtype, price.e1439), 0, 0},
    {1166, ORD_F_I16, offsetof(ord_rowtype, price.e1166), 0, 0},
    {1435, ORD_F_F64, offsetof(ord_rowtype, price.e1435), 0, 0},
    {1436, ORD_F_F64, offsetof(ord_rowtype, price.e1436), 0, 0},
    {1437, ORD_F_F64, offsetof(ord_rowtype, price.e1437), 0, 0},
    {1438, ORD_F_F64, offsetof(ord_rowtype, price.e1438), 0, 0},
    {1427, ORD_F_F64, offsetof(ord_rowtype, price.a1427), 0, 0},
    {1314, ORD_F_F32, offsetof(ord_rowtype, price.increase), 0, 0},
    {1315, ORD_F_F32, offsetof(ord_rowtype, price.decrease), 0, 0},
    {1319, ORD_F_F32, offsetof(ord_rowtype, price.p1319), 0, 0},
    {1320, ORD_F_F32, offsetof(ord_rowtype, price.p1320), 0, 0},
    {1434, ORD_F_F64, offsetof(ord_rowtype, price.a1434), 0, 0},
    {1428, ORD_F_F64, offsetof(ord_rowtype, price.sales), 0, 0},
    {1429, ORD_F_F64, offsetof(ord_rowtype, price.salesunit), 0, 0},
    {1432, ORD_F_F64, offsetof(ord_rowtype, price.markedunit), 0, 0},
    {1430, ORD_F_F64, offsetof(ord_rowtype, price.sales2), 0, 0},
    {1431, ORD_F_F64, offsetof(ord_rowtype, price.salesunit2), 0, 0},
    {1433, ORD_F_F64, offsetof(ord_rowtype, price.markedunit2), 0, 0},
};

// Offsets count from ord_etotype, so the base must be the address of a row's eto member and not of
// the row itself. ord_read_ot uses the table only after it has found the row by its key and seen
// an etolevel above 0, which is why the row records have to be read before these.
const ord_fieldtype ot[] = {
    {1207, ORD_F_I32, offsetof(ord_etotype, i1207), 0, 0},
    {1208, ORD_F_I32, offsetof(ord_etotype, i1208), 0, 0},
    {1152, ORD_F_BYTE, offsetof(ord_etotype, b1152), 0, 0},
    {1153, ORD_F_I16, offsetof(ord_etotype, s1153), 0, 0},
    {1332, ORD_F_F32, offsetof(ord_etotype, f1332), 0, 0},
    {1154, ORD_F_I16, offsetof(ord_etotype, s1154), 0, 0},
    {1333, ORD_F_F32, offsetof(ord_etotype, f1333), 0, 0},
    {1160, ORD_F_BYTE, offsetof(ord_etotype, paramlist), 0, 0},
    {1155, ORD_F_I16, offsetof(ord_etotype, s1155), 0, 0},
    {1156, ORD_F_I16, offsetof(ord_etotype, s1156), 0, 0},
    {1262, ORD_F_DATE, offsetof(ord_etotype, d1262), 0, 0},
    {1263, ORD_F_DATE, offsetof(ord_etotype, d1263), 0, 0},
    {1157, ORD_F_I16, offsetof(ord_etotype, s1157), 0, 0},
    {1158, ORD_F_I16, offsetof(ord_etotype, s1158), 0, 0},
    {1585, ORD_F_TEXT, offsetof(ord_etotype, t1585), static_cast<int>(sizeof(ord_etotype{}.t1585)), 0},
    {2533, ORD_F_WIDE, offsetof(ord_etotype, w2533), static_cast<int>(sizeof(ord_etotype{}.w2533) / sizeof(wchar_t)), 1586},
    {2534, ORD_F_WIDE, offsetof(ord_etotype, w2534), static_cast<int>(sizeof(ord_etotype{}.w2534) / sizeof(wchar_t)), 1587},
    {1159, ORD_F_I16, offsetof(ord_etotype, s1159), 0, 0},
    {2535, ORD_F_WIDE, offsetof(ord_etotype, w2535), static_cast<int>(sizeof(ord_etotype{}.w2535) / sizeof(wchar_t)), 1588},
    {2536, ORD_F_WIDE, offsetof(ord_etotype, w2536), static_cast<int>(sizeof(ord_etotype{}.w2536) / sizeof(wchar_t)), 1589},
    {1594, ORD_F_TEXT, offsetof(ord_etotype, t1594), static_cast<int>(sizeof(ord_etotype{}.t1594)), 0},
    {2537, ORD_F_WIDE, offsetof(ord_etotype, w2537), static_cast<int>(sizeof(ord_etotype{}.w2537) / sizeof(wchar_t)), 1596},
    {1593, ORD_F_TEXT, offsetof(ord_etotype, t1593), static_cast<int>(sizeof(ord_etotype{}.t1593)), 0},
    {1595, ORD_F_TEXT, offsetof(ord_etotype, t1595), static_cast<int>(sizeof(ord_etotype{}.t1595)), 0},
};

// The group's number and kind are not listed: read_delivery_groups takes the number from the
// record's key, and the kind from 1162 or, when that is missing, from 1122 after conversion. With
// only texts and dates here, no number can be refused, so the reader's count for this table is 0.
// A numeric entry added later would make that ignored count matter.
const ord_fieldtype dg[] = {
    {1569, ORD_F_TEXT, offsetof(ord_deliverygrouptype, plant), static_cast<int>(sizeof(ord_deliverygrouptype{}.plant)), 0},
    {1590, ORD_F_TEXT, offsetof(ord_deliverygrouptype, t1590), static_cast<int>(sizeof(ord_deliverygrouptype{}.t1590)), 0},
    {1560, ORD_F_TEXT, offsetof(ord_deliverygrouptype, name), static_cast<int>(sizeof(ord_deliverygrouptype{}.name)), 0},
    {1256, ORD_F_DATE, offsetof(ord_deliverygrouptype, d1256), 0, 0},
    {1258, ORD_F_DATE, offsetof(ord_deliverygrouptype, d1258), 0, 0},
};

} // namespace ord_file_fields_detail

// Used with an ord_documenttype as base. The returned table points at constant static data, so it
// stays valid for the whole run and must not be released.
ord_fieldtable ord_fields_ai()
{
    // The count is worked out here because only this source sees the array with its full type;
    // through the pointer in ord_fieldtable the length would be lost. An entry added to the array
    // is therefore counted without another change.
    return {ord_file_fields_detail::ai, sizeof ord_file_fields_detail::ai / sizeof ord_file_fields_detail::ai[0]};
}

// Takes the same ord_documenttype base as the main header table. It is meant for ord_fields_read;
// giving it to ord_fields_write would store its entries after all.
ord_fieldtable ord_fields_ai_read_only()
{
    return {ord_file_fields_detail::airo, sizeof ord_file_fields_detail::airo / sizeof ord_file_fields_detail::airo[0]};
}

// Used with an ord_partnertype as base. ord_read_cu zeroes the partner first, so fields without an
// entry here start at zero.
ord_fieldtable ord_fields_cu()
{
    return {ord_file_fields_detail::cu, sizeof ord_file_fields_detail::cu / sizeof ord_file_fields_detail::cu[0]};
}

// Used with an ord_rowtype as base. The row must already be initialised, since ord_read_or clears
// it with ord_row_clear before the fields are filled.
ord_fieldtable ord_fields_or()
{
    return {ord_file_fields_detail::orf, sizeof ord_file_fields_detail::orf / sizeof ord_file_fields_detail::orf[0]};
}

// Used with the eto part of a row as base, as ord_read_ot does with &row->eto.
ord_fieldtable ord_fields_ot()
{
    return {ord_file_fields_detail::ot, sizeof ord_file_fields_detail::ot / sizeof ord_file_fields_detail::ot[0]};
}

// Used with an ord_deliverygrouptype as base, which the reader creates zeroed for each record.
ord_fieldtable ord_fields_dg()
{
    return {ord_file_fields_detail::dg, sizeof ord_file_fields_detail::dg / sizeof ord_file_fields_detail::dg[0]};
}

// Adds one attribute to the record for each table entry, taking the value from base plus the
// entry's offset. The record goes to the insert calls by address, so the caller should go on with
// *rec as it stands afterwards and not with a copy of the pointer taken before. The struct itself
// is not changed. Attributes outside the table, such as a row's piece count, have to be added by
// the caller.
void ord_fields_write(qb_file_handle db, qb_record** rec, const ord_fieldtable& table, const void* base)
{
    // The offsets are in bytes, so the base must be a char pointer before they are added to it.
    const char* b = static_cast<const char*>(base);
    // Entries are inserted in table order, so rearranging a table changes the order of attributes
    // in newly written records. Reading looks each attribute up by its number and does not depend
    // on that order.
    for (size_t i = 0; i < table.count; ++i) {
        const ord_fieldtype& f = table.fields[i];
        const char* p = b + f.offset;
        auto id = static_cast<qb_attribute_id>(f.attr);
        // There is no default case: an entry of a kind not listed would be passed over without a
        // word. A new ord_fieldkind needs a case here and in ord_fields_read, or its fields are
        // lost on one of the two ways.
        switch (f.kind) {
        case ORD_F_I16:
            qbinsertatt(db, rec, id, p, 1);
            break;
        // The file holds an i16 where the struct holds one byte, so the value is widened into a
        // local first; passing p would let the neighbouring byte be taken as half of the number.
        // Going through uint8_t keeps the value positive: a byte of 200 is stored as 200, not as
        // -56 where char is signed.
        case ORD_F_BYTE: {
            int16_t v = static_cast<uint8_t>(*p);
            qbinsertatt(db, rec, id, &v, 1);
            break;
        }
        // The struct field has four bytes but the attribute is read back as i16, so only values
        // from -32768 to 32767 can survive a save and a load. The value is handed over as a full
        // number, not as a pointer to the field, so that no half of the four bytes is mistaken for
        // it.
        case ORD_F_I32_AS_I16: {
            int32_t v;
            std::memcpy(&v, p, sizeof v);
            ord_att_put_value(db, rec, f.attr, v);
            break;
        }
        // These kinds are stored just as they lie in memory, so the field's own address is passed
        // with a count of one element. The call names neither type nor width, which is why the
        // table's field must have the very type of the attribute.
        case ORD_F_I32:
        case ORD_F_F32:
        case ORD_F_F64:
        case ORD_F_DATE:
            qbinsertatt(db, rec, id, p, 1);
            break;
        // The entry's size is not passed on, so the text has to end with its terminator inside the
        // field.
        case ORD_F_TEXT:
            ord_att_put_text(db, rec, f.attr, p);
            break;
        // The length is given as -1 and not as the entry's size, so the string's terminator must
        // mark its end. Only the wide attribute is written; the older text number in the entry
        // serves reading alone.
        case ORD_F_WIDE:
            qbinsertwsz(db, rec, id, reinterpret_cast<const wchar_t*>(p), -1);
            break;
        }
    }
}

// Fills the struct entry by entry and returns how many floating-point values were refused, not an
// error code: the rest of the record is still taken. Numbers missing from the record do not keep
// what the struct held before but become 0. Dates have no such default here, so the callers clear
// or zero the struct first. note_refused turns a count above 0 into one line of the warning log.
int ord_fields_read(qb_file_handle db, const qb_record* rec, const ord_fieldtable& table, void* base)
{
    char* b = static_cast<char*>(base);
    int refused = 0;
    for (size_t i = 0; i < table.count; ++i) {
        const ord_fieldtype& f = table.fields[i];
        char* p = b + f.offset;
        switch (f.kind) {
        case ORD_F_I16: {
            // The last argument is the value taken when the record lacks the attribute. A field
            // whose default is not 0 cannot be loaded through a table; that is why ord_read_or
            // reads the piece count itself, with a default of 1.
            int16_t v = ord_att_get_i16(db, rec, f.attr, 0);
            // Copying the bytes, here and in the other numeric cases, works whatever the alignment
            // of the field and needs no cast of p to a number type.
            std::memcpy(p, &v, sizeof v);
            break;
        }
        // Undoes the widening done on writing. Only the low eight bits are kept: 200 comes back as
        // 200, while a stored 256 would become 0.
        case ORD_F_BYTE:
            *reinterpret_cast<uint8_t*>(p) = static_cast<uint8_t>(ord_att_get_i16(db, rec, f.attr, 0));
            break;
        case ORD_F_I32: {
            int32_t v = ord_att_get_i32(db, rec, f.attr, 0);
            std::memcpy(p, &v, sizeof v);
            break;
        }
        // Read as i16 and then widened with its sign, so a stored -1 gives -1 and not 65535. The
        // whole int32_t is copied, because setting only two bytes would leave old data in the
        // upper half of the field.
        case ORD_F_I32_AS_I16: {
            int32_t v = ord_att_get_i16(db, rec, f.attr, 0);
            std::memcpy(p, &v, sizeof v);
            break;
        }
        case ORD_F_F32: {
            float v = 0;
            // Only a result of 1, a number that is not finite, is counted. A negative result means
            // that the attribute is missing, as the fallback to older attributes in ord_read_or
            // shows; that is ordinary in a file and must not raise a warning.
            refused += ord_att_read_f32(db, rec, f.attr, &v) == 1 ? 1 : 0;
            // Copied whatever the result was, so a refused or missing number overwrites the field
            // with the 0 that v started from.
            std::memcpy(p, &v, sizeof v);
            break;
        }
        case ORD_F_F64: {
            double v = 0;
            // A row whose attributes 1410 and 1401 both hold NaN adds 1 twice here, so the
            // function returns 2, listprice and netunit are 0, and the log gets a single line for
            // that row.
            refused += ord_att_read_f64(db, rec, f.attr, &v) == 1 ? 1 : 0;
            std::memcpy(p, &v, sizeof v);
            break;
        }
        // The item goes straight into the struct without a size, so the field must be as wide as
        // the stored date.
        case ORD_F_DATE:
            ord_att_get_item(db, rec, f.attr, p);
            break;
        case ORD_F_TEXT:
            // Here the entry's size does matter: it tells the call how many bytes the field can
            // hold, so it must stay the size of the array that the offset points to.
            ord_att_get_text(db, rec, f.attr, p, f.size);
            break;
        case ORD_F_WIDE:
            // Both attribute numbers go along, the older text first and the wide one second, so
            // that a file which holds only the older text can still fill the field. An older
            // number of 0 stands for an attribute that has no such forerunner. The call takes its
            // size in bytes while the table counts characters, hence the multiplication: with the
            // two-byte wchar_t of Windows, a field of 41 characters is passed as 82. Without it
            // only half of the field would be used.
            ord_att_get_wide(db, rec, f.older, f.attr, reinterpret_cast<wchar_t*>(p),
                             f.size * static_cast<int>(sizeof(wchar_t)));
            break;
        }
    }
    // The count covers this table alone. ord_read_or adds its own refused prices and discount to
    // it before passing the sum on.
    return refused;
}
