// Which files of a list a run transfers: the language filter, the version
// selection and the transfer total.
#pragma once

#include <cstdint>

#include "gwarray.h"
#include "ruvex_difflist.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { RUVEX_MAX_LANGUAGES = 50 };

// One language of the language dialog's result.
typedef struct ruvex_langsel_item {
    int16_t previous; // 1 when the language was already installed
    char mark[5];
    char name[61];
} ruvex_langsel_item;

typedef struct ruvex_langsel {
    int16_t count; // at most RUVEX_MAX_LANGUAGES
    ruvex_langsel_item items[RUVEX_MAX_LANGUAGES];
} ruvex_langsel;

// Keeps the entries (ruvex_difflist) marked "*..." and those whose mark
// equals, case ignored, the mark of a selected language.
void ruvex_filter_languages(const ruvex_langsel* selection, gwarray* list);
// 1 when the entry is to be transferred: its stamp is newer than the
// installed version, or its language is selected now and was not before.
int ruvex_entry_wanted(const ruvex_difflist* entry, uint32_t installed, const ruvex_langsel* selection);
// Keeps the wanted entries; 1 when none is kept (the list is then empty),
// else 0.
int ruvex_select_newer(gwarray* list, const char* installed, const ruvex_langsel* selection);
// The bytes of the wanted entries; their number in count.
uint64_t ruvex_sum_transfer(const gwarray* list, const char* installed, const ruvex_langsel* selection,
                            int32_t* count);

#ifdef __cplusplus
}
#endif
