// The parameter condition test.
#include "partext/qpca_condition.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "formula/qfncparams.h"

namespace {

constexpr size_t kItemMax = 19; // characters of an item that are read
constexpr size_t kPartMax = 7;  // characters of a name, of a value, of a compared text

// A result above this makes the condition true.
constexpr double kTrue = 0.1;

void removeBlanks(std::string& s)
{
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
}

bool startsWithDigit(std::string_view s)
{
    return !s.empty() && s[0] >= '0' && s[0] <= '9';
}

// The condition as a formula: a text compared after "=" gets its quotes
// (TY=A becomes TY="A") unless it begins with a digit or the condition
// already holds a quote; blanks are removed.
std::string prepare(std::string_view condition)
{
    std::string formula(condition);
    const size_t eq = formula.find('=');
    if (eq != std::string::npos && eq + 1 < formula.size()) {
        std::string compared = formula.substr(eq + 1, kPartMax);
        removeBlanks(compared);
        if (!startsWithDigit(compared) && formula.find('"') == std::string::npos) {
            std::string quoted;
            for (char c : formula) {
                quoted += c;
                if (c == '=')
                    quoted += '"';
            }
            formula = quoted + '"';
        }
    }
    removeBlanks(formula);
    return formula;
}

// A parameter set of one entry, released when it goes.
class OneParameter {
public:
    OneParameter() { qfncparams_init(&set_); }
    ~OneParameter() { qfncparams_release(&set_); }
    OneParameter(const OneParameter&) = delete;
    OneParameter& operator=(const OneParameter&) = delete;

    // Replaces the entry; false when it cannot be added.
    bool set(const std::string& name, const std::string& value)
    {
        qfncparams_reset(&set_);
        if (!startsWithDigit(value))
            return qfncparams_add_smbv(&set_, name.c_str(), value.c_str()) == 0;
        return qfncparams_add_nmb(&set_, name.c_str()) == 0 &&
               qfncparams_set_value_sz(&set_, name.c_str(), 1, value.c_str()) == 0;
    }
    const qfnc_paramstype* get() const { return &set_; }

private:
    qfnc_paramstype set_;
};

} // namespace

int16_t qpca_check_par_condition(const char* condition, const char* partext, int16_t prefix)
{
    if (!condition || !*condition)
        return 1;
    const std::string formula = prepare(condition);
    OneParameter parameter;
    std::string_view rest(partext ? partext : "");
    for (bool more = !rest.empty(); more;) {
        const size_t bar = rest.find('|');
        std::string item(rest.substr(0, bar));
        more = bar != std::string_view::npos;
        if (more)
            rest.remove_prefix(bar + 1);
        item.resize(std::min(item.size(), kItemMax));
        const size_t eq = item.find('=');
        if (eq == std::string::npos)
            continue;
        std::string name = item.substr(0, std::min(eq, kPartMax));
        std::string value = item.substr(eq + 1, kPartMax);
        removeBlanks(name);
        removeBlanks(value);
        if (name.empty() || value.empty())
            continue;
        if (prefix)
            name = "Q" + name;
        double result = 0;
        if (parameter.set(name, value) && qfnc_calc_sz(nullptr, formula.c_str(), parameter.get(), &result) == 0 &&
            result > kTrue)
            return 1;
    }
    return 0;
}
