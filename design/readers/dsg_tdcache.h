// Cached readers of the technical data the design calculations ask for
// again and again: each keeps one answer keyed by product code and
// parameter text (and the case where the answer depends on it), falls back
// to built-in defaults when an attribute is missing and lets the user's
// limits override the database.
#pragma once

#include <stdint.h>

#include "ombr_methoddata.h"
#include "recset/qpdrecset.h"

enum {
    DSG_ATTR3686_SIZE = 16,
    DSG_USERLIMIT_QV = 0x02,
    DSG_USERLIMIT_CHAMBER = 0x04,
    DSG_USERLIMIT_TOTALDP = 0x08,
    DSG_USERLIMIT_WATERFLOW = 0x10,
    DSG_USERLIMIT_INLET = 0x20,
    DSG_USERLIMIT_SUPPLY = 0x40,
};

// Supply air temperature limits of the product in the case (0 cooling,
// else heating or changeover) at the room temperature; the user's limits
// (bit 0x40 of the case's flags) replace the database's. Always 0.
int dsg_supply_temp_limits(const dsg_userlimitstype* limits, const char* code, const char* cls, int16_t kind,
                           int16_t opcase, float room, float* lo, float* hi);
// The same for the second chamber's code, with its own cache.
int dsg_supply_temp_limits_alt(const dsg_userlimitstype* limits, const char* code, const char* cls, int16_t kind,
                               int16_t opcase, float room, float* lo, float* hi);
// The beam curve of the code (class NEJ) at x: the induction table 3711
// (3712 in heating) when it has points, else the coefficient table 3670
// (3671); the default without a table or record set.
float dsg_beam_curve_value(const char* code, int16_t opcase, float x, float def);
// The factor of the last pair of attribute 1661 whose threshold is at most
// x; 1 when none.
float dsg_attr1661(const char* code, const char* cls, float x);
// Water-side limits of a coil: flow and inlet temperature ranges and the
// fifth value, from the database or the defaults, then the user's limits.
void dsg_beam_data_read(const dsg_userlimitstype* limits, const char* code, const char* cls, int16_t opcase,
                        float* flowmin, float* flowmax, float* inletmin, float* inletmax, float* fifth);
// 0 when |a - b| is within the recommended range of the product or its
// category, -1 otherwise.
int dsg_recommended_range_check(int16_t category, const char* code, const char* cls, int16_t opcase, float a,
                                float b);
// Text attribute 1504 into out (size bytes): 0, or -1 with an empty text.
int dsg_attr1504_text(int16_t handle, const char* cls, const char* code, const char* partext, char* out,
                      int size);
// A room unit's record (class MUZ exhaust, NEK supply) says in its text 1504,
// in English, which way the unit blows: in any other language the class's
// word takes the place of a non-empty text (out, size bytes). Other classes
// keep their text, which names the product.
void dsg_unit_kind_text(const char* cls, char* out, int size);
// Attribute 3686 of the design record's product (16 bytes): 0, or -1.
int dsg_attr3686(void* out);
// The adjustment ranges of a two-damper product: -1 when the technical
// database is not open, else the library's answer.
int dsg_outer_adj_limits(const char* code, const char* cls, const char* partext, float* a, float* b);
int dsg_inner_adj_limits(const char* code, const char* cls, const char* partext, float* a, float* b);
// The boost value of the design record's product for its parameter text;
// 0 when none.
float dsg_boost_limit(void);
// The duct data of the record set's flow data (22 bytes at their byte
// offsets) into out: 0; -19998 when plenum and diffuser blow different ways;
// -1 on any other failure.
int dsg_flow_summary(int16_t handle, const char* code, int16_t flowmode, qpdrecsettype* set, void* out);
// The same with the parameter texts of the product and the sub-product given.
int dsg_flow_summary_ex(int16_t handle, const char* code, const char* partext, const char* subpartext,
                        int16_t flowmode, qpdrecsettype* set, void* out);
// The airflow range of the product's flow data: 0; -19998 as above; -1.
int dsg_qv_range(const char* cls, const char* code, const char* partext, float* qvmin, float* qvmax);
// dsg_qv_range through two independent one-entry caches.
int dsg_qv_range_cached(const char* cls, const char* code, const char* partext, float* qvmin, float* qvmax);
int dsg_qv_range_cached_b(const char* cls, const char* code, const char* partext, float* qvmin, float* qvmax);
// Forgets every cached answer (the tests start each case from the database).
void dsg_tdcache_clear(void);
