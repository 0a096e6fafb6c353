// The layout drawing of an order row: a base picture (a sheet with its drawing area between
// connection points 1 and 2) into which the pictures of the product's sub-models are placed in a
// grid of five rows and five columns, each at its installation point (connection point 5).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "geometry/kernel/gm_model.h"

constexpr int kRowdrawGrid = 5;
constexpr char kRowdrawEmptyCell[] = "@Empty";

// One grid cell: empty (an "@Empty" entry, which keeps its column's place), or a picture with the
// whole-number width and height of its bounding box.
struct rowdraw_cell {
    int32_t empty;
    int32_t width;
    int32_t height;
    gm_model model;
};

struct rowdraw_layout {
    int32_t columnWidth[kRowdrawGrid];
    int32_t rowHeight[kRowdrawGrid];
    rowdraw_cell cells[kRowdrawGrid][kRowdrawGrid]; // [layout row][column]
    int32_t missingInstallPoints;                   // cells whose picture has no connection point 5
};

// An entry of the product drawing record: its position code (row x 10 + column) and model name.
struct rowdraw_entry {
    int16_t position;
    std::string modelName;
};

// Makes the picture of a sub-model by its name into out: 0, or -1 when the model cannot be read.
using rowdraw_picture_fn = std::function<int(const std::string& modelName, gm_model* out)>;

void rowdraw_layout_init(rowdraw_layout* layout);
void rowdraw_layout_release(rowdraw_layout* layout);

// Sorts the entries by row and column and fills the grid: the first entry's row is layout row 0 when
// its row number is 1, else layout row 1; each change of row number starts the next layout row;
// within a row the entries take the columns in order. Entries beyond the fifth row or column are
// left out. -1 (the layout emptied) when a picture cannot be made.
int rowdraw_layout_cells(rowdraw_layout* layout, std::vector<rowdraw_entry> entries,
                         const rowdraw_picture_fn& picture);

// Column widths and row heights from the cells' pictures (from their smallest coordinate, at most 0,
// to their largest, at least 0), the base picture scaled so its drawing area holds the grid (total
// width and height: the sums plus 40), and the cells placed in the area; everything appended to out.
// 0, or -1 when the base picture has no drawing-area points (it is then appended unscaled and the
// cells start at the origin).
int rowdraw_layout_place(rowdraw_layout* layout, const gm_model* base, gm_model* out);
