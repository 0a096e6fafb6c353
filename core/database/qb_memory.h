// Record blocks: the copies the record walks hand out, kept per thread when
// freed so that the next step reuses one instead of a heap call.
#pragma once

// Sets the process up for kept blocks (at load) and ends it (at unload).
void qb_memory_attach();
void qb_memory_detach();
// A block of at least size bytes, freed with qb_free_mem (or the release routines).
void* qb_alloc_record_block(int size);
// Frees the calling thread's kept blocks (at thread end).
void qb_memory_thread_end();
