#include "base/cadexp_exports.h"

#include "base/cadexp_techdb.h"
#include "insert/magi_revit.h"
#include "insert/magidrop_export.h"

namespace cadexp_exports_detail {

// The failure value of an export that is not carried out here; the
// technical database is asked for first, as every export does, so that a
// missing one is reported.
int notCarriedOut()
{
    cadexp_techdb_handle();
    return -1;
}

} // namespace cadexp_exports_detail

int WINAPI magidrop_export(ombr_methoddatatype* data, int rfamode)
{
    return magidrop_from_block(data, rfamode);
}

int WINAPI magidrop_module_export(HWND, const void*)
{
    return cadexp_exports_detail::notCarriedOut();
}

int WINAPI magirevit_export(ombr_methoddatatype* data, int rfamode)
{
    return magirevit_from_block(data, rfamode);
}
