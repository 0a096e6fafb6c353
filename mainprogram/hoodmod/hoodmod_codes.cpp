#include "hoodmod.h"

#include <cstdio>
#include <cstring>

#include "config/qpcexe_codes.h"
#include "config/qpcexe_record.h"
#include "config/qpcexe_setup.h"
#include "psel_catalog.h"
#include "psel_rowtypes.h"
#include "selection/qpcexe_fill.h"

namespace hoodmod_codes_detail {

// The module's configuration from the catalogue: its three code texts, or
// none when the catalogue cannot read the code.
void read_texts(hoodmod_moduletype* m)
{
    psel_configbuf config;
    qpcexetype* c = config.get();
    if (qpcexe_read_product(nullptr, c, m->code, psel_catalog_language()) != 0)
        return;
    qpcexe_preselected(c, m->code, "", "", "", "");
    if (qpcexe_fill_dlg(nullptr, 0, 0, 0, c, 0) != 0)
        return;
    const char* texts[3] = {c->ext1, c->ext2, c->ext3};
    for (int k = 0; k < 3; ++k)
        std::snprintf(m->texts[k], HOODMOD_CODE_SIZE, "%s", texts[k]);
}

// In the first of the module's texts holding the key, the character after
// its "=" becomes the end type.
void set_end(hoodmod_moduletype* m, const char* key, char end)
{
    for (char* text : m->texts) {
        char* at = std::strstr(text, key);
        if (!at)
            continue;
        char* value = at + std::strlen(key);
        if (*value && end)
            *value = end;
        return;
    }
}

} // namespace hoodmod_codes_detail

void hoodmod_set_end_types(hoodmod_statetype* s)
{
    using hoodmod_codes_detail::set_end;
    const int n = s->count;
    if (n <= 0)
        return;
    for (int j = 0; j < n; ++j) {
        hoodmod_moduletype* front = &s->modules[0][j];
        set_end(front, "E1=", j == 0 ? s->leftend[0] : 'C');
        set_end(front, "E2=", j == n - 1 ? s->rightend[0] : 'C');
    }
    if (s->sides != 2)
        return;
    // The back side is drawn turned half a turn: the first back module's E2
    // end lies at the group's start and the last one's E1 end at its far end.
    for (int j = 0; j < n; ++j) {
        hoodmod_moduletype* back = &s->modules[1][j];
        set_end(back, "E2=", j == 0 ? s->leftend[0] : 'C');
        set_end(back, "E1=", j == n - 1 ? s->rightend[0] : 'C');
    }
}

void hoodmod_module_codes(hoodmod_statetype* s)
{
    const int sides = s->sides == 2 ? 2 : 1;
    for (int side = 0; side < sides; ++side)
        for (int j = 0; j < s->count && j < HOODMOD_MAX_MODULES; ++j) {
            hoodmod_moduletype* m = &s->modules[side][j];
            std::memset(m->code, 0, sizeof m->code);
            std::memset(m->texts, 0, sizeof m->texts);
            std::snprintf(m->code, sizeof m->code, "%s/%s-%hd-%hd-%hd", s->productid, s->model, m->length, m->width,
                          m->height);
            hoodmod_codes_detail::read_texts(m);
        }
    hoodmod_set_end_types(s);
}
