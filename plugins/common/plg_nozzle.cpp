/*
 * Finds the row of the call block's first device record that belongs to a product, and turns the
 * record's custom nozzle into parameter items and a text. plg_nozzle_parameters decides whether
 * the nozzle counts: it gets the row from plg_beam_row, checks its values and then has
 * plg_nozzle_text write the text. The stamp is separate and only draws.
 */
#include "plg_nozzle.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "fonts/qa_charset.h"
#include "language/qlg_texts.h"

namespace plg_nozzle_detail {

// The block is packed: its fields are read by copy.
template <typename T>
T field(const void* at)
{
    // The pointer carries no type, so T must have the size and type of the field it points to.
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

void rowA(const dsg_devicetype& d, plg_beamrow* out)
{
    std::memcpy(out->code, d.heatcode, sizeof out->code);
    out->count = field<int16_t>(&d.heatflag1);
    out->adjustment = field<float>(&d.ba5);
    out->airflow = field<float>(&d.bq5);
    out->boostairflow = field<float>(&d.br5);
    out->secondairflow = field<float>(&d.bq7);
    out->pressure = field<float>(&d.bd5);
    out->evalue = field<float>(&d.bc9);
}

void rowB(const dsg_devicetype& d, plg_beamrow* out)
{
    std::memcpy(out->code, d.coolcode, sizeof out->code);
    out->count = field<int16_t>(&d.coolflag1);
    out->adjustment = field<float>(&d.ba1);
    out->airflow = field<float>(&d.bq1);
    out->boostairflow = field<float>(&d.br1);
    out->secondairflow = field<float>(&d.bq3);
    out->pressure = field<float>(&d.bd1);
    out->evalue = field<float>(&d.bca);
}

bool codeIs(const plg_beamrow& row, const char* productcode)
{
    // One zeroed byte beyond the 31 of the row, so a code that fills them all is still terminated.
    char code[sizeof row.code + 1] = "";
    std::memcpy(code, row.code, sizeof row.code);
    return lstrcmpiA(code, productcode) == 0;
}

} // namespace plg_nozzle_detail

bool plg_beam_row(const ombr_methoddatatype* block, const char* productcode, plg_beamrow* out)
{
    namespace d = plg_nozzle_detail;
    const dsg_devicetype& device = block->beamrows[0];
    // out is written before the tests, so after false it holds row B's values. A heating count of
    // 0 also leads on to row B, even when the heating case is set.
    d::rowA(device, out);
    if (d::field<int16_t>(&block->heatingcase) != 0 && out->count > 0 && d::codeIs(*out, productcode))
        return true;
    d::rowB(device, out);
    return out->count > 0 && d::codeIs(*out, productcode);
}

void plg_nozzle_text(const ombr_methoddatatype* block, char* out, int32_t size)
{
    namespace d = plg_nozzle_detail;
    out[0] = '\0';
    const dsg_devicetype& device = block->beamrows[0];
    char code[sizeof device.cnb + 1] = "", name[sizeof device.cni + 1] = "";
    std::memcpy(code, device.cnb, sizeof device.cnb);
    std::memcpy(name, device.cni, sizeof device.cni);
    const int16_t count = d::field<int16_t>(&device.cnc);
    if (count <= 0 || code[0] == '\0' || name[0] == '\0')
        return;
    char title[80], pieces[40];
    qlg_copy_def(title, 24612, sizeof title, "Custom nozzle:");
    qlg_copy_def(pieces, 24614, sizeof pieces, "pcs");
    std::snprintf(out, static_cast<size_t>(size), "%s %s (%s) / %hd %s / %0.1f mm", title, code, name, count, pieces,
                  d::field<float>(&device.cnd));
}

void plg_nozzle_parameters(const ombr_methoddatatype* block, const char* productcode, char* params,
                           int32_t paramsize, char* text, int32_t textsize)
{
    namespace d = plg_nozzle_detail;
    const dsg_devicetype& device = block->beamrows[0];
    plg_beamrow row{};
    // The early returns from here on leave params and text as they came.
    if (d::field<int16_t>(&device.cnbflag) == 0 || !plg_beam_row(block, productcode, &row))
        return;
    const float q = row.airflow - row.secondairflow;
    const float p = row.pressure;
    const float length = d::field<float>(&device.cfl);
    // Written as a negation so that a NaN also returns. Smaller values would print as zero: 0.04
    // as 0.0 in $Q, a length of 0.4 as 0 in $L.
    if (!(q > 0.05f && p > 0.05f && length > 0.5f))
        return;
    char item[40];
    // An airflow of 50 with 20 as second airflow, pressure 80 and length 1200 gives
    // |$Q=30.0|$P=80.0|$L=1200.
    std::snprintf(item, sizeof item, "|$Q=%0.1f|$P=%0.1f|$L=%0.0f", q, p, length);
    // The bound leaves room for the terminator and cuts an item that does not fit; params must
    // arrive terminated and shorter than paramsize.
    std::strncat(params, item, static_cast<size_t>(paramsize) - std::strlen(params) - 1);
    plg_nozzle_text(block, text, textsize);
}

void plg_eto_stamp(HDC dc, int x, int y, int escapement)
{
    char stamp[80], charset[40];
    qlg_copy_def(stamp, 24602, sizeof stamp, "ETO Product");
    qlg_copy_def(charset, 12, sizeof charset, "ANSI");
    HFONT font = CreateFontA(-150, 0, escapement, escapement, FW_BOLD, 0, 0, 0,
                             static_cast<BYTE>(qafont_get_charsetID(charset)), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             DEFAULT_QUALITY, DEFAULT_PITCH, "Arial");
    HGDIOBJ old = SelectObject(dc, font);
    const COLORREF colour = SetTextColor(dc, RGB(197, 225, 237));
    SetTextAlign(dc, TA_CENTER | TA_BASELINE);
    TextOutA(dc, x, y, stamp, static_cast<int>(std::strlen(stamp)));
    SetTextColor(dc, colour);
    SelectObject(dc, old);
    DeleteObject(font);
}
