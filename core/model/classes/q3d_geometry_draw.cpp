// CQ3dGeometry: drawing the picture without a window through a window-less drawing control, into a
// GDI+ surface or a PNG.
#include "model/classes/q3d_geometry.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <type_traits>

#include "drawing/pointask/qd_pointask_settings.h"
#include "drawing/qd_control.h"
#include "geometry/kernel/gm_point_vector.h"

namespace q3d_geometry_draw_detail {
// Bounds in pixels for a picture's side, both inclusive. Width and height are tested separately,
// so 20000 by 10 is accepted and 9 by 500 is refused.
constexpr int kMinSize = 10;
constexpr int kMaxSize = 20000;
constexpr int kPictureId = 1;
constexpr uint32_t kFncPerspective = 64;
constexpr uint32_t kFncPixelFormat = 2048;
constexpr uint32_t kFncAntiAlias = 4096;
constexpr uint32_t kFncTextsRendered = 0x10000;

// Lets a unique_ptr close the control, so that every way out of drawPicture after its creation
// releases it.
struct ControlRelease {
    void operator()(qd_handle_type* h) const { qd_release(h); }
};
using ScopedControl = std::unique_ptr<qd_handle_type, ControlRelease>;

struct BitmapRelease {
    void operator()(Gdiplus::GpBitmap* b) const { Gdiplus::DllExports::GdipDisposeImage(b); }
};
struct GraphicsRelease {
    void operator()(Gdiplus::GpGraphics* g) const { Gdiplus::DllExports::GdipDeleteGraphics(g); }
};

bool sizeAllowed(int width, int height)
{
    return width >= kMinSize && width <= kMaxSize && height >= kMinSize && height <= kMaxSize;
}

// The kind the control files a 2-D bitmap under: 1 PNG, 0 BMP, -1 neither (or too short to tell).
int bitmapKind(const uint8_t* bytes, long length)
{
    static const uint8_t png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // At least nine bytes are asked for, one more than the signature, so neither the comparison
    // nor the look at the first two bytes can run past the data.
    if (!bytes || length < 9)
        return -1;
    if (memcmp(bytes, png, sizeof png) == 0)
        return 1;
    return bytes[0] == 'B' && bytes[1] == 'M' ? 0 : -1;
}

void setFnc(qd_handle_type* h, uint32_t bit, bool on)
{
    if (on)
        qd_enable_fnc(h, bit);
    else
        qd_disable_fnc(h, bit);
}
} // namespace q3d_geometry_draw_detail

// Mode 1 takes the model's height, rounded up (2.3 gives 3), and mode 2 the object's own value.
// Any other mode, or a value too small to use, gives the fallback: a thirtieth of the shorter
// side, at least 8, negated. A 600 by 400 picture gives 400 / 30 = 13, so -13; a 200 by 150 one
// gives 5, raised to 8, so -8.
short CQ3dGeometry::activeDimTextHeight(int width, int height)
{
    const int m = width < height ? width : height;
    const short fallback = static_cast<short>(-(m / 30 > 8 ? m / 30 : 8));
    if (m_dimTextHeightMode == 1) {
        double v = 0;
        m_model.getDimtextHeight(v);
        return v > 0.1 ? static_cast<short>(std::ceil(v)) : fallback;
    }
    // The test is on the absolute value, so a negative own height is used as it stands and only 0
    // leads to the fallback.
    if (m_dimTextHeightMode == 2)
        return std::abs(m_dimTextHeightValue) >= 1 ? m_dimTextHeightValue : fallback;
    return fallback;
}

// Chosen by mode like the text height, but the fallback is a thirty-fifth of the shorter side in
// floating point, at least 4, negated: a shorter side of 700 gives -20, one of 100 gives about
// 2.86 and so -4.
float CQ3dGeometry::activeDimLineArrowLength(int width, int height)
{
    const int m = width < height ? width : height;
    const float byPixels = static_cast<float>(m) / 35.0f;
    const float fallback = -(byPixels > 4.0f ? byPixels : 4.0f);
    if (m_dimTextArrowMode == 1) {
        double v = 0;
        m_model.getDimtextArrowLength(v);
        return v > 0.01 ? static_cast<float>(v) : fallback;
    }
    if (m_dimTextArrowMode == 2)
        return std::fabs(m_dimLineArrowLength) > 0.01f ? m_dimLineArrowLength : fallback;
    return fallback;
}

// A model without light sources gets the control's default lighting and nothing else. Otherwise
// the model's lights replace what the control had: ambient light first, then the old lamps off,
// then light i into slot i + 1, since slots count from 1.
void CQ3dGeometry::configureLights(qd_handle_type* h)
{
    if (m_model.nmbOfLightSources() < 1) {
        qd_set_default_lightning(h);
        return;
    }
    float r = 0, g = 0, b = 0;
    m_model.getGlobalAmbientLight(r, g, b);
    qd_set_global_ambient_light(h, r, g, b);
    // Lamps are switched off before the model's are set, so a slot that no model light fills does
    // not go on shining. The first slot that cannot be read ends the loop.
    for (int slot = 1; slot <= 8; ++slot) {
        qd_lampdata lamp;
        if (qd_get_lampdata(h, slot, &lamp) != 0)
            break;
        lamp.enabled = 0;
        qd_set_lampdata(h, slot, &lamp);
    }
    for (int i = 0; i < m_model.nmbOfLightSources(); ++i) {
        CQmdLamp light;
        // A light that cannot be read leaves its slot unused; the later ones do not move up, so
        // light 2 still goes to slot 3.
        if (!m_model.getLightSourceAt(i, light))
            continue;
        qd_lampdata lamp = {};
        lamp.enabled = 1;
        lamp.type = static_cast<uint8_t>(light.kind);
        const float x = light.position[0], y = light.position[1], z = light.position[2];
        // Lights of type 1 give their position with the height as the second coordinate.
        const float p[3] = {x, light.kind == 1 ? z : y, light.kind == 1 ? -y : z};
        for (int k = 0; k < 3; ++k) {
            lamp.position[k] = p[k];
            // The negated position as direction points the lamp from where it stands towards the
            // origin.
            lamp.spotDirection[k] = -p[k];
            lamp.ambient[k] = light.colors[0][k];
            lamp.diffuse[k] = light.colors[1][k];
            lamp.specular[k] = light.colors[2][k];
            lamp.attenuation[k] = 0;
        }
        lamp.ambient[3] = lamp.diffuse[3] = lamp.specular[3] = 1.0f;
        lamp.spotCutoff = 30.0f;
        lamp.spotExponent = 0.5f;
        qd_set_lampdata(h, i + 1, &lamp);
    }
}

// Pens go out from the general to the particular: the dimension pens and the fixed pens 1 and 2,
// then the model's in pen mode 1, then the object's own definitions. Where a number comes up more
// than once, the object's own is thus the last one the control receives, so the order must stay.
void CQ3dGeometry::configurePens(qd_handle_type* h)
{
    int vw = 0, vh = 0;
    qd_get_viewport_size(h, &vw, &vh);
    CQmdPen pen95;
    const bool modelPen95 = m_model.getPenDefinitionAt(95, pen95);
    if (m_viewMode >= 2 && m_viewMode <= 5) {
        uint8_t r = 0, g = 0, b = 0;
        getDimtextColor(r, g, b);
        qd_create_font(h, 1001, activeDimTextHeight(vw, vh), r, g, b);
        // Style and width come from the model's pen 95 only if pen mode is 1 and the model defines
        // that pen; otherwise they are 0 and -1. The colour is the dimension text colour in both
        // cases.
        const bool byModel = m_penMode == 1 && modelPen95;
        const int32_t style = byModel ? static_cast<int32_t>(pen95.lineStyle) : 0;
        const int width = byModel ? pen95.width : -1;
        qd_create_pen(h, 1001, style, width, r, g, b);
        qd_create_pen(h, 40, style, width, r, g, b);
    }
    qd_set_dimline_arrow_length(h, activeDimLineArrowLength(vw, vh));
    qd_create_pen(h, 1, 0, -2, 0, 0, 0);
    qd_create_pen(h, 2, 0, -1, 0, 0, 0);
    if (m_penMode == 1) {
        const auto usePen = [&](int number, int slot) {
            CQmdPen p;
            if (m_model.getPenDefinitionAt(number, p))
                qd_create_pen(h, slot, static_cast<int32_t>(p.lineStyle), p.width, p.red, p.green, p.blue);
        };
        usePen(98, 1002);
        usePen(97, 1004);
        // Model pens count from 0 and slots from 1, so pens 0 and 1 go to slots 1 and 2, for which
        // the black pens were sent above.
        for (int i = 0; i < m_model.nmbOfPenDefinitions(); ++i)
            usePen(i, i + 1);
    }
    // The object's own definitions carry their slot number themselves, without the shift by one
    // used for the model's pens.
    for (int i = 0; i < nPenDef(); ++i) {
        short number = 0, style = 0, width = 0, r = 0, g = 0, b = 0;
        getPenDefAt(i, number, style, width, r, g, b);
        qd_create_pen(h, number, style, width, static_cast<uint8_t>(r), static_cast<uint8_t>(g),
                      static_cast<uint8_t>(b));
    }
}

// A kept view is set as it is and read back only after a pending zoom about a pixel; a first view
// is fitted to the picture (line pictures with dimensions a little smaller, to leave room for
// them) and kept.
void CQ3dGeometry::configureView(qd_handle_type* h)
{
    CGmVector dir, up;
    getViewDirection(dir, up);
    bool readBack = false;
    if (m_viewInitialized) {
        // The array joins the four kept numbers with a direction worked out from the current
        // angles, so turning the view takes effect while the kept part stays.
        double info[10];
        getBrennoViewInfo(info);
        qd_viewinfo_set(h, info);
        if (m_zoomPlusPointSet) {
            qd_zoom_plus_point(h, m_zoomPlusX, m_zoomPlusY, m_zoomPlusFactor);
            // The zoom is used up here. Left pending, it would be applied again at the next
            // drawing, on top of a kept view that already contains it.
            resetZoomPlusPoint();
            readBack = true;
        }
    } else {
        const gm_point d{dir.x, dir.y, dir.z}, u{up.x, up.y, up.z};
        qd_viewdir_set(h, &d, &u);
        qd_zoom_extents(h);
        double f = m_initialZoomCoeff;
        // A coefficient within 0.001 of 1 counts as not set and becomes 0.8 in view modes 2 and 3.
        // One such as 1.005 is neither replaced nor applied, as the next test skips anything
        // within 0.01 of 1.
        if (std::fabs(f - 1) < 0.001 && (m_viewMode == 2 || m_viewMode == 3))
            f = 0.8;
        if (std::fabs(f - 1) > 0.01)
            qd_zoom_plus(h, f);
        readBack = true;
    }
    qd_regen(h);
    if (readBack) {
        double info[10];
        qd_viewinfo_get(h, info);
        // Only the first four of the ten numbers are kept; the rest describe the direction, for
        // which the two angles remain the source.
        for (int i = 0; i < 4; ++i)
            m_viewInfo[i] = info[i];
        m_viewInitialized = 1;
    }
}

// Loads everything the drawing needs into the control: textures, lights, bitmaps, pens, switches,
// then m_pic as its one object. The view comes last because a first view is fitted to the picture,
// which must already be there. m_pic has to be up to date on entry; drawPicture sees to that.
void CQ3dGeometry::configureControl(qd_handle_type* h)
{
    using namespace q3d_geometry_draw_detail;
    qd_obj_delete_all(h);
    CQmdMaterialArray materials;
    m_model.getMaterials(materials);
    for (long i = 0; i < materials.length(); ++i) {
        const CQmdMaterial& m = materials.materialAt(static_cast<int>(i));
        if (m.textureBytes && m.textureByteCount > 0)
            qd_create_texture(h, static_cast<uint32_t>(m.textureNumber), m.textureBytes, m.textureByteCount,
                              m.textureMapping, m.textureScaleU, m.textureScaleV);
    }
    configureLights(h);
    for (int i = 0; i < m_model.nmbOf2dBitmaps(); ++i) {
        CQmd2dBitmap b;
        if (!m_model.get2dBitmapAt(i, b))
            continue;
        // Bitmaps recognised neither as PNG nor as BMP are passed over, and the rest of the
        // picture is still drawn.
        const int kind = bitmapKind(b.data, b.length);
        if (kind >= 0)
            qd_add_bmp(h, b.bitmapNumber, static_cast<uint8_t>(kind), b.data, b.length);
    }
    qd_set_text3Dmode(h, 1);
    configurePens(h);
    qd_grid_set_mode(h, 0);
    setFnc(h, kFncPerspective, m_renderPerspective != 0);
    setFnc(h, kFncTextsRendered, isTextVisibleInRenderedMode());
    setFnc(h, kFncPixelFormat, m_pixelFmtOptimization != 0);
    setFnc(h, kFncAntiAlias, m_renderAntiAlias != 0);
    qd_facepicbkg_set(h, m_renderBkgColor[0], m_renderBkgColor[1], m_renderBkgColor[2]);
    qd_calcresolution_set(h, static_cast<int16_t>(m_calcReso));
    qd_picmode_set(h, isInRenderedMode() ? 1 : 0);
    qd_limits_set(h, -10, -10, 10, 10);
    const gm_point origin{0, 0, 0};
    qd_obj_add(h, kPictureId, &origin, nullptr, nullptr, m_pic, 1);
    configureView(h);
}

bool CQ3dGeometry::drawPicture(Gdiplus::Graphics& graphics, int width, int height)
{
    // The wrapper holds nothing but the flat handle and a status: being standard-layout, its
    // address is that of the handle, its first member.
    static_assert(std::is_standard_layout<Gdiplus::Graphics>::value, "the handle leads the wrapper");
    return drawPicture(*reinterpret_cast<Gdiplus::GpGraphics* const*>(&graphics), width, height);
}

// Size and picture are checked before a control is created. Drawing also changes the object:
// configureView keeps a first view and clears a pending zoom, so a second call starts from the
// view the first one left.
bool CQ3dGeometry::drawPicture(Gdiplus::GpGraphics* graphics, int width, int height)
{
    using namespace q3d_geometry_draw_detail;
    if (!graphics || !sizeAllowed(width, height) || !updatePicIfNeeded())
        return false;
    const ScopedControl control(qd_create_without_wnd(0, 0, width, height));
    if (!control)
        return false;
    configureControl(control.get());
    // Only a picture that is not in rendered mode is filled here, and before the drawing, which
    // would otherwise be painted over. The rendered background colour was given to the control in
    // configureControl.
    if (!isInRenderedMode() && m_wireFrameBkgMode == 2) {
        Gdiplus::GpSolidFill* brush = nullptr;
        // Packs an opaque colour as alpha, red, green, blue from the top byte down: 255, 128, 0
        // gives 0xFFFF8000.
        const Gdiplus::ARGB colour = 0xFF000000u | (static_cast<Gdiplus::ARGB>(m_wireframeBkgColor[0]) << 16) |
                                     (static_cast<Gdiplus::ARGB>(m_wireframeBkgColor[1]) << 8) |
                                     m_wireframeBkgColor[2];
        if (Gdiplus::DllExports::GdipCreateSolidFill(colour, &brush) == Gdiplus::Ok) {
            Gdiplus::DllExports::GdipFillRectangleI(graphics, brush, 0, 0, width, height);
            Gdiplus::DllExports::GdipDeleteBrush(brush);
        }
    }
    qd_draw_to_gdiplus(control.get(), graphics);
    return true;
}

namespace q3d_geometry_draw_detail {
// Draws the object into a new 32-bit ARGB bitmap and encodes it as PNG into out.
bool drawPngBytes(CQ3dGeometry& g, CByteBuffer& out, int width, int height)
{
    if (!sizeAllowed(width, height) || qd_gdiplus_start() != 0)
        return false;
    Gdiplus::GpBitmap* raw = nullptr;
    // With a stride of 0 and no pixel pointer GDI+ allocates the pixels itself and frees them with
    // the bitmap.
    if (Gdiplus::DllExports::GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, &raw) !=
            Gdiplus::Ok ||
        !raw)
        return false;
    const std::unique_ptr<Gdiplus::GpBitmap, BitmapRelease> bitmap(raw);
    Gdiplus::GpGraphics* rawGraphics = nullptr;
    if (Gdiplus::DllExports::GdipGetImageGraphicsContext(bitmap.get(), &rawGraphics) != Gdiplus::Ok || !rawGraphics)
        return false;
    // Declared after the bitmap so that on an early return it is destroyed first, while the bitmap
    // it draws on still exists.
    std::unique_ptr<Gdiplus::GpGraphics, GraphicsRelease> graphics(rawGraphics);
    if (!g.drawPicture(graphics.get(), width, height))
        return false;
    // The drawing is flushed into the bitmap when its Graphics goes.
    graphics.reset();
    return qd_gdip_image_to_buffer(bitmap.get(), L"image/png", &out) == 0 && out.dataLen() > 0;
}
} // namespace q3d_geometry_draw_detail

bool CQ3dGeometry::drawPng(CByteBuffer& out, int width, int height)
{
    // The buffer is emptied at the start and again on failure, so the caller finds either a whole
    // PNG or nothing, not old or partial bytes.
    out.reset();
    if (!q3d_geometry_draw_detail::drawPngBytes(*this, out, width, height)) {
        out.reset();
        return false;
    }
    return true;
}

// The picture is encoded in memory first and the file replaced only by the whole PNG, so a failed
// drawing or encoding leaves an old file as it was.
bool CQ3dGeometry::drawPng(const wchar_t* path, int width, int height)
{
    if (!path || !*path)
        return false;
    CByteBuffer png;
    return drawPng(png, width, height) && png.writeFile(path);
}
