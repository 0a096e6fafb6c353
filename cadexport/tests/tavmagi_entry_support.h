// Helpers of the tests that call the built module's method call entries as
// the main program does: the module loaded by file name, an entry looked up
// by its decorated name, a method call block for a product, a fixture, and
// the products, models, keys, files and dialog answers these tests share.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "database/duv_database.h"
#include "dialogs/magi_dialog_ids.h"
#include "modal_ui_harness.h"
#include "ombr_methoddata.h"
#include "productdb/magi_productdb.h"
#include "tav_test_support.h"
#include "tavmagi_test_support.h"

namespace cadexptest {

using MethodEntry = int(WINAPI*)(ombr_methoddatatype*, int);

// MIJ as a diffuser and as a beam, as technical table text.
inline const std::string kMijDiffuserAndBeam = std::string("\n[MEZ MIJ-*]\n1513 = \"CE,WA\"\n") + kMijFlowRecords +
                                               "[NEJ MIJ-*]\n" + kMijFlowRecords;

// MIJ as above and the MIW hood as its exhaust (JIZ) and supply (QIW)
// products.
inline const std::string kMijAndMiwHoods = kMijDiffuserAndBeam + R"([JIZ MIW/*]
1513 = "CE"
1111 = 2
1306 = 2.0
1311 = 1, 500, 500, 0, 0
1301 = 10.0
1650 = {10, 200, 0, 50, 150, 25, 225}
1651 = {100, 100.0}
1653 = {80, 64.0, 31 29 28 27 25 22 17 11}, {120, 144.0, 41 39 38 37 35 32 27 21}
[QIW MIW/*]
1312 = 1, 0
1306 = 2.0
1650 = {10, 200, 0, 60, 250, 10, 100}
1651 = {150, 40.0}
1653 = {100, 17.8, 22 21 20 19 17 14 10 5}, {200, 71.1, 39 38 37 36 34 31 27 22}
)";

// A hood model of 1000 x 600 mm: its placement point 111 at the middle of
// the back edge, two collars (201, 202) on its top.
inline constexpr char kHoodModel[] =
    "rec 00 0\ni32 1204 2019080\nwtext 1505 Hood\n"
    "rec BX 10\nvec 1451 0 0 0\nvec 1466 0 0 1\ntext 1511 1000\ntext 1512 600\nf32 1303 400\n"
    "i16 1104 0\n"
    "rec PC 30\nvec 1451 500 300 0\nvec 1461 1 0 0\ni16 1129 111\n"
    "rec PC 31\nvec 1451 100 0 400\nvec 1461 0 0 1\ni16 1129 201\n"
    "rec PC 32\nvec 1451 900 0 400\nvec 1461 0 0 1\ni16 1129 202\n";
// The collar model of the hood's parts.
inline constexpr char kCollarModel[] =
    "rec 00 0\ni32 1204 2019080\nwtext 1505 Collar\n"
    "rec BX 10\nvec 1451 0 0 0\nvec 1466 0 0 1\ntext 1511 100\ntext 1512 100\nf32 1303 50\n"
    "i16 1104 0\n";

// The family key and the product key the insertion builds for the diffuser
// MIJ-100 (empty when the product database cannot set it up).
inline std::pair<std::string, std::string> mijDiffuserKeys()
{
    CMagiProductDb db(MAGI_EXPORT_INSERTION);
    db.set_properties(nullptr, 0, "");
    if (!db.setup(nullptr, "MEZ", "", "", "MIJ-100", "", "", -999.0f, -999.0f, 0, 0, 1))
        return {};
    char family[200] = "", key[MAGI_PRODUCT_KEY_MAX + 1] = "";
    db.family_key(family, sizeof family);
    db.part_key(nullptr, 1, key, sizeof key);
    return {family, key};
}

// The file in the temporary folder the insertion writes a product to
// ("tav_magidrop" and the suffix, ".qpd").
inline std::string tempQpd(const char* suffix = "")
{
    char folder[MAX_PATH + 1] = {};
    GetTempPathA(sizeof folder, folder);
    return std::string(folder) + "tav_magidrop" + suffix + ".qpd";
}

inline bool fileExists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Types the user code into whichever insertion dialog shows.
inline void typeUserCode(tavtest::ModalUiHarness& harness, const char* usercode)
{
    harness.setOnShow([usercode](HWND dlg) {
        if (GetDlgItem(dlg, IDC_MD_USERCODE))
            SetDlgItemTextA(dlg, IDC_MD_USERCODE, usercode);
    });
}

// The built module, loaded by file name as the main program loads it, with
// one of its entries.
class MethodModule {
public:
    explicit MethodModule(const char* decoratedEntry)
        : module_(LoadLibraryW((tavtest::binPath() + L"\\TavMagi.DLL").c_str())), name_(decoratedEntry)
    {
    }
    ~MethodModule()
    {
        if (module_)
            FreeLibrary(module_);
    }
    MethodModule(const MethodModule&) = delete;
    MethodModule& operator=(const MethodModule&) = delete;
    // Null when the module or the entry is missing.
    MethodEntry entry() const
    {
        return module_ ? reinterpret_cast<MethodEntry>(reinterpret_cast<void*>(GetProcAddress(module_, name_)))
                       : nullptr;
    }

private:
    HMODULE module_;
    const char* name_;
};

// A zeroed block for one supply unit of the product at the airflow, with the
// damper and the adjustment position not given.
inline std::unique_ptr<ombr_methoddatatype> methodBlock(const char* code, const char* cls, float airflow)
{
    auto b = std::make_unique<ombr_methoddatatype>();
    std::memset(b.get(), 0, sizeof *b);
    std::strcpy(b->productcode, code);
    std::strcpy(b->operatingpoint.code, code);
    std::strcpy(b->operatingpoint.dampercode, cls);
    b->operatingpoint.airflowflag = 1;
    b->operatingpoint.airflow = airflow;
    b->operatingpoint.damper = -999.0f;
    b->operatingpoint.aqposition = -999.0f;
    b->layout.nsupply = 1;
    return b;
}

// A test of one entry: the program's folders on the sample data, the
// process's technical database (the sample's, or one built from table
// text), the sample catalogue open and the entry found.
class MethodEntryTest : public ::testing::Test {
protected:
    explicit MethodEntryTest(const char* decoratedEntry)
        : folders_(tavtest::binPath() + L"\\data"), module_(decoratedEntry)
    {
    }
    MethodEntryTest(const char* decoratedEntry, const std::string& table)
        : folders_(tavtest::binPath() + L"\\data"), techdb_(table), module_(decoratedEntry)
    {
    }
    void SetUp() override
    {
        ASSERT_TRUE(techdb_.ok()) << techdb_.message();
        ASSERT_TRUE(openSampleCatalogue());
        ASSERT_NE(module_.entry(), nullptr);
    }
    void TearDown() override { duv_close(); }

    Folders folders_;
    ProcessDatabase techdb_;
    MethodModule module_;
};

} // namespace cadexptest
