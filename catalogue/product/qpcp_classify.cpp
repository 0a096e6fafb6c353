// Application visibility, product groups, product types and order-system
// reference names.
#include "product/qpcp_classify.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "common/duv_text.h"

namespace {

// Classifies products from short texts: application letters, a list of group numbers, or a code
// with its sales organisation. The reference name is chosen by referenceName, which tries the type
// and prefix rules of organisation 1110 first, then a fixed table, and gives an empty text when
// neither matches. The public function around it checks the pointers and copies the result into
// the caller's buffer.
const char* referenceName(const char* code, const char* salesorg, int producttype)
{
    if (duv::equalNoCase(salesorg, "1110")) {
        if (producttype == QPC_TYPE_BEAM || producttype == QPC_TYPE_PANEL)
            return "BEAM";
        for (const char* prefix : {"QAV/I", "QAV/J", "QAV/L", "WIZ", "JOK"})
            if (duv::startsWithNoCase(code, prefix))
                return "BEAM";
        return "KCUSTSERV";
    }
    static const struct {
        const char* salesorg;
        const char* name;
    } kRules[] = {
        {"1120", "LCUSTSERV"}, {"2110", "BCUSTSERV"}, {"4710", "BCUSTSERV"},
        {"2120", "CCUSTSERV"}, {"4110", "HCUSTSERV"}, {"4160", "HCUSTSERV"},
    };
    for (const auto& rule : kRules)
        if (duv::equalNoCase(salesorg, rule.salesorg))
            return rule.name;
    return "";
}

} // namespace

int duv_visible_in_application(const char* letters, int letter)
{
    if (!letters || !letters[0] || letter == 0)
        return 1;
    if (letter == 'B' && (std::strchr(letters, 'S') || std::strchr(letters, 'D')))
        return 1;
    return std::strchr(letters, static_cast<char>(letter)) ? 1 : 0;
}

int qpcp_visible_in_application(const qpcptype* p, int letter)
{
    return duv_visible_in_application(p ? p->applications : nullptr, letter);
}

int qpcp_has_product_grp(const char* list, int low, int high)
{
    if (!list)
        return 0;
    for (const std::string& item : duv::splitFields(list, ',')) {
        int number = 0;
        // An item that does not begin with a number is passed over, so "x,6100" still matches 6000
        // to 6999.
        if (std::sscanf(item.substr(0, 19).c_str(), "%d", &number) == 1 && number >= low && number <= high)
            return 1;
    }
    return 0;
}

void qpcp_default_sap_reference_name(const char* code, const char* salesorg, int producttype, char* out)
{
    if (!out)
        return;
    // Cleared before the checks, so a null code or organisation still leaves an empty text.
    out[0] = 0;
    if (!code || !salesorg)
        return;
    duv::copyBounded(out, QPC_SAP_REFERENCE_SIZE, referenceName(code, salesorg, producttype));
}

int qpcp_get_productype_names(gwszarray* names)
{
    // The position is the QPC_TYPE_... value, for example 6 for the radiant panel, so both lists
    // must change together.
    static const wchar_t* const kNames[QPC_PRODUCT_TYPES] = {
        L"Other", L"Beam", L"Plenum", L"Measurement unit", L"Control", L"Damper", L"Radiant panel", L"System",
    };
    if (!names)
        return -1;
    gwszarray_reset(names);
    for (const wchar_t* name : kNames)
        if (gwwszarray_append(names, name) != 0)
            return -2;
    return 0;
}
