// The Bentley exports' candidate shapes and the availability test.
#include "exports/bentley_export.h"

#include <cstring>
#include <string>

#include "entry/dsg_entry.h"
#include "exports/bentley_link.h"
#include "recset/qpdrecset.h"

namespace bentley_export_detail {

enum { SHAPE_ATTRIBUTE = 1110, NOTE_ATTRIBUTE = 1513 };

// The attributes of the code and class read last.
struct ShapeCache {
    std::string code, cls;
    bentley_shapetype shape{};
};
ShapeCache shapeCache;

// The shape of one class: 0 when the record set has a shape of positive
// length, else -1.
int readShape(int16_t handle, const char* code, const std::string& cls, bentley_shapetype* out)
{
    if (shapeCache.code != code || shapeCache.cls != cls) {
        bentley_shapetype shape{};
        std::memcpy(shape.cls, cls.c_str(), cls.size() < sizeof shape.cls ? cls.size() : sizeof shape.cls - 1);
        qpdrecsettype set;
        qpdrecset_init(&set);
        if (qpdrecset_read_rec(&set, handle, cls.c_str(), code, "") >= 0 &&
            qpdrecset_adjust(&set, handle, code, "") == 0) {
            uint16_t length = 0;
            if (qpdrecset_findatt(&set, handle, SHAPE_ATTRIBUTE, &length, shape.shape, sizeof shape.shape) == 1)
                shape.shape_length = static_cast<int16_t>(length);
            qpdrecset_findatt(&set, handle, NOTE_ATTRIBUTE, nullptr, shape.shape_note, sizeof shape.shape_note - 1);
        }
        qpdrecset_release(&set);
        shapeCache = {code, cls, shape};
    }
    *out = shapeCache.shape;
    return out->shape_length > 0 ? 0 : -1;
}

} // namespace bentley_export_detail

std::vector<bentley_shapetype> bentley_candidates(int16_t handle, const char* numbers, const char* code)
{
    std::vector<bentley_shapetype> shapes;
    if (!code)
        return shapes;
    for (const std::string& cls : bentley_classes(numbers)) {
        bentley_shapetype shape;
        if (bentley_export_detail::readShape(handle, code, cls, &shape) == 0)
            shapes.push_back(shape);
    }
    return shapes;
}

void bentley_candidates_forget(void)
{
    bentley_export_detail::shapeCache = {};
}

int16_t (*bentley_database_open)(void) = dsg_tavqtd_open;

int WINAPI is_bentley_export_available(const char* numbers, const char* code)
{
    // Without a class there is no candidate to look for.
    if (bentley_classes(numbers).empty())
        return 0;
    const int16_t handle = bentley_database_open();
    if (handle < 0)
        return 0;
    const std::vector<bentley_shapetype> shapes = bentley_candidates(handle, numbers, code);
    if (shapes.empty())
        return 0;
    const bentley_linktype* link = bentley_link(nullptr);
    if (!link || link->connect() != 0)
        return 0;
    int found = 0;
    for (const bentley_shapetype& shape : shapes) {
        if (link->has_shape(reinterpret_cast<const char*>(shape.shape), shape.shape_length) > 0) {
            found = 1;
            break;
        }
    }
    link->disconnect();
    return found;
}
