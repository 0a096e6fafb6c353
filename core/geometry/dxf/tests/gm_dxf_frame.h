// Opens a DXF drawing up to its entities section, for the DXF writer's tests and its benchmark.
#pragma once

#include "geometry/dxf/gm_dxf.h"

// Writes the header with the given extents, a layer table holding `layer` (none when null; colour 3,
// line weight 1, continuous), an empty blocks section and the start of the entities section.
inline void beginDxfDrawing(CGmDxf& dxf, const double extMin[3], const double extMax[3], const char* layer)
{
    dxf.beginDxf();
    dxf.headerSection(extMin, extMax, 1.0);
    dxf.beginTablesSection();
    dxf.beginLayerTable();
    if (layer)
        dxf.addLayerTableRec(layer, "CONTINUOUS", 3, 1);
    dxf.endLayerTable();
    dxf.endTablesSection();
    dxf.beginBlocksSection(0);
    dxf.endBlockRegistration();
    dxf.endBlocksSection();
    dxf.beginEntitiesSection();
}
