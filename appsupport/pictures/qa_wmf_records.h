// The records of a Windows metafile checked before the system's metafile
// player is given them: the player trusts every object index, count and
// embedded bitmap header it reads, so a record it would read past, or a kind
// whose parameters cannot be checked, keeps the whole metafile from playing.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "tavapi_api.h"

// What keeps the metafile (its 18-byte header and records, without a
// placeable header) from being played: null when every record up to the end
// record is of a kind that is played and fits its record and the header's
// object table, else a short description of the first fault found.
TAVAPI_INTERNAL const char* qa_wmf_fault(const uint8_t* metafile, size_t size);

// The metafile as it is played: the header and the checked records up to
// and including the end record, device escapes left out, with the header's
// length and largest record set to the copy's. Null when the copy was made,
// else the fault (and the copy is left empty).
const char* qa_wmf_playable(const uint8_t* metafile, size_t size, std::vector<uint8_t>* copy);
