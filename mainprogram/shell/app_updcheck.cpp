/*
 * Decides at program start whether to offer an update, by comparing a version text downloaded from
 * a server with the one in version.dat. The stored date of the last check is tested first, then
 * the text is fetched and parsed, and only once the server has been read are today's date stored
 * and the next reminder moved. The day comes from upd_today, which a test can replace through two
 * shared variables. Failures lower down arrive as negative codes or as "not newer", and
 * upd_startup_check turns both into 0.
 */
#include <cstring>
#include <string>

#include "app_dialogs.h"
#include "app_inet.h"
#include "app_settings.h"
#include "app_update.h"
#include "gwmsg.h"
#include "gwdlg.h"
#include "language/qlg_texts.h"

namespace app_updcheck_detail {

bool g_hasToday = false;
gwdate g_today = {};

const char kGroup[] = "updateProfile";

std::string trim(const std::string& text)
{
    // Lines are split at "\n" only, so the "\r" of a Windows line end is cut here. A text of just
    // "\r" gives begin 0 and end npos; npos + 1 wraps to 0 and the result is empty.
    const size_t begin = text.find_first_not_of(" \t");
    const size_t end = text.find_last_not_of(" \t\r");
    return begin == std::string::npos ? std::string() : text.substr(begin, end - begin + 1);
}

} // namespace app_updcheck_detail

void upd_set_today(const gwdate* today)
{
    app_updcheck_detail::g_hasToday = today != nullptr;
    if (today)
        app_updcheck_detail::g_today = *today;
}

void upd_today(gwdate* out)
{
    if (app_updcheck_detail::g_hasToday)
        *out = app_updcheck_detail::g_today;
    else
        gwdate_today(out);
}

std::string upd_url_path()
{
    const std::string ini = std::string(app_settings().parentfolder) + "\\INTERNET\\Ruvex.INI";
    char path[300] = "";
    GetPrivateProfileStringA("SETTINGS", "UrlPath", "0", path, sizeof path, ini.c_str());
    std::string value = path;
    // With nothing but blanks, npos + 1 wraps to 0 and the whole value is erased, which callers
    // read as no server.
    value.erase(value.find_last_not_of(' ') + 1);
    return value == "0" ? std::string() : value;
}

int upd_parse_tools(const std::string& text, char* version, char* updateDate)
{
    namespace d = app_updcheck_detail;
    version[0] = '\0';
    updateDate[0] = '\0';
    bool inSection = false;
    bool found = false;
    size_t at = 0;
    // After the last line at becomes size + 1, which ends the loop; a last line without a line
    // break is still read.
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = d::trim(text.substr(at, end - at));
        at = end + 1;
        if (!line.empty() && line[0] == '[') {
            inSection = _stricmp(line.c_str(), "[TAV]") == 0;
            continue;
        }
        const size_t eq = line.find('=');
        if (!inSection || eq == std::string::npos)
            continue;
        const std::string key = d::trim(line.substr(0, eq));
        const std::string value = d::trim(line.substr(eq + 1));
        if (_stricmp(key.c_str(), "currentVersion") == 0) {
            snprintf(version, 41, "%s", value.c_str());
            // A repeated key overwrites the earlier one, so an empty later currentVersion makes
            // the result -1 again.
            found = !value.empty();
        } else if (_stricmp(key.c_str(), "updateDate") == 0) {
            snprintf(updateDate, 21, "%s", value.c_str());
        }
    }
    return found ? 0 : -1;
}

bool upd_check_due(const gwdate* today)
{
    char text[60];
    gwdate checked;
    if (app_reg_get(app_updcheck_detail::kGroup, "serverChecked", text, sizeof text) != 0 ||
        upd_parse_date(text, &checked) != 0)
        return true;
    return gwdate_cmp(today, &checked) > 0;
}

int upd_server_newer(HWND owner)
{
    // Without a server named there is nothing to read, and no reason to
    // wait for the connected state (up to 300 ms when there is none).
    const std::string path = upd_url_path();
    if (path.empty())
        return -2;
    bool connected = false;
    DWORD flags = 0;
    for (int i = 0; i < 4 && !connected; ++i) {
        if (i > 0)
            gwwait(100);
        connected = inet_connected_state(&flags) != FALSE;
    }
    if (!connected || (flags & INTERNET_CONNECTION_MODEM))
        return -1;
    std::string body;
    if (inet_download(owner, (path + "/internet/version/tools.txt").c_str(), &body) != 0)
        return -2;
    char server[41], serverDate[21];
    // The server was read, so an unusable text yields 0 rather than -2 and the caller still counts
    // the day as checked.
    if (upd_parse_tools(body, server, serverDate) != 0)
        return 0;
    char installed[41], installedDate[21];
    const std::string file = std::string(app_settings().programfolder) + "\\version.dat";
    if (app_read_version_file(file.c_str(), installed, installedDate) != 0)
        return 0;
    return upd_version_newer(server, installed) ? 1 : 0;
}

int upd_startup_check()
{
    gwdate today;
    upd_today(&today);
    if (!upd_check_due(&today))
        return 0;
    const int newer = upd_server_newer(nullptr);
    // Leaving before serverChecked is written keeps the check due, so a later start on the same
    // day tries again.
    if (newer < 0)
        return 0;
    char text[GW_DATE_TEXT_SIZE];
    snprintf(text, sizeof text, "%02u.%02u.%04u", static_cast<unsigned>(today.day),
             static_cast<unsigned>(today.month), static_cast<unsigned>(today.year));
    // Stored before the question is asked, so a user who cancels is not asked again at the next
    // start today. The text has the form 07.03.2024, which upd_check_due reads back through
    // upd_parse_date.
    app_reg_set(app_updcheck_detail::kGroup, "serverChecked", text);
    upd_profiletype profile;
    if (upd_profile_read(&profile) != 0)
        upd_profile_defaults(&profile);
    upd_profile_set_next(&profile, &today);
    upd_profile_write(&profile);
    if (newer != 1)
        return 0;
    char question[300];
    qlg_copy_def(question, 4036, sizeof question, "There is Tav update avaible on net.\nShall we update tav?");
    return gwmsg_okcancel(nullptr, question) == IDOK ? 1 : 0;
}
