/*
 * Reminds the user to update and hands the work to a separate program, Ruvex.exe.
 * upd_reminder_check uses a version file and a stored profile to decide whether to ask, and saves
 * the date from which it may ask again. upd_start_manager runs the hand-over: it sees that a
 * parameter string can be made, puts a newly delivered manager in place if the signature check
 * accepts it, and launches the installed one. New managers arrive in the Update folder beside the
 * program folder and are run from INTERNET.
 */
#include "app_update.h"

#include <softpub.h>
#include <wintrust.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "app_dialogs.h"
#include "app_settings.h"
#include "app_util.h"
#include "gwmsg.h"
#include "language/qlg_texts.h"

namespace app_update_detail {

const char kGroup[] = "updateProfile";
// While this is null, system_verify decides; upd_set_verifier puts another check in its place.
upd_verify_fn g_verifier = nullptr;

// Gives 5 March 2010 as "05.03.2010", the form in which upd_profile_write stores the next date.
void date_text(const gwdate& d, char* out, size_t size)
{
    snprintf(out, size, "%02u.%02u.%04u", static_cast<unsigned>(d.day), static_cast<unsigned>(d.month),
             static_cast<unsigned>(d.year));
}

gwdate plus_days(const gwdate& d, int days)
{
    gwdate r = d;
    gwdate_add_days(&r, days);
    return r;
}

// The signer certificate's hash of a file whose signature checks out.
bool signer_hash(const char* file, std::vector<BYTE>& hash)
{
    std::wstring wide(MAX_PATH, L'\0');
    // A path that does not fit in MAX_PATH characters fails here, and the file then counts as not
    // verified.
    const int n = MultiByteToWideChar(CP_ACP, 0, file, -1, &wide[0], MAX_PATH);
    if (n <= 0)
        return false;
    WINTRUST_FILE_INFO fileInfo = {};
    fileInfo.cbStruct = sizeof fileInfo;
    fileInfo.pcwszFilePath = wide.c_str();
    WINTRUST_DATA data = {};
    data.cbStruct = sizeof data;
    data.dwUIChoice = WTD_UI_NONE;
    data.fdwRevocationChecks = WTD_REVOKE_NONE;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &fileInfo;
    // This action keeps the verification state open, and the signer is read from it below. It has
    // to be closed whatever the outcome, hence the second WinVerifyTrust call.
    data.dwStateAction = WTD_STATEACTION_VERIFY;
    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    bool ok = WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data) == ERROR_SUCCESS;
    if (ok) {
        // A valid signature alone is not enough; success is set again only once the certificate's
        // hash has been read.
        ok = false;
        CRYPT_PROVIDER_DATA* provider = WTHelperProvDataFromStateData(data.hWVTStateData);
        CRYPT_PROVIDER_SGNR* signer = provider ? WTHelperGetProvSignerFromChain(provider, 0, FALSE, 0) : nullptr;
        // Entry 0 of the chain is the signer's own certificate, not an issuer's.
        if (signer && signer->csCertChain > 0 && signer->pasCertChain[0].pCert) {
            DWORD size = 0;
            PCCERT_CONTEXT cert = signer->pasCertChain[0].pCert;
            if (CertGetCertificateContextProperty(cert, CERT_HASH_PROP_ID, nullptr, &size)) {
                hash.resize(size);
                ok = CertGetCertificateContextProperty(cert, CERT_HASH_PROP_ID, hash.data(), &size) != FALSE;
            }
        }
    }
    data.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    return ok;
}

// Both files need a valid signature made with the same certificate. If the running program has
// none, every file is turned down.
bool system_verify(const char* file)
{
    char self[MAX_PATH];
    if (!GetModuleFileNameA(nullptr, self, MAX_PATH))
        return false;
    std::vector<BYTE> mine, theirs;
    return signer_hash(self, mine) && signer_hash(file, theirs) && mine == theirs;
}

bool file_exists(const std::string& path)
{
    const DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::string parent_sub(const char* name)
{
    return std::string(app_settings().parentfolder) + "\\" + name;
}

} // namespace app_update_detail

// Drops blanks wherever they stand, so "05. 03. 2010" reads as "05.03.2010". Null is passed on as
// an empty text.
int upd_parse_date(const char* text, gwdate* out)
{
    std::string t;
    for (const char* p = text ? text : ""; *p; ++p)
        if (*p != ' ')
            t += *p;
    return gwdate_from_str(t.c_str(), out);
}

// daysBetween must be set before the next date, which is worked out from it: defaults made on
// 10.03 give 15.03.
void upd_profile_defaults(upd_profiletype* profile)
{
    profile->status = 1;
    profile->daysBetween = 5;
    upd_profile_set_next(profile, nullptr);
}

// The defaults go in first and are overwritten only after the values are read and the date parsed,
// so a result of -1 leaves a complete default profile.
int upd_profile_read(upd_profiletype* profile)
{
    namespace d = app_update_detail;
    upd_profile_defaults(profile);
    char status[40], days[40], next[60];
    if (app_reg_get(d::kGroup, "status", status, sizeof status) != 0 ||
        app_reg_get(d::kGroup, "daysBetween", days, sizeof days) != 0 ||
        app_reg_get(d::kGroup, "nextDate", next, sizeof next) != 0)
        return -1;
    gwdate date;
    if (upd_parse_date(next, &date) != 0)
        return -1;
    // With blanks dropped, " 1" gives 1, "-1" gives -1, "Y" gives its code 89 and an empty text 0.
    // Only a status above 0 lets upd_reminder_due say yes.
    std::string s;
    for (const char* p = status; *p; ++p)
        if (*p != ' ')
            s += *p;
    // A status that is not a number counts as the code of its first character.
    profile->status = !s.empty() && (isdigit(static_cast<unsigned char>(s[0])) || s[0] == '-') ? atoi(s.c_str())
                                                                                                 : (s.empty() ? 0 : s[0]);
    // Kept in eight bits, so the value belongs in 0 to 255; 300 would come out as 44.
    profile->daysBetween = static_cast<uint8_t>(atoi(days));
    profile->nextDate = date;
    return 0;
}

int upd_profile_write(const upd_profiletype* profile)
{
    namespace d = app_update_detail;
    char status[20], days[20], next[GW_DATE_TEXT_SIZE];
    snprintf(status, sizeof status, "%d", profile->status);
    snprintf(days, sizeof days, "%d", profile->daysBetween);
    d::date_text(profile->nextDate, next, sizeof next);
    // Each value is written even when an earlier one failed, and one failure is enough for -1.
    const int a = app_reg_set(d::kGroup, "status", status);
    const int b = app_reg_set(d::kGroup, "daysBetween", days);
    const int c = app_reg_set(d::kGroup, "nextDate", next);
    return a == 0 && b == 0 && c == 0 ? 0 : -1;
}

// A null date means today.
void upd_profile_set_next(upd_profiletype* profile, const gwdate* date)
{
    gwdate base;
    if (date)
        base = *date;
    else
        upd_today(&base);
    profile->nextDate = app_update_detail::plus_days(base, profile->daysBetween);
}

// Updated on 01.03 with 5 days between, the reminder falls due on 06.03. On 04.03 the answer is
// no, and a nextDate before 06.03 is moved there and saved; a later one stays. From 06.03 on, the
// status must be above 0 and today must have reached nextDate.
bool upd_reminder_due(upd_profiletype* profile, const gwdate* updateDate, const gwdate* today)
{
    const gwdate due = app_update_detail::plus_days(*updateDate, profile->daysBetween);
    if (gwdate_cmp(&due, today) <= 0)
        return profile->status > 0 && gwdate_cmp(today, &profile->nextDate) >= 0;
    if (gwdate_cmp(&due, &profile->nextDate) > 0) {
        profile->nextDate = due;
        upd_profile_write(profile);
    }
    return false;
}

// Returns 1 when the user wants the update now, 0 when there is no reminder or the answer is no,
// and -1 when the version file cannot be read.
int upd_reminder_check(const char* versionFile)
{
    char version[41], updated[21];
    if (app_read_version_file(versionFile, version, updated) != 0)
        return -1;
    upd_profiletype profile;
    // Without a usable profile the defaults are stored and nothing is asked, so the first question
    // waits for a later check.
    if (upd_profile_read(&profile) != 0) {
        upd_profile_defaults(&profile);
        upd_profile_write(&profile);
        return 0;
    }
    gwdate today, updateDate;
    upd_today(&today);
    // "00.00.0000" of a missing version file reads as long ago.
    if (upd_parse_date(updated, &updateDate) != 0)
        updateDate = gwdate{1, 1, 2000};
    if (!upd_reminder_due(&profile, &updateDate, &today))
        return 0;
    char last[100], now[100], question[300];
    qlg_copy_def(last, 3004, sizeof last, "Last update day was");
    qlg_copy_def(now, 3006, sizeof now, "Update now?");
    snprintf(question, sizeof question, "%s %s\n\r%s", last, updated, now);
    const int answer = gwmsg_yesno(nullptr, question);
    // The date moves on after either answer: asked on 10.03 with 5 days between, the user is not
    // asked again before 15.03.
    upd_profile_set_next(&profile, &today);
    upd_profile_write(&profile);
    return answer == IDYES ? 1 : 0;
}

// Compares as text, ignoring case and taking null as empty, so a non-empty server version is newer
// than a missing installed one.
bool upd_version_newer(const char* server, const char* installed)
{
    return _stricmp(server ? server : "", installed ? installed : "") > 0;
}

std::string upd_base64(const std::string& bytes)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // Three bytes form a 24-bit number that is cut into four 6-bit indexes: "Man" gives
        // "TWFu". The casts keep bytes above 127 from being sign-extended.
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i + 2]);
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += alphabet[v & 63];
    }
    const size_t rest = bytes.size() - i;
    // One byte left over gives two characters and two signs, two bytes give three and one: "M"
    // becomes "TQ==" and "Ma" becomes "TWE=".
    if (rest > 0) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2)
            v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += rest == 2 ? alphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string upd_parameter_string(int command)
{
    const app_settingstype& s = app_settings();
    // In the string "/" separates the fields and "=" a name from its value, so a value holding
    // either would split it wrongly. The empty result tells callers that no string can be made.
    for (const char* value : {static_cast<const char*>(s.language), static_cast<const char*>(s.programfolder)})
        if (strpbrk(value, "/="))
            return "";
    char classname[APP_CLASS_SIZE];
    WideCharToMultiByte(CP_ACP, 0, s.classname, -1, classname, sizeof classname, nullptr, nullptr);
    char out[600];
    snprintf(out, sizeof out, "W=%s/N=TAV/U=Arvela Tav/C=%hd/L=%s/E=%s\\%s", classname,
             static_cast<short>(command), s.language, s.programfolder, "TAVDESIGN.EXE");
    return out;
}

// Only an answer of -1 counts as not writable, and folders left empty in the settings are skipped.
int upd_folders_writable()
{
    const app_settingstype& s = app_settings();
    const std::string folders[] = {s.programfolder, s.datafolder, s.offlinefolder,
                                   app_update_detail::parent_sub("INTERNET"), app_update_detail::parent_sub("Update")};
    for (const std::string& folder : folders)
        if (!folder.empty() && app_folder_writable(folder.c_str()) == -1)
            return -1;
    return 0;
}

void upd_set_verifier(upd_verify_fn fn)
{
    app_update_detail::g_verifier = fn;
}

// The verb runas asks Windows for elevation, and a result above 32 means the process was started.
// app_startup_commands looks for the word RunUpdate there.
int upd_restart_elevated(HWND owner)
{
    const std::string self = std::string(app_settings().programfolder) + "\\TAVDESIGN.EXE";
    return app_shell_execute(owner, "runas", self.c_str(), "RunUpdate") > 32 ? 0 : -1;
}

// 0 lets the launch go on and -1 stops it. No new file, a refused file and a failed copy all give
// 0, as the launch uses the installed manager.
int upd_copy_manager(HWND owner)
{
    namespace d = app_update_detail;
    const std::string source = d::parent_sub("Update") + "\\Ruvex.exe";
    if (!d::file_exists(source))
        return 0;
    if (upd_folders_writable() != 0) {
        // runupdate marks a process started with RunUpdate. It only shows the message, which
        // prevents a chain of restarts.
        if (app_settings().runupdate) {
            app_msgbox(owner, 4106,
                       "You don't have required writing permissions to TAV folders!\r\nPlease close TAV, restart "
                       "it with command \"Run as admininstrator\" and run update again.");
            return -1;
        }
        // Command 199 is posted only if the elevated process has started; in either case this
        // process ends its hand-over.
        if (upd_restart_elevated(owner) == 0 && owner)
            PostMessageW(owner, WM_COMMAND, 199, 0);
        return -1;
    }
    const bool verified = d::g_verifier ? d::g_verifier(source.c_str()) : d::system_verify(source.c_str());
    if (!verified) {
        app_msgbox(owner, 1954, "The new update manager is not signed like this program; the installed one is used.");
        return 0;
    }
    // The new file is deleted only after a successful copy; otherwise it stays for the next
    // attempt.
    if (CopyFileA(source.c_str(), (d::parent_sub("INTERNET") + "\\Ruvex.exe").c_str(), FALSE))
        DeleteFileA(source.c_str());
    return 0;
}

int upd_start_manager(HWND owner, int command)
{
    // A parameter string that cannot be made stops the hand-over before
    // anything is copied; the launch tells the user why.
    if (upd_parameter_string(command).empty())
        return upd_launch_manager(owner, command);
    if (upd_copy_manager(owner) != 0)
        return -1;
    return upd_launch_manager(owner, command);
}

int upd_launch_manager(HWND owner, int command)
{
    const std::string params = upd_parameter_string(command);
    if (params.empty()) {
        app_msgbox(owner, 1955, "The language or the program folder holds \"/\" or \"=\": the update cannot be started.");
        return -1;
    }
    const std::string manager = app_update_detail::parent_sub("INTERNET") + "\\Ruvex.exe";
    // Elevation is requested only when one of the folders is not writable. A result of 32 or less
    // is a failed start.
    if (app_shell_execute(owner, upd_folders_writable() == 0 ? nullptr : "runas", manager.c_str(), params.c_str()) <= 32) {
        app_msgbox_named(owner, 1922, "The update manager could not be started:", manager.c_str());
        return -1;
    }
    return 0;
}
