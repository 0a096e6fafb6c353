// The product drawing method of the order list: this version of the program has none.
#pragma once

#include "ombr_methoddata.h"

// Shows "Product drawing method isn't available with current Tav version!" and gives -1.
int mlib_no_drawing_method(ombr_methoddatatype* methodData);
