// The user silencer list and its file, in a scratch common folder.
#include <gtest/gtest.h>

#include <windows.h>

#include <string.h>

#include <functional>
#include <string>
#include <vector>

#include "database/velda_access.h"
#include "db/qtd_blocks.h"
#include "modal_ui_harness.h"
#include "silencers/qpsi.h"
#include "tavqtd_test_support.h"

using qtdtest::narrow;
using qtdtest::samplePath;

namespace {

// Exercises reading, saving and finding user silencers through the public functions, with the file
// in a scratch folder, and the subtraction of their attenuations from flow data. The fixture
// redirects the common folder and drops the list around its tests, because path and list are
// process-wide state. StoredFile opens the saved file directly, so that the stored form can be
// checked apart from the reader. Failure tests put an obstacle in place, count the messages shown
// and compare the file's bytes with those from before.
qpsi_silencertype silencer(const wchar_t* id, int16_t size, int16_t height, const char* dampers)
{
    qpsi_silencertype s{};
    wcsncpy(s.id, id, QPSI_ID_CHARS);
    s.size = size;
    s.height = height;
    s.length = 900;
    const float bands[QPCA_BANDS] = {3.2f, 5.0f, 12.7f, 22.0f, 32.9f, 30.0f, 20.0f, 13.0f};
    memcpy(s.attenuation, bands, sizeof bands);
    s.widths[0] = 200;
    s.widths[1] = 800;
    strcpy(s.dampers, dampers);
    return s;
}

// A scratch common application-data folder for the silencer file, and an
// empty list; both given back at the end.
class UserSilencers : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Setting the folder also discards the path kept from an earlier test; without that the
        // first outcome of the process would serve them all.
        qpsi_set_common_folder(narrow(common.path()).c_str());
        qpsi_release();
    }
    void TearDown() override
    {
        qpsi_release();
        // A null folder brings back the real common folder and clears the kept path, so nothing
        // points into the scratch folder once it is gone.
        qpsi_set_common_folder(nullptr);
    }

    std::wstring folder() const { return common.file(L"Arvela\\Tav"); }
    std::wstring file() const { return common.file(L"Arvela\\Tav\\TAVQTS.QTS"); }

    // An assertion that fails in a helper leaves the helper, not the test that called it.
    void add(const qpsi_silencertype& s) { ASSERT_EQ(gwarray_append(qpsi_get_silencers_pointer(), &s), 0); }
    // The three cover the optional parts: no height with several dampers, a height with one
    // damper, and neither height, widths nor dampers.
    void addThree()
    {
        add(silencer(L"ROUND-160", 160, 0, "a|b|c"));
        add(silencer(L"Rect-500x200", 500, 200, "QUM"));
        qpsi_silencertype open = silencer(L"OPEN", 250, 0, "");
        open.widths[0] = 0; // accepts any width: nothing stored
        add(open);
    }
    std::vector<std::wstring> listIds() const
    {
        std::vector<std::wstring> ids;
        const gwarray* list = qpsi_get_silencers_pointer();
        for (int32_t i = 0; i < list->count; ++i)
            ids.emplace_back(static_cast<const qpsi_silencertype*>(list->items)[i].id);
        return ids;
    }

    const std::string ddq = narrow(samplePath(L"TAVQTD.DDQ"));
    tavtest::TempDir common;
};

// The file opened for a look, closed when it goes.
struct StoredFile {
    explicit StoredFile(const std::wstring& path)
        : handle(qbopendatabasew(samplePath(L"TAVQTD.DDQ").c_str(), path.c_str(), 0))
    {
    }
    ~StoredFile()
    {
        if (handle >= 0)
            qbclosedatabase(handle);
    }
    // Walks the records in the order the database gives them and turns their ids into text.
    std::vector<std::string> keys() const
    {
        std::vector<std::string> out;
        QtdRecord record(qbfirstmember(handle, "PRD"));
        while (record) {
            char raw[64] = {}, text[64] = {};
            qbgetID(handle, record.get(), nullptr, raw);
            qbobjIDtosz(handle, raw, text);
            out.emplace_back(text);
            record.reset(qbnextmember(handle, record.get()));
        }
        return out;
    }
    // Negative when the file could not be opened; the destructor then closes nothing.
    int16_t handle;
};

} // namespace

TEST_F(UserSilencers, AMissingFileIsCreatedEmpty)
{
    // Put in the list so that the count of 0 below proves that reading empties it.
    add(silencer(L"LEFT-OVER", 100, 0, ""));
    EXPECT_EQ(qpsi_read_silencers(ddq.c_str()), 0);
    EXPECT_EQ(qpsi_get_silencers_pointer()->count, 0);
    // INVALID_FILE_ATTRIBUTES has every bit set, so a missing file would fail this test just as a
    // folder would.
    EXPECT_EQ(GetFileAttributesW(file().c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    char path[MAX_PATH];
    EXPECT_EQ(qpsi_file_path(path), 0);
    EXPECT_EQ(path, narrow(file()));
}

TEST_F(UserSilencers, ReadsTheFileAsTheProgramKeepsIt)
{
    // CopyFileW makes no folders, so both levels must exist before the sample file is copied.
    ASSERT_TRUE(CreateDirectoryW(common.file(L"Arvela").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(folder().c_str(), nullptr));
    ASSERT_TRUE(CopyFileW(samplePath(L"TAVQTS.QTS").c_str(), file().c_str(), TRUE));
    ASSERT_EQ(qpsi_read_silencers(ddq.c_str()), 0);
    qpsi_silencertype s;
    // The id is asked for in lower case and comes back as it is stored.
    ASSERT_EQ(qpsi_find_silencer(L"user-160-900", &s), 0);
    EXPECT_STREQ(s.id, L"USER-160-900");
    EXPECT_EQ(s.size, 160);
    EXPECT_EQ(s.height, 0);
    EXPECT_EQ(s.length, 900);
    EXPECT_EQ(std::vector<float>(s.attenuation, s.attenuation + QPCA_BANDS),
              (std::vector<float>{3, 5, 12, 22, 32, 30, 20, 13}));
    EXPECT_EQ(s.widths[0], 200);
    EXPECT_EQ(s.widths[1], 800);
    EXPECT_EQ(s.heights[0], 100);
    EXPECT_EQ(s.heights[1], 400);
    EXPECT_STREQ(s.dampers, "QUM");
}

// Checks the file in two ways: record by record in its stored form, then through the normal reader
// and the lookup.
TEST_F(UserSilencers, SavedSilencersReadBackInListOrder)
{
    addThree();
    ASSERT_EQ(qpsi_save_silencers(ddq.c_str()), 0);
    {
        // The inner block closes this handle before the folder is counted and the file is read
        // again.
        StoredFile stored(file());
        ASSERT_GE(stored.handle, 0);
        EXPECT_EQ(stored.keys(), (std::vector<std::string>{"000001", "000002", "000003"}));
        // The damper list as three 50-byte ids; no height, and no widths
        // when the smallest is 0.
        QtdRecord first(qbfindrec(stored.handle, "PRD", "000001", 0));
        uint16_t count = 0;
        QtdBlock dampers(qbcopyatt(stored.handle, first.get(), QPSI_ATT_DAMPERS, &count, nullptr, 0));
        ASSERT_TRUE(dampers);
        ASSERT_EQ(count, 3);
        const char* items = static_cast<const char*>(dampers.get());
        // The ids compare as plain strings because their 50-byte slots are padded with zeros.
        EXPECT_STREQ(items, "a");
        EXPECT_STREQ(items + 50, "b");
        EXPECT_STREQ(items + 100, "c");
        // The null result shows that the height is missing from the record, not stored as 0.
        EXPECT_FALSE(qbcopyatt(stored.handle, first.get(), QPSI_ATT_HEIGHT, nullptr, nullptr, 0));
        QtdRecord third(qbfindrec(stored.handle, "PRD", "000003", 0));
        EXPECT_FALSE(qbcopyatt(stored.handle, third.get(), QPSI_ATT_DAMPER_WIDTHS, nullptr, nullptr, 0));
        EXPECT_FALSE(qbcopyatt(stored.handle, third.get(), QPSI_ATT_DAMPERS, nullptr, nullptr, 0));
    }
    EXPECT_EQ(tavtest::entriesIn(folder()), 1); // no file of the save left beside it

    // The list is dropped so that what is compared next can come only from the file.
    qpsi_release();
    ASSERT_EQ(qpsi_read_silencers(ddq.c_str()), 0);
    EXPECT_EQ(listIds(), (std::vector<std::wstring>{L"ROUND-160", L"Rect-500x200", L"OPEN"}));
    qpsi_silencertype s;
    ASSERT_EQ(qpsi_find_silencer(L"ROUND-160", &s), 0);
    EXPECT_STREQ(s.dampers, "a|b|c");
    // Whole decibels: 3.2, 12.7 and 32.9 come back as 3, 12 and 32.
    EXPECT_EQ(std::vector<float>(s.attenuation, s.attenuation + QPCA_BANDS),
              (std::vector<float>{3, 5, 12, 22, 32, 30, 20, 13}));
    EXPECT_EQ(s.height, 0);
    // The lookup returns the place in the list counted from 0, while the record keys count from 1.
    ASSERT_EQ(qpsi_find_silencer(L"RECT-500X200", &s), 1);
    EXPECT_EQ(s.size, 500);
    EXPECT_EQ(s.height, 200);
    EXPECT_EQ(s.length, 900);
    // The heights were left at 0, so the pair was not stored and reads back as zeros.
    EXPECT_EQ(s.heights[0], 0);
    EXPECT_EQ(s.heights[1], 0);
    ASSERT_EQ(qpsi_find_silencer(L"open", &s), 2);
    EXPECT_EQ(s.widths[0], 0);
    EXPECT_EQ(s.widths[1], 0);
    EXPECT_STREQ(s.dampers, "");
}

// Stops the save at two different steps, and both times expects one message, the old bytes, no
// leftover file and an unchanged list.
TEST_F(UserSilencers, ASaveThatFailsKeepsTheOldFile)
{
    addThree();
    ASSERT_EQ(qpsi_save_silencers(ddq.c_str()), 0);
    const std::string before = tavtest::readFileBytes(file());
    ASSERT_FALSE(before.empty());
    // Makes the list differ from the file, so a replacement that took place in spite of the error
    // would show in the bytes.
    add(silencer(L"FOURTH", 315, 0, ""));

    struct Obstacle {
        const char* what;
        std::function<bool()> place;
        std::function<void()> remove;
    };
    // Declared outside the obstacles because one lambda opens the handle and another closes it,
    // both by reference.
    HANDLE held = INVALID_HANDLE_VALUE;
    const std::wstring fresh = file() + L".new";
    // A folder under the name of the new file cannot be removed by DeleteFileA, so the first save
    // ends before writing. The second writes its file and fails at the move.
    const Obstacle obstacles[] = {
        {"the new file cannot be created", [&] { return CreateDirectoryW(fresh.c_str(), nullptr) != 0; },
         [&] { RemoveDirectoryW(fresh.c_str()); }},
        {"the old file cannot be replaced",
         [&] {
             // Sharing is granted for reading but not for deleting, which is what keeps the file
             // from being replaced.
             held = CreateFileW(file().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
             return held != INVALID_HANDLE_VALUE;
         },
         [&] { CloseHandle(held); }},
    };
    for (const Obstacle& o : obstacles) {
        ASSERT_TRUE(o.place()) << o.what;
        tavtest::ModalUiHarness harness({IDOK});
        EXPECT_EQ(qpsi_save_silencers(ddq.c_str()), -1) << o.what;
        // Taken away before the folder is counted, since the obstacle folder would be an entry of
        // its own.
        o.remove();
        ASSERT_EQ(harness.seen().size(), 1u) << o.what;
        EXPECT_EQ(harness.seen()[0].text, L"Cannot save silencer database") << o.what;
        EXPECT_EQ(tavtest::readFileBytes(file()), before) << o.what;
        EXPECT_EQ(tavtest::entriesIn(folder()), 1) << o.what;
        EXPECT_EQ(qpsi_get_silencers_pointer()->count, 4) << o.what;
    }
    // With the obstacles gone the same list can be saved, so the failed attempts left nothing in
    // the way.
    EXPECT_EQ(qpsi_save_silencers(ddq.c_str()), 0);
    // The temporary closes the file at the end of the statement.
    EXPECT_EQ(StoredFile(file()).keys().size(), 4u);
}

TEST_F(UserSilencers, ADamperListThatDoesNotFitIsRefusedBeforeAnythingIsWritten)
{
    addThree();
    ASSERT_EQ(qpsi_save_silencers(ddq.c_str()), 0);
    const std::string before = tavtest::readFileBytes(file());

    std::string many;
    // Gives "0|1|...|40", 41 ids in 112 characters: one id too many, though each of them is short.
    for (int i = 0; i < 41; ++i)
        many += (i ? "|" : "") + std::to_string(i);
    // One character more than the 49 that fit a slot beside the terminator.
    const std::string longId(50, 'x');
    for (const std::string& dampers : {many, longId}) {
        // The text is changed in the list itself; the second round overwrites the first, so each
        // refusal has a single cause.
        qpsi_silencertype* items = static_cast<qpsi_silencertype*>(qpsi_get_silencers_pointer()->items);
        strcpy(items[1].dampers, dampers.c_str());
        tavtest::ModalUiHarness harness({IDOK});
        EXPECT_EQ(qpsi_save_silencers(ddq.c_str()), -1);
        ASSERT_EQ(harness.seen().size(), 1u);
        // The message names the silencer, which tells this refusal from a failure to write.
        EXPECT_NE(harness.seen()[0].text.find(L"Rect-500x200"), std::wstring::npos);
        EXPECT_EQ(tavtest::readFileBytes(file()), before);
    }
    // Forty ids of 49 characters are too long for the text held in memory,
    // but forty short ones fit, and empty ids between bars are none.
    std::string forty;
    // The doubled bars put an empty id between neighbours; counted as ids they would pass the
    // limit of 40.
    for (int i = 0; i < 40; ++i)
        forty += (i ? "||" : "") + std::to_string(i);
    qpsi_silencertype* items = static_cast<qpsi_silencertype*>(qpsi_get_silencers_pointer()->items);
    strcpy(items[1].dampers, forty.c_str());
    ASSERT_EQ(qpsi_save_silencers(ddq.c_str()), 0);
    ASSERT_EQ(qpsi_read_silencers(ddq.c_str()), 0);
    qpsi_silencertype s;
    ASSERT_EQ(qpsi_find_silencer(L"Rect-500x200", &s), 1);
    std::string joined;
    for (int i = 0; i < 40; ++i)
        joined += (i ? "|" : "") + std::to_string(i);
    // Read back with single bars, since the empty ids were not stored.
    EXPECT_EQ(std::string(s.dampers), joined);
}

// Shows that the kept outcome, not the state of the disk, decides the later calls.
TEST_F(UserSilencers, AFolderThatCannotBeMadeFailsForTheWholeProcess)
{
    // A file where the folder "Arvela" should be.
    ASSERT_TRUE(tavtest::writeFileBytes(common.file(L"Arvela"), "in the way"));
    {
        tavtest::ModalUiHarness harness({IDOK});
        EXPECT_EQ(qpsi_read_silencers(ddq.c_str()), -1);
        ASSERT_EQ(harness.seen().size(), 1u);
        // The message names the upper folder: the work stops there and the folder below is not
        // tried.
        EXPECT_EQ(harness.seen()[0].text, L"Cannot create silencer database path:\r\n" + common.file(L"Arvela"));
    }
    // From here on the folder could be made, so only the remembered failure can explain the
    // results below.
    ASSERT_TRUE(DeleteFileW(common.file(L"Arvela").c_str()));
    {
        // The first outcome holds: no second message, no second try.
        tavtest::ModalUiHarness harness({IDOK});
        EXPECT_EQ(qpsi_save_silencers(ddq.c_str()), -1);
        EXPECT_EQ(qpsi_read_silencers(ddq.c_str()), -1);
        EXPECT_TRUE(harness.seen().empty());
        // No folder has appeared, which proves that the later calls did not try again.
        EXPECT_EQ(GetFileAttributesW(common.file(L"Arvela").c_str()), INVALID_FILE_ATTRIBUTES);
    }
}

// The path can be worked out here; it is the missing DDQ file that makes both opens fail.
TEST_F(UserSilencers, AFileThatCannotBeOpenedIsReported)
{
    addThree();
    const std::string missingDdq = narrow(common.file(L"MISSING.DDQ"));
    tavtest::ModalUiHarness harness({IDOK, IDOK});
    EXPECT_EQ(qpsi_read_silencers(missingDdq.c_str()), -1);
    // The list was emptied before the open failed, so the save below starts from an empty list.
    EXPECT_EQ(qpsi_get_silencers_pointer()->count, 0);
    EXPECT_EQ(qpsi_save_silencers(missingDdq.c_str()), -1);
    ASSERT_EQ(harness.seen().size(), 2u);
    EXPECT_EQ(harness.seen()[0].text, L"Cannot open silencer database");
    EXPECT_EQ(harness.seen()[1].text, L"Cannot save silencer database");
    // The folder itself was made, but neither a silencer file nor a new one beside it remains.
    EXPECT_EQ(tavtest::entriesIn(folder()), 0);
}

TEST_F(UserSilencers, FindIgnoresCaseAndGivesTheFirstMatch)
{
    addThree();
    // The same id in another case, further down the list; the size 999 would give away a wrong
    // match.
    add(silencer(L"round-160", 999, 0, ""));
    qpsi_silencertype s{};
    EXPECT_EQ(qpsi_find_silencer(L"Round-160", &s), 0);
    EXPECT_EQ(s.size, 160);
    // The beginning of an id is no match.
    EXPECT_EQ(qpsi_find_silencer(L"ROUND", &s), -1);
    // The place can be asked for without taking a copy of the silencer.
    EXPECT_EQ(qpsi_find_silencer(L"OPEN", nullptr), 2);
}

TEST(UserSilencerAttenuation, IsTakenOffEveryBandOfTheFirstPointsDownTo3dB)
{
    qpca_flowdatatype flow{};
    // Three points are filled but two are counted, so the third and the second group must stay as
    // they are.
    flow.npoints = 2;
    flow.npoints2 = 1;
    qpca_qvdplwpointtype point{};
    for (int b = 0; b < QPCA_BANDS; ++b)
        point.lw[b] = 20.0f + b;
    flow.points[0] = point;
    flow.points[1] = point;
    flow.points[2] = point;
    flow.points2[0] = point;
    // The bands start at 20, 21, 22, 23 and 24. The first gives 20 - 25 = -5, raised to 3; then
    // come 21 - 17 = 4, 22 - 0 = 22, 23 - 5 = 18 and 24 - 10.5 = 13.5.
    const float attenuation[QPCA_BANDS] = {25, 17, 0, 5, 10.5f, 0, 0, 0};
    EXPECT_EQ(qpsi_subtract_user_silencer_attenuations(&flow, attenuation), 2);
    for (int i = 0; i < 2; ++i) {
        const qpca_qvdplwpointtype p = flow.points[i];
        EXPECT_EQ(std::vector<float>(p.lw, p.lw + QPCA_BANDS),
                  (std::vector<float>{3, 4, 22, 18, 13.5f, 25, 26, 27}));
    }
    const qpca_qvdplwpointtype untouched = flow.points[2];
    const qpca_qvdplwpointtype second = flow.points2[0];
    EXPECT_EQ(untouched.lw[0], 20.0f);
    EXPECT_EQ(second.lw[0], 20.0f);
}
