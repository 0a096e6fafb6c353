// The writes of the kill test: a writer process changes a data file in
// quick-update brackets, and the test, which kills it at random moments,
// replays the same brackets on a model to know what the file must hold.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "database/velda.h"

namespace veldatest {

// Layout of the kill test's data file: page size 1024, class ID 1, object ID 10.
constexpr uint16_t kKillPageSize = 1024;
constexpr uint16_t kKillClassIdLength = 1;
constexpr uint16_t kKillObjectIdLength = 10;

// The file's records by key (class ID and object ID), each as its bytes.
using KillModel = std::map<std::string, std::string>;

// One change of a bracket: store the record (its bytes), or delete the key
// when the record is empty.
struct KillChange {
    std::string classId;
    std::string objectId;
    std::string record;
};

// The changes of bracket n (from 1) on a file that holds `model` after the
// brackets before it. The last change stores the counter record, which holds
// n, so that the file itself tells how many brackets ended. Records are made
// with the file handle h of the same layout.
std::vector<KillChange> killBracket(int n, const KillModel& model, qb_file_handle h);
// Applies changes to a model.
void applyKillChanges(const std::vector<KillChange>& changes, KillModel* model);
// The number the counter record of the file holds: 0 when the file has no
// counter record, -1 when it cannot be read.
int killCounterInFile(qb_file_handle h);
// The model's key of a record: its index key, so that the model's order is
// the file's.
std::string killKey(const std::string& classId, const std::string& objectId);

} // namespace veldatest
