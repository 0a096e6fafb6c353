// The data writer: text tables into data files, every value kind read back,
// the same bytes for the same tables, and malformed tables refused with
// their line and no file left behind.
#include <windows.h>

#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "database/velda_access.h"
#include "databuild.h"
#include "tav_test_support.h"

namespace {

// A dictionary with one attribute of each kind the writer encodes.
const char kDictionary[] =
    "mask *.TST\n"
    "keytype 10\n"
    "classid 2\n"
    "objectid 10\n"
    "attribute 1010 FLAGS\n"
    "attribute 1150 WIDTH\n"
    "attribute 1210 COUNT\n"
    "attribute 1275 MADE\n"
    "attribute 1310 PRICE\n"
    "attribute 1410 LENGTH\n"
    "attribute 1460 ORIGIN\n"
    "attribute 1550 NAME length 12 charset 0\n"
    "attribute 1551 TITLE charset 1\n"
    "usertype 1604 CODE size 6\n"
    "compound 1605 ITEM\n"
    "member 201 LABEL length 4\n"
    "member 211 AMOUNT\n"
    "member 215 RATE\n"
    "class A ALPHA\n"
    "class BB BETA\n";

// GoogleTest makes a new fixture for each TEST_F, so every test starts in its own folder with
// d.txt and the d.ddq that ddqbuild makes from it. A failed ASSERT in SetUp skips the test body,
// so no test runs against a missing dictionary.
class DataBuild : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tavtest::writeFileBytes(dir_.file(L"d.txt"), kDictionary));
        ASSERT_EQ(tavtest::runProgram(L"ddqbuild.exe",
                                        L"\"" + dir_.file(L"d.txt") + L"\" \"" + dir_.file(L"d.ddq") + L"\""),
                  0);
    }

    // Builds out.dat from one table; true on success, the message in message_.
    bool build(const std::string& table, const wchar_t* output = L"out.dat")
    {
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that returns bool. The table goes to t.txt whatever the output is
        // called, which is why messages are later searched for "t.txt:".
        EXPECT_TRUE(tavtest::writeFileBytes(dir_.file(L"t.txt"), table));
        return qb_build_datafile(dir_.file(L"d.ddq"), {dir_.file(L"t.txt")}, dir_.file(output), message_);
    }

    bool exists(const wchar_t* name) const
    {
        return GetFileAttributesW(dir_.file(name).c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    tavtest::TempDir dir_;
    std::string message_;
};

// The first record gives a value to every attribute of kDictionary. The input forms are mixed on
// purpose of coverage: an attribute named by number (1150), coordinates separated by commas or by
// blanks, escaped quotes, and an ITEM list that goes on over several lines because each unfinished
// line ends in a comma.
const char kTable[] =
    "# every kind of value\n"
    "[A first]\n"
    "FLAGS = 1, 2, 255\n"
    "1150 = -300\n"
    "COUNT = 70000\n"
    "MADE = 2025-02-28\n"
    "PRICE = 12.5\n"
    "LENGTH = 0.125\n"
    "ORIGIN = {1, 2, 3}, {4 5 6}\n"
    "NAME = \"Grüße \\\"x\\\"\"   # Western code page\n"
    "TITLE = \"Ωmega \", \"and more\"\n"
    "CODE = \"AB-12\"\n"
    "ITEM = {\"one\", 7, 0.5},\n"
    "       # a comment between the lines\n"
    "       {\"two\", -8,\n"
    "        1.5}\n"
    "[BB \"second\"]\n"
    "1150 = 1\n";

TEST_F(DataBuild, EveryKindOfValueReadsBack)
{
    ASSERT_TRUE(build(kTable)) << message_;
    qb_file_handle f = qbopendatabasew(dir_.file(L"d.ddq").c_str(), dir_.file(L"out.dat").c_str(), 0);
    ASSERT_GE(f, 0);
    EXPECT_EQ(qbgetnrecs(f), 2);
    qb_record* r = qbfindrec(f, "A", "first", 0);
    ASSERT_NE(r, nullptr);
    uint8_t flags[3];
    uint16_t n = 0;
    qbcopyatt(f, r, 1010, &n, flags, sizeof flags);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(flags[2], 255);
    int16_t width = 0;
    qbcopyatt(f, r, 1150, &n, &width, sizeof width);
    EXPECT_EQ(width, -300);
    int32_t count = 0;
    qbcopyatt(f, r, 1210, &n, &count, sizeof count);
    EXPECT_EQ(count, 70000);
    uint8_t made[4];
    qbcopyatt(f, r, 1275, &n, made, sizeof made);
    EXPECT_EQ(made[0], 28);
    EXPECT_EQ(made[1], 2);
    // The year follows day and month, low byte first: 2025 is stored as 0xE9 0x07, and 233 + 7 *
    // 256 = 2025.
    EXPECT_EQ(made[2] | made[3] << 8, 2025);
    float price = 0;
    qbcopyatt(f, r, 1310, &n, &price, sizeof price);
    EXPECT_FLOAT_EQ(price, 12.5f);
    double length = 0;
    qbcopyatt(f, r, 1410, &n, &length, sizeof length);
    EXPECT_DOUBLE_EQ(length, 0.125);
    float origin[6];
    qbcopyatt(f, r, 1460, &n, origin, sizeof origin);
    // The count is of items, not floats or bytes. One ORIGIN item is three 4-byte floats, so two
    // items fill all 24 bytes of the array and origin[5] is the last number of the second triple.
    EXPECT_EQ(n, 2);
    EXPECT_FLOAT_EQ(origin[5], 6.0f);
    wchar_t text[40];
    qbcopywsz(f, r, 1550, text, sizeof text, -1);
    EXPECT_STREQ(text, L"Grüße \"x\"");
    char narrow[40];
    qbcopyatt(f, r, 1550, &n, narrow, sizeof narrow);
    // The text has 5 + 1 + 3 = 9 characters. In UTF-8 the ü and the ß would take two bytes each
    // and give 11, so 9 also shows that no closing zero is counted.
    EXPECT_EQ(n, 9) << "one byte a character in the Western code page";
    qbcopywsz(f, r, 1551, text, sizeof text, -1);
    EXPECT_STREQ(text, L"Ωmega and more") << "pieces joined, in UTF-8";
    char code[6];
    qbcopyatt(f, r, 1604, &n, code, sizeof code);
    // CODE has a fixed size of 6, so the five characters are followed by a zero. Both strings are
    // made with an explicit length, since a plain literal would end at that zero.
    EXPECT_EQ(std::string(code, 6), std::string("AB-12\0", 6));
    uint8_t items[20];
    qbcopyatt(f, r, 1605, &n, items, sizeof items);
    ASSERT_EQ(n, 2);
    // An ITEM takes 4 bytes of LABEL, 2 of AMOUNT and 4 of RATE, with no padding between them. The
    // second item therefore starts at byte 10, its AMOUNT at 14 and its RATE at 16.
    EXPECT_STREQ(reinterpret_cast<char*>(items + 10), "two");
    int16_t amount;
    memcpy(&amount, items + 14, 2);
    EXPECT_EQ(amount, -8);
    float rate;
    memcpy(&rate, items + 16, 4);
    EXPECT_FLOAT_EQ(rate, 1.5f);
    // Given back before r is overwritten by the next search, which would lose the pointer.
    qbreleaseatt(r);
    r = qbfindrec(f, "BB", "second", 0);
    EXPECT_NE(r, nullptr) << "quoted object ID, two-letter class";
    qbreleaseatt(r);
    char check[100];
    EXPECT_EQ(qbcheckindex(f, check, sizeof check), 0) << check;
    qbclosedatabase(f);
    // The four are d.txt, d.ddq, t.txt and out.dat.
    EXPECT_EQ(tavtest::entriesIn(dir_.path()), 4) << "no temporary file is left";
}

TEST_F(DataBuild, TheSameTablesGiveTheSameBytes)
{
    std::string many = kTable;
    // The object IDs r0 to r299 differ from each other and from "first", and stay within the 10
    // characters the dictionary allows. A repeated key would make the build fail.
    for (int i = 0; i < 300; ++i)
        many += "[A r" + std::to_string(i) + "]\nNAME = \"record " + std::to_string(i) + "\"\n";
    ASSERT_TRUE(build(many, L"one.dat")) << message_;
    ASSERT_TRUE(build(many, L"two.dat")) << message_;
    std::string one = tavtest::readFileBytes(dir_.file(L"one.dat"));
    EXPECT_GT(one.size(), 4096u);
    // Compared inside EXPECT_TRUE so that a mismatch does not print two whole binary files, as
    // EXPECT_EQ would.
    EXPECT_TRUE(one == tavtest::readFileBytes(dir_.file(L"two.dat")));
}

struct Bad {
    const char* table;
    // Counted from 1, blank lines included.
    int line;
    const char* why;  // a part of the message
};

TEST_F(DataBuild, MalformedTablesNameTheLineAndWriteNoFile)
{
    const Bad cases[] = {
        {"WIDTH = 1\n", 1, "before the first record"},
        {"[A x]\nWIDTH 1\n", 2, "NAME = VALUES"},
        {"[A x]\nWIDTH =\n", 2, "no value"},
        {"[A]\n", 1, "class and an object ID"},
        {"[A x\n", 1, "']'"},
        {"[C x]\nWIDTH = 1\n", 1, "no class 'C'"},
        {"[ABC x]\n", 1, "longer than 2"},
        {"[A abcdefghijk]\n", 1, "longer than 10"},
        {"[A x]\nHEIGHT = 1\n", 2, "no attribute HEIGHT"},
        {"[A x]\n1999 = 1\n", 2, "no attribute 1999"},
        {"[A x]\nWIDTH = 40000\n", 2, "outside"},
        {"[A x]\nWIDTH = 1.5\n", 2, "not a whole number"},
        {"[A x]\nFLAGS = 1, -1\n", 2, "outside"},
        {"[A x]\nPRICE = abc\n", 2, "not a number"},
        {"[A x]\nMADE = 2025-13-01\n", 2, "not a date"},
        {"[A x]\nNAME = 12\n", 2, "quoted text"},
        {"[A x]\nNAME = \"far too long a name\"\n", 2, "longer than 12"},
        {"[A x]\nNAME = \"Ωmega\"\n", 2, "code page"},
        {"[A x]\nNAME = \"open\n", 2, "closing quote"},
        {"[A x]\nNAME = \"\\q\"\n", 2, "escape"},
        {"[A x]\nITEM = {\"a\", 1}\n", 2, "has 3 values, not 2"},
        {"[A x]\nITEM = \"a\", 1, 2\n", 2, "{ ... }"},
        {"[A x]\nITEM = {\"a\", {1}, 2}\n", 2, "do not nest"},
        {"[A x]\nORIGIN = {1, 2}\n", 2, "has 3 values"},
        {"[A x]\nCODE = \"1234567\"\n", 2, "6 bytes"},
        {"[A x]\nWIDTH = 1,\n\n", 2, "not finished"},
        {"[A x]\nWIDTH = 1\nWIDTH = 2\n", 3, "given twice"},
        {"[A x]\nWIDTH = 1\n\n[A x]\n", 4, "same key as"},
        {"[A x]\nWIDTH = }\n", 2, "without '{'"},
    };
    for (const Bad& c : cases) {
        // A good file is built first in every round, so that the refused build finds an out.dat in
        // place. Its absence afterwards shows that old data cannot be taken for the result of the
        // new table.
        ASSERT_TRUE(build("[A old]\nWIDTH = 1\n")) << message_;
        EXPECT_FALSE(build(c.table)) << c.table;
        std::string place = "t.txt:" + std::to_string(c.line) + ": ";
        EXPECT_NE(message_.find(place), std::string::npos) << c.table << " -> " << message_;
        EXPECT_NE(message_.find(c.why), std::string::npos) << c.table << " -> " << message_;
        EXPECT_FALSE(exists(L"out.dat")) << "neither a new nor the old file: " << c.table;
        EXPECT_FALSE(exists(L"out.dat.tmp")) << c.table;
    }
}

TEST_F(DataBuild, LongObjectIdsAreNumbers)
{
    ASSERT_TRUE(tavtest::writeFileBytes(dir_.file(L"l.txt"), "keytype long\nclassid 2\nattribute 1512 TEXT\n"
                                                              "class S TEXTS\nclass 0 NAMES\n"));
    ASSERT_EQ(tavtest::runProgram(L"ddqbuild.exe",
                                    L"\"" + dir_.file(L"l.txt") + L"\" \"" + dir_.file(L"l.ddq") + L"\""),
              0);
    ASSERT_TRUE(tavtest::writeFileBytes(dir_.file(L"t.txt"), "[0 0]\nTEXT = \"names\"\n[S 2001]\nTEXT = \"&Ok\"\n"));
    // The list holds a path, not the text, so the loop below can rewrite t.txt and pass the same
    // list again.
    std::vector<std::wstring> tables = {dir_.file(L"t.txt")};
    ASSERT_TRUE(qb_build_datafile(dir_.file(L"l.ddq"), tables, dir_.file(L"l.dat"), message_)) << message_;
    qb_file_handle f = qbopendatabasew(dir_.file(L"l.ddq").c_str(), dir_.file(L"l.dat").c_str(), 0);
    ASSERT_GE(f, 0);
    // With long keys the object ID is passed as the address of a 32-bit integer. The digits "2001"
    // would be taken as four raw bytes of a different number.
    int32_t key = 2001;
    char text[10];
    EXPECT_NE(qbfindatt(f, "S", reinterpret_cast<char*>(&key), 1512, nullptr, text, sizeof text), nullptr);
    EXPECT_STREQ(text, "&Ok");
    qbclosedatabase(f);

    const Bad cases[] = {
        {"[S x]\n", 1, "not a whole number"},
        {"[S -1]\n", 1, "end record"},
        {"[S 5]\n[0 5]\n", 2, "same key as"},  // the class is no part of a long key
    };
    for (const Bad& c : cases) {
        ASSERT_TRUE(tavtest::writeFileBytes(dir_.file(L"t.txt"), c.table));
        EXPECT_FALSE(qb_build_datafile(dir_.file(L"l.ddq"), tables, dir_.file(L"l.dat"), message_));
        EXPECT_NE(message_.find("t.txt:" + std::to_string(c.line) + ": "), std::string::npos) << message_;
        EXPECT_NE(message_.find(c.why), std::string::npos) << message_;
    }
}

// A later table continues a record of an earlier one with attributes of its
// own (a second language kept in a file of its own); an attribute given in
// both, or a key twice in the later table, is refused with its place.
TEST_F(DataBuild, ALaterTableAddsAttributesToARecord)
{
    ASSERT_TRUE(tavtest::writeFileBytes(dir_.file(L"t.txt"), "[A x]\nWIDTH = 1\n[A y]\nWIDTH = 2\n"));
    ASSERT_TRUE(tavtest::writeFileBytes(dir_.file(L"u.txt"), "# second\n[A x]\nNAME = \"Grüße\"\n"));
    const std::vector<std::wstring> tables = {dir_.file(L"t.txt"), dir_.file(L"u.txt")};
    ASSERT_TRUE(qb_build_datafile(dir_.file(L"d.ddq"), tables, dir_.file(L"out.dat"), message_)) << message_;
    qb_file_handle f = qbopendatabasew(dir_.file(L"d.ddq").c_str(), dir_.file(L"out.dat").c_str(), 0);
    ASSERT_GE(f, 0);
    // Still two: the A x block of u.txt was joined to the record from t.txt and did not become a
    // third one.
    EXPECT_EQ(qbgetnrecs(f), 2);
    qb_record* r = qbfindrec(f, "A", "x", 0);
    ASSERT_NE(r, nullptr);
    uint16_t n = 0;
    int16_t width = 0;
    qbcopyatt(f, r, 1150, &n, &width, sizeof width);
    EXPECT_EQ(width, 1);
    wchar_t name[20];
    qbcopywsz(f, r, 1550, name, sizeof name, -1);
    EXPECT_STREQ(name, L"Grüße");
    qbreleaseatt(r);
    qbclosedatabase(f);

    const Bad cases[] = {
        {"[A x]\nWIDTH = 3\n", 1, "attribute 1150 given in"},
        {"[A x]\nNAME = \"a\"\n[A x]\nTITLE = \"b\"\n", 3, "same key as"},  // twice in one table
    };
    for (const Bad& c : cases) {
        ASSERT_TRUE(tavtest::writeFileBytes(dir_.file(L"u.txt"), c.table));
        EXPECT_FALSE(qb_build_datafile(dir_.file(L"d.ddq"), tables, dir_.file(L"out.dat"), message_)) << c.table;
        EXPECT_NE(message_.find("u.txt:" + std::to_string(c.line) + ": "), std::string::npos) << message_;
        EXPECT_NE(message_.find(c.why), std::string::npos) << message_;
        EXPECT_FALSE(exists(L"out.dat")) << c.table;
    }
}

TEST_F(DataBuild, TheToolExitsWithOneAndWritesNothingOnAFault)
{
    ASSERT_TRUE(tavtest::writeFileBytes(dir_.file(L"t.txt"), "[A x]\nWIDTH = many\n"));
    // The order is dictionary, output, then table. Each path is quoted because the scratch folder
    // may have blanks in its name. The same arguments serve both runs, as t.txt is rewritten
    // between them.
    std::wstring args = L"\"" + dir_.file(L"d.ddq") + L"\" \"" + dir_.file(L"tool.dat") + L"\" \"" +
                        dir_.file(L"t.txt") + L"\"";
    EXPECT_EQ(tavtest::runProgram(L"qbdatabuild.exe", args), 1);
    EXPECT_FALSE(exists(L"tool.dat"));
    ASSERT_TRUE(tavtest::writeFileBytes(dir_.file(L"t.txt"), "[A x]\nWIDTH = 3\n"));
    EXPECT_EQ(tavtest::runProgram(L"qbdatabuild.exe", args), 0);
    EXPECT_TRUE(exists(L"tool.dat"));
    // Exit code 2 marks a wrong call, apart from 1 for a faulty table.
    EXPECT_EQ(tavtest::runProgram(L"qbdatabuild.exe", L"only-one-argument"), 2);
}

} // namespace
