// Applying a link rule to a sub-product's configuration.
#include "links/qpcexe_linkrule.h"

#include <cctype>
#include <cstdio>
#include <string>

#include "common/duv_text.h"
#include "config/qpcexe_access.h"
#include "gwmsg.h"
#include "links/qpcexe_linkitems.h"
#include "selection/qpcexe_fill.h"

namespace {

// The value a source gives: none, a number or a symbol.
struct Linked {
    // Stays false for an empty or "_" source and when valueText finds no value in the main
    // product; applyItem then clears the parameter instead of setting it.
    bool has = false;
    double number = 0;
    std::string symbol;
};

// An error of a rule: its result, its message and the text it names.
struct Refusal {
    int code = QPC_LINK_OK;
    const char* message = nullptr;
    std::string text;
};

Refusal refuse(int code, const char* message, const std::string& text)
{
    return Refusal{code, message, text};
}

// Tries a quoted text, then ID, then a parameter name, so a main-product parameter called "ID" is
// out of reach here. An unquoted word is not taken as text: T=W looks for a main parameter W.
Refusal sourceOfSymbol(const qpcexetype* main, const std::string& source, Linked* linked)
{
    if (source[0] == '"') {
        // The shortest accepted form is one character between two quotes. The length test also
        // refuses a lone quote, which is its own first and last character.
        if (source.size() < 3 || source.back() != '"')
            return refuse(QPC_LINK_INVALID, "Invalid link parameter value: %s %s", source);
        linked->has = true;
        linked->symbol = source.substr(1, source.size() - 2);
        return {};
    }
    if (duv::equalNoCase(source, "ID")) {
        linked->has = true;
        linked->symbol = main->product.productid;
        return {};
    }
    const int k = duv::paramIndex(main, source);
    if (k < 0)
        return refuse(QPC_LINK_UNKNOWN, "Unknown link parameter: %s %s", source);
    linked->has = duv::valueText(main, k, &linked->symbol);
    return {};
}

Refusal sourceOfNumber(const qpcexetype* main, const std::string& source, Linked* linked)
{
    // Only a leading digit marks a written number; "-5" or ".5" would be looked up as a parameter
    // name.
    if (std::isdigit(static_cast<unsigned char>(source[0]))) {
        // sscanf stops at the first character that does not fit, so "300a" gives 300.
        if (std::sscanf(source.c_str(), "%lf", &linked->number) != 1)
            return refuse(QPC_LINK_INVALID, "Invalid link parameter value: %s %s", source);
        linked->has = true;
        return {};
    }
    const int k = duv::paramIndex(main, source);
    if (k < 0)
        return refuse(QPC_LINK_UNKNOWN, "Unknown link parameter: %s %s", source);
    std::string text;
    if (!duv::valueText(main, k, &text))
        return {};
    // A symbol can feed a number parameter if its text starts with a number: "125" gives 125,
    // while "A" is refused with the source as the name.
    if (duv::isSymbolValue(main, k) && std::sscanf(text.c_str(), "%lf", &linked->number) != 1)
        return refuse(QPC_LINK_UNKNOWN, "Unknown link parameter: %s %s", source);
    if (!duv::isSymbolValue(main, k))
        duv::numberValue(main, k, &linked->number);
    linked->has = true;
    return {};
}

// Sets the sub-product's parameter named by the item from its source.
Refusal applyItem(const qpcexetype* main, qpcexetype* sub, const std::string& item, qfncparams_type* linkedSet)
{
    const duv::LinkItem parsed = duv::parseLinkItem(item);
    if (!parsed.valid)
        return refuse(QPC_LINK_INVALID, "Invalid link parameter:\r\n%s %s", item);
    const int i = duv::paramIndex(sub, parsed.name);
    if (i < 0)
        return refuse(QPC_LINK_UNKNOWN, "Unknown linked parameter: %s %s", parsed.name);
    Linked linked;
    if (!parsed.source.empty() && parsed.source != "_") {
        // The kind of the sub-product's parameter picks the reader, not the look of the source:
        // "200" is a number for a number parameter but a parameter name for a symbol.
        const Refusal r = duv::isSymbolValue(sub, i) ? sourceOfSymbol(main, parsed.source, &linked)
                                                     : sourceOfNumber(main, parsed.source, &linked);
        if (r.code != QPC_LINK_OK)
            return r;
    }
    if (!linked.has)
        duv::clearValue(sub, i);
    else if (duv::isSymbolValue(sub, i))
        duv::setSymbolValue(sub, i, linked.symbol);
    else
        duv::setNumberValue(sub, i, linked.number);
    // Collected in rule order and before the lists are rebuilt, so the caller can tell which
    // linked values the rebuild replaced and name the first of them.
    qfncparams_add_par(linkedSet, &sub->params.entries[i]);
    return {};
}

// The first linked value that differs from the same parameter of the set,
// or -1.
int firstDiffering(const qfncparams_type& linked, const qfncparams_type& set)
{
    // Both sides are looked up by name, because positions in the linked set follow the rule and
    // not the sub-product's parameters.
    for (int k = 0; k < linked.count; ++k)
        if (qfncparams_cmp(&linked, linked.entries[k].name, &set, linked.entries[k].name) != 0)
            return k;
    return -1;
}

// Owns the two parameter sets of one application of a rule.
struct Sets {
    Sets()
    {
        qfncparams_init(&before);
        qfncparams_init(&linked);
    }
    ~Sets()
    {
        qfncparams_release(&before);
        qfncparams_release(&linked);
    }
    // The destructor releases both sets, so a copy would release them a second time.
    Sets(const Sets&) = delete;
    Sets& operator=(const Sets&) = delete;

    qfncparams_type before;  // the sub-product's values before the rule
    qfncparams_type linked;  // the values the rule set
};

int report(HWND owner, const qpcexetype* sub, const Refusal& r, char* name)
{
    if (name)
        duv::copyBounded(name, QPC_LINK_TEXT_SIZE, r.text);
    // Each message has two places: the sub-product's ID fills the first and the text at fault the
    // second.
    if (owner && r.message)
        gwmsg_infof(owner, r.message, sub->product.productid, r.text.c_str());
    return r.code;
}

int named(int code, const std::string& text, char* name)
{
    if (name)
        duv::copyBounded(name, QPC_LINK_TEXT_SIZE, text);
    return code;
}

} // namespace

// Items change sub directly and are not taken back on an error: with "D=125,T" D is already 125
// when T is refused, and the lists are not rebuilt after that.
int qpcexe_update_linked_codes(HWND owner, const qpcexetype* main, qpcexetype* sub, const char* rule, int mode,
                               char* name)
{
    if (name)
        name[0] = 0;
    if (!main || !sub || !duv::hasProduct(sub))
        return QPC_LINK_UNKNOWN;
    // The result is dropped here, since a value missing now may still be set by the rule; the
    // rebuild after the rule decides.
    if (mode == 1)
        qpcexe_check_active_params_ex(nullptr, sub, 0, 0);
    Sets sets;
    // Must come before the first item, because applyItem writes into sub->params and mode 0
    // compares with the old values at the end.
    qfncparams_copyfrom(&sets.before, &sub->params);
    for (const std::string& item : duv::linkRuleItems(rule)) {
        const Refusal r = applyItem(main, sub, item, &sets.linked);
        if (r.code != QPC_LINK_OK)
            return report(owner, sub, r, name);
    }

    const int changed = qpcexe_check_active_params_ex(owner, sub, owner != nullptr, 0);
    // The result holds a parameter's index plus one, negative when that parameter has no value: -2
    // means index 1.
    if (changed < 0) {
        const qpcpartype* par = duv::productParam(sub, -changed - 1);
        return report(owner, sub,
                      refuse(QPC_LINK_NO_VALUE, "Subproduct parameter without value (%s %s)", par ? par->name : ""),
                      name);
    }
    if (changed > 0) {
        // A replaced linked value comes before other changes, in both modes. If L=350 is set but
        // the list only offers hundreds, the rebuild puts another value there and L is reported.
        const int k = firstDiffering(sets.linked, sub->params);
        if (k >= 0)
            return named(QPC_LINK_NOT_ACCEPTED, sets.linked.entries[k].name, name);
        const qpcpartype* other = duv::productParam(sub, changed - 1);
        // Mode 1 accepts such side effects and goes on to QPC_LINK_OK.
        if (mode == 0)
            return named(QPC_LINK_OTHER_CHANGED, other ? other->name : "", name);
    }
    // In mode 0 this is reached only when the rebuild changed nothing, so a difference from the
    // old values comes from the rule itself.
    if (mode == 0) {
        const int k = firstDiffering(sets.linked, sets.before);
        if (k >= 0)
            return named(QPC_LINK_CHANGED, sets.linked.entries[k].name, name);
    }
    return QPC_LINK_OK;
}
