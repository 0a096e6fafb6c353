// CPyrrin: the materials and 2-D bitmaps of a model and its loaded sub-models, and materials
// appended from another model.
#include "model/classes/pyrrin.h"

#include <cstdlib>
#include <cstring>

#include "model/engine/qm_array.h"
#include "model/engine/qm_handle.h"
#include "model/engine/qm_model.h"

namespace pyrrin_materials_detail {
// The public form of an engine material (its flag byte left out).
CQmdMaterial publicMaterial(const qm_material& m)
{
    // Works field by field because the two records are separate types. Only the pointer to the
    // texture bytes is taken over, so the bytes still belong to the engine material that was
    // passed in.
    CQmdMaterial out;
    out.materialId = m.id;
    out.textureNumber = static_cast<int32_t>(m.texture_number);
    memcpy(out.name, m.name, sizeof out.name);
    // Ends the name within the buffer even when the source fills it, so a name holds at most 40
    // characters.
    out.name[40] = 0;
    out.red = m.color[0];
    out.green = m.color[1];
    out.blue = m.color[2];
    out.shininess = m.shininess;
    out.transparency = m.transparency;
    out.textureScaleU = m.scale_u;
    out.textureScaleV = m.scale_v;
    out.textureMapping = m.mapping;
    out.textureBytes = m.texture;
    out.textureByteCount = static_cast<int32_t>(m.texture_len);
    return out;
}

// An item array that frees its block when it goes.
struct ScopedItems {
    // Ties the block to the scope, so the collecting methods below can return early on a failed
    // collect or append without freeing it themselves.
    explicit ScopedItems(int itemSize) { qdarray_init(&a, itemSize); }
    ~ScopedItems() { qdarray_free(&a); }
    // A copy would hold the same block and free it a second time, so copying is ruled out.
    ScopedItems(const ScopedItems&) = delete;
    ScopedItems& operator=(const ScopedItems&) = delete;
    qdarray a;
};
} // namespace pyrrin_materials_detail

bool CPyrrin::getMaterialAt(int i, CQmdMaterial& out) const
{
    // Emptied before the checks, so a caller that ignores the result finds no values from an
    // earlier call.
    out.reset();
    pyrrin_datatype* m = qm_checked(m_handle);
    // The index counts from 0 in the model's own material array, so with 3 materials 0 to 2 are
    // accepted, and -1 or 3 gives false.
    if (!m || i < 0 || i >= m->materials.count)
        return false;
    out = pyrrin_materials_detail::publicMaterial(static_cast<const qm_material*>(m->materials.items)[i]);
    return true;
}

bool CPyrrin::getMaterials(CQmdMaterialArray& out) const
{
    out.reset();
    pyrrin_datatype* m = qm_checked(m_handle);
    if (!m)
        return false;
    // The items are gathered as engine records first and turned into the public form one by one
    // below.
    pyrrin_materials_detail::ScopedItems all(sizeof(qm_material));
    if (qm_model_collect_materials(m, &all.a) != 0)
        return false;
    for (int i = 0; i < all.a.count; ++i) {
        const CQmdMaterial item =
            pyrrin_materials_detail::publicMaterial(static_cast<const qm_material*>(all.a.items)[i]);
        // A failed append ends the call with false, and the materials added so far stay in the
        // array.
        if (!out.appendMaterial(item))
            return false;
    }
    return true;
}

bool CPyrrin::get2dBitmaps(CQmd2dBitmapArray& out) const
{
    out.reset();
    pyrrin_datatype* m = qm_checked(m_handle);
    if (!m)
        return false;
    // The element size has to match the record type the items are cast to in the loop below.
    pyrrin_materials_detail::ScopedItems all(sizeof(qm_bitmap_info));
    if (qm_model_collect_bitmaps(m, &all.a) != 0)
        return false;
    for (int i = 0; i < all.a.count; ++i) {
        const qm_bitmap_info& info = static_cast<const qm_bitmap_info*>(all.a.items)[i];
        CQmd2dBitmap item;
        item.bitmapNumber = static_cast<long>(info.number);
        // Assigns the engine's image pointer together with its length; no image bytes are copied
        // at this line.
        item.data = info.image;
        item.length = static_cast<long>(info.length);
        if (!out.appendBitmap(item))
            return false;
    }
    return true;
}

bool CPyrrin::appendCopyOfMaterials(const CQmdMaterialArray& materials, long& offset)
{
    offset = 0;
    pyrrin_datatype* m = qm_checked(m_handle);
    if (!m)
        return false;
    // With 4 as the next free texture number the offset is 3, so an incoming texture 1 becomes 4
    // and texture 2 becomes 5. With 1 as the next free number the offset is 0 and the numbers stay
    // as they are.
    offset = static_cast<long>(qm_model_next_texture_number(m)) - 1;
    for (long i = 0; i < materials.length(); ++i) {
        const CQmdMaterial& from = materials.materialAt(static_cast<int>(i));
        // Zeroed so that a material without texture bytes goes in with a null texture pointer and
        // length 0.
        qm_material mat = {};
        mat.id = from.materialId;
        mat.texture_number = static_cast<uint32_t>(from.textureNumber + offset);
        memcpy(mat.name, from.name, sizeof mat.name);
        mat.name[40] = 0;
        mat.color[0] = from.red;
        mat.color[1] = from.green;
        mat.color[2] = from.blue;
        mat.shininess = from.shininess;
        mat.transparency = from.transparency;
        mat.scale_u = from.textureScaleU;
        mat.scale_v = from.textureScaleV;
        mat.mapping = from.textureMapping;
        if (from.textureBytes && from.textureByteCount > 0) {
            // A material whose bytes cannot be copied keeps its colour and goes without texture.
            mat.texture = static_cast<uint8_t*>(malloc(static_cast<size_t>(from.textureByteCount)));
            if (mat.texture) {
                memcpy(mat.texture, from.textureBytes, static_cast<size_t>(from.textureByteCount));
                mat.texture_len = static_cast<uint32_t>(from.textureByteCount);
            }
        }
        // On success the texture block stays with the appended record and is not freed here. On
        // failure nothing else holds it, so it is released, and the materials appended before it
        // remain in the model.
        if (qm_array_append(&m->materials, &mat) != 0) {
            qm_material_release(&mat);
            return false;
        }
    }
    return true;
}
