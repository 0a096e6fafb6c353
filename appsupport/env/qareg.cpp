/*
 * Reads and writes string values in the registry, each through a location record that holds a key
 * path and a value name. The fixed settings build their record anew on each call from the maker,
 * the current branch and one group, then go through the same reader and writer, so a change of
 * branch takes effect at the next call. Each key opened here is closed when its holder leaves
 * scope.
 */
#include "qareg.h"

#include <cstdio>
#include <cstring>

#include "env/qa_appenv.h"

namespace qareg_detail {

constexpr const char* kMaker = "Arvela";
constexpr const char* kUserProfile = "userProfile";

// Closes an opened key when it goes out of scope.
class OpenKey {
public:
    OpenKey() = default;
    ~OpenKey()
    {
        if (key_)
            RegCloseKey(key_);
    }
    // A copy would close the same key a second time.
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;
    HKEY* out() { return &key_; }
    HKEY get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

// Folds the reader's two failure codes into a single -1.
int read_fixed(const char* valueName, char* out, int32_t size)
{
    qareg_location record;
    qareg_userprofile_location(valueName, &record);
    return qareg_get_data(HKEY_CURRENT_USER, &record, size, out) == 0 ? 0 : -1;
}

} // namespace qareg_detail

void qareg_init(const char* maker, const char* branch, const char* group, const char* valueName,
                qareg_location* record)
{
    if (!record)
        return;
    std::memset(record, 0, sizeof *record);
    const int written = std::snprintf(record->key, sizeof record->key, "SOFTWARE\\%s\\%s\\%s", maker ? maker : "",
                                      branch ? branch : "", group ? group : "");
    // snprintf returns the length the whole path would have had, so a path cut at 299 characters
    // still counts as written and only a negative result empties it.
    if (written < 0)
        record->key[0] = '\0';
    qa_env_copy_text(record->value, QAREG_TEXT_SIZE, valueName);
}

int qareg_get_data(HKEY root, const qareg_location* record, int32_t size, char* out)
{
    if (!out || size <= 0 || !record)
        return -1;
    out[0] = '\0';
    qareg_detail::OpenKey key;
    if (RegOpenKeyExA(root, record->key, 0, KEY_READ, key.out()) != ERROR_SUCCESS)
        return -1;
    DWORD type = 0;
    DWORD length = static_cast<DWORD>(size);
    const LONG result =
        RegQueryValueExA(key.get(), record->value, nullptr, &type, reinterpret_cast<BYTE*>(out), &length);
    // A stored string may lack its terminating zero: it then fits only when
    // there is a byte left for one.
    const bool terminated = length > 0 && out[length - 1] == '\0';
    const bool fits = terminated || length < static_cast<DWORD>(size);
    if (result != ERROR_SUCCESS || type != REG_SZ || !fits) {
        out[0] = '\0';
        return -2;
    }
    // "abc" stored with its zero has length 4, without it 3; both ways the zero lands on out[3].
    out[terminated ? length - 1 : length] = '\0';
    return 0;
}

int qareg_set_data(HKEY root, const qareg_location* record, const char* text)
{
    if (!record)
        return -1;
    if (!text)
        text = "";
    qareg_detail::OpenKey key;
    // The second out() hands over the same handle field, which loses nothing because it is reached
    // only when the open failed.
    if (RegOpenKeyExA(root, record->key, 0, KEY_WRITE, key.out()) != ERROR_SUCCESS &&
        RegCreateKeyExA(root, record->key, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, key.out(),
                        nullptr) != ERROR_SUCCESS)
        return -1;
    // The zero is counted in, so "abc" is stored as 4 bytes.
    const DWORD length = static_cast<DWORD>(std::strlen(text) + 1);
    if (RegSetValueExA(key.get(), record->value, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), length) !=
        ERROR_SUCCESS)
        return -2;
    return 0;
}

void qareg_userprofile_location(const char* valueName, qareg_location* record)
{
    qareg_init(qareg_detail::kMaker, qa_env().branch, qareg_detail::kUserProfile, valueName, record);
}

int qareg_get_velda_path(char* out, int32_t size)
{
    return qareg_detail::read_fixed("VeldaPath", out, size);
}

int qareg_set_velda_path(const char* text)
{
    qareg_location record;
    qareg_userprofile_location("VeldaPath", &record);
    return qareg_set_data(HKEY_CURRENT_USER, &record, text) == 0 ? 0 : -1;
}

int qareg_get_userprofile_unitsystem(char* out, int32_t size)
{
    return qareg_detail::read_fixed("unitSystem", out, size);
}

void qareg_set_tav_branch_name(const char* text)
{
    qa_env_copy_text(qa_env().branch, QA_BRANCH_SIZE, text);
}
