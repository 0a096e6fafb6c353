// The model class: life cycle, copying and raw node access.
#include "geometry/classes/gm_model_class.h"

#include "geometry/classes/gm_node.h"

namespace {

// The data bytes a node built by appendNode may hold: 24 less one.
constexpr int kMaxAppendData = 23;

} // namespace

CGmModel::CGmModel()
{
    gm_model_init(&m_model);
}

// The delegated constructor initialises the model first, since the append needs a valid empty
// model to add to. The append's result is dropped here; copyModeldataFrom reports it.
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
    return *this = &o.m_model;
}

CGmModel& CGmModel::operator=(const gm_model* o)
{
    // If o pointed at the own model, the release would free the very nodes the append is to read,
    // so this test has to come first.
    if (o != &m_model) {
        gm_model_release(&m_model);
        if (o) {
            gm_model_append_model(&m_model, o);
        }
    }
    return *this;
}

void CGmModel::reset()
{
    gm_model_release(&m_model);
}

bool CGmModel::copyModeldataFrom(const CGmModel& o)
{
    if (&o == this) {
        return true;
    }
    gm_model_release(&m_model);
    return gm_model_append_model(&m_model, &o.m_model) == 0;
}

bool CGmModel::copyModeldataTo(gm_model* m) const
{
    if (m == &m_model) {
        return true;
    }
    gm_model_release(m);
    return gm_model_append_model(m, &m_model) == 0;
}

bool CGmModel::appendModeldataFrom(const CGmModel& o)
{
    return gm_model_append_model(&m_model, &o.m_model) == 0;
}

bool CGmModel::appendModeldataTo(gm_model* m) const
{
    return gm_model_append_model(m, &m_model) == 0;
}

bool CGmModel::appendNode(const CGmNode& n)
{
    return gm_model_append_node(&m_model, n) == 0;
}

// The class takes signed shorts and the kernel unsigned 16-bit values; a pen of -1 arrives as
// 65535.
bool CGmModel::appendNode(short type, short pen, const CGmPoint& p)
{
    return gm_model_append_node3(&m_model, static_cast<uint16_t>(type), static_cast<uint16_t>(pen), &p) == 0;
}

bool CGmModel::appendNode(short type, short pen, const CGmVector& v)
{
    return gm_model_append_node3(&m_model, static_cast<uint16_t>(type), static_cast<uint16_t>(pen), &v) == 0;
}

bool CGmModel::appendNode(short type, short pen, const unsigned char* data, int n)
{
    if (n < 0 || n > kMaxAppendData) {
        return false;
    }
    CGmNode node;
    node.set(type, pen, data, n);
    return appendNode(node);
}

// A negative index is refused here: the kernel would move the nodes to before the block.
bool CGmModel::insertNodeAt(int i, const CGmNode& n)
{
    return i >= 0 && gm_model_insert_node(&m_model, i, n) == 0;
}

bool CGmModel::deleteNodeAt(int i)
{
    return gm_model_delete_node(&m_model, i) == 0;
}

bool CGmModel::updateNodeAt(int i, const CGmNode& n)
{
    return gm_model_update_node(&m_model, i, n) == 0;
}

bool CGmModel::updateLastNode(const CGmNode& n)
{
    // With five nodes the index is 4; the test for an empty model keeps -1 from reaching the
    // kernel.
    return !isEmpty() && updateNodeAt(m_model.count - 1, n);
}

bool CGmModel::getNodeAt(int i, CGmNode& n) const
{
    return gm_model_get_node(&m_model, i, n) == 0;
}

bool CGmModel::getLastNode(CGmNode& n) const
{
    if (isEmpty()) {
        n = static_cast<const gm_node*>(nullptr);
        return false;
    }
    return getNodeAt(m_model.count - 1, n);
}

void CGmModel::takeNodesFrom(CGmModel& o)
{
    if (&o != this) {
        gm_model_release(&m_model);
        // The struct copy hands over the node block without copying nodes. The own block must be
        // released before it, or it would leak, and o initialised after it, or both destructors
        // would release the same block.
        m_model = o.m_model;
        gm_model_init(&o.m_model);
    }
}

bool CGmModel::appended(int rc, int before, int n) const
{
    // The growth is checked because some kernel calls return 0 without having appended everything:
    // from 10 nodes, a three-node text must end at 13. At 12 this gives false and the partial
    // nodes stay.
    return rc == 0 && m_model.count == before + n;
}
