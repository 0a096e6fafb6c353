// Field access by key, row tests and the engine's messages.
#include "engview/engview_rows.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "beams/qpbe_code.h"
#include "engview/engview_field.h"
#include "entry/dsg_state.h"
#include "language/qlg_texts.h"
#include "varbuf/qa_params.h"

const char engview_text_9354[] =
    "Command aborted, design data isn't initialized.\r\nPlease initialize it first in Design mode.";
const char engview_text_9380[] =
    "Command aborted, function not available with custom nozzle calculation.\r\nMake modifications in Design data "
    "window.";
// These lists feed engview_msg_remove, which splits them on "|"; matching is exact and
// case-sensitive, so a key must be spelled as in the messages.
const char engview_cooling_keys[] = "BQ1|BQ3|BT1|BT2|BT3|BQ2|BD1|BD2|BD3|BC2|BC3|BC4|BA1";
const char engview_heating_keys[] = "BQ5|BQ7|BT5|BT6|BT7|BQ6|BD5|BD6|BD7|BC6|BC7|BC8|BA5";

namespace engview_rows_detail {

// Holds an offset instead of a pointer, so the one constant table serves whichever record the
// caller passes.
struct KeyField {
    const char* key;
    std::size_t offset;
};

// Writes the key as text and takes the member's offset at compile time, so a misspelt member fails
// to build while a misspelt key does not.
#define ENGVIEW_KEY(name, field) {name, offsetof(dsg_devicetype, field)}
// engview_get and engview_set copy the size of a float at these offsets, so a member listed here
// must be a float. The order has no meaning, as the search compares whole keys.
const KeyField kFields[] = {
    ENGVIEW_KEY("BA1", ba1), ENGVIEW_KEY("BQ1", bq1), ENGVIEW_KEY("BR1", br1), ENGVIEW_KEY("BQ3", bq3),
    ENGVIEW_KEY("BT1", bt1), ENGVIEW_KEY("BV1", bv1), ENGVIEW_KEY("BT2", bt2), ENGVIEW_KEY("BT3", bt3),
    ENGVIEW_KEY("BT4", bt4), ENGVIEW_KEY("BTA", bta), ENGVIEW_KEY("BQ2", bq2), ENGVIEW_KEY("BP1", bp1),
    ENGVIEW_KEY("BP3", bp3), ENGVIEW_KEY("BP4", bp4), ENGVIEW_KEY("BP2", bp2), ENGVIEW_KEY("B3P", b3p),
    ENGVIEW_KEY("B4P", b4p), ENGVIEW_KEY("BD1", bd1), ENGVIEW_KEY("BE1", be1), ENGVIEW_KEY("BD2", bd2),
    ENGVIEW_KEY("BE2", be2), ENGVIEW_KEY("BC3", bc3), ENGVIEW_KEY("BD3", bd3), ENGVIEW_KEY("BD4", bd4),
    ENGVIEW_KEY("BL1", bl1), ENGVIEW_KEY("BL2", bl2), ENGVIEW_KEY("BL3", bl3), ENGVIEW_KEY("BC2", bc2),
    ENGVIEW_KEY("BC4", bc4), ENGVIEW_KEY("BCA", bca), ENGVIEW_KEY("BA5", ba5), ENGVIEW_KEY("BQ5", bq5),
    ENGVIEW_KEY("BR5", br5), ENGVIEW_KEY("BQ7", bq7), ENGVIEW_KEY("BT5", bt5), ENGVIEW_KEY("BV5", bv5),
    ENGVIEW_KEY("BT6", bt6), ENGVIEW_KEY("BT7", bt7), ENGVIEW_KEY("BT8", bt8), ENGVIEW_KEY("BT9", bt9),
    ENGVIEW_KEY("BQ6", bq6), ENGVIEW_KEY("BP5", bp5), ENGVIEW_KEY("BP8", bp8), ENGVIEW_KEY("BP9", bp9),
    ENGVIEW_KEY("BP6", bp6), ENGVIEW_KEY("B8P", b8p), ENGVIEW_KEY("B9P", b9p), ENGVIEW_KEY("BP7", bp7),
    ENGVIEW_KEY("BD5", bd5), ENGVIEW_KEY("BE5", be5), ENGVIEW_KEY("BD6", bd6), ENGVIEW_KEY("BE6", be6),
    ENGVIEW_KEY("BC7", bc7), ENGVIEW_KEY("BD7", bd7), ENGVIEW_KEY("BD8", bd8), ENGVIEW_KEY("BL5", bl5),
    ENGVIEW_KEY("BL6", bl6), ENGVIEW_KEY("BL7", bl7), ENGVIEW_KEY("BC6", bc6), ENGVIEW_KEY("BC8", bc8),
    ENGVIEW_KEY("BC9", bc9), ENGVIEW_KEY("BAP", bap), ENGVIEW_KEY("BM1", bm1), ENGVIEW_KEY("BM2", bm2),
};
#undef ENGVIEW_KEY

// Keys of the removal lists compare on at most 8 characters.
constexpr std::size_t kKeyChars = 8;
// Keys past this number are dropped silently. The longest list built here has 34: 13 cooling, 13
// heating, BAP, three for each air side and SILEN. Raise the limit before the lists outgrow it.
constexpr int kMaxListKeys = 40;

// Empty parts are skipped, so "BQ1||BQ3" gives two keys and an empty list gives none.
std::vector<std::string> splitKeys(const std::string& list)
{
    std::vector<std::string> keys;
    std::size_t start = 0;
    // The test lets start equal the size once, for an empty list or one ending in "|". That pass
    // finds no separator, adds nothing and moves start past the end, which stops the loop.
    while (start <= list.size() && static_cast<int>(keys.size()) < kMaxListKeys) {
        std::size_t end = list.find('|', start);
        if (end == std::string::npos)
            end = list.size();
        if (end > start)
            keys.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return keys;
}

// The room and product prefix of a message line.
std::string linePrefix(const ombr_methoddatatype* row)
{
    std::string prefix;
    if (row->room.status > 0) {
        // The buffers start as zeros and take one byte less than the field, so they end in a zero
        // even when the record's text fills its field.
        char code[sizeof row->room.rcd] = {};
        char name[sizeof row->room.rnm] = {};
        std::memcpy(code, row->room.rcd, sizeof code - 1);
        std::memcpy(name, row->room.rnm, sizeof name - 1);
        // An empty code or name leaves no stray comma. Code "12", name "Hall" and product "X" give
        // "12, Hall, X: "; without the name it is "12, X: ".
        for (const char* part : {static_cast<const char*>(code), static_cast<const char*>(name)})
            if (part[0] != '\0')
                prefix += std::string(part) + ", ";
    }
    char product[sizeof row->productcode] = {};
    std::memcpy(product, row->productcode, sizeof product - 1);
    return prefix + product + ": ";
}

} // namespace engview_rows_detail

// Linear search with an exact, case-sensitive compare. The pointer leads into the caller's record
// and is valid no longer than that record.
void* engview_key_field(dsg_devicetype* row, const char* key)
{
    if (row == nullptr || key == nullptr)
        return nullptr;
    for (const auto& f : engview_rows_detail::kFields)
        if (std::strcmp(f.key, key) == 0)
            return reinterpret_cast<unsigned char*>(row) + f.offset;
    return nullptr;
}

// An unknown key or a null row reads as 0, which the caller cannot tell from a stored 0. The cast
// drops const for the shared look-up; nothing is written through it.
float engview_get(const dsg_devicetype* row, const char* key)
{
    float v = 0.0f;
    const void* p = engview_key_field(const_cast<dsg_devicetype*>(row), key);
    if (p != nullptr)
        std::memcpy(&v, p, sizeof v);
    return v;
}

// An unknown key or a null row is ignored without notice, so a mistyped key loses the value.
void engview_set(dsg_devicetype* row, const char* key, float value)
{
    void* p = engview_key_field(row, key);
    if (p != nullptr)
        std::memcpy(p, &value, sizeof value);
}

bool engview_is_series(const ombr_methoddatatype* row)
{
    return row->method % 100 == 18;
}

bool engview_single_chamber(const ombr_methoddatatype* row)
{
    // Only the first device decides. The negated comparisons also count a value that is not a
    // number as not over 0.5.
    const dsg_devicetype& d = row->beamrows[0];
    return !engview_is_series(row) && !(d.br1 > 0.5f) && !(d.br5 > 0.5f);
}

bool engview_any_two_chamber(const gwarray* rows)
{
    auto row = std::make_unique<ombr_methoddatatype>();
    // A row that cannot be read is passed over, and the search stops at the first row that fits.
    for (int32_t i = 0; i < rows->count; ++i)
        if (gwarray_get(rows, i, row.get()) == 0 && !engview_is_series(row.get()) && !engview_single_chamber(row.get()))
            return true;
    return false;
}

uint8_t engview_coil_state(const ombr_methoddatatype* row)
{
    char text[DSG_PARAMS_SIZE] = "";
    // When the parameters cannot be written the state is 0, which engview_coil_kind turns into
    // kind 1.
    if (qa_varbuf_write_params(const_cast<ombr_methoddatatype*>(row), text, DSG_PARAMS_SIZE) < 0)
        return 0;
    return hbn_get_beam_coil_state(text);
}

int16_t engview_coil_kind(const ombr_methoddatatype* row)
{
    return engview_coil_state(row) == 1 ? 2 : 1;
}

bool engview_row_ready(const ombr_methoddatatype* row)
{
    return row->room.status > 0 && row->layout.status > 0;
}

bool engview_key_in(const char* list, const char* key)
{
    for (const std::string& k : engview_rows_detail::splitKeys(list))
        if (k == key)
            return true;
    return false;
}

void engview_msg_add_text(ombr_methoddatatype* row, const char* cool_key, const char* heat_key, const wchar_t* text)
{
    // The case comes from the shared design record and not from the row, so that record must
    // already be set up for this row's case.
    const char* key = dsg_st.opcase == 0 ? cool_key : heat_key;
    std::wstring entry;
    for (const char* k = key; k != nullptr && *k != '\0'; ++k)
        entry += static_cast<wchar_t>(static_cast<unsigned char>(*k));
    entry += L'=';
    entry += text;
    // The minimum matters: resizing straight to the limit would pad a short entry with zeros. With
    // a three-letter key and the "=", 96 characters of text remain.
    entry.resize(std::min<std::size_t>(entry.size(), ENGVIEW_MSG_ENTRY_MAX));
    // A text that fills the whole field without its terminating zero is
    // full: nothing is read or written past the field.
    const std::size_t used = wcsnlen(row->result, OMBR_RESULT_SIZE);
    if (used >= OMBR_RESULT_SIZE)
        return;
    // The separator is joined before the size test so that it is counted too. With 10 characters
    // left in the field, 9 may be added and the last takes the terminating zero.
    const std::wstring all = used > 0 ? L"|" + entry : entry;
    // A cut entry would hand the host a wrong value: one that no longer
    // fits is left out.
    if (all.size() > OMBR_RESULT_SIZE - 1 - used)
        return;
    std::wmemcpy(row->result + used, all.c_str(), all.size());
    row->result[used + all.size()] = L'\0';
}

void engview_msg_add(ombr_methoddatatype* row, const char* cool_key, const char* heat_key, int32_t number,
                     const char* default_text)
{
    wchar_t text[201] = L"";
    qlg_copy_wsz_def(text, number, 201, default_text);
    engview_msg_add_text(row, cool_key, heat_key, text);
}

void engview_row_text_add(const ombr_methoddatatype* row, gwarray* messages, int32_t number, const char* default_text)
{
    // Callers may pass null when they collect no lines; the text is then dropped.
    if (messages == nullptr)
        return;
    char text[201] = "";
    qlg_copy_def(text, number, 201, default_text);
    const std::string line = engview_rows_detail::linePrefix(row) + text;
    gwszarray_append(messages, line.c_str());
}

// Rebuilds the message text from the entries it keeps. Flags 1 and 2 stand for the cooling and
// heating keys, 4 and 8 for the two air sides. BAP goes with either of the first pair, SILEN with
// either of the second: flag 4 removes ODP, OQV, OQM and SILEN.
void engview_msg_remove(ombr_methoddatatype* row, int16_t case_flags)
{
    std::string list;
    const auto add = [&list](const char* keys) { list += list.empty() ? keys : std::string("|") + keys; };
    if (case_flags & 1)
        add(engview_cooling_keys);
    if (case_flags & 2)
        add(engview_heating_keys);
    if (case_flags & 3)
        add("BAP");
    if (case_flags & 4)
        add("ODP|OQV|OQM");
    if (case_flags & 8)
        add("EDP|EQV|EQM");
    if (case_flags & 12)
        add("SILEN");
    const std::vector<std::string> keys = engview_rows_detail::splitKeys(list);
    // Forces an end inside the field, as the string built next reads up to the first zero.
    row->result[OMBR_RESULT_SIZE - 1] = L'\0';
    const std::wstring all(row->result);
    std::wstring kept;
    std::size_t start = 0;
    while (start <= all.size()) {
        std::size_t end = all.find(L'|', start);
        if (end == std::wstring::npos)
            end = all.size();
        const std::wstring entry = all.substr(start, end - start);
        // Without a "=" the whole entry serves as the key, because find then returns npos.
        std::wstring wkey = entry.substr(0, entry.find(L'='));
        if (wkey.size() > engview_rows_detail::kKeyChars)
            wkey.resize(engview_rows_detail::kKeyChars);
        std::string key;
        // Characters outside ASCII become "?", which occurs in none of the list keys, so such an
        // entry is kept.
        for (wchar_t c : wkey)
            key += c < 0x80 ? static_cast<char>(c) : '?';
        bool drop = false;
        for (const std::string& k : keys)
            drop = drop || k == key;
        if (!drop && !entry.empty())
            kept += kept.empty() ? entry : L"|" + entry;
        start = end + 1;
    }
    // Clearing the whole field removes the tail of the longer old text and supplies the
    // terminating zero. The kept text fits, since it is never longer than what was read.
    std::wmemset(row->result, L'\0', OMBR_RESULT_SIZE);
    std::wmemcpy(row->result, kept.c_str(), kept.size());
}

void engview_label_copy(const wchar_t* caption)
{
    // A null caption leaves the previous label in place.
    if (caption == nullptr)
        return;
    std::wcsncpy(engview_fd.label, caption, ENGVIEW_LABEL_SIZE - 1);
    // wcsncpy writes no terminating zero when the caption fills the given length.
    engview_fd.label[ENGVIEW_LABEL_SIZE - 1] = L'\0';
}

namespace engview_rows_detail {

// The room's text field of a text command (RCD, RNM, RNT) and its size, or
// null.
char* roomText(dsg_roomdatatype& room, const char* command, int* size)
{
    // Commands match in any letter case. The size is set only on a match, so callers test the
    // pointer first.
    if (_stricmp(command, "RCD") == 0) {
        *size = sizeof room.rcd;
        return room.rcd;
    }
    if (_stricmp(command, "RNM") == 0) {
        *size = sizeof room.rnm;
        return room.rnm;
    }
    if (_stricmp(command, "RNT") == 0) {
        *size = sizeof room.rnt;
        return room.rnt;
    }
    return nullptr;
}

} // namespace engview_rows_detail

bool engview_room_text_store(ombr_methoddatatype* row, const char* command)
{
    int size = 0;
    char* field = engview_rows_detail::roomText(row->room, command, &size);
    if (field == nullptr)
        return false;
    // Clears the old text first, so a shorter new one leaves no remains behind its end.
    std::memset(field, 0, static_cast<size_t>(size));
    WideCharToMultiByte(CP_ACP, 0, engview_fd.text, -1, field, size - 1, nullptr, nullptr);
    field[size - 1] = '\0';
    // True means that the command names a room text, not that the conversion succeeded; the zone
    // write uses it to tell these commands from the others.
    return true;
}

void engview_room_text_show(const ombr_methoddatatype* row, const char* command)
{
    int size = 0;
    const char* field =
        engview_rows_detail::roomText(const_cast<ombr_methoddatatype*>(row)->room, command, &size);
    // A failed conversion blanks the text instead of leaving a partial one. For a command that is
    // no room text the descriptor stays as it was.
    if (field != nullptr && MultiByteToWideChar(CP_ACP, 0, field, -1, engview_fd.text, ENGVIEW_TEXT_SIZE) == 0)
        engview_fd.text[0] = L'\0';
}

void* engview_room_number(dsg_roomdatatype* room, const char* command)
{
    struct RoomNumber {
        const char* key;
        void* field;
    };
    // Built on each call because the addresses belong to the room passed in. They are returned
    // untyped, so the caller must know the type behind the command.
    const RoomNumber numbers[] = {
        {"RQR", static_cast<void*>(&room->rqr)}, {"RQ2", static_cast<void*>(&room->rq2)},
        {"RQ3", static_cast<void*>(&room->rq3)}, {"RLE", static_cast<void*>(&room->rle)},
        {"RWI", static_cast<void*>(&room->rwi)}, {"RHE", static_cast<void*>(&room->rhe)},
        {"RPC", static_cast<void*>(&room->rpc)}, {"RPH", static_cast<void*>(&room->rph)}};
    for (const RoomNumber& r : numbers)
        if (_stricmp(command, r.key) == 0)
            return r.field;
    return nullptr;
}
