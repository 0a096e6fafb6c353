// Database access: opening by names, quick mode, record and member walks,
// attributes by key and the information functions.
#include <gtest/gtest.h>

#include <string.h>

#include <functional>
#include <string>
#include <vector>

#include "database/ddq_dictionary.h"
#include "database/qb_open.h"
#include "database/velda_access.h"
#include "database/velda_stream.h"
#include "tav_test_support.h"

namespace {

constexpr qb_attribute_id kText = 1550;
constexpr qb_attribute_id kShort = 1150;

// Saves an editable dictionary (class ID 1, object ID 10, page 1024) and returns its path.
std::wstring saveDictionary(const tavtest::TempDir& dir, const wchar_t* name, unsigned short keyKind = 1)
{
    // The arguments after the pattern are page size, key type, key kind, class ID length, object
    // ID length and user version. Key kind 1 puts the class ID in front of the object ID in the
    // key, kind 2 uses the object ID alone.
    ddq_handle d = ddq_createdatabase("*.dat", 1024, 10, keyKind, 1, 10, 0);
    ddq_set_load_mode(qb_dictionary_from_handle(d), DDQ_LOAD_EDIT);
    std::wstring path = dir.file(name);
    // EXPECT rather than ASSERT, because ASSERT returns from the function without a value and this
    // one must return a path.
    EXPECT_EQ(ddq_savedatabasew(d, path.c_str()), 0);
    ddq_releasedatabase(d);
    return path;
}

// Creates a record with one short attribute and stores it. The insert takes the address of r and
// may move the record, so later calls must use r as the insert left it. A failed ASSERT leaves
// this helper but not the test that called it.
void save(qb_file_handle h, const char* cls, const char* id, int16_t value)
{
    qb_record* r = qbcreaterec(h, cls, id);
    qbinsertatt(h, &r, kShort, &value, 1);
    ASSERT_EQ(qbsaverec(h, r), 0);
    qbreleaseatt(r);
}

// Class and trimmed object ID of a record ("" for none); frees it.
std::string keyOf(qb_file_handle h, qb_record* r)
{
    if (!r)
        return "";
    // Zero-filled and one byte longer than the 1-byte class ID and the 10-byte object ID, so cls
    // can be read as a C string after the copy.
    char cls[2] = {}, obj[11] = {}, text[16];
    qbgetID(h, r, cls, obj);
    qbobjIDtosz(h, obj, text);
    qbreleaseatt(r);
    return std::string(cls) + text;
}

// Keys met by a walk that starts with `first` and steps with `next`.
template <typename First, typename Next>
std::string walk(qb_file_handle h, First first, Next next)
{
    std::string keys;
    qb_record* r = first();
    // A walk that never reached its end would stop after 100 records, and the comparison of the
    // keys would then fail instead of the test hanging.
    for (int guard = 0; r && guard < 100; ++guard) {
        // The step needs the current record, and keyOf frees it, so the successor is fetched
        // first.
        qb_record* following = next(r);
        keys += keyOf(h, r) + " ";
        r = following;
    }
    return keys;
}

// Gives each test a new database of six records in three classes. The values count up from 10 in
// the order of saving: A1 is 10, A3 11, B2 12, B4 13, B5 14 and C1 15.
class VeldaDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        ddqPath = saveDictionary(dir, L"test.ddq");
        dataPath = dir.file(L"test.dat");
        // The last argument 1 lets the missing data file be made. With 0 the same call on a
        // missing file gives QB_E_NOT_FOUND.
        h = qbopendatabasew(ddqPath.c_str(), dataPath.c_str(), 1);
        ASSERT_GE(h, 0);
        // One quick update spans the six saves, so the file stays open between them. It must be
        // ended before the tests, which check the open state themselves.
        ASSERT_EQ(qbbeginquickupdate(h), 0);
        const char* keys[][2] = {{"A", "1"}, {"A", "3"}, {"B", "2"}, {"B", "4"}, {"B", "5"}, {"C", "1"}};
        int16_t v = 10;
        for (auto& k : keys)
            save(h, k[0], k[1], v++);
        ASSERT_EQ(qbendquick(h), 0);
    }
    // Runs even when SetUp or the test stopped on an ASSERT, so h must then hold an open handle or
    // -1. The file is closed here before the members, and with them the temporary directory, are
    // destroyed.
    void TearDown() override { qbclosedatabase(h); }

    tavtest::TempDir dir;
    std::wstring ddqPath, dataPath;
    qb_file_handle h = -1;
};

TEST_F(VeldaDatabase, WalksVisitRecordsInKeyOrder)
{
    auto next = [&](qb_record* r) { return qbnextrec(h, r); };
    auto prev = [&](qb_record* r) { return qbprevrec(h, r); };
    EXPECT_EQ(walk(h, [&] { return qbfirstrec(h); }, next), "A1 A3 B2 B4 B5 C1 ");
    EXPECT_EQ(walk(h, [&] { return qblastrec(h); }, prev), "C1 B5 B4 B2 A3 A1 ");
    auto nextMember = [&](qb_record* r) { return qbnextmember(h, r); };
    auto prevMember = [&](qb_record* r) { return qbprevmember(h, r); };
    // A member walk ends at the border of its class: after B5 it gives null, although C1 follows
    // in the key order.
    EXPECT_EQ(walk(h, [&] { return qbfirstmember(h, "B"); }, nextMember), "B2 B4 B5 ");
    EXPECT_EQ(walk(h, [&] { return qblastmember(h, "B"); }, prevMember), "B5 B4 B2 ");
    EXPECT_EQ(walk(h, [&] { return qbfirstmember(h, "D"); }, nextMember), "");

    // Inside quick mode a null record steps on from the current position.
    ASSERT_EQ(qbbeginquickread(h), 0);
    // Finding B2 sets the position the null steps start from. They give B4, then B5, and then
    // nothing, because the next record, C1, is of another class.
    EXPECT_EQ(keyOf(h, qbfindrec(h, "B", "2", 0)), "B2");
    EXPECT_EQ(keyOf(h, qbnextrec(h, nullptr)), "B4");
    EXPECT_EQ(keyOf(h, qbnextmember(h, nullptr)), "B5");
    EXPECT_EQ(keyOf(h, qbnextmember(h, nullptr)), "");
    // Seeking a key that is not there still succeeds and leaves the position between B2 and B4, so
    // the next record is B4.
    ASSERT_EQ(qbseek(h, "B", "3"), 0);
    EXPECT_EQ(keyOf(h, qbnextrec(h, nullptr)), "B4");
    EXPECT_EQ(qbendquick(h), 0);

    EXPECT_EQ(keyOf(h, qbfindrec(h, "B", "3", 0)), "");
    // With 1 as the last argument a missing key gives the next higher record, here B4 for B3; with
    // 0 it gives null.
    EXPECT_EQ(keyOf(h, qbfindrec(h, "B", "3", 1)), "B4");
    EXPECT_EQ(qbexistrec(h, "B", "4"), 1);
    EXPECT_EQ(qbexistrec(h, "B", "3"), 0);
    // An invalid handle gives 0 and not a negative code, so the result can be used directly as a
    // yes or no.
    EXPECT_EQ(qbexistrec(-5, "B", "4"), 0);
}

TEST_F(VeldaDatabase, AttributesByKeyAndDeleting)
{
    int16_t v = 0;
    uint16_t count = 0;
    EXPECT_NE(qbfindatt(h, "B", "4", kShort, &count, &v, sizeof v), nullptr);
    // B4 was the fourth record saved in SetUp, so its value is 10 + 3.
    EXPECT_EQ(v, 13);
    EXPECT_EQ(qbsaveatt(h, "B", "4", kText, "four", 4), 0);
    // Left unset on purpose of the check below: four bytes are stored without a terminator, and
    // the string comparison holds because reading the attribute adds one.
    char text[8];
    EXPECT_NE(qbfindatt(h, "B", "4", kText, &count, text, sizeof text), nullptr);
    EXPECT_STREQ(text, "four");
    // No record with the key: reported, nothing stored.
    EXPECT_EQ(qbsaveatt(h, "B", "9", kText, "nine", 4), 1);
    EXPECT_EQ(qbexistrec(h, "B", "9"), 0);
    EXPECT_EQ(qbdeleteatt(h, "B", "4", kText), 0);
    EXPECT_EQ(qbfindatt(h, "B", "4", kText, &count, text, sizeof text), nullptr);
    // Removing an attribute from a record that does not exist counts as done and gives 0, whereas
    // deleting a missing record gives 1, as does saving an attribute to one.
    EXPECT_EQ(qbdeleteatt(h, "B", "9", kText), 0);
    EXPECT_EQ(qbdeleterec(h, "B", "4"), 0);
    EXPECT_EQ(qbdeleterec(h, "B", "4"), 1);
    // Six records less B4. The refused save to B9 has not changed the count.
    EXPECT_EQ(qbgetnrecs(h), 5);
    char message[64];
    EXPECT_EQ(qbcheckindex(h, message, sizeof message), 0) << message;
}

// Outside quick mode the file is closed between calls. Quick mode holds it open, and a single
// qbendquick closes it however many times it was begun, so nested users cannot rely on an outer
// begin.
TEST_F(VeldaDatabase, QuickModeKeepsNoNestingCount)
{
    EXPECT_EQ(qbfileisopen(h), 0);
    ASSERT_EQ(qbbeginquickread(h), 0);
    ASSERT_EQ(qbbeginquickread(h), 0);
    EXPECT_EQ(qbfileisopen(h), 1);
    EXPECT_EQ(qbendquick(h), 0);
    EXPECT_EQ(qbfileisopen(h), 0);

    // Updates on a file held for reading fail; so does setting the update version.
    ASSERT_EQ(qbbeginquickread(h), 0);
    EXPECT_EQ(qbdeleterec(h, "A", "1"), QB_E_READ_ONLY);
    EXPECT_EQ(qbsetupdatevernmb(h, 7), QB_E_READ_ONLY);
    EXPECT_EQ(qbgetlasterror(h), QB_E_READ_ONLY);
    // Once the read hold is ended, the same call succeeds, because it can open the file for
    // updating by itself.
    qbendquick(h);
    EXPECT_EQ(qbsetupdatevernmb(h, 7), 0);
    EXPECT_EQ(qbgetupdatevernmb(h), 7);

    // A data file that cannot be opened: the failure is returned, and a
    // missing file is not waited for (ten tries would take 1.8 s here).
    qb_retry_policy saved = qb_get_retry_policy();
    // Ten tries have nine pauses of 200 ms between them, 1800 ms in all, so the limit of 1000 ms
    // below tells a retried opening from one given up at once.
    qb_set_retry_policy({10, 5, 200});
    // Switching to a missing file succeeds; the failure appears at the next call that has to open
    // it.
    ASSERT_EQ(qbswitchfilew(h, dir.file(L"gone.dat").c_str()), 0);
    DWORD start = GetTickCount();
    EXPECT_EQ(qbsetupdatevernmb(h, 8), QB_E_LOCKED);
    // The unsigned subtraction stays right when the tick counter wraps to 0 between the two
    // readings.
    EXPECT_LT(GetTickCount() - start, 1000u) << "no retries for a missing file";
    // The policy is set without a handle and so applies beyond this test; it has to be put back
    // for the tests that follow.
    qb_set_retry_policy(saved);
}

TEST_F(VeldaDatabase, OpeningFindsTheDictionaryOrBuildsOne)
{
    qbclosedatabase(h);
    // Keeps TearDown from closing a handle number that is already closed.
    h = -1;
    // The dictionary name alone is found next to the data file.
    qb_file_handle other = qbopendatabasew(L"test.ddq", dataPath.c_str(), 0);
    ASSERT_GE(other, 0);
    EXPECT_EQ(qbgetnrecs(other), 6);
    wchar_t wide[260];
    qbgetfilenamew(other, wide);
    EXPECT_EQ(std::wstring(wide), dataPath);
    qbclosedatabase(other);

    // Without a dictionary the key layout comes from the data file.
    std::string narrow(dataPath.begin(), dataPath.end());
    other = qbopendatabase(nullptr, narrow.c_str(), 0);
    ASSERT_GE(other, 0);
    EXPECT_EQ(keyOf(other, qbfindrec(other, "B", "5", 0)), "B5");
    char name[300];
    qbgetfilename(other, name);
    EXPECT_EQ(std::string(name), narrow);
    qbclosedatabase(other);

    // Three ways to find nothing: a data file that may not be created, a dictionary that is
    // missing, and no name at all, where even permission to create does not help.
    EXPECT_EQ(qbopendatabasew(ddqPath.c_str(), dir.file(L"none.dat").c_str(), 0), QB_E_NOT_FOUND);
    EXPECT_EQ(qbopendatabasew(L"none.ddq", dataPath.c_str(), 0), QB_E_NOT_FOUND);
    EXPECT_EQ(qbopendatabasew(nullptr, nullptr, 1), QB_E_NOT_FOUND);

    // A dictionary and no data file: an empty memory-held database.
    other = qbopendatabasew(ddqPath.c_str(), nullptr, 1);
    ASSERT_GE(other, 0);
    qbgetfilenamew(other, wide);
    EXPECT_STREQ(wide, L"VIRTUAL");
    // The memory-held database does not count as open in the sense of quick mode, yet saving and
    // finding work on it.
    EXPECT_EQ(qbfileisopen(other), 0);
    save(other, "A", "X", 1);
    EXPECT_EQ(keyOf(other, qbfirstrec(other)), "AX");
    qbclosedatabase(other);

    // A data file whose page 0 lost its class ID length needs a dictionary.
    std::string bytes = tavtest::readFileBytes(dataPath);
    // Bytes 50 and 51 hold the class ID length, low byte first. Without it the key cannot be split
    // into class and object ID.
    bytes[50] = bytes[51] = 0;
    std::wstring damaged = dir.file(L"nolength.dat");
    tavtest::writeFileBytes(damaged, bytes);
    EXPECT_EQ(qbopendatabasew(nullptr, damaged.c_str(), 0), QB_E_NEEDS_DICTIONARY);
}

// Follows a type of 8 bytes from one dictionary into another and from there through the data file.
// The merge takes the receiving database first and the source second.
TEST_F(VeldaDatabase, UserTypesTravelWithTheDataFile)
{
    qb_file_handle other = qbopendatabasew(ddqPath.c_str(), dir.file(L"other.dat").c_str(), 1);
    ASSERT_GE(other, 0);
    ASSERT_EQ(ddq_registerdatatype(qbgetddq(other), 1700, 8), 0);
    EXPECT_EQ(qbmergeuserdatainfo(h, other), 0);
    EXPECT_EQ(ddq_datatypesize(qbgetddq(h), 1700), 8);
    qbclosedatabase(other);
    // Closed before it is reopened, so the type found afterwards has come from the file and not
    // from the dictionary in memory. TearDown closes the new handle.
    qbclosedatabase(h);
    // Opened without a dictionary, the file's page 0 brings the type back.
    h = qbopendatabasew(nullptr, dataPath.c_str(), 0);
    ASSERT_GE(h, 0);
    EXPECT_EQ(ddq_datatypesize(qbgetddq(h), 1700), 8);
}

// The type is judged by content. A file that ends within the signature and a file that does not
// exist both count as other, not as an error.
TEST_F(VeldaDatabase, FileTypeProbe)
{
    tavtest::writeFileBytes(dir.file(L"s.vst"), "VELDAOSTREAM and more");
    tavtest::writeFileBytes(dir.file(L"t.txt"), "just some text here");
    tavtest::writeFileBytes(dir.file(L"short"), "VELDA");
    struct Case {
        std::wstring name;
        short type;
    } cases[] = {{ddqPath, QB_FILETYPE_DDQ},       {dataPath, QB_FILETYPE_DATA},
                 {dir.file(L"s.vst"), QB_FILETYPE_STREAM}, {dir.file(L"t.txt"), QB_FILETYPE_OTHER},
                 {dir.file(L"short"), QB_FILETYPE_OTHER},  {dir.file(L"missing"), QB_FILETYPE_OTHER}};
    for (const Case& c : cases)
        EXPECT_EQ(qbgetfiletypew(c.name.c_str()), c.type) << std::string(c.name.begin(), c.name.end());
    std::string narrow(dataPath.begin(), dataPath.end());
    EXPECT_EQ(qbgetfiletype(narrow.c_str()), QB_FILETYPE_DATA);
}

// A narrow name of 301 characters whose first 300 name a file that could be
// made: every narrow entry point refuses it with -5 instead of shortening it
// into that other file's name. The names take the "\\?\" form, in which
// Windows accepts paths longer than 260 characters.
TEST_F(VeldaDatabase, NarrowNamesThatDoNotFitAreRefusedNotShortened)
{
    std::wstring folder = L"\\\\?\\" + dir.path();
    // Each turn adds 51 characters and stops when at most 60 are left up to 301. From a folder of
    // 100 characters it goes to 151, 202 and 253; the last 48 are a backslash and 47 letters, so
    // cutting one letter still names a file in the same folder.
    while (QB_MAX_PATH + 1 - folder.size() > 60) {
        folder += L"\\" + std::wstring(50, L'd');
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    }
    std::wstring wide = folder + L"\\";
    wide += std::wstring(QB_MAX_PATH + 1 - wide.size(), L'f');
    ASSERT_EQ(wide.size(), static_cast<size_t>(QB_MAX_PATH + 1));
    const std::string longName(wide.begin(), wide.end());
    const std::string fitting = longName.substr(0, QB_MAX_PATH);
    const std::string dictionary(ddqPath.begin(), ddqPath.end()), data(dataPath.begin(), dataPath.end());
    ddq_handle editable = ddq_createdatabase("*.dat", 1024, 10, 1, 1, 10, 0);
    ddq_set_load_mode(qb_dictionary_from_handle(editable), DDQ_LOAD_EDIT);

    // The lambdas hold the locals by reference and run in the loop below, so the editable
    // dictionary may be released only after it.
    const struct {
        const char* what;
        std::function<int()> call;
    } cases[] = {
        {"qbopendatabase, data file", [&] { return qbopendatabase(dictionary.c_str(), longName.c_str(), 1); }},
        {"qbopendatabase, dictionary", [&] { return qbopendatabase(longName.c_str(), data.c_str(), 0); }},
        {"ddq_initfile",
         [&] {
             // Setting up a file does not write it. Should a name be accepted, the file is created
             // here, so that the folder check below can see it.
             qb_file_handle file = ddq_initfile(qbgetddq(h), longName.c_str(), 2, 0);
             if (file >= 0) {
                 qbcreatefile(file);
                 qbclosedatabase(file);
             }
             return file;
         }},
        {"ddq_opendatabase", [&] { return ddq_opendatabase(longName.c_str(), DDQ_LOAD_READ, ""); }},
        {"ddq_savedatabase", [&] { return ddq_savedatabase(editable, longName.c_str()); }},
        {"qbwritestream", [&] { return qbwritestream(h, longName.c_str()); }},
        {"qbreadstream", [&] { return qbreadstream(longName.c_str()); }},
        {"qbreadstreamto", [&] { return qbreadstreamto(h, longName.c_str()); }},
        {"qbswitchfile", [&] { return qbswitchfile(h, longName.c_str()); }},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.call(), QB_E_FILENAME) << c.what;
        EXPECT_EQ(tavtest::entriesIn(folder), 0) << c.what << " made a file";
    }
    ddq_releasedatabase(editable);
    EXPECT_EQ(qbgetnrecs(h), 6) << "the refused switch kept the data file";

    // 300 characters fit; the file-type probe does not take the longer name for it.
    qb_file_handle made = qbopendatabase(dictionary.c_str(), fitting.c_str(), 1);
    ASSERT_GE(made, 0);
    qbclosedatabase(made);
    EXPECT_EQ(qbgetfiletype(fitting.c_str()), QB_FILETYPE_DATA);
    EXPECT_EQ(qbgetfiletype(longName.c_str()), QB_FILETYPE_OTHER);
}

// With key kind 2 the records lie in object ID order, A1 B2 A3 B4, so the members of a class are
// not neighbours. The walk over B has to pass A3 to reach B4, and the last A is found before B4.
TEST(VeldaDatabaseKeys, MembersOfKeyKindTwoAreFoundAmongOtherClasses)
{
    tavtest::TempDir dir;
    std::wstring ddq = saveDictionary(dir, L"k2.ddq", 2);
    qb_file_handle h = qbopendatabasew(ddq.c_str(), dir.file(L"k2.dat").c_str(), 1);
    ASSERT_GE(h, 0);
    save(h, "A", "1", 1);
    save(h, "B", "2", 2);
    save(h, "A", "3", 3);
    save(h, "B", "4", 4);
    auto next = [&](qb_record* r) { return qbnextmember(h, r); };
    EXPECT_EQ(walk(h, [&] { return qbfirstmember(h, "B"); }, next), "B2 B4 ");
    EXPECT_EQ(walk(h, [&] { return qbfirstmember(h, "A"); }, next), "A1 A3 ");
    EXPECT_EQ(keyOf(h, qblastmember(h, "A")), "A3");
    qbclosedatabase(h);
}

} // namespace
