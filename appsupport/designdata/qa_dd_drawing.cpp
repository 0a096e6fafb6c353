// The title-block data of drawings as a design-data text of their own.
#include "designdata/qa_designdata.h"

#include <cstddef>
#include <cstring>

#include "designdata/qa_ddio.h"
#include "designdata/qa_ddkeys.h"
#include "varbuf/qa_propar.h"
#include "varbuf/qa_varbuf.h"

namespace qa_dd_drawing_detail {

// The texts between the two dates, in writing order.
struct TextField {
    const char* key;
    size_t offset;
    // Size of the whole field in bytes, as sizeof gives it; the writer and the reader both pass it
    // as the limit for the text.
    int width;
};

#define QA_DD_TEXT(key, field) {qa_ddkey::key, offsetof(qa_drawingdata, field), sizeof(qa_drawingdata::field)}
// Both directions walk this one table, so a text added here is written and read alike, with no
// second list to keep in step.
constexpr TextField kTexts[] = {
    QA_DD_TEXT(PCL, pcl), QA_DD_TEXT(PPJ, ppj), QA_DD_TEXT(PPR, ppr), QA_DD_TEXT(PDN, pdn),
    QA_DD_TEXT(PTN, ptn), QA_DD_TEXT(PMI, pmi), QA_DD_TEXT(PMO, pmo), QA_DD_TEXT(PMB, pmb),
};
#undef QA_DD_TEXT

// The count of extra parameters as far as the slots go.
int extraCount(int16_t count)
{
    // A negative count gives 0 and one above QA_PROPAR_SLOTS gives QA_PROPAR_SLOTS, so a loop up
    // to the result stays inside params.
    return count < 0 ? 0 : count > static_cast<int>(QA_PROPAR_SLOTS) ? static_cast<int>(QA_PROPAR_SLOTS) : count;
}

// Each item "_key=value" of the text, in text order, into the extra
// parameters; pairs that do not fit a slot, and those beyond the last slot,
// are left out.
void readExtras(qa_drawingdata* drawing, const char* text)
{
    int16_t count = 0;
    // Each step moves to the character after the next '|', and the loop ends when no '|' is left.
    for (const char* item = text; item; item = std::strchr(item, '|'), item = item ? item + 1 : nullptr) {
        if (item[0] != qa_ddkey::EXTRA[0] || item[1] == 0 || item[1] == '|' || item[1] == '=')
            continue;
        const char* equals = std::strchr(item, '=');
        const char* end = std::strchr(item, '|');
        // The search for '=' runs past the end of the item. In "_A|_B=1" the first '=' found
        // belongs to _B, behind the '|', so _A is skipped as having no value.
        if (!equals || (end && end < equals))
            continue;
        char key[QA_VARBUF_ITEM_MAX + 1];
        const size_t keyLength = static_cast<size_t>(equals - item);
        // Checked before the copy, because key holds QA_VARBUF_ITEM_MAX characters and the closing
        // zero.
        if (keyLength > QA_VARBUF_ITEM_MAX)
            continue;
        std::memcpy(key, item, keyLength);
        key[keyLength] = 0;
        char value[QA_PROPAR_VALUE_MAX + 1];
        // The search starts at this item and not at the head of the text, so an earlier item with
        // the same key cannot supply the value.
        if (qa_varbuf_find_sz(item, key, value, sizeof value) != 1)
            continue;
        // key + 1 drops the prefix character. The call gets count by address; only a result of -2
        // with all slots taken ends the loop, while any other refusal just passes to the next
        // item.
        if (qa_append_propar(drawing->params, &count, key + 1, value) == -2 && count == QA_PROPAR_SLOTS)
            break;
    }
    drawing->nparams = count;
}

} // namespace qa_dd_drawing_detail

void qa_varbuf_write_drawingdata(const qa_drawingdata* drawing, char* text, int32_t size)
{
    namespace K = qa_ddkey;
    if (!drawing)
        return;
    qa_ddio::Writer out(text, size);
    const char* record = reinterpret_cast<const char*>(drawing);
    out.text(K::PDR, drawing->pdr, sizeof drawing->pdr);
    out.date(K::PDA, drawing->pda);
    for (const qa_dd_drawing_detail::TextField& field : qa_dd_drawing_detail::kTexts)
        out.text(field.key, record + field.offset, field.width);
    out.date(K::PDM, drawing->pdm);
    const int extras = qa_dd_drawing_detail::extraCount(drawing->nparams);
    for (int i = 0; i < extras; ++i) {
        const qa_propar& pair = drawing->params[i];
        // Room for the prefix, a key of full length and the closing zero, which the initialiser
        // supplies.
        char key[QA_PROPAR_KEY_MAX + 2] = {};
        key[0] = K::EXTRA[0];
        std::memcpy(key + 1, pair.key, strnlen(pair.key, QA_PROPAR_KEY_MAX));
        out.text(key, pair.value, sizeof pair.value);
    }
    out.finish();
}

void qa_varbuf_read_drawingdata(qa_drawingdata* drawing, const char* name, const char* text)
{
    namespace K = qa_ddkey;
    if (!drawing)
        return;
    // Cleared before anything is copied, which also leaves a zero behind the name, as at most size
    // - 1 bytes of it are taken. With a null text the record ends up holding the name alone.
    std::memset(drawing, 0, sizeof *drawing);
    if (name) {
        const size_t length = strnlen(name, sizeof drawing->name - 1);
        std::memcpy(drawing->name, name, length);
    }
    if (!text)
        return;
    const qa_ddio::Reader in(text);
    char* record = reinterpret_cast<char*>(drawing);
    in.text(K::PDR, drawing->pdr, sizeof drawing->pdr);
    drawing->pda = in.date(K::PDA, drawing->pda);
    for (const qa_dd_drawing_detail::TextField& field : qa_dd_drawing_detail::kTexts)
        in.text(field.key, record + field.offset, field.width);
    drawing->pdm = in.date(K::PDM, drawing->pdm);
    // Extra parameters have keys that are not known beforehand, so the raw text is scanned instead
    // of asking the reader key by key.
    qa_dd_drawing_detail::readExtras(drawing, text);
}
