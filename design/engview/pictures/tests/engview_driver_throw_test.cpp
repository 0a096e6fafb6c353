// The shortest-throw row (L with index d) of a beam page drawn by the
// method entry: the jets' shortest path after which a jet leaves the
// ceiling, as the room's jet simulation of the page found it.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "engview_design_fixture.h"
#include "engview_emf_texts.h"

namespace engview_throw_test {

using ShortestThrowRow = engviewtest::DesignRoomTest;

// The row's value: the right column's value on the row whose label starts
// with the "L" of the right label column under the cooling power rows.
std::wstring shortestThrowText(engviewtest::EmfRecorder& emf)
{
    const engviewtest::EmfText* damper = emf.find(L"Damper:");
    if (!damper)
        return L"(no damper row)";
    const engviewtest::EmfText* label = nullptr;
    for (const engviewtest::EmfText& t : emf.texts())
        if (t.x == damper->x && t.y > damper->y && !t.text.empty() && t.text[0] == L'L' && (!label || t.y < label->y))
            label = &t;
    if (!label)
        return L"(no row)";
    for (const engviewtest::EmfText& t : emf.texts())
        if (t.x > 1000 && t.x < 1500 && t.y == label->y)
            return t.text;
    return L"(no value)";
}

// The sample beam hangs 0.1 m below the ceiling (its search-code flag
// word has bit 1 alone); its cold jets run along the ceiling and leave it
// 3.6 m from the beam. In the 12 m hall they have 6 m to the end walls and so
// come down; in the 6 m office the wall is 3 m away and they stay at the
// ceiling until they meet it: no shortest throw there.
TEST_F(ShortestThrowRow, BeamPageShowsWhereTheJetsLeaveTheCeiling)
{
    const struct Case {
        const char* name;
        float length, width;
        const wchar_t* value;
    } cases[] = {{"hall", 12.0f, 8.0f, L"3.6 m"}, {"office", 6.0f, 4.0f, L"-"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engviewtest::EmfRecorder emf;
        ASSERT_EQ(designRoom(emf.dc(), 111, "JEN/A-125-2400", "S=A|D=125|L=2400", c.length, c.width), 0);
        EXPECT_EQ(shortestThrowText(emf), c.value);
    }
}

} // namespace engview_throw_test
