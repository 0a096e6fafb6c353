// The 3-D model view under Xvfb: a textured model with nine lamps built for
// the test, rendered with OpenGL (Mesa) in a drawing control of a host
// window; its lamps, view points, dimension texts, popup and frame.
#include <gtest/gtest.h>

#include <windows.h>

#include <GL/gl.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "config/qpcexe_record.h"
#include "drawing/control/qd_callback_codes.h"
#include "drawing/control/qd_handle.h"
#include "drawing/control/qd_modes.h"
#include "drawing/gl/qd_gl.h"
#include "drawing/gl/qd_gl_lamps.h"
#include "drawing/gl/qd_gl_texture.h"
#include "drawing/objects/qd_obj_query.h"
#include "drawing/pointask/qd_pointask_settings.h"
#include "drawing/view/qd_view_direction.h"
#include "drawing/view/qd_view_zoom.h"
#include "geometry/kernel/gm_model.h"
#include "modelview.h"
#include "psel_product.h"
#include "qmd_builder.h"
#include "tav_test_support.h"
#include "window_image.h"

namespace {

// A 4 x 4 checked texture in yellow and green.
const char kTexturePng[] =
    "89504E470D0A1A0A0000000D4948445200000004000000040802000000269309290000002249444154789C65"
    "C9B10D00200C03308747790D2E4D5724BC3A0E74C3F2480BB9DF0C998504A5C388A71D0000000049454E44AE426082";

// A lamp of the fixture: kind, position and the three colours (grey).
struct Lamp {
    int kind;
    float x, y, z;
    float ambient, diffuse, specular;
};

// Kinds alternate, starting with 1, and positions and colours grow with the index, so a lamp that
// lands in the wrong slot is noticed. The first is kind 1 at (100, -50, 400) with ambient 0.1, the
// second kind 2 at (200, -100, 401) with ambient 0.11.
std::vector<Lamp> nineLamps()
{
    std::vector<Lamp> lamps;
    for (int i = 0; i < 9; ++i)
        lamps.push_back({i % 2 == 0 ? 1 : 2, 100.0f * (i + 1), -50.0f * (i + 1), 400.0f + i, 0.1f + 0.01f * i,
                         0.5f + 0.02f * i, 0.3f});
    return lamps;
}

// A red box and a white textured box, the default view point (1, -1, 1),
// the global ambient light 0.3 and the lamps; with dimensions, a dimension
// text along the red box's length.
std::string litModel(const std::vector<Lamp>& lamps, double length = 300, bool dimensions = true)
{
    std::string d = "rec 00 0\ni32 1204 2019080\nvec 1466 1 -1 1\n";
    // Record QL 0 holds the global ambient light; the lamps follow as QL 1 and up, so lamps[0] is
    // written as number 1.
    d += "rec QL 0\nvec 1468 0.3 0.3 0.3\n";
    for (size_t i = 0; i < lamps.size(); ++i) {
        const Lamp& l = lamps[i];
        d += "rec QL " + std::to_string(i + 1) + "\ni16 1115 " + std::to_string(l.kind) + "\nvec 1451 " +
             std::to_string(l.x) + " " + std::to_string(l.y) + " " + std::to_string(l.z) + "\nvec 1468 " +
             std::to_string(l.ambient) + " " + std::to_string(l.ambient) + " " + std::to_string(l.ambient) +
             "\nvec 1469 " + std::to_string(l.diffuse) + " " + std::to_string(l.diffuse) + " " +
             std::to_string(l.diffuse) + "\nvec 1470 " + std::to_string(l.specular) + " " +
             std::to_string(l.specular) + " " + std::to_string(l.specular) + "\n";
    }
    // Material 1 is plain red and has no attachment; material 2 is white and carries the PNG. The
    // texture test relies on just this difference.
    d += "rec MA 1\ni16 1103 255 0 0\nrec MA 2\ni16 1103 255 255 255\nf32 1302 200\nf32 1303 200\nattach hex ";
    d += kTexturePng;
    d += "\nrec BX 1\nvec 1466 0 0 1\ni16 1116 1\nf32 1301 " + std::to_string(length) +
         "\nf32 1302 200\nf32 1303 150\n";
    d += "rec BX 2\nvec 1466 0 0 1\ni16 1116 2\nvec 1451 0 300 0\nf32 1301 200\nf32 1302 200\nf32 1303 200\n";
    // The text record 5 refers to the points 3 and 4, which lie one box length apart at y -80.
    if (dimensions)
        d += "rec PO 3\nvec 1451 0 -80 0\nrec PO 4\nvec 1451 " + std::to_string(length) +
             " -80 0\nrec DT 5\ni32 1201 3\ni32 1202 4\n";
    return d;
}

// Builds the model's bytes from the text description and reads them back through the engine. A
// parse error is reported without stopping, and the reader's error code is dropped, so a test that
// depends on the handle checks it for null itself.
qm_handle readModel(const std::string& description)
{
    qmdtest::QmdBuilder b;
    std::string message;
    EXPECT_TRUE(b.parse(description, &message)) << message;
    const qmdtest::Bytes bytes = b.build();
    int16_t error = 0;
    return qm_read_streambuf(nullptr, bytes.data(), static_cast<int32_t>(bytes.size()), &error);
}

// Owns the handle from readModel and releases it at the end of the scope. Copying is ruled out
// because two owners would release the same handle twice.
struct Model {
    qm_handle h;
    explicit Model(const std::string& description) : h(readModel(description)) {}
    ~Model() { qm_release(h); }
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;
};

// Handles the messages that are waiting and returns when the queue is empty, so it never blocks a
// test.
void pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// The texts of a popup's items, separators as "-".
std::vector<std::wstring> g_items;
// Filled in step with g_items: the same index means the same popup item.
std::vector<UINT> g_ids;
HWND g_owner = nullptr;

// Takes the place of modelview_track_default, so that no menu opens and waits for the mouse. It
// must read the items during the call, because the popup is destroyed right afterwards. It appends
// to the lists, so a test clears them first.
void recordPopup(HMENU menu, POINT, HWND owner)
{
    g_owner = owner;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[100] = L"";
        MENUITEMINFOW info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING;
        info.dwTypeData = text;
        // The call takes the buffer size in cch and writes the text's length back into it; the
        // structure is therefore set up anew for each item.
        info.cch = 100;
        GetMenuItemInfoW(menu, i, TRUE, &info);
        g_items.push_back(info.fType & MFT_SEPARATOR ? L"-" : text);
        g_ids.push_back(info.wID);
    }
}

// Gives each test a visible host window with a button numbered 583 and a fresh model view at (20,
// 20), 400 by 300. The content mode and the popup function are shared by the whole process, so
// TearDown puts both back.
class ModelViewTest : public ::testing::Test {
protected:
    HWND host = nullptr;
    HWND button = nullptr;
    std::unique_ptr<qpcexetype> config = std::make_unique<qpcexetype>();
    int16_t savedMode = 0;

    static LRESULT CALLBACK hostProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp)
    {
        return DefWindowProcW(wnd, msg, wp, lp);
    }

    void SetUp() override
    {
        // psel_content_mode() gives a reference, so it is read here and assigned on the next line;
        // saving must come first.
        savedMode = psel_content_mode();
        psel_content_mode() = PSEL_MODE_MODEL;
        WNDCLASSW wc = {};
        wc.lpfnWndProc = hostProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = L"ModelViewTestHost";
        // The class stays registered after the first test, so later calls fail; the window is
        // still created from the existing class.
        RegisterClassW(&wc);
        host = CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 0, 0, 480, 380, nullptr, nullptr,
                               wc.hInstance, nullptr);
        ASSERT_NE(host, nullptr);
        // For a child window the menu argument holds the control's id, here 583, the button that
        // modelview_show disables once a model is shown.
        button = CreateWindowExW(0, L"BUTTON", L"Data", WS_CHILD | WS_VISIBLE, 0, 340, 80, 30, host,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(583)), wc.hInstance, nullptr);
        ASSERT_NE(modelview_create(host, 20, 20, 400, 300), nullptr);
        pump();
    }

    void TearDown() override
    {
        // The view goes before the host, since destroying the host would take the child window
        // with it. A test that has already closed the view does no harm: the call then returns 0.
        modelview_close();
        DestroyWindow(host);
        pump();
        psel_content_mode() = savedMode;
        modelview_track_popup = modelview_track_default;
    }

    qd_handle_type* qd() const { return modelview_handle(); }

    // The view point comes back at unit length: a model's (1, -1, 1) reads as about (0.577,
    // -0.577, 0.577).
    gm_point viewPoint()
    {
        gm_point p{};
        qd_vpoint_get(qd(), &p);
        return p;
    }

    // What the view shows after a paint: a grab where GDI can read it, else
    // (Wine: GDI does not read a window whose pixels OpenGL owns) the back
    // buffer the paint rendered into.
    tavtest::Image shown()
    {
        HWND wnd = modelview_window();
        // RDW_UPDATENOW paints before the call returns, so the buffer read below holds the current
        // picture.
        RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        pump();
        tavtest::Image shot = tavtest::captureClient(wnd);
        if (!shot.empty())
            return shot;
        RECT r{};
        GetClientRect(wnd, &r);
        HDC dc = GetDC(wnd);
        if (qd_gl_make_current(qd(), dc)) {
            // Four bytes a pixel keep each row a multiple of four, OpenGL's default pack
            // alignment, so the rows arrive without padding.
            std::vector<uint8_t> rgba(static_cast<size_t>(r.right) * r.bottom * 4);
            glReadBuffer(GL_BACK);
            glReadPixels(0, 0, r.right, r.bottom, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
            // After an OpenGL error the image stays empty, which the caller has to check.
            if (glGetError() == GL_NO_ERROR) {
                shot.width = r.right;
                shot.height = r.bottom;
                shot.pixels.resize(rgba.size() / 4);
                for (int y = 0; y < r.bottom; ++y)
                    for (int x = 0; x < r.right; ++x) {
                        // OpenGL counts rows from the bottom and the image from the top: with a
                        // height of 300, image row 0 is read from row 299.
                        const uint8_t* p = &rgba[(static_cast<size_t>(r.bottom - 1 - y) * r.right + x) * 4];
                        // Packs the bytes as 0xRRGGBB and drops alpha; the background check
                        // compares with a value of this form.
                        shot.pixels[static_cast<size_t>(y) * r.right + x] = (p[0] << 16) | (p[1] << 8) | p[2];
                    }
            }
            // The context is released while the DC it was made current on is still held.
            qd_gl_release_current();
        }
        ReleaseDC(wnd, dc);
        return shot;
    }
};

TEST_F(ModelViewTest, TheViewIsARenderedDrawingControlWithItsSettings)
{
    HWND wnd = modelview_window();
    ASSERT_NE(wnd, nullptr);
    EXPECT_EQ(GetParent(wnd), host);
    EXPECT_EQ(GetDlgCtrlID(wnd), MODELVIEW_ID);
    EXPECT_EQ(qd_picmode_get(qd()), 1);
    EXPECT_EQ(qd_dragallowedmode_get(qd()), 1);
    // 67 is 1 + 2 + 64, so of the 24 bits tried exactly these three must be on and the others off.
    for (uint32_t bit = 1; bit < 0x1000000; bit <<= 1)
        EXPECT_EQ(qd_fnc_enabled(qd(), bit) != 0, (67u & bit) != 0) << "function bit " << bit;
    // A second creation keeps the window, moves it and empties it.
    Model model(litModel(nineLamps()));
    ASSERT_EQ(modelview_show(model.h, config.get(), nullptr, 1), 0);
    // The same handle must come back: a second call moves the existing window instead of making
    // another.
    EXPECT_EQ(modelview_create(host, 30, 25, 300, 200), wnd);
    gm_model pic;
    gm_model_init(&pic);
    // A nonzero result means that object 1, the model's picture, is gone.
    EXPECT_NE(qd_obj_getpic(qd(), 1, &pic), 0) << "the objects are deleted";
    gm_model_release(&pic);
    RECT rect{};
    GetWindowRect(wnd, &rect);
    // GetWindowRect answers in screen coordinates; the rectangle is mapped as two points into the
    // host's client area, where the view was placed.
    MapWindowPoints(nullptr, host, reinterpret_cast<POINT*>(&rect), 2);
    EXPECT_EQ(rect.left, 30);
    EXPECT_EQ(rect.top, 25);
    modelview_setpos(10, 12, 200, 150);
    GetWindowRect(wnd, &rect);
    MapWindowPoints(nullptr, host, reinterpret_cast<POINT*>(&rect), 2);
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.right - rect.left, 200);
    EXPECT_EQ(rect.bottom - rect.top, 150);
}

// The model engine keeps five lamps of a model (it passes over those
// numbered above); the view fills a slot per lamp and switches the others off.
TEST_F(ModelViewTest, TheModelsLampsFillTheSlotsAndSwitchTheOthersOff)
{
    const std::vector<Lamp> lamps = nineLamps();
    Model model(litModel(lamps));
    ASSERT_NE(model.h, nullptr);
    const int count = qm_lamp_count(model.h);
    // Nine lamps are written but only five are kept, so slots 1 to 5 must be lit and 6 to 8 dark.
    ASSERT_EQ(count, 5);
    // Lights slot 7, which none of the five lamps fills, so only the switching off in
    // modelview_set_lamps can darken it.
    qd_lampdata stray = {};
    stray.enabled = 1;
    ASSERT_EQ(qd_set_lampdata(qd(), 7, &stray), 0);
    EXPECT_TRUE(IsWindowEnabled(button));
    ASSERT_EQ(modelview_show(model.h, config.get(), nullptr, 1), 0);
    EXPECT_FALSE(IsWindowEnabled(button)) << "control 583 of the main window";
    float ambient[3] = {};
    qd_get_global_ambient_light(qd(), &ambient[0], &ambient[1], &ambient[2]);
    for (float a : ambient)
        EXPECT_FLOAT_EQ(a, 0.3f);
    for (int slot = 1; slot <= 8; ++slot) {
        SCOPED_TRACE(slot);
        qd_lampdata got;
        ASSERT_EQ(qd_get_lampdata(qd(), slot, &got), 0);
        const int on = got.enabled, kind = got.type;
        if (slot > count) {
            EXPECT_EQ(on, 0);
            continue;
        }
        const Lamp& l = lamps[slot - 1];
        EXPECT_EQ(on, 1);
        EXPECT_EQ(kind, l.kind);
        // The turn of kind 1 worked out again: slot 3 has lamp (300, -150, 402) and must hold
        // (300, 402, 150), while slot 2, of kind 2, keeps (200, -100, 401).
        const float want[3] = {l.x, l.kind == 1 ? l.z : l.y, l.kind == 1 ? -l.y : l.z};
        for (int k = 0; k < 3; ++k) {
            const float position = got.position[k], direction = got.spotDirection[k];
            EXPECT_NEAR(position, want[k], 1e-3) << k;
            EXPECT_NEAR(direction, -want[k], 1e-3) << k;
            const float a = got.ambient[k], d = got.diffuse[k], s = got.specular[k];
            EXPECT_NEAR(a, l.ambient, 1e-5);
            EXPECT_NEAR(d, l.diffuse, 1e-5);
            EXPECT_NEAR(s, l.specular, 1e-5);
            // modelview_set_lamps never writes the attenuation; the zeros come from its
            // zero-initialised lamp.
            const float attenuation = got.attenuation[k];
            EXPECT_EQ(attenuation, 0.0f);
        }
        const float alpha = got.diffuse[3], cutoff = got.spotCutoff, exponent = got.spotExponent;
        EXPECT_EQ(alpha, 1.0f);
        EXPECT_EQ(cutoff, 30.0f);
        EXPECT_EQ(exponent, 0.5f);
    }

    // A model with two lamps switches the other slots off.
    Model two(litModel({lamps[0], lamps[1]}));
    // Slots 3 to 5 are still lit from the model before, so this also shows that the lamps are
    // replaced when reset is 0.
    ASSERT_EQ(modelview_show(two.h, config.get(), nullptr, 0), 0);
    for (int slot = 1; slot <= 8; ++slot) {
        qd_lampdata got;
        ASSERT_EQ(qd_get_lampdata(qd(), slot, &got), 0);
        const int on = got.enabled;
        EXPECT_EQ(on, slot <= 2 ? 1 : 0) << slot;
    }
    // A model without lamps gets the control's default lighting: lamps 1
    // and 2 of type 2, the global ambient 0.7.
    Model dark(litModel({}));
    // With no lamps modelview_set_lamps returns before it copies the global ambient light, so the
    // model's own 0.3 must not show up below.
    ASSERT_EQ(modelview_show(dark.h, config.get(), nullptr, 0), 0);
    qd_lampdata first;
    ASSERT_EQ(qd_get_lampdata(qd(), 1, &first), 0);
    const int kind = first.type;
    const float x = first.position[0];
    EXPECT_EQ(kind, 2);
    EXPECT_FLOAT_EQ(x, 2.0f);
    qd_get_global_ambient_light(qd(), &ambient[0], &ambient[1], &ambient[2]);
    EXPECT_FLOAT_EQ(ambient[0], 0.7f);
}

TEST_F(ModelViewTest, MaterialsWithImagesBecomeTextures)
{
    Model model(litModel(nineLamps()));
    ASSERT_EQ(modelview_show(model.h, config.get(), nullptr, 1), 0);
    int width = 0, height = 0;
    // Textures go by material number, counted from 1.
    EXPECT_EQ(qd_texture_pixels(qd(), 1, &width, &height), nullptr) << "the red material has no image";
    const uint8_t* pixels = qd_texture_pixels(qd(), 2, &width, &height);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 4);
}

// An image the control cannot take is passed over: the other materials
// still get their textures, each under its own number, and the model shows.
TEST_F(ModelViewTest, AMaterialWhoseImageIsRefusedIsPassedOver)
{
    std::string d = "rec 00 0\ni32 1204 2019080\nvec 1466 1 -1 1\n";
    // The attachment starts with the PNG signature but goes on with bytes that form no image. The
    // engine therefore keeps it as a texture, and only the control turns it down.
    d += "rec MA 1\ni16 1103 255 255 255\nattach hex 89504E470D0A1A0A00112233445566778899AABBCCDDEEFF\n";
    d += "rec MA 2\ni16 1103 255 255 255\nf32 1302 200\nf32 1303 200\nattach hex ";
    d += kTexturePng;
    d += "\nrec BX 1\nvec 1466 0 0 1\ni16 1116 2\nf32 1301 300\nf32 1302 200\nf32 1303 150\n";
    Model model(d);
    ASSERT_NE(model.h, nullptr);
    ASSERT_EQ(qm_material_count(model.h), 2);
    qm_material_out first;
    // The engine counts materials from 0, so this is the material whose texture the control knows
    // as number 1.
    ASSERT_EQ(qm_material_at(model.h, 0, &first), 0);
    ASSERT_NE(first.texture, nullptr) << "a PNG signature over broken bytes";
    ASSERT_EQ(modelview_show(model.h, config.get(), nullptr, 1), 0);
    int width = 0, height = 0;
    EXPECT_EQ(qd_texture_pixels(qd(), 1, &width, &height), nullptr) << "bytes that are no image";
    EXPECT_NE(qd_texture_pixels(qd(), 2, &width, &height), nullptr);
    EXPECT_EQ(width, 4);
    gm_model pic;
    gm_model_init(&pic);
    // Here 0 means that the object exists, so the refused image did not stop the model's picture.
    EXPECT_EQ(qd_obj_getpic(qd(), 1, &pic), 0) << "the model is shown";
    gm_model_release(&pic);
}

TEST_F(ModelViewTest, ThePopupCommandsSetTheFiveViewPoints)
{
    Model model(litModel(nineLamps()));
    ASSERT_EQ(modelview_show(model.h, config.get(), nullptr, 1), 0);
    const gm_point start = viewPoint();
    // The length of (1, -1, 1), by which the expected view point is divided.
    const double n = std::sqrt(3.0);
    EXPECT_NEAR(start.x, 1 / n, 1e-9) << "the model's default view point";
    EXPECT_NEAR(start.y, -1 / n, 1e-9);
    EXPECT_NEAR(start.z, 1 / n, 1e-9);
    // The ids are written as numbers, so a changed enum value or a reordered view point table
    // fails here.
    const struct {
        int command;
        gm_point point;
    } cases[] = {
        {803, {0, 0, 1}}, {804, {0, -1, 0}}, {805, {0, 1, 0}}, {806, {1, 0, 0}}, {807, {-1, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(qmd_brenno_cb(qd(), QD_CB_COMMAND, c.command, 0), 1);
        const gm_point p = viewPoint();
        EXPECT_NEAR(p.x, c.point.x, 1e-9);
        EXPECT_NEAR(p.y, c.point.y, 1e-9);
        EXPECT_NEAR(p.z, c.point.z, 1e-9);
    }
    // The interactive tools wait for the mouse in their modes.
    const struct {
        int command, mode;
    } tools[] = {{801, 15}, {802, 16}, {809, 12}};
    for (const auto& t : tools) {
        EXPECT_EQ(qmd_brenno_cb(qd(), QD_CB_COMMAND, t.command, 0), 1) << t.command;
        // Starting a tool only puts the control into its edit mode; no mouse input is needed to
        // see that.
        EXPECT_EQ(qd_editmode_get(qd()), t.mode) << t.command;
    }
    EXPECT_EQ(qmd_brenno_cb(qd(), QD_CB_COMMAND, 808, 0), 1);
    // 810 and 800 lie just outside the commands 801 to 809, so both ends of the range are tried.
    EXPECT_EQ(qmd_brenno_cb(qd(), QD_CB_COMMAND, 810, 0), 0) << "not the view's command";
    EXPECT_EQ(qmd_brenno_cb(qd(), QD_CB_COMMAND, 800, 0), 0);
    EXPECT_EQ(qmd_brenno_cb(qd(), QD_CB_LEFT_PRESS, 0, 0), 1);
    EXPECT_EQ(qd_editmode_get(qd()), 16) << "a rotation from the cursor at once";
    // A code the callback has no case for must give 0, so that the control goes on handling it.
    EXPECT_EQ(qmd_brenno_cb(qd(), QD_CB_MOUSE_MOVE, 0, 0), 0);
}

TEST_F(ModelViewTest, TheRightButtonShowsThePopup)
{
    // recordPopup only appends, so entries left by an earlier run would spoil the comparison.
    g_items.clear();
    g_ids.clear();
    modelview_track_popup = recordPopup;
    EXPECT_EQ(qmd_brenno_cb(qd(), QD_CB_RIGHT_PRESS, 0, 0), 1);
    EXPECT_EQ(g_owner, modelview_window());
    const std::vector<std::wstring> texts = {L"Move",       L"Rotate",     L"-",         L"Top view",
                                             L"Left view",  L"Right view", L"Front view", L"Back view",
                                             L"-",          L"Zoom all",   L"Zoom window"};
    EXPECT_EQ(g_items, texts);
    // The separators are added with id 0 and stand at the same places as the "-" texts.
    const std::vector<UINT> ids = {801, 802, 0, 803, 804, 805, 806, 807, 0, 808, 809};
    EXPECT_EQ(g_ids, ids);
}

// The blue text lines of the view's picture.
int blueTextLines(qd_handle_type* h)
{
    gm_model pic;
    gm_model_init(&pic);
    int lines = 0;
    // When the picture cannot be had the count stays 0, so a test that expects no lines must first
    // know that the model was shown.
    if (qd_obj_getpic(h, 1, &pic) == 0)
        for (int i = 0; i < pic.count; ++i)
            if (pic.nodes[i].type == GMNODE_TXTLINE_COLOR) {
                const gm_point c = gm_node_point(pic.nodes[i]);
                // The node's point is compared as a colour, red 0, green 0 and blue 160; a match
                // adds 1, another colour 0.
                lines += c.x == 0 && c.y == 0 && c.z == 160;
            }
    gm_model_release(&pic);
    return lines;
}

// The same model is shown in both content modes, so the mode alone decides whether the texts
// appear. It is set before modelview_show, and a change needs another show to take effect here.
TEST_F(ModelViewTest, ViewKindEightShowsBlueDimensionTexts)
{
    Model model(litModel(nineLamps()));
    psel_content_mode() = PSEL_MODE_MODEL_DIMENSIONS;
    ASSERT_EQ(modelview_show(model.h, config.get(), nullptr, 1), 0);
    EXPECT_GT(blueTextLines(qd()), 0);
    psel_content_mode() = PSEL_MODE_MODEL;
    ASSERT_EQ(modelview_show(model.h, config.get(), nullptr, 1), 0);
    EXPECT_EQ(blueTextLines(qd()), 0);
}

TEST_F(ModelViewTest, ASecondModelWithoutResetKeepsTheViewPointAndZoomsToItsExtents)
{
    // The boxes are 300 and 3000 long, so their extents, and with them the zoom, have to differ.
    Model small(litModel(nineLamps(), 300));
    Model large(litModel(nineLamps(), 3000));
    ASSERT_EQ(modelview_show(small.h, config.get(), nullptr, 1), 0);
    double smallScale = 0;
    qd_zoom_get(qd(), &smallScale);
    // Stands for the user's choice of the right view, (0, 1, 0), which differs from the model's
    // default in y: 1 against about -0.577.
    qmd_brenno_cb(qd(), QD_CB_COMMAND, 805, 0);
    ASSERT_EQ(modelview_show(large.h, config.get(), nullptr, 0), 0);
    const gm_point kept = viewPoint();
    EXPECT_NEAR(kept.y, 1.0, 1e-9) << "the user's right view stays";
    double largeScale = 0;
    qd_zoom_get(qd(), &largeScale);
    // Asks only that the scale has changed, by more than a billionth of the old one, not in which
    // direction.
    EXPECT_GT(std::fabs(largeScale - smallScale), 1e-9 * std::fabs(smallScale)) << "zoomed to the new extents";
    ASSERT_EQ(modelview_show(large.h, config.get(), nullptr, 1), 0);
    EXPECT_NEAR(viewPoint().y, -1 / std::sqrt(3.0), 1e-9) << "the reset takes the model's view point";
}

TEST_F(ModelViewTest, BadInputChangesNothingAndAFailedPictureStillSetsTheLamps)
{
    Model model(litModel(nineLamps()));
    EXPECT_EQ(modelview_show(nullptr, config.get(), nullptr, 1), -1);
    EXPECT_EQ(modelview_show(model.h, nullptr, nullptr, 1), -1);
    // The 7 in slot 1 is a mark: none of the lamps used here has that x, so its loss shows that
    // the lamps were set again.
    qd_lampdata marked = {};
    marked.enabled = 1;
    marked.position[0] = 7.0f;
    ASSERT_EQ(qd_set_lampdata(qd(), 1, &marked), 0);
    qd_lampdata got;
    qd_get_lampdata(qd(), 1, &got);
    float x = got.position[0];
    EXPECT_EQ(x, 7.0f) << "untouched by the refused calls";
    // A handle the engine does not take: no picture, the default lighting.
    std::vector<uint8_t> notAModel(4096, 0);
    // The call reports failure for the missing picture, yet the mark in slot 1 must be gone
    // afterwards, because the lamps are set all the same.
    EXPECT_EQ(modelview_show(reinterpret_cast<qm_handle>(notAModel.data()), config.get(), nullptr, 1), -1);
    qd_get_lampdata(qd(), 1, &got);
    x = got.position[0];
    EXPECT_NE(x, 7.0f);
    // A show that fails must leave button 583 usable; only a successful one disables it.
    EXPECT_TRUE(IsWindowEnabled(button));
    modelview_close();
    EXPECT_EQ(modelview_show(model.h, config.get(), nullptr, 1), -1) << "without a view";
}

TEST_F(ModelViewTest, TheWindowsEndForgetsBothHandles)
{
    // Only the stored handles are dropped. The window itself lives on as a child of the host and
    // ends with it in TearDown.
    EXPECT_EQ(qmd_brenno_cb(qd(), QD_CB_DESTROY, 0, 0), 1);
    EXPECT_EQ(modelview_window(), nullptr);
    EXPECT_EQ(modelview_handle(), nullptr);
    EXPECT_FALSE(modelview_exists());
    EXPECT_EQ(modelview_close(), 0) << "nothing left to close";
    // With the handles forgotten, this makes a new window instead of moving the old one.
    ASSERT_NE(modelview_create(host, 20, 20, 400, 300), nullptr);
    EXPECT_NE(modelview_close(), 0);
    EXPECT_EQ(modelview_window(), nullptr);
}

TEST_F(ModelViewTest, TheSunkenFrameAroundTheView)
{
    HDC screen = GetDC(host);
    // The frame is painted into a memory bitmap of the host's size, so other windows on the screen
    // cannot affect the pixels.
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 480, 380);
    ReleaseDC(host, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all = {0, 0, 480, 380};
    // Black marks what the painting leaves alone; the last check looks for it in the middle of the
    // view area.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    modelview_paint_frame(dc);
    // View area x 20, y 20, w 400, h 300.
    const struct {
        int x, y, colour;
    } checks[] = {
        {200, 320, COLOR_BTNFACE},   {420, 100, COLOR_BTNFACE},   {200, 321, COLOR_3DHILIGHT},
        {421, 100, COLOR_3DHILIGHT}, {19, 100, COLOR_BTNSHADOW},  {200, 19, COLOR_BTNSHADOW},
        {18, 100, COLOR_BTNSHADOW},  {200, 18, COLOR_BTNSHADOW},
    };
    for (const auto& c : checks)
        EXPECT_EQ(GetPixel(dc, c.x, c.y), GetSysColor(c.colour)) << c.x << ", " << c.y;
    EXPECT_EQ(GetPixel(dc, 200, 200), RGB(0, 0, 0)) << "the view area itself is the window's";
    // The old bitmap goes back into the DC first, because GDI does not delete a bitmap that is
    // still selected.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

TEST_F(ModelViewTest, TheRenderedPicture)
{
    Model model(litModel(nineLamps()));
    // The dimension mode puts the blue texts into the compared picture as well, so lamps, texture
    // and texts are covered together.
    psel_content_mode() = PSEL_MODE_MODEL_DIMENSIONS;
    ASSERT_EQ(modelview_show(model.h, config.get(), nullptr, 1), 0);
    const tavtest::Image shot = shown();
    ASSERT_FALSE(shot.empty());
    // A pixel near the corner, away from the zoomed model, tests the background apart from the
    // full comparison.
    EXPECT_EQ(shot.at(2, 2), 0xF1F1F1u) << "the view's background";
    EXPECT_EQ(tavtest::compareWithGolden(shot, L"mainprogram/modelview/tests/data/modelview_lamps.png", 24, 0.02),
              "");
}

} // namespace
