// Internal interface of record filters: the test the record walks apply.
#pragma once

#include "database/qb_record.h"

// 1 when the record passes every filter item of the file (or there are none), else 0.
VELDA_INTERNAL int qb_filter_accepts(qb_file* f, const qb_record* record);
