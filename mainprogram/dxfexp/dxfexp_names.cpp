// The file names of the product and row DXF exports.
#include <cctype>
#include <cstring>

#include "dxfexp_export.h"

namespace dxfexp_names_detail {

// Builds both kinds of file name by joining the parts that are not empty and then replacing or
// upper-casing the characters one by one. Product names keep only letters and digits, while row
// names keep whatever a file name can hold. The extension is added after the replacement, so its
// dot survives.
void appendPart(std::string& name, const dxfexp_name_part& part)
{
    if (!name.empty())
        name += '_';
    name += part.code;
    for (const std::string& v : part.extendedValues) {
        if (!v.empty())
            name += '_' + v;
    }
    if (!part.accessoryCode.empty())
        name += '_' + part.accessoryCode;
}

bool fileNameCannotHold(unsigned char c)
{
    // The test c < 32 comes first and takes the zero byte, which strchr would otherwise find as
    // the terminator of its list.
    return c < 32 || c == 127 || c == ' ' || std::strchr("/\\:*?\"<>|", c) != nullptr;
}

} // namespace dxfexp_names_detail

std::string dxfexp_file_name(const dxfexp_name_part& main, const dxfexp_name_part* sub, int view, int simplified)
{
    std::string name;
    dxfexp_names_detail::appendPart(name, main);
    if (sub && !sub->code.empty())
        dxfexp_names_detail::appendPart(name, *sub);
    for (char& c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        // Bytes from 128 up become "_" even where the locale calls them letters.
        c = std::isalpha(u) && u < 128 ? static_cast<char>(std::toupper(u)) : (u >= '0' && u <= '9' ? c : '_');
    }
    return name + "_" + std::to_string(view) + (simplified ? "S" : "") + ".DXF";
}

std::string rowdraw_file_name(const std::string& prefix, const std::string& pdn, const std::string& exportName,
                              const std::string& productCode, const std::string& pmi)
{
    std::string name;
    for (const std::string* part : {&prefix, &pdn, &exportName, &productCode, &pmi}) {
        if (part->empty())
            continue;
        if (!name.empty())
            name += ' ';
        name += *part;
    }
    for (char& c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        // Bytes from 128 up stay as they are. The parts "ab", "P1.3" and "k1/100" give
        // "AB_P1.3_K1_100.DXF".
        if (dxfexp_names_detail::fileNameCannotHold(u))
            c = '_';
        else if (u < 128)
            c = static_cast<char>(std::toupper(u));
    }
    return name + ".DXF";
}
