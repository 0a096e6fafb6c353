// Product model parameters: the size parser, a configuration handed to a
// model built for the test, and the model file names the sample technical
// database gives.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

#include "config/qpcexe_codes.h"
#include "config/qpcexe_record.h"
#include "config/qpcexe_setup.h"
#include "database/duv_database.h"
#include "db/qtd_database.h"
#include "formula/qfncparams.h"
#include "modal_ui_harness.h"
#include "model/engine/qm_api.h"
#include "model_product_size.h"
#include "modelview_config.h"
#include "parameters/qpcpar.h"
#include "psel_catalog.h"
#include "psel_model_names.h"
#include "psel_test_support.h"
#include "qmd_builder.h"
#include "selection/qpcexe_fill.h"
#include "tav_test_support.h"

namespace {

// Parses each size value and compares its parts, joined in order, with the expected text.
TEST(ProductSize, PartsOfSizeValues)
{
    struct Case {
        const char* productid;
        const char* name;
        const char* value;
        char unit;
        const char* parts;  // name=value joined by ","
    };
    // Unit '1' means inches, so 10X5 becomes 10 * 25.4 = 254 and 5 * 25.4 = 127. A zero or absent
    // number before the X leaves the value whole. For JIQ, A is kept as written and also split
    // into D and DW, whatever the case of the id. For MUQ, W gives its trailing letter to WR, or 0
    // without one.
    const Case cases[] = {
        {"JEN", "D", "250", '\0', "D=250"},
        {"JEN", "D", "600x300", '\0', "D=600,DH=300"},
        {"JEN", "D", "10X5", '1', "D=254,DH=127"},
        {"JEN", "D", "10", '1', "D=254"},
        {"JEN", "D", "0X300", '\0', "D=0X300"},
        {"JEN", "D", "X300", '\0', "D=X300"},
        {"JEN", "W", "600x300", '\0', "W=600x300"},
        {"JIQ", "A", "600X300", '\0', "A=600X300,D=600,DW=300"},
        {"jiq", "A", "600", '\0', "A=600,D=600"},
        {"JIQ", "D", "600X300", '\0', "D=600,DH=300"},
        {"MUQ", "W", "1200L", '\0', "W=1200,WR=L"},
        {"MUQ", "W", "1200", '\0', "W=1200,WR=0"},
        {"MUQ", "W", "", '\0', "W=0,WR=0"},
        {"MUQ", "L", "1200L", '\0', "L=1200L"},
        {"JEN", "S", "", '\0', "S="},
    };
    for (const Case& c : cases) {
        CProductSize size;
        size.parse(c.productid, c.name, c.value);
        std::string parts;
        for (int k = 0; k < size.count(); ++k) {
            std::string name, value;
            EXPECT_EQ(size.get_part(k, c.unit, &name, &value), 1);
            parts += (k ? "," : "") + name + "=" + value;
        }
        EXPECT_EQ(parts, c.parts) << c.productid << " " << c.name << "=" << c.value;
        // The index just past the last part must return 0 and leave both strings as they were.
        std::string name = "kept", value = "kept";
        EXPECT_EQ(size.get_part(size.count(), c.unit, &name, &value), 0);
        EXPECT_EQ(name + value, "keptkept");
    }
    // The first parse gives three parts and the second one, so a count of 4 would mean that old
    // parts were kept.
    CProductSize size;
    size.parse("JIQ", "A", "600X300").parse("JEN", "D", "250");
    EXPECT_EQ(size.count(), 1) << "each parse starts from scratch";
}

// The sample catalogue and technical database, and configurations read from
// the catalogue with their values set by the test.
class ModelParamsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pseltest::useSampleFolders();
        const std::string data = pseltest::narrow(tavtest::binPath()) + "\\data\\";
        ASSERT_GE(duv_open_database((data + "TAVQPC.DDQ").c_str(), (data + "TAVQPC.DUV").c_str()), 0);
        qpcexe_init(&main_);
        qpcexe_init(&sub_);
    }
    void TearDown() override
    {
        qpcexe_release(&main_);
        qpcexe_release(&sub_);
        duv_close();
    }
    // The helper is void because a failed ASSERT returns from it; that ends only the helper, and
    // the calling test goes on.
    static void read(qpcexetype* c, const char* productid)
    {
        ASSERT_EQ(qpcexe_read_product(nullptr, c, productid, psel_catalog_language()), 0) << productid;
        qpcexe_fill_dlg(nullptr, -1, 0, 0, c, 0);
        qpcexe_update_codes(c);
    }
    // Returns the position of a parameter by its name. An unknown name is recorded as a failure
    // and gives 0, so the caller then works on the first parameter.
    static int indexOf(const qpcexetype& c, const char* name)
    {
        const qpcpartype* items = static_cast<const qpcpartype*>(c.product.params.items);
        for (int i = 0; i < c.product.params.count; ++i)
            if (std::strcmp(items[i].name, name) == 0)
                return i;
        ADD_FAILURE() << name;
        return 0;
    }
    // The reference points into the configuration's own list, so a test can change an item's unit
    // or class in place.
    static qpcpartype& item(qpcexetype& c, const char* name)
    {
        return static_cast<qpcpartype*>(c.product.params.items)[indexOf(c, name)];
    }
    // The index found among the product's items is also used for the value list, so the two must
    // run in the same order. The codes are updated afterwards because they are derived from the
    // values.
    static void setNumber(qpcexetype& c, const char* name, double v)
    {
        ASSERT_GE(qfncparams_set_nmbv_at(&c.params, indexOf(c, name), 1, v), 0) << name;
        qpcexe_update_codes(&c);
    }
    static void setSymbol(qpcexetype& c, const char* name, const char* v)
    {
        ASSERT_GE(qfncparams_set_smbv_at(&c.params, indexOf(c, name), 1, v), 0) << name;
    }
    // Both start zeroed because TearDown releases them even when SetUp stops at its ASSERT before
    // qpcexe_init.
    qpcexetype main_ = {};
    qpcexetype sub_ = {};
};

// A model with a default of -1 (numbers) or "-" (symbols) for every
// parameter the configurations may set.
qm_handle fixtureModel()
{
    qmdtest::QmdBuilder builder;
    builder.rec("00", 0).i32(1204, {2019080});
    // AC1 and AC2 take the accessory choices, and QD and QT the sub-product's D and T.
    const char* numbers[] = {"CAT", "D", "AC1", "AC2", "QD", "J"};
    const char* symbols[] = {"S", "FD", "QT"};
    // The ids run on through both loops: 1 to 6 for the numbers, 7 to 9 for the symbols.
    long id = 1;
    for (const char* n : numbers)
        builder.rec("AP", id++).text(1501, n).f32(1304, {-1});
    for (const char* s : symbols)
        builder.rec("AP", id++).text(1501, s).i16(1127, {1}).text(1526, "-");
    // These bytes end with the function while the model lives on; the caller releases the model
    // with qm_release.
    const qmdtest::Bytes bytes = builder.build();
    int16_t error = 0;
    return qm_read_streambuf(nullptr, bytes.data(), static_cast<int32_t>(bytes.size()), &error);
}

double numberOf(qm_handle model, const char* name)
{
    // -99 differs from the fixture's default of -1, so an unread value is not mistaken for an
    // untouched parameter.
    double v = -99;
    qm_get_param_value(model, name, &v);
    return v;
}

std::string textOf(qm_handle model, const char* name)
{
    char text[11] = "?";
    qm_get_param_valuesz(model, name, text);
    return text;
}

// Applies one configuration with a sub-product and an accessory, then the same one without them to
// a new model. A parameter that still has the fixture's default was not set.
TEST_F(ModelParamsTest, AConfigurationBecomesTheModelsParameters)
{
    qm_handle model = fixtureModel();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(modelview_apply_config(nullptr, &main_, nullptr, 1), -1);

    read(&main_, "MOZ");
    read(&sub_, "KAZ");
    setSymbol(main_, "S", "B");
    setNumber(main_, "D", 10);
    // Flag '1' makes the 10 an inch value, so the model must receive 10 * 25.4 = 254.
    item(main_, "D").flag1 = '1';
    setSymbol(main_, "FD", "Y");
    // FD has the value Y, so only its class can be the reason that the model keeps "-".
    item(main_, "FD").parclass = QPC_CLASS_CADEXPORT;
    // J is marked as unset here; the model must then show 0 and not its default of -1.
    ASSERT_GE(qfncparams_set_smbv_at(&main_.params, indexOf(main_, "J"), 0, ""), 0);
    // The selection counts from 0 and the model's names from 1, so entry 1 is AC2. One chosen
    // accessory is enough for AC1 to be written too, as 0.
    main_.accselected[1] = 1;
    setNumber(sub_, "D", 125);
    setSymbol(sub_, "T", "W");
    EXPECT_EQ(modelview_apply_config(model, &main_, &sub_, 2), 0);
    EXPECT_EQ(numberOf(model, "CAT"), 2);
    EXPECT_EQ(textOf(model, "S"), "B");
    EXPECT_NEAR(numberOf(model, "D"), 254, 1e-9) << "an inch number in millimetres";
    EXPECT_EQ(textOf(model, "FD"), "-") << "a CAD-export item is passed over";
    EXPECT_EQ(numberOf(model, "J"), 0) << "an unset parameter is emptied";
    EXPECT_EQ(numberOf(model, "AC1"), 0);
    EXPECT_EQ(numberOf(model, "AC2"), 1);
    EXPECT_EQ(numberOf(model, "QD"), 125) << "a sub-product number as it is";
    EXPECT_EQ(textOf(model, "QT"), "W");
    qm_release(model);

    // A new model is needed because the first one already holds the values set above, which would
    // hide a parameter that is left alone.
    model = fixtureModel();
    main_.accselected[1] = 0;
    EXPECT_EQ(modelview_apply_config(model, &main_, nullptr, 1), 0);
    EXPECT_EQ(numberOf(model, "CAT"), 1);
    EXPECT_EQ(numberOf(model, "AC1"), -1) << "no accessory chosen: the list is left alone";
    EXPECT_EQ(numberOf(model, "AC2"), -1);
    EXPECT_EQ(numberOf(model, "QD"), -1);
    qm_release(model);
}

// Checks the names of single products first, then those of air devices with and without a joined
// sub-product.
TEST_F(ModelParamsTest, ModelNamesFromTheTechnicalDatabase)
{
    char first[PSEL_QTD_MODEL_NAME_SIZE] = "";
    char second[PSEL_QTD_MODEL_NAME_SIZE] = "";
    EXPECT_EQ(psel_model_names_of(nullptr, first, second), -1);
    // The configuration has only been initialised, so its product id is empty and counts as no
    // product.
    EXPECT_EQ(psel_model_names_of(&main_, first, second), -1);
    read(&main_, "JEN");
    setNumber(main_, "D", 125);
    // With D at 125 the database gives a second name that differs from the first, so both bits are
    // set: 1 | 2 = 3.
    EXPECT_EQ(psel_model_names_of(&main_, first, second), PSEL_MODEL_NAME_FIRST | PSEL_MODEL_NAME_SECOND);
    EXPECT_STREQ(first, "JEN");
    EXPECT_STREQ(second, "JEN_125");
    read(&sub_, "NUK");
    // The buffers still hold JEN's names, so this also shows that they are overwritten when
    // nothing is found.
    EXPECT_EQ(psel_model_names_of(&sub_, first, second), 0) << "no names: the product id";
    EXPECT_STREQ(first, "NUK");
    EXPECT_STREQ(second, "NUK");

    char adevice1[PSEL_ADEVICE_MODEL_NAME_SIZE] = "";
    char adevice2[PSEL_ADEVICE_MODEL_NAME_SIZE] = "";
    struct Case {
        const char* device;
        const char* sub;   // null: none
        int subkind;       // -1: the catalogue's
        int result;
        const char* first;
        const char* second;
    };
    // MIJ has only its first name in the database, so the second falls back to the id and the
    // result is 1. KOV is left out by its catalogue type, NUK only once its type is set to system.
    // In the last row NUK adds no bits, so the 3 comes from JEN alone.
    const Case cases[] = {
        {"JEN", nullptr, -1, 3, "arvela_adevice_JEN.qmd", "arvela_adevice_JEN_125.qmd"},
        {"MIJ", "NUK", -1, 1, "arvela_adevice_MIJ_NUK.qmd", "arvela_adevice_MIJ_NUK.qmd"},
        {"MIJ", "KOV", -1, 1, "arvela_adevice_MIJ.qmd", "arvela_adevice_MIJ.qmd"},
        {"MIJ", "NUK", QPC_TYPE_SYSTEM, 1, "arvela_adevice_MIJ.qmd", "arvela_adevice_MIJ.qmd"},
        {"JEN", "NUK", QPC_TYPE_PLENUM, 3, "arvela_adevice_JEN_NUK.qmd", "arvela_adevice_JEN_125_NUK.qmd"},
    };
    for (const Case& c : cases) {
        read(&main_, c.device);
        if (std::strcmp(c.device, "JEN") == 0)
            setNumber(main_, "D", 125);
        // Clears the sub-product of the row before, together with a type that row may have forced.
        qpcexe_reset(&sub_);
        if (c.sub)
            read(&sub_, c.sub);
        // This must follow the read, which sets the type from the catalogue.
        if (c.subkind >= 0)
            sub_.product.producttype = static_cast<int16_t>(c.subkind);
        EXPECT_EQ(psel_air_device_model_names(&main_, c.sub ? &sub_ : nullptr, adevice1, adevice2), c.result)
            << c.device << " " << (c.sub ? c.sub : "");
        EXPECT_STREQ(adevice1, c.first);
        EXPECT_STREQ(adevice2, c.second);
    }
    // Without a product id the device lookup gives -1, which is passed on before any file name is
    // built.
    qpcexe_reset(&main_);
    EXPECT_EQ(psel_air_device_model_names(&main_, nullptr, adevice1, adevice2), -1);
}

// Points the program at an empty folder, checks the fallback names, then restores the sample
// folders and opens the database again.
TEST_F(ModelParamsTest, WithoutTheTechnicalDatabaseTheNamesAreTheProductId)
{
    read(&main_, "JEN");
    // An open handle would be returned without a search for the files, so the database has to be
    // closed for the missing files to matter.
    qtd_close();
    tavtest::TempDir empty;
    pseltest::useFolder(pseltest::narrow(empty.path()));
    char first[PSEL_QTD_MODEL_NAME_SIZE] = "";
    char second[PSEL_QTD_MODEL_NAME_SIZE] = "";
    {
        // The harness takes the messages about the missing file. The first must name the DDQ,
        // because that file is searched for before the QTD.
        tavtest::ModalUiHarness harness({IDOK});
        EXPECT_LT(qtd_open_on_demand(), 0);
        EXPECT_EQ(psel_model_names_of(&main_, first, second), 0);
        ASSERT_FALSE(harness.seen().empty());
        EXPECT_NE(harness.seen()[0].text.find(L"TAVQTD.DDQ"), std::wstring::npos);
    }
    EXPECT_STREQ(first, "JEN");
    EXPECT_STREQ(second, "JEN");
    pseltest::useSampleFolders();
    EXPECT_GE(qtd_open_on_demand(), 0);
    EXPECT_EQ(qtd_open_on_demand(), qtd_gethandle()) << "an open database is kept";
}

} // namespace
