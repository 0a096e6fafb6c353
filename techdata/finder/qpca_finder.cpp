// The flow-data finder: the record set of a product, the family rewrites of
// its code, the builders of the families whose data are not stored as plain
// points, the generic reading of the flow-data attributes, the conversion
// between static and total pressure and the corrections of the records.
#include "finder/qpca_finder.h"

#include <string.h>

#include <initializer_list>
#include <string>

#include "beams/qpbe_code.h"
#include "beams/qpbe_flowbuild.h"
#include "combine/qpca_combine.h"
#include "combine/qpca_twodamper.h"
#include "damper/qpdm_dims.h"
#include "hoods/qpho.h"
#include "finder/finder_internal.h"
#include "grilles/qpca_grille.h"
#include "partext/partext.h"
#include "pressure/qpca_dpconv.h"
#include "pressure/qpca_flowkind.h"
#include "records/qpdf_records.h"
#include "searchcode/qpca_searchcode.h"
#include "sizes/qpca_lengthsized.h"

namespace {

enum : int16_t {
    kAttDirection = 1111,
    kAttConnections = 1122,
    kAttSoundSlope = 1302,
    kAttExponent = 1306,
    kAttExtraValues = 1329,
    kAttAdjustPoint = 1651,
    kAttDamperTable = 1652,
    kAttSoundCorrection = 1654,
    kAttCorrectionsByValue = 1655,
    kAttAdjustCurve = 1657,
};

// Compares the first three characters only, case-sensitively, so longer class texts match by their
// start.
bool classIs(const char* cls, std::initializer_list<const char*> classes)
{
    for (const char* c : classes)
        if (strncmp(cls, c, 3) == 0)
            return true;
    return false;
}

// T must be the type the attribute is stored in, because its size is the size read. The fallback
// is used whenever the read gives anything but 1, not just when the attribute is absent.
template <typename T>
T findValue(qpdrecsettype* set, int16_t handle, int16_t attribute, T otherwise)
{
    T value{};
    return qpdrecset_findatt(set, handle, attribute, nullptr, &value, sizeof value) == 1 ? value : otherwise;
}

// A table of the record into its place; the count read, within the table.
int16_t findTable(qpdrecsettype* set, int16_t handle, int16_t attribute, void* table, int size, int capacity)
{
    uint16_t count = 0;
    if (qpdrecset_findatt(set, handle, attribute, &count, table, size) != 1)
        return 0;
    // The reported count is cut to the capacity so that later loops stay inside the table: a count
    // of 3 for a table of one entry gives 1.
    return static_cast<int16_t>(count < capacity ? count : capacity);
}

// Cuts text that is too long and always writes the terminator, so size must be at least 1.
void copyText(char* out, size_t size, const std::string& text)
{
    const size_t n = text.size() < size - 1 ? text.size() : size - 1;
    memcpy(out, text.data(), n);
    out[n] = 0;
}

void readExtraValues(qpdrecsettype* set, int16_t handle, qpca_extravaluestype* extra)
{
    float values[16] = {};
    uint16_t count = 0;
    if (qpdrecset_findatt(set, handle, kAttExtraValues, &count, values, sizeof values) != 1 || count < 1)
        return;
    // Values missing at the end get their defaults, and value2 defaults to 3 rather than 0: a
    // record of {1.5, 12} gives 1.5, 12, 3 and 0. Without the attribute the caller's values stay.
    extra->value0 = values[0];
    extra->textnumber = count > 1 ? static_cast<int32_t>(values[1]) : 0;
    extra->value2 = count > 2 ? values[2] : 3.0f;
    extra->value3 = count > 3 ? static_cast<int16_t>(values[3]) : 0;
}

// The pressure form of the stored data against the one asked for: the
// connection type, the duct type the record will hold, and the sign of the
// dynamic pressure that converts the stored pressures (0: none).
int pressureForm(qpca_flowdatatype* fd, int16_t total)
{
    // A duct type below 100 means static pressures and 100 or more means total, the rest being the
    // connection type. A stored 1 asked for as total becomes type 101 with connection type 1. The
    // sign is then -1 for direction 1 and +1 otherwise, and is reversed on the way from total to
    // static. Class, direction and duct data must be in fd before the call.
    const int16_t stored = fd->duct.type;
    // For other classes the type is relabelled but the sign stays 0, so their pressures are not
    // converted.
    const bool converts = classIs(fd->classid, {"WOM", "MEZ", "QUN", "NEJ"});
    const int supply = fd->direction == 1 ? -1 : 1;
    if (stored < 100) {
        fd->conntype = stored;
        if (!total)
            return 0;
        fd->duct.type = static_cast<int16_t>(stored + 100);
        return converts ? supply : 0;
    }
    fd->conntype = static_cast<int16_t>(stored - 100);
    if (total)
        return 0;
    fd->duct.type = fd->conntype;
    return converts ? -supply : 0;
}

} // namespace

int16_t qpca_flowdata_read_stored(qpdrecsettype* set, int16_t handle, const std::string& adjust,
                                  const std::string& name, const char* code, const char* partext, int16_t total,
                                  qpca_flowdatatype* out, int* sign)
{
    copyText(out->id, QPDRECSET_ID_SIZE, adjust);
    char stored[sizeof out->name] = {};
    // The family's name goes first, then a stored name that is not empty, and last the id copied
    // above.
    if (!name.empty())
        copyText(out->name, sizeof out->name, name);
    else if (qpdrecset_findatt(set, handle, QTD_ATT_NAME, nullptr, stored, sizeof stored - 1) == 1 && stored[0])
        copyText(out->name, sizeof out->name, stored);
    else
        copyText(out->name, sizeof out->name, out->id);

    int16_t direction = 0;
    // A stored 2 becomes direction 1 and any other stored value 0. Without the attribute the class
    // decides, and the rest keep the 0 the record was cleared to. This has to come before
    // pressureForm, which takes the sign from it.
    if (qpdrecset_findatt(set, handle, kAttDirection, nullptr, &direction, sizeof direction) == 1)
        out->direction = direction == 2 ? 1 : 0;
    else if (classIs(out->classid, {"QUN", "JIZ", "MUZ"}))
        out->direction = 1;

    // Duct data are required: the connection type that chooses the tables below comes from them.
    uint16_t nduct = 0;
    if (qpdrecset_findatt(set, handle, QTD_ATT_DUCT_DATA, &nduct, &out->duct, sizeof out->duct) != 1 || nduct < 1)
        return QPCA_FIND_NOT_FOUND;
    out->nduct = 1;
    readExtraValues(set, handle, &out->extra);

    *sign = pressureForm(out, total);
    // Needs the connection type that pressureForm has just set, and the area below in turn needs
    // this flag.
    out->noduct = out->conntype == QPCA_CONN_DAMPER_NODUCT || out->conntype == QPCA_CONN_POINT_NODUCT ? 1 : 0;
    out->dpexponent = findValue<float>(set, handle, kAttExponent, 2.0f);
    // The area is 0 for no-duct types and for a first size of 10 or less. It is multiplied by the
    // number of connections, 1 by default, and the QUX class then replaces it with the grille's
    // free area.
    out->connarea = !out->noduct && out->duct.size1 > 10 ? qpca_ductarea_m2(out->duct.size1, out->duct.size2) : 0.0f;
    out->connarea *= findValue<int16_t>(set, handle, kAttConnections, 1);
    if (classIs(out->classid, {"QUX"}))
        out->connarea = qpca_grille_free_area(handle, set, code, partext);

    // Only the table belonging to the connection type is read; the counts of the others stay 0.
    switch (out->conntype) {
    case QPCA_CONN_POINT:
    case QPCA_CONN_POINT_NODUCT:
        out->nadjpoint = findTable(set, handle, kAttAdjustPoint, out->adjpoint, sizeof out->adjpoint, 1);
        break;
    case QPCA_CONN_CURVE:
        out->nadjcurve =
            findTable(set, handle, kAttAdjustCurve, out->adjcurve, sizeof out->adjcurve, QPCA_MAX_CURVE_POINTS);
        break;
    case QPCA_CONN_DAMPER:
    case QPCA_CONN_DAMPER_NODUCT:
        out->ndamper =
            findTable(set, handle, kAttDamperTable, out->dampertable, sizeof out->dampertable, QPCA_MAX_DAMPER_ROWS);
        break;
    default:
        break;
    }
    // Two-damper products get their data from the builder; the rest read both point lists. Only a
    // negative result is a failure, so a missing list just leaves its count at 0.
    if (out->conntype == QPCA_CONN_TWODAMPERS) {
        if (qpca_build_two_dampers(handle, set, partext, out) != 0)
            return QPCA_FIND_NOT_FOUND;
    } else {
        uint16_t n = 0, n2 = 0;
        if (qpdrecset_findatt(set, handle, QTD_ATT_POINTS, &n, out->points, sizeof out->points) < 0 ||
            qpdrecset_findatt(set, handle, QTD_ATT_POINTS2, &n2, out->points2, sizeof out->points2) < 0)
            return QPCA_FIND_NOT_FOUND;
        out->npoints = static_cast<int16_t>(n);
        out->npoints2 = static_cast<int16_t>(n2);
    }
    out->ncorrbyvalue = findTable(set, handle, kAttCorrectionsByValue, out->corrbyvalue, sizeof out->corrbyvalue,
                                  QPCA_MAX_CORRECTIONS_BY_VALUE);
    // Corrections by value take precedence: the single sound correction is read only when there
    // are none.
    if (out->ncorrbyvalue == 0)
        out->nsoundcorr = findTable(set, handle, kAttSoundCorrection, out->soundcorr, sizeof out->soundcorr, 1);
    out->soundslope = findValue<float>(set, handle, kAttSoundSlope, 0.0f);
    return 0;
}

namespace {

int16_t readGeneric(qpdrecsettype* set, int16_t handle, const std::string& adjust, const std::string& name,
                    const char* code, const char* partext, int16_t total, int16_t combination,
                    qpca_flowdatatype* out)
{
    int sign = 0;
    if (qpca_flowdata_read_stored(set, handle, adjust, name, code, partext, total, out, &sign) != 0)
        return QPCA_FIND_NOT_FOUND;
    // Hood scaling is skipped for the (GE) range. The call stands last in the condition so that it
    // runs only for hoods that need it.
    if (classIs(out->classid, {"JIZ"}) && !strstr(adjust.c_str(), "(GE)") &&
        qpho_scale_hood_flowdata(handle, set, code, partext, out) != 0)
        return QPCA_FIND_NOT_FOUND;

    // The corrections act on pressures in their stored form, which is why the conversion by sign
    // waits until further down.
    if (qpca_flowdata_conditional_corr(set, handle, partext, 0, out) != 0)
        return QPCA_FIND_NOT_FOUND;
    if (combination)
        qpca_flowdata_combination_corr(set, handle, out);
    // The flag passed tells whether the pressures are static at this moment. NEJ is a converting
    // class, so a nonzero sign means they are not yet in the form asked for: total wanted with a
    // sign left, or static wanted with none, both mean static.
    if (classIs(out->classid, {"NEJ"}) &&
        qpbe_after_beam_read(handle, set, code, partext, total ? sign != 0 : sign == 0, out) != 0)
        return QPCA_FIND_NOT_FOUND;
    // From here on the pressures are in the form asked for, and the steps below work on that form.
    if (sign != 0)
        qpca_flowdata_convert_dp(out, sign);
    // The scaling runs only for these classes, without a duct and with a first size of exactly 1;
    // the earlier conditions keep it from being called otherwise.
    if (classIs(out->classid, {"QEW", "QEJ", "NEK", "MUZ", "ZUV"}) &&
        (out->conntype == QPCA_CONN_DAMPER_NODUCT || out->conntype == QPCA_CONN_POINT_NODUCT) &&
        out->duct.size1 == 1 && qpdm_scale_per_area(set, handle, partext, out) != 0)
        return QPCA_FIND_NOT_FOUND;
    // Returns at once, so a ZOM product with this option passes neither of the two steps after it.
    // The test is on the name in the record, not on the code.
    if (qpca_code_family_is(code, {"ZOM"}) && strstr(out->name, "+LC"))
        return qpca_flowdata_slot_corr(out);
    if (classIs(out->classid, {"QEW"}) && qpca_silencer_option(handle, set, partext, total, out) != 0)
        return QPCA_FIND_NOT_FOUND;
    if (!classIs(out->classid, {"QUN"}) && qpbe_nozzle_adj_extras(handle, set, code, partext, out) != 0)
        return QPCA_FIND_NOT_FOUND;
    return 0;
}

// Built static pressures as total pressures, marked in the duct type.
void toTotal(qpca_flowdatatype* out)
{
    // Expects static pressures with direction and connection area already filled in. The added 100
    // is the mark pressureForm uses for total, so calling this twice would convert and mark twice.
    qpca_flowdata_convert_dp(out, out->direction == 1 ? -1 : 1);
    out->duct.type = static_cast<int16_t>(out->duct.type + 100);
}

// A grille's flow data from its formulas, in the pressure form asked for.
int16_t grilleBuild(int16_t handle, qpdrecsettype* set, const char* code, const char* partext,
                    const std::string& name, int16_t total, int16_t direction, qpca_flowdatatype* out)
{
    // The builder is not told the pressure form; its static result is converted afterwards when
    // total is wanted.
    if (qpca_grille_flowdata(handle, set, code, partext, name.c_str(), direction, out) != 0)
        return QPCA_FIND_NOT_FOUND;
    if (total)
        toTotal(out);
    return 0;
}

// Builds the flow data of the product of the set into out.
int16_t flowdataBuild(int16_t handle, qpdrecsettype* set, const char* code, const char* partext, int16_t total,
                      int16_t direction, int16_t combination, qpca_flowdatatype* out)
{
    memset(out, 0, sizeof *out);
    char cls[4] = {};
    memcpy(cls, set->cls, 3);
    // Starts with the plain code and no name, which is what remains when the set has an id format
    // of its own and the family rewrite is skipped.
    qpca_familycode family{code, std::string()};
    if (!set->idformat[0] && !qpca_family_code(cls, code, partext, direction, &family))
        return QPCA_FIND_NOT_FOUND;
    if (set->nameformat[0]) {
        // The name's parameters go to the name slot whatever the class.
        char name[QPCA_FIND_NAME_MAX + 1] = {};
        // A name format that can be built replaces the family's name; if building fails, the
        // family's name stays.
        if (qpca_build_searchcode_name("", set->nameformat, partext, name, QPCA_FIND_NAME_MAX) == 0)
            family.name = name;
    }
    // The set has to be adjusted before the builders and readers below, which take their
    // attributes from it.
    if (qpdrecset_adjust(set, handle, family.adjust.c_str(), partext) != 0)
        return QPCA_FIND_NOT_FOUND;
    memcpy(out->classid, cls, 3);
    if (classIs(cls, {"WUN"}) && direction > 0)
        return grilleBuild(handle, set, code, partext, family.name, total, direction, out);
    if (classIs(cls, {"NEJ"})) {
        // QPBE_FLOWDATA_STORED means that the beam has no special build and goes on to the
        // ordinary reading. Any other result, success or failure, is final.
        const int16_t built = qpbe_find_beam_flowdata(handle, set, code, partext, total, out);
        if (built != QPBE_FLOWDATA_STORED)
            return built;
    }
    if (classIs(cls, {"QIW"}))
        return qpca_unit_flowdata(handle, set, code, partext, total, out);
    // These families go to the series builder in every class that gets this far, while the next
    // three do so only in class WOM, with the flag set.
    if (qpca_code_family_is(code, {"NAQ", "WAZ", "JAK"}))
        return qpca_series_flowdata(handle, set, code, partext, total, false, out);
    if (classIs(cls, {"WOM"}) && qpca_code_family_is(code, {"JEZ", "QUK", "ZIQ"}))
        return qpca_series_flowdata(handle, set, code, partext, total, true, out);
    return readGeneric(set, handle, family.adjust, family.name, code, partext, total, combination, out);
}

// The diffuser put on the plenum whose data out holds: the combination, the
// plenum's corrections of combined products, and the pressure form asked for.
int16_t combineOnPlenum(int16_t handle, qpdrecsettype* plenumset, const char* plenumtext, int16_t total,
                        const qpca_flowdatatype* diffuser, const char* partext, qpca_flowdatatype* out)
{
    // Both parts come in with static pressures, so the dynamic pressure is added just once, at the
    // end, to the combined data.
    if (qpca_add_diffuserdata(out, diffuser, partext) != 0)
        return QPCA_FIND_NOT_FOUND;
    // A correction that fails leaves the combined data as they are.
    qpca_flowdata_conditional_corr(plenumset, handle, plenumtext, 1, out);
    if (total)
        toTotal(out);
    return 0;
}

bool hasText(const char* text)
{
    return text && text[0];
}

} // namespace

void qpca_flowdata_read_extra(qpdrecsettype* set, int16_t handle, qpca_extravaluestype* extra)
{
    readExtraValues(set, handle, extra);
}

int16_t qpca_find_flowdata(int16_t handle, const char* cls, const char* code, const char* plenumcode,
                           const char* partext, const char* plenumpartext, int16_t total, int16_t direction,
                           qpca_flowdatatype* out)
{
    // Cleared before the arguments are checked, so every early return leaves an empty record.
    memset(out, 0, sizeof *out);
    if (!cls || !code)
        return QPCA_FIND_NOT_FOUND;
    qpdrecsettype set;
    qpdrecset_init(&set);
    int16_t result = QPCA_FIND_NOT_FOUND;
    // The set is released below whether or not the record was found.
    if (qpdrecset_read_rec(&set, handle, cls, code, partext ? partext : "") > 0)
        result = qpca_find_flowdata_rs(handle, &set, code, plenumcode, partext, plenumpartext, total, direction, out);
    qpdrecset_release(&set);
    return result;
}

int16_t qpca_find_flowdata_rs(int16_t handle, qpdrecsettype* set, const char* code, const char* plenumcode,
                              const char* partext, const char* plenumpartext, int16_t total, int16_t direction,
                              qpca_flowdatatype* out)
{
    memset(out, 0, sizeof *out);
    if (!set || !code)
        return QPCA_FIND_NOT_FOUND;
    const char* text = partext ? partext : "";
    if (!hasText(plenumcode)) {
        const int16_t result = flowdataBuild(handle, set, code, text, total, direction, 0, out);
        // A failed build may have filled part of the record; clearing it keeps callers from seeing
        // half a result.
        if (result != 0)
            memset(out, 0, sizeof *out);
        return result;
    }

    const char* plenumtext = plenumpartext ? plenumpartext : "";
    qpdrecsettype plenum;
    qpdrecset_init(&plenum);
    int16_t result = QPCA_FIND_NOT_FOUND;
    // The plenum is built into out first, static and without a direction mode; the diffuser is
    // then added to it.
    if (qpdrecset_read_rec(&plenum, handle, "WOM", plenumcode, plenumtext) > 0 &&
        flowdataBuild(handle, &plenum, plenumcode, plenumtext, 0, 0, 0, out) == 0) {
        qpca_flowdatatype diffuser;
        // The diffuser has its own record and is built with the combination flag, which brings in
        // its plenum corrections when it is read the ordinary way.
        if (flowdataBuild(handle, set, code, text, 0, direction, 1, &diffuser) != 0)
            result = QPCA_FIND_NOT_FOUND;
        else if (diffuser.direction != out->direction)
            result = QPCA_FIND_DIRECTIONS_DIFFER;
        else
            result = combineOnPlenum(handle, &plenum, plenumtext, total, &diffuser, text, out);
    }
    qpdrecset_release(&plenum);
    if (result != 0)
        memset(out, 0, sizeof *out);
    return result;
}
