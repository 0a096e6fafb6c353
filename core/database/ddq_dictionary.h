// Internal interface of the Velda data dictionary: the dictionary record, its
// tables, the id-to-type rule, loading, user types and the editing functions
// the dictionary builder uses.
#pragma once

#include <stdint.h>

#include "database/qb_runtime.h"

#pragma pack(push, 1)
// One attribute (or compound member) entry; also its layout in a DDQ file.
struct ddq_attribute {
    uint16_t id;       // attribute id; below 999: member of the compound type above, id = its type
    char symbol[22];   // zero-terminated, at most 21 characters
    uint8_t length;    // shown/allowed text length; item size of 201 members and simple user types
    uint8_t decimals;  // decimals of 215/216/217; for user types 1 marks a simple type
};
// One class entry; also its file layout.
struct ddq_class {
    char id[4];        // the first class-ID-length bytes are significant
    char symbol[22];
};
// Charset of a text attribute; also its file layout.
struct ddq_charset {
    uint16_t id;
    uint8_t charset;   // charset number (see qb_charset_codepage)
    uint8_t reserved[3];
};
#pragma pack(pop)
static_assert(sizeof(ddq_attribute) == 26, "attribute entry is 26 bytes");
static_assert(sizeof(ddq_class) == 26, "class entry is 26 bytes");
static_assert(sizeof(ddq_charset) == 6, "charset entry is 6 bytes");

// Item size of a user data type.
struct ddq_usertype {
    uint16_t id;
    uint16_t size;
};
static_assert(sizeof(ddq_usertype) == 4, "user-type entry is 4 bytes");

// A loaded (or in-memory) dictionary. The tables are engine-heap blocks.
struct ddq_dictionary {
    char file_mask[14];          // data file name pattern, zero-terminated
    int16_t key_type;            // -4: long object IDs; 0 or more: text object IDs
    uint16_t class_id_length;    // 1..4
    uint16_t object_id_length;
    uint16_t reserved;
    uint16_t page_size;
    uint32_t user_version;       // 0: data files are not checked
    uint16_t key_kind;           // 1: class ID + object ID; 2: object ID alone
    uint8_t password[10];        // scrambled; all zero: none
    uint16_t load_mode;          // 0: reading only; other: editing
    int16_t n_usertypes;
    ddq_usertype* usertypes;
    int16_t n_attributes;
    ddq_attribute* attributes;
    int16_t n_classes;
    ddq_class* classes;
    int16_t n_charsets;
    ddq_charset* charsets;
    wchar_t file_name[QB_MAX_PATH + 1];
    uint32_t update_version;
};

// DDQ file versions.
constexpr uint32_t DDQ_VERSION_OLD = 11;
constexpr uint32_t DDQ_VERSION = 12;
constexpr int DDQ_KEY_TYPE_LONG = -4;
constexpr int DDQ_SYMBOL_MAX = 21;

// Type of an attribute id (by its absolute value); warns 101 for ids without one.
VELDA_INTERNAL short qb_attribute_datatype(int id);
// Item size of a type; user types from the dictionary; 0 with warning 101 when unknown.
VELDA_INTERNAL short qb_datatype_size(ddq_handle dictionary, int type);
// True for ids whose type is the id itself (id mod 1000 in 600..899, id >= 1000).
VELDA_INTERNAL bool ddq_is_usertype_id(int id);
// Item size of a type on a dictionary record (may be null); 0 with warning 101 when unknown.
VELDA_INTERNAL short ddq_type_size(const ddq_dictionary* d, int type);
// Item size of a user type in the record's table; 0 when not registered.
VELDA_INTERNAL uint16_t ddq_usertype_size(const ddq_dictionary* d, int type);
// 0 registered, 1 present with the same size, -28 other size, -2 out of memory.
VELDA_INTERNAL short ddq_register_usertype(ddq_dictionary* d, short id, uint16_t size);
// Appends a charset entry unless the id is listed; 0, or -2.
VELDA_INTERNAL short qb_add_charset(ddq_dictionary* d, short id, uint8_t charset);
// Loads a DDQ file (see ddq_opendatabasew).
VELDA_INTERNAL ddq_handle ddq_load_file(const wchar_t* fileName, int loadMode, const char* password);

// Appends an entry to one of the record's tables, growing it by one;
// 0, or -2 (reported) when memory ran out or the count is at its limit.
template <typename Entry>
short ddq_append_entry(Entry*& table, int16_t& n, const Entry& entry)
{
    if (n == INT16_MAX)
        return qb_report_error(QB_E_NOMEM, nullptr);
    void* grown = qb_realloc_mem(table, static_cast<int>(sizeof(Entry)) * (n + 1));
    if (!grown)
        return qb_report_error(QB_E_NOMEM, nullptr);
    table = static_cast<Entry*>(grown);
    table[n++] = entry;
    return 0;
}

// Editing of a dictionary held in memory (the dictionary builder uses these).
// A dictionary made in memory becomes savable once its load mode is editing.
VELDA_INTERNAL void ddq_set_load_mode(ddq_dictionary* d, uint16_t loadMode);
VELDA_INTERNAL void ddq_set_update_version(ddq_dictionary* d, uint32_t updateVersion);
// Appends an attribute or member entry; 0, -2, or -1 for a symbol over 21 characters.
VELDA_INTERNAL short ddq_append_attribute(ddq_dictionary* d, uint16_t id, const char* symbol, uint8_t length,
                                          uint8_t decimals);
// Appends a class; 0, -2, or -1 for a bad class ID or symbol.
VELDA_INTERNAL short ddq_append_class(ddq_dictionary* d, const char* classId, const char* symbol);

// Password scrambling. The key is a setting: the built-in default serves
// every dictionary unless a program installs another one.
struct ddq_scramble_key {
    uint8_t table[15];
    uint8_t seed;
    uint8_t range_low;    // the sum is brought to [range_low, range_low + modulus)
    uint8_t modulus;
    uint8_t mask;         // combined by exclusive or at the end
};
VELDA_INTERNAL const ddq_scramble_key& ddq_default_scramble_key();
// Installs a key (null: the built-in default).
VELDA_INTERNAL void ddq_set_scramble_key(const ddq_scramble_key* key);
// Scrambles 10 password bytes in place with the current key.
VELDA_INTERNAL void ddq_scramble_password(uint8_t bytes[10]);
// True when any byte of the stored password is set.
VELDA_INTERNAL bool ddq_has_password(const ddq_dictionary* d);
// Compares a given password (its first 10 characters) with the stored one.
VELDA_INTERNAL bool ddq_password_matches(const ddq_dictionary* d, const char* password);
