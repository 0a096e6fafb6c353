// A design method's page of the product shown in the product view, opened
// as a user opens it: a click on the product's methods side tab (its pop-up
// of methods closed as a user who chooses none closes it), then the method.
#pragma once

#include <windows.h>

#include "app_layout.h"
#include "mlib_methods.h"
#include "modal_ui_harness.h"
#include "psel_product.h"

namespace tavtest {

inline void CALLBACK closeMethodMenu(HWND, UINT, UINT_PTR, DWORD)
{
    EndMenu();
}

// The product's methods side tab, its pop-up of methods closed as a user
// who chooses none closes it.
inline void showMethodsTab(HWND owner)
{
    for (int16_t tab = 0; tab < app_tab_state().nsidetabs; ++tab)
        if (psel_product().tabs[tab].kind == PSEL_TAB_METHODS) {
            app_tab_state().reqsidetab = tab;
            const UINT_PTR timer = SetTimer(nullptr, 0, 50, closeMethodMenu);
            psel_show_tab(owner);
            KillTimer(nullptr, timer);
            break;
        }
}

// The method's index in the product's method list, or -1 when the product
// has no method of the number.
inline int showMethodPage(HWND owner, int16_t number)
{
    showMethodsTab(owner);
    const mlib_methodlisttype& methods = psel_product().methods;
    for (int i = 0; i < methods.count; ++i)
        if (methods.entries[i].number == number) {
            ModalUiHarness harness;
            app_view_method(owner, i);
            return i;
        }
    return -1;
}

} // namespace tavtest
