// Joining and splitting the four code texts of a configured product.
#include "codes/qpcp_codetexts.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/duv_text.h"
#include "product/qpcb_code.h"

namespace {

// Converts between one comma-joined code text and the four bounded texts of a product. Splitting
// fills the texts in order and never returns to an earlier one, so the fields keep their sequence.
// Both directions empty their outputs before judging the input, and a failure leaves no partial
// result. Empty parts are dropped, so "A,,B" comes back as "A,B".
constexpr size_t kMaxFields = 200;
constexpr size_t kMaxText = QPC_CODE_SIZE - 1;

bool beginsWithAC(const std::string& field)
{
    return field.size() >= 2 && duv::equalNoCase(field.substr(0, 2), "AC");
}

// Appends the field with "," when the text stays within 30 characters.
bool appendFits(std::string& text, const std::string& field)
{
    // The comma counts too: a text of 20 characters takes a field of at most 9, as 20 + 1 + 9 =
    // 30.
    const size_t length = text.size() + (text.empty() ? 0 : 1) + field.size();
    if (length > kMaxText)
        return false;
    if (!text.empty())
        text += ',';
    text += field;
    return true;
}

} // namespace

int qpcp_parse_1to4(const char* text, char* base, char* ext1, char* ext2, char* accessory)
{
    char* const outputs[] = {base, ext1, ext2, accessory};
    for (char* out : outputs)
        if (out)
            out[0] = 0;
    if (!text)
        return -1;
    const std::vector<std::string> fields = duv::splitFields(text, ',');
    if (fields.size() > kMaxFields)
        return -1;
    for (const std::string& field : fields)
        if (field.size() > kMaxText)
            return -1;

    // The four texts; stage is the one that takes the next field.
    std::string texts[4];
    size_t stage = 1;
    for (size_t i = 0; i < fields.size(); ++i) {
        const std::string& field = fields[i];
        if (i == 0) {
            texts[0] = field;
            continue;
        }
        if (field.empty())
            continue;
        // The condition itself appends the field. The loop ends when the field is placed in an
        // extension text or when stage 3 is reached, where it is still to be added below. With 28
        // characters in extension 1, "TC=C" would make 33 and moves on to extension 2.
        while (stage < 3 && (beginsWithAC(field) || !appendFits(texts[stage], field)))
            stage = beginsWithAC(field) ? 3 : stage + 1;
        // Cutting the accessory text would leave another valid code.
        if (stage == 3 && !appendFits(texts[3], field))
            return -1;
    }
    for (size_t k = 0; k < 4; ++k)
        if (outputs[k])
            duv::copyBounded(outputs[k], QPC_CODE_SIZE, texts[k]);
    return 0;
}

int qpcp_parse_4to1(const char* base, const char* ext1, const char* ext2, const char* accessory, char* out,
                    size_t size)
{
    if (!out || size < 1)
        return -1;
    out[0] = 0;
    std::string text = base ? base : "";
    if (text.size() + 1 > size)
        return -1;
    for (const char* part : {ext1, ext2, accessory}) {
        if (!part || !part[0])
            continue;
        // Counts the comma and the terminator: "MIJ/S" with "TC=C" needs 5 + 1 + 4 + 1 = 11 bytes.
        if (text.size() + 1 + std::strlen(part) + 1 > size)
            return -1;
        text += ',';
        text += part;
    }
    duv::copyBounded(out, static_cast<int>(std::min<size_t>(size, 32767)), text);
    return 0;
}
