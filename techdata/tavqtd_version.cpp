// The module version test.
#include "tavqtd_version.h"

int32_t arvelatd_version_nmb(int32_t version)
{
    return version == TAVQTD_VERSION ? TAVQTD_VERSION : -TAVQTD_VERSION;
}
