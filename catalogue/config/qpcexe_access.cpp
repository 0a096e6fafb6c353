// Parameters and current values of a configuration, by index.
#include "config/qpcexe_access.h"

#include "common/duv_text.h"

namespace duv {

bool hasProduct(const qpcexetype* c)
{
    return c && c->product.productid[0] != 0;
}

int paramCount(const qpcexetype* c)
{
    if (!c)
        return 0;
    // Takes the smaller count so that one index is valid in both lists: with 6 product parameters
    // and 4 in the set, 4 can be addressed.
    return c->product.params.count < c->params.count ? c->product.params.count : c->params.count;
}

const qpcpartype* productParam(const qpcexetype* c, int i)
{
    if (i < 0 || i >= paramCount(c))
        return nullptr;
    return &static_cast<const qpcpartype*>(c->product.params.items)[i];
}

const qpcparvaluetype* valuesOf(const qpcpartype& par)
{
    return static_cast<const qpcparvaluetype*>(par.values.items);
}

// Searches in product order, so the first of several equal names wins.
int paramIndex(const qpcexetype* c, const std::string& name)
{
    for (int i = 0; i < paramCount(c); ++i)
        if (equalNoCase(productParam(c, i)->name, name))
            return i;
    return -1;
}

const qpcpartype* accessoryParam(const qpcexetype* c)
{
    // Asks for the last record of the product, not the last addressable one. If the parameter set
    // holds fewer entries, productParam returns null and an ordinary parameter is not taken for
    // the accessory one.
    const qpcpartype* last = c && c->naccessory > 0 ? productParam(c, c->product.params.count - 1) : nullptr;
    return last && last->parclass == QPC_CLASS_ACCESSORY ? last : nullptr;
}

bool isSystemName(const char* name)
{
    return name && (name[0] == 'Z' || name[0] == 'z');
}

bool isFunctional(const qpcpartype& par)
{
    // Either sign is enough, so codeSeparator gives "(" for a functional parameter even when its
    // record has another separator.
    return par.parclass == QPC_CLASS_FUNCTIONAL || par.separator == '(';
}

char codeSeparator(const qpcpartype& par)
{
    return isFunctional(par) ? '(' : par.separator;
}

bool isSymbolValue(const qpcexetype* c, int i)
{
    return i >= 0 && i < c->params.count && c->params.entries[i].kind == QFNC_KIND_SYMBOL;
}

bool valueText(const qpcexetype* c, int i, std::string* text)
{
    char value[QFNC_NAME_MAX + 1] = {};
    const bool has = qfncparams_get_value_sz_at(&c->params, i, value) == 1;
    // The text may be null when just the presence of a value matters; otherwise it is emptied if
    // there is none.
    if (text)
        *text = has ? value : "";
    return has;
}

bool numberValue(const qpcexetype* c, int i, double* value)
{
    return qfncparams_get_nmbv_at(&c->params, i, value) == 1;
}

void clearValue(qpcexetype* c, int i)
{
    // The setter must match the kind of the entry. The flag 0, where the two setters below pass 1,
    // tells "no value" from a value that is empty or zero.
    if (isSymbolValue(c, i))
        qfncparams_set_smbv_at(&c->params, i, 0, "");
    else
        qfncparams_set_nmbv_at(&c->params, i, 0, 0);
}

void setSymbolValue(qpcexetype* c, int i, const std::string& text)
{
    qfncparams_set_smbv_at(&c->params, i, 1, text.c_str());
}

void setNumberValue(qpcexetype* c, int i, double value)
{
    qfncparams_set_nmbv_at(&c->params, i, 1, value);
}

bool conditionIsEmpty(const char* condition)
{
    return !condition || trimmed(condition).empty();
}

double formulaValue(HWND window, const qpcexetype* c, const char* formula)
{
    double value = 0;
    // A failed calculation gives 0, so a condition that cannot be evaluated does not hold.
    return qfnc_calc_sz(window, formula, &c->params, &value) == 0 ? value : 0;
}

bool conditionHolds(HWND window, const qpcexetype* c, const char* condition)
{
    // An empty condition is decided without calling the formula code. A value of exactly 0.1 does
    // not hold.
    return conditionIsEmpty(condition) || formulaValue(window, c, condition) > 0.1;
}

} // namespace duv
