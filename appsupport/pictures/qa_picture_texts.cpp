// The picture readers' messages by text number.
#include "pictures/qa_picture_texts.h"

#include <cstring>

#include "env/qa_appenv.h"
#include "language/qlg_texts.h"

namespace qa_picture_texts_detail {

struct Message {
    int32_t number;
    const char* english;
};

// The GIF reader's message of too many rows is written in Finnish in every
// language and has no number.
const Message kMessages[] = {
    {26133, "Non compatible bitmap"},
    {26134, "Non compatible bitmapheader"},
    {26135, "Error reading Gif!"},
    {26136, "Error - Bad codesize in gif!"},
    {26137, "Uknown GIF-file-format!"},
    {26138, "Error in GIF-image separator"},
    {26139, "Local color-table not supported!"},
    {26140, "Metafileformat not compatible!"},
    {26141, "Cannot create metafile !"},
};

} // namespace qa_picture_texts_detail

const char* qa_picture_message(char* buffer, int32_t size, const char* english)
{
    for (const auto& m : qa_picture_texts_detail::kMessages)
        if (english && std::strcmp(english, m.english) == 0)
            return qlg_copy_def(buffer, m.number, size, english);
    qa_env_copy_text(buffer, size, english);
    return buffer;
}
