// The rendered picture through OpenGL (Mesa under Wine here): a lit quad on the window, the lamps
// as OpenGL sees them, the projection against the GDI view, textures the right way up, and the
// window-less pick.
#include "drawing/gl/tests/qd_gl_test_images.h"
#include "drawing/tests/qd_test_support.h"

#include "drawing/gl/qd_gl.h"
#include "drawing/gl/qd_gl_offscreen.h"
#include "drawing/regen/qd_generate.h"
#include "drawing/view/qd_view_direction.h"
#include "drawing/view/qd_view_transform.h"
#include "geometry/kernel/gm_attribute.h"
#include "tav_test_support.h"
#include "window_image.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kBackground = 0x808080;

// The rendered picture of a model is the model itself: the tests write surface groups directly.
int copySurfaces(const gm_model* source, gm_model* target, int)
{
    return gm_model_append_model(target, source);
}

class CopyingGenerators {
public:
    CopyingGenerators()
    {
        qd_generators mine = qd_generators_builtin();
        mine.surfacemodel = copySurfaces;
        previous_ = qd_generators_set(&mine);
    }
    ~CopyingGenerators() { qd_generators_set(&previous_); }
    CopyingGenerators(const CopyingGenerators&) = delete;
    CopyingGenerators& operator=(const CopyingGenerators&) = delete;

private:
    qd_generators previous_;
};

void add(gm_model* m, uint16_t type, uint16_t pen, double x, double y, double z)
{
    const gm_point p{x, y, z};
    gm_model_append_node3(m, type, pen, &p);
}

// A square face from (x0, y0) to (x1, y1) at height z facing up, in the colour with that shine;
// with a texture id, the texture stretched once over it.
void appendQuad(gm_model* m, uint32_t rgb, int shine, double x0, double y0, double x1, double y1, double z,
                int texture = 0)
{
    add(m, GMNODE_SURFACE_COLOR, static_cast<uint16_t>(shine), (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    if (texture)
        add(m, GMNODE_TEXTURE_INFO, static_cast<uint16_t>(texture | (shine << 8)), (rgb >> 16) & 0xFF,
            (rgb >> 8) & 0xFF, rgb & 0xFF);
    add(m, GMNODE_SURFACE_HEADER, 3, 2, 2, 0);
    add(m, GMNODE_SURFACE_NORMAL, 0, 0, 0, 1);
    add(m, GMNODE_SURFACE_POINT, 0, x0, y0, z);
    add(m, GMNODE_SURFACE_POINT, 0, x1, y0, z);
    add(m, GMNODE_SURFACE_POINT, 0, x0, y1, z);
    add(m, GMNODE_SURFACE_POINT, 0, x1, y1, z);
}

int32_t addObject(qd_handle_type* h, const gm_model* m, uint32_t flags = 0)
{
    const gm_point origin{0, 0, 0}, x{1, 0, 0}, z{0, 0, 1};
    return qd_obj_add(h, 0, &origin, &x, &z, m, flags);
}

struct Model {
    gm_model m;
    Model() { gm_model_init(&m); }
    ~Model() { gm_model_release(&m); }
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;
};

int channel(uint32_t c, int shift)
{
    return static_cast<int>((c >> shift) & 0xFF);
}

// Each channel within the tolerance.
// A texture's colour on a white face with no shine: 0.77 of it (global and lamp ambient).
uint32_t litTexture(uint32_t c)
{
    uint32_t out = 0;
    for (int shift : {16, 8, 0})
        out |= static_cast<uint32_t>(std::lround(channel(c, shift) * 0.77)) << shift;
    return out;
}

::testing::AssertionResult closeColour(uint32_t actual, uint32_t expected, int tolerance)
{
    for (int shift : {16, 8, 0})
        if (std::abs(channel(actual, shift) - channel(expected, shift)) > tolerance)
            return ::testing::AssertionFailure() << std::hex << "0x" << actual << " is not 0x" << expected;
    return ::testing::AssertionSuccess();
}

// The colour OpenGL 1.1's lighting equation gives a face of surface colour (r, g, b) / 255 with
// that shine percentage under the default lamps, facing +z, seen from eye-space position p with a
// local viewer. Written from the equation, independently of the renderer's own material code.
uint32_t litColour(uint32_t rgb, int shine, const double p[3])
{
    const double k = std::min(shine / 100.0, 1.0), g = k < 0.5 ? 0.8 * k : 0.4;
    const double lights[2][3] = {{2.0, 1.0, 0.5}, {-1.5, -0.5, -0.5}};
    double view[3] = {-p[0], -p[1], -p[2]};
    const double vl = std::sqrt(view[0] * view[0] + view[1] * view[1] + view[2] * view[2]);
    for (double& v : view)
        v /= vl;
    uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        const double c = channel(rgb, shift) / 255.0;
        const double ambient = 0.7 * c, diffuse = g * c, specular = (1 - (g + 0.7) * c) * k;
        double sum = 0.7 * ambient; // global ambient
        for (const auto& l : lights) {
            const double ll = std::sqrt(l[0] * l[0] + l[1] * l[1] + l[2] * l[2]);
            const double nl = l[2] / ll;
            sum += 0.2 * ambient;
            if (nl > 0) {
                sum += nl * diffuse;
                double hv[3] = {l[0] / ll + view[0], l[1] / ll + view[1], l[2] / ll + view[2]};
                const double hl = std::sqrt(hv[0] * hv[0] + hv[1] * hv[1] + hv[2] * hv[2]);
                sum += std::pow(std::max(hv[2] / hl, 0.0), 10.0) * specular;
            }
        }
        const int v = static_cast<int>(std::lround(std::clamp(sum, 0.0, 1.0) * 255));
        out |= static_cast<uint32_t>(v) << shift;
    }
    return out;
}

// A drawing-control window in the rendered picture.
class QdGlWindow : public ::testing::Test {
protected:
    qdtest::HostWindow host{480, 360};
    CopyingGenerators generators;
    HWND wnd = nullptr;
    qd_handle_type* h = nullptr;

    void SetUp() override
    {
        h = qd_create_wnd(host.get(), &wnd, 20, 20, 400, 300, nullptr);
        ASSERT_NE(h, nullptr);
        qdtest::pumpMessages();
    }

    void paint()
    {
        RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        qdtest::pumpMessages();
    }

    // What the window shows after a paint, rows top first. A grab of the window where GDI can read
    // it; under Wine GDI cannot read a window whose pixels OpenGL owns (the grab comes back empty,
    // a grab of the desktop shows only the window's GDI surface, and OpenGL's front buffer reads
    // black), so there the picture is read from the back buffer the paint rendered into, which
    // Wine's Mesa keeps after the swap.
    tavtest::Image shown()
    {
        tavtest::Image shot = tavtest::captureClient(wnd);
        if (shot.empty())
            withContext([&] { shot = backBuffer(); });
        return shot;
    }

    tavtest::Image backBuffer()
    {
        RECT r{};
        GetClientRect(wnd, &r);
        std::vector<uint8_t> rgba(static_cast<size_t>(r.right) * r.bottom * 4);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, r.right, r.bottom, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        tavtest::Image shot;
        if (glGetError() != GL_NO_ERROR)
            return shot;
        shot.width = r.right;
        shot.height = r.bottom;
        shot.pixels.resize(rgba.size() / 4);
        for (int y = 0; y < r.bottom; ++y)
            for (int x = 0; x < r.right; ++x) {
                const uint8_t* p = &rgba[(static_cast<size_t>(r.bottom - 1 - y) * r.right + x) * 4];
                shot.pixels[static_cast<size_t>(y) * r.right + x] = (p[0] << 16) | (p[1] << 8) | p[2];
            }
        return shot;
    }

    // Runs f with the instance's context current on the window.
    template <typename F>
    void withContext(F f)
    {
        HDC dc = GetDC(wnd);
        ASSERT_TRUE(qd_gl_make_current(h, dc));
        f();
        qd_gl_release_current();
        ReleaseDC(wnd, dc);
    }
};

TEST_F(QdGlWindow, PictureModeOneRendersALitQuadOnTheBackground)
{
    Model quad;
    appendQuad(&quad.m, 0xC82828, 40, 4000, 4000, 6000, 6000, 0);
    ASSERT_GT(addObject(h, &quad.m), 0);
    ASSERT_EQ(qd_picmode_set(h, 1), 0);
    EXPECT_EQ(qd_picmode_get(h), 1);
    EXPECT_NE(h->gl.context, nullptr);
    paint();
    const tavtest::Image shot = shown();
    ASSERT_FALSE(shot.empty());
    const gm_point centre{5000, 5000, 0};
    const POINT c = qd_world_to_pixel(h, &centre);
    const gm_point v = qd_world_to_view(h, &centre);
    const double eye[3] = {v.x, v.y, v.z};
    EXPECT_TRUE(closeColour(shot.at(5, 5), kBackground, 2));
    EXPECT_TRUE(closeColour(shot.at(c.x, c.y), litColour(0xC82828, 40, eye), 6));
    // The quad's left edge is where the GDI view puts it.
    const gm_point corner{4000, 5000, 0};
    const POINT left = qd_world_to_pixel(h, &corner);
    int first = -1;
    for (int x = 0; x < shot.width && first < 0; ++x)
        if (!closeColour(shot.at(x, c.y), kBackground, 8))
            first = x;
    EXPECT_LE(std::abs(first - left.x), 1);
    tavtest::savePng(shot, tavtest::binPath() + L"\\qd_gl_lit_quad.png");
    // Back to the line picture drops the context.
    EXPECT_EQ(qd_picmode_set(h, 0), 0);
    EXPECT_EQ(h->gl.context, nullptr);
}

TEST_F(QdGlWindow, DefaultLightingLeavesOnlyLightsZeroAndOne)
{
    ASSERT_EQ(qd_picmode_set(h, 1), 0);
    // A lamp of every placing, each with attenuation: the packed record's floats are read at odd
    // offsets, which once stopped the paint at the first spot.
    const struct {
        int slot, type;
    } lamps[] = {{3, 4}, {4, 3}, {5, 5}, {6, 6}, {8, 7}};
    for (const auto& l : lamps) {
        qd_lampdata lamp{};
        lamp.enabled = 1;
        lamp.type = static_cast<uint8_t>(l.type);
        lamp.position[2] = 1;
        lamp.spotDirection[2] = -1;
        lamp.attenuation[0] = 1;
        lamp.spotCutoff = 45;
        ASSERT_EQ(qd_set_lampdata(h, l.slot, &lamp), 0);
    }
    paint();
    withContext([&] {
        for (const auto& l : lamps)
            EXPECT_TRUE(glIsEnabled(GL_LIGHT0 + l.slot - 1)) << "slot " << l.slot;
        float cutoff = 0;
        glGetLightfv(GL_LIGHT2, GL_SPOT_CUTOFF, &cutoff);
        EXPECT_FLOAT_EQ(cutoff, 45.0f);
    });
    ASSERT_EQ(qd_set_default_lightning(h), 0);
    paint();
    withContext([] {
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(glIsEnabled(GL_LIGHT0 + i) == GL_TRUE, i < 2) << "light " << i;
        float ambient[4] = {};
        glGetFloatv(GL_LIGHT_MODEL_AMBIENT, ambient);
        EXPECT_FLOAT_EQ(ambient[0], 0.7f);
    });
}

// The matrices are OpenGL 1.1's glOrtho of the view box and the view system's world-to-view
// transform; a world point fed back by OpenGL lands on the GDI view's pixel within one.
TEST_F(QdGlWindow, ProjectionMatchesTheGdiView)
{
    ASSERT_EQ(qd_picmode_set(h, 1), 0);
    const gm_point dir{-1, 2, -1.5}, up{0, 0, 1};
    ASSERT_EQ(qd_viewdir_set(h, &dir, &up), 0);
    h->viewRadius = 3000;
    h->pictureCentre = {5000, 5000, 0};
    withContext([&] {
        double box[4];
        qd_gl_view_box(h, box);
        qd_gl_load_projection(h, box);
        double p[16], mv[16];
        glGetDoublev(GL_PROJECTION_MATRIX, p);
        glGetDoublev(GL_MODELVIEW_MATRIX, mv);
        const gm_point c = qd_world_to_view(h, &h->pictureCentre);
        const double l = box[0], r = box[1], b = box[2], t = box[3];
        const double n = -c.z - 4500, f = 4500 - c.z;
        const double ortho[16] = {2 / (r - l), 0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, -2 / (f - n), 0,
                                  -(r + l) / (r - l), -(t + b) / (t - b), -(f + n) / (f - n), 1};
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(p[i], ortho[i], 1e-6 * std::max(1.0, std::fabs(ortho[i]))) << "projection " << i;
        const gm_point probes[] = {{0, 0, 0}, {1000, 0, 0}, {0, 1000, 0}, {0, 0, 1000}, {5000, 4000, 300}};
        for (const gm_point& q : probes) {
            const gm_point v = qd_world_to_view(h, &q);
            const double eye[3] = {mv[0] * q.x + mv[4] * q.y + mv[8] * q.z + mv[12],
                                   mv[1] * q.x + mv[5] * q.y + mv[9] * q.z + mv[13],
                                   mv[2] * q.x + mv[6] * q.y + mv[10] * q.z + mv[14]};
            // OpenGL keeps its matrices in floats.
            EXPECT_NEAR(eye[0], v.x, 1e-2);
            EXPECT_NEAR(eye[1], v.y, 1e-2);
            EXPECT_NEAR(eye[2], v.z, 1e-2);
        }
        RECT client{};
        GetClientRect(wnd, &client);
        const gm_point points[] = {{5000, 5000, 0}, {4200, 5900, 800}, {6100, 4700, -500}, {5000, 3000, 1000}};
        for (const gm_point& q : points) {
            GLfloat feedback[8] = {};
            glFeedbackBuffer(8, GL_3D, feedback);
            glRenderMode(GL_FEEDBACK);
            glBegin(GL_POINTS);
            glVertex3d(q.x, q.y, q.z);
            glEnd();
            ASSERT_EQ(glRenderMode(GL_RENDER), 4);
            ASSERT_EQ(feedback[0], static_cast<GLfloat>(GL_POINT_TOKEN));
            const int px = static_cast<int>(std::floor(feedback[1]));
            const int py = client.bottom - 1 - static_cast<int>(std::floor(feedback[2]));
            const POINT gdi = qd_world_to_pixel(h, &q);
            EXPECT_LE(std::abs(px - gdi.x), 1) << q.x << " " << q.y << " " << q.z;
            EXPECT_LE(std::abs(py - gdi.y), 1) << q.x << " " << q.y << " " << q.z;
        }
    });
}

TEST_F(QdGlWindow, RenderedClickPicksTheFrontQuad)
{
    Model back, front;
    appendQuad(&back.m, 0x2020C0, 50, 3000, 3000, 7000, 7000, 0);
    appendQuad(&front.m, 0x20C020, 50, 4500, 4500, 5500, 5500, 200);
    const int32_t backId = addObject(h, &back.m), frontId = addObject(h, &front.m);
    ASSERT_EQ(qd_picmode_set(h, 1), 0);
    qd_enable_fnc(h, QD_FNC_PICK_RENDERED);
    paint();
    qd_pick_request request{5000, 5000, 0, 0, 0, 1, 0, 0};
    ASSERT_EQ(qd_gl_pick(h, &request), 0);
    EXPECT_EQ(request.foundId, static_cast<uint32_t>(frontId));
    request = {3500, 3500, 0, 0, 0, 1, 0, 0};
    ASSERT_EQ(qd_gl_pick(h, &request), 0);
    EXPECT_EQ(request.foundId, static_cast<uint32_t>(backId));
    request = {500, 500, 0, 0, 0, 1, 0, 0};
    ASSERT_EQ(qd_gl_pick(h, &request), 0);
    EXPECT_EQ(request.foundId, 0u);
}

// Whether this Wine offers OpenGL on a memory bitmap at all (it does through OSMesa), asked
// apart from the code under test.
std::string bitmapGlMissing()
{
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = 16;
    bi.bmiHeader.biHeight = 16;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 32;
    std::string missing;
    const int format = ChoosePixelFormat(dc, &pfd);
    HGLRC rc = format && SetPixelFormat(dc, format, &pfd) ? wglCreateContext(dc) : nullptr;
    if (!format)
        missing = "no pixel format draws to a memory bitmap";
    else if (!rc)
        missing = "no OpenGL context on a memory bitmap (Wine without libOSMesa)";
    if (rc)
        wglDeleteContext(rc);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return missing;
}

class QdGlWindowless : public ::testing::Test {
protected:
    CopyingGenerators generators;
    qdtest::Instance h = qdtest::windowless(200, 150);

    void SetUp() override
    {
        const std::string missing = bitmapGlMissing();
        if (!missing.empty())
            GTEST_SKIP() << "OpenGL on bitmaps is not offered here: " << missing;
    }
};

TEST_F(QdGlWindowless, PickFindsTheFrontObjectAtItsPixel)
{
    Model back, front;
    appendQuad(&back.m, 0x2020C0, 50, 2000, 2000, 8000, 8000, 0);
    appendQuad(&front.m, 0x20C020, 50, 4000, 4000, 6000, 6000, 500);
    const int32_t backId = addObject(h.get(), &back.m), frontId = addObject(h.get(), &front.m);
    const gm_point inFront{5000, 5000, 500}, backOnly{2500, 2500, 0}, outside{500, 500, 0};
    uint32_t id = 99;
    POINT p = qd_world_to_pixel(h.get(), &inFront);
    EXPECT_EQ(qd_obj_find_without_wnd(h.get(), p.x, p.y, 1, 0, &id), 1);
    EXPECT_EQ(id, static_cast<uint32_t>(frontId));
    p = qd_world_to_pixel(h.get(), &backOnly);
    EXPECT_EQ(qd_obj_find_without_wnd(h.get(), p.x, p.y, 1, 0, &id), 1);
    EXPECT_EQ(id, static_cast<uint32_t>(backId));
    p = qd_world_to_pixel(h.get(), &outside);
    EXPECT_EQ(qd_obj_find_without_wnd(h.get(), p.x, p.y, 1, 0, &id), 0);
    EXPECT_EQ(id, 0u);
}

// A query leaves the caller's view as it was: the picture mode and the rendered-picking bit.
TEST_F(QdGlWindowless, PickKeepsTheCallersModeAndPickBit)
{
    Model quad;
    appendQuad(&quad.m, 0x20C020, 50, 4000, 4000, 6000, 6000, 0);
    addObject(h.get(), &quad.m);
    ASSERT_EQ(qd_picmode_set(h.get(), 2), 0);
    qd_disable_fnc(h.get(), QD_FNC_PICK_RENDERED);
    uint32_t id = 0;
    const gm_point centre{5000, 5000, 0};
    const POINT p = qd_world_to_pixel(h.get(), &centre);
    EXPECT_EQ(qd_obj_find_without_wnd(h.get(), p.x, p.y, 1, 0, &id), 1);
    EXPECT_EQ(qd_picmode_get(h.get()), 2);
    EXPECT_EQ(qd_fnc_enabled(h.get(), QD_FNC_PICK_RENDERED), 0);
    EXPECT_EQ(h->gl.context, nullptr);
    // A caller already in the rendered mode with the bit on keeps both.
    ASSERT_EQ(qd_picmode_set(h.get(), 1), 0);
    qd_enable_fnc(h.get(), QD_FNC_PICK_RENDERED);
    EXPECT_EQ(qd_obj_find_without_wnd(h.get(), p.x, p.y, 1, 0, &id), 1);
    EXPECT_EQ(qd_picmode_get(h.get()), 1);
    EXPECT_EQ(qd_fnc_enabled(h.get(), QD_FNC_PICK_RENDERED), 1);
}

TEST(QdGlWindowlessArgs, RefusedWithoutAUsableViewport)
{
    auto narrow = qdtest::windowless(9, 100);
    uint32_t id = 5;
    EXPECT_EQ(qd_obj_find_without_wnd(narrow.get(), 4, 4, 0, 0, &id), -1);
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(qd_obj_find_without_wnd(nullptr, 4, 4, 0, 0, &id), -1);
    qdtest::HostWindow host;
    HWND wnd = nullptr;
    qd_handle_type* withWindow = qd_create_wnd(host.get(), &wnd, 0, 0, 100, 100, nullptr);
    ASSERT_NE(withWindow, nullptr);
    EXPECT_EQ(qd_obj_find_without_wnd(withWindow, 4, 4, 0, 0, &id), -1);
}

// An asymmetric texture stretched once over a quad shows the right way up in a rendered PNG: the
// image's top-left quadrant at the quad's top-left corner. GDI+ hands out a top-down bitmap, in
// which a picture OpenGL draws straight into stands on its head.
TEST_F(QdGlWindowless, TextureShowsTheRightWayUpInARenderedPng)
{
    const qdgltest::Bytes png = qdgltest::png(qdgltest::quadrants(64, 32));
    ASSERT_EQ(qd_create_texture(h.get(), 4, png.data(), static_cast<int>(png.size()), 4 | 32, 0, 0), 4);
    Model quad;
    appendQuad(&quad.m, 0xFFFFFF, 0, 3000, 4000, 7000, 6000, 0, 4);
    addObject(h.get(), &quad.m);
    ASSERT_EQ(qd_picmode_set(h.get(), 1), 0);
    const std::wstring path = tavtest::binPath() + L"\\qd_gl_texture_quad.png";
    ASSERT_EQ(qd_draw_to_png(h.get(), path.c_str()), 0);
    const tavtest::Image shot = tavtest::loadPng(path);
    ASSERT_EQ(shot.width, 200);
    ASSERT_EQ(shot.height, 150);
    EXPECT_TRUE(closeColour(shot.at(2, 2), kBackground, 2));
    const struct {
        gm_point world;
        uint32_t colour;
    } corners[] = {{{3500, 5500, 0}, qdgltest::kTopLeft},
                   {{6500, 5500, 0}, qdgltest::kTopRight},
                   {{3500, 4500, 0}, qdgltest::kBottomLeft},
                   {{6500, 4500, 0}, qdgltest::kBottomRight}};
    for (const auto& c : corners) {
        const POINT p = qd_world_to_pixel(h.get(), &c.world);
        EXPECT_TRUE(closeColour(shot.at(p.x, p.y), litTexture(c.colour), 8)) << c.world.x << " " << c.world.y;
    }
}

// Models name their textures by 32-bit id nodes; such a texture shows as the 8-bit form does.
TEST_F(QdGlWindowless, ATextureNamedByA32BitIdShows)
{
    const qdgltest::Bytes png = qdgltest::png(qdgltest::quadrants(64, 32));
    const uint32_t id = 70000;
    ASSERT_EQ(qd_create_texture(h.get(), id, png.data(), static_cast<int>(png.size()), 4 | 32, 0, 0),
              static_cast<int>(id));
    Model quad;
    add(&quad.m, GMNODE_SURFACE_COLOR, 0, 255, 255, 255);
    ASSERT_EQ(gm_texture_ref(&quad.m, id, 0, 255, 255, 255), 0);
    add(&quad.m, GMNODE_SURFACE_HEADER, 3, 2, 2, 0);
    add(&quad.m, GMNODE_SURFACE_NORMAL, 0, 0, 0, 1);
    for (const gm_point& p : {gm_point{3000, 4000, 0}, gm_point{7000, 4000, 0}, gm_point{3000, 6000, 0},
                              gm_point{7000, 6000, 0}})
        add(&quad.m, GMNODE_SURFACE_POINT, 0, p.x, p.y, p.z);
    addObject(h.get(), &quad.m);
    ASSERT_EQ(qd_picmode_set(h.get(), 1), 0);
    const std::wstring path = tavtest::binPath() + L"\\qd_gl_texture_id_quad.png";
    ASSERT_EQ(qd_draw_to_png(h.get(), path.c_str()), 0);
    const tavtest::Image shot = tavtest::loadPng(path);
    ASSERT_EQ(shot.width, 200);
    const gm_point topLeft{3500, 5500, 0}, bottomRight{6500, 4500, 0};
    const POINT a = qd_world_to_pixel(h.get(), &topLeft), b = qd_world_to_pixel(h.get(), &bottomRight);
    // Two quadrants of different colours, not the white face.
    const uint32_t ca = shot.at(a.x, a.y), cb = shot.at(b.x, b.y);
    EXPECT_FALSE(closeColour(ca, cb, 8));
    EXPECT_TRUE(closeColour(ca, litTexture(qdgltest::kTopLeft), 8));
}

} // namespace
