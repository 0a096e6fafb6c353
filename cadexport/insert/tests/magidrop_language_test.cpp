// The product configured for the insertion is read in the current language:
// the catalogue's texts of the product, its parameters and their values
// follow the language the user chose, while the configured codes stay.
#include "insert/magidrop_prepare.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "config/qpcexe_record.h"
#include "config/qpcexe_setup.h"
#include "language/qlg_database.h"
#include "tav_test_support.h"
#include "tavmagi_sample_catalogue.h"
#include "tavmagi_test_support.h"

namespace magidrop_language_test {

// The current language for one scope.
class LanguageScope {
public:
    explicit LanguageScope(uint16_t language) : saved_(qlg_current_language()) { qlg_current_language() = language; }
    ~LanguageScope() { qlg_current_language() = saved_; }
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;

private:
    uint16_t saved_;
};

const qpcpartype* parameter(const qpcexetype& c, const char* name)
{
    const auto* params = static_cast<const qpcpartype*>(c.product.params.items);
    for (int32_t i = 0; i < c.product.params.count; ++i)
        if (std::strcmp(params[i].name, name) == 0)
            return &params[i];
    return nullptr;
}

std::wstring valueText(const qpcpartype& par, const char* code)
{
    const auto* values = static_cast<const qpcparvaluetype*>(par.values.items);
    for (int32_t i = 0; i < par.values.count; ++i)
        if (std::strcmp(values[i].text, code) == 0)
            return values[i].language;
    return L"(no value " + std::wstring(code, code + std::strlen(code)) + L")";
}

TEST(MagiDropLanguage, TheProductIsConfiguredInTheCurrentLanguage)
{
    cadexptest::ProcessDatabase techdb(cadexptest::kMijDiffuserAndBeam);
    ASSERT_TRUE(techdb.ok()) << techdb.message();
    // The sample catalogue, whose beam JEN carries texts in a second language.
    cadexptest::SampleCatalogue catalogue;
    ASSERT_TRUE(catalogue.ok()) << catalogue.message();
    const struct {
        uint16_t language;
        const wchar_t* name;     // the product's short name
        const wchar_t* slot;     // the description of its parameter S
        const wchar_t* cooling;  // the description of TC's value C
    } cases[] = {
        {QLG_LANGUAGE_DEFAULT, L"JEN active beam", L"Slot type", L"Cooling"},
        {1513, L"JEN aktiivipalkki", L"Rakotyyppi", L"J\u00e4\u00e4hdytys"},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.language);
        LanguageScope language(t.language);
        magidrop_source s{};
        std::strcpy(s.code, "JEN/A-125-2400");
        const char* const kv[][2] = {{"S", "A"}, {"D", "125"}, {"L", "2400"}, {"TC", "C"}};
        for (const auto& pair : kv) {
            std::strcpy(s.pairs[s.npairs].key, pair[0]);
            std::strcpy(s.pairs[s.npairs].value, pair[1]);
            ++s.npairs;
        }
        qpcexetype c;
        qpcexe_init(&c);
        ASSERT_TRUE(magidrop_configure(s, &c));
        EXPECT_EQ(std::wstring(c.product.shortname_lng), t.name);
        const qpcpartype* slot = parameter(c, "S");
        const qpcpartype* coil = parameter(c, "TC");
        ASSERT_TRUE(slot && coil);
        EXPECT_EQ(std::wstring(slot->language), t.slot);
        EXPECT_EQ(valueText(*coil, "C"), t.cooling);
        // The configuration itself does not depend on the language.
        char value[64] = "";
        EXPECT_GE(qfncparams_get_value_sz(&c.params, "TC", value), 0);
        EXPECT_STREQ(value, "C");
        qpcexe_release(&c);
    }
}

} // namespace magidrop_language_test
