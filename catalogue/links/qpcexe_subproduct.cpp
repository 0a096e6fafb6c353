// Sub-products: available links, following the main product and fitting
// the duct size.
#include "links/qpcexe_subproduct.h"

#include "common/duv_lists.h"
#include "common/duv_text.h"
#include "config/qpcexe_access.h"
#include "links/qpcexe_linkitems.h"
#include "links/qpcexe_linkrule.h"
#include "product/qpcb_code.h"
#include "selection/qpcexe_ss.h"
#include "selection/qpcexe_sslist.h"

namespace {

const qpcplinktype* linksOf(const qpcexetype* c)
{
    return static_cast<const qpcplinktype*>(c->product.links.items);
}

bool isAvailable(HWND owner, const qpcexetype* c, const qpcplinktype& link)
{
    return duv::conditionHolds(owner, c, link.condition);
}

// The product ID of the sub-product: that of its base code, else that of
// its product (a configuration whose codes were not built yet).
std::string subProductId(const qpcexetype* sub)
{
    char id[QPC_PRODUCTID_SIZE] = {};
    if (qpcb_fullcode_to_productId(sub->basecode, id) == 0)
        return id;
    return sub->product.productid;
}

// The available link of the main product that names the sub-product, or
// null.
const qpcplinktype* linkTo(const qpcexetype* main, const qpcexetype* sub)
{
    if (!duv::hasProduct(main) || !sub)
        return nullptr;
    // The first match in catalogue order wins, so several links may name one product under
    // different conditions. The returned pointer leads into the link array of main and must not
    // outlive it.
    const std::string id = subProductId(sub);
    for (int32_t k = 0; k < main->product.links.count; ++k) {
        const qpcplinktype& link = linksOf(main)[k];
        // The ID is compared first, so conditions are evaluated only for links that name this
        // sub-product.
        if (duv::equalNoCase(link.productid, id) && isAvailable(nullptr, main, link))
            return &link;
    }
    return nullptr;
}

// Goes through the same splitting and parsing as the rule's application, so both agree on which
// items count; an item without "=" sets nothing here.
bool ruleSets(const char* rule, const char* name)
{
    for (const std::string& item : duv::linkRuleItems(rule)) {
        const duv::LinkItem parsed = duv::parseLinkItem(item);
        if (parsed.valid && duv::equalNoCase(parsed.name, name))
            return true;
    }
    return false;
}

} // namespace

void duv_subproductsref_init(gwarray* list)
{
    duv::initList<qpcplinktype>(list);
}

int qpcexe_get_available_subproducts(HWND owner, const qpcexetype* c, gwarray* list)
{
    if (!c || !list)
        return -1;
    gwarray_reset(list);
    // The product check sits in the loop condition, so a configuration without a product gives an
    // empty list and 0, not an error.
    for (int32_t k = 0; duv::hasProduct(c) && k < c->product.links.count; ++k)
        if (isAvailable(owner, c, linksOf(c)[k]) && gwarray_append(list, &linksOf(c)[k]) != 0)
            return -2;
    return list->count;
}

int qpcexe_update_subproduct(HWND, const qpcexetype* main, qpcexetype* sub, char* name)
{
    if (name)
        name[0] = 0;
    const qpcplinktype* link = linkTo(main, sub);
    if (!link)
        return QPC_LINK_NONE;
    // Leaving here also skips the rebuild of the sub-product's lists, which
    // qpcexe_update_linked_codes would do even for an empty rule.
    if (duv::linkRuleItems(link->rule).empty())
        return QPC_LINK_OK;
    return qpcexe_update_linked_codes(nullptr, main, sub, link->rule, 0, name);
}

int qpcexe_check_subproduct(HWND owner, const qpcexetype* main, const qpcexetype* sub, char* name)
{
    if (name)
        name[0] = 0;
    if (!sub)
        return QPC_LINK_NONE;
    qpcexetype copy;
    qpcexe_init(&copy);
    // The update runs in full on the copy, so the result and name are those a real update would
    // give. If the copy fails the result is -2 and name stays empty.
    const int result = qpcexe_copyfrom(&copy, sub) == 0 ? qpcexe_update_subproduct(owner, main, &copy, name) : -2;
    qpcexe_release(&copy);
    return result;
}

int qpcexe_get_linked_param_indexes(HWND, const qpcexetype* main, const qpcexetype* sub, int* indexes)
{
    const qpcplinktype* link = linkTo(main, sub);
    if (!link)
        return QPC_LINK_NONE;
    int n = 0;
    for (const std::string& item : duv::linkRuleItems(link->rule)) {
        const duv::LinkItem parsed = duv::parseLinkItem(item);
        const int i = parsed.valid ? duv::paramIndex(sub, parsed.name) : -1;
        // A skipped item takes no place in the output, so indexes stay packed from 0. The bound on
        // n holds with a null array too, which makes the count the same either way.
        if (i < 0 || n >= QPC_MAX_LINKED_PARAMS)
            continue;
        if (indexes)
            indexes[n] = i;
        ++n;
    }
    return n;
}

int qpcexe_update_subproduct_duct(HWND, const qpcexetype* main, qpcexetype* sub, int fallback)
{
    if (!main || !sub)
        return -1;
    double size = 0;
    double unused = 0;
    // The main product's "D" must give 1, but from the sub-product any result that is not negative
    // will do, because its old size is about to be replaced.
    if (qfncparams_get_nmbv(&main->params, "D", &size) != 1 || qfncparams_get_nmbv(&sub->params, "D", &unused) < 0)
        return -1;
    const qpcplinktype* link = linkTo(main, sub);
    // A rule that sets "D" has precedence over the fitting, and the sub-product is left as it is.
    if (link && ruleSets(link->rule, "D"))
        return -1;
    for (int i = 0; i < 5 && i < duv::paramCount(sub); ++i) {
        if (!duv::equalNoCase(duv::productParam(sub, i)->name, "D") || duv::isSymbolValue(sub, i))
            continue;
        const qpcexe_sstype* ss = duv::selectionOf(sub, i);
        if (!ss)
            return -1;
        // Starting one unit lower keeps the main product's own size out: with 160 and 200 on
        // offer, 200 searches from 199 and finds 160.
        double fitted = size - 1;
        if (duv_confirm_ss_number_parameter(ss, &fitted) != 0) {
            // The second try starts from the full size: 100 finds nothing from 99 in a list that
            // begins at 100, then takes 100 itself. A main size of 90 fails both times.
            fitted = size;
            if (!fallback || duv_confirm_ss_number_parameter(ss, &fitted) != 0)
                return -1;
        }
        // Reached only with a size that the sub-product's selection has confirmed; the failures
        // above return before anything is written.
        duv::setNumberValue(sub, i, fitted);
        return 0;
    }
    return -1;
}
