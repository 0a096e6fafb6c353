// The texts of the main window's tabs as the screen shows them, in English
// and in Finnish: a product tab's identifier stands apart from the
// product's name, and a two-line tab's lines do not touch. Each text line
// is a band of rows holding text pixels; lines drawn over one another, or
// touching, make one band.
#include "e2e_fixture.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "tav_test_support.h"

namespace {

// The tab bar: tab i starts at 4 + i * 109 and is 105 wide; its face is
// 42 high and its top edge 18 - 2i down the client area.
const int kTabStep = 109, kTabWidth = 105, kTabFace = 42;
// The tabs that stand for products: before, at and after the selection.
const int kFirstProductTab = 4, kLastProductTab = 6;
// "Product search" and the engineer view's tab are given on two lines.
const int kSearchTabIndex = 1, kEngineerTabIndex = 3;

int tabLeft(int tab)
{
    return 4 + tab * kTabStep;
}

int tabTop(int tab)
{
    return 18 - 2 * tab;
}

int distance(uint32_t a, uint32_t b)
{
    int sum = 0;
    for (int shift = 0; shift < 24; shift += 8)
        sum += std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
    return sum;
}

// The part of a tab's face inside its rounded edges.
struct Face {
    int left, right, top, bottom;
};

Face faceOf(int tab)
{
    return {tabLeft(tab) + 6, tabLeft(tab) + kTabWidth - 6, tabTop(tab) + 2, tabTop(tab) + kTabFace - 1};
}

// The face's own colour: the commonest one.
uint32_t faceColour(const tavtest::Image& client, int tab)
{
    const Face f = faceOf(tab);
    std::map<uint32_t, int> counts;
    for (int y = f.top; y < f.bottom; ++y)
        for (int x = f.left; x < f.right; ++x)
            ++counts[client.at(x, y) & 0xFFFFFF];
    uint32_t face = 0;
    int most = 0;
    for (const auto& [colour, count] : counts)
        if (count > most) {
            most = count;
            face = colour;
        }
    return face;
}

bool isGrey(uint32_t colour)
{
    const int r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    return std::abs(r - g) < 12 && std::abs(g - b) < 12;
}

// The text bands of a tab's face: runs of rows holding a pixel far from
// the face's colour.
int textBands(const tavtest::Image& client, int tab)
{
    const auto [left, right, top, bottom] = faceOf(tab);
    const uint32_t face = faceColour(client, tab);
    int bands = 0;
    bool inside = false;
    for (int y = top; y < bottom; ++y) {
        bool text = false;
        for (int x = left; x < right && !text; ++x)
            text = distance(client.at(x, y) & 0xFFFFFF, face) > 150;
        if (text && !inside)
            ++bands;
        inside = text;
    }
    return bands;
}

// Text pixels in the strips just inside a tab's left and right edges,
// below its rounded corners: a name drawn out to the edge touches them.
int edgeTextPixels(const tavtest::Image& client, int tab)
{
    const uint32_t face = faceColour(client, tab);
    const int top = tabTop(tab) + 6, bottom = tabTop(tab) + kTabFace - 2;
    const int strips[2] = {tabLeft(tab) + 2, tabLeft(tab) + kTabWidth - 5};
    int pixels = 0;
    for (const int left : strips)
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < left + 3; ++x)
                pixels += distance(client.at(x, y) & 0xFFFFFF, face) > 150 ? 1 : 0;
    return pixels;
}

// Text pixels on a tab's bottom edge, the grey line under its face: a last
// line lower than the face is drawn over it.
int bottomEdgeTextPixels(const tavtest::Image& client, int tab)
{
    const Face f = faceOf(tab);
    const uint32_t face = faceColour(client, tab), edge = 0x646464;
    const int y = tabTop(tab) + kTabFace - 1;
    int pixels = 0;
    for (int x = f.left; x < f.right; ++x) {
        const uint32_t pixel = client.at(x, y) & 0xFFFFFF;
        pixels += distance(pixel, face) > 150 && distance(pixel, edge) > 150 ? 1 : 0;
    }
    return pixels;
}

class TabTextsTest : public e2e::E2eTest {
protected:
    void expectTabLines(const wchar_t* step, int twoLineTab)
    {
        ASSERT_NO_FATAL_FAILURE(showSearchView());
        ASSERT_NO_FATAL_FAILURE(findProduct(L"jen"));
        ASSERT_NO_FATAL_FAILURE(expectProductView(step, L"JEN/", 3));
        const tavtest::Image client = tavtest::captureClient(main_);
        ASSERT_GT(client.width, tabLeft(kLastProductTab + 1));
        EXPECT_EQ(textBands(client, twoLineTab), 2) << "tab " << twoLineTab << ": two lines apart";
        // JEN comes first in its group: the product tabs that name products
        // are its own and the next one's.
        for (int tab = kFirstProductTab + 1; tab <= kLastProductTab; ++tab)
            EXPECT_GE(textBands(client, tab), 2) << "product tab " << tab << ": the identifier over the name";
    }
};

TEST_F(TabTextsTest, TabLinesStandApartInEnglishAndFinnish)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_TRUE(parkPointer());
    ASSERT_NO_FATAL_FAILURE(expectTabLines(L"tt_english_tabs", kSearchTabIndex));
    std::vector<std::wstring> listed;
    ASSERT_NO_FATAL_FAILURE(switchLanguage(L"Suomi", &listed, L"tt_profile_dialog"));
    ASSERT_NO_FATAL_FAILURE(expectTabLines(L"tt_finnish_tabs", kEngineerTabIndex));
    closeProgram();
}

// A product's name as long as its tab is wide ("MUQ tuloilmapaneeli", the
// tab before ZOK in Finnish) goes on two lines inside the tab's face,
// clear of its side and bottom edges.
TEST_F(TabTextsTest, AProductNameStaysInsideItsTab)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_TRUE(parkPointer());
    std::vector<std::wstring> listed;
    ASSERT_NO_FATAL_FAILURE(switchLanguage(L"Suomi", &listed, L"tt_edge_profile"));
    ASSERT_NO_FATAL_FAILURE(showSearchView());
    ASSERT_NO_FATAL_FAILURE(findProduct(L"zok"));
    ASSERT_NO_FATAL_FAILURE(expectProductView(L"tt_edge_tabs", L"ZOK-", 2));
    const tavtest::Image client = tavtest::captureClient(main_);
    ASSERT_GT(client.width, tabLeft(kLastProductTab + 1));
    EXPECT_FALSE(isGrey(faceColour(client, kFirstProductTab))) << "the previous product's tab";
    EXPECT_EQ(edgeTextPixels(client, kFirstProductTab), 0) << "the name drawn out to the tab's edge";
    EXPECT_EQ(textBands(client, kFirstProductTab), 3) << "the identifier over the name's two lines";
    EXPECT_EQ(bottomEdgeTextPixels(client, kFirstProductTab), 0) << "the name's last line drawn over the tab's edge";
    closeProgram();
}

// With no product chosen the three product tabs lead nowhere: they are
// greyed, the others keep their colour; a chosen product's neighbours come
// in colour.
TEST_F(TabTextsTest, ProductTabsWithNoProductAreGreyed)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_TRUE(parkPointer());
    progrun::waitIdle(main_);
    const tavtest::Image start = tavtest::captureClient(main_);
    shoot(main_, L"tt_start_tabs");
    ASSERT_GT(start.width, tabLeft(kLastProductTab + 1));
    EXPECT_FALSE(isGrey(faceColour(start, kSearchTabIndex)));
    for (int tab = kFirstProductTab; tab <= kLastProductTab; ++tab)
        EXPECT_TRUE(isGrey(faceColour(start, tab))) << "product tab " << tab;
    ASSERT_NO_FATAL_FAILURE(showSearchView());
    ASSERT_NO_FATAL_FAILURE(findProduct(L"jen"));
    ASSERT_NO_FATAL_FAILURE(expectProductView(L"tt_chosen_tabs", L"JEN/", 3));
    const tavtest::Image chosen = tavtest::captureClient(main_);
    EXPECT_FALSE(isGrey(faceColour(chosen, kLastProductTab))) << "the next product's tab";
    closeProgram();
}

} // namespace
