// The Bentley candidates over a technical database of our own and the
// availability test against our stand-in of TavBentley, which knows the
// numbered shape 600 but not 500.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dsg_host_harness.h"
#include "entry/dsg_entry.h"
#include "exports/bentley_export.h"
#include "exports/bentley_link.h"
#include "tavqtd_test_support.h"

namespace {

// Key 1110 holds the shape, whose first 16-bit value is its number, and key 1513 the note. QUN has
// a note but no 1110, so it can be named by a class number and still give no candidate.
const char kShapes[] = R"([NEJ MOJ/*]
1110 = 600, 1, 100, 50
1513 = "beam"
[MEZ MOJ/*]
1110 = 500, 2
1513 = "plenum"
[QUN MOJ/*]
1513 = "no shape"
)";

class BentleyCandidates : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.ok()) << db.message();
        bentley_candidates_forget();
        bentley_link_folder(nullptr);
        handle = db.handle();
        // A lambda without captures can reach the handle only because it is a static member.
        bentley_database_open = [] { return handle; };
    }
    void TearDown() override
    {
        bentley_candidates_forget();
        // The database member is destroyed with the fixture, so an opener still returning its
        // handle would outlive it.
        bentley_database_open = dsg_tavqtd_open;
    }
    std::vector<std::string> classes(const char* numbers)
    {
        std::vector<std::string> out;
        for (const bentley_shapetype& s : bentley_candidates(db.handle(), numbers, kCode))
            out.emplace_back(s.cls);
        return out;
    }
    static constexpr const char* kCode = "MOJ/A-F2D-1200-800";
    inline static int16_t handle = -1;
    qtdtest::Database db{kShapes};
};

} // namespace

TEST_F(BentleyCandidates, ClassesOnceAndOnlyWithAShape)
{
    // Both numbers name NEJ, which must come back as one shape.
    const std::vector<bentley_shapetype> shapes = bentley_candidates(db.handle(), "6000,6500", kCode);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_STREQ(shapes[0].cls, "NEJ");
    EXPECT_STREQ(shapes[0].shape_note, "beam");
    EXPECT_GT(shapes[0].shape_length, 0);
    int16_t number = 0;
    // Copying the bytes reads the 16-bit number without relying on the alignment of the shape
    // buffer.
    std::memcpy(&number, shapes[0].shape, sizeof number);
    EXPECT_EQ(number, 600);
    struct Case {
        const char* numbers;
        std::vector<std::string> expected;
    } const cases[] = {
        {"12000", {}},
        {"x", {}},
        {"999", {}},
        {"", {}},
        {"5000,6000", {"MEZ", "NEJ"}},
        // 1000 names MEZ and QUN; QUN has no shape.
        {"1000", {"MEZ"}},
    };
    // The order of the numbers decides the order of the classes: 5000 gives MEZ before 6000 gives
    // NEJ.
    for (const Case& c : cases)
        EXPECT_EQ(classes(c.numbers), c.expected) << c.numbers;
}

TEST_F(BentleyCandidates, AvailableWhenTavBentleyKnowsACandidate)
{
    EXPECT_EQ(is_bentley_export_available("6000", kCode), 1);
    EXPECT_EQ(is_bentley_export_available("5000", kCode), 0);
    EXPECT_EQ(is_bentley_export_available("5000,6000", kCode), 1);
    EXPECT_EQ(is_bentley_export_available("12000", kCode), 0);
    EXPECT_EQ(is_bentley_export_available("6000", "ZZZ/none"), 0);
}

TEST(BentleyExports, AvailabilityExportedUnderItsDecoratedName)
{
    dsgtest::LoadedDesignModule module;
    ASSERT_NE(module.module(), nullptr);
    using Available = int(WINAPI*)(const char*, const char*);
    // In a 32-bit stdcall name the @8 counts the argument bytes, here two pointers of four bytes
    // each.
    const Available available = module.find<Available>("_is_bentley_export_available@8");
    ASSERT_NE(available, nullptr);
    // Without class numbers there is nothing to ask the database for.
    EXPECT_EQ(available("", "MOJ/A-F2D-1200-800"), 0);
}
