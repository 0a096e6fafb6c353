// The HTTP client's byte buffer CQiBuf: growth, items, Base64 and file I/O.
#include "base/qinet.h"

#include <windows.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/base64.h"
#include "base/file_handle.h"

namespace {

// Keeps bytes in one heap block that realloc enlarges, with zero bytes kept behind the data so
// that it can be read as text. Appending goes through preAlloc to grow; when memory runs out
// there, the buffer is emptied and noMemory comes back. getNextItem walks the data with the stored
// read position, which setPos moves. The file functions load a file whole, or write it under a
// temporary name and rename it.
const char* const kNoText = "";

} // namespace

CQiBuf::CQiBuf() : data_(nullptr), allocated_(0), dataLen_(0), pos_(0) {}

// Null data is ignored by append, so copying an empty buffer allocates nothing. A failed
// allocation leaves the copy empty without a report.
CQiBuf::CQiBuf(const CQiBuf& other) : CQiBuf()
{
    append(other.data_, other.dataLen_);
}

CQiBuf& CQiBuf::operator=(const CQiBuf& other)
{
    if (this == &other)
        return *this;
    reset();
    // The position is taken over only with the data; after a failed append it stays 0 and cannot
    // point past an empty buffer.
    if (append(other.data_, other.dataLen_) == Qinet::ok)
        pos_ = other.pos_;
    return *this;
}

CQiBuf::~CQiBuf()
{
    reset();
}

void CQiBuf::reset()
{
    std::free(data_);
    data_ = nullptr;
    allocated_ = dataLen_ = pos_ = 0;
}

// Reallocates the block to allocated + 2 bytes; the bytes past the data are
// zeroed, so the two bytes past the allocated length stay 0 and sz() always
// ends inside the block.
bool CQiBuf::grow(long allocated)
{
    // The result goes to a separate pointer because a failed realloc leaves the old block
    // allocated; data_ must still own it so that reset can free it.
    auto* block = static_cast<unsigned char*>(std::realloc(data_, static_cast<size_t>(allocated) + 2));
    if (!block)
        return false;
    std::memset(block + dataLen_, 0, static_cast<size_t>(allocated) + 2 - static_cast<size_t>(dataLen_));
    data_ = block;
    allocated_ = allocated;
    return true;
}

long CQiBuf::preAlloc(long n)
{
    if (n < 1)
        return Qinet::ok;
    // Tested by subtraction, since dataLen_ + n could overflow; the 2 covers the extra bytes that
    // grow adds.
    if (n > LONG_MAX - 2 - dataLen_) {
        reset();
        return Qinet::noMemory;
    }
    if (dataLen_ + n <= allocated_)
        return Qinet::ok;
    if (!grow(dataLen_ + n)) {
        reset();
        return Qinet::noMemory;
    }
    return Qinet::ok;
}

long CQiBuf::append(const unsigned char* bytes, long n)
{
    if (!bytes || n < 1)
        return Qinet::ok;
    // The extra byte is for the terminator: 5 bytes appended to an empty buffer give an allocated
    // length of 6 and a block of 8. bytes must not point into this buffer, because growing may
    // move the block.
    if (n == LONG_MAX || preAlloc(n + 1) != Qinet::ok)
        return Qinet::noMemory;
    std::memcpy(data_ + dataLen_, bytes, static_cast<size_t>(n));
    dataLen_ += n;
    data_[dataLen_] = 0;
    return Qinet::ok;
}

long CQiBuf::appendSz(const char* text)
{
    if (!text || !*text)
        return Qinet::ok;
    size_t n = std::strlen(text);
    if (n >= static_cast<size_t>(LONG_MAX))
        return Qinet::noMemory;
    return append(reinterpret_cast<const unsigned char*>(text), static_cast<long>(n));
}

long CQiBuf::appendCh(char c)
{
    // Needs room for the character and its terminator. From empty, the first call allocates 10,
    // which lasts for nine characters; the tenth grows the buffer to 19.
    if (allocated_ < dataLen_ + 2 && (dataLen_ > LONG_MAX - 12 || !grow(dataLen_ + 10))) {
        reset();
        return Qinet::noMemory;
    }
    data_[dataLen_++] = static_cast<unsigned char>(c);
    data_[dataLen_] = 0;
    return Qinet::ok;
}

long CQiBuf::setDataLen(long n)
{
    if (n < 0 || n >= allocated_)
        return Qinet::outOfRange;
    dataLen_ = n;
    return Qinet::ok;
}

long CQiBuf::setPos(long p)
{
    if (!data_ || p < 0 || p >= dataLen_)
        return Qinet::outOfRange;
    pos_ = p;
    return Qinet::ok;
}

const char* CQiBuf::sz() const
{
    return data_ ? reinterpret_cast<const char*>(data_) : kNoText;
}

// With ';' as separator, "a;;b" gives "a", an empty item and "b", while "a;" gives just "a",
// because the position then equals the length. item must be another buffer, since it is emptied
// first.
bool CQiBuf::getNextItem(char separator, CQiBuf& item)
{
    item.reset();
    if (!data_ || pos_ < 0 || pos_ >= dataLen_)
        return false;
    long end = pos_;
    while (end < dataLen_ && data_[end] != static_cast<unsigned char>(separator) && data_[end] != 0)
        ++end;
    item.append(data_ + pos_, end - pos_);
    pos_ = (end < dataLen_ && data_[end] != 0) ? end + 1 : dataLen_;
    return true;
}

long CQiBuf::toBase64(CQiBuf& out) const
{
    out.reset();
    if (dataLen_ < 1)
        return Qinet::ok;
    if (dataLen_ > (LONG_MAX - 8) / 4 * 3)
        return Qinet::noMemory;
    // Four characters for each started group of three bytes: 4 bytes give (4 + 2) / 3 * 4 = 8.
    long length = (dataLen_ + 2) / 3 * 4;
    if (out.preAlloc(length + 1) != Qinet::ok)
        return Qinet::noMemory;
    // preAlloc zeroed the bytes behind the text.
    kbase::encodeBase64(data_, dataLen_, reinterpret_cast<char*>(out.data_));
    out.dataLen_ = length;
    return Qinet::ok;
}

long CQiBuf::readFromFile(const wchar_t* path)
{
    if (!path || !*path)
        return Qinet::noFileName;
    if (GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES) {
        DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return Qinet::fileMissing;
    }
    FileHandle file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.valid())
        return Qinet::fileFailed;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size) || size.QuadPart > LONG_MAX - 16)
        return Qinet::fileFailed;
    // Emptied only once the file is open and its size known, so earlier failures keep the old
    // data; later ones leave the buffer empty.
    reset();
    long n = static_cast<long>(size.QuadPart);
    if (n == 0)
        return Qinet::ok;
    if (preAlloc(n + 1) != Qinet::ok)
        return Qinet::noMemory;
    DWORD read = 0;
    // A short read counts as a failure, so a partly read file is not passed off as whole.
    if (!ReadFile(file.get(), data_, static_cast<DWORD>(n), &read, nullptr) || read != static_cast<DWORD>(n)) {
        reset();
        return Qinet::fileFailed;
    }
    dataLen_ = n;
    data_[n] = 0;
    return Qinet::ok;
}

// The data goes to a temporary file beside the target first; the target is
// then replaced in one step, so a failure leaves the old file whole and the
// new data in the temporary file.
long CQiBuf::writeToFile(const wchar_t* path) const
{
    if (!path || !*path)
        return Qinet::noFileName;
    if (dataLen_ < 1)
        return Qinet::ok;
    std::wstring target(path);
    if (target.size() > 275)
        return Qinet::fileFailed;
    for (auto& c : target)
        if (c == L'/')
            c = L'\\';
    std::wstring temporary = target + L"_tmp";

    // The result is not checked: usually there is no leftover to delete, and the creation below
    // decides whether the name can be used.
    DeleteFileW(temporary.c_str());
    FileHandle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.valid())
        return Qinet::fileFailed;
    DWORD written = 0;
    bool ok = WriteFile(file.get(), data_, static_cast<DWORD>(dataLen_), &written, nullptr) &&
              written == static_cast<DWORD>(dataLen_);
    // The close comes first in the test so that it also happens after a failed write. The file is
    // opened without sharing, so it could not be renamed while the handle is open.
    if (!file.close() || !ok)
        return Qinet::fileFailed;
    if (!MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return Qinet::fileFailed;
    return Qinet::ok;
}
