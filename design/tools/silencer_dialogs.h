// The custom silencer dialogs: the list of the user silencers, the dialog of
// one silencer and the edit field that picks a silencer for a design row.
#pragma once

#include <windows.h>

#include "gwarray.h"
#include "silencers/qpsi.h"

// The exported form of silencer_list_dlg ("_custom_silencer_list_dlg@4").
extern "C" int WINAPI custom_silencer_list_dlg(HWND parent);
// Edits the user silencers in a list; 0 when the user confirmed and the list
// was taken over (and saved when the technical database was found), -1 when
// cancelled or when there is no list or no memory for the new one.
int silencer_list_dlg(HWND parent);
// The same, following one silencer: *followed is its place in the user
// silencers, and after the user confirmed its place in the new list (-1
// when it was deleted), whatever rows were inserted or deleted before it.
int silencer_list_follow_dlg(HWND parent, int32_t* followed);
// Edits one silencer; index is its place in silencers (-1 for a new one),
// skipped in the check that IDs are unique. 0 with the record changed on OK,
// else -1.
int silencer_dlg(HWND parent, qpsi_silencertype* silencer, int32_t index, const gwarray* silencers);
// Picks a silencer of the array for a field; 0 with the chosen silencer in
// *silencer (all zeros for none), -1 when cancelled.
int silencer_field_dlg(HWND parent, const wchar_t* title, const gwarray* silencers, qpsi_silencertype* silencer);
// Whether a user silencer is offered for a field; context is the caller's.
typedef bool (*silencer_offer_fn)(const qpsi_silencertype* silencer, const void* context);
// Picks a silencer for a field among the user silencers that offer accepts
// (every one when offer is null). The offer is made again from the user
// silencers after "Edit own silencers...", so what the user added there can
// be chosen at once; the dialog opens also while there are none. 0 with the
// chosen silencer in *silencer (all zeros for none), -1 when cancelled or
// without the list of user silencers.
int silencer_field_pick(HWND parent, const wchar_t* title, silencer_offer_fn offer, const void* context,
                        qpsi_silencertype* silencer);

// Draws an item of the damper list: a square, crossed when selected, and the id.
void silencer_draw_damper_item(const DRAWITEMSTRUCT* item);
// The object ids of the catalogue's damper products (class "C" records whose
// attribute 1128 is 5) as wide strings, in catalogue order; 0, or -1 when
// the catalogue cannot be read.
int silencer_damper_ids(gwszarray* ids);
