// The DXF file of one order row, and the temporary export files handed to AutoCAD.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

struct gm_model;

// The exports' information box over owner, under the program's title:
// language text `text`, the English when it is missing.
void dxfexp_tell(HWND owner, int text, const char* english);

// Makes the layout drawing of a row into out: 0, or negative when it cannot be made.
using dxfexp_layout_fn = std::function<int(gm_model* out)>;

// Writes the row's DXF file: text style "Arial" (Arial.ttf, width 1, height 0.7) as the default,
// the export frame, and the plan view of the layout drawing moved so that its smallest x and y lie
// at 0. 0; -1 with "Cannot create file" when the file cannot be created or written, -1 with
// "Cannot create geometric model" when the drawing cannot be made. A file that failed is deleted.
int dxfexp_write_row(HWND owner, const wchar_t* path, const dxfexp_layout_fn& layout);

// Hands a file written into the temporary folder to AutoCAD (acad_insert_dxf). AutoCAD reads it
// after it has taken the command, so an accepted file is kept until the next export (which deletes
// it, as does dxfexp_drop_temp_file); a file nobody took is deleted at once. 0 when accepted, -1.
int dxfexp_send_temp_file(HWND owner, const std::wstring& path);
// Deletes the temporary file kept from the last export, if any.
void dxfexp_drop_temp_file();
// The temporary file kept, or empty.
const std::wstring& dxfexp_kept_temp_file();
