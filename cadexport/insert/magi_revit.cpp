/*
 * Exports a designed product for Revit as a product database file plus an XML text on the
 * clipboard that names the file and the keys in it. magirevit_from_block turns the method call
 * block into a magirevit_product, and magirevit_run takes it from there: it sets up the database,
 * settles device type and design case, creates the products and only then builds the XML from the
 * resulting path and keys. A record shared through magirevit_remembered carries the choices from
 * one run to the next for the same codes.
 */
#include "insert/magi_revit.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

#include "base/cadexp_message.h"
#include "beams/qpbe_code.h"
#include "dialogs/magi_dialogs.h"
#include "gwmem.h"
#include "insert/magidrop_prepare.h"
#include "language/qlg_texts.h"
#include "messages/qa_msgwnd.h"
#include "productdb/magi_productdb.h"
#include "water/magi_water.h"

namespace magi_revit_detail {

// One slot only: exporting A, then B, then A again starts A from a cleared record.
struct Remembered {
    char key[MAGIDROP_KEY_SIZE] = {};
    bool used = false;
    magirevit_record record{};
};

Remembered& remembered()
{
    static Remembered r;
    return r;
}

void clipboardFailed(HWND owner)
{
    cadexp_warn(owner, 26305, "Copying Revit XML code to clipboard failed!");
}

// With a length of -1 the terminator is converted and counted too, so "abc" gives n = 4 and the
// result is cut to 3. A failed conversion gives n = 0 and an empty string.
std::wstring wide(const std::string& text)
{
    std::wstring out(text.size() + 1, L'\0');
    const int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, &out[0], static_cast<int>(out.size()));
    out.resize(n > 0 ? static_cast<size_t>(n - 1) : 0);
    return out;
}

} // namespace magi_revit_detail

magirevit_record* magirevit_remembered(const char* code, const char* plenumcode)
{
    auto& r = magi_revit_detail::remembered();
    char key[MAGIDROP_KEY_SIZE];
    magidrop_code_key(code, plenumcode, key);
    // The flag forces the reset on the first call, whatever the untouched key compares to.
    if (!r.used || std::strcmp(key, r.key) != 0) {
        r.record = magirevit_record{};
        r.record.designcase = MAGIDROP_CASE_NORMAL;
        std::memcpy(r.key, key, sizeof key);
        r.used = true;
    }
    return &r.record;
}

bool magirevit_xml(CMagiXml& xml, const char* magiclass, const char* path, const char* familykey,
                   const char* productkey, float airflow, float pressure, int16_t rfamode, bool beam,
                   int16_t coilstate)
{
    // Clearing first lets a caller reuse the object. Room is not checked per element, only once at
    // the end.
    xml.clear();
    xml.declaration("utf-16");
    xml.open("tavProduct");
    xml.element("qpdClass", "", magiclass);
    xml.element("qpdFileName", "", path);
    xml.element("qpdFamilykey", "", familykey);
    xml.element("qpdId", "", productkey);
    // At 0.5 l/s or less the product counts as having no airflow, and both air elements are left
    // out together. magirevit_run uses the same limit when it decides whether to ask for a
    // pressure.
    if (airflow > 0.5f) {
        xml.element_float("qvAir_ls", "", airflow, 1);
        xml.element_float("dpTot_Pa", "", pressure, 1);
    }
    xml.element_int("rfaMode", "", rfamode);
    if (beam)
        xml.element_int("coilType", "", coilstate);
    xml.close("tavProduct");
    return !xml.overflowed();
}

// The block belongs to this function from its allocation until SetClipboardData succeeds, so each
// failure in between frees it. After success it must not be freed or written here.
bool magirevit_to_clipboard(HWND owner, const wchar_t* text)
{
    const UINT format = RegisterClipboardFormatW(L"ARVELA_TAV_EXPORT");
    if (!format) {
        magi_revit_detail::clipboardFailed(owner);
        return false;
    }
    const size_t length = std::wcslen(text);
    HGLOBAL block = nullptr;
    // The size is in bytes and includes the terminator: 10 characters need (10 + 1) * 2 = 22.
    auto* data = static_cast<wchar_t*>(gwGmallocH(static_cast<int32_t>((length + 1) * sizeof(wchar_t)), &block));
    if (!data) {
        magi_revit_detail::clipboardFailed(owner);
        return false;
    }
    std::memcpy(data, text, (length + 1) * sizeof(wchar_t));
    // The block must not stay locked when it is handed to the clipboard.
    GlobalUnlock(block);
    if (!OpenClipboard(owner)) {
        GlobalFree(block);
        magi_revit_detail::clipboardFailed(owner);
        return false;
    }
    // Emptying drops the old contents and makes the window that opened the clipboard its owner,
    // which has to happen before data is set.
    if (!EmptyClipboard()) {
        CloseClipboard();
        GlobalFree(block);
        magi_revit_detail::clipboardFailed(owner);
        return false;
    }
    // The clipboard owns the block once it is set.
    const bool set = SetClipboardData(format, block) != nullptr;
    // Closed before the result is looked at, so other programs are not kept from the clipboard
    // while a failure is reported.
    CloseClipboard();
    if (!set) {
        GlobalFree(block);
        magi_revit_detail::clipboardFailed(owner);
    }
    return set;
}

int magirevit_run(HWND owner, const magirevit_product& product, int16_t rfamode)
{
    CMagiProductDb db(MAGI_EXPORT_REVIT);
    magirevit_record* record = magirevit_remembered(product.code, product.plenumcode);
    record->rfamode = rfamode;
    // With a validity of 0 the Normal airflow stays what an earlier run with the same codes left,
    // or 0 in a fresh record.
    if (product.validity != 0)
        record->airflow[MAGIDROP_CASE_NORMAL] = product.airflow;
    // The design row replaces all three airflows, including the Normal one just set.
    if (product.zunt && product.zuntrow) {
        for (int i = 0; i < 3; ++i)
            record->airflow[i] = product.zuntairflow[i];
        db.set_zunt_pelmo_value(product.zuntvalue);
    }
    if (!db.open_file(owner, "_revit", false))
        return -1;
    const char* cls = "NEJ";
    // A panel keeps the fixed class and skips the operation point check. Other products take their
    // class from the operation point.
    if (!product.panel) {
        if (!magidrop_check_operation_point(owner, product.validity, product.cls))
            return -1;
        cls = product.cls;
    }
    db.set_properties(product.pairs, product.npairs, product.accessories ? product.accessories : "");
    db.set_plenum_properties(product.plenumpairs, product.plenumpairs ? product.nplenumpairs : 0);
    db.set_panel_mode(product.panel);
    if (!db.setup(owner, cls, "", "", product.code, product.plenumcode ? product.plenumcode : "",
                  product.modelname ? product.modelname : "", product.adjust[0], product.adjust[1], product.cflag,
                  product.supplykind, static_cast<int16_t>(record->rfamode)))
        return -1;
    magidrop_flags flags{};
    db.dialog_flags(&flags, 0, false);
    // This class wins over the flags. If neither branch applies, the device type stays as the
    // record holds it.
    if (std::strcmp(cls, "ZUV") == 0)
        record->devicetype = MAGI_DEVICE_OTHER;
    else if (flags.beam || flags.passive || flags.panel)
        record->devicetype = MAGI_DEVICE_BEAM;
    // The dialog edits a copy and only the design case is taken back, so cancelling leaves the
    // record's choice as it was.
    if (product.zunt) {
        magidrop_data data{};
        data.designcase = record->designcase;
        for (int i = 0; i < 3; ++i)
            data.airflow[i] = record->airflow[i];
        if (!design_case_dialog(owner, &data))
            return -1;
        record->designcase = data.designcase;
    }
    db.set_device_type(record->devicetype);
    db.set_design_case(record->designcase);
    if (flags.beam || flags.passive)
        db.append_coil_type();
    if (!db.create_products(owner))
        return -1;
    char path[MAGI_QPD_PATH_SIZE + 1];
    if (!db.file_path(path, sizeof path))
        return -1;
    char productkey[MAGI_PRODUCT_KEY_MAX + 1];
    db.part_key(owner, 1, productkey, sizeof productkey);
    char familykey[100];
    const int16_t type = record->devicetype;
    // For other device types the product key serves as the family key too.
    if (type == MAGI_DEVICE_AIR || type == MAGI_DEVICE_BEAM || type == MAGI_DEVICE_OTHER)
        db.family_key(familykey, sizeof familykey);
    else
        std::snprintf(familykey, sizeof familykey, "%s", productkey);
    char magiclass[MAGI_CLASS_SIZE + 1] = "", typename_[100] = "";
    db.class_names(cls, magiclass, typename_);
    // The case indexes the three airflows below, so a value outside Min to Boost falls back to
    // Normal.
    const int16_t dcase = record->designcase >= MAGIDROP_CASE_MIN && record->designcase <= MAGIDROP_CASE_BOOST
                              ? record->designcase
                              : static_cast<int16_t>(MAGIDROP_CASE_NORMAL);
    const float airflow = record->airflow[dcase];
    record->pressure = airflow > 0.5f ? db.min_total_pressure(airflow) : 0.0f;
    CMagiXml xml;
    const bool beam = type == MAGI_DEVICE_BEAM;
    const int16_t coil = static_cast<int16_t>(magi_water_coil_state(flags.passive, product.params));
    if (!magirevit_xml(xml, magiclass, path, familykey, productkey, airflow, record->pressure,
                       static_cast<int16_t>(record->rfamode), beam, coil)) {
        magi_revit_detail::clipboardFailed(owner);
        return -1;
    }
    if (!magirevit_to_clipboard(owner, xml.text()))
        return -1;
    char text[600];
    qlg_copy_def(text, 24140, sizeof text, "Revit data exported succesfully!\r\nUse Revit plugin to read data.");
    std::string message = text;
    char warning[300];
    // A warning does not stop the export. It is added to the success message, which is then shown
    // with 15 instead of 5 as its time.
    const bool warned = db.connection_warning(warning, sizeof warning);
    if (warned)
        message += std::string("\r\n\r\n") + warning;
    qa_modeless_timedmsgbox(owner, magi_revit_detail::wide(message).c_str(), warned ? 15 : 5, warned ? 1 : 0);
    return 0;
}

int magirevit_from_block(const ombr_methoddatatype* block, int rfamode)
{
    if (rfamode < 0)
        return -1;
    magidrop_source source;
    if (!magidrop_read_block(block, &source))
        return -1;
    // The product mostly points at texts and pairs supplied through source, which therefore has to
    // live until magirevit_run returns.
    magirevit_product product{};
    magidrop_put_source(source, product);
    product.plenumpairs = source.plenumpairs;
    product.nplenumpairs = source.nplenumpairs;
    product.cls = source.cls;
    product.validity = source.validity;
    product.airflow = source.airflow;
    product.cflag = source.cflag;
    product.supplykind = source.supplykind;
    product.panel = source.panel;
    product.zunt = hbn_is_zunt_pelmo_beam(source.code) != 0;
    if (product.zunt) {
        // The values are copied whether or not a row was found; magirevit_run looks at zuntrow
        // before it uses them.
        magidrop_zunt_values zunt;
        product.zuntrow = magidrop_zunt_row(block, source, &zunt);
        for (int i = 0; i < 3; ++i)
            product.zuntairflow[i] = zunt.airflow[i];
        product.zuntvalue = zunt.value;
    }
    // Limited before narrowing to 16 bits: 40000 becomes 32767 instead of wrapping to a negative
    // mode.
    return magirevit_run(source.owner, product, static_cast<int16_t>(std::min(rfamode, 32767)));
}
