// The platform's type sizes that every file layout and module border rests on.
#include <cstddef>

static_assert(sizeof(wchar_t) == 2, "text crosses modules as UTF-16");
static_assert(sizeof(long) == 4, "file layouts use 32-bit long");
#if !defined(_WIN64)
static_assert(sizeof(void*) == 4, "the shipped build is 32-bit");
#endif
