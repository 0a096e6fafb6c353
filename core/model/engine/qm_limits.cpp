// The per-thread counts behind the work bounds of pictures and of nested sub-model files.
#include "model/engine/qm_limits.h"

namespace qm_limits_detail {

// Shared by all the pictures open on one thread; open counts how many are nested at the moment.
struct PictureCount {
    int open = 0;
    int64_t nodes = 0;
    int submodelPictures = 0;
    bool refused = false;
};

struct ReadCount {
    int depth = 0;
    bool tooDeep = false;
};

thread_local PictureCount t_picture;
thread_local ReadCount t_read;

} // namespace qm_limits_detail

QmPictureWork::QmPictureWork() : outermost_(qm_limits_detail::t_picture.open == 0)
{
    auto& c = qm_limits_detail::t_picture;
    // Only the outermost picture starts from zero. A nested one adds to the running counts, and a
    // refusal inside it also refuses the pictures around it.
    if (outermost_)
        c = qm_limits_detail::PictureCount();
    ++c.open;
}

QmPictureWork::~QmPictureWork()
{
    --qm_limits_detail::t_picture.open;
}

bool QmPictureWork::take(int64_t nodes)
{
    auto& c = qm_limits_detail::t_picture;
    if (c.open == 0)
        return true;
    // Comparing with what is left avoids a sum that could overflow. With 249990 nodes counted, 10
    // more fit and 11 refuse the picture.
    if (!c.refused && nodes > QM_PICTURE_NODES_MAX - c.nodes)
        c.refused = true;
    if (!c.refused)
        c.nodes += nodes;
    return !c.refused;
}

bool QmPictureWork::allows(int64_t nodes)
{
    auto& c = qm_limits_detail::t_picture;
    if (c.open == 0)
        return true;
    if (nodes > QM_PICTURE_NODES_MAX - c.nodes)
        c.refused = true;
    return !c.refused;
}

bool QmPictureWork::takeSubmodelPicture()
{
    auto& c = qm_limits_detail::t_picture;
    if (c.open == 0)
        return true;
    if (++c.submodelPictures > QM_SUBMODEL_PICTURES_MAX)
        c.refused = true;
    return !c.refused;
}

void QmPictureWork::refuse()
{
    auto& c = qm_limits_detail::t_picture;
    if (c.open > 0)
        c.refused = true;
}

bool QmPictureWork::refused()
{
    const auto& c = qm_limits_detail::t_picture;
    return c.open > 0 && c.refused;
}

QmReadNesting::QmReadNesting()
{
    auto& c = qm_limits_detail::t_read;
    // The flag outlives the inner reads, so the outermost read can still ask tooDeep after they
    // end; only the next outermost read clears it.
    if (c.depth == 0)
        c.tooDeep = false;
    // The model itself is level 0; its sub-models nest from level 1.
    allowed_ = c.depth <= QM_SUBMODEL_DEPTH_MAX;
    if (!allowed_)
        c.tooDeep = true;
    // Counted even when the level is refused, because the destructor always takes one off.
    ++c.depth;
}

QmReadNesting::~QmReadNesting()
{
    --qm_limits_detail::t_read.depth;
}

bool QmReadNesting::tooDeep()
{
    return qm_limits_detail::t_read.tooDeep;
}
