// The code texts of a configuration: applying preselected texts to its
// values, and rebuilding the texts from its values.
#pragma once

#include "config/qpcexe_record.h"
#include "tavduv_api.h"

// Keeps the texts (each cut to its field; null counts as empty), clears the
// values of the base and extended parameters and sets them from the base
// code and the items of the three extension texts (names without case;
// numbers read as "%lf", 0 when they do not read); the accessory values
// named in the accessory part of ext3 are chosen, all others cleared. The
// short code is rebuilt. Parts that do not parse leave their parameters
// unset. Always 0 (-1 only for a null configuration).
TAVDUV_CAPI int qpcexe_preselected(qpcexetype* c, const char* basecode, const char* ext1, const char* ext2,
                                   const char* ext3, const char* extra);
// Rebuilds the base code, the three extension texts and the short code
// from the current values, none longer than 30 characters: base values
// that do not fit end the base code; extension items fill ext1, then ext2,
// then ext3, and end where ext3 is full; the chosen accessories follow in
// ext3 as far as they fit.
TAVDUV_CAPI void qpcexe_update_codes(qpcexetype* c);
