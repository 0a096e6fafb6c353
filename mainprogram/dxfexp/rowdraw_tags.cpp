// Parameters and tag texts of a layout drawing's models.
#include "rowdraw_tags.h"

#include <windows.h>

#include <cstring>
#include <string.h>

#include "model/elements/qm_tagtext.h"
#include "parameters/qpcp_params.h"
#include "parameters/qpcpar.h"
#include "product/qpcp_record.h"
#include "rowdraw_fields.h"

namespace rowdraw_tags_detail {

// Stops at the first NUL or after size bytes, so a fixed field filled to its last byte, with no
// terminator, is still read within its bounds.
std::string bounded(const char* text, size_t size)
{
    return std::string(text, strnlen(text, size));
}

std::wstring widen(const std::string& text)
{
    // MultiByteToWideChar fails on a length of zero, so empty text returns before the call.
    if (text.empty())
        return std::wstring();
    // One wide character per input byte is room enough. The length is passed explicitly, so the
    // count returned includes no terminator.
    std::wstring out(text.size(), L'\0');
    const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &out[0],
                                      static_cast<int>(out.size()));
    // Cuts the buffer to what was written, since multi-byte characters leave some of it unused; a
    // failed conversion gives empty text.
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

// The text after the first "_" or "-"; empty when there is none.
std::string afterSeparator(const std::string& tag)
{
    const size_t at = tag.find_first_of("_-");
    return at == std::string::npos ? std::string() : tag.substr(at + 1);
}

// A tag without a separator is returned whole, because substr then gets npos as its length: both
// "RM" and "RM_V" give "RM".
std::string beforeSeparator(const std::string& tag)
{
    return tag.substr(0, tag.find_first_of("_-"));
}

// The parameter's value from the row's pairs, else the drawing data's own pairs.
bool valueOf(const rowdraw_rowstate& row, const std::string& name, std::string* value)
{
    // Keys match without regard to case, and the first matching pair wins over later duplicates.
    for (const qa_propar& pair : row.params)
        if (_stricmp(bounded(pair.key, sizeof pair.key).c_str(), name.c_str()) == 0) {
            *value = bounded(pair.value, sizeof pair.value);
            return true;
        }
    // The count comes with the data, so it is capped at the array size; a zero or negative count
    // skips the loop.
    const int count = row.drawing.nparams < QA_PROPAR_SLOTS ? row.drawing.nparams : QA_PROPAR_SLOTS;
    for (int i = 0; i < count; ++i) {
        const qa_propar& pair = row.drawing.params[i];
        if (_stricmp(bounded(pair.key, sizeof pair.key).c_str(), name.c_str()) == 0) {
            *value = bounded(pair.value, sizeof pair.value);
            return true;
        }
    }
    // The caller's value is left untouched when no pair matches.
    return false;
}

std::wstring parameterDescription(const rowdraw_tagsource& s, const std::string& name)
{
    // The drawing product is asked only when the row product is null or its lookup fails; a
    // successful lookup ends the search even if its text is empty.
    for (const qpcptype* p : {s.rowProduct, s.drawingProduct}) {
        wchar_t text[QPC_PARAM_TITLE_SIZE] = L"";
        if (p && qpcp_find_param_name(p, name.c_str(), text) == 0)
            return text;
    }
    return std::wstring();
}

std::wstring valueDescription(const rowdraw_tagsource& s, const std::string& name, const std::string& code)
{
    for (const qpcptype* p : {s.rowProduct, s.drawingProduct}) {
        wchar_t text[QPC_DESCRIPTION_SIZE] = L"";
        if (p && qpcp_find_param_value_name(p, name.c_str(), code.c_str(), text) == 0)
            return text;
    }
    return std::wstring();
}

// The accessory parameter of the product: its last parameter when that is of class A.
const qpcpartype* accessoryParameter(const qpcptype* p)
{
    if (!p || p->params.count <= 0 || !p->params.items)
        return nullptr;
    const qpcpartype* last = static_cast<const qpcpartype*>(p->params.items) + (p->params.count - 1);
    return last->parclass == QPC_CLASS_ACCESSORY ? last : nullptr;
}

} // namespace rowdraw_tags_detail

// Whole items are compared, ignoring case: "LK,HF&T" is tested as "LK", "HF" and "T", so "H" is
// not found.
bool rowdraw_accessory_set(const std::string& accessories, const std::string& name)
{
    // An empty name would otherwise match the empty item of an empty code or of two adjacent
    // separators.
    if (name.empty())
        return false;
    size_t start = 0;
    // start may equal the size after a trailing separator; substr then gives an empty item and the
    // loop ends.
    while (start <= accessories.size()) {
        const size_t end = accessories.find_first_of(",&", start);
        const std::string item = accessories.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (_stricmp(item.c_str(), name.c_str()) == 0)
            return true;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return false;
}

std::wstring rowdraw_tag_text(const std::string& tag, const rowdraw_tagsource& s)
{
    namespace d = rowdraw_tags_detail;
    const rowdraw_rowstate& row = *s.row;
    if (!tag.empty() && tag[0] == '_')
        return d::widen(rowdraw_drawing_field(d::afterSeparator(tag), row, s.baseCount));
    // Both accessory tests must precede the parameter lookup, which would take "AC" as the
    // parameter name.
    if (tag.find("AC_") != std::string::npos)
        return rowdraw_accessory_set(row.accessories, d::afterSeparator(tag)) ? L"LX" : L"";
    if (tag.find("AC-") != std::string::npos) {
        const std::string accessory = d::afterSeparator(tag);
        // Only an accessory the row has chosen is described, and only from the row product; the
        // drawing product is not asked.
        if (!rowdraw_accessory_set(row.accessories, accessory) || !s.rowProduct)
            return std::wstring();
        wchar_t text[QPC_DESCRIPTION_SIZE] = L"";
        return qpcp_find_param_value_name(s.rowProduct, "AC", accessory.c_str(), text) == 0 ? text : L"";
    }
    // With RM set to 204, the tag "RM" gives "204" and "RM_V" gives the description of value 204.
    const std::string name = d::beforeSeparator(tag);
    std::string value;
    if (!d::valueOf(row, name, &value))
        return std::wstring();
    if (tag.find("_V") != std::string::npos)
        return d::valueDescription(s, name, value);
    if (tag.find("_D") != std::string::npos)
        return d::parameterDescription(s, name);
    return d::widen(value);
}

void rowdraw_set_model_params(qm_handle model, const rowdraw_tagsource& s)
{
    namespace d = rowdraw_tags_detail;
    const rowdraw_rowstate& row = *s.row;
    // Defaults go first, so that they cannot overwrite the values set below.
    qm_set_params_default(model);
    for (const qa_propar& pair : row.params)
        qm_set_param_valuesz(model, d::bounded(pair.key, sizeof pair.key).c_str(),
                             d::bounded(pair.value, sizeof pair.value).c_str());
    // Without an accessory code nothing is sent here, not even zeros, so the accessory parameters
    // stay as the calls above left them.
    if (!row.accessories.empty()) {
        if (const qpcpartype* accessories = d::accessoryParameter(s.rowProduct)) {
            const qpcparvaluetype* values = static_cast<const qpcparvaluetype*>(accessories->values.items);
            for (int32_t i = 0; values && i < accessories->values.count; ++i) {
                const std::string code = d::bounded(values[i].text, sizeof values[i].text);
                // Unchosen accessories are set to 0 explicitly: with the code "LK&HF" and the
                // values LK, HF and T, the model gets 1, 1 and 0.
                qm_set_param_value(model, code.c_str(), rowdraw_accessory_set(row.accessories, code) ? 1.0 : 0.0);
            }
        }
    }
    const int count = row.drawing.nparams < QA_PROPAR_SLOTS ? row.drawing.nparams : QA_PROPAR_SLOTS;
    // For a key in both lists, the model is given the row's value first and this one second.
    for (int i = 0; i < count; ++i) {
        const qa_propar& pair = row.drawing.params[i];
        qm_set_param_valuesz(model, d::bounded(pair.key, sizeof pair.key).c_str(),
                             d::bounded(pair.value, sizeof pair.value).c_str());
    }
}

void rowdraw_set_model_tags(qm_handle model, const rowdraw_tagsource& s)
{
    qm_tagarray tags;
    // Initialised before the query because the release below runs even when the query fails.
    qm_tagarray_init(&tags);
    if (qm_tagarray_get(model, &tags) == 0) {
        for (int32_t i = 0; i < tags.count; ++i) {
            const std::string name = rowdraw_tags_detail::bounded(tags.names[i], sizeof tags.names[i]);
            const std::wstring text = rowdraw_tag_text(name, s).substr(0, 79);
            // Called for empty texts too, so a tag with nothing found is still updated.
            qm_tagtext_update(model, name.c_str(), text.c_str());
        }
    }
    qm_tagarray_release(&tags);
}
