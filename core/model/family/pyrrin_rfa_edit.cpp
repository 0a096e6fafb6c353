// CPyrrinRfa editing: sharing profile curves between solids, the six standard rotations and the
// purge of unused variables.
#include <cwchar>
#include <cwctype>
#include <new>
#include <vector>

#include "model/family/pyrrin_rfa.h"

namespace pyrrin_rfa_edit_detail {

// Angles above this between a solid's direction and its curve's plane normal turn the normal.
const double kQuarterTurn = 1.5707963267948966;

struct RotationAxes {
    CGmVector x;
    CGmVector z;
};

// The X and Z axes of modes 1 to 6.
const RotationAxes kRotationAxes[6] = {
    {{1, 0, 0}, {0, 1, 0}},  {{1, 0, 0}, {0, 0, -1}}, {{0, 0, 1}, {-1, 0, 0}},
    {{-1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}},
};

template <typename T>
void transformList(T* head, const CGmCoordSystem& cs)
{
    for (; head; head = head->next())
        head->transFrom(cs);
}

template <typename T>
bool listUses(const T* head, const wchar_t* name)
{
    for (; head; head = head->next()) {
        if (head->usesVariable(name))
            return true;
    }
    return false;
}

bool isNameChar(wchar_t c)
{
    return std::iswalnum(c) || c == L'_';
}

// True when the upper-cased formula names the upper-cased name as a whole name.
bool formulaNames(const CWsz& formulaUpper, const CWsz& nameUpper)
{
    const int n = nameUpper.len();
    if (n == 0 || formulaUpper.len() == 0)
        return false;
    const wchar_t* start = formulaUpper.wsz();
    for (const wchar_t* at = std::wcsstr(start, nameUpper.wsz()); at; at = std::wcsstr(at + 1, nameUpper.wsz())) {
        if ((at == start || !isNameChar(at[-1])) && !isNameChar(at[n]))
            return true;
    }
    return false;
}

} // namespace pyrrin_rfa_edit_detail

long CPyrrinRfa::addReferenceToCurve(long curveId, const CGmVector* direction)
{
    using pyrrin_rfa_edit_detail::kQuarterTurn;
    CQmrProfileCurve* curve = curvePtr(curveId);
    if (!curve)
        return 0;
    if (curve->refCounter() < 1) {
        curve->setRefCounter(1);
        if (direction && direction->angleTo(curve->planeNormal()) > kQuarterTurn)
            curve->swapNormal();
        return curveId;
    }
    CQmrProfileCurve copy(*curve);
    if (copy.nPoints() != curve->nPoints())
        return 0;
    const long id = nextId();
    copy.setId(id);
    copy.setRefCounter(1);
    if (direction && direction->angleTo(copy.planeNormal()) > kQuarterTurn)
        copy.swapNormal();
    return addCopyOfCurve(copy) ? id : 0;
}

bool CPyrrinRfa::rotate(PyrrinRfa::rotatationMode mode)
{
    using pyrrin_rfa_edit_detail::transformList;
    if (mode < 1 || mode > 6)
        return false;
    const pyrrin_rfa_edit_detail::RotationAxes& axes = pyrrin_rfa_edit_detail::kRotationAxes[mode - 1];
    CGmCoordSystem cs;
    cs.init(CGmPoint(0, 0, 0), axes.x, axes.z);
    transformList(m_css, cs);
    transformList(m_dsgPlanes, cs);
    transformList(m_curves, cs);
    transformList(m_solids, cs);
    transformList(m_connectionPts, cs);
    transformList(m_submodelRefs, cs);
    transformList(m_copyArrays, cs);
    return true;
}

// A variable stays when an entity uses it or when the formula of a variable that stays names it;
// variables that only unused variables' formulas name go with them.
void CPyrrinRfa::purgeUnusedVariables()
{
    using pyrrin_rfa_edit_detail::listUses;
    std::vector<CQmrVariable*> vars;
    std::vector<CWsz> namesUpper, formulasUpper;
    std::vector<char> kept;
    try {
        for (CQmrVariable* v = m_variables; v; v = v->next()) {
            const wchar_t* name = v->name();
            vars.push_back(v);
            kept.push_back(listUses(m_css, name) || listUses(m_dsgPlanes, name) || listUses(m_connectionPts, name) ||
                           listUses(m_submodelRefs, name) || listUses(m_copyArrays, name) ||
                           listUses(m_curves, name) || listUses(m_solids, name));
            namesUpper.emplace_back(v->name());
            namesUpper.back().upr();
            formulasUpper.emplace_back(v->formula());
            formulasUpper.back().upr();
        }
    } catch (const std::bad_alloc&) {
        // Without the bookkeeping nothing can be judged unused: keep every variable.
        return;
    }
    for (bool grew = true; grew;) {
        grew = false;
        for (size_t i = 0; i < vars.size(); ++i) {
            if (kept[i])
                continue;
            for (size_t j = 0; j < vars.size(); ++j) {
                if (kept[j] && pyrrin_rfa_edit_detail::formulaNames(formulasUpper[j], namesUpper[i])) {
                    kept[i] = 1;
                    grew = true;
                    break;
                }
            }
        }
    }
    CQmrVariable* previous = nullptr;
    for (size_t i = 0; i < vars.size(); ++i) {
        CQmrVariable* v = vars[i];
        if (kept[i]) {
            previous = v;
            continue;
        }
        if (previous)
            previous->setNext(v->next());
        else
            m_variables = v->next();
        delete v;
    }
}
