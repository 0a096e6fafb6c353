// Packed record fields are compared through copies: a reference to one may
// be misaligned.
#pragma once

namespace dsgdlgtest {

template <typename T>
T copied(T value)
{
    return value;
}

} // namespace dsgdlgtest
