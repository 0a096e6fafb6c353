// The product diagram window: set-up from flow data, units, the curves,
// marks and lines drawn (read back from a metafile and from pixels), the
// list of family members, and the window's picture against a golden one.
#include <gtest/gtest.h>

#include <windows.h>

#include <string.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "acoustics/qpca_endref.h"
#include "acoustics/qpca_soundbands.h"
#include "database/velda_access.h"
#include "db/qtd_blocks.h"
#include "diagram/qpdg.h"
#include "diagram/qpdg_finder.h"
#include "diagram/qpdg_sound.h"
#include "diagram/qpdg_state.h"
#include "tavqtd_test_support.h"
#include "window_image.h"

namespace {

// A-weighted level of the bands interpolated linearly in the logarithm of x
// between the neighbouring points, less a room attenuation of 4 dB: written
// here from the IEC 61672 octave weights so the diagram's own searches can
// be checked on their own.
double testLevel(const qpca_qvdplwpointtype* p, int n, bool byAirflow, double x)
{
    // Octave weights from 63 Hz to 8 kHz, in the order of the record's bands.
    static const double weights[QPCA_BANDS] = {-26.2, -16.1, -8.6, -3.2, 0, 1.2, 1.0, -1.1};
    int i = 0;
    const auto at = [&](int k) { return static_cast<double>(byAirflow ? p[k].qv : p[k].dp); };
    // Chooses the pair that encloses x, or the end pair beyond the points, which then
    // extrapolates.
    while (i + 2 < n && x >= at(i + 1))
        ++i;
    double energy = 0;
    for (int b = 0; b < QPCA_BANDS; ++b) {
        double l = p[i].lw[b];
        // From 12.5 to 50 Pa, 25 Pa lies halfway in the logarithm, so a band of 30 and 42 dB gives
        // 36 dB.
        if (n > 1)
            l += (p[i + 1].lw[b] - l) * std::log10(x / at(i)) / std::log10(at(i + 1) / at(i));
        // The fixed 4 dB must agree with the qpca_setroomdamp(4) calls of the tests. The bands are
        // added as energies, so two equal ones give 3 dB more than one.
        energy += std::pow(10.0, (l + weights[b] - 4.0) / 10);
    }
    return 10 * std::log10(energy);
}

// Builds a measured point from a list of bands. Bands left out stay 0, and the list must not hold
// more than QPCA_BANDS values, as the copy has no limit of its own.
qpca_qvdplwpointtype point(float qv, float dp, std::vector<float> lw)
{
    qpca_qvdplwpointtype p{};
    p.qv = qv;
    p.dp = dp;
    std::copy(lw.begin(), lw.end(), p.lw);
    return p;
}

// Fills the duct record in its member order, with 0 for the third member, which these tests do not
// need.
qpca_ductdatatype duct(int16_t type, int16_t size, float qvmin, float qvmax, float dpmin, float dpmax)
{
    return {type, size, 0, qvmin, qvmax, dpmin, dpmax};
}

// The sample four-way diffuser MIJ/S-100-300: a damper in the neck at 20, 50
// and 100 %, three measured points per position.
qpca_flowdatatype diffuser()
{
    qpca_flowdatatype f{};
    strcpy(f.classid, "MEZ");
    strcpy(f.id, "MIJ/S-100-300");
    f.conntype = 20;
    // The area in m² of a circle of 100 mm, matching the duct size below.
    f.connarea = 0.00785398f;
    f.dpexponent = 2;
    f.duct = duct(20, 100, 15, 60, 10, 150);
    f.nduct = 7;
    // Each row holds a position in percent, an airflow and a pressure. The rows agree with the
    // measured points: 109.8 / 30² = 0.122 is also the dp / qv² of the first three.
    const float dampers[3][3] = {{20, 30, 109.8f}, {50, 40, 60}, {100, 40, 25}};
    memcpy(f.dampertable, dampers, sizeof dampers);
    f.ndamper = 3;
    // Three points per position in one run, since the grouping works on neighbours in stored
    // order.
    const qpca_qvdplwpointtype pts[] = {
        point(15, 27.5f, {15, 14, 13, 12, 10, 7, 3, 3}),    point(25, 76.2f, {28, 27, 26, 25, 23, 20, 16, 11}),
        point(35, 149.4f, {37, 36, 35, 34, 32, 29, 25, 20}), point(20, 15.0f, {18, 17, 16, 15, 13, 10, 6, 3}),
        point(35, 45.9f, {33, 32, 31, 30, 28, 25, 21, 16}),  point(50, 93.8f, {42, 41, 40, 39, 37, 34, 30, 25}),
        point(25, 9.8f, {21, 20, 19, 18, 16, 13, 9, 4}),     point(40, 25.0f, {33, 32, 31, 30, 28, 25, 21, 16}),
        point(60, 56.2f, {44, 43, 42, 41, 39, 36, 32, 27}),
    };
    std::copy(std::begin(pts), std::end(pts), f.points);
    f.npoints = 9;
    return f;
}

// A grille of connection type 10 set at 100 l/s and 50 Pa.
qpca_flowdatatype grille(int16_t type = 10)
{
    qpca_flowdatatype f{};
    strcpy(f.classid, "QUN");
    f.conntype = type;
    // Type 11 is drawn against face velocity, so its airflow values are then read as m/s.
    f.noduct = type == 11 ? 1 : 0;
    f.duct = duct(type, 200, 20, 400, 5, 500);
    f.nduct = 7;
    // Gives k = 50 / 100² = 0.005. The three points below lie on the same parabola, so marks found
    // from them fall on the product's line.
    f.adjpoint[0] = 100;
    f.adjpoint[1] = 50;
    f.nadjpoint = 1;
    // Every band rises by 12 dB per doubling of the airflow, which makes levels easy to work out
    // by hand.
    const qpca_qvdplwpointtype pts[] = {
        point(50, 12.5f, {30, 30, 28, 26, 24, 20, 15, 10}),
        point(100, 50, {42, 42, 40, 38, 36, 32, 27, 22}),
        point(200, 200, {54, 54, 52, 50, 48, 44, 39, 34}),
    };
    std::copy(std::begin(pts), std::end(pts), f.points);
    f.npoints = 3;
    return f;
}

// Collects the texts of a metafile's records.
int CALLBACK collectText(HDC, HANDLETABLE*, const ENHMETARECORD* r, int, LPARAM out)
{
    auto* list = reinterpret_cast<std::vector<std::string>*>(out);
    // Text can be recorded in wide or in narrow form, so both kinds of record are read. The
    // string's offset counts from the start of the record.
    if (r->iType == EMR_EXTTEXTOUTW) {
        const auto* t = reinterpret_cast<const EMREXTTEXTOUTW*>(r);
        const auto* w = reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(r) + t->emrtext.offString);
        std::string s;
        // Narrowing each wide character is enough for the plain ASCII labels compared here.
        for (DWORD i = 0; i < t->emrtext.nChars; ++i)
            s += static_cast<char>(w[i]);
        list->push_back(s);
    } else if (r->iType == EMR_EXTTEXTOUTA) {
        const auto* t = reinterpret_cast<const EMREXTTEXTOUTA*>(r);
        list->emplace_back(reinterpret_cast<const char*>(r) + t->emrtext.offString, t->emrtext.nChars);
    }
    // A nonzero result keeps the enumeration going to the last record.
    return 1;
}

// Everything written while the diagram is drawn into a metafile.
std::vector<std::string> drawnTexts()
{
    // The frame is given in hundredths of a millimetre, so it is 100 mm square.
    RECT frame = {0, 0, 10000, 10000};
    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
    // The same mapping as in the window's paint code, so the drawing code meets the logical
    // coordinates it expects.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, QPDG_AREA, QPDG_AREA, nullptr);
    SetViewportExtEx(dc, 1000, 1000, nullptr);
    qpdg_draw_diagram(dc);
    // Closing ends the device context and hands over the metafile, which must be deleted
    // separately once its texts have been read.
    HENHMETAFILE emf = CloseEnhMetaFile(dc);
    std::vector<std::string> texts;
    EnumEnhMetaFile(nullptr, emf, collectText, &texts, nullptr);
    DeleteEnhMetaFile(emf);
    return texts;
}

// Counts exact matches, so "25" does not count "25 dB(A)".
int count(const std::vector<std::string>& texts, const std::string& text)
{
    return static_cast<int>(std::count(texts.begin(), texts.end(), text));
}

// The diagram drawn into a bitmap of size x size pixels, as the window
// paints it.
tavtest::Image render(int size)
{
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = size;
    // A negative height makes the bitmap top-down: row 0 is the top one, as the pixel coordinates
    // in the tests assume.
    bi.bmiHeader.biHeight = -size;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all = {0, 0, size, size};
    // Filled before the mapping mode changes, while the rectangle still counts in pixels. A new
    // bitmap starts black, and the black and blue tests need a light ground.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, QPDG_AREA, QPDG_AREA, nullptr);
    SetViewportExtEx(dc, size, size, nullptr);
    SetBkMode(dc, TRANSPARENT);
    qpdg_draw_diagram(dc);
    // GDI may hold drawing calls back in a batch; they must be carried out before the bits are
    // read directly.
    GdiFlush();
    tavtest::Image image;
    image.width = image.height = size;
    const auto* px = static_cast<const uint32_t*>(bits);
    // The bits belong to the bitmap, so they are copied out before it is deleted.
    image.pixels.assign(px, px + size * size);
    // The top byte carries no colour and is cleared, so that pixels can be compared as whole
    // numbers.
    for (uint32_t& p : image.pixels)
        p &= 0xffffff;
    // A bitmap still selected into a device context cannot be deleted, hence the old one goes back
    // first.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    return image;
}

// Whether a pixel of the colour test lies within 2 pixels of the value point.
template <typename Test>
bool nearPoint(const tavtest::Image& image, float x, float y, Test test)
{
    // Reads the scale of the diagram now shown, so a diagram must be set up and still be the one
    // that was rendered.
    const qpdg_scaletype* s = qpdg_state().scale;
    // Converts logical units to pixels with the same ratio that render gives to the window and
    // viewport extents.
    const int px = qpdg_scale_x(s, x) * image.width / QPDG_AREA;
    const int py = qpdg_scale_y(s, y) * image.height / QPDG_AREA;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const int ix = px + dx, iy = py + dy;
            // Points near the border would otherwise read outside the image.
            if (ix >= 0 && iy >= 0 && ix < image.width && iy < image.height && test(image.at(ix, iy)))
                return true;
        }
    return false;
}

// What a diagram window of the class, registered for this library, shows.
tavtest::Image windowPicture(int width, int height)
{
    // Windows looks the class up by name and module, so the library's handle is needed; the test
    // program's own handle would not find it.
    HWND wnd = CreateWindowExA(0, "QPDDGR", "diagram", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr,
                               GetModuleHandleA("TavQtd.dll"), nullptr);
    // An empty image tells the caller that no window was made.
    if (!wnd)
        return {};
    // Sends the pending WM_PAINT directly to the window procedure, as no message loop runs in the
    // test.
    UpdateWindow(wnd);
    tavtest::Image shot = tavtest::captureClient(wnd);
    DestroyWindow(wnd);
    return shot;
}

// Takes a pixel as black when all three channels are dark; the limit of 80 leaves room for
// slightly lighter pixels.
bool black(uint32_t c)
{
    return (c & 0xff) < 80 && ((c >> 8) & 0xff) < 80 && ((c >> 16) & 0xff) < 80;
}

// The images hold red in the third byte and blue in the lowest, so the low byte must be high and
// the two others low.
bool blue(uint32_t c)
{
    return (c & 0xff) > 200 && ((c >> 8) & 0xff) < 80 && ((c >> 16) & 0xff) < 80;
}

// A stand-in for the library's flow-data finder: notes how it was asked and
// hands out the flow data and result the test set.
struct FinderCall {
    int calls = 0;
    int16_t handle = 0;
    std::string cls, code, partext, plenumpartext;
    bool plenum = false;
    // Starts at -1, which differs from the values 1 and 0 expected of a call, so an argument that
    // was not passed on shows up.
    int16_t total = -1, direction = -1;
};
FinderCall gCall;
qpca_flowdatatype gFound{};
int16_t gFindResult = 0;

// Notes the arguments and then hands out gFound along with gFindResult. The data are written even
// for a failing result, which lets a test check that they are not used.
int16_t fakeFinder(int16_t handle, const char* cls, const char* code, const char* plenumcode, const char* partext,
                   const char* plenumpartext, int16_t total, int16_t direction, qpca_flowdatatype* out)
{
    ++gCall.calls;
    gCall.handle = handle;
    gCall.cls = cls;
    gCall.code = code;
    gCall.plenum = plenumcode && *plenumcode;
    // A null text is noted as "(null)", to tell it from an empty one.
    gCall.partext = partext ? partext : "(null)";
    gCall.plenumpartext = plenumpartext ? plenumpartext : "(null)";
    gCall.total = total;
    gCall.direction = direction;
    *out = gFound;
    return gFindResult;
}

// Puts the stand-in in place while it lives.
struct FakeFinder {
    FakeFinder(const qpca_flowdatatype& found, int16_t result)
    {
        // Notes and answers are set before the finder is put in place, so its first call already
        // meets the right state.
        gCall = FinderCall{};
        gFound = found;
        gFindResult = result;
        previous = qpdg_set_finder(fakeFinder);
    }
    ~FakeFinder() { qpdg_set_finder(previous); }
    QpdgFinder previous;
};

// The process has one diagram, so each test sets it up empty and releases it afterwards. The
// helpers show flow data and read the scale that results.
class Diagram : public ::testing::Test {
protected:
    void SetUp() override
    {
        qpdg_init_empty(nullptr, -1);
        // The damping is shared state too; 4 dB is what testLevel takes off.
        qpca_setroomdamp(4);
    }
    void TearDown() override { qpdg_release(); }
    void show(const qpca_flowdatatype& f, QpdgSource source = QpdgSource::Record)
    {
        // A fatal failure here leaves just this helper, so the calling test goes on after it.
        ASSERT_EQ(qpdg_show_flowdata("MIJ/S-100-300", &f, source), 0);
    }
    // Dereferences without a check, so a test may call it only after a diagram was set up.
    const qpdg_scaletype& scale() const { return *qpdg_state().scale; }
};

// The diagram of a stored grille record of the product code GRL-200.
class RecordDiagram : public Diagram {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, as overriding replaces it.
        Diagram::SetUp();
        ASSERT_TRUE(db.ok()) << db.message();
        record.reset(qbfindrec(db.handle(), "WOM", "GRILLE-200", 0));
        ASSERT_TRUE(record);
    }
    // Declared before record and so destroyed after it: the record is let go while its database is
    // still there.
    qtdtest::Database db{"[WOM GRILLE-200]\n1505 = \"GRL-200\"\n"};
    QtdRecord record;
};

} // namespace

TEST_F(Diagram, UnusableFlowDataGiveNoDiagram)
{
    // Each case damages a single field, so a failure names the rule that was missed. The two range
    // cases set the airflow maximum to 10, below the minimum of 15, and the pressure maximum to
    // 10, equal to its minimum.
    struct Case {
        const char* what;
        void (*spoil)(qpca_flowdatatype&);
    } cases[] = {
        {"no duct data", [](qpca_flowdatatype& f) { f.nduct = 0; }},
        {"no airflow minimum", [](qpca_flowdatatype& f) { f.duct.qvmin = 0; }},
        {"no pressure minimum", [](qpca_flowdatatype& f) { f.duct.dpmin = 0; }},
        {"airflow range upside down", [](qpca_flowdatatype& f) { f.duct.qvmax = 10; }},
        {"pressure range empty", [](qpca_flowdatatype& f) { f.duct.dpmax = 10; }},
    };
    for (const Case& c : cases) {
        // A fresh sample for every case keeps the damage from adding up.
        qpca_flowdatatype f = diffuser();
        c.spoil(f);
        EXPECT_EQ(qpdg_initdiagramdata_qpd("X", &f), -1) << c.what;
        EXPECT_EQ(qpdg_state().scale, nullptr) << c.what;
        EXPECT_TRUE(drawnTexts().empty()) << c.what;
    }
    // Null pointers must be refused in the same way, for handed-over data as well as for a record.
    EXPECT_EQ(qpdg_initdiagramdata_qpd("X", nullptr), -1);
    EXPECT_EQ(qpdg_initdiagramdata(nullptr), -1);
}

TEST_F(Diagram, CopiedFlowDataKeepLitresAndPascals)
{
    // Units other than l/s and Pa are chosen first, to show that handed-over data do not follow
    // them.
    qpdg_set_xunit(1);
    qpdg_set_yunit(1);
    const qpca_flowdatatype sample = diffuser();
    ASSERT_EQ(qpdg_initdiagramdata_qpd("MIJ/S-100-300", &sample), 0);
    EXPECT_STREQ(scale().xtitle, "qv [l/s]");
    EXPECT_STREQ(scale().ytitle, "dpt [Pa]");
    EXPECT_STREQ(scale().heading, "MIJ/S-100-300");
    // The stored maximum of 60 l/s appears unchanged, so the axis factor is 1.
    EXPECT_EQ(scale().xmax, 60.0f);
    EXPECT_EQ(scale().xwidth, 5);
    EXPECT_EQ(scale().ywidth, 3);
    EXPECT_EQ(scale().xdecimals, 0);
    // The same entry point with velocity data: the title changes, and the axis gets one decimal.
    qpca_flowdatatype velocity = grille(11);
    ASSERT_EQ(qpdg_initdiagramdata_qpd("G", &velocity), 0);
    EXPECT_STREQ(scale().xtitle, "v [m/s]");
    EXPECT_EQ(scale().xdecimals, 1);
}

TEST_F(Diagram, UnitsOfTheAxes)
{
    show(grille());
    // The rows run in order on one diagram, so a refused unit leaves the choice of the row before:
    // 6 keeps l/h. Worked values: 400 l/s * 3600 = 1,440,000 l/h, and 400 * 3.6 = 1440 m3/h.
    struct Case {
        int16_t xunit, yunit, dptype;
        float xmax, ymax;
        const char* xtitle;
        const char* ytitle;
    } cases[] = {
        {0, 0, 0, 400, 500, "qv [l/s]", "dpt [Pa]"},
        {1, 0, 0, 1440000, 500, "qv [l/h]", "dpt [Pa]"},
        {6, 0, 0, 1440000, 500, "qv [l/h]", "dpt [Pa]"}, // ignored
        {2, 1, 0, 0.4f, 0.5f, "qv [m3/s]", "dpt [kPa]"},
        {3, 2, 1, 1440, 500 * 0.0040146308f, "qv [m3/h]", "dpst [\"WC]"},
        {4, -1, 1, 400 * 2.118644f, 500 * 0.0040146308f, "qv [cfm]", "dpst [\"WC]"},
        {5, 3, 0, 400, 500 * 0.0040146308f, "qv [dm3/s]", "dpt [\"WC]"},
    };
    for (const Case& c : cases) {
        qpdg_set_xunit(c.xunit);
        qpdg_set_yunit(c.yunit);
        // The setter hands back the pressure type now in force, and the titles below switch
        // between dpt and dpst with it.
        EXPECT_EQ(qpdg_set_dptype(c.dptype), c.dptype);
        EXPECT_FLOAT_EQ(scale().xmax, c.xmax) << c.xunit;
        EXPECT_FLOAT_EQ(scale().ymax, c.ymax) << c.yunit;
        EXPECT_STREQ(scale().xtitle, c.xtitle);
        EXPECT_STREQ(scale().ytitle, c.ytitle);
    }
    // Face velocity is drawn in m/s whatever the airflow unit.
    show(grille(11));
    EXPECT_STREQ(scale().xtitle, "v [m/s]");
    EXPECT_FLOAT_EQ(scale().xmax, 400);
}

TEST_F(Diagram, LabelWidthsAndDecimalsFollowTheRanges)
{
    // In these rows the width is the whole digits of the maximum plus the decimals plus 2: 0.05 to
    // 12 needs 2 + 2 + 2 = 6. The decimals follow the minimum, and 0.9999 already counts as below
    // 1.
    struct Case {
        float min, max;
        int16_t width, decimals;
    } cases[] = {
        {20, 2000, 6, 0}, {1, 9, 3, 0}, {0.5f, 9, 4, 1}, {0.05f, 12, 6, 2}, {0.9999f, 10, 5, 1}, {5, 150000, 8, 0},
    };
    for (const Case& c : cases) {
        qpca_flowdatatype f = grille();
        f.duct.qvmin = c.min;
        f.duct.qvmax = c.max;
        // Shown as a record's data, because handed-over data are expected to have widths of 5 and
        // 3 in the test above.
        show(f);
        EXPECT_EQ(scale().xwidth, c.width) << c.min << " " << c.max;
        EXPECT_EQ(scale().xdecimals, c.decimals) << c.min << " " << c.max;
    }
}

TEST_F(Diagram, AdjustmentPointLineHasSlope2OnTheLogarithmicAxes)
{
    qpca_flowdatatype f = grille();
    f.npoints = 0; // no level marks over the line
    show(f);
    const tavtest::Image image = render(1000);
    // qv² / 200 is k qv² with k = 0.005: 35 l/s gives 6.1 Pa and 300 l/s gives 450 Pa, both still
    // inside the axes.
    for (float qv : {35.0f, 50.0f, 100.0f, 200.0f, 300.0f})
        EXPECT_TRUE(nearPoint(image, qv, qv * qv / 200, black)) << qv;
    // Twice and half the right pressure must not be black, or the checks above could pass on
    // something other than the line.
    EXPECT_FALSE(nearPoint(image, 100, 100, black));
    EXPECT_FALSE(nearPoint(image, 100, 25, black));
}

TEST_F(Diagram, StaticPressureMode)
{
    qpca_flowdatatype supply = grille();
    strcpy(supply.classid, "MEZ");
    supply.connarea = 0.1f;
    show(supply);
    const QpdgState& s = qpdg_state();
    // In total-pressure mode the value passes through unchanged, which is the reference for the
    // cases below.
    EXPECT_DOUBLE_EQ(qpdg_drawn_pressure(s, 100, 50), 50);
    qpdg_set_dptype(1);
    // 100 l/s through 0.1 m² is 1 m/s: 0.6 Pa of dynamic pressure.
    EXPECT_NEAR(qpdg_drawn_pressure(s, 100, 50), 49.4, 1e-6);
    qpca_flowdatatype exhaust = supply;
    strcpy(exhaust.classid, "QUN");
    show(exhaust);
    // For QUN the same 0.6 Pa is added, where MEZ takes it off.
    EXPECT_NEAR(qpdg_drawn_pressure(s, 100, 50), 50.6, 1e-6);
    qpca_flowdatatype other = supply;
    strcpy(other.classid, "WOM");
    show(other);
    // A class other than these two is not corrected, even in static-pressure mode.
    EXPECT_DOUBLE_EQ(qpdg_drawn_pressure(s, 100, 50), 50);
    qpca_flowdatatype noarea = supply;
    // Without an area no velocity can be worked out, so the pressure must stay as it is rather
    // than come from a division by zero.
    noarea.connarea = 0;
    show(noarea);
    EXPECT_DOUBLE_EQ(qpdg_drawn_pressure(s, 100, 50), 50);
    qpca_flowdatatype velocity = grille(11);
    strcpy(velocity.classid, "MEZ");
    show(velocity);
    // For velocity diagrams the abscissa is the velocity itself: 0.6 * 2² = 2.4 Pa, whatever the
    // area.
    EXPECT_NEAR(qpdg_drawn_pressure(s, 2, 50), 50 - 2.4, 1e-6);
}

TEST_F(Diagram, OperatingPoint)
{
    show(grille());
    // The picture without an operating point serves as the reference for the next step.
    const tavtest::Image plain = render(600);
    EXPECT_FALSE(nearPoint(plain, 100, 50, blue));

    qpdg_set_operation_point(1000, 50); // airflow beyond the x range
    // Not one pixel may differ: a point beyond the airflow range is left out altogether.
    EXPECT_EQ(tavtest::differingPixels(render(600), plain, 0), 0);

    qpdg_set_operation_point(100, 50);
    const tavtest::Image inside = render(600);
    EXPECT_TRUE(nearPoint(inside, 100, 50, blue));
    // The blue lies at the point and does not reach up to 200 Pa, unlike the full line in the last
    // step.
    EXPECT_FALSE(nearPoint(inside, 100, 200, blue));

    qpdg_set_operation_point(100, 1000); // pressure beyond the y range
    const tavtest::Image line = render(600);
    // The point itself cannot be shown, so its airflow is marked by a vertical line from the
    // bottom of the plot to the top.
    for (float dp : {6.0f, 20.0f, 200.0f, 450.0f})
        EXPECT_TRUE(nearPoint(line, 100, dp, blue)) << dp;
    EXPECT_FALSE(nearPoint(line, 200, 200, blue));
}

TEST_F(Diagram, DamperLinesAreLabelledAtWholePositions)
{
    qpca_flowdatatype f = diffuser();
    // Without measured points no level labels are written, which could be taken for damper
    // positions.
    f.npoints = 0;
    f.dampertable[0][0] = 15;
    // 35.5 is not whole, so its line carries no label, neither rounded up nor cut down.
    f.dampertable[1][0] = 35.5f;
    f.dampertable[2][0] = 75;
    show(f);
    const std::vector<std::string> texts = drawnTexts();
    // 15 is also the airflow minimum, but the axes label 1, 2, 3 and 5 of a decade, so the one
    // text found belongs to the damper line.
    EXPECT_EQ(count(texts, "15"), 1);
    EXPECT_EQ(count(texts, "75"), 1);
    EXPECT_EQ(count(texts, "36"), 0);
    EXPECT_EQ(count(texts, "35"), 0);
    // The axes: 15 to 60 l/s and 10 to 150 Pa.
    for (const char* label : {"20", "30", "50", "10", "100"})
        EXPECT_EQ(count(texts, label), label == std::string("10") || label == std::string("100") ? 1 : 2) << label;
    EXPECT_EQ(count(texts, "MIJ/S-100-300"), 1);
}

TEST_F(Diagram, OnlyTheFirstLevelLabelCarriesTheLabelText)
{
    show(grille());
    qpdg_set_LpA_label("dB(A)");
    std::vector<std::string> texts = drawnTexts();
    // The texts stand in drawing order, so this finds the first level label and leaves the earlier
    // texts in front of it.
    const auto first = std::find_if(texts.begin(), texts.end(),
                                    [](const std::string& t) { return t.find("dB(A)") != std::string::npos; });
    ASSERT_NE(first, texts.end());
    // The levels are tried from 25 upwards, so the lowest one that is marked takes the text.
    EXPECT_EQ(*first, "25 dB(A)");
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const std::string& t) { return t.find("dB(A)") != std::string::npos; }),
              1);
    // Counting starts at the first level label, so a 30 written on an axis before it does not help
    // the check along.
    for (const char* level : {"30", "35", "40"})
        EXPECT_GE(count(std::vector<std::string>(first, texts.end()), level), 1) << level;

    qpdg_set_LpA_label("");
    texts = drawnTexts();
    // With an empty text the first label is the bare number. The axes have no label 25, so it must
    // be found once.
    EXPECT_EQ(count(texts, "25"), 1);
    // Without measured points nothing about sound is drawn.
    qpca_flowdatatype silent = grille();
    // The same grille without points: its line and axes remain, but the 25 is gone.
    silent.npoints = 0;
    show(silent);
    EXPECT_EQ(count(drawnTexts(), "25"), 0);
}

TEST_F(Diagram, LevelMarksLieWhereTheLevelIsReached)
{
    show(grille());
    const qpca_flowdatatype f = grille();
    const tavtest::Image image = render(1000);
    for (double level : {25.0, 30.0, 35.0, 40.0}) {
        // The level comes from testLevel here, so the place expected does not rest on the
        // library's own level function.
        std::vector<double> dps = {12.5, 50, 200};
        const double dp = qpdg_find_level(
            dps, [&](double p) { return testLevel(f.points, 3, false, p); }, level);
        ASSERT_GT(dp, 0) << level;
        // Checks the search result against its promised tolerance before it is used to place the
        // mark.
        EXPECT_NEAR(testLevel(f.points, 3, false, dp), level, 0.1);
        // The grille's parabola again: 50 Pa gives sqrt(50 / 0.005) = 100 l/s.
        const double qv = std::sqrt(dp / 0.005);
        // A light-grey disc in a red ring of radius 100 units (10 pixels).
        const qpdg_scaletype* sc = qpdg_state().scale;
        const int cx = qpdg_scale_x(sc, static_cast<float>(qv)) / 10, cy = qpdg_scale_y(sc, static_cast<float>(dp)) / 10;
        EXPECT_EQ(image.at(cx, cy), 0xc0c0c0u) << level;
        // Counts the pure red pixels in a square of 25 by 25 around the mark. A ring of radius 10
        // is about 63 pixels round, so more than 40 shows a ring and not a stray line.
        int red = 0;
        for (int y = cy - 12; y <= cy + 12; ++y)
            for (int x = cx - 12; x <= cx + 12; ++x)
                red += image.at(x, y) == 0xff0000u ? 1 : 0;
        EXPECT_GT(red, 40) << level;
    }
}

TEST(DiagramLevels, TheLibrarysLevelIsTheWeightedSumOfTheInterpolatedBands)
{
    // This test has no fixture, so it sets the damping that testLevel counts on by itself.
    qpca_setroomdamp(4);
    const qpca_flowdatatype f = grille();
    // The values run from below the first point to beyond the last on either abscissa, so
    // extrapolation is compared as well as interpolation.
    for (bool byAirflow : {false, true})
        for (double x : {3.0, 12.5, 30.0, 50.0, 75.0, 100.0, 150.0, 200.0, 900.0})
            EXPECT_NEAR(qpdg_level(f.points, 3, byAirflow, x), testLevel(f.points, 3, byAirflow, x), 0.01)
                << byAirflow << " " << x;
    // One point: its own level wherever it is asked.
    EXPECT_NEAR(qpdg_level(f.points, 1, false, 500), testLevel(f.points, 1, false, 12.5), 0.01);
}

TEST(DiagramLevels, TheLevelIsFoundWithinTheBracketOrBeyondThePoints)
{
    // A level that can be inverted by hand: it is 20 dB at 10 and 40 dB at 100, and a target t is
    // reached at 10^(t / 20).
    const auto level = [](double p) { return 20 * std::log10(p); };
    const std::vector<double> xs = {10, 100};
    // 60 dB is bracketed after doubling to 800 and 1600. -50 dB would need 0.003 and 90 dB about
    // 31,600, both past the limits of the search.
    struct Case {
        double target, x;
    } cases[] = {
        {30, std::pow(10, 1.5)}, // between the points
        {60, 1000},              // above the last: doubled
        {10, std::pow(10, 0.5)}, // below the first: tenths
        {-50, 0},                // below 0.01
        {90, 0},                 // above 20,000
    };
    for (const Case& c : cases) {
        const double x = qpdg_find_level(xs, level, c.target);
        // 0 stands for not reached and is compared exactly; it must not go through level, where
        // its logarithm would be minus infinity.
        if (c.x == 0) {
            EXPECT_EQ(x, 0) << c.target;
        } else {
            // The tolerance is in dB, so the levels are compared and not the abscissas.
            EXPECT_NEAR(level(x), c.target, 0.1) << c.target;
        }
    }
    EXPECT_EQ(qpdg_find_level({}, level, 30), 0);
}

TEST(DiagramLevels, GroupsOfDamperPositionsAndAirflows)
{
    qpca_flowdatatype f = diffuser();
    // dp / qv² is about 0.122, 0.0375 and 0.0157 for the three positions, far more than 10 %
    // apart.
    EXPECT_EQ(qpdg_level_groups(f), (std::vector<std::pair<int, int>>{{0, 3}, {3, 6}, {6, 9}}));
    f.conntype = 30; // every airflow differs from the one before
    EXPECT_EQ(qpdg_level_groups(f).size(), 9u);
    f.conntype = 10;
    EXPECT_TRUE(qpdg_level_groups(f).empty());
    qpca_flowdatatype airflows{};
    airflows.conntype = 30;
    // 10.05 and the second 10.0 lie within 0.1 of the group's first airflow and join it. 20.2 is
    // 0.2 away from 20.0 and stands alone.
    const float qvs[] = {10.0f, 10.05f, 10.0f, 20.0f, 20.2f};
    for (int i = 0; i < 5; ++i)
        airflows.points[i] = point(qvs[i], 20.0f + i, {});
    airflows.npoints = 5;
    EXPECT_EQ(qpdg_level_groups(airflows), (std::vector<std::pair<int, int>>{{0, 3}, {3, 4}, {4, 5}}));
    // At most 20 groups.
    qpca_flowdatatype many{};
    many.conntype = 30;
    many.npoints = 30;
    // Airflows 1 l/s apart would make 30 groups, so the last ten points fall away.
    for (int i = 0; i < 30; ++i)
        many.points[i] = point(10.0f + i, 20, {});
    EXPECT_EQ(qpdg_level_groups(many).size(), 20u);
}

TEST(DiagramLevels, IsoLevelSteps)
{
    // 27 goes down to 25 and 44 up to 45; the span of 17 keeps steps of 5.
    EXPECT_EQ(qpdg_iso_levels(27, 44), (std::vector<double>{25, 30, 35, 40, 45}));
    // The multiple below 12 is 10, which the lower limit raises to 25.
    EXPECT_EQ(qpdg_iso_levels(12, 31), (std::vector<double>{25, 30, 35}));
    // A span of 32 takes steps of 10 from 25, and the next one, 65, would pass the upper limit of
    // 60.
    EXPECT_EQ(qpdg_iso_levels(26, 58), (std::vector<double>{25, 35, 45, 55}));
    EXPECT_EQ(qpdg_iso_levels(40, 90), (std::vector<double>{40, 50, 60}));
    // An upside-down range gives no levels.
    EXPECT_TRUE(qpdg_iso_levels(50, 40).empty());
}

TEST_F(Diagram, CurveResolutionIsEven)
{
    // Odd values go to the next even one towards zero, so -3 becomes -2 and not -4.
    for (const auto& c : std::vector<std::pair<int16_t, int16_t>>{{5, 4}, {6, 6}, {1, 0}, {-3, -2}, {2, 2}}) {
        qpdg_setcurveresolution(c.first);
        EXPECT_EQ(qpdg_state().resolution, c.second) << c.first;
    }
}

TEST_F(Diagram, FamilyMemberFromTheHostsList)
{
    // The class MEZ supplies the family and QUN the records to draw; NEJ-2-A is missing from QUN
    // on purpose.
    qtdtest::Database db(R"(
[MEZ NEJ-1-A]
1650 = {20, 500, 200, 10, 100, 5, 50}
[MEZ NEJ-2-A]
1650 = {10, 125, 0, 10, 60, 5, 80}
[QUN NEJ-9-A]
1650 = {10, 125, 0, 10, 60, 5, 80}
[QUN NEJ-1-A]
1650 = {10, 125, 0, 10, 60, 5, 80}
)");
    ASSERT_TRUE(db.ok()) << db.message();
    QtdRecord exhaust(qbfindrec(db.handle(), "QUN", "NEJ-9-A", 0));
    ASSERT_TRUE(exhaust);
    HWND host = CreateWindowA("STATIC", "", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
    // The number in the menu argument is the child's control id, by which the update finds the
    // list box in its parent.
    HWND list = CreateWindowA("LISTBOX", "", WS_CHILD, 0, 0, 100, 100, host, reinterpret_cast<HMENU>(101), nullptr,
                              nullptr);
    // Three entries against a family of two, so that the third can stand for a choice beyond the
    // family.
    for (const char* t : {"first", "second", "third"})
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));

    // A list-box id: the record's diagram waits for the host's choice.
    EXPECT_EQ(qpdg_init(nullptr, db.handle(), exhaust.get(), 101, 0, 0), 0);
    // The class is kept from the record given at the start and is used later to look up each
    // chosen member.
    EXPECT_STREQ(qpdg_state().recclass, "QUN");
    ASSERT_EQ(qpfm_read_arvela_family(qpdg_family(), db.handle(), "MEZ", "NEJ-", ""), 2);
    EXPECT_EQ(qpdg_update_from_list(host), -1); // nothing chosen
    SendMessageA(list, LB_SETCURSEL, 2, 0);
    EXPECT_EQ(qpdg_update_from_list(host), -1); // beyond the family
    SendMessageA(list, LB_SETCURSEL, 1, 0);
    EXPECT_EQ(qpdg_update_from_list(host), 0); // NEJ-2-A has no record of class QUN
    // So far no choice has led to a diagram, so the scale set up below must come from the last
    // one.
    EXPECT_EQ(qpdg_state().scale, nullptr);
    {
        const FakeFinder finder(grille(), 0);
        SendMessageA(list, LB_SETCURSEL, 0, 0);
        EXPECT_EQ(qpdg_update_from_list(host), 0);
        // The record is sought in the class kept at the start, although the family was read from
        // MEZ.
        EXPECT_EQ(gCall.cls, "QUN");
        EXPECT_EQ(gCall.code, "NEJ-1-A");
        ASSERT_NE(qpdg_state().scale, nullptr);
        EXPECT_STREQ(scale().heading, "NEJ-1-A");
    }
    // Destroying the parent also destroys the list box, its child.
    DestroyWindow(host);
}

TEST_F(RecordDiagram, ARecordsFlowDataComeThroughTheFinderLessTheEndReflection)
{
    const int16_t handle = db.handle();
    qpca_flowdatatype outlet = grille();
    // The class and the small opening are set so that the end reflection has something to take
    // off.
    strcpy(outlet.classid, "WOM");
    outlet.connarea = 0.01f; // a small opening reflects the low bands
    const FakeFinder finder(outlet, 0);

    // With 0 for the list box the diagram is set up at once and does not wait for a choice.
    ASSERT_EQ(qpdg_init(nullptr, handle, record.get(), 0, 0, 0), 0);
    EXPECT_EQ(gCall.calls, 1);
    EXPECT_EQ(gCall.handle, handle);
    EXPECT_EQ(gCall.cls, "WOM");
    // The product code comes from the record's field and not from its name, GRILLE-200.
    EXPECT_EQ(gCall.code, "GRL-200");
    EXPECT_FALSE(gCall.plenum);
    EXPECT_EQ(gCall.partext, "");
    EXPECT_EQ(gCall.plenumpartext, "");
    EXPECT_EQ(gCall.total, 1);
    EXPECT_EQ(gCall.direction, 0);
    EXPECT_STREQ(scale().heading, "GRL-200");
    EXPECT_FLOAT_EQ(scale().xmax, 400);

    // The expected values come from applying the same correction once to a copy; data left alone
    // or corrected twice would differ.
    qpca_flowdatatype reflected = outlet;
    qpca_check_end_reflection(&reflected);
    const qpca_flowdatatype& shown = qpdg_state().flow;
    // The record is packed: its fields are compared by value.
    const float before = outlet.points[0].lw[0], after = reflected.points[0].lw[0];
    // Makes sure that the correction changes something, as the comparison below would otherwise
    // prove nothing.
    EXPECT_LT(after, before);
    for (int i = 0; i < 3; ++i)
        for (int b = 0; b < QPCA_BANDS; ++b) {
            const float drawn = shown.points[i].lw[b], expected = reflected.points[i].lw[b];
            EXPECT_EQ(drawn, expected) << i << " " << b;
        }
}

TEST_F(RecordDiagram, ARecordWithoutFlowDataGivesNoDiagram)
{
    const int16_t handle = db.handle();
    qpdg_set_qb(handle);
    // The setter hands back the finder it replaces, which is put in place again right after the
    // check.
    const QpdgFinder none = qpdg_set_finder(nullptr);
    EXPECT_EQ(qpdg_initdiagramdata(record.get()), -1); // no finder, and no notice shown
    qpdg_set_finder(none);
    // Any nonzero result is a failure here, the positive 3 as much as the negative ones.
    for (int16_t result : {-1, -98, 3}) {
        const FakeFinder finder(grille(), result); // data handed out with a failure are not used
        EXPECT_EQ(qpdg_initdiagramdata(record.get()), -1) << result;
        EXPECT_EQ(qpdg_state().scale, nullptr) << result;
        // Copied to a variable first, because the check takes its arguments by reference and the
        // record is packed.
        const int16_t points = qpdg_state().flow.npoints;
        EXPECT_EQ(points, 0) << result;
    }
}

TEST_F(Diagram, WindowPictureOfTheSampleDiffuser)
{
    show(diffuser());
    // 35 l/s and 40 Pa lie inside both axis ranges, so the picture includes the operating point.
    qpdg_set_operation_point(35, 40);
    qpdg_set_LpA_label("dB(A)");
    const tavtest::Image shot = windowPicture(640, 480);
    // Stops here when the window was not made or has another size, before the picture is compared.
    ASSERT_EQ(shot.width, 640);
    // An empty text means that the pictures agree; otherwise the text appears in the failure.
    EXPECT_EQ(tavtest::compareWithGolden(shot, L"techdata/diagram/tests/data/qpdg_diffuser.png", 24, 0.004), "");
}

TEST_F(Diagram, WindowWithoutDataShowsItsBackground)
{
    qpca_flowdatatype f = diffuser();
    // Without duct data there is no scale, so the paint code draws nothing over the background.
    f.nduct = 0;
    EXPECT_EQ(qpdg_initdiagramdata_qpd("X", &f), -1);
    const tavtest::Image shot = windowPicture(200, 150);
    ASSERT_FALSE(shot.empty());
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    // A COLORREF holds red in its low byte, while the images hold it in the third, so the channels
    // are put in the images' order.
    const uint32_t expected = (GetRValue(window) << 16) | (GetGValue(window) << 8) | GetBValue(window);
    // All 30,000 pixels must show the window colour, so a stray line or mark would be noticed.
    EXPECT_EQ(std::count(shot.pixels.begin(), shot.pixels.end(), expected), 200 * 150);
}
