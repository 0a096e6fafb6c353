// Dictionaries in memory: creating and releasing them, their key layout, the
// attribute and class tables with their symbols, and editing them.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "database/ddq_dictionary.h"

namespace {

// Keeps dictionaries reachable through handles and translates between IDs and symbols. Most public
// calls first turn the handle into a ddq_dictionary, then search its attribute or class table from
// the front. The attribute table is flat: the members of a compound type follow its own entry and
// carry IDs up to 999, so the order of entries matters. Code that fills a dictionary must
// therefore append a type first and its members straight after it. The setters and append
// functions take the dictionary pointer itself and do not test it for null.
constexpr int kSymbolBuffer = 23;

// Case-insensitive for the letters A to Z only.
bool sameSymbol(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        char x = *a, y = *b;
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 'a' + 'A');
        if (x != y)
            return false;
        // x equals y here, so a zero means both texts ended together. "AB" against "ABC" has
        // already failed above.
        if (!x)
            return true;
    }
}

// dest must hold 23 bytes, as all of them are written: up to 22 characters and at least one zero.
void copySymbol(char* dest, const char* symbol)
{
    memset(dest, 0, kSymbolBuffer);
    strncpy(dest, symbol, 22);
}

// The sign of the ID is ignored, so -1005 finds the entry 1005. Returns the index in the table, or
// -1.
int findAttribute(const ddq_dictionary* d, int id)
{
    uint16_t key = static_cast<uint16_t>(abs(id));
    for (int i = 0; i < d->n_attributes; ++i)
        if (d->attributes[i].id == key)
            return i;
    return -1;
}

bool hasDecimals(int type)
{
    return type == QB_TYPE_FLOAT || type == QB_TYPE_DOUBLE || type == QB_TYPE_POINT;
}

// Lets callers pass null for values they do not need.
void setOut(unsigned short* out, int value)
{
    if (out)
        *out = static_cast<unsigned short>(value);
}

} // namespace

// On success the caller holds the handle and gives it back through ddq_releasedatabase. The tables
// are filled afterwards with the append functions.
ddq_handle ddq_createdatabase(const char* fileMask, unsigned short pageSize, short keyType, unsigned short keyKind,
                              unsigned short classIdLength, unsigned short objectIdLength, uint32_t userVersion)
{
    ddq_dictionary* d = nullptr;
    ddq_handle handle = qb_new_dictionary_handle(&d);
    if (handle < 0)
        return -1;
    if (fileMask)
        strncpy(d->file_mask, fileMask, sizeof d->file_mask - 1);
    d->page_size = pageSize;
    d->key_type = keyType;
    d->key_kind = keyKind;
    d->class_id_length = classIdLength;
    d->object_id_length = objectIdLength;
    d->user_version = userVersion;
    return handle;
}

short ddq_releasedatabase(ddq_handle dictionary)
{
    qb_release_dictionary_handle(dictionary);
    return 0;
}

void* ddq_getdbptr(ddq_handle dictionary)
{
    return qb_dictionary_from_handle(dictionary);
}

// An invalid handle gives -1.
int32_t ddq_getupdatevernmb(ddq_handle dictionary)
{
    ddq_dictionary* d = qb_dictionary_from_handle(dictionary);
    return d ? static_cast<int32_t>(d->update_version) : -1;
}

// With an invalid handle the outputs keep their old values, unlike in ddq_getattinfo, which zeroes
// them first.
short ddq_getIDinfo(ddq_handle dictionary, unsigned short* keyType, unsigned short* keyKind,
                    unsigned short* classIdLength, unsigned short* objectIdLength)
{
    ddq_dictionary* d = qb_dictionary_from_handle(dictionary);
    if (!d)
        return -1;
    setOut(keyType, d->key_type);
    setOut(keyKind, d->key_kind);
    setOut(classIdLength, d->class_id_length);
    setOut(objectIdLength, d->object_id_length);
    return 0;
}

// Describes one attribute. Basic types take length and decimals from the table entry, while for
// user types the decimals field tells the two kinds apart. Any output may be null.
short ddq_getattinfo(ddq_handle dictionary, qb_attribute_id id, char* symbol, unsigned short* dataType,
                     unsigned short* itemSize, unsigned short* length, unsigned short* decimals)
{
    if (symbol)
        symbol[0] = 0;
    setOut(dataType, 0);
    setOut(itemSize, 0);
    setOut(length, 0);
    setOut(decimals, 0);
    ddq_dictionary* d = qb_dictionary_from_handle(dictionary);
    int i = d ? findAttribute(d, id) : -1;
    if (i < 0)
        return -1;
    const ddq_attribute& a = d->attributes[i];
    if (symbol)
        copySymbol(symbol, a.symbol);
    int type = qb_attribute_datatype(abs(id));
    int size = ddq_type_size(d, type);
    setOut(itemSize, size);
    if (type < QB_TYPE_USER_FIRST) {
        setOut(dataType, type);
        setOut(length, a.length);
        if (hasDecimals(type))
            setOut(decimals, a.decimals);
    } else if (a.decimals == 1) {
        // A user type with decimals equal to 1 is a fixed-length text, and its length is its item
        // size.
        setOut(dataType, QB_TYPE_FIXED_TEXT);
        setOut(length, size);
    } else {
        // Compound types report no length or decimals. Their members are read with
        // ddq_getrecmemberinfo.
        setOut(dataType, QB_TYPE_COMPOUND);
    }
    return 0;
}

// Members count from 0. Returns 1 once member is past the last one, so a caller can count upwards
// until then, and -1 when the attribute has no members to list or is unknown.
short ddq_getrecmemberinfo(ddq_handle dictionary, qb_attribute_id id, short member, char* symbol,
                           unsigned short* dataType, unsigned short* itemSize, unsigned short* length,
                           unsigned short* decimals)
{
    if (symbol)
        symbol[0] = 0;
    ddq_dictionary* d = qb_dictionary_from_handle(dictionary);
    if (!d || qb_attribute_datatype(abs(id)) < 999 || member < 0)
        return -1;
    int i = findAttribute(d, id);
    if (i < 0 || d->attributes[i].decimals == 1)
        return -1;
    // Steps from the type's own entry: if that is at index 5, member 0 is at 6 and member 2 at 8.
    // An ID above 999 or the end of the table closes the member list.
    for (int step = 0; step <= member; ++step)
        if (++i >= d->n_attributes || d->attributes[i].id > 999)
            return 1;
    const ddq_attribute& m = d->attributes[i];
    if (symbol)
        copySymbol(symbol, m.symbol);
    // In a member entry the id field holds the data type.
    setOut(dataType, m.id);
    setOut(length, m.length);
    setOut(decimals, hasDecimals(m.id) ? m.decimals : 0);
    // A fixed text takes its size from its own entry, since that differs from member to member.
    setOut(itemSize, m.id == QB_TYPE_FIXED_TEXT ? m.length : ddq_type_size(d, m.id));
    return 0;
}

// symbol must hold 23 bytes. An unknown ID or handle gives "?".
char* ddq_attIDtosymbol(ddq_handle dictionary, qb_attribute_id id, char* symbol)
{
    ddq_dictionary* d = qb_dictionary_from_handle(dictionary);
    int i = d ? findAttribute(d, id) : -1;
    copySymbol(symbol, i >= 0 ? d->attributes[i].symbol : "?");
    return symbol;
}

qb_attribute_id ddq_attsymboltoID(ddq_handle dictionary, const char* symbol)
{
    ddq_dictionary* d = qb_dictionary_from_handle(dictionary);
    if (!d || !symbol)
        return 0;
    // Entries below 1000 are passed over, so a member's symbol is not mistaken for an attribute.
    // The first match wins.
    for (int i = 0; i < d->n_attributes; ++i)
        if (d->attributes[i].id >= 1000 && sameSymbol(d->attributes[i].symbol, symbol))
            return static_cast<qb_attribute_id>(d->attributes[i].id);
    return 0;
}

char* ddq_classIDtosymbol(ddq_handle dictionary, const char* classId, char* symbol)
{
    ddq_dictionary* d = qb_dictionary_from_handle(dictionary);
    const char* found = "?";
    if (d && classId) {
        // Compares at most four bytes, the size of a stored class ID. classId needs no terminator
        // but must have that many readable bytes.
        size_t n = d->class_id_length < 4 ? d->class_id_length : 4;
        for (int i = 0; i < d->n_classes; ++i)
            if (memcmp(d->classes[i].id, classId, n) == 0) {
                found = d->classes[i].symbol;
                break;
            }
    }
    copySymbol(symbol, found);
    return symbol;
}

// classId receives exactly four bytes and no terminator, so a four-character ID is not a C string.
// It is zeroed even when null is returned.
char* ddq_classsymboltoID(ddq_handle dictionary, const char* symbol, char* classId)
{
    memset(classId, 0, 4);
    ddq_dictionary* d = qb_dictionary_from_handle(dictionary);
    if (!d || !symbol)
        return nullptr;
    size_t n = d->class_id_length < 4 ? d->class_id_length : 4;
    for (int i = 0; i < d->n_classes; ++i)
        if (sameSymbol(d->classes[i].symbol, symbol)) {
            memcpy(classId, d->classes[i].id, n);
            return classId;
        }
    return nullptr;
}

// Writes the mask twice, each followed by a bar: "*.dat" gives "*.dat|*.dat|". buffer must hold 30
// bytes, and longer results are cut to fit.
short ddq_makemask(ddq_handle dictionary, char* buffer)
{
    ddq_dictionary* d = qb_dictionary_from_handle(dictionary);
    if (!d)
        return -1;
    snprintf(buffer, 30, "%s|%s|", d->file_mask, d->file_mask);
    return 0;
}

void ddq_set_load_mode(ddq_dictionary* d, uint16_t loadMode)
{
    d->load_mode = loadMode;
}

void ddq_set_update_version(ddq_dictionary* d, uint32_t updateVersion)
{
    d->update_version = updateVersion;
}

// A symbol that is too long is refused rather than cut, because two cut symbols could become the
// same.
short ddq_append_attribute(ddq_dictionary* d, uint16_t id, const char* symbol, uint8_t length, uint8_t decimals)
{
    if (!symbol || strlen(symbol) > DDQ_SYMBOL_MAX)
        return -1;
    ddq_attribute a{};
    a.id = id;
    strncpy(a.symbol, symbol, DDQ_SYMBOL_MAX);
    a.length = length;
    a.decimals = decimals;
    return ddq_append_entry(d->attributes, d->n_attributes, a);
}

// Class IDs have one to four characters. Shorter ones are padded with zeros, so "A" is stored as
// 'A', 0, 0, 0.
short ddq_append_class(ddq_dictionary* d, const char* classId, const char* symbol)
{
    size_t idLength = classId ? strlen(classId) : 0;
    if (!symbol || strlen(symbol) > DDQ_SYMBOL_MAX || idLength == 0 || idLength > 4)
        return -1;
    ddq_class c{};
    memcpy(c.id, classId, idLength);
    strncpy(c.symbol, symbol, DDQ_SYMBOL_MAX);
    return ddq_append_entry(d->classes, d->n_classes, c);
}
