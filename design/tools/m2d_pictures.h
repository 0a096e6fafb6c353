// Plan and elevation pictures of beam groups and kitchen hood groups, built
// from the families' parametric models, and the drawing tools (pens and the
// dimension font) the models bring. Lengths in millimetres.
#pragma once

#include <windows.h>

#include <stddef.h>
#include <stdint.h>

#include "geometry/kernel/gm_model.h"
#include "m2d_view.h"
#include "hoods/hood_types.h"
#include "model/engine/qm_api.h"
#include "ombr_methoddata.h"

struct qd_handle_type;

// View flags of the hood group pictures.
enum {
    M2D_HOOD_NUMBERS = 1,
    M2D_HOOD_TOP = 2,
    M2D_HOOD_FRONT = 4,
    M2D_HOOD_SIDE = 8,
    M2D_NAME_SIZE = 81,         // model file names
};

// The picture interface of the module, exported by these names.
extern "C" {
// The beam group of the block's module rows into the node model; with
// zeroTc every row's TC parameter is "0".
void WINAPI m2d_beam_group_gm_model(gm_model* model, const ombr_methoddatatype* block, int zeroTc);
// The same shown in the drawing with the family model's pens and font.
void WINAPI m2d_beam_group_model(qd_handle_type* qd, const ombr_methoddatatype* block, int zeroTc);
// The hood group into the node model: active hood index and row, view
// flags M2D_HOOD_*.
void WINAPI m2d_hood_group_gm_model(gm_model* model, const hood_grouptype* group, int active, int row, int flags);
// The same shown in the drawing with the top model's pens and font.
void WINAPI m2d_hood_group_model(qd_handle_type* qd, const hood_grouptype* group, int active, int row, int flags);
// The drawing's pens 1 to 15, 1001 and 1002 from the model's pens 0 to 14,
// 95 and 98 (with halfWidth a width w above 0 as -(w / 2)), and the
// dimension font of height floor(textSize * 0.01) + 50. 0; -1 when the
// model cannot be had (nothing created).
int WINAPI m2d_init_tools(qd_handle_type* qd, const char* modelFile, int32_t textSize, int halfWidth);
}

// A one-row beam group of the code with the row, TC set to "0", shown.
void m2d_beam_group_model_by_code(qd_handle_type* qd, const char* code, const dsg_devicetype* row);

// Model file names: 0, or -1 (out empty) when a part holds anything but
// letters, digits, "_", "-" and ".".
int m2d_beam_model_name(const char* code, char* out, size_t size);
int m2d_hood_model_name(const char* family, const char* view, char* out, size_t size);
// The model read quietly with the dimension texts the pictures use; null
// when the name is refused or the model cannot be had.
qm_handle m2d_open_model(const char* name);

// A model handle released when it goes.
struct M2dModel {
    qm_handle h;
    explicit M2dModel(qm_handle handle) : h(handle) {}
    ~M2dModel() { qm_release(h); }
    M2dModel(const M2dModel&) = delete;
    M2dModel& operator=(const M2dModel&) = delete;
};
