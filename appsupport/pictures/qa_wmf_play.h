// Playing checked metafile records into a device record by record, leaving
// out the shapes that would reach far beyond any device: the system fills
// and strokes them whole before clipping, which takes minutes and gigabytes
// for a shape millions of pixels across.
#pragma once

#include <windows.h>

// Plays the metafile (its records checked, qa_wmf_records.h) into the
// device in its current mapping. A record that draws with a point, a pen
// or a font reaching beyond 32768 device pixels from the origin (fonts
// beyond 4096 pixels high) is left out. Into a metafile being recorded
// every record is played. False when the metafile could not be played.
bool qa_wmf_play_within_reach(HDC dc, HMETAFILE metafile);
