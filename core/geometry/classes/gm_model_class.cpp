// The model class: life cycle and appending nodes.
#include "geometry/classes/gm_model_class.h"

CGmModel::CGmModel()
{
    gm_model_init(&m_model);
}

CGmModel::CGmModel(const CGmModel& o) : CGmModel()
{
    gm_model_append_model(&m_model, &o.m_model);
}

CGmModel::~CGmModel()
{
    gm_model_release(&m_model);
}

CGmModel& CGmModel::operator=(const CGmModel& o)
{
    if (this != &o) {
        gm_model_release(&m_model);
        gm_model_append_model(&m_model, &o.m_model);
    }
    return *this;
}

void CGmModel::reset()
{
    gm_model_release(&m_model);
}

bool CGmModel::appendNode(short type, short pen, const CGmPoint& p)
{
    return gm_model_append_node3(&m_model, static_cast<uint16_t>(type), static_cast<uint16_t>(pen), &p) == 0;
}
