// Selection lists: their life cycle, entries and the snapping of a number
// to the values a list offers.
#include "selection/qpcexe_ss.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/duv_text.h"
#include "selection/qpcexe_ssentries.h"

namespace duv {

void ssInit(qpcexe_sstype* ss)
{
    std::memset(ss, 0, sizeof *ss);
    // Zero would mean that the first entry is selected, so the mark for none has to be set after
    // the zeroing.
    ss->selected = -1;
    gwarray_init(&ss->entries, sizeof(qpcexe_ssentrytype));
}

void ssReset(qpcexe_sstype* ss)
{
    // The array record is kept aside during the zeroing; without that its storage would be lost
    // and the list would need ssInit again.
    gwarray entries = ss->entries;
    gwarray_reset(&entries);
    std::memset(ss, 0, sizeof *ss);
    ss->selected = -1;
    ss->entries = entries;
}

void ssRelease(qpcexe_sstype* ss)
{
    // Afterwards the list needs ssInit before it can take entries again.
    gwarray_release(&ss->entries);
    std::memset(ss, 0, sizeof *ss);
}

bool ssCopy(qpcexe_sstype* target, const qpcexe_sstype* source)
{
    ssReset(target);
    if (gwarray_append_array(&target->entries, &source->entries) != 0)
        return false;
    // The memcpy brings in the source's array record as well. Putting the target's own back keeps
    // the two lists from sharing one block of entries, which each would then release.
    gwarray entries = target->entries;
    std::memcpy(target, source, sizeof *target);
    target->entries = entries;
    return true;
}

namespace {

qpcexe_ssentrytype makeEntry(int32_t data, const std::wstring& text)
{
    qpcexe_ssentrytype entry;
    std::memset(&entry, 0, sizeof entry);
    entry.data = data;
    copyBounded(entry.text, QPC_SS_TEXT_SIZE, text);
    return entry;
}

} // namespace

int ssAdd(qpcexe_sstype* ss, int32_t data, const std::wstring& text)
{
    const qpcexe_ssentrytype entry = makeEntry(data, text);
    return gwarray_append(&ss->entries, &entry) == 0 ? ss->entries.count - 1 : -1;
}

int ssInsert(qpcexe_sstype* ss, int index, int32_t data, const std::wstring& text)
{
    const qpcexe_ssentrytype entry = makeEntry(data, text);
    return gwarray_insert(&ss->entries, index, &entry) == 0 ? index : -1;
}

const qpcexe_ssentrytype* ssEntries(const qpcexe_sstype* ss)
{
    return static_cast<const qpcexe_ssentrytype*>(ss->entries.items);
}

std::wstring ssNumberText(double value)
{
    char text[400];
    // Rounds to a whole number, so 249.6 is shown as "250". The buffer holds even the largest
    // double, which has 309 digits.
    std::snprintf(text, sizeof text, "%0.0lf", value);
    return widened(text);
}

} // namespace duv

namespace {

// The number an entry shows, when it shows one.
bool entryNumber(const qpcexe_ssentrytype& entry, double* value)
{
    char text[QPC_SS_TEXT_SIZE] = {};
    // The loop stops one short of the buffer, so the text stays terminated. A character outside
    // ASCII becomes "?", where sscanf stops reading.
    for (int i = 0; i < QPC_SS_TEXT_SIZE - 1 && entry.text[i]; ++i)
        text[i] = entry.text[i] < 128 ? static_cast<char>(entry.text[i]) : '?';
    return std::sscanf(text, "%lf", value) == 1;
}

} // namespace

int duv_confirm_ss_number_parameter(const qpcexe_sstype* ss, double* number)
{
    if (!ss || !number)
        return -1;
    if (ss->kind == QPC_SS_RANGE) {
        // A number below the range has no offered value under it.
        if (ss->step <= 0 || *number < ss->start)
            return -1;
        // With start 100, step 50 and end 220, the number 170 gives 100 + floor(70 / 50) x 50 =
        // 150, while 300 would give 300 and is held to 220.
        const double snapped = ss->start + std::floor((*number - ss->start) / ss->step) * ss->step;
        *number = snapped > ss->end ? ss->end : snapped;
        return 0;
    }
    if (ss->kind != QPC_SS_NUMBERS)
        return -1;
    const qpcexe_ssentrytype* entries = duv::ssEntries(ss);
    // Entries without a number, such as "-", are passed over. In the ascending list 100, 160, 200
    // the number 180 skips 200 and becomes 160.
    for (int32_t i = ss->entries.count - 1; i >= 0; --i) {
        double value = 0;
        if (entryNumber(entries[i], &value) && value <= *number) {
            *number = value;
            return 0;
        }
    }
    return -1;
}
