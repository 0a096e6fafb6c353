// Times the room jet simulation (see dsg_jet_room_bench.cpp).
#pragma once

// Rooms of 1, 20, 100 and 400 devices with shared jets and without: the time
// per device and the share of the placement step.
void dsg_jet_room_bench(void);
