// Clipboard texts, text files and records. Small owners close the clipboard
// and free a block that was not handed over on every return path.
#include "gwclip.h"

#include "gwmem.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <memory>

namespace {

// The clipboard, open for as long as the object lives.
class OpenClipboardScope {
public:
    // The result is kept so that the destructor closes the clipboard only if this object opened
    // it.
    explicit OpenClipboardScope(HWND owner) : open_(OpenClipboard(owner) != FALSE) {}
    ~OpenClipboardScope()
    {
        if (open_)
            CloseClipboard();
    }
    // A copy would close the clipboard a second time.
    OpenClipboardScope(const OpenClipboardScope&) = delete;
    OpenClipboardScope& operator=(const OpenClipboardScope&) = delete;
    bool isOpen() const { return open_; }

private:
    bool open_;
};

// A movable block on its way to the clipboard: freed unless handed over.
class PendingBlock {
public:
    explicit PendingBlock(HGLOBAL block) : block_(block) {}
    ~PendingBlock()
    {
        if (block_)
            GlobalFree(block_);
    }
    // Two owners of one block would free it twice.
    PendingBlock(const PendingBlock&) = delete;
    PendingBlock& operator=(const PendingBlock&) = delete;
    // Places the block under the format; on success the clipboard owns it.
    bool place(UINT format)
    {
        // If the call fails, ownership stays here and the destructor frees the block. Clearing
        // block_ on success keeps it from freeing memory that now belongs to the system.
        if (!SetClipboardData(format, block_))
            return false;
        block_ = nullptr;
        return true;
    }

private:
    HGLOBAL block_;
};

// A clipboard block locked for reading, with its size in bytes.
class LockedBlock {
public:
    // Members are initialised in the order they are declared, so data_ must stay before size_,
    // which reads it. A null block or a failed lock gives null data and size 0.
    explicit LockedBlock(HGLOBAL block)
        : block_(block), data_(block ? static_cast<const unsigned char*>(GlobalLock(block)) : nullptr),
          size_(data_ ? GlobalSize(block) : 0)
    {
    }
    // Only unlocks: the clipboard still owns the block, so it must not be freed here.
    ~LockedBlock()
    {
        if (data_)
            GlobalUnlock(block_);
    }
    LockedBlock(const LockedBlock&) = delete;
    LockedBlock& operator=(const LockedBlock&) = delete;
    const unsigned char* data() const { return data_; }
    size_t size() const { return size_; }

private:
    HGLOBAL block_;
    const unsigned char* data_;
    size_t size_;
};

// unique_ptr does not call its deleter for a null pointer, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

} // namespace

int gwclip_put_block(HWND owner, HGLOBAL block)
{
    if (!block)
        return -1;
    // Takes ownership before anything can fail. Declared before the clipboard scope, it is
    // destroyed after it, so an unplaced block is freed once the clipboard is closed.
    PendingBlock pending(block);
    OpenClipboardScope clipboard(owner);
    // The order matters: the clipboard must be open to be emptied, and emptying after placing
    // would discard the new text.
    if (!clipboard.isOpen() || !EmptyClipboard() || !pending.place(CF_TEXT))
        return -1;
    return 0;
}

int gwclip_put_file(HWND owner, const char* filename)
{
    // Binary mode makes the length from ftell match the bytes fread delivers; text mode would
    // shorten CR LF pairs and fail the comparison below.
    std::unique_ptr<FILE, FileCloser> file(filename ? std::fopen(filename, "rb") : nullptr);
    if (!file)
        return -2;
    if (std::fseek(file.get(), 0, SEEK_END) != 0)
        return -2;
    const long length = std::ftell(file.get());
    if (length < 0)
        return -2;
    if (length == 0)
        return -3;
    // The block is 4 bytes longer than the file, and that sum must fit in 32 bits.
    if (length > INT32_MAX - 4)
        return -4;
    HGLOBAL handle = nullptr;
    void* text = gwGmallocH(static_cast<int32_t>(length) + 4, &handle);
    if (!text)
        return -4;
    std::rewind(file.get());
    const size_t read = std::fread(text, 1, static_cast<size_t>(length), file.get());
    file.reset();
    if (read != static_cast<size_t>(length)) {
        gwGfree(text);
        return -2;
    }
    // The clipboard needs an unlocked block. From the next call on, the handle belongs to
    // gwclip_put_block, which frees it on failure.
    GlobalUnlock(handle);
    return gwclip_put_block(owner, handle);
}

int gwclip_put_textw(HWND owner, const wchar_t* text)
{
    if (!text)
        return -1;
    // Opened and emptied before the length is looked at, which is how an empty text clears the
    // clipboard and returns 0.
    OpenClipboardScope clipboard(owner);
    if (!clipboard.isOpen() || !EmptyClipboard())
        return -1;
    const size_t length = std::wcslen(text);
    if (length == 0)
        return 0;
    // Keeps 2 * length + 20 within 32 bits: the longest text allowed is 1,073,741,813 characters,
    // giving 2,147,483,646 bytes.
    if (length > (INT32_MAX - 20) / 2)
        return -2;
    HGLOBAL handle = nullptr;
    void* copy = gwGmallocH(static_cast<int32_t>(2 * length + 20), &handle);
    if (!copy)
        return -2;
    std::memcpy(copy, text, length * sizeof(wchar_t));
    GlobalUnlock(handle);
    PendingBlock pending(handle);
    return pending.place(CF_UNICODETEXT) ? 0 : -1;
}

int gwclip_put_record(HWND owner, const char* format, const char* name, const void* data, int32_t length,
                      int emptyfirst)
{
    if (!name)
        name = "";
    const size_t n = std::strlen(name);
    if (!format || length < 0 || (length > 0 && !data) || n > INT16_MAX)
        return -1;
    const UINT id = RegisterClipboardFormatA(format);
    if (!id)
        return -1;
    // Summed in 64 bits, so two large lengths cannot wrap and pass the test.
    if (static_cast<int64_t>(length) + static_cast<int64_t>(n) > INT32_MAX - GW_CLIPRECORD_HEAD)
        return -2;
    HGLOBAL handle = nullptr;
    auto* record = static_cast<unsigned char*>(gwGmallocH(GW_CLIPRECORD_HEAD + static_cast<int32_t>(n) + length, &handle));
    if (!record)
        return -2;
    const auto nameLength = static_cast<int16_t>(n);
    // The name "AB" with 3 data bytes gives 2 in bytes 0 to 1, the name in 2 to 3, the length 3 in
    // 4 to 7 and the data in 8 to 10. An odd name length leaves the second length unaligned, hence
    // memcpy.
    std::memcpy(record, &nameLength, 2);
    std::memcpy(record + 2, name, n);
    std::memcpy(record + 2 + n, &length, 4);
    if (length > 0)
        std::memcpy(record + GW_CLIPRECORD_HEAD + n, data, static_cast<size_t>(length));
    GlobalUnlock(handle);
    PendingBlock pending(handle);

    OpenClipboardScope clipboard(owner);
    // With emptyfirst 0 the formats already on the clipboard are left in place.
    if (!clipboard.isOpen() || (emptyfirst && !EmptyClipboard()) || !pending.place(id))
        return -3;
    return 0;
}

int gwclip_get_record(HWND owner, const char* format, char* name, int32_t namesize, void** data, int32_t* length)
{
    // The outputs are cleared before the arguments are checked, so each failure return leaves them
    // empty.
    if (name && namesize > 0)
        name[0] = 0;
    if (data)
        *data = nullptr;
    if (length)
        *length = 0;
    if (!format || !data || !length)
        return -1;
    const UINT id = RegisterClipboardFormatA(format);
    if (!id)
        return -1;
    OpenClipboardScope clipboard(owner);
    if (!clipboard.isOpen())
        return -1;
    // Declared after the clipboard scope, so it is unlocked before the clipboard closes.
    const LockedBlock block(GetClipboardData(id));
    const unsigned char* p = block.data();
    if (!p)
        return -3;

    // Each length is checked against the block before anything behind it
    // is read.
    const size_t size = block.size();
    int16_t n = 0;
    int32_t m = 0;
    if (size < 2)
        return -4;
    std::memcpy(&n, p, 2);
    if (n < 0 || size < GW_CLIPRECORD_HEAD + static_cast<size_t>(n))
        return -4;
    std::memcpy(&m, p + 2 + n, 4);
    // The check above proves the subtraction cannot wrap. With size 11 and n 2, 3 bytes remain: m
    // 3 passes and m 4 gives -4. A larger block is accepted, as the system may round its size up.
    if (m < 0 || size - GW_CLIPRECORD_HEAD - static_cast<size_t>(n) < static_cast<size_t>(m))
        return -4;

    void* copy = gwGmalloc(m, 0);
    if (!copy)
        return -2;
    std::memcpy(copy, p + GW_CLIPRECORD_HEAD + n, static_cast<size_t>(m));
    if (name && namesize > 0) {
        // One byte is kept for the terminator: with namesize 4 a five-byte name is cut to three.
        const size_t k = std::min(static_cast<size_t>(n), static_cast<size_t>(namesize) - 1);
        std::memcpy(name, p + 2, k);
        name[k] = 0;
    }
    *data = copy;
    *length = m;
    return 0;
}

char* gwclip_get_text(HWND owner)
{
    OpenClipboardScope clipboard(owner);
    if (!clipboard.isOpen() || !IsClipboardFormatAvailable(CF_TEXT))
        return nullptr;
    const LockedBlock block(GetClipboardData(CF_TEXT));
    const auto* text = reinterpret_cast<const char*>(block.data());
    if (!text)
        return nullptr;
    // The search stops at the end of the block, so a text without a terminator is not read past
    // it.
    const size_t length = strnlen(text, block.size());
    if (length == 0 || length > INT32_MAX - 2)
        return nullptr;
    // The caller needs its own copy, because the clipboard's block may not be used after the
    // clipboard is closed.
    auto* copy = static_cast<char*>(gwGmalloc(static_cast<int32_t>(length) + 2, 0));
    if (!copy)
        return nullptr;
    std::memcpy(copy, text, length);
    copy[length] = 0;
    copy[length + 1] = 0;
    return copy;
}
