// The quotation document: header, partners, settings, positions with their
// order rows, and delivery groups. Texts are fixed-size and zero-terminated
// (ANSI in the system code page, wide texts UTF-16); containers are gw
// arrays copied by value, so a row taken out of one is a shallow copy until
// ord_row_copy makes it deep.
#pragma once

#include <stdint.h>

#include "gwarray.h"
#include "gwdate.h"

// Limits of the file keys, of sub-product lists and of the position manager.
enum {
    ORD_MAX_POSITIONS = 9999,
    ORD_MAX_ROWS = 9999,
    // Dimensions ord_rowtype::sub, as ORD_USER601_MAX does user601, so a change of either alters
    // the size and layout of each row.
    ORD_MAX_SUBPRODUCTS = 40,
    ORD_MAX_MANAGED_POSITIONS = 99,
    ORD_PIECE_TEXT_MAX = 399,
    ORD_USER601_MAX = 60,
    ORD_MAX_PIECES = 9999, // the most pieces a row's "Pieces:" field takes
};

// Row kinds.
enum { ORD_ROW_PRODUCT = 0, ORD_ROW_FREE = 1, ORD_ROW_COLOUR = 2, ORD_ROW_JOINED = 3 };

// Document states.
enum { ORD_STATE_NEW = 0, ORD_STATE_SAVED = 1, ORD_STATE_MODIFIED = 2 };

// Array sizes include the terminator: currency takes 3 characters, salesorg 4 and projectname 35.
// Code that fills a field has to cut the text to one less than its size.
struct ord_headertype {
    wchar_t w2526[11];
    char identity[41]; // 1571: 32 upper-case hex digits
    // A proposed file name comes from extref1564 first and from extref1563 when that is empty;
    // saving under a new name empties both.
    char extref1563[19];
    char extref1564[19];
    int32_t counter1209;
    int32_t counter1210;
    char t1504[41];
    char t1573[9];
    char t1574[9];
    char t1553[9];
    char t1580[9];
    char t1584[9];
    char salesorg[5]; // 1506
    char t1508[5];
    char t1509[4];
    char t1510[3];
    char t1528[41];
    char t1529[41];
    gwdate quotedate;    // 1254
    gwdate validdate;    // 1255
    gwdate validcopy;    // 1256
    gwdate deliverydate; // 1257
    gwdate d1260;
    int16_t flag1121;
    int16_t flag1117;
    int16_t s1102;
    int16_t s1103;
    wchar_t projectname[36]; // 2527
    wchar_t w2528[36];
    wchar_t w2529[36];
    wchar_t w2525[133];
    char incoterm[4];       // 1514
    char incotermplace[31]; // 1515
    char t1516[5];
    char t1518[3];
    char t1554[81];
    char t1555[81];
    char t1556[81];
    char t1557[2];
    int16_t orderkind; // 1127
    int16_t s1141;
    int16_t s1137;
    char currency[4]; // 1517
    char t1519[2];
    int16_t s1138;
    wchar_t w2522[3001];
    // Edited in place by ord_project_info_dlg, which derives its length limit from this array's
    // size.
    wchar_t projectinfo[3001]; // 2521
    wchar_t w2524[3001];
    wchar_t w2523[2001];
};

struct ord_partnertype {
    // The number 1503 also stands at ord_rowtype::reference, which holds 30 characters against 10
    // here, so the number alone does not tell how long a text may be.
    char number[11]; // 1503
    wchar_t name[4][36]; // 2500-2503
    wchar_t w2520[51];
    wchar_t w2504[36];
    wchar_t w2514[36];
    wchar_t w2539[36];
    wchar_t w2508[36];
    wchar_t w2505[36];
    wchar_t w2507[4];
    wchar_t w2506[4];
    wchar_t w2509[11];
    wchar_t w2512[11];
    wchar_t w2510[11];
    wchar_t w2511[31];
    wchar_t w2513[3];
    char t1545[17];
    char t1546[17];
    char t1548[32];
    char t1530[5];
    char t1519[2];
    char t1518[3];
    int16_t s1105;
    int16_t s1106;
    char t1554[81];
    char t1555[81];
    char t1556[81];
    float p1314;
    float p1315;
    float p1321;
    float p1322;
};

// An on/off setting with its percentage.
struct ord_surchargetype {
    int16_t on;
    float percent;
};

struct ord_settingstype {
    int16_t s1123;
    int16_t locked; // 1145
    int16_t s1124;  // written as 11
    int16_t s1165;
    gwdate d1264;
    wchar_t w2538[36];
    // The numbers run in step with the index: element i has 1129 + i and 1323 + i, so element 4
    // has 1133 and 1327.
    ord_surchargetype surcharge[5]; // 1129/1323 .. 1133/1327
    ord_surchargetype s1148;        // 1148/1330
    ord_surchargetype s1134;        // 1134/1328
    int16_t pricesconfirmed;        // 1136
    float f1312;
    char ordertype[3]; // 1592
    int16_t s1144;
};

// Further header fields stored with the document.
struct ord_docextratype {
    int16_t s1140;
    char t1582[41];
    float f1329;
    int16_t s1142;
    gwdate d1261;
    char t1559[12];
    int16_t s1143;
    int16_t s1164;
};

struct ord_pricetype {
    float increase;  // 1314
    float decrease;  // 1315
    float p1320;
    float p1319;
    double a1434;
    // The three discounts stand in the order 2, 3, 1, so an initialiser that goes by position
    // would mix them up; assign them by name.
    float discount2; // 1318
    float discount3; // 1311
    float discount1; // 1331
    double listprice; // 1410, for the whole quantity
    int16_t manualflag; // 1111
    double manualprice; // 1406
    double gross;
    double discounted;
    double net;         // 1402
    double netunit;     // 1401
    double sales;       // 1428
    double salesunit;   // 1429
    double markedunit;  // 1432
    double e1411;
    double e1412;
    double secondbase; // 1413
    double e1414;
    double e1415;
    double e1416;
    double e1420;
    double e1440;
    float p1316;
    double net2;        // 1404
    double netunit2;    // 1403
    double sales2;      // 1430
    double salesunit2;  // 1431
    double markedunit2; // 1433
    double a1425;
    double a1427;
    int16_t e1166;
    double e1436;
    double e1435;
    double e1437;
    double e1438;
    double e1439;
};

// The ETO block of a row (record OT).
struct ord_etotype {
    int32_t i1207;
    int32_t i1208;
    uint8_t b1152;
    int16_t s1153;
    float f1332;
    int16_t s1154;
    float f1333;
    uint8_t paramlist; // 1160: the ETO text lists the configuration's parameters
    int16_t s1155;
    int16_t s1156;
    gwdate d1262;
    gwdate d1263;
    int16_t s1157;
    int16_t s1158;
    char t1585[21];
    wchar_t w2533[2001];
    wchar_t w2534[2001];
    int16_t s1159;
    wchar_t w2535[21];
    wchar_t w2536[201];
    char t1594[21];
    wchar_t w2537[7];
    char t1593[21];
    char t1595[21];
};

// A row is large: its wide texts, those of the ETO block included, come to 8775 elements or 17550
// bytes on Windows. Plain assignment copies all of that, yet still shares what partext points to.
// Pass rows by pointer where a copy is not needed.
struct ord_rowtype {
    int16_t kind;
    int32_t clippos;
    int32_t cliprow;
    char code[4][31];
    char colour[11]; // 1565
    wchar_t description[2001];  // 2515
    wchar_t description2[2001]; // 2516
    wchar_t additional[501];    // 2518
    wchar_t shorttext[41];      // 2517
    char t1518[3];
    int16_t quantity;      // 1104
    int16_t deliverykind;  // 1162
    int16_t s1119;
    int16_t etolevel; // 1108
    int16_t s1161;
    int16_t seconddescflag;
    int16_t autosubkind; // 1163
    char identity[41];   // 1571
    uint8_t secondprice;
    uint8_t zeropriceallowed;
    uint8_t b1151;
    ord_pricetype price;
    ord_etotype eto;
    int32_t deliverygroup; // 1120
    gwdate d1256;
    gwdate d1259;
    int16_t s1128;
    int16_t n601;
    uint8_t user601[ORD_USER601_MAX];
    char plant[9];  // 1569
    char t1590[5];
    int16_t s1125;
    int16_t desctextmode; // 1126
    uint8_t ptodesc;      // 1135
    int16_t s1150;
    char reference[31]; // 1503
    // Drawn from the document with ord_new_row_id before the row is appended.
    int32_t id;         // 1201
    int32_t parent;     // 1202
    int16_t nsub;
    // Holds row numbers, not pointers, with a fixed room of 40.
    int32_t sub[ORD_MAX_SUBPRODUCTS]; // 1203
    int32_t loadednumber;
    int32_t number1204;
    int32_t number1205;
    // After a plain assignment two rows hold this same pointer, so only one of them may release
    // it.
    char* partext;      // 1576, heap
    gwszarray pieces;   // 1577
};

struct ord_positiontype {
    char name[31];
    int32_t number; // 1205 of the OP record
    // The array type does not name its elements; a cast to another type than ord_rowtype would
    // compile and read garbage.
    gwarray rows;   // of ord_rowtype
};

// The plant, t1590, the kind and d1256 have counterparts with the same numbers in ord_rowtype, so
// a change of size or meaning has to be made in both.
struct ord_deliverygrouptype {
    int32_t number;
    char plant[9]; // 1569
    char t1590[5];
    int16_t kind; // 1162
    gwdate d1258;
    gwdate d1256;
    char name[31]; // 1560
};

// The current position exists twice: as cur, and as the element of positions at index curpos. They
// are separate values, so writing cur.name does not by itself change the array; ord_pos_put with
// curpos stores it.
struct ord_documenttype {
    // Empty for a new document. After opening it holds the full path, also when the file was named
    // relative to the current folder.
    char filename[300];
    ord_headertype header;
    int16_t postextmode; // 1139
    ord_docextratype extra;
    ord_partnertype partners[4];
    ord_settingstype settings;
    // New gives ORD_STATE_NEW, opening and saving give ORD_STATE_SAVED, and a merge gives
    // ORD_STATE_MODIFIED. Answering No to the save question also sets ORD_STATE_SAVED although
    // nothing was written, so this value does not prove that the file matches.
    int16_t state;
    // Makes the save question ask about the lock first, but only when the program is exiting.
    int16_t sharedlock;
    char locktag[8];
    int32_t nextrowid;
    int32_t counter2;
    int32_t curpos;
    ord_positiontype cur;
    gwarray positions;  // of ord_positiontype
    gwarray delgroups;  // of ord_deliverygrouptype
};

// Partner block order and record keys.
enum { ORD_SOLD_TO = 0, ORD_SHIP_TO = 1, ORD_AGENT = 2, ORD_DLR_CMR = 3 };
