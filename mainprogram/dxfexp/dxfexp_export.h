// DXF export of products and order rows: the file names, the node model of a view and the writing
// of one export file through the program's own DXF writer (dxf/).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "geometry/kernel/gm_model.h"

// A working node model of the exports, released when it goes.
struct dxfexp_model {
    gm_model m;
    dxfexp_model() { gm_model_init(&m); }
    ~dxfexp_model() { gm_model_release(&m); }
    dxfexp_model(const dxfexp_model&) = delete;
    dxfexp_model& operator=(const dxfexp_model&) = delete;
};

// Views of an export: 0 the 3-D model, 1 top, 2 left, 3 right, 4 front, 5 back.
constexpr int kDxfexpViewCount = 6;

// What names a configured product in its file name: its code, its extended parameter values and its
// accessory code.
struct dxfexp_name_part {
    std::string code;
    std::vector<std::string> extendedValues;
    std::string accessoryCode;
};

// The product export's file name: the main product, then the sub-product when it holds one, each as
// code, values and accessory joined by "_"; upper-cased, every character but A to Z and 0 to 9 made
// "_"; then "_", the view, "S" when simplified, and ".DXF" (K1-100 600 300, view 3 simplified:
// "K1_100_600_300_3S.DXF").
std::string dxfexp_file_name(const dxfexp_name_part& main, const dxfexp_name_part* sub, int view, int simplified);

// The row export's file name from the non-empty parts, in order, joined by a blank: the DXF name
// prefix, the drawing data's PDN text, the row export name (P1.3), the row's product code and the
// drawing data's PMI text; upper-cased, blanks, slashes, every character a file name cannot hold
// and every control character made "_", and ".DXF" appended.
std::string rowdraw_file_name(const std::string& prefix, const std::string& pdn, const std::string& exportName,
                              const std::string& productCode, const std::string& pmi);

// Moves the model so that its first connection point of the view's list (111, 112, 113 for the 3-D
// model and the top view; 201, 202, 221, 222, 241, 242 for the others) lies at the origin; a model
// without any keeps its origin. 1 when it was moved, else 0.
int dxfexp_origin_to_connection_point(gm_model* model, int view);

// Into out (emptied first): view 0 the kernel's DXF model of model; views 1 to 5 the plan picture
// of the model's self-hidden edge picture seen from above after turning the model to the view.
// 0, or the kernel's negative result; -1 for an unknown view.
int dxfexp_view_model(const gm_model* model, gm_model* out, int view);

// The frame of an export file up to its entities: extents -5000 to 5000, line-type scale 50, layer
// "0", the registered text styles, no blocks. The writer must have begun (dxfw_begin). 0 or -1.
int dxfexp_begin_frame(FILE* f);

// Writes one product export file: the frame (extents -5000 to 5000, line-type scale 50, layer "0"),
// the view's entities (colours of the model's surfaces for the 3-D model, by layer for the views).
// 0; -1 when the file cannot be created or written; -2 when the view model cannot be made. A file
// that failed is deleted.
int dxfexp_write_product_file(const wchar_t* path, const gm_model* model, int view);
