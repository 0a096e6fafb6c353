// Headers precompiled once per module target: the standard library's that
// most sources read. The platform's headers stay out: their function names
// (Arc, Polygon, Rectangle...) and text macros would reach sources written
// without them.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
