// Addresses on the update server and paths in the installation, both
// lower-cased whole; server-given names never lead out of the installation.
#pragma once

#include "ruvex_appsection.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    RUVEX_URL_SIZE = 1400,  // base address, folder and file
    RUVEX_PATH_SIZE = 600,  // installation folder, folder and file
    RUVEX_INDEX_INTERNET = 101,
    RUVEX_INDEX_DOWNLOAD = 102
};

// <UrlPath>/<folder>[/<file>]: index 0 and 100 take Path0, 1 to 4 Path1 to
// Path4, 101 "internet/version". 0, or -1 (empty out) for another index or
// an address longer than RUVEX_URL_SIZE - 1.
int ruvex_url(int index, const ruvex_appsection* app, const char* file, char* out);
// <installation folder>\<folder>[\<file>]: index 0 and 100 take Path0, 1 to 4
// Path1 to Path4, 101 the internet folder, 102 its "update" folder. 0, or -1
// (empty out) for another index, a folder or file name that
// ruvex_safe_folder or ruvex_safe_file refuses, a result that lies outside
// the installation folder after canonicalisation, or one too long.
int ruvex_localpath(int index, const ruvex_appsection* app, const char* file, char* out);
// 1 when the canonical path is the folder or lies below it, else 0.
int ruvex_path_inside(const char* path, const char* folder);
// 1 when the text may name a folder below the installation folder: relative,
// no drive letter, no UNC or root prefix, no ".." and no character a file
// name cannot hold; an empty text is the installation folder itself.
int ruvex_safe_folder(const char* folder);
// 1 when the text is a plain file name: not empty, no path separator, drive,
// "..", or character a file name cannot hold.
int ruvex_safe_file(const char* file);

#ifdef __cplusplus
}
#endif
