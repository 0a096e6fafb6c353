// Internal interface of opening engine files with the retry rule that keeps
// processes apart.
#pragma once

#include <stdint.h>

#include <windows.h>

#include "database/qb_runtime.h"

// How often and how long a blocked opening is retried.
struct qb_retry_policy {
    int data_tries;        // data files: 10
    int other_tries;       // dictionaries, streams, file-type probes: 5
    uint32_t interval_ms;  // wait between tries: 500
};
VELDA_INTERNAL qb_retry_policy qb_get_retry_policy();
// Replaces the policy (tests shorten the waits).
VELDA_INTERNAL void qb_set_retry_policy(const qb_retry_policy& policy);
// Opens an existing file for reading (others may read) or updating (nobody
// else may open it), trying up to `tries` times. INVALID_HANDLE_VALUE when
// every try failed.
VELDA_INTERNAL HANDLE qb_open_file_retry(const wchar_t* fileName, bool update, int tries);
// True when the file exists (and is not a folder).
VELDA_INTERNAL bool qb_file_exists(const wchar_t* fileName);
