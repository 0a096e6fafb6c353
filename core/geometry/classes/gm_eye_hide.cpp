// The eye and hidden-line classes over the kernel's eye record and hide contexts.
#include "geometry/classes/gm_eye_hide.h"

#include "geometry/classes/gm_namespace.h"
#include "geometry/pictures/gm_edgepic.h"
#include "geometry/pictures/gm_hidden.h"

// The braces clear the record first, so a field that gm_eyeinfo_init does not write holds zero.
CGmEye::CGmEye() : gm_eyeinfo{}
{
    const gm_point dir{0, 0, -1}, up{0, 1, 0};
    gm_eyeinfo_init(this, &dir, &up);
}

CGmEye::CGmEye(const CGmEye& o) : gm_eyeinfo(o) {}

CGmEye& CGmEye::operator=(const CGmEye& o)
{
    // The cast selects the record's own assignment; a plain *this = o would call this operator
    // again without end.
    static_cast<gm_eyeinfo&>(*this) = o;
    return *this;
}

CGmEye& CGmEye::operator=(const gm_eyeinfo* o)
{
    // o is read without a check, so it must point to a record.
    static_cast<gm_eyeinfo&>(*this) = *o;
    return *this;
}

void CGmEye::set(const CGmVector& dir, const CGmVector& up)
{
    gm_eyeinfo_init(this, &dir, &up);
}

void CGmEye::set(const CGmVector& dir)
{
    gm_point up;
    gm_vector_default_normal(&dir, &up);
    gm_eyeinfo_init(this, &dir, &up);
}

CGmVector CGmEye::dir() const
{
    return CGmVector(direction);
}

CGmVector CGmEye::normal() const
{
    // Since the up direction is made perpendicular to the view, this can differ from the vector
    // given to set.
    return CGmVector(up);
}

CGmVector CGmEye::posInCs(const CGmCoordSystem& cs) const
{
    CGmVector out;
    gm_eyeinfo_pos_in_cs(this, &cs, &out);
    return out;
}

CGmHide::CGmHide() : context_(nullptr), status_(-1)
{
    // This replaces the up direction (0, 1, 0) from CGmEye's constructor with the kernel's default
    // normal.
    eye_.set(CGmVector(0, 0, -1));
    Gm::getDefaultHideOptions(hiddenLinetype_, resolution_, tolerance1_, tolerance2_);
}

// Sharing context_ between two objects would make both destructors free it.
CGmHide::CGmHide(const CGmHide&) : CGmHide() {}

CGmHide& CGmHide::operator=(const CGmHide&)
{
    return *this;
}

CGmHide::~CGmHide()
{
    discard();
}

void CGmHide::discard()
{
    // status_ is left alone here; setEdgepicToHide sets it right after.
    gm_edgepic_hide_free(context_);
    context_ = nullptr;
}

void CGmHide::setOptions(short hiddenLinetype, short resolution, double tolerance1, double tolerance2)
{
    hiddenLinetype_ = hiddenLinetype;
    resolution_ = resolution;
    tolerance1_ = tolerance1;
    tolerance2_ = tolerance2;
}

void CGmHide::getOptions(short& hiddenLinetype, short& resolution, double& tolerance1, double& tolerance2) const
{
    hiddenLinetype = hiddenLinetype_;
    resolution = resolution_;
    tolerance1 = tolerance1_;
    tolerance2 = tolerance2_;
}

void CGmHide::changeHiddenLinetype(short linetype)
{
    hiddenLinetype_ = linetype;
    gm_edgepic_hide_set_hidden_linetype(context_, static_cast<uint16_t>(linetype));
}

void CGmHide::setEyeDirection(const CGmVector& dir)
{
    // Both setEdgepicToHide and initShadow read eye_, so set the direction before either; a change
    // between them would prepare the faces for a different view.
    eye_.set(dir);
}

CGmVector CGmHide::eyeDirection() const
{
    return eye_.dir();
}

bool CGmHide::setEdgepicToHide(const gm_model* edgePicture)
{
    discard();
    gm_hide_options options;
    // The stored shorts are reinterpreted as unsigned, so -1 would arrive as 65535.
    options.hiddenLinetype = static_cast<uint16_t>(hiddenLinetype_);
    options.resolution = static_cast<uint16_t>(resolution_);
    options.tolerance1 = tolerance1_;
    options.tolerance2 = tolerance2_;
    context_ = gm_edgepic_hide_init(edgePicture, &eye_, &options);
    status_ = context_ ? 0 : -1;
    return context_ != nullptr;
}

void CGmHide::initShadow(gm_model* faceModel) const
{
    gm_edgepic_hide_init_shadow(faceModel, &eye_);
}

int CGmHide::hideWith(const gm_model* faceModel)
{
    if (!context_) {
        // status_ keeps its last value here, so after a finished hide status() can still give 1
        // while this call answers -1.
        return -1;
    }
    status_ = gm_edgepic_hide_cmp(context_, faceModel);
    return status_;
}

int CGmHide::getResult(gm_model* out)
{
    // Cleared before the context check, so the caller gets an empty model even when no hide is
    // running.
    out->count = 0;
    if (!context_) {
        return -1;
    }
    status_ = gm_edgepic_hide_get_result(context_, out);
    // The hide has ended, so the pointer is dropped without discard(); otherwise the destructor or
    // the next set-up would free the same context again.
    context_ = nullptr;
    return status_;
}
