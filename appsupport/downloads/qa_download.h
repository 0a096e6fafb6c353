// Fetching a URL from the web service into memory, a file or a gw block; the
// content type of a URL and the picture extension it gives.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "tavapi_api.h"

class CQiBuf;

// Downloads url into out with the application title as agent name, 20 s to
// connect and 30 s for the transfer, and the stored credentials where they
// may go. 0, or -1: an empty url fails without message; a client that cannot
// start shows "Unable to get internet connection - abort" and a 401 answer
// "Password required to download file!" (owned by owner); other failures
// show nothing. out holds no bytes after a failure.
TAVAPI_INTERNAL int qa_download_to_buffer(HWND owner, const char* url, CQiBuf& out);
// A new gw block holding the bytes of bytes (length > 0); null, after "File
// memory allocation failed!", when it cannot be had.
TAVAPI_INTERNAL void* qa_download_gwblock(HWND owner, const void* bytes, int32_t length);

// Downloads url into the file (a name of at most 599 characters) through a
// temporary file and a rename, so a failure leaves an older file whole and
// no temporary behind. 0, or -1 (empty url or name, failed download, file
// not written).
TAVAPI_CAPI int qa_file_download(HWND owner, const char* url, const char* fileName);
// Downloads url into a new gw block of its exact length, freed with
// qa_release_file_stream; null with *length 0 on failure or an empty reply.
TAVAPI_CAPI void* qa_file_stream_download(HWND owner, const char* url, int32_t* length);
// Frees a block of qa_file_stream_download or qa_read_pyrrin_to_stream
// (every such block is a gw block, whatever the mode). Null does nothing.
TAVAPI_CAPI void qa_release_file_stream(void* block);
// The Content-Type of url into out, cut to size - 1 characters and
// terminated. 0, or -1 (empty url, no connection, URL not opened).
TAVAPI_CAPI int qa_file_get_content_type(HWND owner, const char* url, char* out, int32_t size);
// Replaces the extension of fileName in place by "JPG", "PNG", "GIF" or
// "BMP" when contentType names such an image; otherwise, for a name without
// ".", or when the result would outgrow both the name and a path buffer of
// 300 bytes, the name stays as it is.
TAVAPI_CAPI void qa_set_image_file_extension_by_contenttype(char* fileName, const char* contentType);
