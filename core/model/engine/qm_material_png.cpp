// A material's texture re-encoded as PNG through the platform's image decoder.
#include "drawing/control/qd_module.h"
#include "drawing/gdiplus/qd_gdip_image.h"
#include "model/engine/qm_model.h"

// Decodes the texture bytes into a GDI+ bitmap and encodes that as PNG into the buffer, with rc
// staying -1 unless both steps work and the bitmap holder released either way.
int qm_material_png(const qm_material* material, CByteBuffer* buffer)
{
    if (!material->texture || material->texture_len == 0)
        return 0;
    if (qd_gdiplus_start() < 0)
        return -1;
    qd_gdip_bitmap holder = {};
    int rc = -1;
    if (qd_gdip_bitmap_from_bytes(&holder, material->texture, static_cast<int>(material->texture_len)) &&
        qd_gdip_image_to_buffer(reinterpret_cast<Gdiplus::GpImage*>(holder.bitmap), L"image/png", buffer) == 0)
        rc = 1;
    qd_gdip_bitmap_release(&holder);
    return rc;
}
