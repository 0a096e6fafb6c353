// The product configuration: one catalogue product with a selection list
// per base, extended and CAD-export parameter, the accessory choice, the
// formula parameter set of the current values and the code texts they make.
#pragma once

#include <stdint.h>

#include "formula/qfncparams.h"
#include "product/qpcp_record.h"
#include "selection/qpcexe_ss.h"
#include "tavduv_api.h"

enum {
    QPC_MAX_BASE = 4,          // parameters of classes N and F
    QPC_MAX_EXTENDED = 30,     // parameters of class E
    QPC_MAX_MAGICAD = 4,       // parameters of class M (CAD export)
    QPC_MAX_ACCESSORIES = 50,  // values of the accessory parameter
    QPC_EXTRA_CODE_SIZE = 11,  // the extra code text, at most 10 characters
    // Selection slots: base parameters, then extended, then CAD export.
    QPC_SS_BASE = 0,
    QPC_SS_EXTENDED = QPC_SS_BASE + QPC_MAX_BASE,
    QPC_SS_MAGICAD = QPC_SS_EXTENDED + QPC_MAX_EXTENDED,
    QPC_SS_COUNT = QPC_SS_MAGICAD + QPC_MAX_MAGICAD,
};

// A product configuration. Callers own it: qpcexe_init makes it and
// qpcexe_release frees it. A parameter is addressed by its index in the
// product's parameter list, which is also its index in the parameter set:
// base parameters first, then extended, then CAD-export parameters, and the
// accessory parameter last.
typedef struct qpcexetype {
    int16_t nbase;                 // parameters of classes N and F
    int16_t nextended;             // parameters of class E
    int16_t naccessory;            // parameters of class A (0 or 1)
    int16_t nmagicad;              // parameters of class M
    int16_t naccvalues;            // values of the accessory parameter
    int16_t basevalid;             // 1: every base list could be built
    int16_t extendedvalid;         // 1: every extended list could be built
    char basecode[31];             // product ID and base values, at most 30 characters
    char ext1[31];                 // extension items name=value joined by ","
    char ext2[31];                 // continuation when ext1 is full
    char ext3[31];                 // continuation when ext2 is full, then the accessory item
    char shortcode[31];            // product ID and the values of class N only
    char extracode[QPC_EXTRA_CODE_SIZE];         // kept from qpcexe_preselected
    uint8_t accselected[QPC_MAX_ACCESSORIES];    // 1: accessory value chosen
    uint8_t accavailable[QPC_MAX_ACCESSORIES];   // 1: its condition holds
    qpcexe_sstype ss[QPC_SS_COUNT];              // selection lists by slot
    qpcptype product;              // the configured product; empty ID: none
    qfncparams_type params;        // current values, one per product parameter
} qpcexetype;
TAVDUV_LAYOUT(qpcexetype, 6520);

// An empty configuration: no product, empty parameter set and lists.
TAVDUV_CAPI void qpcexe_init(qpcexetype* c);
// Frees the parameter set, the product and the lists; zeroes the record.
TAVDUV_CAPI void qpcexe_release(qpcexetype* c);
// Back to the state after qpcexe_init, keeping the allocations.
TAVDUV_CAPI void qpcexe_reset(qpcexetype* c);
// The target (made) becomes a deep copy of the source. 0; -2 when memory ran
// out (the target is then reset).
TAVDUV_CAPI int qpcexe_copyfrom(qpcexetype* target, const qpcexetype* source);
