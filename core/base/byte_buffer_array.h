// CByteBufferArray: a list of byte blocks, each tagged with a caller's id.
#pragma once

#include "base/kestrum_api.h"

// One entry: its own copy of length bytes (with 2 zero bytes behind them).
struct byteBufferEntry {
    long id;
    long length; // at least 1
    unsigned char* data;
};

class KESTRUM_API CByteBufferArray {
public:
    CByteBufferArray();
    CByteBufferArray(const CByteBufferArray& other);
    CByteBufferArray& operator=(const CByteBufferArray& other);
    ~CByteBufferArray();
    void reset();

    int length() const;
    bool append(const void* data, long id, long length);
    bool append(const CByteBufferArray& other);
    // Before index; an index out of range appends. False for null data, a length
    // below 1 or no memory (the array unchanged).
    bool insertAt(int index, const void* data, long id, long length);
    bool updateAt(int index, const void* data, long id, long length);
    bool deleteAt(int index);
    // The entry's bytes, id and length; null, 0 and 0 out of range.
    const unsigned char* dataAt(int index, long& id, long& length) const;
    // Bytes and length of the first entry with the id; null and 0 when none.
    const unsigned char* findId(long id, long& length) const;
    int indexOf(long id) const;
    // Ascending ids; equal ids keep their order.
    void sortById();

private:
    int m_count;
    byteBufferEntry* m_entries;
};
