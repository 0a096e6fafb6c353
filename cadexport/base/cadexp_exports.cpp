/*
 * Hands each exported call straight to its insert routine and returns that routine's result
 * unchanged.
 */
#include "base/cadexp_exports.h"

#include "insert/magi_revit.h"
#include "insert/magidrop_export.h"
#include "insert/magidrop_module.h"

int WINAPI magidrop_export(ombr_methoddatatype* data, int rfamode)
{
    return magidrop_from_block(data, rfamode);
}

int WINAPI magidrop_module_export(HWND owner, const void* module)
{
    // The cast is unchecked: module must really point to a hood_grouptype.
    return magidrop_from_group(owner, static_cast<const hood_grouptype*>(module));
}

int WINAPI magirevit_export(ombr_methoddatatype* data, int rfamode)
{
    return magirevit_from_block(data, rfamode);
}
