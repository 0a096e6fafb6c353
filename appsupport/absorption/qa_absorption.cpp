// The absorption class table and the class names.
#include "absorption/qa_absorption.h"

#include <cstring>
#include <cwchar>

#include "language/qlg_texts.h"

namespace qa_absorption_detail {

// nameText is the number of the class name in the language texts; name is the default handed to
// qlg_copy_wsz_def along with it.
struct AbsorptionClass {
    int32_t nameText;
    const char* name;
    float coefficients[DSG_BANDS];
};

// The row index is the class number, so moving a row changes what that number means. The empty
// braces of the last row give eight zeros, which is what class 5 returns.
constexpr AbsorptionClass kClasses[QA_ABSORPTION_CLASSES] = {
    {23040, "Dead", {0.26f, 0.30f, 0.35f, 0.40f, 0.43f, 0.46f, 0.52f, 0.52f}},
    {23042, "Medium dead", {0.24f, 0.22f, 0.18f, 0.25f, 0.30f, 0.36f, 0.42f, 0.42f}},
    {23044, "Average", {0.25f, 0.23f, 0.17f, 0.20f, 0.24f, 0.29f, 0.34f, 0.34f}},
    {23046, "Medium live", {0.25f, 0.23f, 0.15f, 0.15f, 0.17f, 0.20f, 0.23f, 0.23f}},
    {23048, "Live", {0.26f, 0.24f, 0.12f, 0.10f, 0.09f, 0.11f, 0.13f, 0.13f}},
    {23050, "User defined", {}},
};

} // namespace qa_absorption_detail

void qa_absorption_class_values(int16_t absorptionClass, float* out)
{
    if (!out || absorptionClass < 0 || absorptionClass >= QA_ABSORPTION_CLASSES)
        return;
    std::memcpy(out, qa_absorption_detail::kClasses[absorptionClass].coefficients, sizeof(float) * DSG_BANDS);
}

void qa_absorption_set_default(dsg_roomdatatype* room)
{
    if (!room)
        return;
    room->rac = QA_ABSORPTION_DEFAULT;
    qa_absorption_class_values(QA_ABSORPTION_DEFAULT, room->ra);
}

void qa_absorption_class_name(int16_t absorptionClass, wchar_t* out, int32_t size)
{
    if (!out || size < static_cast<int32_t>(sizeof(wchar_t)))
        return;
    // Sizes are in bytes, not characters: with the 2-byte wchar_t of Windows the limit is (19 + 1)
    // * 2 = 40, so a size of 128 is cut to 40 while a size of 10 stays 10.
    const int32_t limit = (QA_ABSORPTION_NAME_MAX + 1) * static_cast<int32_t>(sizeof(wchar_t));
    const int32_t bytes = size < limit ? size : limit;
    if (absorptionClass < 0 || absorptionClass >= QA_ABSORPTION_CLASSES) {
        qlg_copy_wsz_def(out, 0, bytes, "Unknown");
        return;
    }
    const qa_absorption_detail::AbsorptionClass& entry = qa_absorption_detail::kClasses[absorptionClass];
    qlg_copy_wsz_def(out, entry.nameText, bytes, entry.name);
}
