/*
 * Passes the count on to the gwmem code linked into this library.
 */
#include "qa_memfault.h"

#include "gwmem.h"

void qa_gwmem_fail_at(int32_t k)
{
    gwmem_fail_at(k);
}
