// The box room and the nozzle-jet routines of the jet tests.
#include "jet_fake_views.h"

#include <cmath>

#include "services/dsg_jet_view_services.h"
#include "drawing/paint/qd_paint.h"

#include <windows.h>

namespace jettest {

ViewFakes& views()
{
    static ViewFakes fakes;
    return fakes;
}

int boxWallDistance(const loc_roomtype* room, const double point[3], const double direction[3], double* distance)
{
    *distance = 0.0;
    const double dx = direction[0], dy = direction[1];
    const double l = std::hypot(dx, dy);
    if (!room || l < 1e-9)
        return -1;
    const double hx = room->length * 500.0, hy = room->width * 500.0;
    double best = HUGE_VAL;
    if (dx > 0.0)
        best = std::fmin(best, (hx - point[0]) / (dx / l));
    if (dx < 0.0)
        best = std::fmin(best, (-hx - point[0]) / (dx / l));
    if (dy > 0.0)
        best = std::fmin(best, (hy - point[1]) / (dy / l));
    if (dy < 0.0)
        best = std::fmin(best, (-hy - point[1]) / (dy / l));
    *distance = best > 0.0 ? best : 0.0;
    return 0;
}

int fakeNozzleCoeffs(int16_t, const loc_devicetype*, jet_nozzlecoeffstype*)
{
    return views().nozzleAnswer;
}

int fakeNozzleSimulate(qd_handle_type*, loc_roomtype*, loc_devicetype*, const jet_nozzlecoeffstype*, double)
{
    ++views().nozzleSimulations;
    return 0;
}

double fakeValueAt(const loc_roomtype*, double velocity)
{
    return velocity > 0.0 ? views().jetValuePerVelocity / velocity : 0.0;
}

const dsg_jet_viewstype kBoxViews = {boxWallDistance, fakeNozzleCoeffs, fakeNozzleSimulate, fakeValueAt};

void useBoxViews()
{
    dsg_jet_views_set(&kBoxViews);
}

} // namespace jettest

tavtest::Image jettest::drawnPicture(qd_handle_type* qd, int width, int height, long* drawn)
{
    *drawn = 0;
    tavtest::Image image;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr) {
        DeleteDC(dc);
        return image;
    }
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all = {0, 0, width, height};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const bool painted = qd_draw_to_hdc(qd, dc) == 0;
    GdiFlush();
    if (!painted) {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        return image;
    }
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * height);
    const uint32_t* px = static_cast<const uint32_t*>(bits);
    for (size_t k = 0; k < image.pixels.size(); ++k) {
        image.pixels[k] = px[k] & 0x00FFFFFFu;
        *drawn += image.pixels[k] != 0x00FFFFFFu ? 1 : 0;
    }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return image;
}
