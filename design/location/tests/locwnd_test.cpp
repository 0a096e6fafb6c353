// The location window: class and data, the row-move handler, painting by
// view mode into memory device contexts and under Xvfb, the diagram call
// block, the plug-in binding and the product pictures.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>

#include "db/qtd_database.h"
#include "dialogs/dsg_dlgcore.h"
#include "dialogs/dsgdlg_state.h"
#include "dsg_fake_services.h"
#include "entry/dsg_state.h"
#include "env/qa_appenv.h"
#include "gwstate.h"
#include "dialogs/dsg_layout.h"
#include "dialogs/dsg_placement.h"
#include "location/locwnd.h"
#include "location_test_picture.h"
#include "modal_ui_harness.h"
#include "services/dsg_view_services.h"
#include "tav_test_support.h"
#include "units/qa_units.h"
#include "window_image.h"

namespace {

// The two values recordMove leaves behind. The handler is a plain function and can't return
// anything to a test, so the tests read these. They outlive a test, so a test that counts moves
// sets moves to 0 first.
HWND movedFrom = nullptr;
int moves = 0;

// Installed with locwnd_set_rowmove_handler. The window it receives is the parent of the location
// window, which the tests check by comparing movedFrom with the parent they created.
void recordMove(HWND dialog)
{
    movedFrom = dialog;
    ++moves;
}

// The design record's fields these tests set, put back afterwards.
class DesignFields {
public:
    // Copies the fields out of the global dsg_st on construction, and the destructor puts them
    // back. Declare one before the first write to dsg_st, including writes made by rowState or
    // panelState. Since the restore sits in the destructor, it also runs when a failed ASSERT
    // leaves the test early.
    DesignFields()
    {
        kind_ = dsg_st.kind;
        category_ = dsg_st.category;
        std::memcpy(tdclass_, dsg_st.tdclass, sizeof tdclass_);
        std::memcpy(code_, dsg_st.code, sizeof code_);
        std::memcpy(subcode_, dsg_st.subcode, sizeof subcode_);
        std::memcpy(params_, dsg_st.params, sizeof params_);
        panel_value_ = dsg_st.panel_value;
        std::memcpy(accessory_code_, dsg_st.accessory_code, sizeof accessory_code_);
        accessory_count_ = dsg_st.accessory_count;
        zunt_series_ = dsg_st.zunt_series;
        twochamber_ = dsg_st.twochamber;
    }
    ~DesignFields()
    {
        // Whole arrays are copied back, not strings, so bytes behind a terminator return as well.
        // A test that sets a further field of dsg_st needs that field added in three places: the
        // members, the constructor and here.
        std::memcpy(dsg_st.accessory_code, accessory_code_, sizeof accessory_code_);
        dsg_st.accessory_count = accessory_count_;
        dsg_st.zunt_series = zunt_series_;
        dsg_st.twochamber = twochamber_;
        dsg_st.panel_value = panel_value_;
        dsg_st.kind = kind_;
        dsg_st.category = category_;
        std::memcpy(dsg_st.tdclass, tdclass_, sizeof tdclass_);
        std::memcpy(dsg_st.code, code_, sizeof code_);
        std::memcpy(dsg_st.subcode, subcode_, sizeof subcode_);
        std::memcpy(dsg_st.params, params_, sizeof params_);
    }

private:
    int16_t kind_, category_;
    float panel_value_;
    char tdclass_[sizeof dsg_st.tdclass];
    char code_[sizeof dsg_st.code];
    char subcode_[sizeof dsg_st.subcode];
    char params_[sizeof dsg_st.params];
    char accessory_code_[sizeof dsg_st.accessory_code];
    int16_t accessory_count_, zunt_series_, twochamber_;
};

// Finds every file whose name does not begin with "missing".
int fakeFind(wchar_t* out, const wchar_t* name)
{
    // Compares the first 7 characters, the length of "missing", so "missing.jpg" is refused with 0
    // and nothing is written to out.
    if (std::wcsncmp(name, L"missing", 7) == 0)
        return 0;
    std::wstring full = L"C:\\pictures\\" + std::wstring(name);
    // Cuts the path to 299 characters, so that wcscpy writes at most 300 with the terminator. The
    // folder takes 12 characters, so a name of 261 gives a path of 273, which passes here uncut.
    full.resize(std::min<size_t>(full.size(), 299));
    std::wcscpy(out, full.c_str());
    return 1;
}

// The packed block's fields by value (gtest binds references).
struct BlockSeen {
    int method, diagramkind, nparams;
    int airflowflag, pressureflaga, pressureflagb, damperflag;
    float airflow, pressurea, pressureb, damper, aqposition;
    std::string code, subcode, opcode;
};

// The values are listed in the order in which BlockSeen declares its members, first the ints, then
// the floats, then the strings. A new field must go to the same place in both, or neighbouring
// values of one type change places without a compile error.
BlockSeen seen(const ombr_methoddatatype& b)
{
    const dsg_operatingpointtype& op = b.operatingpoint;
    return {b.method, b.diagramkind, b.nparams, op.airflowflag, op.pressureflaga, op.pressureflagb, op.damperflag,
            op.airflow, op.pressurea, op.pressureb, op.damper, op.aqposition,
            std::string(b.productcode), std::string(b.subproductcode), std::string(op.code)};
}

dsgdlg_statetype& cleanState()
{
    // One static state serves all the tests, and each call releases and clears it again. Two
    // references obtained from two calls therefore name the same object, and the contents seen
    // through the earlier one are gone after the later call.
    static dsgdlg_statetype state;
    dsgdlg_state_release(&state);
    dsgdlg_state_clear(&state);
    return state;
}

// Six devices in 3 columns and 2 rows of a 10 m by 5 m room: in 400 x 300
// pixels the room spans (12, 56)-(388, 244), the column edges lie at x 137
// and 263, the row edge at y 150, the first device at (75, 103).
dsgdlg_statetype& rowState()
{
    // Besides the state this writes dsg_st.category, so the caller must already hold a
    // DesignFields. A test that needs another category sets it after this call, not before.
    dsgdlg_statetype& state = cleanState();
    state.room.rle = 10;
    state.room.rwi = 5;
    state.pattern = 603;
    dsg_st.category = 30; // beams: the wall rows place their devices
    state.columns = 3;
    state.rows = 2;
    state.layout.inc = 3;
    state.layout.inr = 2;
    // Dividers are in metres from the room's left wall. The room's 376 pixels for 10 m make 37.6
    // pixels a metre, so 3.33 m lies at 12 + 125.3 = 137 and 6.67 m at 12 + 250.7 = 263. The row
    // divider at 2.5 m lies at 56 + 94 = 150.
    state.column_dividers[1] = 10.0f / 3;
    state.column_dividers[2] = 20.0f / 3;
    state.row_dividers[1] = 2.5f;
    return state;
}


} // namespace

TEST(LocWnd, KeepsTheStateAndPassesRowMovesToTheDialog)
{
    // Registering is expected to succeed a second time as well, so a test can register the class
    // for itself without knowing which tests ran before it in the same process.
    ASSERT_EQ(locwnd_registerclass(gwst.instance), 0);
    EXPECT_EQ(locwnd_registerclass(gwst.instance), 0); // already there
    HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, gwst.instance, nullptr);
    ASSERT_NE(parent, nullptr);
    HWND wnd = CreateWindowExA(0, "QLOCWND", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, parent, nullptr,
                               gwst.instance, nullptr);
    ASSERT_NE(wnd, nullptr);
    EXPECT_EQ(locwnd_get_data(wnd), nullptr);

    dsgdlg_statetype& state = cleanState();
    wcscpy(state.preview_error, L"No layout");
    locwnd_set_data(wnd, &state);
    EXPECT_EQ(locwnd_get_data(wnd), &state);
    UpdateWindow(wnd);

    moves = 0;
    // With no handler set the call answers 0 and nothing is counted; with one set it answers 1 and
    // the handler runs once. The handler is kept outside the window, so it's taken away again at
    // the end, or later tests would still reach recordMove.
    locwnd_set_rowmove_handler(nullptr);
    EXPECT_EQ(locwnd_row_moved(wnd), 0);
    locwnd_set_rowmove_handler(recordMove);
    EXPECT_EQ(locwnd_row_moved(wnd), 1);
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(movedFrom, parent);
    locwnd_set_rowmove_handler(nullptr);

    gwarray pictures;
    // The list is set up with the size of locwnd_picturetype as its element size. Here the call is
    // expected to fail with -1 and to leave the list empty, so a caller must tell -1 apart from a
    // valid list without pictures.
    gwarray_init(&pictures, sizeof(locwnd_picturetype));
    EXPECT_EQ(locwnd_picture_list(&pictures), -1) << "no technical records without a database";
    EXPECT_EQ(pictures.count, 0);
    gwarray_release(&pictures);
    dsgdlg_state_release(&state);
    // Destroying the parent destroys its child windows too, so wnd needs no call of its own.
    DestroyWindow(parent);
}

// The height returned lies between 10 and 30: 200 wide letters in 200 pixels end at the lower
// limit, and a short text in 2000 pixels keeps the upper one. The third text must land strictly
// between them, which shows that the height is fitted in steps and not just switched between two
// sizes.
TEST(LocWnd, ErrorTextIsFittedToTheWidth)
{
    const std::wstring long_text(200, L'W');
    EXPECT_EQ(locwnd_error_height(long_text.c_str(), 200), 10);
    EXPECT_EQ(locwnd_error_height(L"No layout", 2000), 30);
    const int16_t h = locwnd_error_height(L"No layout for this room", 200);
    EXPECT_LT(h, 30);
    EXPECT_GT(h, 10);

    dsgdlg_statetype& state = cleanState();
    wcscpy(state.preview_error, L"No layout");
    loctest::MemoryPicture picture(300, 100);
    const RECT client = picture.client();
    // The window handle may be null here: the state is painted straight into the memory context,
    // and a set preview_error is enough to get the text.
    locwnd_paint_state(nullptr, picture.dc(), &client, &state);
    const tavtest::Image image = picture.image();
    // Pixels are 0x00RRGGBB. One counts as red when its red part is above 200 and its green and
    // blue parts are below 80, so the pale pixels of smoothed letter edges don't count and the
    // threshold of 50 is met by solid strokes.
    long red = 0;
    for (uint32_t p : image.pixels)
        red += ((p >> 16) & 0xFF) > 200 && (p & 0xFF) < 80 && ((p >> 8) & 0xFF) < 80 ? 1 : 0;
    EXPECT_GT(red, 50) << "the text is red";
    dsgdlg_state_release(&state);
}

TEST(LocWnd, WithoutDataOrPicturesNothingIsPainted)
{
    loctest::MemoryPicture picture(200, 150);
    const RECT client = picture.client();
    locwnd_paint_state(nullptr, picture.dc(), &client, nullptr);
    EXPECT_EQ(picture.nonWhite(), 0);
    dsgdlg_statetype& state = cleanState();
    // View modes from 8 on choose a picture by its place in the list, mode 8 the first and mode 9
    // the second. With an empty list mode 8 points past the end, and the paint must leave the pane
    // white.
    state.view_mode = 8; // the first picture of an empty list
    locwnd_paint_state(nullptr, picture.dc(), &client, &state);
    EXPECT_EQ(picture.nonWhite(), 0);
    dsgdlg_state_release(&state);
}

TEST(LocWnd, RoomPlanOfTheDesignState)
{
    DesignFields keep;
    dsg_st.kind = 1;
    dsgdlg_statetype& state = rowState();
    state.casedata.walls[1].w1 = 1;
    state.casedata.walls[1].w3 = 1.0f;
    // The same state is painted twice, each time into a new picture, so nothing of mode 0 can show
    // through in mode 3. The wall data is set before both paints; the mode alone decides which
    // reference picture is used.
    for (int16_t mode : {0, 3}) {
        state.view_mode = mode;
        loctest::MemoryPicture picture(400, 300);
        const RECT client = picture.client();
        locwnd_paint_state(nullptr, picture.dc(), &client, &state);
        const std::wstring file = mode == 3 ? L"locwnd_plan_walls.png" : L"locwnd_plan.png";
        const tavtest::Image image = picture.image();
        // The picture is saved before it's compared, so a mismatch leaves the painted image in the
        // program folder, where it can be looked at next to the reference.
        tavtest::savePng(image, tavtest::binPath() + L"\\" + file);
        EXPECT_EQ(tavtest::compareWithGolden(image, L"design/location/tests/data/" + file, 48, 0.003), "");
    }
    dsgdlg_state_release(&state);
}

// The axis legend in the plan's bottom-left corner is drawn whole: in a low
// wide pane (the design dialogs' location pane), where the room goes beside
// it, in a narrow tall one, where it goes above it, and in a roomy one, where
// it stays where it was. Every pixel of the legend painted alone is the same
// in the plan, and the rest of its corner stays white.
TEST(LocWnd, TheRoomLeavesTheAxisLegendWhole)
{
    DesignFields keep;
    dsg_st.kind = 1;
    dsgdlg_statetype& state = rowState();
    state.view_mode = 0;
    const struct {
        // The tall pane gets the room turned round, 5 by 10 instead of 10 by 5, so that it fills
        // the pane's height and would run into the legend if no room were kept for it. The roomy
        // pane has no file and is checked by its pixels alone.
        int width, height;
        float length, breadth;
        const wchar_t* file;
    } panes[] = {
        {290, 100, 10, 5, L"locwnd_legend_low.png"},
        {150, 300, 5, 10, L"locwnd_legend_tall.png"},
        {400, 300, 10, 5, nullptr},
    };
    for (const auto& pane : panes) {
        SCOPED_TRACE(testing::Message() << pane.width << " x " << pane.height);
        state.room.rle = pane.length;
        state.room.rwi = pane.breadth;
        loctest::MemoryPicture plan(pane.width, pane.height), legend(pane.width, pane.height);
        const RECT client = plan.client();
        locwnd_paint_state(nullptr, plan.dc(), &client, &state);
        // The view is zeroed and given nothing but its device context, which is all the legend
        // needs. The corner point, 5 pixels in from the left and from the bottom, must be the one
        // the plan itself uses, or the pixel comparison below fails.
        locwnd_viewtype alone{};
        alone.dc = legend.dc();
        locplan_axis_legend(&alone, client.left + 5, client.bottom - 5);
        const tavtest::Image drawn = plan.image(), expected = legend.image();
        // The box around the legend starts inside out, with the minimum at the far side and the
        // maximum at -1. The first coloured pixel sets both. If nothing was drawn, x1 stays at -1
        // and the assertion below stops the test before an empty box is compared.
        int x0 = pane.width, y0 = pane.height, x1 = -1, y1 = -1;
        for (int y = 0; y < pane.height; ++y)
            for (int x = 0; x < pane.width; ++x)
                if (expected.at(x, y) != 0x00FFFFFFu) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
        ASSERT_GT(x1, x0) << "the legend is drawn";
        long differing = 0;
        // Compares the legend's box and a margin of 2 pixels around it, clamped to the picture so
        // that no pixel outside is read. In the pane 100 pixels high, the last row compared is at
        // most 99.
        for (int y = std::max(0, y0 - 2); y <= std::min(pane.height - 1, y1 + 2); ++y)
            for (int x = std::max(0, x0 - 2); x <= std::min(pane.width - 1, x1 + 2); ++x)
                differing += drawn.at(x, y) != expected.at(x, y) ? 1 : 0;
        EXPECT_EQ(differing, 0) << "pixels of the legend's corner that the room changes";
        // Without this check a plan that showed the legend and no room at all would pass the
        // comparison above. The room has to add more than 200 coloured pixels.
        EXPECT_GT(plan.nonWhite(), legend.nonWhite() + 200) << "the room is drawn";
        if (pane.file != nullptr) {
            tavtest::savePng(drawn, tavtest::binPath() + L"\\" + pane.file);
            EXPECT_EQ(tavtest::compareWithGolden(drawn, std::wstring(L"design/location/tests/data/") + pane.file, 48,
                                                 0.003),
                      "");
        }
    }
    dsgdlg_state_release(&state);
}

// Plans of typical layouts as the window paints them from the design state:
// ceiling diffusers of pattern 105 blowing two ways, floor units in all four
// corners (415, with walls), the staggered eight-way layout 611 with its
// empty places, and the beams' wall rows of 603 (RoomPlanOfTheDesignState).
TEST(LocWnd, PlansOfTypicalPatterns)
{
    DesignFields keep;
    // The last member is the kind that locwnd_plan_places must return. It isn't the design
    // record's kind, which is 3 in all the cases.
    const struct {
        const wchar_t* file;
        int16_t category, pattern, view_mode;
        uint16_t columns, rows;
        int16_t kind;
    } cases[] = {{L"locwnd_plan_105.png", 10, 105, 0, 3, 2, 2},
                 {L"locwnd_plan_415.png", 70, 415, 3, 1, 1, 4},
                 {L"locwnd_plan_611.png", 90, 611, 0, 4, 3, 2}};
    for (const auto& c : cases) {
        const std::string name(c.file, c.file + std::wcslen(c.file));
        SCOPED_TRACE(name);
        dsg_st.kind = 3;
        dsg_st.category = c.category;
        dsgdlg_statetype& state = cleanState();
        state.room.rle = 10;
        state.room.rwi = 6;
        state.pattern = c.pattern;
        state.columns = c.columns;
        state.rows = c.rows;
        // The grid is held twice, as columns and rows in the state and as inc and inr in the
        // layout. Both are set to the same numbers here, as in rowState; the layout's fields are
        // signed, hence the casts.
        state.layout.inc = static_cast<int16_t>(c.columns);
        state.layout.inr = static_cast<int16_t>(c.rows);
        state.view_mode = c.view_mode;
        gwarray places;
        gwarray_init(&places, sizeof(layout_placetype));
        // The places are asked for once by themselves before painting, so that a wrong kind or an
        // empty list is reported as such and not merely as a picture that differs.
        EXPECT_EQ(locwnd_plan_places(&state, &places), c.kind);
        EXPECT_GT(places.count, 0);
        gwarray_release(&places);
        loctest::MemoryPicture picture(400, 300);
        const RECT client = picture.client();
        locwnd_paint_state(nullptr, picture.dc(), &client, &state);
        const tavtest::Image image = picture.image();
        tavtest::savePng(image, tavtest::binPath() + L"\\" + c.file);
        EXPECT_EQ(tavtest::compareWithGolden(image, std::wstring(L"design/location/tests/data/") + c.file, 48, 0.003),
                  "");
        dsgdlg_state_release(&state);
    }
}

// A beam with a chamber besides its first is drawn as kind 5 (the beam
// rectangle with its end pieces), whatever the placements' own kind.
TEST(LocWnd, AChamberCountDrawsTheBeamsAsKind5)
{
    DesignFields keep;
    dsg_st.kind = 1;
    dsgdlg_statetype& state = rowState();
    // This has to follow rowState, which sets the category to 30.
    dsg_st.category = 31; // wall-side beams: drawn as kind 6 of their own
    gwarray places;
    gwarray_init(&places, sizeof(layout_placetype));
    ASSERT_GT(locwnd_plan_places(&state, &places), 0);
    // The kind drawn without a further chamber is read from the placements instead of being
    // written down. It must not be 5 already, otherwise the cases below couldn't tell the two
    // outcomes apart.
    const int16_t own = static_cast<const layout_placetype*>(places.items)[0].device_kind;
    ASSERT_NE(own, 5);
    // Either of two conditions gives a chamber count of 1 and so kind 5: zunt_series is 1, or
    // twochamber is 1 while mode2 holds something other than 255. In the last case twochamber is 1
    // but mode2 is 255, so the count is 0 and the beams keep their own kind.
    const struct {
        const char* what;
        int16_t zunt_series, twochamber;
        uint8_t mode2;
        int16_t chambers, kind;
    } cases[] = {{"one chamber", 0, 0, 255, 0, own},
                 {"a series beam's boost chamber", 1, 0, 255, 1, 5},
                 {"a second chamber in use", 0, 1, 0, 1, 5},
                 {"a second chamber not in use", 0, 1, 255, 0, own}};
    for (const auto& c : cases) {
        dsg_st.zunt_series = c.zunt_series;
        dsg_st.twochamber = c.twochamber;
        state.values.mode2 = c.mode2;
        EXPECT_EQ(locwnd_chamber_count(&state), c.chambers) << c.what;
        // The list filled by the previous call is released and set up afresh, so the count of 6, 3
        // columns by 2 rows, is that of a single call. The last list is released after the loop.
        gwarray_release(&places);
        gwarray_init(&places, sizeof(layout_placetype));
        EXPECT_EQ(locwnd_plan_places(&state, &places), c.kind) << c.what;
        EXPECT_EQ(places.count, 6) << c.what;
    }
    gwarray_release(&places);
    dsgdlg_state_release(&state);
}

// The plan of a series beam (YUN with a supply device: end pieces of sign 1)
// with the supply devices' points between the beams and the person where the
// room service puts them: seated (legs ahead) facing across the width, or
// standing; no mark when the service finds no place.
TEST(LocWnd, PlanDrawsThePersonMarkSupplyPointsAndChamberBeams)
{
    DesignFields keep;
    dsg_st.kind = 1;
    std::strcpy(dsg_st.code, "YUN-100-2400");
    std::strcpy(dsg_st.accessory_code, "TLD-125");
    dsg_st.accessory_count = 1;
    dsg_st.zunt_series = 1;
    dsgdlg_statetype& state = rowState();
    // The supply device in the state carries the same code as the accessory in the design record.
    // Both are set before rowState's grid is painted, together with the accessory count of 1.
    std::strcpy(state.supply.code, "TLD-125");
    state.supply.position = DSG_SUPPLY_SIDE;
    state.person.status = 1;
    state.person.hiu = 4;
    const struct {
        const wchar_t* file;
        int16_t posture;
        int answer;
    } cases[] = {{L"locwnd_plan_person_seated.png", 0, 0},
                 {L"locwnd_plan_person_standing.png", 1, 0},
                 {L"locwnd_plan_no_person.png", 0, -1}};
    for (const auto& c : cases) {
        state.person.hpo = c.posture;
        // The fakes are reset before each paint, so personLookups holds the lookups of this paint
        // alone. The answers are set after the reset, which would wipe them.
        dsgtest::fakes() = {};
        dsgtest::FakeServices& f = dsgtest::fakes();
        f.personAnswer = c.answer;
        // In the 400 x 300 picture this place lies at x 12 + 6.3 * 37.6 = 249 and y 56 + 2.5 *
        // 37.6 = 150, that is, inside the middle column and on the edge between the two rows.
        f.personPosition[0] = 6.3; // between the middle column's beams
        f.personPosition[1] = 2.5;
        f.personFacing[0] = 1;
        loctest::MemoryPicture picture(400, 300);
        const RECT client = picture.client();
        locwnd_paint_state(nullptr, picture.dc(), &client, &state);
        // One paint may ask the room service just once. This is an ASSERT because the next lines
        // index the first lookup. They expect the state's hiu of 4 as the placement and the 6
        // places of the 3 by 2 grid.
        ASSERT_EQ(f.personLookups.size(), 1u);
        EXPECT_EQ(f.personLookups[0].placement, 4);
        EXPECT_EQ(f.personLookups[0].places, 6);
        const tavtest::Image image = picture.image();
        tavtest::savePng(image, tavtest::binPath() + L"\\" + c.file);
        EXPECT_EQ(tavtest::compareWithGolden(image, std::wstring(L"design/location/tests/data/") + c.file, 48, 0.003),
                  "");
    }
    // The fakes are shared by the whole program, so the answers set here are cleared for the tests
    // that follow.
    dsgtest::fakes() = {};
    dsgdlg_state_release(&state);
}

TEST(LocWnd, DiagramCallBlockByModeAndProduct)
{
    DesignFields keep;
    std::strcpy(dsg_st.code, "QEW-100");
    std::strcpy(dsg_st.subcode, "SUB");
    std::strcpy(dsg_st.params, "L=2400,S=A");
    dsgdlg_statetype& state = cleanState();
    // The airflow belongs to the whole design, and the diagram gets the share of one device: 90
    // over the 3 supply devices below gives the 30 checked in the loop.
    state.values.qv1 = 90.0f;
    state.values.oppressure1 = 40.0f;
    state.values.oppressure2 = 55.0f;
    state.values.other1 = state.values.other2 = DSG_VALUES_UNSET;
    state.layout.nsupply = 3;
    // The method number depends on the kind, the family, mode1 and the view mode together. QEW of
    // kind 1 gives 22 in view mode 1 and 62 in view mode 6, and kind 6 turns the 22 into 322. The
    // two ZOB rows differ in mode1 alone: 6 gives 192, 0 gives 2.
    struct Case {
        int16_t kind;
        const char* family;
        uint8_t mode1;
        int16_t view_mode, method;
    } cases[] = {
        {1, "QEW", 0, 1, 22}, {1, "QEW", 0, 6, 62}, {1, "NEJ", 0, 1, 32}, {2, "WUN", 0, 6, 162},
        {1, "ZOB", 6, 1, 192}, {1, "ZOB", 0, 1, 2}, {6, "QEW", 0, 1, 322},
    };
    // The same block is reused for all calls in this test without being cleared between them, so a
    // value left over from an earlier call would show up in the checks that expect a flag or
    // position of 0.
    static ombr_methoddatatype block;
    for (const Case& c : cases) {
        dsg_st.kind = c.kind;
        // Four bytes are the three letters of the family and the terminator.
        std::memcpy(dsg_st.tdclass, c.family, 4);
        state.values.mode1 = c.mode1;
        ASSERT_EQ(locwnd_diagram_block(&state, c.view_mode, nullptr, nullptr, &block), 0);
        const BlockSeen b = seen(block);
        EXPECT_EQ(b.method, c.method) << c.family << " " << c.view_mode;
        EXPECT_EQ(b.airflowflag, 1);
        EXPECT_FLOAT_EQ(b.airflow, 30.0f) << "one device's airflow";
        EXPECT_EQ(b.diagramkind, 1);
        EXPECT_EQ(b.code, "QEW-100");
        EXPECT_EQ(b.subcode, "SUB");
        EXPECT_EQ(b.opcode, "QEW-100");
        EXPECT_EQ(b.nparams, 2);
    }
    // The loop ended with kind 6, so the kind is set back before the pressure diagrams. View mode
    // 4 takes the second pressure, 55, as pressure b and sets no airflow; view mode 5 takes the
    // first, 40, as pressure a.
    dsg_st.kind = 1;
    BlockSeen b;
    ASSERT_EQ(locwnd_diagram_block(&state, 4, nullptr, nullptr, &block), 0);
    b = seen(block);
    EXPECT_EQ(b.method, 302);
    EXPECT_EQ(b.pressureflagb, 1);
    EXPECT_FLOAT_EQ(b.pressureb, 55.0f);
    EXPECT_EQ(b.airflowflag, 0);
    ASSERT_EQ(locwnd_diagram_block(&state, 5, nullptr, nullptr, &block), 0);
    b = seen(block);
    EXPECT_EQ(b.method, 301);
    EXPECT_EQ(b.pressureflaga, 1);
    EXPECT_FLOAT_EQ(b.pressurea, 40.0f);
    // View modes 0 and 8 are the plan and the first picture. They have no diagram, and the call
    // refuses them with -1.
    EXPECT_EQ(locwnd_diagram_block(&state, 0, nullptr, nullptr, &block), -1);
    EXPECT_EQ(locwnd_diagram_block(&state, 8, nullptr, nullptr, &block), -1);

    // Other classes: the second value is the damper position, the first the
    // adjustment position; a value near -999 is not set.
    dsg_st.kind = 2;
    std::memcpy(dsg_st.tdclass, "ZOB", 4);
    // With both values set, other1 = 0.4 becomes the adjustment position and other2 = 0.7 the
    // damper. Once other2 counts as unset, the single value left, 0.4, moves to the damper and the
    // adjustment position becomes 0.
    state.values.other1 = 0.4f;
    state.values.other2 = 0.7f;
    ASSERT_EQ(locwnd_diagram_block(&state, 1, nullptr, nullptr, &block), 0);
    b = seen(block);
    EXPECT_EQ(b.damperflag, 1);
    EXPECT_FLOAT_EQ(b.damper, 0.7f);
    EXPECT_FLOAT_EQ(b.aqposition, 0.4f);
    // The value lies a little off -999 on purpose: an exact comparison would take -999.05 for a
    // real damper position.
    state.values.other2 = -999.05f;
    ASSERT_EQ(locwnd_diagram_block(&state, 1, nullptr, nullptr, &block), 0);
    b = seen(block);
    EXPECT_FLOAT_EQ(b.damper, 0.4f);
    EXPECT_FLOAT_EQ(b.aqposition, 0.0f);
    dsgdlg_state_release(&state);
}

// A beam with an AQ opening hands the diagram its AQ position, where the
// design splits its airflow, and not its outer adjustment.
TEST(LocWnd, DiagramOfAnAqBeamTakesItsAqPosition)
{
    DesignFields keep;
    std::strcpy(dsg_st.code, "JEN/A-125-2400");
    std::strcpy(dsg_st.params, "S=A|D=125|L=2400|AQ=Y");
    std::memcpy(dsg_st.tdclass, "NEJ", 4);
    dsg_st.kind = 1;
    dsgdlg_statetype& state = cleanState();
    state.values.qv1 = 90.0f;
    // The two candidates are set far apart, 20 and 100, so the position found in the block tells
    // which of them was used.
    state.values.aq_split = 20.0f;
    state.values.outer_pos = 100.0f;
    state.layout.nsupply = 3;
    static ombr_methoddatatype block;
    ASSERT_EQ(locwnd_diagram_block(&state, 1, nullptr, nullptr, &block), 0);
    EXPECT_FLOAT_EQ(seen(block).aqposition, 20.0f);
    dsgdlg_state_release(&state);
}

TEST(LocWnd, MissingDiagramModuleIsReportedAtEachPaint)
{
    ASSERT_EQ(locwnd_registerclass(gwst.instance), 0);
    // An empty folder stands for a program without the plug-in. The folder setting outlives the
    // window, so it's put back with a null pointer at the end of the test.
    tavtest::TempDir empty;
    locwnd_diagram_folder(empty.path().c_str());
    HWND wnd = CreateWindowExA(0, "QLOCWND", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 150, nullptr, nullptr,
                               gwst.instance, nullptr);
    ASSERT_NE(wnd, nullptr);
    dsgdlg_statetype& state = cleanState();
    state.view_mode = 1;
    {
        tavtest::ModalUiHarness harness({IDOK, IDOK});
        // Setting the data and updating gives the first paint, invalidating and updating the
        // second. UpdateWindow runs the paint before it returns, so both message boxes open while
        // the harness is there to answer them. Two boxes must be seen: the failed search isn't
        // silenced after the first.
        locwnd_set_data(wnd, &state);
        UpdateWindow(wnd);
        InvalidateRect(wnd, nullptr, TRUE);
        UpdateWindow(wnd);
        ASSERT_EQ(harness.seen().size(), 2u);
        EXPECT_NE(harness.seen()[0].text.find(L"Diagram module not found"), std::wstring::npos);
        EXPECT_EQ(harness.seen()[0].owner, wnd);
    }
    loctest::MemoryPicture picture(200, 150);
    const RECT client = picture.client();
    {
        tavtest::ModalUiHarness harness({IDOK});
        // Painting directly into a memory context reports the missing module too, and the context
        // shows that nothing else was drawn in its place.
        locwnd_paint_state(wnd, picture.dc(), &client, &state);
        EXPECT_EQ(harness.seen().size(), 1u);
    }
    EXPECT_EQ(picture.nonWhite(), 0) << "the pane stays white";
    DestroyWindow(wnd);
    locwnd_diagram_folder(nullptr);
    dsgdlg_state_release(&state);
}

// A window without data takes clicks and the panel commands without doing
// anything: no menu, no dialog, no box.
TEST(LocWnd, WithoutDataTheMouseAndTheMenuAreIgnored)
{
    ASSERT_EQ(locwnd_registerclass(gwst.instance), 0);
    HWND wnd = CreateWindowExA(0, "QLOCWND", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 150, nullptr, nullptr,
                               gwst.instance, nullptr);
    ASSERT_NE(wnd, nullptr);
    {
        // The harness has no answers to give, and its list of seen boxes must still be empty after
        // both mouse buttons and the menu commands have been sent.
        tavtest::ModalUiHarness harness;
        const LPARAM at = MAKELPARAM(100, 75);
        EXPECT_EQ(SendMessageA(wnd, WM_LBUTTONDOWN, MK_LBUTTON, at), 0);
        EXPECT_EQ(SendMessageA(wnd, WM_RBUTTONDOWN, MK_RBUTTON, at), 0);
        // Runs through the command numbers from LOCWND_MENU_SUPPLY to LOCWND_MENU_SWAP, so those
        // two must remain the lowest and the highest of the panel commands for the loop to cover
        // them all.
        for (int command = LOCWND_MENU_SUPPLY; command <= LOCWND_MENU_SWAP; ++command)
            EXPECT_EQ(SendMessageA(wnd, WM_COMMAND, command, 0), 0);
        EXPECT_TRUE(harness.seen().empty());
    }
    EXPECT_EQ(locwnd_get_data(wnd), nullptr);
    DestroyWindow(wnd);
}

// A paint that comes while the "not found" box is open (the box's own
// message loop repaints the pane) shows no second box and draws nothing.
TEST(LocWnd, APaintWhileTheNotFoundBoxIsOpenShowsNoSecondBox)
{
    ASSERT_EQ(locwnd_registerclass(gwst.instance), 0);
    tavtest::TempDir empty;
    locwnd_diagram_folder(empty.path().c_str());
    HWND wnd = CreateWindowExA(0, "QLOCWND", "", WS_POPUP, 0, 0, 200, 150, nullptr, nullptr, gwst.instance, nullptr);
    ASSERT_NE(wnd, nullptr);
    dsgdlg_statetype& state = cleanState();
    state.view_mode = 1;
    // Two contexts keep the paints apart: outer belongs to the paint that opens the box, inner to
    // the one that comes while the box is open.
    loctest::MemoryPicture outer(200, 150), inner(200, 150);
    const RECT client = outer.client();
    int innerPaints = 0;
    {
        tavtest::ModalUiHarness harness({IDOK, IDOK});
        // Runs while the box is on the screen and paints again from there, as the box's message
        // loop could. The counter lets this happen at the first box alone; otherwise a second box
        // would start a further paint and the two would go on nesting.
        harness.setOnShow([&](HWND) {
            if (innerPaints++ == 0)
                locwnd_paint_state(wnd, inner.dc(), &client, &state);
        });
        locwnd_paint_state(wnd, outer.dc(), &client, &state);
        EXPECT_EQ(harness.seen().size(), 1u);
    }
    // Proves that the nested paint took place. Without it, the single box counted above would show
    // nothing about re-entry.
    EXPECT_EQ(innerPaints, 1);
    EXPECT_EQ(inner.nonWhite(), 0);
    EXPECT_EQ(outer.nonWhite(), 0);
    DestroyWindow(wnd);
    locwnd_diagram_folder(nullptr);
    dsgdlg_state_release(&state);
}

// The built diagram plug-in, bound from the program's folder (the test
// executable's, where TavDgr.dll lies), draws the sample diffuser's
// diagram for view mode 1 into the pane: the whole pane, its right quarter
// too, with its scale's labels at the foot inside it.
TEST(LocWnd, TheDiagramPluginDrawsTheProductDiagram)
{
    const std::wstring folder = tavtest::binPath() + L"\\data";
    const std::string f(folder.begin(), folder.end());
    qa_init_paths("TavTest", f.c_str(), f.c_str(), f.c_str(), "");
    // The unit system is global, so its number is read before the switch to SI and used at the end
    // of the test to set it back.
    const int16_t system = unit_get_system();
    unit_set_system("SI");
    DesignFields keep;
    dsg_st.kind = 3;
    std::strcpy(dsg_st.code, "MIK-200");
    std::memcpy(dsg_st.tdclass, "MIK", 4);
    dsg_st.params[0] = '\0';
    dsg_st.subcode[0] = '\0';
    dsgdlg_statetype& state = cleanState();
    state.view_mode = 1;
    state.values.qv1 = 60.0f;
    state.values.other1 = state.values.other2 = DSG_VALUES_UNSET;
    state.layout.nsupply = 2;

    ASSERT_EQ(locwnd_registerclass(gwst.instance), 0);
    // A null folder means the program's own folder. It's set here explicitly, so the binding
    // doesn't depend on what an earlier test chose.
    locwnd_diagram_folder(nullptr);
    HWND wnd = CreateWindowExA(0, "QLOCWND", "", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, gwst.instance, nullptr);
    ASSERT_NE(wnd, nullptr);
    {
        tavtest::ModalUiHarness harness;
        loctest::MemoryPicture picture(400, 300);
        const RECT client = picture.client();
        locwnd_paint_state(wnd, picture.dc(), &client, &state);
        EXPECT_TRUE(harness.seen().empty()) << "no message";
        const tavtest::Image image = picture.image();
        // Counts coloured pixels in two strips of the 400 x 300 picture: columns 300 to 399 over
        // the full height, and the bottom 15 rows, 285 to 299. Rows lie one after another in the
        // array, so a pixel's index is y * 400 + x.
        long right = 0, foot = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 300; x < 400; ++x)
                right += image.pixels[static_cast<size_t>(y) * 400 + x] != 0x00FFFFFFu ? 1 : 0;
        for (int y = 285; y < 300; ++y)
            for (int x = 0; x < 400; ++x)
                foot += image.pixels[static_cast<size_t>(y) * 400 + x] != 0x00FFFFFFu ? 1 : 0;
        EXPECT_GT(right, 300) << "the diagram reaches the pane's right quarter";
        EXPECT_GT(foot, 0) << "the airflow scale's labels";
        tavtest::savePng(image, tavtest::binPath() + L"\\locwnd_diagram.png");
        EXPECT_EQ(tavtest::compareWithGolden(image, L"design/location/tests/data/locwnd_diagram.png", 48, 0.003), "");
    }
    DestroyWindow(wnd);
    // unit_get_system gives a number but unit_set_system takes a name, so this table must list the
    // names in the order of the numbers. A number outside 0 to 4 falls back to SI.
    static const char* const names[] = {"SI", "EURO", "EUROSPE", "NORDIC", "US"};
    unit_set_system(names[system >= 0 && system <= 4 ? system : 0]);
    qtd_close();
    qa_init_paths("TavTest", "", "", "", "");
    dsgdlg_state_release(&state);
}

// A picture is never enlarged; it shrinks until both sides fit and is then centred. 50 x 20 in 200
// x 100 starts at (200 - 50) / 2 = 75 and (100 - 20) / 2 = 40. 400 x 100 is halved to 200 x 50 and
// starts at y 25. A width of 0 gives an empty rectangle.
TEST(LocWnd, PicturesAreFittedKeepingTheirAspect)
{
    const RECT client{0, 0, 200, 100};
    struct Case {
        int width, height;
        RECT expected;
    } cases[] = {
        {50, 20, {75, 40, 125, 60}},    // smaller: own size, centred
        {400, 100, {0, 25, 200, 75}},   // wider: the client width
        {100, 200, {75, 0, 125, 100}},  // taller: the client height
        {200, 100, {0, 0, 200, 100}},   // exactly the size
        {0, 100, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const RECT r = locwnd_picture_place(&client, c.width, c.height);
        EXPECT_EQ(r.left, c.expected.left) << c.width << "x" << c.height;
        EXPECT_EQ(r.top, c.expected.top) << c.width << "x" << c.height;
        EXPECT_EQ(r.right, c.expected.right) << c.width << "x" << c.height;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.width << "x" << c.height;
    }

    // A blue picture twice the pane's size is drawn over the whole pane.
    tavtest::TempDir dir;
    tavtest::Image blue;
    blue.width = 400;
    blue.height = 200;
    blue.pixels.assign(400 * 200, 0x000000FFu);
    ASSERT_TRUE(tavtest::savePng(blue, dir.file(L"blue.png")));
    dsgdlg_statetype& state = cleanState();
    locwnd_picturetype item{};
    wcscpy(item.name, L"blue");
    wcscpy(item.file, dir.file(L"blue.png").c_str());
    ASSERT_EQ(gwarray_append(&state.pictures, &item), 0);
    // The item is used for both entries, so it's cleared in between and the second entry carries
    // no name left over from the first.
    std::memset(&item, 0, sizeof item);
    wcscpy(item.file, dir.file(L"broken.png").c_str());
    ASSERT_EQ(gwarray_append(&state.pictures, &item), 0);
    {
        // The file exists but holds 13 bytes of plain text, so the failure comes from decoding it
        // and not from looking for it. The missing file is tried separately at the end.
        const HANDLE f = CreateFileW(item.file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(f, "not a picture", 13, &written, nullptr);
        CloseHandle(f);
    }

    loctest::MemoryPicture picture(200, 100);
    const RECT pane = picture.client();
    state.view_mode = 8;
    locwnd_paint_state(nullptr, picture.dc(), &pane, &state);
    const tavtest::Image image = picture.image();
    EXPECT_EQ(image.at(100, 50), 0x000000FFu);
    // The 400 x 200 picture halves to exactly 200 x 100, so a point near the corner must be blue
    // as well as the middle. The middle alone would also pass for a picture drawn too small.
    EXPECT_EQ(image.at(2, 2), 0x000000FFu);

    loctest::MemoryPicture second(200, 100);
    state.view_mode = 9; // the file GDI+ cannot open
    locwnd_paint_state(nullptr, second.dc(), &pane, &state);
    EXPECT_EQ(second.nonWhite(), 0);
    EXPECT_EQ(locwnd_draw_picture(second.dc(), &pane, dir.file(L"missing.png").c_str()), -1);
    dsgdlg_state_release(&state);
}

namespace {

// A panel layout of rows x columns panels, all with supply air.
dsgdlg_statetype& panelState(int16_t rows, int16_t columns)
{
    dsg_st.kind = 6;
    dsg_st.panel_value = 1.0f;
    dsg_layoutinputs.panels_slot_order = 0;
    dsgdlg_statetype& state = cleanState();
    state.layout.inr = rows;
    state.layout.inc = columns;
    // Fills all LAYOUT_PANELS entries, not just rows * columns. Group -1 means that a panel is in
    // no group, and its position is then its place among the ungrouped panels, which at the start
    // is its own index. The kinds in layout.it are 0 supply, 1 exhaust and 2 plain.
    for (int j = 0; j < LAYOUT_PANELS; ++j) {
        state.layout.ig[j] = -1;
        state.layout.ij[j] = static_cast<int16_t>(j);
    }
    // The counts depend on inr, inc and the panels' entries, so they're taken after all of these
    // are set. The kind changes in the tests start from them.
    layout_count_devices(&state.layout);
    return state;
}

struct Panel {
    int kind, group, position;
};

// Compares as many panels as the list names, from panel 0 on, and then the section text. Panels
// beyond the list aren't looked at, so a test that cares about them has to name them.
void expectPanels(const dsgdlg_statetype& state, std::initializer_list<Panel> panels, const char* code)
{
    int j = 0;
    for (const Panel& p : panels) {
        EXPECT_EQ(state.layout.it[j], p.kind) << "panel " << j;
        EXPECT_EQ(state.layout.ig[j], p.group) << "panel " << j;
        EXPECT_EQ(state.layout.ij[j], p.position) << "panel " << j;
        ++j;
    }
    EXPECT_STREQ(state.values.section_text, code);
}

} // namespace

TEST(LocWndPanels, PlainPanelsFillGroupsUpToTheLimit)
{
    DesignFields keep;
    dsgdlg_statetype& state = panelState(2, 3);
    // A group holds at most five plain panels. The first five give the text "5"; the sixth opens
    // group 1 at position 0 and the text becomes "5-1", one number for each group.
    for (int16_t j = 0; j < 5; ++j)
        EXPECT_EQ(locwnd_panel_set_kind(&state, j, 2), 1);
    EXPECT_STREQ(state.values.section_text, "5");
    EXPECT_EQ(locwnd_panel_set_kind(&state, 5, 2), 1);
    expectPanels(state, {{2, 0, 0}, {2, 0, 1}, {2, 0, 2}, {2, 0, 3}, {2, 0, 4}, {2, 1, 0}}, "5-1");
    EXPECT_EQ(state.values.section_count, 2);
    EXPECT_EQ(state.layout.nplain, 6);
    EXPECT_EQ(state.layout.nsupply, 0);

    // A return of 0 means that nothing changed. That covers a repeated kind as well as an index
    // outside the layout, here 50 and -1 where the panels run from 0 to 5.
    EXPECT_EQ(locwnd_panel_set_kind(&state, 5, 2), 0) << "the same kind changes nothing";
    EXPECT_EQ(locwnd_panel_set_kind(&state, 50, 0), 0);
    EXPECT_EQ(locwnd_panel_set_kind(&state, -1, 0), 0);

    // This is the same object as state above, cleared and laid out anew, so a single release at
    // the end is enough and state must not be used for the old layout any more.
    dsgdlg_statetype& three = panelState(1, 3);
    for (int16_t j = 0; j < 3; ++j)
        locwnd_panel_set_kind(&three, j, 2);
    expectPanels(three, {{2, 0, 0}, {2, 0, 1}, {2, 0, 2}}, "3");
    dsgdlg_state_release(&three);
}

TEST(LocWndPanels, LeavingAGroupShrinksRemovesAndRenumbers)
{
    DesignFields keep;
    dsgdlg_statetype& state = panelState(2, 4);
    // Seven of the eight panels become plain, giving groups of 5 and 2. Panel 7 stays supply and
    // is the one ungrouped panel besides those that leave a group below.
    for (int16_t j = 0; j < 7; ++j)
        locwnd_panel_set_kind(&state, j, 2);
    ASSERT_STREQ(state.values.section_text, "5-2");
    // Panel 1 leaves group 0: the panels behind it move up; it goes to the
    // end of the ungrouped panels (supply 1 + exhaust 1 after recounting).
    EXPECT_EQ(locwnd_panel_set_kind(&state, 1, 1), 1);
    expectPanels(state, {{2, 0, 0}, {1, -1, 1}, {2, 0, 1}, {2, 0, 2}, {2, 0, 3}, {2, 1, 0}, {2, 1, 1}}, "4-2");
    locwnd_panel_set_kind(&state, 2, 0);
    EXPECT_STREQ(state.values.section_text, "3-2");
    // Panels 2 and 3 have now left group 0, and its remaining panels 0 and 4 are renumbered 0 and
    // 1. Each one that leaves takes the next free ungrouped position, 2 and then 3. With two
    // panels in each group the groups keep their order; a change of places needs the first to be
    // smaller.
    locwnd_panel_set_kind(&state, 3, 0);
    expectPanels(state, {{2, 0, 0}, {1, -1, 1}, {0, -1, 2}, {0, -1, 3}, {2, 0, 1}, {2, 1, 0}, {2, 1, 1}}, "2-2");
    // Group 0 becomes smaller than group 1: the two change places.
    locwnd_panel_set_kind(&state, 4, 0);
    expectPanels(state, {{2, 1, 0}, {1, -1, 1}, {0, -1, 2}, {0, -1, 3}, {0, -1, 4}, {2, 0, 0}, {2, 0, 1}}, "2-1");
    // The last panel of group 1 leaves: the part is removed.
    locwnd_panel_set_kind(&state, 0, 0);
    EXPECT_STREQ(state.values.section_text, "2");
    EXPECT_EQ(state.values.section_count, 1);
    // Panels 5 and 6 have been in group 0 since the exchange before, so removing the emptied group
    // 1 doesn't touch them.
    EXPECT_EQ(state.layout.ig[5], 0);
    EXPECT_EQ(state.layout.ig[6], 0);
    dsgdlg_state_release(&state);
}

TEST(LocWndPanels, MenuCommandsChangeTheSelectedPanelAndRepaint)
{
    DesignFields keep;
    ASSERT_EQ(locwnd_registerclass(gwst.instance), 0);
    HWND wnd = CreateWindowExA(0, "QLOCWND", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 150, nullptr, nullptr,
                               gwst.instance, nullptr);
    ASSERT_NE(wnd, nullptr);
    dsgdlg_statetype& state = panelState(1, 2);
    state.room.rle = 6;
    state.room.rwi = 4;
    state.view_mode = 7;
    locwnd_set_data(wnd, &state);
    // Paints the window now, so its update region is empty before the commands. Otherwise the
    // repaint pending from opening the window would be mistaken below for one caused by a command.
    UpdateWindow(wnd);
    // With no panel selected the command has nothing to work on and returns 0.
    state.selected_panel = -1;
    EXPECT_EQ(locwnd_panel_command(wnd, &state, LOCWND_MENU_PLAIN), 0);
    state.selected_panel = 1;
    EXPECT_EQ(locwnd_panel_command(wnd, &state, LOCWND_MENU_SUPPLY), 0) << "already supply";
    RECT dirty{};
    // GetUpdateRect tells whether a repaint is pending and, with FALSE, leaves it pending. A
    // command that changes nothing must not ask for one; the exhaust command sent through
    // WM_COMMAND must.
    EXPECT_FALSE(GetUpdateRect(wnd, &dirty, FALSE)) << "no repaint";
    SendMessageA(wnd, WM_COMMAND, LOCWND_MENU_EXHAUST, 0);
    EXPECT_EQ(state.layout.it[1], 1);
    EXPECT_TRUE(GetUpdateRect(wnd, &dirty, FALSE));
    EXPECT_EQ(state.layout.nexhaust, 1);

    // A window without data ignores the menu.
    locwnd_set_data(wnd, nullptr);
    // Handles the repaint while the window has no data, then sends a further command. Panel 1 must
    // still be exhaust, although the state itself is alive and still has it selected.
    UpdateWindow(wnd);
    SendMessageA(wnd, WM_COMMAND, LOCWND_MENU_PLAIN, 0);
    EXPECT_EQ(state.layout.it[1], 1);
    DestroyWindow(wnd);
    dsgdlg_state_release(&state);
}


TEST(LocWndRows, ClickPicksTheRowOrColumnOfTheCellEdge)
{
    DesignFields keep;
    dsg_st.kind = 1;
    dsgdlg_statetype& state = rowState();
    const RECT client{0, 0, 400, 300};
    struct Case {
        // The index counts from 0 and distance is the way free in the chosen direction, with
        // following the gap on the other side. Rows stand at 1.25 m and 3.75 m, so row 1 has 1.25
        // m to the upper wall and 2.5 m to row 2; moving it down swaps the two. Column 1 stands at
        // 3.33 - 0.25 = 3.08 m, which is its way to the left wall.
        POINT pixel;
        int result, rows, index, forward;
        float distance, following;
    } cases[] = {
        {{75, 60}, 0, 1, 0, 0, 1.25f, 2.5f},          // top edge: row 1 upwards
        {{75, 145}, 0, 1, 0, 1, 2.5f, 1.25f},         // bottom edge: row 1 downwards
        // The wall rows stand 0.25 m before each cell's far edge.
        {{130, 103}, 0, 0, 0, 1, 10.0f / 3, 10.0f / 3 - 0.25f}, // right edge: column 1 rightwards
        {{20, 103}, 0, 0, 0, 0, 10.0f / 3 - 0.25f, 10.0f / 3},  // left edge: column 1 leftwards
        {{137, 200}, 0, 0, 0, 1, 10.0f / 3, 10.0f / 3 - 0.25f}, // on the inner edge: tested in column 1
        {{138, 103}, 0, 0, 1, 0, 10.0f / 3, 10.0f / 3}, // just right of it: column 2 leftwards
        {{200, 240}, 0, 1, 1, 1, 1.25f, 2.5f},        // row 2 downwards to the wall
        {{5, 5}, -1, 0, 0, 0, 0, 0},                  // outside the room
        {{389, 150}, -1, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        locwnd_movetype move{};
        ASSERT_EQ(locwnd_move_target(&state, &client, c.pixel, &move), c.result) << c.pixel.x << "," << c.pixel.y;
        // When the click is outside the room, the move isn't filled in and there's nothing more to
        // compare.
        if (c.result != 0)
            continue;
        EXPECT_EQ(move.rows, c.rows) << c.pixel.x << "," << c.pixel.y;
        EXPECT_EQ(move.index, c.index) << c.pixel.x << "," << c.pixel.y;
        EXPECT_EQ(move.forward, c.forward) << c.pixel.x << "," << c.pixel.y;
        EXPECT_EQ(move.count, c.rows ? 2 : 3);
        EXPECT_NEAR(move.distance, c.distance, 1e-4) << c.pixel.x << "," << c.pixel.y;
        EXPECT_NEAR(move.following, c.following, 1e-4) << c.pixel.x << "," << c.pixel.y;
    }
    dsgdlg_state_release(&state);
}

TEST(LocWndRows, MovingARowRunsTheDialogAndTheUpdate)
{
    DesignFields keep;
    dsg_st.kind = 1;
    ASSERT_EQ(locwnd_registerclass(gwst.instance), 0);
    HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 500, 400, nullptr, nullptr, gwst.instance, nullptr);
    HWND wnd = CreateWindowExA(0, "QLOCWND", "", WS_CHILD | WS_VISIBLE, 0, 0, 400, 300, parent, nullptr,
                               gwst.instance, nullptr);
    ASSERT_NE(wnd, nullptr);
    dsgdlg_statetype& state = rowState();
    state.view_mode = 0;
    locwnd_set_data(wnd, &state);
    locwnd_set_rowmove_handler(recordMove);
    moves = 0;
    // The pixel from the click test that picks row 1 upwards, packed as the mouse message carries
    // it. The child sits at (0, 0) and is 400 x 300, so the same coordinates hold.
    const LPARAM top = MAKELPARAM(75, 60);
    {
        // One harness covers three clicks, so the numbers seen add up. The first click comes
        // before rows_movable is set and opens nothing, the right button opens nothing either, and
        // the third click opens the one dialog that IDOK answers.
        tavtest::ModalUiHarness harness({IDOK});
        SendMessageA(wnd, WM_LBUTTONDOWN, MK_LBUTTON, top);
        EXPECT_EQ(harness.seen().size(), 0u) << "rows not movable";
        state.rows_movable = 1;
        SendMessageA(wnd, WM_RBUTTONDOWN, MK_RBUTTON, top);
        EXPECT_EQ(harness.seen().size(), 0u) << "the right button moves nothing";
        SendMessageA(wnd, WM_LBUTTONDOWN, MK_LBUTTON, top);
        ASSERT_EQ(harness.seen().size(), 1u);
    }
    // The handler runs after the dialog is confirmed, once, and gets the parent window. A
    // cancelled dialog leaves the count where it was.
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(movedFrom, parent);
    {
        tavtest::ModalUiHarness harness({IDCANCEL});
        SendMessageA(wnd, WM_LBUTTONDOWN, MK_LBUTTON, top);
        ASSERT_EQ(harness.seen().size(), 1u);
    }
    EXPECT_EQ(moves, 1) << "a cancelled move updates nothing";
    locwnd_set_data(wnd, nullptr);
    {
        tavtest::ModalUiHarness harness({IDOK});
        SendMessageA(wnd, WM_LBUTTONDOWN, MK_LBUTTON, top);
        EXPECT_EQ(harness.seen().size(), 0u) << "a window without data ignores the mouse";
    }
    locwnd_set_rowmove_handler(nullptr);
    DestroyWindow(parent);
    dsgdlg_state_release(&state);
}

TEST(LocWndPictures, EntriesAreCutWithinTheirFieldsAndMissingFilesPassedOver)
{
    gwarray list;
    gwarray_init(&list, sizeof(locwnd_picturetype));
    // Entries are separated by semicolons, and a colon divides the file name from its text number.
    // Of the five pieces, the missing file and the empty one are passed over, which leaves three.
    // A number that's absent or unreadable, as in "top.png:x", is stored as 0.
    EXPECT_EQ(locwnd_picture_entries(L"front.png:21100;missing.jpg:3;side.jpg;;top.png:x", &list, fakeFind), 3);
    const auto* items = static_cast<const locwnd_picturetype*>(list.items);
    EXPECT_STREQ(items[0].name, L"front.png");
    EXPECT_EQ(items[0].text_number, 21100);
    EXPECT_STREQ(items[0].file, L"C:\\pictures\\front.png");
    EXPECT_STREQ(items[1].name, L"side.jpg");
    EXPECT_EQ(items[1].text_number, 0);
    EXPECT_STREQ(items[2].name, L"top.png");
    EXPECT_EQ(items[2].text_number, 0);

    // Over-long fields are cut, never overrun.
    const std::wstring longName(300, L'n');
    // Eighteen zeros and 429: cut after 20 characters the last digit is lost, and the number reads
    // as 42.
    const std::wstring longNumber = L"000000000000000000429"; // 21 characters
    // The 399 letters and the colon fill the entry's 400 characters exactly, so the digits fall
    // away and the number is 0.
    const std::wstring longEntry = std::wstring(399, L'e') + L":12345678";
    const std::wstring text = longName + L":7;a.png:" + longNumber + L";" + longEntry;
    EXPECT_EQ(locwnd_picture_entries(text.c_str(), &list, fakeFind), 3);
    // The same list is filled again and must hold just the three new entries. The pointer is
    // fetched anew, because the one taken before the call may no longer point to the list's
    // storage.
    items = static_cast<const locwnd_picturetype*>(list.items);
    EXPECT_EQ(std::wcslen(items[0].name), 261u);
    EXPECT_EQ(items[0].text_number, 7);
    EXPECT_EQ(std::wcslen(items[0].file), 259u);
    EXPECT_EQ(items[1].text_number, 42) << "the number is read from its first 20 characters";
    EXPECT_EQ(std::wcslen(items[2].name), 261u) << "a 400-character entry keeps a name of 261";
    EXPECT_EQ(items[2].text_number, 0) << "the number lay beyond the entry's 400 characters";

    // A null text counts as no entries: the call answers 0 and empties the list, so the three
    // pictures from before don't remain.
    EXPECT_EQ(locwnd_picture_entries(nullptr, &list, fakeFind), 0);
    EXPECT_EQ(list.count, 0);
    gwarray wrong;
    // The element size of 4 doesn't fit locwnd_picturetype, and the call must refuse the list with
    // -1 instead of writing entries of the wrong size into it.
    gwarray_init(&wrong, 4);
    EXPECT_EQ(locwnd_picture_entries(L"a.png", &wrong, fakeFind), -1);
    gwarray_release(&list);
}
