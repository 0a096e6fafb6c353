// The public records of a model's light, material, pen and 2-D bitmap, and the item arrays that
// hold copies of them (CQmArray and its typed descendants).
//
// The records are packed (no gaps between fields) since they cross module borders as they are.
#pragma once

#include <cstdint>

#include "base/kestrum_api.h"

#pragma pack(push, 1)
// A light: the engine's lamp record unchanged.
class KESTRUM_API CQmdLamp {
public:
    CQmdLamp();
    void reset();

    uint16_t kind;
    float position[3];
    float colors[3][3];  // colours 1 to 3: red, green, blue each
    float value;
    float angle;
};

// A material; the texture bytes of one obtained from a model stay that model's.
class KESTRUM_API CQmdMaterial {
public:
    CQmdMaterial();
    void reset();

    uint16_t materialId;
    int32_t textureNumber;
    wchar_t name[41];
    uint8_t red, green, blue;
    uint16_t shininess;
    uint16_t transparency;
    float textureScaleU;
    float textureScaleV;
    uint16_t textureMapping;
    const uint8_t* textureBytes;
    int32_t textureByteCount;
};

// A pen with its line colour; width negative: pixels.
class KESTRUM_API CQmdPen {
public:
    CQmdPen();
    void reset();

    wchar_t name[41];
    int16_t width;
    uint32_t lineStyle;
    uint8_t red, green, blue;
};

// A 2-D bitmap element's picture; the bytes stay the model's.
class KESTRUM_API CQmd2dBitmap {
public:
    CQmd2dBitmap();
    void reset();

    long bitmapNumber;
    const uint8_t* data;
    long length;
};

// count items of itemSize bytes each, owned.
class KESTRUM_API CQmArray {
public:
    explicit CQmArray(short itemSize);
    // Same item size, then copyFrom.
    CQmArray(const CQmArray& other);
    CQmArray& operator=(const CQmArray& other);
    ~CQmArray();
    // Frees the items; count 0.
    void reset();

    // Appends a copy of the item: false for a null item, or out of memory (the items stay).
    bool appendItem(const void* item);
    // Frees the own items, then appends every item of other: false when an item is missing or
    // memory runs out (the array is then empty).
    bool copyFrom(const CQmArray& other);
    // The item's address; a shared block of zeros out of range.
    const void* itemAt(int i) const;
    long length() const { return m_count; }
    short itemSize() const { return m_itemSize; }

private:
    long m_count;
    short m_itemSize;
    unsigned char* m_items;
};

class KESTRUM_API CQmd2dBitmapArray : public CQmArray {
public:
    CQmd2dBitmapArray();
    bool appendBitmap(const CQmd2dBitmap& b) { return appendItem(&b); }
    const CQmd2dBitmap& bitmapAt(int i) const { return *static_cast<const CQmd2dBitmap*>(itemAt(i)); }
};

class KESTRUM_API CQmdMaterialArray : public CQmArray {
public:
    CQmdMaterialArray();
    bool appendMaterial(const CQmdMaterial& m) { return appendItem(&m); }
    const CQmdMaterial& materialAt(int i) const { return *static_cast<const CQmdMaterial*>(itemAt(i)); }
};

// Items of 10 characters: a tag name zero-filled, not terminated when all 10 are used.
class KESTRUM_API CQmdTagArray : public CQmArray {
public:
    static constexpr int kTagSize = 10;
    CQmdTagArray();
    // Up to 10 characters of the tag in a zero-filled item; false for a null tag or no memory.
    bool appendTag(const char* tag);
    const char* tagAt(int i) const { return static_cast<const char*>(itemAt(i)); }
    long nmbOfTags() const { return length(); }
};
#pragma pack(pop)

// Fails the n-th growth of an item array from now on as if memory had run out (n below 1: never).
// Only tests use it.
KESTRUM_CAPI void qmd_array_test_fail_after(int n);

#if !defined(_WIN64)
static_assert(sizeof(CQmdLamp) == 58, "lamp record is 58 bytes");
static_assert(sizeof(CQmdMaterial) == 113, "material record is 113 bytes");
static_assert(sizeof(CQmdPen) == 91, "pen record is 91 bytes");
static_assert(sizeof(CQmd2dBitmap) == 12, "2-D bitmap record is 12 bytes");
static_assert(sizeof(CQmArray) == 10, "item array is count, item size and items");
#endif
