// The model's list of font styles and its default style.
#include <cstring>

#include "model/engine/qm_array.h"
#include "model/engine/qm_model.h"

// Keeps font styles as an array of records and finds one by scanning for its id. Initialising the
// list passes the record size, so it must come before the default style, Arial with id 1 and size
// 100, is appended.
void qm_fontstyle_list_init(qdarray* list)
{
    qdarray_init(list, sizeof(qm_fontstyle));
}

int qm_fontstyle_add_default(qdarray* list)
{
    qm_fontstyle s;
    memset(&s, 0, sizeof s);
    s.id = 1;
    wcscpy(s.style_name, L"Arial");
    wcscpy(s.face_name, L"Arial");
    s.size = 100.0f;
    return qm_array_append(list, &s);
}

int qm_fontstyle_find(const pyrrin_datatype* m, uint32_t id, qm_fontstyle* out)
{
    const auto* items = static_cast<const qm_fontstyle*>(m->fontstyles.items);
    for (int i = 0; i < m->fontstyles.count; ++i) {
        if (items[i].id == id) {
            if (out)
                *out = items[i];
            return i;
        }
    }
    return -1;
}
