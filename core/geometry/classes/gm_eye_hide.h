// The eye and hidden-line classes: CGmEye is the kernel's eye record, CGmHide drives one hidden-line
// removal of an edge picture against the hiding faces of face models.
#pragma once

#include "geometry/classes/gm_coord_system.h"
#include "geometry/kernel/gm_point_vector.h"
#include "geometry/kernel/gm_model.h"
#include "geometry/kernel/gm_module.h"

struct gm_hide_context;

// A viewer: a gm_eyeinfo and nothing more, so &eye (or the eye itself) goes to every kernel function
// that takes one.
class KESTRUM_API CGmEye : public gm_eyeinfo {
public:
    // A plan view with +Y up: direction (0, 0, -1), up (0, 1, 0).
    CGmEye();
    CGmEye(const CGmEye& o);
    CGmEye& operator=(const CGmEye& o);
    CGmEye& operator=(const gm_eyeinfo* o);

    operator gm_eyeinfo*() { return this; }
    operator const gm_eyeinfo*() const { return this; }

    // The direction in which the viewer looks, and the up direction (made perpendicular to it).
    void set(const CGmVector& dir, const CGmVector& up);
    // The up direction is the kernel's default normal of dir.
    void set(const CGmVector& dir);
    CGmVector dir() const;
    CGmVector normal() const;
    // The unit vector from the scene towards the eye, in cs.
    CGmVector posInCs(const CGmCoordSystem& cs) const;
};
static_assert(sizeof(CGmEye) == sizeof(gm_eyeinfo), "CGmEye is the kernel's eye record");

// One hidden-line removal: setEdgepicToHide once, then initShadow and hideWith for each face model
// whose faces may hide parts of the picture, then getResult, which ends it. Models are passed as
// kernel models (a model class converts to one).
class KESTRUM_API CGmHide {
public:
    // No hide context is set up (-1), or the statuses of gm_hidden.h.
    typedef int hideStatus;

    // No context, status -1, eye looking down (0, 0, -1) with the default up (1, 0, 0), the module's
    // default options.
    CGmHide();
    // A fresh object: the default eye and no context; nothing of o is copied.
    CGmHide(const CGmHide& o);
    // Changes nothing: a running hide belongs to one object.
    CGmHide& operator=(const CGmHide& o);
    ~CGmHide();

    // The options given to the next set-up, unchecked.
    void setOptions(short hiddenLinetype, short resolution, double tolerance1, double tolerance2);
    void getOptions(short& hiddenLinetype, short& resolution, double& tolerance1, double& tolerance2) const;
    // Also changes a running hide.
    void changeHiddenLinetype(short linetype);
    void setEyeDirection(const CGmVector& dir);
    CGmVector eyeDirection() const;
    const CGmEye& eye() const { return eye_; }

    // Starts a hide of the picture (a running one is discarded); false, status -1, when the picture
    // holds no line or memory runs out.
    bool setEdgepicToHide(const gm_model* edgePicture);
    // Prepares a face model's hiding faces for this eye (once per face model).
    void initShadow(gm_model* faceModel) const;
    // Hides against a prepared face model; the new status, or -1 without a running hide.
    int hideWith(const gm_model* faceModel);
    // Empties out and, for status 1 or 2, fills it with the hidden picture; ends the hide. The
    // status, or -1 without a running hide (status unchanged).
    int getResult(gm_model* out);
    hideStatus status() const { return status_; }

private:
    gm_hide_context* context_;
    CGmEye eye_;
    short hiddenLinetype_;
    short resolution_;
    double tolerance1_;
    double tolerance2_;
    hideStatus status_;

    void discard();
};
