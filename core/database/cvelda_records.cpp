// CVelda: the current record, fetching and walking, and the three key forms
// (text, numeric and wide object IDs).
#include "database/cvelda.h"

#include <string.h>

#include "base/wsz.h"
#include "database/qb_file.h"
#include "database/velda_access.h"

namespace {

// Bytes of a wide object ID converted to text.
constexpr int kWideKeyBytes = 200;
// Most characters of a text object ID handed out as wide text.
constexpr int kMaxWideObjectId = 59;

// A numeric object ID as the four key bytes the engine takes.
struct NumericId {
    // bytes() points into this member, so the pointer is valid only while the NumericId lives. A
    // temporary inside a call's argument list lasts until that call returns.
    uint32_t value;
    explicit NumericId(unsigned long v) : value(static_cast<uint32_t>(v)) {}
    const char* bytes() const { return reinterpret_cast<const char*>(&value); }
};

// A wide object ID in the code page of a charset.
struct WideId {
    char text[kWideKeyBytes] = {};
};

} // namespace

// begin runs first, so the missing record is reported only when begin has succeeded.
bool CVelda::beginWithRecord()
{
    return begin() && (rec_ || fail(QB_E_NO_RECORD));
}

// Makes found the current record. The old one is released only once a new one exists, so a null
// result stores the engine's error and leaves rec_ as it was.
bool CVelda::take(qb_record* found)
{
    if (!found) {
        lastError_ = qbgetlasterror(hQb_);
        return false;
    }
    release();
    rec_ = found;
    return true;
}

// A result of QB_E_RECSIZE from qbgetIDtype is read here as the mark of numeric object IDs, not as
// an error. textKey and numericKey are opposites on that test.
bool CVelda::textKey()
{
    return begin() && (qbgetIDtype(hQb_) != QB_E_RECSIZE || fail(QB_E_ID_TYPE));
}

bool CVelda::numericKey()
{
    return begin() && (qbgetIDtype(hQb_) == QB_E_RECSIZE || fail(QB_E_ID_TYPE));
}

// Turns a wide object ID into a text key. out must hold kWideKeyBytes bytes. A null or empty ID
// succeeds and gives an empty key.
bool CVelda::wideKey(const wchar_t* objId, int charset, char* out)
{
    memset(out, 0, kWideKeyBytes);
    if (!textKey())
        return false;
    const qb_file* f = qb_file_from_handle(hQb_);
    if (!f)
        return fail(QB_E_FILE_HANDLE);
    int n = 0;
    // Takes no more characters than the file's object ID length: with a length of 8, an ID of ten
    // characters is cut to its first eight.
    while (objId && objId[n] && n < f->object_id_length)
        ++n;
    // With an explicit count WideCharToMultiByte writes no terminator. The memset above, and the
    // byte held back from the size, supply it.
    if (n > 0 && WideCharToMultiByte(qb_charset_codepage(charset), 0, objId, n, out, kWideKeyBytes - 1, nullptr,
                                     nullptr) <= 0)
        return fail(QB_E_ID_TYPE);
    return true;
}

// A flag of 0 asks for the exact key and 1 for the equal or next one. The current record is
// released before the search, so a miss does not leave the earlier record in place.
bool CVelda::fetch(const char* classId, const char* objId, short flag)
{
    if (!begin())
        return false;
    release();
    return take(qbfindrec(hQb_, classId, objId, flag));
}

bool CVelda::fetchEqualRec(const char* classId, const char* objId)
{
    return fetch(classId, objId, 0);
}

bool CVelda::fetchEqualRec(const char* classId, unsigned long objId)
{
    return fetch(classId, NumericId(objId).bytes(), 0);
}

bool CVelda::fetchEqualRec(const char* classId, const wchar_t* objId, int charset)
{
    WideId id;
    return wideKey(objId, charset, id.text) && fetch(classId, id.text, 0);
}

bool CVelda::fetchEqualOrNextRec(const char* classId, const char* objId)
{
    return fetch(classId, objId, 1);
}

bool CVelda::fetchEqualOrNextRec(const char* classId, unsigned long objId)
{
    return fetch(classId, NumericId(objId).bytes(), 1);
}

bool CVelda::fetchEqualOrNextRec(const char* classId, const wchar_t* objId, int charset)
{
    WideId id;
    return wideKey(objId, charset, id.text) && fetch(classId, id.text, 1);
}

bool CVelda::fetchFirstRec()
{
    if (!begin())
        return false;
    release();
    return take(qbfirstrec(hQb_));
}

bool CVelda::fetchLastRec()
{
    if (!begin())
        return false;
    release();
    return take(qblastrec(hQb_));
}

bool CVelda::fetchFirstMember(const char* classId)
{
    if (!begin())
        return false;
    release();
    return take(qbfirstmember(hQb_, classId));
}

bool CVelda::fetchLastMember(const char* classId)
{
    if (!begin())
        return false;
    release();
    return take(qblastmember(hQb_, classId));
}

// Walks from the current record with the given engine function. rec_ is the starting point and
// must stay alive during the call, so nothing is released beforehand. At the end of the walk take
// gets null, and the last record stays current.
bool CVelda::step(qb_record* (*walk)(qb_file_handle, const qb_record*))
{
    return beginWithRecord() && take(walk(hQb_, rec_));
}

bool CVelda::fetchNextRec()
{
    return step(qbnextrec);
}

bool CVelda::fetchPrevRec()
{
    return step(qbprevrec);
}

bool CVelda::fetchNextMember()
{
    return step(qbnextmember);
}

bool CVelda::fetchPrevMember()
{
    return step(qbprevmember);
}

// Leaves the current record alone. A result of zero or below gives false and is not passed to
// fail.
bool CVelda::existRec(const char* classId, const char* objId)
{
    return begin() && qbexistrec(hQb_, classId, objId) > 0;
}

bool CVelda::existRec(const char* classId, unsigned long objId)
{
    return existRec(classId, NumericId(objId).bytes());
}

bool CVelda::existRec(const char* classId, const wchar_t* objId, int charset)
{
    WideId id;
    return wideKey(objId, charset, id.text) && existRec(classId, id.text);
}

// Does not call begin itself. Callers must first pass textKey, numericKey or wideKey, which do so
// and also check the key type.
bool CVelda::removeRec(const char* classId, const char* objId)
{
    short rc = qbdeleterec(hQb_, classId, objId);
    return rc >= 0 || fail(rc);
}

bool CVelda::deleteRec(const char* classId, const char* objId)
{
    return textKey() && removeRec(classId, objId);
}

bool CVelda::deleteRec(const char* classId, unsigned long objId)
{
    return numericKey() && removeRec(classId, NumericId(objId).bytes());
}

bool CVelda::deleteRec(const char* classId, const wchar_t* objId, int charset)
{
    WideId id;
    return wideKey(objId, charset, id.text) && removeRec(classId, id.text);
}

// The key type is checked before release, so a call with the wrong kind of ID does not cost the
// caller the current record.
bool CVelda::createRec(const char* classId, const char* objId)
{
    if (!textKey())
        return false;
    release();
    rec_ = qbcreaterec(hQb_, classId, objId);
    return rec_ || fail(QB_E_NOMEM);
}

bool CVelda::createRec(const char* classId, unsigned long objId)
{
    if (!numericKey())
        return false;
    release();
    rec_ = qbcreaterec(hQb_, classId, NumericId(objId).bytes());
    return rec_ || fail(QB_E_NOMEM);
}

bool CVelda::createRec(const char* classId, const wchar_t* objId, int charset)
{
    WideId id;
    return wideKey(objId, charset, id.text) && createRec(classId, id.text);
}

// An empty source still releases the current record, then returns false without setting an error
// through fail.
bool CVelda::copyRecFrom(const CQbRec& r)
{
    if (!begin())
        return false;
    release();
    if (!r.rec_)
        return false;
    rec_ = qbcopyrec(r.rec_);
    return rec_ || fail(QB_E_NOMEM);
}

// r is emptied first, so it never keeps an older record after a failure.
bool CVelda::copyRecTo(CQbRec& r)
{
    r.reset();
    if (!beginWithRecord())
        return false;
    r.rec_ = qbcopyrec(rec_);
    return r.rec_ || fail(QB_E_NOMEM);
}

bool CVelda::isRecEqualTo(const CQbRec& r)
{
    return r.rec_ && rec_ && qbequalrecs(rec_, r.rec_) > 0;
}

bool CVelda::isRecMember(const char* classId)
{
    return beginWithRecord() && qbismember(hQb_, rec_, classId) > 0;
}

// The size is the 16-bit value at the very start of the record block.
int CVelda::curRecSize() const
{
    return rec_ ? qb_get_u16(rec_) : 0;
}

// Both outputs are optional and are cleared before any check. With a null objId the key type test
// is skipped, which lets getClassId work on files with numeric IDs too.
bool CVelda::getId(char* classId, char* objId)
{
    if (classId)
        classId[0] = 0;
    if (objId)
        objId[0] = 0;
    if (!beginWithRecord())
        return false;
    if (objId && qbgetIDtype(hQb_) == QB_E_RECSIZE)
        return fail(QB_E_ID_TYPE);
    const qb_file* f = qb_file_from_handle(hQb_);
    // Room for a class ID of up to four bytes and a terminator.
    char cls[5] = {}, raw[64] = {};
    qbgetID(hQb_, rec_, cls, raw);
    if (classId)
        qb_copy_trimmed(classId, cls, f->class_id_length);
    if (objId)
        qbobjIDtosz(hQb_, raw, objId);
    return true;
}

// Counterpart for numeric keys: the object ID is rebuilt from the first four key bytes, and stays
// 0 on failure.
bool CVelda::getId(char* classId, unsigned long& objId)
{
    objId = 0;
    if (classId)
        classId[0] = 0;
    if (!beginWithRecord())
        return false;
    if (qbgetIDtype(hQb_) != QB_E_RECSIZE)
        return fail(QB_E_ID_TYPE);
    const qb_file* f = qb_file_from_handle(hQb_);
    char cls[5] = {};
    uint8_t raw[64] = {};
    qbgetID(hQb_, rec_, cls, reinterpret_cast<char*>(raw));
    if (classId)
        qb_copy_trimmed(classId, cls, f->class_id_length);
    objId = qb_get_u32(raw);
    return true;
}

bool CVelda::getId(char* classId, CWsz& objId, int charset)
{
    objId.reset();
    char text[64] = {};
    if (!getId(classId, text))
        return false;
    // Cuts at index 59, so at most 59 characters reach the conversion.
    text[kMaxWideObjectId] = 0;
    objId.cpy(text, static_cast<int>(qb_charset_codepage(charset)));
    return true;
}

bool CVelda::getClassId(char* classId)
{
    return getId(classId, static_cast<char*>(nullptr));
}

bool CVelda::getObjId(char* objId)
{
    return getId(nullptr, objId);
}

bool CVelda::getObjId(unsigned long& objId)
{
    return getId(nullptr, objId);
}

bool CVelda::getObjId(CWsz& objId, int charset)
{
    return getId(nullptr, objId, charset);
}

// The engine's result code goes through fail, whose answer is the return value for success as
// well.
bool CVelda::storeKey(const char* classId, const char* objId)
{
    return beginWithRecord() && fail(qbsetID(hQb_, rec_, classId, objId));
}

// A null objId means that only the class ID is given. The text key test is then skipped, so the
// class can be set whatever the type of the object ID.
bool CVelda::setId(const char* classId, const char* objId)
{
    return (!objId || textKey()) && storeKey(classId, objId);
}

bool CVelda::setId(const char* classId, unsigned long objId)
{
    return numericKey() && storeKey(classId, NumericId(objId).bytes());
}

bool CVelda::setId(const char* classId, const wchar_t* objId, int charset)
{
    // Null must not go through wideKey, which would turn it into an empty object ID instead of
    // passing on "none given".
    if (!objId)
        return storeKey(classId, nullptr);
    WideId id;
    return wideKey(objId, charset, id.text) && storeKey(classId, id.text);
}

bool CVelda::setClassId(const char* classId)
{
    return setId(classId, static_cast<const char*>(nullptr));
}

bool CVelda::setObjId(const char* objId)
{
    return setId(nullptr, objId);
}

bool CVelda::setObjId(unsigned long objId)
{
    return setId(nullptr, objId);
}

bool CVelda::setObjId(const wchar_t* objId, int charset)
{
    return setId(nullptr, objId, charset);
}

// Packs up to four characters with the first in the lowest byte: "AB" gives 0x41 | 0x42 << 8 =
// 0x4241. Packing stops at a terminator, and a null classId gives 0.
unsigned long CVelda::classIdAsDw(const char* classId, int length)
{
    unsigned long dw = 0;
    // The cast to uint8_t keeps characters above 0x7F from being sign-extended over the higher
    // bytes.
    for (int i = 0; classId && i < length && i < 4 && classId[i]; ++i)
        dw |= static_cast<unsigned long>(static_cast<uint8_t>(classId[i])) << (8 * i);
    return dw;
}

bool CVelda::sClassIdToDw(const char* classId, unsigned long& dw)
{
    dw = 0;
    const qb_file* f = qb_file_from_handle(hQb_);
    if (!f)
        return false;
    dw = classIdAsDw(classId, f->class_id_length);
    return true;
}

// Reverses classIdAsDw and writes five bytes: 0x4241 gives 'A', 'B' and three zeros.
void CVelda::dwClassIdToSz(unsigned long dw, char* out)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<char>((dw >> (8 * i)) & 0xFF);
    out[4] = 0;
}
