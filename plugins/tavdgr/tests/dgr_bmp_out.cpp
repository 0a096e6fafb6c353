// The 24-bit BMP files of the diagram tests, written byte by byte so that
// the host reads the layout a host program of the plug-in would write.
#include "dgr_bmp_out.h"

#include <windows.h>

#include <cstdint>
#include <string>

#include "tav_test_support.h"

namespace dgrtest {

namespace dgr_bmp_out_detail {

// Appends the lowest byte first by shifting, so the file's byte order does not depend on the
// machine's; bytes must be at most 4, the size of value.
void putLe(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Cuts each wide character to a char, so only ASCII text survives unchanged.
std::string narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

} // namespace dgr_bmp_out_detail

bool saveBmpForCheck(const tavtest::Image& picture, int left, int top, int width, int height, const std::wstring& name,
                     const std::wstring& golden)
{
    using dgr_bmp_out_detail::putLe;
    // Rejected before any file is touched, as the pixel loops below do no range checks of their
    // own.
    if (left < 0 || top < 0 || width <= 0 || height <= 0 || left + width > picture.width ||
        top + height > picture.height)
        return false;
    // Rounds the row up to a multiple of 4: 997 pixels give 2991 bytes, (2991 + 3) / 4 = 748, so
    // 2992; 1000 pixels stay at 3000.
    const uint32_t stride = (static_cast<uint32_t>(width) * 3 + 3) / 4 * 4;
    const uint32_t imageBytes = stride * static_cast<uint32_t>(height);
    const uint32_t offset = 14 + 40;
    std::string out;
    out.reserve(offset + imageBytes);
    out += "BM";
    putLe(out, offset + imageBytes, 4);
    putLe(out, 0, 4);
    putLe(out, offset, 4);
    putLe(out, 40, 4);
    putLe(out, static_cast<uint32_t>(width), 4);
    // A positive height declares the rows bottom-up, so the row loop below must run from the last
    // row to the first.
    putLe(out, static_cast<uint32_t>(height), 4);
    putLe(out, 1, 2);
    putLe(out, 24, 2);
    putLe(out, BI_RGB, 4);
    putLe(out, imageBytes, 4);
    putLe(out, 3780, 4);
    putLe(out, 3780, 4);
    putLe(out, 0, 4);
    putLe(out, 0, 4);
    for (int y = top + height - 1; y >= top; --y) {
        for (int x = left; x < left + width; ++x)
            putLe(out, picture.at(x, y), 3);
        out.append(stride - static_cast<uint32_t>(width) * 3, '\0');
    }
    const std::wstring folder = tavtest::binPath() + L"\\tavdgr-bmp-out";
    // The result is ignored because the call also fails when the folder already exists; a folder
    // that is really missing makes the writes below fail.
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::string expect = "size " + std::to_string(width) + " " + std::to_string(height) + "\norigin " +
                               std::to_string(left) + " " + std::to_string(top) + "\ngolden " +
                               dgr_bmp_out_detail::narrow(golden) + "\n";
    // The .expect file is written only after the BMP succeeded.
    return tavtest::writeFileBytes(folder + L"\\" + name + L".bmp", out) &&
           tavtest::writeFileBytes(folder + L"\\" + name + L".expect", expect);
}

} // namespace dgrtest
