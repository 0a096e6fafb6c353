// The sound trace: written only when its file exists at the first trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "acoustics/qpca_sounddebug.h"
#include "tavqtd_flowdata_builder.h"
#include "tavqtd_test_support.h"

namespace {

qpca_flowdatatype traced()
{
    qpca_flowdatatype fd = qtdtest::flowData(20);
    strcpy(fd.id, "QIK/A-2400");
    fd.dampertable[0][0] = 50;
    fd.dampertable[0][1] = 20;
    fd.dampertable[0][2] = 40;
    fd.ndamper = 1;
    fd.points[0] = {20, 40, {}};
    for (int b = 0; b < 8; ++b)
        fd.points[0].lw[b] = 30.0f + b;
    fd.npoints = 1;
    return fd;
}

// The file's text with the line ends of the platform's text files made plain.
std::string textOf(const std::wstring& path)
{
    std::string text = tavtest::readFileBytes(path);
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

int count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

} // namespace

TEST(SoundTrace, WrittenOnlyWhenTheFileExistsAtTheFirstTrace)
{
    tavtest::TempDir dir;
    const std::wstring path = dir.file(L"ZuntSoundDebug.txt");
    const qpca_flowdatatype fd = traced();
    qpca_soundtrace absent(qtdtest::narrow(path));
    absent.dump(&fd, -1.0f, 60.0f);
    EXPECT_EQ(textOf(path), "");
    // Created later in the same process: still off.
    ASSERT_TRUE(tavtest::writeFileBytes(path, "old"));
    absent.dump(&fd, -1.0f, 60.0f);
    EXPECT_EQ(textOf(path), "old");

    // Present at the first trace: the first empties the file, the next appends.
    qpca_soundtrace present(qtdtest::narrow(path));
    present.dump(&fd, -1.0f, 60.0f);
    const std::string first = textOf(path);
    EXPECT_EQ(first, "ID: QIK/A-2400\n"
                     "MIN-adj:-1.0, Adj:60.0\n"
                     "--------------------------\n"
                     "Qv-dp points:\n"
                     "a: 50.0\tQv: 20.0\tdp: 40.0\tk=0.1000\n"
                     "Lw points:\n"
                     "Qv: 20.0\tdp: 40.0\tk: 0.1000\tlw: 30.00,31.00,32.00,33.00,34.00,35.00,36.00,37.00,\n"
                     "\n\n");
    present.dump(&fd, 50.0f, 70.0f);
    const std::string both = textOf(path);
    EXPECT_EQ(count(both, "ID: "), 2);
    EXPECT_EQ(both.substr(0, first.size()), first);
    EXPECT_NE(both.find("MIN-adj:50.0, Adj:70.0\n"), std::string::npos);
}
