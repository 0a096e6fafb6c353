// Test helpers of the formula language: capturing its reports, and formula
// and parameter-set heads that free themselves.
#pragma once

#include <string>
#include <vector>

#include "formula/qfncparams.h"

namespace formulatest {

// Collects every text reported through qfnc_msg while it lives.
class MessageLog {
public:
    MessageLog();
    ~MessageLog();
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    std::vector<std::string> texts;
    std::vector<std::string> details;
    bool contains(const std::string& text) const;
};

struct Formula {
    qfnc_type f{};
    Formula() { qfnc_init(&f); }
    ~Formula() { qfnc_release(&f); }
    Formula(const Formula&) = delete;
    Formula& operator=(const Formula&) = delete;
};

struct Params {
    qfnc_paramstype set{};
    Params() { qfncparams_init(&set); }
    ~Params() { qfncparams_release(&set); }
    Params(const Params&) = delete;
    Params& operator=(const Params&) = delete;
};

} // namespace formulatest
