// A layout a user sets in a design dialog comes back as it was left when
// the design is saved and its dialog opened again, whatever products were
// designed before and in between: the location, the columns and rows
// offered and chosen, and the location plan.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "database/duv_database.h"
#include "dialogs/dsgdlg_shared.h"
#include "designdata/qa_designdata.h"
#include "dialogs/tests/dsgdlg_driver.h"
#include "dsg_sample_block.h"
#include "engview_design_fixture.h"
#include "engview_emf_texts.h"
#include "entry/dsg_entry.h"
#include "env/qa_appenv.h"
#include "gwext/gwrandom.h"
#include "modal_ui_harness.h"
#include "room/qa_default_room.h"
#include "tav_test_support.h"
#include "window_image.h"

namespace engview_layout_test {

using dsgdlgtest::DialogDriver;

std::string narrow(const std::wstring& w)
{
    return std::string(w.begin(), w.end());
}

DWORD fixedTicks()
{
    return 0;
}

// A product designed by a method of the sample data.
struct Product {
    int16_t method;
    const char* code;
    const char* params;
};

const Product kQok = {111, "QOK/A-125-1200", "S=A|D=125|L=1200|TC=C"};
const Product kZok = {119, "ZOK-300-1200", "W=300|L=1200|TY=ST"};
const Product kMik = {131, "MIK-200", "D=200"};

// The pictures a design draws (a panel's water connections on the second),
// recorded while the object lives.
struct Pages {
    engviewtest::EmfRecorder recorders[3];
    void into(ombr_methoddatatype& block)
    {
        for (int i = 0; i < 3; ++i)
            block.dc[i] = recorders[i].dc();
    }
};

// The user's default room of a fresh installation, 10 x 6 m.
void userRoom(ombr_methoddatatype& block)
{
    qa_builtin_room(&block.room);
    block.room.status = 1;
}

// What a design dialog shows of its layout.
struct ShownLayout {
    int location = -1;
    std::wstring columns, rows;
    int columnsOffered = 0, rowsOffered = 0;
    bool columnsEnabled = false, rowsEnabled = false;
    tavtest::Image plan;
};

ShownLayout shownLayout(const DialogDriver& d)
{
    ShownLayout s;
    s.location = d.comboSelection(DSGDLG_PATTERN_ID);
    s.columns = d.text(DSGDLG_COLUMNS_ID);
    s.rows = d.text(DSGDLG_ROWS_ID);
    s.columnsOffered = d.comboCount(DSGDLG_COLUMNS_ID);
    s.rowsOffered = d.comboCount(DSGDLG_ROWS_ID);
    s.columnsEnabled = d.enabled(DSGDLG_COLUMNS_ID);
    s.rowsEnabled = d.enabled(DSGDLG_ROWS_ID);
    UpdateWindow(GetDlgItem(d.dlg(), DSGDLG_PREVIEW_ID));
    s.plan = tavtest::captureClient(GetDlgItem(d.dlg(), DSGDLG_PREVIEW_ID));
    return s;
}

class EngviewKeptLayouts : public engviewtest::DesignRoomTest {
protected:
    void SetUp() override
    {
        DesignRoomTest::SetUp();
        qa_set_offline(1);
        gwrandom_restart(fixedTicks);
        // The beam dialog reads its product's parameters from the catalogue.
        const std::string data = narrow(tavtest::binPath() + L"\\data\\");
        ASSERT_GE(duv_open_database((data + "TAVQPC.DDQ").c_str(), (data + "TAVQPC.DUV").c_str()), 0);
    }
    void TearDown() override
    {
        duv_close();
        gwrandom_restart(nullptr);
        DesignRoomTest::TearDown();
    }
    // "Design cooling" of another product in the office: its method page
    // drawn, its own block.
    static void designAnother(const Product& p)
    {
        auto block = dsgtest::sampleBlock(p.method, p.code, p.params);
        userRoom(*block);
        Pages pages;
        pages.into(*block);
        tavtest::ModalUiHarness ui;
        EXPECT_EQ(ombr_entry(block.get()), 0) << p.code;
    }
    // "Design data..." on block_: the script runs in the dialog and ends it.
    void inDialog(DialogDriver::Script script)
    {
        DialogDriver driver;
        driver.then(std::move(script));
        Pages unused;
        unused.into(*block_);
        block_->interactive = 1;
        ombr_entry(block_.get());
        block_->interactive = 0;
        EXPECT_EQ(driver.scriptsRun(), 1);
    }
    // The design of block_ saved as the quotation row keeps it (its
    // design-data text), read back into a new call block of the product and
    // its method page drawn.
    void savedAndReopened(const Product& p)
    {
        std::vector<char> text(20000);
        ASSERT_EQ(qa_varbuf_write_designdata(block_.get(), text.data(), static_cast<int32_t>(text.size())), 0);
        block_ = dsgtest::sampleBlock(p.method, p.code, p.params);
        ASSERT_EQ(qa_varbuf_read_designdata(block_.get(), text.data()), 1);
        Pages pages;
        pages.into(*block_);
        tavtest::ModalUiHarness ui;
        EXPECT_EQ(ombr_entry(block_.get()), 0);
    }
};

// Two designs saved and opened again, each after another product was
// designed: the radiant panel laid across the room in many columns after a
// diffuser, opened again after a beam whose outlets are slots along it;
// the beam set in two columns in a room made 2 m narrow, where one row of
// beams fits, after a diffuser. Each dialog opened again shows
// its layout as it was left: the location, the columns and rows chosen and
// whether they can be changed, and the plan as drawn.
TEST_F(EngviewKeptLayouts, TheDialogShowsItsLayoutAsLeftAfterSavingWhateverWasDesignedBetween)
{
    const struct Case {
        const char* name;
        Product product, before, between;
        int location, columns, rows;  // the items chosen; -1 leaves the item
        int field;                    // a field typed into, 0 none
        const wchar_t* typed;
    } cases[] = {
        // 24 panels' water leaves at 15.3 ... 16.4 degC.
        {"ZOK across the room", kZok, kMik, kQok, 1, 11, 1, 107, L"15.8"},
        // The room width.
        {"QOK in a narrow room", kQok, kMik, kZok, -1, 1, -1, 506, L"2.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pages first;
        {
            tavtest::ModalUiHarness ui;
            ASSERT_EQ(designRoom(first.recorders[0].dc(), c.product.method, c.product.code, c.product.params, 10.0f, 6.0f,
                                 [&first](ombr_methoddatatype& b) {
                                     userRoom(b);
                                     first.into(b);
                                 }),
                      0);
        }
        designAnother(c.before);
        ShownLayout left;
        inDialog([&](DialogDriver& d) {
            if (c.location >= 0)
                d.select(DSGDLG_PATTERN_ID, c.location);
            if (c.columns >= 0)
                d.select(DSGDLG_COLUMNS_ID, c.columns);
            if (c.rows >= 0)
                d.select(DSGDLG_ROWS_ID, c.rows);
            if (c.field)
                d.set(c.field, c.typed);
            d.timer();
            left = shownLayout(d);
            d.ok();
            EXPECT_FALSE(d.open()) << narrow(d.status());
        });
        ASSERT_NO_FATAL_FAILURE(savedAndReopened(c.product));
        designAnother(c.between);
        ShownLayout again;
        inDialog([&](DialogDriver& d) {
            again = shownLayout(d);
            d.cancel();
        });
        EXPECT_EQ(again.location, left.location);
        EXPECT_EQ(again.columns, left.columns) << narrow(again.columns);
        EXPECT_EQ(again.rows, left.rows) << narrow(again.rows);
        EXPECT_EQ(again.columnsOffered, left.columnsOffered);
        EXPECT_EQ(again.rowsOffered, left.rowsOffered);
        EXPECT_EQ(again.columnsEnabled, left.columnsEnabled);
        EXPECT_EQ(again.rowsEnabled, left.rowsEnabled);
        ASSERT_FALSE(left.plan.empty());
        EXPECT_EQ(tavtest::differingPixels(again.plan, left.plan, 0), 0) << "the location plan";
    }
}

} // namespace engview_layout_test
