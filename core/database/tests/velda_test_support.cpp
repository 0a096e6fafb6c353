// Captured Velda message boxes and a hand-moved clock for the engine tests.
#include "velda_test_support.h"

#include <windows.h>

#include "database/qb_runtime.h"
#include "tav_test_support.h"

namespace veldatest {
namespace {

std::vector<Box> gBoxes;
uint32_t gNow = 100000;

void capture(const wchar_t* caption, const wchar_t* text)
{
    gBoxes.push_back({caption, text});
}

uint32_t fakeTicks()
{
    return gNow;
}

} // namespace

CapturedBoxes::CapturedBoxes()
{
    // Start past any suppression window an earlier test left open.
    gNow += 2 * QB_WARNING_WINDOW_MS;
    gBoxes.clear();
    qb_set_message_sink(capture);
    qb_set_tick_source(fakeTicks);
    qbsetwarningmode(1);
}

CapturedBoxes::~CapturedBoxes()
{
    qbsetwarningmode(0);
    qb_set_tick_source(nullptr);
    qb_set_message_sink(nullptr);
    gBoxes.clear();
}

const std::vector<Box>& CapturedBoxes::boxes() const
{
    return gBoxes;
}

void CapturedBoxes::clear()
{
    gBoxes.clear();
}

void CapturedBoxes::advance(uint32_t ms)
{
    gNow += ms;
}

} // namespace veldatest
