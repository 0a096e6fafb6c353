// What the page tests change globally: the whole design state and the unit
// system, kept at set-up and put back at tear-down; the device they set in
// it; and the fonts and pens the data pages draw with.
#pragma once

#include <cstring>
#include <memory>

#include "entry/dsg_state.h"
#include "fonts/qafont.h"
#include "fonts/qapen.h"
#include "units/qa_units.h"

namespace engviewtest {

class SavedDesignState {
public:
    void save()
    {
        state_ = std::make_unique<dsg_statetype>();
        std::memcpy(state_.get(), &dsg_st, sizeof dsg_st);
        system_ = unit_get_system();
    }
    void restore() const
    {
        std::memcpy(&dsg_st, state_.get(), sizeof dsg_st);
        static const char* const names[] = {"SI", "EURO", "EUROSPE", "NORDIC", "US"};
        unit_set_system(names[system_ >= 0 && system_ <= 4 ? system_ : 0]);
    }

private:
    std::unique_ptr<dsg_statetype> state_;
    int16_t system_ = 0;
};

// The device a page test draws: kind, product code and family, in the
// first case, without category, layout flags or accessory.
inline void set_page_device(int16_t kind, const char* code, const char* family, int16_t zunt_series = 0)
{
    dsg_st.kind = kind;
    dsg_st.opcase = 0;
    dsg_st.zunt_series = zunt_series;
    dsg_st.category = 0;
    dsg_st.layoutflags = 0;
    std::strcpy(dsg_st.code, code);
    std::strcpy(dsg_st.tdclass, family);
    dsg_st.accessory_code[0] = 0;
}

// The heading fonts and table pens of every data page.
inline void define_page_tools()
{
    qafont_check("JET_TBT", "Arial", "", 25, 0, 0, 0, 0, 0);
    qafont_check("JET_TBT_B", "Arial", "B", 25, 0, 0, 0, 0, 0);
    qapen_check("JET_TB1", 0, 2, 0, 0, 0);
    qapen_check("JET_TB2", 0, 4, 0, 0, 0);
}

} // namespace engviewtest
