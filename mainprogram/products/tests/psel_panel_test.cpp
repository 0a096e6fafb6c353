// The configuration panel in the product view of the main window, on the
// sample catalogue: where its controls stand, the remembered diameter
// carried between products, and the call block made from the
// configuration.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>

#include "app_layout.h"
#include "app_provisional.h"
#include "downloads/qa_netsettings.h"
#include "formula/qfncparams.h"
#include "parameters/qpcpar.h"
#include "psel_panel.h"
#include "room/qa_default_room.h"
#include "psel_product.h"
#include "psel_search.h"
#include "psel_view_fixture.h"
#include "tav_test_support.h"
#include "window_image.h"

namespace {

// Helpers for reading and working the panel inside the main window that the base fixture provides.
// Parameter drop-downs have the ids 530 and up, their dots buttons 540 and up, in the order of the
// product's parameters; for JEN 531 is the diameter D and 532 the length L.
class PanelTest : public SearchViewTest {
protected:
    // Gives a control's rectangle in client coordinates of the main window, the system the layout
    // record uses. A missing control fails the test without ending it.
    RECT placeOf(int id)
    {
        RECT r = {};
        HWND w = GetDlgItem(wnd_, id);
        EXPECT_NE(w, nullptr) << id;
        GetWindowRect(w, &r);
        // The rectangle is passed as its two corner points, hence the count of 2.
        MapWindowPoints(nullptr, wnd_, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    // Picks an entry as a user would. CB_SETCURSEL sends no selection notice to the parent, so the
    // panel's handler is called directly; without that call the configuration would keep its old
    // value.
    void choose(int id, const wchar_t* text)
    {
        HWND combo = GetDlgItem(wnd_, id);
        // The search takes whole entries only, so "125" does not find "1250"; -1 starts it at the
        // top of the list.
        const LRESULT i = SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
        ASSERT_GE(i, 0) << pseltestText(text);
        SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
        psel_param_selected(wnd_, id);
    }
    // Narrows a text character by character for failure messages.
    static std::string pseltestText(const wchar_t* t)
    {
        std::string s;
        for (; *t; ++t)
            s += static_cast<char>(*t);
        return s;
    }
    // Reads a numeric parameter of the current configuration. The start value of -1 is what the
    // test compares if the lookup writes nothing.
    static double number(const char* name)
    {
        double v = -1;
        qfncparams_get_nmbv(&psel_config_state().config.params, name, &v);
        return v;
    }
};

// Parameters run down the first column, two row steps apart, and the third starts the second
// column. The expected places are computed from the layout record rather than written as fixed
// pixels.
TEST_F(PanelTest, TwoParametersFillTheFirstColumnAndAThirdTopsTheSecond)
{
    show("NAQ");
    const app_layouttype& l = app_layout_record();
    EXPECT_EQ(psel_config_state().nparams, 2);
    EXPECT_EQ(placeOf(530).left, l.panelx0);
    EXPECT_EQ(placeOf(530).top, l.panely0);
    EXPECT_EQ(placeOf(531).left, l.panelx0);
    EXPECT_EQ(placeOf(531).top, l.panely0 + 2 * l.rowstep);
    EXPECT_EQ(placeOf(541).left, l.dots.x);
    // The second parameter's dots button lies two row steps below the first one's place, level
    // with its drop-down at 531.
    EXPECT_EQ(placeOf(541).top, l.dots.y + 2 * l.rowstep);
    // With two parameters the third drop-down is not even created.
    EXPECT_EQ(GetDlgItem(wnd_, 532), nullptr);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(wnd_, 541))) << "the length is a range";
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(wnd_, 540))) << "the diameter is a list";

    show("JEN");
    ASSERT_EQ(psel_config_state().nparams, 3);
    // The second column begins after one drop-down, one dots button and a gap of 8.
    EXPECT_EQ(placeOf(532).left, l.panelx0 + l.dropwidth + l.dots.cx + 8);
    EXPECT_EQ(placeOf(532).top, l.panely0);
    // Six controls, 581 to 586, stand one row step apart to the right of both parameter columns.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(placeOf(581 + i).left, l.panelx0 + 2 * (l.dropwidth + l.dots.cx) + 25) << 581 + i;
        EXPECT_EQ(placeOf(581 + i).top, l.cmdtop + i * l.rowstep) << 581 + i;
    }
    wchar_t title[200] = L"";
    GetDlgItemTextW(wnd_, PSEL_PANEL_TITLE_ID, title, 200);
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // title begins with the product's code.
    EXPECT_EQ(std::wstring(title).rfind(L"JEN", 0), 0u) << pseltestText(title);
}

// The remembered diameter is applied to a product that offers it. Where it is not offered, the
// product's own diameter is used and becomes the remembered one, so after NAQ it is 160 and the
// 125 is gone.
TEST_F(PanelTest, TheRememberedDiameterGoesWhereItIsAcceptedOnly)
{
    show("JEN");
    choose(531, L"125");
    EXPECT_EQ(number("D"), 125);
    EXPECT_EQ(psel_config_state().rememberedD, 125);
    show("MIJ");
    EXPECT_EQ(number("D"), 125) << "MIJ offers 125";
    show("NAQ");
    EXPECT_EQ(number("D"), 160) << "NAQ offers 160 only";
    EXPECT_EQ(psel_config_state().rememberedD, 160);
}

TEST_F(PanelTest, TheCallBlockCarriesThePairsAndRefusesWhatDoesNotFit)
{
    show("JEN");
    choose(532, L"2400");
    ombr_methoddatatype* block = mlib_selection_method_data();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::string(block->productcode).rfind("JEN", 0), 0u) << block->productcode;
    EXPECT_EQ(block->parent, wnd_);
    std::string pairs;
    // All pairs are joined into one text so that a failure prints the whole list. The semicolon
    // after each value keeps "L=2400;" from matching 24000.
    for (int i = 0; i < block->nparams; ++i)
        pairs += std::string(block->params[i].key) + "=" + block->params[i].value + ";";
    EXPECT_NE(pairs.find("L=2400;"), std::string::npos) << pairs;
    EXPECT_NE(pairs.find("D="), std::string::npos) << pairs;

    // An inch item is given in millimetres.
    qpcexetype& c = psel_config_state().config;
    qpcpartype* params = static_cast<qpcpartype*>(c.product.params.items);
    int li = -1;
    for (int i = 0; i < c.product.params.count; ++i)
        if (std::strcmp(params[i].name, "L") == 0)
            li = i;
    ASSERT_GE(li, 0);
    // The flag '1' marks the parameter as given in inches: 2400 x 25.4 = 60960. It is set in the
    // live configuration and cleared again right after the conversion, before an assertion can
    // leave the test.
    params[li].flag1 = '1';
    qa_propar list[QA_PROPAR_SLOTS] = {};
    const int n = psel_params_to_list(&c, list, nullptr, nullptr);
    params[li].flag1 = '\0';
    ASSERT_GT(n, 0);
    bool found = false;
    for (int i = 0; i < n; ++i)
        if (std::strcmp(list[i].key, "L") == 0)
            found = std::strcmp(list[i].value, "60960") == 0;
    EXPECT_TRUE(found) << "2400 inches are 60960 mm";

    // A value longer than the block's ten characters is refused: 999999999
    // inches are 25399999975 mm.
    ASSERT_GE(qfncparams_set_nmbv(&c.params, "L", 1, 999999999.0), 0);
    params[li].flag1 = '1';
    EXPECT_EQ(psel_params_to_list(&c, list, nullptr, nullptr), -1);
    // One value that does not fit means no call block at all, so a caller has to expect null here.
    EXPECT_EQ(mlib_selection_method_data(), nullptr);
    params[li].flag1 = '\0';
}

// A special colour chosen for the product completes the colour parameter of
// the title and goes into the call block of the design methods.
TEST_F(PanelTest, TheChosenColourCompletesTheTitleAndGoesIntoTheCallBlock)
{
    show("JEN");
    psel_configstatetype& s = psel_config_state();
    // "CO=X" is the open special colour; the title shows the chosen colour in place of the X. The
    // fields are written directly, so the title has to be rebuilt by hand afterwards.
    std::strcpy(s.config.ext3, "CO=X");
    std::strcpy(s.colour, "RAL9010");
    psel_panel_title(wnd_);
    wchar_t title[200] = L"";
    GetDlgItemTextW(wnd_, PSEL_PANEL_TITLE_ID, title, 200);
    const std::wstring shown = title;
    ombr_methoddatatype* block = mlib_selection_method_data();
    ASSERT_NE(block, nullptr);
    EXPECT_STREQ(block->catcode, "RAL9010");
    EXPECT_NE(shown.find(L"  CO=RAL9010"), std::wstring::npos) << pseltestText(title);
    EXPECT_EQ(shown.find(L"CO=X"), std::wstring::npos) << pseltestText(title);

    s.colour[0] = '\0';
    psel_panel_title(wnd_);
    GetDlgItemTextW(wnd_, PSEL_PANEL_TITLE_ID, title, 200);
    EXPECT_NE(std::wstring(title).find(L"  CO=X"), std::wstring::npos) << "no colour chosen";
    // The block is asked for again because its colour code is brought up to date by this call.
    block = mlib_selection_method_data();
    ASSERT_NE(block, nullptr);
    EXPECT_STREQ(block->catcode, "");
    // Clears the colour text set by hand above.
    s.config.ext3[0] = '\0';
}

TEST_F(PanelTest, AMethodResultNamingASubProductReadsItIntoThePanel)
{
    show("MIJ");
    ASSERT_NE(mlib_selection_method_data(), nullptr);
    // The test edits a copy, so the program's own block does not already hold the values that are
    // to be read in from the result.
    auto block = std::make_unique<ombr_methoddatatype>(*mlib_selection_method_data());
    const int n = block->nparams;
    for (int i = 0; i < n; ++i)
        if (std::strcmp(block->params[i].key, "D") == 0)
            std::strcpy(block->params[i].value, "125");
    std::strcpy(block->subproductcode, "NUK");
    // The product code is still MIJ's, so the product stays and only its diameter and sub-product
    // are taken from the block.
    psel_show_method_result(wnd_, block.get());
    EXPECT_STREQ(psel_product().id, "MIJ") << "the same product stays";
    EXPECT_EQ(number("D"), 125);
    EXPECT_STREQ(psel_config_state().sub.product.productid, "NUK");
    wchar_t title[200] = L"";
    GetDlgItemTextW(wnd_, PSEL_PANEL_TITLE_ID, title, 200);
    EXPECT_NE(std::wstring(title).find(L" + "), std::wstring::npos) << pseltestText(title);

    // Now the code names another product and no sub-product: the view moves to JEN and the NUK of
    // the previous step must be gone.
    block->subproductcode[0] = '\0';
    std::strcpy(block->productcode, "JEN");
    psel_show_method_result(wnd_, block.get());
    EXPECT_STREQ(psel_product().id, "JEN") << "another product is found and shown";
    EXPECT_STREQ(psel_config_state().sub.product.productid, "");
}

// The design values a product starts from: the product the call block was
// last made for keeps them when it is shown again; another product starts
// from a cleared block with the default room, whatever the last design was.
TEST_F(PanelTest, ANewlyShownProductStartsFromTheDefaultRoomNotFromTheLastDesign)
{
    dsg_roomdatatype defaults = {};
    ASSERT_EQ(qa_get_default_room(&defaults), 0);
    show("JEN");
    ombr_methoddatatype* block = mlib_selection_method_data();
    ASSERT_NE(block, nullptr);
    // Adding to the default makes sure that the value differs from it, whatever the default room
    // holds. The writes go through the pointer into the block the program keeps, as a design would
    // leave its results.
    block->room.rqr = defaults.rqr + 345.0f;
    block->air.oqv = 34.0f;
    block->air.oqvflag = 1;

    // Showing the same product again must not clear the block, although the view is built anew.
    show("JEN");
    block = mlib_selection_method_data();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(static_cast<float>(block->air.oqv), 34.0f) << "the same product keeps its design";
    EXPECT_EQ(static_cast<float>(block->room.rqr), defaults.rqr + 345.0f);

    show("MIJ");
    block = mlib_selection_method_data();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::string(block->productcode).rfind("MIJ", 0), 0u) << block->productcode;
    EXPECT_EQ(static_cast<float>(block->air.oqv), 0.0f) << "no airflow of the beam's design";
    EXPECT_EQ(static_cast<int>(block->air.oqvflag), 0);
    // Compares the whole room record byte by byte, so a single field left over from JEN's design
    // would fail it.
    EXPECT_EQ(std::memcmp(&block->room, &defaults, sizeof defaults), 0) << "the default room";
}

// A failed load leaves an incomplete configuration, and an incomplete configuration gives no call
// block.
TEST_F(PanelTest, AnUnknownProductLeavesThePanelEmptyAndTheLoadFails)
{
    EXPECT_EQ(psel_config_load("NOSUCH"), -1);
    EXPECT_FALSE(psel_config_complete(&psel_config_state().config));
    EXPECT_EQ(mlib_selection_method_data(), nullptr);
}

TEST_F(PanelTest, TheProductViewWithItsPanelLooksAsBefore)
{
    qa_set_net_download_info(1, "", "", "", "");
    show("JEN");
    RedrawWindow(wnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    pumpUntil([] { return false; }, 50);
    const tavtest::Image image = tavtest::captureClient(wnd_);
    // Set back before the assertions below, since a failed ASSERT leaves the test at once.
    qa_set_net_download_info(0, "", "", "", "");
    ASSERT_FALSE(image.empty());
    EXPECT_EQ(tavtest::compareWithGolden(image, L"mainprogram/products/tests/data/product_view.png", 48, 0.02), "");
}

} // namespace
