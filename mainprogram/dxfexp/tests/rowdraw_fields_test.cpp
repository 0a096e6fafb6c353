// Tests of the drawing-data fields of a layout drawing's tags and of the parameter lines: base
// parameters left out, items spread over three lines of 30 characters, items that fit none dropped.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "rowdraw_fields.h"

namespace {

rowdraw_rowstate sampleRow()
{
    rowdraw_rowstate row{};
    const char* const pairs[][2] = {{"D", "125"}, {"L", "2400"}, {"W", "600"},
                                    {"COL", "RAL9010"}, {"LONG", "ABCDEFGHIJ"}, {"X", "1"}};
    for (const auto& p : pairs) {
        qa_propar pair{};
        std::strcpy(pair.key, p[0]);
        std::strcpy(pair.value, p[1]);
        row.params.push_back(pair);
    }
    row.accessories = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::strcpy(row.drawing.pdr, "MK");
    std::strcpy(row.drawing.pmo, "Second issue");
    row.drawing.pda = {9, 3, 2026};
    return row;
}

} // namespace

// Items: W=600 (5), COL=RAL9010 (11), LONG=ABCDEFGHIJ (15), X=1 (3), AC= and 26 letters (29).
TEST(RowdrawFields, ParameterLinesFillThreeLinesOfThirtyCharacters)
{
    std::string lines[kRowdrawParameterLines];
    rowdraw_parameter_lines(sampleRow(), 2, lines);
    EXPECT_EQ("W=600,COL=RAL9010,X=1", lines[0]);
    EXPECT_EQ("LONG=ABCDEFGHIJ", lines[1]);
    EXPECT_EQ("AC=ABCDEFGHIJKLMNOPQRSTUVWXYZ", lines[2]);

    rowdraw_rowstate crowded = sampleRow();
    for (int k = 0; k < 3; ++k)
        crowded.params.push_back(crowded.params[4]);
    rowdraw_parameter_lines(crowded, 6, lines);
    EXPECT_EQ("LONG=ABCDEFGHIJ", lines[0]);
    EXPECT_EQ("LONG=ABCDEFGHIJ", lines[1]);
    EXPECT_EQ("LONG=ABCDEFGHIJ", lines[2]) << "the accessory item fits no line and is dropped";
    for (const std::string& line : lines)
        EXPECT_LE(line.size(), kRowdrawParameterLineChars);
}

TEST(RowdrawFields, FieldsByName)
{
    const rowdraw_rowstate row = sampleRow();
    const struct {
        const char *name, *text;
    } cases[] = {{"DR", "MK"},    {"dr", "MK"},     {"MO", "Second issue"}, {"DA", "09.03.2026"},
                 {"MD", ""},      {"PE1", "X=1"},   {"pe3", ""},            {"XX", ""},
                 {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(std::string(c.text), rowdraw_drawing_field(c.name, row, 5)) << c.name;
}
