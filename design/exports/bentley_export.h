// The Bentley exports: the product's candidate shapes from the technical
// database and the test the main program makes before it offers the export.
#pragma once

#include <windows.h>

#include <stdint.h>

#include <vector>

#include "exports/bentley_record.h"
#include "ombr_methoddata.h"

// The candidate shapes of the product for the class-number text: one per
// class whose record set for the code has a shape (attribute 1110), with
// its note (attribute 1513). The last code and class read are kept and
// their attributes reused while both repeat.
std::vector<bentley_shapetype> bentley_candidates(int16_t handle, const char* numbers, const char* code);
// Forgets the kept code and class.
void bentley_candidates_forget(void);

// Opens the technical database (dsg_tavqtd_open); tests point it at their
// own database.
extern int16_t (*bentley_database_open)(void);

// Export: 1 when TavBentley has one of the product's candidate shapes,
// else 0 (also without the technical database, a candidate or TavBentley).
extern "C" int WINAPI is_bentley_export_available(const char* numbers, const char* code);

// The airflow the record carries: the supply side's QM, else the exhaust
// side's QM, else the current beam row's airflow with its opening airflow
// (cooling part first), each when flagged; else 0.
float bentley_block_airflow(const ombr_methoddatatype* block);
// The record's product data for the export class: duct sizes and direction
// from the flow data, the width and height of classes QEW and QEJ, the
// length and connection of an NEJ beam. Fields it cannot find stay 0.
void bentley_product_data(int16_t handle, const ombr_methoddatatype* block, const char* cls,
                          bentley_exporttype* record);

// Export: hands the block's product to TavBentley after the settings
// dialog. 0 when handed over or the dialog was cancelled; -1 without the
// technical database or a class number, for a block with a sub-product
// code, and when TavBentley cannot be bound or refuses the connection.
extern "C" int WINAPI bentley_export(const ombr_methoddatatype* block, const char* numbers);
