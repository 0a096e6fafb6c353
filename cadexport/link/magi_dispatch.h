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
// A call's result as ANSI text in the system code page (false when the
// value cannot be text); the value may be changed to its text form.
bool magi_variant_text(VARIANT* value, char* out, int size);
