// The jet tables, read back from the texts they record in an enhanced
// metafile: which cells they fill and with what.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engview/pictures/engview_jet_tables.h"
#include "engview/pictures/engview_text.h"
#include "engview/pictures/engview_values.h"
#include "engview_emf_texts.h"
#include "engview_page_canvas.h"
#include "engview_test_state.h"
#include "fonts/qa_label.h"
#include "fonts/qafont.h"
#include "fonts/qapen.h"
#include "language/qlg_database.h"
#include "language/qlg_texts.h"
#include "room/loc_room.h"
#include "tav_test_support.h"
#include "units/qa_units.h"

namespace {

constexpr int kTop = 600;

class EngviewJetTables : public engviewtest::DesignStateTest {
protected:
    void SetUp() override
    {
        DesignStateTest::SetUp();
        room_init(&room);
        engview_values_clear();
        engview_metrics_set(&engview_values.m, 25);
        qafont_check("JET_TBT", "Arial", "", 25, 0, 0, 0, 0, 0);
        qafont_check("JET_VER", "Arial", "", 20, 0, 0, 0, 0, 0);
    }
    void TearDown() override
    {
        room_release(&room);
        engview_values_clear();
        DesignStateTest::TearDown();
    }
    static int rowY(int row) { return kTop + 5 + row * 40; }
    // The texts of a row, left to right.
    static std::vector<std::wstring> row(engviewtest::EmfRecorder& emf, int r)
    {
        std::vector<std::wstring> out;
        for (const auto& t : emf.texts())
            if (t.y == rowY(r))
                out.push_back(t.text);
        return out;
    }
    static std::wstring cell(engviewtest::EmfRecorder& emf, int r, int x)
    {
        for (const auto& t : emf.texts())
            if (t.y == rowY(r) && t.x == x + 5)
                return t.text;
        return L"(none)";
    }
    static std::wstring wide(const std::string& s)
    {
        std::wstring w;
        for (char c : s)
            w += static_cast<wchar_t>(static_cast<unsigned char>(c));
        return w;
    }
    static std::wstring unitText(int property, float v)
    {
        char text[ENGVIEW_NUMBER_TEXT_SIZE];
        unit_set_sz(text, property, v, 1);
        return wide(text);
    }
    void entry(int i, float v, float dt, float s)
    {
        room.velocity_table[i].velocity = v;
        room.velocity_table[i].temp_diff = dt;
        room.velocity_table[i].throw_m = s;
    }
    loc_roomtype room;
};

TEST_F(EngviewJetTables, ThrowTableShowsShortIsovelsAsTheNearZoneAndMissingEntriesAsDash)
{
    entry(0, 0.0f, 2.0f, 1.2f);
    entry(1, 0.3f, 0.4f, 1.0f);
    entry(2, 0.5f, 1.0f, 0.5f);
    room.velocity_count = 3;
    engviewtest::EmfRecorder emf;
    EXPECT_EQ(engview_throw_table(emf.dc(), &room, kTop, 25, 1475), 3);
    // Four columns of 362.5 from x 25.
    EXPECT_EQ(cell(emf, 0, 25), L"Location");
    EXPECT_EQ(cell(emf, 0, 387), L"Near zone (nz)");
    EXPECT_EQ(cell(emf, 0, 750).substr(0, 11), L"Isovel 0.30");
    EXPECT_EQ(cell(emf, 1, 387), unitText(ENGVIEW_UNIT_LENGTH, 1.2f));
    EXPECT_EQ(cell(emf, 2, 387), unitText(ENGVIEW_UNIT_TEMP_DIFF, 2.0f));
    EXPECT_EQ(cell(emf, 1, 750), L"< " + unitText(ENGVIEW_UNIT_LENGTH, 1.2f));
    EXPECT_EQ(cell(emf, 2, 750), L"< " + unitText(ENGVIEW_UNIT_TEMP_DIFF, 0.5f));
    EXPECT_EQ(cell(emf, 1, 1112), L"-");
    EXPECT_EQ(cell(emf, 2, 1112), L"-");
}

TEST_F(EngviewJetTables, ThrowTableIsovelBeyondTheNearZone)
{
    entry(0, 0.0f, 2.0f, 1.2f);
    entry(1, 0.2f, 0.8f, 3.4f);
    room.velocity_count = 2;
    engviewtest::EmfRecorder emf;
    engview_throw_table(emf.dc(), &room, kTop, 25, 1475);
    EXPECT_EQ(cell(emf, 1, 1112), unitText(ENGVIEW_UNIT_LENGTH, 3.4f));
    EXPECT_EQ(cell(emf, 1, 750), L"-");
}

TEST_F(EngviewJetTables, VelocityListOfACategory83Room)
{
    entry(0, 0.5f, 1.0f, 2.0f);
    entry(1, 0.25f, 0.6f, 3.5f);
    entry(2, 0.0f, 0.3f, 4.0f);
    room.velocity_count = 3;
    engviewtest::EmfRecorder emf;
    EXPECT_EQ(engview_velocity_list(emf.dc(), &room, kTop, 25, 1475), 3);
    // Six columns of 241.67 from x 25.
    EXPECT_EQ(cell(emf, 0, 266), unitText(ENGVIEW_UNIT_VELOCITY, 0.5f));
    EXPECT_EQ(cell(emf, 1, 266), unitText(ENGVIEW_UNIT_TEMP_DIFF, 1.0f));
    EXPECT_EQ(cell(emf, 2, 508), unitText(ENGVIEW_UNIT_LENGTH, 3.5f));
    EXPECT_EQ(cell(emf, 0, 750), unitText(ENGVIEW_UNIT_VELOCITY, 0.0f));
    EXPECT_EQ(cell(emf, 1, 750), L"-");
    EXPECT_EQ(cell(emf, 2, 750), L"-");
    EXPECT_EQ(cell(emf, 0, 991), L"(none)");
}

// A grille without outlet data simulates no jet: its listed velocities keep
// the throw they start with, none, and show no throw and no temperature
// difference rather than a jet of 0.0 m; a jet reaching the next one shows it.
TEST_F(EngviewJetTables, VelocityListShowsNoThrowForAVelocityNoJetReached)
{
    entry(0, 0.5f, 0.0f, 0.0f);
    entry(1, 0.25f, 0.6f, 3.5f);
    room.velocity_count = 2;
    engviewtest::EmfRecorder emf;
    engview_velocity_list(emf.dc(), &room, kTop, 25, 1475);
    // Each row's last two texts: the two velocities' cells after the label.
    for (const auto& [r, shown] : {std::pair{1, unitText(ENGVIEW_UNIT_TEMP_DIFF, 0.6f)},
                                   std::pair{2, unitText(ENGVIEW_UNIT_LENGTH, 3.5f)}}) {
        const std::vector<std::wstring> texts = row(emf, r);
        ASSERT_GE(texts.size(), 2u) << r;
        EXPECT_EQ(std::vector<std::wstring>(texts.end() - 2, texts.end()), (std::vector<std::wstring>{L"-", shown}))
            << r;
    }
}

TEST_F(EngviewJetTables, MaxVelocitiesRowsAndColumnsByFlags)
{
    const float jets[4][3] = {{0.2f, 1.0f, 0.18f}, {0.0f, 0.0f, 0.0f}, {0.4f, 1.5f, 0.35f}, {0.3f, 1.2f, 0.28f}};
    const int entries[4] = {0, 1, 2, 3};
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 3; ++k)
            room.jet_results[entries[i]][k] = jets[i][k];
    room.aq_results[0][0] = 0.15f;
    room.aq_results[2][0] = 0.02f; // below 0.05: the entry 0 value stands for it
    room.aq_results[3][0] = 0.32f;
    room.aq_results[6][0] = 0.22f;
    room.person_velocity = 0.12f;
    struct Case {
        int flags;
        int rows;
        std::vector<std::wstring> heads;
    };
    const Case cases[] = {
        {ENGVIEW_MAXV_LONG | ENGVIEW_MAXV_DT | ENGVIEW_MAXV_ISOTHERMAL, 4,
         {L"Max. jet velocities", L"v1", L"v1", L"v3"}},
        {ENGVIEW_MAXV_AQ, 3, {L"Velocity point", L"v1", L"v1", L"v3"}},
        {ENGVIEW_MAXV_AQ | ENGVIEW_MAXV_AQ_COLUMN, 3, {L"Velocity point", L"v1", L"v1", L"v3", L"v1"}},
        {ENGVIEW_MAXV_AQ_COLUMN, 2, {L"Velocity point", L"v1", L"v1", L"v3"}},
        {ENGVIEW_MAXV_PERSON, 2, {L"Velocity point", L"v1", L"v1", L"v3", L"vop"}},
    };
    for (const Case& c : cases) {
        engviewtest::EmfRecorder emf;
        EXPECT_EQ(engview_max_velocities(emf.dc(), &room, kTop, 25, 1475, c.flags), c.rows) << c.flags;
        EXPECT_EQ(row(emf, 0), c.heads) << c.flags;
    }
    // Five value columns, one more than the five columns hold: six columns
    // of 241.67, the first value column at x 266.
    engviewtest::EmfRecorder emf;
    engview_max_velocities(emf.dc(), &room, kTop, 25, 1475,
                           ENGVIEW_MAXV_AQ | ENGVIEW_MAXV_AQ_COLUMN | ENGVIEW_MAXV_DT | ENGVIEW_MAXV_PERSON);
    EXPECT_EQ(cell(emf, 1, 25), L"v");
    EXPECT_EQ(cell(emf, 1, 266), L"~0.40 m/s");
    EXPECT_EQ(cell(emf, 2, 25), L"v-aq");
    EXPECT_EQ(cell(emf, 2, 266), L"~0.15 m/s");
    EXPECT_EQ(cell(emf, 2, 508), L"~0.30 m/s");
    EXPECT_EQ(cell(emf, 3, 266), unitText(ENGVIEW_UNIT_TEMP_DIFF, 1.5f));
    EXPECT_EQ(cell(emf, 2, 991), L"~0.20 m/s"); // v1@bq: the AQ entry 6
    EXPECT_EQ(cell(emf, 1, 991), L" -");
    EXPECT_EQ(cell(emf, 3, 991), L" -");
    EXPECT_EQ(cell(emf, 1, 1233), L"~0.10 m/s"); // vop: the person's velocity
    EXPECT_EQ(cell(emf, 2, 1233), L" -");
}

// Long labels wider than the first column of a narrow table: the column
// takes their width (measured here with the font the table recorded) and
// the values start after it.
TEST_F(EngviewJetTables, MaxVelocitiesLongLabelsFitTheirColumn)
{
    room.jet_results[2][0] = 0.4f;
    room.jet_results[3][0] = 0.3f;
    room.jet_results[0][0] = 0.2f;
    engviewtest::EmfRecorder emf;
    const int flags = ENGVIEW_MAXV_LONG | ENGVIEW_MAXV_DT | ENGVIEW_MAXV_ISOTHERMAL;
    ASSERT_EQ(engview_max_velocities(emf.dc(), &room, kTop, 25, 700, flags), 4);
    ASSERT_FALSE(emf.fonts().empty());
    HDC screen = GetDC(nullptr);
    HFONT font = CreateFontIndirectW(&emf.fonts().front());
    HGDIOBJ old = SelectObject(screen, font);
    for (int r = 0; r < 4; ++r) {
        const std::vector<std::wstring> texts = row(emf, r);
        ASSERT_EQ(texts.size(), 4u) << r;
        SIZE size{};
        GetTextExtentPoint32W(screen, texts[0].c_str(), static_cast<int>(texts[0].size()), &size);
        int firstValue = 700;
        for (const auto& t : emf.texts())
            if (t.y == rowY(r) && t.x > 30)
                firstValue = std::min(firstValue, t.x);
        EXPECT_LT(30 + size.cx, firstValue - 5) << "row " << r << ": the label runs into the values";
    }
    SelectObject(screen, old);
    DeleteObject(font);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(row(emf, 3)[0], L"dt (nozzle jet-room air)");
}

TEST_F(EngviewJetTables, MaxVelocitiesOfAShownRoomHaveAWideFirstColumn)
{
    room.show_flag = 1;
    room.jet_results[2][0] = 0.4f;
    room.jet_results[4][0] = 0.35f;
    room.jet_results[0][0] = 0.2f;
    engviewtest::EmfRecorder emf;
    EXPECT_EQ(engview_max_velocities(emf.dc(), &room, kTop, 25, 1475, 0), 2);
    EXPECT_EQ(row(emf, 0), (std::vector<std::wstring>{L"Velocity point", L"v1", L"v2", L"v3"}));
    // Seven units of 207.14, the first column two of them.
    EXPECT_EQ(cell(emf, 1, 439), L"~0.40 m/s");
    EXPECT_EQ(cell(emf, 1, 646), L"~0.35 m/s");
    EXPECT_EQ(cell(emf, 1, 853), L"~0.20 m/s");
}

} // namespace

namespace {

// A two-way layout has both jets of every velocity point: every column
// written keeps its place within the table, the columns then sharing the
// width.
TEST_F(EngviewJetTables, MaxVelocitiesKeepEveryColumnTheyWrite)
{
    const float velocities[6] = {0.20f, 0.15f, 0.40f, 0.30f, 0.35f, 0.25f};
    for (int i = 0; i < 6; ++i)
        room.jet_results[i][0] = velocities[i];
    struct Cell {
        int row, x;
        const wchar_t* text;
    };
    // Each case is drawn over what the cases before it left in the room.
    const struct Case {
        const char* name;
        int16_t show;
        float aq, person; // 0: left as it is
        int flags, rows;
        std::vector<std::wstring> heads, values;
        std::vector<Cell> cells;
    } cases[] = {
        // Eight units of 181.25, the first column two of them.
        {"shown jets",
         1,
         0.0f,
         0.0f,
         0,
         2,
         {L"Velocity point", L"v1", L"v1", L"v2", L"v2", L"v3", L"v3"},
         {L"v", L"~0.40 m/s", L"~0.30 m/s", L"~0.35 m/s", L"~0.25 m/s", L"~0.20 m/s", L"~0.15 m/s"},
         {{1, 387, L"~0.40 m/s"}, {1, 1293, L"~0.15 m/s"}}},
        // Seven columns of 207.14.
        {"AQ and person",
         0,
         0.22f,
         0.12f,
         ENGVIEW_MAXV_AQ | ENGVIEW_MAXV_AQ_COLUMN | ENGVIEW_MAXV_PERSON,
         3,
         {L"Velocity point", L"v1", L"v1", L"v3", L"v3", L"v1", L"vop"},
         {L"v", L"~0.40 m/s", L"~0.30 m/s", L"~0.20 m/s", L"~0.15 m/s", L" -", L"~0.10 m/s"},
         {{2, 1060, L"~0.20 m/s"}, {1, 1267, L"~0.10 m/s"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        room.show_flag = c.show;
        if (c.aq != 0.0f)
            room.aq_results[6][0] = c.aq;
        if (c.person != 0.0f)
            room.person_velocity = c.person;
        engviewtest::EmfRecorder emf;
        EXPECT_EQ(engview_max_velocities(emf.dc(), &room, kTop, 25, 1475, c.flags), c.rows);
        EXPECT_EQ(row(emf, 0), c.heads);
        EXPECT_EQ(row(emf, 1), c.values);
        for (const Cell& at : c.cells)
            EXPECT_EQ(cell(emf, at.row, at.x), at.text) << at.row << " " << at.x;
    }
}

// The cell check over a drawn table of one row between column lines at
// 25, 300 and 1475: what fits passes, and each way a text leaves its cell
// is found.
TEST_F(EngviewJetTables, CellCheckFindsTextsWiderThanTheirCells)
{
    qapen_check("JET_TB1", 0, 2, 0, 0, 0);
    const struct Case {
        const char* name;
        int x;
        const char* text;
        int valueX;  // a value at this x too, 0 none
        const char* fault;
    } cases[] = {
        {"fits", 30, "Velocity", 0, nullptr},
        {"over a column line", 30, "Velocity point of the occupied zone", 0, "runs over the column line at 300"},
        {"past the frame", 1300, "Velocity point of the zone", 0, "leaves the frame"},
        {"into the next text", 310, "Velocity point of the zone", 500, "overlaps"},
        {"a label into its value column", 760, "Velocity point of the occupied zone", 1092, "runs into the value column"},
        {"a label without a value", 760, "Velocity point of the zone", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engviewtest::EmfRecorder emf;
        qa_drawline(emf.dc(), 25, 600, 1475, 600, "JET_TB1");
        qa_drawline(emf.dc(), 25, 640, 1475, 640, "JET_TB1");
        for (const short x : {short{25}, short{300}, short{1475}})
            qa_drawline(emf.dc(), x, 600, x, 640, "JET_TB1");
        engview_label(emf.dc(), c.x, 605, c.text, "JET_TBT", TA_LEFT | TA_TOP, 0);
        if (c.valueX)
            engview_label(emf.dc(), c.valueX, 605, "0.25", "JET_TBT", TA_LEFT | TA_TOP, 0);
        const std::string faults = engviewtest::faultLines(engviewtest::cellFaults(emf, engview_values.m));
        if (c.fault)
            EXPECT_NE(faults.find(c.fault), std::string::npos) << faults;
        else
            EXPECT_EQ(faults, "");
    }
}

// Every text of the three tables fits its cell in English and Finnish, each
// table at its most columns with values as wide as they are written: every
// velocity entry listed, every column of the maximum velocities with the
// long labels, and temperature differences with a sign and two digits.
TEST_F(EngviewJetTables, TextsStayInTheirCellsInBothLanguages)
{
    for (int i = 0; i < LOC_VELOCITIES; ++i)
        entry(i, i == 0 ? 0.0f : 0.15f + 0.1f * static_cast<float>(i), -10.5f, 12.5f + static_cast<float>(i));
    room.velocity_count = LOC_VELOCITIES;
    room.show_flag = 1;
    for (int i = 0; i < LOC_JET_RESULTS; ++i) {
        room.jet_results[i][0] = 0.95f;
        room.jet_results[i][1] = -10.5f;
        room.jet_results[i][2] = 0.95f;
        room.aq_results[i][0] = 0.95f;
    }
    room.person_velocity = 0.95f;
    const int all = ENGVIEW_MAXV_PERSON | ENGVIEW_MAXV_ISOTHERMAL | ENGVIEW_MAXV_DT | ENGVIEW_MAXV_AQ |
                    ENGVIEW_MAXV_AQ_COLUMN;
    const std::wstring bin = tavtest::binPath();
    const std::string data = std::string(bin.begin(), bin.end()) + "\\data\\";
    ASSERT_EQ(qlg_init((data + "TAVQLG.DDQ").c_str(), (data + "TAVQLG.QLG").c_str()), 0);
    for (const char* language : {"ENGLISH_BR", "SUOMI"}) {
        qlg_set_language(language);
        for (int table = 0; table < 4; ++table) {
            SCOPED_TRACE(testing::Message() << language << " table " << table);
            engviewtest::EmfRecorder emf;
            if (table == 0)
                engview_throw_table(emf.dc(), &room, kTop, 25, 1475);
            else if (table == 1)
                engview_velocity_list(emf.dc(), &room, kTop, 25, 1475);
            else
                engview_max_velocities(emf.dc(), &room, kTop, 25, 1475, table == 2 ? all : all | ENGVIEW_MAXV_LONG);
            ASSERT_GE(emf.texts().size(), 12u);
            EXPECT_EQ(engviewtest::faultLines(engviewtest::cellFaults(emf, engview_values.m)), "");
        }
    }
    qlg_set_language("ENGLISH_BR");
    qlg_release();
}

// The Finnish long labels drawn as a page is shown at the sizes a user
// sees it: between each label's last pixel and the first column line at
// least two white pixels, on every row, so no label touches its cell's line.
TEST_F(EngviewJetTables, FinnishLongLabelsKeepClearOfTheColumnLineAtEveryZoom)
{
    for (int i = 0; i < LOC_JET_RESULTS; ++i) {
        room.jet_results[i][0] = 0.15f;
        room.jet_results[i][1] = -0.7f;
        room.jet_results[i][2] = 0.2f;
    }
    const std::wstring bin = tavtest::binPath();
    const std::string data = std::string(bin.begin(), bin.end()) + "\\data\\";
    ASSERT_EQ(qlg_init((data + "TAVQLG.DDQ").c_str(), (data + "TAVQLG.QLG").c_str()), 0);
    qlg_set_language("SUOMI");
    // The page's pens: the table's bottom line four units wide.
    qapen_check("JET_TB1", 0, 2, 0, 0, 0);
    qapen_check("JET_TB2", 0, 4, 0, 0, 0);
    // The page's 1500 units shown over these many pixels.
    for (const int shown : {450, 600, 750, 900, 1050, 1500}) {
        SCOPED_TRACE(shown);
        engviewtest::PageCanvas canvas;
        SetMapMode(canvas.dc(), MM_ANISOTROPIC);
        SetWindowExtEx(canvas.dc(), 1500, 1500, nullptr);
        SetViewportExtEx(canvas.dc(), shown, shown, nullptr);
        const int rows = engview_max_velocities(canvas.dc(), &room, kTop, 25, 1475,
                                                ENGVIEW_MAXV_LONG | ENGVIEW_MAXV_DT | ENGVIEW_MAXV_ISOTHERMAL);
        ASSERT_EQ(rows, 4);
        const uint32_t* pixels = canvas.pixels();
        const auto dark = [pixels](int x, int y) {
            const uint32_t p = pixels[y * ENGVIEW_PAGE_WIDTH + x];
            return ((p >> 16) & 0xff) < 160 || ((p >> 8) & 0xff) < 160 || (p & 0xff) < 160;
        };
        const auto px = [shown](int units) { return units * shown / 1500; };
        const int top = px(kTop), bottom = px(kTop + rows * 40), left = px(25) + 1;
        // The first column line: the first pixel column dark over nine
        // tenths of the table's height.
        int line = 0;
        for (int x = left; x < px(1475) && !line; ++x) {
            int count = 0;
            for (int y = top; y < bottom; ++y)
                count += dark(x, y) ? 1 : 0;
            if (count * 10 >= (bottom - top) * 9)
                line = x;
        }
        ASSERT_GT(line, left);
        for (int r = 0; r < rows; ++r) {
            int last = 0;
            // The label's own height, clear of the row's lines.
            for (int y = px(rowY(r)); y < px(rowY(r) + 28); ++y)
                for (int x = left; x < line; ++x)
                    if (dark(x, y))
                        last = std::max(last, x);
            EXPECT_GT(last, left) << "row " << r << " has no label";
            EXPECT_GE(line - last - 1, 2) << "row " << r << ": the label ends at " << last << ", the line at " << line;
        }
    }
    qlg_set_language("ENGLISH_BR");
    qlg_release();
}

} // namespace
