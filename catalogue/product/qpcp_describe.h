// What the code of a product is made of: its code structure and the names
// of its options.
#pragma once

#include "product/qpcp_record.h"
#include "tavduv_api.h"

// Characters of the outputs of qpcp_get_codestruct and qpcp_get_options.
enum { QPC_CODESTRUCT_SIZE = 200 };

// The product ID followed, for each parameter of class N, by its separator
// and name, and for each of class F by "(" name ")"; other classes are
// skipped. out holds QPC_CODESTRUCT_SIZE characters.
TAVDUV_CAPI void qpcp_get_codestruct(const qpcptype* p, char* out);
// The names of the parameters of classes E and A in list order, joined by
// ","; out holds QPC_CODESTRUCT_SIZE characters.
TAVDUV_CAPI void qpcp_get_options(const qpcptype* p, char* out);
