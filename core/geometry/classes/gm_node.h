// The node class CGmNode: one kernel node as an object, set and read field by field and printed as
// one line of text for inspection.
#pragma once

#include "base/kestrum_api.h"
#include "geometry/kernel/gm_point_vector.h"
#include "geometry/kernel/gm_model.h"

// Exactly one gm_node (28 packed bytes); it converts to a pointer to it.
class KESTRUM_API CGmNode {
public:
    // All 28 bytes zero.
    CGmNode();
    CGmNode(const CGmNode& o) = default;
    CGmNode& operator=(const CGmNode& o) = default;
    // Copies the 28 bytes of n (a null node gives the zero node).
    CGmNode& operator=(const gm_node* n);

    operator gm_node*() { return &m_node; }
    operator const gm_node*() const { return &m_node; }

    short nodeType() const { return static_cast<short>(m_node.type); }
    void setNodeType(short t) { m_node.type = static_cast<uint16_t>(t); }
    // The pen field: pen, line type, flags or a small number, by node type.
    short gmLinetype() const { return static_cast<short>(m_node.pen); }
    void setGmLineType(short t) { m_node.pen = static_cast<uint16_t>(t); }

    void set(short type, short pen, const CGmPoint& p);
    void set(short type, short pen, const CGmVector& v);
    // The data area is zeroed, then its first min(n, 24) bytes are copied from data (none for n < 1).
    void set(short type, short pen, const unsigned char* data, int n);
    bool getData(CGmPoint& p) const;
    bool getData(CGmVector& v) const;
    // Copies the 24 data bytes.
    bool getData(unsigned char* data) const;

    // Writes the node as one zero-terminated line into buf of size characters: the type's name (or
    // NodeType=n) padded to 33 characters, the pen part and the data part. A buffer of fewer than 99
    // characters receives the empty string; a longer line is cut to the buffer.
    void sprintTo(wchar_t* buf, int size) const;

private:
    gm_node m_node;
};

static_assert(sizeof(CGmNode) == 28, "one packed node");
