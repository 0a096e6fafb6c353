// The person record of the method call block as each design call finds it:
// a new record is taken into use; a record in use is cleared unless it is
// kept, and a standing person sits down unless standing is kept.
#include "services/dsg_view_services.h"

void dsg_person_init(dsg_persontype* person)
{
    if (!person)
        return;
    *person = dsg_persontype{};
    person->status = 1;
}

void dsg_person_reset(dsg_persontype* person, int keep_standing, int keep_record)
{
    if (!person)
        return;
    if (!keep_record)
        *person = dsg_persontype{};
    if (!keep_standing && person->hpo == 1)
        person->hpo = 0;
}
