// The room, the air data, the silencer and the person as design-data items.
#include "designdata/qa_designdata.h"

#include <windows.h>

#include <cmath>
#include <cstring>
#include <cwchar>

#include "absorption/qa_absorption.h"
#include "designdata/qa_ddio.h"
#include "designdata/qa_ddkeys.h"
#include "varbuf/qa_varbuf.h"

namespace qa_dd_room_detail {

// The room's cooling and heating values travel only when they say something.
constexpr float kRoomValueLimit = 0.05f;

// The sign does not matter and the limit itself does not count as given: -0.3 is given, 0.05 is
// not.
bool roomValueGiven(float value)
{
    return std::fabs(value) > kRoomValueLimit;
}

// A mode item that is absent follows its value: 2 when the value is given.
int16_t readMode(const qa_ddio::Reader& in, const char* key, float value)
{
    // An item that is present wins, even with mode 0. Without it, a value of 1.5 gives mode 2 and
    // a value of 0 gives mode 0. The value must therefore be read before the mode.
    int found = 0;
    const int16_t mode = in.shortValue(key, &found);
    return found == 1 ? mode : roomValueGiven(value) ? 2 : 0;
}

// The eight bands of a packed record, which is copied byte-wise since its
// floats need not be aligned.
void writeBands(qa_ddio::Writer& out, const char* prefix, const void* field)
{
    // The local array is aligned, so the bands can be used as ordinary floats; field must span
    // DSG_BANDS floats.
    float bands[DSG_BANDS];
    std::memcpy(bands, field, sizeof bands);
    for (int band = 0; band < DSG_BANDS; ++band)
        out.number(prefix, band, bands[band], 2);
}

void readBands(const qa_ddio::Reader& in, const char* prefix, void* field)
{
    // Filled completely before the copy, so all the bands of the record are replaced, whatever
    // they held.
    float bands[DSG_BANDS];
    for (int band = 0; band < DSG_BANDS; ++band)
        bands[band] = in.floatValue(prefix, band);
    std::memcpy(field, bands, sizeof bands);
}

// The longest UTF-8 name the silencer reader takes.
constexpr int kSilencerNameBytes = 80;
// Length of the record's sid in wchar_t units; a full name has no closing zero there.
constexpr int kSilencerNameChars = 20;

// Cuts UTF-8 at the last character boundary within limit bytes.
size_t utf8Cut(const char* text, size_t limit)
{
    // Looks one byte past the limit, just enough to tell a text that fits exactly from one that is
    // too long.
    size_t length = strnlen(text, limit + 1);
    if (length <= limit)
        return length;
    // text[length] is the first byte to be dropped. While it is a continuation byte (10xxxxxx),
    // the cut would split a character, so it moves back. With a limit of 80 and a three-byte
    // character starting at byte 79, byte 80 is a continuation byte, and the cut falls at 79,
    // leaving out the whole character.
    length = limit;
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xc0) == 0x80)
        --length;
    return length;
}

} // namespace qa_dd_room_detail

// Returns -1 for a null room, otherwise the result of finish. Apart from rds and rdw, all items
// are written, zeros included.
int qa_varbuf_write_room(const dsg_roomdatatype* room, char* text, int32_t size)
{
    namespace K = qa_ddkey;
    using qa_dd_room_detail::roomValueGiven;
    if (!room)
        return -1;
    qa_ddio::Writer out(text, size);
    out.text(K::RCD, room->rcd, sizeof room->rcd);
    out.text(K::RNM, room->rnm, sizeof room->rnm);
    out.text(K::RNT, room->rnt, sizeof room->rnt);
    out.number(K::RLE, room->rle, 2);
    out.number(K::RWI, room->rwi, 2);
    out.number(K::RHE, room->rhe, 2);
    out.number(K::RHZ, room->rhz, 2);
    out.number(K::RDZ, room->rdz, 2);
    out.number(K::RTS, room->rts, 2);
    // The mode is written even when rds below is left out, so the reader takes it as it is and
    // does not derive one.
    out.number(K::RCS, room->rcs);
    if (roomValueGiven(room->rds))
        out.number(K::RDS, room->rds, 2);
    out.number(K::RRS, room->rrs, 2);
    out.number(K::RTW, room->rtw, 2);
    out.number(K::RCW, room->rcw);
    if (roomValueGiven(room->rdw))
        out.number(K::RDW, room->rdw, 2);
    out.number(K::RRW, room->rrw, 2);
    out.number(K::RPC, room->rpc, 2);
    out.number(K::RPH, room->rph, 2);
    out.number(K::RQR, room->rqr, 2);
    out.number(K::RQ2, room->rq2, 2);
    out.number(K::RQ3, room->rq3, 2);
    out.number(K::RAC, room->rac);
    qa_dd_room_detail::writeBands(out, K::RA, room->ra);
    // Last: a room counts as read only when its room type is there.
    out.number(K::RRT, room->rrt);
    return out.finish();
}

// The result is that of the RRT lookup, 1 when the room type is found; null arguments give -1. The
// other items are filled in as far as they go, so the caller has to check the result before
// relying on the room.
int qa_varbuf_read_room(dsg_roomdatatype* room, const char* text)
{
    namespace K = qa_ddkey;
    if (!room || !text)
        return -1;
    std::memset(room, 0, sizeof *room);
    const qa_ddio::Reader in(text);
    in.text(K::RCD, room->rcd, sizeof room->rcd);
    in.text(K::RNM, room->rnm, sizeof room->rnm);
    in.text(K::RNT, room->rnt, sizeof room->rnt);
    room->rle = in.floatValue(K::RLE);
    room->rwi = in.floatValue(K::RWI);
    room->rhe = in.floatValue(K::RHE);
    room->rhz = in.floatValue(K::RHZ);
    room->rdz = in.floatValue(K::RDZ);
    room->rts = in.floatValue(K::RTS);
    // Read ahead of rcs, against the writing order, because readMode needs the value when RCS is
    // absent. The same holds for rdw and rcw.
    room->rds = in.floatValue(K::RDS);
    room->rcs = qa_dd_room_detail::readMode(in, K::RCS, room->rds);
    room->rrs = in.floatValue(K::RRS);
    room->rtw = in.floatValue(K::RTW);
    room->rdw = in.floatValue(K::RDW);
    room->rcw = qa_dd_room_detail::readMode(in, K::RCW, room->rdw);
    room->rrw = in.floatValue(K::RRW);
    room->rpc = in.floatValue(K::RPC);
    room->rph = in.floatValue(K::RPH);
    room->rqr = in.floatValue(K::RQR);
    room->rq2 = in.floatValue(K::RQ2);
    room->rq3 = in.floatValue(K::RQ3);
    // Texts of rooms that predate the classes carry no class: the default
    // class, whatever coefficients they hold.
    int found = 0;
    room->rac = in.shortValue(K::RAC, &found);
    // The RA items count only together with a class. Without RAC they are not read at all, and the
    // room is handed to qa_absorption_set_default.
    if (found == 1)
        qa_dd_room_detail::readBands(in, K::RA, room->ra);
    else
        qa_absorption_set_default(room);
    // found is overwritten here, so the choice made on RAC has to be finished by now.
    room->rrt = in.shortValue(K::RRT, &found);
    return found;
}

int qa_dd_write_air(const dsg_airdatatype* air, char* text, int32_t size)
{
    namespace K = qa_ddkey;
    using qa_dd_room_detail::writeBands;
    if (!air)
        return -1;
    // Without at least one of the four airflow flags there is nothing to describe: the result is
    // -1 and the text is not touched, as no writer has been made yet.
    if (air->oqmflag <= 0 && air->oqvflag <= 0 && air->eqmflag <= 0 && air->eqvflag <= 0)
        return -1;
    qa_ddio::Writer out(text, size);
    if (air->oqvflag > 0)
        out.number(K::OQV, air->oqv, 2);
    if (air->oqmflag > 0)
        out.number(K::OQM, air->oqm, 2);
    if (air->odpflag > 0)
        out.number(K::ODP, air->odp, 2);
    // Written without looking at oadflag, as is ead further down with eadflag; on reading such a
    // text both flags become 1.
    out.number(K::OAD, air->oad, 2);
    // The flag of olb covers the whole group: orn, ocn and the OL bands are written with it or not
    // at all.
    if (air->olbflag > 0) {
        out.number(K::OLB, air->olb, 2);
        out.number(K::ORN, air->orn, 2);
        out.number(K::OCN, air->ocn, 2);
        writeBands(out, K::OL, air->ol);
    }
    if (air->olrflag > 0) {
        out.number(K::OLR, air->olr, 2);
        out.number(K::ORR, air->orr, 2);
        out.number(K::OCR, air->ocr, 2);
        writeBands(out, K::OR, air->oroom);
    }
    if (air->eqvflag > 0)
        out.number(K::EQV, air->eqv, 2);
    if (air->eqmflag > 0)
        out.number(K::EQM, air->eqm, 2);
    if (air->edpflag > 0)
        out.number(K::EDP, air->edp, 2);
    out.number(K::EAD, air->ead, 2);
    if (air->elbflag > 0) {
        out.number(K::ELB, air->elb, 2);
        out.number(K::ERN, air->ern, 2);
        out.number(K::ECN, air->ecn, 2);
        writeBands(out, K::EL, air->el);
    }
    return out.finish();
}

// Unlike the other readers here, this one does not clear the record first; each field it handles
// is assigned directly, and anything else in the record keeps its content.
int qa_dd_read_air(dsg_airdatatype* air, const char* text)
{
    namespace K = qa_ddkey;
    using qa_dd_room_detail::readBands;
    if (!air || !text)
        return 0;
    const qa_ddio::Reader in(text);
    int found = 0;
    // An item found sets its flag to 1; an absent one gives flag and value 0.
#define QA_DD_FLAGGED(key, flag, value) \
    air->value = in.floatValue(key, &found); \
    air->flag = found == 1 ? 1 : 0;
    // Each use assigns the value and then derives its flag from found, so the flag describes the
    // item just read. The order of these lines does not matter.
    QA_DD_FLAGGED(K::OQV, oqvflag, oqv)
    QA_DD_FLAGGED(K::OQM, oqmflag, oqm)
    QA_DD_FLAGGED(K::ODP, odpflag, odp)
    QA_DD_FLAGGED(K::OAD, oadflag, oad)
    QA_DD_FLAGGED(K::OLB, olbflag, olb)
    QA_DD_FLAGGED(K::OLR, olrflag, olr)
    QA_DD_FLAGGED(K::EQV, eqvflag, eqv)
    QA_DD_FLAGGED(K::EQM, eqmflag, eqm)
    QA_DD_FLAGGED(K::EDP, edpflag, edp)
    QA_DD_FLAGGED(K::EAD, eadflag, ead)
    QA_DD_FLAGGED(K::ELB, elbflag, elb)
#undef QA_DD_FLAGGED
    air->orn = in.floatValue(K::ORN);
    // Values and bands that belong to a group have no flags of their own; they are looked up even
    // if the group's flag is 0.
    air->ocn = in.floatValue(K::OCN);
    readBands(in, K::OL, air->ol);
    air->orr = in.floatValue(K::ORR);
    air->ocr = in.floatValue(K::OCR);
    readBands(in, K::OR, air->oroom);
    air->ern = in.floatValue(K::ERN);
    air->ecn = in.floatValue(K::ECN);
    readBands(in, K::EL, air->el);
    // The same condition as in the writer: at least one of the four airflows must be there. All
    // the flags are 0 or 1 at this point, so both kinds of comparison mean the same.
    return air->oqmflag >= 1 || air->oqvflag >= 1 || air->eqmflag != 0 || air->eqvflag != 0 ? 1 : 0;
}

int qa_dd_write_silencer(const dsg_silencerdatatype* silencer, char* text, int32_t size)
{
    namespace K = qa_ddkey;
    if (!silencer)
        return -1;
    qa_ddio::Writer out(text, size);
    // One unit longer than sid and zeroed, so that wcslen finds an end even when the name fills
    // all 20 units.
    wchar_t sid[qa_dd_room_detail::kSilencerNameChars + 1] = {};
    std::memcpy(sid, silencer->sid, sizeof(wchar_t) * qa_dd_room_detail::kSilencerNameChars);
    const int characters = static_cast<int>(wcslen(sid));
    // The name decides whether there is a silencer: without one, the sizes and bands are left out
    // as well and the text is finished empty.
    if (characters > 0) {
        const std::unique_ptr<char[]> name = qa_ddio::utf8_block(sid, characters);
        // Allows four bytes for each unit and four more for the end: a name of 20 units gives 84.
        out.text(K::SID, name.get(), characters * 4 + 4);
        out.number(K::SDW, silencer->sdw);
        out.number(K::SDH, silencer->sdh);
        out.number(K::SDL, silencer->sdl);
        qa_dd_room_detail::writeBands(out, K::SL, silencer->sl);
    }
    return out.finish();
}

// Needs the name and all three sizes. If one is missing, the record is cleared and the result is
// 0; the bands are optional.
int qa_dd_read_silencer(dsg_silencerdatatype* silencer, const char* text)
{
    namespace K = qa_ddkey;
    using namespace qa_dd_room_detail;
    if (!silencer || !text)
        return 0;
    std::memset(silencer, 0, sizeof *silencer);
    const qa_ddio::Reader in(text);
    // Holds an item of full length, so that a long name can be cut at a character boundary here.
    char name[QA_VARBUF_ITEM_MAX + 1];
    int found[3] = {};
    silencer->sdw = in.shortValue(K::SDW, &found[0]);
    silencer->sdh = in.shortValue(K::SDH, &found[1]);
    silencer->sdl = in.shortValue(K::SDL, &found[2]);
    if (in.text(K::SID, name, sizeof name) != 1 || found[0] != 1 || found[1] != 1 || found[2] != 1) {
        std::memset(silencer, 0, sizeof *silencer);
        return 0;
    }
    const int bytes = static_cast<int>(utf8Cut(name, kSilencerNameBytes));
    // A UTF-8 byte yields at most one UTF-16 unit (a four-byte character yields two), so 80 units
    // are enough for the 80 bytes that the cut allows.
    wchar_t wide[kSilencerNameBytes + 1] = {};
    int characters = MultiByteToWideChar(CP_UTF8, 0, name, bytes, wide, kSilencerNameBytes);
    if (characters > kSilencerNameChars) {
        // If unit 19, the last to be kept, is the first half of a pair, its other half at unit 20
        // is lost, so only 19 units are copied.
        characters = kSilencerNameChars;
        // Never half of a surrogate pair.
        if (wide[characters - 1] >= 0xd800 && wide[characters - 1] <= 0xdbff)
            --characters;
    }
    // Copies just the units in use; the rest of sid is still zero from the clearing above.
    std::memcpy(silencer->sid, wide, sizeof(wchar_t) * static_cast<size_t>(characters));

    readBands(in, K::SL, silencer->sl);
    return 1;
}

int qa_dd_write_person(const dsg_persontype* person, char* text, int32_t size)
{
    if (!person)
        return -1;
    qa_ddio::Writer out(text, size);
    out.number(qa_ddkey::HIU, person->hiu);
    out.number(qa_ddkey::HPO, person->hpo);
    return out.finish();
}

// Both items are required, and the writer puts out both even when they are 0. If either is
// missing, the record is cleared and 0 returned, so status is 3 only for a complete person.
int qa_dd_read_person(dsg_persontype* person, const char* text)
{
    if (!person || !text)
        return 0;
    std::memset(person, 0, sizeof *person);
    const qa_ddio::Reader in(text);
    int found[2] = {};
    person->hiu = in.shortValue(qa_ddkey::HIU, &found[0]);
    person->hpo = in.shortValue(qa_ddkey::HPO, &found[1]);
    if (found[0] != 1 || found[1] != 1) {
        std::memset(person, 0, sizeof *person);
        return 0;
    }
    person->status = 3;
    return 1;
}
