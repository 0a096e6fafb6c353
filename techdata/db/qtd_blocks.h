// Owners of the records and attribute blocks the database engine hands out.
#pragma once

#include <memory>

#include "database/velda_records.h"

struct QtdBlockFree {
    void operator()(void* block) const { qbreleaseatt(block); }
};

// An attribute block or record, released with the engine's qbreleaseatt.
using QtdBlock = std::unique_ptr<void, QtdBlockFree>;
using QtdRecord = std::unique_ptr<qb_record, QtdBlockFree>;
