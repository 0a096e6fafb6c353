// CVelda: lifetime, the share count of a handle, the file, filters and streams.
#include "database/cvelda.h"

#include <string.h>

#include "database/qb_file.h"
#include "database/velda_access.h"
#include "database/velda_stream.h"

// Holds one engine file handle and the code of the last checked call. Opening, sharing and stream
// reading let go of the file held so far before they store a new handle, and a negative handle
// means no file. Several objects can hold one handle through a count in the engine's file entry,
// so closing lowers that count or releases the file. Methods that start with begin() clear the
// last error, refuse to run without a file and usually pass the engine's result to fail(), which
// turns 0 into true. The setFilter calls go straight to the engine and leave the last error alone.
CVelda::CVelda() : hQb_(-1), lastError_(0), rec_(nullptr), attachmentLength_(0), attachment_(nullptr) {}

CVelda::CVelda(short hQb) : CVelda()
{
    attach(hQb);
}

// Starts from the default constructor, so the copy never holds the source's handle and its
// destructor cannot lower a share count it did not raise.
CVelda::CVelda(const CVelda&) : CVelda()
{
    if (qb_warning_mode_on())
        qb_message_box(L"Database copy constructor not supported");
}

CVelda& CVelda::operator=(const CVelda&)
{
    if (qb_warning_mode_on())
        qb_message_box(L"Database assignment operator not supported");
    return *this;
}

CVelda::~CVelda()
{
    closeDatabase();
}

void CVelda::dropAttachment()
{
    qb_free_mem(attachment_);
    attachment_ = nullptr;
    // Length 0 means nothing is pending, so this also cancels a removal marked with -1.
    attachmentLength_ = 0;
}

void CVelda::release()
{
    qbreleaserec(rec_);
    rec_ = nullptr;
    dropAttachment();
}

// Expects an object without a file: an old handle would be overwritten without its share being
// given back.
bool CVelda::attach(short hQb)
{
    qb_file* f = qb_file_from_handle(hQb);
    if (!f)
        return fail(QB_E_FILE_HANDLE);
    // A signed byte: at most 127 objects beyond the first.
    if (f->share_count == 127)
        return fail(QB_E_TOO_MANY);
    // Counts the holders beyond the first. One opener gives 0 and one attached object makes it 1;
    // the first of them to close lowers it to 0, the second releases the file.
    ++f->share_count;
    hQb_ = hQb;
    return true;
}

bool CVelda::begin()
{
    lastError_ = 0;
    return hQb_ >= 0 || fail(QB_E_FILE_NOT_INIT);
}

bool CVelda::fail(short code)
{
    lastError_ = code;
    return code == 0;
}

bool CVelda::takeHandle(short hQb)
{
    if (hQb < 0)
        return fail(hQb);
    // On failure hQb_ keeps what the caller left there, which is negative because every caller
    // closes first.
    hQb_ = hQb;
    return true;
}

bool CVelda::openDatabase(const wchar_t* dictionaryPath, const wchar_t* dataPath, bool create)
{
    closeDatabase();
    // A failed opening is kept as the handle too.
    hQb_ = qbopendatabasew(dictionaryPath, dataPath, create ? 1 : 0);
    return takeHandle(hQb_);
}

bool CVelda::openDatabase(const char* dictionaryPath, const char* dataPath, bool create)
{
    closeDatabase();
    hQb_ = qbopendatabase(dictionaryPath, dataPath, create ? 1 : 0);
    return takeHandle(hQb_);
}

bool CVelda::closeDatabase()
{
    // Comes before the handle test, so the record and pending attachment are freed even when no
    // file is held.
    release();
    lastError_ = 0;
    if (hQb_ < 0)
        return true;
    // A handle the engine no longer knows gives null here; nothing is released and the close
    // counts as successful.
    qb_file* f = qb_file_from_handle_silent(hQb_);
    if (f && f->share_count > 0)
        --f->share_count;
    else if (f)
        lastError_ = qbreleasefile(hQb_);
    // The handle is forgotten even if the release failed; the failure shows only in the result and
    // the last error.
    hQb_ = -1;
    return lastError_ == 0;
}

bool CVelda::setExternQb(short hQb)
{
    closeDatabase();
    return attach(hQb);
}

short CVelda::hQb()
{
    // After a failed opening begin() replaces the opening's code with QB_E_FILE_NOT_INIT, so read
    // getLastError() before calling this.
    return begin() ? hQb_ : short{-1};
}

bool CVelda::getQb(short& hQb)
{
    hQb = this->hQb();
    return hQb >= 0;
}

short CVelda::hDdq()
{
    if (!begin())
        return -1;
    ddq_handle d = qbgetddq(hQb_);
    if (d < 0) {
        fail(d);
        return -1;
    }
    return d;
}

bool CVelda::getDdq(short& hDdq)
{
    hDdq = this->hDdq();
    return hDdq >= 0;
}

bool CVelda::createFile()
{
    return begin() && fail(qbcreatefile(hQb_));
}

bool CVelda::isFileOpen()
{
    // A file that is not open gives false with the last error at 0, unlike a missing handle.
    return begin() && qbfileisopen(hQb_) > 0;
}

bool CVelda::lockForRead()
{
    return begin() && fail(qbbeginquickread(hQb_));
}

bool CVelda::lockForUpdate()
{
    return begin() && fail(qbbeginquickupdate(hQb_));
}

bool CVelda::endLock()
{
    return begin() && fail(qbendquick(hQb_));
}

bool CVelda::getFileName(char* out, int size)
{
    // Emptied before any check, so a failing call leaves an empty string in a usable buffer.
    if (out && size > 0)
        out[0] = 0;
    if (!begin())
        return false;
    char name[QB_MAX_PATH + 1] = {};
    short rc = qbgetfilename(hQb_, name);
    if (rc < 0)
        return fail(rc);
    // The terminator counts: a name of 7 characters needs a size of 8.
    if (!out || static_cast<int>(strlen(name)) + 1 > size)
        return fail(QB_E_NAME_BUFFER);
    memcpy(out, name, strlen(name) + 1);
    return true;
}

bool CVelda::getFileName(wchar_t* out, int sizeInBytes)
{
    // The size is in bytes and a wide character takes two: 20 bytes give a capacity of 10, which
    // is 9 characters and the terminator.
    const int capacity = sizeInBytes / 2;
    if (out && capacity > 0)
        out[0] = 0;
    if (!begin())
        return false;
    wchar_t name[QB_MAX_PATH + 1] = {};
    short rc = qbgetfilenamew(hQb_, name);
    if (rc < 0)
        return fail(rc);
    if (!out || static_cast<int>(wcslen(name)) + 1 > capacity)
        return fail(QB_E_NAME_BUFFER);
    memcpy(out, name, (wcslen(name) + 1) * sizeof(wchar_t));
    return true;
}

bool CVelda::getNmbOfRecs(long& n)
{
    n = 0;
    if (!begin())
        return false;
    int32_t count = qbgetnrecs(hQb_);
    if (count < 0)
        return fail(QB_E_FILE_HANDLE);
    n = count;
    return true;
}

bool CVelda::getUpdateVersionId(long& v)
{
    v = 0;
    if (!begin())
        return false;
    int32_t got = qbgetupdatevernmb(hQb_);
    if (got < 0)
        return fail(static_cast<short>(got));
    v = got;
    return true;
}

bool CVelda::setUpdateVersionId(long v)
{
    return begin() && fail(qbsetupdatevernmb(hQb_, static_cast<uint32_t>(v)));
}

bool CVelda::getDdqUpdateVersionId(long& v)
{
    v = 0;
    if (!begin())
        return false;
    int32_t got = ddq_getupdatevernmb(qbgetddq(hQb_));
    if (got < 0)
        return fail(QB_E_DB_HANDLE);
    v = got;
    return true;
}

short CVelda::charsetId(short attId)
{
    if (!begin())
        return 0;
    ddq_handle d = qbgetddq(hQb_);
    return d < 0 ? short{0} : ddq_getcharset(d, attId);
}

bool CVelda::mergeUserDataInfo(CVelda& other)
{
    // A missing file in other gives false with this object's last error at 0.
    if (!begin() || other.hQb_ < 0)
        return false;
    return fail(qbmergeuserdatainfo(hQb_, other.hQb_));
}

bool CVelda::resetFilters()
{
    return begin() && fail(qbresetfilter(hQb_));
}

bool CVelda::setFilter(short attId, const char* op, const char* value)
{
    // The length leaves out the terminator, so "abc" is passed with 3; a null value is passed with
    // 0.
    return qbsetfilter(hQb_, attId, op, value, value ? static_cast<int>(strlen(value)) : 0) == 0;
}

bool CVelda::setFilter(short attId, const char* op, short value)
{
    return qbsetfilter(hQb_, attId, op, &value, sizeof value) == 0;
}

bool CVelda::setFilter(short attId, const char* op, long value)
{
    // Narrowed to 32 bits so that the engine gets four bytes even where long has eight.
    const int32_t v = static_cast<int32_t>(value);
    return qbsetfilter(hQb_, attId, op, &v, sizeof v) == 0;
}

bool CVelda::setFilter(short attId, const char* op, float value)
{
    return qbsetfilter(hQb_, attId, op, &value, sizeof value) == 0;
}

bool CVelda::setFilter(short attId, const char* op, double value)
{
    return qbsetfilter(hQb_, attId, op, &value, sizeof value) == 0;
}

bool CVelda::setFilter(short attId, const char* op, const wchar_t* value, int charset)
{
    return qbsetfilterw(hQb_, attId, op, value, static_cast<short>(charset)) == 0;
}

bool CVelda::readStreamBuffer(const CQbStreamBuffer& buffer)
{
    return readStreamBuffer(buffer.data(), buffer.length());
}

bool CVelda::readStreamBuffer(const unsigned char* data, long length)
{
    // The old file is closed before the length is checked, so a refused buffer leaves the object
    // without a file.
    closeDatabase();
    if (length < 1)
        return fail(QB_E_FORMAT);
    return takeHandle(qbreadstreambuf(data, static_cast<int32_t>(length)));
}

bool CVelda::readStreamFile(const char* path)
{
    closeDatabase();
    return takeHandle(qbreadstream(path));
}

bool CVelda::readStreamFile(const wchar_t* path)
{
    closeDatabase();
    return takeHandle(qbreadstreamw(path));
}

bool CVelda::writeStreamBuffer(CQbStreamBuffer& out)
{
    out.reset();
    if (!begin())
        return false;
    int32_t length = 0;
    void* block = qbcreatestreambuf(hQb_, &length);
    // The bytes are copied into the buffer's own block, so the engine's block is released whether
    // or not the copy worked. A missing block and a failed copy both end as QB_E_NOMEM.
    bool copied = block && out.copyDataFrom(block, length);
    qbreleasestreambuf(block);
    return copied || fail(QB_E_NOMEM);
}

bool CVelda::writeStreamFile(const char* path)
{
    return begin() && fail(qbwritestream(hQb_, path));
}

bool CVelda::writeStreamFile(const wchar_t* path)
{
    return begin() && fail(qbwritestreamw(hQb_, path));
}
