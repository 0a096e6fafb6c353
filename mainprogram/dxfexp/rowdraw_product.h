// The product drawing record of the row export: a product's base drawing, DXF name prefix and layout
// entries, read from the product drawing database (TAVQDD.QDD, records "C" by product id) and cached
// for the last product read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rowdraw_layout.h"

struct qpcptype;

constexpr int kRowdrawMaxEntries = 10;

// A layout entry as the database holds it: the position code, 40 bytes not read here, the model.
#pragma pack(push, 1)
struct rowdraw_stored_entry {
    int16_t position;
    char reserved[40];
    char model[40];
};
#pragma pack(pop)
static_assert(sizeof(rowdraw_stored_entry) == 82, "a layout entry is 82 bytes");

struct rowdraw_product {
    std::string productId;             // empty until a record was read
    std::string baseModel;             // attribute 2537
    std::string prefix;                // attribute 2539
    std::vector<rowdraw_entry> entries; // attribute 2606, sorted by row, then column
};

// Opens TAVQDD.QDD over its dictionary TAVQDD.DDQ in the folder (the data folder when null), read
// only, closing a database open before and forgetting the cached record. 0, or -1 (not open).
int rowdraw_open_database(const char* folder);
void rowdraw_close_database();
int rowdraw_database_open();

// Loads the record of the code's product id; the cached id ends at once with 0. The database is
// opened from the data folder when it is not open yet; when it cannot be, "Qdd database not
// initialized!" (a task-modal warning) and -1. -1 too when the product has no record.
int rowdraw_load_product(const char* productCode);
// The record loaded last (an empty product id when none is).
const rowdraw_product& rowdraw_current_product();
// The drawing product: the parameters of the loaded record "C" of the drawing database (its
// property table 2601 and values) read into out (made by qpcp_init) in the language. The number of
// parameters; -1 when no record is loaded; -2 out of memory.
int rowdraw_read_drawing_params(qpcptype* out, short language);
