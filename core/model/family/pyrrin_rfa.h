// CPyrrinRfa: the family description, a CAD-neutral picture of one calculated product model.
//
// The description owns the records of its nine lists (kept in insertion order, appended at the
// tail) and the sub-model descriptions in its sub-model array. Pointers handed out by the list
// heads, the look-ups and getSubmodel stay the description's and are valid until that list is reset
// or the description changes. Records given to the addCopyOf operations stay the caller's.
#pragma once

#include "base/byte_buffer_array.h"
#include "base/kestrum_api.h"
#include "base/wsz.h"
#include "base/wsz_array.h"
#include "model/family/qmr_records.h"

class CPyrrin;

class KESTRUM_API CPyrrinRfa {
public:
    CPyrrinRfa();
    CPyrrinRfa(const CPyrrinRfa& o);
    // The same as copyFrom; assigning a description to itself changes nothing.
    CPyrrinRfa& operator=(const CPyrrinRfa& o);
    ~CPyrrinRfa();

    // Frees the sub-models and every list and restores the defaults.
    void reset();
    void resetVariables();
    void resetMaterials();
    void resetCss();
    void resetDsgPlanes();
    void resetCurves();
    void resetSolids();
    void resetConnectionPts();
    void resetSubmodelRefs();
    void resetCopyArrays();
    void resetSubmodels();

    const CWsz& modelName() const { return m_modelName; }
    void setModelName(const wchar_t* name);
    long submodelId() const { return m_submodelId; }
    void setSubmodelId(long id) { m_submodelId = id; }
    PyrrinRfa::detailModes detailMode() const { return m_detailMode; }
    void setDetailMode(PyrrinRfa::detailModes mode) { m_detailMode = mode; }
    double planeDistTolerance() const { return m_planeDistTolerance; }
    void initPlaneDistTolerance(double tolerance) { m_planeDistTolerance = tolerance; }
    void initNextId(long id) { m_nextId = id; }
    // The next free id; each call hands out a new one.
    long nextId() { return m_nextId++; }

    const CQmrVariable* firstVariable() const { return m_variables; }
    CQmrVariable* firstVariable() { return m_variables; }
    const CQmrMaterial* firstMaterial() const { return m_materials; }
    CQmrMaterial* firstMaterial() { return m_materials; }
    const CQmrCoordSystem* firstCs() const { return m_css; }
    CQmrCoordSystem* firstCs() { return m_css; }
    const CQmrDsgPlane* firstDsgPlane() const { return m_dsgPlanes; }
    CQmrDsgPlane* firstDsgPlane() { return m_dsgPlanes; }
    const CQmrProfileCurve* firstProfileCurve() const { return m_curves; }
    CQmrProfileCurve* firstProfileCurve() { return m_curves; }
    const CQmrSolid* firstSolid() const { return m_solids; }
    CQmrSolid* firstSolid() { return m_solids; }
    const CQmrConnectionPoint* firstConnectionPt() const { return m_connectionPts; }
    CQmrConnectionPoint* firstConnectionPt() { return m_connectionPts; }
    const CQmrSubmodelRef* firstSubmodelRef() const { return m_submodelRefs; }
    CQmrSubmodelRef* firstSubmodelRef() { return m_submodelRefs; }
    const CQmrCopyArray* firstCopyArray() const { return m_copyArrays; }
    CQmrCopyArray* firstCopyArray() { return m_copyArrays; }

    int nSubmodel() const { return m_submodels.length(); }
    // The sub-model at index, or null out of range.
    const CPyrrinRfa* getSubmodel(int index) const;
    CPyrrinRfa* getSubmodel(int index);
    // A copy of the sub-model at index into out; false when there is none.
    bool getSubmodel(int index, CPyrrinRfa& out) const;

    // Deep copies linked at the tail of their list; false, nothing linked, without memory.
    bool addCopyOfVariable(const CQmrVariable& r);
    bool addCopyOfMaterial(const CQmrMaterial& r);
    bool addCopyOfCs(const CQmrCoordSystem& r);
    bool addCopyOfDsgPlane(const CQmrDsgPlane& r);
    bool addCopyOfCurve(const CQmrProfileCurve& r);
    bool addCopyOfSolid(const CQmrSolid& r);
    bool addCopyOfConnectionPt(const CQmrConnectionPoint& r);
    bool addCopyOfSubmodelRef(const CQmrSubmodelRef& r);
    bool addCopyOfCopyArray(const CQmrCopyArray& r);
    // A deep copy of the description (its sub-model id kept) appended to the sub-models.
    bool addCopyOfSubmodel(const CPyrrinRfa& submodel);
    // Resets, then copies the fields, every list and every sub-model; a list record or sub-model
    // without memory is skipped. Copying from itself changes nothing.
    void copyFrom(const CPyrrinRfa& o);

    // The first record with the id (connection points: with the connection id), or null.
    const CQmrCoordSystem* csPtr(long id) const;
    CQmrCoordSystem* csPtr(long id);
    const CQmrDsgPlane* dsgPlanePtr(long id) const;
    CQmrDsgPlane* dsgPlanePtr(long id);
    const CQmrProfileCurve* curvePtr(long id) const;
    CQmrProfileCurve* curvePtr(long id);
    const CQmrSolid* solidPtr(long id) const;
    CQmrSolid* solidPtr(long id);
    const CQmrMaterial* materialPtr(long id) const;
    CQmrMaterial* materialPtr(long id);
    const CQmrConnectionPoint* connPtPtr(short connectionId) const;
    CQmrConnectionPoint* connPtPtr(short connectionId);

    // The id of a curve a new solid shall use: the curve itself when no solid uses it yet, else a
    // copy with a new id. The curve's plane normal is turned to make at most 90 degrees with
    // direction (when given). 0 for an unknown curve or when the copy could not be linked.
    long addReferenceToCurve(long curveId, const CGmVector* direction);
    // Transforms every entity out of the standard orientation of the mode; false, nothing
    // changed, for a mode outside 1 to 6.
    bool rotate(PyrrinRfa::rotatationMode mode);
    // Removes the variables that no entity uses and no formula of a kept variable names.
    void purgeUnusedVariables();

    // Appends the readable listing, one line an element; the lines already in the array stay.
    void sprintTo(CWszArray& lines) const;

    // Resets the description and builds it from the calculated model. flags: 1 purge unused
    // variables (not with 8), 2 skip "CAT" elements, 4 skip hidden ones, 8 formulas for row-defined
    // variables, 16 sub-models and arrays (level-of-detail mode only), 32 level-of-detail mode.
    // result: 0, or the code of the failing step (the entities converted before it stay). The
    // model's detail mode and sub-modes are the caller's again afterwards.
    bool build(CPyrrin& model, int flags, int& result);
    // build with flags 3 (purge) or 2; on failure "Model build error %d" into the buffer (size in
    // characters; the buffer may be null).
    bool buildFrom(CPyrrin& model, wchar_t* errorText, int errorSize, bool purge);
    // Resets the description, sets the model's parameter values from "A=12;B=3" and recalculates
    // it; then only the variables, without formulas. False for an empty model or a failed
    // recalculation.
    bool buildVariableTable(CPyrrin& model, const wchar_t* values);

private:
    long m_nextId;
    long m_submodelId;
    double m_planeDistTolerance;
    PyrrinRfa::detailModes m_detailMode;
    CWsz m_modelName;
    CQmrVariable* m_variables;
    CQmrMaterial* m_materials;
    CQmrCoordSystem* m_css;
    CQmrDsgPlane* m_dsgPlanes;
    CQmrProfileCurve* m_curves;
    CQmrSolid* m_solids;
    CQmrConnectionPoint* m_connectionPts;
    CQmrSubmodelRef* m_submodelRefs;
    CQmrCopyArray* m_copyArrays;
    // Each entry holds the address of a description this one owns.
    CByteBufferArray m_submodels;
};

// Fails the n-th record allocation of the family descriptions from now on as if memory had run
// out (n below 1: never). Only tests use it.
KESTRUM_CAPI void qmr_test_fail_after(int n);
