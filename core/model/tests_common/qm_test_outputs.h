// Fixture models and helpers for the output tests (DXF drawings, X3D scenes): a box, a cylinder and
// a torus in pure palette colours (red, yellow, green) and a textured blue material, and the folder
// in bin/ where the files are left for the host's readers.
#pragma once

#include <windows.h>

#include <string>

#include "base/byte_stream.h"
#include "model/tests_common/qm_test_curves.h"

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

// Two capped Solids beside the fixture's shapes: a 100 x 50 rectangle at (600, 0) extruded 80 up
// (Solid 12, material extrusionMaterial) and a 40 x 40 square turned by 270 degrees about the
// vertical axis through (0, 400) (Solid 15, material revolveMaterial).
inline std::string solidRecords(int extrusionMaterial, int revolveMaterial)
{
    return "rec CU 11\nvec 1466 0 0 1\ni16 1147 1\n" +
           curvePoints({{600, 0, 0, 0, 0, 0}, {700, 0, 0, 0, 0, 0}, {700, 50, 0, 0, 0, 0}, {600, 50, 0, 0, 0, 0}}) +
           "rec SL 12\ni16 1149 0\ni16 1105 3\ni32 1206 11\nf32 1303 80\ni16 1116 " +
           std::to_string(extrusionMaterial) + "\nrec CU 13\nvec 1466 1 0 0\n" +
           curvePoints({{0, 400, 0, 0, 0, 0}, {0, 400, 100, 0, 0, 0}}) + "rec CU 14\nvec 1466 0 1 0\ni16 1147 1\n" +
           curvePoints({{60, 400, 0, 0, 0, 0}, {100, 400, 0, 0, 0, 0}, {100, 400, 40, 0, 0, 0}, {60, 400, 40, 0, 0, 0}}) +
           "rec SL 15\ni16 1149 2\ni16 1105 3\ni32 1206 14\ni32 1207 13\nf32 1310 270\ni16 1116 " +
           std::to_string(revolveMaterial) + "\n";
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
