// The configuration search of the clean-room unit dialog: every code of the
// product whose flow data can deliver the required airflow, nearest nominal
// airflow first.
#pragma once

#include <windows.h>

#include <stdint.h>

#include <string>
#include <vector>

#include "records/qpca_flowdata.h"

struct unitsel_foundtype {
    std::string code;
    float nominal;  // l/s, value 0 of the extra values
};

// The flow data a candidate is judged on, reached through a table a test
// can replace.
typedef struct unitsel_searchcalls {
    // The flow data of the code and parameter text: 0, or non-zero when
    // there is none.
    int (*flowdata)(const char* code, const char* partext, qpca_flowdatatype* out);
} unitsel_searchcalls;

extern unitsel_searchcalls unitsel_search_calls;
const unitsel_searchcalls& unitsel_search_defaults();

// Walks every combination of the code items of the product (the code
// preselected) and keeps the codes whose minimum airflow is below
// required + 0.5 and whose nominal airflow is above required - 0.5, ordered
// by the distance of the nominal airflow from the required one (equal
// distances in the order found). 0, or -1 when the product cannot be read
// (found empty).
int unitsel_search_codes(HWND owner, const char* productcode, float required, std::vector<unitsel_foundtype>* found);
