// What a user types into a design dialog and accepts is the design, field
// by field of each dialog family: the field changed, "Update results", OK;
// the accepted design then goes the host's way (the design-data text the
// product view and the order row keep, the method page's call without the
// dialog, the text again for the row added after it), and the dialog opened
// on it again shows the changed value and the results "Update results"
// showed (to the precision the design-data text keeps). A field a dialog does not keep would have its row say why.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "beamgroups/beam_group_ids.h"
#include "database/duv_database.h"
#include "designdata/qa_designdata.h"
#include "dialogs/dsgdlg_fields.h"
#include "dialogs/dsgdlg_state.h"
#include "dialogs/tests/dsgdlg_driver.h"
#include "entry/dsg_entry.h"
#include "prepare/tests/dsg_dialog_fixture.h"
#include "prepare/tests/dsg_kept_groups.h"
#include "prepare/tests/dsg_kept_silencers.h"
#include "prepare/tests/dsg_prepare_fixture.h"
#include "room/qa_default_room.h"

namespace {

using dsgdlgtest::DialogDriver;

constexpr int kUpdateResults = 203;

// One input field of a dialog family: the product and method that open
// the dialog, the edit and the text typed into it (or the combo box and the
// item chosen), and the result fields that must show again what "Update
// results" showed.
struct KeptField {
    const char* what;
    int family;  // the dialog the program opens: 201, 203, 204, 206, 207, 208, 209 or 210
    int16_t method;
    const char* code;
    const char* params;
    int choose;  // a radio button clicked first, or 0
    int field;
    const wchar_t* typed;
    std::vector<int> results;
    bool combo = false;
    // An edit typed before the change, or 0: a count of devices changed
    // needs an airflow that each device can take.
    int also = 0;
    const wchar_t* alsoTyped = nullptr;
};

const char kJen[] = "S=A|D=125|L=2400|FD=N|TC=C|AQ=N";
const char kZok[] = "W=600|L=2400|TY=ST";
const char kVeq[] = "L=400|H=150";
const char kDix[] = "W=500|H=1000";
const char kMij[] = "S=S|D=125|W=600|J=R4";
const char kQok[] = "S=A|D=125|L=2400";
const char kQik[] = "S=A|L=2400|P=A|D=1200|LD=L2N|BO=N";
const char kZom[] = "L=1200|N=2|SA=NA|OP=2|HC=C";
const char kMuq[] = "S=S|W=600|L=2400|TY=AC";
const char kQum[] = "W=600|H=300|SL=NA";
const char kQej[] = "D=160";
const char kQiw[] = "L=1000|W=300|GS=N";

// The results each family shows: beam 201 its air power 156, water power
// 157, total power 158 and outlet water 167; the two-chamber 204 and nozzle
// 207 beams their air and water power, water pressure drop 166 and outlet
// water; panel 209 its total power 158, water mass flow 164, water pressure
// drop and outlet water; panel 210 its supply air and panel capacity, the
// total capacity 163, the water mass flow and the outlet water; the mixing
// dialog 206 its total pressure 164 and sound 165; the slot dialog 208 its
// static 106 and total 164 pressure and total power 163; the displacement
// dialog 203 its heat gain 156, total pressure and sound.
const std::vector<int> kBeam = {156, 157, 158, 167};
const std::vector<int> kBeam2 = {156, 157, 166, 167};
const std::vector<int> kPanel = {158, 164, 166, 167};
const std::vector<int> kPanel2 = {156, 157, 163, 164, 167};
const std::vector<int> kMixing = {164, 165};
const std::vector<int> kSlot = {164, 163};
const std::vector<int> kDisplacement = {156, 164, 165};
const std::vector<int> kDamper = {151, 160, 156, 165};

// The sample products by the methods their pages offer: the beam JEN, the
// two-chamber beam QOK and the nozzle-chamber beam QIK on "Design cooling",
// the panels ZOK (water only) and MUQ (with air), the diffusers MIJ and ZOM
// (slots), the displacement unit DIX, and the grille VEQ on "Design
// supply". The fields: the airflow 101 (its radio 120 first where the
// dialog also takes a pressure), the supply air 102 and the second
// chamber's 302, the inlet water 103, the outlet water 107 (radio 321) or
// the water mass flow 105 (radio 322), the room length 505, width 506 and
// height 507, and the pressures given instead of the airflow: the total
// pressure (radio 122; 164 in the mixing and slot dialogs, 134 in panel 210)
// and panel 210's static pressure 135 (radio 121). The sample grille and
// slot diffuser have no static pressure to give (their field 106 stays
// disabled); the mixing and slot dialogs have no room fields, and a
// ceiling diffuser's installation height follows the room (disabled). The
// combo boxes: the limit velocity 335, the columns 174, the rows 175 (in
// the mixing, slot and panel dialogs with an airflow that the devices
// counted can take) and a beam side's setting 401; the slot dialog's
// location 173 (its location 6 places two rows: an airflow for two) and
// back slots 302. The slot dialog's columns have no row: its locations 1
// to 4 place one column and 5 two, and 6 the columns along the room's
// length only with an airflow for its two rows typed as well.
// The panel dialog 210 offers the exhaust side's slot count 303 and duct
// connection 304 only for a panel whose flow data give slots and whose
// code carries the side with its slot count and the duct diameter as its
// first two parts: the sample MUQ has neither (its second part is the
// width), so they have no rows.
// The two-chamber sample QOK has neither an AQ opening nor an adjustable
// opening: its total pressure drop mode (123) is not offered, so it has no
// row. It opens on its default water flow, 0.050 kg/s, given (radio 322),
// with the outlet under a kelvin above the inlet: its inlet is typed with
// the flow given, as a flow from an outlet kept to 0.01 K so near the inlet
// would move with the rounding. The nozzle dialog's static pressure is 178 (radio 121).
// The dampers QUM and QEJ ("Design damper", methods 171 and 172) and the
// kitchen supply unit QIW (173), airflow devices, open the beam dialog, which
// designs them by their airflow (within the range of their flow data) and
// the supply air: it shows the total airflow 151, the airflow per device
// 160, and its total pressure drop 156 and sound 165. A damper has no
// default airflow, so each other field is typed with one; the supply air
// starts from the default of every device. The damper's room fields: the
// room's code 501 and name 502 (texts), its type 503, length, width and
// height, the occupied zone's height 508 and distance from the walls 509,
// the room temperature 510, the near-ceiling temperature given 516 (radio
// 532), the humidity 511, the required power 512 and the limit velocity.
// The mixing and slot dialogs 202/205 have no rows: every method decoding
// marks the design second-generation, so the program opens 206/208 for every
// diffuser and grille.
const KeptField kKeptFields[] = {
    {"beam 201 supply air", 201, 111, "JEN/A-125-2400", kJen, 0, 102, L"16.0", kBeam},
    {"beam 201 water flow", 201, 111, "JEN/A-125-2400", kJen, 0, 105, L"0.080", kBeam},
    {"beam 201 room length", 201, 111, "JEN/A-125-2400", kJen, 0, 505, L"8.0", kBeam},
    {"panel 209 outlet water", 209, 119, "ZOK-600-2400", kZok, 321, 107, L"16.0", kPanel},
    {"panel 209 inlet water", 209, 119, "ZOK-600-2400", kZok, 321, 103, L"14.0", kPanel},
    {"panel 209 mass flow", 209, 119, "ZOK-600-2400", kZok, 322, 105, L"0.050", kPanel},
    {"panel 209 room length", 209, 119, "ZOK-600-2400", kZok, 0, 505, L"7.0", kPanel},
    {"grille 206 airflow", 206, 161, "VEQ-400-150", kVeq, 0, DSGDLG_AIRFLOW_ID, L"80", kMixing},
    {"displacement 203 airflow", 203, 121, "DIX-500-1000", kDix, 0, DSGDLG_AIRFLOW_ID, L"60", kDisplacement},
    {"displacement 203 supply air", 203, 121, "DIX-500-1000", kDix, 0, 102, L"19.0", kDisplacement},
    {"diffuser 206 airflow", 206, 131, "MIJ/S-125-600(R4)", kMij, 0, DSGDLG_AIRFLOW_ID, L"60", kMixing},
    {"two-chamber 204 airflow", 204, 111, "QOK/A-125-2400", kQok, 120, DSGDLG_AIRFLOW_ID, L"30", kBeam2},
    {"two-chamber 204 supply air", 204, 111, "QOK/A-125-2400", kQok, 0, 102, L"16.0", kBeam2},
    {"two-chamber 204 second supply air", 204, 111, "QOK/A-125-2400", kQok, 0, 302, L"17.0", kBeam2},
    {"two-chamber 204 inlet water", 204, 111, "QOK/A-125-2400", kQok, 322, 103, L"13.5", kBeam2},
    {"two-chamber 204 outlet water", 204, 111, "QOK/A-125-2400", kQok, 321, 107, L"15.0", kBeam2},
    {"two-chamber 204 mass flow", 204, 111, "QOK/A-125-2400", kQok, 322, 105, L"0.080", kBeam2},
    {"two-chamber 204 room length", 204, 111, "QOK/A-125-2400", kQok, 0, 505, L"8.0", kBeam2},
    {"nozzle 207 airflow", 207, 118, "QIK/A-2400", kQik, 120, DSGDLG_AIRFLOW_ID, L"30", kBeam2},
    {"slot 208 airflow", 208, 132, "ZOM-1200-2", kZom, 120, DSGDLG_AIRFLOW_ID, L"50", kSlot},
    {"slot 208 supply air", 208, 132, "ZOM-1200-2", kZom, 0, 102, L"17.0", kSlot},
    {"panel 210 airflow", 210, 119, "MUQ/S-600-2400", kMuq, 120, DSGDLG_AIRFLOW_ID, L"40", kPanel2},
    {"panel 210 supply air", 210, 119, "MUQ/S-600-2400", kMuq, 0, 102, L"17.0", kPanel2},
    {"panel 210 inlet water", 210, 119, "MUQ/S-600-2400", kMuq, 321, 103, L"14.0", kPanel2},
    {"panel 210 outlet water", 210, 119, "MUQ/S-600-2400", kMuq, 321, 107, L"16.0", kPanel2},
    {"panel 210 mass flow", 210, 119, "MUQ/S-600-2400", kMuq, 322, 105, L"0.040", kPanel2},
    {"panel 210 room length", 210, 119, "MUQ/S-600-2400", kMuq, 0, 505, L"7.0", kPanel2},
    {"beam 201 room width", 201, 111, "JEN/A-125-2400", kJen, 0, 506, L"5.0", kBeam},
    {"beam 201 room height", 201, 111, "JEN/A-125-2400", kJen, 0, 507, L"2.8", kBeam},
    {"grille 206 total pressure", 206, 161, "VEQ-400-150", kVeq, 122, 164, L"20", {101, 165}},
    {"slot 208 total pressure", 208, 132, "ZOM-1200-2", kZom, 122, 164, L"25", {101, 163}},
    {"panel 210 static pressure", 210, 119, "MUQ/S-600-2400", kMuq, 121, 135, L"15", kPanel2},
    {"panel 210 total pressure", 210, 119, "MUQ/S-600-2400", kMuq, 122, 134, L"18", kPanel2},
    {"two-chamber 204 static pressure", 204, 111, "QOK/A-125-2400", kQok, 122, 177, L"60", kBeam2},
    {"two-chamber 204 second static pressure", 204, 111, "QOK/A-125-2400", kQok, 132, 303, L"60", kBeam2},
    {"beam 201 static pressure", 201, 111, "JEN/A-125-2400", kJen, 122, 177, L"60", kBeam},
    {"nozzle 207 supply air", 207, 118, "QIK/A-2400", kQik, 0, 102, L"17.0", kBeam2},
    {"nozzle 207 static pressure", 207, 118, "QIK/A-2400", kQik, 121, 178, L"70", kBeam2},
    {"beam 201 limit velocity", 201, 111, "JEN/A-125-2400", kJen, 0, DSGDLG_VELOCITY_ID, L"0.30 m/s", kBeam, true},
    {"beam 201 columns", 201, 111, "JEN/A-125-2400", kJen, 0, DSGDLG_COLUMNS_ID, L"2", kBeam, true},
    {"beam 201 first side setting", 201, 111, "JEN/A-125-2400", kJen, 0, 401, L"#MID", kBeam, true},
    {"diffuser 206 limit velocity", 206, 131, "MIJ/S-125-600(R4)", kMij, 0, DSGDLG_VELOCITY_ID, L"0.30 m/s", kMixing,
     true},
    {"slot 208 limit velocity", 208, 132, "ZOM-1200-2", kZom, 0, DSGDLG_VELOCITY_ID, L"0.30 m/s", kSlot, true},
    {"slot 208 front slots", 208, 132, "ZOM-1200-2", kZom, 0, 301, L"1", kSlot, true},
    {"panel 210 limit velocity", 210, 119, "MUQ/S-600-2400", kMuq, 0, DSGDLG_VELOCITY_ID, L"0.30 m/s", kPanel2, true},
    {"diffuser 206 columns", 206, 131, "MIJ/S-125-600(R4)", kMij, 0, DSGDLG_COLUMNS_ID, L"2", kMixing, true,
     DSGDLG_AIRFLOW_ID, L"100"},
    {"diffuser 206 rows", 206, 131, "MIJ/S-125-600(R4)", kMij, 0, DSGDLG_ROWS_ID, L"2", kMixing, true,
     DSGDLG_AIRFLOW_ID, L"100"},
    {"damper 201 airflow", 201, 171, "QUM-600-300", kQum, 0, DSGDLG_AIRFLOW_ID, L"300", kDamper, false, 102, L"18.0"},
    {"damper 201 supply air", 201, 171, "QUM-600-300", kQum, 0, 102, L"19.0", kDamper, false, DSGDLG_AIRFLOW_ID,
     L"300"},
    {"damper 201 room code", 201, 171, "QUM-600-300", kQum, 0, 501, L"R-12", kDamper, false,
     DSGDLG_AIRFLOW_ID, L"300"},
    {"damper 201 room name", 201, 171, "QUM-600-300", kQum, 0, 502, L"Plant room", kDamper, false,
     DSGDLG_AIRFLOW_ID, L"300"},
    {"damper 201 room type", 201, 171, "QUM-600-300", kQum, 0, 503, L"Room type 2", kDamper, true,
     DSGDLG_AIRFLOW_ID, L"300"},
    {"damper 201 room length", 201, 171, "QUM-600-300", kQum, 0, 505, L"8.0", kDamper, false,
     DSGDLG_AIRFLOW_ID, L"300"},
    {"damper 201 room width", 201, 171, "QUM-600-300", kQum, 0, 506, L"5.0", kDamper, false,
     DSGDLG_AIRFLOW_ID, L"300"},
    {"damper 201 room height", 201, 171, "QUM-600-300", kQum, 0, 507, L"2.8", kDamper, false,
     DSGDLG_AIRFLOW_ID, L"300"},
    {"damper 201 occupied zone height", 201, 171, "QUM-600-300", kQum, 0, 508, L"1.5", kDamper, false,
     DSGDLG_AIRFLOW_ID, L"300"},
    {"damper 201 distance from walls", 201, 171, "QUM-600-300", kQum, 0, 509, L"0.6", kDamper, false,
     DSGDLG_AIRFLOW_ID, L"300"},
    {"damper 201 room temperature", 201, 171, "QUM-600-300", kQum, 0, 510, L"23.0", kDamper, false,
     DSGDLG_AIRFLOW_ID, L"300"},
    {"damper 201 near-ceiling temperature", 201, 171, "QUM-600-300", kQum, 532, 516, L"25.0", kDamper, false,
     DSGDLG_AIRFLOW_ID, L"300"},
    {"damper 201 humidity", 201, 171, "QUM-600-300", kQum, 0, 511, L"40", kDamper, false,
     DSGDLG_AIRFLOW_ID, L"300"},
    {"damper 201 required power", 201, 171, "QUM-600-300", kQum, 0, 512, L"500", kDamper, false,
     DSGDLG_AIRFLOW_ID, L"300"},
    {"damper 201 limit velocity", 201, 171, "QUM-600-300", kQum, 0, DSGDLG_VELOCITY_ID, L"0.30 m/s", kDamper, true,
     DSGDLG_AIRFLOW_ID, L"300"},
    {"double damper 201 airflow", 201, 172, "QEJ-160", kQej, 0, DSGDLG_AIRFLOW_ID, L"60", kDamper, false, 102,
     L"18.0"},
    {"supply unit 201 airflow", 201, 173, "QIW-1000-300", kQiw, 0, DSGDLG_AIRFLOW_ID, L"120", kDamper, false, 102,
     L"18.0"},
    {"slot 208 location", 208, 132, "ZOM-1200-2", kZom, 120, DSGDLG_PATTERN_ID, L"6", kSlot, true, DSGDLG_AIRFLOW_ID,
     L"80"},
    {"slot 208 back slots", 208, 132, "ZOM-1200-2", kZom, 0, 302, L"1", kSlot, true},
    {"slot 208 rows", 208, 132, "ZOM-1200-2", kZom, 120, DSGDLG_ROWS_ID, L"2", kSlot, true, DSGDLG_AIRFLOW_ID, L"80"},
    {"panel 209 columns", 209, 119, "ZOK-600-2400", kZok, 0, DSGDLG_COLUMNS_ID, L"2", kPanel, true},
    {"panel 209 rows", 209, 119, "ZOK-600-2400", kZok, 0, DSGDLG_ROWS_ID, L"2", kPanel, true},
    {"panel 210 columns", 210, 119, "MUQ/S-600-2400", kMuq, 120, DSGDLG_COLUMNS_ID, L"2", kPanel2, true,
     DSGDLG_AIRFLOW_ID, L"80"},
    {"panel 210 rows", 210, 119, "MUQ/S-600-2400", kMuq, 120, DSGDLG_ROWS_ID, L"2", kPanel2, true, DSGDLG_AIRFLOW_ID,
     L"80"},
};

// One field of the custom silencer dialog 561, changed on a silencer of the
// list 560 (0 the rectangular ABC 300 x 200, 1 the circular XYZ 160, both
// taking other damper sizes, 2 the circular ONLY 200 that takes only its
// own size), and the column of the list that shows it (-1 for none): the
// ID, the connection size, the length, the octave bands 63 Hz to 8 kHz and
// the dampers. The accepted damper sizes are shown only in the dialog.
struct KeptSilencerField {
    const char* what;
    int32_t row;
    std::vector<dsgkept::SilencerStep> steps;
    int32_t column;
    const wchar_t* cell;
};

const KeptSilencerField kKeptSilencerFields[] = {
    {"silencer ID", 0, {{IDC_SIL_ID, L"ABD"}}, 0, L"ABD"},
    {"silencer width", 0, {{IDC_SIL_SIZE, L"350"}}, 1, L"350 x 200"},
    {"silencer height", 0, {{IDC_SIL_HEIGHT, L"250"}}, 1, L"300 x 250"},
    {"silencer diameter", 1, {{IDC_SIL_SIZE, L"200"}}, 1, L"200"},
    {"silencer length", 0, {{IDC_SIL_LENGTH, L"1200"}}, 2, L"1200"},
    {"silencer 63 Hz", 0, {{IDC_SIL_BAND0, L"41"}}, 3, L"41"},
    {"silencer 125 Hz", 0, {{IDC_SIL_BAND0 + 1, L"42"}}, 4, L"42"},
    {"silencer 250 Hz", 0, {{IDC_SIL_BAND0 + 2, L"0"}}, 5, L"0"},
    {"silencer 500 Hz", 0, {{IDC_SIL_BAND0 + 3, L"44"}}, 6, L"44"},
    {"silencer 1k Hz", 0, {{IDC_SIL_BAND0 + 4, L"45"}}, 7, L"45"},
    {"silencer 2k Hz", 0, {{IDC_SIL_BAND0 + 5, L"46"}}, 8, L"46"},
    {"silencer 4k Hz", 0, {{IDC_SIL_BAND0 + 6, L"47"}}, 9, L"47"},
    {"silencer 8k Hz", 0, {{IDC_SIL_BAND0 + 7, L"255"}}, 10, L"255"},
    {"silencer smallest damper width", 0, {{IDC_SIL_RANGE0, L"150"}}, -1, nullptr},
    {"silencer largest damper width", 0, {{IDC_SIL_RANGE0 + 1, L"450"}}, -1, nullptr},
    {"silencer smallest damper height", 0, {{IDC_SIL_RANGE0 + 2, L"120"}}, -1, nullptr},
    {"silencer largest damper height", 0, {{IDC_SIL_RANGE0 + 3, L"280"}}, -1, nullptr},
    {"silencer damper diameters", 1, {{IDC_SIL_RANGE0, L"125"}, {IDC_SIL_RANGE0 + 1, L"250"}}, -1, nullptr},
    {"silencer made circular", 0, {{IDC_SIL_CIRCULAR, L"on"}}, 1, L"300"},
    {"silencer made rectangular",
     1,
     {{IDC_SIL_RECTANGULAR, L"on"}, {IDC_SIL_HEIGHT, L"120"}, {IDC_SIL_RANGE0 + 2, L"100"},
      {IDC_SIL_RANGE0 + 3, L"200"}},
     1,
     L"160 x 120"},
    {"silencer takes only its own size", 0, {{IDC_SIL_ACCEPTONLY, L"on"}}, -1, nullptr},
    {"silencer takes other sizes",
     2,
     {{IDC_SIL_ACCEPTONLY, L"off"}, {IDC_SIL_RANGE0, L"160"}, {IDC_SIL_RANGE0 + 1, L"250"}},
     -1,
     nullptr},
    {"silencer fits another damper", 0, {{IDC_SIL_DAMPERS, L"+QEJ"}}, 11, L"QAL, QEJ"},
    {"silencer no longer fits its damper", 0, {{IDC_SIL_DAMPERS, L"-QAL"}}, 11, L""},
};

// The choice in the edit-field dialog 355 of a silencer for a row that had
// the silencer before (empty for none): the item chosen (" -" for none),
// and the ID given to it through "Edit own silencers..." (or none).
struct KeptSilencerChoice {
    const char* what;
    const wchar_t* before;
    const wchar_t* chosen;
    const wchar_t* renamed;
};

const KeptSilencerChoice kKeptSilencerChoices[] = {
    {"a silencer where there was none", L"", L"XYZ", nullptr},
    {"another silencer", L"ABC", L"XYZ", nullptr},
    {"no silencer", L"ABC", L" -", nullptr},
    {"a silencer renamed in its list", L"", L"ABC", L"ABC-2"},
    {"the row's silencer renamed in its list", L"XYZ", L"XYZ", L"XYZ-2"},
};

// One change in the beam group dialog 504 of a group that starts as the
// product's beam 1 (MOJ 1200, coil 800) behind infill 1: the inputs set
// first (beam 2 on, a total airflow within the limits of the beams it then
// has, and "Update results"), then the change. The beam columns' controls:
// module 170/210, length 140/171/211, nozzle type 141/172, water connection
// 147/178, water mass flow 148/179/219, velocity controls 149/150, 180/181,
// opening slider 133; the infill columns' module 130/160 and length
// 131/191. Not in the table: the case (102, 103), as OK settles the other
// case and the group opens in cooling again; the beam's options and
// accessories, which are the options dialog's own.
struct KeptGroupField {
    const char* what;
    bool opening; // the beam has an adjustable opening
    std::vector<dsgkept::GroupStep> first;
    std::vector<dsgkept::GroupStep> change;
};

const std::vector<dsgkept::GroupStep> kBeamTwo = {dsgkept::chosen(170, 1), dsgkept::typed(BGD_EDIT_FIRST, L"40")};
const std::vector<dsgkept::GroupStep> kBeamThree = {dsgkept::chosen(170, 1), dsgkept::chosen(210, 1),
                                                    dsgkept::typed(BGD_EDIT_FIRST, L"40")};
const std::vector<dsgkept::GroupStep> kAirflowForLength = {dsgkept::typed(BGD_EDIT_FIRST, L"30")};

const KeptGroupField kKeptGroupFields[] = {
    {"group total airflow", false, {}, {dsgkept::typed(BGD_EDIT_FIRST, L"30")}},
    {"group nozzle airflow", false, {}, {dsgkept::clicked(111), dsgkept::typed(BGD_EDIT_FIRST + 1, L"20")}},
    {"group chamber pressure", false, {}, {dsgkept::clicked(112), dsgkept::typed(BGD_EDIT_FIRST + 2, L"150")}},
    {"group room temperature", false, {}, {dsgkept::typed(BGD_ROOM_TEMP, L"22.0")}},
    {"group supply air", false, {}, {dsgkept::typed(BGD_SUPPLY_TEMP, L"16.0")}},
    {"group inlet water", false, {}, {dsgkept::typed(BGD_INLET_TEMP, L"15.0")}},
    {"group heating pipe", false, {}, {dsgkept::chosen(BGD_HEATING_PIPE, 1)}},
    {"infill 1 off", false, {}, {dsgkept::chosen(130, 0)}},
    {"infill 1 length", false, {}, {dsgkept::chosen(131, 1)}},
    {"beam 1 length", false, kAirflowForLength, {dsgkept::chosen(140, 1)}},
    {"beam 1 nozzle type", false, {}, {dsgkept::chosen(141, 1)}},
    {"beam 1 water mass flow", false, {}, {dsgkept::typed(148, L"0.050")}},
    {"beam 1 left velocity control", false, {}, {dsgkept::chosen(149, 1)}},
    {"beam 1 right velocity control", false, {}, {dsgkept::chosen(150, 2)}},
    {"beam 1 opening", true, {}, {dsgkept::slid(133, 70)}},
    {"beam 2 on", false, kAirflowForLength, {dsgkept::chosen(170, 1)}},
    {"infill 2 off", false, kBeamTwo, {dsgkept::chosen(160, 0)}},
    {"beam 2 length", false, kBeamTwo, {dsgkept::chosen(171, 2)}},
    {"beam 2 nozzle type", false, kBeamTwo, {dsgkept::chosen(172, 1)}},
    {"beams 1 and 2 serial", false, kBeamTwo, {dsgkept::chosen(147, 1), dsgkept::chosen(178, 1)}},
    {"beam 2 water mass flow", false, kBeamTwo, {dsgkept::typed(179, L"0.060")}},
    {"beam 2 velocity controls", false, kBeamTwo, {dsgkept::chosen(180, 2), dsgkept::chosen(181, 1)}},
    {"beam 3 on", false, kBeamTwo, {dsgkept::chosen(210, 1)}},
    {"infill 3 length", false, kBeamThree, {dsgkept::chosen(191, 1)}},
    {"beam 3 length", false, kBeamThree, {dsgkept::chosen(211, 1)}},
    {"beam 3 water mass flow", false, kBeamThree, {dsgkept::typed(219, L"0.070")}},
};

// What the group shows of its calculation: beam 1's airflow 142, primary
// air 146, coil 151 and total 152 capacity, water pressure drop 153,
// outlet water 154 and sound 155; the total pressure drop and the group's
// totals.
const std::vector<int> kGroupResults = {142, 146, 151, 152, 153, 154, 155, 119, 1225, 1226, 1227, 1228};

std::string narrow(const std::wstring& w)
{
    return std::string(w.begin(), w.end());
}

// A result shown again: the same text, or for a number the same within
// 0.5 %. The design-data text keeps its numbers to its own decimals, so a
// total power may come back one watt apart.
::testing::AssertionResult sameResult(const std::wstring& shown, const std::wstring& updated)
{
    if (shown == updated)
        return ::testing::AssertionSuccess();
    wchar_t* end1 = nullptr;
    wchar_t* end2 = nullptr;
    const double a = std::wcstod(shown.c_str(), &end1), b = std::wcstod(updated.c_str(), &end2);
    if (end1 != shown.c_str() && *end1 == 0 && end2 != updated.c_str() && *end2 == 0 &&
        std::fabs(a - b) <= 0.005 * std::fabs(b))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << narrow(shown) << " shown again, " << narrow(updated) << " after the update";
}

// The results the dialog shows after "Update results", each a number,
// then OK, which must close it.
void resultsThenOk(const DialogDriver& d, const std::vector<int>& results, std::vector<std::wstring>& updated)
{
    for (int id : results) {
        updated.push_back(d.text(id));
        EXPECT_NE(updated.back().find_first_of(L"0123456789"), std::wstring::npos)
            << "result field " << id << " shows " << narrow(updated.back());
    }
    d.ok();
    if (d.open()) {
        ADD_FAILURE() << "OK refused: " << narrow(d.status());
        d.cancel();
    }
}

// The dialog family the dispatcher chose last: each opener is wrapped to
// say which it is before the dialog runs.
struct FamilyOpener {
    int family;
    dsgdlg_openertype dsgdlg_openerstype::*opener;
};
constexpr FamilyOpener kFamilyOpeners[] = {
    {201, &dsgdlg_openerstype::beam_201},         {204, &dsgdlg_openerstype::two_chamber_204},
    {207, &dsgdlg_openerstype::nozzle_207},       {202, &dsgdlg_openerstype::mixing_202_205},
    {206, &dsgdlg_openerstype::mixing_206_208},   {203, &dsgdlg_openerstype::displacement_203},
    {209, &dsgdlg_openerstype::panel_209},        {210, &dsgdlg_openerstype::panel_210},
};
dsgdlg_openerstype keptRealOpeners;
int keptOpenedFamily = 0;

template <size_t I>
int16_t keptFamilyOpener(dsgdlg_statetype* state, HWND owner)
{
    keptOpenedFamily = kFamilyOpeners[I].family;
    return (keptRealOpeners.*kFamilyOpeners[I].opener)(state, owner);
}

template <size_t... I>
void keptWrapOpeners(std::index_sequence<I...>)
{
    keptRealOpeners = dsgdlg_openers;
    ((dsgdlg_openers.*kFamilyOpeners[I].opener = keptFamilyOpener<I>), ...);
}

// The dialog a script runs in: the slot dialog 208 is the mixing opener's
// dialog with the slot combos.
int keptFamily(const DialogDriver& d)
{
    return keptOpenedFamily == 206 && d.exists(301) ? 208 : keptOpenedFamily;
}

// What a field shows: an edit's number, a combo box's chosen item.
std::wstring keptShown(const DialogDriver& d, const KeptField& c)
{
    return c.combo ? d.comboText(c.field, d.comboSelection(c.field)) : d.text(c.field);
}

// A combo box's item or a text field (a room's code or name) by its text,
// a number by its value.
bool keptSame(const std::wstring& shown, const KeptField& c)
{
    wchar_t* end = nullptr;
    std::wcstod(c.typed, &end);
    const bool text = c.combo || end == c.typed || *end != L'\0';
    return text ? shown == c.typed : std::wcstod(shown.c_str(), nullptr) == std::wcstod(c.typed, nullptr);
}

// The change: the text typed, or the combo box's item of that text chosen.
void keptChange(const DialogDriver& d, const KeptField& c)
{
    if (!c.combo) {
        d.set(c.field, c.typed);
        return;
    }
    for (int i = 0; i < d.comboCount(c.field); ++i)
        if (d.comboText(c.field, i) == c.typed) {
            d.select(c.field, i);
            return;
        }
    ADD_FAILURE() << "no item " << narrow(c.typed) << " in combo box " << c.field;
}

int keptComboItem(const DialogDriver& d, const std::wstring& text)
{
    for (int i = 0; i < d.comboCount(IDC_SILFIELD_COMBO); ++i)
        if (d.comboText(IDC_SILFIELD_COMBO, i) == text)
            return i;
    return -1;
}

std::wstring keptComboChoice(const DialogDriver& d)
{
    return d.comboText(IDC_SILFIELD_COMBO, d.comboSelection(IDC_SILFIELD_COMBO));
}

class DsgDialogKeptSilencers : public dsgkept::KeptSilencers {
protected:
    // The three silencers of the tables, saved.
    void storeThree()
    {
        storeAndRead({dsgkept::keptSilencer(L"ABC", 300, 200, 100), dsgkept::keptSilencer(L"XYZ", 160, 0, 100),
                      dsgkept::keptSilencer(L"ONLY", 200, 0, 0)});
    }
    // Opens the silencer dialog of the list's row.
    static void editRow(const DialogDriver& list, int32_t row)
    {
        qlw_set_current_rec(GetDlgItem(list.dlg(), IDC_SILLIST_LIST), row);
        SendMessageW(list.dlg(), WM_COMMAND, IDM_SILLIST_EDIT, 0);
    }
    static void expectShown(const DialogDriver& d, const KeptSilencerField& c)
    {
        for (const dsgkept::SilencerStep& step : c.steps)
            EXPECT_EQ(dsgkept::shownFor(d, step), step.value) << "field " << step.field;
    }
};

class DsgDialogKeptGroups : public dsgkept::KeptGroups {};

class DsgDialogKept : public dsgpreptest::DesignDialogTest {
protected:
    void SetUp() override
    {
        DesignDialogTest::SetUp();
        keptWrapOpeners(std::make_index_sequence<std::size(kFamilyOpeners)>());
    }
    void TearDown() override
    {
        dsgdlg_openers_reset();
        DesignDialogTest::TearDown();
    }
};

} // namespace

TEST_F(DsgDialogKept, EachFieldAcceptedShowsAgainWithItsResults)
{
    for (const KeptField& c : kKeptFields) {
        SCOPED_TRACE(c.what);
        std::vector<std::wstring> updated;
        auto block = designedBlock(c.method, c.code, c.params, [&](DialogDriver& d) {
            EXPECT_EQ(keptFamily(d), c.family) << "the dialog the program opens";
            if (c.choose) {
                EXPECT_TRUE(d.enabled(c.choose)) << "a mode the user can choose";
                d.check(c.choose);
            }
            EXPECT_TRUE(d.enabled(c.field)) << "a field the user can change";
            EXPECT_FALSE(keptSame(keptShown(d, c), c)) << "the typed value is a change";
            if (c.also)
                d.set(c.also, c.alsoTyped);
            keptChange(d, c);
            updateResults(d);
            resultsThenOk(d, c.results, updated);
        });

        auto page = rowBlock(c.method, c.code, c.params, *block);
        ASSERT_EQ(ombr_entry(page.get()), 0) << "the method page after OK";
        auto row = rowBlock(c.method, c.code, c.params, *page);
        withDialog(row.get(), [&](DialogDriver& d) {
            EXPECT_TRUE(keptSame(keptShown(d, c), c)) << narrow(keptShown(d, c));
            for (size_t i = 0; i < c.results.size() && i < updated.size(); ++i)
                EXPECT_TRUE(sameResult(d.text(c.results[i]), updated[i])) << "result field " << c.results[i];
            d.cancel();
        });
    }
}

// "Lock summer+winter airflows" checked and accepted is checked again on the
// row's dialog: the beam keeps it in its device record, the kitchen supply
// unit (an airflow device) in its own design data.
TEST_F(DsgDialogKept, TheAirflowLockAcceptedIsCheckedAgain)
{
    struct Locked {
        const char* what;
        int16_t method;
        const char* code;
        const char* params;
        const wchar_t* airflow; // typed where the device has no default airflow
    };
    const Locked cases[] = {
        {"beam JEN", 111, "JEN/A-125-2400", kJen, nullptr},
        {"kitchen supply unit QIW", 173, "QIW-1000-300", kQiw, L"120"},
    };
    constexpr int kLock = 128;
    for (const Locked& c : cases) {
        SCOPED_TRACE(c.what);
        auto block = designedBlock(c.method, c.code, c.params, [&](DialogDriver& d) {
            EXPECT_FALSE(d.checked(kLock));
            if (c.airflow)
                d.set(DSGDLG_AIRFLOW_ID, c.airflow);
            d.check(kLock);
            updateResults(d);
            accept(d);
        });
        auto page = rowBlock(c.method, c.code, c.params, *block);
        ASSERT_EQ(ombr_entry(page.get()), 0) << "the method page after OK";
        auto row = rowBlock(c.method, c.code, c.params, *page);
        withDialog(row.get(), [&](DialogDriver& d) {
            EXPECT_TRUE(d.checked(kLock));
            d.cancel();
        });
    }
}

// An installation height the user cannot set (its field disabled) is the
// room's: the kitchen supply unit hangs at the ceiling of the room given,
// whether the dialog opens on a higher room or the room height is changed
// in it.
TEST_F(DsgDialogKept, AnInstallationHeightTheUserCannotSetFollowsTheRoom)
{
    auto block = pageBlock(173, "QIW-1000-300", kQiw);
    withDialog(block.get(), [&](DialogDriver& d) {
        EXPECT_FALSE(d.enabled(DSGDLG_HEIGHT_ID));
        EXPECT_EQ(d.text(DSGDLG_HEIGHT_ID), L"2.60");
        d.set(DSGDLG_AIRFLOW_ID, L"120");
        d.set(507, L"3.1");
        d.click(kUpdateResults);
        EXPECT_EQ(d.text(DSGDLG_HEIGHT_ID), L"3.10");
        d.cancel();
    });
    block->room.rhe = 3.1f;
    withDialog(block.get(), [&](DialogDriver& d) {
        EXPECT_EQ(d.text(DSGDLG_HEIGHT_ID), L"3.10");
        d.cancel();
    });
}

// A chamber pressure that gives no airflow is refused, and the status says
// why instead of "*OK*"; OK keeps the dialog open.
TEST_F(DsgDialogKept, ChamberPressureWithoutAirflowIsRefusedWithItsReason)
{
    struct Refused {
        const char* what;
        int choose;
        int field;
    };
    const Refused cases[] = {{"first chamber", 122, 177}, {"second chamber", 132, 303}};
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.what);
        auto block = newBlock(111, "QOK/A-125-2400", kQok);
        qa_builtin_room(&block->room);
        block->room.status = 1;
        ASSERT_EQ(ombr_entry(block.get()), 0) << "the method page";
        withDialog(block.get(), [&](DialogDriver& d) {
            d.check(c.choose);
            d.set(c.field, L"0");
            d.click(kUpdateResults);
            EXPECT_EQ(d.status().rfind(L"*OK*", 0), std::wstring::npos) << narrow(d.status());
            EXPECT_NE(d.status().find(L"pressure"), std::wstring::npos) << narrow(d.status());
            d.ok();
            EXPECT_TRUE(d.open()) << "OK refused";
            EXPECT_NE(d.status().find(L"pressure"), std::wstring::npos) << narrow(d.status());
            d.cancel();
        });
    }
}

// Each field of the silencer dialog changed and accepted shows again when
// the dialog opens again, in the list and after the list's OK saved it;
// a change cancelled after it is lost and only it.
TEST_F(DsgDialogKeptSilencers, EachSilencerFieldAcceptedShowsAgainInItsList)
{
    for (const KeptSilencerField& c : kKeptSilencerFields) {
        SCOPED_TRACE(c.what);
        storeThree();
        const bool touchesLength = std::any_of(c.steps.begin(), c.steps.end(), [](const dsgkept::SilencerStep& s) {
            return s.field == IDC_SIL_LENGTH;
        });
        const dsgkept::SilencerStep cancelled = {touchesLength ? IDC_SIL_ID : IDC_SIL_LENGTH, L"4321"};
        std::wstring beforeCancelled;
        {
            DialogDriver d;
            d.then([&](DialogDriver& list) {
                const HWND records = GetDlgItem(list.dlg(), IDC_SILLIST_LIST);
                editRow(list, c.row);
                if (c.column >= 0)
                    EXPECT_EQ(dsgkept::listCell(records, c.row, c.column), c.cell);
                editRow(list, c.row);
                editRow(list, c.row);
                if (c.column >= 0)
                    EXPECT_EQ(dsgkept::listCell(records, c.row, c.column), c.cell) << "after the cancelled change";
                list.ok();
            });
            d.then([&](DialogDriver& one) {
                for (const dsgkept::SilencerStep& step : c.steps)
                    dsgkept::applyStep(one, step);
                one.ok();
                EXPECT_FALSE(one.open()) << "OK refused";
                if (one.open())
                    one.cancel();
            });
            d.then([&](DialogDriver& one) {
                expectShown(one, c);
                beforeCancelled = one.text(cancelled.field);
                dsgkept::applyStep(one, cancelled);
                one.cancel();
            });
            d.then([&](DialogDriver& one) {
                expectShown(one, c);
                EXPECT_EQ(one.text(cancelled.field), beforeCancelled) << "the cancelled change";
                one.cancel();
            });
            ASSERT_EQ(silencer_list_dlg(nullptr), 0);
            EXPECT_EQ(d.scriptsRun(), 4);
        }

        ASSERT_EQ(qpsi_read_silencers(ddq().c_str()), 0) << "the saved silencers";
        DialogDriver again;
        again.then([&](DialogDriver& list) {
            if (c.column >= 0)
                EXPECT_EQ(dsgkept::listCell(GetDlgItem(list.dlg(), IDC_SILLIST_LIST), c.row, c.column), c.cell);
            editRow(list, c.row);
            list.cancel();
        });
        again.then([&](DialogDriver& one) {
            expectShown(one, c);
            one.cancel();
        });
        EXPECT_EQ(silencer_list_dlg(nullptr), -1);
        EXPECT_EQ(again.scriptsRun(), 2);
    }
}

// The silencer chosen in the edit field is the field's value opened again;
// another choice cancelled leaves it, and OK without a change keeps it. A
// silencer given a new ID through "Edit own silencers..." stays chosen.
TEST_F(DsgDialogKeptSilencers, TheSilencerChosenForAFieldShowsAgain)
{
    for (const KeptSilencerChoice& c : kKeptSilencerChoices) {
        SCOPED_TRACE(c.what);
        storeThree();
        qpsi_silencertype record{};
        if (c.before[0] != L'\0')
            ASSERT_GE(qpsi_find_silencer(c.before, &record), 0);
        const std::wstring kept = c.renamed != nullptr ? c.renamed : c.chosen;
        DialogDriver d;
        d.then([&](DialogDriver& field) {
            EXPECT_EQ(keptComboChoice(field), c.before[0] != L'\0' ? c.before : L" -");
            field.select(IDC_SILFIELD_COMBO, keptComboItem(field, c.chosen));
            if (c.renamed != nullptr) {
                field.click(IDC_SILFIELD_EDITLIST);
                EXPECT_EQ(keptComboChoice(field), kept) << "after the list";
            }
            field.ok();
        });
        if (c.renamed != nullptr) {
            const int32_t row = qpsi_find_silencer(c.chosen, nullptr);
            d.then([row](DialogDriver& list) {
                // A silencer inserted before it moves it down the list.
                qlw_set_current_rec(GetDlgItem(list.dlg(), IDC_SILLIST_LIST), 0);
                SendMessageW(list.dlg(), WM_COMMAND, IDM_SILLIST_INSERT, 0);
                editRow(list, row + 1);
                list.ok();
            });
            d.then([](DialogDriver& one) {
                one.set(IDC_SIL_ID, L"FIRST");
                one.set(IDC_SIL_SIZE, L"100");
                one.set(IDC_SIL_LENGTH, L"500");
                one.ok();
            });
            d.then([&c](DialogDriver& one) {
                one.set(IDC_SIL_ID, c.renamed);
                one.ok();
            });
        }
        ASSERT_EQ(silencer_field_pick(nullptr, L"Silencer", nullptr, nullptr, &record), 0);
        EXPECT_EQ(std::wstring(record.id), kept == L" -" ? L"" : kept);

        DialogDriver again;
        again.then([&](DialogDriver& field) {
            EXPECT_EQ(keptComboChoice(field), kept) << "opened again";
            field.select(IDC_SILFIELD_COMBO, field.comboSelection(IDC_SILFIELD_COMBO) == 1 ? 2 : 1);
            field.cancel();
        });
        again.then([&](DialogDriver& field) {
            EXPECT_EQ(keptComboChoice(field), kept) << "after another choice cancelled";
            field.ok();
        });
        const qpsi_silencertype accepted = record;
        EXPECT_EQ(silencer_field_pick(nullptr, L"Silencer", nullptr, nullptr, &record), -1);
        EXPECT_EQ(silencer_field_pick(nullptr, L"Silencer", nullptr, nullptr, &record), 0);
        EXPECT_EQ(std::memcmp(&record, &accepted, sizeof record), 0) << "OK without a change";
        EXPECT_EQ(again.scriptsRun(), 2);
    }
}

// Each input of the beam group dialog changed, "Update results" and OK:
// the group opened again shows the change and the results it had.
TEST_F(DsgDialogKeptGroups, EachGroupFieldAcceptedShowsAgainWithItsResults)
{
    for (const KeptGroupField& c : kKeptGroupFields) {
        SCOPED_TRACE(c.what);
        auto block = groupBlock(c.opening);
        std::vector<std::wstring> updated;
        {
            DialogDriver d;
            d.then([&](DialogDriver& group) {
                group.timer();
                for (const dsgkept::GroupStep& step : c.first)
                    dsgkept::applyGroupStep(group, step);
                group.timer();
                EXPECT_EQ(group.status(), L"*OK*") << narrow(group.status());
                // Each change recalculated as its timer would.
                for (const dsgkept::GroupStep& step : c.change) {
                    EXPECT_FALSE(dsgkept::groupShows(group, step)) << "the value is a change";
                    dsgkept::applyGroupStep(group, step);
                    group.timer();
                }
                EXPECT_EQ(group.status(), L"*OK*") << narrow(group.status());
                resultsThenOk(group, kGroupResults, updated);
            });
            ASSERT_EQ(beam_group_edit(block.get()), 0);
        }
        DialogDriver again;
        again.then([&](DialogDriver& group) {
            for (const dsgkept::GroupStep& step : c.change)
                EXPECT_TRUE(dsgkept::groupShows(group, step));
            for (size_t i = 0; i < kGroupResults.size() && i < updated.size(); ++i)
                EXPECT_TRUE(sameResult(group.text(kGroupResults[i]), updated[i])) << "result field " << kGroupResults[i];
            group.cancel();
        });
        EXPECT_EQ(beam_group_edit(block.get()), 999);
        EXPECT_EQ(again.scriptsRun(), 1);
    }
}
