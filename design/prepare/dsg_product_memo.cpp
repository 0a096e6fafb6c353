// The product facts of the design preparation and the flow data's outer
// range, kept per product key while an engineering-view call runs.
#include "prepare/dsg_product_memo.h"

#include <string>
#include <vector>

namespace dsg_product_memo_detail {

struct Entry {
    std::string key;
    dsg_productfactstype facts;
};

struct OuterEntry {
    std::string key;
    dsg_outerrangetype range;
};

int g_depth = 0;
std::vector<Entry> g_entries;
std::vector<OuterEntry> g_outer;

// Everything the product-level reads depend on, joined unambiguously.
std::string keyOfState()
{
    std::string key;
    for (int16_t v : {dsg_st.dbh, dsg_st.kind, dsg_st.category, dsg_st.flowmode, dsg_st.opcase}) {
        key += std::to_string(v);
        key += '\x1f';
    }
    for (const char* text : {dsg_st.tdclass, dsg_st.code, dsg_st.subcode, dsg_st.params, dsg_st.subparams}) {
        key += text;
        key += '\x1f';
    }
    return key;
}

} // namespace dsg_product_memo_detail

bool dsg_product_memo_find(dsg_productfactstype* facts)
{
    namespace d = dsg_product_memo_detail;
    if (d::g_depth == 0)
        return false;
    const std::string key = d::keyOfState();
    for (const d::Entry& e : d::g_entries)
        if (e.key == key) {
            *facts = e.facts;
            return true;
        }
    return false;
}

void dsg_product_memo_keep(const dsg_productfactstype& facts)
{
    namespace d = dsg_product_memo_detail;
    if (d::g_depth > 0)
        d::g_entries.push_back({d::keyOfState(), facts});
}

bool dsg_product_memo_outer_find(dsg_outerrangetype* range)
{
    namespace d = dsg_product_memo_detail;
    if (d::g_depth == 0)
        return false;
    const std::string key = d::keyOfState();
    for (const d::OuterEntry& e : d::g_outer)
        if (e.key == key) {
            *range = e.range;
            return true;
        }
    return false;
}

void dsg_product_memo_outer_keep(const dsg_outerrangetype& range)
{
    namespace d = dsg_product_memo_detail;
    if (d::g_depth > 0)
        d::g_outer.push_back({d::keyOfState(), range});
}

DsgProductMemoScope::DsgProductMemoScope()
{
    ++dsg_product_memo_detail::g_depth;
}

DsgProductMemoScope::~DsgProductMemoScope()
{
    namespace d = dsg_product_memo_detail;
    if (--d::g_depth == 0) {
        d::g_entries.clear();
        d::g_outer.clear();
    }
}
