// Selection lists of single parameters: symbol values whose conditions
// hold, and numbers given as a formula, a list or a range.
#include "selection/qpcexe_sslist.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "common/duv_text.h"
#include "config/qpcexe_access.h"
#include "parameters/duv_valuelist.h"
#include "product/qpcp_text.h"
#include "selection/qpcexe_ssentries.h"

namespace {

// The number a parameter takes when the list shows none of its entries.
struct Default {
    // While this is false, choosing the first entry clears the value instead of setting one.
    bool has = false;
    double number = 0;
};

// Defaults below this clear the value.
constexpr double kNoDefault = -999;

bool isNoValueCode(const char* code)
{
    const std::string text = duv::trimmed(code);
    return text.empty() || text == "_";
}

std::wstring descriptionOf(const qpcparvaluetype& value)
{
    return duv_lngtext(value.language, value.english);
}

// The values of the parameter whose conditions hold, by index.
std::vector<int> offeredValues(HWND window, const qpcexetype* c, const qpcpartype& par)
{
    // Holds indexes into the parameter's value list, not positions in the selection list. An empty
    // condition offers the value without evaluation; otherwise a result of 1 offers it and 0 does
    // not.
    std::vector<int> offered;
    const qpcparvaluetype* values = duv::valuesOf(par);
    for (int32_t k = 0; k < par.values.count; ++k)
        if (duv::conditionIsEmpty(values[k].condition) ||
            duv::formulaValue(window, c, values[k].condition) >= 0.1)
            offered.push_back(k);
    return offered;
}

int buildSymbols(HWND window, qpcexetype* c, int i, qpcexe_sstype* ss, const qpcpartype& par)
{
    ss->kind = QPC_SS_SYMBOLS;
    std::string current;
    // The current value is read before anything below can replace it; it decides which entry
    // becomes selected.
    const bool has = duv::valueText(c, i, &current);
    // The default is the first value's code, or no value when the list
    // begins with the entry that stands for none.
    const char* firstCode = nullptr;
    const qpcparvaluetype* values = duv::valuesOf(par);
    for (int k : offeredValues(window, c, par)) {
        const qpcparvaluetype& value = values[k];
        const std::wstring description = descriptionOf(value);
        const bool none = isNoValueCode(value.text);
        // The entry data is the value's index k, which applySymbol later uses to find the code. If
        // only the values 0 and 2 are offered, the entries 0 and 1 carry the data 0 and 2.
        const int added = none ? duv::ssAdd(ss, QPC_SS_NOVALUE, description.empty() ? L"-" : description)
                               : duv::ssAdd(ss, k, description.empty() ? duv::widened(value.text) : description);
        if (added < 0)
            break;
        if (none) {
            // The entry for no value shows the current state only when the parameter has no value.
            if (!has && ss->selected < 0)
                ss->selected = added;
            continue;
        }
        if (!firstCode)
            firstCode = value.text;
        // Codes are compared without regard to case, and the first match stays selected.
        if (has && ss->selected < 0 && duv::equalNoCase(current, value.text))
            ss->selected = added;
    }
    if (ss->entries.count < 1) {
        duv::clearValue(c, i);
        return duv::SS_NO_VALUE;
    }
    // The current value is not among the offered ones, or there is none. The first entry is
    // selected and the parameter is changed to agree with it.
    if (ss->selected < 0) {
        ss->selected = 0;
        // firstCode may belong to a later entry when the list begins with the no-value entry, so
        // the data of entry 0 is tested as well.
        if (firstCode && duv::ssEntries(ss)[0].data != QPC_SS_NOVALUE)
            duv::setSymbolValue(c, i, firstCode);
        else
            duv::clearValue(c, i);
    }
    return duv::SS_BUILT;
}

// The fields of a list of numbers, trimmed.
std::vector<std::string> listFields(const char* text)
{
    std::vector<std::string> fields;
    // Blanks and line breaks around the commas do not reach the entries: "100, 125" gives "100"
    // and "125".
    for (const std::string& field : duv::splitFields(duv::trimmed(duv::withoutNewlines(text)), ','))
        fields.push_back(duv::trimmed(field));
    return fields;
}

bool readNumber(const std::string& text, double* value)
{
    return std::sscanf(text.c_str(), "%lf", value) == 1;
}

void buildList(qpcexe_sstype* ss, const char* text, bool has, double current, Default& def)
{
    ss->kind = QPC_SS_NUMBERS;
    const std::vector<std::string> fields = listFields(text);
    for (size_t f = 0; f < fields.size(); ++f) {
        double number = 0;
        int added;
        if (fields[f] == "_") {
            added = duv::ssAdd(ss, 0, L"-");
            if (!has && ss->selected < 0)
                ss->selected = added;
        } else if (readNumber(fields[f], &number)) {
            added = duv::ssAdd(ss, 0, duv::widened(fields[f]));
            // The tolerance lets a value of 125.05 select the entry 125. The stored value itself
            // is not changed here.
            if (has && ss->selected < 0 && std::fabs(current - number) <= 0.1)
                ss->selected = added;
            // Only the first field can give the default, because buildNumbers falls back to entry
            // 0. A list that begins with "_" therefore has no default, and falling back clears the
            // value.
            if (f == 0) {
                def.has = true;
                def.number = number;
            }
        } else {
            added = duv::ssAdd(ss, 0, L"");
        }
        if (added < 0)
            return;
    }
}

// The four formulas of a range evaluated over the configuration; false
// when one cannot be evaluated or the range is impossible.
bool evaluateRange(HWND window, const qpcexetype* c, const char (&fields)[4][DUV_RANGE_FIELD_SIZE], qpcexe_sstype* ss)
{
    double values[4] = {};
    for (int f = 0; f < 4; ++f) {
        // Without a display step, current values are accepted on the grid of the step itself. The
        // step is evaluated before this, so values[2] is ready.
        if (f == 3 && fields[f][0] == 0) {
            values[f] = values[2];
            continue;
        }
        // A formula without value, which gives a positive result, refuses the range just as an
        // error does.
        if (qfnc_calc_sz(window, fields[f], &c->params, &values[f]) != 0)
            return false;
    }
    // A display step of no size would make every value lie on its grid
    // and the grid itself undefined, so it is held to the step's rule.
    if (!(values[0] < values[1] + 0.5) || !(values[2] > 0.5) || !(values[3] > 0.5))
        return false;
    // The list is written only after all checks, so a refused range leaves it as it was reset. A
    // start equal to the end passes, a step of 0.5 does not, and the negated comparisons refuse
    // NaN too.
    ss->start = values[0];
    ss->end = values[1];
    ss->step = values[2];
    ss->display = values[3];
    return true;
}

int buildRange(HWND window, qpcexetype* c, int i, qpcexe_sstype* ss, const char (&fields)[4][DUV_RANGE_FIELD_SIZE],
               Default& def)
{
    if (!evaluateRange(window, c, fields, ss))
        return duv::SS_MALFORMED;
    ss->kind = QPC_SS_RANGE;
    double value = 0;
    bool current = false;
    if (duv::numberValue(c, i, &value)) {
        // Finds the nearest grid point. With start 100 and display step 5, 210.03 gives 100 +
        // floor(22.006 + 0.5) x 5 = 210 and is accepted, being 0.03 away; 212 also gives 210 but
        // is refused.
        const double grid = ss->start + std::floor((value - ss->start) / ss->display + 0.5) * ss->display;
        current = std::fabs(value - grid) <= 0.05 && grid >= ss->start - 0.1 && grid <= ss->end + 0.1;
        if (current) {
            // The parameter takes the exact grid value, so small deviations do not stay in the
            // configuration.
            value = grid;
            duv::setNumberValue(c, i, value);
        }
    }
    for (int k = 0;; ++k) {
        // Multiplying by k instead of adding the step repeatedly keeps rounding errors from
        // building up over a long range. The half step in the limit below keeps the end itself
        // offered despite such errors.
        const double offered = ss->start + k * ss->step;
        if (!(offered < ss->end + ss->step / 2))
            break;
        // Merges an accepted current value into its place. With start 100, step 50, display step
        // 10 and value 120, the entry 120 is added and selected just before 150, giving 100, 120,
        // 150. A value within 0.5 of an offered one shares its entry.
        if (current && ss->selected < 0) {
            if (std::fabs(value - offered) <= 0.5) {
                ss->selected = duv::ssAdd(ss, 0, duv::ssNumberText(offered));
                continue;
            }
            if (value < offered - 0.1)
                ss->selected = duv::ssAdd(ss, 0, duv::ssNumberText(value));
        }
        if (duv::ssAdd(ss, 0, duv::ssNumberText(offered)) < 0)
            break;
    }
    // A current value between the last offered value and the end of the
    // range stays offered rather than falling back to the start.
    if (current && ss->selected < 0)
        ss->selected = duv::ssAdd(ss, 0, duv::ssNumberText(value));
    // Used when the current value was not accepted: buildNumbers then selects entry 0 and stores
    // the start.
    def.has = true;
    def.number = ss->start;
    return duv::SS_BUILT;
}

int buildNumbers(HWND window, qpcexetype* c, int i, qpcexe_sstype* ss, const char* text)
{
    char fields[4][DUV_RANGE_FIELD_SIZE];
    // Sorts the text into a kind. The four fields are used only by the range case below.
    const int type = duv_numvaluelist_type(text, fields[0], fields[1], fields[2], fields[3]);
    double current = 0;
    // Read before the switch, since several cases clear the value.
    const bool has = duv::numberValue(c, i, &current);
    Default def;
    switch (type) {
    case DUV_VALUES_MALFORMED:
        duv::clearValue(c, i);
        return duv::SS_MALFORMED;
    case DUV_VALUES_SINGLE: {
        double result = 0;
        const int rc = qfnc_calc_sz(window, text, &c->params, &result);
        // The formula could not be evaluated: the list stays empty and the parameter keeps its
        // value, unlike in the malformed case above.
        if (rc < 0)
            return duv::SS_NO_VALUE;
        if (rc == 0) {
            ss->kind = QPC_SS_NUMBERS;
            // The entry is not selected here, so the end of this method selects it and stores the
            // result. The stored number keeps its decimals: 249.6 is shown as "250" but stays
            // 249.6.
            duv::ssAdd(ss, 0, duv::ssNumberText(result));
            def.has = true;
            def.number = result;
            break;
        }
        [[fallthrough]];  // a formula without value is no value
    }
    case DUV_VALUES_NONE:
        ss->kind = QPC_SS_NONE;
        // This is the only entry, so qpcexe_fill_ss_cb disables the combo that shows it.
        ss->selected = duv::ssAdd(ss, 0, L"-");
        duv::clearValue(c, i);
        return ss->selected < 0 ? duv::SS_NO_VALUE : duv::SS_BUILT;
    case DUV_VALUES_LIST:
        buildList(ss, text, has, current, def);
        break;
    default: {
        const int rc = buildRange(window, c, i, ss, fields, def);
        if (rc != duv::SS_BUILT)
            return rc;
        break;
    }
    }
    if (ss->entries.count < 1) {
        duv::clearValue(c, i);
        return duv::SS_NO_VALUE;
    }
    // A selected entry means that the current value is still offered and stays.
    if (ss->selected >= 0)
        return duv::SS_BUILT;
    // Falling back to the first entry changes the parameter: a default of at least -999 is stored,
    // a lower or absent one clears the value.
    ss->selected = 0;
    if (def.has && def.number >= kNoDefault)
        duv::setNumberValue(c, i, def.number);
    else
        duv::clearValue(c, i);
    return duv::SS_BUILT;
}

} // namespace

namespace duv {

qpcexe_sstype* selectionOf(qpcexetype* c, int i)
{
    if (i < 0)
        return nullptr;
    if (i < c->nbase)
        return &c->ss[QPC_SS_BASE + i];
    // Each subtraction turns i into an index within the next group. With 20 base and 5 extended
    // parameters, 22 is extended parameter 2, and 26 becomes 6 and then CAD-export parameter 1.
    i -= c->nbase;
    if (i < c->nextended)
        return &c->ss[QPC_SS_EXTENDED + i];
    i -= c->nextended;
    if (i < c->nmagicad)
        return &c->ss[QPC_SS_MAGICAD + i];
    return nullptr;
}

// Besides building the list, this brings the parameter's value into line with it, so a caller that
// needs the old value must copy it first.
int buildSelection(HWND window, qpcexetype* c, int i)
{
    qpcexe_sstype* ss = selectionOf(c, i);
    // Emptied before the checks, so that a failure does not leave entries from an earlier build.
    if (ss)
        ssReset(ss);
    if (!hasProduct(c))
        return SS_NO_PRODUCT;
    const qpcpartype* par = productParam(c, i);
    if (!ss || !par)
        return SS_NO_PARAMETER;
    if (isSymbolValue(c, i))
        return buildSymbols(window, c, i, ss, *par);
    // For a number parameter a value is not one entry but a whole text: a formula, a list or a
    // range. The first one whose condition holds supplies the entire list, and later ones are not
    // used.
    const std::vector<int> offered = offeredValues(window, c, *par);
    if (offered.empty()) {
        clearValue(c, i);
        return SS_NO_VALUE;
    }
    return buildNumbers(window, c, i, ss, valuesOf(*par)[offered.front()].text);
}

} // namespace duv
