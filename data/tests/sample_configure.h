// Every product of a catalogue configured as the configuration panel does:
// the product read, its selection lists built with their first values, and
// the code that comes out read back to the same configuration.
#pragma once

#include <string>
#include <vector>

namespace sampledata {

// A product's complete code: its base code and extension texts.
struct ConfiguredCode {
    std::string productId;
    std::string base, ext1, ext2, ext3;
};

// The outcome over the catalogue open in the catalogue library (between
// duv_open_database and duv_close): the codes of the products that could be
// configured, and one line "ID: reason" for each that could not.
struct ConfigurationReport {
    std::vector<ConfiguredCode> codes;
    std::vector<std::string> refusals;
};

// The ids of the product records ("C") of a catalogue data file (a name in
// the sample folder or a full path), in key order.
std::vector<std::string> catalogueProductIds(const std::wstring& data);

// Configures each of the products to a complete code: the product reads and
// sets up, every base and extended list can be built, every extended
// parameter but the system ones has its item in the extension texts, and
// the code, read back, sets the product up again with no value changed.
ConfigurationReport configureProducts(const std::vector<std::string>& ids);

} // namespace sampledata
