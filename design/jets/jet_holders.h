// Records of the geometry kernel and the jet model owned by scope: set up
// when made, released when they go.
#pragma once

#include "geometry/kernel/gm_model.h"
#include "jet/jet_measure.h"

template <typename T>
struct DsgHolderTraits;

template <>
struct DsgHolderTraits<gm_model> {
    static void init(gm_model* m) { gm_model_init(m); }
    static void release(gm_model* m) { gm_model_release(m); }
};

template <>
struct DsgHolderTraits<jet_pathtype> {
    static void init(jet_pathtype* p) { jet_path_init(p); }
    static void release(jet_pathtype* p) { jet_path_release(p); }
};

template <typename T>
struct DsgHeld {
    T value;
    DsgHeld() { DsgHolderTraits<T>::init(&value); }
    ~DsgHeld() { DsgHolderTraits<T>::release(&value); }
    DsgHeld(const DsgHeld&) = delete;
    DsgHeld& operator=(const DsgHeld&) = delete;
};

using DsgHeldModel = DsgHeld<gm_model>;
using DsgHeldPath = DsgHeld<jet_pathtype>;
