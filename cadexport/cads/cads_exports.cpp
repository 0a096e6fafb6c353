#include "base/cadexp_exports.h"

#include "base/cadexp_techdb.h"
