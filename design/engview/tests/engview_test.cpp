// The engineering view's command engine on sample rows: argument errors,
// row messages and their removal, links and plain edits, edits through
// the (faked) edit dialog, the recalculation against the sample data's
// own laws, and the host's look-up of the export.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "air_water_oracle.h"
#include "beams/qpbe_zunt.h"
#include "capacity/beam_capacity.h"
#include "capacity/dsg_capservice.h"
#include "capacity/dsg_design_values.h"
#include "database/duv_database.h"
#include "database/velda_access.h"
#include "db/qtd_database.h"
#include "dialogs/dsgdlg_nozzlecalls.h"
#include "dialogs/tests/dsgdlg_driver.h"
#include "designdata/qa_designdata.h"
#include "dsg_fake_services.h"
#include "dsg_host_harness.h"
#include "dsg_sample_block.h"
#include "engview/engview_calc.h"
#include "engview/engview_field.h"
#include "engview/engview_ids.h"
#include "engview/engview_limits.h"
#include "engview/engview_recalc.h"
#include "engview/engview_rows.h"
#include "entry/dsg_entry.h"
#include "entry/dsg_state.h"
#include "prepare/dsg_complete.h"
#include "env/qa_appenv.h"
#include "listwnd/qlw.h"
#include "modal_ui_harness.h"
#include "readers/dsg_recset.h"
#include "tav_test_support.h"
#include "room/qa_default_room.h"
#include "tests/dsg_boost_finder.h"
#include "tools/tools_ids.h"

namespace {

using Block = std::unique_ptr<ombr_methoddatatype>;

// The edit dialog as the tests answer it: what it was shown and what the
// user typed (answer 0 OK, 1 cancel).
struct EditFake {
    int editAnswer = 0;
    int editCalls = 0;
    float editValue = 0.0f, editValue2 = 0.0f;
    std::wstring editText;
    float shownMin = 0.0f, shownMax = 0.0f;
    int shownFlags = 0;
    std::wstring shownLabel;
    float shownValue = 0.0f, shownValue2 = 0.0f;
    std::wstring shownText;
    bool keepShown = false;  // OK with what the dialog showed
};
EditFake g_edit;

int fakeEdit(HWND, engview_fieldtype* fd)
{
    ++g_edit.editCalls;
    g_edit.shownMin = fd->minimum;
    g_edit.shownMax = fd->maximum;
    g_edit.shownFlags = fd->field_flags;
    g_edit.shownLabel = fd->label;
    g_edit.shownValue = fd->value;
    g_edit.shownValue2 = fd->value2;
    g_edit.shownText = fd->text;
    if (g_edit.editAnswer != 0)
        return 1;
    if (g_edit.keepShown)
        return 0;
    fd->value = g_edit.editValue;
    fd->value2 = g_edit.editValue2;
    const size_t n = std::min<size_t>(g_edit.editText.size(), ENGVIEW_TEXT_SIZE - 1);
    g_edit.editText.copy(fd->text, n);
    fd->text[n] = L'\0';
    return 0;
}

std::string narrowOf(const std::wstring& w)
{
    return std::string(w.begin(), w.end());
}

// The rows and message arrays of a call, released at the end of a test.
class Call {
public:
    Call()
    {
        gwarray_init(&rows, sizeof(ombr_methoddatatype));
        gwptrarray_init(&messages);
    }
    ~Call()
    {
        gwarray_release(&rows);
        gwszarray_release(&messages);
    }
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;
    void add(const ombr_methoddatatype& b) { ASSERT_EQ(gwarray_append(&rows, &b), 0); }
    int16_t run(const char* command, int16_t mode = 0)
    {
        return engview_calc(nullptr, &rows, command, L"Field", mode, &messages);
    }
    Block row(int32_t i) const
    {
        auto b = std::make_unique<ombr_methoddatatype>();
        gwarray_get(&rows, i, b.get());
        return b;
    }
    std::vector<std::string> lines() const
    {
        std::vector<std::string> out;
        char buf[400];
        for (int32_t i = 0; i < messages.count; ++i)
            if (gwszarray_get(&messages, i, buf, sizeof buf) == 0)
                out.push_back(buf);
        return out;
    }
    gwarray rows;
    gwszarray messages;
};

// A memory device context the method entry draws its pictures into.
class PictureDc {
public:
    PictureDc()
    {
        HDC screen = GetDC(nullptr);
        dc_ = CreateCompatibleDC(screen);
        bmp_ = CreateCompatibleBitmap(screen, 150, 170);
        old_ = SelectObject(dc_, bmp_);
        ReleaseDC(nullptr, screen);
    }
    ~PictureDc()
    {
        SelectObject(dc_, old_);
        DeleteObject(bmp_);
        DeleteDC(dc_);
    }
    PictureDc(const PictureDc&) = delete;
    PictureDc& operator=(const PictureDc&) = delete;
    HDC dc() const { return dc_; }

private:
    HDC dc_ = nullptr;
    HBITMAP bmp_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

class EngView : public ::testing::Test {
protected:
    void SetUp() override
    {
        dsgtest::fakes() = {};
        g_edit = {};
        engview_dialogs_reset();
        engview_dialogs.edit = fakeEdit;
        const std::string f = narrowOf(tavtest::binPath() + L"\\data");
        qa_init_paths("TavTest", f.c_str(), f.c_str(), f.c_str(), "");
    }
    void TearDown() override
    {
        engview_dialogs_reset();
        qtd_close();
        qa_init_paths("TavTest", "", "", "", "");
    }
    // A row of the product, designed by the method entry (no dialog), with
    // a room and an installation as the engineer view hands them over.
    Block designedRow(int16_t method, const char* code, const char* params)
    {
        auto block = dsgtest::sampleBlock(method, code, params);
        for (HDC& dc : block->dc)
            dc = dc_.dc();
        block->picwidth = 150;
        block->picheight = 170;
        std::strcpy(block->room.rcd, "R1");
        std::strcpy(block->room.rnm, "Office");
        EXPECT_EQ(ombr_entry(block.get()), 0);
        block->room.status = 3;
        for (HDC& dc : block->dc)
            dc = nullptr;
        return block;
    }
    PictureDc dc_;
    Block jen(int16_t method = 111)
    {
        return designedRow(method, "JEN/A-125-2400",
                           method >= 400 ? "S=A|D=125|L=2400|TC=C" : "S=A|D=125|L=2400");
    }
};

// The sample JEN's nozzles give K / sqrt(0.444) per metre of its 2.25 m
// active length: q = 2.25 x sqrt(dpm / 0.444) per device.
double jenPressureOf(double airflow_per_device)
{
    const double k = airflow_per_device / 2.25;
    return 0.444 * k * k;
}

// Checks the rows in one call and gives the call with how far the read
// counter moved while it ran.
std::unique_ptr<Call> checkedCounting(std::initializer_list<const ombr_methoddatatype*> rows,
                                      int32_t (*counter)(), int32_t* reads)
{
    auto call = std::make_unique<Call>();
    for (const ombr_methoddatatype* r : rows)
        call->add(*r);
    const int32_t before = counter();
    EXPECT_EQ(call->run("CHECK"), 0);
    *reads = counter() - before;
    return call;
}

// Rows 0, 2, 4 of the mixed call end as `even` alone, rows 1, 3 as `odd`.
void expectAlternatingRowsAsAlone(const Call& mixed, const Call& even, const Call& odd)
{
    for (int32_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const auto expected = (i % 2 == 0 ? even : odd).row(0);
        EXPECT_EQ(std::memcmp(mixed.row(i).get(), expected.get(), sizeof *expected), 0);
    }
}

// The row after the total pressure `dp` is typed into its edit: the edit
// ends without a message and the row keeps the user's pressure (BAS 3).
Block pressureTyped(const ombr_methoddatatype& row, float dp)
{
    g_edit.editValue = dp;
    Call call;
    call.add(row);
    EXPECT_EQ(call.run("BD2"), 0);
    auto after = call.row(0);
    EXPECT_STREQ(narrowOf(after->result).c_str(), "");
    EXPECT_EQ(+after->beamrows[0].bas, 3);
    return after;
}

} // namespace

TEST_F(EngView, ArgumentsRefusedBeforeAnything)
{
    Call call;
    EXPECT_EQ(call.run("CHECK"), -2);  // no rows
    auto row = jen();
    call.add(*row);
    EXPECT_EQ(call.run("CHECK", 2), -2);
    EXPECT_EQ(engview_calc(nullptr, nullptr, "CHECK", L"", 0, &call.messages), -2);
    EXPECT_EQ(engview_calc(nullptr, &call.rows, "CHECK", L"", 0, nullptr), -2);
    EXPECT_EQ(call.run("NOSUCH"), -1);
    EXPECT_EQ(std::memcmp(call.row(0).get(), row.get(), sizeof *row), 0);
    EXPECT_EQ(g_edit.editCalls, 0);
}

TEST_F(EngView, HostFindsTheEngineByItsDecoratedName)
{
    dsgtest::LoadedDesignModule module;
    using Fn = int16_t(WINAPI*)(HWND, gwarray*, const char*, const wchar_t*, int16_t, gwarray*);
    const Fn fn = module.find<Fn>("_engview_calc@24");
    ASSERT_NE(fn, nullptr);
    Call call;
    EXPECT_EQ(fn(nullptr, &call.rows, "CHECK", L"", 0, &call.messages), -2);
    auto row = jen();
    call.add(*row);
    EXPECT_EQ(fn(nullptr, &call.rows, "check", L"", 0, &call.messages), 0);
}

TEST_F(EngView, CheckOnAJenCoolingRowKeepsItsOperatingPoint)
{
    auto row = jen();
    Call call;
    call.add(*row);
    ASSERT_EQ(call.run("CHECK"), 0);
    auto after = call.row(0);
    const dsg_devicetype& d = after->beamrows[0];
    const int n = after->layout.nsupply;
    ASSERT_GT(n, 0);
    EXPECT_NEAR(+d.bd1, jenPressureOf(d.bq1 / n), 0.05);
    EXPECT_GT(+d.bd2, +d.bd1);
    EXPECT_STREQ(narrowOf(after->result).c_str(), "");
    for (const std::string& l : call.lines())
        ADD_FAILURE() << l;
}

TEST_F(EngView, OneRowAirflowEditShowsTheRowsLimitsAndMovesThePressures)
{
    auto row = jen();
    const int n = row->layout.nsupply;
    ASSERT_GT(n, 0);
    const float q = 1.2f * row->beamrows[0].bq1;
    g_edit.editValue = q;
    Call call;
    call.add(*row);
    ASSERT_EQ(call.run("BQ1"), 0);
    EXPECT_EQ(g_edit.editCalls, 1);
    EXPECT_EQ(g_edit.shownLabel, L"Field");
    EXPECT_FALSE(g_edit.shownMin == 0.0f && g_edit.shownMax == 500.0f);
    EXPECT_LT(g_edit.shownMin, q);
    EXPECT_GT(g_edit.shownMax, q);
    auto after = call.row(0);
    const dsg_devicetype& d = after->beamrows[0];
    EXPECT_FLOAT_EQ(+d.bq1, q);
    EXPECT_EQ(+d.bas, 0);
    EXPECT_NEAR(+d.bd1, jenPressureOf(q / n), 0.05);
    EXPECT_GT(+d.bd1, +row->beamrows[0].bd1);
    EXPECT_GT(+d.bd2, +row->beamrows[0].bd2);
}

TEST_F(EngView, SeveralRowsShowTheDefaultRangeAndCancelChangesNothing)
{
    auto a = jen();
    auto b = jen();
    Call call;
    call.add(*a);
    call.add(*b);
    g_edit.editAnswer = 1;
    EXPECT_EQ(call.run("BQ1"), 1);
    EXPECT_FLOAT_EQ(g_edit.shownMin, 0.0f);
    EXPECT_FLOAT_EQ(g_edit.shownMax, 500.0f);
    EXPECT_TRUE(g_edit.shownFlags & ENGVIEW_FIELD_SEVERAL_ROWS);
    EXPECT_EQ(std::memcmp(call.row(1).get(), b.get(), sizeof *b), 0);
}

TEST_F(EngView, LinksCopyTheCasePartsAndUnlinkTouchesOnlyTheFlag)
{
    auto row = jen();
    dsg_devicetype& d = row->beamrows[0];
    d.bas = 0;
    d.baw = 2;
    d.bc5 = 1;
    d.bc6 = 12.0f;
    d.bc8 = 40.0f;
    d.bd4 = 33.0f;
    d.ba1 = 55.0f;
    d.bat = 3;
    Call call;
    call.add(*row);
    ASSERT_EQ(call.run("BSWLC"), 0);
    auto after = call.row(0);
    const dsg_devicetype& l = after->beamrows[0];
    EXPECT_EQ(+l.bsw, 1);
    EXPECT_EQ(+l.bc5, 0);
    EXPECT_FLOAT_EQ(+l.bc6, 0.0f);
    EXPECT_FLOAT_EQ(+l.bc8, 0.0f);
    EXPECT_FLOAT_EQ(+l.bq5, +d.bq1);
    EXPECT_FLOAT_EQ(+l.bd5, +d.bd1);
    EXPECT_FLOAT_EQ(+l.bd6, +d.bd2);
    EXPECT_FLOAT_EQ(+l.bd8, 33.0f);
    EXPECT_FLOAT_EQ(+l.ba5, 55.0f);
    EXPECT_EQ(+l.baw, 0);
    EXPECT_EQ(+l.bax, 3);

    // The reverse, from heating values of its own.
    auto back = jen();
    dsg_devicetype& h = back->beamrows[0];
    h.bas = 2;
    h.baw = 0;
    h.bc1 = 1;
    h.bc2 = 9.0f;
    h.bq5 = 47.0f;
    h.bd6 = 71.0f;
    Call reverse;
    reverse.add(*back);
    ASSERT_EQ(reverse.run("bswlh"), 0);
    const dsg_devicetype& r = reverse.row(0)->beamrows[0];
    EXPECT_EQ(+r.bsw, 1);
    EXPECT_EQ(+r.bc1, 0);
    EXPECT_FLOAT_EQ(+r.bc2, 0.0f);
    EXPECT_EQ(+r.bas, 0);

    Call unlink;
    unlink.add(*after);
    ASSERT_EQ(unlink.run("BSWU"), 0);
    auto unlinked = unlink.row(0);
    EXPECT_EQ(+unlinked->beamrows[0].bsw, 0);
    unlinked->beamrows[0].bsw = 1;
    EXPECT_EQ(std::memcmp(unlinked.get(), after.get(), sizeof *after), 0);
    EXPECT_EQ(g_edit.editCalls, 0);
}

TEST_F(EngView, RoomTextsAndNumbersChangeRowsWithoutRecalculation)
{
    struct Case {
        const char* command;
        const wchar_t* text;
        float value;
    };
    const std::wstring long_note(250, L'n');
    const Case cases[] = {{"RCD", L"ABCDEFGHIJKLMNOP", 0.0f},
                          {"RNM", L"A room name longer than thirty characters", 0.0f},
                          {"RNT", long_note.c_str(), 0.0f},
                          {"RQR", L"", 123.0f},
                          {"RPC", L"", 950.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        auto row = jen();
        row->beamrows[0].bq1 = 1.0f;  // out of range: a recalculation would leave a message
        g_edit.editText = c.text;
        g_edit.editValue = c.value;
        Call call;
        call.add(*row);
        ASSERT_EQ(call.run(c.command), 0);
        auto after = call.row(0);
        EXPECT_EQ(std::memcmp(after->beamrows, row->beamrows, sizeof row->beamrows), 0);
        EXPECT_EQ(after->result[0], L'\0');
        const dsg_roomdatatype& r = after->room;
        const std::string command = c.command;
        if (command == "RCD") {
            EXPECT_STREQ(r.rcd, "ABCDEFGHIJ");
        } else if (command == "RNM") {
            EXPECT_STREQ(r.rnm, "A room name longer than thirty");
        } else if (command == "RNT") {
            EXPECT_EQ(std::string(r.rnt), std::string(200, 'n'));
        } else if (command == "RQR") {
            EXPECT_FLOAT_EQ(+r.rqr, 123.0f);
        } else {
            EXPECT_FLOAT_EQ(+r.rpc, 950.0f);
        }
    }
}

// The edit dialog opens on what the row holds, so that OK without a change
// keeps it: the room's texts and numbers, the device's fields and the side
// setting by its band.
TEST_F(EngView, TheEditDialogOpensOnTheRowsValueAndOkKeepsIt)
{
    struct Case {
        const char* command;
        const wchar_t* text;
        float value;
    };
    const Case cases[] = {{"RCD", L"R1", 0.0f},  {"RNM", L"Office", 0.0f}, {"RNT", L"Facing the yard", 0.0f},
                          {"RWI", L"", 4.5f},    {"RQR", L"", 123.0f},     {"RTS", L"", 24.5f},
                          {"BT1", L"", 17.5f},   {"BIL", L"", 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        auto row = jen();
        std::strcpy(row->room.rnt, "Facing the yard");
        row->room.rwi = 4.5f;
        row->room.rqr = 123.0f;
        row->room.rts = 24.5f;
        row->beamrows[0].bt1 = 17.5f;
        row->beamrows[0].bil = 50;
        g_edit = {};
        g_edit.editAnswer = 1;
        Call shown;
        shown.add(*row);
        EXPECT_EQ(shown.run(c.command), 1);
        ASSERT_EQ(g_edit.editCalls, 1);
        EXPECT_EQ(g_edit.shownText, c.text);
        EXPECT_FLOAT_EQ(g_edit.shownValue, c.value);
    }

    auto row = jen();
    g_edit = {};
    g_edit.keepShown = true;
    Call kept;
    kept.add(*row);
    ASSERT_EQ(kept.run("RNM"), 0);
    EXPECT_STREQ(kept.row(0)->room.rnm, "Office");
}

TEST_F(EngView, OneRowRefusalsBeforeTheDialog)
{
    auto row = jen();
    Call call;
    call.add(*row);
    EXPECT_EQ(call.run("BD4"), -1);  // not of the Zunt Pelmo series
    EXPECT_EQ(g_edit.editCalls, 0);
    EXPECT_EQ(std::memcmp(call.row(0).get(), row.get(), sizeof *row), 0);

    // A product without chamber pressure refuses a one-row measuring
    // pressure.
    auto passive = designedRow(112, "NUW-2400-600", "L=2400|W=600|H=300|SK=100|TC=C");
    Call nuw;
    nuw.add(*passive);
    EXPECT_EQ(nuw.run("BD1"), -1);
    EXPECT_EQ(g_edit.editCalls, 0);
}

TEST_F(EngView, LongCaptionIsBoundedToTheFieldLabel)
{
    auto row = jen();
    Call call;
    call.add(*row);
    g_edit.editAnswer = 1;
    const std::wstring caption(120, L'c');
    EXPECT_EQ(engview_calc(nullptr, &call.rows, "RQR", caption.c_str(), 0, &call.messages), 1);
    EXPECT_EQ(g_edit.shownLabel, std::wstring(ENGVIEW_LABEL_SIZE - 1, L'c'));
}

TEST_F(EngView, SideSettingIsStoredByItsBand)
{
    struct Case {
        float typed;
        int16_t stored;
    };
    for (const Case& c : {Case{2.4f, 50}, Case{3.0f, 0}, Case{1.4f, 100}}) {
        SCOPED_TRACE(c.typed);
        auto a = jen();
        a->room.status = 0;  // no room: recalculation and the row's range do not apply
        auto b = jen();
        b->beamrows[0].bil = 75;
        b->beamrows[0].coolflag1 = 0;  // no case part to recalculate
        g_edit.editValue = c.typed;
        Call call;
        call.add(*a);
        call.add(*b);
        ASSERT_EQ(call.run("BIL"), 0);
        EXPECT_EQ(+call.row(1)->beamrows[0].bil, c.stored);
        ASSERT_EQ(call.lines().size(), 1u);
        EXPECT_EQ(call.lines()[0].rfind("JEN/A-125-2400: Command aborted, design data isn't initialized.", 0), 0u);
    }
}

TEST_F(EngView, RowsWithoutInstallationAreSkippedWithTheRoomPrefix)
{
    auto bare = jen();
    bare->layout.status = 0;
    auto good = jen();
    good->room.rqr = 5.0f;
    g_edit.editValue = 77.0f;
    Call call;
    call.add(*bare);
    call.add(*good);
    ASSERT_EQ(call.run("RQ2"), 0);
    EXPECT_FLOAT_EQ(+call.row(0)->room.rq2, 0.0f);
    EXPECT_FLOAT_EQ(+call.row(1)->room.rq2, 77.0f);
    ASSERT_EQ(call.lines().size(), 1u);
    EXPECT_EQ(call.lines()[0],
              "R1, Office, JEN/A-125-2400: Command aborted, design data isn't initialized.\r\nPlease initialize it first "
              "in Design mode.");
    // One such row alone: the pre-check refuses the command.
    Call one;
    one.add(*bare);
    EXPECT_EQ(one.run("CHECK"), -2);
    EXPECT_EQ(one.lines().size(), 1u);
}

TEST_F(EngView, SupplyTemperatureOutsideTheUserLimitsLeavesARowMessage)
{
    auto row = jen();
    row->userlimits.uss |= 64;
    row->userlimits.ut5 = 19.0f;
    row->userlimits.ut6 = 21.0f;  // the designed 18 degC lies below
    Call call;
    call.add(*row);
    ASSERT_EQ(call.run("CHECK"), 0);
    EXPECT_EQ(narrowOf(call.row(0)->result), "BT1=Value is out of range");
}

TEST_F(EngView, ChangeoverCheckRunsTheCoolingAndTheChangeoverCase)
{
    auto row = jen(411);
    row->beamrows[0].coolflag1 = 3;
    row->beamrows[0].coolflag2 = 3;
    row->beamrows[0].bq1 = row->beamrows[0].bq5;
    row->beamrows[0].bt1 = 18.0f;
    row->beamrows[0].bv1 = 18.0f;
    row->userlimits.uss |= 64;
    row->userlimits.ut5 = 30.0f;
    row->userlimits.ut6 = 40.0f;
    row->userlimits.usw |= 64;
    row->userlimits.uv5 = 10.0f;
    row->userlimits.uv6 = 12.0f;
    Call call;
    call.add(*row);
    ASSERT_EQ(call.run("CHECK"), 0);
    EXPECT_EQ(narrowOf(call.row(0)->result), "BT1=Value is out of range|BT5=Value is out of range");

    // Without the cooling part the cooling case is skipped silently.
    row->beamrows[0].coolflag1 = 0;
    Call heating;
    heating.add(*row);
    ASSERT_EQ(heating.run("CHECK"), 0);
    EXPECT_EQ(narrowOf(heating.row(0)->result), "BT5=Value is out of range");
    EXPECT_TRUE(heating.lines().empty());
}

TEST_F(EngView, RemovingRowMessagesKeepsEveryEntryNotOfTheCase)
{
    auto row = std::make_unique<ombr_methoddatatype>();
    std::memset(row.get(), 0, sizeof *row);
    // Fifteen entries: cooling keys, heating keys, zone keys, one without
    // "=" and one with a key longer than eight characters.
    const wchar_t* text = L"BQ1=a|BQ5=b|OQV=c|BT1=d|BAP=e|NOKEY|BT5=f|SILEN=g|BD2=h|ODP=i|BC4=j|BQ6=k|"
                          L"LONGKEY123=l|BA1=m|BT6=n";
    std::wcscpy(row->result, text);
    engview_msg_remove(row.get(), ENGVIEW_CASE_COOLING);
    EXPECT_EQ(narrowOf(row->result), "BQ5=b|OQV=c|NOKEY|BT5=f|SILEN=g|ODP=i|BQ6=k|LONGKEY123=l|BT6=n");
    engview_msg_remove(row.get(), ENGVIEW_CASE_SUPPLY);
    EXPECT_EQ(narrowOf(row->result), "BQ5=b|NOKEY|BT5=f|BQ6=k|LONGKEY123=l|BT6=n");
}

TEST_F(EngView, RowMessagesStayWithinTheMessageText)
{
    auto row = std::make_unique<ombr_methoddatatype>();
    std::memset(row.get(), 0, sizeof *row);
    std::wmemset(row->result, L'x', OMBR_RESULT_SIZE - 6);
    row->result[OMBR_RESULT_SIZE - 1] = L'\0';
    row->result[OMBR_RESULT_SIZE - 6] = L'\0';
    row->result[OMBR_RESULT_SIZE - 7] = L'\0';
    dsg_st.opcase = 0;
    engview_msg_add_text(row.get(), "BQ1", "BQ5", L"Value is out of range");
    EXPECT_EQ(std::wcslen(row->result), static_cast<size_t>(OMBR_RESULT_SIZE - 7));
    engview_msg_add_text(row.get(), "BQ1", "BQ5", L"V");
    EXPECT_EQ(std::wstring(row->result).substr(OMBR_RESULT_SIZE - 7), L"|BQ1=V");
    row->result[0] = L'\0';
    // An entry holds at most 100 characters, its key and "=" among them.
    engview_msg_add_text(row.get(), "BQ1", "BQ5", std::wstring(150, L'z').c_str());
    EXPECT_EQ(std::wstring(row->result), L"BQ1=" + std::wstring(96, L'z'));
    row->result[0] = L'\0';
    engview_msg_add_text(row.get(), "BQ1", "BQ5", std::wstring(96, L'y').c_str());
    EXPECT_EQ(std::wstring(row->result), L"BQ1=" + std::wstring(96, L'y'));
    dsg_st.opcase = 1;
    row->result[0] = L'\0';
    engview_msg_add_text(row.get(), "BQ1", "BQ5", L"t");
    EXPECT_EQ(narrowOf(row->result), "BQ5=t");
    dsg_st.opcase = 0;
}

// A host's message text that fills the whole field without its terminating
// zero counts as full: no entry is added and nothing after the field is
// read or written.
TEST_F(EngView, UnterminatedMessageTextTakesNoEntry)
{
    auto row = std::make_unique<ombr_methoddatatype>();
    std::memset(row.get(), 0, sizeof *row);
    std::wmemset(row->result, L'x', OMBR_RESULT_SIZE);
    const dsg_roomdatatype room = row->room;
    dsg_st.opcase = 0;
    engview_msg_add_text(row.get(), "BQ1", "BQ5", L"V");
    EXPECT_EQ(std::memcmp(&row->room, &room, sizeof room), 0);
    EXPECT_EQ(std::wstring(row->result, OMBR_RESULT_SIZE), std::wstring(OMBR_RESULT_SIZE, L'x'));
}

namespace {

// A damper row as the engineer view hands it over: room, product and the
// supply zone's airflow.
Block damperRow(const char* code, const char* params, int16_t method)
{
    auto row = std::make_unique<ombr_methoddatatype>();
    std::memset(row.get(), 0, sizeof *row);
    row->method = method;
    std::strcpy(row->productcode, code);
    const std::string text = params;
    const size_t eq = text.find('=');
    std::strcpy(row->params[0].key, text.substr(0, eq).c_str());
    std::strcpy(row->params[0].value, text.substr(eq + 1).c_str());
    row->nparams = 1;
    row->room.status = 3;
    std::strcpy(row->room.rcd, "R2");
    row->air.oqvflag = 1;
    row->air.oqv = 100.0f;
    return row;
}

} // namespace

// The damper view's room texts and zone values open on what the row holds,
// and OK without a change keeps them.
TEST_F(EngView, ADamperRowsEditDialogOpensOnTheRowsValueAndOkKeepsIt)
{
    struct Case {
        const char* command;
        float value;
    };
    for (const Case& c : {Case{"OQV", 100.0f}, Case{"OQM", 60.0f}}) {
        SCOPED_TRACE(c.command);
        auto row = damperRow("NIQ-160", "FR=A", 125);
        row->air.oqmflag = 1;
        row->air.oqm = 60.0f;
        g_edit = {};
        g_edit.editAnswer = 1;
        Call call;
        call.add(*row);
        EXPECT_EQ(call.run(c.command, 1), 1);
        EXPECT_FLOAT_EQ(g_edit.shownValue, c.value);
    }
    for (const char* command : {"RCD", "RNM"}) {
        SCOPED_TRACE(command);
        auto row = damperRow("NIQ-160", "FR=A", 125);
        std::strcpy(row->room.rnm, "Corridor");
        g_edit = {};
        g_edit.keepShown = true;
        Call call;
        call.add(*row);
        ASSERT_EQ(call.run(command, 1), 0);
        EXPECT_EQ(g_edit.shownText, std::string(command) == "RCD" ? L"R2" : L"Corridor");
        EXPECT_STREQ(call.row(0)->room.rcd, "R2");
        EXPECT_STREQ(call.row(0)->room.rnm, "Corridor");
    }
}

TEST_F(EngView, MinimumAirflowOfADamperIsAtMostFourFifthsOfItsAirflow)
{
    struct Case {
        float typed;
        const char* messages;
    };
    for (const Case& c : {Case{80.08f, ""}, Case{80.1f, "OQM=Value is out of range"}, Case{50.0f, ""}}) {
        SCOPED_TRACE(c.typed);
        auto row = damperRow("NIQ-160", "FR=A", 125);
        g_edit.editValue = c.typed;
        Call call;
        call.add(*row);
        ASSERT_EQ(call.run("OQM", 1), 0);
        EXPECT_FLOAT_EQ(g_edit.shownMax, 80.0f);
        auto after = call.row(0);
        EXPECT_EQ(+after->air.oqmflag, 1);
        EXPECT_FLOAT_EQ(+after->air.oqm, c.typed);
        EXPECT_EQ(narrowOf(after->result), c.messages);
        EXPECT_EQ(+after->air.odpflag, 1);
        EXPECT_GT(+after->air.odp, 0.0f);
        EXPECT_EQ(+after->air.olbflag, 1);
    }
}

TEST_F(EngView, OnlyTheNiqFamilyRecalculatesItsExtractZone)
{
    for (const char* code : {"NIQ-160", "QUM-600-300"}) {
        SCOPED_TRACE(code);
        const bool niq = code[0] == 'N';
        auto row = niq ? damperRow(code, "FR=A", 125) : damperRow(code, "W=600", 171);
        if (!niq)
            std::strcpy(row->params[0].value, "600");
        row->air.eqmflag = 1;
        row->air.eqm = 60.0f;
        g_edit.editValue = 90.0f;
        Call call;
        call.add(*row);
        call.add(*row);
        ASSERT_EQ(call.run("EQV", 1), 0);
        auto after = call.row(1);
        EXPECT_FLOAT_EQ(+after->air.eqv, 90.0f);
        EXPECT_EQ(+after->air.eqvflag, 1);
        EXPECT_EQ(+after->air.edpflag, niq ? 1 : 0);
        EXPECT_EQ(+after->air.oqvflag, 1);
        EXPECT_EQ(+after->air.odpflag, 0);  // the supply zone is not of the case
    }
}

TEST_F(EngView, PressureModeWithoutAPressureFailsSilently)
{
    auto row = damperRow("NIQ-160", "FR=A", 125);
    g_edit.editValue = 40.0f;
    Call call;
    call.add(*row);
    call.add(*row);
    ASSERT_EQ(call.run("ODP", 1), 0);
    auto after = call.row(0);
    EXPECT_FLOAT_EQ(+after->air.odp, 40.0f);
    EXPECT_EQ(+after->air.odpflag, 0);
    EXPECT_EQ(+after->air.oadflag, 0);
    EXPECT_EQ(after->result[0], L'\0');
    EXPECT_TRUE(call.lines().empty());
    // A zone without airflows is refused before the dialog.
    auto bare = damperRow("NIQ-160", "FR=A", 125);
    bare->air.oqvflag = 0;
    Call one;
    one.add(*bare);
    EXPECT_EQ(one.run("OQV", 1), -2);
    EXPECT_EQ(one.lines().size(), 1u);
    EXPECT_EQ(one.run("NOSUCH", 1), -1);
}

TEST_F(EngView, FieldLimitsOfSampleRows)
{
    struct Case {
        int16_t method;
        const char* code;
        const char* params;
        engview_limitop op;
        int16_t selector;
        int16_t result;
        float lo, hi;
    };
    const Case cases[] = {
        {111, "JEN/A-125-2400", "S=A|D=125|L=2400|AQ=Y", ENGVIEW_LIMIT_PRESSURE, 0, 0, 1.0f, 9999.0f},
        // Supply air in cooling at 24 degC: the sample JEN's 1323 = 10 gives
        // 24 - 10 to 24 + 10; a beam without it 8 to 24 + 10. In heating at
        // 21 degC: 21 - 10 to 21 + its 1324 = 15.
        {111, "JEN/A-125-2400", "S=A|D=125|L=2400", ENGVIEW_LIMIT_TEMPERATURE, 0, 0, 14.0f, 34.0f},
        {211, "JEN/A-125-2400", "S=A|D=125|L=2400", ENGVIEW_LIMIT_TEMPERATURE, 1, 0, 11.0f, 36.0f},
        {118, "QIK/A-2400", "S=A|L=2400|P=A|D=1200|LD=L2N|BO=N", ENGVIEW_LIMIT_TEMPERATURE, 0, 0, 8.0f, 34.0f},
        {111, "JEN/A-125-2400", "S=A|D=125|L=2400", ENGVIEW_LIMIT_CHAMBER_PRESSURE, 0, 0, 0.0f, 99999.0f},
        {112, "NUW-2400-600", "L=2400|W=600|H=300|SK=100|TC=C", ENGVIEW_LIMIT_CHAMBER_PRESSURE, 0, -2, 0.0f, 99999.0f},
        // A coil diffuser's chamber: the sample JOK's nozzle data give 30 to 200 Pa.
        {189, "JOK-1200", "L=1200|TC=C", ENGVIEW_LIMIT_CHAMBER_PRESSURE, 0, 0, 30.0f, 200.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.op));
        auto row = designedRow(c.method, c.code, c.params);
        float lo = -1.0f, hi = -1.0f;
        EXPECT_EQ(engview_limit(row.get(), c.op, c.selector, 0, &lo, &hi), c.result);
        EXPECT_FLOAT_EQ(lo, c.lo);
        EXPECT_FLOAT_EQ(hi, c.hi);
    }
}

TEST_F(EngView, TotalPressureEditFindsTheAirflowOfTheNozzleLaw)
{
    auto row = jen();
    const int n = row->layout.nsupply;
    float lo = 0.0f, hi = 0.0f;
    ASSERT_EQ(engview_limit(row.get(), ENGVIEW_LIMIT_PRESSURE, 0, 0, &lo, &hi), 0);
    ASSERT_LT(lo, hi);
    const float typed = 0.5f * (lo + hi);
    const auto after = pressureTyped(*row, typed);
    EXPECT_FLOAT_EQ(g_edit.shownMin, lo);
    EXPECT_FLOAT_EQ(g_edit.shownMax, hi);
    const dsg_devicetype& d = after->beamrows[0];
    EXPECT_FLOAT_EQ(+d.bd2, typed);
    EXPECT_GT(+d.bq1, +row->beamrows[0].bq1 * 0.5f);
    EXPECT_NEAR(+d.bd1, jenPressureOf(d.bq1 / n), 0.05);

    // Outside the limits the case stops with a message under the field.
    g_edit.editValue = hi + 50.0f;
    Call out;
    out.add(*row);
    out.add(*row);  // several rows: the dialog's range is the default one
    ASSERT_EQ(out.run("BD2"), 0);
    EXPECT_EQ(narrowOf(out.row(0)->result), "BD2=Value is out of range");
}

TEST_F(EngView, MinimumAirflowPositionIsStoredToOneDecimal)
{
    auto row = designedRow(111, "JEN/A-125-2400", "S=A|D=125|L=2400|AQ=Y");
    ASSERT_EQ(+row->beamrows[0].bas, 0);
    // The row's AQ opening stands fully open, so that half its airflow
    // keeps the row's total pressure at a smaller opening.
    const float open = 100.0f;
    row->beamrows[0].ba1 = open;
    const float qm = 0.5f * row->beamrows[0].bq1;
    g_edit.editValue = qm;
    Call call;
    call.add(*row);
    ASSERT_EQ(call.run("BC2"), 0);
    const dsg_devicetype& d = call.row(0)->beamrows[0];
    EXPECT_EQ(+d.bc1, 1);
    EXPECT_FLOAT_EQ(+d.bc2, qm);
    EXPECT_GT(+d.bc4, 0.0f);
    EXPECT_LT(+d.bc4, open);
    EXPECT_FLOAT_EQ(+d.bc4 * 10.0f, std::round(d.bc4 * 10.0f));
    EXPECT_GT(+d.bc3, 0.0f);
    EXPECT_EQ(call.row(0)->result[0], L'\0');

    // A value under 0.5 switches the minimum airflow off.
    g_edit.editValue = 0.2f;
    Call off;
    off.add(*call.row(0));
    ASSERT_EQ(off.run("BC2"), 0);
    EXPECT_EQ(+off.row(0)->beamrows[0].bc1, 0);
    EXPECT_FLOAT_EQ(+off.row(0)->beamrows[0].bc4, 0.0f);
}

// A designed AQ beam stands at its smallest AQ position: half its airflow
// cannot keep its total pressure, as the opening closes no further.
TEST_F(EngView, MinimumAirflowOfAnAqBeamAtItsSmallestPositionIsRefused)
{
    auto row = designedRow(111, "JEN/A-125-2400", "S=A|D=125|L=2400|AQ=Y");
    float lo = 0.0f, hi = 0.0f;
    ASSERT_EQ(engview_limit(row.get(), ENGVIEW_LIMIT_AQ, 0, 0, &lo, &hi), 1);
    ASSERT_FLOAT_EQ(+row->beamrows[0].ba1, lo);
    g_edit.editValue = 0.5f * row->beamrows[0].bq1;
    Call call;
    call.add(*row);
    ASSERT_EQ(call.run("BC2"), 0);
    EXPECT_EQ(narrowOf(call.row(0)->result),
              "BC2=AQ opening can't be found for given min airflow rate|"
              "BC4=AQ opening can't be found for given min airflow rate");
    EXPECT_FLOAT_EQ(+call.row(0)->beamrows[0].bc4, 0.0f);
}

namespace {

int optimiseAsTemperature(HWND, int, int* variable)
{
    *variable = 2;
    return 0;
}

int optimiseCancelled(HWND, int, int*)
{
    return -1;
}

} // namespace

TEST_F(EngView, OptimisationOutOfRangeStillWritesItsValues)
{
    auto row = jen();
    row->room.rpc = 1.0e6f;  // a demand no supply temperature meets
    engview_dialogs.optimise = optimiseCancelled;
    Call cancelled;
    cancelled.add(*row);
    EXPECT_EQ(cancelled.run("OPTC"), 1);
    engview_dialogs.optimise = optimiseAsTemperature;
    Call call;
    call.add(*row);
    ASSERT_EQ(call.run("OPTC"), 0);
    const std::vector<std::string> lines = call.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "R1, Office, JEN/A-125-2400: Optimal value is out of operation range.");
    EXPECT_NE(+call.row(0)->beamrows[0].bt1, +row->beamrows[0].bt1);
}

TEST_F(EngView, TwoChamberCheckRecalculatesBothChambers)
{
    auto row = designedRow(111, "QOK/A-125-2400", "S=A|D=125|L=2400");
    ASSERT_GT(+row->beamrows[0].br1, 0.5f);
    Call call;
    call.add(*row);
    ASSERT_EQ(call.run("CHECK"), 0);
    const dsg_devicetype& d = call.row(0)->beamrows[0];
    EXPECT_EQ(narrowOf(call.row(0)->result), "");
    EXPECT_NEAR(+d.br1, +row->beamrows[0].br1, 0.01);
    EXPECT_NEAR(+d.be1, +row->beamrows[0].be1, 0.5);
    EXPECT_GT(+d.bl1, 0.0f);
}

// The second chamber's nozzle modes are not recalculated. A batch of rows
// (CHECK) gets the refusal as the row's message under the second airflow
// and no box; after the user's own edit in the dialog a box says so. Either
// way the second chamber keeps its values.
TEST_F(EngView, SecondChamberNozzleModesAreRefusedByRowMessageOrBox)
{
    const std::string text = "Update calculation isn't yet supported for this type of beam.";
    const auto designed = designedRow(111, "QOK/A-125-2400", "S=A|D=125|L=2400");
    for (const char* command : {"CHECK", "BQ1"}) {
        SCOPED_TRACE(command);
        auto row = std::make_unique<ombr_methoddatatype>(*designed);
        row->beamrows[0].bat = 6;
        g_edit.editValue = row->beamrows[0].bq1;
        const bool batch = std::strcmp(command, "CHECK") == 0;
        tavtest::ModalUiHarness harness({IDOK});
        Call call;
        call.add(*row);
        ASSERT_EQ(call.run(command), 0);
        const auto after = call.row(0);
        const dsg_devicetype& d = after->beamrows[0];
        EXPECT_EQ(+d.br1, +row->beamrows[0].br1);
        EXPECT_EQ(+d.be1, +row->beamrows[0].be1);
        if (batch) {
            EXPECT_TRUE(harness.seen().empty());
            EXPECT_EQ(narrowOf(after->result), "BR1=" + text);
        } else {
            ASSERT_EQ(harness.seen().size(), 1u);
            EXPECT_EQ(narrowOf(harness.seen()[0].text), text);
            EXPECT_EQ(narrowOf(after->result), "");
        }
    }
    // Mode 1 (nozzle airflow given) needs AQ or outer adjustment data, which
    // the sample QOK lacks: its design values turn a stored 1 into 0, so the
    // second chamber's recalculation is given mode 1 directly.
    for (const int16_t interactive : {int16_t(0), int16_t(1)}) {
        SCOPED_TRACE(interactive);
        auto row = std::make_unique<ombr_methoddatatype>(*designed);
        engview_fd = {};
        engview_fd.interactive = interactive;
        dsg_valuestype v{};
        ASSERT_EQ(engview_design_state(row.get(), 111, &v), 0);
        v.mode2 = 1;
        tavtest::ModalUiHarness harness({IDOK});
        EXPECT_EQ(engview_chamber_recalc(row.get(), &v, 1), -1);
        engview_design_state_release();
        EXPECT_EQ(harness.seen().size(), interactive ? 1u : 0u);
        EXPECT_EQ(narrowOf(row->result), interactive ? "" : "BR1=" + text);
        EXPECT_EQ(+row->beamrows[0].br1, +designed->beamrows[0].br1);
    }
}

// Rows of a product already seen in the call take its technical records
// from the preparation's memo: the second row reads fewer record sets than
// a first row with warm reader caches, and every repeated row ends exactly
// as the same row checked alone.
TEST_F(EngView, RepeatedRowsOfAProductReadLessAndEndTheSame)
{
    const auto jenRow = jen();
    const auto qokRow = designedRow(111, "QOK/A-125-2400", "S=A|D=125|L=2400");
    const auto checked = [](std::initializer_list<const ombr_methoddatatype*> rows, int32_t* reads) {
        return checkedCounting(rows, dsg_recset_read_count, reads);
    };
    int32_t reads = 0;
    checked({jenRow.get()}, &reads);  // the readers' caches warm
    const auto alone = checked({jenRow.get()}, &reads);
    const int32_t one = reads;
    checked({jenRow.get(), jenRow.get()}, &reads);
    EXPECT_LT(reads - one, one) << "the second row of the product reads less";
    const auto qokAlone = checked({qokRow.get()}, &reads);

    const auto mixed = checked({jenRow.get(), qokRow.get(), jenRow.get(), qokRow.get(), jenRow.get()}, &reads);
    expectAlternatingRowsAsAlone(*mixed, *alone, *qokAlone);
    EXPECT_EQ(mixed->lines(), alone->lines()) << "no message lines either way";
}

// The flow data's outer range is read once per product and case in a
// call: rows of a product already seen read none, and each ends exactly as
// it does checked alone. The call holds the technical database open only
// while it runs, and a caller's own read of it stays open.
TEST_F(EngView, RepeatedRowsOfAProductReadTheFlowDataOnce)
{
    const auto plain = jen();
    const auto opening = designedRow(111, "JEN/A-125-2400", "S=A|D=125|L=2400|AQ=Y");
    const auto checked = [](std::initializer_list<const ombr_methoddatatype*> rows, int32_t* reads) {
        return checkedCounting(rows, dsg_flowdata_read_count, reads);
    };
    int32_t plainReads = 0, openingReads = 0, reads = 0;
    const auto plainAlone = checked({plain.get()}, &plainReads);
    const auto openingAlone = checked({opening.get()}, &openingReads);
    EXPECT_GT(plainReads, 0);
    EXPECT_GT(openingReads, 0);

    const auto mixed = checked({plain.get(), opening.get(), plain.get(), opening.get(), plain.get()}, &reads);
    EXPECT_EQ(reads, plainReads + openingReads) << "one read per product";
    expectAlternatingRowsAsAlone(*mixed, *plainAlone, *openingAlone);
    EXPECT_EQ(mixed->lines(), plainAlone->lines());

    const int16_t handle = qtd_gethandle();
    ASSERT_GE(handle, 0);
    EXPECT_EQ(qbfileisopen(handle), 0) << "the call's hold ended with it";
    ASSERT_EQ(qtd_beginread(), handle);
    checked({plain.get(), plain.get()}, &reads);
    EXPECT_NE(qbfileisopen(handle), 0) << "the caller's read outlives the call";
    qtd_endread();
    EXPECT_EQ(qbfileisopen(handle), 0);
}

namespace {

std::vector<std::wstring> g_offered;

int chooseLastOffered(HWND, const wchar_t*, silencer_offer_fn offer, const void* context, qpsi_silencertype* chosen)
{
    g_offered.clear();
    const gwarray* silencers = qpsi_get_silencers_pointer();
    qpsi_silencertype s;
    for (int32_t i = 0; i < silencers->count; ++i)
        if (gwarray_get(silencers, i, &s) == 0 && (offer == nullptr || offer(&s, context))) {
            g_offered.push_back(s.id);
            *chosen = s;
        }
    return 0;
}

qpsi_silencertype userSilencer(const wchar_t* id, const char* dampers)
{
    qpsi_silencertype s;
    std::memset(&s, 0, sizeof s);
    std::wcscpy(s.id, id);
    s.size = 160;
    s.length = 900;
    s.widths[0] = 200;
    s.widths[1] = 800;
    s.heights[0] = 100;
    s.heights[1] = 400;
    std::strcpy(s.dampers, dampers);
    return s;
}

// The sample QUM damper of 600 x 300 mm, designed as a damper.
Block qumRow()
{
    auto row = damperRow("QUM-600-300", "W=600", 171);
    std::strcpy(row->params[1].key, "H");
    std::strcpy(row->params[1].value, "300");
    row->nparams = 2;
    return row;
}

// The user silencers replaced by these, the silencer choice answered by
// chooseLastOffered.
::testing::AssertionResult offerSilencers(std::initializer_list<qpsi_silencertype> silencers)
{
    gwarray* list = qpsi_get_silencers_pointer();
    if (list == nullptr)
        return ::testing::AssertionFailure() << "no user silencers";
    gwarray_reset(list);
    if (list->itemsize == 0)
        gwarray_init(list, sizeof(qpsi_silencertype));
    for (const qpsi_silencertype& s : silencers)
        if (gwarray_append(list, &s) != 0)
            return ::testing::AssertionFailure() << "silencer not added";
    engview_dialogs.silencer = chooseLastOffered;
    return ::testing::AssertionSuccess();
}

} // namespace

TEST_F(EngView, SilencerChoiceOffersOnlyTheSilencersOfTheRowsProduct)
{
    ASSERT_TRUE(offerSilencers({userSilencer(L"FOR-QUM", "QUM"), userSilencer(L"FOR-NIQ", "NIQ"),
                                userSilencer(L"ALSO-QUM", "KAW|QUM")}));
    gwarray* list = qpsi_get_silencers_pointer();
    auto row = qumRow();
    Call call;
    call.add(*row);
    ASSERT_EQ(call.run("SILEN", 1), 0);
    EXPECT_EQ(g_offered, (std::vector<std::wstring>{L"FOR-QUM", L"ALSO-QUM"}));
    auto after = call.row(0);
    EXPECT_EQ(std::wstring(after->silencer.sid), L"ALSO-QUM");
    EXPECT_EQ(+after->silencer.value, 1);

    // With several rows every silencer is offered.
    call.add(*row);
    ASSERT_EQ(call.run("SILEN", 1), 0);
    EXPECT_EQ(g_offered.size(), 3u);
    gwarray_reset(list);
}

// A silencer of the damper's own duct, 600 x 300 mm, that accepts only its
// own size (as the silencer dialog stores it: no ranges) is offered for the
// rectangular QUM damper of that duct; one of another size is not. The
// damper's technical data are stored per unit of its free area, which is
// 10 mm smaller each way than its duct.
TEST_F(EngView, SilencerOfTheDampersOwnDuctSizeIsOffered)
{
    // Each accepts only its own size.
    const auto ownSize = [](const wchar_t* id, int16_t width, int16_t height) {
        qpsi_silencertype s = userSilencer(id, "QUM");
        s.size = width;
        s.height = height;
        std::memset(s.widths, 0, sizeof s.widths);
        std::memset(s.heights, 0, sizeof s.heights);
        return s;
    };
    ASSERT_TRUE(offerSilencers({ownSize(L"DUCT-600x300", 600, 300), ownSize(L"OPEN-590x290", 590, 290),
                                ownSize(L"DUCT-500x300", 500, 300)}));
    Call call;
    call.add(*qumRow());
    ASSERT_EQ(call.run("SILEN", 1), 0);
    EXPECT_EQ(g_offered, (std::vector<std::wstring>{L"DUCT-600x300"}));
    gwarray_reset(qpsi_get_silencers_pointer());
}

namespace {

// The sample catalogue, which names the dampers a user silencer accepts,
// and the user silencers in a folder of the test's own, started empty.
class EngViewSilencerDialogs : public EngView {
protected:
    void SetUp() override
    {
        EngView::SetUp();
        const std::string data = narrowOf(tavtest::binPath() + L"\\data");
        catalogue_ = duv_open_database((data + "\\TAVQPC.DDQ").c_str(), (data + "\\TAVQPC.DUV").c_str());
        ASSERT_GE(catalogue_, 0);
        qpsi_set_common_folder(narrowOf(folder_.path()).c_str());
        ASSERT_EQ(qpsi_read_silencers((data + "\\TAVQTD.DDQ").c_str()), 0);
    }
    void TearDown() override
    {
        gwarray_reset(qpsi_get_silencers_pointer());
        qpsi_set_common_folder(nullptr);
        if (catalogue_ >= 0)
            duv_close();
        EngView::TearDown();
    }
    // Adds a rectangular silencer for the damper through the silencer
    // dialog, accepting ducts of 100 to 1000 mm both ways.
    static void fillSilencer(dsgdlgtest::DialogDriver& d, const wchar_t* id, const wchar_t* damper)
    {
        d.set(IDC_SIL_ID, id);
        d.check(IDC_SIL_RECTANGULAR);
        d.set(IDC_SIL_SIZE, L"600");
        d.set(IDC_SIL_HEIGHT, L"300");
        d.set(IDC_SIL_LENGTH, L"900");
        // A new silencer accepts only its own size until this is cleared.
        SendDlgItemMessageW(d.dlg(), IDC_SIL_ACCEPTONLY, BM_SETCHECK, BST_UNCHECKED, 0);
        d.click(IDC_SIL_ACCEPTONLY);
        for (int k = 0; k < 4; ++k)
            d.set(IDC_SIL_RANGE0 + k, k % 2 == 0 ? L"100" : L"1000");
        const HWND list = GetDlgItem(d.dlg(), IDC_SIL_DAMPERS);
        const int n = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
        bool found = false;
        for (int i = 0; i < n; ++i) {
            wchar_t text[100] = L"";
            SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
            if (std::wstring(text) == damper) {
                SendMessageW(list, LB_SETSEL, TRUE, i);
                found = true;
            }
        }
        EXPECT_TRUE(found) << "the catalogue's damper " << narrowOf(damper);
        d.ok();
    }
    static std::vector<std::wstring> comboTexts(const dsgdlgtest::DialogDriver& d)
    {
        std::vector<std::wstring> texts;
        for (int i = 0; i < d.comboCount(IDC_SILFIELD_COMBO); ++i)
            texts.push_back(d.comboText(IDC_SILFIELD_COMBO, i));
        return texts;
    }
    tavtest::TempDir folder_;
    short catalogue_ = -1;
};

} // namespace

// The silencer field of a QUM row through its own dialogs: the field
// offers the user silencers of QUM, also while there are none; a silencer
// added through "Edit own silencers..." is offered at once when it lists
// QUM (one for NIQ is not), and the row takes it.
TEST_F(EngViewSilencerDialogs, ASilencerAddedInTheFieldIsOfferedAtOnce)
{
    const struct Case {
        const char* name;
        std::vector<qpsi_silencertype> before;
        std::vector<std::wstring> offered, offeredAfter;
    } cases[] = {
        {"no user silencers", {}, {L" -"}, {L" -", L"NEW-QUM"}},
        {"one for QUM, one for NIQ",
         {userSilencer(L"FOR-QUM", "QUM"), userSilencer(L"FOR-NIQ", "NIQ")},
         {L" -", L"FOR-QUM"},
         {L" -", L"FOR-QUM", L"NEW-QUM"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gwarray* list = qpsi_get_silencers_pointer();
        gwarray_reset(list);
        for (const qpsi_silencertype& s : c.before)
            ASSERT_EQ(gwarray_append(list, &s), 0);
        auto row = damperRow("QUM-600-300", "W=600", 171);
        std::strcpy(row->params[1].key, "H");
        std::strcpy(row->params[1].value, "300");
        row->nparams = 2;
        std::vector<std::wstring> offered, offeredAfter;
        dsgdlgtest::DialogDriver d;
        d.then([&](dsgdlgtest::DialogDriver& field) {
            offered = comboTexts(field);
            field.click(IDC_SILFIELD_EDITLIST);
            offeredAfter = comboTexts(field);
            field.select(IDC_SILFIELD_COMBO, static_cast<int>(offeredAfter.size()) - 1);
            field.ok();
        });
        d.then([](dsgdlgtest::DialogDriver& editList) {
            const HWND records = GetDlgItem(editList.dlg(), IDC_SILLIST_LIST);
            const int32_t n = qpsi_get_silencers_pointer()->count;
            for (int32_t k = 0; k < 2; ++k) {
                qlw_set_current_rec(records, n + k); // the empty row: appends
                SendMessageW(editList.dlg(), WM_COMMAND, IDM_SILLIST_INSERT, 0);
            }
            editList.ok();
        });
        d.then([](dsgdlgtest::DialogDriver& one) { fillSilencer(one, L"NEW-QUM", L"QUM"); });
        d.then([](dsgdlgtest::DialogDriver& one) { fillSilencer(one, L"NEW-NIQ", L"NIQ"); });
        Call call;
        call.add(*row);
        ASSERT_EQ(call.run("SILEN", 1), 0);
        EXPECT_EQ(d.scriptsRun(), 4);
        EXPECT_EQ(offered, c.offered);
        EXPECT_EQ(offeredAfter, c.offeredAfter);
        EXPECT_EQ(qpsi_get_silencers_pointer()->count, static_cast<int32_t>(c.before.size()) + 2);
        auto after = call.row(0);
        EXPECT_EQ(std::wstring(after->silencer.sid), L"NEW-QUM");
        EXPECT_EQ(+after->silencer.value, 1);
    }
}

TEST_F(EngView, NozzleAirflowModeKeepsTheNozzlePartAndFindsTheAqPart)
{
    auto row = designedRow(111, "JEN/A-125-2400", "S=A|D=125|L=2400|AQ=Y");
    dsg_devicetype& d = row->beamrows[0];
    d.bas = 1;
    d.bq3 = 0.0f;
    const float nozzle = d.bq1;
    Call call;
    call.add(*row);
    ASSERT_EQ(call.run("CHECK"), 0);
    const dsg_devicetype& a = call.row(0)->beamrows[0];
    EXPECT_EQ(narrowOf(call.row(0)->result), "");
    EXPECT_GT(+a.bq3, 0.0f);
    EXPECT_NEAR(a.bq1 - a.bq3, nozzle, 0.01f * nozzle);
    EXPECT_GT(+a.bd2, 0.0f);
}

namespace {

int optimiseAsAirflow(HWND, int, int* variable)
{
    *variable = 1;
    return 0;
}

// The sample quotation's office 101: four JEN/A-125-2400 beams in a row,
// 18 degC air and 0.2 kg/s of 14 degC water into a 24 degC, 50 % room that
// needs 1200 W of cooling.
const char kOffice101[] =
    "RCD=101|RNM=Office 101|RLE=6.00|RWI=4.00|RHE=2.80|RHZ=1.80|RDZ=0.50|RTS=24.00|RCS=0|RRS=50.00|RTW=21.00|"
    "RCW=0|RRW=30.00|RPC=1200.00|RPH=600.00|RQR=0.00|RQ2=0.00|RQ3=0.00|RAC=2|RA0=0.10|RA1=0.15|RA2=0.20|RA3=0.25|"
    "RA4=0.30|RA5=0.30|RA6=0.30|RA7=0.30|RRT=1|IMP=0|IIH=2.70|INR=1|INC=4|ILN=601|IVP=0|IVL=1|INT=4|HIU=0|HPO=0|"
    "BSN=0|BSP=0|BLB=2400|BLC=2250|BLD=0|BZL=A|BZR=A|BIL=0|BIR=0|BPS=0|BSW=0|BUB=1|BQ1=124.00|BT1=18.00|BV1=18.00|"
    "BP1=903.02|BAS=0|BAT=-1|BA1=-999.0|BD1=84.28|BD2=88.11|BL1=32.24|BC1=0|BT2=14.00|BT3=14.72|BQ2=0.200|"
    "BP2=604.87|BCS=1|BD3=11631.08";

Block office101()
{
    auto block = dsgtest::sampleBlock(111, "JEN/A-125-2400", "S=A|D=125|L=2400|FD=N|TC=C|AQ=N");
    EXPECT_EQ(qa_varbuf_read_designdata(block.get(), kOffice101), 1);
    block->room.status = 3;
    return block;
}

// The row as the engine checks it: its full calculation, the figures the
// engineer view shows and the design dialog and the beam list read.
Block checked(const ombr_methoddatatype& row)
{
    Call call;
    call.add(row);
    EXPECT_EQ(call.run("CHECK"), 0);
    return call.row(0);
}

} // namespace

// Office 101 made 7 m long and its cooling airflow optimised, twice: the
// airflow is the least (in whole l/s per beam) at which the row's full
// calculation meets the 1200 W, the row holds the figures of that
// calculation, and the air and the water carry them (energy balances).
TEST_F(EngView, OptimisedAirflowMeetsTheRoomByTheFullCalculation)
{
    auto row = office101();
    g_edit.editValue = 7.0f;
    {
        Call longer;
        longer.add(*row);
        ASSERT_EQ(longer.run("RLE"), 0);
        row = longer.row(0);
    }
    engview_dialogs.optimise = optimiseAsAirflow;
    const float n = 4.0f;
    float first = 0.0f;
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        Call call;
        call.add(*row);
        ASSERT_EQ(call.run("OPTC"), 0);
        EXPECT_TRUE(call.lines().empty());
        row = call.row(0);
        const dsg_devicetype d = row->beamrows[0];
        EXPECT_GE(d.bp1 + d.bp2, 1200.0f) << "airflow " << d.bq1;
        EXPECT_NEAR(+d.bd1, jenPressureOf(d.bq1 / n), 0.02 * d.bd1) << "the chamber pressure of the airflow";
        EXPECT_NEAR(+d.bp2, tavtest::waterHeat(+d.bq2, d.bt3 - d.bt2), 0.003 * d.bp2);
        EXPECT_NEAR(+d.bp1, tavtest::supplyAirPower(+d.bq1, 18.0, 50.0, 24.0), 0.005 * d.bp1);
        const dsg_devicetype again = checked(*row)->beamrows[0];
        EXPECT_NEAR(+again.bp1, +d.bp1, 0.05f);
        EXPECT_NEAR(+again.bp2, +d.bp2, 0.05f);
        EXPECT_NEAR(+again.bt3, +d.bt3, 0.005f);
        EXPECT_NEAR(+again.bd1, +d.bd1, 0.01f);
        auto less = std::make_unique<ombr_methoddatatype>(*row);
        less->beamrows[0].bq1 = d.bq1 - n;
        const dsg_devicetype short_of = checked(*less)->beamrows[0];
        EXPECT_LT(short_of.bp1 + short_of.bp2, 1200.0f) << "one l/s less per beam meets the room too";
        if (pass == 0)
            first = d.bq1;
        else
            EXPECT_FLOAT_EQ(+d.bq1, first) << "optimised again";
    }
}

namespace {

// The sample series beam QIK/A-2400: 2.1 m of active length whose nozzles
// give 1.5 l/s per sqrt(Pa) and metre: dpm = 0.444 (q / 2.1)^2 per device.
double qikPressureOf(double airflow_per_device)
{
    const double k = airflow_per_device / 2.1;
    return 0.444 * k * k;
}

const char kQikCode[] = "QIK/A-2400";
const char kQikParams[] = "S=A|L=2400|P=A|D=1200|LD=L2N|BO=N";

} // namespace

TEST_F(EngView, SeriesRowCheckRecalculatesItsThreePoints)
{
    auto row = designedRow(118, kQikCode, kQikParams);
    ASSERT_EQ(+row->beamrows[0].bas, 8);
    // The default design leaves the minimum-position opening shut; the
    // minimum point needs one open.
    row->beamrows[0].bca = row->beamrows[0].bc9 = 30.0f;
    Call call;
    call.add(*row);
    ASSERT_EQ(call.run("CHECK"), 0);
    for (const std::string& l : call.lines())
        ADD_FAILURE() << l;
    auto after = call.row(0);
    EXPECT_STREQ(narrowOf(after->result).c_str(), "");
    const dsg_devicetype& d = after->beamrows[0];
    const int n = after->layout.nsupply;
    ASSERT_GT(n, 0);
    EXPECT_GT(+d.bq1, 0.0f);
    EXPECT_LT(+d.bc2, +d.bq1) << "the minimum point lies below the design point";
    EXPECT_NEAR(+d.bd1, qikPressureOf(d.bq1 / n), 0.05 * d.bd1);
    EXPECT_NEAR(+d.bm1, qikPressureOf(d.bc2 / n), 0.05 * d.bm1 + 0.01);
    EXPECT_GT(+d.be2, 0.0f);
    EXPECT_GT(+d.bl2, 0.0f);
    EXPECT_GT(+d.bc3, 0.0f);
}

// A series row designed in its room: the preparation moves the AQ position
// after the defaults and checks the row, and the write-back stores the
// points at that position and the minimum-position opening. A CHECK
// recalculates the same points, and the airflow fits the nozzle law.
TEST_F(EngView, CheckKeepsAFreshlyDesignedSeriesRow)
{
    auto row = dsgtest::sampleBlock(118, kQikCode, kQikParams);
    for (HDC& dc : row->dc)
        dc = dc_.dc();
    row->picwidth = 150;
    row->picheight = 170;
    std::strcpy(row->room.rcd, "R1");
    std::strcpy(row->room.rnm, "Office");
    row->room.status = 3;
    ASSERT_EQ(ombr_entry(row.get()), 0);
    for (HDC& dc : row->dc)
        dc = nullptr;
    const dsg_devicetype before = row->beamrows[0];
    const int n = row->layout.nsupply;
    ASSERT_GT(n, 0);
    ASSERT_EQ(+before.bas, 8);
    EXPECT_NEAR(+before.bd1, qikPressureOf(before.bq1 / n), 0.02 * before.bd1) << "designed on its own law";
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        Call call;
        call.add(*row);
        ASSERT_EQ(call.run("CHECK"), 0);
        EXPECT_STREQ(narrowOf(call.row(0)->result).c_str(), "");
        const dsg_devicetype after = call.row(0)->beamrows[0];
        const struct {
            const char* key;
            float designed, checked;
        } fields[] = {{"BQ1", before.bq1, after.bq1}, {"BR1", before.br1, after.br1},
                      {"BD1", before.bd1, after.bd1}, {"BD2", before.bd2, after.bd2},
                      {"BD4", before.bd4, after.bd4}, {"BE2", before.be2, after.be2},
                      {"BC2", before.bc2, after.bc2}, {"BC3", before.bc3, after.bc3},
                      {"BM1", before.bm1, after.bm1}, {"BA1", before.ba1, after.ba1}};
        for (const auto& f : fields)
            EXPECT_NEAR(f.checked, f.designed, 0.001f * std::fabs(f.designed) + 0.01f) << f.key;
        *row = *call.row(0);
    }
}

// A series beam that can boost (BO=Y) is checked at its boost state, as the
// design dialog splits it: boost on and off give the row other airflows,
// pressures and sound, and the boost path's airflow is the one the
// dialog's calculation splits at the row's static pressure.
TEST_F(EngView, SeriesRowWithBoostIsCheckedAtItsBoostState)
{
    const dsgtest::BoostFinderInstalled finder;
    auto row = designedRow(118, kQikCode, "S=A|L=2400|P=A|D=1200|LD=L2N|BO=Y");
    ASSERT_EQ(+row->beamrows[0].bas, 8);
    const float n = static_cast<float>(row->layout.nsupply);
    dsg_devicetype checked[2];
    for (int16_t boost : {0, 1}) {
        SCOPED_TRACE(boost);
        auto r = std::make_unique<ombr_methoddatatype>(*row);
        r->beamrows[0].bub = boost;
        dsgtest::boostFinderLoads().clear();
        Call call;
        call.add(*r);
        ASSERT_EQ(call.run("CHECK"), 0);
        EXPECT_STREQ(narrowOf(call.row(0)->result).c_str(), "");
        const std::string tag = "$C=" + std::to_string(boost);
        EXPECT_TRUE(dsgtest::boostFinderLoaded(tag.c_str())) << "the split loads with the boost state";
        checked[boost] = call.row(0)->beamrows[0];
        // The dialog's Design on the checked row: its static pressure and
        // WUK position.
        *r = *call.row(0);
        engview_fd = {};
        dsg_valuestype v{};
        ASSERT_EQ(engview_design_state(r.get(), 118, &v), 0);
        float normal = 0.0f, boosted = 0.0f;
        const bool split = dsgdlg_nozzle_calls.load(8, v.boost, v.aq_split, v.aq_split, v.second_position,
                                                    &r->userlimits) == 0 &&
                           dsgdlg_nozzle_calls.divided(checked[boost].bd4, &normal, &boosted) == 0;
        engview_design_state_release();
        ASSERT_TRUE(split);
        EXPECT_NEAR(+checked[boost].br1, n * boosted, 0.01f * n);
    }
    EXPECT_GT(std::fabs(checked[1].br1 - checked[0].br1), 0.5f) << "the boost path's airflow";
    EXPECT_GT(std::fabs(checked[1].bd1 - checked[0].bd1), 0.5f) << "the measuring pressure";
    EXPECT_GT(std::fabs(checked[1].bl2 - checked[0].bl2), 0.1f) << "the sound";
}

// A static pressure typed for a series row (mode 8): the airflow follows the
// beam's square law, so twice the pressure gives sqrt(2) times the airflow.
TEST_F(EngView, SeriesRowStaticPressureEditFollowsTheSquareLaw)
{
    auto row = designedRow(118, kQikCode, kQikParams);
    float q[2] = {};
    const float typed[2] = {40.0f, 80.0f};
    for (int i = 0; i < 2; ++i) {
        g_edit.editValue = typed[i];
        Call call;
        call.add(*row);
        ASSERT_EQ(call.run("BD4"), 0);
        auto after = call.row(0);
        EXPECT_EQ(+after->beamrows[0].bas, 8);
        EXPECT_FLOAT_EQ(+after->beamrows[0].bd4, typed[i]);
        EXPECT_STREQ(narrowOf(after->result).c_str(), "");
        q[i] = after->beamrows[0].bq1;
    }
    ASSERT_GT(q[0], 0.0f);
    EXPECT_NEAR(q[1] / q[0], std::sqrt(2.0), 0.01);
}

// BOOST and MIN on a series row are taken within the product's limits; a
// value more than 0.05 outside leaves a message under BAP.
TEST_F(EngView, SeriesRowBoostAndMinimumPositions)
{
    auto row = designedRow(118, kQikCode, kQikParams);
    struct Case {
        const char* command;
        float typed;
        bool taken;
    };
    const Case cases[] = {{"BOOST", 60.0f, true}, {"BOOST", 150.0f, false}, {"MIN", 50.0f, true},
                          {"MIN", 101.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + std::to_string(c.typed));
        g_edit.editValue = c.typed;
        Call call;
        call.add(*row);
        ASSERT_EQ(call.run(c.command), 0);
        auto after = call.row(0);
        if (c.taken) {
            EXPECT_STREQ(narrowOf(after->result).c_str(), "");
            if (std::strcmp(c.command, "MIN") == 0)
                EXPECT_FLOAT_EQ(+after->beamrows[0].bc9, c.typed);
            else
                EXPECT_NE(+after->beamrows[0].ba1, +row->beamrows[0].ba1);
        } else {
            EXPECT_EQ(narrowOf(after->result), "BAP=Value is out of range");
        }
    }
}

namespace {

// The boost setting the BOOST edit dialog shows for the row, left with
// "Cancel"; NaN when no dialog came up.
float shownBoost(const ombr_methoddatatype& row)
{
    g_edit = {};
    g_edit.editAnswer = 1;
    Call shown;
    shown.add(row);
    EXPECT_EQ(shown.run("BOOST"), 1);
    return g_edit.editCalls == 1 ? g_edit.shownValue : NAN;
}

} // namespace

// The boost opening's dialog opens on the opening the row was given (the
// row stores it as the damper's setting), and OK on it keeps the setting.
TEST_F(EngView, TheBoostOpeningDialogOpensOnTheRowsOpeningAndOkKeepsIt)
{
    auto row = designedRow(118, kQikCode, kQikParams);
    g_edit.editValue = 60.0f;
    Call typed;
    typed.add(*row);
    ASSERT_EQ(typed.run("BOOST"), 0);
    *row = *typed.row(0);
    ASSERT_STREQ(narrowOf(row->result).c_str(), "");

    EXPECT_NEAR(shownBoost(*row), 60.0f, 0.001f);

    g_edit = {};
    g_edit.keepShown = true;
    Call kept;
    kept.add(*row);
    ASSERT_EQ(kept.run("BOOST"), 0);
    EXPECT_NEAR(kept.row(0)->beamrows[0].ba1, row->beamrows[0].ba1, 0.001f);
    EXPECT_NEAR(kept.row(0)->beamrows[0].ba5, row->beamrows[0].ba5, 0.001f);
    EXPECT_STREQ(narrowOf(kept.row(0)->result).c_str(), "");
}

// The WUK adjustment a boost setting typed in the engineer view gives is
// the one the design dialog opens on (its design values), and the one the
// dialog keeps on OK is the one the engineer view shows again.
TEST_F(EngView, TheBoostSettingTypedIsTheDesignDialogsWukAndBack)
{
    auto row = designedRow(118, kQikCode, kQikParams);
    float lo = 0.0f, hi = 0.0f;
    ASSERT_GE(engview_limit(row.get(), ENGVIEW_LIMIT_BOOST, 0, 0, &lo, &hi), 0);
    g_edit.editValue = 60.0f;
    Call typed;
    typed.add(*row);
    ASSERT_EQ(typed.run("BOOST"), 0);
    *row = *typed.row(0);
    ASSERT_STREQ(narrowOf(row->result).c_str(), "");
    const float wuk = qpbe_zunt_pelmo_boost_to_wuk_adj(lo, hi, 60.0f);
    ASSERT_NEAR(+row->beamrows[0].ba1, wuk, 0.001f);
    engview_fd = {};
    dsg_valuestype v{};
    ASSERT_EQ(engview_design_state(row.get(), 118, &v), 0);
    engview_design_state_release();
    EXPECT_NEAR(v.zunt_setting, wuk, 0.001f) << "the dialog opens on the WUK typed";

    // The dialog's OK on another WUK adjustment: its write-back.
    dsg_valuestype kept{};
    ASSERT_EQ(engview_design_state(row.get(), 118, &kept), 0);
    kept.zunt_setting = kept.aq_split = qpbe_zunt_pelmo_boost_to_wuk_adj(lo, hi, 30.0f);
    ASSERT_EQ(dsg_design_values_store(row.get(), &kept, 0), 0);
    engview_design_state_release();
    EXPECT_NEAR(shownBoost(*row), 30.0f, 0.001f);
}

// The percent fields' edit dialog, as the command prepares it, shows the
// row's value to one decimal, and OK on it as shown leaves the row as it
// was: nothing stored, no recalculation. Each value is first typed through
// the engine, so that the row holds it as a user's edit leaves it; one
// finer than the field shows is kept as the row holds it.
TEST_F(EngView, PercentFieldsShowOneDecimalAndOkAsShownKeepsTheRow)
{
    struct Case {
        const char* command;
        int16_t method;
        const char* code;
        const char* params;
        float value;
        const wchar_t* shown;
    };
    const Case cases[] = {{"BA1", 111, "JEN/A-125-2400", "S=A|D=125|L=2400|AQ=Y", 37.5f, L"37.5"},
                          {"BA1", 111, "JEN/A-125-2400", "S=A|D=125|L=2400|AQ=Y", 37.54f, L"37.5"},
                          {"BAP", 189, "JOK-1200", "L=1200|TC=C", 6.5f, L"6.5"},
                          {"BOOST", 118, kQikCode, kQikParams, 62.5f, L"62.5"},
                          {"MIN", 118, kQikCode, kQikParams, 47.5f, L"47.5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        auto row = designedRow(c.method, c.code, c.params);
        row->beamrows[0].bapflag = 1;
        engview_dialogs.edit = fakeEdit;
        g_edit = {};
        g_edit.editValue = c.value;
        Call typed;
        typed.add(*row);
        ASSERT_EQ(typed.run(c.command), 0);
        const auto given = typed.row(0);

        engview_dialogs_reset();
        std::wstring shown;
        dsgdlgtest::DialogDriver driver;
        driver.then([&](dsgdlgtest::DialogDriver& d) {
            shown = d.text(IDC_ENGVIEW_VALUE);
            d.ok();
        });
        Call kept;
        kept.add(*given);
        ASSERT_EQ(kept.run(c.command), 0);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(std::memcmp(kept.row(0).get(), given.get(), sizeof *given), 0) << "the row changed";
    }
}

// The capacity of the row's own design state, calculated directly.
dsg_capacitytype rowCapacity(ombr_methoddatatype* row)
{
    dsg_capacitytype r{};
    dsg_valuestype values{};
    const int16_t built = engview_design_state(row, engview_case_method(row, 0), &values);
    EXPECT_GE(built, 0);
    if (built < 0)
        return r;
    const dsg_roomdatatype& room = row->room;
    EXPECT_EQ(beam_capacity_calc(dsg_st.opcase, &values, &row->layout, room.rts, room.rts + room.rds, room.rrs,
                                 room.rle, room.rwi, room.rhe, &r),
              0);
    if (built == 0)
        engview_design_state_release();
    return r;
}

// The normal, boost and minimum results of a capacity against the row's
// normal, boost and minimum fields.
void expectCasesInTheirColumns(const dsg_devicetype& d, const dsg_capacitytype& r, int n, const char* what)
{
    SCOPED_TRACE(what);
    const struct {
        const char* key;
        float field, expected;
    } cases[] = {{"BP1", d.bp1, r.group[1].primary * n}, {"BP3", d.bp3, r.group[2].primary * n},
                 {"BP4", d.bp4, r.group[0].primary * n}, {"BP2", d.bp2, r.group[1].water * n},
                 {"B3P", d.b3p, r.group[2].water * n},   {"B4P", d.b4p, r.group[0].water * n},
                 {"BT3", d.bt3, r.t_water_out[1]},       {"BT4", d.bt4, r.t_water_out[2]},
                 {"BTA", d.bta, r.t_water_out[0]}};
    for (const auto& c : cases)
        EXPECT_NEAR(c.field, c.expected, 0.001f * std::fabs(c.expected) + 0.01f) << c.key;
}

// A series row with a boost and a minimum position: the write-back of the
// design and a CHECK both put the boost case under Boost (BP3, B3P, BT4)
// and the minimum case under Minimum (BP4, B4P, BTA).
TEST_F(EngView, SeriesRowShowsBoostAndMinimumInTheirOwnColumns)
{
    auto row = designedRow(118, kQikCode, kQikParams);
    for (const auto& edit : {std::make_pair("BOOST", 60.0f), std::make_pair("MIN", 50.0f)}) {
        g_edit.editValue = edit.second;
        Call call;
        call.add(*row);
        ASSERT_EQ(call.run(edit.first), 0);
        *row = *call.row(0);
        ASSERT_STREQ(narrowOf(row->result).c_str(), "") << edit.first;
    }
    const int n = beam_layout_devices(&row->layout);
    ASSERT_GT(n, 0);
    Call call;
    call.add(*row);
    ASSERT_EQ(call.run("CHECK"), 0);
    auto checked = call.row(0);
    const dsg_capacitytype r = rowCapacity(checked.get());
    ASSERT_GT(r.group[2].primary + r.group[2].water, r.group[0].primary + r.group[0].water + 1.0f)
        << "the boost case gives more than the minimum case";
    expectCasesInTheirColumns(checked->beamrows[0], r, n, "engineering view");
    for (HDC& dc : checked->dc)
        dc = dc_.dc();
    ASSERT_EQ(ombr_entry(checked.get()), 0);
    expectCasesInTheirColumns(checked->beamrows[0], rowCapacity(checked.get()), n, "saved row");
}

// With an estimated near-ceiling temperature (RCS 1) an inlet water
// temperature typed for the row moves the row's offset before the capacity
// is calculated: the offset follows the new inlet temperature and the
// capacity is the one at that offset.
TEST_F(EngView, InletWaterEditWithEstimatedCeilingTemperatureMovesTheOffset)
{
    auto row = jen();
    row->room.rcs = 1;
    float lo = 0.0f, hi = 0.0f;
    ASSERT_EQ(engview_limit(row.get(), ENGVIEW_LIMIT_WATER_INLET, 0, 0, &lo, &hi), 1);
    const float inlet = std::floor(hi) - 1.0f;
    ASSERT_GT(inlet, lo);
    const float rts = row->room.rts;
    const float offset = dsg_round_tenth_offset(rts, inlet) - rts;
    ASSERT_GT(std::fabs(offset - row->room.rds), 0.05f) << "the offset the row had is stale";
    g_edit.editValue = inlet;
    Call call;
    call.add(*row);
    ASSERT_EQ(call.run("BT2"), 0);
    auto after = call.row(0);
    EXPECT_STREQ(narrowOf(after->result).c_str(), "");
    EXPECT_FLOAT_EQ(+after->beamrows[0].bt2, inlet);
    EXPECT_FLOAT_EQ(+after->room.rds, offset);
    const dsg_capacitytype r = rowCapacity(after.get());
    const float n = static_cast<float>(beam_layout_devices(&after->layout));
    EXPECT_NEAR(+after->beamrows[0].bp2, r.group[1].water * n, 0.001f * r.group[1].water * n + 0.01f);
}

// A row whose water is given by its outlet temperature: CHECK takes an
// outlet the row reaches between its water flow limits and refuses one it
// cannot reach (above the room air, or below the inlet water) under BT3.
TEST_F(EngView, OutletWaterTemperatureOutsideWhatTheRowReachesLeavesARowMessage)
{
    auto designed = jen();
    designed->beamrows[0].bcs &= ~1;
    float lo = 0.0f, hi = 0.0f;
    ASSERT_EQ(engview_limit(designed.get(), ENGVIEW_LIMIT_WATER_TEMP, 0, 0, &lo, &hi), 1);
    EXPECT_GT(lo, +designed->beamrows[0].bt2);
    EXPECT_LT(hi, +designed->room.rts);
    const struct {
        float outlet;
        const char* result;
    } cases[] = {{0.5f * (lo + hi), ""}, {30.0f, "BT3=Value is out of range"}, {11.0f, "BT3=Value is out of range"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outlet);
        auto row = std::make_unique<ombr_methoddatatype>(*designed);
        row->beamrows[0].bt3 = c.outlet;
        Call call;
        call.add(*row);
        ASSERT_EQ(call.run("CHECK"), 0);
        EXPECT_EQ(narrowOf(call.row(0)->result), c.result);
    }
}

// An installation height over the room's highest goes back to the layout's
// default with a message line.
TEST_F(EngView, InstallationHeightOverTheRoomGoesBackToTheDefault)
{
    auto row = jen();
    const float designed = row->layout.iih;
    row->layout.iih = 9.0f;
    g_edit.editValue = 5.0f;
    Call call;
    call.add(*row);
    ASSERT_EQ(call.run("RLE"), 0);
    EXPECT_NEAR(+call.row(0)->layout.iih, designed, 0.005f);
    const std::vector<std::string> lines = call.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "R1, Office, JEN/A-125-2400: Installation height changed."),
              lines.end());
}



// A nozzle-adjusted device whose nozzles would carry less than their least
// airflow gets the message under the airflow and the AQ position. The
// sample JOK's airflow limits (49 to 128 l/s) refuse such an airflow
// before, so the check runs on a mode that takes the airflow as it is.
TEST_F(EngView, NozzleAdjustedDeviceBelowItsLeastNozzleAirflow)
{
    auto row = designedRow(189, "JOK-1200", "L=1200|TC=C");
    const struct {
        float airflow;
        int16_t sides, position;
        int16_t result;
        const char* message;
    } cases[] = {
        {12.0f, 0, 0, -1, "BQ1=Nozzle airflow must be at least 15 l/s|BA1=Nozzle airflow must be at least 15 l/s"},
        {14.5f, 0, 0, 0, ""},
        {12.0f, 1, 30, 0, ""},  // a side setting of kind 1 has no such least
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.airflow);
        auto r = std::make_unique<ombr_methoddatatype>(*row);
        r->beamrows[0].bq1 = c.airflow * static_cast<float>(r->layout.nsupply);
        r->beamrows[0].bq3 = 0.0f;
        engview_fd = {};
        dsg_valuestype v{};
        ASSERT_EQ(engview_design_state(r.get(), 189, &v), 0);
        v.mode1 = 5;
        v.qez_sides = c.sides;
        v.qez1 = c.position;
        EXPECT_EQ(engview_chamber_recalc(r.get(), &v, 0), c.result);
        engview_design_state_release();
        EXPECT_EQ(narrowOf(r->result), c.message);
    }
}

// The coil device JOK takes its airflow range from its nozzle opening (the
// damper, BAP), whose factor is 0.8 B + 1 l/s per square root of a pascal
// between 30 and 200 Pa, as the design dialog reads it: the design's range
// check holds the row to the range at that opening, not at its outer
// position (here 10, where the range would be 49 to 128 l/s).
TEST_F(EngView, RangeCheckTakesTheCoilDevicesRangeAtItsNozzleOpening)
{
    auto row = designedRow(189, "JOK-1200", "L=1200|TC=C");
    row->beamrows[0].mjaflag = 3;
    row->beamrows[0].mja = 10.0f;
    row->beamrows[0].bapflag = 3;
    row->beamrows[0].bap = 5.0f;
    engview_fd = {};
    dsg_valuestype v{};
    ASSERT_EQ(engview_design_state(row.get(), 189, &v), 0);
    ASSERT_FLOAT_EQ(v.damper_pos, 5.0f);
    const float n = static_cast<float>(row->layout.nsupply);
    // At opening 5: 5 x sqrt(30) = 27.4 ... 5 x sqrt(200) = 70.7 l/s.
    const struct {
        float perDevice;
        int16_t result;
    } cases[] = {{30.0f, 0}, {70.0f, 0}, {26.0f, -1}, {100.0f, -1}};
    for (const auto& c : cases) {
        v.qv1 = c.perDevice * n;
        EXPECT_EQ(dsg_range_check(&v, row.get(), 0), c.result) << c.perDevice;
    }
    engview_design_state_release();
}

// One CHECK over the three kinds of sample row (a JEN beam in cooling, a JEN
// beam in changeover, a MUQ panel with air) and a row without installation:
// each row gets the messages of its own case, the bare row a line with the
// room and product prefix, and the others are still processed.
TEST_F(EngView, CheckOnThreeSampleRowsInOneCall)
{
    auto cooling = jen();
    cooling->userlimits.uss |= 64;
    cooling->userlimits.ut5 = 19.0f;
    cooling->userlimits.ut6 = 21.0f;
    auto changeover = jen(411);
    dsg_devicetype& c = changeover->beamrows[0];
    c.coolflag1 = 3;
    c.coolflag2 = 3;
    c.bq1 = c.bq5;
    c.bt1 = 18.0f;
    c.bv1 = 18.0f;
    changeover->userlimits.usw |= 64;
    changeover->userlimits.uv5 = 10.0f;
    changeover->userlimits.uv6 = 12.0f;
    // The panel's exhaust twin is read from the catalogue, which the host
    // has open.
    const std::string data = narrowOf(tavtest::binPath() + L"\\data\\");
    ASSERT_GE(duv_open_database((data + "TAVQPC.DDQ").c_str(), (data + "TAVQPC.DUV").c_str()), 0);
    auto panel = designedRow(119, "MUQ/S-600-2400", "S=S|W=600|L=2400|TY=AC");
    duv_close();
    ASSERT_GT(+panel->panelrows[0].pq1, 0.05f);
    auto bare = jen();
    bare->layout.status = 0;

    Call call;
    for (const auto* r : {cooling.get(), changeover.get(), panel.get(), bare.get()})
        call.add(*r);
    tavtest::ModalUiHarness harness({IDOK});
    ASSERT_EQ(call.run("CHECK"), 0);
    EXPECT_TRUE(harness.seen().empty());
    EXPECT_EQ(narrowOf(call.row(0)->result), "BT1=Value is out of range");
    // The changeover design leaves the cooling water inlet at 0: out of
    // range in the cooling case, under the cooling key.
    EXPECT_EQ(narrowOf(call.row(1)->result), "BT2=Value is out of range|BT5=Value is out of range");
    EXPECT_EQ(narrowOf(call.row(2)->result), "");
    EXPECT_EQ(std::memcmp(call.row(3).get(), bare.get(), sizeof *bare), 0);
    EXPECT_EQ(call.lines(),
              (std::vector<std::string>{"R1, Office, JEN/A-125-2400: Command aborted, design data isn't initialized."
                                        "\r\nPlease initialize it first in Design mode."}));
}

// A static pressure typed for several rows reaches only the series rows:
// a row of another series keeps every byte and leaves no message.
TEST_F(EngView, StaticPressureOverSeveralRowsSkipsRowsOfOtherSeries)
{
    const auto series = designedRow(118, kQikCode, kQikParams);
    const auto other = jen();
    g_edit.editValue = 40.0f;
    Call call;
    call.add(*series);
    call.add(*other);
    call.add(*series);
    ASSERT_EQ(call.run("BD4"), 0);
    EXPECT_EQ(g_edit.editCalls, 1);
    for (const int32_t i : {0, 2}) {
        SCOPED_TRACE(i);
        auto after = call.row(i);
        EXPECT_FLOAT_EQ(+after->beamrows[0].bd4, 40.0f);
        EXPECT_STREQ(narrowOf(after->result).c_str(), "");
    }
    EXPECT_EQ(std::memcmp(call.row(1).get(), other.get(), sizeof *other), 0);
    EXPECT_TRUE(call.lines().empty());
}

// A message text of fifty entries: every one is examined, the case's keys go
// wherever they stand and all others stay in their order.
TEST_F(EngView, RemovingRowMessagesExaminesFiftyEntries)
{
    auto row = std::make_unique<ombr_methoddatatype>();
    std::memset(row.get(), 0, sizeof *row);
    std::wstring text, kept;
    for (int i = 0; i < 50; ++i) {
        const bool cooling = i % 3 == 0;
        const std::wstring entry = std::wstring(cooling ? L"BT1=" : L"BT5=") + std::to_wstring(i);
        text += (i > 0 ? L"|" : L"") + entry;
        if (!cooling)
            kept += (kept.empty() ? L"" : L"|") + entry;
    }
    ASSERT_LT(text.size(), static_cast<size_t>(OMBR_RESULT_SIZE));
    std::wcscpy(row->result, text.c_str());
    engview_msg_remove(row.get(), ENGVIEW_CASE_COOLING);
    EXPECT_EQ(std::wstring(row->result), kept);
}

// The side setting typed into the edit dialog itself: a value out of its
// range or not a number keeps the dialog open and cancelling changes no row;
// 2.4 typed stores the band 50.
TEST_F(EngView, SideSettingTypedIntoTheEditDialog)
{
    engview_dialogs_reset();
    auto a = jen();
    a->room.status = 0;
    auto b = jen();
    b->beamrows[0].bil = 75;
    b->beamrows[0].coolflag1 = 0;

    Call cancelled;
    cancelled.add(*a);
    cancelled.add(*b);
    dsgdlgtest::DialogDriver refused;
    refused.then([](dsgdlgtest::DialogDriver& d) {
        wchar_t title[200] = L"";
        GetWindowTextW(d.dlg(), title, 200);
        EXPECT_NE(std::wstring(title).find(L"Field"), std::wstring::npos);
        for (const wchar_t* typed : {L"4", L"x2"}) {
            d.set(IDC_ENGVIEW_VALUE, typed);
            d.ok();
            EXPECT_TRUE(d.open()) << narrowOf(typed);
        }
        d.cancel();
    });
    EXPECT_EQ(cancelled.run("BIL"), 1);
    EXPECT_EQ(std::memcmp(cancelled.row(1).get(), b.get(), sizeof *b), 0);
    EXPECT_TRUE(cancelled.lines().empty());

    Call call;
    call.add(*a);
    call.add(*b);
    dsgdlgtest::DialogDriver typed;
    typed.then([](dsgdlgtest::DialogDriver& d) {
        d.set(IDC_ENGVIEW_VALUE, L"2.4");
        d.ok();
    });
    ASSERT_EQ(call.run("BIL"), 0);
    EXPECT_EQ(+call.row(1)->beamrows[0].bil, 50);
}

// A total pressure typed for a device without AQ whose damper position is
// set (the sample JOK, positions 1 to 10): the airflow stays and the
// position that gives the pressure goes into BAP. The pressure typed is the
// one an airflow check gives at position 5, so the search must find 5 again;
// a pressure below the open damper's finds none, with its message.
TEST_F(EngView, TotalPressureOfADamperDeviceFindsItsDamperPosition)
{
    auto row = designedRow(189, "JOK-1200", "L=1200|TC=C");
    float lo = 0.0f, hi = 0.0f;
    ASSERT_EQ(engview_limit(row.get(), ENGVIEW_LIMIT_POSITION, 0, 0, &lo, &hi), 1);
    ASSERT_FLOAT_EQ(lo, 1.0f);
    ASSERT_FLOAT_EQ(hi, 10.0f);
    row->beamrows[0].bapflag = 1;
    row->beamrows[0].bap = 5.0f;
    // An airflow inside the nozzles' range at the positions 5 and 8.
    row->beamrows[0].bq1 = 60.0f;
    Call forward;
    forward.add(*row);
    ASSERT_EQ(forward.run("CHECK"), 0);
    const auto at5 = forward.row(0);
    ASSERT_STREQ(narrowOf(at5->result).c_str(), "");
    const float dp5 = at5->beamrows[0].bd2;

    row->beamrows[0].bap = 8.0f;
    const auto after = pressureTyped(*row, dp5);
    const dsg_devicetype& d = after->beamrows[0];
    EXPECT_NEAR(+d.bap, 5.0f, 0.05f);
    EXPECT_FLOAT_EQ(+d.bq1, +row->beamrows[0].bq1);
    EXPECT_FLOAT_EQ(+d.bd2, dp5);

    g_edit.editValue = 120.0f;
    Call low;
    low.add(*row);
    ASSERT_EQ(low.run("BD2"), 0);
    EXPECT_EQ(narrowOf(low.row(0)->result), "BD2=ZAV opening can't be found for given pressure and air flow rate");
    EXPECT_FLOAT_EQ(+low.row(0)->beamrows[0].bap, 8.0f);
}

namespace {

int g_optVariable = 0;

int optimiseChosen(HWND, int, int* variable)
{
    *variable = g_optVariable;
    return 0;
}

} // namespace

// Optimisations a row cannot take are refused with their message line: the
// row ends as a plain check leaves it.
TEST_F(EngView, OptimisationsARowCannotTakeAreRefused)
{
    struct Case {
        int16_t method;
        const char* code;
        const char* params;
        int variable;
        int16_t near_ceiling;
        const char* line;
    };
    const Case cases[] = {
        {118, kQikCode, kQikParams, 2, 0, "Optimization isn't allowed with Zunt for Pelmo beam."},
        {111, "JEN/A-125-2400", "S=A|D=125|L=2400|AQ=Y", 1, 0, "Airflow optimization isn't allowed on VOJ beams."},
        {112, "NUW-2400-600", "L=2400|W=600|H=300|SK=100|TC=C", 1, 0,
         "Airflow optimization isn't allowed on passive beams"},
        {111, "JEN/A-125-2400", "S=A|D=125|L=2400|TC=C", 3, 1,
         "Inlet temperature optimization isn't allowed with estimated near ceiling temperature calculation."},
    };
    engview_dialogs.optimise = optimiseChosen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        auto row = designedRow(c.method, c.code, c.params);
        row->room.rcs = c.near_ceiling;
        g_optVariable = c.variable;
        Call call;
        call.add(*row);
        ASSERT_EQ(call.run("OPTC"), 0);
        EXPECT_EQ(call.lines(), (std::vector<std::string>{std::string("R1, Office, ") + c.code + ": " + c.line}));
        Call check;
        check.add(*row);
        ASSERT_EQ(check.run("CHECK"), 0);
        EXPECT_EQ(std::memcmp(call.row(0).get(), check.row(0).get(), sizeof *row), 0);
    }
}

// A passive beam has no primary air: a check of its row finds nothing wrong
// with its airflow of 0, leaves it and the pressures of an air side it does
// not have at 0, and still recalculates its water side.
TEST_F(EngView, CheckOfAPassiveBeamLeavesItsAirSideAlone)
{
    auto row = designedRow(112, "NUW-2400-600", "L=2400|W=600|H=300|SK=100|TC=C");
    const dsg_devicetype& designed = row->beamrows[0];
    ASSERT_FLOAT_EQ(+designed.bq1, 0.0f);
    ASSERT_GT(designed.bp2, 10.0f);
    auto changed = std::make_unique<ombr_methoddatatype>(*row);
    changed->beamrows[0].bt2 += 1.0f;
    for (const ombr_methoddatatype* r : {row.get(), changed.get()}) {
        Call call;
        call.add(*r);
        ASSERT_EQ(call.run("CHECK"), 0);
        auto checked = call.row(0);
        const dsg_devicetype& d = checked->beamrows[0];
        EXPECT_STREQ(narrowOf(checked->result).c_str(), "");
        EXPECT_TRUE(call.lines().empty());
        EXPECT_FLOAT_EQ(+d.bq1, 0.0f);
        EXPECT_FLOAT_EQ(+d.bd1, 0.0f);
        EXPECT_FLOAT_EQ(+d.bd2, 0.0f);
        EXPECT_FLOAT_EQ(+d.bl1, 0.0f);
        // The water side follows its inlet: one degree warmer, less power.
        if (r == row.get())
            EXPECT_NEAR(+d.bp2, +designed.bp2, 0.005f * designed.bp2);
        else
            EXPECT_LT(d.bp2, designed.bp2 - 1.0f);
    }
}

// The row command the design preparation and the design dialog call works
// on their block itself: a link is written back into it, a refused command
// leaves it as it was.
TEST_F(EngView, RowCommandWorksOnTheBlockItself)
{
    auto row = jen();
    const auto before = std::make_unique<ombr_methoddatatype>(*row);
    EXPECT_EQ(dsg_engview_row_command(row.get(), "NOSUCH"), -1);
    EXPECT_EQ(std::memcmp(row.get(), before.get(), sizeof *row), 0);
    ASSERT_EQ(dsg_engview_row_command(row.get(), "BSWLC"), 0);
    EXPECT_EQ(+row->beamrows[0].bsw, 1);
    EXPECT_FLOAT_EQ(+row->beamrows[0].bq5, +before->beamrows[0].bq1);
    EXPECT_EQ(dsg_engview_row_command(nullptr, "CHECK"), -1);
}

// A check of a designed AQ beam keeps the row's AQ position, where the
// design split its airflow: the measuring pressure is the nozzle law's at
// the nozzle share of that split, the pressures are those the design
// stored, and the design takes the checked row again.
TEST_F(EngView, CheckOfAnAqBeamKeepsItsAqPosition)
{
    auto row = designedRow(111, "JEN/A-125-2400", "S=A|D=125|L=2400|AQ=Y");
    const dsg_devicetype& designed = row->beamrows[0];
    // The outer position lies elsewhere: the check must not take it.
    ASSERT_EQ(+designed.mjaflag, 3);
    ASSERT_GT(designed.mja - designed.ba1, 10.0f);
    Call call;
    call.add(*row);
    ASSERT_EQ(call.run("CHECK"), 0);
    auto checked = call.row(0);
    const dsg_devicetype& d = checked->beamrows[0];
    EXPECT_STREQ(narrowOf(checked->result).c_str(), "");
    EXPECT_FLOAT_EQ(+d.ba1, +designed.ba1);
    const int16_t n = checked->layout.nsupply;
    const double nozzle = (d.bq1 - d.bq3) / n;
    EXPECT_NEAR(+d.bd1, jenPressureOf(nozzle), 0.01 * d.bd1);
    EXPECT_NEAR(+d.bd1, +designed.bd1, 0.01f * designed.bd1);
    EXPECT_NEAR(+d.bd2, +designed.bd2, 0.01f * designed.bd2);

    for (HDC& dc : checked->dc)
        dc = dc_.dc();
    EXPECT_EQ(ombr_entry(checked.get()), 0);
    EXPECT_FLOAT_EQ(+checked->beamrows[0].ba1, +designed.ba1);
}

// A total pressure typed for a beam with an AQ opening: the airflow stays
// and the AQ position that gives the pressure goes into BA1. The pressure
// typed is the one an airflow check gives at an AQ position 20 apart.
TEST_F(EngView, TotalPressureOfAnAqBeamFindsItsAqPosition)
{
    auto row = designedRow(111, "JEN/A-125-2400", "S=A|D=125|L=2400|AQ=Y");
    const float designed = row->beamrows[0].ba1;
    const float other = designed > 50.0f ? designed - 20.0f : designed + 20.0f;
    auto moved = std::make_unique<ombr_methoddatatype>(*row);
    moved->beamrows[0].ba1 = other;
    Call forward;
    forward.add(*moved);
    ASSERT_EQ(forward.run("CHECK"), 0);
    ASSERT_STREQ(narrowOf(forward.row(0)->result).c_str(), "");
    ASSERT_FLOAT_EQ(+forward.row(0)->beamrows[0].ba1, other);
    const float dp = forward.row(0)->beamrows[0].bd2;
    ASSERT_NE(dp, +row->beamrows[0].bd2);

    const auto after = pressureTyped(*row, dp);
    const dsg_devicetype& d = after->beamrows[0];
    // The opening's pressure changes slowly with its position: the search
    // stops within about one percent of its 5 to 100 range.
    EXPECT_NEAR(+d.ba1, other, 1.0f);
    EXPECT_NEAR(+d.bq1, +row->beamrows[0].bq1, 0.001f * row->beamrows[0].bq1);
}

// A design the dialog accepts is one its own Design and the engineer view
// accept again: the nozzle-chamber beam QIK (dialog 207) and the front
// plate beam QON (dialog 201), designed by their method page, updated and
// taken in the dialog; the engineer view's CHECK leaves the row without a
// message and with the dialog's airflow, and the dialog opened on the
// checked row calculates it without a refusal.
TEST_F(EngView, WhatTheDialogAcceptsTheEngineerViewAndTheDialogAcceptAgain)
{
    const struct {
        int16_t method;
        const char* code;
        const char* params;
    } cases[] = {{118, kQikCode, kQikParams}, {111, "QON/A-125-2400", "S=A|D=125|L=2400|TC=C"}};
    // The nozzle dialog reads its nozzle lists from the catalogue.
    const std::wstring folder = tavtest::binPath() + L"\\data\\";
    const std::string data(folder.begin(), folder.end());
    ASSERT_GE(duv_open_database((data + "TAVQPC.DDQ").c_str(), (data + "TAVQPC.DUV").c_str()), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // The method page's design in the program's own room.
        auto row = dsgtest::sampleBlock(c.method, c.code, c.params);
        qa_builtin_room(&row->room);
        row->room.status = 1;
        for (HDC& dc : row->dc)
            dc = dc_.dc();
        row->picwidth = 150;
        row->picheight = 170;
        ASSERT_EQ(ombr_entry(row.get()), 0) << "the method page";
        auto inDialog = [&](bool take) {
            std::wstring status;
            dsgdlgtest::DialogDriver driver;
            driver.then([&](dsgdlgtest::DialogDriver& d) {
                d.click(203);
                status = d.status();
                if (take)
                    d.ok();
                if (d.open())
                    d.cancel();
            });
            for (HDC& dc : row->dc)
                dc = dc_.dc();
            row->interactive = 1;
            const int16_t answer = ombr_entry(row.get());
            row->interactive = 0;
            for (HDC& dc : row->dc)
                dc = nullptr;
            EXPECT_EQ(driver.scriptsRun(), 1) << "the design dialog opens";
            EXPECT_EQ(status.rfind(L"*OK*", 0), 0u) << narrowOf(status);
            return answer;
        };
        const int16_t taken = inDialog(true);
        EXPECT_TRUE(taken == 0 || taken == 1) << taken;
        const dsg_devicetype accepted = row->beamrows[0];
        Call call;
        call.add(*row);
        ASSERT_EQ(call.run("CHECK"), 0);
        EXPECT_STREQ(narrowOf(call.row(0)->result).c_str(), "");
        for (const std::string& l : call.lines())
            ADD_FAILURE() << l;
        EXPECT_NEAR(+call.row(0)->beamrows[0].bq1, +accepted.bq1, 0.001f * accepted.bq1 + 0.01f);
        *row = *call.row(0);
        inDialog(false);
    }
    duv_close();
}
