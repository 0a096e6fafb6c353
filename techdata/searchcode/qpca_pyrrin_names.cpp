// The two model-file names of a product, from the model-name formats of its
// code family (class "QMD"); the formats of the last family asked are kept
// for its database until that closes.
#include <string.h>

#include <algorithm>

#include "database/velda_access.h"
#include "db/qtd_blocks.h"
#include "searchcode/qpca_searchcode.h"
#include "searchcode/searchcode_internal.h"

namespace {

constexpr const char* kModelSeparators = "-+_x()";
constexpr const char* kModelClass = "QMD";
constexpr int16_t kAttFirstFormat = 1521;
constexpr int16_t kAttSecondFormat = 1522;

// The formats of the family asked last (empty when its record is missing)
// and the database handle they were read from: a handle asked for the first
// time, or one number given again after a close, must be read afresh.
struct ModelFormats {
    int16_t handle = -1;
    std::string leading;
    char first[QPCA_SC_MODEL_FORMAT_MAX + 1];
    char second[QPCA_SC_MODEL_FORMAT_MAX + 1];
};

ModelFormats gCache = {};

void readFormats(int16_t handle, const std::string& leading)
{
    gCache.handle = handle;
    gCache.leading = leading;
    gCache.first[0] = 0;
    gCache.second[0] = 0;
    QtdRecord record(qbfindrec(handle, kModelClass, leading.c_str(), 0));
    if (!record)
        return;
    qbcopyatt(handle, record.get(), kAttFirstFormat, nullptr, gCache.first, sizeof gCache.first);
    qbcopyatt(handle, record.get(), kAttSecondFormat, nullptr, gCache.second, sizeof gCache.second);
}

void expandName(int slot, const char* format, const char* partext, char* out, int size)
{
    std::string name;
    if (qpca_expand_format(slot, kModelSeparators, format, partext, &name) != 0)
        return;
    qpca_write_cut(name, out, static_cast<size_t>(size - 1));
}

} // namespace

void qpca_read_pyrrin_names(int16_t handle, const char* code, const char* partext, char* first, char* second,
                            int size)
{
    if (!first || !second || size < 1)
        return;
    first[0] = 0;
    second[0] = 0;
    const std::string leading = qpca_code_leading_part(code);
    if (handle != gCache.handle || leading != gCache.leading)
        readFormats(handle, leading);
    expandName(QPCA_SC_SLOT_MODEL1, gCache.first, partext, first, size);
    expandName(QPCA_SC_SLOT_MODEL2, gCache.second, partext, second, size);
}

void qpca_forget_pyrrin_formats(void)
{
    gCache = ModelFormats{};
}
