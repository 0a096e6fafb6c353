// Product models by name: from the offline folders, or from the web service
// through a one-entry cache of the last model downloaded.
#pragma once

#include <stdint.h>

#include "model/engine/qm_api.h"
#include "tavapi_api.h"

// Fetches the model file name (taken in lower case) and reads it with the
// model engine; the handle belongs to the caller (qm_release), or null. With
// showMessage set, a model that cannot be had shows "Model not found\r\n"
// and its name, unless the last call asked for the same name.
TAVAPI_CAPI qm_handle qa_read_pyrrin(const char* name, int showMessage);
// The same, giving the model file's bytes in a gw block freed with
// qa_release_file_stream, and their count; null with *length 0.
TAVAPI_CAPI void* qa_read_pyrrin_to_stream(const char* name, int showMessage, int32_t* length);

// Empties the download cache (at load and unload of the library).
TAVAPI_INTERNAL void qa_download_cache_clear();
