// The module version test of the technical data library.
#pragma once

#include <stdint.h>

#include "tavqtd_api.h"

// The version this library answers to.
constexpr int32_t TAVQTD_VERSION = 2005080;

// A module asks with the version it was built for: TAVQTD_VERSION when it
// matches, else its negative (a mismatch).
TAVQTD_CAPI int32_t arvelatd_version_nmb(int32_t version);
