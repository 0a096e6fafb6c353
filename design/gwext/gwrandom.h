// A table of 100 pseudo-random values for the room views, entered at a
// place given by the tick count of the first call.
#pragma once

#include <windows.h>

// The next table value (0 to 1, three decimals).
float gwrandom_table(void);
// The tick source of the first call (null: GetTickCount) and a fresh start
// as after loading.
void gwrandom_restart(DWORD (*ticks)(void));
