// The command string: keys, blanks, the eight-token limit and values too
// long for their fields.
#include "ruvex_cmdline.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

struct Case {
    const char* text;
    int result;
    const char* window;
    const char* application;
    int command;
};

TEST(RuvexCmdline, Table)
{
    const Case cases[] = {
        {"W=TAVDESIGN/ N=X /C=1", 0, "TAVDESIGN", "X", 1},
        {"c=0", -1, "", "", 0},                       // lower-case keys are ignored
        {"C=abc", 0, "", "", 0},                      // no number: command 0
        {"C=-3x", 0, "", "", -3},
        {"N=A/N=B/C=0", 0, "", "B", 0},               // a later key replaces an earlier one
        {"N=1/N=2/N=3/N=4/N=5/N=6/N=7/N=8/C=1", -1, "", "8", 0}, // tokens after the eighth are ignored
        {"C=1/N=1/N=2/N=3/N=4/N=5/N=6/N=7/N=ninth", 0, "", "7", 1},
        {"N=AB\tC=1", 0, "", "AB", 1},                // control characters end a token
        {"X=1/ /C", 0, "", "", 0},                    // unknown key, empty token, a key alone
        {"", -1, "", "", 0},
    };
    for (const Case& c : cases) {
        ruvex_cmdline cmd;
        EXPECT_EQ(ruvex_parse_cmdline(c.text, &cmd), c.result) << c.text;
        EXPECT_STREQ(cmd.window, c.window) << c.text;
        EXPECT_STREQ(cmd.application, c.application) << c.text;
        EXPECT_EQ(cmd.command, c.command) << c.text;
    }
}

TEST(RuvexCmdline, MainProgramsStringParsesBackToItsFields)
{
    char text[600];
    std::snprintf(text, sizeof text, "W=%s/N=TAV/U=Arvela Tav/C=%hd/L=%s/E=%s\\%s", "TAVDESIGN", short{1}, "Suomi",
                  "C:\\Arvela Tav\\Program", "TAVDESIGN.EXE");
    ruvex_cmdline cmd;
    ASSERT_EQ(ruvex_parse_cmdline(text, &cmd), 0);
    EXPECT_STREQ(cmd.window, "TAVDESIGN");
    EXPECT_STREQ(cmd.application, "TAV");
    EXPECT_STREQ(cmd.publicname, "Arvela Tav");
    EXPECT_EQ(cmd.command, 1);
    EXPECT_STREQ(cmd.language, "Suomi");
    EXPECT_STREQ(cmd.exe, "C:\\Arvela Tav\\Program\\TAVDESIGN.EXE");
    EXPECT_STREQ(cmd.user, "");
    EXPECT_STREQ(cmd.password, "");
}

TEST(RuvexCmdline, CredentialsAreRead)
{
    ruvex_cmdline cmd;
    ASSERT_EQ(ruvex_parse_cmdline("S=someone/P=pass word/C=0", &cmd), 0);
    EXPECT_STREQ(cmd.user, "someone");
    EXPECT_STREQ(cmd.password, "pass word");
    ruvex_cmdline_clear(&cmd);
    EXPECT_STREQ(cmd.password, "");
}

// Each value fits up to its capacity less the terminator; one more character
// makes the whole string invalid rather than being cut.
TEST(RuvexCmdline, OverlongValuesMakeTheStringInvalid)
{
    const struct {
        char key;
        size_t longest;
    } fields[] = {{'W', 59}, {'N', 59}, {'U', 59}, {'L', 63}, {'S', 79}, {'P', 79}};
    for (const auto& f : fields) {
        ruvex_cmdline cmd;
        const std::string fits = std::string(1, f.key) + "=" + std::string(f.longest, 'v') + "/C=1";
        EXPECT_EQ(ruvex_parse_cmdline(fits.c_str(), &cmd), 0) << f.key;
        const std::string over = std::string(1, f.key) + "=" + std::string(f.longest + 1, 'v') + "/C=1";
        EXPECT_EQ(ruvex_parse_cmdline(over.c_str(), &cmd), -1) << f.key;
        EXPECT_EQ(cmd.command, 0);
        EXPECT_STREQ(cmd.window, "");
    }
    ruvex_cmdline cmd;
    const std::string exe = "C:\\" + std::string(1000, 'e') + ".exe";
    EXPECT_EQ(ruvex_parse_cmdline(("C=0/E=" + exe).c_str(), &cmd), 0);
    EXPECT_EQ(std::string(cmd.exe), exe);
    // A token that reaches 1023 characters would be cut: refused, whatever
    // its key.
    EXPECT_EQ(ruvex_parse_cmdline(("C=0/E=C:\\" + std::string(1018, 'e')).c_str(), &cmd), -1);
    EXPECT_EQ(ruvex_parse_cmdline(("C=0/E=C:\\" + std::string(1100, 'e')).c_str(), &cmd), -1);
    EXPECT_STREQ(cmd.exe, "");
    EXPECT_EQ(ruvex_parse_cmdline(("C=0/Q=" + std::string(1030, 'q')).c_str(), &cmd), -1);
}

} // namespace
