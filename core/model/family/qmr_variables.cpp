// Which variables the family description records use, and the two mappings of a sub-model reference.
#include <climits>
#include <cwchar>

#include "model/family/qmr_records.h"

namespace qmr_variables_detail {

// The longest side the bare-pointer mapping reader copies: its callers' buffers hold 12 characters.
const int kBareMappingSideChars = 11;

// An empty name names nothing, whatever state the texts' buffers are in.
bool sameName(const CWsz& field, const wchar_t* name)
{
    // The null test has to come first, because the next one reads name[0]. A field of length 0
    // fails before icmp, so an unset field matches nothing.
    return name && name[0] && field.len() > 0 && field.icmp(name) == 0;
}

short countEntries(const CWsz& mapping)
{
    CWsz entry;
    short n = 0;
    // Column numbers are probed from 0 until getColumn fails, so the first failing number is the
    // count. The SHRT_MAX bound keeps ++n from overflowing the short.
    while (n < SHRT_MAX && mapping.getColumn(entry, L';', n))
        ++n;
    return n;
}

// The two sides of entry i of a "left=right;..." mapping; false when the entry or a side is missing.
bool entrySides(const CWsz& mapping, int i, CWsz& left, CWsz& right)
{
    CWsz entry;
    // The order matters: entry must be filled before its sides are cut out of it. With "A=B;C=D"
    // and i = 1, entry is "C=D", left "C" and right "D". After a false result left and right may
    // already have changed.
    return mapping.getColumn(entry, L';', i) && entry.getColumn(left, L'=', 0) && entry.getColumn(right, L'=', 1);
}

} // namespace qmr_variables_detail

bool CQmrCoordSystem::usesVariable(const wchar_t* name) const
{
    using qmr_variables_detail::sameName;
    return sameName(m_xRotVar, name) || sameName(m_yRotVar, name) || sameName(m_zRotVar, name);
}

bool CQmrDsgPlane::usesVariable(const wchar_t* name) const
{
    return qmr_variables_detail::sameName(m_offsetVar, name);
}

bool CQmrProfilePoint::usesVariable(const wchar_t* name) const
{
    return qmr_variables_detail::sameName(m_variable, name);
}

bool CQmrProfileCurve::usesVariable(const wchar_t* name) const
{
    for (const CQmrProfilePoint* p = m_firstPoint; p; p = p->next()) {
        if (p->usesVariable(name))
            return true;
    }
    return false;
}

bool CQmrSolid::usesVariable(const wchar_t* name) const
{
    using qmr_variables_detail::sameName;
    return sameName(m_variable, name) || sameName(m_existenceVar, name);
}

bool CQmrConnectionPoint::usesVariable(const wchar_t* name) const
{
    using qmr_variables_detail::sameName;
    return sameName(m_widthVar, name) || sameName(m_heightVar, name) || sameName(m_existenceVar, name);
}

bool CQmrCopyArray::usesVariable(const wchar_t* name) const
{
    using qmr_variables_detail::sameName;
    return sameName(m_nObjectsVar, name) || sameName(m_totalDistanceVar, name) || sameName(m_startAngleVar, name) ||
           sameName(m_arcAngleVar, name);
}

bool CQmrSubmodelRef::usesVariable(const wchar_t* name) const
{
    if (qmr_variables_detail::sameName(m_existenceVar, name))
        return true;
    CWsz parameter, variable;
    const int n = nParInMapping();
    for (int i = 0; i < n; ++i) {
        // Only the right side is compared, as the left one names a parameter of the sub-model. In
        // "B=W1" the name W1 counts as used and B does not. An entry lacking a side is skipped and
        // the search goes on.
        if (qmr_variables_detail::entrySides(m_parMapping, i, parameter, variable) &&
            qmr_variables_detail::sameName(variable, name))
            return true;
    }
    return false;
}

short CQmrSubmodelRef::nParInMapping() const
{
    return qmr_variables_detail::countEntries(m_parMapping);
}

short CQmrSubmodelRef::nMatColorInMapping() const
{
    return qmr_variables_detail::countEntries(m_matColorMapping);
}

bool CQmrSubmodelRef::getParOnMapping(int i, wchar_t* parameter, int parameterSize, wchar_t* variable,
                                      int variableSize) const
{
    CWsz left, right;
    if (!parameter || !variable || !qmr_variables_detail::entrySides(m_parMapping, i, left, right))
        return false;
    // The sizes include the terminator, so a buffer of 12 takes at most 11 characters. Both sides
    // are checked before either is copied; a refused entry leaves both buffers untouched and is
    // not cut short.
    if (left.len() >= parameterSize || right.len() >= variableSize)
        return false;
    wmemcpy(parameter, left.wsz(), static_cast<size_t>(left.len()) + 1);
    wmemcpy(variable, right.wsz(), static_cast<size_t>(right.len()) + 1);
    return true;
}

bool CQmrSubmodelRef::getParOnMapping(int i, wchar_t* parameter, wchar_t* variable) const
{
    const int size = qmr_variables_detail::kBareMappingSideChars + 1;
    return getParOnMapping(i, parameter, size, variable, size);
}

bool CQmrSubmodelRef::getMatColorOnMapping(int i, long& subMaterial, long& material) const
{
    CWsz left, right;
    if (!qmr_variables_detail::entrySides(m_matColorMapping, i, left, right))
        return false;
    long a = 0, b = 0;
    // Parsing into locals leaves the caller's values alone unless both sides give a number.
    // swscanf stops at the first character that does not fit, so "12x" reads as 12.
    if (swscanf(left.wsz(), L"%ld", &a) != 1 || swscanf(right.wsz(), L"%ld", &b) != 1)
        return false;
    subMaterial = a;
    material = b;
    return true;
}
