// Tag texts: the value's formatting and decimals rule, the composed text and its bounds, width and
// height of the text line, host tags kept across updates, the list of tag names and the text
// operations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "model/elements/qm_tagtext.h"
#include "model/tests_common/qm_test_model.h"

namespace qm_tagtext_test_detail {

using qmdtest::builtNodes;
using qmdtest::qmdHeader;
using qmdtest::TestModel;

std::string header()
{
    return qmdHeader(2019080);
}

// The cast holds only for ids of tag text records. An id that is not found stays null, which
// textOf accepts.
const qm_tagtext_elem* tagOf(qm_handle h, uint32_t id)
{
    return reinterpret_cast<const qm_tagtext_elem*>(qm_elem_find(h, id));
}

// A missing element and an element without text both read as empty, so comparing with L"" does not
// tell them apart.
std::wstring textOf(const qm_tagtext_elem* x)
{
    return x && x->text ? x->text : L"";
}

// Measures the vector of the first node of the type. Without such a node the result is -1, which
// no length can equal, so the comparison fails.
double lengthOfNode(const std::vector<gm_node>& nodes, int type)
{
    for (const gm_node& n : nodes)
        if (n.type == type)
            return std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    return -1;
}

TEST(QmTagText, FormattedValuesWithPrefixAndSuffix)
{
    // A positive number of decimals is fixed: 2.5 with 2 gives 2.50. A negative one is an upper
    // limit with trailing zeros dropped: 2.5 with -3 stays 2.5 and 3 with -2 stays 3. Zeros before
    // the decimal point are kept, as 1200 shows.
    struct Case {
        const char* value;
        int decimals;
        const wchar_t* text;
    } cases[] = {
        {"2.5", 2, L"L=2.50 mm"},
        {"2.5", -3, L"L=2.5 mm"},
        {"3", -2, L"L=3 mm"},
        {"1200", -1, L"L=1200 mm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value + std::string(" ") + std::to_string(c.decimals));
        // The two spaces after 1539 are intended: the first ends the attribute number, the second
        // belongs to the suffix " mm".
        TestModel model(header() + "rec TE 1\ni16 1127 1\ni16 1142 " + std::to_string(c.decimals) + "\ntext 1525 " +
                        c.value + "\ntext 1538 L=\ntext 1539  mm\n");
        ASSERT_EQ(qm_update(model.handle()), 0);
        EXPECT_EQ(textOf(tagOf(model.handle(), 1)), c.text);
    }
    // Four bytes hold three characters and the terminator, so the formatted value is cut instead
    // of running over the buffer.
    char small[4];
    qm_tagtext_format(12345.678, 2, small, sizeof small);
    EXPECT_STREQ(small, "123");
}

TEST(QmTagText, AnOverlongPrefixIsCut)
{
    // Longer than the whole composed text may be. The prefix alone uses up the 195 characters, so
    // neither the value 7 nor the suffix S appears.
    const std::string prefix(300, 'P');
    TestModel model(header() + "rec TE 1\ni16 1127 1\ntext 1525 7\ntext 1538 " + prefix + "\ntext 1539 S\n");
    ASSERT_EQ(qm_update(model.handle()), 0);
    const std::wstring text = textOf(tagOf(model.handle(), 1));
    EXPECT_EQ(text.size(), 195u);
    EXPECT_EQ(text, std::wstring(195, L'P'));
}

TEST(QmTagText, WidthAndHeightOfTheLine)
{
    // Ten characters at height 20 give a width of 130, which is 0.65 of the height per character.
    // Attribute 1513 replaces the height, so 10 gives 65, but a value as small as 0.04 is ignored
    // and 20 stays.
    struct Case {
        const char* record;
        double width, height;
    } cases[] = {
        {"f32 1303 20\n", 130, 20},
        {"f32 1303 20\ntext 1513 0.04\n", 130, 20},
        {"f32 1303 20\ntext 1513 10\n", 65, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        TestModel model(header() + "rec TE 1\ntext 1534 ABCDEFGHIJ\n" + c.record);
        ASSERT_EQ(qm_update(model.handle()), 0);
        std::vector<gm_node> nodes = builtNodes(model.handle(), 1);
        EXPECT_NEAR(lengthOfNode(nodes, GMNODE_TXTLINE_XDIR), c.width, 1e-4);
        EXPECT_NEAR(lengthOfNode(nodes, GMNODE_TXTLINE_YDIR), c.height, 1e-4);
    }
    // A host tag that has no text yet builds no nodes at all, not a line of zero length.
    TestModel empty(header() + "rec TE 1\ni16 1127 2\ntext 1501 T\n");
    ASSERT_EQ(qm_update(empty.handle()), 0);
    EXPECT_TRUE(builtNodes(empty.handle(), 1).empty());
}

TEST(QmTagText, HostTagsKeepTheirTextAndAreListedOnce)
{
    // Records 1 and 3 share the tag T1, record 2 has another tag, and record 4 has a tag but not
    // mode 2, so it is no host tag.
    TestModel model(header() + "rec TE 1\ni16 1127 2\ntext 1501 T1\ntext 1534 fixed\n"
                               "rec TE 2\ni16 1127 2\ntext 1501 T2\n"
                               "rec TE 3\ni16 1127 2\ntext 1501 T1\n"
                               "rec TE 4\ntext 1501 T3\ntext 1534 plain\n");
    ASSERT_EQ(qm_update(model.handle()), 0);
    EXPECT_EQ(qm_tagtext_update(model.handle(), "T1", L"XY-7"), 0);
    // Updating again must not bring back "fixed", the text record 1 was read with.
    ASSERT_EQ(qm_update(model.handle()), 0);
    EXPECT_EQ(textOf(tagOf(model.handle(), 1)), L"XY-7");
    EXPECT_EQ(textOf(tagOf(model.handle(), 3)), L"XY-7");
    EXPECT_EQ(textOf(tagOf(model.handle(), 2)), L"");
    EXPECT_EQ(textOf(tagOf(model.handle(), 4)), L"");
    EXPECT_EQ(qm_tagtext_update(nullptr, "T1", L"X"), -1);

    qm_tagarray tags;
    qm_tagarray_init(&tags);
    ASSERT_EQ(qm_tagarray_get(model.handle(), &tags), 0);
    // T1 counts once although two elements carry it, and T3 is left out because of its mode.
    ASSERT_EQ(tags.count, 2);
    // The expected names are collected from the model's own element list, keeping the first
    // occurrence of each, so the test relies on that order and not on the order of the records.
    std::vector<std::string> names;
    for (const qm_elemtype* e = model->elements; e; e = e->next)
        if (e->type == QM_ELEM_TAGTEXT && reinterpret_cast<const qm_tagtext_elem*>(e)->mode == 2) {
            std::string tag = reinterpret_cast<const qm_tagtext_elem*>(e)->tag;
            if (std::find(names.begin(), names.end(), tag) == names.end())
                names.push_back(tag);
        }
    EXPECT_EQ(std::string(tags.names[0]), names[0]);
    EXPECT_EQ(std::string(tags.names[1]), names[1]);
    // A failed call does not keep the earlier result: the list that held two names is emptied.
    EXPECT_EQ(qm_tagarray_get(nullptr, &tags), -1);
    EXPECT_EQ(tags.count, 0);
    EXPECT_EQ(tags.names, nullptr);
    qm_tagarray_release(&tags);
}

TEST(QmTagText, TextOperations)
{
    wchar_t* owned = nullptr;
    EXPECT_EQ(qm_wstr_assign(&owned, L"abc"), 0);
    ASSERT_NE(owned, nullptr);
    EXPECT_STREQ(owned, L"abc");
    // An empty text is stored as a null pointer, which is why readers such as textOf have to allow
    // for null. It also leaves nothing to free here.
    qm_wstr_assign(&owned, L"");
    EXPECT_EQ(owned, nullptr);
    char ansi[4];
    qm_wstr_to_ansi(L"abcdef", ansi, sizeof ansi);
    EXPECT_STREQ(ansi, "abc");
    // The buffer still holds "abc", so this shows that an empty text writes its terminator.
    qm_wstr_to_ansi(L"", ansi, sizeof ansi);
    EXPECT_STREQ(ansi, "");
}

} // namespace qm_tagtext_test_detail
