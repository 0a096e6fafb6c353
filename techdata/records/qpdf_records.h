// Readers of single attributes of a product record of the technical
// database, and the normalisation of shape data.
#pragma once

#include <stdint.h>

#include "database/velda_records.h"
#include "records/qpca_flowdata.h"
#include "tavqtd_api.h"

// Attributes of a product record.
enum : int16_t {
    QTD_ATT_SHAPE = 1110,
    QTD_ATT_NAME = 1501,
    QTD_ATT_PRODUCT_CODE = 1505,
    QTD_ATT_INSTALLATION = 1513,
    QTD_ATT_ALIAS = 1515,
    QTD_ATT_DUCT_DATA = 1650,
    QTD_ATT_POINTS = 1653,
    QTD_ATT_POINTS2 = 1656,
};

// Longest record id text of the technical database.
enum { QTD_ID_LENGTH = 30 };

// The record's object ID as text, cut to QTD_ID_LENGTH characters without
// trailing blanks, into out (size bytes, at least 1). 0, or -1 with out
// empty for a bad handle or record.
TAVQTD_INTERNAL int qpdf_record_id(int16_t handle, const qb_record* record, char* out, int size);

// The record's product code into buffer (size bytes): from the product-code
// attribute when one is named, else from attribute 1505 (result 1), else the
// record's id (result 0); -1 with an empty buffer for a bad handle or record.
TAVQTD_CAPI int16_t qpdf_copyproductcode(int16_t handle, const qb_record* record, char* buffer, int size);
// The record's description: 1 when the description attribute is named and
// present, else 0 with an empty buffer (no attribute is named).
TAVQTD_CAPI int16_t qpdf_copyproductdesc(int16_t handle, const qb_record* record, char* buffer, int size);
// The installation definition text (attribute 1513): 0, or -1 with an
// empty buffer when it is absent.
TAVQTD_CAPI int16_t qpdf_load_installationdef(int16_t handle, const qb_record* record, char* buffer, int size);
// The duct size of the record's duct data (attribute 1650): rectangular
// {1, first, second} when the second size is non-zero, else round {0, first,
// first}; 0, or -1 with the output zeroed when the attribute is absent.
TAVQTD_CAPI int16_t qpdf_load_ductsize(int16_t handle, const qb_record* record, qpca_ductsizetype* out);
// The record's shape data (attribute 1110), normalised by shape type with
// qpdf_check_shapedata into values (capacity 16-bit values). The number of
// values; 0 when the attribute is absent; -1 when the stored or normalised
// values do not fit (values is then unchanged). second is a second shape
// (its values 1 and 2 are read) or null.
TAVQTD_CAPI int16_t qpdf_load_shapedata(int16_t handle, const qb_record* record, const int16_t* second,
                                        int16_t* values, int16_t capacity);
// Normalises shape data in place (values 0 the shape type; *count values
// given, capacity the room of the array): type 104 becomes 118 with ten
// values; 130, 140 and 150 get their defaults; 181 and 183 merge a second
// shape into 180 and 182. 0, or -1 when the result does not fit (nothing
// changed).
TAVQTD_CAPI int16_t qpdf_check_shapedata(int16_t* values, int16_t* count, int16_t capacity, const int16_t* second);

