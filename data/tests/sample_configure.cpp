// Configuring catalogue products through the configurator's calls.
#include "sample_configure.h"

#include <cstring>

#include "config/qpcexe_codes.h"
#include "config/qpcexe_record.h"
#include "config/qpcexe_setup.h"
#include "database/duv_database.h"
#include "sample_data_fixture.h"
#include "selection/qpcexe_fill.h"

namespace sampledata {

namespace {

constexpr short kEnglish = 1512;

// Owns one configuration for its scope.
class Configuration {
public:
    Configuration() { qpcexe_init(&c_); }
    ~Configuration() { qpcexe_release(&c_); }
    Configuration(const Configuration&) = delete;
    Configuration& operator=(const Configuration&) = delete;
    qpcexetype* get() { return &c_; }

private:
    qpcexetype c_;
};

// The extended parameters that the extension texts must name: all but the
// system parameters, whose values the catalogue computes, and those whose
// list has the entry for no value chosen (a drip tray left out).
std::vector<std::string> namedExtensions(const qpcexetype& c)
{
    std::vector<std::string> names;
    const auto* params = static_cast<const qpcpartype*>(c.product.params.items);
    int slot = QPC_SS_EXTENDED;
    for (int32_t i = 0; i < c.product.params.count; ++i) {
        if (params[i].parclass != QPC_CLASS_EXTENDED)
            continue;
        const qpcexe_sstype& list = c.ss[slot++];
        const auto* entries = static_cast<const qpcexe_ssentrytype*>(list.entries.items);
        const bool noValue = list.selected >= 0 && list.selected < list.entries.count &&
                             entries[list.selected].data == QPC_SS_NOVALUE;
        if (params[i].name[0] != 'Z' && !noValue)
            names.push_back(params[i].name);
    }
    return names;
}

std::string paramName(const qpcexetype& c, int index)
{
    const auto* params = static_cast<const qpcpartype*>(c.product.params.items);
    return index >= 0 && index < c.product.params.count ? params[index].name : std::to_string(index);
}

bool hasItem(const std::string& texts, const std::string& name)
{
    const std::string item = name + "=";
    for (size_t at = texts.find(item); at != std::string::npos; at = texts.find(item, at + 1))
        if (at == 0 || texts[at - 1] == ',')
            return true;
    return false;
}

// A number parameter is offered the first of its values whose condition holds
// (a list is one value, "0,1"): a value after one without a condition is
// never offered. The first such parameter's name, else empty.
std::string unreachableNumberValue(const qpcexetype& c)
{
    const auto* params = static_cast<const qpcpartype*>(c.product.params.items);
    for (int32_t i = 0; i < c.product.params.count; ++i) {
        if (params[i].valuetype != QPC_TYPE_NUMBER)
            continue;
        const auto* values = static_cast<const qpcparvaluetype*>(params[i].values.items);
        for (int32_t k = 0; k + 1 < params[i].values.count; ++k)
            if (values[k].condition[0] == '\0')
                return params[i].name;
    }
    return "";
}

// Empty when the product configures to a complete code (then in *code),
// else the reason.
std::string configure(const std::string& id, ConfiguredCode* code)
{
    Configuration first;
    qpcexetype* c = first.get();
    if (qpcexe_read_product(nullptr, c, id.c_str(), kEnglish) != 0)
        return "the configurator refuses to set it up";
    const std::string unreachable = unreachableNumberValue(*c);
    if (!unreachable.empty())
        return "the number parameter " + unreachable + " lists values after one that always holds";
    const int filled = qpcexe_fill_dlg(nullptr, -1, 0, 0, c, 0);
    if (filled < -1)
        return "the value list of " + paramName(*c, -filled - 1) + " cannot be built";
    if (filled != 0 || !c->basevalid || !c->extendedvalid)
        return "its value lists cannot be built";
    *code = {id, c->basecode, c->ext1, c->ext2, c->ext3};
    if (std::strncmp(c->basecode, id.c_str(), id.size()) != 0)
        return "its code \"" + code->base + "\" does not start with the product";
    const std::string extensions = code->ext1 + "," + code->ext2 + "," + code->ext3;
    for (const std::string& name : namedExtensions(*c))
        if (!hasItem(extensions, name))
            return "its code \"" + code->base + " " + code->ext1 + "\" has no value of " + name;

    Configuration again;
    qpcexetype* back = again.get();
    if (qpcexe_read_product(nullptr, back, code->base.c_str(), kEnglish) != 0 ||
        std::strcmp(back->product.productid, id.c_str()) != 0)
        return "its code \"" + code->base + "\" does not read back as the product";
    qpcexe_preselected(back, code->base.c_str(), code->ext1.c_str(), code->ext2.c_str(), code->ext3.c_str(), nullptr);
    // A system parameter's value is worked out from the others: its text in
    // the code has no decimals, so it may come back changed.
    const int changed = qpcexe_check_active_params(nullptr, back, 0);
    if (changed < 0 || (changed > 0 && paramName(*back, changed - 1)[0] != 'Z'))
        return "a value of its code \"" + code->base + " " + code->ext1 + "\" is not one the lists offer";
    if (changed == 0 && (code->base != back->basecode || code->ext1 != back->ext1 || code->ext2 != back->ext2 ||
                         code->ext3 != back->ext3))
        return "its code \"" + code->base + " " + code->ext1 + "\" comes back as \"" + back->basecode + " " +
               back->ext1 + "\"";
    return "";
}

} // namespace

std::vector<std::string> catalogueProductIds(const std::wstring& data)
{
    std::vector<std::string> ids;
    const Database db(L"TAVQPC.DDQ", data.c_str());
    for (const auto& key : recordKeys(db))
        if (key.first == "C")
            ids.push_back(key.second);
    return ids;
}

ConfigurationReport configureProducts(const std::vector<std::string>& ids)
{
    ConfigurationReport report;
    for (const std::string& id : ids) {
        ConfiguredCode code;
        const std::string refusal = configure(id, &code);
        if (refusal.empty())
            report.codes.push_back(code);
        else
            report.refusals.push_back(id + ": " + refusal);
    }
    return report;
}

} // namespace sampledata
