// The hand-over of a product's design to the separate balancing program
// TavBalance: the balance record, the clipboard block and the command that
// tells the program to read it.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "ombr_methoddata.h"

enum {
    CADEXP_BALANCE_COMMAND = 800,         // WM_COMMAND the balancing program reads the clipboard on
    CADEXP_BALANCE_WAIT_MS = 200,         // the wait after posting it
    CADEXP_BALANCE_PARAMS_SIZE = 601,
};

#pragma pack(push, 1)
// The record TavBalance reads: texts zero-terminated ANSI, all other bytes 0.
typedef struct cadexp_balancetype {
    char code[31];                               // product code
    char techclass[6];                           // technical-data class of the operating point
    char params[CADEXP_BALANCE_PARAMS_SIZE];     // product parameters and accessory code
    char subcode[31];                            // sub-product code
    char subparams[CADEXP_BALANCE_PARAMS_SIZE];  // sub-product parameters
    float airflow;                               // design airflow
    float adjustment2;                           // second adjustment value
    float adjustment1;                           // first adjustment value, or the boost adjustment
    uint8_t reserved[36];
} cadexp_balancetype;
#pragma pack(pop)

static_assert(sizeof(cadexp_balancetype) == 1318, "the balance record is 1318 bytes");
static_assert(offsetof(cadexp_balancetype, techclass) == 31, "class at 31");
static_assert(offsetof(cadexp_balancetype, params) == 37, "parameters at 37");
static_assert(offsetof(cadexp_balancetype, subcode) == 638, "sub-product at 638");
static_assert(offsetof(cadexp_balancetype, subparams) == 669, "sub-product parameters at 669");
static_assert(offsetof(cadexp_balancetype, airflow) == 1270, "airflow at 1270");
static_assert(offsetof(cadexp_balancetype, adjustment2) == 1274, "second adjustment at 1274");
static_assert(offsetof(cadexp_balancetype, adjustment1) == 1278, "first adjustment at 1278");

// The clipboard format and the version text of the block.
extern const char kCadexpBalanceFormat[];
extern const char kCadexpBalanceVersion[];

// Fills the record from method data (zeroed first). A beam of the Zunt Pelmo
// series takes its values from the first module row: its heating part when
// the block's case is not cooling and the row's heating part is in use, else
// its cooling part.
void cadexp_balance_fill(const ombr_methoddatatype* block, cadexp_balancetype* record);
// The first visible top-level window of class "BALANCE", or null.
HWND cadexp_balance_window();
// Whether a TavBalance window exists.
int cadexp_balance_running();
// Record, clipboard and command for the method data: 0; -1 after "Tav
// Balance must be running" without its window, or when the clipboard fails.
int cadexp_balance_handover(HWND owner, const ombr_methoddatatype* block);
// Command 605: the product view must show a diagram (else language text
// 4096) and the selection must have method data; then the hand-over. 0 or -1.
int cadexp_balance_send(HWND owner);
