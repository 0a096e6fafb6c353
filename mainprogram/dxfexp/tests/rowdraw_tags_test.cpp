// The texts of a layout drawing's tags, as one table over the tag kinds, from a prepared row and two
// products made here, and the accessory items of a row's accessory code.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gwarray.h"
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

} // namespace
