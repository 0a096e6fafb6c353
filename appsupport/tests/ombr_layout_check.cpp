// The packed layout of the method call block, checked at compile time. The
// offsets are those of the shipped 32-bit tree; where handles are wider, the
// head grows by OMBR_HANDLE_GROWTH and everything behind it moves along, so
// the same table holds relative to the room.
#include <cstddef>

#include "ombr_methoddata.h"

namespace ombr_layout_check_detail {

constexpr size_t shipped(size_t offset)
{
    return offset - OMBR_HANDLE_GROWTH;
}

static_assert(offsetof(ombr_methoddatatype, parent) == 0);
static_assert(offsetof(ombr_methoddatatype, dc) == sizeof(HWND));
static_assert(shipped(offsetof(ombr_methoddatatype, npictures)) == 16);
static_assert(shipped(offsetof(ombr_methoddatatype, productcode)) == 24);
static_assert(shipped(offsetof(ombr_methoddatatype, userprofile)) == 148);
static_assert(shipped(offsetof(ombr_methoddatatype, modelfiles)) == 231);
static_assert(shipped(offsetof(ombr_methoddatatype, params)) == 393);
static_assert(shipped(offsetof(ombr_methoddatatype, nparams)) == 1033);
static_assert(shipped(offsetof(ombr_methoddatatype, subparams)) == 1035);
static_assert(shipped(offsetof(ombr_methoddatatype, accessories)) == 1677);
static_assert(shipped(offsetof(ombr_methoddatatype, viewtab)) == 1989);
static_assert(shipped(offsetof(ombr_methoddatatype, designstate)) == 2127);
static_assert(shipped(offsetof(ombr_methoddatatype, result)) == 2132);
// The room lies directly behind the 1,001 wide characters of the result text.
static_assert(shipped(offsetof(ombr_methoddatatype, room)) == 4134);
static_assert(shipped(offsetof(ombr_methoddatatype, casedata)) == 4563);
static_assert(shipped(offsetof(ombr_methoddatatype, operatingpoint)) == 5417);
static_assert(shipped(offsetof(ombr_methoddatatype, layout)) == 5556);
static_assert(shipped(offsetof(ombr_methoddatatype, mixing)) == 6081);
static_assert(shipped(offsetof(ombr_methoddatatype, displacement)) == 6275);
static_assert(shipped(offsetof(ombr_methoddatatype, air)) == 6445);
static_assert(shipped(offsetof(ombr_methoddatatype, person)) == 6742);
static_assert(shipped(offsetof(ombr_methoddatatype, drawing)) == 6836);
static_assert(shipped(offsetof(ombr_methoddatatype, silencer)) == 7876);
static_assert(shipped(offsetof(ombr_methoddatatype, userlimits)) == 7958);
static_assert(shipped(offsetof(ombr_methoddatatype, panelrows)) == 8034);
static_assert(shipped(offsetof(ombr_methoddatatype, panelrows[1])) == 8034 + 1334);
static_assert(shipped(offsetof(ombr_methoddatatype, beamrows)) == 12036);
static_assert(shipped(offsetof(ombr_methoddatatype, beamrows[6])) == 12036 + 6 * 1476);
static_assert(shipped(sizeof(ombr_methoddatatype)) == 22368);

// Inside the records: fields whose place follows from widths that are easy
// to get wrong (odd text widths, single bytes, the wall and surface strides).
static_assert(offsetof(dsg_roomdatatype, rrt) == 44);
static_assert(offsetof(dsg_roomdatatype, rnt) == 148);
static_assert(offsetof(dsg_casedatatype, walls) == 74);
static_assert(offsetof(dsg_casedatatype, walls[1]) == 74 + 140);
static_assert(offsetof(dsg_casedatatype, surfaces) == 634);
static_assert(offsetof(dsg_operatingpointtype, airflowflag) == 37);
static_assert(offsetof(dsg_operatingpointtype, operatingflag) == 65);
static_assert(offsetof(dsg_layouttype, ir) == 59);
static_assert(offsetof(dsg_layouttype, cfi) == 439);
static_assert(offsetof(dsg_mixingdatatype, mqs) == 77);
static_assert(offsetof(dsg_mixingdatatype, mqw) == 96);
static_assert(offsetof(dsg_airdatatype, eqmflag) == 147);
static_assert(offsetof(qa_drawingdata, pda) == 42);
static_assert(offsetof(qa_drawingdata, params) == 318);
static_assert(offsetof(dsg_silencerdatatype, sdw) == 42);
static_assert(offsetof(dsg_panelrowtype, pq1) == 69);
static_assert(offsetof(dsg_panelrowtype, params) == 380);
static_assert(offsetof(dsg_panelrowtype, accessories) == 1022);
static_assert(offsetof(dsg_devicetype, bq1) == 73);
static_assert(offsetof(dsg_devicetype, bc1) == 177);
static_assert(offsetof(dsg_devicetype, ba5) == 194);
static_assert(offsetof(dsg_devicetype, bc5) == 309);
static_assert(offsetof(dsg_devicetype, bzl) == 328);
static_assert(offsetof(dsg_devicetype, bsi) == 358);
static_assert(offsetof(dsg_devicetype, bsw) == 405);
static_assert(offsetof(dsg_devicetype, cnbflag) == 496);
static_assert(offsetof(dsg_devicetype, params) == 522);
static_assert(offsetof(dsg_devicetype, accessories) == 1164);

} // namespace ombr_layout_check_detail
