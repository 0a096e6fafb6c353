// Entries of the main program's views and outputs that the product view
// uses before those views exist: the 3-D model view, the product page
// address and the air-device model names. Each records what it was given
// (the shell's call record) and shows nothing of its own.
#pragma once

#include <windows.h>

#include <stdint.h>

#include <string>

#include "model/engine/qm_api.h"

struct mlib_methodtype;
struct ombr_methoddatatype;
struct qpcexetype;

enum { MODELVIEW_ID = 398 };

// The 3-D model view: a plain child window of the main window.
void modelview_create(HWND parent, int x, int y, int width, int height);
void modelview_close();
bool modelview_exists();
void modelview_setpos(int x, int y, int width, int height);
void modelview_paint_frame(HDC dc);
// Shows a model with a configuration and sub-product configuration.
void modelview_show(qm_handle model, const qpcexetype* config, const qpcexetype* sub, int changed);
// The model the view was last given (null: none).
qm_handle modelview_model();

// The air-device model variant of a product or its sub-product: 0 with the
// name, -1 when there is none (the default). Tests give one by
// views_set_adevice_model_name.
int views_adevice_model_name(const char* productid, const char* subcode, char* out, int size);
void views_set_adevice_model_name(const char* name);

// A code parameter's value as name-value parts. Until the size parser
// comes a value is one part under the parameter's name; an inch item's
// number is given in millimetres. parse records what it was given.
class CProductSize {
public:
    void parse(const char* name, const char* value);
    int count() const { return parts_; }
    // 0 with the part's name and value text; -1 past the parts.
    int get_part(int index, int inch, std::string* name, std::string* value) const;

private:
    std::string name_;
    std::string value_;
    int parts_ = 0;
};

