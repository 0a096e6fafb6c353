// Instances of the drawing control: the live list, defaults, creation and release.
#include "drawing/control/qd_instance.h"

#include "drawing/control/qd_array.h"
#include "drawing/control/qd_cursor.h"
#include "drawing/control/qd_lighting.h"
#include "drawing/control/qd_module.h"
#include "drawing/control/qd_objlist.h"
#include "drawing/control/qd_pens.h"
#include "drawing/control/qd_wndproc.h"
#include "drawing/gl/qd_gl.h"
#include "drawing/view/qd_view_extents.h"
#include "drawing/view/qd_view_zoom.h"
#include "geometry/pictures/gm_edgepic.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

// The instances alive in this process; a handle is read only when it is found here.
std::vector<const qd_handle_type*> g_live;

constexpr int32_t kNoViewport[4] = {0, 0, 0, 0};

void clientCentre(qd_handle_type* h)
{
    RECT client{};
    GetClientRect(h->window, &client);
    h->centrePixel[0] = (client.left + client.right) / 2;
    h->centrePixel[1] = (client.top + client.bottom) / 2;
}

// Fills a fresh block in dependent steps: plain defaults, pens and cursors, empty arrays and
// models, and last the view set-up, which works on the values stored before it.
void initRecord(qd_handle_type* h, HWND window, int flags, const int32_t viewport[4])
{
    // Must come first: fields not set below rely on being 0. On a record in use it would lose the
    // pointers to everything owned.
    std::memset(h, 0, sizeof *h);
    h->tag = QD_TAG;
    h->noHorizontalScrollBar = (flags & 1) ? 1 : 0;
    h->noVerticalScrollBar = (flags & 2) ? 1 : 0;
    // Together these are mask 0x1E00: rectangle selection, click selection, the OpenGL format test
    // and blending by source alpha.
    for (int bit = 9; bit <= 12; ++bit)
        h->enableFlags[bit] = 1;
    h->tooltipTimeout = 500;
    h->window = window;
    if (window) {
        clientCentre(h);
    } else {
        std::copy(viewport, viewport + 4, h->viewport);
        // A viewport at 10, 20 of 400 by 300 has its centre pixel at 210, 170.
        h->centrePixel[0] = viewport[0] + viewport[2] / 2;
        h->centrePixel[1] = viewport[1] + viewport[3] / 2;
    }
    h->dragDelay = 250;
    h->backgroundColour = GetSysColor(COLOR_WINDOW);
    h->snapMarkColour = RGB(255, 255, 0);
    const uint8_t grey[3] = {128, 128, 128}, red[3] = {255, 0, 0};
    std::copy(grey, grey + 3, h->renderedBackground);
    std::copy(red, red + 3, h->renderedHighlight);
    h->scale[0] = h->scale[1] = 1.0;
    qd_pens_init(h);
    h->dimArrowLength = -8.0;
    h->dimensionFont = qd_dimension_font{0, 0, 0, 1, 100.0f};
    h->originMarkSize = 40.0f;
    if (window)
        qd_cursors_load(h);

    h->nextObjectId = 1;
    for (qdarray& list : h->objectLists)
        qdarray_init(&list, sizeof(qd_object));
    h->hiddenLineMarker = 98;
    h->planView = 1;
    h->viewIsWorld = 1;

    gm_cs_identity(&h->viewSystem);
    h->viewPoint = {0, 0, 1};
    h->upVector = {0, 1, 0};
    h->viewDirection = {0, 0, -1};
    gm_eyeinfo_init(&h->eye, &h->viewDirection, &h->upVector);
    gm_cs_identity(&h->lastEditSystem);
    h->coordScale = 1.0;
    h->curveStep = 11.25;
    h->hiddenLineOption = 16;
    h->surfaceFlags = 8;

    qdarray_init(&h->bitmaps, sizeof(qd_bmp_entry));
    qdarray_init(&h->textures, sizeof(qd_texture));
    qdarray_init(&h->selection, sizeof(qd_selset_item));
    qdarray_init(&h->savedObjects, sizeof(qd_object));
    qdarray_init(&h->osnap.marks, sizeof(qd_osnap_mark));
    h->osnap.searchDistance = 20;
    h->osnap.halfSize = 3;
    qdarray_init(&h->polylinePoints, sizeof(gm_point));
    qd_object_init(&h->tmpFigure);
    qd_object_init(&h->tempObject);
    gm_model_init(&h->tempPicture);
    gm_model_init(&h->selectionSnapPoints);
    h->edit.dragDirection = {1, 0, 0};
    h->edit.rotationDirection = {1, 0, 0};

    h->limits[0] = {0, 0, 0};
    h->limits[1] = {10000, 10000, 10000};
    h->gridStep = 1000.0;
    h->snapStep = 50.0;
    h->angleStep = 5.0;
    h->snapOn = 1;
    h->gridMode = 3;
    h->searchPixels = 5;
    // 5 search pixels at the starting scale of 1.0 pixel per unit.
    h->searchUnits = 5.0;
    // The middle of the default limits, 0 to 10000.
    h->zoomCentre[0] = h->zoomCentre[1] = 5000.0;

    qd_extents_update(h);
    qd_centre_update(h);
    qd_zoom_fit(h, 0.8, h->drawingBox);
    // Measured again after the fit, so that the centre pixel matches the client area as the set-up
    // left it.
    if (window)
        clientCentre(h);
    qd_lamps_default(h);
}

// The OpenGL context goes first, while the record still holds its window and device context. An
// array or model added to the record needs its release here too.
void releaseRecord(qd_handle_type* h)
{
    qd_gl_delete_context(h);
    for (qdarray& list : h->objectLists)
        qd_objlist_free(&list);
    h->nextObjectId = 1;
    qd_pens_release(h);
    qd_cursors_destroy(h);
    qdarray_release(&h->selection);
    qd_objlist_free(&h->savedObjects);
    qdarray_release(&h->polylinePoints);
    qdarray_release(&h->osnap.marks);
    qd_object_free_models(&h->tmpFigure);
    qd_object_free_models(&h->tempObject);
    gm_model_release(&h->tempPicture);
    gm_model_release(&h->selectionSnapPoints);
    qd_textures_free(h);
    qd_bitmaps_free(h);
    // Last, because it wipes the pointers the calls above need; it also clears the tag.
    std::memset(h, 0, sizeof *h);
}

} // namespace

// Compares addresses and never reads through h, so a pointer to a freed record can be tested.
int qd_instance_is_live(const qd_handle_type* h)
{
    return h && std::find(g_live.begin(), g_live.end(), h) != g_live.end();
}

qd_handle_type* qd_check_handle(qd_handle_type* h)
{
    if (!h)
        return nullptr;
    // The order matters: the tag is read only once the list has shown that the record exists. A
    // null handle was turned away above without a warning.
    if (!qd_instance_is_live(h) || h->tag != QD_TAG) {
        qd_warning("Invalid interface handle");
        return nullptr;
    }
    return h;
}

// The record is raw memory without constructors, taken through the replaceable allocator and given
// back with std::free. Null means that the block or its place in the live list could not be had.
qd_handle_type* qd_instance_create(HWND window, int flags, const int32_t viewport[4])
{
    auto* h = static_cast<qd_handle_type*>(qd_mem_realloc(nullptr, sizeof(qd_handle_type)));
    if (!h)
        return nullptr;
    // Live from the start: the set-up runs code that checks the handle.
    try {
        g_live.push_back(h);
    } catch (const std::bad_alloc&) {
        std::free(h);
        return nullptr;
    }
    initRecord(h, window, flags, viewport ? viewport : kNoViewport);
    return h;
}

// Taken off the list first, so code run during the release that checks the handle finds it dead.
// The handle itself is not checked here; the caller must pass a live one.
void qd_instance_destroy(qd_handle_type* h)
{
    g_live.erase(std::remove(g_live.begin(), g_live.end(), h), g_live.end());
    releaseRecord(h);
    std::free(h);
}

qd_handle_type* qd_create_without_wnd(int x, int y, int width, int height)
{
    qd_gdiplus_start();
    const int32_t viewport[4] = {x, y, width, height};
    qd_handle_type* h = qd_instance_create(nullptr, 0, viewport);
    if (!h) {
        qd_warning("Out of memory (3)");
        return nullptr;
    }
    // Replaces the default of 3, which initRecord gives to instances of both kinds.
    h->gridMode = 0;
    h->callback = brenno_default_callback;
    return h;
}

// An instance with a window is refused, since its window would still hold the address of the freed
// record.
int qd_release(qd_handle_type* h)
{
    if (!qd_check_handle(h) || h->window)
        return -1;
    qd_instance_destroy(h);
    return 0;
}

qd_handle_type* qd_create_wnd_ex(HWND parent, HWND* window, int x, int y, int width, int height,
                                 qd_callback_fnc callback, uint16_t flags)
{
    // Cleared at the start, so each failure below leaves the caller with a null window.
    if (window)
        *window = nullptr;
    qd_module_state* m = qd_module();
    // The class must be registered before its name can be used to create a window.
    if (m->level < 2)
        qd_register_once();
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    // Here a set bit adds a scroll bar, while in qd_instance_create the same bit marks that bar as
    // absent.
    if (flags & 1)
        style |= WS_HSCROLL;
    if (flags & 2)
        style |= WS_VSCROLL;
    HWND wnd = CreateWindowExW(0, m->className, L"", style, x, y, width, height, parent, nullptr, m->instance, nullptr);
    if (!wnd)
        return nullptr;
    // No instance is created here: it is read back from the window, which must have received it
    // while CreateWindowExW ran.
    qd_handle_type* h = qd_window_instance(wnd);
    if (!h) {
        // The window was made without its instance: nothing could use it.
        DestroyWindow(wnd);
        return nullptr;
    }
    // Stored only now, so the host gets no events from the creation of the window.
    h->callback = callback ? callback : brenno_default_callback;
    if (window)
        *window = wnd;
    return h;
}

// Flags 3 ask for both scroll bars.
qd_handle_type* qd_create_wnd(HWND parent, HWND* window, int x, int y, int width, int height, qd_callback_fnc callback)
{
    return qd_create_wnd_ex(parent, window, x, y, width, height, callback, 3);
}

// Attaches the host to a control window that already exists, such as a dialog item, and turns
// rectangle selection (bit 9) off for it.
qd_handle_type* qd_init_qd_ctrl(HWND control, qd_callback_fnc callback)
{
    qd_handle_type* h = qd_window_instance(control);
    if (!h)
        return nullptr;
    h->callback = callback ? callback : brenno_default_callback;
    h->enableFlags[9] = 0;
    return h;
}

qd_handle_type* qd_init_ctrl(HWND dialog, int item, qd_callback_fnc callback)
{
    return qd_init_qd_ctrl(GetDlgItem(dialog, item), callback);
}

qd_handle_type* qd_get_hqd(HWND dialog, int item)
{
    return qd_window_instance(GetDlgItem(dialog, item));
}

// Null for a dead handle and for a window-less instance alike.
HWND qd_hwnd(qd_handle_type* h)
{
    return qd_check_handle(h) ? h->window : nullptr;
}

// Extra word 0 is read as a pointer only after the class atom and the window procedure have both
// matched, because another class may keep anything there. A subclassed control has a different
// procedure and so gives null.
qd_handle_type* qd_window_instance(HWND window)
{
    const qd_module_state* m = qd_module();
    if (!window || !IsWindow(window) || m->classAtom == 0)
        return nullptr;
    if (GetClassWord(window, GCW_ATOM) != m->classAtom)
        return nullptr;
    if (GetWindowLongPtrW(window, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(qd_wndproc_func))
        return nullptr;
    auto* h = reinterpret_cast<qd_handle_type*>(GetWindowLongPtrW(window, 0));
    // The word may be null or outlive its record, so the address must also be in the live list.
    return qd_instance_is_live(h) ? h : nullptr;
}

int qd_is_brenno_window(HWND window)
{
    return qd_window_instance(window) ? 1 : 0;
}

// The answer 0 means not handled, so the built-in commands run and deletions are not refused.
int32_t brenno_default_callback(qd_handle_type*, int32_t, int32_t, int32_t)
{
    return 0;
}

// A null callback, as during set-up, answers 0 just like the default one. The handle is not
// checked, so h must be live.
int32_t qd_send_ex(qd_handle_type* h, int32_t code, int32_t p1, int32_t p2)
{
    return h->callback ? h->callback(h, code, p1, p2) : 0;
}

int32_t qd_send(qd_handle_type* h, int32_t code)
{
    return qd_send_ex(h, code, 0, 0);
}
