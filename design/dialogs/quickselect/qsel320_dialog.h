// Dialog 320, the quick selection over the catalogue: the offered products
// read from the catalogue, the picture slots and their download, the
// criteria fields, the Search command, the result list and diagram, and
// taking a result into the block.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "database/velda.h"
#include "database/velda_records.h"
#include "dialogs/quickselect/qsel320_core.h"
#include "ombr_methoddata.h"

enum {
    IDD_QSEL320 = 320,
    // Posted by the picture worker: wparam is the product's index.
    QSEL320_WM_PICTURE = WM_APP + 32,
    QSEL320_PICTURE_SIZE = 261,
};

// 1 when the record's application letters (attribute 1509) are empty or
// accept the run's application letter, else 0.
int qsel_product_visible(qb_file_handle db, const qb_record* rec);
// Whether the catalogue record's attribute 1128 is 5.
int qsel_attr1128_is5(qb_file_handle db, const qb_record* rec);

// Runs dialog 320 on the block: 1 when a result was taken into the block,
// 999 when closed.
int16_t qsel320_run(ombr_methoddatatype* block);
// Starts a run on the block: the product list read, the kept inclusion list
// and results restored.
void qsel320_state_begin(const ombr_methoddatatype* block);
// Stops the picture worker, deletes its files and frees the lists.
void qsel320_state_end(void);
// Releases the products' configurations, the product list and the result
// list.
void qsel320_release_lists(void);
// The next run is taken as the first of the process (everything cleared).
void qsel320_state_reset_process(void);

// Appends the offered products of the catalogue to the product list: 0, or
// -1 when a product could not be read (reading stopped there).
int qsel320_read_products(HWND parent);
// The criteria of the checked fields: 0, or the id of the field that
// failed (it reported its range).
int qsel320_read_criteria(HWND dlg);
// The Search command: -1 when the criteria are wrong or no product is
// included, else 0.
int qsel320_search(HWND dlg);
// The result of the list's current row: 0, or -1 without a valid row.
int qsel320_current_result(qsel320_resulttype* out);
// The text of a result list cell ("-" when it has none); a description
// that results of other codes share is followed by the result's code.
int32_t qsel320_cell_text(int32_t row, int32_t column, wchar_t* out);
// Writes the current result into the working block: 0, or -1 without one.
int qsel320_take_result(void);
// Sorts the results by the list column and marks the column.
void qsel320_sort(HWND list, int32_t column);
// Hands the current result to the diagram window 202.
void qsel320_show_diagram(HWND dlg);

// The six slots from the first visible product.
void qsel320_show_slots(HWND dlg);
// Starts the picture worker for the dialog unless offline.
void qsel320_pictures_start(HWND dlg);
// Takes the picture the worker finished for product index into the list
// and shows it when its slot is visible.
void qsel320_picture_arrived(HWND dlg, int32_t index);
// Stops the worker (waits for it) and deletes every downloaded file.
void qsel320_pictures_stop(void);
// The private folder of the running worker's files ("" when none).
const char* qsel320_picture_folder(void);
// 1 when the file holds a whole PNG, JPEG, GIF or BMP picture, else 0.
int qsel320_picture_whole(const char* path);
