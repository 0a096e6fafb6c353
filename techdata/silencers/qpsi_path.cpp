// Where the user silencer file lives: "Arvela\Tav\TAVQTS.QTS" below the
// common application-data folder, its folders made when missing.
#include <windows.h>

#include <shlobj.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include "gwmsg.h"
#include "silencers/qpsi.h"

namespace {

// Resolves the location of the user silencer file once per process and hands out copies of it. The
// first call of qpsi_file_path makes the two folders, parent first, and keeps path and outcome in
// gPath; later calls copy that result, so a failure holds as well. Setting or clearing the folder
// override discards the kept result.
struct SilencerPath {
    bool known = false; // worked out already
    int outcome = -1;
    char path[MAX_PATH] = {};
};

SilencerPath gPath;
std::string gFolderOverride; // tests only
bool gOverridden = false;

bool commonFolder(char* folder)
{
    if (gOverridden) {
        snprintf(folder, MAX_PATH, "%s", gFolderOverride.c_str());
        return true;
    }
    return SUCCEEDED(SHGetFolderPathA(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder));
}

bool makeFolder(const char* folder)
{
    // A plain file of this name does not count as a folder; CreateDirectoryA then fails on it and
    // the message appears.
    const DWORD attributes = GetFileAttributesA(folder);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return true;
    if (CreateDirectoryA(folder, nullptr))
        return true;
    gwmsg_infof(nullptr, "Cannot create silencer database path:\r\n%s", folder);
    return false;
}

void workOut(SilencerPath* out)
{
    char folder[MAX_PATH] = {};
    out->outcome = -1;
    if (!commonFolder(folder)) {
        gwmsg_info(nullptr, "Failed to get silencer database location!");
        folder[0] = 0;
    } else {
        const size_t n = strlen(folder);
        snprintf(folder + n, sizeof folder - n, "\\Arvela");
        if (makeFolder(folder)) {
            strncat(folder, "\\Tav", sizeof folder - strlen(folder) - 1);
            if (makeFolder(folder))
                out->outcome = 0;
        }
    }
    // The name is made also after a failure; callers stop on the outcome.
    const int n = snprintf(out->path, sizeof out->path, "%s\\TAVQTS.QTS", folder);
    // snprintf returns the length it wanted to write, so a path that was cut counts as a failure.
    if (n < 0 || n >= static_cast<int>(sizeof out->path))
        out->outcome = -1;
}

} // namespace

int qpsi_file_path(char* path)
{
    if (!gPath.known) {
        workOut(&gPath);
        gPath.known = true;
    }
    // The whole array is copied, so the caller's buffer must hold MAX_PATH bytes.
    memcpy(path, gPath.path, sizeof gPath.path);
    return gPath.outcome;
}

void qpsi_set_common_folder(const char* folder)
{
    gOverridden = folder != nullptr;
    gFolderOverride = folder ? folder : "";
    gPath = SilencerPath{};
}
