// Display decimals of adjustment values and damper positions.
#include "base/qpca_ndes.h"

#include <string.h>

int16_t qpca_adj_ndes(const char* code)
{
    if (code && (strncmp(code, "MIZ", 3) == 0 || strncmp(code, "MUQ", 3) == 0))
        return 0;
    return 1;
}

int16_t qpca_damper_ndes(const char*)
{
    return 1;
}
