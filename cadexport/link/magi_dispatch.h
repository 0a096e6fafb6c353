// Calls by member name on an automation object, as AutoCAD and MagiCAD are
// driven: the member's number is looked up, then invoked.
#pragma once

#include <windows.h>

#include <oleauto.h>

// A VARIANT that clears itself.
class MagiVariant {
public:
    MagiVariant() { VariantInit(&v); }
    ~MagiVariant() { VariantClear(&v); }
    MagiVariant(const MagiVariant&) = delete;
    MagiVariant& operator=(const MagiVariant&) = delete;
    VARIANT v;
};

// Invokes member `name` (DISPATCH_METHOD or DISPATCH_PROPERTYGET) with the
// arguments in their natural order; the result, when asked for, is cleared
// by the caller. The call's HRESULT.
HRESULT magi_dispatch_invoke(IDispatch* object, const wchar_t* name, WORD kind, VARIANT* args, UINT count,
                             VARIANT* result);
// The result as ANSI text in the system code page (false when the call
// failed or its value cannot be text).
bool magi_dispatch_text(IDispatch* object, const wchar_t* name, VARIANT* args, UINT count, char* out, int size);
