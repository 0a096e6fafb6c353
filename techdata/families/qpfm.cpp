// Product family lists read from the technical database by class and id
// prefix.
#include "families/qpfm.h"

#include <string.h>

#include <algorithm>

#include "database/velda_access.h"
#include "db/qtd_blocks.h"
#include "gwstr.h"
#include "records/qpdf_records.h"

namespace {

// Copies at most max characters of text into a field of max + 1.
void copyField(char* field, const char* text, size_t max)
{
    // Null text counts as empty, and strnlen stops at max, so longer text is cut and an
    // unterminated source is not read past max characters.
    const size_t n = text ? strnlen(text, max) : 0;
    if (n)
        memcpy(field, text, n);
    field[n] = 0;
}

void readDuct(int16_t handle, const qb_record* record, qpfmitemtype* item)
{
    qpca_ductdatatype duct{};
    if (!qbcopyatt(handle, record, QTD_ATT_DUCT_DATA, nullptr, &duct, sizeof duct))
        return;
    // A size2 of 0 means a single size: 200 and 0 become ductkind 0 with both item sizes 200,
    // while 200 and 100 give ductkind 1 and stay as read.
    const int16_t size1 = duct.size1;
    const int16_t size2 = duct.size2;
    item->ductkind = size2 != 0 ? 1 : 0;
    item->size1 = size1;
    item->size2 = size2 != 0 ? size2 : size1;
}

void readShape(int16_t handle, const qb_record* record, qpfmitemtype* item)
{
    uint16_t count = 0;
    if (!qbcopyatt(handle, record, QTD_ATT_SHAPE, &count, item->shape, sizeof item->shape))
        return;
    // The cap keeps nshape within the shape array whatever count comes back; a count of 30 becomes
    // 22.
    item->nshape = static_cast<int16_t>(std::min<int>(count, QPFM_SHAPE_VALUES));
}

} // namespace

void qpfm_init(qpfmtype* list)
{
    *list = qpfmtype{};
    // Must follow the zero-fill, which would otherwise wipe the item size set here.
    gwarray_init(&list->members, sizeof(qpfmitemtype));
}

void qpfm_reset(qpfmtype* list)
{
    // Must come before qpfm_init, which overwrites the array without freeing it.
    gwarray_release(&list->members);
    qpfm_init(list);
}

void qpfm_release(qpfmtype* list)
{
    // Unlike qpfm_reset, this leaves the array without its item size, so call qpfm_init before
    // adding members again.
    gwarray_release(&list->members);
    *list = qpfmtype{};
}

int16_t qpfm_get(const qpfmtype* list, int32_t index, qpfmitemtype* item)
{
    return static_cast<int16_t>(gwarray_get(&list->members, index, item));
}

int16_t qpfm_add(qpfmtype* list, int16_t handle, const qb_record* record)
{
    if (!list || !record)
        return -1;
    qpfmitemtype item{};
    char text[QPFM_DESC_CHARS + 1] = {};
    qpdf_record_id(handle, record, item.id, sizeof item.id);
    qpdf_copyproductcode(handle, record, item.code, sizeof item.code);
    qpdf_copyproductdesc(handle, record, item.desc, sizeof item.desc);
    if (qpdf_load_installationdef(handle, record, text, sizeof text) == 0)
        copyField(item.install, text, QPFM_INSTALL_CHARS);
    else if (list->defaultinstall[0])
        copyField(item.install, list->defaultinstall, QPFM_INSTALL_CHARS);
    // If the duct or shape attribute can't be read, its fields keep the zeros from item{} and the
    // member is still appended.
    readDuct(handle, record, &item);
    readShape(handle, record, &item);
    return static_cast<int16_t>(gwarray_append(&list->members, &item));
}

int16_t qpfm_is_arvela_member(const qpfmtype* list, const char* id, const char* filter)
{
    // A negative length would turn into a huge size_t, so it is raised to 0, which matches every
    // id.
    const int compared = strncmp(id, list->prefix, static_cast<size_t>(std::max<int16_t>(list->prefixlength, 0)));
    if (compared != 0)
        return compared < 0 ? -1 : 1;
    if (!filter || !filter[0])
        return 0;
    char trimmed[QPFM_ID_CHARS + 1];
    copyField(trimmed, id, QPFM_ID_CHARS);
    gwstr_rtrim(trimmed);
    // A filter miss gives -1 rather than 1, because the reading loop skips negative results but
    // stops at positive ones.
    return strstr(trimmed, filter) ? 0 : -1;
}

int32_t qpfm_read_arvela_family(qpfmtype* list, int16_t handle, const char* classid, const char* prefix,
                                const char* filter)
{
    // The default installation definition is the caller's setting for the
    // list and outlives the members read before.
    char defaultinstall[QPFM_INSTALL_CHARS + 1];
    memcpy(defaultinstall, list->defaultinstall, sizeof defaultinstall);
    qpfm_reset(list);
    memcpy(list->defaultinstall, defaultinstall, sizeof defaultinstall);
    copyField(list->classid, classid, QPFM_CLASS_CHARS);
    copyField(list->prefix, prefix, QPFM_PREFIX_CHARS);
    // Measured on the stored copy, so a prefix cut to 150 characters is compared at its cut
    // length.
    list->prefixlength = static_cast<int16_t>(strlen(list->prefix));

    QtdRecord record(qbfindrec(handle, list->classid, list->prefix, 1));
    while (record && qbismember(handle, record.get(), list->classid) == 1) {
        char id[QPFM_ID_CHARS + 1];
        if (qpdf_record_id(handle, record.get(), id, sizeof id) != 0)
            break;
        const int16_t test = qpfm_is_arvela_member(list, id, filter);
        // Ids come in key order, so once one sorts after the prefix no later one can match: with
        // prefix "AB", "AC1" ends the walk.
        if (test > 0)
            break;
        if (test == 0 && qpfm_add(list, handle, record.get()) == -2)
            return -2;
        // The next record is looked up from the current one before reset replaces it.
        record.reset(qbnextrec(handle, record.get()));
    }
    return list->members.count;
}

// The terminating zero is not a separator, so a scan must test for the end of the text itself.
int16_t qpfm_is_codeparam_separator(int character)
{
    switch (character) {
    case ' ':
    case '+':
    case '-':
    case '.':
    case '/':
        return 1;
    default:
        return 0;
    }
}
