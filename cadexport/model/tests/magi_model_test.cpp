/*
 * Exercises CMagiModel against model files compiled from text: naming, parameter texts, file
 * bytes, the stored QMD record and the geometry answers. The fixture puts a few models into a
 * folder of its own, and the tests reach them through product codes or model names that lead to
 * those files, while the name "missing" stands for a file that was not added. Expected values come
 * from the model text below, from the file bytes on disk or from the model engine run directly on
 * the same text. Messages are answered by a scripted harness, so no test waits for a user.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "adevice_test_models.h"
#include "database/velda.h"
#include "database/velda_access.h"
#include "database/velda_stream.h"
#include "geometry/generators/gm_generate.h"
#include "geometry/kernel/gm_attribute.h"
#include "geometry/kernel/gm_model.h"
#include "geometry/polygon/gm_model_box.h"
#include "model/magi_model.h"
#include "model/tests_common/qm_test_model.h"
#include "modal_ui_harness.h"
#include "tavmagi_test_support.h"

namespace {

// Parameters A, B, X, RFA, CL1, CL2 and QB in that order, a box A x B x 200 and
// the connection points 111, 201 and 205.
std::string terminalModel(bool rfa = true)
{
    // The defaults given here are the numbers the tests rely on: A 100, B 50, X 0, CL1 30, CL2 40
    // and RFA 2. A test that names one parameter expects the others to keep these values.
    std::string d = "rec 00 0\ni32 1204 2019080\nwtext 1505 Terminal\n"
                    "rec AP 1\ntext 1501 A\nf32 1304 100\n"
                    "rec AP 2\ntext 1501 B\nf32 1304 50\n"
                    "rec AP 3\ntext 1501 X\nf32 1304 0\n";
    // Without RFA the record number 4 is simply left out and the later numbers stay, so both
    // variants keep the same order for the remaining parameters.
    if (rfa)
        d += "rec AP 4\ntext 1501 RFA\nf32 1304 2\n";
    d += "rec AP 5\ntext 1501 CL1\nf32 1304 30\n"
         "rec AP 6\ntext 1501 CL2\nf32 1304 40\n"
         "rec AP 7\ntext 1501 QB\nf32 1304 0\n"
         "rec BX 10\nvec 1451 0 0 0\nvec 1466 0 0 1\ntext 1511 A\ntext 1512 B\nf32 1303 200\ni16 1104 0\n"
         "rec PC 30\nvec 1451 10 20 30\nvec 1461 1 0 0\ni16 1129 111\n"
         "rec PC 31\nvec 1451 100 50 0\nvec 1461 1 0 0\ni16 1129 201\n"
         "rec PC 32\nvec 1451 -40 60 5\nvec 1461 1 0 0\ni16 1129 205\n";
    return d;
}

// Gives each test a fresh model folder, so a model changed in memory or a file added by one test
// has no effect on the next.
class MagiModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The file names must match what the naming rules build: code "TST-1" gives
        // ARVELA_ADEVICE_TST and the hood code "JIQ" gives ARVELA_HOOD_JIQ_CAPTURE. The names
        // differ from the files in letter case, which Windows file lookup ignores.
        ASSERT_TRUE(folder_.add(L"arvela_adevice_tst.qmd", terminalModel()));
        ASSERT_TRUE(folder_.add(L"norfa.qmd", terminalModel(false)));
        // Exists but is no model, so the test of a failed parse can be told apart from the test of
        // an absent file.
        ASSERT_TRUE(tavtest::writeFileBytes(folder_.file(L"damaged.qmd"), "not a model file at all"));
        ASSERT_TRUE(folder_.add(L"arvela_hood_jiq_capture.qmd",
                                "rec 00 0\ni32 1204 2019080\nwtext 1505 Hood\n"
                                "rec AP 1\ntext 1501 D\nf32 1304 100\nrec AP 2\ntext 1501 DW\nf32 1304 1\n"
                                "rec AP 3\ntext 1501 H\nf32 1304 1\n"));
    }
    std::string fileBytes(const wchar_t* name) const { return tavtest::readFileBytes(folder_.file(name)); }

    adevicetest::LocalModelFolder folder_;
};

double param(qm_handle h, const char* name)
{
    // Starts at -1, a value no test expects, so a call that leaves v untouched also fails the
    // comparison that follows.
    double v = -1;
    EXPECT_EQ(qm_get_param_value(h, name, &v), 0) << name;
    return v;
}

} // namespace

TEST(MagiModelNames, NamesFollowTheProduct)
{
    // Covers a model name winning over code and plenum, the cut at the first "." ("own.model.qmd"
    // gives OWN, not OWN.MODEL), null beside empty text, and a code shorter than the three
    // characters taken from it.
    const struct {
        const char *code, *plenum, *model, *expected;
    } cases[] = {
        {"NEJ-1", "", "MODEL.QMD", "MODEL"},
        {"NEJ/A-125-2400", "WOM-100", "", "ARVELA_ADEVICE_NEJ_WOM"},
        {"mij/S-100-300(R4)", nullptr, nullptr, "ARVELA_ADEVICE_MIJ"},
        {"JE", "", "", "ARVELA_ADEVICE_JE"},
        {"MIJ/S", "NUK-100", "own.model.qmd", "OWN"},
    };
    for (const auto& c : cases) {
        CMagiModel m(c.code, c.plenum, c.model, false);
        EXPECT_STREQ(m.name(), c.expected) << c.code;
    }
    CMagiModel m;
    EXPECT_STREQ(m.name(), "");
    m.set_hood_capture_name("jiq-1");
    EXPECT_STREQ(m.name(), "ARVELA_HOOD_JIQ_CAPTURE");
    m.set_hood_supply_name("MUQ");
    EXPECT_STREQ(m.name(), "ARVELA_HOOD_MUQ_SUPPLY");
    m.set_name("arvela_hood_collar");
    EXPECT_STREQ(m.name(), "ARVELA_HOOD_COLLAR");
}

TEST(MagiModelNames, HexTextOfBytes)
{
    // The same CWsz serves all three calls, so each result must replace the former text; the zero
    // length has to leave it empty. The bytes 0x0F and 0x00 check that leading zero digits are
    // kept.
    CWsz hex;
    const unsigned char bytes[] = {0x0F, 0xA0, 0x00, 0xFF, 0x5C};
    magi_model_hex(bytes, 2, hex);
    EXPECT_STREQ(hex.wsz(), L"0FA0");
    magi_model_hex(bytes, 5, hex);
    EXPECT_STREQ(hex.wsz(), L"0FA000FF5C");
    magi_model_hex(bytes, 0, hex);
    EXPECT_STREQ(hex.wsz(), L"");
}

TEST_F(MagiModel, RenamingToTheSameNameKeepsTheModel)
{
    CMagiModel m("TST-1", "", "", false);
    const qm_handle h = m.model();
    ASSERT_NE(h, nullptr);
    EXPECT_FALSE(m.read_failed());
    // TST-1 and TST-2 share their first three characters and so the model name, and the loaded
    // handle must survive. Adding the plenum NUK changes the name, which must drop the model even
    // though no file of the new name exists.
    m.setup("TST-2", "", "", false);
    EXPECT_EQ(m.qmHandle(), h);
    m.setup("TST-2", "NUK", "", false);
    EXPECT_TRUE(m.isEmpty());
    EXPECT_STREQ(m.name(), "ARVELA_ADEVICE_TST_NUK");
}

TEST_F(MagiModel, RfaModeOfTheModel)
{
    // The three results of rfa_mode: 2 is the default of parameter RFA, 1 comes from a readable
    // model without it, and 0 from a model that cannot be read.
    CMagiModel with("TST-1", "", "", false);
    EXPECT_EQ(with.rfa_mode(), 2);
    CMagiModel without("X", "", "norfa", false);
    EXPECT_EQ(without.rfa_mode(), 1);
    CMagiModel missing("X", "", "missing", false);
    EXPECT_EQ(missing.rfa_mode(), 0);
    EXPECT_TRUE(missing.read_failed());
    CMagiModel damaged("X", "", "damaged", false);
    EXPECT_EQ(damaged.model(), nullptr);
    EXPECT_TRUE(damaged.read_failed());
}

TEST_F(MagiModel, ParameterTextSetsWhatItNames)
{
    CMagiModel m("TST-1", "", "", false);
    // The leading ";" is deliberate: params_from_properties yields such a text when an accessory
    // is the only item, so the parser has to pass over an empty field.
    qm_handle h = m.model_with_params(";A=1");
    ASSERT_NE(h, nullptr);
    EXPECT_DOUBLE_EQ(param(h, "A"), 1);
    EXPECT_DOUBLE_EQ(param(h, "B"), 50);
    // A is not named here and still reads 1, because the values set by one call stay in the loaded
    // model for the next.
    h = m.model_with_params("B=7;RFA=5");
    EXPECT_DOUBLE_EQ(param(h, "A"), 1);
    EXPECT_DOUBLE_EQ(param(h, "B"), 7);
    EXPECT_DOUBLE_EQ(param(h, "RFA"), 5);
    // Fields too long for their room are passed over whole, never cut.
    h = m.model_with_params("A=1234567890;B=8;ABCDEFGHIJ=1;CL1=12345678901234567890");
    // "1234567890" and "ABCDEFGHIJ" have ten characters against a limit of nine, so A keeps 1 from
    // before and CL1 keeps its default 30. B=8 between them shows that reading goes on after a
    // skipped field.
    EXPECT_DOUBLE_EQ(param(h, "A"), 1);
    EXPECT_DOUBLE_EQ(param(h, "B"), 8);
    EXPECT_DOUBLE_EQ(param(h, "CL1"), 30);
}

TEST_F(MagiModel, ParameterTextsFollowTheModelOrder)
{
    CMagiModel m("TST-1", "", "", false);
    // The pairs come in the order b, A, A while the model has A before B. The expected "A=3;b=5"
    // thus shows the model's order, matching without regard to case, the pair's own spelling of
    // the key, and the first of two equal keys winning.
    qa_propar props[3] = {};
    std::strcpy(props[0].key, "b");
    std::strcpy(props[0].value, "5");
    std::strcpy(props[1].key, "A");
    std::strcpy(props[1].value, "3");
    std::strcpy(props[2].key, "A");
    std::strcpy(props[2].value, "9");
    char text[200];
    ASSERT_TRUE(m.params_from_properties(props, 3, "X,Y", text, sizeof text));
    EXPECT_STREQ(text, "A=3;b=5;X=1");
    ASSERT_TRUE(m.params_from_properties(props, 3, "", text, sizeof text));
    EXPECT_STREQ(text, "A=3;b=5");
    // An accessory as the only item keeps its separator.
    ASSERT_TRUE(m.params_from_properties(props, 0, "x,X", text, sizeof text));
    EXPECT_STREQ(text, ";X=1");

    // "CL" is only the beginning of CL1 and CL2, so it must not match either of them and is
    // missing from the result.
    cadfamily_pairs pairs{};
    pairs.count = 3;
    std::strcpy(pairs.items[0].name, "CL");
    std::strcpy(pairs.items[0].value, "1");
    std::strcpy(pairs.items[1].name, "b");
    std::strcpy(pairs.items[1].value, "20");
    std::strcpy(pairs.items[2].name, "a");
    std::strcpy(pairs.items[2].value, "10");
    ASSERT_TRUE(m.params_from_member_pairs(&pairs, text, sizeof text));
    EXPECT_STREQ(text, "a=10;b=20");
    // Room for five characters and the terminating null: "a=10;b=20" is cut to "a=10;" and the
    // call still reports success.
    char small[6];
    ASSERT_TRUE(m.params_from_member_pairs(&pairs, small, sizeof small));
    EXPECT_STREQ(small, "a=10;");

    // A plenum key is looked up with "Q" before it: B becomes the model's parameter QB, while L1
    // would need QL1, which the model lacks, and drops out.
    qa_propar plenum[2] = {};
    std::strcpy(plenum[0].key, "B");
    std::strcpy(plenum[0].value, "4");
    std::strcpy(plenum[1].key, "L1");
    std::strcpy(plenum[1].value, "6");
    CMagiModel q("X", "", "norfa", false);
    ASSERT_TRUE(q.params_from_plenum_properties(plenum, 2, text, sizeof text));
    EXPECT_STREQ(text, "QB=4");

    CMagiModel missing("X", "", "missing", false);
    EXPECT_FALSE(missing.params_from_properties(props, 3, "", text, sizeof text));
    EXPECT_FALSE(missing.params_from_member_pairs(&pairs, text, sizeof text));
}

TEST_F(MagiModel, PairsForAPartAndTheHoodRules)
{
    qa_propar props[4] = {};
    const char* keys[] = {"A", "B", "A", "X"};
    const char* values[] = {"1", "2", "3", "4"};
    for (int i = 0; i < 4; ++i) {
        std::strcpy(props[i].key, keys[i]);
        std::strcpy(props[i].value, values[i]);
    }
    CMagiModel m("TST-1", "", "", false);
    qa_propar out[10] = {};
    int count = 0;
    // Starting at index 2 passes over the first A and B, so the later A with the value 3 is taken,
    // then X, and last the accessory CL2 with the value "1".
    ASSERT_TRUE(m.param_pairs_for_part(2, props, 4, "CL2", out, &count, 10, false));
    ASSERT_EQ(count, 3);
    EXPECT_STREQ(out[0].key, "A");
    EXPECT_STREQ(out[0].value, "3");
    EXPECT_STREQ(out[1].key, "X");
    EXPECT_STREQ(out[2].key, "CL2");
    EXPECT_STREQ(out[2].value, "1");
    // Hood parts leave out the duct parameters of their model.
    qa_propar hoodProps[3] = {};
    const char* hoodKeys[] = {"D", "DW", "H"};
    for (int i = 0; i < 3; ++i) {
        std::strcpy(hoodProps[i].key, hoodKeys[i]);
        std::strcpy(hoodProps[i].value, "5");
    }
    CMagiModel hood;
    hood.set_hood_capture_name("JIQ");
    // Pairs are appended at out[count], so the count has to go back to 0 before each call that is
    // meant to start a new list.
    count = 0;
    ASSERT_TRUE(hood.param_pairs_for_part(0, hoodProps, 3, "", out, &count, 10, true));
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(out[0].key, "H");
    count = 0;
    ASSERT_TRUE(hood.param_pairs_for_part(0, hoodProps, 3, "", out, &count, 10, false));
    EXPECT_EQ(count, 3);
    // Room for one pair only.
    count = 0;
    ASSERT_TRUE(m.param_pairs_for_part(0, props, 4, "CL2", out, &count, 1, false));
    EXPECT_EQ(count, 1);
}

TEST_F(MagiModel, StreamIsReadOnceAndStoredAsItsRecord)
{
    CMagiModel m("TST-1", "", "", false);
    const void* first = m.stream(nullptr);
    ASSERT_NE(first, nullptr);
    // An equal pointer means the second call handed out the bytes already held instead of reading
    // the file again.
    EXPECT_EQ(m.stream(nullptr), first);
    const std::string bytes = fileBytes(L"arvela_adevice_tst.qmd");
    ASSERT_EQ(m.stream_length(), static_cast<int32_t>(bytes.size()));
    EXPECT_EQ(std::memcmp(first, bytes.data(), bytes.size()), 0);

    int32_t length = 0;
    BSTR hex = m.hex_bstr(nullptr, &length);
    ASSERT_NE(hex, nullptr);
    EXPECT_EQ(length, static_cast<int32_t>(bytes.size() * 2));
    CWsz expected;
    magi_model_hex(bytes.data(), static_cast<int32_t>(bytes.size()), expected);
    // The BSTR is compared by its stored length, so surplus characters after the digits would show
    // up as a difference. The caller owns it and frees it below.
    EXPECT_EQ(std::wstring(hex, SysStringLen(hex)), std::wstring(expected.wsz()));
    SysFreeString(hex);

    tavtest::TempDir dir;
    const std::string data = cadexptest::narrow(dir.file(L"OUT.QPD"));
    const qb_file_handle db =
        qbopendatabase(cadexptest::narrow(cadexptest::samplePath(L"Magiqpd.ddq")).c_str(), data.c_str(), 1);
    ASSERT_GE(db, 0);
    ASSERT_TRUE(m.store_qmd(nullptr, db));
    // The record is looked up by the upper-case model name, and its attachment must equal the file
    // byte for byte. Attachment and record are released before the database is closed.
    qb_record* record = qbfindrec(db, "QMD", "ARVELA_ADEVICE_TST", 0);
    ASSERT_NE(record, nullptr);
    int32_t stored = 0;
    void* attachment = qbgetahm(db, record, &stored);
    ASSERT_NE(attachment, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(attachment), stored), bytes);
    qbreleaseatt(attachment);
    qbreleaseatt(record);
    qbclosedatabase(db);
}

TEST_F(MagiModel, UnreadableFileTellsOnlyWithTheMessageFlag)
{
    {
        tavtest::ModalUiHarness harness({IDOK});
        CMagiModel quiet("X", "", "missing", false);
        EXPECT_EQ(quiet.stream(nullptr), nullptr);
        EXPECT_TRUE(quiet.read_failed());
        EXPECT_FALSE(quiet.store_qmd(nullptr, 0));
        // Starts at 5 to show that a failed call sets the length to 0 rather than leaving it.
        int32_t length = 5;
        EXPECT_EQ(quiet.hex_bstr(nullptr, &length), nullptr);
        EXPECT_EQ(length, 0);
        EXPECT_TRUE(harness.seen().empty());
    }
    tavtest::ModalUiHarness harness({IDOK, IDOK, IDOK});
    CMagiModel loud("X", "", "missing", true);
    EXPECT_EQ(loud.stream(nullptr), nullptr);
    ASSERT_FALSE(harness.seen().empty());
    // Compares the last message, as reading the file may have shown others before it; the harness
    // has answers for three.
    EXPECT_EQ(harness.seen().back().text, L"Error in reading Pyrrin: MISSING");
}

TEST_F(MagiModel, GeometryAgainstTheModelEngine)
{
    CMagiModel m("TST-1", "", "", false);
    // Starts at -1 so that the three coordinates are shown to be written by the call.
    gm_point p{-1, -1, -1};
    ASSERT_TRUE(m.connection_point_111("A=300", &p));
    EXPECT_DOUBLE_EQ(p.x, 10);
    EXPECT_DOUBLE_EQ(p.y, 20);
    EXPECT_DOUBLE_EQ(p.z, 30);

    gwarray plain, turned;
    gwarray_init(&plain, sizeof(gm_point));
    gwarray_init(&turned, sizeof(gm_point));
    ASSERT_TRUE(m.connection_points("", false, &plain));
    ASSERT_TRUE(m.connection_points("", true, &turned));
    ASSERT_EQ(plain.count, 2);
    ASSERT_EQ(turned.count, 2);
    const gm_point* a = static_cast<const gm_point*>(plain.items);
    const gm_point* b = static_cast<const gm_point*>(turned.items);
    // Points 201 and 205 in number order; 111 lies outside the range 201 to 219 and is not listed.
    // Half a turn negates x and y and keeps z, so (-40, 60, 5) becomes (40, -60, 5).
    const gm_point expected[] = {{100, 50, 0}, {-40, 60, 5}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(a[i].x, expected[i].x, 1e-9);
        EXPECT_NEAR(a[i].y, expected[i].y, 1e-9);
        EXPECT_NEAR(b[i].x, -expected[i].x, 1e-9);
        EXPECT_NEAR(b[i].y, -expected[i].y, 1e-9);
        EXPECT_NEAR(b[i].z, expected[i].z, 1e-9);
    }
    gwarray_release(&plain);
    gwarray_release(&turned);

    // The box of the model as the engine itself gives it for the same parameters.
    gm_point lo{}, hi{};
    ASSERT_TRUE(m.bounding_box("A=300;B=120", &lo, &hi));
    // A second copy of the same model text is driven through the engine by hand, with the steps
    // set, update, picture, face model and box, to give values that do not pass through
    // CMagiModel.
    qmdtest::TestModel engine(terminalModel());
    ASSERT_NE(engine.handle(), nullptr);
    qm_set_param_value(engine.handle(), "A", 300);
    qm_set_param_value(engine.handle(), "B", 120);
    qm_update(engine.handle());
    gm_model pic, faces;
    gm_model_init(&pic);
    gm_model_init(&faces);
    ASSERT_EQ(qm_create_pic(engine.handle(), &pic), 0);
    ASSERT_EQ(gm_model_create_facemodel(&pic, &faces, 0), 0);
    gm_point elo{}, ehi{};
    ASSERT_EQ(gm_model_get_bounding_box(&faces, &elo, &ehi), 0);
    gm_model_release(&pic);
    gm_model_release(&faces);
    EXPECT_DOUBLE_EQ(lo.x, elo.x);
    EXPECT_DOUBLE_EQ(lo.y, elo.y);
    EXPECT_DOUBLE_EQ(hi.x, ehi.x);
    EXPECT_DOUBLE_EQ(hi.y, ehi.y);
    EXPECT_DOUBLE_EQ(hi.z, ehi.z);
    // Ties the box to a known number as well: A=300 is its width in x, so agreement between two
    // equally unchanged models would not pass.
    EXPECT_NEAR(hi.x - lo.x, 300, 1e-6);

    double cl1 = 0, cl2 = 0;
    ASSERT_TRUE(m.collar_lengths("CL2=45", &cl1, &cl2));
    EXPECT_DOUBLE_EQ(cl1, 30);
    EXPECT_DOUBLE_EQ(cl2, 45);

    CMagiModel missing("X", "", "missing", false);
    gm_point untouched{7, 8, 9};
    EXPECT_FALSE(missing.connection_point_111("", &untouched));
    EXPECT_DOUBLE_EQ(untouched.x, 7);
    EXPECT_FALSE(missing.collar_lengths("", &cl1, &cl2));
}
