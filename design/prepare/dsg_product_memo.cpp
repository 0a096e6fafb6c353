// The product facts of the design preparation and the flow data's outer
// range, kept per product key while an engineering-view call runs.
#include "prepare/dsg_product_memo.h"

#include <string>
#include <unordered_map>

namespace dsg_product_memo_detail {

// Keyed maps: a check over a whole quotation may meet many products.
int g_depth = 0;
std::unordered_map<std::string, dsg_productfactstype> g_entries;
std::unordered_map<std::string, dsg_outerrangetype> g_outer;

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

namespace dsg_product_memo_detail {

template <class T> bool findFor(const std::unordered_map<std::string, T>& memo, T* out)
{
    if (g_depth == 0)
        return false;
    const auto it = memo.find(keyOfState());
    if (it == memo.end())
        return false;
    *out = it->second;
    return true;
}

// The first value kept for a key stays, as a repeated read gives the same.
template <class T> void keepFor(std::unordered_map<std::string, T>& memo, const T& value)
{
    if (g_depth > 0)
        memo.emplace(keyOfState(), value);
}

} // namespace dsg_product_memo_detail

bool dsg_product_memo_find(dsg_productfactstype* facts)
{
    return dsg_product_memo_detail::findFor(dsg_product_memo_detail::g_entries, facts);
}

void dsg_product_memo_keep(const dsg_productfactstype& facts)
{
    dsg_product_memo_detail::keepFor(dsg_product_memo_detail::g_entries, facts);
}

bool dsg_product_memo_outer_find(dsg_outerrangetype* range)
{
    return dsg_product_memo_detail::findFor(dsg_product_memo_detail::g_outer, range);
}

void dsg_product_memo_outer_keep(const dsg_outerrangetype& range)
{
    dsg_product_memo_detail::keepFor(dsg_product_memo_detail::g_outer, range);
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
