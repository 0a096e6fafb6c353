// Cqfnc_paramstype: a formula parameter set owned as an object.
#pragma once

#include "base/kestrum_api.h"
#include "formula/qfncparams.h"

class KESTRUM_API Cqfnc_paramstype {
public:
    Cqfnc_paramstype();
    // Copies are deep: each object owns its own entries.
    Cqfnc_paramstype(const Cqfnc_paramstype& other);
    Cqfnc_paramstype& operator=(const Cqfnc_paramstype& other);
    ~Cqfnc_paramstype();

    // The set itself, for the flat functions of the formula language.
    operator qfnc_paramstype*() { return &m_set; }
    operator const qfnc_paramstype*() const { return &m_set; }
    qfnc_paramstype* operator->() { return &m_set; }
    const qfnc_paramstype* operator->() const { return &m_set; }

private:
    qfnc_paramstype m_set;
};
