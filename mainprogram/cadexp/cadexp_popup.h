// The CAD export popup of the product view: the exports to other programs
// that are possible for the configured product on this computer.
#pragma once

#include <windows.h>

// What the popup's show and enable rules look at.
struct cadexp_popupfacts {
    int configured;        // a product is configured
    char code[31];         // its code
    int kind;              // its product kind
    int magi;              // "TavMagi.DLL" is in the program folder
    int rfa;               // the model's Revit family flag (asked only with TavMagi)
    int bentleyfile;       // "TavBentley.dll" is in the program folder
    int bentleyavailable;  // TavDsg offers the Bentley export (asked only with the file)
    int balance;           // a TavBalance window exists
    int ida;               // the main ini file's "IdaExport" begins with "1"
};

// The facts of the program's current state.
void cadexp_popup_facts(cadexp_popupfacts* facts);
// Appends the items the facts allow, in the popup's order.
void cadexp_popup_fill(HMENU menu, const cadexp_popupfacts& facts);
// Command 586: builds the popup (wait cursor meanwhile) and tracks it at the
// cursor; the chosen item's command goes to the owner.
void cadexp_popup(HWND owner);
