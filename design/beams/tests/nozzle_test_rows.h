// A nozzle table of two standard nozzles at 80 and 40 Pa (one nozzle row at
// 30 mm, pitch limits 10 to 80 mm) calculated for a target, for the tests of
// the callers of the custom nozzle.
#pragma once

#include <gtest/gtest.h>

#include <stdio.h>

#include "beams/nozzle_table.h"

class NozzleTestRows {
public:
    NozzleTestRows()
    {
        for (nozzle_rowtype& row : rows_) {
            row = nozzle_rowtype();
            row.data = {1, 100.0f, 6.0f, 30.0f};
            row.pitch_min = 10.0f;
            row.pitch_max = 80.0f;
        }
        rows_[0].pressure = 80.0f;
        rows_[1].pressure = 40.0f;
    }
    ~NozzleTestRows() { nozzle_table_release(0); }
    NozzleTestRows(const NozzleTestRows&) = delete;
    NozzleTestRows& operator=(const NozzleTestRows&) = delete;
    // The pair for a target between the rows, a standard nozzle within 1 Pa
    // of one; 1200 mm of active length.
    int calc(float airflow, float target)
    {
        nozzle_tabletype* table = nozzle_table();
        table->rows = rows_;
        table->count = 2;
        table->airflow = airflow;
        table->target = target;
        int16_t bad = 0;
        return nozzle_rows_choose(table, 1200.0f, 1350.0f, 0, &bad);
    }

    // Row k (0 or 1) for the code with its parameter text and pressure.
    void product(int k, const char* code, const char* params, float pressure)
    {
        snprintf(rows_[k].code, sizeof rows_[k].code, "%s", code);
        snprintf(rows_[k].params, sizeof rows_[k].params, "%s", params);
        rows_[k].pressure = pressure;
    }

private:
    nozzle_rowtype rows_[2];
};
