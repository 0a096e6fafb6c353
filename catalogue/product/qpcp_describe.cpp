// Code structure and option names of a product.
#include "product/qpcp_describe.h"

#include <string>

#include "common/duv_text.h"

// Turns the parameter list of a product into text by walking it in stored order and picking
// parameters by class. The code structure starts from the product ID, the option list from
// nothing. Both are built at full length and fitted to the output size at the end, and a null
// product gives an empty text.
void qpcp_get_codestruct(const qpcptype* p, char* out)
{
    if (!out)
        return;
    out[0] = 0;
    if (!p)
        return;
    std::string text = p->productid;
    const auto* params = static_cast<const qpcpartype*>(p->params.items);
    for (int32_t i = 0; i < p->params.count; ++i) {
        const qpcpartype& par = params[i];
        if (par.parclass == QPC_CLASS_NORMAL) {
            // A zero separator stands for none; appended, it would end the C string early.
            if (par.separator)
                text += par.separator;
            text += par.name;
        } else if (par.parclass == QPC_CLASS_FUNCTIONAL) {
            text += std::string("(") + par.name + ")";
        }
    }
    duv::copyBounded(out, QPC_CODESTRUCT_SIZE, text);
}

void qpcp_get_options(const qpcptype* p, char* out)
{
    if (!out)
        return;
    out[0] = 0;
    if (!p)
        return;
    std::string text;
    const auto* params = static_cast<const qpcpartype*>(p->params.items);
    for (int32_t i = 0; i < p->params.count; ++i) {
        const qpcpartype& par = params[i];
        if (par.parclass != QPC_CLASS_EXTENDED && par.parclass != QPC_CLASS_ACCESSORY)
            continue;
        if (!text.empty())
            text += ',';
        text += par.name;
    }
    duv::copyBounded(out, QPC_CODESTRUCT_SIZE, text);
}
