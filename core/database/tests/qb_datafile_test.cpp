// Data files: the layout of a new file, opening and its header checks, the
// page cache, the free list, chains, memory-held files, the page limit,
// damaged files and the lock between processes.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/qb_file.h"
#include "tav_test_support.h"
#include "velda_db_fixture.h"
#include "velda_test_support.h"

namespace {

using veldatest::Layout;

// A data file record over its own dictionary; released with the object.
class DataFile {
public:
    // A failed setup leaves a negative handle, which the destructor skips. Tests check handle()
    // where the setup itself is in question.
    explicit DataFile(const std::wstring& name, const Layout& l = Layout())
        : handle_(veldatest::setupTestFile(name, l))
    {
    }
    ~DataFile()
    {
        if (handle_ >= 0)
            qb_release_file(handle_);
    }
    // Two copies would release the same handle twice.
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;

    qb_file_handle handle() const { return handle_; }
    // The pointer is looked up by handle at each use and not stored, so the object has only the
    // handle to keep valid.
    qb_file* operator->() const { return qb_file_from_handle_silent(handle_); }
    qb_file* get() const { return qb_file_from_handle_silent(handle_); }

private:
    qb_file_handle handle_;
};

// Reads a 16-bit number stored low byte first; at + 1 must lie inside the string. The casts to
// uint8_t stop a char such as 0xFF from being sign-extended and spilling into the high byte.
uint16_t u16(const std::string& b, size_t at)
{
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}

// Page n starts at n * size: page 3 covers bytes 3072 to 4095. A file that ends inside the page
// gives a shorter string.
std::string page(const std::string& file, int n, int size = 1024)
{
    return file.substr(static_cast<size_t>(n) * size, static_cast<size_t>(size));
}

// The multiples of 7 repeat after 256 bytes; adding i / 251 breaks the repetition, so misplaced
// data shows up. Byte 0 is 0, while byte 256 is 1792 + 1, cut to 1.
std::vector<uint8_t> pattern(size_t n)
{
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
    return bytes;
}

// Used bytes of the chain pages from `first` on, read straight from the pages.
std::vector<int> chainUse(qb_file* f, uint16_t first)
{
    std::vector<int> used;
    // Stops at 100 pages, so a chain that loops cannot hang the test.
    for (uint16_t p = first; p != QB_NO_PAGE && used.size() < 100;) {
        short slot = qb_data_page_slot(f, p, -1);
        if (slot < 0)
            break;
        // The stored count includes the page's own head of QB_CHAIN_HEAD bytes: a full page of
        // 1024 bytes gives 1019. The link at byte 3 is read before the next page is fetched, since
        // that may reuse the slot.
        used.push_back(qb_get_u16(f->slots[slot].buffer + 1) - QB_CHAIN_HEAD);
        p = qb_get_u16(f->slots[slot].buffer + 3);
    }
    return used;
}

} // namespace

// A new file has four pages: the header, two index pages that lead down to the data, and one data
// page. It holds no records, but an end record of 0xFF bytes closes the key order.
TEST(VeldaDataFile, NewFileHasTheExactLayout)
{
    tavtest::TempDir dir;
    std::wstring name = dir.file(L"new.dat");
    DataFile f(name);
    ASSERT_GE(f.handle(), 0);
    ASSERT_EQ(qb_create_datafile(f.get()), 0);
    std::string b = tavtest::readFileBytes(name);
    ASSERT_EQ(b.size(), 4096u);

    std::string expected0(1024, '\0');
    // From byte 10 on, low byte first: page size 1024, key offset 2, key length 11, page count 4,
    // root page 1 and an empty free list as 0xFFFF. The record count at byte 22 is 0.
    const unsigned char head[] = {103, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x04, 2, 0, 11, 0,
                                  4,   0, 1, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0};
    expected0.replace(0, sizeof head, reinterpret_cast<const char*>(head), sizeof head);
    // Lengths of the class ID and of the object ID.
    expected0[50] = 1;
    expected0[52] = 10;
    EXPECT_EQ(page(b, 0), expected0);

    for (int p = 1; p <= 2; ++p) {
        std::string index(1024, '\0');
        // Type 1 marks an index page. Its one entry is a key of eleven 0xFF bytes, higher than the
        // others, followed by the page below: page 1 points to 2, and page 2 to the data page 3.
        index[0] = 1;
        index[1] = 13;  // one entry of K + 2 bytes
        index.replace(3, 11, std::string(11, '\xFF'));
        index[14] = static_cast<char>(p + 1);
        EXPECT_EQ(page(b, p), index) << "index page " << p;
    }
    std::string data(1024, '\0');
    // Type 2 marks a data page. The record starts at byte 3 with its own length of 13, and its key
    // follows at byte 5, which is the key offset of 2 counted from the record's start.
    data[0] = 2;
    data[1] = 13;  // the end record alone: H = 2 + 1 + 10
    data[3] = 13;
    data.replace(5, 11, std::string(11, '\xFF'));
    EXPECT_EQ(page(b, 3), data);
}

// Kind 1 gives a key of 1 + 10 = 11 bytes right after the record's 2-byte length. Kind 2 skips the
// class ID, so the key has 10 bytes at offset 3. Key type -4 gives a 4-byte key at offset 3 and is
// stored in the header with its sign.
TEST(VeldaDataFile, KeyKindAndLongIdsShapeTheKey)
{
    const struct { int16_t keyType; uint16_t keyKind; int keyLength, keyOffset, headerKey; } cases[] = {
        {10, 1, 11, 2, 11}, {10, 2, 10, 3, 10}, {-4, 1, 4, 3, -4},
    };
    tavtest::TempDir dir;
    for (const auto& c : cases) {
        Layout l;
        l.keyType = c.keyType;
        l.keyKind = c.keyKind;
        DataFile f(dir.file(L"k.dat"), l);
        ASSERT_EQ(qb_create_datafile(f.get()), 0);
        EXPECT_EQ(f->key_length, c.keyLength);
        EXPECT_EQ(f->header.key_offset, c.keyOffset);
        std::string b = tavtest::readFileBytes(dir.file(L"k.dat"));
        EXPECT_EQ(static_cast<int16_t>(u16(b, 14)), c.headerKey);
        EXPECT_EQ(static_cast<int16_t>(u16(b, 12)), c.keyOffset);
        // Cuts out the end record alone: 2 bytes of length, 1 of class ID, then the object ID of 4
        // or 10 bytes.
        std::string end = page(b, 3).substr(3, 2 + 1 + (c.keyType == -4 ? 4 : 10));
        if (c.keyKind == 2 || c.keyType == -4) {
            EXPECT_EQ(end[2], '\0') << "class ID of the end record is 0 when the key is the object ID";
        }
        EXPECT_EQ(end.back(), '\xFF');
    }
}

TEST(VeldaDataFile, SetupRefusesBadNamesAndKeys)
{
    veldatest::CapturedBoxes boxes;
    std::wstring longName(301, L'a');
    ddq_handle d = ddq_createdatabase("*.*", 1024, 10, 1, 1, 10, 0);
    EXPECT_EQ(qb_setup_file(d, longName.c_str(), 1024, 10, 1, 1, 10, 2, 0, false), QB_E_FILENAME);
    EXPECT_EQ(qb_setup_file(d, L"x", 1024, 10, 1, 5, 10, 2, 0, false), QB_E_RECORD_ID);
    EXPECT_EQ(qb_setup_file(d, L"x", 1024, 10, 1, 4, 47, 2, 0, false), QB_E_RECORD_ID);
    EXPECT_EQ(qb_setup_file(d, L"x", 1024, -3, 1, 1, 10, 2, 0, false), QB_E_RECORD_ID);
    // A refused setup leaves no entry in the file table. The count of 0 also needs earlier tests
    // to have released their files, because the table is shared.
    EXPECT_EQ(qb_file_table_size(), 0);
    ASSERT_EQ(boxes.boxes().size(), 4u);
    EXPECT_EQ(boxes.boxes()[1].text, L"Too long record-ID\r\nx");
    ddq_releasedatabase(d);

    // The request is limited to the range 0 to 18 and five slots are added: 2 gives 7, -5 gives 5,
    // and 50 gives 18 + 5 = 23.
    const struct { int requested, slots; } cache[] = {{2, 7}, {-5, 5}, {0, 5}, {18, 23}, {50, 23}};
    for (const auto& c : cache)
        EXPECT_EQ(qb_cache_slot_count(c.requested), c.slots) << c.requested;
}

// The stored file has version 103 and user version 5. Versions 101 to 103 open and 104 does not. A
// differing user version is refused, except that an expected value of 0 accepts the stored 5.
TEST(VeldaDataFile, OpeningChecksVersionAndUserVersion)
{
    tavtest::TempDir dir;
    std::wstring name = dir.file(L"v.dat");
    Layout l;
    l.userVersion = 5;
    {
        DataFile f(name, l);
        ASSERT_EQ(qb_create_datafile(f.get()), 0);
    }
    std::string good = tavtest::readFileBytes(name);
    veldatest::CapturedBoxes boxes;
    const struct { int version; uint32_t expectUser; short result; } cases[] = {
        {103, 5, 0}, {101, 5, 0}, {102, 0, 0}, {104, 5, QB_E_NOT_VELDA}, {103, 6, QB_E_USER_VERSION},
    };
    for (const auto& c : cases) {
        std::string b = good;
        b[0] = static_cast<char>(c.version);
        // The bytes are changed while no DataFile is open on the name; each case then sets up a
        // new one that reads them.
        tavtest::writeFileBytes(name, b);
        l.userVersion = c.expectUser;
        DataFile f(name, l);
        EXPECT_EQ(qb_read_file_header(f.get(), 0), c.result) << c.version;
        EXPECT_EQ(f->last_error, c.result);
        EXPECT_EQ(f->open, c.result == 0 ? 1 : 0);
    }
    // Only the two refusals are shown to the user, in the order of the cases.
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].text, L"File is not Velda compatible\r\n" + name);
    EXPECT_EQ(boxes.boxes()[1].text, L"User version number conflict\r\n" + name);
}

TEST(VeldaDataFile, DamagedFilesGiveErrorCodes)
{
    tavtest::TempDir dir;
    std::wstring name = dir.file(L"d.dat");
    {
        DataFile f(name);
        ASSERT_EQ(qb_create_datafile(f.get()), 0);
        ASSERT_EQ(qb_read_file_header(f.get(), 1), 0);
        std::vector<uint8_t> body = pattern(3000);
        // 3000 bytes fill two pages with 1019 each and a third with 962. Writing starts with the
        // last chunk, so the chain runs 6, 5, 4.
        ASSERT_EQ(qb_write_chain(f.get(), 0, body.data(), 3000, -1), 6);  // pages 6, 5, 4
        ASSERT_EQ(qb_close_file(f.get()), 0);
    }
    const std::string good = tavtest::readFileBytes(name);
    ASSERT_EQ(good.size(), 7u * 1024);

    // Named faults: each is caught where the engine meets it.
    const struct { const char* what; size_t at; uint8_t value; short open, chain; } cases[] = {
        {"page size 0", 11, 0, QB_E_DAMAGED, 0},
        {"page count beyond the file", 16, 9, 0, 0},
        {"root beyond the pages", 18, 7, QB_E_DAMAGED, 0},
        {"key length of another layout", 14, 7, QB_E_DAMAGED, 0},
        {"root page of the wrong type", 1024, 2, QB_E_DAMAGED, 0},
        {"root used count past the page", 1025 + 1, 0x20, QB_E_DAMAGED, 0},
        {"chain page of the wrong type", 5 * 1024, 2, 0, QB_E_DAMAGED},
        {"chain link past the file", 6 * 1024 + 4, 0x40, 0, QB_E_DAMAGED},
        {"chain length past the page", 5 * 1024 + 2, 0x09, 0, QB_E_DAMAGED},
        {"chain linked to itself", 4 * 1024 + 3, 4, 0, QB_E_DAMAGED},
    };
    for (const auto& c : cases) {
        std::string b = good;
        b[c.at] = static_cast<char>(c.value);
        // The end of the chain is stored as 0xFFFF, so both bytes must change to make page 4 link
        // to itself; the table sets just the low one.
        if (std::string(c.what) == "chain linked to itself")
            b[4 * 1024 + 4] = 0;
        tavtest::writeFileBytes(name, b);
        DataFile f(name);
        EXPECT_EQ(qb_read_file_header(f.get(), 0), c.open) << c.what;
        if (c.open == 0) {
            std::vector<uint8_t> out(6000);
            // Twice the length of the body. The chain linked to itself would otherwise be read on
            // and on, and must end with an error instead.
            EXPECT_EQ(qb_read_chain(f.get(), 6, out.data(), 6000, -1, nullptr), c.chain) << c.what;
        }
    }

    // Every cut of the file opens while the header and the root page are
    // there; the chain on the pages past the cut fails to read with -1 alone.
    // Every flipped byte of the first pages gives a code or a readable file,
    // never a crash or a read out of bounds.
    std::vector<uint8_t> out(3000);
    for (size_t n = 0; n < good.size(); n += 97) {
        tavtest::writeFileBytes(name, good.substr(0, n));
        DataFile f(name);
        // A cut inside the header is damage, and a cut before the end of page 1 is a failed read
        // of the root. From 2048 bytes on the file opens.
        const short open = n < sizeof(qb_file_header) ? QB_E_DAMAGED : n < 2 * 1024 ? QB_E_IO : 0;
        EXPECT_EQ(qb_read_file_header(f.get(), 0), open) << "cut at " << n;
        if (open == 0) {
            // The chain starts on page 6, the last one, and the longest cut of 7081 bytes still
            // leaves that page incomplete, so each cut fails at its first page.
            EXPECT_EQ(qb_read_chain(f.get(), 6, out.data(), 3000, -1, nullptr), QB_E_IO) << "cut at " << n;
            // The error stays in the record until it is cleared; the page read that follows should
            // start without it.
            f->last_error = 0;
            EXPECT_EQ(qb_read_page_raw(f.get(), 1, out.data()), 0) << "cut at " << n;
        }
    }
    // Tries each of the first 64 bytes, then every 13th up to a little way into page 2. The
    // exclusive or with a nonzero value is sure to change the byte.
    for (size_t i = 0; i < 2 * 1024 + 40; i += (i < 64 ? 1 : 13)) {
        std::string b = good;
        b[i] = static_cast<char>(b[i] ^ 0x5C);
        tavtest::writeFileBytes(name, b);
        DataFile f(name);
        if (qb_read_file_header(f.get(), 0) == 0) {
            int32_t got = 0;
            short rc = qb_read_chain(f.get(), 6, out.data(), 3000, -1, &got);
            EXPECT_TRUE(rc == 0 || rc == QB_E_DAMAGED) << "flip at " << i;
        }
    }
}

TEST(VeldaDataFile, FreedPagesAreReusedLastFreedFirst)
{
    tavtest::TempDir dir;
    std::wstring name = dir.file(L"f.dat");
    DataFile f(name);
    ASSERT_EQ(qb_create_datafile(f.get()), 0);
    ASSERT_EQ(qb_read_file_header(f.get(), 1), 0);
    // With the free list empty, pages are added at the end of the file, which starts out with
    // four.
    for (int expected = 4; expected <= 9; ++expected)
        ASSERT_EQ(qb_alloc_page(f.get()), expected);
    // Freeing 7 and then 9 makes a list that is used from its head: 9 links to 7, and 7 ends it
    // with 0xFFFF. A freed page has type 3 and its link at byte 1.
    for (uint16_t p : {7, 9}) {
        short slot = qb_claim_data_slot(f.get(), p, -1);
        ASSERT_GE(slot, 0);
        qb_free_page(f.get(), slot);
    }
    EXPECT_EQ(f->header.free_head, 9);
    ASSERT_EQ(qb_close_file(f.get()), 0);
    std::string b = tavtest::readFileBytes(name);
    EXPECT_EQ(u16(b, 20), 9) << "the free list head reached the file";
    EXPECT_EQ(u16(b, 16), 10);
    EXPECT_EQ(b[9 * 1024], 3);
    EXPECT_EQ(u16(b, 9 * 1024 + 1), 7);
    EXPECT_EQ(u16(b, 7 * 1024 + 1), 0xFFFF);

    // Opening again takes the list from the file, so the order 9, 7 is shown to survive there.
    // With the list used up, the file grows to page 10.
    ASSERT_EQ(qb_read_file_header(f.get(), 1), 0);
    EXPECT_EQ(qb_alloc_page(f.get()), 9);
    EXPECT_EQ(qb_alloc_page(f.get()), 7);
    EXPECT_EQ(f->header.free_head, QB_NO_PAGE);
    EXPECT_EQ(qb_alloc_page(f.get()), 10);
    ASSERT_EQ(qb_close_file(f.get()), 0);
    EXPECT_EQ(tavtest::readFileBytes(name).size(), 11u * 1024);
}

TEST(VeldaDataFile, ChainsSpanPagesAndAreRewrittenInPlace)
{
    tavtest::TempDir dir;
    std::wstring name = dir.file(L"c.dat");
    DataFile f(name);
    ASSERT_EQ(qb_create_datafile(f.get()), 0);
    ASSERT_EQ(qb_read_file_header(f.get(), 1), 0);
    std::vector<uint8_t> body = pattern(3000);
    // Page 0 as the start means there is no old chain to reuse. Page 0 is the header, so it can
    // never begin one.
    int32_t first = qb_write_chain(f.get(), 0, body.data(), 3000, -1);
    ASSERT_EQ(first, 6) << "the last chunk is written first and takes page 4";
    EXPECT_EQ(chainUse(f.get(), 6), (std::vector<int>{1019, 1019, 962}));
    ASSERT_EQ(qb_close_file(f.get()), 0);

    // Read back through a fresh opening.
    ASSERT_EQ(qb_read_file_header(f.get(), 1), 0);
    std::vector<uint8_t> out(3000);
    int32_t got = 0;
    ASSERT_EQ(qb_read_chain(f.get(), 6, out.data(), 3000, -1, &got), 0);
    EXPECT_EQ(got, 3000);
    EXPECT_EQ(out, body);
    // A body one byte longer than the limit is refused and not cut short.
    EXPECT_EQ(qb_read_chain(f.get(), 6, out.data(), 2999, -1, nullptr), QB_E_DAMAGED) << "longer than allowed";
    f->last_error = 0;

    // A shorter body reuses the old pages in chain order and frees the rest.
    std::vector<uint8_t> shorter = pattern(1500);
    // 1500 bytes need 1019 + 481, so pages 6 and 5 are kept and page 4 goes to the free list. The
    // start of the chain stays 6, and a record that refers to it need not change.
    ASSERT_EQ(qb_write_chain(f.get(), 6, shorter.data(), 1500, -1), 6);
    EXPECT_EQ(chainUse(f.get(), 6), (std::vector<int>{1019, 481}));
    EXPECT_EQ(f->header.free_head, 4);
    ASSERT_EQ(qb_read_chain(f.get(), 6, out.data(), 3000, -1, &got), 0);
    // The buffer still holds the end of the longer body after the first 1500 bytes, so only the
    // bytes counted in got are compared.
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + got), shorter);

    // The pages are freed from the start of the chain, 6 and then 5, in front of the 4 freed
    // before. They come back as 5, 6, 4, and after that the file grows to page 7.
    qb_free_chain(f.get(), 6, -1);
    EXPECT_EQ(f->header.free_head, 5);
    EXPECT_EQ(qb_alloc_page(f.get()), 5);
    EXPECT_EQ(qb_alloc_page(f.get()), 6);
    EXPECT_EQ(qb_alloc_page(f.get()), 4);
    EXPECT_EQ(qb_alloc_page(f.get()), 7);
}

// Of the seven slots, 3 to 6 serve the data pages here, and 1 and 2 the index pages. A page
// already in a slot is found there; otherwise the slots are replaced in turn, passing over the one
// the caller asks to keep.
TEST(VeldaDataFile, CacheReplacesDataSlotsRoundRobinAndSparesTheKeptSlot)
{
    tavtest::TempDir dir;
    DataFile f(dir.file(L"r.dat"));
    ASSERT_EQ(qb_create_datafile(f.get()), 0);
    ASSERT_EQ(qb_read_file_header(f.get(), 1), 0);
    for (int i = 0; i < 4; ++i)
        qb_alloc_page(f.get());  // pages 4..7
    ASSERT_EQ(f->slot_count, 7);
    // The fifth step finds page 3 in its slot. For page 7 it is the turn of slot 3, which is kept,
    // so page 7 takes slot 4 from page 4. Page 4 then has to be read again and takes slot 5.
    const struct { uint16_t page; int keep; short slot; } steps[] = {
        {3, -1, 3}, {4, -1, 4}, {5, -1, 5}, {6, -1, 6}, {3, -1, 3}, {7, 3, 4}, {3, -1, 3}, {4, -1, 5},
    };
    for (const auto& s : steps)
        EXPECT_EQ(qb_data_page_slot(f.get(), s.page, s.keep), s.slot) << "page " << s.page;
    EXPECT_EQ(qb_index_page_slot(f.get(), 2, -1), 1);
    EXPECT_EQ(qb_index_page_slot(f.get(), 3, -1), 2);
    EXPECT_EQ(qb_index_page_slot(f.get(), 4, 1), 2) << "slot 1 is kept";
    // Pages 0 to 7 exist, so 8 is the first number outside the file.
    EXPECT_EQ(qb_data_page_slot(f.get(), 8, -1), QB_E_DAMAGED) << "page beyond the file";
}

TEST(VeldaDataFile, FlushWritesDirtyPagesAndHeaderAndReadModeIsReadOnly)
{
    tavtest::TempDir dir;
    std::wstring name = dir.file(L"w.dat");
    DataFile f(name);
    ASSERT_EQ(qb_create_datafile(f.get()), 0);
    // Creating a file leaves it closed, so there is nothing to flush yet.
    EXPECT_EQ(qb_flush_file(f.get()), QB_E_NOT_OPEN);
    // Gives 0 when the call had to open the file and 1 when it was open already, which lets a
    // caller know whether closing it is its own business.
    EXPECT_EQ(qb_begin_access(f.get(), 1), 0);
    short slot = qb_data_page_slot(f.get(), 3, -1);
    ASSERT_GE(slot, 0);
    f->slots[slot].buffer[1000] = 0x77;
    // A changed buffer is announced by marking its slot, and a changed header by header_dirty.
    // Both must be set before the access ends, which writes them out.
    qb_mark_dirty(f.get(), slot);
    f->header.record_count = 12;
    f->header_dirty = 1;
    EXPECT_EQ(qb_begin_access(f.get(), 1), 1) << "already open";
    // Closes the file although access was begun twice; the begins are not counted.
    qb_end_access(f.get(), true);
    EXPECT_EQ(f->open, 0);
    std::string b = tavtest::readFileBytes(name);
    EXPECT_EQ(b[3 * 1024 + 1000], 0x77);
    EXPECT_EQ(b[22], 12);

    // Opened for reading, the file refuses update access and flushing, but closing it is no error.
    ASSERT_EQ(qb_read_file_header(f.get(), 0), 0);
    EXPECT_EQ(static_cast<uint32_t>(f->header.record_count), 12u);  // packed: compare a copy
    EXPECT_EQ(qb_begin_access(f.get(), 1), QB_E_READ_ONLY);
    EXPECT_EQ(qb_flush_file(f.get()), QB_E_READ_ONLY);
    EXPECT_EQ(qb_close_file(f.get()), 0);
}

TEST(VeldaDataFile, UserTypeTableLivesInPageZero)
{
    tavtest::TempDir dir;
    std::wstring name = dir.file(L"u.dat");
    DataFile f(name);
    auto* d = static_cast<ddq_dictionary*>(ddq_getdbptr(static_cast<ddq_handle>(f->dictionary)));
    // Registered before the file is created, so that the creation already writes the type into
    // page 0: the count at byte 54, then ID and size from byte 56.
    ASSERT_EQ(ddq_register_usertype(d, 1604, 30), 0);
    ASSERT_EQ(qb_create_datafile(f.get()), 0);
    std::string b = tavtest::readFileBytes(name);
    EXPECT_EQ(u16(b, 54), 1);
    EXPECT_EQ(u16(b, 56), 1604);
    EXPECT_EQ(u16(b, 58), 30);

    ASSERT_EQ(ddq_register_usertype(d, 1605, 20), 0);
    // A type registered later reaches the existing file by this call.
    ASSERT_EQ(qb_write_usertype_table(f.get()), 0);
    ddq_usertype read[4] = {};
    EXPECT_EQ(qb_read_usertype_table(f.get(), read, 4), 2);
    EXPECT_EQ(read[1].id, 1605);
    EXPECT_EQ(read[1].size, 20);
    // The result is limited to the room in the caller's array, here one entry of the two.
    EXPECT_EQ(qb_read_usertype_table(f.get(), read, 1), 1);

    b = tavtest::readFileBytes(name);
    // Even at four bytes an entry the table would end at 56 + 1020 = 1076. Such a count gives no
    // entries, so nothing is read past the page.
    b[54] = static_cast<char>(0xFF);  // 255 entries do not fit a 1024-byte page
    tavtest::writeFileBytes(name, b);
    EXPECT_EQ(qb_read_usertype_table(f.get(), read, 4), 0);
}

TEST(VeldaDataFile, MemoryHeldFileNeverTouchesTheDisk)
{
    tavtest::TempDir dir;
    wchar_t before[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, before);
    // A file made by mistake under a relative name such as VIRTUAL would land in this empty
    // folder, where the last check would find it.
    SetCurrentDirectoryW(dir.path().c_str());
    {
        DataFile f(L"");
        ASSERT_GE(f.handle(), 0);
        EXPECT_STREQ(f->file_name, L"VIRTUAL");
        ASSERT_EQ(qb_create_datafile(f.get()), 0);
        EXPECT_EQ(qb_begin_access(f.get(), 1), 1) << "always open";
        std::vector<uint8_t> body = pattern(20000);
        int32_t first = qb_write_chain(f.get(), 0, body.data(), 20000, -1);
        ASSERT_GT(first, 0);
        // 20000 bytes at 1019 a page take 20 pages, added to the four of a new file.
        EXPECT_EQ(f->header.page_count, 4 + 20);
        std::vector<uint8_t> out(20000);
        int32_t got = 0;
        ASSERT_EQ(qb_read_chain(f.get(), static_cast<uint16_t>(first), out.data(), 20000, -1, &got), 0);
        EXPECT_EQ(out, body);
        qb_free_chain(f.get(), static_cast<uint16_t>(first), -1);
        EXPECT_EQ(qb_alloc_page(f.get()), 4) << "the chain's last page was freed last";
        EXPECT_EQ(qb_flush_file(f.get()), 0);
        EXPECT_EQ(qb_read_file_header(f.get(), 1), 0);
    }
    // The current directory belongs to the whole process, and Windows does not remove a folder
    // that is in use as one, so it is set back before dir is destroyed.
    SetCurrentDirectoryW(before);
    EXPECT_EQ(tavtest::entriesIn(dir.path()), 0);
}

TEST(VeldaDataFile, FileStopsGrowingAtTheLastPageNumber)
{
    veldatest::CapturedBoxes boxes;
    Layout l;
    // Small pages keep the test cheap: 65535 pages of 64 bytes are about 4 MB of memory.
    l.pageSize = 64;
    l.objectIdLength = 4;
    DataFile f(L"", l);
    ASSERT_EQ(qb_create_datafile(f.get()), 0);
    int32_t last = 0;
    // Pages 4 to 0xFFFE are handed out. 0xFFFF cannot be a page because it is QB_NO_PAGE, the end
    // mark of chains and of the free list.
    for (int i = 4; i < 0xFFFF; ++i)
        last = qb_alloc_page(f.get());
    EXPECT_EQ(last, 0xFFFE);
    EXPECT_EQ(f->header.page_count, 0xFFFF);
    EXPECT_EQ(qb_alloc_page(f.get()), QB_E_FULL);
    EXPECT_EQ(f->last_error, QB_E_FULL);
    // A refused allocation leaves the count as it was; one more would wrap the 16-bit field to 0.
    EXPECT_EQ(f->header.page_count, 0xFFFF);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, L"File is logically full\r\nVIRTUAL");

    // A freed page can still be had.
    f->last_error = 0;
    short slot = qb_claim_data_slot(f.get(), 100, -1);
    ASSERT_GE(slot, 0);
    qb_free_page(f.get(), slot);
    // The free list is tried before the file has to grow, so a full file can still reuse page 100.
    EXPECT_EQ(qb_alloc_page(f.get()), 100);
}

// Page numbers are unsigned 16-bit: a chain on pages from 0x8000 on is read,
// freed and rewritten whole (they once read as negative and ended the chain).
TEST(VeldaDataFile, ChainsOnPagesFrom0x8000OnAreReadWhole)
{
    Layout l;
    l.pageSize = 64;
    l.objectIdLength = 4;
    DataFile f(L"", l);
    ASSERT_EQ(qb_create_datafile(f.get()), 0);
    // Fills the file up to page 0x7FFD, so that the chain written next crosses 0x8000. The ASSERT
    // also ends the loop if an allocation fails, as the count would then stand still.
    while (f->header.page_count < 0x8000 - 2)
        ASSERT_GT(qb_alloc_page(f.get()), 0);
    std::vector<uint8_t> body = pattern(300);  // 6 pages of 59 bytes: 0x7FFE to 0x8003
    // The result is 32 bits wide, so that page 0x8003 stays positive and apart from the negative
    // error codes; it is cut to 16 bits only after the check.
    int32_t first = qb_write_chain(f.get(), 0, body.data(), 300, -1);
    ASSERT_EQ(first, 0x8003);
    std::vector<uint8_t> out(300);
    int32_t got = 0;
    ASSERT_EQ(qb_read_chain(f.get(), static_cast<uint16_t>(first), out.data(), 300, -1, &got), 0);
    EXPECT_EQ(got, 300);
    EXPECT_EQ(out, body);
    std::vector<uint8_t> shorter = pattern(100);
    // 100 bytes need 59 + 41, so pages 0x8003 and 0x8002 stay and 0x8001 down to 0x7FFE are freed.
    // Freeing the rest of the chain then leaves 0x8002 at the head.
    ASSERT_EQ(qb_write_chain(f.get(), static_cast<uint16_t>(first), shorter.data(), 100, -1), first);
    EXPECT_EQ(f->header.free_head, 0x7FFE) << "the four pages left over were freed, the last one last";
    qb_free_chain(f.get(), static_cast<uint16_t>(first), -1);
    EXPECT_EQ(f->header.free_head, 0x8002);
    EXPECT_EQ(f->last_error, 0);
}

// A helper process opens the file for updating and signals that it holds it. This process then
// fails to open the file until the helper has ended. Two named events keep the steps in order.
TEST(VeldaDataFile, UpdatingProcessLocksOthersOutUntilItEnds)
{
    tavtest::TempDir dir;
    std::wstring name = dir.file(L"lock.dat");
    {
        DataFile f(name);
        ASSERT_EQ(qb_create_datafile(f.get()), 0);
    }
    // The process ID in the event names keeps test runs at the same time from answering each
    // other's signals.
    std::wstring tag = std::to_wstring(GetCurrentProcessId());
    std::wstring readyName = L"VeldaLockReady" + tag, quitName = L"VeldaLockQuit" + tag;
    // Manual-reset events that start unset: once set they stay so, and a signal given before the
    // other side waits is not lost.
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, readyName.c_str());
    HANDLE quit = CreateEventW(nullptr, TRUE, FALSE, quitName.c_str());
    ASSERT_TRUE(ready && quit);
    std::wstring command = L"\"" + tavtest::binPath() + L"\\velda_lock_helper.exe\" \"" + name + L"\" " +
                           readyName + L" " + quitName;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // CreateProcessW may write to the command line, so it gets the string's own buffer and not
    // c_str().
    ASSERT_TRUE(CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    // Waiting for the process as well ends the wait at once if the helper quits early; the result
    // is then WAIT_OBJECT_0 + 1 and the ASSERT fails without the 20 seconds.
    HANDLE waits[] = {ready, pi.hProcess};
    ASSERT_EQ(WaitForMultipleObjects(2, waits, FALSE, 20000), WAIT_OBJECT_0) << "the helper holds the file";

    qb_retry_policy saved = qb_get_retry_policy();
    // Keeps the numbers of tries and shortens the pause to 20 ms.
    qb_set_retry_policy({saved.data_tries, saved.other_tries, 20});
    {
        veldatest::CapturedBoxes boxes;
        DataFile reader(name);
        DWORD start = GetTickCount();
        EXPECT_EQ(qb_read_file_header(reader.get(), 0), QB_E_LOCKED);
        // Ten tries have nine pauses, 180 ms; one pause is taken off because the tick counter
        // moves in coarse steps.
        EXPECT_GE(GetTickCount() - start, 9u * 20 - 20) << "all ten tries were made";
        EXPECT_EQ(reader->last_error, QB_E_LOCKED);
        EXPECT_TRUE(boxes.boxes().empty()) << "a locked file is not reported";

        SetEvent(quit);
        // Waits for the end of the process and not for a signal, since by then Windows has closed
        // its files and the lock is gone.
        EXPECT_EQ(WaitForSingleObject(pi.hProcess, 20000), WAIT_OBJECT_0);
        // Starts at a value other than 0, so a failed query cannot pass for a clean exit.
        DWORD code = 99;
        GetExitCodeProcess(pi.hProcess, &code);
        EXPECT_EQ(code, 0u);
        // The same record opens after the lock is gone; the earlier QB_E_LOCKED does not stand in
        // the way.
        EXPECT_EQ(qb_read_file_header(reader.get(), 0), 0);
    }
    qb_set_retry_policy(saved);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    CloseHandle(ready);
    CloseHandle(quit);
}
