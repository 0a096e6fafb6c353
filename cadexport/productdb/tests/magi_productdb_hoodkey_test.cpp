// The keys of a hood's parts: the code (its width field dropped) and the
// part's special pairs, so that an ordinary hood's keys fit MagiCAD's 30
// characters; a key that still does not fit is cut as every key is, and
// shown with the one used.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "adevice_test_models.h"
#include "modal_ui_harness.h"
#include "productdb/magi_productdb.h"
#include "tav_test_support.h"
#include "tavmagi_test_support.h"

namespace magi_productdb_hoodkey_test {

const char kHoodParts[] = R"(
[JIZ HDQ/*]
1111 = 2
1311 = 1, 500, 500, 0, 0
1301 = 10.0
1306 = 2.0
1650 = {10, 200, 0, 50, 150, 25, 225}
1651 = {100, 100.0}
[QIW HDQ/*]
1312 = 1, 0
1306 = 2.0
1650 = {10, 200, 0, 60, 250, 10, 100}
1651 = {150, 40.0}
)";

// The sample data's folders, the hood's parts in the technical database and
// the collar model in the local model folder, while the object lives.
struct HoodParts {
    HoodParts() : collar(models.add(L"arvela_hood_collar.qmd", "rec 00 0\ni32 1204 2019080\nwtext 1505 Collar\n")) {}
    cadexptest::Folders folders{tavtest::binPath() + L"\\data"};
    cadexptest::ProcessDatabase techdb{kHoodParts};
    adevicetest::LocalModelFolder models;
    bool collar;
};

qa_propar pair(const char* key, const char* value)
{
    qa_propar p{};
    std::strcpy(p.key, key);
    std::strcpy(p.value, value);
    return p;
}

TEST(MagiProductDbHoodKey, AHoodsKeysHoldTheirSpecialPairsAndFitWhenTheyCan)
{
    const HoodParts hood;
    ASSERT_TRUE(hood.techdb.ok()) << hood.techdb.message();
    ASSERT_TRUE(hood.collar);
    // A hood of seven pairs and more, as a hood's configuration gives them.
    const std::vector<qa_propar> pairs = {pair("WE", "2"),  pair("L", "2400"), pair("W", "1200"), pair("H", "555"),
                                          pair("EC", "2"),  pair("ED", "Y"),   pair("NB", "1"),   pair("SC", "2"),
                                          pair("SD", "N"),  pair("CJ", "4"),   pair("LF", "L2"),  pair("XF", "A")};
    const struct {
        const char* code;
        std::string keys[3];
        std::string built;   // of the note shown, none when every key fits
    } cases[] = {
        {"HDQ/2-2400-1200-555",
         {"HDQ/2-2400-555 EC=2 ED=Y NB=1", "HDQ/2-2400-555 SC=2 SD=N", "HDQ/2-2400-555 CJ=4"},
         ""},
        // Another exhaust collar count is another exhaust part.
        {"HDQ/2-2400-1200-555",
         {"HDQ/2-2400-555 EC=3 ED=Y NB=1", "HDQ/2-2400-555 SC=2 SD=N", "HDQ/2-2400-555 CJ=4"},
         ""},
        // Too long even so: cut as every key is, with the note.
        {"HDQ/2-2400-1200-555-LONG",
         {magi_fit_key("HDQ/2-2400-555-LONG EC=2 ED=Y NB=1"), "HDQ/2-2400-555-LONG SC=2 SD=N",
          "HDQ/2-2400-555-LONG CJ=4"},
         "HDQ/2-2400-555-LONG EC=2 ED=Y NB=1"},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.code);
        std::vector<qa_propar> props = pairs;
        if (i == 1)
            std::strcpy(props[4].value, "3");
        CMagiProductDb db(MAGI_EXPORT_INSERTION);
        ASSERT_TRUE(db.open_file(nullptr, "47", true));
        db.set_properties(props.data(), static_cast<int32_t>(props.size()), "");
        tavtest::ModalUiHarness harness({IDOK, IDOK, IDOK});
        ASSERT_TRUE(db.create_hood_products(nullptr, "JIZ", "QIW", "QIW", c.code, 50.0f))
            << cadexptest::seenText(harness);
        for (int part = 1; part <= 3; ++part) {
            char key[MAGI_PRODUCT_KEY_MAX + 1] = "";
            db.part_key(nullptr, part, key, sizeof key);
            EXPECT_EQ(key, c.keys[part - 1]) << part;
        }
        if (c.built.empty()) {
            EXPECT_TRUE(harness.seen().empty()) << cadexptest::seenText(harness);
        } else {
            ASSERT_EQ(harness.seen().size(), 1u) << cadexptest::seenText(harness);
            const std::string seen = cadexptest::seenText(harness);
            EXPECT_NE(seen.find("Built id:" + c.built), std::string::npos) << seen;
            EXPECT_NE(seen.find("Used id:" + c.keys[0]), std::string::npos) << seen;
        }
    }
}

// Each export makes its own product database; the module remembers the
// last long-key note across them, so the same over-long key is noted once
// and a note for another key shows again.
TEST(MagiProductDbKeyNote, TheSameLongKeyIsNotedOncePerSessionOfTheModule)
{
    const HoodParts hood;
    ASSERT_TRUE(hood.techdb.ok()) << hood.techdb.message();
    ASSERT_TRUE(hood.collar);
    const std::vector<qa_propar> pairs = {pair("WE", "2"), pair("L", "2400"), pair("W", "1200"), pair("H", "555"),
                                          pair("EC", "2"), pair("ED", "Y"),   pair("NB", "1"),   pair("SC", "2"),
                                          pair("SD", "N"), pair("CJ", "4")};
    const struct {
        const char* code;
        size_t notes;
    } exports[] = {
        {"HDQ/2-2400-1200-555-LONG", 1},
        {"HDQ/2-2400-1200-555-LONG", 0},   // the same key again
        {"HDQ/2-2400-1200-555-OTHER", 1},  // another key
        {"HDQ/2-2400-1200-555-LONG", 1},   // no longer the last one shown
    };
    for (size_t i = 0; i < sizeof exports / sizeof exports[0]; ++i) {
        const auto& e = exports[i];
        SCOPED_TRACE(std::to_string(i) + " " + e.code);
        CMagiProductDb db(MAGI_EXPORT_INSERTION);
        ASSERT_TRUE(db.open_file(nullptr, "47", true));
        db.set_properties(pairs.data(), static_cast<int32_t>(pairs.size()), "");
        tavtest::ModalUiHarness harness({IDOK, IDOK});
        ASSERT_TRUE(db.create_hood_products(nullptr, "JIZ", "QIW", "QIW", e.code, 50.0f)) << cadexptest::seenText(harness);
        ASSERT_EQ(harness.seen().size(), e.notes) << cadexptest::seenText(harness);
        if (e.notes) {
            const std::string seen = cadexptest::seenText(harness);
            EXPECT_NE(seen.find("longer than allowed"), std::string::npos) << seen;
            EXPECT_NE(seen.find(std::string("Built id:") + "HDQ/2-2400-555-" + (e.code + 20)), std::string::npos)
                << seen;
        }
    }
}

} // namespace magi_productdb_hoodkey_test
