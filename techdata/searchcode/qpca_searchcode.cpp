// Search-code formats, the id and name codes built from them, and the
// parameter lists of the codes built last.
#include "searchcode/qpca_searchcode.h"

#include <string.h>

#include <algorithm>

#include "database/velda_access.h"
#include "db/qtd_blocks.h"
#include "searchcode/searchcode_internal.h"

namespace {

// Turns a product code and its parameter text into id and name codes, and keeps the parameters
// that went into them. The code's leading part finds the format record; the formats read there go
// back to the caller, who passes one to a build call. The class picks a slot, qpca_expand_format
// empties it and refills it token by token, and the finished text is cut into the caller's buffer.
// The slots are shared by the whole process, so a list lasts until the next build into the same
// slot.
constexpr const char* kCodeSeparators = "-+/x(),";
constexpr const char* kFormatClass = "SCF";
constexpr int16_t kAttIdFormat = 1518;
constexpr int16_t kAttNameFormat = 1519;

struct Slot {
    qpca_searchcodeparamtype pairs[QPCA_SC_MAX_PAIRS];
    int16_t count;
};

Slot gSlots[QPCA_SC_SLOTS] = {};

bool validSlot(int slot)
{
    return slot >= 0 && slot < QPCA_SC_SLOTS;
}

bool isPlenumClass(const char* cls)
{
    return cls && _stricmp(cls, "WOM") == 0;
}

} // namespace

void qpca_write_cut(const std::string& text, char* out, size_t max)
{
    std::string cut = text.substr(0, max);
    // Blanks go after the cut, since the cut itself can expose one: "ABC DEF" cut to 4 is "ABC ",
    // which ends as "ABC".
    while (!cut.empty() && cut.back() == ' ')
        cut.pop_back();
    memcpy(out, cut.c_str(), cut.size() + 1);
}

void qpca_slot_clear(int slot)
{
    if (validSlot(slot))
        gSlots[slot] = Slot{};
}

void qpca_slot_add(int slot, const char* name, const char* value)
{
    if (!validSlot(slot))
        return;
    Slot& s = gSlots[slot];
    const size_t nameLength = strlen(name);
    const size_t valueLength = strlen(value);
    // The >= keeps a byte for the closing zero: 4 characters fit name[5] and 10 fit value[11].
    if (s.count >= QPCA_SC_MAX_PAIRS || nameLength == 0 || nameLength >= sizeof s.pairs[0].name ||
        valueLength == 0 || valueLength >= sizeof s.pairs[0].value)
        return;
    qpca_searchcodeparamtype& pair = s.pairs[s.count++];
    memcpy(pair.name, name, nameLength + 1);
    memcpy(pair.value, value, valueLength + 1);
}

bool qpca_code_family_is(const char* code, std::initializer_list<const char*> families)
{
    for (const char* family : families)
        if (code && _strnicmp(code, family, 3) == 0)
            return true;
    return false;
}

std::string qpca_code_leading_part(const char* code)
{
    const std::string_view c(code ? code : "");
    const size_t at = c.find_first_of(kCodeSeparators);
    if (at == std::string_view::npos)
        return c.size() > 3 ? std::string(c.substr(0, 3)) : std::string();
    return std::string(c.substr(0, std::min(at, static_cast<size_t>(QPCA_SC_LEADING_MAX))));
}

int16_t qpca_read_searchcode_formats(int16_t handle, const char* code, char* idformat, char* nameformat, int size)
{
    if (!idformat || !nameformat || size < 1)
        return 0;
    idformat[0] = 0;
    nameformat[0] = 0;
    const std::string leading = qpca_code_leading_part(code);
    // No family can be told, as for "WXY" or "-WXY", so no record is looked for.
    if (leading.empty())
        return 0;
    QtdRecord record(qbfindrec(handle, kFormatClass, leading.c_str(), 0));
    if (!record)
        return 0;
    // The size is handed on as a short; an int above 32767 would not survive the cast.
    const short bytes = static_cast<short>(std::min(size, 32767));
    qbcopyatt(handle, record.get(), kAttIdFormat, nullptr, idformat, bytes);
    qbcopyatt(handle, record.get(), kAttNameFormat, nullptr, nameformat, bytes);
    return 1;
}

int16_t qpca_build_searchcode_in_slot(int slot, const char* format, const char* partext, char* out, int size)
{
    if (!out || size < 0)
        return -1;
    // Emptied before the format is looked at, so an empty format leaves no parameters of an
    // earlier code behind.
    qpca_slot_clear(slot);
    if (!format || !*format)
        return 0;
    std::string code;
    if (qpca_expand_format(slot, kCodeSeparators, format, partext, &code) != 0) {
        out[0] = 0;
        return -1;
    }
    qpca_write_cut(code, out, static_cast<size_t>(size));
    return 0;
}

int16_t qpca_build_searchcode_id(const char* cls, const char* format, const char* partext, char* out, int size)
{
    const int slot = isPlenumClass(cls) ? QPCA_SC_SLOT_WOM_ID : QPCA_SC_SLOT_ID;
    return qpca_build_searchcode_in_slot(slot, format, partext, out, size);
}

int16_t qpca_build_searchcode_name(const char* cls, const char* format, const char* partext, char* out, int size)
{
    const int slot = isPlenumClass(cls) ? QPCA_SC_SLOT_WOM_NAME : QPCA_SC_SLOT_NAME;
    return qpca_build_searchcode_in_slot(slot, format, partext, out, size);
}

int16_t qpca_get_last_searchcode_params(int16_t slot, qpca_searchcodeparamtype* out, int16_t* count)
{
    if (!validSlot(slot))
        return -1;
    // The whole array is copied whatever the count, so out needs room for QPCA_SC_MAX_PAIRS
    // entries.
    if (out)
        memcpy(out, gSlots[slot].pairs, sizeof gSlots[slot].pairs);
    if (count)
        *count = gSlots[slot].count;
    return 0;
}
