// The core settings record.
#include "qpdcore.h"

#include <string.h>

namespace {

qpdcoretype gCore = {};

} // namespace

void qpdcore_init(const char*, const char*, const char* ddqpath)
{
    gCore = qpdcoretype{};
    if (ddqpath)
        strncpy(gCore.ddqname, ddqpath, sizeof gCore.ddqname - 1);
}

const char* qpdcore_ddqFilename(void)
{
    return gCore.ddqname;
}

const char* qpdcore_marketArea(void)
{
    return gCore.marketarea;
}

int16_t qpdcore_pcodeAttId(void)
{
    return gCore.pcodeattid;
}

int16_t qpdcore_pdescAttId(void)
{
    return gCore.pdescattid;
}

// The user language and the market area were settings of an older reader.
void qpdcore_set_user_lng(int32_t) {}

void qpdcore_set_market_area(const char*) {}
