// Data types of attributes: the id-to-type rule, item sizes, user types
// registered in a dictionary, and the charsets of text attributes.
#include <stdio.h>
#include <stdlib.h>

#include "database/ddq_dictionary.h"

namespace {

// Answers what type an attribute id has and how many bytes one item of that type takes. The id
// alone decides the type; the size comes from the built-in types first and then from the user
// types registered in the dictionary record, which loading a DDQ file or ddq_registerdatatype
// fills. Unknown ids and types raise a warning through one shared helper. The exported functions
// resolve the handle and pass on to the record-level ones. Charsets sit in a separate table
// searched by attribute id.
void warnUnknown(const char* format, int value)
{
    char text[128];
    snprintf(text, sizeof text, format, static_cast<short>(value));
    qb_warn(QB_W_UNKNOWN_TYPE, text);
}

// Item size of a built-in type; 0 for any other.
int builtinSize(int type)
{
    // Fixed text is not listed, since its size is the length of the individual member, which the
    // DDQ loader reads itself.
    switch (type) {
    case QB_TYPE_TEXT:
    case QB_TYPE_BYTE:
        return 1;
    case QB_TYPE_SHORT:
        return 2;
    case QB_TYPE_LONG:
    case QB_TYPE_DATE:
    case QB_TYPE_FLOAT:
        return 4;
    case QB_TYPE_DOUBLE:
        return 8;
    case QB_TYPE_POINT:
        return 12;
    default:
        return 0;
    }
}

} // namespace

short qb_attribute_datatype(int id)
{
    int a = abs(id);
    // Values below 1000 are types already and come back unchanged.
    if (a < 1000)
        return static_cast<short>(a);
    // The last three digits decide: 1230 gives 230, a long; 2510 gives 510, a text.
    int m = a % 1000;
    if (m < 50)
        return QB_TYPE_BYTE;
    if (m < 100 || m >= 900) {
        warnUnknown("Unknown attributetype (id=%hd)", a);
        return static_cast<short>(a);
    }
    if (m < 200)
        return QB_TYPE_SHORT;
    if (m < 250)
        return QB_TYPE_LONG;
    if (m < 300)
        return QB_TYPE_DATE;
    if (m < 400)
        return QB_TYPE_FLOAT;
    if (m < 450)
        return QB_TYPE_DOUBLE;
    if (m < 500)
        return QB_TYPE_POINT;
    if (m < 600)
        return QB_TYPE_TEXT;
    // 600 to 899 remain: user types, where the full id is the type, so 1650 stays 1650.
    return static_cast<short>(a);
}

bool ddq_is_usertype_id(int id)
{
    int a = abs(id);
    int m = a % 1000;
    return a >= 1000 && m >= 600 && m < 900;
}

// A result of 0 can also mean a type registered with size 0, such as a compound without members.
uint16_t ddq_usertype_size(const ddq_dictionary* d, int type)
{
    for (int i = 0; i < d->n_usertypes; ++i)
        if (d->usertypes[i].id == static_cast<uint16_t>(type))
            return d->usertypes[i].size;
    return 0;
}

short ddq_type_size(const ddq_dictionary* d, int type)
{
    int a = abs(type);
    // Built-in types are tried first, so a registration under the same number cannot change their
    // size.
    if (int size = builtinSize(a))
        return static_cast<short>(size);
    if (uint16_t size = d ? ddq_usertype_size(d, a) : 0)
        return static_cast<short>(size);
    warnUnknown("Unknown attributesize (id=%hd)", a);
    return 0;
}

short qb_datatype_size(ddq_handle dictionary, int type)
{
    int a = abs(type);
    // Built-in sizes need no dictionary, so the handle is looked up only for other types.
    if (int size = builtinSize(a))
        return static_cast<short>(size);
    return ddq_type_size(qb_dictionary_from_handle(dictionary), a);
}

short ddq_register_usertype(ddq_dictionary* d, short id, uint16_t size)
{
    for (int i = 0; i < d->n_usertypes; ++i) {
        if (d->usertypes[i].id != static_cast<uint16_t>(id))
            continue;
        if (d->usertypes[i].size == size)
            return 1;
        char detail[32];
        snprintf(detail, sizeof detail, "AttId = %hd", id);
        return qb_report_error_ansi(QB_E_USER_SIZE, detail);
    }
    void* grown = qb_realloc_mem(d->usertypes, static_cast<int>(sizeof(ddq_usertype)) * (d->n_usertypes + 1));
    // The block has already been resized when the count limit is tested, so whichever pointer is
    // current gets freed. Failure here empties the whole table, unlike ddq_append_entry, which
    // keeps the old entries.
    if (!grown || d->n_usertypes == INT16_MAX) {
        qb_free_mem(grown ? grown : d->usertypes);
        d->usertypes = nullptr;
        d->n_usertypes = 0;
        return qb_report_error(QB_E_NOMEM, nullptr);
    }
    d->usertypes = static_cast<ddq_usertype*>(grown);
    d->usertypes[d->n_usertypes++] = {static_cast<uint16_t>(id), size};
    return 0;
}

short qb_add_charset(ddq_dictionary* d, short id, uint8_t charset)
{
    // The first entry for an id wins: a later call with another charset returns 0 and changes
    // nothing.
    for (int i = 0; i < d->n_charsets; ++i)
        if (d->charsets[i].id == static_cast<uint16_t>(id))
            return 0;
    return ddq_append_entry(d->charsets, d->n_charsets, ddq_charset{static_cast<uint16_t>(id), charset, {0, 0, 0}});
}

short ddq_getdatatype(qb_attribute_id id)
{
    return qb_attribute_datatype(id);
}

short ddq_datatypesize(ddq_handle dictionary, short dataType)
{
    return qb_datatype_size(dictionary, dataType);
}

short ddq_attitemsize(ddq_handle dictionary, qb_attribute_id id)
{
    return qb_datatype_size(dictionary, qb_attribute_datatype(id));
}

short ddq_registerdatatype(ddq_handle dictionary, short typeId, unsigned short itemSize)
{
    ddq_dictionary* d = qb_dictionary_from_handle(dictionary);
    if (!d)
        return QB_E_FILE_HANDLE;
    return ddq_register_usertype(d, typeId, itemSize);
}

// 0 stands for a bad handle, an id without an entry and a stored charset of 0 alike.
short ddq_getcharset(ddq_handle dictionary, qb_attribute_id id)
{
    ddq_dictionary* d = qb_dictionary_from_handle(dictionary);
    if (!d)
        return 0;
    uint16_t key = static_cast<uint16_t>(abs(id));
    for (int i = 0; i < d->n_charsets; ++i)
        if (d->charsets[i].id == key)
            return d->charsets[i].charset;
    return 0;
}
