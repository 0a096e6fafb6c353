#include "prepare/dsg_layout_searchcode.h"

#include <cstring>
#include <memory>

#include "dialogs/dsg_dlgcore.h"
#include "jet/jet_outlet_data.h"
#include "readers/dsg_searchcode.h"

namespace {

// The outlet data's 16-bit word at byte 4: the flag word of the layout
// rules (an outlet condition may have replaced it).
constexpr int kFlagWordAt = 4;

int16_t word_at(const uint8_t* data, int offset)
{
    int16_t value = 0;
    std::memcpy(&value, data + offset, sizeof value);
    return value;
}

} // namespace

void dsg_layoutinputs_searchcode(int16_t handle, const char* cls, const char* code, const char* params)
{
    dsg_layoutinputstype& in = dsg_layoutinputs;
    in.height_offset = 0.0f;
    in.sc_read = in.sc_kind = in.sc_flags = 0;
    in.sc_has_low = in.sc_has_high = 0;
    in.sc_low_offset = in.sc_high_offset = 0.0f;
    // A record of its own: the module's record stays with what its readers
    // last asked for.
    auto record = std::make_unique<dsg_searchcodetype>();
    if (dsg_searchcode_read(handle, cls, code, params, record.get()) != 0)
        return;
    in.sc_read = 1;
    if (record->n3650 > 0) {
        in.sc_kind = word_at(record->a3650, JET_A3650_KIND);
        in.sc_flags = word_at(record->a3650, kFlagWordAt);
    }
    in.sc_has_low = record->found1112 ? 1 : 0;
    in.sc_low_offset = record->found1112 ? record->len1112 : 0.0f;
    in.sc_has_high = record->found1113 ? 1 : 0;
    in.sc_high_offset = record->found1113 ? record->len1113 : 0.0f;
}
