// The parameter record and a parameter read from its general definition.
#include "parameters/qpcpar.h"

#include <cstring>

#include "common/duv_text.h"
#include "database/duv_records.h"
#include "parameters/qpcpar_definition.h"

// Manages the life of a parameter record, which owns its value array, and fills one from the
// general catalogue records. A record must pass through qpcpar_init before its first other use,
// because reset and release free whatever array it holds. Copying and reading both begin with a
// reset, so a record can be filled again without a release in between.
void qpcpar_init(qpcpartype* par)
{
    if (!par)
        return;
    std::memset(par, 0, sizeof *par);
    gwarray_init(&par->values, sizeof(qpcparvaluetype));
}

void qpcpar_reset(qpcpartype* par)
{
    if (!par)
        return;
    gwarray_release(&par->values);
    qpcpar_init(par);
}

void qpcpar_release(qpcpartype* par)
{
    if (!par)
        return;
    gwarray_release(&par->values);
    std::memset(par, 0, sizeof *par);
}

int qpcpar_copyfrom(qpcpartype* target, const qpcpartype* source)
{
    if (!target || !source)
        return -1;
    // A copy onto itself would lose its values in the reset below.
    if (target == source)
        return 0;
    qpcpar_reset(target);
    // The assignment also overwrites the array header. The target's own empty array is kept aside
    // and put back, otherwise both records would own the source's values.
    const gwarray values = target->values;
    *target = *source;
    target->values = values;
    return gwarray_append_array(&target->values, &source->values) == 0 ? 0 : -2;
}

void qpcpar_copyprops_to(const qpcpartype* par, void* entry)
{
    if (!par || !entry)
        return;
    char* bytes = static_cast<char*>(entry);
    std::memset(bytes, 0, 4);
    std::memcpy(bytes, par->name, strnlen(par->name, QPC_PARAM_NAME_SIZE - 1));
    if (par->parclass == QPC_CLASS_NORMAL)
        bytes[4] = par->separator;
    else if (par->parclass == QPC_CLASS_FUNCTIONAL)
        bytes[4] = '(';
    else
        bytes[4] = 0;
}

int qpcpar_read(const char* name, qpcpartype* par, short language)
{
    if (!name || !par)
        return -1;
    // The reset zeroes the record before name is copied, so name must not point into par.
    qpcpar_reset(par);
    duv::copyBounded(par->name, QPC_PARAM_NAME_SIZE, name);
    duv::ReadBracket read;
    if (!read.ok())
        return -1;
    const qb_file_handle db = read.handle();
    const duv::Record definition = duv::findRecord(db, "P", name);
    if (!definition)
        return -1;
    duv::readDefinition(db, definition.get(), language, par);
    par->general = 1;
    if (par->valuetype != QPC_TYPE_SYMBOL)
        return 0;
    const std::string prefix = std::string(name) + "_";
    // Keys come in order, so the first one without the prefix ends the walk. For "TC" the prefix
    // is "TC_", and key "TC_W" gives the code "W".
    for (duv::Record rec(qbfindrec(db, "V", prefix.c_str(), 1)); rec; rec.reset(qbnextmember(db, rec.get()))) {
        const std::string key = duv::keyOf(db, rec.get());
        if (duv::classOf(db, rec.get()) != 'V' || key.compare(0, prefix.size(), prefix) != 0)
            break;
        qpcparvaluetype value = {};
        duv::copyBounded(value.text, QPC_VALUE_TEXT_SIZE, key.substr(prefix.size()));
        duv::readValueDescription(db, rec.get(), language, &value);
        value.general = 1;
        if (gwarray_append(&par->values, &value) != 0)
            return -2;
    }
    // The walk also ends when no further record can be read; this tells a regular end from a
    // damaged file.
    return duv::walkEndedCleanly(db) ? 0 : -1;
}
