// CQ3dGeometry: the picture as a DXF drawing (2-D or 3-D) and as an X3D scene.
#include "model/classes/q3d_geometry.h"

#include "base/byte_stream.h"
#include "model/export/qm_dxf_export.h"

namespace q3d_geometry_files_detail {
// The flags that make a drawing 2-D: closed areas filled, every entity in its layer's colour.
constexpr int kFlags2d = QM_DXF_FILL | QM_DXF_COLOUR_BY_LAYER;
} // namespace q3d_geometry_files_detail

bool CQ3dGeometry::write2dDxf(CByteStream& out, int flags)
{
    return writeDxf(nullptr, &out, 2, flags | q3d_geometry_files_detail::kFlags2d);
}

bool CQ3dGeometry::write2dDxf(const wchar_t* path, int flags)
{
    return path && *path && writeDxf(path, nullptr, 2, flags | q3d_geometry_files_detail::kFlags2d);
}

bool CQ3dGeometry::write3dDxf(CByteStream& out, int flags) { return writeDxf(nullptr, &out, 3, flags); }

bool CQ3dGeometry::write3dDxf(const wchar_t* path, int flags)
{
    return path && *path && writeDxf(path, nullptr, 3, flags);
}

// The own dimension height and arrow length hold for this export only; the model's values come
// back afterwards whatever the export did.
bool CQ3dGeometry::writeDxf(const wchar_t* path, CByteStream* stream, int, int flags)
{
    if (stream)
        stream->reset();
    if (!updatePicIfNeeded())
        return false;
    const qm_handle h = m_model.qmHandle();
    const float height = qm_get_dimtxt_nominal_height(h), arrow = qm_get_dimarrow_nominal_length(h);
    if (m_dimTextHeightMode == 2 && m_dimTextHeightValue > 0)
        qm_set_dimtxt_nominal_height(h, m_dimTextHeightValue);
    if (m_dimTextArrowMode == 2 && m_dimLineArrowLength > 0.01f)
        qm_set_dimarrow_nominal_length(h, m_dimLineArrowLength);
    const bool written =
        m_model.exportDxfPic(nullptr, m_pic, path, stream, L"", segmentsPerCircle(), static_cast<short>(flags));
    qm_set_dimtxt_nominal_height(h, height);
    qm_set_dimarrow_nominal_length(h, arrow);
    return written;
}

bool CQ3dGeometry::writeX3d(CByteStream& out, bool html, int width, int height)
{
    return updatePicIfNeeded() && m_model.writeX3d(out, m_pic, html, width, height);
}

bool CQ3dGeometry::writeX3d(const wchar_t* folder, const wchar_t* name, bool html, int width, int height)
{
    return updatePyrrinCalculations() && m_model.writeX3d(folder, name, html, width, height);
}
