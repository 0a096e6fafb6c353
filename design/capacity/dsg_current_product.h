// Makes another product the design record's current one for a calculation
// and puts the record's own product back when it goes.
#pragma once

#include <string.h>

#include "entry/dsg_state.h"

class DsgCurrentProduct {
public:
    DsgCurrentProduct()
    {
        memcpy(code_, dsg_st.code, sizeof code_);
        memcpy(params_, dsg_st.params, sizeof params_);
        pairs_ = dsg_st.pairs;
    }
    ~DsgCurrentProduct()
    {
        memcpy(dsg_st.code, code_, sizeof code_);
        memcpy(dsg_st.params, params_, sizeof params_);
        dsg_st.pairs = pairs_;
    }
    DsgCurrentProduct(const DsgCurrentProduct&) = delete;
    DsgCurrentProduct& operator=(const DsgCurrentProduct&) = delete;
    void select(const char* code, const char* params, const dsg_pairstype& pairs)
    {
        memmove(dsg_st.code, code, sizeof dsg_st.code);
        memmove(dsg_st.params, params, sizeof dsg_st.params);
        dsg_st.pairs = pairs;
    }

private:
    char code_[DSG_CODE_SIZE];
    char params_[DSG_PARAMS_SIZE];
    dsg_pairstype pairs_;
};
