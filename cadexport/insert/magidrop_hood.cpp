/*
 * Puts one kitchen hood into MagiCAD as up to three products with air parts at their collars, plus
 * a body that ties them together. The hood flags pick the parts, and the class strings derived
 * from them steer the database setup, the product creation and the sending of the parts. The full
 * insertion runs setup, system check, dialog, products, placement, collars, body and move in that
 * order. The collars come before the body because the body is packaged with their handles. The
 * smaller steps take link, database and model from the caller, so the module insertion can run
 * them once per hood.
 */
#include "insert/magidrop_hood.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "geometry/kernel/gm_point.h"
#include "gwmem.h"
#include "hoods/qpho.h"
#include "link/magi_link.h"
#include "link/magi_messages.h"
#include "model/magi_model.h"
#include "productdb/magi_productdb.h"
#include "varbuf/qa_varbuf.h"

namespace magidrop_hood_detail {

// The collar counts of the three parts, in part order.
const char* const kCollarKeys[MAGI_PARTS] = {"EC", "SC", "CJ"};

// A null text, a missing key and a lookup that doesn't return 1 all give an empty string, so
// callers can't tell an absent value from an empty one.
std::string valueOf(const char* params, const char* key)
{
    char value[32] = "";
    if (!params || qa_varbuf_find_sz(params, key, value, sizeof value) != 1)
        return "";
    return value;
}

// Takes the leading number of the value; a missing key or a text that doesn't start with a number
// gives 0.
int16_t shortOf(const char* params, const char* key)
{
    short v = 0;
    return std::sscanf(valueOf(params, key).c_str(), "%hd", &v) == 1 ? v : static_cast<int16_t>(0);
}

// The ";"-separated model parameter text with one field's value replaced.
std::string withParam(const std::string& text, const char* name, const char* value)
{
    // With "EC=2;SC=1;CJ=1", name "SC" and value "0" the result is "EC=2;SC=0;CJ=1". Names compare
    // without regard to case, a name not in the text isn't added, and empty fields are dropped.
    std::string out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos)
            end = text.size();
        std::string field = text.substr(start, end - start);
        const size_t eq = field.find('=');
        if (eq != std::string::npos && _stricmp(field.substr(0, eq).c_str(), name) == 0)
            field = field.substr(0, eq + 1) + value;
        if (!field.empty())
            out += (out.empty() ? "" : ";") + field;
        start = end + 1;
    }
    return out;
}

bool partMade(int part, int16_t hoodflags)
{
    static const int16_t bits[MAGI_PARTS] = {1, 2, 4};
    return (hoodflags & bits[part - 1]) != 0;
}

} // namespace magidrop_hood_detail

// Both outputs point to string literals, empty rather than null for a part not made, so callers
// test the first character and free nothing.
void magidrop_hood_classes(int16_t hoodflags, const char** supply, const char** capture)
{
    *supply = (hoodflags & 2) ? "QIW" : "";
    *capture = (hoodflags & 4) ? "QIW" : "";
}

float magidrop_hood_capture_airflow(const char* params)
{
    using namespace magidrop_hood_detail;
    // Just the first character of "WE" counts: "2" opens both ends, "L" or "R" one, and anything
    // else or no value leaves both at 0.
    const std::string ends = valueOf(params, "WE");
    const char end = ends.empty() ? '\0' : ends[0];
    const int16_t left = end == '2' || end == 'L' ? 1 : 0;
    const int16_t right = end == '2' || end == 'R' ? 1 : 0;
    return qpho_get_hood_qv_capture(shortOf(params, "L"), shortOf(params, "W"), left, right);
}

bool magidrop_hood_products(HWND owner, CMagiProductDb& db, const magidrop_hood_product& hood, int16_t hoodflags,
                            const magidrop_data& data)
{
    const char *supply = "", *capture = "";
    magidrop_hood_classes(hoodflags, &supply, &capture);
    return db.create_hood_products(owner, "JIZ", supply, capture, hood.code, data.hoodcapture);
}

bool magidrop_hood_systems(CMagiLink& link, gwarray* ducts, int16_t hoodflags)
{
    int32_t extract = 0, supply = 0;
    // The mask 6 joins the supply bit 2 and the capture bit 4, as a capture part needs a supply
    // system even when the hood has no supply part.
    const bool needsSupply = (hoodflags & 6) != 0;
    if (link.ductwork_systems(ducts, &extract, &supply) && extract > 0 && (!needsSupply || supply > 0))
        return true;
    link.message(24136,
                 "MagiCAD systems can't be read.\r\nPlease add required systems to MagiCAD before installing product!");
    return false;
}

void magidrop_hood_parts(CMagiLink& link, CMagiProductDb& db, int16_t hoodflags, CMagiModel& model,
                         const char* modelparams, const magidrop_data& data, const double position[3], bool turned,
                         gwszarray* handles)
{
    using namespace magidrop_hood_detail;
    char path[MAGI_QPD_PATH_SIZE + 1] = "";
    db.file_path(path, sizeof path);
    const char *supplyclass = "", *captureclass = "";
    magidrop_hood_classes(hoodflags, &supplyclass, &captureclass);
    // These three arrays and kCollarKeys are all indexed by part - 1, in the order exhaust,
    // supply, capture. A change of order in one must be made in all of them.
    const char* classes[MAGI_PARTS] = {"JIZ", supplyclass, captureclass};
    const int32_t systems[MAGI_PARTS] = {data.extractsystem, data.supplysystem, data.capturesystem};
    const float airflows[MAGI_PARTS] = {data.airflow[MAGIDROP_CASE_NORMAL], data.hoodsupply, data.hoodcapture};
    for (int part = 1; part <= MAGI_PARTS; ++part) {
        if (!classes[part - 1][0])
            continue;
        char key[MAGI_PRODUCT_KEY_MAX + 1];
        db.part_key(nullptr, part, key, sizeof key);
        char magiclass[MAGI_CLASS_SIZE + 1] = "", typeName[100] = "";
        if (!db.class_names(classes[part - 1], magiclass, typeName))
            continue;
        const magi_product_ref ref = {magiclass, data.usercode, key, key};
        // A part whose product data isn't taken is skipped with its collars; the remaining parts
        // still go in.
        if (!magi_send_product_data(link, path, ref, data.productvar, data.nationalcode, data.deviceid))
            continue;
        // The collars of this part only: the others' counts are 0.
        std::string text = modelparams ? modelparams : "";
        // For part 2, "EC=2;SC=1;CJ=1" becomes "EC=0;SC=1;CJ=0", so the model returns connection
        // points for the supply collars alone.
        for (int other = 1; other <= MAGI_PARTS; ++other)
            if (other != part)
                text = withParam(text, kCollarKeys[other - 1], "0");
        gwarray points;
        gwarray_init(&points, sizeof(gm_point));
        model.connection_points(text.c_str(), turned, &points);
        for (int32_t i = 0; i < points.count; ++i) {
            gm_point p{};
            gwarray_get(&points, i, &p);
            magi_air_part air{};
            air.extract = part == 1;
            air.system = systems[part - 1];
            air.position[0] = position[0] + p.x;
            air.position[1] = position[1] + p.y;
            air.position[2] = position[2] + p.z;
            air.turned = turned;
            // The part's airflow is split evenly over its collars: 300 over 2 points gives 150
            // each. Without points the loop body isn't entered, so the divisor can't be 0.
            air.airflow = airflows[part - 1] / points.count;
            char* handle = magi_create_air_part(link, ref, air);
            if (handle) {
                gwszarray_append(handles, handle);
                gwGfree(handle);
            }
        }
        gwarray_release(&points);
    }
}

char* magidrop_hood_body(CMagiLink& link, const char* code, CMagiModel& model, const char* modelparams,
                         const magidrop_data& data, const double position[3], bool turned, const gwszarray* collars)
{
    char* handle = magi_create_hood_body(link, code, data.extractsystem, data.supplysystem, position, turned, &model,
                                         modelparams);
    if (handle)
        link.make_package(handle, collars);
    return handle;
}

int magidrop_insert_hood(CMagiLink& link, CMagiProductDb& db, const magidrop_hood_product& hood,
                          int16_t hoodflags, magidrop_data* data)
{
    const HWND owner = hood.owner;
    const char *supply = "", *capture = "";
    magidrop_hood_classes(hoodflags, &supply, &capture);
    // Set ahead of the dialog and the product creation, since both work on this data.
    if (capture[0])
        data->hoodcapture = magidrop_hood_capture_airflow(hood.params);
    db.set_properties(hood.pairs, hood.npairs, hood.accessories ? hood.accessories : "");
    if (!db.setup(owner, "JIZ", supply, capture, hood.code, hood.plenumcode, hood.modelname, hood.adjust[0],
                  hood.adjust[1], 0, 0, 1))
        return -1;
    gwarray ducts, water;
    gwarray_init(&ducts, sizeof(magi_systemitem));
    gwarray_init(&water, sizeof(magi_systemitem));
    // The check fills the duct systems that the dialog then offers, so both arrays are released
    // after the dialog and before any return.
    bool ok = magidrop_hood_systems(link, &ducts, hoodflags);
    if (ok) {
        magidrop_flags flags{};
        db.dialog_flags(&flags, hoodflags, false);
        ok = magidrop_dialog(owner, &flags, data, &ducts, &water, L"");
    }
    gwarray_release(&water);
    gwarray_release(&ducts);
    // The products are created from the data as the dialog left it, and not at all once the check
    // or the dialog has failed.
    if (!ok || !magidrop_hood_products(owner, db, hood, hoodflags, *data))
        return -1;
    double centre[3] = {};
    link.view_centre(centre);
    CMagiModel model(hood.code, hood.plenumcode, hood.modelname, true);
    char params[MAGI_PART_PARAMS_SIZE + 1] = "";
    model.params_from_properties(hood.pairs, hood.npairs, hood.accessories ? hood.accessories : "", params,
                                 sizeof params);
    gm_point c{};
    model.connection_point_111(params, &c);
    // Subtracting point 111 puts that point of the model at the view centre, at the installation
    // height above the centre's z. With centre z 0, height 2000 and c.z 500 the hood's origin lies
    // at 1500.
    const double position[3] = {centre[0] - c.x, centre[1] - c.y, data->installheight - c.z + centre[2]};
    gwszarray handles;
    gwptrarray_init(&handles);
    magidrop_hood_parts(link, db, hoodflags, model, params, *data, position, false, &handles);
    char* body = magidrop_hood_body(link, hood.code, model, params, *data, position, false, &handles);
    gwszarray_release(&handles);
    // No body: MagiCAD's refusal was shown (0), unless the link died,
    // which is a failed call.
    if (!body)
        return link.lost() ? -1 : 0;
    // The base point of the move is the hood's own x and y, but at z 0 instead of the installation
    // height.
    const double base[3] = {position[0], position[1], 0.0};
    link.move_part(body, base);
    gwGfree(body);
    return 0;
}
