// The room the design dialog tests work in: 8 x 5 x 3 m at 24 degC with
// 1000 W to cool and 21 degC with 600 W to heat, the layout laid out for
// the category.
#pragma once

#include <stdint.h>

#include "dialogs/dsg_layout.h"
#include "dialogs/dsgdlg_state.h"

namespace dsgdlgtest {

inline void setTestRoom(dsgdlg_statetype& s, int16_t category)
{
    s.room.rle = 8.0f;
    s.room.rwi = 5.0f;
    s.room.rhe = 3.0f;
    s.room.rts = 24.0f;
    s.room.rtw = 21.0f;
    s.room.rpc = 1000.0f;
    s.room.rph = 600.0f;
    layout_init(&s.layout, 8.0f, 5.0f, 3.0f, category);
}

} // namespace dsgdlgtest
