// The room and device records keep their fields in the record's order (the
// jet models' own fields after them, the list and the jets last) and their
// sizes in the shipped 32-bit tree.
#include <cstddef>

#include "room/loc_room.h"

// Holds the memory layout of the room, device and jet records fixed at compile time: it produces
// no code, and a moved field or changed size stops the build with the message of its assertion.
// Offsets are checked first, then the total sizes, which apply only where _WIN64 is not defined.
// Here three floats fill 12 bytes and the packing puts x straight after them; with doubles aligned
// to 8 it would move to 16.
static_assert(offsetof(loc_velocitytype, x) == 12 && offsetof(loc_velocitytype, z) == 20,
              "loc_velocitytype: velocity, temperature difference, throw, x, z");

// Three floats end at 12 and the 32-bit count at 16, already a multiple of 8, so the outline's
// doubles follow without padding.
static_assert(offsetof(loc_roomtype, outline_count) == 12 && offsetof(loc_roomtype, outline) == 16,
              "loc_roomtype: sizes, then the outline");
// Only the relative order is compared, not the offsets themselves: a table may grow without
// failing here, but swapping two of the named neighbours does not compile. A new field between two
// of them goes unnoticed here.
static_assert(offsetof(loc_roomtype, zone_height) < offsetof(loc_roomtype, humidity) &&
                  offsetof(loc_roomtype, humidity) < offsetof(loc_roomtype, air_temp) &&
                  offsetof(loc_roomtype, air_temp) < offsetof(loc_roomtype, ceiling_temp) &&
                  offsetof(loc_roomtype, ceiling_temp) < offsetof(loc_roomtype, supply_temp) &&
                  offsetof(loc_roomtype, supply_temp) < offsetof(loc_roomtype, airflow) &&
                  offsetof(loc_roomtype, airflow) < offsetof(loc_roomtype, absorption) &&
                  offsetof(loc_roomtype, absorption) < offsetof(loc_roomtype, show_flag) &&
                  offsetof(loc_roomtype, show_flag) < offsetof(loc_roomtype, jet_results) &&
                  offsetof(loc_roomtype, jet_results) < offsetof(loc_roomtype, aq_results) &&
                  offsetof(loc_roomtype, aq_results) < offsetof(loc_roomtype, person_count) &&
                  offsetof(loc_roomtype, person_count) < offsetof(loc_roomtype, person_velocity) &&
                  offsetof(loc_roomtype, person_velocity) < offsetof(loc_roomtype, velocity_table) &&
                  offsetof(loc_roomtype, velocity_table) < offsetof(loc_roomtype, velocity_count) &&
                  offsetof(loc_roomtype, velocity_count) < offsetof(loc_roomtype, jet_max) &&
                  offsetof(loc_roomtype, jet_max) < offsetof(loc_roomtype, accessory_kind) &&
                  offsetof(loc_roomtype, accessory_kind) < offsetof(loc_roomtype, accessory_value) &&
                  offsetof(loc_roomtype, accessory_value) < offsetof(loc_roomtype, accessory_height) &&
                  offsetof(loc_roomtype, accessory_height) < offsetof(loc_roomtype, main_count) &&
                  offsetof(loc_roomtype, main_count) < offsetof(loc_roomtype, label_mode),
              "loc_roomtype: the room record's fields in its order");
// The second condition allows less than one alignment unit after the list, which leaves room for
// tail padding only. With an alignment of 8, at most 7 bytes may follow it.
static_assert(offsetof(loc_roomtype, devices) > offsetof(loc_roomtype, level_height) &&
                  offsetof(loc_roomtype, devices) + sizeof(gwarray) + alignof(loc_roomtype) > sizeof(loc_roomtype),
              "loc_roomtype: the device list last");

// Ten values of 2 bytes give 20, and the 8 bytes of family give 28. A further 16-bit value before
// family would shift both and fail.
static_assert(offsetof(loc_devicetype, id) == 0 && offsetof(loc_devicetype, family) == 20 &&
                  offsetof(loc_devicetype, code) == 28,
              "loc_devicetype: ten 16-bit values, the family, the code");
// Runs of related fields, such as off_u to off_b, tlo_value to tlo_high or cap_b to cap_v, are
// tied to their neighbours by their first and last member; the order inside a run is not compared.
// The chain ends at symbol_flag, where the additional outlet input begins.
static_assert(offsetof(loc_devicetype, model_name) < offsetof(loc_devicetype, position) &&
                  offsetof(loc_devicetype, position) < offsetof(loc_devicetype, axis_x) &&
                  offsetof(loc_devicetype, axis_x) < offsetof(loc_devicetype, up) &&
                  offsetof(loc_devicetype, up) < offsetof(loc_devicetype, direction) &&
                  offsetof(loc_devicetype, direction) < offsetof(loc_devicetype, offset) &&
                  offsetof(loc_devicetype, offset) < offsetof(loc_devicetype, off_u) &&
                  offsetof(loc_devicetype, off_b) < offsetof(loc_devicetype, mount) &&
                  offsetof(loc_devicetype, mount) < offsetof(loc_devicetype, pairs) &&
                  offsetof(loc_devicetype, subpair_count) < offsetof(loc_devicetype, qv) &&
                  offsetof(loc_devicetype, qv) < offsetof(loc_devicetype, supply_airflow) &&
                  offsetof(loc_devicetype, supply_airflow) < offsetof(loc_devicetype, dv_a) &&
                  offsetof(loc_devicetype, dv_a) < offsetof(loc_devicetype, tlo_value) &&
                  offsetof(loc_devicetype, tlo_high) < offsetof(loc_devicetype, dv_b) &&
                  offsetof(loc_devicetype, dv_b) < offsetof(loc_devicetype, attach_mm) &&
                  offsetof(loc_devicetype, attach_mm) < offsetof(loc_devicetype, cap_b) &&
                  offsetof(loc_devicetype, cap_v) < offsetof(loc_devicetype, unit_length) &&
                  offsetof(loc_devicetype, unit_length) < offsetof(loc_devicetype, side_first) &&
                  offsetof(loc_devicetype, side_last) < offsetof(loc_devicetype, throw_a) &&
                  offsetof(loc_devicetype, throw_a) < offsetof(loc_devicetype, jet_factor) &&
                  offsetof(loc_devicetype, jet_factor) < offsetof(loc_devicetype, jet_kind) &&
                  offsetof(loc_devicetype, jet_kind) < offsetof(loc_devicetype, symbol_flag),
              "loc_devicetype: the device record's fields in its order");
// Same tail test as for the room's list, over all LOC_JETS entries. In the 32-bit tree four jets
// of 184 bytes take 736, so they start at 1720 of the 2456 bytes.
static_assert(offsetof(loc_devicetype, jets) > offsetof(loc_devicetype, field_h2) &&
                  offsetof(loc_devicetype, jets) + sizeof(jet_type) * LOC_JETS + alignof(loc_devicetype) >
                      sizeof(loc_devicetype),
              "loc_devicetype: the jets last");
static_assert(offsetof(jet_type, start) == 0 && offsetof(jet_type, dir) == 24,
              "jet_type: start point and direction first");

#ifndef _WIN64
// The size rests on doubles aligned to 8 bytes: floor_point moves from 148 to 152, and done, at
// 176, is padded out to 184.
static_assert(sizeof(jet_type) == 184, "jet_type: 184 bytes in the 32-bit tree");
// Contains the jets, so a change to jet_type or LOC_JETS shows here too: a fifth jet would make it
// 2640.
static_assert(sizeof(loc_devicetype) == 2456, "loc_devicetype: 2456 bytes in the 32-bit tree");
// The device list at the end holds a pointer, so this size depends on the pointer width.
static_assert(sizeof(loc_roomtype) == 1464, "loc_roomtype: 1464 bytes in the 32-bit tree");
#endif
