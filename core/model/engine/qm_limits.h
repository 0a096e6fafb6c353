// The bounds on the work a model file can ask of the engine. Counts read from a file multiply
// (copies of copies, sub-models placed inside sub-models, curve points swept along curve paths), so
// a few damaged bytes could otherwise ask for minutes of work and millions of nodes. Each bound
// lies far above what the product models ask for: the largest sample models (JEN, QIK) make
// pictures of 100 nodes, from curves of at most 6 points, with no copies and no sub-models.
//
// A model over a bound fails with -3: a curve over the point bound fails its calculation
// (qm_update), a model whose sub-models nest too deep is not read, and a picture over any bound is
// refused whole, leaving the caller's node model as it was.
#pragma once

#include <cstdint>

// Nodes one picture may make, counting the pictures of its sub-models and every copy.
constexpr int64_t QM_PICTURE_NODES_MAX = 250000;
// Copies one position vector may make: the linear and the placement arrays make none above it (the
// format's own rule), a turned copy array above it refuses the picture.
constexpr int QM_COPIES_MAX = 199;
// Points of one curve: the corners of a regular polygon or the points the file lists; also the
// corners of a Solid's cap as its profile is sampled.
constexpr int QM_CURVE_POINTS_MAX = 1000;
// Levels of sub-models inside sub-models.
constexpr int QM_SUBMODEL_DEPTH_MAX = 8;
// Sub-model pictures (each a recalculation of the sub-model) built for one picture.
constexpr int QM_SUBMODEL_PICTURES_MAX = 4096;

// The work of the picture being built on this thread. The outermost picture opens the count and the
// pictures of its sub-models share it; once a bound is passed the whole picture is refused.
class QmPictureWork {
public:
    QmPictureWork();
    ~QmPictureWork();
    QmPictureWork(const QmPictureWork&) = delete;
    QmPictureWork& operator=(const QmPictureWork&) = delete;

    // True when this is the outermost picture of the thread.
    bool outermost() const { return outermost_; }

    // Counts nodes made; false (and the picture refused) when the picture passes its bound.
    static bool take(int64_t nodes);
    // True when nodes more would still fit (not counted yet); false, and the picture refused,
    // when they would pass the bound. Builders ask before work that grows with a product of counts.
    static bool allows(int64_t nodes);
    // Counts one sub-model picture; false (and refused) past the bound.
    static bool takeSubmodelPicture();
    // Refuses the picture being built (a no-op outside one).
    static void refuse();
    static bool refused();

private:
    bool outermost_;
};

// The nesting of the model files being read on this thread: the model, its sub-models, theirs.
// Every read holds one level; a level past the bound is refused and marks the outermost read,
// which then fails as a whole.
class QmReadNesting {
public:
    QmReadNesting();
    ~QmReadNesting();
    QmReadNesting(const QmReadNesting&) = delete;
    QmReadNesting& operator=(const QmReadNesting&) = delete;

    // False when this level lies past the bound.
    bool allowed() const { return allowed_; }
    // True once any level of the outermost read on this thread was refused.
    static bool tooDeep();

private:
    bool allowed_;
};
