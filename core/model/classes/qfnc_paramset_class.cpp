// The owned formula parameter set.
#include "model/classes/qfnc_paramset_class.h"

Cqfnc_paramstype::Cqfnc_paramstype() { qfncparams_init(&m_set); }

// A head copied alone would leave two objects freeing the same entries, so copies take their own.
Cqfnc_paramstype::Cqfnc_paramstype(const Cqfnc_paramstype& other)
{
    qfncparams_init(&m_set);
    qfncparams_copyfrom(&m_set, &other.m_set);
}

Cqfnc_paramstype& Cqfnc_paramstype::operator=(const Cqfnc_paramstype& other)
{
    if (&other != this)
        qfncparams_copyfrom(&m_set, &other.m_set);
    return *this;
}

Cqfnc_paramstype::~Cqfnc_paramstype() { qfncparams_reset(&m_set); }
