// The parameters of a product as the catalogue defines them, and look-ups
// among them.
#include "parameters/qpcp_params.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/duv_text.h"
#include "database/duv_records.h"
#include "parameters/qpcpar_definition.h"
#include "product/qpcp_text.h"

namespace {

// Builds the parameters of a product from its record and answers look-ups among them. The property
// table sets their number and order; its entry i is joined with the value attribute of the same
// position and with a definition record. Definitions and value descriptions are sought under the
// product's own key first, then under the general one. The property entries and the parameter
// array run in parallel, so a deletion has to shift both.
constexpr short kPropertyTable = 2601;
// Entry i of the property table has its values in attribute 2501 + i, so the fourth entry uses
// 2504.
constexpr short kFirstValues = 2501;

// The values of a parameter: items "condition:value" separated by ";", at
// most QPC_MAX_VALUES, up to the first empty item.
int readValues(qb_file_handle db, const qb_record* product, short id, gwarray* values)
{
    const std::vector<std::string> items = duv::splitFields(duv::textAttribute(db, product, id), ';');
    for (size_t i = 0; i < items.size() && i < QPC_MAX_VALUES; ++i) {
        // An empty item ends the list even when more follow: "A>1:X;;:Y" gives the one value X
        // with condition A>1.
        if (items[i].empty())
            break;
        const std::vector<std::string> fields = duv::splitFields(items[i], ':');
        qpcparvaluetype value = {};
        duv::copyBounded(value.condition, QPC_CONDITION_SIZE, duv::fieldAt(fields, 0));
        duv::copyBounded(value.text, QPC_VALUE_TEXT_SIZE, duv::fieldAt(fields, 1));
        if (gwarray_append(values, &value) != 0)
            return -2;
    }
    return 0;
}

// The descriptions of the symbol values: the product's own record, else the
// general one. Codes longer than 10 characters or holding "," have none.
void describeValues(qb_file_handle db, const char* productid, short language, qpcpartype* par)
{
    auto* values = static_cast<qpcparvaluetype*>(par->values.items);
    for (int32_t i = 0; i < par->values.count; ++i) {
        qpcparvaluetype& value = values[i];
        if (std::strchr(value.text, ',') || std::strlen(value.text) > QPC_VALUE_CODE_LEN)
            continue;
        duv::Record rec = duv::findRecord(db, "V", duv::ownValueKey(productid, par->name, value.text));
        // Set back to 0 below when neither record exists, so a 1 means that a general record was
        // really found.
        value.general = 0;
        if (!rec) {
            rec = duv::findRecord(db, "V", duv::generalValueKey(par->name, value.text));
            value.general = 1;
        }
        if (rec)
            duv::readValueDescription(db, rec.get(), language, &value);
        else
            value.general = 0;
    }
}

// The result points into the array of p and holds only until that array changes; null when p or
// name is null or no name matches.
const qpcpartype* findByName(const qpcptype* p, const char* name)
{
    if (!p || !name)
        return nullptr;
    const auto* params = static_cast<const qpcpartype*>(p->params.items);
    for (int32_t i = 0; i < p->params.count; ++i)
        if (duv::equalNoCase(params[i].name, name))
            return &params[i];
    return nullptr;
}

} // namespace

int qpcp_get_paramprops(const qb_record* product, qpcppropstype* table, int max)
{
    if (!product || !table || max < 1)
        return 0;
    duv::ReadBracket read;
    if (!read.ok())
        return 0;
    const qb_file_handle db = read.handle();
    // A table of another item size is not a property table.
    if (ddq_attitemsize(qbgetddq(db), kPropertyTable) != QPC_PROPERTY_SIZE)
        return 0;
    // The byte count goes to qbcopyatt as a short, so the table is held to 32000 bytes, below the
    // limit of 32767.
    max = std::min(max, 32000 / QPC_PROPERTY_SIZE);
    std::memset(table, 0, static_cast<size_t>(max) * sizeof *table);
    uint16_t n = 0;
    if (!qbcopyatt(db, product, kPropertyTable, &n, table, static_cast<short>(max * QPC_PROPERTY_SIZE)))
        return 0;
    const int count = std::min(static_cast<int>(n), max);
    for (int i = 0; i < count; ++i) {
        // Bytes 2 and 3 are cleared first, then blanks are cut from the end: "K " becomes "K",
        // while "TC" stops the loop at once.
        table[i].name[2] = 0;
        table[i].name[3] = 0;
        for (int k = 1; k >= 0 && (table[i].name[k] == ' ' || table[i].name[k] == 0); --k)
            table[i].name[k] = 0;
    }
    return count;
}

// Works through the entries in table order and stops at the first failure. Parameters appended
// before a -2 stay in params, and the caller has to release them.
int qpcp_read_params(qb_file_handle db, const qb_record* product, const char* productid, short language,
                     qpcppropstype* table, gwarray* params)
{
    if (!product || !productid || !table || !params)
        return 0;
    const int n = qpcp_get_paramprops(product, table, QPC_MAX_PARAMS);
    for (int i = 0; i < n; ++i) {
        qpcpartype par;
        qpcpar_init(&par);
        // A failure is only noted here; the append below is then skipped and the values read so
        // far are freed.
        int rc = readValues(db, product, static_cast<short>(kFirstValues + i), &par.values);
        duv::copyBounded(par.name, QPC_PARAM_NAME_SIZE, table[i].name);
        // For product JEN and parameter S the own key is "JEN_S" and the general key "S".
        duv::Record definition = duv::findRecord(db, "P", duv::ownDefinitionKey(productid, par.name));
        par.general = 0;
        if (!definition) {
            definition = duv::findRecord(db, "P", par.name);
            par.general = 1;
        }
        if (definition)
            duv::readDefinition(db, definition.get(), language, &par);
        else
            par.general = 0;
        // The value type comes from the definition, so this must follow readDefinition. Without a
        // definition it is 0 and no descriptions are sought.
        if (par.valuetype == QPC_TYPE_SYMBOL)
            describeValues(db, productid, language, &par);
        // Set after readDefinition, so the separator of the property table replaces the one in the
        // kind text.
        par.separator = table[i].separator;
        par.reserved = 0;
        // After a successful append par is not released, because the entry in params now owns the
        // value array. After a failure par still owns it and must free it.
        if (rc == 0)
            rc = gwarray_append(params, &par);
        if (rc != 0) {
            qpcpar_release(&par);
            return -2;
        }
    }
    return n;
}

int qpcp_find_param_name(const qpcptype* p, const char* name, wchar_t* out)
{
    if (!out)
        return -1;
    // The name goes out first, so the caller has a text to show even when the parameter is unknown
    // or has no description.
    duv::copyBounded(out, QPC_PARAM_TITLE_SIZE, duv::widened(name ? name : ""));
    const qpcpartype* par = findByName(p, name);
    if (!par)
        return -1;
    const wchar_t* title = duv_lngtext(par->language, par->english);
    if (title[0])
        duv::copyBounded(out, QPC_PARAM_TITLE_SIZE, title);
    return 0;
}

int qpcp_find_param_value_name(const qpcptype* p, const char* name, const char* code, wchar_t* out)
{
    if (!out)
        return -1;
    duv::copyBounded(out, QPC_DESCRIPTION_SIZE, duv::widened(code ? code : ""));
    const qpcpartype* par = findByName(p, name);
    if (!par || !code)
        return -1;
    // Number values are not compared with the catalogue: "125" is given back as it stands, even
    // where the value text is a list such as "100,125,160".
    if (par->valuetype == QPC_TYPE_NUMBER)
        return 0;
    const auto* values = static_cast<const qpcparvaluetype*>(par->values.items);
    for (int32_t i = 0; i < par->values.count; ++i) {
        if (!duv::equalNoCase(values[i].text, code))
            continue;
        const wchar_t* title = duv_lngtext(values[i].language, values[i].english);
        if (title[0])
            duv::copyBounded(out, QPC_DESCRIPTION_SIZE, title);
        return 0;
    }
    return -1;
}

// An empty order name is refused, as it would match the first parameter that has none. The copy
// has its own values, and what out held before is freed; a failed copy also answers -1.
int qpcp_find_param_by_sap(const qpcptype* p, const char* ordername, qpcpartype* out)
{
    if (!p || !ordername || !ordername[0] || !out)
        return -1;
    const auto* params = static_cast<const qpcpartype*>(p->params.items);
    for (int32_t i = 0; i < p->params.count; ++i)
        if (duv::equalNoCase(params[i].ordername, ordername))
            return qpcpar_copyfrom(out, &params[i]) == 0 ? 0 : -1;
    return -1;
}

void qpcp_delete_param(qpcptype* p, int index)
{
    if (!p || index < 0 || index >= p->params.count)
        return;
    qpcpartype par;
    // The fetched copy refers to the same value array as the entry, so releasing it frees those
    // values. This must come before the entry is removed, while they can still be reached.
    if (gwarray_get(&p->params, index, &par) == 0)
        qpcpar_release(&par);
    gwarray_delete(&p->params, index);
    const int n = std::min<int>(p->nparams, QPC_MAX_PARAMS);
    // With n = 6 and index 1, the 4 entries 2 to 5 move to 1 to 4, entry 5 is zeroed and nparams
    // becomes 5. For the last index nothing moves and the entry is only zeroed.
    if (index < n) {
        std::memmove(&p->props[index], &p->props[index + 1], static_cast<size_t>(n - index - 1) * sizeof p->props[0]);
        std::memset(&p->props[n - 1], 0, sizeof p->props[0]);
        --p->nparams;
    }
}
