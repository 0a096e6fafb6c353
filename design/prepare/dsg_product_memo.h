// The product-level reads of the design preparation and of the design
// values kept for the rows of one engineering-view call: whether the
// product has two dampers, its adjustment and damper descriptors, its
// second chamber, its search-code state and the layout's search-code
// inputs, its technical records (beam records or flow summary) and the
// outer adjustment range of its flow data. They depend only on the
// product, its parameters and the decoded method, and reading them again
// costs several record sets per row.
// Outside an open scope nothing is kept.
#pragma once

#include <stdint.h>

#include "dialogs/dsg_dlgcore.h"
#include "entry/dsg_state.h"

struct dsg_productfactstype {
    int16_t twodampers;
    int16_t adj_ndes;
    int16_t damper_ndes;
    int16_t twochamber;
    int16_t searchcode_state;
    int16_t records_result;  // of dsg_product_records
    uint8_t beamrec[DSG_BEAMREC_SIZE];
    uint8_t beamrec2[DSG_BEAMREC_SIZE];
    uint8_t flowsum[DSG_FLOWSUM_SIZE];
    dsg_layoutinputstype layout;  // its search-code part (sc_*)
};

// The facts kept for the design record's product (database, kind,
// category, flow mode, case, class, code, sub-product code and both
// parameter texts): true with them copied out.
bool dsg_product_memo_find(dsg_productfactstype* facts);
// Keeps the facts for the design record's product while a scope is open.
void dsg_product_memo_keep(const dsg_productfactstype& facts);

// The ends of the damper table of the product's flow data, when found.
struct dsg_outerrangetype {
    int16_t found;
    float first;
    float last;
};

// The range kept for the design record's product: true with it copied out.
bool dsg_product_memo_outer_find(dsg_outerrangetype* range);
// Keeps the range for the design record's product while a scope is open.
void dsg_product_memo_outer_keep(const dsg_outerrangetype& range);

// Opens a scope; scopes nest and the facts go when the outermost closes.
class DsgProductMemoScope {
public:
    DsgProductMemoScope();
    ~DsgProductMemoScope();
    DsgProductMemoScope(const DsgProductMemoScope&) = delete;
    DsgProductMemoScope& operator=(const DsgProductMemoScope&) = delete;
};
