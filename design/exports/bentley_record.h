// The Bentley export's data: the export record handed to TavBentley, the
// candidate shapes of a product and the rules that pick one.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#pragma pack(push, 1)
// The record TavBentley receives (1130 bytes in every build; bytes not
// named are 0).
typedef struct bentley_exporttype {
    uint32_t parent;         // the block's window handle (32-bit handle value)
    char code[31];           // product code
    char shape_note[11];     // of the chosen shape
    uint8_t reserved[1006];
    uint8_t shape[44];       // of the chosen shape
    int16_t shape_length;
    int16_t placement;       // 0 dynamic placement, 1 coordinates
    float x, y, z;
    int16_t size1, size2;    // duct sizes, mm
    int16_t width, height;   // QEW and QEJ, mm
    int16_t length;          // NEJ beam length, mm
    int16_t connection;      // NEJ connection code
    float airflow;
    uint8_t supply;          // 1 for a supply device
    uint8_t exhaust;         // 1 for an exhaust device
} bentley_exporttype;
#pragma pack(pop)

static_assert(sizeof(bentley_exporttype) == 1130, "the Bentley export record is 1130 bytes");
static_assert(offsetof(bentley_exporttype, shape) == 1052, "shape at 1052");
static_assert(offsetof(bentley_exporttype, placement) == 1098, "placement at 1098");
static_assert(offsetof(bentley_exporttype, size1) == 1112, "sizes from 1112");
static_assert(offsetof(bentley_exporttype, airflow) == 1124, "airflow at 1124");
static_assert(offsetof(bentley_exporttype, exhaust) == 1129, "exhaust flag at 1129");

// One candidate shape of a product.
typedef struct bentley_shapetype {
    char cls[4];             // technical-data class
    char shape_note[11];
    uint8_t shape[44];
    int16_t shape_length;
} bentley_shapetype;

// The classes of a comma-separated text of class numbers, each once, in
// the order they first appear.
std::vector<std::string> bentley_classes(const char* numbers);
// 1 when the class is a supply class (exhaust class), else 0.
int bentley_is_supply_class(const char* cls);
int bentley_is_exhaust_class(const char* cls);
// The stored air direction choice (0 none, 1 supply, 2 exhaust) fitted to
// the candidates' flags.
int16_t bentley_adjust_choice(int16_t choice, bool supply, bool exhaust);
// The candidate the choice picks: the first (choice 0), the first of a
// supply (1) or exhaust (2) class, else the last; -1 without candidates.
int bentley_pick_shape(const std::vector<bentley_shapetype>& shapes, int16_t choice);
