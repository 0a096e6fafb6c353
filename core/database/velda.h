// Public flat interface of the Velda record database engine: handles, result
// codes, the engine runtime and the data dictionary.
#pragma once

#include <stdint.h>

#include "base/kestrum_api.h"

typedef short qb_file_handle; // index of an open data file; negative: a qb_error
typedef short ddq_handle;     // index of a loaded dictionary; negative: a qb_error
typedef short qb_error;       // 0 or a negative result code
typedef short qb_attribute_id;
typedef short qb_datatype;

// Result codes. Each has a row in the engine's message table.
enum : short {
    QB_OK = 0,
    QB_E_IO = -1,
    QB_E_NOMEM = -2,
    QB_E_NOT_VELDA = -3,
    QB_E_RECSIZE = -4,
    QB_E_FILENAME = -5,
    QB_E_RECORD_ID = -6,
    QB_E_NOT_FOUND = -7,
    QB_E_TOO_MANY = -8,
    QB_E_FULL = -9,
    QB_E_NOT_OPEN = -10,
    QB_E_USER_VERSION = -12,
    QB_E_FILE_NOT_INIT = -15,
    QB_E_LOCKED = -16,
    QB_E_READ_ONLY = -17,
    QB_E_ID_TYPE = -18,
    QB_E_NULL_ATT = -19,
    QB_E_DAMAGED = -20,
    QB_E_FILE_HANDLE = -21,
    QB_E_NO_RECORD = -24,
    QB_E_FILTER_SYNTAX = -25,
    QB_E_FILTER_ITEMS = -26,
    QB_E_DB_HANDLE = -27,
    QB_E_USER_SIZE = -28,
    QB_E_FORMAT = -29,
    QB_E_STRUCTURE = -30,
    QB_E_NEEDS_DICTIONARY = -31,
    QB_E_STREAM_OVERFLOW = -32,
    QB_E_NOT_TEXT = -34,
};

// Warning codes: shown (when the warning mode is on), never returned.
enum : unsigned short {
    QB_W_UNKNOWN_TYPE = 101,
    QB_W_ATT_OVERFLOW = 102,
    QB_W_MAX_RECORD = 103,
    QB_W_IO = 104,
    QB_W_DDQ_VERSION = 105,
    QB_W_DDQ_READ_ONLY = 106,
    QB_W_FILTER_ATT = 107,
};

// Data type codes.
enum : short {
    QB_TYPE_TEXT = 200,
    QB_TYPE_FIXED_TEXT = 201,
    QB_TYPE_BYTE = 210,
    QB_TYPE_SHORT = 211,
    QB_TYPE_LONG = 212,
    QB_TYPE_DATE = 214,
    QB_TYPE_FLOAT = 215,
    QB_TYPE_DOUBLE = 216,
    QB_TYPE_POINT = 217,
    QB_TYPE_COMPOUND = 220,
    QB_TYPE_USER_FIRST = 1000,
};

// Dictionary load modes: reading only, or editing (the password is checked).
enum : int { DDQ_LOAD_READ = 0, DDQ_LOAD_EDIT = 1 };

// --- engine runtime ---

// Sets the warning mode; 0 switches every engine message box off.
KESTRUM_CAPI void qbsetwarningmode(unsigned short mode);
// Creates the engine lock and turns the thread check on (no-op when on).
KESTRUM_CAPI void qbenablethreadcheck(void);
// Deletes the engine lock and turns the thread check off (no-op when off).
KESTRUM_CAPI void qb_release_thread_lock(void);
// Releases every file handle whose creating thread has ended (thread check only).
KESTRUM_CAPI void qbcheckthreads(void);
// Number of open data file handles.
KESTRUM_CAPI int qbgetnqb(void);

// Engine heap: blocks the engine hands out are freed with these.
KESTRUM_CAPI void* qb_alloc_mem(int size);
KESTRUM_CAPI void* qb_realloc_mem(void* block, int size);
KESTRUM_CAPI void qb_free_mem(void* block);
KESTRUM_CAPI void gm_poly_release(void* block);
// Free a block handed out by the Velda API; null is ignored; always 0.
KESTRUM_CAPI int qbreleaseatt(void* block);
KESTRUM_CAPI int qbreleaserec(void* block);
KESTRUM_CAPI int qbreleasestreambuf(void* block);
KESTRUM_CAPI int qbreleaseahm(void* block);

// --- data dictionary ---

// Loads a DDQ file. Returns the handle, or -7 (missing), -1 (unreadable, bad
// version, wrong password), -27 (no handle), -2 (out of memory).
KESTRUM_CAPI ddq_handle ddq_opendatabase(const char* fileName, int loadMode, const char* password);
KESTRUM_CAPI ddq_handle ddq_opendatabasew(const wchar_t* fileName, int loadMode, const char* password);
// Makes an empty dictionary in memory (load mode 0); -1 when no handle can be made.
KESTRUM_CAPI ddq_handle ddq_createdatabase(const char* fileMask, unsigned short pageSize, short keyType,
                                           unsigned short keyKind, unsigned short classIdLength,
                                           unsigned short objectIdLength, uint32_t userVersion);
// Frees the dictionary and its handle; 0.
KESTRUM_CAPI short ddq_releasedatabase(ddq_handle dictionary);
// Writes the dictionary as a version-12 DDQ file; 0, or -1 (nothing is left behind on failure).
KESTRUM_CAPI short ddq_savedatabase(ddq_handle dictionary, const char* fileName);
KESTRUM_CAPI short ddq_savedatabasew(ddq_handle dictionary, const wchar_t* fileName);
// Sets (empty: clears) the edit password; 0, or -1 for a bad handle.
KESTRUM_CAPI short ddq_setpassword(ddq_handle dictionary, const char* password);
// 0 registered, 1 already registered with this size, -28 other size, -2, -21.
KESTRUM_CAPI short ddq_registerdatatype(ddq_handle dictionary, short typeId, unsigned short itemSize);
KESTRUM_CAPI short ddq_getdatatype(qb_attribute_id id);
KESTRUM_CAPI short ddq_datatypesize(ddq_handle dictionary, short dataType);
KESTRUM_CAPI short ddq_attitemsize(ddq_handle dictionary, qb_attribute_id id);
// Charset number of a text attribute; 0 when not listed or for a bad handle.
KESTRUM_CAPI short ddq_getcharset(ddq_handle dictionary, qb_attribute_id id);
// Update version kept with the dictionary; -1 for a bad handle.
KESTRUM_CAPI int32_t ddq_getupdatevernmb(ddq_handle dictionary);
KESTRUM_CAPI short ddq_getIDinfo(ddq_handle dictionary, unsigned short* keyType, unsigned short* keyKind,
                                 unsigned short* classIdLength, unsigned short* objectIdLength);
// Symbol (23-byte buffer), type, item size, length and decimals of an attribute;
// 0, or -1 (outputs then zero and empty).
KESTRUM_CAPI short ddq_getattinfo(ddq_handle dictionary, qb_attribute_id id, char* symbol, unsigned short* dataType,
                                  unsigned short* itemSize, unsigned short* length, unsigned short* decimals);
// Member of a compound user type: 0, 1 when there is no such member, -1.
KESTRUM_CAPI short ddq_getrecmemberinfo(ddq_handle dictionary, qb_attribute_id id, short member, char* symbol,
                                        unsigned short* dataType, unsigned short* itemSize,
                                        unsigned short* length, unsigned short* decimals);
// Symbol of an attribute or class into a 23-byte buffer ("?" when unknown); returns the buffer.
KESTRUM_CAPI char* ddq_attIDtosymbol(ddq_handle dictionary, qb_attribute_id id, char* symbol);
KESTRUM_CAPI qb_attribute_id ddq_attsymboltoID(ddq_handle dictionary, const char* symbol);
KESTRUM_CAPI char* ddq_classIDtosymbol(ddq_handle dictionary, const char* classId, char* symbol);
// Class ID of a symbol into classId (not terminated); null when unknown.
KESTRUM_CAPI char* ddq_classsymboltoID(ddq_handle dictionary, const char* symbol, char* classId);
// Fill a list box (combo 0) or combo box with the symbols; count added, or -1.
KESTRUM_CAPI short ddq_fillattlist(ddq_handle dictionary, void* window, int combo);
KESTRUM_CAPI short ddq_fillclasslist(ddq_handle dictionary, void* window, int combo);
// The file mask twice, as "%s|%s|", into a 30-byte buffer; 0, or -1.
KESTRUM_CAPI short ddq_makemask(ddq_handle dictionary, char* buffer);
// Address of the dictionary record; null for a bad handle.
KESTRUM_CAPI void* ddq_getdbptr(ddq_handle dictionary);
