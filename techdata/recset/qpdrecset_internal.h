// Shared by the record-set files.
#pragma once

#include "recset/qpdrecset.h"

// The set's items (count set->records.count); null while empty.
qpdrecitemtype* qpdrecset_items(qpdrecsettype* set);
