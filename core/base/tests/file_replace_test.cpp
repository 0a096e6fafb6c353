// Replacing a file only when its new content was written whole.
#include <windows.h>

#include <gtest/gtest.h>

#include "base/file_replace.h"
#include "tav_test_support.h"

TEST(FileReplace, CommitReplacesTheTargetWhole)
{
    tavtest::TempDir dir;
    std::wstring target = dir.file(L"out.bin");
    ASSERT_TRUE(tavtest::writeFileBytes(target, "old content that is longer"));
    {
        // The inner scope ends the object's life before the folder is counted, so a temporary file
        // left by the destructor would be seen.
        CFileReplace file(target.c_str());
        ASSERT_TRUE(file.ok());
        EXPECT_TRUE(file.write("ne", 2));
        EXPECT_TRUE(file.write("w", 1));
        EXPECT_EQ(tavtest::readFileBytes(target), "old content that is longer") << "untouched before commit";
        EXPECT_TRUE(file.commit());
    }
    // The old content was longer, so a leftover tail would show here.
    EXPECT_EQ(tavtest::readFileBytes(target), "new");
    EXPECT_EQ(tavtest::entriesIn(dir.path()), 1) << "no temporary file left";
}

TEST(FileReplace, FailedWriteKeepsTheOldFile)
{
    tavtest::TempDir dir;
    std::wstring target = dir.file(L"out.bin");
    ASSERT_TRUE(tavtest::writeFileBytes(target, "old"));
    {
        CFileReplace file(target.c_str());
        ASSERT_TRUE(file.ok());
        EXPECT_TRUE(file.write("partial", 7));
        // One failed write spoils the whole replacement: commit then refuses, although the first
        // write succeeded.
        EXPECT_FALSE(file.write(nullptr, 5));
        EXPECT_FALSE(file.commit());
    }
    EXPECT_EQ(tavtest::readFileBytes(target), "old");
    EXPECT_EQ(tavtest::entriesIn(dir.path()), 1);
}

TEST(FileReplace, AbandonedWriteLeavesNothing)
{
    tavtest::TempDir dir;
    {
        CFileReplace file(dir.file(L"never.bin").c_str());
        // Without a commit, the destructor discards what was written and the target is not
        // created.
        EXPECT_TRUE(file.write("x", 1));
    }
    EXPECT_EQ(tavtest::entriesIn(dir.path()), 0);
}

TEST(FileReplace, TargetThatCannotBeReplacedIsKept)
{
    tavtest::TempDir dir;
    std::wstring folder = dir.file(L"sub");
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    {
        // Writing works because the bytes do not go to the target itself; the folder in its place
        // stops only the commit.
        CFileReplace file(folder.c_str());
        EXPECT_TRUE(file.write("x", 1));
        EXPECT_FALSE(file.commit());
    }
    EXPECT_NE(GetFileAttributesW(folder.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    // The one entry is the folder itself.
    EXPECT_EQ(tavtest::entriesIn(dir.path()), 1);

    // With no parent folder the object is not ok, and later calls return false, so a caller may
    // check just commit.
    CFileReplace missing(dir.file(L"no\\such\\folder.bin").c_str());
    EXPECT_FALSE(missing.ok());
    EXPECT_FALSE(missing.write("x", 1));
    EXPECT_FALSE(missing.commit());
    CFileReplace none(nullptr);
    EXPECT_FALSE(none.ok());
}
