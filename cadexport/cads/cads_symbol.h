// The symbol types of the CADS member rows: shape values joined by ";"
// (terminal devices) or the damper symbol built from the duct sizes.
#pragma once

#include <stdint.h>

#include <string>

#include "base/cadfamily_records.h"
#include "records/qpca_flowdata.h"

// The definition's shape as the CADS family keeps it.
struct cads_shape {
    int16_t values[CADFAMILY_SHAPE_MAX];
    int16_t count;
};

// The terminal device's symbol into *out; false when it cannot be built.
bool cads_terminal_symbol(const char* cls, const cads_shape& def, const cadfamily_member& member,
                          const char* partext, const qpca_flowdatatype& fd, std::string* out);
// The damper's symbol; false when it cannot be built.
bool cads_damper_symbol(const char* cls, const cads_shape& def, const cadfamily_member& member,
                        const char* partext, const qpca_flowdatatype& fd, std::string* out);
