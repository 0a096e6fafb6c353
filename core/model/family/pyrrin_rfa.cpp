// CPyrrinRfa: construction, copies, resets, the sub-model array, list growth and the look-ups by id.
#include "model/family/pyrrin_rfa.h"

#include <cstring>

#include "model/family/qmr_alloc.h"

namespace pyrrin_rfa_detail {

// Armed countdown of the allocation test hook; 0 means off. One counter serves every description,
// so allocations in any of them use it up.
int failAfter = 0;

// Appends a deep copy of r with next cleared; false, nothing linked, without memory.
template <typename T>
bool appendCopy(T*& head, const T& r)
{
    T* copy = qmr_alloc::newRecord<T>();
    if (!copy)
        return false;
    *copy = r;
    // Comes before the link: r may stand in the middle of another list, and a next pointer carried
    // over by the assignment would hook that list's remaining records onto this one.
    copy->setNext(nullptr);
    qmr_alloc::linkAtTail(head, copy);
    return true;
}

// A record that cannot be allocated is skipped and the walk goes on, so the copies keep the
// source's order. source must not be the list being extended, since each append would lengthen the
// walk; copyFrom rules that out by returning early on itself.
template <typename T>
void appendCopies(T*& head, const T* source)
{
    for (; source; source = source->next())
        appendCopy(head, *source);
}

template <typename T>
T* findById(T* head, long id)
{
    // Linear search from the head: with duplicate ids the record inserted first wins.
    for (; head; head = head->next()) {
        if (head->id() == id)
            return head;
    }
    return nullptr;
}

// True when o is a sub-model of family at any depth.
bool holdsSubmodel(const CPyrrinRfa& family, const CPyrrinRfa& o)
{
    // Compares addresses, not contents. The recursion ends because addCopyOfSubmodel stores fresh
    // copies, so the descriptions form a tree.
    for (int i = 0; i < family.nSubmodel(); ++i) {
        const CPyrrinRfa* submodel = family.getSubmodel(i);
        if (submodel && (submodel == &o || holdsSubmodel(*submodel, o)))
            return true;
    }
    return false;
}

} // namespace pyrrin_rfa_detail

bool qmr_alloc::failureAsked()
{
    // Fires once and disarms itself: with 3 the counter goes 2, 1, 0 and the third call returns
    // true; after that the test for above 0 fails and nothing is decremented.
    return pyrrin_rfa_detail::failAfter > 0 && --pyrrin_rfa_detail::failAfter == 0;
}

void qmr_test_fail_after(int n)
{
    pyrrin_rfa_detail::failAfter = n > 0 ? n : 0;
}

CPyrrinRfa::CPyrrinRfa()
    : m_nextId(1), m_submodelId(0), m_planeDistTolerance(0.1), m_detailMode(PyrrinRfa::detailNone),
      m_variables(nullptr), m_materials(nullptr), m_css(nullptr), m_dsgPlanes(nullptr), m_curves(nullptr),
      m_solids(nullptr), m_connectionPts(nullptr), m_submodelRefs(nullptr), m_copyArrays(nullptr)
{
}

// Delegates first because copyFrom starts with reset, which frees whatever the list heads point
// to; they have to be null by then.
CPyrrinRfa::CPyrrinRfa(const CPyrrinRfa& o) : CPyrrinRfa()
{
    copyFrom(o);
}

CPyrrinRfa& CPyrrinRfa::operator=(const CPyrrinRfa& o)
{
    copyFrom(o);
    return *this;
}

CPyrrinRfa::~CPyrrinRfa()
{
    reset();
}

void CPyrrinRfa::reset()
{
    // Goes through the destructor of each sub-model, which resets its own sub-models in turn, so
    // the whole tree below is freed.
    resetSubmodels();
    resetVariables();
    resetMaterials();
    resetCss();
    resetDsgPlanes();
    resetCurves();
    resetSolids();
    resetConnectionPts();
    resetSubmodelRefs();
    resetCopyArrays();
    // These defaults repeat those of the constructor; a change to one belongs in both.
    m_nextId = 1;
    m_submodelId = 0;
    m_planeDistTolerance = 0.1;
    m_modelName.reset();
    m_detailMode = PyrrinRfa::detailNone;
}

void CPyrrinRfa::resetVariables()
{
    qmr_alloc::freeList(m_variables);
}

void CPyrrinRfa::resetMaterials()
{
    qmr_alloc::freeList(m_materials);
}

void CPyrrinRfa::resetCss()
{
    qmr_alloc::freeList(m_css);
}

void CPyrrinRfa::resetDsgPlanes()
{
    qmr_alloc::freeList(m_dsgPlanes);
}

void CPyrrinRfa::resetCurves()
{
    qmr_alloc::freeList(m_curves);
}

void CPyrrinRfa::resetSolids()
{
    qmr_alloc::freeList(m_solids);
}

void CPyrrinRfa::resetConnectionPts()
{
    qmr_alloc::freeList(m_connectionPts);
}

void CPyrrinRfa::resetSubmodelRefs()
{
    qmr_alloc::freeList(m_submodelRefs);
}

void CPyrrinRfa::resetCopyArrays()
{
    qmr_alloc::freeList(m_copyArrays);
}

void CPyrrinRfa::resetSubmodels()
{
    // Runs from the end so that removing an entry does not shift those still to be visited. The
    // delete precedes deleteAt because the entry is the only place that holds the address.
    for (int i = m_submodels.length() - 1; i >= 0; --i) {
        delete getSubmodel(i);
        m_submodels.deleteAt(i);
    }
}

void CPyrrinRfa::setModelName(const wchar_t* name)
{
    m_modelName.cpy(name);
}

const CPyrrinRfa* CPyrrinRfa::getSubmodel(int index) const
{
    long id = 0, length = 0;
    const unsigned char* data = m_submodels.dataAt(index, id, length);
    if (!data || length != static_cast<long>(sizeof(CPyrrinRfa*)))
        return nullptr;
    // The entry is raw bytes with no promised alignment for a pointer, so the address is copied
    // out instead of read through a cast. The length test above keeps the copy within the entry.
    CPyrrinRfa* submodel = nullptr;
    std::memcpy(&submodel, data, sizeof submodel);
    return submodel;
}

CPyrrinRfa* CPyrrinRfa::getSubmodel(int index)
{
    // The cast to const picks the other overload; without it this method would call itself
    // endlessly.
    return const_cast<CPyrrinRfa*>(static_cast<const CPyrrinRfa*>(this)->getSubmodel(index));
}

bool CPyrrinRfa::getSubmodel(int index, CPyrrinRfa& out) const
{
    const CPyrrinRfa* submodel = getSubmodel(index);
    if (!submodel)
        return false;
    // out is untouched when there is no sub-model. It may be this very description: copyFrom then
    // notices that the source lies inside it and works from a detached copy.
    out.copyFrom(*submodel);
    return true;
}

bool CPyrrinRfa::addCopyOfVariable(const CQmrVariable& r)
{
    return pyrrin_rfa_detail::appendCopy(m_variables, r);
}

bool CPyrrinRfa::addCopyOfMaterial(const CQmrMaterial& r)
{
    return pyrrin_rfa_detail::appendCopy(m_materials, r);
}

bool CPyrrinRfa::addCopyOfCs(const CQmrCoordSystem& r)
{
    return pyrrin_rfa_detail::appendCopy(m_css, r);
}

bool CPyrrinRfa::addCopyOfDsgPlane(const CQmrDsgPlane& r)
{
    return pyrrin_rfa_detail::appendCopy(m_dsgPlanes, r);
}

bool CPyrrinRfa::addCopyOfCurve(const CQmrProfileCurve& r)
{
    // A curve that lost some of its points would be a different curve: it is not linked.
    CQmrProfileCurve* copy = qmr_alloc::newRecord<CQmrProfileCurve>();
    if (!copy)
        return false;
    if (!copy->copyFrom(r)) {
        // Nothing else refers to the copy before it is linked, so it has to be freed here.
        delete copy;
        return false;
    }
    qmr_alloc::linkAtTail(m_curves, copy);
    return true;
}

bool CPyrrinRfa::addCopyOfSolid(const CQmrSolid& r)
{
    return pyrrin_rfa_detail::appendCopy(m_solids, r);
}

bool CPyrrinRfa::addCopyOfConnectionPt(const CQmrConnectionPoint& r)
{
    return pyrrin_rfa_detail::appendCopy(m_connectionPts, r);
}

bool CPyrrinRfa::addCopyOfSubmodelRef(const CQmrSubmodelRef& r)
{
    return pyrrin_rfa_detail::appendCopy(m_submodelRefs, r);
}

bool CPyrrinRfa::addCopyOfCopyArray(const CQmrCopyArray& r)
{
    return pyrrin_rfa_detail::appendCopy(m_copyArrays, r);
}

bool CPyrrinRfa::addCopyOfSubmodel(const CPyrrinRfa& submodel)
{
    CPyrrinRfa* copy = qmr_alloc::newRecord<CPyrrinRfa>();
    if (!copy)
        return false;
    // The copy is finished before the array changes, so a description can be added to itself: the
    // new entry holds its state from before the call.
    copy->copyFrom(submodel);
    // Stores the bytes of the pointer, not of the description. Ownership passes to the array only
    // when append succeeds; otherwise the copy is still ours to delete.
    if (!m_submodels.append(&copy, 0, static_cast<long>(sizeof copy))) {
        delete copy;
        return false;
    }
    return true;
}

void CPyrrinRfa::copyFrom(const CPyrrinRfa& o)
{
    // Resetting first would empty the source as well, or free it when it is one of the sub-models.
    if (&o == this)
        return;
    if (pyrrin_rfa_detail::holdsSubmodel(*this, o)) {
        // The detached copy lies outside this tree, so the inner call takes the plain path below
        // and the recursion is one level deep.
        const CPyrrinRfa detached(o);
        copyFrom(detached);
        return;
    }
    reset();
    // Taken over with the records, so that nextId does not hand out an id that a copied record
    // already has.
    m_nextId = o.m_nextId;
    m_planeDistTolerance = o.m_planeDistTolerance;
    m_submodelId = o.m_submodelId;
    m_detailMode = o.m_detailMode;
    m_modelName.cpy(o.m_modelName);
    pyrrin_rfa_detail::appendCopies(m_variables, o.m_variables);
    pyrrin_rfa_detail::appendCopies(m_materials, o.m_materials);
    pyrrin_rfa_detail::appendCopies(m_css, o.m_css);
    pyrrin_rfa_detail::appendCopies(m_dsgPlanes, o.m_dsgPlanes);
    // Curves bypass appendCopies because copying their points can fail, which addCopyOfCurve
    // checks.
    for (const CQmrProfileCurve* c = o.m_curves; c; c = c->next())
        addCopyOfCurve(*c);
    pyrrin_rfa_detail::appendCopies(m_solids, o.m_solids);
    pyrrin_rfa_detail::appendCopies(m_connectionPts, o.m_connectionPts);
    pyrrin_rfa_detail::appendCopies(m_submodelRefs, o.m_submodelRefs);
    pyrrin_rfa_detail::appendCopies(m_copyArrays, o.m_copyArrays);
    // Recurses through addCopyOfSubmodel. A skipped entry closes the gap: if the second of three
    // fails, the third ends up at index 1.
    for (int i = 0; i < o.nSubmodel(); ++i) {
        if (const CPyrrinRfa* submodel = o.getSubmodel(i))
            addCopyOfSubmodel(*submodel);
    }
}

const CQmrCoordSystem* CPyrrinRfa::csPtr(long id) const
{
    return pyrrin_rfa_detail::findById(m_css, id);
}

CQmrCoordSystem* CPyrrinRfa::csPtr(long id)
{
    return pyrrin_rfa_detail::findById(m_css, id);
}

const CQmrDsgPlane* CPyrrinRfa::dsgPlanePtr(long id) const
{
    return pyrrin_rfa_detail::findById(m_dsgPlanes, id);
}

CQmrDsgPlane* CPyrrinRfa::dsgPlanePtr(long id)
{
    return pyrrin_rfa_detail::findById(m_dsgPlanes, id);
}

const CQmrProfileCurve* CPyrrinRfa::curvePtr(long id) const
{
    return pyrrin_rfa_detail::findById(m_curves, id);
}

CQmrProfileCurve* CPyrrinRfa::curvePtr(long id)
{
    return pyrrin_rfa_detail::findById(m_curves, id);
}

const CQmrSolid* CPyrrinRfa::solidPtr(long id) const
{
    return pyrrin_rfa_detail::findById(m_solids, id);
}

CQmrSolid* CPyrrinRfa::solidPtr(long id)
{
    return pyrrin_rfa_detail::findById(m_solids, id);
}

const CQmrMaterial* CPyrrinRfa::materialPtr(long id) const
{
    return pyrrin_rfa_detail::findById(m_materials, id);
}

CQmrMaterial* CPyrrinRfa::materialPtr(long id)
{
    return pyrrin_rfa_detail::findById(m_materials, id);
}

const CQmrConnectionPoint* CPyrrinRfa::connPtPtr(short connectionId) const
{
    // Matches the connection id and not the record's id, so findById does not serve here.
    for (const CQmrConnectionPoint* p = m_connectionPts; p; p = p->next()) {
        if (p->connectionId() == connectionId)
            return p;
    }
    return nullptr;
}

CQmrConnectionPoint* CPyrrinRfa::connPtPtr(short connectionId)
{
    return const_cast<CQmrConnectionPoint*>(static_cast<const CPyrrinRfa*>(this)->connPtPtr(connectionId));
}
