// The preview control: see qm_preview_wnd.h.
#include "model/preview/qm_preview_wnd.h"

#include <memory>
#include <new>

#include "geometry/generators/gm_generate.h"
#include "geometry/kernel/gm_model_trans.h"
#include "geometry/kernel/gm_point.h"
#include "geometry/pictures/gm_edgepic.h"
#include "model/draw/qm_edgepic_draw.h"
#include "model/engine/qm_api.h"

namespace qm_preview_wnd_detail {

// Implements a child window that keeps one edge picture, its pens and its dimension text settings
// in a heap record reached through the window's extra bytes. The window procedure creates that
// record, paints from it and deletes it. The exported functions look the record up by dialog and
// id, and the picture setters empty the old picture before they fill it and invalidate the
// control. Drawing happens later, in WM_PAINT, so a setter returns before anything changes on
// screen.
constexpr float kDefaultDimTextHeight = 50.0f;
constexpr COLORREF kDefaultDimTextColour = RGB(255, 0, 0);
constexpr int kHiddenPenRemoved = 99;

// The record behind one control, kept in its extra window bytes.
struct PreviewRecord {
    gm_model picture{};
    HPEN pens[QM_PREVIEW_PENS] = {};
    float dimTextHeight = kDefaultDimTextHeight;
    COLORREF dimTextColour = kDefaultDimTextColour;

    PreviewRecord() { gm_model_init(&picture); }
    // Runs from WM_DESTROY. The record owns its pens, so each slot that was filled is deleted here
    // together with the picture's nodes.
    ~PreviewRecord()
    {
        for (HPEN& p : pens) {
            if (p) {
                DeleteObject(p);
            }
        }
        gm_model_release(&picture);
    }
    // A copy would hold the same pen handles and picture storage, and both destructors would then
    // free them.
    PreviewRecord(const PreviewRecord&) = delete;
    PreviewRecord& operator=(const PreviewRecord&) = delete;
};

// Null for a null window and also for a control whose slot is empty, either because the allocation
// in WM_CREATE failed or because WM_DESTROY has run.
PreviewRecord* recordOf(HWND wnd)
{
    return wnd ? reinterpret_cast<PreviewRecord*>(GetWindowLongPtrW(wnd, 0)) : nullptr;
}

// The control and its record; both null when either is missing.
PreviewRecord* findRecord(HWND dialog, int id, HWND* control)
{
    *control = dialog ? GetDlgItem(dialog, id) : nullptr;
    PreviewRecord* r = recordOf(*control);
    if (!r) {
        *control = nullptr;
    }
    return r;
}

// Only marks the client area as dirty. TRUE has the class brush erase the previous picture before
// the next WM_PAINT draws.
void repaint(HWND control)
{
    InvalidateRect(control, nullptr, TRUE);
}

// The picture = the model's self-hidden edge picture seen along dir, in the eye's coordinates.
int showSelfHidden(PreviewRecord* r, const gm_model* model, const gm_point* dir)
{
    // Works on a copy, because normalising must not change the caller's direction.
    gm_point d = *dir, up;
    gm_vector_normalize(&d);
    gm_vector_default_normal(&d, &up);
    gm_eyeinfo eye;
    gm_eyeinfo_init(&eye, &d, &up);
    const int rc = gm_model_create_selfhided_edgepic(model, &eye, &r->picture, 0, kHiddenPenRemoved);
    // The edges come out in the model's coordinates, while the drawing expects x right and y up as
    // the eye sees them. This transforms everything in the record's picture, so callers must empty
    // it first or older nodes would be moved again.
    gm_model_trans_to_cs(&r->picture, &eye.system);
    return rc;
}

void paint(HWND wnd)
{
    PAINTSTRUCT ps;
    // BeginPaint and EndPaint run even without a picture: they validate the update region, and
    // without them Windows would keep sending WM_PAINT.
    HDC dc = BeginPaint(wnd, &ps);
    PreviewRecord* r = recordOf(wnd);
    if (r && r->picture.count > 0) {
        RECT rc;
        GetClientRect(wnd, &rc);
        // Leaves a margin around the drawing: a client area of 240 x 180 gives the rectangle 3, 3
        // to 236, 176.
        rc.left += 3;
        rc.top += 3;
        rc.right -= 4;
        rc.bottom -= 4;
        // Restoring the saved state deselects whatever the drawing selected, so that a later
        // DeleteObject on a record's pen does not meet a pen still in use by this DC.
        const int saved = SaveDC(dc);
        qm_draw_edgepic_dc(dc, &rc, &r->picture, r->dimTextColour, r->dimTextHeight, r->pens, QM_PREVIEW_PENS);
        RestoreDC(dc, saved);
    }
    EndPaint(wnd, &ps);
}

LRESULT CALLBACK previewProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE:
        // A failed allocation stores null and the window is still created; it then paints only its
        // background, and the exported functions treat it as missing.
        SetWindowLongPtrW(wnd, 0, reinterpret_cast<LONG_PTR>(new (std::nothrow) PreviewRecord()));
        return 0;
    case WM_DESTROY:
        delete recordOf(wnd);
        // Clears the slot, since the window still exists for a moment and a later lookup must not
        // find the deleted record.
        SetWindowLongPtrW(wnd, 0, 0);
        return 0;
    case WM_PAINT:
        paint(wnd);
        return 0;
    default:
        return DefWindowProcW(wnd, msg, wp, lp);
    }
}

} // namespace qm_preview_wnd_detail

ATOM qm_prwcontrol_register_class(HINSTANCE instance)
{
    WNDCLASSW wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = qm_preview_wnd_detail::previewProc;
    // One slot that holds the record pointer, at its natural size.
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    // A class brush given as a system colour is the colour index plus 1, so that index 0 differs
    // from a null brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    wc.lpszClassName = QM_PREVIEW_CLASS;
    return RegisterClassW(&wc);
}

// Windows refuses this while a window of the class still exists, so the dialogs must be closed
// first.
BOOL qm_prwcontrol_unregister_class(HINSTANCE instance)
{
    return UnregisterClassW(QM_PREVIEW_CLASS, instance);
}

HPEN qm_prwcontrol_init_pen(HWND dialog, int id, int pen, int style, int width, COLORREF colour)
{
    HWND control;
    qm_preview_wnd_detail::PreviewRecord* r = qm_preview_wnd_detail::findRecord(dialog, id, &control);
    if (!r) {
        return nullptr;
    }
    // Pens are numbered from 1 but stored from 0: pen 20 goes to slot 19, and 0 or 21 is turned
    // away.
    if (pen < 1 || pen > QM_PREVIEW_PENS) {
        // Nonzero, so that callers see the control was there; it is no pen.
        return reinterpret_cast<HPEN>(static_cast<INT_PTR>(1));
    }
    if (r->pens[pen - 1]) {
        DeleteObject(r->pens[pen - 1]);
    }
    // The record keeps ownership of the pen it returns, so the caller must not delete it. The new
    // pen shows at the next paint, as nothing is invalidated here.
    r->pens[pen - 1] = CreatePen(style, width, colour);
    return r->pens[pen - 1];
}

BOOL qm_prwcontrol_init_dimtextcolor(HWND dialog, int id, COLORREF colour)
{
    HWND control;
    qm_preview_wnd_detail::PreviewRecord* r = qm_preview_wnd_detail::findRecord(dialog, id, &control);
    if (!r) {
        return FALSE;
    }
    r->dimTextColour = colour;
    return TRUE;
}

void qm_prwcontrol_reset_pic(HWND dialog, int id)
{
    HWND control;
    qm_preview_wnd_detail::PreviewRecord* r = qm_preview_wnd_detail::findRecord(dialog, id, &control);
    if (!r) {
        return;
    }
    // Pens, text colour and text height stay as they were for the next picture.
    gm_model_reset(&r->picture);
    qm_preview_wnd_detail::repaint(control);
}

void qm_prwcontrol_set_edgepic(HWND dialog, int id, const gm_model* edgePicture)
{
    HWND control;
    qm_preview_wnd_detail::PreviewRecord* r = qm_preview_wnd_detail::findRecord(dialog, id, &control);
    if (!r) {
        return;
    }
    gm_model_reset(&r->picture);
    // A null or empty source leaves the picture emptied above, so the call then clears the
    // control.
    if (edgePicture && edgePicture->count > 0) {
        gm_model_append_model(&r->picture, edgePicture);
    }
    qm_preview_wnd_detail::repaint(control);
}

void qm_prwcontrol_set_gmmodel(HWND dialog, int id, const gm_model* model, const gm_point* direction)
{
    HWND control;
    qm_preview_wnd_detail::PreviewRecord* r = qm_preview_wnd_detail::findRecord(dialog, id, &control);
    if (!r) {
        return;
    }
    gm_model_reset(&r->picture);
    if (model && direction) {
        qm_preview_wnd_detail::showSelfHidden(r, model, direction);
    }
    qm_preview_wnd_detail::repaint(control);
}

int qm_prwcontrol_set_pyrrin(HWND dialog, int id, pyrrin_datatype* h, int setDefaults)
{
    HWND control;
    qm_preview_wnd_detail::PreviewRecord* r = qm_preview_wnd_detail::findRecord(dialog, id, &control);
    if (!r) {
        return -1;
    }
    gm_model_reset(&r->picture);
    if (setDefaults && qm_set_params_default(h) != 0) {
        return -1;
    }
    // The height stays in the record and also applies to pictures set later by the other setters.
    r->dimTextHeight = qm_get_dimtxt_height(h);
    gm_model source;
    gm_model_init(&source);
    int rc = qm_create_pic(h, &source);
    if (rc == 0) {
        gm_point view{0, 0, 0};
        qm_get_default_viewpoint(h, &view.x, &view.y, &view.z);
        // The view point lies on the viewer's side, while the projection wants the direction of
        // sight: a view point of 0, 0, 1 becomes the direction 0, 0, -1.
        gm_vector_negation(&view);
        qm_preview_wnd_detail::showSelfHidden(r, &source, &view);
    }
    // The node model is only an intermediate and is released whether or not the picture was built.
    gm_model_release(&source);
    qm_preview_wnd_detail::repaint(control);
    return rc == 0 ? 0 : -1;
}
