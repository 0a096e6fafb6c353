// The family source reader: line kinds, the order of the export calls (on
// recording exports), the binding of TavMagi, and end to end with the real
// module over the sample catalogue.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app_settings.h"
#include "cadexp_family_module.h"
#include "config/qpcexe_codes.h"
#include "config/qpcexe_setup.h"
#include "database/duv_database.h"
#include "database/velda_access.h"
#include "env/qa_appenv.h"
#include "modal_ui_harness.h"
#include "links/qpcp_plenums.h"
#include "psel_rowtypes.h"
#include "psel_test_support.h"
#include "qpdsrc_reader.h"
#include "selection/qpcexe_fill.h"
#include "tav_test_support.h"

namespace {

// What the recording exports were handed, one call a line.
std::vector<std::string>& calls()
{
    // One log shared by the recording functions and the tests. It grows until cleared: SetUp does
    // that, and a test that runs the reader more than once has to do it between runs.
    static std::vector<std::string> c;
    return c;
}
// The bytes of the last record of each kind the recorder was handed.
struct RecordBytes {
    // Raw copies of whole records, zero bytes included, since they are assigned with an explicit
    // length. The tests read them by byte offset.
    std::string def, member, group;
    std::vector<std::string> members;  // every member, in order
};
RecordBytes& recordBytes()
{
    // SetUp does not reset these bytes. A test that reads them assigns a fresh RecordBytes first,
    // or members would still hold records from earlier runs.
    static RecordBytes r;
    return r;
}

// The handle the recorder gives out for the target file; it comes back as the 5 in "begin 5". The
// reader takes 0 as a failed create.
int16_t g_createResult = 5;
// Results for successive begin calls, indexed by g_begins modulo 4. Setting only the first to -1
// makes the first begin fail and the second succeed.
int g_beginResults[4] = {0, 0, 0, 0};
int g_begins = 0;

std::string memberText(const cadfamily_member* m)
{
    // Field order in the expected texts: name, code text, code, plenum code, parameter text,
    // plenum parameter text. "Given name||XYZ-3|||" is therefore a named member with neither code
    // text, plenum nor parameters.
    std::string text = std::string(m->name) + "|" + m->codetext + "|" + m->code + "|" + m->plenumcode + "|" +
                       m->partext + "|" + m->plenumpartext;
    return text;
}

int16_t WINAPI recMagiCreate(const char* file)
{
    calls().push_back(std::string("create ") + file);
    return g_createResult;
}
int WINAPI recMagiBegin(int16_t h, const cadfamily_def* d)
{
    char text[200];
    // Writes handle, name, the two classes, sizing mode, owner group and number of shapes. "begin
    // 5 Fam A|||2|11|0" has both classes empty, sizing mode 2, owner 11 and no shapes.
    std::snprintf(text, sizeof text, "begin %d %s|%s|%s|%d|%d|%d", h, d->name, d->qtdclass, d->qpdclass,
                  d->sizingmode, d->ownergroup, d->nshape);
    calls().push_back(text);
    recordBytes().def.assign(reinterpret_cast<const char*>(d), sizeof *d);
    return g_beginResults[g_begins++ % 4];
}
int WINAPI recMagiSave(int16_t, const cadfamily_member* m)
{
    calls().push_back("save " + memberText(m));
    recordBytes().member.assign(reinterpret_cast<const char*>(m), sizeof *m);
    // The same bytes are kept twice: member is overwritten by each save, members keeps them in the
    // order of the calls.
    recordBytes().members.push_back(recordBytes().member);
    return 0;
}
int WINAPI recMagiEnd(int16_t)
{
    calls().push_back("end");
    return 0;
}
int WINAPI recMagiGroup(int16_t, const cadfamily_group* g)
{
    char text[300];
    char desc[120] = "";
    // Only the first description is recorded, in the ANSI code page. A group without one is logged
    // as "descs 0 0:".
    if (g->ndescs > 0)
        WideCharToMultiByte(CP_ACP, 0, g->descs[0].text, -1, desc, sizeof desc, nullptr, nullptr);
    std::snprintf(text, sizeof text, "group %d owner %d descs %d %d:%s", g->id, g->ownergroup, g->ndescs,
                  g->ndescs > 0 ? g->descs[0].attribute : 0, desc);
    calls().push_back(text);
    recordBytes().group.assign(reinterpret_cast<const char*>(g), sizeof *g);
    return 0;
}
int WINAPI recMagiClose(int16_t)
{
    calls().push_back("close");
    return 0;
}
int WINAPI recCadsCreate(const char*)
{
    // In Cads mode there is no file handle, and 0 means success here, unlike in recMagiCreate
    // where 0 is a failure.
    calls().push_back("cads create");
    return 0;
}
int WINAPI recCadsBegin(const cadfamily_def* d)
{
    calls().push_back(std::string("cads begin ") + d->name);
    return 0;
}
int WINAPI recCadsSave(const cadfamily_member* m)
{
    calls().push_back("cads save " + memberText(m));
    return 0;
}
int WINAPI recCadsEnd()
{
    calls().push_back("cads end");
    return 0;
}
int WINAPI recCadsClose()
{
    calls().push_back("cads close");
    return 0;
}

// Filled by position, so the order must follow the members of cadexp_family_exports: the six
// MagiCAD calls, then the five Cads calls.
const cadexp_family_exports kRecorder = {recMagiCreate, recMagiBegin, recMagiSave,   recMagiEnd,
                                         recMagiGroup,  recMagiClose, recCadsCreate, recCadsBegin,
                                         recCadsSave,   recCadsEnd,   recCadsClose};

std::string joined(const std::vector<std::string>& lines)
{
    // The last line gets its line break too, which is why the expected texts end in one.
    std::string text;
    for (const std::string& l : lines)
        text += l + "\n";
    return text;
}

std::vector<std::wstring> messages(const tavtest::ModalUiHarness& harness)
{
    std::vector<std::wstring> texts;
    for (const tavtest::ModalSeen& s : harness.seen())
        texts.push_back(s.text);
    return texts;
}

// The sample catalogue open and TavApi's folders at the sample data.
class QpdSource : public ::testing::Test {
protected:
    void SetUp() override
    {
        pseltest::useSampleFolders();
        const std::string data = pseltest::narrow(tavtest::binPath()) + "\\data\\";
        ASSERT_GE(duv_open_database((data + "TAVQPC.DDQ").c_str(), (data + "TAVQPC.DUV").c_str()), 0);
        calls().clear();
        g_createResult = 5;
        // Zero lets each begin succeed; the counter is reset as well, so a test's first begin uses
        // the first result.
        std::memset(g_beginResults, 0, sizeof g_beginResults);
        g_begins = 0;
    }
    void TearDown() override { duv_close(); }

    // Writes the text to the same SOURCE.TXT on each call, replacing the previous one, and returns
    // the path in the narrow form the reader takes.
    std::string source(const std::string& text)
    {
        const std::wstring path = dir_.file(L"SOURCE.TXT");
        tavtest::writeFileBytes(path, text);
        return pseltest::narrow(path);
    }
    // Reads the text in MagiCAD mode on the recorder; the calls made.
    std::string run(const std::string& text, int cads = 0, int* result = nullptr)
    {
        // Does not clear the log before reading, so the returned text also holds earlier calls
        // unless the test has cleared them. The Cads flag replaces MagiCAD mode when it is not 0.
        const int rc = qpdsrc_read_with(nullptr, kRecorder, cads, source(text).c_str(), "OUT.QPD");
        if (result)
            *result = rc;
        return joined(calls());
    }

    tavtest::TempDir dir_;
};

} // namespace

TEST_F(QpdSource, LineKinds)
{
    struct Case {
        const char* line;
        int kind;
    };
    // The lines run in order through one state, so many results depend on the lines before.
    // "XYZ-1" is an error at the top and a member once a family is open; "PRODUCTGROUP: 8" gives
    // QPDSRC_GROUP_DONE because group 7 is still pending, while group 7 itself was only consumed.
    const Case cases[] = {
        {"XYZ-1", QPDSRC_ERROR},  // before any "FAMILY:"
        {"FAMILY:", QPDSRC_ERROR},
        {"FAMILY:   Fam A", QPDSRC_HEADER},
        {"SIZINGMODE: 2", QPDSRC_HEADER},
        {"SIZINGMODE: two", QPDSRC_ERROR},
        {"WIDTH: 100,200", QPDSRC_ERROR},
        {"WIDTH: 100,200,50", QPDSRC_HEADER},
        {"HEIGHT:1,2,3", QPDSRC_HEADER},
        {"SHAPE: 101,300,x,4", QPDSRC_HEADER},
        {"QTDCLASS: NEJ", QPDSRC_HEADER},
        {"PRODUCTGROUP: 7", QPDSRC_CONSUMED},
        {"GROUPDESC: 1512,Beams", QPDSRC_CONSUMED},
        {"PRODUCTGROUP: 8", QPDSRC_GROUP_DONE},
        {"CODE:", QPDSRC_ERROR},
        {"CODE: X1", QPDSRC_CONSUMED},
        {"XYZ-1", QPDSRC_MEMBER},
        {"FAMILY: 1234567890123456789012345678901234567890123456789012345678901", QPDSRC_ERROR},
    };
    std::unique_ptr<qpdsrc_state> s = qpdsrc_new_state();
    tavtest::ModalUiHarness harness;
    for (const Case& c : cases)
        EXPECT_EQ(c.kind, qpdsrc_line(nullptr, c.line, s.get())) << c.line;
    // The header values as the lines left them (before the last, refused name).
    std::unique_ptr<qpdsrc_state> t = qpdsrc_new_state();
    // A fresh state, so that only these lines shape the header. "SHAPE: 101,300,x,4" stops at the
    // x and keeps two numbers.
    for (const char* line : {"FAMILY:   Fam A", "QTDCLASS: NEJ", "QPDCLASS:JIW", "SHAPE: 101,300,x,4",
                             "WIDTH: 100,200,50", "TYPE: 12345678901234", "OWNERGROUP: 33"})
        qpdsrc_line(nullptr, line, t.get());
    EXPECT_STREQ("Fam A", t->def.name);
    // The text is taken straight after the colon, leading space included, and cut to three
    // characters: " NEJ" becomes " NE", while "QPDCLASS:JIW" without a space stays whole. The
    // family name, in contrast, loses its leading spaces.
    EXPECT_STREQ(" NE", t->def.qtdclass);
    EXPECT_STREQ("JIW", t->def.qpdclass);
    // Packed fields are copied before the checks bind them.
    const int nshape = t->def.nshape, shape1 = t->def.shape[1], step = t->def.width[2];
    const int owner = t->def.ownergroup;
    EXPECT_EQ(2, nshape);
    EXPECT_EQ(300, shape1);
    EXPECT_EQ(50, step);
    // The same rule with room for ten characters: the space and nine digits.
    EXPECT_STREQ(" 123456789", t->def.type);
    EXPECT_EQ(33, owner);
    // Only the family name of 61 characters opens a message box; the other refused lines of the
    // table just return QPDSRC_ERROR.
    ASSERT_EQ(1u, harness.seen().size());
    EXPECT_NE(std::wstring::npos, harness.seen()[0].text.find(L"Error: Too long family name: 1234567890"));
}

TEST_F(QpdSource, CallSequences)
{
    struct Case {
        const char* name;
        const char* source;
        const char* calls;
    };
    // In the first case group 10 is sent when group 11 starts, and group 11 when the family
    // starts. OWNERGROUP belongs to the group before "FAMILY:" and to the family after it. begin
    // is held back until the first member, and group 12, still pending at the end of the text,
    // goes out before "end". In the last case the joined name would have 25 + 3 + 5 = 33
    // characters, so the product code stands alone.
    const Case cases[] = {
        {"groups at the next group or header line, the last at the end",
         "PRODUCTGROUP: 10\nGROUPDESC: 1512,Diffusers\nPRODUCTGROUP: 11\nOWNERGROUP: 10\n"
         "FAMILY: Fam A\nOWNERGROUP: 11\nSIZINGMODE: 2\nXYZ-1\nXYZ-2\nPRODUCTGROUP: 12\nGROUPDESC: 1512,Last\n",
         "create OUT.QPD\ngroup 10 owner 0 descs 1 1512:Diffusers\ngroup 11 owner 10 descs 0 0:\n"
         "begin 5 Fam A|||2|11|0\nsave XYZ-1||XYZ-1|||\nsave XYZ-2||XYZ-2|||\n"
         "group 12 owner 0 descs 1 1512:Last\nend\nclose\n"},
        {"a code text (taken unchanged after the colon) holds for the next member only; plenum and name",
         "FAMILY: F\nCODE: X1\nXYZ-1,PLN-2,,A=1,B=2;P=3\nXYZ-3,,Given name\n",
         "create OUT.QPD\nbegin 5 F|||0|0|0\nsave XYZ-1 + PLN-2| X1|XYZ-1|PLN-2|A=1,B=2|P=3\n"
         "save Given name||XYZ-3|||\nend\nclose\n"},
        {"a second family ends the first",
         "FAMILY: F1\nXYZ-1\nFAMILY: F2\nSIZINGMODE: 3\nXYZ-2\n",
         "create OUT.QPD\nbegin 5 F1|||0|0|0\nsave XYZ-1||XYZ-1|||\nend\nbegin 5 F2|||3|0|0\n"
         "save XYZ-2||XYZ-2|||\nend\nclose\n"},
        {"a name joined with its plenum only within 30 characters",
         "FAMILY: F\nXYZ-123456789012345678901,PLN-2\n",
         "create OUT.QPD\nbegin 5 F|||0|0|0\nsave XYZ-123456789012345678901|"
         "|XYZ-123456789012345678901|PLN-2||\nend\nclose\n"},
    };
    for (const Case& c : cases) {
        // run() appends to the shared log, so without this the second case would also see the
        // calls of the first.
        calls().clear();
        EXPECT_EQ(c.calls, run(c.source)) << c.name;
    }
}

TEST_F(QpdSource, FailedBeginIsRetriedAtTheNextMember)
{
    // XYZ-1 is lost with the failed begin: it is not saved later. XYZ-2 finds the family still not
    // begun, begins it again and is saved.
    g_beginResults[0] = -1;
    EXPECT_EQ("create OUT.QPD\nbegin 5 F|||0|0|0\nbegin 5 F|||0|0|0\nsave XYZ-2||XYZ-2|||\nend\nclose\n",
              run("FAMILY: F\nXYZ-1\nXYZ-2\n"));
}

TEST_F(QpdSource, TenErrorsStopTheReadingButTheFamilyIsEndedAndTheTargetClosed)
{
    tavtest::ModalUiHarness harness;
    // Group 4 is still pending when the errors start. Neither it nor XYZ-2 shows up in the log:
    // after the limit only "end" and "close" follow.
    std::string text = "FAMILY: F\nXYZ-1\nPRODUCTGROUP: 4\nGROUPDESC: 1,x\n";
    for (int i = 0; i < 10; ++i)
        text += "WIDTH: 1\n";
    text += "XYZ-2\n";
    // Preset to -1, so the 0 checked below must come from the reader: stopping at the error limit
    // still counts as a finished run.
    int rc = -1;
    EXPECT_EQ("create OUT.QPD\nbegin 5 F|||0|0|0\nsave XYZ-1||XYZ-1|||\nend\nclose\n", run(text, 0, &rc));
    EXPECT_EQ(0, rc);
    ASSERT_EQ(1u, harness.seen().size());
    EXPECT_EQ(L"Invalid source file!", harness.seen()[0].text);
}

TEST_F(QpdSource, CadsModeTellsAboutGroupsAndReadsOn)
{
    tavtest::ModalUiHarness harness;
    // The group is dropped with one message and no call, and the family after it is exported as
    // usual.
    EXPECT_EQ("cads create\ncads begin F\ncads save XYZ-1||XYZ-1|||\ncads end\ncads close\n",
              run("PRODUCTGROUP: 3\nGROUPDESC: 1512,G\nFAMILY: F\nXYZ-1\n", 1));
    ASSERT_EQ(1u, harness.seen().size());
    EXPECT_EQ(L"Groups aren't implemented in Cads", harness.seen()[0].text);
}

TEST_F(QpdSource, MemberLinesRefusedWithTheirErrorLine)
{
    // Each is one character over its limit: 60 for product and plenum codes, 30 for names.
    const std::string code61(61, 'C');
    const std::string name31(31, 'N');
    tavtest::ModalUiHarness harness;
    EXPECT_EQ("create OUT.QPD\nbegin 5 F|||0|0|0\nsave XYZ-9||XYZ-9|||\nend\nclose\n",
              run("FAMILY: F\n" + code61 + "\nXYZ-1,," + name31 + "\nXYZ-1," + code61 + "\nXYZ-9\n"));
    const std::vector<std::wstring> seen = messages(harness);
    ASSERT_EQ(3u, seen.size());
    // Only the start is compared, as the refused text itself follows in the message.
    EXPECT_EQ(0u, seen[0].find(L"Error: Too long product code: CCC"));
    EXPECT_EQ(0u, seen[1].find(L"Error: Too long product name: NNN"));
    EXPECT_EQ(0u, seen[2].find(L"Error: Too long plenum code: CCC"));
}

TEST_F(QpdSource, BadInput)
{
    tavtest::ModalUiHarness harness;
    // A source that cannot be opened ends the run before create, so no target is started.
    EXPECT_EQ(-1, qpdsrc_read_with(nullptr, kRecorder, 0, pseltest::narrow(dir_.file(L"NONE.TXT")).c_str(), "X"));
    ASSERT_EQ(1u, harness.seen().size());
    EXPECT_EQ(L"Cannot open source file", harness.seen()[0].text);
    EXPECT_TRUE(calls().empty());

    // After a failed create nothing more is called, not even close, and the result is -1.
    g_createResult = 0;
    int rc = 0;
    EXPECT_EQ("create OUT.QPD\n", run("FAMILY: F\nXYZ-1\n", 0, &rc));
    EXPECT_EQ(-1, rc);

    // Binary garbage and over-long lines end at the error limit.
    calls().clear();
    g_createResult = 5;
    std::string garbage = "FAMILY: F\n";
    // Forty lines of 450 bytes, each filled with one value from 0x80 to 0xA7, are far more than
    // the ten errors that stop the reading, so the loop cannot end simply because the text ran
    // out.
    for (int i = 0; i < 40; ++i)
        garbage += std::string(450, static_cast<char>(0x80 + i)) + "\n";
    run(garbage, 0, &rc);
    EXPECT_EQ(0, rc);
    EXPECT_EQ(L"Invalid source file!", harness.seen().back().text);
}

namespace {

// TavMagi copied into a folder made the program folder while the object lives.
class ProgramFolder {
public:
    // A null source leaves the folder empty, which is how the missing module is tested. The old
    // folder is saved as text, because the setting itself is overwritten.
    explicit ProgramFolder(const wchar_t* dllSource)
    {
        if (dllSource)
            CopyFileW(dllSource, dir_.file(L"TavMagi.DLL").c_str(), FALSE);
        saved_ = app_settings().programfolder;
        app_copy_text(app_settings().programfolder, APP_PROGRAM_FOLDER_SIZE, pseltest::narrow(dir_.path()).c_str());
    }
    ~ProgramFolder()
    {
        // Released in the destructor body, while the folder still exists: dir_ is destroyed only
        // afterwards, and a loaded DLL could not be deleted from it.
        cadexp_family_module_release();
        app_copy_text(app_settings().programfolder, APP_PROGRAM_FOLDER_SIZE, saved_.c_str());
    }
    const tavtest::TempDir& dir() const { return dir_; }

private:
    tavtest::TempDir dir_;
    std::string saved_;
};

} // namespace

TEST(QpdSourceBinding, MissingAndIncompatibleModules)
{
    tavtest::ModalUiHarness harness;
    {
        // Each ProgramFolder has a block of its own, so the module is released and the old folder
        // restored before the next one starts.
        ProgramFolder none(nullptr);
        EXPECT_EQ(-1, cadexp_bind_family_module(nullptr));
    }
    {
        // A DLL that exists but is not the export module, copied under its name: the file is
        // found, yet binding fails and no export table is handed out.
        ProgramFolder wrong((tavtest::binPath() + L"\\TavApi.dll").c_str());
        EXPECT_EQ(-1, cadexp_bind_family_module(nullptr));
        EXPECT_EQ(nullptr, cadexp_family_module_exports());
        // The next command loads the module again.
        CopyFileW((tavtest::binPath() + L"\\TavMagi.dll").c_str(), wrong.dir().file(L"TavMagi.DLL").c_str(), FALSE);
        // The copy above can replace the file only if the rejected DLL is no longer loaded. That
        // this bind succeeds shows that a failure is not remembered.
        EXPECT_EQ(0, cadexp_bind_family_module(nullptr));
        EXPECT_NE(nullptr, cadexp_family_module_exports());
    }
    const std::vector<std::wstring> seen = messages(harness);
    // One message for each of the two failures; the successful bind adds none.
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ(L"Export module not found", seen[0]);
    EXPECT_EQ(L"Not compatible Export module", seen[1]);
}

namespace {

// The shell's "open" of the export log goes to the tests' recorder while the
// object lives.
class LogOpenRecorder {
public:
    LogOpenRecorder()
    {
        SetEnvironmentVariableW(L"TAVMAGI_OPEN_RECORD", dir_.file(L"opened.txt").c_str());
        // The extension points to a class name of the test's own, and that class holds the "open"
        // command. "%1" is quoted so that a path with spaces reaches the recorder as one argument.
        setDefault(L".log", L"QpdSourceTestLog");
        setDefault(L"QpdSourceTestLog\\shell\\open\\command",
                   L"\"" + tavtest::binPath() + L"\\tavmagi_open_recorder.exe\" \"%1\"");
    }
    ~LogOpenRecorder()
    {
        // The class has subkeys down to the command, so it takes RegDeleteTreeW; RegDeleteKeyW
        // removes only a key without subkeys.
        RegDeleteTreeW(HKEY_CLASSES_ROOT, L"QpdSourceTestLog");
        RegDeleteKeyW(HKEY_CLASSES_ROOT, L".log");
        SetEnvironmentVariableW(L"TAVMAGI_OPEN_RECORD", nullptr);
    }

private:
    static void setDefault(const std::wstring& key, const std::wstring& value)
    {
        HKEY k = nullptr;
        if (RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr) == 0) {
            // A null value name writes the key's default value. The size is given in bytes and
            // includes the terminating zero, as REG_SZ requires.
            RegSetValueExW(k, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                           static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
            RegCloseKey(k);
        }
    }
    tavtest::TempDir dir_;
};

} // namespace

// One group, one family and one member, shared by the offset test and both end-to-end tests, which
// check its values 20, 2 and the names. The two classes follow their colons directly, since a
// space would be kept as part of the value.
const char kBeamSource[] =
    "; chilled beams of the sample catalogue\n"
    "PRODUCTGROUP: 20\nGROUPDESC: 1512,Beams\n"
    "FAMILY: JEN beams\nQTDCLASS:NEJ\nQPDCLASS:JIW\nSIZINGMODE: 2\nOWNERGROUP: 20\n"
    "JEN/A-125-2400\n";

// Field values read at the byte offsets the export module reads them at,
// not through the record types.
std::string bytesText(const std::string& record, size_t at)
{
    // Reads up to the first zero byte. An offset beyond the record gives an empty text instead of
    // a read past its end.
    return record.size() > at ? std::string(record.c_str() + at) : "";
}
int32_t bytesInt(const std::string& record, size_t at, size_t size)
{
    // Copied with memcpy because the offsets need not be aligned. A two-byte field fills the low
    // half of value and gets its sign back through int16_t; a record that is too short gives 0.
    int32_t value = 0;
    if (record.size() >= at + size)
        std::memcpy(&value, record.data() + at, size);
    return size == 2 ? static_cast<int16_t>(value) : value;
}

TEST_F(QpdSource, RecordsCarryTheirFieldsAtTheModulesOffsets)
{
    recordBytes() = RecordBytes();
    const std::string log = run(kBeamSource);
    const RecordBytes& r = recordBytes();
    // The size is asserted before the fields are read. The id is at 0, the owner at 4, the
    // descriptions start at 8 with a two-byte attribute before the wide text, and their count
    // fills the last two bytes: 6128 + 2 = 6130.
    ASSERT_EQ(r.group.size(), 6130u) << log;
    EXPECT_EQ(bytesInt(r.group, 0, 4), 20);
    EXPECT_EQ(bytesInt(r.group, 4, 4), 0);
    EXPECT_EQ(bytesInt(r.group, 8, 2), 1512) << "the first description's attribute";
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(r.group.data() + 10), 5), L"Beams");
    EXPECT_EQ(bytesInt(r.group, 6128, 2), 1);

    ASSERT_EQ(r.def.size(), 205u);
    EXPECT_EQ(bytesText(r.def, 0), "JEN beams");
    // The classes lie four bytes apart, three characters and a terminator, which is where the cut
    // seen in LineKinds comes from.
    EXPECT_EQ(bytesText(r.def, 61), "NEJ");
    EXPECT_EQ(bytesText(r.def, 65), "JIW");
    EXPECT_EQ(bytesInt(r.def, 187, 2), 2) << "sizing mode";
    EXPECT_EQ(bytesInt(r.def, 189, 4), 20) << "owner group";

    // Names and codes have fixed places: the full code at 142 and the plenum code 61 bytes later
    // at 203. The two pair lists begin with their counts at 1028 and 3430.
    ASSERT_EQ(r.member.size(), 11956u);
    EXPECT_EQ(bytesText(r.member, 0), "JEN/A-125-2400");
    EXPECT_EQ(bytesText(r.member, 142).rfind("JEN", 0), 0u) << "the full code";
    EXPECT_EQ(bytesText(r.member, 203), "") << "no plenum";
    EXPECT_EQ(bytesText(r.member, 264), "arvela_adevice_JEN.qmd") << "the model file";
    EXPECT_EQ(bytesText(r.member, 345), "arvela_adevice_JEN_125.qmd") << "the second model file";
    EXPECT_GT(bytesInt(r.member, 1028, 2), 0) << "the member's parameter pairs";
    EXPECT_EQ(bytesInt(r.member, 3430, 2), 0) << "no plenum pairs";
}

TEST_F(QpdSource, EndToEndMagiCadDataFileReopens)
{
    // Built before the bind, so that the module is loaded from this folder, and alive until the
    // database has been read and closed.
    ProgramFolder program((tavtest::binPath() + L"\\TavMagi.dll").c_str());
    LogOpenRecorder recorder;
    qa_set_offline(1);
    ASSERT_EQ(0, cadexp_bind_family_module(nullptr));
    const std::string out = pseltest::narrow(dir_.file(L"BEAMS.QPD"));
    // From here on the file itself is the evidence: it is written by the real module, then opened
    // again through the dictionary and searched.
    EXPECT_EQ(0, qpdsrc_read(nullptr, 0, source(kBeamSource).c_str(), out.c_str()));
    const std::string dictionary = pseltest::narrow(tavtest::binPath()) + "\\data\\Magiqpd.ddq";
    const qb_file_handle db = qbopendatabase(dictionary.c_str(), out.c_str(), 0);
    ASSERT_GE(db, 0);
    // The group number 20 is stored as an eight-digit key. Family and member both lie under JIW,
    // the QPDCLASS of the source.
    EXPECT_EQ(1, qbexistrec(db, "0PG", "00000020"));
    EXPECT_EQ(1, qbexistrec(db, "JIW", "JEN beams"));
    EXPECT_EQ(1, qbexistrec(db, "JIW", "JEN/A-125-2400"));
    char buffer[64] = {};
    uint16_t n = 0;
    ASSERT_NE(nullptr, qbfindatt(db, "JIW", "JEN beams", 1200, &n, buffer, sizeof buffer));
    int16_t owner = 0;
    // The family's owner group is a 16-bit number at the start of the attribute's bytes, hence the
    // copy into an int16_t.
    std::memcpy(&owner, buffer, sizeof owner);
    EXPECT_EQ(20, owner);
    qbclosedatabase(db);
}

TEST_F(QpdSource, EndToEndCadsFilesBesideTheSource)
{
    ProgramFolder program((tavtest::binPath() + L"\\TavMagi.dll").c_str());
    LogOpenRecorder recorder;
    qa_set_offline(1);
    ASSERT_EQ(0, cadexp_bind_family_module(nullptr));
    tavtest::ModalUiHarness harness;
    // Cads mode needs no target name: its two text files appear in the folder of the source, which
    // is dir_.
    EXPECT_EQ(0, qpdsrc_read(nullptr, 1, source(kBeamSource).c_str(), nullptr));
    // at() throws when there was no message, so a missing one is reported instead of read past the
    // end.
    EXPECT_EQ(L"Groups aren't implemented in Cads", harness.seen().at(0).text);
    // The family name is looked for in the first file and the member's code in the second.
    const std::string terminals = tavtest::readFileBytes(dir_.file(L"Paatelaite1.txt"));
    EXPECT_NE(std::string::npos, terminals.find("JEN beams")) << terminals;
    const std::string sizes = tavtest::readFileBytes(dir_.file(L"Paatelaite2.txt"));
    EXPECT_NE(std::string::npos, sizes.find("JEN/A-125-2400")) << sizes;
}

namespace {

// A product of the sample catalogue configured as the configuration panel
// first shows it (each list at its first value) with every accessory its
// list offers chosen: its code as a member line carries it, and what that
// code names once read back.
struct FullCode {
    std::string base, items;
    std::vector<std::string> accessories;  // the chosen accessories' codes
    std::vector<std::string> params;       // the parameters with a value
    std::vector<std::string> links;        // plenums, controls and systems it may be linked with
};

bool configureFully(const std::string& id, FullCode* code)
{
    // Returns false without touching code when the product cannot be read or filled, or when its
    // base or extended part is not valid. The caller must hold a catalogue read open.
    psel_configbuf c;
    if (qpcexe_read_product(nullptr, c.get(), id.c_str(), 1512) != 0 ||
        qpcexe_fill_dlg(nullptr, -1, 0, 0, c.get(), 0) != 0 || !c->basevalid || !c->extendedvalid)
        return false;
    // Choosing is just copying the available flags over the selected ones. The codes are updated
    // only after that, so the extension texts name the accessories.
    std::memcpy(c->accselected, c->accavailable, sizeof c->accselected);
    qpcexe_update_codes(c.get());
    code->base = c->basecode;
    // Joins the parts that are not empty: "a", "" and "b" give "a,b", without a stray comma that
    // would shift the fields of the member line.
    for (const char* ext : {c->ext1, c->ext2, c->ext3})
        if (ext[0])
            code->items += (code->items.empty() ? "" : ",") + std::string(ext);
    // Applies the texts just built to the configuration again, so the lists below come from the
    // code and not from the flags set above.
    qpcexe_preselected(c.get(), code->base.c_str(), c->ext1, c->ext2, c->ext3, nullptr);
    qpcexe_check_active_params(nullptr, c.get(), 0);
    const auto* params = static_cast<const qpcpartype*>(c->product.params.items);
    for (int32_t i = 0; i < c->product.params.count; ++i) {
        // An accessory parameter contributes one code for each chosen value, as those become pairs
        // of their own; other parameters count by name and only with a value. params[i] and
        // entries[i] describe the same parameter.
        if (params[i].parclass == QPC_CLASS_ACCESSORY) {
            const auto* values = static_cast<const qpcparvaluetype*>(params[i].values.items);
            for (int32_t v = 0; v < params[i].values.count && v < QPC_MAX_ACCESSORIES; ++v)
                if (c->accselected[v])
                    code->accessories.push_back(values[v].text);
        } else if (i < c->params.count && c->params.entries[i].hasValue) {
            code->params.push_back(params[i].name);
        }
    }
    // This array is owned here: initialised, filled by the call, copied out text by text and
    // released before returning.
    gwszarray links;
    gwptrarray_init(&links);
    short kind = 0;
    qpcp_get_possible_plenums_and_controls(nullptr, &c->product, &links, &kind);
    for (int32_t i = 0; i < links.count; ++i) {
        char link[64] = "";
        gwszarray_get(&links, i, link, sizeof link);
        code->links.push_back(link);
    }
    gwszarray_release(&links);
    return true;
}

// The pairs of a member record as the export module reads them: at their
// offsets, each name and value within its field.
std::map<std::string, std::string> pairsAt(const std::string& record, size_t at)
{
    // After the two-byte count the pairs follow back to back, so for the list at 1028 the first
    // name starts at 1030. The loop also stops at the end of the record, so a wrong count cannot
    // lead past it. If a name occurs twice, the later value wins.
    std::map<std::string, std::string> pairs;
    const int count = bytesInt(record, at, 2);
    const size_t size = CADFAMILY_PAIR_NAME_SIZE + CADFAMILY_PAIR_VALUE_SIZE;
    for (int i = 0; i < count && record.size() >= at + 2 + size * (i + 1); ++i) {
        const char* pair = record.data() + at + 2 + size * i;
        // strnlen keeps a name or value that fills its field without a terminator from running
        // into the next field.
        pairs[std::string(pair, strnlen(pair, CADFAMILY_PAIR_NAME_SIZE))] =
            std::string(pair + CADFAMILY_PAIR_NAME_SIZE, strnlen(pair + CADFAMILY_PAIR_NAME_SIZE, CADFAMILY_PAIR_VALUE_SIZE));
    }
    return pairs;
}

std::vector<std::string> catalogueProductIds()
{
    std::vector<std::string> ids;
    const qb_file_handle db = duv_gethandle();
    for (qb_record* rec = qbfirstrec(db); rec;) {
        char classId[8] = {}, objectId[64] = {}, text[64] = {};
        if (qbgetID(db, rec, classId, objectId) == 0 && std::strcmp(classId, "C") == 0 &&
            qbobjIDtosz(db, objectId, text) == 0)
            ids.push_back(text);
        // The next record is looked up before this one is released, because the lookup starts from
        // it.
        qb_record* next = qbnextrec(db, rec);
        qbreleaseatt(rec);
        rec = next;
    }
    return ids;
}

} // namespace

// Every product of the sample catalogue at its complete code, alone and on
// the first plenum, control or system it may be linked with (also at its
// complete code), goes through the family export as one member each: no
// line is refused, and the record the export module is handed carries each
// parameter of the code, each chosen accessory and each of the plenum's
// parameters as its "Q" pair, whole.
TEST_F(QpdSource, EveryProductOfTheSampleCatalogueIsExportedAtItsFullCode)
{
    struct Member {
        FullCode product, plenum;
        bool withPlenum;
    };
    std::vector<Member> members;
    std::vector<std::string> unconfigured;
    // The catalogue read covers listing and configuring the products and is ended before the
    // export runs.
    ASSERT_GE(duv_beginread(), 0);
    const std::vector<std::string> ids = catalogueProductIds();
    std::map<std::string, FullCode> codes;
    for (const std::string& id : ids) {
        FullCode code;
        if (configureFully(id, &code))
            codes[id] = code;
        else
            unconfigured.push_back(id);
    }
    duv_endread();
    for (const auto& [id, code] : codes) {
        members.push_back({code, FullCode(), false});
        // A plenum is used only if it was configured itself; the check also keeps the [] below
        // from adding an empty entry to the map being walked.
        if (!code.links.empty() && codes.count(code.links[0]))
            members.push_back({code, codes[code.links[0]], true});
    }
    // These limits keep the test from passing on nothing: more than 30 products must be configured
    // and fewer than six may fail, and the failing ones are named.
    EXPECT_GT(codes.size(), 30u) << "the sample catalogue's products";
    EXPECT_LT(unconfigured.size(), 6u) << ::testing::PrintToString(unconfigured);
    size_t accessories = 0, plenums = 0;
    std::string text = "FAMILY: Sample\nQTDCLASS:NEJ\nQPDCLASS:JIW\n";
    for (const Member& m : members) {
        // The line is code, plenum, an empty name, then the product's items and, after a
        // semicolon, the plenum's: "P,Q,,a,b;c", or "P,,,a,b" when there is no plenum.
        text += m.product.base + "," + (m.withPlenum ? m.plenum.base : "") + ",," + m.product.items;
        if (m.withPlenum && !m.plenum.items.empty())
            text += ";" + m.plenum.items;
        text += "\n";
        accessories += m.product.accessories.size();
        plenums += m.withPlenum ? 1 : 0;
    }
    EXPECT_GT(accessories, 0u) << "codes with accessories";
    EXPECT_GT(plenums, 0u) << "members on a plenum";

    recordBytes() = RecordBytes();
    tavtest::ModalUiHarness harness;
    int result = -1;
    run(text, 0, &result);
    EXPECT_EQ(0, result);
    EXPECT_TRUE(harness.seen().empty()) << pseltest::narrow(harness.seen().empty() ? L"" : harness.seen()[0].text);
    // Must hold before the loop, which matches line i with record i. A refused line would shift
    // the rest, which is why no message may have appeared either.
    ASSERT_EQ(members.size(), recordBytes().members.size());
    for (size_t i = 0; i < members.size(); ++i) {
        const Member& m = members[i];
        const std::string& record = recordBytes().members[i];
        SCOPED_TRACE(m.product.base + " " + m.product.items + (m.withPlenum ? " on " + m.plenum.base : ""));
        const std::map<std::string, std::string> pairs = pairsAt(record, 1028);
        for (const std::string& name : m.product.params)
            EXPECT_EQ(1u, pairs.count(name)) << name;
        for (const std::string& code : m.product.accessories) {
            // Asserted rather than expected, since at() below would throw for a missing code. An
            // accessory's pair has the value "1".
            ASSERT_EQ(1u, pairs.count(code)) << code;
            EXPECT_EQ("1", pairs.at(code)) << code;
        }
        if (!m.withPlenum)
            continue;
        const std::map<std::string, std::string> plenumPairs = pairsAt(record, 3430);
        for (const std::string& name : m.plenum.params) {
            // A plenum parameter has to arrive twice: D as "QD" among the product's pairs and as
            // plain "D" in the plenum's own list. Plenum accessories are looked for only in the
            // latter.
            EXPECT_EQ(1u, pairs.count("Q" + name)) << name;
            EXPECT_EQ(1u, plenumPairs.count(name)) << name;
        }
        for (const std::string& code : m.plenum.accessories)
            EXPECT_EQ(1u, plenumPairs.count(code)) << code;
    }
}
