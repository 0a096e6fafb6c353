// Difference lists and the selection of the files a run transfers, as one
// table over the fixture lists.
#include "ruvex_difflist.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ruvex_select.h"
#include "ruvex_test_files.h"

namespace {

std::string fixture(const char* name)
{
    return ruvextest::narrow(tavtest::sourcePath(L"updater/tests/data/")) + name;
}

// Reads a fixture list and copies its entries out, so the gwarray can be released here. A list
// that cannot be read is reported as a failure, and the test goes on with what was read.
std::vector<ruvex_difflist> read(const char* name)
{
    gwarray list;
    gwarray_init(&list, sizeof(ruvex_difflist));
    EXPECT_EQ(ruvex_difflist_read(fixture(name).c_str(), &list), 0);
    std::vector<ruvex_difflist> out(static_cast<size_t>(list.count));
    for (int32_t i = 0; i < list.count; ++i)
        gwarray_get(&list, i, &out[static_cast<size_t>(i)]);
    gwarray_release(&list);
    return out;
}

// Joins the file names in list order, so one comparison covers both which entries remain and their
// order.
std::string names(const gwarray& list)
{
    std::string out;
    ruvex_difflist entry;
    for (int32_t i = 0; i < list.count; ++i) {
        gwarray_get(&list, i, &entry);
        out += (out.empty() ? "" : " ") + std::string(entry.file);
    }
    return out;
}

// Builds a language selection from pairs of mark and flag. The flag is 1 for a language that was
// selected before and 0 for one newly selected; the mark serves as the name too.
ruvex_langsel selection(std::initializer_list<std::pair<const char*, int>> languages)
{
    ruvex_langsel sel{};
    for (const auto& l : languages) {
        ruvex_langsel_item& item = sel.items[sel.count++];
        std::strcpy(item.mark, l.first);
        std::strcpy(item.name, l.first);
        item.previous = static_cast<int16_t>(l.second);
    }
    return sel;
}

TEST(RuvexDifflist, LinesAndTheirFields)
{
    const std::vector<ruvex_difflist> lines = read("difflist_example.txt");
    std::vector<std::string> files;
    for (const ruvex_difflist& e : lines)
        files.push_back(e.file);
    // The empty mark, non-numbers in fields 1, 3, 4, 5 and 7, names leading
    // out of the folder, an over-long line, binary bytes and a four-letter
    // mark are all skipped.
    EXPECT_EQ(files, (std::vector<std::string>{"tavdesign.exe", "fi_texts.dat", "sv_texts.dat", "new.dll",
                                               "fi_new.dat", "mark3.dat"}));
    ASSERT_FALSE(lines.empty());
    const ruvex_difflist& first = lines[0];
    EXPECT_STREQ(first.stamp, "2017.11.03");
    EXPECT_EQ(first.pathindex, 0);
    EXPECT_EQ(first.field3, 1u);
    EXPECT_EQ(first.size, 2048u);
    // Field 5 is written in hexadecimal, unlike the size before it.
    EXPECT_EQ(first.field5, 0x1a2b3c4du);
    EXPECT_STREQ(first.mark, "*");
    EXPECT_EQ(first.status, 0);
    // Blanks round fields go, doubled commas are one separator, fields after
    // the eighth are ignored.
    const ruvex_difflist& collapsed = lines[3];
    EXPECT_STREQ(collapsed.stamp, "2017.12.01");
    EXPECT_EQ(collapsed.pathindex, 0);
    EXPECT_EQ(collapsed.size, 500u);
    EXPECT_EQ(collapsed.field5, 0xFFu);
    // A list without usable lines reads successfully as empty, whereas a missing file gives -1.
    EXPECT_EQ(read("difflist_short.txt").size(), 0u);
    gwarray list;
    gwarray_init(&list, sizeof(ruvex_difflist));
    EXPECT_EQ(ruvex_difflist_read(fixture("no_such_list.txt").c_str(), &list), -1);
}

TEST(RuvexDifflist, SelectionTable)
{
    // The sums follow from the entry sizes: tavdesign.exe 2048 and new.dll 500 make 2548. With
    // Finnish newly selected, fi_texts.dat 300, new.dll 500 and fi_new.dat 600 make 1400; if it
    // was selected before, the 300 fall away and 1100 remain. A mark matches in either case of
    // letters, and no languages leaves the entries marked *.
    const struct {
        const char* list;
        const char* installed;
        ruvex_langsel languages;
        const char* kept;
        uint64_t bytes;
    } cases[] = {
        {"difflist_short.txt", "0000.00.00", selection({}), "", 0},
        {"difflist_example.txt", "0000.00.00", selection({}), "tavdesign.exe new.dll", 2548},
        // A line of the installed version only for a newly selected language.
        {"difflist_example.txt", "2017.11.03", selection({{"FI", 0}}), "fi_texts.dat new.dll fi_new.dat", 1400},
        {"difflist_example.txt", "2017.11.03", selection({{"fi", 1}}), "new.dll fi_new.dat", 1100},
        {"difflist_example.txt", "2017.11.03", selection({{"SV", 0}, {"FI", 1}}), "sv_texts.dat new.dll fi_new.dat",
         1500},
        {"difflist_example.txt", "2017.12.01", selection({{"FI", 1}}), "", 0},
    };
    for (const auto& c : cases) {
        const std::string label = std::string(c.list) + " " + c.installed;
        gwarray list;
        gwarray_init(&list, sizeof(ruvex_difflist));
        ASSERT_EQ(ruvex_difflist_read(fixture(c.list).c_str(), &list), 0);
        // Entries of unselected languages go first, since the two calls below judge the rest by
        // version.
        ruvex_filter_languages(&c.languages, &list);
        int32_t count = -1;
        // The sum is taken on the unshortened list. It has to apply the same rule as the selection
        // after it, which is why its count must equal the entries left at the end.
        EXPECT_EQ(ruvex_sum_transfer(&list, c.installed, &c.languages, &count), c.bytes) << label;
        // 0 means that something is left to transfer, 1 that the list has become empty.
        EXPECT_EQ(ruvex_select_newer(&list, c.installed, &c.languages), c.kept[0] ? 0 : 1) << label;
        EXPECT_EQ(names(list), c.kept) << label;
        EXPECT_EQ(count, list.count) << label;
        gwarray_release(&list);
    }
}

TEST(RuvexDifflist, CompositionListName)
{
    ruvex_appsection app{};
    std::strcpy(app.compositionListPrefix, "tavfull");
    char name[RUVEX_NAME_SIZE * 2];
    std::strcpy(app.currentVersion, "2017.11.03");
    // Dots in the version become underscores between the prefix and ".txt". The version must have
    // its full yyyy.mm.dd form: "2017.1.3" is refused and the name left empty.
    ASSERT_EQ(ruvex_composition_list_name(&app, name), 0);
    EXPECT_STREQ(name, "tavfull2017_11_03.txt");
    std::strcpy(app.currentVersion, "2017.1.3");
    EXPECT_EQ(ruvex_composition_list_name(&app, name), -1);
    EXPECT_STREQ(name, "");
}

} // namespace
