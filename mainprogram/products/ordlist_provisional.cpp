/*
 * Both functions only report their name; ordlist_create's caller gets null.
 */
#include "ordlist_provisional.h"

#include "app_provisional.h"

HWND ordlist_create(int, int)
{
    app_provisional_reached("ordlist_create");
    return nullptr;
}

void ordlist_destroy()
{
    app_provisional_reached("ordlist_destroy");
}
