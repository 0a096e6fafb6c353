// The update manager's connection to the update server: the session, the
// Basic authorisation data and the run's error, and HTTP requests and
// downloads into memory over WinINet.
#pragma once

#include <windows.h>

#include <cstdint>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    RUVEX_CONN_TEXT_SIZE = 100,
    RUVEX_ERR_MEMORY = -10,
    RUVEX_ERR_OPEN = -11,
    RUVEX_ERR_CANONICAL = -12,
    RUVEX_ERR_STATUS = -13,
    RUVEX_ERR_LENGTH = -14,
    RUVEX_ERR_READ = -15,
    RUVEX_ERR_CANCEL = -16,
    RUVEX_ERR_AUTH = -401,
    // Download flags: the progress bar to 0 before, after the download.
    RUVEX_BAR_BEFORE = 1,
    RUVEX_BAR_AFTER = 2
};

typedef struct ruvex_conn {
    DWORD flags;       // connected-state flags; bit 1: by modem
    int16_t connected; // the connected-state query's result
    DWORD dialword;    // cleared when the connection is hung up
    void* session;     // the WinINet session handle
    char user[RUVEX_CONN_TEXT_SIZE];
    char password[RUVEX_CONN_TEXT_SIZE];
    int16_t error;     // the first error of the run, unless a later one is forced
    char errortext[RUVEX_CONN_TEXT_SIZE];
} ruvex_conn;

// The platform's connected-state query, automatic dial-up and hang-up; tests
// put their own in place (null restores the platform's).
typedef struct ruvex_netfuncs {
    BOOL(WINAPI* connected)(DWORD* flags, DWORD reserved);
    BOOL(WINAPI* dial)(DWORD flags, HWND parent);
    BOOL(WINAPI* hangup)(DWORD flags);
} ruvex_netfuncs;
void ruvex_set_netfuncs(const ruvex_netfuncs* funcs);

// Clears the record and copies the user name and password.
void ruvex_conn_init(ruvex_conn* conn, const char* user, const char* password);
// Connects (dialling a modem connection when needed) and opens the session:
// 0, or -1 after "Unable to get internet connection. Aborting update.".
int ruvex_conn_open(HWND owner, ruvex_conn* conn);
// Closes the session and hangs up a dialled connection; the authorisation
// data is wiped.
void ruvex_conn_close(ruvex_conn* conn);
// Stores an error: forced always, else only when the record holds none yet.
// text may be null (the text is then left as it is).
void ruvex_conn_error(ruvex_conn* conn, int code, const char* text, int forced);

// 1 when the address may carry the Authorization header: https, or a plain
// address of the loopback host.
int ruvex_auth_allowed(const char* url);
// Opens the address with the record's authorisation: 0 with the open request
// in out (status 200); 401 when the server asks for authorisation; else a
// negative code stored in the record.
int ruvex_http_open(ruvex_conn* conn, const char* url, void** out);
// Canonicalises and opens the address, asking the user for a user name and
// password once when the server wants one: 0 with the open request, else a
// negative code (the record holds the error).
int ruvex_http_request(ruvex_conn* conn, const char* url, void** out);
// Closes a request handle.
void ruvex_http_close(void* request);
// The content of the address in a gwGmalloc block 10 bytes larger than it
// (freed with gwGfree), or null. count gets the bytes received, running
// grows by them; the progress bar shows running against total (per mille).
char* ruvex_http_download(ruvex_conn* conn, const char* url, uint32_t total, int flags, uint32_t* count,
                          uint32_t* running);
// The chunk size of a download: 1,024 bytes, for a content below that its
// sixth, at least 1.
uint32_t ruvex_chunk_size(uint32_t length);
// The progress bar value (per mille) of running bytes out of total; 0 when
// total is 0.
int ruvex_progress_value(uint32_t running, uint32_t total);

// Dialog 120: asks for the user name and password (buffers of
// RUVEX_USER_SIZE and RUVEX_PASSWORD_SIZE, showing their contents first). 0
// for OK, -1 otherwise.
int ruvex_auth_dialog(HWND owner, char* user, char* password);

#ifdef __cplusplus
}
#endif
