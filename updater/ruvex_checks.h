// The start-up checks on the update manager's files and folders.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Reads [SETTINGS] UrlPath of the settings file into out
// (RUVEX_URLPATH_SIZE bytes). -1 when the file cannot be opened for reading
// or the value is empty or longer than 1023 characters.
int ruvex_read_urlpath(const char* inifile, char* out);
// The installation folder's write test: the folder exists and
// is_folder_writable.tmp can be created in it (and is deleted again). 0, or
// -1.
int ruvex_folder_writable(const char* folder);
// Whether a temporary file can be made (and deleted again) in the folder:
// 0, or -1.
int ruvex_tempfile_possible(const char* folder);

#ifdef __cplusplus
}
#endif
