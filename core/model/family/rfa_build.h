// The steps of building a family description from a calculated model, shared by the files of the
// build: the working state, the element selection and the conversion of each kind of element.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "model/engine/qm_element.h"
#include "model/engine/qm_model.h"
#include "model/family/pyrrin_rfa.h"

namespace rfa_build {

// Build flags.
enum : int {
    kPurgeVariables = 1,
    kSkipCatElements = 2,
    kSkipHidden = 4,
    kWithFormulas = 8,
    kWithSubmodels = 16,
    kLodMode = 32,
};

// The longest formula text a field of an entity takes.
const int kFieldFormulaChars = 100;

struct Context {
    CPyrrinRfa& family;
    pyrrin_datatype& model;
    int flags;
    // The element ids that take no part; every conversion step skips them.
    std::set<uint32_t> excluded;

    bool has(int flag) const { return (flags & flag) != 0; }
    bool takesPart(const qm_elemtype* e) const { return excluded.count(e->id) == 0; }
};

// The variable list of the model's parameter set (formulas for row-defined variables when asked).
void addVariables(CPyrrinRfa& family, const pyrrin_datatype& model, bool withFormulas);

// Fills the excluded set.
void selectElements(Context& c);

// The steps; a result other than 0 ends the build with it.
void addCoordSystems(Context& c);
int addDsgPlanes(Context& c);
void addConnectionPoints(Context& c);
void addSubmodelRefs(Context& c);
void addCopyArrays(Context& c);
int addProfileCurves(Context& c);
int addSolids(Context& c);
void addMaterials(Context& c);

// The ids of the coordinate-plane elements that host element id (point index pointIndex, or any
// point for kAnyPoint), in element-list order.
const int kAnyPoint = -1000;
std::vector<long> hostingPlanes(const pyrrin_datatype& model, uint32_t id, int pointIndex);
// The sketch plane for an entity at p along d; the chosen id is taken out of hosts.
long chooseSketchPlane(CPyrrinRfa& family, const CGmPoint& p, const CGmVector& d, std::vector<long>& hosts);
// The printed text of a formula (ANSI), cut to size characters.
std::string formulaText(const qfnc_type& f, int size);
// The formula's text (100 characters) when it is not empty and does not begin with a number, else empty.
std::string variableFormulaText(const qfnc_type& f);

} // namespace rfa_build
