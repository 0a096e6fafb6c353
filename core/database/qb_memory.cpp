// The engine heap: every block the Velda API hands out comes from here.
#include <stdlib.h>

#include "database/velda.h"

void* qb_alloc_mem(int size)
{
    if (size < 0)
        return nullptr;
    return malloc(size > 0 ? static_cast<size_t>(size) : 1);
}

void* qb_realloc_mem(void* block, int size)
{
    if (size < 0)
        return nullptr;
    return realloc(block, size > 0 ? static_cast<size_t>(size) : 1);
}

void qb_free_mem(void* block)
{
    free(block);
}

void gm_poly_release(void* block)
{
    qb_free_mem(block);
}

int qbreleaseatt(void* block)
{
    qb_free_mem(block);
    return 0;
}

int qbreleaserec(void* block)
{
    return qbreleaseatt(block);
}

int qbreleasestreambuf(void* block)
{
    return qbreleaseatt(block);
}

int qbreleaseahm(void* block)
{
    return qbreleaseatt(block);
}
