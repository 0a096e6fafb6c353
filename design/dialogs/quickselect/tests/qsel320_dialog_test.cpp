// Dialog 320 driven as the user would, on catalogues of 8 and 4 kind-5
// products: the offered products, the slots and their scrolling, the
// criteria, the Search command, taking a result into the block, and the
// thumbnails served by the stand-in web service (late, broken, or cut off
// by a close).
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalogue_fixture.h"
#include "dialogs/quickselect/qsel320_dialog.h"
#include "dialogs/dsgdlg_state.h"
#include "dialogs/quickselect/qsel_calls.h"
#include "dialogs/quickselect/tests/qsel320_test_support.h"
#include "dialogs/tests/dsgdlg_driver.h"
#include "downloads/qa_netsettings.h"
#include "env/qa_appenv.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "gwarray.h"
#include "http_standin.h"
#include "listwnd/qlw.h"
#include "modal_ui_harness.h"
#include "pictures/qa_bmpwnd.h"
#include "services/dsg_dialog_services.h"
#include "services/dsg_view_services.h"
#include "silencers/qpsi.h"
#include "tav_test_support.h"
#include "units/qa_units.h"
#include "location/locwnd.h"
#include "window_image.h"
#include "layout_check.h"

// Runs the dialog against small catalogues and checks what lands in qsel320_st, in the controls
// and in the caller's block. The fixture replaces the flow-data, pressure, damper and sound calls
// by simple formulas, so expected figures can be worked out by hand, and restores process-wide
// settings afterwards. A dialog test queues scripts on a DialogDriver and then calls qsel320_run,
// inside which the scripts run; a script has to end its dialog with ok or cancel. Because dialog
// state is kept between runs, a test that runs the dialog several times either relies on that or
// undoes its changes.
const char* const kIds[8] = {"ZAA", "ZAB", "ZAC", "ZAD", "ZAE", "ZAF", "ZAG", "ZAH"};

// n kind-5 products of one code item S (100 or 125), and three that are
// not offered: kind 1, application "S" only, and another user group.
std::string q320_catalogue(int n)
{
    std::string t = "[C YKA]\n1512 = \"Beam\"\n1128 = 1\n"
                    "[C YKB]\n1512 = \"Sales damper\"\n1128 = 5\n1509 = \"S\"\n"
                    "[C YKC]\n1512 = \"Other damper\"\n1128 = 5\n1505 = \"OTHER\"\n";
    // Each id from kIds becomes a product whose 1509 text contains the D and whose 1505 text
    // contains the BEAMS that SetUp puts into the block. The two values 100 and 125 give codes
    // such as ZAA-100 and ZAA-125. n must not exceed the 8 ids.
    for (int i = 0; i < n; ++i)
        t += std::string("[C ") + kIds[i] + "]\n1512 = \"Damper\"\n1128 = 5\n1509 = \"DS\"\n" +
             "1505 = \"OTHER,BEAMS\"\n2601 = {\"S\", \"-\", \"\"}\n2501 = \":100,125\"\n";
    return t + "[P S]\n1503 = \"-NN\"\n";
}

const float kBands[QPCA_BANDS] = {60, 58, 55, 52, 48, 44, 40, 36};

// Flow data of "ZAx-S": a damper S x 100 for 10 to S l/s with one
// air-borne point.
int16_t q320d_flowdata(const char* code, const char*, const char*, qpca_flowdatatype* out)
{
    std::memset(out, 0, sizeof *out);
    int size = 0;
    char id[4] = "";
    // Width 3 leaves room for the terminator in id[4]. ZAB-125 gives ZAB and 125; a code without
    // the hyphen and number yields fewer than two conversions and is refused with -1.
    if (std::sscanf(code, "%3s-%d", id, &size) != 2)
        return -1;
    std::snprintf(out->id, sizeof out->id, "%s", code);
    std::snprintf(out->name, sizeof out->name, "%s %dx100", id, size);
    out->conntype = 20;
    out->duct.size1 = static_cast<int16_t>(size);
    out->duct.size2 = 100;
    out->duct.qvmin = 10.0f;
    out->duct.qvmax = static_cast<float>(size);
    std::copy(kBands, kBands + QPCA_BANDS, out->points[0].lw);
    out->npoints = 1;
    return 0;
}

// The flow data of q320d_flowdata, one name for every size of a product
// (a family whose sizes share one record), with pressures by size.
int16_t q320d_family_flowdata(const char* code, const char* params, const char* plenum, qpca_flowdatatype* out)
{
    if (q320d_flowdata(code, params, plenum, out) != 0)
        return -1;
    // Overwrites only the name: ZAA-100 and ZAA-125 both become "ZAA damper", while id, duct size
    // and airflow limit stay different.
    std::snprintf(out->name, sizeof out->name, "%.3s damper", code);
    return 0;
}

// The pressure range grows with the airflow: 40 l/s gives 80 to 160 Pa, and the 80 is the pressure
// drop the Select and diagram tests expect.
int16_t q320d_minmax(const qpca_flowdatatype*, float qv, float* dpmin, float* dpmax)
{
    *dpmin = 2.0f * qv;
    *dpmax = 4.0f * qv;
    return 0;
}

// Adds airflow and pressure drop, so an expected position is easy to work out: 40 l/s and 80 Pa
// give 120.
int16_t q320d_damper(const qpca_flowdatatype*, float qv, float dp, float* pos)
{
    *pos = qv + dp;
    return 0;
}

int16_t q320d_lw(const qpca_flowdatatype* fd, float, float, qpca_lwspectrumtype* lw)
{
    std::copy(fd->points[0].lw, fd->points[0].lw + QPCA_BANDS, lw->lw);
    return 0;
}

// A PNG of w x h pixels of one colour.
std::string q320d_png(const tavtest::TempDir& temp, uint32_t rgb)
{
    tavtest::Image image;
    image.width = 40;
    image.height = 30;
    image.pixels.assign(40 * 30, rgb);
    // Every call writes the same file in the test's folder and hands back its bytes, so a picture
    // can still be served after the file has been overwritten. An empty string means that saving
    // failed.
    const std::wstring path = temp.file(L"colour.png");
    if (!tavtest::savePng(image, path))
        return "";
    return tavtest::readFileBytes(path);
}

uint32_t q320d_colour(int i)
{
    static const uint32_t kColours[8] = {0xff0000, 0x00c000, 0x0000ff, 0xc0c000,
                                         0xc000c0, 0x00c0c0, 0x804000, 0x408000};
    return kColours[i];
}

// The colour at the centre of a slot's picture control.
uint32_t q320d_slot_colour(HWND dlg, int slot)
{
    const HWND control = GetDlgItem(dlg, 160 + slot);
    // Forces a pending repaint now; without it the capture could still show the picture from
    // before a scroll.
    UpdateWindow(control);
    const tavtest::Image image = tavtest::captureClient(control);
    // No entry of q320d_colour equals 0xffffffff, so a failed capture cannot pass as a match.
    return image.empty() ? 0xffffffffu : image.at(image.width / 2, image.height / 2);
}

// Gives a copy of product i, so changes to it do not reach qsel320_st.products. The record is
// zeroed first, which leaves empty texts and flags where gwarray_get writes nothing.
qsel320_producttype q320d_product(int32_t i)
{
    std::vector<qsel320_producttype> p(1);
    std::memset(p.data(), 0, sizeof p[0]);
    gwarray_get(&qsel320_st.products, i, p.data());
    return p[0];
}

// Dispatches messages until done or the time is up: whether done.
template <typename Done>
bool q320d_pump_until(Done done, DWORD ms)
{
    const DWORD start = GetTickCount();
    // done is asked before the clock, so a condition already met returns true even with ms 0.
    // Passing a condition that is always false turns the call into a plain wait that keeps
    // messages flowing.
    while (!done()) {
        // The unsigned difference stays correct when the tick counter wraps: a start of 0xfffffff0
        // and a count of 0x10 give 32 ms.
        if (GetTickCount() - start > ms)
            return false;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(5);
    }
    return true;
}

// A product counts as soon as its picture text is set; its slot may still have to repaint, so a
// test pumps a little longer before it reads colours.
int q320d_pictures_known()
{
    int n = 0;
    for (int32_t i = 0; i < qsel320_st.products.count; ++i)
        n += q320d_product(i).picture[0] != '\0';
    return n;
}

// Folders the picture worker of this process left in the temporary folder.
int q320d_worker_folders()
{
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // GetTempPathW ends its result with a backslash, so the name follows directly. The 40 extra
    // characters hold tavqsel-, a process id of up to 10 digits, -* and the terminator, 21 in all.
    wchar_t pattern[MAX_PATH + 40];
    std::swprintf(pattern, MAX_PATH + 40, L"%lstavqsel-%lu-*", temp, GetCurrentProcessId());
    WIN32_FIND_DATAW found;
    const HANDLE h = FindFirstFileW(pattern, &found);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    int n = 0;
    do
        ++n;
    while (FindNextFileW(h, &found));
    FindClose(h);
    return n;
}

class Qsel320Dialog : public duvtest::OwnCatalogue {
protected:
    void SetUp() override
    {
        savedTitle_ = qa_get_apptitle();
        savedProgram_ = qa_get_programfolder();
        savedData_ = qa_get_datafolder();
        savedOffline_ = qa_get_offlinefolder();
        char ini[QA_PATH_SIZE] = "";
        qa_getinifilename(ini);
        savedIni_ = ini;
        savedState_ = dsg_st;
        qsel_calls.find_flowdata = q320d_flowdata;
        qsel320_calls.minmax_dptot = q320d_minmax;
        qsel320_calls.damper_pos = q320d_damper;
        qsel320_calls.lw = q320d_lw;
        // Windows cannot create a control whose class is not registered, so the three classes come
        // before the first dialog.
        qlw_registerclass(GetModuleHandleW(nullptr));
        gdi_bmpw_registerclass(GetModuleHandleW(nullptr));
        locwnd_registerclass(GetModuleHandleW(nullptr));
        // The diagram pane draws through a quiet stand-in of the diagram
        // plug-in: the real one would ask for the technical database this
        // catalogue does not have, and its box would take a dialog's script.
        ASSERT_TRUE(CopyFileW((tavtest::binPath() + L"\\TAVDGR_STANDIN.dll").c_str(),
                              (plugin_.path() + L"\\TAVDGR.DLL").c_str(), FALSE));
        locwnd_diagram_folder(plugin_.path().c_str());
        // Empties the results an earlier test kept by Select; otherwise the first run here would
        // start with them.
        gwarray_release(&qsel_320_results);
        gwarray_init(&qsel_320_results, sizeof(qsel320_resulttype));
        qsel320_state_reset_process();
        // The first argument 1 keeps the dialogs offline; goOnline changes it for the tests that
        // fetch thumbnails.
        qa_set_net_download_info(1, "", "", "", "");
        std::strcpy(dsg_st.tdclass, "QEW");
        // The user group and the application letter D decide which catalogue products are offered;
        // both occur in the texts of the ZA products.
        std::strcpy(block.userprofile, "BEAMS");
        block.kind = 'D';
    }
    void TearDown() override
    {
        locwnd_diagram_folder(nullptr);
        qa_set_net_download_info(0, "", "", "", "");
        qa_init_paths(savedTitle_.c_str(), savedProgram_.c_str(), savedData_.c_str(), savedOffline_.c_str(),
                      savedIni_.c_str());
        qsel_calls_reset();
        qsel320_calls_reset();
        dsg_st = savedState_;
        duvtest::OwnCatalogue::TearDown();
    }
    // Thumbnails from the stand-in.
    void goOnline() { qa_set_net_download_info(0, "", "", "", server.url("").c_str()); }
    // Vmin 20 and Vmax 40 l/s, products 1 and 2 ticked, Search.
    static void search(dsgdlgtest::DialogDriver& d)
    {
        d.set(110, L"20");
        d.set(111, L"40");
        // A click on a slot box flips it, so this ticks the products only when both boxes are
        // clear; a second call would untick them.
        d.click(150);
        d.click(151);
        d.click(201);
    }

    ombr_methoddatatype block{};
    tavtest::HttpStandin server;
    tavtest::TempDir temp;

private:
    std::string savedTitle_, savedProgram_, savedData_, savedOffline_, savedIni_;
    tavtest::TempDir plugin_;
    dsg_statetype savedState_{};
    qsel320test::UserSilencersScope silencers_;
};

TEST_F(Qsel320Dialog, OnlyKindFiveProductsOfTheGroupAndApplicationAreOffered)
{
    ASSERT_TRUE(open(q320_catalogue(4)));
    std::string ids;
    dsgdlgtest::DialogDriver driver;
    // Only queued here: the script runs once qsel320_run below opens the dialog, and ids is filled
    // by the time that call returns.
    driver.then([&](dsgdlgtest::DialogDriver& d) {
        for (int32_t i = 0; i < qsel320_st.products.count; ++i)
            ids += std::string(i ? " " : "") + q320d_product(i).config.product.productid;
        d.cancel();
    });
    EXPECT_EQ(qsel320_run(&block), 999);
    EXPECT_EQ(ids, "ZAA ZAB ZAC ZAD");
}

// A product whose parameter has no definition cannot be set up: reading
// stops there with the configurator's message, keeping the products before it.
TEST_F(Qsel320Dialog, ReadingStopsAtAProductThatCannotBeRead)
{
    // ZAB9 comes last in the text but is read right after ZAB, so the list ends there. Its second
    // code item QQ has no section of its own, which is the missing definition.
    ASSERT_TRUE(open(q320_catalogue(4) + "[C ZAB9]\n1512 = \"Damper\"\n1128 = 5\n1509 = \"DS\"\n" +
                     "1505 = \"BEAMS\"\n2601 = {\"S\", \"-\", \"\"}, {\"QQ\", \"\", \"\"}\n" +
                     "2501 = \":100\"\n2502 = \":X\"\n"));
    // No dialog runs here, so the test itself prepares what the reading needs: an empty state,
    // both arrays ready, user group and application set.
    std::memset(&qsel320_st, 0, sizeof qsel320_st);
    gwarray_init(&qsel320_st.products, sizeof(qsel320_producttype));
    gwarray_init(&qsel320_st.results, sizeof(qsel320_resulttype));
    std::strcpy(qsel320_st.usergroup, "BEAMS");
    qsel320_st.application = 'D';
    duvtest::OwnerWindow owner;
    // Answers the configurator's message box with OK; without it the modal box would hold the
    // test.
    tavtest::ModalUiHarness harness({IDOK});
    EXPECT_EQ(qsel320_read_products(owner.wnd), -1);
    std::string ids;
    for (int32_t i = 0; i < qsel320_st.products.count; ++i)
        ids += std::string(i ? " " : "") + q320d_product(i).config.product.productid;
    EXPECT_EQ(ids, "ZAA ZAB");
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].text, L"Unknown parameter type");
    // Pairs with the two gwarray_init calls above, as no dialog end frees the lists.
    qsel320_release_lists();
}

TEST_F(Qsel320Dialog, EightProductsScrollBySlotsAndTrackbar)
{
    ASSERT_TRUE(open(q320_catalogue(8)));
    dsgdlgtest::DialogDriver driver;
    driver.then([](dsgdlgtest::DialogDriver& d) {
        EXPECT_EQ(SendDlgItemMessageW(d.dlg(), 170, TBM_GETRANGEMIN, 0, 0), 0);
        // Six slots show at once, so eight products allow a first visible index of 0 to 2; at
        // index 2 the slots hold products 2 to 7, ZAC to ZAH.
        EXPECT_EQ(SendDlgItemMessageW(d.dlg(), 170, TBM_GETRANGEMAX, 0, 0), 2);
        EXPECT_EQ(d.text(150), L"ZAA");
        EXPECT_EQ(d.text(155), L"ZAF");
        d.click(203);
        EXPECT_EQ(qsel320_st.firstvisible, 0) << "not below 0";
        for (int i = 0; i < 3; ++i)
            d.click(204);
        EXPECT_EQ(qsel320_st.firstvisible, 2) << "not above count - 6";
        EXPECT_EQ(SendDlgItemMessageW(d.dlg(), 170, TBM_GETPOS, 0, 0), 2);
        EXPECT_EQ(d.text(150), L"ZAC");
        EXPECT_EQ(d.text(155), L"ZAH");
        d.click(155);
        EXPECT_EQ(q320d_product(7).include, 1) << "slot 6 is product 8 now";
        // TBM_SETPOS moves the thumb without telling the parent, so the WM_HSCROLL a user's drag
        // would cause is sent by hand. TB_ENDTRACK carries no position, so the dialog has to ask
        // the trackbar for it.
        SendDlgItemMessageW(d.dlg(), 170, TBM_SETPOS, TRUE, 1);
        SendMessageW(d.dlg(), WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0),
                     reinterpret_cast<LPARAM>(GetDlgItem(d.dlg(), 170)));
        EXPECT_EQ(d.text(150), L"ZAB");
        // The box was ticked while it stood for ZAH; after scrolling to index 1 it stands for
        // index 6, ZAG, and must follow that product's own flag.
        EXPECT_FALSE(d.checked(155)) << "ZAG";
        SendDlgItemMessageW(d.dlg(), 170, TBM_SETPOS, TRUE, 2);
        SendMessageW(d.dlg(), WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, 2),
                     reinterpret_cast<LPARAM>(GetDlgItem(d.dlg(), 170)));
        EXPECT_TRUE(d.checked(155)) << "ZAH ticked";
        d.cancel();
    });
    EXPECT_EQ(qsel320_run(&block), 999);
    EXPECT_STREQ(qsel320_st.included, "ZAH") << "kept at Close";
}

TEST_F(Qsel320Dialog, FourProductsLoseTheUnusedSlotBoxes)
{
    ASSERT_TRUE(open(q320_catalogue(4)));
    dsgdlgtest::DialogDriver driver;
    driver.then([](dsgdlgtest::DialogDriver& d) {
        for (int k = 0; k < 4; ++k)
            EXPECT_TRUE(d.exists(150 + k)) << k;
        EXPECT_FALSE(d.exists(154));
        EXPECT_FALSE(d.exists(155));
        EXPECT_TRUE(d.exists(164)) << "the picture controls stay";
        // 4 - 6 is below zero, and the range is held at 0 to 0, so the scroll button below has
        // nowhere to go.
        EXPECT_EQ(SendDlgItemMessageW(d.dlg(), 170, TBM_GETRANGEMAX, 0, 0), 0);
        d.click(204);
        EXPECT_EQ(qsel320_st.firstvisible, 0);
        EXPECT_EQ(d.text(150), L"ZAA");
        d.cancel();
    });
    EXPECT_EQ(qsel320_run(&block), 999);
}

TEST_F(Qsel320Dialog, SearchWithoutProductsAsksForOne)
{
    ASSERT_TRUE(open(q320_catalogue(4)));
    dsgdlgtest::DialogDriver driver;
    int result = 0;
    driver.then([&](dsgdlgtest::DialogDriver& d) {
        d.set(110, L"20");
        d.set(111, L"40");
        result = qsel320_search(d.dlg());
        d.cancel();
    });
    EXPECT_EQ(qsel320_run(&block), 999);
    EXPECT_EQ(result, -1);
    // The driver records the dialog as well as the message box, and the box stands first.
    ASSERT_EQ(driver.seen().size(), 2u);
    EXPECT_EQ(driver.seen()[0].text, L"No products selected. Please select at least one product!");
}

// Vmin may be at most ceil(0.8 Vmax) while both are checked; the field
// reports its range and nothing is searched.
TEST_F(Qsel320Dialog, VminIsHeldToEightyPercentOfVmax)
{
    ASSERT_TRUE(open(q320_catalogue(4)));
    // failed is the id qsel320_read_criteria gives back: 110 for Vmin, 111 for Vmax, 0 when both
    // hold. With Vmax 0 the refusal names Vmax, not Vmin, although 20 would also exceed a limit
    // taken from 0.
    struct Case {
        const wchar_t* vmin;
        const wchar_t* vmax;
        bool vmaxChecked;
        int failed;
        const wchar_t* refusal;  // the box's text, "" when none
    };
    // Held by Vmax, the refusal says where its upper end comes from. "%u"
    // stands for the airflow's unit label, whichever unit set the tests
    // before this one left chosen.
    const Case cases[] = {
        {L"32", L"39", true, 0, L""},  // ceil(31.2) = 32
        {L"33", L"39", true, 110, L"Vmin (0.8 x Vmax 39 %u) 1 ... 32 %u"},
        {L"33", L"39", false, 0, L""},
        {L"20", L"0", true, 111, L"Vmax 1 ... 99999 %u"},
        {L"0", L"40", true, 110, L"Vmin (0.8 x Vmax 40 %u) 1 ... 32 %u"},
        {L"0", L"40", false, 110, L"Vmin 1 ... 99999 %u"},
    };
    wchar_t label[32] = L"";
    unit_get_label_wsz(12, label, 32);
    const auto withLabel = [&](std::wstring text) {
        // A refusal can hold the marker twice, once for Vmax and once for the range, so the search
        // goes on until none is left.
        for (size_t at = text.find(L"%u"); at != std::wstring::npos; at = text.find(L"%u", at))
            text.replace(at, 2, label);
        return text;
    };
    for (const Case& c : cases) {
        dsgdlgtest::DialogDriver driver;
        int failed = -1;
        driver.then([&](dsgdlgtest::DialogDriver& d) {
            if (!c.vmaxChecked) {
                // BM_SETCHECK changes only the box; the click after it makes the dialog take the
                // new state over.
                SendDlgItemMessageW(d.dlg(), 101, BM_SETCHECK, BST_UNCHECKED, 0);
                d.click(101);
            }
            d.set(110, c.vmin);
            d.set(111, c.vmax);
            failed = qsel320_read_criteria(d.dlg());
            // The criteria are kept from run to run, so Vmax is ticked again for the next case.
            d.check(101);
            d.cancel();
        });
        EXPECT_EQ(qsel320_run(&block), 999);
        EXPECT_EQ(failed, c.failed) << c.vmin << " " << c.vmax;
        ASSERT_EQ(driver.seen().size(), c.failed ? 2u : 1u) << "a failing field shows its range";
        if (c.failed)
            EXPECT_EQ(driver.seen()[0].text, withLabel(c.refusal));
    }
}

TEST_F(Qsel320Dialog, SelectWritesTheOperatingPointAndSilencer)
{
    ASSERT_TRUE(open(q320_catalogue(4)));
    // The silencer names only ZAB and measures 125 x 100, so it fits one of the four damper sizes
    // in the search, ZAB-125, and adds the fifth result.
    qpsi_silencertype s;
    std::memset(&s, 0, sizeof s);
    wcscpy(s.id, L"MUF-1");
    std::strcpy(s.dampers, "ZAB");
    s.size = 125;
    s.height = 100;
    s.length = 600;
    // Rising attenuations of 4, 5, 6 and so on give every band its own value; band 3 holds the 7
    // checked at the end.
    for (int b = 0; b < QPCA_BANDS; ++b)
        s.attenuation[b] = 4.0f + b;
    gwarray_append(qpsi_get_silencers_pointer(), &s);
    dsgdlgtest::DialogDriver driver;
    int results = 0;
    std::wstring firstCell;
    driver.then([&](dsgdlgtest::DialogDriver& d) {
        d.check(109);
        search(d);
        results = qsel320_st.results.count;
        RedrawWindow(d.dlg(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        const tavtest::Image image = tavtest::captureClient(d.dlg());
        EXPECT_EQ(tavtest::describe(tavtest::layoutCheckChildren(d.dlg())), "") << "texts that do not fit";
        EXPECT_EQ(tavtest::compareWithGolden(image, L"design/dialogs/quickselect/tests/data/qsel_320.png", 48, 0.02),
                  "");
        // The row is found by its silencer, so the test does not depend on the order of the
        // results; -1 means there was none.
        int32_t row = -1;
        for (int32_t i = 0; i < qsel320_st.results.count; ++i) {
            qsel320_resulttype r;
            gwarray_get(&qsel320_st.results, i, &r);
            if (r.silencer.id[0] != L'\0')
                row = i;
        }
        ASSERT_GE(row, 0);
        qlw_set_current_rec(GetDlgItem(d.dlg(), 180), row);
        d.ok();
    });
    EXPECT_EQ(qsel320_run(&block), 1);
    // ZAA-100, ZAA-125, ZAB-100, ZAB-125 and ZAB-125 with the silencer that
    // fits only its 125 x 100 size.
    EXPECT_EQ(results, 5);
    EXPECT_STREQ(block.productcode, "ZAB-125");
    // The unary plus makes a temporary value, so EXPECT_EQ's reference parameters bind to that
    // copy and not to the field in the block.
    EXPECT_EQ(+block.air.oqvflag, 1);
    EXPECT_FLOAT_EQ(+block.air.oqv, 40.0f);
    EXPECT_EQ(+block.air.oqmflag, 1);
    EXPECT_FLOAT_EQ(+block.air.oqm, 20.0f);
    EXPECT_EQ(+block.air.odpflag, 1);
    EXPECT_FLOAT_EQ(+block.air.odp, 80.0f) << "the flow data's minimum at Vmax";
    EXPECT_EQ(+block.air.oadflag, 1);
    EXPECT_FLOAT_EQ(+block.air.oad, 120.0f);
    EXPECT_FLOAT_EQ(+block.operatingpoint.airflow, 40.0f);
    EXPECT_FLOAT_EQ(+block.operatingpoint.pressurea, 80.0f);
    EXPECT_FLOAT_EQ(+block.operatingpoint.damper, 120.0f);
    EXPECT_STREQ(block.operatingpoint.code, "ZAB-125");
    EXPECT_EQ(std::wstring(block.silencer.sid), L"MUF-1");
    EXPECT_EQ(block.silencer.sdw, 125);
    EXPECT_EQ(block.silencer.sdh, 100);
    EXPECT_EQ(block.silencer.sdl, 600);
    EXPECT_FLOAT_EQ(block.silencer.sl[3], 7.0f);
    EXPECT_EQ(qsel_320_results.count, 5) << "kept for the next run";
    EXPECT_STREQ(qsel320_st.included, "ZAA,ZAB");
}

TEST_F(Qsel320Dialog, ResultsStayAfterSelectAndGoAfterClose)
{
    ASSERT_TRUE(open(q320_catalogue(4)));
    dsgdlgtest::DialogDriver driver;
    // Three scripts are queued for the three runs below, in the same order: search and Select,
    // look and Close, look again.
    driver.then([](dsgdlgtest::DialogDriver& d) {
        search(d);
        qlw_set_current_rec(GetDlgItem(d.dlg(), 180), 1);
        d.ok();
    });
    int kept = -1;
    bool ticked = false;
    driver.then([&](dsgdlgtest::DialogDriver& d) {
        kept = qsel320_st.results.count;
        // Products 1 and 2 come back ticked from the kept list and the third must stay clear, so a
        // run that ticked everything would fail.
        ticked = d.checked(150) && d.checked(151) && !d.checked(152);
        d.cancel();
    });
    int afterClose = -1;
    driver.then([&](dsgdlgtest::DialogDriver& d) {
        afterClose = qsel320_st.results.count;
        d.cancel();
    });
    EXPECT_EQ(qsel320_run(&block), 1);
    EXPECT_EQ(qsel320_run(&block), 999);
    // Two products in two sizes each give 4; closing the second run drops them, so the third
    // starts with 0.
    EXPECT_EQ(kept, 4);
    EXPECT_TRUE(ticked) << "the inclusion list is restored";
    EXPECT_EQ(qsel320_run(&block), 999);
    EXPECT_EQ(afterClose, 0);
}

TEST_F(Qsel320Dialog, AClickOnAbortEmptiesTheResults)
{
    ASSERT_TRUE(open(q320_catalogue(4)));
    dsgdlgtest::DialogDriver driver;
    int results = -1;
    driver.then([&](dsgdlgtest::DialogDriver& d) {
        // Posted before the search, so the button release already waits in the queue when the
        // search looks for an abort; the search runs inside the click and leaves the script no
        // moment to post it later.
        PostMessageW(GetDlgItem(d.dlg(), 201), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        search(d);
        results = qsel320_st.results.count;
        EXPECT_EQ(d.text(201), L"&Search");
        d.cancel();
    });
    EXPECT_EQ(qsel320_run(&block), 999);
    EXPECT_EQ(results, 0);
    bool aborted = false;
    for (const auto& seen : driver.seen())
        aborted = aborted || seen.text == L"Search aborted by user!";
    EXPECT_TRUE(aborted);
}

// Pictures that arrive late show in their slot while it is visible; a
// product beyond slot 6 shows only after scrolling to it.
TEST_F(Qsel320Dialog, DelayedPicturesShowInVisibleSlots)
{
    ASSERT_TRUE(open(q320_catalogue(8)));
    for (int i = 0; i < 8; ++i) {
        const std::string png = q320d_png(temp, q320d_colour(i));
        ASSERT_FALSE(png.empty());
        const std::string path = std::string("/") + kIds[i] + "/thumbnail";
        // Products 1, 4 and 7, counted from 0, answer late, so late and prompt pictures are mixed,
        // and the last of them is outside the six slots at first.
        if (i % 3 == 1)
            server.addSlow(path, 150, png);
        else
            server.addFile(path, png, "image/png");
    }
    goOnline();
    dsgdlgtest::DialogDriver driver;
    driver.then([&](dsgdlgtest::DialogDriver& d) {
        ASSERT_TRUE(q320d_pump_until([] { return q320d_pictures_known() == 8; }, 20000));
        q320d_pump_until([] { return false; }, 50);
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(q320d_slot_colour(d.dlg(), k), q320d_colour(k)) << "slot " << k;
        // Two steps to the right put product k + 2 into slot k, which brings products 6 and 7 into
        // view for the first time.
        d.click(204);
        d.click(204);
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(q320d_slot_colour(d.dlg(), k), q320d_colour(k + 2)) << "scrolled slot " << k;
        // One file per product, the hidden ones included; they must be counted while the dialog is
        // open, since closing removes the folder.
        EXPECT_EQ(tavtest::entriesIn(std::wstring(qsel320_picture_folder(), qsel320_picture_folder() +
                                                                                 std::strlen(qsel320_picture_folder()))),
                  8);
        d.cancel();
    });
    EXPECT_EQ(qsel320_run(&block), 999);
    EXPECT_EQ(q320d_worker_folders(), 0) << "files and folder deleted at the end";
}

// An HTML page, an empty answer and a cut-off PNG leave their slots blank
// and no file behind.
TEST_F(Qsel320Dialog, ABrokenThumbnailLeavesItsSlotBlank)
{
    ASSERT_TRUE(open(q320_catalogue(4)));
    const std::string png = q320d_png(temp, q320d_colour(3));
    server.addFile("/ZAA/thumbnail", "<html><body>Not here</body></html>", "text/html");
    server.addFile("/ZAB/thumbnail", "", "image/png");
    // Half of a valid PNG, so its start is right and only the missing end gives it away.
    server.addFile("/ZAC/thumbnail", png.substr(0, png.size() / 2), "image/png");
    server.addFile("/ZAD/thumbnail", png, "image/png");
    goOnline();
    dsgdlgtest::DialogDriver driver;
    driver.then([&](dsgdlgtest::DialogDriver& d) {
        // ZAD is the only product with a whole picture, so its arrival ends the wait.
        ASSERT_TRUE(q320d_pump_until([] { return q320d_product(3).picture[0] != '\0'; }, 20000));
        for (int i = 0; i < 3; ++i)
            EXPECT_STREQ(q320d_product(i).picture, "") << i;
        const std::string folder = qsel320_picture_folder();
        EXPECT_EQ(tavtest::entriesIn(std::wstring(folder.begin(), folder.end())), 1) << "only the whole picture";
        EXPECT_EQ(q320d_slot_colour(d.dlg(), 3), q320d_colour(3));
        EXPECT_NE(q320d_slot_colour(d.dlg(), 2), q320d_colour(3));
        d.cancel();
    });
    EXPECT_EQ(qsel320_run(&block), 999);
    EXPECT_EQ(q320d_worker_folders(), 0);
}

TEST_F(Qsel320Dialog, ClosingWhileDownloadsRunLeavesNoFile)
{
    ASSERT_TRUE(open(q320_catalogue(8)));
    for (int i = 0; i < 8; ++i)
        server.addSlow(std::string("/") + kIds[i] + "/thumbnail", 20, q320d_png(temp, q320d_colour(i)));
    goOnline();
    // The wait before closing steps through 0, 10, 20, 30 and 40 ms, ten runs each, so the dialog
    // closes at different points of the downloads.
    for (int run = 0; run < 50; ++run) {
        dsgdlgtest::DialogDriver driver;
        driver.then([run](dsgdlgtest::DialogDriver& d) {
            q320d_pump_until([] { return false; }, static_cast<DWORD>(run % 5) * 10);
            d.cancel();
        });
        ASSERT_EQ(qsel320_run(&block), 999);
        ASSERT_EQ(q320d_worker_folders(), 0) << "run " << run;
    }
}

// Offline the slots show the offline folder's pictures; no worker runs and
// nothing is deleted.
TEST_F(Qsel320Dialog, OfflineShowsOfflinePicturesAndDeletesNothing)
{
    ASSERT_TRUE(open(q320_catalogue(4)));
    const std::wstring offline = temp.file(L"offline");
    ASSERT_TRUE(CreateDirectoryW(offline.c_str(), nullptr));
    // Only ZAB gets a file, named after the product id with _plst, so ZAA shows what a product
    // without a picture yields.
    const std::wstring picture = offline + L"\\ZAB_plst.png";
    ASSERT_TRUE(tavtest::writeFileBytes(picture, q320d_png(temp, q320d_colour(1))));
    const std::string narrowOffline = duvtest::narrow(offline);
    qa_init_paths("Tav Test", narrowOffline.c_str(), narrowOffline.c_str(), narrowOffline.c_str(), "");
    dsgdlgtest::DialogDriver driver;
    driver.then([](dsgdlgtest::DialogDriver& d) {
        EXPECT_STREQ(qsel320_picture_folder(), "") << "no worker";
        EXPECT_STREQ(q320d_product(0).picture, "");
        EXPECT_NE(std::string(q320d_product(1).picture).find("ZAB_plst"), std::string::npos);
        EXPECT_EQ(q320d_slot_colour(d.dlg(), 1), q320d_colour(1));
        d.cancel();
    });
    EXPECT_EQ(qsel320_run(&block), 999);
    // The file belongs to the offline folder, not to a download, so Close must leave it.
    EXPECT_EQ(GetFileAttributesW(picture.c_str()) != INVALID_FILE_ATTRIBUTES, true);
}

TEST(Qsel320Pictures, OnlyWholePicturesCount)
{
    tavtest::TempDir temp;
    const std::string png = q320d_png(temp, 0x336699);
    // whole is the expected answer: a picture counts only when it is complete. The cut PNG lacks
    // its last 4 bytes, the cut JPEG its closing ff d9, and the size in the BMP header must equal
    // the file's: 0x0e is 14 bytes, as written, while 0x20 claims 32.
    struct Case {
        const char* name;
        std::string bytes;
        int whole;
    };
    const Case cases[] = {
        {"png", png, 1},
        {"cut png", png.substr(0, png.size() - 4), 0},
        {"html", "<!DOCTYPE html><html></html>", 0},
        {"empty", "", 0},
        {"jpeg", std::string("\xff\xd8\xff\xe0", 4) + "0123456789" + std::string("\xff\xd9", 2), 1},
        {"cut jpeg", std::string("\xff\xd8\xff\xe0", 4) + "0123456789", 0},
        {"gif", std::string("GIF89a") + "01234567;", 1},
        {"bmp", std::string("BM\x0e\0\0\0", 6) + "01234567", 1},
        {"bmp of the wrong size", std::string("BM\x20\0\0\0", 6) + "01234567", 0},
    };
    for (const Case& c : cases) {
        // Each case overwrites the same file, whose name has no extension, so the answer can come
        // only from the contents.
        const std::wstring path = temp.file(L"picture");
        ASSERT_TRUE(tavtest::writeFileBytes(path, c.bytes));
        EXPECT_EQ(qsel320_picture_whole(duvtest::narrow(path).c_str()), c.whole) << c.name;
    }
}

// Rows whose flow data share a name show their own codes after it; a name
// of its own is shown as it is, and every row keeps its own figures.
TEST_F(Qsel320Dialog, RowsOfASharedNameShowTheirCodes)
{
    ASSERT_TRUE(open(q320_catalogue(4)));
    for (const bool shared : {true, false}) {
        qsel_calls.find_flowdata = shared ? q320d_family_flowdata : q320d_flowdata;
        std::vector<std::wstring> names;
        dsgdlgtest::DialogDriver driver;
        driver.then([&](dsgdlgtest::DialogDriver& d) {
            d.set(110, L"20");
            d.set(111, L"40");
            d.click(150);
            d.click(201);
            for (int32_t row = 0; row < qsel320_st.results.count; ++row) {
                wchar_t text[QLW_CELLTEXTW_SIZE] = L"";
                qsel320_cell_text(row, 0, text);
                names.push_back(text);
            }
            // Unticks ZAA again: the ticked products are kept at Close, and the click at the start
            // of the second round would otherwise clear it.
            d.click(150);
            d.cancel();
        });
        EXPECT_EQ(qsel320_run(&block), 999);
        std::sort(names.begin(), names.end());
        const std::vector<std::wstring> expected =
            shared ? std::vector<std::wstring>{L"ZAA damper  ZAA-100", L"ZAA damper  ZAA-125"}
                   : std::vector<std::wstring>{L"ZAA 100x100", L"ZAA 125x100"};
        EXPECT_EQ(names, expected);
    }
}

// The diagram gets the current result's operating point, and the radiated
// tab says so when the result has no radiated values.
TEST_F(Qsel320Dialog, DiagramShowsTheCurrentResult)
{
    ASSERT_TRUE(open(q320_catalogue(4)));
    dsg_st.kind = DSG_KIND_QUICKSEL_320;  // as the design core opens dialog 320
    dsgdlgtest::DialogDriver driver;
    driver.then([](dsgdlgtest::DialogDriver& d) {
        const HWND window = GetDlgItem(d.dlg(), 202);
        ASSERT_NE(locwnd_get_data(window), nullptr);
        EXPECT_EQ(std::wstring(locwnd_get_data(window)->preview_error), L"Result row not selected!");
        search(d);
        const dsgdlg_statetype* shown = locwnd_get_data(window);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->view_mode, 1);
        EXPECT_EQ(std::wstring(shown->preview_error), L"");
        EXPECT_FLOAT_EQ(shown->values.qv1, 40.0f) << "Vmax while it is checked";
        EXPECT_FLOAT_EQ(shown->values.damper_pos, 120.0f);
        EXPECT_STREQ(dsg_st.code, "ZAA-100");
        // The diagram plug-in draws the damper's operating point at that
        // airflow and pressure drop, with its damper position.
        std::unique_ptr<ombr_methoddatatype> drawn(new ombr_methoddatatype{});
        // Builds the block the diagram plug-in gets from the window's state, so the hand-over is
        // checked without looking at pixels.
        ASSERT_EQ(locwnd_diagram_block(shown, shown->view_mode, window, nullptr, drawn.get()), 0);
        EXPECT_EQ(drawn->method, 22);
        EXPECT_STREQ(drawn->productcode, "ZAA-100");
        EXPECT_FLOAT_EQ(drawn->operatingpoint.airflow, 40.0f);
        EXPECT_EQ(drawn->operatingpoint.pressureflaga, 1);
        EXPECT_FLOAT_EQ(drawn->operatingpoint.pressurea, 80.0f);
        EXPECT_FLOAT_EQ(drawn->operatingpoint.pressureb, 80.0f);
        EXPECT_EQ(drawn->operatingpoint.damperflag, 1);
        EXPECT_FLOAT_EQ(drawn->operatingpoint.damper, 120.0f);
        const HWND tab = GetDlgItem(d.dlg(), 320);
        // TCM_SETCURSEL sends no notification, so the TCN_SELCHANGE of a user's click is sent by
        // hand.
        SendMessageW(tab, TCM_SETCURSEL, 1, 0);
        NMHDR n{tab, 320, static_cast<UINT>(TCN_SELCHANGE)};
        SendMessageW(d.dlg(), WM_NOTIFY, 320, reinterpret_cast<LPARAM>(&n));
        EXPECT_EQ(locwnd_get_data(window)->view_mode, 6);
        EXPECT_EQ(std::wstring(locwnd_get_data(window)->preview_error), L"Data not available!");
        d.cancel();
    });
    EXPECT_EQ(qsel320_run(&block), 999);
    EXPECT_EQ(qsel320_st.tabindex, 1) << "the tab is kept";
    // Put back so that a later test opens on the first tab.
    qsel320_st.tabindex = 0;
}

// The enable rules of dialog 320, one criterion a row: each criterion's box
// turns its field on and off; Search is on while Vmin or Vmax is checked;
// Select only with a current result after a search.
TEST_F(Qsel320Dialog, EnableRulesFollowTheCriteria)
{
    ASSERT_TRUE(open(q320_catalogue(4)));
    // vmin and vmax tell which airflow is still checked after the row's box is cleared. The ids
    // are tied: box 102 governs field 112 and flags[2].
    const struct {
        int box;
        bool vmin, vmax;   // checked after the box is cleared
    } rows[] = {
        {100, false, true}, {101, true, false}, {102, true, true}, {103, true, true}, {104, true, true},
        {105, true, true},  {106, true, true},  {107, true, true}, {108, true, true},
    };
    dsgdlgtest::DialogDriver driver;
    driver.then([&rows](dsgdlgtest::DialogDriver& d) {
        EXPECT_FALSE(d.enabled(IDOK)) << "no result yet";
        for (const auto& r : rows) {
            // Unchecked comes last, because the check of Search after this loop expects the box
            // cleared.
            for (UINT state : {BST_CHECKED, BST_UNCHECKED}) {
                SendDlgItemMessageW(d.dlg(), r.box, BM_SETCHECK, state, 0);
                d.click(r.box);
                EXPECT_EQ(qsel320_st.flags[r.box - 100], state == BST_CHECKED ? 1 : 0) << r.box;
                EXPECT_EQ(d.enabled(r.box + 10), state == BST_CHECKED) << r.box;
            }
            // True in every row, as clearing one box leaves at least one airflow on; the case with
            // neither follows after the loop.
            EXPECT_EQ(d.enabled(201), r.vmin || r.vmax) << r.box;
            // Back as the search below needs it: only the airflows checked.
            if (r.box <= 101)
                d.check(r.box);
        }
        // Neither airflow: no Search.
        for (int box : {100, 101}) {
            SendDlgItemMessageW(d.dlg(), box, BM_SETCHECK, BST_UNCHECKED, 0);
            d.click(box);
        }
        EXPECT_FALSE(d.enabled(201));
        d.check(100);
        d.check(101);
        EXPECT_TRUE(d.enabled(201));
        search(d);
        ASSERT_GT(qsel320_st.results.count, 0);
        EXPECT_TRUE(d.enabled(IDOK));
        d.cancel();
    });
    EXPECT_EQ(qsel320_run(&block), 999);
    EXPECT_EQ(driver.scriptsRun(), 1);
}

// Results found under other criteria, attenuators or products go as soon as
// any of these changes, one change a row: none stays in the list to read as
// meeting the new ones, the diagram says no result is current and Select is
// off until the next search finds them again.
TEST_F(Qsel320Dialog, AChangedSearchLeavesNoOldResults)
{
    ASSERT_TRUE(open(q320_catalogue(4)));
    using Driver = dsgdlgtest::DialogDriver;
    const auto toggle = [](Driver& d, int box) {
        SendDlgItemMessageW(d.dlg(), box, BM_SETCHECK, d.checked(box) ? BST_UNCHECKED : BST_CHECKED, 0);
        d.click(box);
    };
    // back undoes change, so that every row starts from the same criteria and products.
    const struct {
        const char* name;
        std::function<void(Driver&)> change, back;
    } rows[] = {
        {"pressure criterion ticked", [&](Driver& d) { toggle(d, 102); }, [&](Driver& d) { toggle(d, 102); }},
        {"Vmax typed", [](Driver& d) { d.set(111, L"45"); }, [](Driver& d) { d.set(111, L"40"); }},
        {"Vmin typed", [](Driver& d) { d.set(110, L"25"); }, [](Driver& d) { d.set(110, L"20"); }},
        {"user attenuators", [&](Driver& d) { toggle(d, 109); }, [&](Driver& d) { toggle(d, 109); }},
        {"product attenuators", [&](Driver& d) { toggle(d, 130); }, [&](Driver& d) { toggle(d, 130); }},
        {"a product ticked", [](Driver& d) { d.click(152); }, [](Driver& d) { d.click(152); }},
        {"a product unticked", [](Driver& d) { d.click(151); }, [](Driver& d) { d.click(151); }},
    };
    dsgdlgtest::DialogDriver driver;
    driver.then([&rows](Driver& d) {
        const HWND window = GetDlgItem(d.dlg(), 202);
        search(d);
        for (const auto& r : rows) {
            SCOPED_TRACE(r.name);
            ASSERT_GT(qsel320_st.results.count, 0) << "found before the change";
            ASSERT_TRUE(d.enabled(IDOK));
            r.change(d);
            EXPECT_EQ(qsel320_st.results.count, 0);
            wchar_t cell[QLW_CELLTEXTW_SIZE] = L"";
            qsel320_cell_text(0, 0, cell);
            EXPECT_STREQ(cell, L"-") << "the list's first row shows none";
            EXPECT_EQ(std::wstring(locwnd_get_data(window)->preview_error), L"Result row not selected!");
            EXPECT_FALSE(d.enabled(IDOK));
            r.back(d);
            // Clicks Search alone; search(d) would also flip the boxes of products 1 and 2.
            d.click(201);
        }
        EXPECT_GT(qsel320_st.results.count, 0) << "a search finds them again";
        d.cancel();
    });
    EXPECT_EQ(qsel320_run(&block), 999);
    EXPECT_EQ(driver.scriptsRun(), 1);
}

// The commands of dialog 320, one a row, on eight products: a slot's box
// ticks its own product (the one shown in it after scrolling), "<" and ">"
// scroll by one within the list and move the trackbar, the attenuator boxes
// set their flags, the silencer button opens the user silencer list, and
// Close keeps the ticked products for the next run.
TEST_F(Qsel320Dialog, Commands)
{
    ASSERT_TRUE(open(q320_catalogue(8)));
    using Driver = dsgdlgtest::DialogDriver;
    const auto included = [](int32_t index) {
        return q320d_product(index).include != 0;
    };
    const struct {
        const char* name;
        std::function<void(Driver&)> command;
        int32_t first;   // the first visible product after it
        std::function<void(Driver&)> shown;
        const char* kept;   // the inclusion list after Close
    } rows[] = {
        {"tick slot 1", [](Driver& d) { d.click(150); }, 0,
         [&](Driver& d) {
             EXPECT_TRUE(included(0));
             EXPECT_TRUE(d.checked(150));
         },
         "ZAA"},
        {"tick and untick slot 6",
         [](Driver& d) {
             d.click(155);
             d.click(155);
         },
         0, [&](Driver&) { EXPECT_FALSE(included(5)); }, ""},
        {"scroll right, tick slot 1",
         [](Driver& d) {
             d.click(204);
             d.click(150);
         },
         1,
         [&](Driver&) {
             EXPECT_FALSE(included(0));
             EXPECT_TRUE(included(1));
         },
         "ZAB"},
        {"scroll left at the start", [](Driver& d) { d.click(203); }, 0, {}, ""},
        {"scroll right past the end",
         [](Driver& d) {
             for (int i = 0; i < 4; ++i)
                 d.click(204);
         },
         2, {}, ""},
        {"user attenuators",
         [](Driver& d) {
             SendDlgItemMessageW(d.dlg(), 109, BM_SETCHECK, BST_CHECKED, 0);
             d.click(109);
         },
         0, [](Driver&) { EXPECT_EQ(qsel320_st.useratt, 1); }, ""},
        {"product attenuators",
         [](Driver& d) {
             SendDlgItemMessageW(d.dlg(), 130, BM_SETCHECK, BST_CHECKED, 0);
             d.click(130);
         },
         0, [](Driver&) { EXPECT_EQ(qsel320_st.productatt, 1); }, ""},
        {"own silencers",
         [](Driver& d) {
             // The list opens as a modal dialog inside the click, so the script that closes it
             // must be queued first. It is the second script run, hence the 2 expected.
             d.then([](Driver& list) { list.cancel(); });
             d.click(205);
         },
         0, [](Driver& d) { EXPECT_EQ(d.scriptsRun(), 2); }, ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Starts each row as a first run; without it the products ticked by the row before would
        // still be ticked.
        qsel320_state_reset_process();
        dsgdlgtest::DialogDriver driver;
        driver.then([&r](Driver& d) {
            r.command(d);
            EXPECT_EQ(qsel320_st.firstvisible, r.first);
            EXPECT_EQ(SendDlgItemMessageW(d.dlg(), 170, TBM_GETPOS, 0, 0), r.first);
            // Calling an empty std::function throws, and some rows have none.
            if (r.shown)
                r.shown(d);
            d.cancel();
        });
        EXPECT_EQ(qsel320_run(&block), 999);
        // Holds the products ticked at Close, wherever the list was scrolled: the row that scrolls
        // right and ticks slot 1 keeps ZAB, not ZAA.
        EXPECT_STREQ(qsel320_st.included, r.kept);
    }
}
