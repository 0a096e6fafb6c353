// Tests of the file search in the three folders and its message.
#include "env/qa_appenv.h"
#include "memo/qa_findfile.h"

#include "modal_ui_harness.h"
#include "tav_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Converts with the system code page, the one the search uses for its folders, so expected and
// found names can be compared. The length of -1 makes the conversion include the terminating zero.
std::string narrow(const std::wstring& text)
{
    char buffer[600] = {};
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, buffer, sizeof buffer, nullptr, nullptr);
    return buffer;
}

// Three search folders in a scratch folder, handed over as the program, data
// and offline folders; the environment is set back afterwards.
class QaFindfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A copy of the whole environment, taken before qa_init_paths changes it for the process;
        // TearDown puts it back so that other tests do not see the scratch folders.
        saved_ = qa_env();
        // "prog" has to come before "prog\sub", because CreateDirectoryW makes only the last level
        // of a path. "outside" is a sibling of the search folders that is never handed over, so a
        // file in it can be reached only by leaving them.
        for (const wchar_t* folder : {L"prog", L"data", L"offline", L"prog\\sub", L"outside"})
            ASSERT_TRUE(CreateDirectoryW(temp_.file(folder).c_str(), nullptr));
        qa_init_paths("Find title", narrow(temp_.file(L"prog")).c_str(), narrow(temp_.file(L"data")).c_str(),
                      narrow(temp_.file(L"offline")).c_str(), "");
    }
    void TearDown() override { qa_env() = saved_; }

    void put(const std::wstring& relative) { ASSERT_TRUE(tavtest::writeFileBytes(temp_.file(relative), "x")); }

    tavtest::TempDir temp_;
    qa_appenv saved_{};
};

TEST_F(QaFindfileTest, SearchOrderOfTheThreeFolders)
{
    // The same name in two folders shows that the program folder wins over the data folder, while
    // "late.txt" exists only in the last folder and needs the search to pass the first two.
    put(L"prog\\both.txt");
    put(L"data\\both.txt");
    put(L"offline\\late.txt");
    put(L"prog\\sub\\deep.txt");
    char out[QA_PATH_SIZE];
    EXPECT_EQ(qa_findfile(out, "both.txt", 0), 1);
    EXPECT_EQ(out, narrow(temp_.file(L"prog\\both.txt")));
    EXPECT_EQ(qa_findfile(out, "late.txt", 0), 1);
    EXPECT_EQ(out, narrow(temp_.file(L"offline\\late.txt")));
    EXPECT_EQ(qa_findfile(out, "sub\\deep.txt", 0), 1) << "a sub-folder of a search folder is allowed";
    EXPECT_EQ(out, narrow(temp_.file(L"prog\\sub\\deep.txt")));
    EXPECT_EQ(qa_findfile(out, "sub", 0), 0) << "a folder is no file";
    EXPECT_STREQ(out, "");
    EXPECT_EQ(qa_findfile(out, "missing.txt", 0), 0);
    EXPECT_STREQ(out, "");
}

TEST_F(QaFindfileTest, WideNameWithCharactersOutsideTheCodePage)
{
    // Greek, Cyrillic and Chinese characters together, which no single-byte code page holds. The
    // file is found only if the name stays wide through the join and the lookup.
    const std::wstring name = L"\x03A9\x0416\x4E2D.txt";
    put(L"data\\" + name);
    wchar_t out[QA_PATH_SIZE];
    EXPECT_EQ(qa_findfilew(out, name.c_str(), 0), 1);
    EXPECT_EQ(std::wstring(out), temp_.file(L"data\\" + name));
    EXPECT_EQ(qa_findfilew(out, L"missing.txt", 0), 0);
    EXPECT_STREQ(out, L"");
}

TEST_F(QaFindfileTest, NamesThatLeaveTheFoldersAreRefused)
{
    // The files really exist, so a result of 0 comes from the refusal and not from a missing file.
    put(L"outside\\x");
    put(L"prog\\sub\\x");
    // Each of these reaches an existing file from the program folder or its drive.
    const std::string driveRelative = narrow(temp_.file(L"outside\\x")).substr(0, 2) + "x";
    // Drops the three leading characters, such as "C:\", and puts one "\" back, which leaves a
    // path from the root of the current drive.
    const std::string rooted = "\\" + narrow(temp_.file(L"outside\\x")).substr(3);
    // The first three climb out through ".." components, with either separator and from different
    // depths. The others use a drive without a root, a root with each separator, and a full path,
    // which is caught by its colon.
    const std::string cases[] = {"..\\outside\\x", "sub\\..\\..\\outside\\x", "sub/../../outside/x",
                                 driveRelative,    rooted,                    "/" + rooted.substr(1),
                                 narrow(temp_.file(L"outside\\x"))};
    for (const std::string& name : cases) {
        SCOPED_TRACE(name);
        // Filled beforehand to show that a refused name still leaves out empty.
        char out[QA_PATH_SIZE] = "junk";
        EXPECT_EQ(qa_findfile(out, name.c_str(), 0), 0);
        EXPECT_STREQ(out, "");
        wchar_t wout[QA_PATH_SIZE] = L"junk";
        const std::wstring wide(name.begin(), name.end());
        EXPECT_EQ(qa_findfilew(wout, wide.c_str(), 0), 0);
        EXPECT_STREQ(wout, L"");
    }
    char out[QA_PATH_SIZE];
    // The counterpart to the refusals: a plain sub-folder name still finds its file.
    EXPECT_EQ(qa_findfile(out, "sub\\x", 0), 1);
    EXPECT_EQ(qa_findfile(out, "sub\\..x", 0), 0) << "only whole '..' components are refused; this one is missing";
    EXPECT_EQ(qa_findfile(out, nullptr, 0), 0);
    EXPECT_EQ(qa_findfile(out, "", 0), 0);
}

TEST_F(QaFindfileTest, OverlongFullNameIsNotFound)
{
    // Eight characters more than the search may use. The "#" at index QA_PATH_SIZE is the first
    // one past the promised size and must survive a name of 400 characters.
    char out[QA_PATH_SIZE + 8];
    memset(out, '#', sizeof out);
    const std::string name(400, 'n');
    EXPECT_EQ(qa_findfile(out, name.c_str(), 0), 0);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(out[QA_PATH_SIZE], '#');
    wchar_t wout[QA_PATH_SIZE + 8];
    wmemset(wout, L'#', QA_PATH_SIZE + 8);
    const std::wstring wname(400, L'n');
    EXPECT_EQ(qa_findfilew(wout, wname.c_str(), 0), 0);
    EXPECT_EQ(wout[QA_PATH_SIZE], L'#');
}

TEST_F(QaFindfileTest, MissingFileMessage)
{
    char out[QA_PATH_SIZE];
    {
        // Each call gets a harness of its own in its own block, so the number of boxes seen
        // belongs to that call alone.
        tavtest::ModalUiHarness harness({IDOK});
        EXPECT_EQ(qa_findfile(out, "nothere.txt", 1), 0);
        ASSERT_EQ(harness.seen().size(), 1u);
        const tavtest::ModalSeen& seen = harness.seen()[0];
        EXPECT_EQ(seen.caption, L"Find title");
        EXPECT_NE(seen.text.find(L"Cannot find nothere.txt!"), std::wstring::npos);
        EXPECT_EQ(seen.flags & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
        EXPECT_EQ(seen.owner, nullptr);
    }
    {
        tavtest::ModalUiHarness harness({IDOK});
        wchar_t wout[QA_PATH_SIZE];
        EXPECT_EQ(qa_findfilew(wout, L"\x03A9.txt", 1), 0);
        ASSERT_EQ(harness.seen().size(), 1u);
        EXPECT_EQ(harness.seen()[0].caption, L"Find title");
        // The Greek letter has to reach the box as it is, so the wide form must not go through the
        // code page for its message.
        EXPECT_NE(harness.seen()[0].text.find(L"Cannot find \x03A9.txt!"), std::wstring::npos);
    }
    {
        tavtest::ModalUiHarness harness({IDOK});
        EXPECT_EQ(qa_findfile(out, "..\\refused", 1), 0);
        EXPECT_EQ(harness.seen().size(), 1u) << "a refused name is not found, with its message";
    }
    put(L"prog\\there.txt");
    // This harness stays in place to the end of the test and shows that asking for a message opens
    // no box when the file is found.
    tavtest::ModalUiHarness harness({IDOK});
    EXPECT_EQ(qa_findfile(out, "there.txt", 1), 1);
    EXPECT_TRUE(harness.seen().empty());
}

} // namespace
