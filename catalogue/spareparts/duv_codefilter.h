// Code filters: to which configurations a catalogue entry applies. A filter
// is fields joined by ",": a base code pattern of the configuration's
// product ("*" accepts any value of a parameter, "_" stands for no value),
// then items name=value on any parameter (the same "*" and "_"), and an
// item AC=code&code... on the chosen accessories ("*" accepts any choice).
// Example: MIJ/S-*-*,L=_ takes every MIJ whose first base value is S and
// whose L has no value.
#pragma once

#include "config/qpcexe_record.h"
#include "tavduv_api.h"

// Mode flags of duv_codefilter_cmp.
enum {
    DUV_FILTER_ANY_ACCESSORIES = 1,  // without an AC item the accessories are not compared
    DUV_FILTER_NO_FUNCTIONAL = 2,    // functional base parameters are not compared
};

// 0 when the configuration matches the filter, -1 otherwise (also when the
// base pattern does not parse). Values are compared without case, numbers
// as their text without decimals. Without an AC item a configuration with
// chosen accessories matches only under DUV_FILTER_ANY_ACCESSORIES; with
// one, exactly the listed accessories must be chosen.
TAVDUV_CAPI int duv_codefilter_cmp(const qpcexetype* c, const char* filter, int mode);
