// The message lines of the engineering view's rows: the room code and name
// of a row that has a room, then the product and the text.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "engview/engview_rows.h"
#include "gwarray.h"
#include "ombr_methoddata.h"

namespace {

// Owns the message lines of one test. The destructor releases them also when a failed ASSERT
// leaves the test early.
struct Lines {
    gwszarray messages;
    Lines() { gwptrarray_init(&messages); }
    ~Lines() { gwszarray_release(&messages); }
    std::string last() const
    {
        char buf[400] = "";
        gwszarray_get(&messages, messages.count - 1, buf, sizeof buf);
        return buf;
    }
};

TEST(EngViewRowLines, RoomCodeAndNameBeforeTheProduct)
{
    struct Case {
        int16_t status;
        const char* code;
        const char* name;
        const char* prefix;
    };
    // Each part that is not empty brings its own comma and blank, so R1 without a name gives "R1,
    // " and an empty code leaves no leading comma.
    const Case cases[] = {
        {1, "R1", "Office", "R1, Office, "},
        {3, "R1", "", "R1, "},
        {1, "", "Office", "Office, "},
        {0, "R1", "Office", ""},  // no room: the room texts are not its own
    };
    for (const Case& c : cases) {
        auto row = std::make_unique<ombr_methoddatatype>();
        std::memset(row.get(), 0, sizeof *row);
        std::strcpy(row->productcode, "JEN/A-125-2400");
        row->room.status = c.status;
        std::strcpy(row->room.rcd, c.code);
        std::strcpy(row->room.rnm, c.name);
        Lines lines;
        engview_row_text_add(row.get(), &lines.messages, 9354, engview_text_9354);
        ASSERT_EQ(lines.messages.count, 1);
        EXPECT_EQ(lines.last(), std::string(c.prefix) + "JEN/A-125-2400: " + engview_text_9354) << c.status;
    }
}

TEST(EngViewRowLines, FullRoomFieldsStayWithinTheirFields)
{
    auto row = std::make_unique<ombr_methoddatatype>();
    std::memset(row.get(), 0, sizeof *row);
    std::strcpy(row->productcode, "JEN");
    row->room.status = 1;
    // Both fields are filled to the last byte without a terminating zero, so the code under test
    // has to stop at the field size by itself instead of running on into the bytes behind it.
    std::memset(row->room.rcd, 'C', sizeof row->room.rcd);
    std::memset(row->room.rnm, 'N', sizeof row->room.rnm);
    Lines lines;
    engview_row_text_add(row.get(), &lines.messages, 9354, "Text");
    const std::string line = lines.last();
    // The first comma ends the room code, which keeps one character less than its field holds.
    EXPECT_EQ(line.substr(0, line.find(',')).size(), sizeof row->room.rcd - 1);
    EXPECT_EQ(line.find("JEN: Text"), line.size() - 9);
    // Without a message array there is nowhere to put the line; returning from the call is all
    // that is tested here.
    engview_row_text_add(row.get(), nullptr, 9354, "Text");
}

} // namespace
