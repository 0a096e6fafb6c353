/*
 * Calls automation members by name and turns their results into ANSI text; a failed name lookup
 * ends the call with its HRESULT before anything is invoked.
 */
#include "magi_dispatch.h"

#include <vector>

#include "fonts/qa_textconv.h"

HRESULT magi_dispatch_invoke(IDispatch* object, const wchar_t* name, WORD kind, VARIANT* args, UINT count,
                             VARIANT* result)
{
    if (!object)
        return E_POINTER;
    DISPID id = DISPID_UNKNOWN;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr))
        return hr;
    // Automation takes the arguments last first.
    std::vector<VARIANT> reversed(args, args + count);
    // With three arguments one swap exchanges the outer two. The copies are shallow, so strings
    // and objects in them still belong to the caller.
    for (UINT i = 0; i < count / 2; ++i)
        std::swap(reversed[i], reversed[count - 1 - i]);
    DISPPARAMS params{};
    params.rgvarg = reversed.empty() ? nullptr : reversed.data();
    params.cArgs = count;
    if (result)
        VariantInit(result);
    return object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, kind, &params, result, nullptr, nullptr);
}

bool magi_variant_text(VARIANT* value, char* out, int size)
{
    out[0] = '\0';
    if (value->vt != VT_BSTR && FAILED(VariantChangeType(value, value, 0, VT_BSTR)))
        return false;
    // A null BSTR is a valid empty string.
    qa_wsz2sz_acp(value->bstrVal ? value->bstrVal : L"", out, size);
    return true;
}
