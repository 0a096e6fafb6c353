// Companions of CVelda: the owned record copy, the stream buffer and the
// engine-wide functions.
#include "database/cvelda.h"

#include <string.h>

#include "base/byte_buffer.h"
#include "database/velda_access.h"

// Owns the engine's memory for callers: one class holds a copied record, the other a block of
// bytes, and both mean "empty" when their pointer is null. Every refill starts with reset, so the
// old block is released before a new one is taken and a failed refill leaves the object empty.
// Copying an object duplicates its block, so two objects do not share one. The QbEngine functions
// keep no state here and pass straight through to the engine.
CQbRec::CQbRec() : rec_(nullptr) {}

CQbRec::CQbRec(const CQbRec& other) : rec_(nullptr)
{
    copyFrom(other);
}

CQbRec& CQbRec::operator=(const CQbRec& other)
{
    if (this != &other)
        copyFrom(other);
    return *this;
}

CQbRec::~CQbRec()
{
    reset();
}

void CQbRec::reset()
{
    qbreleaserec(rec_);
    rec_ = nullptr;
}

// An empty source and a failed copy both leave this object empty and return false.
bool CQbRec::copyFrom(const CQbRec& other)
{
    if (this == &other)
        return rec_ != nullptr;
    reset();
    if (other.rec_)
        rec_ = qbcopyrec(other.rec_);
    return rec_ != nullptr;
}

bool CQbRec::dataOk() const
{
    return rec_ != nullptr;
}

// Two empty records do not count as equal.
bool CQbRec::isEqualTo(const CQbRec& other) const
{
    return rec_ && other.rec_ && qbequalrecs(rec_, other.rec_) > 0;
}

CQbStreamBuffer::CQbStreamBuffer() : length_(0), data_(nullptr) {}

CQbStreamBuffer::CQbStreamBuffer(const CQbStreamBuffer& other) : CQbStreamBuffer()
{
    copyDataFrom(other.data_, other.length_);
}

CQbStreamBuffer& CQbStreamBuffer::operator=(const CQbStreamBuffer& other)
{
    if (this != &other && !copyDataFrom(other.data_, other.length_))
        reset();
    return *this;
}

CQbStreamBuffer::~CQbStreamBuffer()
{
    reset();
}

void CQbStreamBuffer::reset()
{
    qb_free_mem(data_);
    data_ = nullptr;
    length_ = 0;
}

unsigned char* CQbStreamBuffer::allocBuf(long n)
{
    reset();
    if (n < 1)
        return nullptr;
    data_ = static_cast<unsigned char*>(qb_alloc_mem(static_cast<int>(n)));
    length_ = data_ ? n : 0;
    return data_;
}

// data must not point into this buffer's own block, because reset frees that block before memcpy
// reads from it.
bool CQbStreamBuffer::copyDataFrom(const void* data, long length)
{
    reset();
    if (!data || length < 1 || !allocBuf(length))
        return false;
    memcpy(data_, data, static_cast<size_t>(length));
    return true;
}

// An empty file gives false, as copyDataFrom refuses lengths below 1.
bool CQbStreamBuffer::readFile(const wchar_t* path)
{
    reset();
    CByteBuffer file;
    return file.readFile(path) && copyDataFrom(file.data(), file.dataLen());
}

namespace QbEngine {

int countOfDatabases()
{
    return qbgetnqb();
}

void enableWarningMessages()
{
    qbsetwarningmode(1);
}

void disableWarningMessages()
{
    qbsetwarningmode(0);
}

void enableThreadCheck()
{
    qbenablethreadcheck();
}

void checkThreads()
{
    qbcheckthreads();
}

filetypeId getFiletypeId(const char* path)
{
    return qbgetfiletype(path);
}

filetypeId getFiletypeId(const wchar_t* path)
{
    return qbgetfiletypew(path);
}

} // namespace QbEngine
