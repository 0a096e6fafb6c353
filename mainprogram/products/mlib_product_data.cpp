// The product part of a method call block made from an order row.
#include <memory>

#include "app_provisional.h"
#include "config/qpcexe_codes.h"
#include "config/qpcexe_record.h"
#include "config/qpcexe_setup.h"
#include "mlib_host.h"
#include "ord_types.h"
#include "psel_catalog.h"
#include "selection/qpcexe_fill.h"

namespace mlib_product_data_detail {

// A product configuration released with the object.
class Configuration {
public:
    Configuration() : c_(new qpcexetype()) { qpcexe_init(c_.get()); }
    ~Configuration() { qpcexe_release(c_.get()); }
    Configuration(const Configuration&) = delete;
    Configuration& operator=(const Configuration&) = delete;
    qpcexetype* get() { return c_.get(); }

private:
    std::unique_ptr<qpcexetype> c_;
};

} // namespace mlib_product_data_detail

int mlib_product_method_data(ombr_methoddatatype* block, const ord_rowtype* row)
{
    mlib_product_data_detail::Configuration config, sub;
    if (qpcexe_read_product(nullptr, config.get(), row->code[0], psel_catalog_language()) != 0)
        return -1;
    qpcexe_preselected(config.get(), row->code[0], row->code[1], row->code[2], row->code[3], "");
    qpcexe_fill_dlg(nullptr, -1, 0, 0, config.get(), 0);
    mlib_method_data_from_config(block, config.get(), sub.get());
    return 0;
}
