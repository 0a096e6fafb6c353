// The room data dialog (251).
#include "dialogs/dsgdlg_room.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include "dialogs/dsgdlg_conventions.h"
#include "dialogs/dsgdlg_ids.h"
#include "dialogs/dsgdlg_shared.h"
#include "gwdlg.h"
#include "language/qlg_dialog.h"
#include "language/qlg_texts.h"
#include "units/qa_units.h"

namespace dsgdlg_room_detail {

enum {
    kUnitLength = 16,
    kUnitTemperature = 20,
    kUnitPower = 22,
    kCode = 104,
    kName = 105,
    kRoomType = 150,
    kSaveDefault = 201,
    kRestoreDefault = 202,
    kAbsorption = 203,
    kRoomTypes = 8,
};

// The dialog's second state: its room and case data are the copies the
// dialog edits; it does not own the design dialog's tooltip.
dsgdlg_statetype second;
// Handed to dsgdlg_handle with each message and set back to 0 before every opening.
int busy = 0;

// A unit field of the room with its range (SI).
struct UnitField {
    // The same tables drive filling, reading and the refusal message, so a field added here is
    // covered by all three.
    int id;
    int label;
    int property;
    size_t offset;          // of the float in the packed room record
    float lowest, highest;
    int names[2];           // the labels that name it in a refusal (0: none)
};

// In the order they are read; the occupied zone's highest follows the
// height just read.
const UnitField kUnitFields[] = {
    {101, 77, kUnitLength, offsetof(dsg_roomdatatype, rle), 1.0f, 100.1f, {71, 0}},
    {102, 78, kUnitLength, offsetof(dsg_roomdatatype, rwi), 1.0f, 100.1f, {72, 0}},
    {103, 79, kUnitLength, offsetof(dsg_roomdatatype, rhe), 1.0f, 30.1f, {73, 0}},
    {106, 82, kUnitLength, offsetof(dsg_roomdatatype, rhz), 1.0f, 0.0f, {52, 76}},
    {107, 93, kUnitLength, offsetof(dsg_roomdatatype, rdz), 0.1f, 1.0f, {92, 0}},
    {108, 84, kUnitTemperature, offsetof(dsg_roomdatatype, rts), 0.0f, 50.0f, {80, 81}},
    {110, 87, kUnitTemperature, offsetof(dsg_roomdatatype, rtw), 0.0f, 50.0f, {86, 81}},
};
const UnitField kHumidityFields[] = {
    {109, 0, 0, offsetof(dsg_roomdatatype, rrs), 5.0f, 100.0f, {80, 83}},
    {111, 0, 0, offsetof(dsg_roomdatatype, rrw), 5.0f, 100.0f, {86, 83}},
};
const UnitField kPowerFields[] = {
    {112, 90, kUnitPower, offsetof(dsg_roomdatatype, rpc), 0.0f, 99999.9f, {80, 89}},
    {113, 91, kUnitPower, offsetof(dsg_roomdatatype, rph), 0.0f, 99999.9f, {86, 89}},
};

// Pairs of control id and text number, which is why init halves the element count.
const int32_t kTexts[] = {
    50, 20604, 51, 20606, 52, 20632, 53, 20608, 74, 20610, 75, 20612, 71, 20614, 72, 20616,
    73, 20618, 76, 20619, 92, 20620, 80, 20622, 86, 20624, 81, 20626, 83, 20628, 89, 20630,
    94, 20638, 201, 20634, 202, 20636, 203, 20640, 1, 2001, 2, 2002,
};

// The room's fields are packed: they are read and written by copying.
float field_of(const dsg_roomdatatype& room, size_t offset)
{
    float v;
    std::memcpy(&v, reinterpret_cast<const char*>(&room) + offset, sizeof v);
    return v;
}

void set_field(dsg_roomdatatype& room, size_t offset, float v)
{
    std::memcpy(reinterpret_cast<char*>(&room) + offset, &v, sizeof v);
}

// The page of this dialog for the shared default-room routines.
int read_page(HWND dialog, int)
{
    return dsgdlg_room_read(dialog);
}

void init(HWND dlg)
{
    gwwnd_center(dlg);
    dsgdlg_set_caption(dlg, 20602);
    qlg_set_dlgitem_wtxts(dlg, kTexts, static_cast<int>(sizeof kTexts / sizeof kTexts[0] / 2));
    gwcb_reset(dlg, kRoomType);
    // The texts are numbered from 20650, so k = 1 takes 20649 + 1. They are added in order because
    // the room record stores the list position: 0 is the first type.
    for (int k = 1; k <= kRoomTypes; ++k) {
        char fallback[32];
        std::snprintf(fallback, sizeof fallback, "Room type %d", k);
        wchar_t text[64];
        qlg_copy_wsz_def(text, 20649 + k, sizeof text, fallback);
        gwcb_addw(dlg, kRoomType, text);
    }
    // The list must be filled by now, since this also selects the room's type in it.
    dsgdlg_room_fill(dlg);
}

// The field's name in a refusal: the texts of its labels.
std::string field_name(HWND dlg, const UnitField& f)
{
    // Nonempty label texts are joined with one space; a label id of 0 leaves the text empty and
    // adds nothing.
    std::string name;
    for (int label : f.names) {
        char text[100] = "";
        if (label != 0)
            gwdlg_get_text(dlg, label, text, sizeof text);
        if (text[0] != '\0')
            name += name.empty() ? text : ' ' + std::string(text);
    }
    return name;
}

// A refused value is told with its field's name and range, read again with
// reporting; its field takes the focus with its whole text selected, as a
// tab into it would, so the user sees which one to correct.
void mark_refused(HWND dlg, int id)
{
    HWND field = GetDlgItem(dlg, id);
    if (!field)
        return;
    // Receives the value of the repeated reading and is then dropped; this routine never changes
    // the room.
    float v = 0.0f;
    for (const auto& f : kUnitFields)
        if (f.id == id) {
            // The zone height's limit depends on the room height, so that field is read here with
            // a very wide range and without reporting. A room height of 3.0 gives 2.9, the same
            // limit dsgdlg_room_read used.
            float highest = f.highest;
            if (id == 106 && unit_get_edit(dlg, 103, kUnitLength, &highest, 0.0f, 1.0e6f, 0) == 0)
                highest -= 0.1f;
            unit_get_edit_named(dlg, id, field_name(dlg, f).c_str(), f.property, &v, f.lowest, highest);
        }
    for (const auto& f : kHumidityFields)
        if (f.id == id)
            gwdlg_get_float_named(dlg, id, field_name(dlg, f).c_str(), &v, f.lowest, f.highest);
    for (const auto& f : kPowerFields)
        if (f.id == id)
            unit_get_edit_named(dlg, id, field_name(dlg, f).c_str(), f.property, &v, f.lowest, f.highest);
    // Moving the focus by this message rather than SetFocus lets the dialog manager keep the
    // default button's state right. TRUE says that the first parameter is a window handle.
    SendMessageW(dlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(field), TRUE);
    SendMessageW(field, EM_SETSEL, 0, -1);
}

void command(HWND dlg, int id, int)
{
    switch (id) {
    case IDOK: {
        // The read is silent and gives the id of the refused control, which mark_refused uses to
        // read that field again with a message.
        const int refused = dsgdlg_room_read(dlg);
        if (refused != 0)
            mark_refused(dlg, refused);
        else
            EndDialog(dlg, 1);
        break;
    }
    case IDCANCEL:
        EndDialog(dlg, 2);
        break;
    case kSaveDefault: {
        // The page has no update_results routine. Saving calls only read, so the null is never
        // reached there; dsgdlg_restore_default_room would call it.
        const dsgdlg_roompagetype page = {dsgdlg_room_fill, read_page, nullptr};
        dsgdlg_save_default_room(dlg, &second, &page);
        break;
    }
    case kRestoreDefault:
        // Done here directly rather than through dsgdlg_restore_default_room, which needs
        // update_results. The room keeps its code and name.
        dsgdlg_default_room_values(&second.room);
        dsgdlg_room_fill(dlg);
        break;
    case kAbsorption:
        // The absorption goes straight into the room copy and has no field here; dsgdlg_room_read
        // keeps it by starting from that copy.
        dsgdlg_room_absorption(dlg, &second.room);
        break;
    default:
        break;
    }
}

INT_PTR CALLBACK proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    return dsgdlg_handle(dlg, msg, wp, busy, init, command);
}

} // namespace dsgdlg_room_detail

void dsgdlg_room_fill(HWND dialog)
{
    using namespace dsgdlg_room_detail;
    const dsg_roomdatatype& room = second.room;
    // One byte longer than the record's field, so a code filling the field completely still ends
    // in a null. The name below is treated the same way.
    char code[sizeof room.rcd + 1] = "";
    std::memcpy(code, room.rcd, sizeof room.rcd);
    char name[sizeof room.rnm + 1] = "";
    std::memcpy(name, room.rnm, sizeof room.rnm);
    gwdlg_set_text_limit(dialog, kCode, code, 10);
    gwdlg_set_text_limit(dialog, kName, name, 30);
    for (const auto& f : kUnitFields)
        unit_set_edit(dialog, f.id, f.label, f.property, field_of(room, f.offset));
    for (const auto& f : kPowerFields)
        unit_set_edit(dialog, f.id, f.label, f.property, field_of(room, f.offset));
    for (const auto& f : kHumidityFields)
        gwdlg_set_float(dialog, f.id, field_of(room, f.offset), 0, 0);
    gwcb_set_sel(dialog, kRoomType, room.rrt);
}

int dsgdlg_room_read(HWND dialog)
{
    using namespace dsgdlg_room_detail;
    // Works on a local copy, so a refusal halfway leaves the dialog's room untouched. Members
    // without a control, such as the absorption, carry over.
    dsg_roomdatatype room = second.room;
    char code[11] = "";
    gwdlg_get_text(dialog, kCode, code, sizeof code);
    // The field is cleared first so that no tail of a longer old code remains behind a shorter new
    // one; the terminator itself is not copied.
    std::memset(room.rcd, 0, sizeof room.rcd);
    std::memcpy(room.rcd, code, std::strlen(code));
    char name[31] = "";
    gwdlg_get_text(dialog, kName, name, sizeof name);
    std::memset(room.rnm, 0, sizeof room.rnm);
    std::memcpy(room.rnm, name, std::strlen(name));
    for (const auto& f : kUnitFields) {
        // The room height (103) stands before the zone height (106) in the table, so it is already
        // in the local copy. A height of 2.5 allows a zone up to 2.4.
        const float highest = f.id == 106 ? field_of(room, offsetof(dsg_roomdatatype, rhe)) - 0.1f : f.highest;
        float v = 0.0f;
        if (unit_get_edit(dialog, f.id, f.property, &v, f.lowest, highest, 0) != 0)
            return f.id;
        set_field(room, f.offset, v);
    }
    for (const auto& f : kHumidityFields) {
        float v = 0.0f;
        // The last argument of 0 keeps the reading silent; reporting is left to the caller.
        if (gwdlg_get_float(dialog, f.id, &v, f.lowest, f.highest, 0) != 0)
            return f.id;
        set_field(room, f.offset, v);
    }
    for (const auto& f : kPowerFields) {
        float v = 0.0f;
        if (unit_get_edit(dialog, f.id, f.property, &v, f.lowest, f.highest, 0) != 0)
            return f.id;
        set_field(room, f.offset, v);
    }
    const int type = gwcb_get_sel(dialog, kRoomType, -1, nullptr);
    // With nothing selected the index is -1 and the former room type stays.
    if (type >= 0)
        room.rrt = static_cast<int16_t>(type);
    // The only place where the controls reach the dialog's room, after every field has been
    // accepted.
    second.room = room;
    return 0;
}

int dsgdlg_room_dlg(HWND parent, dsgdlg_statetype* state)
{
    using namespace dsgdlg_room_detail;
    // The second state lives on between openings, so it is cleared before it takes the caller's
    // data.
    dsgdlg_state_clear(&second);
    dsgdlg_state_copy(state, &second);
    second.view_mode = 3;
    second.preview_error[0] = L'\0';
    busy = 0;
    const INT_PTR result = gwdlg_modalw(parent, IDD_DSGDLG_ROOM, proc);
    // Only the room and case data go back. Other members changed in the second state, such as the
    // view mode, do not reach the caller.
    if (result == 1) {
        state->room = second.room;
        state->casedata = second.casedata;
    }
    // Needed after cancel as well as OK, to give back what the copy above holds.
    dsgdlg_state_release(&second);
    return result == 1 ? 0 : -1;
}
