// The update manager's command string: up to eight "/"-separated tokens of a
// key letter, a separator and a value.
#pragma once

#include <cstdint>

#ifdef __cplusplus
extern "C" {
#endif

// Field capacities in bytes, terminator included.
enum {
    RUVEX_CLASS_SIZE = 60,
    RUVEX_APP_SIZE = 60,
    RUVEX_PUBLIC_SIZE = 60,
    RUVEX_EXE_SIZE = 1024,
    RUVEX_LANGUAGE_SIZE = 64,
    RUVEX_USER_SIZE = 80,
    RUVEX_PASSWORD_SIZE = 80,
    // A token of this many characters would be cut: the string is refused.
    RUVEX_TOKEN_MAX = 1023,
    RUVEX_MAX_TOKENS = 8
};

// The command fields. The user name and password are kept in memory only.
typedef struct ruvex_cmdline {
    char window[RUVEX_CLASS_SIZE];      // W: the main program's window class
    char application[RUVEX_APP_SIZE];   // N: section of the application to update
    char publicname[RUVEX_PUBLIC_SIZE]; // U: stored, not used
    int16_t command;                    // C: 0 update N, 1 a tool from the tools list
    char exe[RUVEX_EXE_SIZE];           // E: program to start again
    char language[RUVEX_LANGUAGE_SIZE]; // L: stored, not used
    char user[RUVEX_USER_SIZE];         // S: HTTP user name
    char password[RUVEX_PASSWORD_SIZE]; // P: HTTP password
} ruvex_cmdline;

// Clears the fields and reads the command string into them. 0 when a C token
// was met; -1 without one, or when a value is longer than its field or a
// token reaches RUVEX_TOKEN_MAX characters (nothing is ever cut).
int ruvex_parse_cmdline(const char* text, ruvex_cmdline* out);
// Zeroes the fields, the password and user name included.
void ruvex_cmdline_clear(ruvex_cmdline* cmd);

#ifdef __cplusplus
}
#endif
