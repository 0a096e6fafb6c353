// Object lists, object records, id allocation, and the bitmap and texture tables.
#include "drawing/control/qd_objlist.h"

#include "drawing/control/qd_array.h"
#include "drawing/control/qd_module.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Stores an instance's drawing objects in four arrays, hands out their ids, and looks up and frees
// its bitmaps and textures. Each object record owns three models, so code that drops or overwrites
// a record has to release them first. New ids come from a counter in the instance, which
// qd_object_id_note pushes past ids chosen by the host. Once the counter reaches this limit,
// qd_new_object_id looks for a gap instead; staying below it keeps ids positive as int32_t and
// leaves -1 free for failure.
constexpr uint32_t kIdCounterEnd = 0x80000000u;

qdarray* listOf(qd_handle_type* h, int list)
{
    return list >= 0 && list < QD_OBJECT_LIST_COUNT ? &h->objectLists[list] : nullptr;
}

qd_object* objectAt(const qdarray* list, int index)
{
    return static_cast<qd_object*>(qdarray_at(list, index));
}

} // namespace

int qd_objlist_get(qd_handle_type* h, int list, int index, qd_object* out)
{
    const qdarray* a = listOf(h, list);
    return a ? qdarray_get(a, index, out) : -1;
}

int qd_objlist_set(qd_handle_type* h, int list, int index, const qd_object* object)
{
    qdarray* a = listOf(h, list);
    return a ? qdarray_set(a, index, object) : -1;
}

int qd_objlist_delete(qd_handle_type* h, int list, int index)
{
    qdarray* a = listOf(h, list);
    if (!a)
        return -1;
    // The models are released while the record is still in place, because o no longer stands for
    // it after the removal.
    if (qd_object* o = objectAt(a, index)) {
        qd_object_free_models(o);
        gm_array_remove_at(a, index);
    }
    return 0;
}

qd_object* qd_object_lookup(qd_handle_type* h, int first, int last, uint32_t id, int create)
{
    if (first < 0 || last >= QD_OBJECT_LIST_COUNT || id == 0)
        return nullptr;
    // All the lists are searched before anything is created, so an id found in a later list is not
    // added a second time to the first.
    for (int list = first; list <= last; ++list) {
        const qdarray& a = h->objectLists[list];
        for (int i = 0; i < a.count; ++i) {
            qd_object* o = objectAt(&a, i);
            if (o->id == id)
                return o;
        }
    }
    // The range test matters for more than the search: first 4 with last 3 passes the checks
    // above, and creating would then index past the four lists.
    if (!create || first > last)
        return nullptr;
    qd_object fresh;
    qd_object_init(&fresh);
    fresh.id = id;
    qdarray* target = &h->objectLists[first];
    if (qdarray_append(target, &fresh) != 0)
        return nullptr;
    // The address is taken after the append, since growing the array may move its block.
    return objectAt(target, target->count - 1);
}

// Overwrites the models without releasing them, so it is for raw or already emptied records;
// qd_object_reset is for records in use.
void qd_object_init(qd_object* o)
{
    o->id = 0;
    o->flags = 0;
    o->selected = 0;
    o->mark = 0;
    gm_model_init(&o->model);
    gm_model_init(&o->picture);
    gm_model_init(&o->shadow);
}

void qd_object_free_models(qd_object* o)
{
    gm_model_release(&o->model);
    gm_model_release(&o->picture);
    gm_model_release(&o->shadow);
}

void qd_object_reset(qd_object* o)
{
    qd_object_free_models(o);
    qd_object_init(o);
}

int qd_object_copy(qd_object* target, const qd_object* source)
{
    // Copying a record onto itself would release the models it is about to read.
    if (target == source)
        return 0;
    target->id = source->id;
    target->flags = source->flags;
    target->selected = source->selected;
    target->mark = source->mark;
    int result = 0;
    const gm_model* from[] = {&source->model, &source->picture, &source->shadow};
    gm_model* to[] = {&target->model, &target->picture, &target->shadow};
    for (int i = 0; i < 3; ++i) {
        // The target must have been initialised, as its old models are released here. A model that
        // fails is emptied and the loop goes on, so the others are still copied and -2 means that
        // at least one is missing.
        gm_model_release(to[i]);
        if (from[i]->count > 0 && gm_model_append_model(to[i], from[i]) != 0) {
            gm_model_release(to[i]);
            result = -2;
        }
    }
    return result;
}

void qd_objlist_free(qdarray* list)
{
    for (int i = 0; i < list->count; ++i)
        qd_object_free_models(objectAt(list, i));
    qdarray_release(list);
}

int32_t qd_new_object_id(qd_handle_type* h)
{
    if (h->nextObjectId < kIdCounterEnd)
        return static_cast<int32_t>(h->nextObjectId++);
    // The counter is spent: hand out the smallest id that no host object carries.
    std::vector<uint32_t> ids;
    try {
        // Reserving the full number here means that push_back below never has to allocate, which
        // is why only this line needs the try block.
        ids.reserve(static_cast<size_t>(h->objectLists[0].count) + h->objectLists[1].count);
    } catch (const std::bad_alloc&) {
        qd_warning("Out of memory (1)");
        return -1;
    }
    for (int list = 0; list < 2; ++list) {
        const qdarray& a = h->objectLists[list];
        for (int i = 0; i < a.count; ++i)
            ids.push_back(objectAt(&a, i)->id);
    }
    std::sort(ids.begin(), ids.end());
    uint32_t candidate = 1;
    // Over sorted ids the candidate rises past each match and stops at the first gap. With 1, 2,
    // 2, 5 it goes to 2, then 3, the second 2 changes nothing, and 5 ends the loop with 3. The
    // counter is untouched, so a second call before the object is stored gives the same id.
    for (uint32_t id : ids) {
        if (id > candidate)
            break;
        if (id == candidate)
            ++candidate;
    }
    if (candidate >= kIdCounterEnd) {
        qd_warning("ERROR: Drawing objectID table is full");
        return -1;
    }
    return static_cast<int32_t>(candidate);
}

void qd_object_id_note(qd_handle_type* h, uint32_t id)
{
    // The counter only moves up: with it at 10, id 50 makes it 51 and id 7 changes nothing. An id
    // from 0x80000000 up spends it at once, and later ids come from the gap search.
    if (id >= h->nextObjectId)
        h->nextObjectId = id < kIdCounterEnd ? id + 1 : kIdCounterEnd;
}

namespace {

int indexById(const qdarray& table, uint32_t id)
{
    for (int i = 0; i < table.count; ++i) {
        uint32_t entryId = 0;
        // Both tables share this search because their entries begin with the 32-bit id; an entry
        // type with another first field would break it.
        std::memcpy(&entryId, qdarray_at(&table, i), sizeof entryId);
        if (entryId == id)
            return i;
    }
    return -1;
}

// The member pointer names the field that holds the entry's block. The blocks go before the table,
// which contains the only pointers used to reach them here, and they must come from the malloc
// family.
template <typename Entry, typename Data>
void freeTable(qdarray& table, Data Entry::*data)
{
    for (int i = 0; i < table.count; ++i) {
        Entry* entry = static_cast<Entry*>(qdarray_at(&table, i));
        std::free(entry->*data);
        entry->*data = nullptr;
    }
    qdarray_release(&table);
}

} // namespace

int qd_bitmap_index(qd_handle_type* h, uint32_t id)
{
    return indexById(h->bitmaps, id);
}

int qd_texture_index(qd_handle_type* h, uint32_t id)
{
    return indexById(h->textures, id);
}

void qd_bitmaps_free(qd_handle_type* h)
{
    freeTable(h->bitmaps, &qd_bmp_entry::bytes);
}

void qd_textures_free(qd_handle_type* h)
{
    freeTable(h->textures, &qd_texture::pixels);
}
