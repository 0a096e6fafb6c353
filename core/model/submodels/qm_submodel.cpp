// Reading sub-model records by storage kind (0 ready nodes, 1 compact nodes, 2 a model file) and
// finding sub-models by id.
#include "model/submodels/qm_submodel.h"

#include <cstdlib>
#include <cstring>

#include "database/velda.h"
#include "database/velda_access.h"
#include "database/velda_stream.h"
#include "model/engine/qm_array.h"
#include "model/engine/qm_read_attr.h"
#include "model/engine/qm_reader.h"

namespace qm_submodel_detail {

// Reads the nodes of a kind-0 or kind-1 attachment when its length fits the count exactly.
void readNodes(qm_submodel* item, int kind, const uint8_t* bytes, int32_t length)
{
    // The attachment starts with a 32-bit node count. It is copied out because the bytes need not
    // be aligned for a direct read.
    uint32_t n = 0;
    memcpy(&n, bytes, sizeof n);
    const int64_t nodeSize = kind == 0 ? static_cast<int64_t>(sizeof(gm_node)) : static_cast<int64_t>(sizeof(gm_floatnode));
    // Worked out in 64 bits so that a large count cannot wrap round to a matching length: a count
    // of 3 needs exactly 4 + 3 * nodeSize bytes. Once this holds, n is bounded by length and fits
    // the int used for the preallocation.
    if (static_cast<int64_t>(length) != 4 + nodeSize * static_cast<int64_t>(n))
        return;
    if (gm_model_prealloc(&item->geometry, static_cast<int>(n)) != 0)
        return;
    const uint8_t* p = bytes + 4;
    for (uint32_t i = 0; i < n; ++i, p += nodeSize) {
        gm_node node;
        if (kind == 0) {
            memcpy(&node, p, sizeof node);
        } else {
            gm_floatnode compact;
            memcpy(&compact, p, sizeof compact);
            gm_node_init(&node, compact.type, compact.pen, compact.x, compact.y, compact.z);
        }
        // The caller appends the item whatever happens here, with the nodes read so far.
        if (gm_model_append_node(&item->geometry, &node) != 0)
            return;
    }
}

void emptyItem(qm_submodel* item)
{
    // Only a model carrying the mark is cleared, so an item that is all zeros can be emptied too.
    if (item->model.mark == QM_MODEL_MARK)
        qm_model_clear(&item->model);
    gm_model_release(&item->geometry);
    free(item->stream);
    // Reset because an item can be emptied more than once: by a load into it and again when the
    // array is released.
    item->stream = nullptr;
    item->stream_len = 0;
}

} // namespace qm_submodel_detail

int qm_submodel_load(qm_submodel* item, const void* bytes, int32_t length)
{
    // Runs before the arguments are checked, so a failed load also drops the nodes, stream and
    // model the item held.
    qm_submodel_detail::emptyItem(item);
    if (!bytes || length < 4)
        return -2;
    qb_file_handle file = qbreadstreambuf(bytes, length);
    if (file < 0)
        return -9;
    int rc = qm_read_model(nullptr, &item->model, file, 2);
    // Closed before the result is looked at, so that success and failure both release the file.
    qbreleasefile(file);
    if (rc != 0)
        qm_model_clear(&item->model);
    return rc;
}

int qm_submodel_read(HWND, pyrrin_datatype* m, qb_file_handle file, const qb_record* record, uint32_t number)
{
    qm_submodel item;
    memset(&item, 0, sizeof item);
    qm_model_init(&item.model);
    item.id = number;
    int kind = qm_att_i16(file, record, 1125, 0);
    item.extra = static_cast<uint16_t>(qm_att_i16(file, record, 1133, 0));
    qm_read_text_any(file, record, 1505, 1501, item.name, sizeof item.name);
    int32_t length = 0;
    void* attachment = qbgetahm(file, record, &length);
    if (attachment && length > 4) {
        if (kind == 2) {
            item.holds_model = 1;
            // The result is not passed on: a record whose file cannot be read still becomes an
            // item that is found by its id, with holds_model set and an empty model.
            qm_submodel_load(&item, attachment, length);
        } else if (kind == 0 || kind == 1) {
            qm_submodel_detail::readNodes(&item, kind, static_cast<const uint8_t*>(attachment), length);
        }
    }
    if (attachment)
        qbreleaseahm(attachment);
    // On success the array's item owns the geometry and the model, so the local one is left alone;
    // on failure nothing else refers to them and they are released here.
    if (qm_array_append(&m->submodels, &item) < 0) {
        qm_submodel_detail::emptyItem(&item);
        qm_model_release(&item.model);
        return -2;
    }
    return 0;
}

qm_submodel* qm_submodel_find(const pyrrin_datatype* m, uint32_t id)
{
    auto* items = static_cast<qm_submodel*>(m->submodels.items);
    for (int i = 0; i < m->submodels.count; ++i)
        if (items[i].id == id)
            return &items[i];
    return nullptr;
}

pyrrin_datatype* qm_submodel_model(const pyrrin_datatype* m, uint32_t id)
{
    qm_submodel* item = qm_submodel_find(m, id);
    return item ? &item->model : nullptr;
}

int qm_submodel_geometry(const pyrrin_datatype* m, uint32_t id, gm_model* out)
{
    gm_model_release(out);
    qm_submodel* item = qm_submodel_find(m, id);
    if (!item)
        return 0;
    gm_model_append_model(out, &item->geometry);
    // 0 stands for an unknown id as well as for an item without nodes.
    return out->count;
}

void qm_submodels_release(qdarray* items)
{
    auto* list = static_cast<qm_submodel*>(items->items);
    for (int i = 0; i < items->count; ++i) {
        // The contents go first, because the items lie in the block that qdarray_free gives back
        // at the end.
        qm_submodel_detail::emptyItem(&list[i]);
        if (list[i].model.mark == QM_MODEL_MARK)
            qm_model_release(&list[i].model);
    }
    qdarray_free(items);
}
