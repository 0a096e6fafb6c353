// The "Person properties" dialog: where the person stands, chosen with one
// radio group. The posture is not shown; a person placed here sits at a desk.
#include "room/room_person.h"

#include <windows.h>

#include "dialogs/dsgdlg_conventions.h"
#include "gwdlg.h"
#include "language/qlg_dialog.h"

namespace room_person_dlg_detail {

// Lets the user pick a placement from five radio buttons. The entry function copies the record to
// a shared working copy, which init reads to check a button and command changes on a click. Only
// OK copies it back, and one dialog at a time can use the copy. Radio ids run in placement order,
// so id minus 111 is the placement: 115 gives 4.
enum { kFirstRadio = 111, kLastRadio = 115 };

dsg_persontype working{};
int busy = 0;

void init(HWND dlg)
{
    dsgdlg_set_caption(dlg, 20702);
    qlg_setdlgitemname_wsz_def(dlg, 111, 20704, "Do not show person");
    qlg_setdlgitemname_wsz_def(dlg, 112, 20706, "Person is under beam");
    qlg_setdlgitemname_wsz_def(dlg, 113, 20708, "Person is side of beam");
    qlg_setdlgitemname_wsz_def(dlg, 114, 20710, "Person is side of beam");
    qlg_setdlgitemname_wsz_def(dlg, 115, 20712, "Person is away from beam");
    qlg_setdlgitemname_wsz_def(dlg, IDOK, 2001, "OK");
    qlg_setdlgitemname_wsz_def(dlg, IDCANCEL, 2002, "Cancel");
    CheckRadioButton(dlg, kFirstRadio, kLastRadio, kFirstRadio + working.hiu);
}

void command(HWND dlg, int id, int code)
{
    if (id >= kFirstRadio && id <= kLastRadio && code == BN_CLICKED)
        working.hiu = static_cast<int16_t>(id - kFirstRadio);
    else if (id == IDOK)
        EndDialog(dlg, 1);
    else if (id == IDCANCEL)
        EndDialog(dlg, 0);
}

INT_PTR CALLBACK proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    return dsgdlg_handle(dlg, msg, wp, busy, init, command);
}

} // namespace room_person_dlg_detail

int room3d_person_dlg(HWND parent, dsg_persontype* person, int)
{
    using namespace room_person_dlg_detail;
    if (person == nullptr)
        return -1;
    working = *person;
    // OK therefore also sets hpo to 0; cancel leaves the caller's value.
    working.hpo = 0;
    // Without this range check init could be given a button id outside the group.
    if (working.hiu < 0 || working.hiu > kLastRadio - kFirstRadio)
        working.hiu = 0;
    if (gwdlg_modalw(parent, ROOM_PERSON_DIALOG, proc) != 1)
        return -1;
    *person = working;
    return 0;
}
