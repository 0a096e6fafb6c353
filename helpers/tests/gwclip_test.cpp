// Tests of the clipboard helpers on the real clipboard: round trips of
// texts, files and records, refused damaged records, and that every failure
// frees what was not handed over and leaves the clipboard closed.
#include "gwclip.h"
#include "gwmem.h"
#include "gwstate.h"

#include "tav_test_support.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

namespace {

// Registering the same name again returns the same format number, which lets the tests look at the
// raw bytes that gwclip placed under it.
const char balanceFormat[] = "TavBalance";

// Whether another thread can open the clipboard now, that is whether the
// functions under test closed it.
bool clipboardIsClosed()
{
    bool opened = false;
    std::thread other([&] {
        opened = OpenClipboard(nullptr) != FALSE;
        // Closes only what this thread opened, so the check leaves the clipboard as it found it.
        if (opened)
            CloseClipboard();
    });
    // The join comes before the result is read: the thread writes opened through a reference to
    // this function's local variable.
    other.join();
    return opened;
}

// Keeps the clipboard open in another thread for as long as it lives.
class ClipboardHolder {
public:
    // The thread opens the clipboard, signals ready_ and then sleeps until done_ is set. The wait
    // gives the mutex up while sleeping, which lets the constructor and later the destructor take
    // it.
    ClipboardHolder()
        : thread_([this] {
              std::unique_lock<std::mutex> lock(mutex_);
              held_ = OpenClipboard(nullptr) != FALSE;
              ready_ = true;
              changed_.notify_all();
              changed_.wait(lock, [this] { return done_; });
              // Closed in the thread that opened it, and only if opening worked.
              if (held_)
                  CloseClipboard();
          })
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // Returns only when the attempt to open is over, so held() has its final value once the
        // object exists.
        changed_.wait(lock, [this] { return ready_; });
    }
    ~ClipboardHolder()
    {
        {
            // The inner block releases the mutex before the join. The thread needs it to wake from
            // its wait, so joining with the lock held would never end.
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        changed_.notify_all();
        // After the join the clipboard is closed again, so code following the holder's scope can
        // count on it.
        thread_.join();
    }
    // Needs no lock: held_ is written once, before ready_ is signalled, and never changes
    // afterwards.
    bool held() const { return held_; }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool ready_ = false, done_ = false, held_ = false;
    // Declared last on purpose: members are constructed in order of declaration, and the thread
    // uses the mutex, the condition and the flags as soon as it starts.
    std::thread thread_;
};

// Bytes of the clipboard's data in a format; empty when there is none.
std::string clipboardBytes(HWND owner, UINT format)
{
    std::string bytes;
    if (!OpenClipboard(owner))
        return bytes;
    if (HGLOBAL h = GetClipboardData(format)) {
        if (const void* p = GlobalLock(h)) {
            // Copied before the clipboard closes, because the handle belongs to the clipboard and
            // may not be used after that. GlobalSize can exceed the size asked for, so callers
            // must allow for extra bytes at the end.
            bytes.assign(static_cast<const char*>(p), GlobalSize(h));
            GlobalUnlock(h);
        }
    }
    CloseClipboard();
    return bytes;
}

std::wstring clipboardUnicode(HWND owner)
{
    const std::string bytes = clipboardBytes(owner, CF_UNICODETEXT);
    std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
    std::memcpy(&text[0], bytes.data(), text.size() * sizeof(wchar_t));
    // Cuts at the first terminating zero, dropping any extra bytes of the block. Without a zero,
    // find returns npos and the whole text is kept.
    return text.substr(0, text.find(L'\0'));
}

// Places bytes under a format as they are, without going through gwclip.
void placeBytes(HWND owner, UINT format, const std::string& bytes)
{
    // The clipboard takes only moveable memory.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    ASSERT_NE(h, nullptr);
    std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
    GlobalUnlock(h);
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    // Once this succeeds the system owns the block, so it is not freed here.
    EXPECT_NE(SetClipboardData(format, h), nullptr);
    CloseClipboard();
}

// The caller owns the block until it goes to gwclip_put_block, which places it or frees it, so
// tests never free it themselves.
HGLOBAL textBlock(const char* text)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, std::strlen(text) + 1);
    std::strcpy(static_cast<char*>(GlobalLock(h)), text);
    GlobalUnlock(h);
    return h;
}

// A global block that was freed is no longer a valid handle.
bool isFreed(HGLOBAL h)
{
    return GlobalFlags(h) == GMEM_INVALID_HANDLE;
}

std::string narrowPath(const std::wstring& path)
{
    // Narrows each character by itself, with no code page, so the path must be plain ASCII.
    return std::string(path.begin(), path.end());
}

class GwClip : public ::testing::Test {
protected:
    void SetUp() override
    {
        gwinit(GetModuleHandleW(nullptr));
        // STATIC is a window class of the system, so none has to be registered. The window is
        // never shown; it serves as the clipboard's owner.
        owner = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(owner, nullptr);
        // A clipboard held open by another program would make the tests fail for reasons of its
        // own, so that is ruled out first.
        ASSERT_TRUE(clipboardIsClosed());
    }
    // Runs even when SetUp stopped at an ASSERT; owner is then possibly still null, and
    // DestroyWindow merely fails on it.
    void TearDown() override
    {
        gwmem_fail_at(0);
        DestroyWindow(owner);
        gwlib_release();
    }
    HWND owner = nullptr;
};

TEST_F(GwClip, TextsRoundTripInAnyScript)
{
    const wchar_t* texts[] = {
        L"Chilled beam 1200",
        L"P\u00e4\u00e4ty \u00c5\u00c4\u00d6 caf\u00e9",              // Latin-1
        L"\u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1",          // Greek
        L"\u041f\u0440\u0438\u0432\u0435\u0442",                      // Cyrillic
        L"\u7a7a\u8c03 \u51b7\u6881",                                 // Chinese
        L"line 1\r\nline 2\ttab",
        L"\U0001F321 thermometer",                                    // outside the basic plane
    };
    for (const wchar_t* text : texts) {
        ASSERT_EQ(gwclip_put_textw(owner, text), 0);
        // Read with the system's own calls and not with gwclip, so an error made alike in writing
        // and reading cannot cancel out. The thermometer also checks that a character of two
        // wchar_t units, D83C DF21, stays whole.
        EXPECT_EQ(clipboardUnicode(owner), text);
        EXPECT_TRUE(clipboardIsClosed());
    }
}

TEST_F(GwClip, UnicodeTextReadsBackAsAnsiText)
{
    ASSERT_EQ(gwclip_put_textw(owner, L"P\u00e4\u00e4ty 12,5 l/s"), 0);
    char* text = gwclip_get_text(owner);
    ASSERT_NE(text, nullptr);
    // Each ä, one UTF-16 unit of value 00E4, must come back as the single byte E4.
    EXPECT_STREQ(text, "P\xe4\xe4ty 12,5 l/s") << "in the Western code page";
    gwGfree(text);
}

TEST_F(GwClip, EmptyTextLeavesTheClipboardEmpty)
{
    // Gives the clipboard something to lose, so that the zero formats counted below prove the
    // empty text cleared it. An empty text counts as success with 0, while a null one is refused
    // with -1.
    ASSERT_EQ(gwclip_put_textw(owner, L"before"), 0);
    EXPECT_EQ(gwclip_put_textw(owner, L""), 0);
    EXPECT_EQ(CountClipboardFormats(), 0);
    EXPECT_EQ(gwclip_get_text(owner), nullptr);
    EXPECT_TRUE(clipboardIsClosed());
    EXPECT_EQ(gwclip_put_textw(owner, nullptr), -1);
}

TEST_F(GwClip, BlocksAndFilesBecomeText)
{
    ASSERT_EQ(gwclip_put_block(owner, textBlock("hello")), 0);
    char* text = gwclip_get_text(owner);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "hello");
    // The copy returned for the five letters is a block of exactly seven bytes, two more than the
    // text.
    EXPECT_EQ(GlobalSize(GlobalHandle(text)), 5u + 2);
    gwGfree(text);

    tavtest::TempDir dir;
    const std::wstring path = dir.file(L"ten.txt");
    // The file holds ten bytes and no terminating zero, so the zero checked at index 10 has to be
    // added on the way.
    ASSERT_TRUE(tavtest::writeFileBytes(path, "0123456789"));
    ASSERT_EQ(gwclip_put_file(owner, narrowPath(path).c_str()), 0);
    text = gwclip_get_text(owner);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::memcmp(text, "0123456789", 10), 0);
    EXPECT_EQ(text[10], 0);
    gwGfree(text);
    // Windows refuses to delete a file that is still open without delete sharing, so the delete
    // doubles as a check for a leaked handle.
    EXPECT_TRUE(DeleteFileW(path.c_str())) << "the file is closed";
}

TEST_F(GwClip, FilesThatCannotBePlaced)
{
    tavtest::TempDir dir;
    const std::wstring empty = dir.file(L"empty.txt"), full = dir.file(L"full.txt");
    ASSERT_TRUE(tavtest::writeFileBytes(empty, ""));
    ASSERT_TRUE(tavtest::writeFileBytes(full, "abc"));
    // The results tell the causes apart: -2 for a missing file or null name, -3 for an empty file
    // and -4 when memory runs out.
    EXPECT_EQ(gwclip_put_file(owner, narrowPath(dir.file(L"missing.txt")).c_str()), -2);
    EXPECT_EQ(gwclip_put_file(owner, nullptr), -2);
    EXPECT_EQ(gwclip_put_file(owner, narrowPath(empty).c_str()), -3);
    gwmem_fail_at(1);
    EXPECT_EQ(gwclip_put_file(owner, narrowPath(full).c_str()), -4);
    EXPECT_TRUE(DeleteFileW(empty.c_str())) << "the empty file is closed";
    EXPECT_TRUE(DeleteFileW(full.c_str())) << "the file is closed";
    EXPECT_TRUE(clipboardIsClosed());
}

TEST_F(GwClip, RecordRoundTripsInItsLayout)
{
    std::string data(1318, '\0');
    // The values run 1, 8, 15 and repeat only after 256 bytes, so data shifted by a few bytes
    // would not match.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 7 + 1);
    ASSERT_EQ(gwclip_put_record(owner, balanceFormat, "2017.6", data.data(), 1318, 1), 0);
    EXPECT_TRUE(clipboardIsClosed());

    const std::string raw = clipboardBytes(owner, RegisterClipboardFormatA(balanceFormat));
    // The layout is a 2-byte name length, the name, a 4-byte data length and the data, here 2 + 6
    // + 4 + 1318 = 1330 bytes. The block may be larger, hence the comparison with at least.
    ASSERT_GE(raw.size(), 6u + 6 + 1318);
    EXPECT_EQ(raw.substr(0, 2), std::string("\x06\x00", 2));
    EXPECT_EQ(raw.substr(2, 6), "2017.6");
    // 1318 is 0x0526, so the low byte 26 comes first and 05 second.
    EXPECT_EQ(raw.substr(8, 4), std::string("\x26\x05\x00\x00", 4)) << "1318, little-endian";
    EXPECT_EQ(raw.substr(12, 1318), data);

    char name[32] = "junk";
    void* copy = nullptr;
    int32_t length = -1;
    ASSERT_EQ(gwclip_get_record(owner, balanceFormat, name, sizeof name, &copy, &length), 0);
    EXPECT_STREQ(name, "2017.6");
    ASSERT_EQ(length, 1318);
    EXPECT_EQ(std::string(static_cast<const char*>(copy), 1318), data);
    gwGfree(copy);
    EXPECT_TRUE(clipboardIsClosed());

    // Four bytes hold three characters and the zero. A cut name is no failure: the data still
    // comes back and has to be freed.
    ASSERT_EQ(gwclip_get_record(owner, balanceFormat, name, 4, &copy, &length), 0);
    EXPECT_STREQ(name, "201") << "the name is cut to its buffer";
    gwGfree(copy);
}

TEST_F(GwClip, RecordsWithEmptyNameOrData)
{
    ASSERT_EQ(gwclip_put_record(owner, balanceFormat, "", "xyz", 3, 1), 0);
    const std::string raw = clipboardBytes(owner, RegisterClipboardFormatA(balanceFormat));
    // The lengths are given to the string constructors because the zeros inside would end the
    // literals early.
    EXPECT_EQ(raw.substr(0, 9), std::string("\x00\x00\x03\x00\x00\x00xyz", 9));

    // Null data is accepted when its length is 0. Reading it back still gives a block that is not
    // null and must be freed.
    ASSERT_EQ(gwclip_put_record(owner, balanceFormat, "v1", nullptr, 0, 1), 0);
    char name[8];
    void* copy = nullptr;
    int32_t length = -1;
    ASSERT_EQ(gwclip_get_record(owner, balanceFormat, name, sizeof name, &copy, &length), 0);
    EXPECT_STREQ(name, "v1");
    EXPECT_EQ(length, 0);
    EXPECT_NE(copy, nullptr);
    gwGfree(copy);

    // 32767 is the largest length a signed 16-bit field can hold; the buffer for reading needs one
    // more character for the zero.
    const std::string longest(32767, 'n');
    ASSERT_EQ(gwclip_put_record(owner, balanceFormat, longest.c_str(), "d", 1, 1), 0);
    std::string back(32768, '\0');
    ASSERT_EQ(gwclip_get_record(owner, balanceFormat, &back[0], 32768, &copy, &length), 0);
    EXPECT_EQ(back.c_str(), longest);
    gwGfree(copy);
}

TEST_F(GwClip, RecordEmptiesTheClipboardOnlyWhenAsked)
{
    ASSERT_EQ(gwclip_put_textw(owner, L"kept"), 0);
    // The last argument decides: 0 adds the record beside the text already there, 1 empties the
    // clipboard first.
    ASSERT_EQ(gwclip_put_record(owner, balanceFormat, "n", "d", 1, 0), 0);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_TRUE(IsClipboardFormatAvailable(RegisterClipboardFormatA(balanceFormat)));
    ASSERT_EQ(gwclip_put_record(owner, balanceFormat, "n", "d", 1, 1), 0);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
}

TEST_F(GwClip, RecordArgumentsAreChecked)
{
    // One character more than the length field can hold; stored in signed 16 bits, 32768 would
    // read as a negative length.
    const std::string tooLong(32768, 'n');
    EXPECT_EQ(gwclip_put_record(owner, nullptr, "n", "d", 1, 1), -1);
    EXPECT_EQ(gwclip_put_record(owner, balanceFormat, "n", "d", -1, 1), -1);
    EXPECT_EQ(gwclip_put_record(owner, balanceFormat, "n", nullptr, 5, 1), -1);
    EXPECT_EQ(gwclip_put_record(owner, balanceFormat, tooLong.c_str(), "d", 1, 1), -1);
    // A made-up pointer that is never followed; it shows that a refused call still sets the
    // pointer to null and the length to 0.
    void* copy = reinterpret_cast<void*>(1);
    int32_t length = 5;
    EXPECT_EQ(gwclip_get_record(owner, nullptr, nullptr, 0, &copy, &length), -1);
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(gwclip_get_record(owner, balanceFormat, nullptr, 0, nullptr, &length), -1);
    EXPECT_TRUE(clipboardIsClosed());
}

TEST_F(GwClip, ShortOrDamagedRecordsAreRefused)
{
    const UINT format = RegisterClipboardFormatA(balanceFormat);
    const std::string blocks[] = {
        std::string("\x06", 1),                                        // half a name length
        std::string("\x06\x00" "2017", 6),                             // name cut short
        std::string("\x02\x00" "ab" "\x10\x00", 6),                    // data length cut short
        std::string("\x02\x00" "ab" "\x64\x00\x00\x00" "0123456789", 18), // 100 data bytes promised, 10 there
        std::string("\x00\x00" "\xff\xff\xff\x7f" "abc", 9),           // the largest length, 3 bytes there
        std::string("\xff\xff" "\x00\x00\x00\x00", 6),                 // negative name length
        std::string("\x00\x00" "\xfb\xff\xff\xff", 6),                 // negative data length
    };
    // Each block breaks the layout at another point. The fourth has 2 + 2 + 4 = 8 bytes before its
    // data, so 10 of its 18 remain where 100 are promised. With the length 7FFFFFFF, adding the 6
    // bytes before the data would overflow 32 bits.
    for (const std::string& block : blocks) {
        placeBytes(owner, format, block);
        // Starts with text so that the refusal can be seen to empty the name as well.
        char name[8] = "junk";
        void* copy = reinterpret_cast<void*>(1);
        int32_t length = 5;
        EXPECT_EQ(gwclip_get_record(owner, balanceFormat, name, sizeof name, &copy, &length), -4) << block.size();
        EXPECT_EQ(copy, nullptr);
        EXPECT_EQ(length, 0);
        EXPECT_STREQ(name, "");
        EXPECT_TRUE(clipboardIsClosed());
    }

    // The record ends after 2 + 1 + 4 + 2 = 9 bytes, and the 8 bytes behind it must be ignored. A
    // reader has to accept this, since a global block may be larger than was asked for.
    placeBytes(owner, format, std::string("\x01\x00" "v" "\x02\x00\x00\x00" "ok" "trailing", 17));
    void* copy = nullptr;
    int32_t length = 0;
    EXPECT_EQ(gwclip_get_record(owner, balanceFormat, nullptr, 0, &copy, &length), 0) << "more bytes than needed";
    EXPECT_EQ(std::string(static_cast<const char*>(copy), static_cast<size_t>(length)), "ok");
    gwGfree(copy);

    ASSERT_EQ(gwclip_put_textw(owner, L"no record"), 0);
    // A clipboard without the format gives -3, distinct from the -4 of a damaged record.
    EXPECT_EQ(gwclip_get_record(owner, balanceFormat, nullptr, 0, &copy, &length), -3);
    EXPECT_TRUE(clipboardIsClosed());
}

TEST_F(GwClip, ABusyClipboardFreesTheBlockAndChangesNothing)
{
    ASSERT_EQ(gwclip_put_textw(owner, L"before"), 0);
    tavtest::TempDir dir;
    const std::wstring path = dir.file(L"f.txt");
    ASSERT_TRUE(tavtest::writeFileBytes(path, "file"));
    {
        // The inner scope sets how long the clipboard is busy; its end closes the clipboard, so
        // the checks after it can open it again.
        ClipboardHolder holder;
        ASSERT_TRUE(holder.held());
        HGLOBAL block = textBlock("lost");
        EXPECT_EQ(gwclip_put_block(owner, block), -1);
        // Ownership passes to gwclip_put_block even when it fails, so the caller must not use or
        // free the handle afterwards.
        EXPECT_TRUE(isFreed(block)) << "a block that was not placed is freed";
        EXPECT_EQ(gwclip_put_file(owner, narrowPath(path).c_str()), -1);
        EXPECT_EQ(gwclip_put_textw(owner, L"lost"), -1);
        // A busy clipboard gives -3 here, but -1 from gwclip_get_record and the other put
        // functions.
        EXPECT_EQ(gwclip_put_record(owner, balanceFormat, "n", "d", 1, 1), -3);
        EXPECT_EQ(gwclip_get_text(owner), nullptr);
        void* copy = nullptr;
        int32_t length = 0;
        EXPECT_EQ(gwclip_get_record(owner, balanceFormat, nullptr, 0, &copy, &length), -1);
    }
    EXPECT_TRUE(clipboardIsClosed());
    // The earlier text survives, so none of the failed calls emptied the clipboard.
    EXPECT_EQ(clipboardUnicode(owner), L"before");
    EXPECT_TRUE(DeleteFileW(path.c_str())) << "the file is closed";
}

TEST_F(GwClip, WithoutMemoryTheClipboardIsClosedAgain)
{
    gwmem_fail_at(1);
    EXPECT_EQ(gwclip_put_textw(owner, L"text"), -2);
    EXPECT_TRUE(clipboardIsClosed());
    gwmem_fail_at(1);
    EXPECT_EQ(gwclip_put_record(owner, balanceFormat, "n", "d", 1, 1), -2);
    EXPECT_TRUE(clipboardIsClosed());

    ASSERT_EQ(gwclip_put_textw(owner, L"text"), 0);
    // Adds the record without emptying, so both the text and the record are there. The reads below
    // then fail for want of memory and not for want of data.
    ASSERT_EQ(gwclip_put_record(owner, balanceFormat, "n", "d", 1, 0), 0);
    gwmem_fail_at(1);
    EXPECT_EQ(gwclip_get_text(owner), nullptr);
    EXPECT_TRUE(clipboardIsClosed());
    gwmem_fail_at(1);
    void* copy = reinterpret_cast<void*>(1);
    int32_t length = 0;
    EXPECT_EQ(gwclip_get_record(owner, balanceFormat, nullptr, 0, &copy, &length), -2);
    EXPECT_EQ(copy, nullptr);
    EXPECT_TRUE(clipboardIsClosed());
}

TEST_F(GwClip, APictureIsNoText)
{
    HBITMAP picture = CreateBitmap(4, 4, 1, 32, nullptr);
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    // On success the bitmap belongs to the system, so the test does not delete it.
    ASSERT_NE(SetClipboardData(CF_BITMAP, picture), nullptr);
    CloseClipboard();
    // Windows converts between text formats by itself but makes no text from a bitmap, so the
    // result must be null.
    EXPECT_EQ(gwclip_get_text(owner), nullptr);
    EXPECT_TRUE(clipboardIsClosed());
}

} // namespace
