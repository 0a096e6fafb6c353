// Internal interface of Velda streams: sinks and sources in memory or in a
// file, the stream head and the block sequence of records.
#pragma once

#include <stdint.h>

#include <windows.h>

#include "database/qb_file.h"

constexpr char QB_STREAM_MAGIC[12] = {'V', 'E', 'L', 'D', 'A', 'O', 'S', 'T', 'R', 'E', 'A', 'M'};
constexpr uint16_t QB_STREAM_VERSION = 300;
// Streams of a lower format level end at the end-of-records block.
constexpr uint16_t QB_STREAM_FORMAT_LEVEL = 105;
constexpr int QB_STREAM_HEAD_SIZE = 32;
constexpr int QB_STREAM_BLOCK_HEAD = 6;

// Block types.
enum : uint16_t {
    QB_BLOCK_USERTYPES = 11,
    QB_BLOCK_RECORD = 12,
    QB_BLOCK_ATTACHMENT = 13,
    QB_BLOCK_CHARSETS = 14,
    QB_BLOCK_END_STREAM = 9998,
    QB_BLOCK_END_RECORDS = 9999,
};
enum : uint16_t { QB_STREAM_MEMORY = 0, QB_STREAM_FILE = 1 };

// Where a stream is written to or read from. For a file source `valid` is
// the file's size, so no block may claim more bytes than the file has.
struct qb_stream {
    uint16_t kind;
    HANDLE file;
    uint8_t* block;      // engine heap
    int32_t valid;
    int32_t position;
    int32_t capacity;
    wchar_t name[260];   // empty for memory; the detail of every report
};

// The key layout a stream was written with.
struct qb_stream_layout {
    uint16_t page_size;
    int16_t key_length;  // K, or -4 for long object IDs
    uint16_t key_kind;
    uint16_t class_id_length;
    uint16_t object_id_length;
    uint16_t format_level;
};

// 0, or -2 (memory: the block is dropped) / -1 (file), reported.
VELDA_INTERNAL short qb_stream_put(qb_stream* s, const void* bytes, int32_t count);
// 0, or -32 (past the end of a memory stream) / -1 (file), reported.
VELDA_INTERNAL short qb_stream_get(qb_stream* s, void* buffer, int32_t count);
// 0 when count more bytes remain, else the code qb_stream_get would give.
VELDA_INTERNAL short qb_stream_check(qb_stream* s, int64_t count);
// 0, -3 (no stream), -29 (other version) or a read failure.
VELDA_INTERNAL short qb_stream_read_header(qb_stream* s, uint32_t* updateVersion, qb_stream_layout* layout);
// Writes head and blocks of the records passing the filters of a file held open. 0, or -1.
VELDA_INTERNAL short qb_write_stream_body(qb_file_handle file, qb_stream* s);
// Reads the blocks after the head into the file. 0, or the first failure.
VELDA_INTERNAL short qb_read_stream_body(qb_file* f, qb_stream* s, const qb_stream_layout& layout,
                                         bool registerUserTypes);
// The layout of an open file in the stream's terms.
VELDA_INTERNAL qb_stream_layout qb_file_stream_layout(const qb_file* f);
