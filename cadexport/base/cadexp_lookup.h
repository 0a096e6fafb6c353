// The small technical-data look-ups that the family exports and the product
// insertion share.
#pragma once

#include <stdint.h>

#include "base/cadfamily_records.h"
#include "records/qpca_flowdata.h"

enum {
    CADEXP_PRODUCT_ID_SIZE = 22,   // product id: 21 characters and a zero
    CADEXP_INSTALLATION_SIZE = 101,
    CADEXP_SHAPE_BYTES = 44,
};

// The pairs as "%s=%s" items joined by "|" into out (size bytes, cut to fit);
// an empty list gives the empty text.
void cadexp_params_text(const cadfamily_pairs* pairs, char* out, int size);

// 1 for a passive beam: class "NEJ", a code, and the first 16-bit value of
// attribute 3650 of its record set is 7; else 0. The last product id asked
// for and its answer are kept, so a second code of the same product is
// answered without the database; a set that cannot be read gives 0 and
// leaves that cache alone.
int cadexp_is_passive_beam(const char* cls, const char* code, const char* partext);
// Forgets the passive-beam answer kept.
void cadexp_passive_beam_forget(void);

// 1 when a product of the classes "NEJ", "MEZ", "QUN", "MUZ", "NEK" and "WUN"
// has more than one connection (attribute 1122 of the plenum's "WOM" record
// set when a plenum code is given, else of its own); every other class, an
// absent attribute or a set that cannot be read give 0.
int cadexp_multi_connection(int16_t handle, const char* cls, const char* code, const char* partext,
                            const char* plenumcode, const char* plenumpartext);

// The MagiCAD attribute that keeps the description of the catalogue
// attribute (1510-1532), or -1 when that language is not exported.
int cadexp_desc_attr_map(int attribute);

// Fills the flow-data record of a family member of the technical-data class
// cls (product-data class qpdclass). Flag bit 1: a "JOK" member of class
// "MEZ" takes the flow data of its AQ curve. 0, or -1 when the technical
// database is not open or there is no flow data.
int cadexp_member_flowdata(const char* cls, const char* qpdclass, const cadfamily_member* member,
                           qpca_flowdatatype* out, int flags);
enum { CADEXP_FLOWDATA_AQ_CURVE = 1 };

// Attribute 1513 (installation codes, comma-separated) into out (size bytes,
// cut to fit); 0, or -1 when the record set cannot be read or adjusted.
int cadexp_read_installation(const char* cls, const char* code, const char* partext, char* out, int size);
// Attribute 1110 (shape data, at most 44 bytes) into out (size bytes); its
// item count, 0 when there is none.
int cadexp_read_shape(const char* cls, const char* code, const char* partext, int16_t* out, int size);
// The shape of the "WOM" record with the id, normalised by shape type, into
// shape (22 values) with its count in *count; the count, or -1 when the
// database is closed or the record is missing.
int cadexp_read_plenum_shape(const char* code, int16_t* shape, int16_t* count);
