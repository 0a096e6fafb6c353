// Dialog 170: the items of a technical document (a product's web pages and
// methods, or the engineer view's diagrams and tables) ticked in an
// owner-drawn multiple-selection list.
#pragma once

#include <windows.h>

#include <stdint.h>

#include <string>
#include <vector>

struct docs_itemtype {
    int16_t value;
    std::wstring text;
};

// The diagram items of the engineer view's kind (0 beams: values 0 to 10,
// 1 VAV dampers: values 20 to 25), texts in the current language.
std::vector<docs_itemtype> docs_engview_items(int kind);
// A product's items: its web-page and dimensional-model tabs (their tab
// index) and, with a method tab, its methods that do not run in place (100
// + their index). -1 when the product database cannot be opened.
int docs_product_items(const char* productid, std::vector<docs_itemtype>& items);

// The dialog over the items, selection pre-selected; on OK the selected
// values in list order (at least one). 0 on OK, -1 on Cancel (the
// selection left as it was).
int docs_items_dialog(HWND owner, const std::vector<docs_itemtype>& items, std::vector<int16_t>& selection);
int docs_items_dialog_product(HWND owner, const char* productid, std::vector<int16_t>& selection);
int docs_items_dialog_engview(HWND owner, int kind, std::vector<int16_t>& selection);
