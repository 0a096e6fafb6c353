// The Bentley exports: the candidate shapes, the availability test and the
// export of one product with its sizes and airflow.
#include "exports/bentley_export.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "entry/dsg_entry.h"
#include "exports/bentley_link.h"
#include "beams/qpbe_code.h"
#include "exports/bentley_settings_dlg.h"
#include "finder/qpca_finder.h"
#include "recset/qpdrecset.h"
#include "varbuf/qa_params.h"
#include "varbuf/qa_varbuf.h"

namespace bentley_export_detail {

enum { SHAPE_ATTRIBUTE = 1110, NOTE_ATTRIBUTE = 1513 };

// The attributes of the code and class read last.
struct ShapeCache {
    std::string code, cls;
    bentley_shapetype shape{};
};
ShapeCache shapeCache;

// The shape of one class: 0 when the record set has a shape of positive
// length, else -1.
int readShape(int16_t handle, const char* code, const std::string& cls, bentley_shapetype* out)
{
    // A failed read is kept as well, with length 0, so asking again for the same pair does not go
    // back to the database.
    if (shapeCache.code != code || shapeCache.cls != cls) {
        bentley_shapetype shape{};
        // A class name that is too long is cut to leave the last byte, which is zero from the
        // initialisation, as the ending null.
        std::memcpy(shape.cls, cls.c_str(), cls.size() < sizeof shape.cls ? cls.size() : sizeof shape.cls - 1);
        qpdrecsettype set;
        qpdrecset_init(&set);
        // The record set is adjusted only after a successful read. If either step fails, the
        // length stays 0 and the class counts as having no shape.
        if (qpdrecset_read_rec(&set, handle, cls.c_str(), code, "") >= 0 &&
            qpdrecset_adjust(&set, handle, code, "") == 0) {
            uint16_t length = 0;
            if (qpdrecset_findatt(&set, handle, SHAPE_ATTRIBUTE, &length, shape.shape, sizeof shape.shape) == 1)
                shape.shape_length = static_cast<int16_t>(length);
            // One byte less is offered than the note has, so the zero at its end remains.
            qpdrecset_findatt(&set, handle, NOTE_ATTRIBUTE, nullptr, shape.shape_note, sizeof shape.shape_note - 1);
        }
        qpdrecset_release(&set);
        shapeCache = {code, cls, shape};
    }
    *out = shapeCache.shape;
    return out->shape_length > 0 ? 0 : -1;
}

} // namespace bentley_export_detail

// Keeps the order of bentley_classes, so an index into the result also follows that order. A null
// code gives an empty list.
std::vector<bentley_shapetype> bentley_candidates(int16_t handle, const char* numbers, const char* code)
{
    std::vector<bentley_shapetype> shapes;
    if (!code)
        return shapes;
    for (const std::string& cls : bentley_classes(numbers)) {
        bentley_shapetype shape;
        if (bentley_export_detail::readShape(handle, code, cls, &shape) == 0)
            shapes.push_back(shape);
    }
    return shapes;
}

void bentley_candidates_forget(void)
{
    bentley_export_detail::shapeCache = {};
}

int16_t (*bentley_database_open)(void) = dsg_tavqtd_open;

// Each step returns 0 before the next one starts, so TavBentley is connected only when the
// database has a candidate shape.
int WINAPI is_bentley_export_available(const char* numbers, const char* code)
{
    // Without a class there is no candidate to look for.
    if (bentley_classes(numbers).empty())
        return 0;
    const int16_t handle = bentley_database_open();
    if (handle < 0)
        return 0;
    const std::vector<bentley_shapetype> shapes = bentley_candidates(handle, numbers, code);
    if (shapes.empty())
        return 0;
    const bentley_linktype* link = bentley_link(nullptr);
    if (!link || link->connect() != 0)
        return 0;
    int found = 0;
    // One known shape is enough. The loop is left with break and not return, so that the
    // disconnect below still runs.
    for (const bentley_shapetype& shape : shapes) {
        if (link->has_shape(reinterpret_cast<const char*>(shape.shape), shape.shape_length) > 0) {
            found = 1;
            break;
        }
    }
    link->disconnect();
    return found;
}

float bentley_block_airflow(const ombr_methoddatatype* block)
{
    // The flags decide, not the values: a flagged airflow of 0 is returned as 0 and the later
    // sources are not tried.
    if (block->air.oqmflag > 0)
        return block->air.oqm;
    if (block->air.eqmflag > 0)
        return block->air.eqm;
    // The row index must be checked before it is used on beamrows; outside the range there is no
    // beam airflow.
    if (block->modulerow < 0 || block->modulerow >= OMBR_BEAM_ROWS)
        return 0.0f;
    const dsg_devicetype& row = block->beamrows[block->modulerow];
    // With coolflag1 set, bq1 = 20 and bq3 = 5 give 25, even when heatflag1 is set too.
    if (row.coolflag1 > 0)
        return row.bq1 + row.bq3;
    if (row.heatflag1 > 0)
        return row.bq5 + row.bq7;
    return 0.0f;
}

// Writes just the values it finds, so the caller must pass a zeroed record. The flow data comes
// first because the class rules below use its sizes and may replace them.
void bentley_product_data(int16_t handle, const ombr_methoddatatype* block, const char* cls,
                          bentley_exporttype* record)
{
    // The parameters are turned into text because the flow data search and the code parser both
    // read them in that form.
    char partext[600] = "";
    char subtext[600] = "";
    qa_varbuf_write_params(block, partext, sizeof partext);
    qa_varbuf_write_params_ex(block->subparams, "", block->nsubparams, subtext, sizeof subtext);
    auto flow = std::make_unique<qpca_flowdatatype>();
    if (qpca_find_flowdata(handle, cls, block->productcode, block->subproductcode, partext, subtext, 0, 0,
                           flow.get()) == 0) {
        record->size1 = flow->duct.size1;
        record->size2 = flow->duct.size2;
        // Direction 0 marks supply; every other value marks exhaust.
        if (flow->direction == 0)
            record->supply = 1;
        else
            record->exhaust = 1;
    }
    if (std::strcmp(cls, "QEW") == 0 || std::strcmp(cls, "QEJ") == 0) {
        // A size of 0 or 1 is not taken as a width or height, which then stays as it was.
        if (record->size1 > 1)
            record->width = record->size1;
        if (record->size2 > 1)
            record->height = record->size2;
        int16_t w = 0, h = 0, d = 0;
        // Both W and H must be found, else the flow data sizes stay. With W 600, H 300 and D 250
        // the width and height are 600 and 300 and the sizes 250 and 0; without D the sizes are
        // 600 and 300.
        if (qa_varbuf_find_sho(partext, "W", &w) == 1 && qa_varbuf_find_sho(partext, "H", &h) == 1) {
            record->width = w;
            record->height = h;
            const bool round = qa_varbuf_find_sho(partext, "D", &d) == 1;
            record->size1 = round ? d : w;
            record->size2 = round ? 0 : h;
        }
    } else if (std::strcmp(cls, "NEJ") == 0) {
        char s[QPBE_CHAR_TEXT_SIZE] = "";
        int16_t diameter = 0, position = 0, damper = 0, length = 0, active = 0;
        // The length and the connection position go into the record.
        qpbe_parse_code(block->productcode, partext, s, &diameter, &position, &damper, &length, &active);
        record->length = length;
        record->connection = position;
    }
}

int WINAPI bentley_export(const ombr_methoddatatype* block, const char* numbers)
{
    auto record = std::make_unique<bentley_exporttype>();
    // Zeroes the whole record, so that whatever is not found later reads as 0.
    std::memset(record.get(), 0, sizeof *record);
    // Window handles have 32 significant bits on 64-bit Windows too, so the narrowed value still
    // names the window.
    record->parent = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(block->parent));
    std::snprintf(record->code, sizeof record->code, "%s", block->productcode);
    record->airflow = bentley_block_airflow(block);
    // The refusals that need no database come first.
    if (!numbers || !numbers[0] || block->subproductcode[0])
        return -1;
    const int16_t handle = bentley_database_open();
    if (handle < 0)
        return -1;
    const std::vector<bentley_shapetype> shapes = bentley_candidates(handle, numbers, block->productcode);
    bool supply = false, exhaust = false;
    // Collects which sides the candidates cover; this limits the choice the dialog can offer.
    for (const bentley_shapetype& shape : shapes) {
        supply = supply || bentley_is_supply_class(shape.cls);
        exhaust = exhaust || bentley_is_exhaust_class(shape.cls);
    }
    bentley_settingstype* settings = bentley_settings();
    // The choice is adjusted in the settings themselves before the dialog opens, so the dialog
    // starts from a value that suits these candidates.
    settings->choice = bentley_adjust_choice(settings->choice, supply, exhaust);
    // A cancel ends here, before TavBentley is bound or connected.
    if (bentley_settings_dialog(block->parent, settings, supply, exhaust) != 0)
        return 0;
    record->placement = settings->placement;
    record->x = settings->x;
    record->y = settings->y;
    record->z = settings->z;
    const int picked = bentley_pick_shape(shapes, settings->choice);
    // Without a picked shape the record still goes out, with its code, airflow and placement but
    // no shape or product data.
    if (picked >= 0) {
        const bentley_shapetype& shape = shapes[static_cast<size_t>(picked)];
        std::memcpy(record->shape_note, shape.shape_note, sizeof record->shape_note);
        std::memcpy(record->shape, shape.shape, sizeof record->shape);
        record->shape_length = shape.shape_length;
        // The class of the picked shape decides which of the size rules apply.
        bentley_product_data(handle, block, shape.cls, record.get());
    }
    const bentley_linktype* link = bentley_link(block->parent);
    if (!link)
        return -1;
    // The old cursor is kept and put back both after a refused connection and after the model is
    // built.
    HCURSOR old = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    if (link->connect() != 0) {
        SetCursor(old);
        return -1;
    }
    link->build_model(record.get());
    link->disconnect();
    SetCursor(old);
    return 0;
}
