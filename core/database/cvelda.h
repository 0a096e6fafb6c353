// CVelda: one open Velda data file as an object with a current record, a
// pending attachment and the code of its last failure; with its companions
// CQbRec (an owned record copy), CQbStreamBuffer (a database as stream bytes)
// and the engine-wide functions of QbEngine.
#pragma once

#include "base/kestrum_api.h"
#include "database/velda_records.h"

class CByteBuffer;
class CChBuffer;
class CDoubleArray;
class CFloatArray;
class CInt16Array;
class CInt32Array;
class CWsz;
class CWszArray;

namespace QbDataType {
// A date value: four bytes copied as they are.
struct date {
    unsigned char bytes[4];
};
static_assert(sizeof(date) == 4, "a date is 4 bytes");
} // namespace QbDataType

// The attributes of a record: id, data type (user types as 220), item size and item count.
class KESTRUM_API CQbAttributeInfo {
public:
    struct Item {
        short attId;
        short dataType;
        short itemSize;
        short itemCount;
    };
    CQbAttributeInfo();
    CQbAttributeInfo(const CQbAttributeInfo& other);
    CQbAttributeInfo& operator=(const CQbAttributeInfo& other);
    ~CQbAttributeInfo();
    void reset();
    int nmbOfAttributes() const { return count_; }
    // -1 for an index out of range.
    short attIdAt(int index) const;
    bool getAttIdAt(int index, short& attId) const;
    bool getAttInfoAt(int index, short& attId, short& dataType, short& itemSize, short& itemCount) const;
    int indexOf(short attId) const;

protected:
    friend class CVelda;
    // Grows by exactly one item; when that fails the list becomes empty and the result is false.
    bool addItem(short attId, short dataType, short itemSize, short itemCount);

private:
    int count_;
    Item* items_;
};
static_assert(sizeof(CQbAttributeInfo::Item) == 8, "an attribute item is four shorts");

// Codes of the object's own failures (outside the engine's table).
enum : short {
    QB_E_NAME_BUFFER = -41,        // a file name does not fit the caller's buffer
    QB_E_ATTACHMENT_BUFFER = -42,  // an attachment does not fit the caller's buffer
};

// An owned copy of a record.
class KESTRUM_API CQbRec {
public:
    CQbRec();
    CQbRec(const CQbRec& other);
    CQbRec& operator=(const CQbRec& other);
    ~CQbRec();
    void reset();
    // Frees the own copy and copies the other's record; true when a copy exists.
    bool copyFrom(const CQbRec& other);
    bool dataOk() const;
    bool isEqualTo(const CQbRec& other) const;
    const qb_record* rec() const { return rec_; }

private:
    friend class CVelda;
    qb_record* rec_;
};

// A whole database in the stream form, held in the engine's heap.
class KESTRUM_API CQbStreamBuffer {
public:
    CQbStreamBuffer();
    CQbStreamBuffer(const CQbStreamBuffer& other);
    CQbStreamBuffer& operator=(const CQbStreamBuffer& other);
    ~CQbStreamBuffer();
    void reset();
    // Frees, then n uninitialised bytes; null and length 0 for n below 1.
    unsigned char* allocBuf(long n);
    bool copyDataFrom(const void* data, long length);
    // The whole file; false for a missing, unreadable or empty file.
    bool readFile(const wchar_t* path);
    const unsigned char* data() const { return data_; }
    unsigned char* data() { return data_; }
    long length() const { return length_; }

private:
    long length_;
    unsigned char* data_;
};

class KESTRUM_API CVelda {
public:
    CVelda();
    // Shares an open handle (the share count goes up); a bad handle leaves no file.
    explicit CVelda(short hQb);
    // Copying is refused (a message when warnings are on): the copy has no file.
    CVelda(const CVelda& other);
    CVelda& operator=(const CVelda& other);
    ~CVelda();

    // --- file ---
    bool openDatabase(const wchar_t* dictionaryPath, const wchar_t* dataPath, bool create);
    bool openDatabase(const char* dictionaryPath, const char* dataPath, bool create);
    // Lets go of the file; the last object sharing a handle closes it.
    bool closeDatabase();
    bool setExternQb(short hQb);
    bool isInitialized() const { return hQb_ >= 0; }
    short hQb();
    operator short() { return hQb(); }
    bool getQb(short& hQb);
    short hDdq();
    bool getDdq(short& hDdq);
    bool createFile();
    bool isFileOpen();
    bool lockForRead();
    bool lockForUpdate();
    bool endLock();
    // False with -41 when the name and its terminator do not fit.
    bool getFileName(char* out, int size);
    bool getFileName(wchar_t* out, int sizeInBytes);
    bool getNmbOfRecs(long& n);
    bool getUpdateVersionId(long& v);
    bool setUpdateVersionId(long v);
    bool getDdqUpdateVersionId(long& v);
    short charsetId(short attId);
    bool mergeUserDataInfo(CVelda& other);
    // Copies every record (and attachment) of source into this file; true when every save succeeded.
    bool copyAllDataFrom(CVelda& source);
    bool resetFilters();
    bool setFilter(short attId, const char* op, const char* value);
    bool setFilter(short attId, const char* op, short value);
    bool setFilter(short attId, const char* op, long value);
    bool setFilter(short attId, const char* op, float value);
    bool setFilter(short attId, const char* op, double value);
    bool setFilter(short attId, const char* op, const wchar_t* value, int charset);

    // --- streams ---
    bool readStreamBuffer(const CQbStreamBuffer& buffer);
    bool readStreamBuffer(const unsigned char* data, long length);
    bool readStreamFile(const char* path);
    bool readStreamFile(const wchar_t* path);
    bool writeStreamBuffer(CQbStreamBuffer& out);
    bool writeStreamFile(const char* path);
    bool writeStreamFile(const wchar_t* path);

    // --- current record and keys (text, numeric and wide object IDs) ---
    bool fetchEqualRec(const char* classId, const char* objId);
    bool fetchEqualRec(const char* classId, unsigned long objId);
    bool fetchEqualRec(const char* classId, const wchar_t* objId, int charset);
    bool fetchEqualOrNextRec(const char* classId, const char* objId);
    bool fetchEqualOrNextRec(const char* classId, unsigned long objId);
    bool fetchEqualOrNextRec(const char* classId, const wchar_t* objId, int charset);
    bool fetchFirstRec();
    bool fetchLastRec();
    bool fetchFirstMember(const char* classId);
    bool fetchLastMember(const char* classId);
    // From the current record; at the end it stays current and the result is false.
    bool fetchNextRec();
    bool fetchPrevRec();
    bool fetchNextMember();
    bool fetchPrevMember();
    bool existRec(const char* classId, const char* objId);
    bool existRec(const char* classId, unsigned long objId);
    bool existRec(const char* classId, const wchar_t* objId, int charset);
    bool deleteRec(const char* classId, const char* objId);
    bool deleteRec(const char* classId, unsigned long objId);
    bool deleteRec(const char* classId, const wchar_t* objId, int charset);
    bool createRec(const char* classId, const char* objId);
    bool createRec(const char* classId, unsigned long objId);
    bool createRec(const char* classId, const wchar_t* objId, int charset);
    // Stores the current record with the pending attachment (or its removal).
    bool saveRec();
    bool copyRecFrom(const CQbRec& r);
    bool copyRecTo(CQbRec& r);
    bool isRecEqualTo(const CQbRec& r);
    bool isRecMember(const char* classId);
    const qb_record* curRecPtr() const { return rec_; }
    int curRecSize() const;
    bool getId(char* classId, char* objId);
    bool getId(char* classId, unsigned long& objId);
    bool getId(char* classId, CWsz& objId, int charset);
    bool getClassId(char* classId);
    bool getObjId(char* objId);
    bool getObjId(unsigned long& objId);
    bool getObjId(CWsz& objId, int charset);
    bool setId(const char* classId, const char* objId);
    bool setId(const char* classId, unsigned long objId);
    bool setId(const char* classId, const wchar_t* objId, int charset);
    bool setClassId(const char* classId);
    bool setObjId(const char* objId);
    bool setObjId(unsigned long objId);
    bool setObjId(const wchar_t* objId, int charset);
    static unsigned long classIdAsDw(const char* classId, int length);
    bool sClassIdToDw(const char* classId, unsigned long& dw);
    // Four characters and a terminator into out (5 bytes).
    static void dwClassIdToSz(unsigned long dw, char* out);

    // --- attachments ---
    bool setAttachment(const void* data, long length);
    bool removeAttachment();
    // The stored attachment of the current record's key, not the pending one.
    bool getAttachment(CByteBuffer& out);
    bool getAttachment(void* out, long size, long& length);
    bool getAttachmentLength(unsigned long& length);

    // --- attributes of the current record (checks: record -24, file -15, data type -18) ---
    bool getByte(short attId, unsigned char& value);
    bool setByte(short attId, unsigned char value);
    bool getByteArray(short attId, unsigned char* out, int maxBytes, int& count);
    bool getByteArray(short attId, CByteBuffer& out);
    bool setByteArray(short attId, const unsigned char* values, int count);
    bool getShort(short attId, short& value);
    bool setShort(short attId, short value);
    bool getShortArray(short attId, short* out, int maxCount, int& count);
    bool getShortArray(short attId, CInt16Array& out);
    bool setShortArray(short attId, const short* values, int count);
    bool getLong(short attId, long& value);
    bool setLong(short attId, long value);
    bool getLongArray(short attId, long* out, int maxCount, int& count);
    bool getLongArray(short attId, CInt32Array& out);
    bool setLongArray(short attId, const long* values, int count);
    bool getDate(short attId, QbDataType::date& value);
    bool setDate(short attId, const QbDataType::date& value);
    bool getDateArray(short attId, QbDataType::date* out, int maxCount, int& count);
    bool setDateArray(short attId, const QbDataType::date* values, int count);
    bool getFloat(short attId, float& value);
    bool setFloat(short attId, float value);
    bool getFloatArray(short attId, float* out, int maxCount, int& count);
    bool getFloatArray(short attId, CFloatArray& out);
    bool setFloatArray(short attId, const float* values, int count);
    bool getDouble(short attId, double& value);
    bool setDouble(short attId, double value);
    bool getDoubleArray(short attId, double* out, int maxCount, int& count);
    bool getDoubleArray(short attId, CDoubleArray& out);
    bool setDoubleArray(short attId, const double* values, int count);
    bool getPoint(short attId, float (&value)[3]);
    bool setPoint(short attId, const float (&value)[3]);
    bool getPointArray(short attId, float (*out)[3], int maxCount, int& count);
    bool setPointArray(short attId, const float (*values)[3], int count);

    // Raw items of the attribute's data type (no type check; file -15 before record -24).
    bool getBinary(short attId, CByteBuffer& out);
    bool getBinary(short attId, void* out, int outSize);
    bool getBinary(short attId, void* out);
    bool getBinaryArray(short attId, CByteBuffer& out, int& count);
    bool getBinaryArray(short attId, void* out, int itemSize, int maxCount, int& count);
    bool getBinaryArray(short attId, void* out, int maxCount, int& count);
    bool setBinary(short attId, const void* value);
    bool setBinaryArray(short attId, const void* values, int count);

    // Texts: narrow, wide through a charset (-1: the attribute's own), multi-line,
    // and fixed-length text items of user types.
    bool getSz(short attId, char* out, int size);
    bool getSz(short attId, CChBuffer& out);
    bool setSz(short attId, const char* text);
    bool getWsz(short attId, wchar_t* out, int outSizeInBytes, int charset);
    bool getWsz(short attId, CWsz& out, int charset);
    bool setWsz(short attId, const wchar_t* text, int charset);
    bool getWszArray(short attId, CWszArray& out, int charset);
    bool setWszArray(short attId, const CWszArray& lines, int charset);

    bool removeAttribute(short attId);
    bool removeAllAttributes();
    bool getNmbOfAttItems(short attId, int& n);
    bool getAttributeInfo(CQbAttributeInfo& info);

    short getLastError() const { return lastError_; }

private:
    // Frees the current record and the pending attachment.
    void release();
    void dropAttachment();
    // Takes a shared handle; false (no file) for a bad one.
    bool attach(short hQb);
    // Takes a handle the object opened itself; false (its code the last error) when negative.
    bool takeHandle(short hQb);
    // Sets the last error to 0; false with -15 without a file.
    bool begin();
    // Stores the code; true only for 0.
    bool fail(short code);
    // Starts a method that needs a file and a current record.
    bool beginWithRecord();
    // The same checks the other way round: the record (-24) before the file (-15).
    bool beginRecordFirst();
    // Replaces the current record by a found one; false (the engine's last error kept) for null.
    bool take(qb_record* found);
    // The text form of an object ID key: refuses numeric-ID files (-18).
    bool textKey();
    bool numericKey();
    // A wide object ID as text in the charset's code page; false when it cannot be converted.
    bool wideKey(const wchar_t* objId, int charset, char* out);
    bool fetch(const char* classId, const char* objId, short flag);
    bool removeRec(const char* classId, const char* objId);
    bool storeKey(const char* classId, const char* objId);
    bool step(qb_record* (*walk)(qb_file_handle, const qb_record*));

    // Attribute access helpers.
    bool typed(short attId, short dataType);
    bool getValue(short attId, short dataType, void* out, int size);
    bool getArray(short attId, short dataType, void* out, int itemSize, int maxCount, int& count);
    // A new engine block with every item of the attribute, or null (count 0).
    void* copyAll(short attId, short dataType, int& count);
    bool setValues(short attId, short dataType, const void* values, int count);
    bool insert(short attId, const void* values, int count);
    int itemSize(short attId);
    bool getFixedTexts(short attId, CWszArray& out, int charset);
    bool setFixedTexts(short attId, const CWszArray& texts, int charset);

    short hQb_;
    short lastError_;
    qb_record* rec_;
    long attachmentLength_;
    unsigned char* attachment_;
};
// Engine-wide functions.
namespace QbEngine {
typedef short filetypeId;
KESTRUM_API int countOfDatabases();
KESTRUM_API void enableWarningMessages();
KESTRUM_API void disableWarningMessages();
KESTRUM_API void enableThreadCheck();
KESTRUM_API void checkThreads();
KESTRUM_API filetypeId getFiletypeId(const char* path);
KESTRUM_API filetypeId getFiletypeId(const wchar_t* path);
} // namespace QbEngine

#if !defined(_WIN64)
static_assert(sizeof(CVelda) == 16, "CVelda keeps its five fields");
#endif
