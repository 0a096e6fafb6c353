// The model class CGmModel: a node model owned as an object. This part holds what the polygon-area
// classes write their faces with: the life cycle, the node count and appending a node.
#pragma once

#include "base/kestrum_api.h"
#include "geometry/classes/gm_point_vector.h"
#include "geometry/kernel/gm_model.h"

// Exactly one gm_model; it converts to a pointer to it, so a model may be given to every kernel
// function. Copies are deep.
class KESTRUM_API CGmModel {
public:
    CGmModel();
    CGmModel(const CGmModel& o);
    ~CGmModel();
    // Releases the own nodes, then appends o's.
    CGmModel& operator=(const CGmModel& o);

    operator gm_model*() { return &m_model; }
    operator const gm_model*() const { return &m_model; }
    int nmbOfNodes() const { return m_model.count; }
    bool isEmpty() const { return m_model.count < 1; }
    // Releases the node array.
    void reset();
    // Appends a node of the type and pen at p; false when memory runs out.
    bool appendNode(short type, short pen, const CGmPoint& p);

private:
    gm_model m_model;
};
#if !defined(_WIN64)
static_assert(sizeof(CGmModel) == 12, "one gm_model");
#endif
