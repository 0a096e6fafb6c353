// Tests of the path helpers and of reading commented text-file lines.
#include "gwpath.h"

#include "tav_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Checks that paths split into directory and bare name, that an extension is replaced within a
// bounded buffer, and that a text file yields its meaningful lines. The path tests call the
// helpers on fixed strings. The reading test goes through readAll, which puts the contents in a
// temporary file and collects lines until gwfile_read_line returns 0, while the caller owns the
// line counter.
TEST(GwPath, Parts)
{
    struct Case {
        const char* path;
        const char* dir;
        const char* name;
    };
    // The name ends at its first dot, so F.G.H gives F, and a drive prefix such as X: goes into
    // neither result.
    const Case cases[] = {
        {"C:\\D\\F.TXT", "C:\\D", "F"},
        {"F.TXT", "", "F"},
        {"C:\\D\\F.G.H", "C:\\D", "F"},
        {"X:NAME.EXT", "", "NAME"},
        {"\\ROOT", "", "ROOT"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        char out[GW_PATH_CHARS + 1];
        gwpath_dir(out, c.path);
        EXPECT_STREQ(out, c.dir) << c.path;
        gwpath_name(out, c.path);
        EXPECT_STREQ(out, c.name) << c.path;
    }
    // The backslash sits at index GW_PATH_CHARS, one past the characters examined, so no directory
    // is found.
    const std::string longPath = std::string(GW_PATH_CHARS, 'a') + "\\b";
    char out[GW_PATH_CHARS + 1];
    gwpath_dir(out, longPath.c_str());
    EXPECT_STREQ(out, "") << "only the first characters are looked at";
}

TEST(GwPath, SetExtension)
{
    char buf[16];
    EXPECT_EQ(gwpath_set_ext(buf, sizeof buf, "PIC.GIF", "PNG"), 0);
    EXPECT_STREQ(buf, "PIC.PNG");
    EXPECT_EQ(gwpath_set_ext(buf, sizeof buf, "A.B\\PIC", "PNG"), 0);
    EXPECT_STREQ(buf, "A.PNG");
    EXPECT_EQ(gwpath_set_ext(buf, sizeof buf, "PIC", "PNG"), -1);
    EXPECT_STREQ(buf, "PIC");
    EXPECT_EQ(gwpath_set_ext(buf, sizeof buf, "", "PNG"), -1);
    // PIC.GIF with its terminator fills the 8 bytes exactly, but PIC.JPEG needs 9; the call fails
    // and the buffer holds the unchanged path.
    EXPECT_EQ(gwpath_set_ext(buf, 8, "PIC.GIF", "JPEG"), -2);
    EXPECT_STREQ(buf, "PIC.GIF");
}

std::vector<std::string> readAll(const std::string& contents, int32_t size, int32_t* counter)
{
    tavtest::TempDir dir;
    const std::wstring path = dir.file(L"lines.txt");
    EXPECT_TRUE(tavtest::writeFileBytes(path, contents));
    std::vector<std::string> lines;
    FILE* f = _wfopen(path.c_str(), L"rt");
    EXPECT_NE(f, nullptr);
    // EXPECT_NE does not stop the function, and ASSERT_NE cannot be used where a value is
    // returned, so the null stream needs its own exit.
    if (!f)
        return lines;
    std::vector<char> buf(static_cast<size_t>(size));
    while (int n = gwfile_read_line(f, buf.data(), size, counter)) {
        EXPECT_EQ(n, static_cast<int>(std::string(buf.data()).size()));
        lines.emplace_back(buf.data());
    }
    std::fclose(f);
    return lines;
}

TEST(GwFile, ReadsMeaningfulLines)
{
    struct Case {
        const char* contents;
        std::vector<std::string> lines;
        int32_t counted;
    };
    // The counter counts lines read, not lines returned: the first case returns only KEY=1 but
    // counts 4, with the comments and the empty line.
    const Case cases[] = {
        {"  ; note\n\n// c\n  KEY=1\n", {"KEY=1"}, 4},
        {"a\r\n/* c */\r\n\tb = 2 \r\nlast", {"a", "b = 2 ", "last"}, 4},
        {"", {}, 0},
        {";only\n;comments\n", {}, 2},
    };
    for (const Case& c : cases) {
        int32_t counter = 0;
        EXPECT_EQ(readAll(c.contents, 80, &counter), c.lines) << c.contents;
        EXPECT_EQ(counter, c.counted) << c.contents;
    }
    int32_t counter = 0;
    // A buffer of 5 holds four characters and the terminator.
    EXPECT_EQ(readAll("abcdefgh\n", 5, &counter), (std::vector<std::string>{"abcd", "efgh"}))
        << "a long line comes in pieces of the buffer size";
}

} // namespace
