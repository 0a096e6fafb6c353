// The design record: init, release and copy.
#include "entry/dsg_state.h"

#include <cstddef>
#include <cstring>

#include "entry/dsg_entry.h"
#include "drawing/control/qd_instance.h"

dsg_statetype dsg_st;

void dsg_state_init(dsg_statetype* s)
{
    std::memset(s, 0, sizeof *s);
    s->dbh = -1;
    s->adj_ndes = 1;
    s->damper_ndes = 1;
    s->kconf = dsg_read_kconf();
    room_init(&s->locroom);
}

void dsg_state_release(dsg_statetype* s)
{
    if (s->qdh != nullptr)
        qd_release(s->qdh);
    room_release(&s->locroom);
    // Leaves dbh at 0 and both decimal counts at 0, so dsg_state_init must run before the record
    // is used again.
    std::memset(s, 0, sizeof *s);
}

int dsg_state_copy(const dsg_statetype* source, dsg_statetype* target)
{
    if (source == target)
        return 0;
    // The qdh pointer is copied as it is, so both records then refer to the same drawing.
    std::memcpy(target, source, offsetof(dsg_statetype, locroom));
    return room_copy(&target->locroom, &source->locroom);
}

void dsg_code_copy(char* target, const char* source)
{
    std::size_t n = 0;
    // The limit is tested before the byte is read, so a full 31-character field is never read past
    // its end.
    if (source != nullptr)
        while (n < DSG_CODE_SIZE - 1 && source[n] != '\0')
            ++n;
    if (n > 0)
        std::memcpy(target, source, n);
    target[n] = '\0';
}
