// Data dictionary: the id-to-type rule, user types, dictionaries built by
// ddqbuild, load modes, passwords, version-11 files, saving and damaged files.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/ddq_dictionary.h"
#include "tav_test_support.h"
#include "velda_test_support.h"

namespace {

// Must match the password in the sample description. Case counts, as "secret1" is refused below.
const char kPassword[] = "Secret1";

// Runs ddqbuild on a description file; its exit code.
int ddqbuild(const std::wstring& description, const std::wstring& output)
{
    return tavtest::runProgram(L"ddqbuild.exe", L"\"" + description + L"\" \"" + output + L"\"");
}

// Builds a dictionary from description text into dir; the file's path.
std::wstring buildFromText(const tavtest::TempDir& dir, const std::string& text)
{
    // Each call writes the same d.txt and d.ddq, so a second call with the same folder replaces
    // the first dictionary. EXPECT is used because a fatal assertion cannot stand in a function
    // that returns a value.
    EXPECT_TRUE(tavtest::writeFileBytes(dir.file(L"d.txt"), text));
    EXPECT_EQ(ddqbuild(dir.file(L"d.txt"), dir.file(L"d.ddq")), 0);
    return dir.file(L"d.ddq");
}

// Builds the sample dictionary with ddqbuild into a scratch folder.
std::wstring buildSample(const tavtest::TempDir& dir)
{
    std::wstring out = dir.file(L"sample.ddq");
    EXPECT_EQ(ddqbuild(tavtest::sourcePath(L"core/database/tests/data/sample_dictionary.txt"), out), 0);
    return out;
}

// Little-endian byte image of a dictionary file, built field by field.
struct Image {
    std::string bytes;
    // Masking makes negative values work as well: -4 is written as the bytes FC FF, its 16-bit
    // two's complement form.
    void u16(int v) { bytes += static_cast<char>(v & 0xFF); bytes += static_cast<char>((v >> 8) & 0xFF); }
    void u32(uint32_t v) { u16(static_cast<int>(v & 0xFFFF)); u16(static_cast<int>(v >> 16)); }
    // resize both pads with zeros and cuts, so the field takes exactly n bytes whatever the length
    // of t. A text of n or more characters is left without a closing zero.
    void text(const std::string& t, size_t n) { std::string s = t; s.resize(n, '\0'); bytes += s; }
    // One table entry is 2 + 22 + 1 + 1 = 26 bytes, the size that the layout sums further down
    // count with.
    void attribute(int id, const std::string& symbol, int length, int flag)
    {
        u16(id);
        text(symbol, 22);
        bytes += static_cast<char>(length);
        bytes += static_cast<char>(flag);
    }
};

// A version-11 dictionary with long object IDs, a short and a user type.
std::string version11(int keyType)
{
    Image f;
    f.u32(11);
    f.text("*.OLD", 14);
    f.u16(keyType);
    f.u16(1);
    // A long object ID takes the 4 bytes of its integer; any other key type passed in gets 8
    // characters here.
    f.u16(keyType == -4 ? 4 : 8);
    f.u16(0);
    f.u16(512);
    f.u32(3);
    // In version 12 this stretch holds the key kind, the password and the update version. Filling
    // it with a value other than zero makes a loader that reads these fields from a version-11
    // file give wrong answers, where zeros could pass unnoticed.
    f.bytes.append(32, '\xEE');  // ignored in version 11
    f.u16(2);
    f.attribute(1150, "WIDTH", 0, 0);
    f.attribute(1604, "CODE", 30, 1);  // version 11 has no simple user types
    f.u16(1);
    f.text("Q", 4);
    f.text("QUOTE", 22);
    return f.bytes;
}

// Serves attributes and compound members alike; for a member, id is its index within the compound
// type, from 0.
struct AttExpect {
    short id;
    const char* symbol;
    unsigned short type, size, length, decimals;
};

} // namespace

TEST(VeldaTypes, AttributeIdFixesTheType)
{
    // The pairs such as 1010 with 1049, 1210 with 1249 and 1250 with 1275 show that a range of IDs
    // shares one type. The sign of an ID is ignored, a user-type ID is its own type, and a bare
    // type number such as 211 comes back as it is.
    const struct { int id; short type; } cases[] = {
        {1010, 210}, {1049, 210}, {1150, 211}, {1210, 212}, {1249, 212}, {1250, 214}, {1275, 214}, {1310, 215}, {1410, 216},
        {1460, 217}, {1550, 200}, {1604, 1604}, {2899, 2899}, {-1150, 211}, {211, 211}, {201, 201},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ddq_getdatatype(static_cast<short>(c.id)), c.type) << c.id;
}

TEST(VeldaTypes, IdsWithoutATypeWarn)
{
    veldatest::CapturedBoxes boxes;
    // An ID without a type is returned unchanged along with the warning, so a caller cannot tell
    // from the result alone that the lookup failed.
    EXPECT_EQ(ddq_getdatatype(1075), 1075);
    // Moves the captured clock past the warning window, so that the second warning is shown in a
    // box of its own and both texts can be checked.
    boxes.advance(QB_WARNING_WINDOW_MS);
    EXPECT_EQ(ddq_getdatatype(1950), 1950);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].text, L"Unknown attributetype (id=1075)");
    EXPECT_EQ(boxes.boxes()[1].text, L"Unknown attributetype (id=1950)");
}

TEST(VeldaTypes, UserTypesRegisterOnceWithOneSize)
{
    veldatest::CapturedBoxes boxes;
    ddq_handle h = ddq_createdatabase("*.*", 1024, 10, 1, 1, 10, 0);
    ASSERT_GE(h, 0);
    EXPECT_EQ(ddq_datatypesize(h, 216), 8);
    // An unregistered user type has size 0 and raises a warning; registering it below gives it a
    // size.
    EXPECT_EQ(ddq_datatypesize(h, 1604), 0);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, L"Unknown attributesize (id=1604)");
    // The three results differ: 0 for a new type, 1 for the same type with the same size again,
    // and an error for another size. The refused call changes nothing, as the size read afterwards
    // is still 30 and not 22.
    EXPECT_EQ(ddq_registerdatatype(h, 1604, 30), 0);
    EXPECT_EQ(ddq_registerdatatype(h, 1604, 30), 1);
    EXPECT_EQ(ddq_registerdatatype(h, 1604, 22), QB_E_USER_SIZE);
    EXPECT_EQ(boxes.boxes().back().text, L"Different user-record sizes\r\nAttId = 1604");
    // The sign is ignored here too, as it is when an ID is turned into a type.
    EXPECT_EQ(ddq_attitemsize(h, -1604), 30);
    EXPECT_EQ(ddq_registerdatatype(99, 1604, 30), QB_E_FILE_HANDLE);
    EXPECT_EQ(ddq_savedatabase(h, "never.ddq"), -1) << "a dictionary made in memory is read-only";
    EXPECT_EQ(boxes.boxes().back().text, L"Cannot save DDQ in binary mode!!");
    ddq_releasedatabase(h);
}

// Checks every answer of a dictionary loaded from the sample description.
void expectSample(ddq_handle h)
{
    // A fatal assertion leaves this helper but not the test that called it, so the caller goes on
    // to its next statement after a failure here.
    ASSERT_GE(h, 0);

    unsigned short keyType, keyKind, classLength, objectLength;
    ASSERT_EQ(ddq_getIDinfo(h, &keyType, &keyKind, &classLength, &objectLength), 0);
    EXPECT_EQ(keyType, 10);
    EXPECT_EQ(keyKind, 1);
    EXPECT_EQ(classLength, 1);
    EXPECT_EQ(objectLength, 10);
    EXPECT_EQ(ddq_getupdatevernmb(h), 42);
    char mask[30];
    ASSERT_EQ(ddq_makemask(h, mask), 0);
    // The mask comes twice, each time closed by a bar: 2 * (5 + 1) = 12 characters and the closing
    // zero, well within the 30 of the buffer.
    EXPECT_STREQ(mask, "*.TST|*.TST|");
    // Page size and user version are read from the dictionary itself, since ddq_getIDinfo does not
    // return them. The pointer belongs to the dictionary and is not freed here.
    auto* d = static_cast<ddq_dictionary*>(ddq_getdbptr(h));
    EXPECT_EQ(d->page_size, 1024);
    EXPECT_EQ(d->user_version, 7u);

    // For text of type 200, size is that of one character and length holds the limit, so NAME has
    // 1 and 40. CODE is a fixed block, with 30 in both. The 20 bytes of ITEM are the sum of its
    // members listed below: 10 + 2 + 8.
    const AttExpect atts[] = {
        {1010, "FLAGS", 210, 1, 0, 0},   {1150, "WIDTH", 211, 2, 0, 0},  {1210, "COUNT", 212, 4, 0, 0},
        {1275, "MADE", 214, 4, 0, 0},    {1310, "PRICE", 215, 4, 0, 2},  {1410, "LENGTH", 216, 8, 0, 3},
        {1460, "ORIGIN", 217, 12, 0, 1}, {1550, "NAME", 200, 1, 40, 0},  {1551, "Kuvaus", 200, 1, 80, 0},
        {1604, "CODE", 201, 30, 30, 0},  {1605, "ITEM", 220, 20, 0, 0},
    };
    for (const auto& a : atts) {
        char symbol[23];
        unsigned short type, size, length, decimals;
        ASSERT_EQ(ddq_getattinfo(h, a.id, symbol, &type, &size, &length, &decimals), 0) << a.id;
        EXPECT_STREQ(symbol, a.symbol);
        EXPECT_EQ(type, a.type) << a.id;
        EXPECT_EQ(size, a.size) << a.id;
        EXPECT_EQ(length, a.length) << a.id;
        EXPECT_EQ(decimals, a.decimals) << a.id;
    }

    const AttExpect members[] = {
        {0, "LABEL", 201, 10, 10, 0}, {1, "AMOUNT", 211, 2, 0, 0}, {2, "RATE", 216, 8, 0, 4}};
    for (const auto& m : members) {
        char symbol[23];
        unsigned short type, size, length, decimals;
        ASSERT_EQ(ddq_getrecmemberinfo(h, 1605, m.id, symbol, &type, &size, &length, &decimals), 0);
        EXPECT_STREQ(symbol, m.symbol);
        EXPECT_EQ(type, m.type);
        EXPECT_EQ(size, m.size);
        EXPECT_EQ(length, m.length);
        EXPECT_EQ(decimals, m.decimals);
    }
    char symbol[23];
    // An index just past the last member gives 1, while an attribute that is not a compound gives
    // -1. A caller can thus walk the members from 0 until it gets 1 and still notice a wrong
    // attribute ID.
    EXPECT_EQ(ddq_getrecmemberinfo(h, 1605, 3, symbol, nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(ddq_getrecmemberinfo(h, 1604, 0, symbol, nullptr, nullptr, nullptr, nullptr), -1) << "simple type";
    EXPECT_EQ(ddq_getrecmemberinfo(h, 1150, 0, symbol, nullptr, nullptr, nullptr, nullptr), -1);

    EXPECT_EQ(ddq_getcharset(h, 1550), 1);
    EXPECT_EQ(ddq_getcharset(h, 1551), 8);
    EXPECT_EQ(ddq_getcharset(h, 1150), 0);
    EXPECT_EQ(ddq_attitemsize(h, 1605), 20);

    EXPECT_STREQ(ddq_attIDtosymbol(h, 1210, symbol), "COUNT");
    // An unknown ID yields the text "?" and not a null pointer, so the result can be shown without
    // a check.
    EXPECT_STREQ(ddq_attIDtosymbol(h, 1999, symbol), "?");
    EXPECT_EQ(ddq_attsymboltoID(h, "kuvaus"), 1551);
    EXPECT_EQ(ddq_attsymboltoID(h, "width"), 1150);
    EXPECT_EQ(ddq_attsymboltoID(h, "LABEL"), 0) << "members are not attributes";
    EXPECT_STREQ(ddq_classIDtosymbol(h, "B", symbol), "Beta");
    EXPECT_STREQ(ddq_classIDtosymbol(h, "Z", symbol), "?");
    char classId[4];
    // On success the result is the caller's own buffer, not a string inside the dictionary.
    EXPECT_EQ(ddq_classsymboltoID(h, "alpha", classId), classId);
    EXPECT_EQ(classId[0], 'A');
    EXPECT_EQ(ddq_classsymboltoID(h, "GAMMA", classId), nullptr);
    // The earlier lookup left 'A' in the buffer, so four zeros prove that a failed lookup clears
    // it and leaves no stale class ID behind.
    EXPECT_EQ(std::string(classId, 4), std::string(4, '\0'));
}

TEST(VeldaDictionary, BuiltDictionaryAnswersAsDescribed)
{
    tavtest::TempDir dir;
    std::wstring file = buildSample(dir);
    ddq_handle h = ddq_opendatabasew(file.c_str(), DDQ_LOAD_EDIT, kPassword);
    expectSample(h);

    // Saved again and loaded in the other editing mode: the same answers.
    std::wstring copy = dir.file(L"again.ddq");
    // Save comes before release, because the handle is needed to write the copy. The second load
    // then reads only what the save wrote, so a field lost in writing shows up as a wrong answer
    // in expectSample.
    ASSERT_EQ(ddq_savedatabasew(h, copy.c_str()), 0);
    ddq_releasedatabase(h);
    h = ddq_opendatabasew(copy.c_str(), 2, kPassword);
    expectSample(h);
    ddq_releasedatabase(h);
}

TEST(VeldaDictionary, SymbolCaseIsIgnoredOnlyForAToZ)
{
    tavtest::TempDir dir;
    // The byte C4 is matched exactly while L and Y fold to lower case. E4 is the lower-case form
    // of C4 in the Western code page, yet it does not match, so the lookup does not depend on the
    // system's code page.
    ddq_handle h = ddq_opendatabasew(buildFromText(dir, "attribute 1550 \xC4LY\n").c_str(), DDQ_LOAD_EDIT, nullptr);
    ASSERT_GE(h, 0);
    EXPECT_EQ(ddq_attsymboltoID(h, "\xC4ly"), 1550);
    EXPECT_EQ(ddq_attsymboltoID(h, "\xE4LY"), 0);
    ddq_releasedatabase(h);
}

TEST(VeldaDictionary, ReadingLoadKeepsTypesAndCharsetsButNoSymbols)
{
    tavtest::TempDir dir;
    std::wstring file = buildSample(dir);
    ddq_handle h = ddq_opendatabasew(file.c_str(), DDQ_LOAD_READ, nullptr);
    ASSERT_GE(h, 0) << "reading needs no password";
    char symbol[23];
    // The ID is in the file and its type is still known; just the name was left out while loading.
    // The lookups by symbol and ddq_getattinfo fail for the same reason, while sizes and charsets,
    // which reading records needs, stay available.
    EXPECT_STREQ(ddq_attIDtosymbol(h, 1150, symbol), "?");
    EXPECT_STREQ(ddq_classIDtosymbol(h, "A", symbol), "?");
    EXPECT_EQ(ddq_attsymboltoID(h, "WIDTH"), 0);
    EXPECT_EQ(ddq_getattinfo(h, 1150, symbol, nullptr, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(ddq_attitemsize(h, 1604), 30);
    EXPECT_EQ(ddq_attitemsize(h, 1605), 20);
    EXPECT_EQ(ddq_getcharset(h, 1551), 8);
    // Saving is refused, since a file written from this load would have lost its symbols.
    EXPECT_EQ(ddq_savedatabasew(h, dir.file(L"copy.ddq").c_str()), -1);
    ddq_releasedatabase(h);
}

TEST(VeldaDictionary, EveryEditingLoadChecksThePassword)
{
    tavtest::TempDir dir;
    std::wstring file = buildSample(dir);
    veldatest::CapturedBoxes boxes;
    // Case and a trailing blank both count in the comparison, and a null password does not open a
    // protected file. Mode 7 is checked like 1 and 2, while mode 0 opens even with a wrong
    // password because reading does not look at it.
    const struct { int mode; const char* password; bool opens; } cases[] = {
        {1, kPassword, true}, {1, "secret1", false}, {1, "Secret1 ", false}, {1, nullptr, false},
        {2, kPassword, true}, {2, "wrong", false},   {7, nullptr, false},    {0, "wrong", true},
    };
    for (const auto& c : cases) {
        ddq_handle h = ddq_opendatabasew(file.c_str(), c.mode, c.password);
        if (c.opens) {
            EXPECT_GE(h, 0) << c.mode;
            ddq_releasedatabase(h);
        } else {
            EXPECT_EQ(h, -1) << "mode " << c.mode << " password " << (c.password ? c.password : "(none)");
        }
        // Holds on both paths: after a refused load, which must free what it had already set up,
        // and after the release of a successful one.
        EXPECT_EQ(qb_dictionary_table_size(), 0) << "nothing stays allocated";
    }
    EXPECT_TRUE(boxes.boxes().empty()) << "a wrong password shows no box";
}

TEST(VeldaDictionary, ScrambleKeyIsASetting)
{
    tavtest::TempDir dir;
    std::wstring file = buildSample(dir);
    std::string bytes = tavtest::readFileBytes(file);
    // The seven characters are followed by three zeros from the initializer. All ten bytes are
    // scrambled in place, as the file stores the whole field at offset 34 and not just the used
    // part.
    uint8_t expected[10] = {'S', 'e', 'c', 'r', 'e', 't', '1'};
    ddq_scramble_password(expected);
    EXPECT_EQ(bytes.substr(34, 10), std::string(reinterpret_cast<char*>(expected), 10));

    ddq_scramble_key other = ddq_default_scramble_key();
    other.mask ^= 0xFF;
    // The key applies to the whole process, so it has to be put back before other tests load a
    // dictionary. The check in between is an EXPECT, which lets the test run on to the null call
    // that restores the default even if it fails.
    ddq_set_scramble_key(&other);
    EXPECT_EQ(ddq_opendatabasew(file.c_str(), DDQ_LOAD_EDIT, kPassword), -1);
    ddq_set_scramble_key(nullptr);
    ddq_handle h = ddq_opendatabasew(file.c_str(), DDQ_LOAD_EDIT, kPassword);
    EXPECT_GE(h, 0);
    ddq_releasedatabase(h);
}

TEST(VeldaDictionary, SavedFileHasTheVersion12Layout)
{
    tavtest::TempDir dir;
    std::wstring file = buildSample(dir);
    ddq_handle h = ddq_opendatabasew(file.c_str(), DDQ_LOAD_EDIT, kPassword);
    ASSERT_GE(h, 0);
    // An empty password removes the protection. The copy can then be compared with plain zeros in
    // the password field, whatever scramble key is set.
    ASSERT_EQ(ddq_setpassword(h, ""), 0);
    std::wstring copy = dir.file(L"copy.ddq");
    ASSERT_EQ(ddq_savedatabasew(h, copy.c_str()), 0);
    ddq_releasedatabase(h);

    std::string b = tavtest::readFileBytes(copy);
    // Each byte goes through uint8_t first, because char may be signed and a byte of 0x80 or more
    // would otherwise spread its sign over the upper bits.
    auto u16 = [&b](size_t at) { return static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8); };
    // Header 64, then three tables, each led by a 16-bit count: 14 entries of 26 bytes, 2 classes
    // of 26 and 2 charsets of 6. That makes 64 + 366 + 54 + 14 = 498 bytes.
    ASSERT_EQ(b.size(), 64u + 2 + 14 * 26 + 2 + 2 * 26 + 2 + 2 * 6);
    EXPECT_EQ(b.substr(0, 4), std::string("\x0C\0\0\0", 4));
    EXPECT_EQ(b.substr(4, 6), std::string("*.TST\0", 6));
    EXPECT_EQ(u16(18), 10);
    EXPECT_EQ(u16(20), 1);
    EXPECT_EQ(u16(22), 10);
    EXPECT_EQ(u16(26), 1024);
    EXPECT_EQ(u16(28), 7);
    EXPECT_EQ(u16(32), 1);
    EXPECT_EQ(b.substr(34, 10), std::string(10, '\0')) << "password cleared";
    EXPECT_EQ(u16(44), 42);
    EXPECT_EQ(b.substr(48, 16), std::string(16, '\0'));
    EXPECT_EQ(u16(64), 14) << "11 attributes and 3 members";
    EXPECT_EQ(u16(66), 1010);
    EXPECT_EQ(b.substr(68, 6), std::string("FLAGS\0", 6));
    // The class table starts at 66 + 364 = 430 and the charset table at 430 + 2 + 52 = 484. In a
    // charset entry the attribute ID comes first and the charset is the byte after it.
    size_t classes = 66 + 14 * 26;
    EXPECT_EQ(u16(classes), 2);
    EXPECT_EQ(b[classes + 2], 'A');
    size_t charsets = classes + 2 + 2 * 26;
    EXPECT_EQ(u16(charsets), 2);
    EXPECT_EQ(u16(charsets + 2), 1550);
    EXPECT_EQ(b[charsets + 4], 1);

    h = ddq_opendatabasew(copy.c_str(), DDQ_LOAD_EDIT, "anything");
    EXPECT_GE(h, 0) << "no password any more";
    ddq_releasedatabase(h);
}

TEST(VeldaDictionary, FailedSaveLeavesTheOldFileAndNoPartialFile)
{
    tavtest::TempDir dir;
    std::wstring file = buildSample(dir);
    std::string before = tavtest::readFileBytes(file);
    ddq_handle h = ddq_opendatabasew(file.c_str(), DDQ_LOAD_EDIT, kPassword);
    ASSERT_GE(h, 0);
    veldatest::CapturedBoxes boxes;

    // A file of the user's beside the dictionary is neither used nor removed by a save.
    tavtest::writeFileBytes(file + L".new", "mine");
    // Saves over the very file the dictionary was loaded from. An unchanged dictionary must give
    // identical bytes, so the comparison also shows that loading and saving lose nothing.
    EXPECT_EQ(ddq_savedatabasew(h, file.c_str()), 0);
    EXPECT_EQ(tavtest::readFileBytes(file + L".new"), "mine");
    EXPECT_EQ(tavtest::readFileBytes(file), before);

    // The target is a folder: the written file cannot replace it, and goes.
    const int entries = tavtest::entriesIn(dir.path());
    std::wstring folder = dir.file(L"folder.ddq");
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    EXPECT_EQ(ddq_savedatabasew(h, folder.c_str()), -1);
    EXPECT_EQ(GetFileAttributesW((folder + L".new").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(tavtest::entriesIn(dir.path()), entries + 1) << "only the folder is new: no temporary file stays";
    // The folder of the new file is missing: it cannot be made.
    EXPECT_EQ(ddq_savedatabasew(h, dir.file(L"no\\such\\folder.ddq").c_str()), -1);
    EXPECT_EQ(tavtest::readFileBytes(file), before);
    ASSERT_FALSE(boxes.boxes().empty());
    EXPECT_EQ(boxes.boxes().back().text, L"IO-error !?!");
    ddq_releasedatabase(h);
}

TEST(VeldaDictionary, Version11FileTakesKeyKindFromKeyType)
{
    tavtest::TempDir dir;
    // The -4 of long object IDs gives kind 2, and the text key type 10 gives kind 1. The kind must
    // be derived, since the place where version 12 stores it holds filler bytes in this image.
    const struct { int keyType; unsigned short keyKind; } cases[] = {{-4, 2}, {10, 1}};
    for (const auto& c : cases) {
        std::wstring file = dir.file(L"old.ddq");
        ASSERT_TRUE(tavtest::writeFileBytes(file, version11(c.keyType)));
        // Any password opens the file, because the bytes at the password's place are not read as
        // one in version 11.
        ddq_handle h = ddq_opendatabasew(file.c_str(), DDQ_LOAD_EDIT, "ignored");
        ASSERT_GE(h, 0);
        unsigned short keyType, keyKind, classLength, objectLength;
        ddq_getIDinfo(h, &keyType, &keyKind, &classLength, &objectLength);
        // The type comes back in an unsigned short, where -4 reads as 65532; the cast restores the
        // sign for the comparison.
        EXPECT_EQ(static_cast<short>(keyType), c.keyType);
        EXPECT_EQ(keyKind, c.keyKind);
        EXPECT_EQ(ddq_getupdatevernmb(h), 0);
        unsigned short type = 0, size = 0;
        // Outputs the caller does not need may be null.
        ASSERT_EQ(ddq_getattinfo(h, 1604, nullptr, &type, &size, nullptr, nullptr), 0);
        EXPECT_EQ(type, QB_TYPE_COMPOUND) << "version 11 knows no simple user types";
        char symbol[23];
        EXPECT_STREQ(ddq_classIDtosymbol(h, "Q", symbol), "QUOTE");
        EXPECT_EQ(ddq_getcharset(h, 1150), 0) << "no charset table";
        ddq_releasedatabase(h);
    }
}

TEST(VeldaDictionary, MissingWrongVersionAndDamagedFilesFailCleanly)
{
    tavtest::TempDir dir;
    veldatest::CapturedBoxes boxes;
    // A missing file has its own error code, apart from the -1 of files that exist but cannot be
    // loaded.
    EXPECT_EQ(ddq_opendatabasew(dir.file(L"none.ddq").c_str(), 0, nullptr), QB_E_NOT_FOUND);
    EXPECT_EQ(boxes.boxes().back().text, L"File not found\r\n" + dir.file(L"none.ddq"));

    std::string good = version11(-4);
    std::wstring file = dir.file(L"bad.ddq");
    std::string v13 = good;
    // Changes the low byte of the version field and nothing else, so the refusal can come from the
    // version alone.
    v13[0] = 13;
    tavtest::writeFileBytes(file, v13);
    EXPECT_EQ(ddq_opendatabasew(file.c_str(), 0, nullptr), -1);
    EXPECT_EQ(boxes.boxes().back().text, L"Dictionary version not compatible!");
    // Set after the two box texts above have been checked. The loops below make hundreds of loads
    // and look at their results only.
    qbsetwarningmode(0);

    // Every cut of the file, and every byte flipped, loads or fails with -1.
    for (size_t n = 0; n < good.size(); ++n) {
        // Runs from the empty file up to one byte short of the whole. Version 11 has no optional
        // tail, so each of these cuts must be refused.
        tavtest::writeFileBytes(file, good.substr(0, n));
        ddq_handle h = ddq_opendatabasew(file.c_str(), DDQ_LOAD_EDIT, nullptr);
        EXPECT_EQ(h, -1) << "cut at " << n;
        // Called without looking at h, so the release has to accept -1 as well.
        ddq_releasedatabase(h);
    }
    for (size_t i = 0; i < good.size(); ++i) {
        std::string bad = good;
        // XOR with a value other than zero changes the byte whatever it was. Some changes, for
        // example in a symbol or in the ignored header bytes, still leave a valid dictionary, so a
        // handle is as good as -1 here; any other negative result fails.
        bad[i] = static_cast<char>(bad[i] ^ 0xA5);
        tavtest::writeFileBytes(file, bad);
        ddq_handle h = ddq_opendatabasew(file.c_str(), DDQ_LOAD_EDIT, nullptr);
        EXPECT_TRUE(h == -1 || h >= 0) << "flip at " << i << " gave " << h;
        ddq_releasedatabase(h);
    }
    // No load in either loop may have left a dictionary behind, including those refused halfway
    // through their tables.
    EXPECT_EQ(qb_dictionary_table_size(), 0);

    // A version-12 file may end after its class table, or inside the charset
    // count: it then has no charsets. Any other cut is refused.
    std::string built = tavtest::readFileBytes(buildSample(dir));
    // Takes off the 16-bit charset count and two entries of 6 bytes, 14 in all, which leaves the
    // end of the class table. One byte more is half a count, and the loader treats that as no
    // count at all.
    const size_t withoutCharsets = built.size() - 2 - 2 * 6;
    for (size_t n = 0; n < built.size(); ++n) {
        tavtest::writeFileBytes(file, built.substr(0, n));
        // The reading mode needs no password, so a refusal here comes from the cut and not from
        // the sample's protection.
        ddq_handle h = ddq_opendatabasew(file.c_str(), DDQ_LOAD_READ, nullptr);
        if (n == withoutCharsets || n == withoutCharsets + 1)
            EXPECT_GE(h, 0);
        else
            EXPECT_EQ(h, -1) << "cut at " << n;
        ddq_releasedatabase(h);
    }
    EXPECT_EQ(qb_dictionary_table_size(), 0);
}

TEST(VeldaDictionary, Version12WithoutCharsetCountHasNoCharsets)
{
    tavtest::TempDir dir;
    std::wstring file = buildFromText(dir, "attribute 1550 NAME charset 2\n");
    std::string bytes = tavtest::readFileBytes(file);
    // Header, one attribute, an empty class table that is just its count, and one charset entry
    // with its count: 102 bytes. Cutting 8 removes exactly the charset count and its entry, and
    // leaves the class count in place.
    ASSERT_EQ(bytes.size(), 64u + 2 + 26 + 2 + 2 + 6);
    tavtest::writeFileBytes(file, bytes.substr(0, bytes.size() - 8));
    ddq_handle h = ddq_opendatabasew(file.c_str(), DDQ_LOAD_EDIT, nullptr);
    ASSERT_GE(h, 0);
    // The description gave charset 2, so 0 shows that the setting went with the table and the
    // attribute itself is still usable.
    EXPECT_EQ(ddq_getcharset(h, 1550), 0);
    ddq_releasedatabase(h);
}

TEST(VeldaDictionary, ListsAreFilledWithSymbolsInTableOrder)
{
    tavtest::TempDir dir;
    ddq_handle h = ddq_opendatabasew(buildSample(dir).c_str(), DDQ_LOAD_EDIT, kPassword);
    ASSERT_GE(h, 0);
    // Neither control has a parent or WS_VISIBLE, so nothing appears on screen. Neither has a
    // sorting style either, which keeps the entries in the order they were added and makes the
    // index checks below meaningful.
    HWND list = CreateWindowExW(0, L"LISTBOX", L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    HWND combo = CreateWindowExW(0, L"COMBOBOX", L"", WS_POPUP | CBS_DROPDOWNLIST, 0, 0, 100, 100, nullptr, nullptr,
                                 nullptr, nullptr);
    ASSERT_TRUE(list && combo);
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"old"));
    // The last argument tells the kind of control: 0 for a list box, 1 for a combo box. It has to
    // fit the window, because the two use different messages.
    EXPECT_EQ(ddq_fillattlist(h, list, 0), 11);
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 11) << "emptied first; members are left out";
    wchar_t text[32];
    // Index 8 is the ninth attribute in table order, 1551, after 1010, 1150, 1210, 1275, 1310,
    // 1410, 1460 and 1550.
    SendMessageW(list, LB_GETTEXT, 8, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, L"Kuvaus");
    EXPECT_EQ(ddq_fillclasslist(h, combo, 1), 2);
    SendMessageW(combo, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, L"Beta");
    EXPECT_EQ(ddq_fillclasslist(77, combo, 1), -1);
    DestroyWindow(list);
    DestroyWindow(combo);
    ddq_releasedatabase(h);
}

TEST(VeldaDictionaryTool, BadDescriptionsWriteNothing)
{
    tavtest::TempDir dir;
    // The last two entries both ask for a key of 51 bytes, once with the class length first and
    // once with the object length first, so the sum has to be checked whichever statement comes
    // last. The overlong symbol has 23 letters, while the 22-byte field keeps room for 21 and a
    // zero.
    const char* const bad[] = {
        "attribute 1604 CODE\n",                 // a user-type id as a plain attribute
        "usertype 1150 X size 4\n",              // not a user-type id
        "member 211 X\n",                        // member outside a compound type
        "attribute 1150 ABCDEFGHIJKLMNOPQRSTUVW\n",  // symbol over 21 characters
        "classid 1\nclass AB X\n",               // class ID too long
        "attribute 1150 X width 3\n",            // unknown option
        "pagesize big\n",
        "repeat 2\nmember 211 A\nend\n",       // repeat outside a compound type
        "compound 1605 X\nrepeat 2\nmember 211 A\n",  // repeat without end
        "compound 1605 X\nend\n",              // end without repeat
        "compound 1606 X like 1605\n",          // like an unknown compound type
        "classid 3\nobjectid 48\n",             // a key no data file takes
        "objectid 50\nclassid 1\n",
    };
    for (const char* text : bad) {
        tavtest::writeFileBytes(dir.file(L"d.txt"), text);
        std::wstring out = dir.file(L"d.ddq");
        EXPECT_EQ(ddqbuild(dir.file(L"d.txt"), out), 1) << text;
        // Every round uses the same output path and none of them may create it, so a file left by
        // one description would also fail the rounds after it.
        EXPECT_EQ(GetFileAttributesW(out.c_str()), INVALID_FILE_ATTRIBUTES) << text;
    }
}

TEST(VeldaDictionaryTool, RepeatAndLikeSpellOutMembers)
{
    tavtest::TempDir dir;
    std::wstring file = buildFromText(dir,
                                      "compound 1605 BANDS\n"
                                      "member 211 KIND\n"
                                      "repeat 3\n"
                                      "member 215 LEVEL\n"
                                      "member 210 FLAG\n"
                                      "end\n"
                                      "compound 1606 MORE like 1605\n"
                                      "member 211 EXTRA\n");
    ddq_handle h = ddq_opendatabasew(file.c_str(), DDQ_LOAD_EDIT, "");
    ASSERT_GE(h, 0);
    // KIND takes 2 bytes and each of the three rounds 4 + 1, which gives 17. MORE starts with a
    // copy of all these members and adds EXTRA, which gives 19.
    EXPECT_EQ(ddq_attitemsize(h, 1605), 2 + 3 * 5);
    EXPECT_EQ(ddq_attitemsize(h, 1606), 2 + 3 * 5 + 2);
    // The repeated pair is stored as separate members: KIND, three times LEVEL and FLAG, then
    // EXTRA. That makes indexes 0 to 7 for 1606 and 0 to 6 for 1605, so 8 and 7 are the first
    // indexes to return 1.
    const unsigned short types[] = {211, 215, 210, 215, 210, 215, 210, 211};
    char symbol[24];
    unsigned short type, size, length, decimals;
    for (short i = 0; i < 8; ++i) {
        ASSERT_EQ(ddq_getrecmemberinfo(h, 1606, i, symbol, &type, &size, &length, &decimals), 0) << i;
        EXPECT_EQ(type, types[i]) << i;
    }
    EXPECT_EQ(ddq_getrecmemberinfo(h, 1606, 8, symbol, &type, &size, &length, &decimals), 1);
    EXPECT_EQ(ddq_getrecmemberinfo(h, 1605, 7, symbol, &type, &size, &length, &decimals), 1);
    ddq_releasedatabase(h);
}

// Records pad a short class ID with blanks; the dictionary's entry is padded
// the same way, so that the class of a record finds its symbol.
TEST(VeldaDictionaryTool, ShortClassIdsArePaddedLikeRecordClasses)
{
    tavtest::TempDir dir;
    std::wstring file = buildFromText(dir, "classid 2\nclass S TEXTS\nclass A0 CORE\n");
    ddq_handle h = ddq_opendatabasew(file.c_str(), DDQ_LOAD_EDIT, "");
    ASSERT_GE(h, 0);
    char symbol[24];
    // Looked up as a record would carry it, with the blank. An entry kept as "S" and a zero would
    // not match and would give "?".
    EXPECT_STREQ(ddq_classIDtosymbol(h, "S ", symbol), "TEXTS");
    EXPECT_STREQ(ddq_classIDtosymbol(h, "A0", symbol), "CORE");
    char classId[4];
    ASSERT_NE(ddq_classsymboltoID(h, "texts", classId), nullptr);
    // Two characters are compared because the description sets the class length to 2; the rest of
    // the buffer is not part of the ID.
    EXPECT_EQ(std::string(classId, 2), "S ");
    ddq_releasedatabase(h);
}
