// Fixture models and helpers for the output tests (DXF drawings, X3D scenes): a box, a cylinder and
// a torus in pure palette colours (red, yellow, green) and a textured blue material, and the folder
// in bin/ where the files are left for the host's readers.
#pragma once

#include <windows.h>

#include <string>

#include "base/byte_stream.h"

namespace qmdtest {

// A 4 x 4 RGB PNG: the texture of material 5.
inline std::string texturePngHex()
{
    return "89504E470D0A1A0A0000000D4948445200000004000000040802000000269309290000001F4944415478"
           "9C55C7B10D000008C330C3FF3F970D4126A78204E815DAE9CD00D92B050336AE255600000000"
           "49454E44AE426082";
}

// Materials 1 to 5 in the palette colours 1 to 5; material 5 carries a texture.
inline std::string paletteMaterials()
{
    return "rec MA 1\ni16 1103 255 0 0\nrec MA 2\ni16 1103 255 255 0\nrec MA 3\ni16 1103 0 255 0\n"
           "rec MA 4\ni16 1103 0 255 255\nrec MA 5\ni16 1103 0 0 255\nf32 1302 100\nf32 1303 50\n"
           "attach hex " +
           texturePngHex() + "\n";
}

// Box (material 1), cylinder (2), torus (3) and a second box with the textured material 5.
inline std::string outputFixture(const std::string& headerExtra = "")
{
    const std::string z = "vec 1466 0 0 1\n";
    return "rec 00 0\ni32 1204 2019080\n" + headerExtra + paletteMaterials() + "rec BX 1\n" + z +
           "i16 1116 1\nf32 1301 300\nf32 1302 200\nf32 1303 150\n" + "rec CY 2\n" + z +
           "i16 1116 2\nvec 1451 0 0 75\nf32 1308 80\nf32 1303 150\n" + "rec TR 3\n" + z +
           "i16 1116 3\nvec 1451 0 0 225\nf32 1306 80\nf32 1307 15\n" + "rec BX 4\n" + z +
           "i16 1116 5\nvec 1451 400 0 0\nf32 1301 100\nf32 1302 100\nf32 1303 100\n";
}

// bin/<name>, made when missing.
inline std::wstring outputFolder(const wchar_t* name)
{
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring folder(exe);
    folder = folder.substr(0, folder.find_last_of(L"\\/") + 1) + name;
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

inline std::string streamText(CByteStream& s)
{
    std::string text(static_cast<size_t>(s.dataLen()), '\0');
    s.setCurPos(0);
    if (!text.empty()) {
        s.read(&text[0], static_cast<long>(text.size()));
    }
    return text;
}

inline std::string fileText(const std::wstring& path)
{
    std::string text;
    HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) {
        return text;
    }
    char buf[65536];
    DWORD got = 0;
    while (ReadFile(f, buf, sizeof buf, &got, nullptr) && got > 0) {
        text.append(buf, got);
    }
    CloseHandle(f);
    return text;
}

inline void writeFileText(const std::wstring& path, const std::string& text)
{
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD put = 0;
    WriteFile(f, text.data(), static_cast<DWORD>(text.size()), &put, nullptr);
    CloseHandle(f);
}

} // namespace qmdtest
