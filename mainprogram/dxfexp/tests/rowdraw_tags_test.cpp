// The texts of a layout drawing's tags, as one table over the tag kinds, from a prepared row and two
// products made here; the accessory items of a row's accessory code; and a model read from a file
// description taking the row's parameters and its host tags' texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gwarray.h"
#include "model/elements/qm_tagtext.h"
#include "model/engine/qm_element.h"
#include "model/tests_common/qm_test_model.h"
#include "parameters/qpcpar.h"
#include "product/qpcp_record.h"
#include "rowdraw_tags.h"

namespace {

void addValue(qpcpartype& par, const char* text, const wchar_t* english)
{
    qpcparvaluetype v{};
    std::strcpy(v.text, text);
    wcscpy(v.english, english);
    gwarray_append(&par.values, &v);
}

// A product with one symbol parameter and, when given, the accessory parameter AC.
class Product {
public:
    Product(const char* name, const wchar_t* description, const char* code, const wchar_t* valueText, bool accessories)
    {
        qpcp_init(&p_);
        qpcpartype par;
        qpcpar_init(&par);
        std::strcpy(par.name, name);
        par.valuetype = QPC_TYPE_SYMBOL;
        par.parclass = QPC_CLASS_EXTENDED;
        wcscpy(par.english, description);
        addValue(par, code, valueText);
        gwarray_append(&p_.params, &par);
        if (accessories) {
            qpcpartype ac;
            qpcpar_init(&ac);
            std::strcpy(ac.name, "AC");
            ac.valuetype = QPC_TYPE_SYMBOL;
            ac.parclass = QPC_CLASS_ACCESSORY;
            wcscpy(ac.english, L"Accessories");
            addValue(ac, "XY", L"Extension yoke");
            addValue(ac, "ZZ", L"Hanging rods");
            gwarray_append(&p_.params, &ac);
        }
        p_.nparams = static_cast<int16_t>(p_.params.count);
    }
    ~Product() { qpcp_release(&p_); }
    Product(const Product&) = delete;
    Product& operator=(const Product&) = delete;
    const qpcptype* get() const { return &p_; }

private:
    qpcptype p_;
};

void pair(qa_propar& p, const char* key, const char* value)
{
    std::strcpy(p.key, key);
    std::strcpy(p.value, value);
}

TEST(RowdrawTags, TextsOfTheTagKinds)
{
    rowdraw_rowstate row{};
    row.params.resize(2);
    pair(row.params[0], "L", "2400");
    pair(row.params[1], "SZ", "A");
    row.accessories = "XY&QQ";
    std::strcpy(row.drawing.pdn, "D 12");
    std::strcpy(row.drawing.pcl, "Client Oy");
    pair(row.drawing.params[0], "FL", "B");
    pair(row.drawing.params[1], "SZ", "C");
    row.drawing.nparams = 2;
    const Product rowProduct("SZ", L"Size", "A", L"Small", true);
    const Product drawingProduct("FL", L"Floor", "B", L"Basement", false);
    const rowdraw_tagsource source{&row, 1, rowProduct.get(), drawingProduct.get()};

    const struct {
        const char* tag;
        const wchar_t* text;
    } cases[] = {
        {"_DN", L"D 12"},          // a drawing-data field
        {"_CL", L"Client Oy"},
        {"-DN", L""},              // "_" only at the start
        {"_XX", L""},              // an unknown field
        {"AC_XY", L"LX"},          // a chosen accessory
        {"AC_ZZ", L""},            // one not chosen
        {"AC-XY", L"Extension yoke"},
        {"AC-ZZ", L""},
        {"SZ_V", L"Small"},        // the row's value described by the row product
        {"FL_V", L"Basement"},     // the drawing data's own value, by the drawing product
        {"SZ_D", L"Size"},
        {"FL_D", L"Floor"},
        {"NO_D", L""},             // no value: no description either
        {"L", L"2400"},            // a plain parameter
        {"SZ", L"A"},              // the row's pair before the drawing data's
        {"FL-1", L"B"},            // named before the first "-"
        {"NONE", L""},             // a missing one
    };
    for (const auto& c : cases)
        EXPECT_EQ(rowdraw_tag_text(c.tag, source), c.text) << c.tag;

    const rowdraw_tagsource alone{&row, 1, nullptr, nullptr};
    EXPECT_EQ(rowdraw_tag_text("SZ_V", alone), L"") << "no product describes it";
    EXPECT_EQ(rowdraw_tag_text("AC_XY", alone), L"LX");
}

TEST(RowdrawTags, AccessoryItems)
{
    EXPECT_TRUE(rowdraw_accessory_set("XY", "XY"));
    EXPECT_TRUE(rowdraw_accessory_set("AB,xy", "XY")) << "without case";
    EXPECT_TRUE(rowdraw_accessory_set("AB&XY&CD", "CD"));
    EXPECT_FALSE(rowdraw_accessory_set("XYZ", "XY")) << "whole items only";
    EXPECT_FALSE(rowdraw_accessory_set("", "XY"));
    EXPECT_FALSE(rowdraw_accessory_set("XY", ""));
}

// The computed text of the model's tag text element id.
std::wstring tagTextOf(qm_handle model, uint32_t id)
{
    const qm_elemtype* e = qm_elem_find(model, id);
    if (!e || e->type != QM_ELEM_TAGTEXT)
        return L"(no tag text)";
    const qm_tagtext_elem* tag = reinterpret_cast<const qm_tagtext_elem*>(e);
    return tag->text ? tag->text : L"";
}

double paramOf(qm_handle model, const char* name)
{
    double value = -1;
    return qm_get_param_value(model, name, &value) == 0 ? value : -1;
}

// A model of five numeric parameters, host tags of every kind and a value text computed from two
// of the parameters.
std::string taggedModel()
{
    std::string d = qmdtest::qmdHeader(2019080);
    const char* params[][2] = {{"L", "100"}, {"RM", "1"}, {"XY", "7"}, {"ZZ", "7"}, {"H", "300"}};
    int n = 0;
    for (const auto& p : params)
        d += "rec AP " + std::to_string(++n) + "\ntext 1501 " + p[0] + "\nf32 1304 " + p[1] + "\n";
    const char* tags[] = {"_DN", "AC_XY", "AC_ZZ", "AC-XY", "SZ_V", "SZ_D", "L", "RM", "NONE"};
    n = 0;
    for (const char* tag : tags)
        d += "rec TE " + std::to_string(++n) + "\ni16 1127 2\nf32 1303 10\ntext 1501 " + tag + "\n";
    d += "rec TE 20\ni16 1127 1\ni16 1142 0\nf32 1303 10\ntext 1525 L+RM\ntext 1538 S=\n";
    return d;
}

} // namespace

// The row's pairs, its accessories and its drawing data's pairs reach the model's parameters (the
// others back at their defaults, so the model's own texts are computed from them), and every host
// tag takes its text, cut to 79 characters.
TEST(RowdrawTags, AModelTakesTheRowsParametersAndItsTagTexts)
{
    rowdraw_rowstate row{};
    row.params.resize(2);
    pair(row.params[0], "L", "2400");
    pair(row.params[1], "SZ", "A");
    row.accessories = "XY";
    std::strcpy(row.drawing.pdn, "D 12");
    pair(row.drawing.params[0], "RM", "204");
    row.drawing.nparams = 1;
    const std::wstring longText(100, L'w');
    const Product rowProduct("SZ", longText.c_str(), "A", longText.c_str(), true);
    const rowdraw_tagsource source{&row, 1, rowProduct.get(), nullptr};

    qmdtest::TestModel model(taggedModel());
    ASSERT_NE(model.handle(), nullptr);
    ASSERT_EQ(qm_set_param_value(model.handle(), "H", 5), 0);
    rowdraw_set_model_params(model.handle(), source);
    rowdraw_set_model_tags(model.handle(), source);
    ASSERT_EQ(qm_update(model.handle()), 0);

    const struct {
        const char* name;
        double value;
    } params[] = {{"L", 2400}, {"RM", 204}, {"XY", 1}, {"ZZ", 0}, {"H", 300}};
    for (const auto& p : params)
        EXPECT_EQ(paramOf(model.handle(), p.name), p.value) << p.name;

    const std::wstring cut(79, L'w');
    const wchar_t* texts[] = {L"D 12", L"LX", L"", L"Extension yoke", cut.c_str(), cut.c_str(), L"2400", L"204", L""};
    uint32_t id = 0;
    for (const wchar_t* text : texts) {
        ++id;
        EXPECT_EQ(tagTextOf(model.handle(), id), text) << "tag " << id;
    }
    EXPECT_EQ(tagTextOf(model.handle(), 20), L"S=2604");
}
