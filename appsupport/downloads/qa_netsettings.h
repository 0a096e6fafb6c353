// The download settings the host hands over at start-up, and the model and
// thumbnail URLs formed from them.
#pragma once

#include <stdint.h>

#include "tavapi_api.h"

// Stores the offline flag, the Basic authorisation pair and the model and
// web base URLs. A user name or password over 9 characters empties both (a
// cut password would be another, wrong one); a base URL over 299 characters
// is stored empty. Null counts as empty.
TAVAPI_CAPI void qa_set_net_download_info(uint16_t offline, const char* user, const char* password,
                                          const char* modelBaseUrl, const char* webBaseUrl);
// The offline flag.
TAVAPI_CAPI uint16_t qa_is_net_offline(void);
// Test URLs replace every model or thumbnail URL while set; empty, null or
// over 599 characters switches them off.
TAVAPI_CAPI void qa_set_pyrrin_test_url(const char* url);
TAVAPI_CAPI void qa_set_thumbnail_test_url(const char* url);

// out (at least 600 bytes) = model base URL "/" name, the name
// percent-encoded as one path segment. -1 with out untouched when the base
// URL is empty, the name is empty, "." or "..", or the URL would not fit.
TAVAPI_CAPI int qa_get_full_pyrrin_URL(const char* name, char* out);
// out (at least 600 bytes) = web base URL "/" page "/thumbnail" (the page
// encoded as above), then the thumbnail test URL when set. Otherwise, or for
// a page refused as above, out stays as it was.
TAVAPI_CAPI void qa_web_page_thumbnail_URL(const char* page, char* out);

// The user name and password to send with a request for url, or null for
// both: credentials go only to the origin of the model or web base URL, so
// that a test URL or another host never sees them.
TAVAPI_INTERNAL void qa_net_credentials_for(const char* url, const char** user, const char** password);
