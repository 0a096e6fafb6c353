// The product insertion as the main program calls it: the module's entry
// "_magidrop_export@8" with a method call block built here, against the
// AutoCAD and MagiCAD stand-in; the commands and messages MagiCAD gets are
// read back from the stand-in's log, and the insert commands of every form
// are checked on their own.
#include "insert/magidrop_export.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "adevice_test_models.h"
#include "cad_standin_client.h"
#include "database/duv_database.h"
#include "dialogs/magi_dialog_ids.h"
#include "hoods/qpho.h"
#include "modal_ui_harness.h"
#include "ombr_methoddata.h"
#include "productdb/magi_productdb.h"
#include "tav_test_support.h"
#include "tavmagi_entry_support.h"
#include "tavmagi_test_support.h"

namespace magidrop_export_test {

// MIJ as a diffuser and as a beam, and the MIW hood; the hood and collar
// models.
const std::string& kProducts = cadexptest::kMijAndMiwHoods;
using cadexptest::kCollarModel;
using cadexptest::kHoodModel;

// The keys the product database gives the product, for the stand-in's
// family list (MagiCAD finds the size of the product by them).
std::pair<std::string, std::string> keysOf(const char* cls, const char* code)
{
    CMagiProductDb db(MAGI_EXPORT_INSERTION);
    // No parameter pairs are given: the keys come from class and code alone, as for the blocks of
    // "MIJ-100" built below without pairs.
    db.set_properties(nullptr, 0, "");
    // An unknown product gives two empty keys; the first test checks for this before it builds a
    // script with them.
    if (!db.setup(nullptr, cls, "", "", code, "", "", -999.0f, -999.0f, 0, 0, 1))
        return {};
    char family[200] = "", key[MAGI_PRODUCT_KEY_MAX + 1] = "";
    db.family_key(family, sizeof family);
    db.part_key(nullptr, 1, key, sizeof key);
    return {family, key};
}

std::string project(int version, const std::pair<std::string, std::string>& keys, const std::string& extra = "")
{
    return "acad=8\nviewctr=1000,2000,0\n"
           "value /DWG/Version=" +
           std::to_string(version) +
           "\n"
           "value /DWG/EpjFilename=C:\\projects\\office.epj\n"
           "value Count(/Project/Ductwork/System)=2\n"
           "value /Project/Ductwork/System[1]/Name=Supply 1\n"
           "value /Project/Ductwork/System[1]/ID=11\n"
           "value /Project/Ductwork/System[1]/Type/ID=0\n"
           "value /Project/Ductwork/System[2]/Name=Extract 1\n"
           "value /Project/Ductwork/System[2]/ID=12\n"
           "value /Project/Ductwork/System[2]/Type/ID=1\n"
           "value Count(/Project/Heating/System)=1\n"
           "value /Project/Heating/System[1]/Name=Cooling 7/12\n"
           "value /Project/Heating/System[1]/ID=21\n"
           "value /Project/Heating/System[1]/TEMP/Supply=7\n"
           "value /Project/Heating/System[1]/TEMP/Return=12\n"
           "value Count(/Project/QPDclass[dSupplyType]/Part)=1\n"
           "value /Project/QPDclass[dSupplyType]/Part[1]/productkey=" +
           keys.first +
           "\n"
           "value Count(/Project/QPDclass[dSupplyType]/Part[1]/Size)=2\n"
           "value /Project/QPDclass[dSupplyType]/Part[1]/Size[1]/ProductKey=OTHER\n"
           "value /Project/QPDclass[dSupplyType]/Part[1]/Size[2]/ProductKey=" +
           keys.second + "\n" + extra;
}

class MagiDropExport : public cadexptest::MethodEntryTest {
protected:
    MagiDropExport() : MethodEntryTest("_magidrop_export@8", kProducts) {}
};

TEST_F(MagiDropExport, TheProductGoesIntoTheProjectAndItsCommandToAutoCad)
{
    const auto diffuser = keysOf("MEZ", "MIJ-100");
    ASSERT_FALSE(diffuser.first.empty());
    const auto beam = keysOf("NEJ", "MIJ-100");
    ASSERT_FALSE(beam.first.empty());
    // The diffuser's command names the size by its place in the project's list, 2 here, while a
    // beam's command carries the product key itself and the supply system's ID 11. From version
    // 20131100 on the beam's command ends with one more answer, "n".
    const struct {
        const char* name;
        const char* cls;
        int version;
        int dialog;               // the dialog resource shown
        std::string command;      // the command sent
    } cases[] = {
        {"diffuser, seven answers", "MEZ", 20080400, IDD_MAGI_MIXING,
         "MAGIDSUX\n" + diffuser.first + "\nU&<1>\n2\n0\n0\n30.0\n0.0\n"},
        {"beam in mode 1, no answer to the cooling question", "NEJ", 20121100, IDD_MAGI_BEAM,
         "-MAGICOOLINGBEAM\n" + beam.first + "\nU&<1>\n" + beam.second + "\n11\n30.0\n"},
        {"beam in mode 2 answers it", "NEJ", 20131100, IDD_MAGI_BEAM,
         "-MAGICOOLINGBEAM\n" + beam.first + "\nU&<1>\n" + beam.second + "\n11\n30.0\nn\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first letter tells MEZ from NEJ, the two classes of this table; a class added here
        // needs a look at this test and the two like it below.
        cadexptest::CadStandin standin(project(c.version, c.cls[0] == 'M' ? diffuser : beam));
        ASSERT_TRUE(standin.ready());
        auto b = cadexptest::methodBlock("MIJ-100", c.cls, 30.0f);
        std::vector<std::wstring> captions;
        tavtest::ModalUiHarness harness({IDOK});
        harness.setOnShow([&captions](HWND dlg) {
            // The user code holds the characters XML must escape. The command needs them as typed,
            // the product's XML as "&amp;" and the like.
            if (GetDlgItem(dlg, IDC_MD_USERCODE))
                SetDlgItemTextA(dlg, IDC_MD_USERCODE, "U&<1>");
            wchar_t caption[200] = {};
            GetWindowTextW(dlg, caption, 200);
            captions.push_back(caption);
        });
        ASSERT_EQ(module_.entry()(b.get(), 1), 0) << cadexptest::seenText(harness);
        // One window means that the dialog was all the user saw: a successful insertion shows no
        // message.
        ASSERT_EQ(harness.seen().size(), 1u) << cadexptest::seenText(harness);
        // The whole list is compared, so a second command or a changed answer fails the case.
        EXPECT_EQ(standin.callsOf("SendCommand"), std::vector<std::string>{c.command});
        const auto added = standin.callsOf("ManageProductData");
        ASSERT_EQ(added.size(), 1u);
        EXPECT_NE(added[0].find("<Usercode>U&amp;&lt;1&gt;</Usercode>"), std::string::npos) << added[0];
        EXPECT_NE(added[0].find("<Filename>" + cadexptest::tempQpd() + "</Filename>"), std::string::npos) << added[0];
        const auto& keys = c.cls[0] == 'M' ? diffuser : beam;
        // The XML is left with its values unescaped, as a parser reads them: "U&<1>" again, and
        // class JIW for the beam.
        cadexptest::leaveForHostCheck((std::string("magidrop_") + c.cls + std::to_string(c.version)).c_str(), added[0],
                                      {{"QPD/Filename", cadexptest::tempQpd()},
                                       {"QPDClass/ID", c.cls[0] == 'M' ? "MEZ" : "JIW"},
                                       {"Usercode", "U&<1>"},
                                       {"ProductFamilykey", keys.first},
                                       {"Productkey", keys.second}});
        // The product file is only a carrier: MagiCAD is given its name in the XML, and it must be
        // gone once the entry returns.
        EXPECT_FALSE(cadexptest::fileExists(cadexptest::tempQpd()));
    }
}

// The design row's custom nozzle of a beam in cooling mode.
TEST_F(MagiDropExport, ABeamWithACustomNozzleCarriesItIntoMagiCad)
{
    // The keys are those of the plain beam; what the nozzle adds to them is worked out further
    // down.
    const auto beam = keysOf("NEJ", "MIJ-100");
    cadexptest::CadStandin standin(project(20131100, beam));
    ASSERT_TRUE(standin.ready());
    auto b = cadexptest::methodBlock("MIJ-100", "NEJ", 30.0f);
    dsg_devicetype& row = b->beamrows[0];
    std::strcpy(row.coolcode, "MIJ-100");
    // The row describes the cooling side only; the heating side keeps what methodBlock gave it.
    row.coolflag1 = 1;
    row.bq1 = 30.0f;
    row.bq3 = 6.0f;
    row.bd1 = 85.0f;
    row.cnbflag = 1;
    // The sizes count the closing null: three characters and one here, five and one in the next
    // line.
    std::memcpy(row.cnb, "N12", 4);
    std::memcpy(row.cni, "Jet-8", 6);
    // This diameter comes back as "8.5" at the end of the product key.
    row.cnd = 8.5f;
    row.cnc = 14;
    row.cfl = 2400.0f;
    tavtest::ModalUiHarness harness({IDOK});
    cadexptest::typeUserCode(harness, "N1");
    ASSERT_EQ(module_.entry()(b.get(), 1), 0) << cadexptest::seenText(harness);
    const auto added = standin.callsOf("ManageProductData");
    ASSERT_EQ(added.size(), 1u);
    // The nozzle's diameter follows the product key of a beam, so a beam
    // with a custom nozzle is a product of its own in MagiCAD.
    const std::string key = beam.second + "8.5";
    EXPECT_NE(added[0].find("<Productkey>" + key + "</Productkey>"), std::string::npos) << added[0];
    // Only the product key grows by the diameter. The family key stays the plain beam's, and the
    // project lists no size with the longer key, yet the command is still sent.
    EXPECT_EQ(standin.callsOf("SendCommand"),
              std::vector<std::string>{"-MAGICOOLINGBEAM\n" + beam.first + "\nN1\n" + key + "\n11\n30.0\nn\n"});
    EXPECT_FALSE(cadexptest::fileExists(cadexptest::tempQpd()));
}

TEST_F(MagiDropExport, EachFailedCheckTellsItsMessageAndSendsNothing)
{
    const auto diffuser = keysOf("MEZ", "MIJ-100");
    // The cases share one rule: whatever stops the insertion, the entry gives -1, neither MagiCAD
    // nor AutoCAD is sent anything and no product file stays behind. A null message marks the two
    // that end without a word, the negative mode and the cancelled dialog.
    const struct {
        const char* name;
        std::string script;
        const char* cls;
        int16_t validity;
        int rfamode;
        int answer;               // of the dialog, when it comes
        const char* message;      // none: the call ends silently
    } cases[] = {
        {"negative RFA mode", project(20080400, diffuser), "MEZ", 1, -1, IDOK, nullptr},
        {"invalid operation point", project(20080400, diffuser), "MEZ", 0, 1, IDOK, "Illegal operation point data."},
        {"transfer grille", project(20080400, diffuser), "QUX", 1, 1, IDOK,
         "Transfer grilles aren't supported in MagiCad"},
        {"plenum alone", project(20080400, diffuser), "WOM", 1, 1, IDOK, "Plenums can't be inserted alone in MagiCad"},
        {"version 2008.03", project(20080399, diffuser), "MEZ", 1, 1, IDOK, "Your MagiCAD version is not supported"},
        {"no project", "acad=8\nvalue /DWG/Version=20131100\n", "MEZ", 1, 1, IDOK,
         "Please open a MagiCAD project before exporting the product!"},
        {"AutoCAD busy", project(20080400, diffuser, "quiescent=0\n"), "MEZ", 1, 1, IDOK,
         "Please finish current command or clear command line in AutoCAD"},
        {"MagiCAD not registered", project(20080400, diffuser, "progids=acad,drawing\n"), "MEZ", 1, 1, IDOK,
         "Error: MagiCAD COM interface isn't registered!"},
        {"MagiCAD drawing server not registered", project(20080400, diffuser, "progids=acad,magicad\n"), "MEZ", 1, 1,
         IDOK, "Error: MagiCAD COM drawing interface isn't registered!"},
        {"beam without water or supply systems", "acad=8\nvalue /DWG/Version=20131100\n"
                                                 "value /DWG/EpjFilename=x.epj\n"
                                                 "value Count(/Project/Ductwork/System)=0\n",
         "NEJ", 1, 1, IDOK, "MagiCAD systems can't be read."},
        {"cancelled", project(20080400, diffuser), "MEZ", 1, 1, IDCANCEL, nullptr},
        {"a block of three panels", project(20131100, diffuser), "ZOK", 1, 1, IDOK,
         "You must have only a single panel in TAV design mode when exporting panel to MagiCAD."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cadexptest::CadStandin standin(c.script);
        ASSERT_TRUE(standin.ready());
        // The panel case needs its own product code and a layout of three supply units, because
        // the check is about the number of panels in the block.
        const bool panel = std::strcmp(c.cls, "ZOK") == 0;
        auto b = cadexptest::methodBlock(panel ? "ZOK-600-2400" : "MIJ-100", c.cls, 30.0f);
        // The flag is set in every case; it is 0 only where the operation point itself is to be
        // refused.
        b->operatingpoint.airflowflag = c.validity;
        if (panel)
            b->layout.nsupply = 3;
        // The first answer goes to whatever window comes first, the dialog or an early message;
        // the second IDOK closes a message that follows the dialog.
        tavtest::ModalUiHarness harness({c.answer, IDOK});
        cadexptest::typeUserCode(harness, "U1");
        // The dialog has a user code typed into it when it comes, so an empty code can't be what
        // stops the insertion.
        EXPECT_EQ(module_.entry()(b.get(), c.rfamode), -1);
        const std::string seen = cadexptest::seenText(harness);
        if (c.message) {
            EXPECT_NE(seen.find(c.message), std::string::npos) << seen;
        }
        // These two checks matter as much as the message: a refused insertion must leave the
        // drawing and the project untouched.
        EXPECT_TRUE(standin.callsOf("SendCommand").empty());
        EXPECT_TRUE(standin.callsOf("ManageProductData").empty());
        EXPECT_FALSE(cadexptest::fileExists(cadexptest::tempQpd()));
    }
}

// Here the product reaches MagiCAD and is turned down. That differs from a failed check: the entry
// gives 0, not -1, and the reason MagiCAD reports is kept in a file.
TEST_F(MagiDropExport, ARefusedProductLeavesMagiCadsAnswer)
{
    const std::string answerFile = cadexptest::narrow(tavtest::binPath()) + "\\FROM_MAGICAD.TXT";
    // An answer left by an earlier run would make the comparison below pass or fail for the wrong
    // reason.
    DeleteFileA(answerFile.c_str());
    cadexptest::CadStandin standin(project(20131100, keysOf("MEZ", "MIJ-100"),
                                           "mpd=-1067\nlasterror=Too many user codes\n"));
    ASSERT_TRUE(standin.ready());
    auto b = cadexptest::methodBlock("MIJ-100", "MEZ", 30.0f);
    // The first OK is for the dialog, the second for the message about the refusal.
    tavtest::ModalUiHarness harness({IDOK, IDOK});
    cadexptest::typeUserCode(harness, "U1");
    EXPECT_EQ(module_.entry()(b.get(), 1), 0);
    const std::string seen = cadexptest::seenText(harness);
    EXPECT_NE(seen.find("Adding product failed, more details on FROM_MAGICAD.TXT\r\n"
                        "Probably the max count of products (user codes) is reached."),
              std::string::npos)
        << seen;
    // With the product refused, AutoCAD must not be told to insert it.
    EXPECT_TRUE(standin.callsOf("SendCommand").empty());
    // The file is read as bytes, so that neither line ends nor a code page can change what is
    // compared.
    std::ifstream in(answerFile, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::wstring expected = L"Too many user codes";
    // The expected bytes are the UTF-16 text alone: two for each character, with no byte order
    // mark before it and no null after it.
    EXPECT_EQ(bytes.str(), std::string(reinterpret_cast<const char*>(expected.data()), expected.size() * 2));
    // The stream is closed first, because Windows would not delete the file while it is open here.
    in.close();
    DeleteFileA(answerFile.c_str());
    EXPECT_FALSE(cadexptest::fileExists(cadexptest::tempQpd()));
}

// A user who, once the range message is gone, types a new exhaust airflow
// into the hood dialog still open and presses OK again; it keeps what the
// field held when the message closed.
class AirflowRetyper {
public:
    AirflowRetyper(HWND dialog, HWND box, const char* retyped)
    {
        // The state is filled before the timer starts. A timer callback gets no pointer to the
        // object, so everything it needs lies in the static state, and only one retyper can be at
        // work in a thread.
        state_ = {dialog, box, retyped, "", true};
        // Without a window the timer belongs to the thread, and its callback runs from whatever
        // message loop the thread is in, here the loop of the open dialog. The returned number is
        // the only way to stop it.
        timer_ = SetTimer(nullptr, 0, 20, tick);
    }
    ~AirflowRetyper()
    {
        if (timer_)
            KillTimer(nullptr, timer_);
        // A tick that still comes finds nothing to wait for. The kept text is left alone, since
        // kept() reads it from the static state.
        state_.waiting = false;
    }
    // A copy would stop the same timer a second time and share the same state, so copying is ruled
    // out.
    AirflowRetyper(const AirflowRetyper&) = delete;
    AirflowRetyper& operator=(const AirflowRetyper&) = delete;
    static std::string kept() { return state_.kept; }

private:
    struct State {
        HWND dialog;
        HWND box;
        const char* retyped;
        std::string kept;
        bool waiting;
    };
    static void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD)
    {
        // As long as the message exists the tick does nothing, because the dialog is disabled
        // behind it. It also does nothing once the dialog is gone, and the timer simply goes on.
        if (!state_.waiting || IsWindow(state_.box) || !IsWindow(state_.dialog))
            return;
        // Cleared before the work starts, so that a later tick can't type and press OK again.
        state_.waiting = false;
        char text[64] = "";
        // The field is read before the new value goes in: this is the proof that the refused value
        // was kept.
        GetDlgItemTextA(state_.dialog, IDC_MD_AIRFLOW, text, sizeof text);
        state_.kept = text;
        SetDlgItemTextA(state_.dialog, IDC_MD_AIRFLOW, state_.retyped);
        // The click is posted, not sent: the callback returns first, and the dialog handles OK
        // from its own loop as it would a real click.
        PostMessageW(state_.dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(state_.dialog, IDOK)));
    }
    // One state for each thread, since the timer, its callback and the dialog all run in the
    // thread that made the object.
    static thread_local State state_;
    UINT_PTR timer_ = 0;
};

thread_local AirflowRetyper::State AirflowRetyper::state_{};

TEST_F(MagiDropExport, AHoodIsMadeOfItsPartsCollarsAndBody)
{
    // The model files are put in place for the length of the test; both the hood and its collars
    // need one.
    adevicetest::LocalModelFolder models;
    ASSERT_TRUE(models.add(L"test_hood.qmd", kHoodModel));
    ASSERT_TRUE(models.add(L"arvela_hood_collar.qmd", kCollarModel));
    // The capture jets of a hood of 1000 x 600 mm open at both ends, over two collars.
    char capture[32];
    // The capture airflow is worked out by the hood code itself, halved for two collars and
    // written with one decimal, as the collar parts carry it.
    std::snprintf(capture, sizeof capture, "%0.1f", qpho_get_hood_qv_capture(1000, 600, 1, 1) / 2.0);
    const std::string kCaptureCollar = capture;
    // If this airflow were zero, the capture collars would be expected with "0.0" and the case
    // would show nothing.
    ASSERT_GT(qpho_get_hood_qv_capture(1000, 600, 1, 1), 1.0f);
    // An airflow is shared by two collars, so 200 gives 100.0 for each. With SC 1 and CJ 4 the
    // hood gets supply and capture parts too: three products and six collars in place of one
    // product and two. Extract collars go to system 12, supply and capture collars to system 11.
    const struct {
        const char* name;
        const char* sc;
        const char* cj;
        float airflow;                      // the block's exhaust airflow
        std::wstring refusal;               // the message OK gives with that airflow, if any
        std::vector<std::string> classes;   // of the products added, in order
        std::vector<std::string> collars;   // Type, system and airflow of each collar part, in order
    } cases[] = {
        {"exhaust part only", "0", "3", 200.0f, L"", {"QUN"}, {"EWAPART_EXTRACT 12 100.0", "EWAPART_EXTRACT 12 100.0"}},
        {"supply and capture parts", "1", "4", 200.0f, L"", {"QUN", "MEZ", "MEZ"},
         {"EWAPART_EXTRACT 12 100.0", "EWAPART_EXTRACT 12 100.0", "EWAPART_SUPPLY 11 100.0", "EWAPART_SUPPLY 11 100.0",
          "EWAPART_SUPPLY 11 " + kCaptureCollar, "EWAPART_SUPPLY 11 " + kCaptureCollar}},
        // Below the range of the hood's collars: OK is refused with the
        // field's name and range, the dialog keeps the value and takes the
        // one typed next.
        {"exhaust airflow out of range, then typed anew", "0", "3", 30.0f, L"Exhaust air flow rate: 100 ... 300 l/s", {"QUN"},
         {"EWAPART_EXTRACT 12 100.0", "EWAPART_EXTRACT 12 100.0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cadexptest::CadStandin standin(project(20131100, {"", ""}));
        ASSERT_TRUE(standin.ready());
        auto b = cadexptest::methodBlock("MIW/2-1000-600-400", "JIZ", c.airflow);
        // The block names the model without its extension; the file added above is
        // "test_hood.qmd".
        std::strcpy(b->modelfiles[0], "test_hood");
        // The pairs are added behind those the block already has, and nparams moves on with each.
        // They repeat the sizes in the product code, 1000, 600 and 400.
        for (const auto& p : {std::pair<const char*, const char*>{"L", "1000"}, {"W", "600"}, {"H", "400"}, {"ED", "N"}, {"WE", "2"},
                              {"SC", c.sc}, {"CJ", c.cj}}) {
            std::strcpy(b->params[b->nparams].key, p.first);
            std::strcpy(b->params[b->nparams].value, p.second);
            ++b->nparams;
        }
        std::vector<int> dialogs;
        // Declared before the harness and so destroyed after it; it stays empty unless the range
        // message comes.
        std::unique_ptr<AirflowRetyper> retyper;
        tavtest::ModalUiHarness harness({IDOK, IDOK});
        harness.setOnShow([&](HWND dlg) {
            // A window without the user code field is taken for a message. Its owner is the hood
            // dialog, where the new airflow has to be typed, and only the first such message
            // starts a retyper.
            if (!GetDlgItem(dlg, IDC_MD_USERCODE)) {
                if (!c.refusal.empty() && !retyper)
                    retyper = std::make_unique<AirflowRetyper>(GetWindow(dlg, GW_OWNER), dlg, "200");
                return;
            }
            SetDlgItemTextA(dlg, IDC_MD_USERCODE, "H1");
            // The list gets one entry for each time the dialog is shown, 1 when its height field
            // is visible. A single 1 is expected, also after a refusal, because the same dialog
            // stays open.
            dialogs.push_back(GetDlgItem(dlg, IDC_MD_HEIGHT) && IsWindowVisible(GetDlgItem(dlg, IDC_MD_HEIGHT)));
        });
        ASSERT_EQ(module_.entry()(b.get(), 1), 0) << cadexptest::seenText(harness);
        EXPECT_EQ(dialogs, std::vector<int>{1});
        // Besides the dialog only the range message when OK was refused (the
        // field kept the refused value): the parts' keys fit.
        std::vector<std::wstring> boxes;
        // The dialog comes first, so any window with another caption is a message.
        for (const auto& seen : harness.seen())
            if (seen.caption != harness.seen().front().caption)
                boxes.push_back(seen.text);
        if (!c.refusal.empty()) {
            EXPECT_EQ(boxes, std::vector<std::wstring>{c.refusal});
            // The field still held "30" after the message: the refusal neither cleared it nor
            // moved it into the range.
            EXPECT_EQ(AirflowRetyper::kept(), "30");
        } else {
            EXPECT_TRUE(boxes.empty()) << cadexptest::seenText(harness);
        }
        std::vector<std::string> classes;
        for (const std::string& xml : standin.callsOf("ManageProductData")) {
            // The tag is 14 characters long and a class has three letters, so the class is cut out
            // right behind it.
            const size_t at = xml.find("<QPDClass><ID>");
            classes.push_back(at == std::string::npos ? "" : xml.substr(at + 14, 3));
        }
        EXPECT_EQ(classes, c.classes);
        const auto created = standin.callsOf("CreatePart");
        // One part for each collar and one for the body. The test stops here on another count,
        // because the loop below reads a part for each expected collar.
        ASSERT_EQ(created.size(), c.collars.size() + 1);
        // Gives the text of the first element with this tag, or an empty string when it is
        // missing. For "<ls>100.0</ls>" the start is 0 and the end tag at 9, so five characters
        // are taken from position 4.
        const auto inner = [](const std::string& xml, const std::string& tag) {
            const size_t open = xml.find("<" + tag + ">");
            const size_t close = xml.find("</" + tag + ">", open);
            return open == std::string::npos || close == std::string::npos
                       ? std::string()
                       : xml.substr(open + tag.size() + 2, close - open - tag.size() - 2);
        };
        for (size_t i = 0; i < c.collars.size(); ++i) {
            const std::string& xml = created[i];
            // The ID is looked for inside System, since the part's XML holds other ID elements,
            // such as that of its class.
            const std::string got = inner(xml, "Define") + " " + inner(inner(xml, "System"), "ID") + " " + inner(xml, "ls");
            EXPECT_EQ(got, c.collars[i]) << i;
            // The view centre less point 111, each collar at its point.
            const std::string at = i % 2 == 0 ? "600 1700 400" : "1400 1700 400";
            EXPECT_EQ(inner(xml, "WCS"), at) << i;
        }
        // The body is created last: its part list names the collars by their handles, so they have
        // to exist by then.
        const std::string& body = created.back();
        const std::string name = std::string("magidrop_hood_") + c.sc + c.cj;
        cadexptest::leaveForHostCheck((name + "_body").c_str(), body,
                                      {{"Part/Type/Define", "EWAPART_CUSTOM"},
                                       {"Part/Productcode", "MIW/2-1000-600-400"},
                                       {"Part/Geometry/Layer/Name", "Arvela_Hood"},
                                       {"Part/System/ID", "12"}});
        // The first collar is an extract one in each case, so the same values fit the whole table.
        cadexptest::leaveForHostCheck((name + "_collar").c_str(), created.front(),
                                      {{"QPDClass/ID", "QUN"},
                                       {"Usercode", "H1"},
                                       {"Part/System/Type/ID", "1"},
                                       {"Part/qv_set/ls", "100.0"}});
        EXPECT_EQ(inner(body, "CustomPartType"), "Hood");
        EXPECT_EQ(inner(body, "Productcode"), "MIW/2-1000-600-400");
        // The view centre is 1000,2000 and the hood measures 1000 x 600, so half of each taken off
        // gives 500,1700.
        EXPECT_EQ(inner(body, "WCS"), "500 1700 0");
        const std::string hood = "H" + std::to_string(c.collars.size() + 1);
        std::string collars;
        for (size_t i = 1; i <= c.collars.size(); ++i)
            collars += (i > 1 ? " H" : "H") + std::to_string(i);
        const auto values = standin.callsOf("SetValue");
        // The values are looked for anywhere in the list, so the order in which they are set is
        // left open.
        EXPECT_NE(std::find(values.begin(), values.end(), hood + "|/Part/Package/PartList|" + collars), values.end());
        EXPECT_NE(std::find(values.begin(), values.end(), hood + "|/Part/Geometry/Source[0]/Pyrrin/binvar|1"),
                  values.end());
        // For a hood the only command is the move of the finished body to its corner, the same
        // point as in its XML.
        EXPECT_EQ(standin.callsOf("SendCommand"),
                  std::vector<std::string>{"_Move (handent \"" + hood + "\")\n 500,1700,0\n"});
        EXPECT_FALSE(cadexptest::fileExists(cadexptest::tempQpd()));
    }
}

TEST(MagiDropCommand, EveryFormOfTheInsertCommand)
{
    // What isn't set below is zero, among it the Boost heating capacity, which shows as the "0"
    // answer of the beam with both water systems.
    magidrop_data data{};
    std::strcpy(data.usercode, "U1");
    data.installation = MAGIDROP_WALL;
    data.airflow[0] = 10.0f;
    // The three values of each array stand in the order minimum, Normal, Boost. This one comes out
    // rounded, as 25.3.
    data.airflow[1] = 25.26f;
    data.airflow[2] = 40.0f;
    data.cooling[0] = 300.0f;
    data.cooling[1] = 512.6f;
    data.cooling[2] = 700.0f;
    data.heating[1] = 410.4f;
    data.coolingdp = 2.46f;
    data.heatingdp = 1.04f;
    data.collarlength = 150.0f;
    // With Boost chosen, a beam's command carries 40.0 and 700, while the air devices still give
    // the Normal 25.3 and the cooling and heating devices the Normal 513 and 410. The table so
    // tells the two rules apart.
    data.designcase = MAGIDROP_CASE_BOOST;
    data.supplysystem = 11;
    data.coolingsystem = 21;
    // For a beam each water system adds three answers: its ID, the capacity without decimals and
    // the pressure drop with one. A heating system of 0 leaves its three out. The beam's "n" comes
    // in modes 2 and 3 but not in 1.
    const struct {
        const char* name;
        int16_t devicetype;
        const char* magiclass;
        int32_t mode;
        int32_t heatingsystem;
        magidrop_command_result result;
        const char* command;
    } cases[] = {
        {"supply device", 0, "MEZ", 0, 0, MAGIDROP_COMMAND_BUILT, "MAGIDSUX\nFAM\nU1\n3\n10\n0\n25.3\n150.0\n"},
        {"extract device", 0, "QUN", 2, 0, MAGIDROP_COMMAND_BUILT, "EXTRACTX\nFAM\nU1\n3\n10\n0\n25.3\n150.0\n"},
        {"outdoor", 0, "WEZ", 0, 0, MAGIDROP_COMMAND_BUILT, "OUTDOORX\nFAM\nU1\n3\n10\n0\n25.3\n150.0\n"},
        {"exhaust", 0, "ZOJ", 0, 0, MAGIDROP_COMMAND_BUILT, "EXHAUSTX\nFAM\nU1\n3\n10\n0\n25.3\n150.0\n"},
        {"flow damper", 0, "QEW", 0, 0, MAGIDROP_COMMAND_BUILT, "FLOWDAMPERX\nFAM\nU1\n"},
        {"fire damper", 0, "QEJ", 0, 0, MAGIDROP_COMMAND_BUILT, "FIREDAMPERX\nFAM\nU1\n"},
        {"other component", 4, "JIN", 0, 0, MAGIDROP_COMMAND_BUILT, "OTHERCOMPONENTX\nFAM\nU1\n"},
        {"cooling device", 1, "QOZ", 0, 0, MAGIDROP_COMMAND_BUILT, "-OPD\nFAM\nU1\n513\n"},
        {"heating device", 2, "QOZ", 0, 0, MAGIDROP_COMMAND_BUILT, "-OPD\nFAM\nU1\n410\n"},
        {"cooling beam, mode 1", 3, "JIW", 1, 0, MAGIDROP_COMMAND_BUILT,
         "-MAGICOOLINGBEAM\nFAM\nU1\nKEY\n11\n40.0\n21\n700\n2.5\n"},
        {"cooling beam, mode 2, both water systems", 3, "JIW", 2, 22, MAGIDROP_COMMAND_BUILT,
         "-MAGICOOLINGBEAM\nFAM\nU1\nKEY\n11\n40.0\nn\n21\n700\n2.5\n22\n0\n1.0\n"},
        {"panel mode", 3, "JIW", 3, 0, MAGIDROP_COMMAND_BUILT,
         "-MAGICOOLINGBEAM\nFAM\nU1\nKEY\n11\n40.0\nn\n21\n700\n2.5\n"},
        {"cooling beam in the old mode", 3, "JIW", 0, 0, MAGIDROP_COMMAND_OLD_BEAM, ""},
        {"class without a command", 0, "JIW", 2, 0, MAGIDROP_COMMAND_NONE, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The data is shared by all cases, and this is its only member that changes, so it is set
        // anew each time.
        data.heatingsystem = c.heatingsystem;
        // The text put in first shows that the command is emptied when there is none to build, for
        // the old beam mode and for a class without a command.
        std::string command = "unchanged";
        // The 3 is the size's place in the family and turns up as the third answer of the air
        // devices; "KEY" is used by the beams only.
        EXPECT_EQ(magidrop_insert_command(c.devicetype, c.magiclass, c.mode, data, "FAM", "KEY", 3, &command),
                  c.result);
        EXPECT_EQ(command, c.command);
    }
}

TEST(MagiDropCommand, TheModeFollowsTheVersion)
{
    // Each limit is tried on both sides: 20121099 is still old and 20121100 is not, and likewise
    // around 20131100. A panel has just the upper limit, so at 20131099 it gets the old mode where
    // another product gets that of 2012.
    const struct {
        int32_t version;
        bool panel;
        int32_t mode;
    } cases[] = {
        {20080400, false, MAGIDROP_MODE_OLD},   {20121099, false, MAGIDROP_MODE_OLD},
        {20121100, false, MAGIDROP_MODE_2012},  {20131099, false, MAGIDROP_MODE_2012},
        {20131100, false, MAGIDROP_MODE_2013},  {20131099, true, MAGIDROP_MODE_OLD},
        {20131100, true, MAGIDROP_MODE_PANEL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(magidrop_mode_for_version(c.version, c.panel), c.mode) << c.version << " " << c.panel;
}

} // namespace magidrop_export_test
