// Safe leaf file names from names that a server sent.
#include "base/qinet_leafname.h"

#include <cwctype>
#include <string>

namespace {

// Windows opens these as devices whatever folder or extension goes with them.
bool isDeviceName(const std::wstring& leaf)
{
    static const wchar_t* const devices[] = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$", L"CLOCK$"};
    // Only the part before the first dot counts, so "nul.tar.gz" gives "nul"; without a dot, find
    // returns npos and the whole name is taken.
    std::wstring stem = leaf.substr(0, leaf.find(L'.'));
    // "CON .txt" leaves "CON ", which must lose its space to match the list.
    while (!stem.empty() && stem.back() == L' ')
        stem.pop_back();
    for (auto& c : stem)
        c = static_cast<wchar_t>(std::towupper(c));
    for (const wchar_t* device : devices)
        if (stem == device)
            return true;
    // The size test keeps longer names such as "COM10" out.
    if (stem.size() == 4 && (stem.compare(0, 3, L"COM") == 0 || stem.compare(0, 3, L"LPT") == 0)) {
        wchar_t digit = stem[3];
        return (digit >= L'0' && digit <= L'9') || digit == L'\u00b9' || digit == L'\u00b2' || digit == L'\u00b3';
    }
    return false;
}

} // namespace

int qinet_safe_leaf_name(const wchar_t* name, wchar_t* out, int outSize)
{
    // Cleared first, so a failed call leaves an empty string wherever out has room.
    if (out && outSize > 0)
        out[0] = 0;
    if (!name)
        return -1;
    std::wstring leaf(name);
    size_t slash = leaf.find_last_of(L"/\\");
    if (slash != std::wstring::npos)
        leaf.erase(0, slash + 1);
    for (auto& c : leaf)
        if (c < 32 || c == 127 || std::wstring(L"<>:\"|?*").find(c) != std::wstring::npos)
            c = L'_';
    // This is what turns "." and ".." into an empty leaf, and so into -1.
    while (!leaf.empty() && (leaf.back() == L'.' || leaf.back() == L' '))
        leaf.pop_back();
    if (leaf.empty())
        return -1;
    // Done before the length check because the prefix adds a character.
    if (isDeviceName(leaf))
        leaf.insert(0, 1, L'_');
    // With >= one place stays free for the terminator: outSize 4 takes three characters at most.
    if (leaf.size() > 255 || !out || outSize <= 0 || leaf.size() >= static_cast<size_t>(outSize))
        return -2;
    leaf.copy(out, leaf.size());
    out[leaf.size()] = 0;
    return 0;
}
