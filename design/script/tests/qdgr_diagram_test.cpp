// The qv-dp-LpA diagram drawn into a memory picture: its size from the row
// unit, the axis end and the grid against the logarithmic axis formula, the
// dropped labels of wide ranges and the one-decade axis of a single airflow.
#include "script/qdgr_diagram.h"

#include "tav_test_support.h"
#include "window_image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// A white 32-bit picture the diagram draws into.
class QdgrCanvas {
public:
    QdgrCanvas(int w, int h) : w_(w), h_(h)
    {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
        old_ = SelectObject(dc_, bitmap_);
        std::memset(bits_, 0xFF, static_cast<size_t>(w) * h * 4);
    }
    ~QdgrCanvas()
    {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HDC dc() const { return dc_; }
    bool dark(int x, int y) const
    {
        GdiFlush();
        const uint32_t p = bits_[static_cast<size_t>(y) * w_ + x];
        return ((p >> 16) & 0xFF) < 128 && ((p >> 8) & 0xFF) < 128 && (p & 0xFF) < 128;
    }
    bool darkIn(int x0, int y0, int x1, int y1) const
    {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (dark(x, y))
                    return true;
        return false;
    }
    tavtest::Image image(int w, int h) const
    {
        GdiFlush();
        tavtest::Image img;
        img.width = w;
        img.height = h;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                img.pixels.push_back(bits_[static_cast<size_t>(y) * w_ + x] & 0xFFFFFF);
        return img;
    }

private:
    int w_, h_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
    uint32_t* bits_ = nullptr;
};

qdgr_entrytype qdgrEntry(const char* name, float lo, float hi, float l1, float l2, float l3)
{
    qdgr_entrytype e{};
    std::snprintf(e.name, sizeof e.name, "%s", name);
    e.qvlow = lo;
    e.qvhigh = hi;
    e.qvlevel[0] = l1;
    e.qvlevel[1] = l2;
    e.qvlevel[2] = l3;
    for (int k = 0; k < 3; ++k) {
        e.dpt[k] = 20.0f + 10.0f * k;
        e.dps[k] = 10.0f + 10.0f * k;
        e.throwlen[k] = 1.5f + k;
    }
    return e;
}

class QdgrDiagram : public ::testing::Test {
protected:
    void SetUp() override
    {
        qdgr_init();
        const int16_t levels[3] = {25, 30, 35};
        qdgr_set_script(-6.0f, 0.2f, levels, 0.0f);
    }
    void TearDown() override { qdgr_release(); }
};

TEST_F(QdgrDiagram, AxisEndRoundsToTheRangeStep)
{
    struct Case {
        float lo, hi, end;
    };
    // c = hi - lo; e = 10^floor(log10 c); r = c / e picks the step factor.
    const Case cases[] = {
        {10.0f, 140.0f, 140.0f},   // r 1.3: step 20
        {10.0f, 181.0f, 200.0f},   // r 1.71: step 25
        {0.0f, 230.0f, 240.0f},    // r 2.3: step 40
        {20.0f, 333.0f, 350.0f},   // r 3.13: step 50
        {5.0f, 712.0f, 800.0f},    // r 7.07: step 100
        {100.0f, 12000.0f, 12000.0f},
        {50.0f, 50.0f, 500.0f},    // an empty range: one decade
    };
    for (const Case& c : cases)
        EXPECT_NEAR(qdgr_axis_end(c.lo, c.hi), c.end, 1e-3f * c.end) << c.lo << " " << c.hi;
}

TEST_F(QdgrDiagram, NoEntryLeavesTheSizeUnchanged)
{
    QdgrCanvas canvas(200, 200);
    int16_t w = 11, h = 12;
    qdgr_draw(canvas.dc(), &w, &h);
    EXPECT_EQ(w, 11);
    EXPECT_EQ(h, 12);
}

TEST_F(QdgrDiagram, ThreeEntriesAndTheGridOnTheLogAxis)
{
    qdgr_set_modes(-1, 1, 1, 1);
    const qdgr_entrytype entries[] = {
        qdgrEntry("QUM-600-300", 40.0f, 900.0f, 120.0f, 260.0f, 420.0f),
        qdgrEntry("MIJ/S-100#(R4)", 20.0f, 300.0f, 60.0f, 110.0f, 170.0f),
        qdgrEntry("NO BARS", 30.0f, 600.0f, 30.0f, 200.0f, 300.0f),   // level 1 not above low
    };
    for (const qdgr_entrytype& e : entries)
        ASSERT_EQ(qdgr_add(&e), 0);
    QdgrCanvas canvas(1600, 500);
    int16_t w = 0, h = 0;
    qdgr_draw(canvas.dc(), &w, &h);
    EXPECT_EQ(w, 1450);
    EXPECT_EQ(h, 400);
    EXPECT_EQ(qdgr_count(), 0);

    // Grid lines in the top band above its bar, where nothing else is drawn:
    // every dark run's centre lies within a pixel of a value's x(q), and
    // every value inside the frame has its line.
    const int a = 30, x0 = 50 + 300 + 50, x1 = 1250, top = a;
    const qdgr_axistype axis{20.0f, 900.0f, x0, x1};   // range 880: step 100
    EXPECT_FLOAT_EQ(qdgr_axis_end(20.0f, 900.0f), 900.0f);
    std::vector<float> expected;
    std::vector<float> expectedQ;
    for (double decade : {10.0, 100.0, 1000.0})
        for (double f : {1.0, 1.2, 1.4, 1.6, 1.8, 2.0, 2.5, 3.0, 3.5, 4.0, 4.5, 5.0, 6.0, 7.0, 8.0, 9.0}) {
            const double q = f * decade;
            const double x = x0 + (std::log10(q) - std::log10(20.0)) * (x1 - x0) / (std::log10(900.0) - std::log10(20.0));
            if (q >= 0.98 * 20.0 && q <= 1.02 * 900.0 && x > x0 + 3 && x <= x1 - 3) {
                expected.push_back(static_cast<float>(x));
                expectedQ.push_back(static_cast<float>(q));
            }
        }
    std::vector<float> found;
    const int y = top + 8;
    for (int x = x0 + 4; x < x1 - 2;) {
        if (!canvas.dark(x, y)) {
            ++x;
            continue;
        }
        const int start = x;
        while (canvas.dark(x, y))
            ++x;
        found.push_back(0.5f * (start + x - 1));
    }
    ASSERT_EQ(found.size(), expected.size());
    for (size_t i = 0; i < found.size(); ++i) {
        EXPECT_NEAR(found[i], expected[i], 1.0f) << i;
        EXPECT_NEAR(found[i], qdgr_axis_x(&axis, expectedQ[i]), 1.0f) << i;
    }
    EXPECT_EQ(tavtest::compareWithGolden(canvas.image(w, h), L"design/script/tests/data/qdgr_three.png", 40, 0.01), "");
    // The host finds the grid in the PNG again with its own reader.
    CreateDirectoryW((tavtest::binPath() + L"\\tavspe-out").c_str(), nullptr);
    EXPECT_TRUE(tavtest::savePng(canvas.image(w, h), tavtest::binPath() + L"\\tavspe-out\\qdgr_three.png"));
}

// The label of 3 x 10^k is left out when the axis ends above 10000 l/s.
TEST_F(QdgrDiagram, WideRangesDropTheLabelsAtThree)
{
    const float highs[] = {9000.0f, 12000.0f};
    for (float high : highs) {
        qdgr_init();
        qdgr_set_modes(0, 1, 0, 0);
        const qdgr_entrytype e = qdgrEntry("A", 100.0f, high, 0, 0, 0);
        ASSERT_EQ(qdgr_add(&e), 0);
        QdgrCanvas canvas(1600, 400);
        int16_t w = 0, h = 0;
        qdgr_draw(canvas.dc(), &w, &h);
        const int bottom = 90;
        const qdgr_axistype axis{100.0f, qdgr_axis_end(100.0f, high), 400, 1250};
        const int x3 = static_cast<int>(qdgr_axis_x(&axis, 3000.0f));
        const int x2 = static_cast<int>(qdgr_axis_x(&axis, 2000.0f));
        EXPECT_TRUE(canvas.darkIn(x2 - 3, bottom + 22, x2 + 3, bottom + 38)) << high;
        EXPECT_EQ(canvas.darkIn(x3 - 3, bottom + 22, x3 + 3, bottom + 38), high < 10000.0f) << high;
    }
}

// In sound mode an entry whose level-2 airflow was not found (nor, above
// it, the level-3 one) gets no bar of any of the three colours.
TEST_F(QdgrDiagram, MissingLevelTwoAirflowDrawsNoBars)
{
    struct Case {
        float l1, l2, l3;
        bool bars;
    };
    const Case cases[] = {{60.0f, 110.0f, 170.0f, true}, {60.0f, 0.0f, 0.0f, false}};
    for (const Case& c : cases) {
        qdgr_init();
        qdgr_set_modes(-1, 1, 1, 0);
        const qdgr_entrytype e = qdgrEntry("A", 20.0f, 300.0f, c.l1, c.l2, c.l3);
        ASSERT_EQ(qdgr_add(&e), 0);
        QdgrCanvas canvas(1600, 500);
        int16_t w = 0, h = 0;
        qdgr_draw(canvas.dc(), &w, &h);
        const tavtest::Image img = canvas.image(w, h);
        int barPixels = 0;
        for (uint32_t p : img.pixels)
            if (p == 0xDCE4FF || p == 0x94BEFF || p == 0x50A0FF)
                ++barPixels;
        // The legend's three boxes are in the bar colours too: a bar adds
        // far more than their 3 x 30 x 30 pixels.
        EXPECT_EQ(barPixels > 3 * 30 * 30, c.bars) << c.l2 << " " << barPixels;
    }
}

// Equal low and high airflow: one decade around it, with its grid.
TEST_F(QdgrDiagram, OneAirflowDrawsOneDecade)
{
    qdgr_set_modes(0, 0, 0, 0);
    const qdgr_entrytype e = qdgrEntry("A", 200.0f, 200.0f, 0, 0, 0);
    ASSERT_EQ(qdgr_add(&e), 0);
    QdgrCanvas canvas(1600, 400);
    int16_t w = 0, h = 0;
    qdgr_draw(canvas.dc(), &w, &h);
    EXPECT_EQ(w, 1450);
    EXPECT_EQ(h, 90 + 30 + 160);
    const float start = 200.0f / std::sqrt(10.0f);
    const qdgr_axistype axis{start, start * 10.0f, 400, 1250};
    for (float q : {100.0f, 200.0f, 500.0f}) {
        const int x = static_cast<int>(std::lround(qdgr_axis_x(&axis, q)));
        EXPECT_TRUE(canvas.darkIn(x - 1, 38, x + 1, 38)) << q;
    }
}

} // namespace
