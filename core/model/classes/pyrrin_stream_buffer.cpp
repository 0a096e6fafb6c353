// The bytes of a model file held by CPyrrinStreamBuffer.
#include "model/classes/pyrrin.h"

#include <cstdlib>
#include <cstring>

CPyrrinStreamBuffer::CPyrrinStreamBuffer() : m_length(0), m_data(nullptr) {}

// The members are set to empty first because copyDataFrom frees the current block before it
// copies. An empty source leaves the copy empty.
CPyrrinStreamBuffer::CPyrrinStreamBuffer(const CPyrrinStreamBuffer& other) : m_length(0), m_data(nullptr)
{
    copyDataFrom(other.m_data, other.m_length);
}

CPyrrinStreamBuffer& CPyrrinStreamBuffer::operator=(const CPyrrinStreamBuffer& other)
{
    // Assigning an object to itself must be skipped, since copyDataFrom would free the bytes it is
    // about to read.
    if (&other != this)
        copyDataFrom(other.m_data, other.m_length);
    return *this;
}

CPyrrinStreamBuffer::~CPyrrinStreamBuffer() { free(m_data); }

void CPyrrinStreamBuffer::reset()
{
    free(m_data);
    m_data = nullptr;
    m_length = 0;
}

// The old bytes go first, so data must not point into this object's own block.
bool CPyrrinStreamBuffer::copyDataFrom(const void* data, long length)
{
    reset();
    if (!data || length < 1)
        return false;
    m_data = static_cast<unsigned char*>(malloc(static_cast<size_t>(length)));
    if (!m_data)
        return false;
    memcpy(m_data, data, static_cast<size_t>(length));
    // Set only once the block exists, so a length above 0 implies valid data.
    m_length = length;
    return true;
}

bool CPyrrinStreamBuffer::readFile(HWND owner, const wchar_t* path)
{
    reset();
    if (!path || !*path)
        return false;
    int32_t length = 0;
    void* bytes = qm_read_to_streambufw(owner, path, &length);
    if (!bytes)
        return false;
    // The engine's buffer is copied into a malloc block, which free can release, and then handed
    // back to the engine whether or not the copy succeeded.
    const bool kept = copyDataFrom(bytes, length);
    qm_release_streambuf(bytes);
    return kept;
}

bool CPyrrinStreamBuffer::readFile(HWND owner, const char* path)
{
    reset();
    if (!path || !*path)
        return false;
    const CWsz wide(path, 0);
    CWsz cut;
    cut.ncpy(wide, 300);
    return readFile(owner, cut.wsz());
}
