// Beam groups of a position into the method call block: one module per beam
// number, the checks of an incomplete group and of modules changed after
// modulation, and panel groups found and removed by their identifier. The
// sample beam JEN and coupling part WIZ in the running program's catalogue.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../../../appsupport/designdata/tests/qa_designdata_blocks.h"
#include "designdata/qa_designdata.h"
#include "app_layout.h"
#include "app_settings.h"
#include "grp_glue.h"
#include "mlib_host.h"
#include "ord_file.h"
#include "modal_ui_harness.h"
#include "ord_document.h"
#include "ord_row.h"
#include "psel_rowtypes.h"
#include "psel_product.h"
#include "psel_test_support.h"
#include "psel_view_fixture.h"
#include "tav_test_support.h"

namespace {

class BeamGroupTest : public SearchViewTest {
protected:
    void SetUp() override
    {
        SearchViewTest::SetUp();
        ord_new(ord_document());
    }
    // A beam's design text with its beam number, and what follows.
    static std::string beam(int16_t number, const char* more = "")
    {
        auto block = qa_designdata_test::fullBlock(qa_designdata_test::Device::beam);
        block->beamrows[0].bnb = number;
        std::string text(30000, '\0');
        EXPECT_EQ(qa_varbuf_write_designdata(block.get(), &text[0], 30000), 0);
        text.resize(std::strlen(text.c_str()));
        return text + more;
    }
    static void add(const char* code, const std::string& text) { add(code, text.c_str()); }
    static void add(const char* code, const char* text)
    {
        psel_rowbuf row;
        std::strcpy(row->code[0], code);
        row->quantity = 1;
        row->id = ord_new_row_id(ord_document());
        if (text[0])
            ord_row_set_partext(row.get(), text);
        ord_cur_append_row(ord_document(), row.get());
    }
    struct Outcome {
        int result;
        int modules;
        std::vector<std::wstring> messages;
    };
    static Outcome toBlock(int32_t row)
    {
        auto block = std::make_unique<ombr_methoddatatype>();
        tavtest::ModalUiHarness harness({IDOK, IDOK});
        Outcome o;
        o.result = grp_beam_group_to_block(block.get(), 0, row);
        o.modules = block->nmodulerows;
        for (const tavtest::ModalSeen& seen : harness.seen())
            o.messages.push_back(seen.text);
        return o;
    }
};

TEST_F(BeamGroupTest, BeamNumbersOneTwoAndFourGiveThreeModules)
{
    add("JEN/A-125-2400", "");
    add("JEN/A-125-2400", beam(1));
    add("WIZ/Q-200", "BNB=2");
    add("JEN/A-125-2400", beam(4));
    const Outcome o = toBlock(0);
    EXPECT_EQ(o.result, 0);
    EXPECT_EQ(o.modules, 3) << "number 3 is skipped; the row without a number is none";
    EXPECT_TRUE(o.messages.empty());
}

TEST_F(BeamGroupTest, IncompleteGroupsAreRefusedAndChangedModulesReported)
{
    struct Case {
        std::vector<std::pair<const char*, std::string>> rows;
        int result;
        const wchar_t* message;
    };
    const Case cases[] = {
        {{{"JEN/A-125-2400", beam(1)}, {"WIZ/Q-200", "BNB=2"}, {"WIZ/Q-200", "BNB=3"}}, -1, L"Beam module(s) is missing"},
        // A coupling part before the first beam, as the group editor's
        // INFIL 1 writes it, is a group; a first beam after number 2 is not.
        {{{"WIZ/Q-200", "BNB=1"}, {"JEN/A-125-2400", beam(2)}}, 0, nullptr},
        {{{"WIZ/Q-200", "BNB=1"}, {"JEN/A-125-2400", beam(3)}}, -1, L"Beam module(s) is missing"},
        // Beams that carry only their numbers, first or later in the group:
        // no module can be made of them, and the command says so.
        {{{"JEN/A-125-2400", "BNB=1"}, {"WIZ/Q-200", "BNB=2"}, {"JEN/A-125-1800", "BNB=3"}}, -1,
         L"Beam module(s) is missing"},
        {{{"JEN/A-125-2400", beam(1)}, {"WIZ/Q-200", "BNB=2"}, {"JEN/A-125-1800", "BNB=3"}}, -1,
         L"Beam module(s) is missing"},
        {{{"JEN/A-125-2400", beam(1, "|MST=4")}, {"JEN/A-125-2400", beam(2)}}, 0, L"Product data have been changed"},
        {{{"JEN/A-125-2400", beam(1, "|MST=2")}}, 0, nullptr},
        {{{"JEN/A-125-2400", ""}}, -1, nullptr},
    };
    for (const Case& c : cases) {
        ord_new(ord_document());
        for (const auto& r : c.rows)
            add(r.first, r.second);
        const Outcome o = toBlock(0);
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        EXPECT_EQ(o.result, c.result);
        if (c.message) {
            ASSERT_EQ(o.messages.size(), 1u);
            EXPECT_NE(o.messages[0].find(c.message), std::wstring::npos);
        } else {
            EXPECT_TRUE(o.messages.empty());
        }
    }
    EXPECT_EQ(toBlock(5).result, -1) << "a row that does not exist";
}

TEST_F(BeamGroupTest, APanelGroupIsFoundByItsIdentifierAndItsRowsDeleted)
{
    add("ZOK/ST-1200", "PNB=Room 1|BNB=0");
    add("JEN/A-125-2400", "BNB=1");
    ord_positiontype second;
    ord_pos_init(&second);
    ord_pos_append(ord_document(), &second);
    ord_pos_release(&second);
    ord_pos_select(ord_document(), 1);
    add("ZOK/ST-1200", "PNB=room 1");
    add("ZOK/ST-1200", "PNB=Room 2");
    char id[41] = "";
    EXPECT_EQ(grp_row_group_id(&ord_pos_rows(&ord_document()->cur)[1], id, sizeof id), 0);
    EXPECT_STREQ(id, "Room 2");
    int32_t place = -2;
    EXPECT_EQ(grp_find_group_position(ord_document(), "ROOM 1", &place), 1);
    EXPECT_EQ(place, 0) << "the group's row was the first of its position";
    EXPECT_EQ(ord_pos_at(ord_document(), 0)->rows.count, 1);
    EXPECT_EQ(ord_pos_at(ord_document(), 1)->rows.count, 1);
    EXPECT_EQ(grp_find_group_position(ord_document(), "Room 3", &place), -1);
    EXPECT_EQ(place, -1);
    EXPECT_EQ(grp_find_group_position(ord_document(), "Room 2", nullptr), 1);
    EXPECT_EQ(grp_row_group_id(&ord_pos_rows(ord_pos_at(ord_document(), 0))[0], id, sizeof id), 1);
}

TEST_F(BeamGroupTest, TheBlockComesBackAsTheGroupsRowsAndTheOtherRowsStay)
{
    add("NAQ-160", "");
    add("JEN/A-125-2400", beam(1));
    add("WIZ/Q-200", "BNB=2");
    add("JEN/A-125-2400", beam(3));
    add("NUK-125-300(R4)", "");
    ord_rowtype* rows = ord_pos_rows(&ord_document()->cur);
    const int32_t first = rows[0].id, last = rows[4].id;
    {
        psel_rowbuf main;
        ord_row_copy(main.get(), &rows[0]);
        ord_row_add_subproduct(main.get(), last);
        ord_update_row(ord_document(), main.get());
        psel_rowbuf sub;
        ord_row_copy(sub.get(), &ord_pos_rows(&ord_document()->cur)[4]);
        sub->parent = first;
        ord_update_row(ord_document(), sub.get());
    }
    auto block = std::make_unique<ombr_methoddatatype>();
    ASSERT_EQ(grp_beam_group_to_block(block.get(), 0, 1), 0);
    const int modules = block->nmodulerows;  // a packed field is read by value
    ASSERT_EQ(modules, 3);
    EXPECT_EQ(grp_block_to_position(nullptr, block.get(), 0), 0);
    ASSERT_EQ(ord_document()->cur.rows.count, 5);
    rows = ord_pos_rows(&ord_document()->cur);
    EXPECT_EQ(rows[0].id, first);
    EXPECT_EQ(rows[4].id, last);
    ASSERT_EQ(rows[0].nsub, 1);
    EXPECT_EQ(rows[0].sub[0], last) << "the other rows keep their links";
    EXPECT_EQ(rows[4].parent, first);
    const char* expected[] = {"JEN", "WIZ", "JEN"};
    for (int i = 0; i < 3; ++i) {
        const ord_rowtype& r = rows[1 + i];
        EXPECT_EQ(std::string(r.code[0]).rfind(expected[i], 0), 0u) << r.code[0];
        int kind = 0;
        EXPECT_EQ(grp_row_beam_number(&r, &kind), i + 1) << (r.partext ? r.partext : "");
        EXPECT_EQ(r.quantity, 1);
        EXPECT_EQ(std::strlen(r.identity), 32u);
        EXPECT_GT(r.id, last);
    }
    EXPECT_STREQ(rows[2].partext, "BNB=2") << "a coupling part has no air flow";

    const int32_t positions = ord_document()->positions.count;
    const int32_t made = grp_block_to_position(nullptr, block.get(), -1);
    EXPECT_EQ(made, positions) << "a new position at the end";
    EXPECT_EQ(ord_document()->curpos, made);
    EXPECT_EQ(ord_document()->cur.rows.count, 3);
}

// The group's dialog shows its position's name and names the position the
// edited group is written into, an existing one or a new one.
TEST_F(BeamGroupTest, TheGroupCarriesItsPositionsName)
{
    add("JEN/A-125-2400", beam(1));
    add("WIZ/Q-200", "BNB=2");
    add("JEN/A-125-2400", beam(3));
    std::strcpy(ord_document()->cur.name, "Office 3");
    std::strcpy(ord_pos_at(ord_document(), 0)->name, "Office 3");
    auto block = std::make_unique<ombr_methoddatatype>();
    ASSERT_EQ(grp_beam_group_to_block(block.get(), 0, 0), 0);
    EXPECT_STREQ(block->posname, "Office 3");
    std::strcpy(block->posname, "Meeting room 2");
    ASSERT_EQ(grp_block_to_position(nullptr, block.get(), 0), 0);
    EXPECT_STREQ(ord_document()->cur.name, "Meeting room 2");
    EXPECT_STREQ(ord_pos_at(ord_document(), 0)->name, "Meeting room 2");
    const int32_t made = grp_block_to_position(nullptr, block.get(), -1);
    ASSERT_GT(made, 0);
    EXPECT_STREQ(ord_pos_at(ord_document(), made)->name, "Meeting room 2");
    EXPECT_STREQ(ord_pos_at(ord_document(), 0)->name, "Meeting room 2") << "the first position keeps its name";
    block->posname[0] = '\0';
    ASSERT_EQ(grp_block_to_position(nullptr, block.get(), 0), 0);
    EXPECT_STREQ(ord_pos_at(ord_document(), 0)->name, "Meeting room 2") << "a block without a name keeps the position's";
}

// A group of beams of two lengths written back: each beam's row keeps its
// installation and its design, not only the room, whatever the group's
// product (the first beam) is.
TEST_F(BeamGroupTest, EveryBeamOfTheGroupKeepsItsDesignWhenWrittenBack)
{
    const auto designed = [](int16_t number, float airflow) {
        auto block = qa_designdata_test::fullBlock(qa_designdata_test::Device::beam);
        block->beamrows[0].bnb = number;
        block->beamrows[0].bq1 = airflow;
        std::string text(30000, '\0');
        EXPECT_EQ(qa_varbuf_write_designdata(block.get(), &text[0], 30000), 0);
        text.resize(std::strlen(text.c_str()));
        return text;
    };
    add("JEN/A-125-2400", designed(1, 28.27f));
    add("WIZ/Q-200", "BNB=2");
    add("JEN/A-125-1800", designed(3, 20.73f));
    auto block = std::make_unique<ombr_methoddatatype>();
    ASSERT_EQ(grp_beam_group_to_block(block.get(), 0, 0), 0);
    ASSERT_EQ(grp_block_to_position(nullptr, block.get(), 0), 0);
    const ord_rowtype* rows = ord_pos_rows(&ord_document()->cur);
    const struct {
        int row;
        const char* code;
        const char* airflow;
    } beams[] = {{0, "JEN/A-125-2400", "|BQ1=28.27|"}, {2, "JEN/A-125-1800", "|BQ1=20.73|"}};
    for (const auto& b : beams) {
        SCOPED_TRACE(b.code);
        EXPECT_EQ(std::string(rows[b.row].code[0]).rfind(b.code, 0), 0u) << rows[b.row].code[0];
        const std::string text = rows[b.row].partext ? rows[b.row].partext : "";
        EXPECT_NE(text.find("|IIH="), std::string::npos) << "the installation: " << text;
        EXPECT_NE(text.find(b.airflow), std::string::npos) << "the beam's design: " << text;
        auto read = std::make_unique<ombr_methoddatatype>();
        std::strcpy(read->productcode, rows[b.row].code[0]);
        ASSERT_EQ(qa_varbuf_read_designdata(read.get(), text.c_str()), 1);
        EXPECT_GT(+read->beamrows[0].coolflag1, 0) << "the cooling design is there";
    }
}

// A coupling and a beam the editor added to the group (switched on in a slot
// the group had left empty: the beam has no number of its own) are written
// back with their numbers, so the group opens again with them.
TEST_F(BeamGroupTest, ModulesTheEditorAddedAreWrittenBackWithTheirNumbers)
{
    auto designed = qa_designdata_test::fullBlock(qa_designdata_test::Device::beam);
    designed->beamrows[0].bnb = 1;
    designed->beamrows[0].bq1 = 28.27f;
    std::string text(30000, '\0');
    ASSERT_EQ(qa_varbuf_write_designdata(designed.get(), &text[0], 30000), 0);
    text.resize(std::strlen(text.c_str()));
    add("JEN/A-125-2400", text);
    add("WIZ/Q-200", "BNB=2");
    auto block = std::make_unique<ombr_methoddatatype>();
    ASSERT_EQ(grp_beam_group_to_block(block.get(), 0, 0), 0);
    ASSERT_EQ(+block->nmodulerows, 2);
    block->beamrows[2] = block->beamrows[0];
    block->beamrows[2].bnb = 0;
    block->nmodulerows = 3;
    ASSERT_EQ(grp_block_to_position(nullptr, block.get(), 0), 0);
    ASSERT_EQ(ord_document()->cur.rows.count, 3);
    const ord_rowtype* rows = ord_pos_rows(&ord_document()->cur);
    for (int16_t r = 0; r < 3; ++r)
        EXPECT_EQ(grp_row_beam_number(&rows[r], nullptr), r + 1) << (rows[r].partext ? rows[r].partext : "");
    auto again = std::make_unique<ombr_methoddatatype>();
    ASSERT_EQ(grp_beam_group_to_block(again.get(), 0, 0), 0);
    EXPECT_EQ(+again->nmodulerows, 3);
}

// The sample quotation's beam group (P3.1 to P3.3: JEN 2400, its coupling,
// JEN 1800) edited in the design module's group dialog, as "Edit beam
// group..." opens it, one change after another on the same quotation: each
// accepted change is what the position's rows hold (their number, codes
// with the beams' lengths and duct size, airflows and water flows), what
// the dialog shows when it opens again, and both again after the quotation
// is saved and read back.
class BeamGroupTestSample : public BeamGroupTest {
protected:
    enum class Input { typed, chosen, clicked, accessory };
    // One input of the group dialog: a text typed into an edit, an item
    // chosen in a combo box, a radio button clicked, or the button "Accessories..." of a beam and
    // the item chosen in its options dialog (in the combo box offering it).
    struct Step {
        Input input;
        int id;
        const wchar_t* text;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<const char*> codes;  // the position's rows after OK
        std::vector<const char*> options;  // and their code extensions (the beams' options)
    };
    // What the dialog shows of the group: per beam (1 to 3) whether it is
    // on, its length, airflow and water flow; the group's inputs (room,
    // total airflow, supply air, inlet water, heating pipe) and each beam's
    // choices (nozzles, water connection, velocity controls) as shown.
    struct Shown {
        bool on[3] = {};
        std::wstring length[3], airflow[3], water[3];
        std::vector<std::pair<int, std::wstring>> fields;
    };
    static constexpr int kModule[3] = {0, 170, 210}, kLength[3] = {140, 171, 211}, kAirflow[3] = {142, 173, 213},
                         kWater[3] = {148, 179, 219};
    static constexpr int kChoices[3][4] = {{141, 147, 149, 150}, {172, 178, 180, 181}, {212, 218, 220, 221}};
    static constexpr int kGroupInputs[7] = {114, 115, 116, 117, 122, 123, 124};
    static constexpr int kFirstMode = 110;  // the design mode's radio buttons
    static constexpr int kCooling = 102, kHeating = 103;  // the operating case's radio buttons
    static constexpr int kTotalAirflow = 115, kStatus = 168;

    void SetUp() override
    {
        BeamGroupTest::SetUp();
        const std::string data = pseltest::narrow(tavtest::binPath()) + "\\data\\";
        tavtest::ModalUiHarness harness;
        ASSERT_EQ(ord_read(wnd_, ord_document(), (data + "SAMPLE.TAV").c_str()), 0)
            << (harness.seen().empty() ? "" : pseltest::narrow(harness.seen()[0].text));
        ASSERT_TRUE(harness.seen().empty()) << pseltest::narrow(harness.seen()[0].text);
        ASSERT_EQ(ord_pos_select(ord_document(), 2), 0);
    }
    static std::wstring text(HWND dialog, int id)
    {
        wchar_t buffer[200] = L"";
        GetWindowTextW(GetDlgItem(dialog, id), buffer, 200);
        return buffer;
    }
    static void recalculate(HWND dialog) { SendMessageW(dialog, WM_TIMER, 10, 0); }
    static void choose(HWND dialog, int id, const wchar_t* item)
    {
        HWND combo = GetDlgItem(dialog, id);
        LRESULT at = SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(item));
        if (at < 0)
            at = SendMessageW(combo, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(item));
        ASSERT_GE(at, 0) << id << " offers " << pseltest::narrow(item);
        SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    }
    static Shown shown(HWND dialog)
    {
        Shown s;
        for (int id = kFirstMode; id < kFirstMode + 3; ++id)
            if (IsDlgButtonChecked(dialog, id) == BST_CHECKED)
                s.fields.emplace_back(id, text(dialog, id));
        for (int id : kGroupInputs)
            s.fields.emplace_back(id, text(dialog, id));
        for (int b = 0; b < 3; ++b) {
            s.on[b] = b == 0 || SendDlgItemMessageW(dialog, kModule[b], CB_GETCURSEL, 0, 0) == 1;
            s.length[b] = text(dialog, kLength[b]);
            s.airflow[b] = text(dialog, kAirflow[b]);
            s.water[b] = text(dialog, kWater[b]);
            for (int id : kChoices[b])
                if (s.on[b])
                    s.fields.emplace_back(id, text(dialog, id));
        }
        return s;
    }
    // "Edit beam group..." of the position's first row: the dialog's steps
    // (in a step's accessories dialog, its combo box whose items hold the
    // value), then what it shows; OK or Cancel. The editor's result.
    int edit(const std::vector<Step>& steps, bool ok, Shown* seen)
    {
        std::vector<int> answers(8, tavtest::ModalUiHarness::kWatchOnly);
        tavtest::ModalUiHarness harness(answers);
        const Step* accessory = nullptr;
        int dialogs = 0;
        harness.setOnShow([&](HWND dialog) {
            if (GetDlgItem(dialog, kTotalAirflow) == nullptr && GetDlgItem(dialog, 250) == nullptr) {
                ADD_FAILURE() << "a message: " << pseltest::narrow(text(dialog, 0xFFFF));
                SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
                return;
            }
            if (++dialogs > 1) {
                // A beam's options: the parameter's combo box that offers the value.
                for (int id = 201; id <= 210 && accessory; ++id) {
                    HWND combo = GetDlgItem(dialog, id);
                    if (SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                     reinterpret_cast<LPARAM>(accessory->text)) >= 0) {
                        choose(dialog, id, accessory->text);
                        accessory = nullptr;
                    }
                }
                EXPECT_EQ(accessory, nullptr) << "no parameter offers the value";
                SendMessageW(dialog, WM_COMMAND, IDOK, 0);
                return;
            }
            recalculate(dialog);
            for (const Step& step : steps) {
                if (step.input == Input::typed) {
                    SetDlgItemTextW(dialog, step.id, step.text);
                } else if (step.input == Input::chosen) {
                    choose(dialog, step.id, step.text);
                } else if (step.input == Input::clicked) {
                    if (step.id == kCooling || step.id == kHeating)
                        CheckRadioButton(dialog, kCooling, kHeating, step.id);
                    else
                        CheckRadioButton(dialog, kFirstMode, kFirstMode + 2, step.id);
                    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(step.id, BN_CLICKED),
                                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, step.id)));
                } else {
                    accessory = &step;
                    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(step.id, BN_CLICKED),
                                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, step.id)));
                }
                recalculate(dialog);
            }
            EXPECT_EQ(text(dialog, kStatus), L"*OK*") << pseltest::narrow(text(dialog, kStatus));
            *seen = shown(dialog);
            SendMessageW(dialog, WM_COMMAND, ok ? IDOK : IDCANCEL, 0);
            if (IsWindow(dialog) && IsWindowVisible(dialog)) {
                ADD_FAILURE() << "OK refused: " << pseltest::narrow(text(dialog, kStatus));
                SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            }
        });
        const int result = grp_beam_group_edit(wnd_, 0);
        EXPECT_GE(dialogs, 1) << "the group dialog opens";
        return result;
    }
    // A value of a row's design text, or empty.
    static std::string item(const ord_rowtype& row, const char* key)
    {
        const std::string text = row.partext ? row.partext : "", tag = key + std::string("=");
        for (size_t at = 0; (at = text.find(tag, at)) != std::string::npos; at += tag.size())
            if (at == 0 || text[at - 1] == '|')
                return text.substr(at + tag.size(), text.find('|', at) - at - tag.size());
        return "";
    }
    // A shown number and a stored one agree to the shown decimals.
    static ::testing::AssertionResult agree(const std::wstring& shown, const std::string& stored)
    {
        const double a = std::wcstod(shown.c_str(), nullptr), b = std::strtod(stored.c_str(), nullptr);
        const size_t point = shown.find(L'.');
        const double half = 0.5 * std::pow(10.0, point == std::wstring::npos ? 0.0 : -double(shown.size() - point - 1));
        if (!stored.empty() && std::fabs(a - b) <= half + 1e-6)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "shown " << pseltest::narrow(shown) << ", stored " << stored;
    }
    // The position's rows hold the codes and what the dialog showed.
    static void expectRows(const Case& c, const Shown& s)
    {
        ord_positiontype& pos = ord_document()->cur;
        ASSERT_EQ(static_cast<size_t>(pos.rows.count), c.codes.size() + 3) << "the group and three other rows";
        const ord_rowtype* rows = ord_pos_rows(&pos);
        int beam = 0;
        for (size_t r = 0; r < c.codes.size(); ++r) {
            SCOPED_TRACE(testing::Message() << "row " << r + 1);
            EXPECT_STREQ(rows[r].code[0], c.codes[r]);
            EXPECT_STREQ(rows[r].code[1], c.options[r]);
            EXPECT_EQ(grp_row_beam_number(&rows[r], nullptr), static_cast<int>(r + 1));
            if (std::strncmp(rows[r].code[0], "WIZ", 3) == 0)
                continue;
            ASSERT_LT(beam, 3);
            while (beam < 3 && !s.on[beam])
                ++beam;
            ASSERT_LT(beam, 3) << "more beams than the dialog shows";
            const std::string code = rows[r].code[0];
            EXPECT_EQ(code.substr(code.rfind('-') + 1), pseltest::narrow(s.length[beam])) << "the length";
            EXPECT_EQ(item(rows[r], "BLB"), pseltest::narrow(s.length[beam]));
            EXPECT_TRUE(agree(s.airflow[beam], item(rows[r], "BQ1"))) << "the airflow of beam " << beam + 1;
            EXPECT_TRUE(agree(s.water[beam], item(rows[r], "BQ2"))) << "the water flow of beam " << beam + 1;
            ++beam;
        }
        while (beam < 3 && !s.on[beam])
            ++beam;
        EXPECT_EQ(beam, 3) << "a beam the dialog shows has no row";
    }
    static void expectSame(const Shown& before, const Shown& after)
    {
        for (size_t i = 0; i < before.fields.size() && i < after.fields.size(); ++i)
            EXPECT_EQ(pseltest::narrow(after.fields[i].second), pseltest::narrow(before.fields[i].second))
                << "control " << before.fields[i].first;
        EXPECT_EQ(after.fields.size(), before.fields.size());
        for (int b = 0; b < 3; ++b) {
            SCOPED_TRACE(testing::Message() << "BEAM " << b + 1);
            EXPECT_EQ(after.on[b], before.on[b]);
            if (!before.on[b])
                continue;
            EXPECT_EQ(after.length[b], before.length[b]);
            EXPECT_EQ(after.airflow[b], before.airflow[b]);
            EXPECT_EQ(after.water[b], before.water[b]);
        }
    }
};

TEST_F(BeamGroupTestSample, EachAcceptedChangeIsWhatTheRowsHoldAndTheDialogShowsAgainAfterSaving)
{
    const Case cases[] = {
        {"BEAM 3 on at 1800 mm with the group's airflow and water",
         {{Input::chosen, 210, L"On"}, {Input::chosen, 211, L"1800"}, {Input::typed, kTotalAirflow, L"70"},
          {Input::typed, 219, L"0.150"}},
         {"JEN/A-125-2400", "WIZ/Q-200", "JEN/A-125-1800", "WIZ/Q-200", "JEN/A-125-1800"},
         {"FD=N,TC=C,AQ=N", "", "FD=N,TC=C,AQ=N", "", "FD=N,TC=C,AQ=N"}},
        {"BEAM 2 at 2400 mm, another airflow and BEAM 1's water",
         {{Input::chosen, 171, L"2400"}, {Input::typed, kTotalAirflow, L"80"}, {Input::typed, 148, L"0.080"}},
         {"JEN/A-125-2400", "WIZ/Q-200", "JEN/A-125-2400", "WIZ/Q-200", "JEN/A-125-1800"},
         {"FD=N,TC=C,AQ=N", "", "FD=N,TC=C,AQ=N", "", "FD=N,TC=C,AQ=N"}},
        {"BEAM 3 with a damper in its options",
         {{Input::accessory, 227, L"With damper"}},
         {"JEN/A-125-2400", "WIZ/Q-200", "JEN/A-125-2400", "WIZ/Q-200", "JEN/A-125-1800"},
         {"FD=N,TC=C,AQ=N", "", "FD=N,TC=C,AQ=N", "", "FD=Y,TC=C,AQ=N"}},
        {"BEAM 3 off again", {{Input::chosen, 210, L"Off"}, {Input::typed, kTotalAirflow, L"50"}},
         {"JEN/A-125-2400", "WIZ/Q-200", "JEN/A-125-2400"},
         {"FD=N,TC=C,AQ=N", "", "FD=N,TC=C,AQ=N"}},
        {"BEAM 1's nozzles B", {{Input::chosen, 141, L"B"}},
         {"JEN/B-125-2400", "WIZ/Q-200", "JEN/A-125-2400"},
         {"FD=N,TC=C,AQ=N", "", "FD=N,TC=C,AQ=N"}},
        {"the group's room, supply air and inlet water, BEAM 2's velocity controls",
         {{Input::typed, 114, L"25.0"}, {Input::typed, 122, L"17.0"}, {Input::typed, 123, L"15.0"},
          {Input::chosen, 180, L"MID"}, {Input::chosen, 181, L"MAX"}},
         {"JEN/B-125-2400", "WIZ/Q-200", "JEN/A-125-2400"},
         {"FD=N,TC=C,AQ=N", "", "FD=N,TC=C,AQ=N"}},
        {"the static chamber pressure given", {{Input::clicked, 112}, {Input::typed, 117, L"80"}},
         {"JEN/B-125-2400", "WIZ/Q-200", "JEN/A-125-2400"},
         {"FD=N,TC=C,AQ=N", "", "FD=N,TC=C,AQ=N"}},
        {"INFIL 1 on before BEAM 1", {{Input::chosen, 130, L"On"}},
         {"WIZ/Q-200", "JEN/B-125-2400", "WIZ/Q-200", "JEN/A-125-2400"},
         {"", "FD=N,TC=C,AQ=N", "", "FD=N,TC=C,AQ=N"}},
        // The water connection and the heating pipe are the beams' coil
        // codes: a serial pair (one serial beam alone is refused), the
        // heating pipe on for it, then both parallel with the pipe.
        {"BEAM 1 and BEAM 2 in serial", {{Input::chosen, 147, L"Serial"}, {Input::chosen, 178, L"Serial"}},
         {"WIZ/Q-200", "JEN/B-125-2400", "WIZ/Q-200", "JEN/A-125-2400"},
         {"", "FD=N,TC=G,AQ=N", "", "FD=N,TC=G,AQ=N"}},
        // The heating case's airflow is typed before OK, which designs
        // both cases.
        {"the heating pipe on for the serial pair, with the heating case's airflow",
         {{Input::chosen, 124, L"On"}, {Input::clicked, kHeating}, {Input::typed, kTotalAirflow, L"50"},
          {Input::clicked, kCooling}},
         {"WIZ/Q-200", "JEN/B-125-2400", "WIZ/Q-200", "JEN/A-125-2400"},
         {"", "FD=N,TC=I,AQ=N", "", "FD=N,TC=I,AQ=N"}},
        {"BEAM 1 and BEAM 2 parallel with the heating pipe",
         {{Input::chosen, 147, L"Parallel"}, {Input::chosen, 178, L"Parallel"}},
         {"WIZ/Q-200", "JEN/B-125-2400", "WIZ/Q-200", "JEN/A-125-2400"},
         {"", "FD=N,TC=H,AQ=N", "", "FD=N,TC=H,AQ=N"}},
    };
    tavtest::TempDir dir;
    const std::string file = pseltest::narrow(dir.file(L"GROUP.TAV"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Shown accepted, again, reopened;
        ASSERT_EQ(edit(c.steps, true, &accepted), 0);
        ASSERT_NO_FATAL_FAILURE(expectRows(c, accepted));
        ASSERT_EQ(edit({}, false, &again), 999);
        expectSame(accepted, again);
        ASSERT_EQ(ord_save(wnd_, ord_document(), file.c_str()), 0);
        {
            tavtest::ModalUiHarness harness;
            ASSERT_EQ(ord_read(wnd_, ord_document(), file.c_str()), 0);
            EXPECT_TRUE(harness.seen().empty()) << pseltest::narrow(harness.seen()[0].text);
        }
        ASSERT_EQ(ord_pos_select(ord_document(), 2), 0);
        ASSERT_NO_FATAL_FAILURE(expectRows(c, accepted));
        ASSERT_EQ(edit({}, false, &reopened), 999);
        expectSame(accepted, reopened);
    }
}

// Every length the group dialog offers a beam, in each beam's column of the
// sample's group with its three beams on, with the total airflow given and
// with the static chamber pressure given: the group is designed (*OK*, the
// beam's airflow, capacities and sound above zero, a longer beam carrying
// more air and cooling more, the beams' airflows adding up to the group's),
// or the status field says why it is not and OK waits. One dialog for all.
TEST_F(BeamGroupTestSample, EveryOfferedBeamLengthIsDesignedOrRefusedWithItsReason)
{
    // Offsets from a beam column's length combo box.
    constexpr int kBeamAirflow = 2, kAirCapacity = 6, kCoilCapacity = 11, kTotalCapacity = 12, kSound = 15;
    const struct {
        const char* what;
        int mode;  // its radio button
        int edit;
        const wchar_t* value;
    } modes[] = {{"total airflow given", kFirstMode, kTotalAirflow, L"70"},
                 {"static chamber pressure given", kFirstMode + 2, 117, L"80"}};
    const auto number = [](HWND dialog, int id) { return std::wcstod(text(dialog, id).c_str(), nullptr); };
    int lengths = 0;
    tavtest::ModalUiHarness harness(std::vector<int>(8, tavtest::ModalUiHarness::kWatchOnly));
    harness.setOnShow([&](HWND dialog) {
        if (GetDlgItem(dialog, kTotalAirflow) == nullptr) {
            ADD_FAILURE() << "a message: " << pseltest::narrow(text(dialog, 0xFFFF));
            SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        recalculate(dialog);
        choose(dialog, kModule[2], L"On");
        recalculate(dialog);
        for (const auto& m : modes) {
            SCOPED_TRACE(m.what);
            for (int id = kFirstMode; id < kFirstMode + 3; ++id)
                CheckDlgButton(dialog, id, id == m.mode ? BST_CHECKED : BST_UNCHECKED);
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(m.mode, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(dialog, m.mode)));
            SetDlgItemTextW(dialog, m.edit, m.value);
            recalculate(dialog);
            for (int b = 0; b < 3; ++b) {
                const std::wstring kept = text(dialog, kLength[b]);
                HWND combo = GetDlgItem(dialog, kLength[b]);
                const int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
                double shorterAirflow = 0.0, shorterCapacity = 0.0;  // of the last shorter beam designed
                for (int i = 0; i < count; ++i) {
                    wchar_t length[50] = L"";
                    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(length));
                    choose(dialog, kLength[b], length);
                    recalculate(dialog);
                    ++lengths;
                    SCOPED_TRACE(testing::Message() << "BEAM " << b + 1 << " at " << pseltest::narrow(length));
                    const std::wstring status = text(dialog, kStatus);
                    if (status != L"*OK*") {
                        EXPECT_NE(status, L"Calculating...");
                        EXPECT_FALSE(status.empty());
                        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDOK))) << pseltest::narrow(status);
                        continue;
                    }
                    for (int offset : {kBeamAirflow, kAirCapacity, kCoilCapacity, kSound})
                        EXPECT_GT(number(dialog, kLength[b] + offset), 0.0)
                            << "control " << kLength[b] + offset << " shows "
                            << pseltest::narrow(text(dialog, kLength[b] + offset));
                    const double airflow = number(dialog, kLength[b] + kBeamAirflow);
                    const double capacity = number(dialog, kLength[b] + kTotalCapacity);
                    EXPECT_GE(airflow, shorterAirflow);
                    EXPECT_GT(capacity, shorterCapacity);
                    shorterAirflow = airflow;
                    shorterCapacity = capacity;
                    double sum = 0.0;
                    for (int id : kAirflow)
                        sum += number(dialog, id);
                    // Each beam's airflow is shown whole.
                    EXPECT_NEAR(sum, number(dialog, kTotalAirflow), 1.5);
                }
                choose(dialog, kLength[b], kept.c_str());
                recalculate(dialog);
            }
        }
        SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(grp_beam_group_edit(wnd_, 0), 999);
    EXPECT_EQ(lengths, 2 * 3 * 9) << "JEN's lengths 1200 to 3600 mm by 300 in each beam's column";
}

// The group editor of the design module (a stand-in answering
// TAV_STUB_RESULT) called on a beam group of position 0: after 0 the edited
// modules are the position's rows again, as new rows with new GUIDs; with
// position -1 they form a new position and the selected products are shown;
// another answer leaves the document as it was.
class BeamGroupCallTest : public BeamGroupTest {
protected:
    void SetUp() override
    {
        BeamGroupTest::SetUp();
        app_settingstype& s = app_settings();
        savedFolder_ = s.programfolder;
        ASSERT_TRUE(CopyFileW((tavtest::binPath() + L"\\mlib_stub_dsg.dll").c_str(),
                              dir_.file(L"TavDsg.DLL").c_str(), FALSE));
        mlib_free_all();
        app_copy_text(s.programfolder, APP_PROGRAM_FOLDER_SIZE, pseltest::narrow(dir_.path()).c_str());
        add("NAQ-160", "");
        add("JEN/A-125-2400", beam(1));
        add("WIZ/Q-200", "BNB=2");
        add("JEN/A-125-2400", beam(3));
        ASSERT_EQ(grp_beam_group_to_block(block_.get(), 0, 1), 0);
        block_->parent = wnd_;
    }
    void TearDown() override
    {
        mlib_free_all();
        app_copy_text(app_settings().programfolder, APP_PROGRAM_FOLDER_SIZE, savedFolder_.c_str());
        SetEnvironmentVariableA("TAV_STUB_RESULT", nullptr);
        BeamGroupTest::TearDown();
    }
    int call(const char* answer, int32_t posIndex)
    {
        SetEnvironmentVariableA("TAV_STUB_RESULT", answer);
        return mlib_beam_group_call(block_.get(), posIndex);
    }
    // The group's rows from index first of the current position: JEN, WIZ,
    // JEN with their beam numbers, new GUIDs and identifiers above `above`.
    static void expectGroupRows(int32_t first, int32_t above)
    {
        const ord_rowtype* rows = ord_pos_rows(&ord_document()->cur);
        const char* expected[] = {"JEN", "WIZ", "JEN"};
        std::vector<std::string> guids;
        for (int i = 0; i < 3; ++i) {
            const ord_rowtype& r = rows[first + i];
            SCOPED_TRACE(i);
            EXPECT_EQ(std::string(r.code[0]).rfind(expected[i], 0), 0u) << r.code[0];
            int kind = 0;
            EXPECT_EQ(grp_row_beam_number(&r, &kind), i + 1);
            EXPECT_EQ(std::strlen(r.identity), 32u);
            EXPECT_GT(r.id, above);
            guids.push_back(r.identity);
        }
        EXPECT_NE(guids[0], guids[2]);
    }
    static int32_t highestId()
    {
        int32_t id = 0;
        const ord_rowtype* rows = ord_pos_rows(&ord_document()->cur);
        for (int32_t i = 0; i < ord_document()->cur.rows.count; ++i)
            id = std::max(id, rows[i].id);
        return id;
    }
    tavtest::TempDir dir_;
    std::string savedFolder_;
    std::unique_ptr<ombr_methoddatatype> block_ = std::make_unique<ombr_methoddatatype>();
};

TEST_F(BeamGroupCallTest, EditedGroupReplacesTheRowsOfItsPosition)
{
    const int32_t before = highestId();
    const std::string naq = ord_pos_rows(&ord_document()->cur)[0].identity;
    ASSERT_EQ(call("0", 0), 0);
    ASSERT_EQ(ord_document()->cur.rows.count, 4);
    EXPECT_EQ(ord_pos_rows(&ord_document()->cur)[0].identity, naq) << "the position's other row stays";
    expectGroupRows(1, before);
}

TEST_F(BeamGroupCallTest, EditedGroupFromTheProductPageBecomesANewPositionShownInSelectedProducts)
{
    const int32_t positions = ord_document()->positions.count;
    ASSERT_NE(app_tab_state().curtab, PSEL_SELECTED_TAB);
    ASSERT_EQ(call("0", -1), 0);
    EXPECT_EQ(ord_document()->curpos, positions) << "a new position at the end";
    ASSERT_EQ(ord_document()->cur.rows.count, 3);
    expectGroupRows(0, 0);
    EXPECT_EQ(app_tab_state().curtab, PSEL_SELECTED_TAB);
}

TEST_F(BeamGroupCallTest, CancelledEditChangesNothing)
{
    const int32_t before = highestId();
    const int32_t positions = ord_document()->positions.count;
    for (int32_t pos : {0, -1}) {
        EXPECT_EQ(call("1", pos), 1);
        EXPECT_EQ(ord_document()->positions.count, positions);
        EXPECT_EQ(ord_document()->cur.rows.count, 4);
        EXPECT_EQ(highestId(), before);
        EXPECT_NE(app_tab_state().curtab, PSEL_SELECTED_TAB);
    }
}

} // namespace
