// Internal interface of Velda records: the header length, decoding attribute
// items and finding them, shared by the attribute functions and the filters.
#pragma once

#include "database/qb_file.h"
#include "database/velda_records.h"

// H: length word, class ID and object ID.
inline int qb_header_length(const qb_file* f)
{
    return 2 + f->class_id_length + f->object_id_length;
}
inline int qb_record_length(const qb_record* r)
{
    return qb_get_u16(r);
}

// Code page of a text attribute: the charset's, or (charset below 0) that of
// the charset the dictionary lists for the attribute.
inline unsigned qb_text_codepage(ddq_handle dictionary, qb_attribute_id id, int charset)
{
    return qb_charset_codepage(charset < 0 ? ddq_getcharset(dictionary, id) : charset);
}

// One decoded attribute item of a record.
struct qb_item {
    int offset;       // of the id word
    int id;           // as stored (negative for an array)
    int type;
    int count;
    int item_size;
    int values;       // offset of the first value
    int total;        // bytes of the whole item
};

// Decodes the item at offset; false (warning 102 when it overruns) when unreadable.
VELDA_INTERNAL bool qb_attribute_item_at(const qb_file* f, const qb_record* r, int offset, qb_item* item);
// Finds the item with |id|; 1 found, 0 absent, -1 damaged record.
VELDA_INTERNAL int qb_find_attribute(const qb_file* f, const qb_record* r, int id, qb_item* item);
// Copies the values of an item as qbcopyatt does.
VELDA_INTERNAL void* qb_copy_item(const qb_record* r, const qb_item& item, uint16_t* count, void* buffer,
                                  short bufferSize);
// Writes a text key field: blanks, then at most n characters of text (null:
// none) up to the first byte below 32.
VELDA_INTERNAL void qb_set_text_field(uint8_t* field, int n, const char* text);
