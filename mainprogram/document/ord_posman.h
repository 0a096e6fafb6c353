// The position manager (dialog 290) and the position name dialog (220).
// The manager works on a full copy of the document and copies it back only
// when confirmed; its editing steps are callable without the dialog.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "ord_types.h"

// The working copy and its active position.
struct ord_posmantype {
    ord_documenttype doc;
    int32_t active;
};

void ord_posman_begin(ord_posmantype* pm, const ord_documenttype* source);
void ord_posman_end(ord_posmantype* pm);
// Appends an empty position named name; -1 when 99 positions exist.
int ord_posman_new(ord_posmantype* pm, const char* name);
// Deletes position index (the only position is emptied instead); the index
// to select afterwards, or -1 for a bad index.
int32_t ord_posman_delete(ord_posmantype* pm, int32_t index);
// Exchanges position index with its neighbour (direction -1 or +1); the
// active index follows a moved active position. The new index, or -1.
int32_t ord_posman_move(ord_posmantype* pm, int32_t index, int direction);
// Whether Move up / Move down are open for the selected position.
bool ord_posman_can_move(const ord_posmantype* pm, int32_t index, int direction);
// Makes the active position current and copies the working copy back; -1
// (nothing copied) when the active index is not valid.
int ord_posman_apply(ord_posmantype* pm, ord_documenttype* target);

// Dialog 290 on the document: 0 confirmed (the document is then marked
// modified), -1 cancelled.
int ord_position_manager(HWND owner, ord_documenttype* doc);
// Dialog 220: the name of position index (shown as "P<index + 1>"); 0 with
// the new name in the position, or -1.
int ord_position_name_dlg(HWND owner, ord_documenttype* doc, int32_t index, ord_positiontype* pos);
