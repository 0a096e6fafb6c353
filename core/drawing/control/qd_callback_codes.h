// The codes of the host callback and the control's built-in command ids.
//
// Unless a code says otherwise its p1 and p2 are 0 and the host's result is ignored.
#pragma once

#include <cstdint>

enum qd_callback_code : int32_t {
    QD_CB_COMMAND = 101,          // a command message; p1 its id; non-zero: the host ran it
    QD_CB_MIDDLE_PRESS = 102,
    QD_CB_DOUBLE_CLICK = 103,
    QD_CB_MODE_RIGHT_PRESS = 104, // negative cancels the mode, 0 shows its menu
    QD_CB_LEFT_PRESS = 105,       // non-zero: the host handled the press
    QD_CB_RIGHT_PRESS = 106,      // non-zero: the host showed its own menu
    QD_CB_MOUSE_MOVE = 107,       // p1 1 when the cursor left the client area
    QD_CB_PROPERTIES_MANY = 108,
    QD_CB_PROPERTIES_ONE = 109,   // p1 the object's id
    QD_CB_DELETE = 110,           // non-zero refuses the deletion
    QD_CB_ZOOM_END = 151,
    QD_CB_PAN_END = 152,
    QD_CB_ROTATE_END = 153,
    QD_CB_ESCAPE_IDLE = 161,
    QD_CB_SELECTION_CHANGED = 162, // after a double click, 0 lets 103 follow
    QD_CB_KEY_UP = 163,           // p1 the virtual key
    QD_CB_KEY_DOWN = 164,         // p1 the virtual key
    QD_CB_CHAR = 165,             // p1 the character
    QD_CB_SNAP_TIP = 166,         // p1 the mark's object id, p2 0 or 1 for a stacked mark
    QD_CB_TIP_TIMER = 167,
    QD_CB_LEFT_RELEASE = 171,
    QD_CB_RIGHT_RELEASE = 172,
    QD_CB_MIDDLE_RELEASE = 173,
    QD_CB_DESTROY = 999,
};

// Built-in commands, run when the host answers 0 to QD_CB_COMMAND.
enum qd_command_id : int {
    QD_CMD_MOVE = 751,
    QD_CMD_ROTATE = 752,
    QD_CMD_COPY = 754,
    QD_CMD_DELETE = 755,
    QD_CMD_PROPERTIES = 756,
    QD_CMD_POLY_END = 761,
    QD_CMD_POLY_CLOSE = 762,
    QD_CMD_POLY_UNDO = 763,
    QD_CMD_MODE_CANCEL = 764,
    QD_CMD_ESCAPE = 765,
    QD_CMD_ACCEPT_MOVE = 766,
    QD_CMD_ACCEPT_ROTATE = 767,
    QD_CMD_ACCEPT_COPY = 768,
};

// Bits of the rendered mouse mode (qd_facepicmousemode_set): which mouse codes reach the host in
// picture mode 1.
enum : uint16_t {
    QD_RMOUSE_LEFT = 1,   // 105 and 171
    QD_RMOUSE_RIGHT = 2,  // 106 and 172
    QD_RMOUSE_DOUBLE = 4, // 103
    QD_RMOUSE_MIDDLE = 8, // 102 and 173
};
