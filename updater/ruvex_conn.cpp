// The connection record, its session and the run's error.
#include "ruvex_conn.h"

#include <windows.h>
#include <wininet.h>

#include <cstring>

#include "gwmsg.h"

namespace ruvex_conn_detail {

// Carries the connection record through a run: ruvex_conn_init must come first, ruvex_conn_open
// then finds or dials a connection and opens the session, and ruvex_conn_close undoes both and
// wipes the user name and password. The connection query, dial and hang-up go through one
// replaceable table shared by all records.
ruvex_netfuncs platformFuncs()
{
    return {InternetGetConnectedState, InternetAutodial, InternetAutodialHangup};
}

ruvex_netfuncs& netFuncs()
{
    static ruvex_netfuncs funcs = platformFuncs();
    return funcs;
}

} // namespace ruvex_conn_detail

void ruvex_set_netfuncs(const ruvex_netfuncs* funcs)
{
    ruvex_conn_detail::netFuncs() = funcs ? *funcs : ruvex_conn_detail::platformFuncs();
}

void ruvex_conn_init(ruvex_conn* conn, const char* user, const char* password)
{
    // Zeroing also sets session, dialword and error, which the close and error functions test
    // before acting.
    SecureZeroMemory(conn, sizeof *conn);
    lstrcpynA(conn->user, user ? user : "", RUVEX_CONN_TEXT_SIZE);
    lstrcpynA(conn->password, password ? password : "", RUVEX_CONN_TEXT_SIZE);
}

int ruvex_conn_open(HWND owner, ruvex_conn* conn)
{
    const ruvex_netfuncs& net = ruvex_conn_detail::netFuncs();
    DWORD flags = 0;
    conn->connected = net.connected(&flags, 0) ? 1 : 0;
    conn->flags = flags;
    // Dialling needs both no connection and the modem flag; offline without that flag, the session
    // is still opened.
    if (!conn->connected && (flags & INTERNET_CONNECTION_MODEM)) {
        if (!net.dial(INTERNET_AUTODIAL_FORCE_ONLINE, owner)) {
            gwmsg_info(owner, "Unable to get internet connection. Aborting update.");
            return -1;
        }
        conn->dialword = 1;
    }
    conn->session = InternetOpenA("Arvela Update Manager", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    return 0;
}

void ruvex_conn_close(ruvex_conn* conn)
{
    if (conn->session)
        InternetCloseHandle(conn->session);
    conn->session = nullptr;
    // dialword is set only after a successful dial here, so a connection that was already up is
    // left alone.
    if (conn->dialword && (conn->flags & INTERNET_CONNECTION_MODEM))
        ruvex_conn_detail::netFuncs().hangup(0);
    conn->dialword = 0;
    SecureZeroMemory(conn->user, sizeof conn->user);
    SecureZeroMemory(conn->password, sizeof conn->password);
}

void ruvex_conn_error(ruvex_conn* conn, int code, const char* text, int forced)
{
    // Later errors are often consequences of the first, so without forced the first code and text
    // stay.
    if (!forced && conn->error != 0)
        return;
    conn->error = static_cast<int16_t>(code);
    if (text)
        lstrcpynA(conn->errortext, text, RUVEX_CONN_TEXT_SIZE);
}
