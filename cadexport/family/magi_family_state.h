// The state of the MagiCAD family export between its calls: the family
// being built (cleared by tavmagi_begin_family and after
// tavmagi_end_family) and the record keys the data file holds so far.
#pragma once

#include <stdint.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "base/cadfamily_records.h"
#include "database/velda_records.h"
#include "records/qpca_flowdata.h"

enum {
    MAGI_KEY_SIZE = 30,          // object IDs of the data file
    MAGI_MEMBERS_MAX = 999,      // names attribute 1604 takes
    MAGI_INSTALLATION_MAX = 100,
};

struct magi_family_state {
    std::string name;
    std::string qtdclass;
    std::string qpdclass;
    std::string installation;   // comma-separated, at most 100 characters
    bool created = false;
    bool modelWritten = false;
    bool tooManyLogged = false;
    int16_t sizingmode = 0;
    int16_t shape[CADFAMILY_SHAPE_MAX] = {};   // the definition's
    int16_t nshape = 0;
    int16_t work[CADFAMILY_SHAPE_MAX] = {};    // the member being saved
    int16_t nwork = 0;
    qb_record* record = nullptr;               // the family record being built
    int16_t membercount = 0;
    std::vector<char> names;                   // membercount slots of 30 blank-padded characters
    bool haveDuct = false;
    qpca_ductdatatype duct = {};
    int16_t ranges[6] = {};
};

// The family being built.
magi_family_state& magi_family(void);
// Releases the family record unsaved and clears the family.
void magi_family_clear(void);
// The record keys written since the data file was created ("class|key").
std::unordered_set<std::string>& magi_record_keys(void);

// The key a name gets as an object ID: its first 30 characters, cut at a
// control character, trailing blanks removed.
std::string magi_record_key(const std::string& name);
// Adds the field not yet in the list (substring test) to the comma-separated
// list: the text is split at commas into fields of at most 3 characters
// without blanks. The list stays within max characters.
void magi_merge_installation(std::string& list, const char* codes, size_t max);
