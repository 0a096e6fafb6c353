// CPyrrinRfa::build and buildFrom: the detail-mode choice, the conversion steps in their order, the
// element selection and the sub-models converted recursively.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <vector>

#include "model/classes/pyrrin.h"
#include "model/elements/qm_markers.h"
#include "model/elements/qm_refelems.h"
#include "model/elements/qm_smplacement.h"
#include "model/engine/qm_array.h"
#include "model/engine/qm_handle.h"
#include "model/eval/qm_eval.h"
#include "model/family/rfa_build.h"
#include "model/solids/qm_solid.h"

namespace pyrrin_rfa_build_detail {

using rfa_build::Context;

// Rounds of the needed-plane search and steps of a base chain walked in the selection.
const int kMostPlaneRounds = 10000;

bool isCatName(const char* text, size_t size)
{
    // The field may fill its whole size without a terminator. At most 7 characters go into the
    // zeroed buffer, so the last byte stays 0. The cut cannot cause a false match: "CATALOGUE"
    // becomes "CATALOG", still unequal, while "cat" matches because case is ignored.
    char name[8] = {};
    memcpy(name, text, std::min(size, sizeof name - 1));
    return lstrcmpiA(name, "CAT") == 0;
}

// e must be a placement element, since its fields are read through a cast. Position vectors are
// judged by the same test through the placement they start from.
bool passesPlacementTest(const Context& c, const qm_elemtype* e)
{
    const auto* p = reinterpret_cast<const qm_placement_elem*>(e);
    if (c.has(rfa_build::kSkipHidden) && e->hidden)
        return false;
    if (c.has(rfa_build::kSkipCatElements) && isCatName(p->vis_param, sizeof p->vis_param))
        return false;
    // The mask bit counts only in level-of-detail mode; it is the same value that build sets as
    // submode_b.
    return !c.has(rfa_build::kLodMode) || (e->submode_mask_b & 4) != 0;
}

bool contains(const std::vector<uint32_t>& ids, uint32_t id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void addOnce(std::vector<uint32_t>& ids, int32_t id)
{
    // The sign is tested before the cast: 0 and negative ids are dropped, whereas a cast -1 would
    // pass as 4294967295.
    if (id > 0 && !contains(ids, static_cast<uint32_t>(id)))
        ids.push_back(static_cast<uint32_t>(id));
}

// The first profile id of a limiting extrusion Solid whose first profile is a curve, else 0.
int32_t limitingProfileId(const qm_elemtype* limit)
{
    if (!limit || limit->type != QM_ELEM_SOLID)
        return 0;
    const auto* s = reinterpret_cast<const qm_solid*>(limit);
    if (s->kind != QM_SOLID_EXTRUSION || s->profiles.count < 1)
        return 0;
    const auto& first = static_cast<const qm_solid_profile*>(s->profiles.items)[0];
    return first.element && first.element->type == QM_ELEM_CURVE ? first.id : 0;
}

void referenceSolidCurves(const qm_solid* s, std::vector<uint32_t>& curves)
{
    // For an extrusion with limit_mode 2 the reference leads to another solid, so the first
    // profile curve of that solid is recorded instead of ref_id. If that is curve 12, 12 is added;
    // if there is no such curve, the 0 is dropped by addOnce.
    int32_t ref = s->ref_id;
    if (s->kind == QM_SOLID_EXTRUSION && s->limit_mode == 2)
        ref = limitingProfileId(s->ref);
    addOnce(curves, ref);
    const auto* profiles = static_cast<const qm_solid_profile*>(s->profiles.items);
    for (int i = 0; i < s->profiles.count; ++i)
        addOnce(curves, profiles[i].id);
}

// Working state of selectElements. The first pass over the elements fills the connections,
// placements and curves; selectPlanes then reads those and fills planes and systems.
// keptPlacements stays empty unless sub-models are asked for.
struct Selection {
    std::vector<uint32_t> keptConnections;
    std::vector<uint32_t> keptPlacements;
    std::vector<uint32_t> curves;
    std::vector<uint32_t> planes;
    std::vector<uint32_t> systems;
};

bool planeHostsNeeded(const Selection& s, const qdarray& ids)
{
    const auto* items = static_cast<const int32_t*>(ids.items);
    // Entry 0 is passed over, which is why selectPlanes asks for at least two ids.
    for (int i = 1; i < ids.count; ++i) {
        const uint32_t id = static_cast<uint32_t>(items[i]);
        if (items[i] > 0 && (contains(s.curves, id) || contains(s.keptConnections, id) || contains(s.systems, id)))
            return true;
        if (contains(s.keptPlacements, id))
            return true;
    }
    return false;
}

// The plane becomes needed, and its base chain up to a coordinate system, the world or a needed plane.
void needPlaneChain(Selection& s, const qm_coordplane_elem* plane)
{
    // The caller has checked that the plane is not listed yet, so no duplicate arises.
    s.planes.push_back(plane->head.id);
    const qm_coordplane_elem* at = plane;
    // Each base is listed as it is passed, so a chain that loops back stops at the membership test
    // below; the step limit caps long chains.
    for (int step = 0; step < QM_PLANE_CHAIN_MAX; ++step) {
        const qm_elemtype* base = at->base_id ? at->base : nullptr;
        if (!base)
            return;
        if (base->type == QM_ELEM_COORDSYS) {
            addOnce(s.systems, static_cast<int32_t>(base->id));
            return;
        }
        if (base->type != QM_ELEM_COORDPLANE || contains(s.planes, base->id))
            return;
        s.planes.push_back(base->id);
        at = reinterpret_cast<const qm_coordplane_elem*>(base);
    }
}

// Repeats until a round adds nothing, because a needed plane can bring in a coordinate system that
// makes an earlier plane needed. Say plane 5 hosts system 9, and plane 8, later in the list, hosts
// a kept curve and is based on system 9. Round one adds 8 and 9, round two adds 5, round three
// adds nothing and ends the search.
void selectPlanes(const pyrrin_datatype& m, Selection& s)
{
    qdarray ids;
    qdarray_init(&ids, sizeof(int32_t));
    for (int round = 0; round < kMostPlaneRounds; ++round) {
        bool added = false;
        for (const qm_elemtype* e = m.elements; e; e = e->next) {
            if (e->type != QM_ELEM_COORDPLANE || contains(s.planes, e->id))
                continue;
            // The array is reused for all planes; without clearing, ids from the plane before
            // could count for this one.
            qm_array_clear(&ids);
            qm_coordplane_hosted_ids(e, &ids);
            if (ids.count >= 2 && planeHostsNeeded(s, ids)) {
                needPlaneChain(s, reinterpret_cast<const qm_coordplane_elem*>(e));
                added = true;
            }
        }
        if (!added)
            break;
    }
    qdarray_free(&ids);
}

void buildSubmodels(CPyrrinRfa& family, pyrrin_datatype& m, int flags, int& result);

// Returns 0 or the code of the step that failed. The caller sets the detail mode and sub-modes of
// m beforehand, as the model is updated here.
int convert(CPyrrinRfa& family, pyrrin_datatype& m, int flags)
{
    family.reset();
    family.setModelName(m.name);
    const bool lod = (flags & rfa_build::kLodMode) != 0;
    family.setDetailMode(lod ? PyrrinRfa::detailLOD : PyrrinRfa::detailCAT);
    family.initPlaneDistTolerance(0.5);
    long largest = 1;
    for (const qm_elemtype* e = m.elements; e; e = e->next)
        largest = std::max(largest, static_cast<long>(e->id));
    // Leaves a gap above the model's own ids, so records created during conversion, such as curve
    // copies, do not collide with them. With a largest id of 120 the first new one is 620; a model
    // without elements starts at 501.
    family.initNextId(largest + 500);

    // On failure the description has its name, mode and tolerance, but its lists are still empty.
    if (qm_model_update(&m) != 0)
        return -1;
    Context c{family, m, flags, {}};
    // Fills c.excluded, so it has to run before the steps that are given the same context.
    rfa_build::selectElements(c);
    rfa_build::addVariables(family, m, c.has(rfa_build::kWithFormulas));
    rfa_build::addCoordSystems(c);
    int rc = rfa_build::addDsgPlanes(c);
    if (rc != 0)
        return rc;
    rfa_build::addConnectionPoints(c);
    if (c.has(rfa_build::kWithSubmodels)) {
        rfa_build::addSubmodelRefs(c);
        rfa_build::addCopyArrays(c);
    }
    rc = rfa_build::addProfileCurves(c);
    if (rc == 0)
        rc = rfa_build::addSolids(c);
    if (rc != 0)
        return rc;
    if (family.detailMode() == PyrrinRfa::detailLOD)
        rfa_build::addMaterials(c);
    // Runs after the entities are converted, because a variable is judged by what uses it; any
    // earlier, variables needed by later entities would be lost.
    if (c.has(rfa_build::kPurgeVariables) && !c.has(rfa_build::kWithFormulas))
        family.purgeUnusedVariables();
    return 0;
}

void buildSubmodels(CPyrrinRfa& family, pyrrin_datatype& m, int flags, int& result)
{
    family.resetSubmodels();
    // The ids that placements refer to. A sub-model without a placement is not converted, and one
    // placed several times is converted once.
    std::vector<uint32_t> placed;
    for (const qm_elemtype* e = m.elements; e; e = e->next) {
        if (e->type == QM_ELEM_PLACEMENT)
            addOnce(placed, reinterpret_cast<const qm_placement_elem*>(e)->submodel_id);
    }
    auto* items = static_cast<qm_submodel*>(m.submodels.items);
    for (int i = 0; i < m.submodels.count; ++i) {
        qm_submodel& item = items[i];
        if (item.holds_model != 1 || !contains(placed, item.id))
            continue;
        // The nested model takes the parent's mode before convert updates it, so that both levels
        // are converted alike.
        item.model.detail_mode = m.detail_mode;
        item.model.submode_a = m.submode_a;
        item.model.submode_b = m.submode_b;
        CPyrrinRfa sub;
        result = convert(sub, item.model, flags);
        // Nested sub-models have to be in sub before addCopyOfSubmodel below takes its deep copy;
        // anything added to sub later would not reach family.
        if (result == 0)
            buildSubmodels(sub, item.model, flags, result);
        if (result != 0)
            return;
        // Set after convert, whose reset puts the id back to 0.
        sub.setSubmodelId(static_cast<long>(item.id));
        if (!family.addCopyOfSubmodel(sub))
            return;
    }
}

// Puts the caller's detail mode and sub-modes back when the build ends.
class DetailModeKeeper {
public:
    explicit DetailModeKeeper(pyrrin_datatype& m)
        : m_(m), mode_(m.detail_mode), submodeA_(m.submode_a), submodeB_(m.submode_b)
    {
    }
    ~DetailModeKeeper()
    {
        m_.detail_mode = mode_;
        m_.submode_a = submodeA_;
        m_.submode_b = submodeB_;
    }
    // A copy would write the saved values back a second time, at the end of its own life.
    DetailModeKeeper(const DetailModeKeeper&) = delete;
    DetailModeKeeper& operator=(const DetailModeKeeper&) = delete;

private:
    pyrrin_datatype& m_;
    uint16_t mode_, submodeA_, submodeB_;
};

} // namespace pyrrin_rfa_build_detail

// The passes depend on each other: solids decide which curves are needed, curves, connections and
// placements decide the planes, and the planes decide the coordinate systems. Placements and
// position vectors are left out of c.excluded altogether when sub-models are not asked for.
void rfa_build::selectElements(Context& c)
{
    using namespace pyrrin_rfa_build_detail;
    Selection s;
    char text[201];
    for (const qm_elemtype* e = c.model.elements; e; e = e->next) {
        if (e->type == QM_ELEM_CONNECTION) {
            const auto* x = reinterpret_cast<const qm_connection_elem*>(e);
            // Read as a signed 16-bit number, so 40000 becomes -25536 and is excluded along with
            // everything below 200.
            bool out = static_cast<int16_t>(x->number) < 200 || (c.has(kSkipHidden) && e->hidden);
            if (!out && c.has(kSkipCatElements)) {
                text[0] = 0;
                qfnc_tosz(&x->formulas[4], text, sizeof text);
                out = lstrcmpiA(text, "CAT") == 0;
            }
            if (out)
                c.excluded.insert(e->id);
            else
                s.keptConnections.push_back(e->id);
        } else if (e->type == QM_ELEM_PLACEMENT && c.has(kWithSubmodels)) {
            if (passesPlacementTest(c, e))
                s.keptPlacements.push_back(e->id);
            else
                c.excluded.insert(e->id);
        } else if (e->type == QM_ELEM_POSVECTOR && c.has(kWithSubmodels)) {
            const auto* v = reinterpret_cast<const qm_posvector_elem*>(e);
            const bool kept = (v->kind == 6 || v->kind == 7) && v->source && v->source->type == QM_ELEM_PLACEMENT &&
                              passesPlacementTest(c, v->source);
            if (!kept)
                c.excluded.insert(e->id);
        } else if (e->type == QM_ELEM_SOLID) {
            const auto* x = reinterpret_cast<const qm_solid*>(e);
            const bool out = (c.has(kSkipHidden) && e->hidden) ||
                             (c.has(kSkipCatElements) && isCatName(x->vis_name, sizeof x->vis_name)) ||
                             (c.has(kLodMode) && (e->submode_mask_b & 4) == 0);
            // An excluded solid adds no curves, so a curve that only it uses is excluded in the
            // next pass.
            if (out)
                c.excluded.insert(e->id);
            else
                referenceSolidCurves(x, s.curves);
        }
    }
    for (const qm_elemtype* e = c.model.elements; e; e = e->next) {
        if (e->type == QM_ELEM_CURVE && !contains(s.curves, e->id))
            c.excluded.insert(e->id);
    }
    selectPlanes(c.model, s);
    for (const qm_elemtype* e = c.model.elements; e; e = e->next) {
        if ((e->type == QM_ELEM_COORDSYS && !contains(s.systems, e->id)) ||
            (e->type == QM_ELEM_COORDPLANE && !contains(s.planes, e->id)))
            c.excluded.insert(e->id);
    }
}

bool CPyrrinRfa::build(CPyrrin& model, int flags, int& result)
{
    using namespace rfa_build;
    // Comes before the handle check, so a build without a usable model leaves an empty
    // description, not the previous one.
    reset();
    pyrrin_datatype* m = qm_checked(model.qmHandle());
    if (!m) {
        result = -1;
        return false;
    }
    // Has to be created before the mode fields are changed below; its destructor then restores
    // them on success and on failure.
    pyrrin_rfa_build_detail::DetailModeKeeper keeper(*m);
    const uint16_t supported = m->supported_detail_modes;
    // Switches to the other mode when the model does not support the one asked for: bit 1 stands
    // for the normal mode, bit 2 for level of detail. Flags 34 on a model supporting only 1 become
    // 2.
    if (((flags & kLodMode) && !(supported & 2)) || (!(flags & kLodMode) && !(supported & 1)))
        flags ^= kLodMode;
    if (flags & kLodMode) {
        // The "CAT" filter is dropped in this mode even if the caller asked for it: flags 2 on a
        // model supporting only level of detail become 34 above and 32 here.
        flags &= ~kSkipCatElements;
        m->detail_mode = 2;
        m->submode_a = 0;
        m->submode_b = 4;
    } else {
        flags &= ~kWithSubmodels;
        m->detail_mode = 1;
        m->submode_a = 0;
        m->submode_b = 0;
    }
    result = pyrrin_rfa_build_detail::convert(*this, *m, flags);
    // kWithFormulas also turns off the purge in convert, so sub-models keep all their variables
    // even when the main description was purged.
    if (result == 0 && (flags & kWithSubmodels))
        pyrrin_rfa_build_detail::buildSubmodels(*this, *m, flags | kWithFormulas, result);
    return result == 0;
}

bool CPyrrinRfa::buildFrom(CPyrrin& model, wchar_t* errorText, int errorSize, bool purge)
{
    // Cleared first, so that the caller finds an empty text after a successful build.
    if (errorText && errorSize > 0)
        errorText[0] = 0;
    int result = 0;
    if (build(model, purge ? 3 : 2, result))
        return true;
    if (errorText && errorSize > 0) {
        // Large enough for any result: 18 characters of text, up to 11 for the number and the
        // terminator make 30.
        wchar_t text[40];
        swprintf(text, sizeof text / sizeof text[0], L"Model build error %d", result);
        wcsncpy(errorText, text, static_cast<size_t>(errorSize));
        // wcsncpy writes no terminator when the text fills the buffer. With errorSize 12 the
        // caller gets "Model build".
        errorText[errorSize - 1] = 0;
    }
    return false;
}
