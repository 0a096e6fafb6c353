// MagiCAD's XML messages: indentation by level, inner elements, number
// formats, escaped values, and messages that would not fit.
#include "link/magi_xml.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(MagiXml, LinesIndentByLevelAndValuesAreEscaped)
{
    CMagiXml xml;
    xml.declaration("ISO-8859-1");
    xml.open("ManageProductData");
    xml.element("Function", "Name", "Add");
    xml.element("Usercode", "", "A<B> & \"C\"");
    xml.element_int("QPDClass", "ID", 14);
    xml.element_float("qv_set", "ls", 12.345, 1);
    xml.close("ManageProductData");
    EXPECT_FALSE(xml.overflowed());
    EXPECT_EQ(std::wstring(xml.text()),
              L"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
              L"<ManageProductData>\r\n"
              L"  <Function><Name>Add</Name></Function>\r\n"
              L"  <Usercode>A&lt;B&gt; &amp; &quot;C&quot;</Usercode>\r\n"
              L"  <QPDClass><ID>14</ID></QPDClass>\r\n"
              L"  <qv_set><ls>12.3</ls></qv_set>\r\n"
              L"</ManageProductData>\r\n");
    xml.clear();
    EXPECT_EQ(std::wstring(xml.text()), L"");
}

TEST(MagiXml, AMessageThatWouldNotFitIsRefusedNotCut)
{
    const struct {
        size_t valuelength;
        int lines;
        bool fits;
    } cases[] = {
        {150, 1, true},   // a line well within its limit
        {178, 1, false},  // 201 characters: one longer than a line may be
        {150, 5, true},   // 5 lines of 173 characters: within the message
        {150, 6, false},  // the sixth passes the message's 1,000 characters
        {177, 1, true},   // 200 characters with the line end: the longest line
    };
    for (const auto& c : cases) {
        CMagiXml xml;
        const std::string value(c.valuelength, 'v');
        bool ok = true;
        for (int i = 0; i < c.lines; ++i)
            ok = xml.element("Filename", "", value.c_str()) && ok;
        EXPECT_EQ(ok, c.fits) << c.valuelength << " x " << c.lines;
        EXPECT_EQ(!xml.overflowed(), c.fits) << c.valuelength << " x " << c.lines;
        EXPECT_LE(std::wstring(xml.text()).size(), static_cast<size_t>(MAGI_XML_MAX_CHARS));
    }
}

} // namespace
