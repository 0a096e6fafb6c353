// Readers of model-file attributes shared by every record reader: each returns the value its
// caller gives for a missing attribute and never trusts a count or length from the file.
#pragma once

#include <windows.h>

#include <cstdint>

#include "base/kestrum_api.h"
#include "database/velda_records.h"
#include "formula/qfnc.h"
#include "geometry/kernel/gm_model.h"

// Longest formula text read; longer texts are cut.
constexpr int QM_FORMULA_TEXT_MAX = 399;
// Most points of a point list.
constexpr int QM_POINT_LIST_MAX = 100;

KESTRUM_CAPI int16_t qm_att_i16(qb_file_handle f, const qb_record* r, qb_attribute_id id, int16_t missing);
KESTRUM_CAPI int32_t qm_att_i32(qb_file_handle f, const qb_record* r, qb_attribute_id id, int32_t missing);
// Magnitudes below 1e-12 read as 0.
KESTRUM_CAPI float qm_att_f32(qb_file_handle f, const qb_record* r, qb_attribute_id id, float missing);
// Three f32 into doubles: 0, or -1 with (0, 0, 0) when missing.
KESTRUM_CAPI int qm_att_point(qb_file_handle f, const qb_record* r, qb_attribute_id id, gm_point* out);
// As qm_att_point, (1, 0, 0) when missing.
KESTRUM_CAPI int qm_att_direction(qb_file_handle f, const qb_record* r, qb_attribute_id id, gm_point* out);
// Up to min(max, 100) points; the count.
KESTRUM_CAPI int qm_att_points(qb_file_handle f, const qb_record* r, qb_attribute_id id, gm_point* out, int max);
// Three 16-bit values stored as bytes: 1 when present, else 0 with the colour left as it was.
KESTRUM_CAPI int qm_att_color(qb_file_handle f, const qb_record* r, qb_attribute_id id, uint8_t* rgb);
// A text of at most size - 1 bytes, empty when missing: 1 present, 0 missing.
KESTRUM_CAPI int qm_att_text(qb_file_handle f, const qb_record* r, qb_attribute_id id, char* out, int size);
// A wide text of at most chars - 1 characters, an 8-bit text attribute converted from the code
// page of the character set (-1: the attribute's own): 1 with text, 0 empty or missing.
KESTRUM_CAPI int qm_att_wtext(qb_file_handle f, const qb_record* r, qb_attribute_id id, wchar_t* out, int chars,
                              short charset);
// A formula text (at most 399 characters) compiled into the slot; an empty or missing text leaves
// it empty. 0, or the compiler's failure.
KESTRUM_CAPI int qm_att_formula(HWND owner, qb_file_handle f, const qb_record* r, qb_attribute_id id,
                                qfnc_type* slot);
// Up to max items of itemSize bytes of an array attribute into out: the count, 0 when missing or
// when the attribute's items are of another size.
KESTRUM_CAPI int qm_att_items(qb_file_handle f, const qb_record* r, qb_attribute_id id, int itemSize, void* out,
                              int max);
// The f32 values of a number list appended to an array of float items: the count, or -2.
KESTRUM_CAPI int qm_att_numbers(qb_file_handle f, const qb_record* r, qb_attribute_id id, qdarray* out);
// A text decoded as the first of ANSI, UTF-8, 1251, 1250, 1257 whose round trip gives the same
// bytes: the wide attribute when it holds text, else the 8-bit one (299 bytes at most). targetBytes
// is the size of target in bytes. 1 with text, 0 empty.
KESTRUM_CAPI int qm_read_text_any(qb_file_handle f, const qb_record* r, qb_attribute_id wideId,
                                  qb_attribute_id narrowId, wchar_t* target, int targetBytes);
// The same decoding of n bytes.
KESTRUM_CAPI int qm_decode_text_any(const char* bytes, int n, wchar_t* target, int targetChars);
// The picture kind of image bytes: 1 PNG, 0 BMP, -1 anything else or fewer than 8 bytes.
KESTRUM_CAPI int qm_picture_kind(const void* data, int length);
