// What kind of flow data a record holds: whether its tables can be used at
// all, whether its pressures are static or total, which way static and
// total pressure convert, and its record class.
#pragma once

#include "records/qpca_flowdata.h"
#include "tavqtd_api.h"

// Connection types of the flow-data record.
enum {
    QPCA_CONN_POINT = 10,          // one adjustment point
    QPCA_CONN_POINT_NODUCT = 11,   // one adjustment point, no duct
    QPCA_CONN_CURVE = 12,          // floating adjustment curve
    QPCA_CONN_DAMPER = 20,         // damper table
    QPCA_CONN_DAMPER_NODUCT = 22,  // damper table, no duct
    QPCA_CONN_TWODAMPERS = 24,     // built from two dampers
    QPCA_CONN_RANGE = 30,          // fixed pressure and airflow range
};

// True when every count of the record lies within its table.
TAVQTD_INTERNAL bool qpca_flowdata_counts_ok(const qpca_flowdatatype* fd);
// True when the record holds duct data and its counts are within their
// tables; a record that fails this is treated as having no flow data.
TAVQTD_INTERNAL bool qpca_flowdata_usable(const qpca_flowdatatype* fd);
// True when the record's pressures are total pressures (its duct type is
// above 99), false when they are static.
TAVQTD_INTERNAL bool qpca_flowdata_total(const qpca_flowdatatype* fd);
// Sign of the dynamic pressure from static to total: -1 for exhaust, +1 for
// supply of the classes that convert, 0 when static and total pressure are
// the same number (always for kitchen hoods, class "JIZ").
TAVQTD_INTERNAL int qpca_flowdata_dpsign(const qpca_flowdatatype* fd);
// True when the record's class is the given three-letter class.
TAVQTD_INTERNAL bool qpca_flowdata_is_class(const qpca_flowdatatype* fd, const char* classid);
// True for the damper connection types 20 and 22.
TAVQTD_INTERNAL bool qpca_flowdata_is_damper(const qpca_flowdatatype* fd);
// qv^n: the pressure-law airflow term with the record's pressure exponent.
TAVQTD_INTERNAL double qpca_flowdata_qvpow(const qpca_flowdatatype* fd, double qv);
