// The multiproduct diagram through the library's export: which products are
// taken, their order, and what the drawing shows, read back from the
// recorded picture.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dgr_multiproduct.h"
#include "memory_picture.h"
#include "modal_ui_harness.h"
#include "plugin_test_support.h"
#include "units/qa_units.h"

namespace {

using MultiFn = int16_t(WINAPI*)(multiproduct_diagramtype*);

struct Product {
    int16_t method;
    const char* code;
    const char* label;
    const char* params;
};

class Multiproduct : public ::testing::Test {
protected:
    void SetUp() override
    {
        plgtest::useSampleData();
        entry_ = module_.find<MultiFn>("_multiproduct_diagram@4");
        ASSERT_NE(entry_, nullptr);
    }

    std::unique_ptr<multiproduct_diagramtype> request(const std::vector<Product>& products, HDC dc)
    {
        auto r = std::make_unique<multiproduct_diagramtype>();
        std::memset(r.get(), 0, sizeof *r);
        r->dc = dc;
        std::strcpy(r->title, "Comparison");
        r->count = static_cast<int16_t>(products.size());
        for (size_t i = 0; i < products.size() && i < DGR_MP_PRODUCTS; ++i) {
            r->products[i].method = products[i].method;
            std::strcpy(r->products[i].code, products[i].code);
            std::strcpy(r->products[i].label, products[i].label);
            std::strcpy(r->products[i].params, products[i].params);
        }
        return r;
    }

    // Runs the request, answering its message boxes; the boxes' texts.
    std::vector<std::wstring> run(multiproduct_diagramtype* r, int16_t* result)
    {
        tavtest::ModalUiHarness harness;
        *result = entry_(r);
        std::vector<std::wstring> texts;
        for (const auto& seen : harness.seen())
            texts.push_back(seen.text);
        return texts;
    }

    static int redLines(const plgtest::RecordedPicture& p)
    {
        int n = 0;
        for (const auto& l : p.lines())
            n += l.colour == RGB(255, 0, 0);
        return n;
    }

    plgtest::LoadedModule module_{L"TavDgr.dll"};
    MultiFn entry_ = nullptr;
};

TEST_F(Multiproduct, TenProductsSortedByCoefficientWithLpaLines)
{
    std::vector<Product> products;
    for (int i = 0; i < 10; ++i)
        products.push_back(i % 2 == 0 ? Product{2, "MIK-200", "", ""} : Product{12, "QUO-125", "Q", ""});
    plgtest::RecordedPicture picture;
    auto r = request(products, picture.dc());
    int16_t result = -5;
    const auto boxes = run(r.get(), &result);
    picture.finish();
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(boxes.empty());
    int mik = 0, quo = 0;
    for (const auto& t : picture.texts()) {
        mik += t.text == L"MIK-200";
        quo += t.text == L"Q";
    }
    EXPECT_EQ(mik, 5);
    EXPECT_EQ(quo, 5);
    EXPECT_GT(redLines(picture), 0);

    // The same call through the core linked into this test, whose product
    // table is in reach: rising coefficients, LpA points for each.
    tavtest::ModalUiHarness harness;
    plgtest::RecordedPicture again;
    auto same = request(products, again.dc());
    ASSERT_EQ(multiproduct_diagram(same.get()), 0);
    again.finish();
    ASSERT_EQ(dgr_mp_header.count, 10);
    EXPECT_EQ(dgr_mp_header.lpalines, 1);
    for (int i = 0; i < 10; ++i) {
        EXPECT_GT(dgr_mp_products[i].coefficients[0], 0) << i;
        EXPECT_GT(dgr_mp_products[i].lpacount, 0) << i;
        if (i > 0) {
            EXPECT_LE(dgr_mp_products[i - 1].coefficients[0], dgr_mp_products[i].coefficients[0]) << i;
        }
    }
    EXPECT_NE(std::strcmp(dgr_mp_products[0].code, dgr_mp_products[9].code), 0);

    plgtest::MemoryPicture memory;
    auto drawn = request(products, memory.dc());
    ASSERT_EQ(entry_(drawn.get()), 0);
    EXPECT_EQ(tavtest::compareWithGolden(memory.image(), L"plugins\\tavdgr\\tests\\golden\\multiproduct.png", 24, 0.01),
              "");
}

// Under the frame: the airflow again in m3/h (base line 75 below the frame,
// labels and name 100 below it, each label where its airflow in l/s falls on
// the frame's axis), and 50 lower the room attenuation note, which a
// measured-pressure diagram leaves out.
TEST_F(Multiproduct, AirflowInCubicMetresPerHourAndTheRoomAttenuationNote)
{
    char attenuation[16];
    std::snprintf(attenuation, sizeof attenuation, "%0.0f", unit_active_room_attenuation());
    const std::wstring note = L"L=" + std::wstring(attenuation, attenuation + std::strlen(attenuation)) + L" [dB]";
    const struct {
        std::vector<Product> products;
        bool note;
    } cases[] = {{{{2, "MIK-200", "", ""}, {12, "QUO-125", "Q", ""}}, true}, {{{3, "KEL-160", "K", ""}}, false}};
    for (const auto& c : cases) {
        plgtest::RecordedPicture picture;
        auto r = request(c.products, picture.dc());
        int16_t result = -5;
        run(r.get(), &result);
        picture.finish();
        ASSERT_EQ(result, 0);
        // The airflow axis's labels 10 and 100 l/s stand 10 under the frame.
        int x10 = -1, x100 = -1, bottom = -1, right = -1;
        for (const auto& t : picture.texts()) {
            if (t.text == L"10" && t.x > 190) {
                x10 = t.x;
                bottom = t.y - 10;
            }
            if (t.text == L"100" && t.y == bottom + 10)
                x100 = t.x;
        }
        for (const auto& l : picture.lines())
            if (l.y1 == bottom && l.y2 == bottom)
                right = std::max({right, l.x1, l.x2});
        ASSERT_GT(x10, 0);
        ASSERT_GT(x100, x10);
        SCOPED_TRACE(c.note ? "pressure" : "measured");
        auto xOf = [&](double litres) { return x10 + (x100 - x10) * std::log10(litres / 10); };
        int labelled = 0;
        for (const auto& t : picture.textsAt(bottom + 100)) {
            if (t.x > right)
                continue;
            ++labelled;
            EXPECT_NEAR(t.x, xOf(std::stod(t.text) / 3.6), 2) << std::string(t.text.begin(), t.text.end());
        }
        EXPECT_GE(labelled, 3);
        const auto names = picture.textsAt(bottom + 100);
        EXPECT_TRUE(std::any_of(names.begin(), names.end(), [&](const plgtest::TextDrawn& t) {
            return t.text == L"qv [m\u00b3/h]" && t.x == right + 50;
        }));
        int base = 0;
        for (const auto& l : picture.lines())
            base += l.y1 == bottom + 75 && l.y2 == bottom + 75 && l.x2 - l.x1 == right - x10;
        EXPECT_EQ(base, 1);
        std::wstring drawn;
        for (const auto& t : picture.textsAt(bottom + 150))
            drawn += t.text;
        EXPECT_EQ(drawn, c.note ? note : L"");
    }
}

TEST_F(Multiproduct, RefusedAndDifferentProductsAreLeftOut)
{
    // A method-1 product is refused and the next is taken. A measured-pressure
    // product (the KEL measuring unit's qv(dpm) diagram, method 3) after a
    // total-pressure one (method 2) ends the collection: only the products
    // before it are drawn.
    const struct {
        std::vector<Product> products;
        const wchar_t* message;
        const wchar_t* code;
        std::set<std::wstring> drawn, left;
    } cases[] = {
        {{{2, "MIK-200", "", ""}, {1, "MIK-200", "", ""}, {12, "QUO-125", "Q", ""}},
         L"Illegal product data for the curve!", L"MIK-200", {L"MIK-200", L"Q"}, {}},
        {{{2, "MIK-200", "", ""}, {3, "KEL-160", "K", ""}, {12, "QUO-125", "Q", ""}},
         L"Different diagram type than the earlier product(s)!", L"KEL-160", {L"MIK-200"}, {L"K", L"Q"}},
    };
    for (const auto& c : cases) {
        plgtest::RecordedPicture picture;
        auto r = request(c.products, picture.dc());
        int16_t result = -5;
        const auto boxes = run(r.get(), &result);
        picture.finish();
        EXPECT_EQ(result, 0);
        ASSERT_EQ(boxes.size(), 1u) << c.code;
        EXPECT_NE(boxes[0].find(c.message), std::wstring::npos);
        EXPECT_NE(boxes[0].find(c.code), std::wstring::npos);
        std::set<std::wstring> labels;
        for (const auto& t : picture.texts())
            labels.insert(t.text);
        for (const auto& d : c.drawn)
            EXPECT_EQ(labels.count(d), 1u) << c.code;
        for (const auto& l : c.left)
            EXPECT_EQ(labels.count(l), 0u) << c.code;
    }
    // Alone, the same product is taken: the refusal above is the order's.
    {
        tavtest::ModalUiHarness harness;
        plgtest::RecordedPicture picture;
        auto r = request({{3, "KEL-160", "K", ""}}, picture.dc());
        EXPECT_EQ(multiproduct_diagram(r.get()), 0);
        picture.finish();
        EXPECT_TRUE(harness.seen().empty());
        EXPECT_EQ(dgr_mp_header.count, 1);
        EXPECT_TRUE(dgr_mp_header.measured);
    }
}

TEST_F(Multiproduct, CountsOutsideTheTableAndASingleProduct)
{
    plgtest::RecordedPicture none;
    auto empty = request({}, none.dc());
    empty->count = -3;
    int16_t result = -5;
    EXPECT_TRUE(run(empty.get(), &result).empty());
    none.finish();
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(none.lines().empty());

    // A single product: circles with labels, no LpA lines; a fixed pressure
    // range is kept; texts without terminators are read within their fields.
    plgtest::RecordedPicture one;
    auto r = request({{12, "QUO-125", "", ""}}, one.dc());
    r->count = 99; // taken as 10: nine empty entries, each refused
    r->pressuregiven = 1;
    r->dpmin = 10;
    r->dpmax = 300;
    std::memset(r->title, 'T', sizeof r->title);
    EXPECT_EQ(run(r.get(), &result).size(), 9u);
    one.finish();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(redLines(one), 0);
    std::set<std::wstring> texts;
    for (const auto& t : one.texts())
        texts.insert(t.text);
    EXPECT_EQ(texts.count(std::wstring(30, L'T')), 1u); // the title holds 30 characters
    EXPECT_EQ(texts.count(L"300"), 1u); // the pressure axis ends at 300 Pa
    EXPECT_GT(texts.count(L"30"), 0u);
}

} // namespace
