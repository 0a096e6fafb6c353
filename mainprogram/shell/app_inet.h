// The shell's small HTTP client over WinINet: a session, one request, a
// whole download into memory; and the connection check at start-up with
// its offer of offline mode.
#pragma once

#include <windows.h>
#include <wininet.h>

#include <string>

struct inet_sessiontype {
    char agent[32];      // at most 31 characters
    DWORD connflags;     // of the last connected-state test
    BOOL connected;      // its result
    HINTERNET session;   // null while closed
};

// Opens the session when none is open: 0; -4 a modem connection could not
// be dialled; -3 the session could not be opened.
int inet_session_open(inet_sessiontype* rec, const char* agent);
// Closes the session; a modem connection is hung up only when hangUp is set.
void inet_session_release(inet_sessiontype* rec, bool hangUp);
// Opens the address without caching. A user name sends Basic credentials,
// over https only; certificate errors are never ignored. 0 with the request
// (HTTP 200); -7 status 401; -9 any other status; -1 it could not be opened
// or its status read; -8 the address cannot be canonicalised.
int inet_open_url(inet_sessiontype* rec, const char* address, const char* user, const char* password,
                  HINTERNET* out);
// The whole body of the address: 0, or -1 (told to the user when the session
// cannot be opened or the body cannot be read in at most 999 reads of 1000
// bytes before its end).
int inet_download(HWND owner, const char* address, std::string* out);

// The connected-state test and the modem dialler; tests put theirs in place
// (null restores the system's).
typedef BOOL (*inet_connected_fn)(DWORD* flags);
typedef BOOL (*inet_autodial_fn)();
void inet_set_connection_seams(inet_connected_fn connected, inet_autodial_fn autodial);
BOOL inet_connected_state(DWORD* flags);

// The address the connection check opens: the maker's update server
// (UrlPath); empty when the installation names none.
std::string inet_home_address();
// The start-up connection check: IDNO when the maker's server answers (or
// the installation names none), else the user's answer to the offline
// question (IDYES: go offline).
int app_check_connection(HWND owner);
