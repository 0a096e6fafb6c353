// Beam attribute readers: fixed buffers, the old nozzle coil form and the
// conditional list entries.
#include "readers/dsg_beamattr.h"

#include <math.h>
#include <string.h>

#include <string>

#include "entry/dsg_state.h"
#include "formula/qfncparams.h"
#include "params/dsg_partext.h"
#include "partext/qpca_condition.h"
#include "readers/dsg_recset.h"

namespace dsg_beamattr_detail {

// Returns the count that the set reports for the attribute, or 0 for null arguments, a size below
// 1 or an attribute that is not found. The count is not compared with size, so code that walks a
// list must limit it to the entries its buffer holds.
int16_t read(int16_t handle, qpdrecsettype* set, int16_t attribute, void* out, int size)
{
    if (!set || !out || size < 1) {
        return 0;
    }
    uint16_t count = 0;
    if (qpdrecset_findatt(set, handle, attribute, &count, out, size) != 1) {
        return 0;
    }
    return static_cast<int16_t>(count);
}

// A text field of an entry: at most n bytes of it, terminated.
std::string field(const uint8_t* entry, size_t offset, size_t n)
{
    // Stops at the first zero byte or after n bytes, so a 30-byte field filled to its end gives 30
    // characters and does not run on into the next field.
    const char* p = reinterpret_cast<const char*>(entry + offset);
    size_t len = 0;
    while (len < n && p[len]) {
        ++len;
    }
    return std::string(p, len);
}

// The first 3690 entry whose condition holds, or -1.
int find3690(int16_t handle, qpdrecsettype* set, const char* partext, uint8_t* list)
{
    // Clears the list first, so entries the read does not fill have empty text instead of stack
    // contents.
    memset(list, 0, DSG_ATTR3690_MAX);
    int16_t count = read(handle, set, 3690, list, DSG_ATTR3690_MAX);
    // The buffer holds 900 / 90 = 10 entries; a reported count of 12 still checks only the first
    // 10.
    int n = count < DSG_ATTR3690_MAX / DSG_ATTR3690_ENTRY ? count : DSG_ATTR3690_MAX / DSG_ATTR3690_ENTRY;
    for (int i = 0; i < n; ++i) {
        // The condition ends where the code begins, terminated or not.
        std::string condition = field(list + i * DSG_ATTR3690_ENTRY, 0, 30);
        // Only a result of exactly 1 is a match; any other result moves on to the next entry. List
        // order therefore decides when several conditions hold.
        if (qpca_check_par_condition(condition.c_str(), partext ? partext : "", 0) == 1) {
            return i;
        }
    }
    return -1;
}

// Follows the matching 3690 entry to another product: its code at byte 30 opens a second record
// set in class NEJ, and the attribute is read from there. Unlike read(), it returns a found flag
// of 1 or 0, not the count.
int16_t linked(int16_t handle, qpdrecsettype* set, const char* partext, int16_t attribute, void* out)
{
    uint8_t list[DSG_ATTR3690_MAX];
    int i = find3690(handle, set, partext, list);
    if (i < 0 || !out) {
        return 0;
    }
    std::string code = field(list + i * DSG_ATTR3690_ENTRY, 30, 30);
    DsgRecordSet linkedset;
    // The linked product is read with an empty text, and the parameter text is applied only when
    // its set is adjusted.
    if (dsg_recset_open_ex(linkedset.get(), handle, "NEJ", code.c_str(), "", partext) < 0) {
        return 0;
    }
    uint16_t n = 0;
    return qpdrecset_findatt(linkedset.get(), handle, attribute, &n, out, 8) == 1 ? 1 : 0;
}

} // namespace dsg_beamattr_detail

int16_t dsg_attr3605(int16_t handle, qpdrecsettype* set, void* out)
{
    return dsg_beamattr_detail::read(handle, set, 3605, out, 12);
}

int16_t dsg_attr3606(int16_t handle, qpdrecsettype* set, void* out)
{
    return dsg_beamattr_detail::read(handle, set, 3606, out, 12);
}

int16_t dsg_attr3611(int16_t handle, qpdrecsettype* set, void* out)
{
    return dsg_beamattr_detail::read(handle, set, 3611, out, 18);
}

int16_t dsg_attr3612(int16_t handle, qpdrecsettype* set, void* out)
{
    return dsg_beamattr_detail::read(handle, set, 3612, out, 40);
}

int16_t dsg_attr3613(int16_t handle, qpdrecsettype* set, float* out)
{
    return dsg_beamattr_detail::read(handle, set, 3613, out, 4 * sizeof(float));
}

int16_t dsg_attr3628(int16_t handle, qpdrecsettype* set, void* out)
{
    return dsg_beamattr_detail::read(handle, set, 3628, out, 40);
}

int16_t dsg_attr3629(int16_t handle, qpdrecsettype* set, float* out)
{
    return dsg_beamattr_detail::read(handle, set, 3629, out, 6 * sizeof(float));
}

int16_t dsg_attr3670(int16_t handle, qpdrecsettype* set, void* out, int size)
{
    return dsg_beamattr_detail::read(handle, set, 3670, out, size);
}

int16_t dsg_attr3671(int16_t handle, qpdrecsettype* set, void* out, int size)
{
    return dsg_beamattr_detail::read(handle, set, 3671, out, size);
}

int16_t dsg_attr3685_as_3687(int16_t handle, qpdrecsettype* set, void* out, int size)
{
    float points[6] = {};
    int16_t count = dsg_beamattr_detail::read(handle, set, 3685, points, sizeof points);
    // The third point starts at byte 40 and takes two floats, so the output needs at least 2 * 20
    // + 8 = 48 bytes, not three full entries.
    if (count < 3 || !out || size < static_cast<int>(2 * DSG_ATTR3687_ENTRY + 2 * sizeof(float))) {
        return 0;
    }
    float* entries = static_cast<float*>(out);
    for (int p = 0; p < 3; ++p) {
        // Spreads the packed pairs over entries of five floats: point 2 moves from points[4] and
        // [5] to entries[10] and [11]. The other three floats of each entry are not written here.
        entries[5 * p] = points[2 * p];
        entries[5 * p + 1] = points[2 * p + 1];
    }
    // The negative sign marks the old form: 3 points return -3, which dsg_attr3687 passes on
    // unchanged.
    return static_cast<int16_t>(-count);
}

int16_t dsg_attr3687(int16_t handle, qpdrecsettype* set, void* out, int size)
{
    int16_t count = dsg_beamattr_detail::read(handle, set, 3687, out, size);
    // With fewer than 3 entries the old form is tried in the same buffer, so callers must expect a
    // positive count, a negative one or 0.
    if (count >= 3) {
        return count;
    }
    return dsg_attr3685_as_3687(handle, set, out, size);
}

int16_t dsg_attr3689(int16_t handle, qpdrecsettype* set, void* out, int size)
{
    int16_t count = dsg_beamattr_detail::read(handle, set, 3689, out, size);
    // One or two entries count as none, though the buffer may already have been written.
    return count >= 3 ? count : 0;
}

int16_t dsg_cond_entry3690(int16_t handle, qpdrecsettype* set, const char* partext, void* out)
{
    uint8_t list[DSG_ATTR3690_MAX];
    int i = dsg_beamattr_detail::find3690(handle, set, partext, list);
    if (i < 0 || !out) {
        return 0;
    }
    memcpy(out, list + i * DSG_ATTR3690_ENTRY, DSG_ATTR3690_ENTRY);
    return 1;
}

int16_t dsg_linked_attr3692(int16_t handle, qpdrecsettype* set, const char* partext, void* out)
{
    return dsg_beamattr_detail::linked(handle, set, partext, 3692, out);
}

int16_t dsg_linked_attr3691(int16_t handle, qpdrecsettype* set, const char* partext, void* out)
{
    return dsg_beamattr_detail::linked(handle, set, partext, 3691, out);
}

// Evaluates the formula at byte 60 of the matching entry with the values from the parameter text.
// A return of 0 can also be a result that rounds to zero; code is written only after a successful
// evaluation.
int32_t dsg_cond_entry3690_formula(int16_t handle, qpdrecsettype* set, const char* partext, char* code)
{
    uint8_t list[DSG_ATTR3690_MAX];
    int i = dsg_beamattr_detail::find3690(handle, set, partext, list);
    if (i < 0) {
        return 0;
    }
    const uint8_t* entry = list + i * DSG_ATTR3690_ENTRY;
    std::string formula = dsg_beamattr_detail::field(entry, 60, 30);
    qfnc_paramstype params;
    qfncparams_init(&params);
    dsg_params_to_qfnc(partext ? partext : "", &params);
    double result = 0.0;
    int rc = qfnc_calc_sz(dsg_st.parent, formula.c_str(), &params, &result);
    // Released before the result code is checked, so a failed evaluation also frees the
    // parameters.
    qfncparams_release(&params);
    if (rc != 0) {
        return 0;
    }
    if (code) {
        std::string c = dsg_beamattr_detail::field(entry, 30, 30);
        // The field is at most 30 characters, so with the terminator it fits the 31 bytes the
        // caller provides.
        memcpy(code, c.c_str(), c.size() + 1);
    }
    // Halves round upward: 2.5 gives 3 and -2.5 gives -2.
    return static_cast<int32_t>(floor(result + 0.5));
}

int16_t dsg_cond_entry3696(int16_t handle, qpdrecsettype* set, const char* partext, void* out)
{
    uint8_t list[DSG_ATTR3696_MAX] = {};
    int16_t count = dsg_beamattr_detail::read(handle, set, 3696, list, sizeof list);
    // At most 500 / 50 = 10 entries are searched, whatever count is reported.
    int n = count < DSG_ATTR3696_MAX / DSG_ATTR3696_ENTRY ? count : DSG_ATTR3696_MAX / DSG_ATTR3696_ENTRY;
    for (int i = 0; i < n; ++i) {
        const uint8_t* entry = list + i * DSG_ATTR3696_ENTRY;
        // The text is the entry's leading characters, at most 79 and never past the entry.
        std::string text = dsg_beamattr_detail::field(entry, 0, DSG_ATTR3696_ENTRY);
        // Drops trailing padding so that "AB  " is compared as "AB"; leading spaces stay.
        while (!text.empty() && text.back() == ' ') {
            text.pop_back();
        }
        if (dsg_text_in_items(text.c_str(), partext ? partext : "", 0)) {
            // A null out still reports the match with 1, whereas dsg_cond_entry3690 returns 0 for
            // it.
            if (out) {
                memcpy(out, entry, DSG_ATTR3696_ENTRY);
            }
            return 1;
        }
    }
    return 0;
}
