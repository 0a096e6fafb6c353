// The product drawing method of the order list: this version of the program has none.
#pragma once

#include <windows.h>

#include "ombr_methoddata.h"

struct ord_rowtype;

// Shows "Product drawing method isn't available with current Tav version!" and gives -1.
int mlib_no_drawing_method(ombr_methoddatatype* methodData);
// The order list's drawing-configuration command: the row's product and method data are
// prepared and the drawing method of library TAVDRCONFIG is run as a design call; on 0 the method
// data go back into the row. The call's result (the method answers -1), or -1 when the row's
// product cannot be read.
int mlib_drawing_config(HWND owner, ord_rowtype* row);
