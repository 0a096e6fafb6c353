// The page of a category-40 design drawn by the method entry: the sample
// passive beam NUW, whose air comes from a supply diffuser of its accessory
// list, below a perforated ceiling. The texts are read back from an
// enhanced metafile, the ceiling grid from the lines the drawing drew in
// the grid's pen, and the page is held against a picture.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

#include "engview_design_fixture.h"
#include "engview_emf_texts.h"
#include "engview_page_canvas.h"
#include "engview_page_image.h"
#include "engview_sample_rows.h"
#include "entry/dsg_state.h"
#include "jets/jet_room.h"
#include "symbols/adevice.h"
#include "geometry/generators/gm_generate.h"
#include "geometry/polygon/gm_model_box.h"
#include "varbuf/qa_propar.h"
#include "jet/jet_outlet_data.h"
#include "gwext/gwrandom.h"
#include "modal_ui_harness.h"
#include "tav_test_support.h"
#include "window_image.h"

namespace engview_cat40_test {

constexpr int16_t kPassiveMethod = 112;
constexpr const char* kPassiveCode = "NUW-2400-600";
constexpr const char* kPassiveParams = "L=2400|W=600|H=300|SK=100|TC=C";
// The ceiling grid's pen (slot 3 of the drawing).
constexpr COLORREF kGridColour = RGB(152, 152, 152);

struct Cat40Options {
    bool diffuser = false; // the supply diffuser of the accessory list chosen
    bool ceiling = false;  // a perforated ceiling under the beam
    bool water = true;     // the water values typed; else the defaults
    // The slab: the beam hangs 0.3 m (half its width) below it, its
    // underside 0.6 m, and its 100 mm skirt clears a perforated ceiling
    // at 2.5 m by 0.02 m and more only from a slab of 3.22 m.
    float height = 3.3f;
};

// A room the beam is designed in with its diffuser, with or without a
// perforated ceiling.
struct Cat40Room {
    const char* name;
    float length, width;
    bool ceiling;
};
constexpr Cat40Room kOffice{"office", 6.0f, 4.0f, true};
constexpr Cat40Room kHall{"hall", 12.0f, 8.0f, true};
constexpr Cat40Room kOfficeWithoutCeiling{"office without ceiling", 6.0f, 4.0f, false};

// A kept design of the beam row: 30 l/s of 16 degC air through the
// diffuser (placed at its own point 500 mm from the beam), 0.03 kg/s of
// 14 degC water, and a perforated ceiling at 2.5 m with 20 % open area and
// holes of 3 mm.
void keptPassiveRow(ombr_methoddatatype& b, const Cat40Options& o)
{
    b.room.rhe = o.height;
    dsg_devicetype& row = b.beamrows[0];
    if (o.water)
        engviewtest::passiveRowWater(row);
    if (o.diffuser)
        engviewtest::passiveRowDiffuser(row);
    if (o.ceiling) {
        row.bps = 1;
        row.bph = 2.5f;
        row.bpd = 3.0f;
        row.bpa = 0.2f;
    }
}

// The distinct straight lines an enhanced metafile drew with a pen of one
// colour: pieces of one line (a line drawn in parts around something that
// hides it) count once.
class EmfPenLines {
public:
    explicit EmfPenLines(COLORREF colour) : colour_(colour), dc_(CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr)) {}
    ~EmfPenLines() { count(); }
    EmfPenLines(const EmfPenLines&) = delete;
    EmfPenLines& operator=(const EmfPenLines&) = delete;
    HDC dc() const { return dc_; }
    // Closes the recording (once): the lines drawn in the colour.
    int count()
    {
        if (!closed_ && dc_) {
            closed_ = true;
            HENHMETAFILE emf = CloseEnhMetaFile(dc_);
            EnumEnhMetaFile(nullptr, emf, readRecord, this, nullptr);
            DeleteEnhMetaFile(emf);
        }
        return static_cast<int>(lines_.size());
    }

private:
    struct Segment {
        double x0, y0, x1, y1;
        double length() const { return std::hypot(x1 - x0, y1 - y0); }
        // Distance of a point from the line this segment lies on.
        double distance(double x, double y) const
        {
            return std::fabs((x1 - x0) * (y - y0) - (y1 - y0) * (x - x0)) / length();
        }
    };
    static int CALLBACK readRecord(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data)
    {
        auto* self = reinterpret_cast<EmfPenLines*>(data);
        switch (record->iType) {
        case EMR_CREATEPEN: {
            const auto* r = reinterpret_cast<const EMRCREATEPEN*>(record);
            self->pens_.resize(std::max<size_t>(self->pens_.size(), r->ihPen + 1), CLR_INVALID);
            self->pens_[r->ihPen] = r->lopn.lopnColor;
            break;
        }
        case EMR_EXTCREATEPEN: {
            const auto* r = reinterpret_cast<const EMREXTCREATEPEN*>(record);
            self->pens_.resize(std::max<size_t>(self->pens_.size(), r->ihPen + 1), CLR_INVALID);
            self->pens_[r->ihPen] = r->elp.elpColor;
            break;
        }
        case EMR_SELECTOBJECT: {
            const DWORD handle = reinterpret_cast<const EMRSELECTOBJECT*>(record)->ihObject;
            if (handle < self->pens_.size() && self->pens_[handle] != CLR_INVALID)
                self->current_ = self->pens_[handle];
            else if (handle & 0x80000000)
                self->current_ = CLR_INVALID;
            break;
        }
        case EMR_MOVETOEX: {
            const POINTL p = reinterpret_cast<const EMRMOVETOEX*>(record)->ptl;
            self->at_ = {p.x, p.y};
            break;
        }
        case EMR_LINETO: {
            const POINTL p = reinterpret_cast<const EMRLINETO*>(record)->ptl;
            self->add(self->at_, {p.x, p.y});
            self->at_ = {p.x, p.y};
            break;
        }
        case EMR_POLYLINE16: {
            const auto* r = reinterpret_cast<const EMRPOLYLINE16*>(record);
            for (DWORD i = 1; i < r->cpts; ++i)
                self->add({r->apts[i - 1].x, r->apts[i - 1].y}, {r->apts[i].x, r->apts[i].y});
            break;
        }
        case EMR_POLYLINE: {
            const auto* r = reinterpret_cast<const EMRPOLYLINE*>(record);
            for (DWORD i = 1; i < r->cptl; ++i)
                self->add(r->aptl[i - 1], r->aptl[i]);
            break;
        }
        default:
            break;
        }
        return 1;
    }
    // A segment in the colour joins the line it lies on (measured along
    // the longer piece, whose direction the rounding to whole units
    // disturbs least), or starts one.
    void add(POINTL a, POINTL b)
    {
        const Segment s{double(a.x), double(a.y), double(b.x), double(b.y)};
        if (current_ != colour_ || s.length() < 0.5)
            return;
        for (Segment& line : lines_) {
            const bool longer = s.length() > line.length();
            const Segment& along = longer ? s : line;
            const Segment& piece = longer ? line : s;
            if (along.distance(piece.x0, piece.y0) < 2.0 && along.distance(piece.x1, piece.y1) < 2.0) {
                if (longer)
                    line = s;
                return;
            }
        }
        lines_.push_back(s);
    }

    COLORREF colour_;
    HDC dc_ = nullptr;
    bool closed_ = false;
    std::vector<COLORREF> pens_;
    COLORREF current_ = CLR_INVALID;
    POINTL at_{0, 0};
    std::vector<Segment> lines_;
};

class Cat40Page : public engviewtest::DesignRoomTest {
protected:
    int16_t designPassive(HDC dc, float length, float width, const Cat40Options& o)
    {
        // The symbol models are read from the data folder.
        qa_set_offline(1);
        return designRoom(dc, kPassiveMethod, kPassiveCode, kPassiveParams, length, width,
                          [&o](ombr_methoddatatype& b) { keptPassiveRow(b, o); });
    }
    // The kept row of the beam with its diffuser for another case: the
    // heating case (212) or changeover (412), the coil by its TC
    // parameter, with the row's "heating as cooling" switch or without it.
    // The passive beam's heating part is defaulted anew on every call; its
    // default airflow is the beam's own (none: it has no primary air),
    // "heating as cooling" takes the cooling part's 30 l/s of the diffuser.
    int16_t designOtherCase(HDC dc, int16_t method, const char* coil, bool heatingAsCooling)
    {
        qa_set_offline(1);
        const std::string params = std::string("L=2400|W=600|H=300|SK=100|TC=") + coil;
        const Cat40Options o{true, true};
        return designRoom(dc, method, kPassiveCode, params.c_str(), 6.0f, 4.0f,
                          [&o, heatingAsCooling](ombr_methoddatatype& b) {
                              keptPassiveRow(b, o);
                              b.beamrows[0].bsw = heatingAsCooling ? 1 : 0;
                          });
    }
    // The beam with its diffuser designed in one of the rooms.
    int16_t designIn(HDC dc, const Cat40Room& r) { return designPassive(dc, r.length, r.width, {true, r.ceiling}); }
    // The text drawn on the row of the label to its right in the same
    // column, or null.
    static const engviewtest::EmfText* valueOf(engviewtest::EmfRecorder& emf, const std::wstring& label)
    {
        const engviewtest::EmfText* l = emf.find(label);
        if (!l)
            return nullptr;
        const int end = l->x < 750 ? 750 : 1500;
        for (const engviewtest::EmfText& t : emf.texts())
            if (t.y == l->y && t.x > l->x && t.x < end)
                return &t;
        return nullptr;
    }
    // The first number of the text on a label's row.
    static double numberOf(engviewtest::EmfRecorder& emf, const std::wstring& label)
    {
        const engviewtest::EmfText* v = valueOf(emf, label);
        return v ? wcstod(v->text.c_str(), nullptr) : -1.0;
    }
    // The coil's rows agree: its water power warms the given mass flow
    // from the inlet to the outlet temperature, and it is a passive beam's
    // few hundred watts.
    static void expectCoilBalance(engviewtest::EmfRecorder& emf, double massflow)
    {
        const double power = numberOf(emf, L"Water power:");
        const double rise = numberOf(emf, L"Outlet water temperature:") - numberOf(emf, L"Inlet water temperature:");
        EXPECT_GT(power, 150.0);
        EXPECT_LT(power, 600.0);
        EXPECT_NEAR(rise, power / (4187.0 * massflow), 0.06);
    }
    static void expectValue(engviewtest::EmfRecorder& emf, const std::wstring& label, const std::wstring& value)
    {
        const engviewtest::EmfText* v = valueOf(emf, label);
        ASSERT_NE(v, nullptr) << std::string(label.begin(), label.end());
        EXPECT_EQ(v->text, value) << std::string(label.begin(), label.end());
    }
};

// With its diffuser the beam's page is the air and water page of category
// 40: the heading names both, the air rows are the diffuser's at its 30 l/s
// (its static 25 Pa at 40 l/s scale to 14 Pa, and 3.8 m/s in the 100 mm
// neck add 9 Pa of dynamic pressure: 23 Pa), the diffuser stands in the
// room and gives its sound level there, and the perforated ceiling has its
// row. 30 l/s over the office's 24 m2 is 1.2 dm3/(s m2), over the hall's
// 96 m2 0.3.
TEST_F(Cat40Page, PassiveBeamWithItsDiffuserDrawsItsPage)
{
    const struct Case {
        Cat40Room room;
        const wchar_t* perArea;
    } cases[] = {{kOffice, L"1.2 dm\u00b3/(sm2)"}, {kHall, L"0.3 dm\u00b3/(sm2)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room.name);
        tavtest::ModalUiHarness ui;
        engviewtest::EmfRecorder emf;
        ASSERT_EQ(designIn(emf.dc(), c.room), 0);
        EXPECT_TRUE(ui.seen().empty());
        EXPECT_NE(emf.find(L"NUW-2400-600 (MIJ/S-100-300(R4))"), nullptr);
        expectValue(emf, L"Supply air flow:", L"30 dm\u00b3/s");
        EXPECT_NE(emf.find(c.perArea), nullptr);
        expectValue(emf, L"Supply air temperature:", L"16.0 \u00b0C");
        expectValue(emf, L"Total pressure drop:", L"23 Pa");
        expectValue(emf, L"Perforated ceiling:", L"2.5 m / 20 % / 3.0 mm");
        expectValue(emf, L"Water flow:", L"0.030 kg/s");
        expectValue(emf, L"Inlet water temperature:", L"14.0 \u00b0C");
        const engviewtest::EmfText* level = valueOf(emf, L"Total sound pressure level:");
        ASSERT_NE(level, nullptr);
        EXPECT_NE(level->text, L"-") << "the diffuser stands in the room";
        const engviewtest::EmfText* outlet = valueOf(emf, L"Jet outlet temperature:");
        ASSERT_NE(outlet, nullptr);
        EXPECT_NE(outlet->text, L"0.0 \u00b0C") << "the air leaving the beam is near the room's 24 degC";
        expectCoilBalance(emf, 0.03);
    }
}

// The water left to the product's defaults: 14 degC in and 17 degC out,
// which the coil reaches within its flow range, so the design is kept and
// the page drawn.
TEST_F(Cat40Page, PassiveBeamWithDefaultWaterValuesDrawsItsPage)
{
    tavtest::ModalUiHarness ui;
    engviewtest::EmfRecorder emf;
    Cat40Options o;
    o.diffuser = true;
    o.water = false;
    ASSERT_EQ(designPassive(emf.dc(), 6.0f, 4.0f, o), 0);
    EXPECT_TRUE(ui.seen().empty());
    expectValue(emf, L"Inlet water temperature:", L"14.0 \u00b0C");
    expectValue(emf, L"Outlet water temperature:", L"17.0 \u00b0C");
}

// Without a diffuser chosen a passive beam has no air device to compute:
// its page is drawn with the water rows and "-" for the air values, and
// without a perforated ceiling it has no ceiling row.
TEST_F(Cat40Page, PassiveBeamWithoutItsDiffuserShowsNoAirValues)
{
    tavtest::ModalUiHarness ui;
    engviewtest::EmfRecorder emf;
    ASSERT_EQ(designPassive(emf.dc(), 6.0f, 4.0f, {}), 0);
    EXPECT_TRUE(ui.seen().empty());
    EXPECT_NE(emf.find(L"NUW-2400-600"), nullptr);
    EXPECT_EQ(emf.find(L"(MIJ"), nullptr);
    expectValue(emf, L"Supply air flow:", L"-");
    expectValue(emf, L"Total pressure drop:", L"-");
    expectValue(emf, L"Unit sound pressure level:", L"-");
    expectValue(emf, L"Water flow:", L"0.030 kg/s");
    EXPECT_EQ(emf.find(L"Perforated ceiling:"), nullptr);
}

// The ceiling grid of a real design lies in the perforated ceiling: none
// without one; in the 6 x 4 m office 12 divisions of 0.5 m of the longer
// side, so 11 lines across the length and 7 across the width; in the
// 12 x 8 m hall 20 divisions of 0.6 m, so 19 and 13 lines (0.5 m would
// give 23 and 15).
TEST_F(Cat40Page, CeilingGridFollowsThePerforatedCeiling)
{
    const struct Case {
        Cat40Room room;
        int lines;
    } cases[] = {{kOfficeWithoutCeiling, 0}, {kOffice, 11 + 7}, {kHall, 19 + 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room.name);
        tavtest::ModalUiHarness ui;
        EmfPenLines lines(kGridColour);
        ASSERT_EQ(designIn(lines.dc(), c.room), 0);
        EXPECT_EQ(lines.count(), c.lines);
    }
}

// The outlet reads of one design: the device code and the reader's result.
struct OutletRead {
    std::string code;
    int result;
};
std::vector<OutletRead> outletReads;

int recordingReader(int16_t database, const loc_roomtype* room, const loc_devicetype* device, jet_outlettype* outlet)
{
    const int result = jet_outlet_fill(database, room, device, outlet);
    outletReads.push_back({device->code, result});
    return result;
}

// The supply diffuser beside the beam is a product of its own: the jet
// simulation reads its outlet data in the diffuser's class, not in the
// beam's, and finds them.
TEST_F(Cat40Page, DiffuserOutletReadInItsOwnClass)
{
    tavtest::ModalUiHarness ui;
    engviewtest::EmfRecorder emf;
    outletReads.clear();
    jet_room_set_outlet_reader(recordingReader);
    const int16_t result = designPassive(emf.dc(), 12.0f, 8.0f, {true, true});
    jet_room_set_outlet_reader(nullptr);
    ASSERT_EQ(result, 0);
    bool diffuser = false;
    for (const OutletRead& r : outletReads) {
        if (r.code != "MIJ/S-100-300(R4)")
            continue;
        diffuser = true;
        EXPECT_EQ(r.result, 0);
    }
    EXPECT_TRUE(diffuser) << "the diffuser's jets were asked for";
}

// The symbol of a device as the picture places it: the bounding box in the
// symbol's own axes (mm, from its installation point) and those axes in
// the room. False when the model cannot be read or placed.
struct PlacedSymbol {
    gm_point lo{}, hi{};
    double x[3] = {}, z[3] = {};
};
bool placeSymbol(const loc_devicetype& device, PlacedSymbol* out)
{
    loc_devicetype placed = device;
    gm_model model, faces;
    gm_model_init(&model);
    gm_model_init(&faces);
    const bool done = adevice_read_model(&model, &placed) == 0 &&
                      adevice_symbol_place(&model, ADEVICE_ARROW, &placed, out->x, out->z) == 0 &&
                      gm_model_create_facemodel(&model, &faces, GM_GEN_SEGMENTS_64) == 0 &&
                      gm_model_get_bounding_box(&faces, &out->lo, &out->hi) == 0;
    gm_model_release(&faces);
    gm_model_release(&model);
    return done;
}

// What the jet simulation of a design sees of each device: its code, place
// (mm, room centre at the floor, x across the width, y along the length),
// and the plan extents of its placed symbol along the room's x and y (mm).
struct SeenDevice {
    std::string code;
    double x, y, z;
    double extentX, extentY;
};
std::vector<SeenDevice> seenDevices;

// The first device seen of a code, or null.
const SeenDevice* seenOf(const char* code)
{
    for (const SeenDevice& d : seenDevices)
        if (d.code == code)
            return &d;
    return nullptr;
}

int placementReader(int16_t database, const loc_roomtype* room, const loc_devicetype* device, jet_outlettype* outlet)
{
    SeenDevice seen{device->code, device->position[0], device->position[1], device->position[2], 0.0, 0.0};
    PlacedSymbol symbol;
    if (placeSymbol(*device, &symbol)) {
        // The symbol's y axis in the room is z x x.
        const double* x = symbol.x;
        const double* z = symbol.z;
        const double y[3] = {z[1] * x[2] - z[2] * x[1], z[2] * x[0] - z[0] * x[2], z[0] * x[1] - z[1] * x[0]};
        const double dx = symbol.hi.x - symbol.lo.x, dy = symbol.hi.y - symbol.lo.y;
        seen.extentX = std::fabs(dx * x[0]) + std::fabs(dy * y[0]);
        seen.extentY = std::fabs(dx * x[1]) + std::fabs(dy * y[1]);
    }
    seenDevices.push_back(seen);
    return jet_outlet_fill(database, room, device, outlet);
}

// The single beam of the pattern at the end wall stands half its width
// (0.3 m) from that wall, x = L - 0.3 m along the room, at the middle of
// the width, its 2.4 m lying along the wall and its 0.6 m across; its
// diffuser stands inside the room beyond the beam's end, clear of the
// beam, in the perforated ceiling (2.5 m) or without one at the room's
// ceiling (3.3 m).
TEST_F(Cat40Page, BeamStandsAtTheEndWallWithItsDiffuserInTheRoom)
{
    const struct Case {
        Cat40Room room;
        double diffuserZ;
    } cases[] = {{kOffice, 2500.0}, {kHall, 2500.0}, {kOfficeWithoutCeiling, 3300.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room.name);
        const float length = c.room.length, width = c.room.width;
        tavtest::ModalUiHarness ui;
        engviewtest::EmfRecorder emf;
        seenDevices.clear();
        jet_room_set_outlet_reader(placementReader);
        const int16_t result = designIn(emf.dc(), c.room);
        jet_room_set_outlet_reader(nullptr);
        ASSERT_EQ(result, 0);
        const SeenDevice* beam = seenOf(kPassiveCode);
        const SeenDevice* diffuser = seenOf("MIJ/S-100-300(R4)");
        ASSERT_NE(beam, nullptr);
        ASSERT_NE(diffuser, nullptr);
        EXPECT_NEAR(beam->x, 0.0, 0.5);
        EXPECT_NEAR(beam->y, (length - 0.3) * 1000.0 - length * 500.0, 0.5);
        EXPECT_NEAR(beam->z, 2700.0, 0.5);
        EXPECT_NEAR(beam->extentX, 2400.0, 0.5);
        EXPECT_NEAR(beam->extentY, 600.0, 0.5);
        EXPECT_NEAR(diffuser->z, c.diffuserZ, 0.5);
        EXPECT_GT(diffuser->extentX, 0.0) << "the diffuser has a symbol";
        EXPECT_LE(std::fabs(diffuser->x) + diffuser->extentX / 2.0, width * 500.0);
        EXPECT_LE(std::fabs(diffuser->y) + diffuser->extentY / 2.0, length * 500.0);
        EXPECT_GT(std::fabs(diffuser->x - beam->x), (beam->extentX + diffuser->extentX) / 2.0)
            << "the diffuser stands beyond the beam's end";
    }
}

// The beam hangs half its width below the slab and the installation
// height is its underside: H - (0.5 A + B) with A its width, B its
// height. Its 100 mm skirt must stay 0.02 m above a perforated ceiling,
// so a ceiling at 2.5 m needs a slab of 3.22 m at least: below it the
// design is refused as "ceiling too close" (-19996).
TEST_F(Cat40Page, PerforatedCeilingMustStayBelowTheBeamsSkirt)
{
    const struct Case {
        float height;
        int16_t result;
        const wchar_t* installation;
    } cases[] = {{2.7f, -19996, nullptr}, {3.2f, -19996, nullptr}, {3.3f, 0, L"2.7 m"}, {3.5f, 0, L"2.9 m"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        tavtest::ModalUiHarness ui;
        engviewtest::EmfRecorder emf;
        Cat40Options o;
        o.diffuser = o.ceiling = true;
        o.height = c.height;
        EXPECT_EQ(designPassive(emf.dc(), 6.0f, 4.0f, o), c.result);
        if (c.installation)
            expectValue(emf, L"Installation height:", c.installation);
    }
}

// Outlet data for every device but the supply diffuser, whose jets then
// reach nowhere.
int diffuserlessReader(int16_t database, const loc_roomtype* room, const loc_devicetype* device,
                       jet_outlettype* outlet)
{
    if (std::strcmp(device->code, "MIJ/S-100-300(R4)") == 0)
        return -1;
    return jet_outlet_fill(database, room, device, outlet);
}

// The diffuser's jets along the row take part of the air's cooling from the
// beam: the sample NUW's factor steps are 1.0 from 0, 0.95 from 50 and 0.9
// from 100 % of the beam's length. The diffuser's jets reach about 3.2 m at
// 0.2 m/s, over 100 % of the 2.4 m beam, so the air power is 0.9 of the
// coil's; with jets that reach nowhere it is the coil's own. The total
// power adds the factored air power to the water power.
TEST_F(Cat40Page, DiffuserJetsScaleTheAirPower)
{
    double plain = 0.0;
    {
        tavtest::ModalUiHarness ui;
        engviewtest::EmfRecorder emf;
        jet_room_set_outlet_reader(diffuserlessReader);
        const int16_t result = designPassive(emf.dc(), 6.0f, 4.0f, {true, true});
        jet_room_set_outlet_reader(nullptr);
        ASSERT_EQ(result, 0);
        plain = numberOf(emf, L"Air power:");
        EXPECT_NEAR(numberOf(emf, L"Total cooling power:"), plain + numberOf(emf, L"Water power:"), 1.0);
    }
    ASSERT_GT(plain, 100.0);
    tavtest::ModalUiHarness ui;
    engviewtest::EmfRecorder emf;
    ASSERT_EQ(designPassive(emf.dc(), 6.0f, 4.0f, {true, true}), 0);
    const double factored = numberOf(emf, L"Air power:");
    EXPECT_NEAR(factored, 0.9 * plain, 1.0);
    EXPECT_NEAR(numberOf(emf, L"Total cooling power:"), factored + numberOf(emf, L"Water power:"), 1.0);
}

// The cells of a table row: the texts right of the row's label, drawn on
// its line, left to right.
std::vector<std::wstring> rowCells(engviewtest::EmfRecorder& emf, const std::wstring& label)
{
    const engviewtest::EmfText* row = nullptr;
    for (const engviewtest::EmfText& t : emf.texts())
        if (t.text == label && t.x < 100)
            row = &t;
    std::vector<std::pair<int, std::wstring>> cells;
    if (row)
        for (const engviewtest::EmfText& t : emf.texts())
            if (t.y == row->y && t.x > row->x + 100)
                cells.push_back({t.x, t.text});
    std::sort(cells.begin(), cells.end());
    std::vector<std::wstring> out;
    for (const auto& c : cells)
        out.push_back(c.second);
    return out;
}

// The beam's cold plume, falling along the end wall with the heat its
// coil takes, enters the occupied zone: the velocity table has its v3
// column with the velocity (about 0.2 m/s) and the plume's temperature
// below the room air; the terminal velocity follows the table.
TEST_F(Cat40Page, ColdPlumeFillsTheVelocityTable)
{
    tavtest::ModalUiHarness ui;
    engviewtest::EmfRecorder emf;
    ASSERT_EQ(designPassive(emf.dc(), 6.0f, 4.0f, {true, true}), 0);
    const std::vector<std::wstring> heads = rowCells(emf, L"Velocity point");
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_EQ(heads[0], L"v3");
    const std::vector<std::wstring> velocities = rowCells(emf, L"v");
    ASSERT_EQ(velocities.size(), 1u);
    EXPECT_EQ(velocities[0], L"~0.20 m/s");
    const engviewtest::EmfText* velocity = emf.find(L"~0.20 m/s");
    ASSERT_NE(velocity, nullptr);
    std::vector<std::wstring> below;
    for (const engviewtest::EmfText& t : emf.texts())
        if (t.x == velocity->x && t.y > velocity->y && t.y < velocity->y + 60)
            below.push_back(t.text);
    ASSERT_EQ(below.size(), 1u);
    EXPECT_LT(wcstod(below[0].c_str(), nullptr), -0.5) << "the plume is colder than the room";
    EXPECT_NE(below[0].find(L"\u00b0C"), std::wstring::npos);
    EXPECT_NE(emf.find(L"vlim = 0.20 m/s"), nullptr);
}

// The beam's symbol model: a casing W across and L along the beam standing
// H high on its installation point (the installation height is the
// beam's underside), the plume leaving the whole underside at that point
// (outlet distances L and W).
TEST_F(Cat40Page, BeamSymbolModelGivesThePlumeOutlet)
{
    qa_set_offline(1);
    const struct Case {
        const char *length, *width, *height;
        double u, a, h;
    } cases[] = {{"2400", "600", "300", 2400.0, 600.0, 300.0}, {"1800", "500", "250", 1800.0, 500.0, 250.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        loc_devicetype device = {};
        std::strcpy(device.code, kPassiveCode);
        device.category = 40;
        qa_set_propar(device.pairs, &device.pair_count, "L", c.length);
        qa_set_propar(device.pairs, &device.pair_count, "W", c.width);
        qa_set_propar(device.pairs, &device.pair_count, "H", c.height);
        loc_devicetype placed = {};
        ASSERT_EQ(adevice_symbol_model(&device, &placed), 0);
        EXPECT_NEAR(placed.off_u, c.u, 0.5);
        EXPECT_NEAR(placed.off_a, c.a, 0.5);
        EXPECT_NEAR(placed.offset[2], 0.0, 0.5);
        device.direction[2] = -1.0;
        PlacedSymbol symbol;
        ASSERT_TRUE(placeSymbol(device, &symbol));
        EXPECT_NEAR(symbol.hi.x - symbol.lo.x, c.a, 0.5);
        EXPECT_NEAR(symbol.hi.y - symbol.lo.y, c.u, 0.5);
        EXPECT_NEAR(symbol.lo.z, 0.0, 0.5);
        EXPECT_NEAR(symbol.hi.z, c.h, 0.5);
    }
}

// The beam's plan sizes as the layout's spacing and the room plan read
// them: a across its row's blow direction (its length), b along it (its
// width), the height its top above the installation point.
TEST_F(Cat40Page, PassiveBeamPlanSizeLiesAcrossItsRow)
{
    qa_set_offline(1);
    const int16_t category = dsg_st.category;
    dsg_st.category = 40;
    const auto block = dsgtest::sampleBlock(kPassiveMethod, kPassiveCode, kPassiveParams);
    float height = 0.0f, a = 0.0f, b = 0.0f, ratio = 0.0f;
    const int result = adevice_symbol_size(block.get(), &height, &a, &b, &ratio);
    dsg_st.category = category;
    ASSERT_EQ(result, 0);
    EXPECT_FLOAT_EQ(a, 2.4f);
    EXPECT_FLOAT_EQ(b, 0.6f);
    EXPECT_FLOAT_EQ(ratio, 4.0f);
    EXPECT_FLOAT_EQ(height, 300.0f);
}

// What the entry gives the passive beam outside cooling. Without "heating
// as cooling" its diffuser gets no air, below the diffuser's 15 l/s: the
// range check refuses the design before anything is drawn, "Airflow out of
// operation range" (-19999). With the air, the electric element heats
// the beam in heating and the page is drawn; a water coil needs the
// product's heating coil data, which the sample beam has not, in heating
// as in changeover (-1, "Selected information is not available").
TEST_F(Cat40Page, PassiveBeamOutsideCoolingByItsAirAndCoil)
{
    const struct Case {
        int16_t method;
        const char* coil;
        bool heatingAsCooling;
        int16_t result;
    } cases[] = {
        {212, "C", false, -19999}, {212, "E", false, -19999}, {412, "C", false, -19999},
        {212, "E", true, 0},       {212, "C", true, -1},      {412, "C", true, -1},
        {412, "E", true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.method << " TC=" << c.coil << (c.heatingAsCooling ? " as cooling" : ""));
        tavtest::ModalUiHarness ui;
        engviewtest::EmfRecorder emf;
        EXPECT_EQ(designOtherCase(emf.dc(), c.method, c.coil, c.heatingAsCooling), c.result);
        EXPECT_TRUE(ui.seen().empty());
        if (c.result == -19999) {
            EXPECT_TRUE(emf.texts().empty()) << "refused before the pictures";
        }
    }
}

// Heated by its electric element the passive beam has no water side in
// heating: the capacity computes none, so the inlet water and every water
// result are "-", not the cleared zeros; the element's data give the air
// leaving the beam, and the sample beam has none, so the jet outlet
// temperature is "-" too. The air power is computed and is the total.
TEST_F(Cat40Page, PassiveBeamHeatedByItsElementShowsNoWaterResults)
{
    tavtest::ModalUiHarness ui;
    engviewtest::EmfRecorder emf;
    ASSERT_EQ(designOtherCase(emf.dc(), 212, "E", true), 0);
    EXPECT_TRUE(ui.seen().empty());
    EXPECT_NE(emf.find(L"Heating"), nullptr);
    EXPECT_EQ(emf.find(L"Electrical power:"), nullptr);
    for (const wchar_t* label : {L"Inlet water temperature:", L"Outlet water temperature:", L"Water flow:",
                                 L"Water power:", L"Water pressure drop:", L"Jet outlet temperature:"})
        expectValue(emf, label, L"-");
    const engviewtest::EmfText* power = valueOf(emf, L"Water power:");
    ASSERT_NE(power, nullptr);
    const engviewtest::EmfText* perLength = nullptr;
    for (const engviewtest::EmfText& t : emf.texts())
        if (t.x == power->x && t.y > power->y && t.y <= power->y + 40 && (!perLength || t.y < perLength->y))
            perLength = &t;
    ASSERT_NE(perLength, nullptr);
    EXPECT_EQ(perLength->text, L"-");
    const double air = numberOf(emf, L"Air power:");
    EXPECT_GT(air, 50.0);
    EXPECT_NEAR(numberOf(emf, L"Total heating power:"), air, 1.0);
}

DWORD fixedTicks()
{
    return 0;
}

TEST_F(Cat40Page, PassiveBeamPagePicture)
{
    gwrandom_restart(fixedTicks);
    tavtest::ModalUiHarness ui;
    const engviewtest::PageCanvas canvas;
    ASSERT_EQ(designPassive(canvas.dc(), 6.0f, 4.0f, {true, true}), 0);
    gwrandom_restart(nullptr);
    const tavtest::Image image = engviewtest::pageImage(canvas);
    tavtest::savePng(image, tavtest::binPath() + L"\\engview_driver_nuw.png");
    EXPECT_EQ(tavtest::compareWithGolden(image, L"design/engview/pictures/tests/data/engview_driver_nuw.png", 48,
                                         0.003),
              "");
}

} // namespace engview_cat40_test
