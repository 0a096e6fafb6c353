// Parameter definitions ("P") and value descriptions ("V") of the catalogue.
#include "parameters/qpcpar_definition.h"

#include "database/duv_records.h"


namespace duv {

namespace {

// Kind text, attribute 1503: separator, class, value type, flag 1, flag 2.
constexpr short kKind = 1503;
constexpr short kOrderName = 1592;
constexpr short kEnglish = 1512;
// Five characters and the closing zero.
constexpr int kKindSize = 6;

} // namespace

void readDefinition(qb_file_handle db, const qb_record* definition, short language, qpcpartype* par)
{
    char kind[kKindSize] = {};
    if (copyText(db, definition, kKind, kind, kKindSize)) {
        const unsigned char separator = static_cast<unsigned char>(kind[0]);
        // Blanks, control characters and "_" mean no separator: "_ES" gives 0, class E and type S.
        // The comparison is unsigned so that characters above 127 don't count as negative and get
        // dropped.
        par->separator = separator <= ' ' || separator == '_' ? 0 : kind[0];
        // The buffer is zero-filled, so the characters after a short text are 0.
        par->parclass = kind[1];
        par->valuetype = kind[2];
        // A missing flag leaves the field as it was, so par should be initialised beforehand for
        // it to read 0.
        if (kind[3])
            par->flag1 = kind[3];
        if (kind[4])
            par->flag2 = kind[4];
    } else {
        // Without a kind text the parameter counts as a symbol parameter of the extension class.
        par->separator = 0;
        par->parclass = QPC_CLASS_EXTENDED;
        par->valuetype = QPC_TYPE_SYMBOL;
    }
    copyText(db, definition, kOrderName, par->ordername, QPC_ORDER_NAME_SIZE);
    copyWide(db, definition, kEnglish, par->english, QPC_DESCRIPTION_SIZE);
    copyWide(db, definition, language, par->language, QPC_DESCRIPTION_SIZE);
}

void readValueDescription(qb_file_handle db, const qb_record* description, short language, qpcparvaluetype* value)
{
    copyWide(db, description, kEnglish, value->english, QPC_DESCRIPTION_SIZE);
    copyWide(db, description, language, value->language, QPC_DESCRIPTION_SIZE);
}

// The key functions build strings straight from their arguments, so none of these may be null.
std::string ownDefinitionKey(const char* productid, const char* name)
{
    return std::string(productid) + "_" + name;
}

std::string ownValueKey(const char* productid, const char* name, const char* code)
{
    return std::string(productid) + "_" + name + "_" + code;
}

// Has the same shape as an own definition key, "TC_W" beside "JEN_S"; the record classes "V" and
// "P" keep the two apart.
std::string generalValueKey(const char* name, const char* code)
{
    return std::string(name) + "_" + code;
}

} // namespace duv
