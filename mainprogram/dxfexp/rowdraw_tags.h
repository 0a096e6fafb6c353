// The parameters and tag texts that a layout drawing's models take from the prepared row: its
// parameter pairs and accessories, its drawing data, and the descriptions of the row product and
// of the drawing product.
#pragma once

#include <string>

#include "model/engine/qm_api.h"
#include "rowdraw_row.h"

struct qpcptype;

// Where the descriptions come from: the row product first, then the drawing product (either may
// be null).
struct rowdraw_tagsource {
    const rowdraw_rowstate* row;
    int baseCount;                 // the row product's leading base parameters
    const qpcptype* rowProduct;
    const qpcptype* drawingProduct;
};

// The text of a tag name, tested in this order: "_" first (a drawing-data field named by the rest
// after the first "_" or "-"), "AC_" ("LX" when that accessory is set), "AC-" (the accessory's
// description), "_V" (the description of the named parameter's value), "_D" (the parameter's
// description), else the named parameter's value. Parameters are named by the text before the
// first "_" or "-" and take their values from the row's pairs, else the drawing data's own pairs;
// without a value the last three give the empty text. Anything not found gives the empty text.
std::wstring rowdraw_tag_text(const std::string& tag, const rowdraw_tagsource& source);
// 1 when the accessory is among the row's accessories (its code split at "," and "&").
bool rowdraw_accessory_set(const std::string& accessories, const std::string& name);
// Sets the model's parameters: defaults, the row's pairs as texts, the accessories of the row
// product's accessory parameter as numbers (1 chosen, 0 not) when the row has an accessory code,
// then the drawing data's own pairs as texts.
void rowdraw_set_model_params(qm_handle model, const rowdraw_tagsource& source);
// Every host tag of the model takes its text (at most 79 characters).
void rowdraw_set_model_tags(qm_handle model, const rowdraw_tagsource& source);
