// Capturing the formula language's reports in tests.
#include "formula_test_support.h"

#include <algorithm>

namespace formulatest {

namespace {
// The context is the MessageLog that installed the hook; text and detail are appended together, so
// equal indexes belong to one report.
void collect(const char* text, const char* detail, void* context)
{
    auto* log = static_cast<MessageLog*>(context);
    log->texts.emplace_back(text);
    log->details.emplace_back(detail);
}
} // namespace

MessageLog::MessageLog() { qfnc_set_msg_hook(collect, this); }
// Clears the hook rather than restoring an earlier one, so logs must not overlap.
MessageLog::~MessageLog() { qfnc_set_msg_hook(nullptr, nullptr); }

bool MessageLog::contains(const std::string& text) const
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

} // namespace formulatest
