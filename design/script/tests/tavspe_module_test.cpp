// The scripted calculation through the built module, as the main program's
// data export binds it: the five entries looked up by name, and the diagram
// plug-in taken only from the module's own folder.
#include "script/tavspe_state.h"

#include "db/qtd_database.h"
#include "env/qa_appenv.h"
#include "modal_ui_harness.h"
#include "tav_test_support.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

// Mirrors the record kept inside the plug-in and is read through a raw pointer, so field order,
// types and array sizes must match the plug-in's own layout exactly.
struct StandinRecord {
    int32_t calls;
    int16_t method;
    int16_t pairs;
    float first[2];
    // Room for 30 characters and the closing zero; the longest code used here, MIJ/S-100-300(R4),
    // has 17.
    char productcode[31];
};

// Cuts each wide character down to one char, so paths come through unchanged only while they are
// plain ASCII.
std::string tavspeModNarrow(const std::wstring& w)
{
    return std::string(w.begin(), w.end());
}

TEST(TavspeModule, EntriesByNameAndThePlugInBesideTheModule)
{
    tavtest::TempDir moduleDir;
    tavtest::TempDir decoyDir;
    const std::wstring bin = tavtest::binPath();
    ASSERT_TRUE(CopyFileW((bin + L"\\TavDsg.dll").c_str(), moduleDir.file(L"TavDsg.dll").c_str(), FALSE));
    ASSERT_TRUE(CopyFileW((bin + L"\\TAVDGR_STANDIN.dll").c_str(), moduleDir.file(L"TAVDGR.DLL").c_str(), FALSE));
    // The decoy has the same file name as the plug-in beside the module, and its folder is handed
    // to qa_init_paths below. A loader that followed those paths would pick up this copy, which
    // the full-path lookup after the first calculation would reveal.
    ASSERT_TRUE(CopyFileW((bin + L"\\TAVDGR_STANDIN.dll").c_str(), decoyDir.file(L"TAVDGR.DLL").c_str(), FALSE));
    const std::string data = tavspeModNarrow(bin + L"\\data");
    const std::string decoy = tavspeModNarrow(decoyDir.path());
    qa_init_paths("TavTest", data.c_str(), decoy.c_str(), data.c_str(), "");

    HMODULE module = LoadLibraryW(moduleDir.file(L"TavDsg.dll").c_str());
    ASSERT_NE(module, nullptr);
    auto find = [module](const char* name) { return reinterpret_cast<void*>(GetProcAddress(module, name)); };
    // The exports carry 32-bit stdcall names, where the number after @ is the bytes of arguments:
    // two 4-byte arguments give @8, four give @16. Changing a signature changes the name, and
    // WINAPI must stay because the callee clears the stack.
    auto init = reinterpret_cast<int16_t(WINAPI*)(HWND, const char*)>(find("_tavspe_init@8"));
    auto command = reinterpret_cast<int16_t(WINAPI*)(const char*)>(find("_tavspe_command@4"));
    auto calc = reinterpret_cast<int16_t(WINAPI*)(HDC, productrecordtype*, int16_t*, int16_t*)>(find("_tavspe_calc@16"));
    auto draw = reinterpret_cast<int16_t(WINAPI*)(HDC, int16_t*, int16_t*)>(find("_tavspe_qdgr_draw@12"));
    auto release = reinterpret_cast<void(WINAPI*)()>(find("_tavspe_release@0"));
    ASSERT_TRUE(init && command && calc && draw && release);

    const std::string target = tavspeModNarrow(moduleDir.file(L"result.txt"));
    ASSERT_EQ(init(nullptr, target.c_str()), 0);
    // These settings stay in force after a calculation; the later switch to FNCNMB 131 sends no
    // new airflow or outputs. Asking for both DPSD and DPTD lets the method check show which one
    // decides.
    for (const char* line : {"FNCNMB: 331", "QVLIST: 30", "OUTPUT: QV,DPSD,DPTD"})
        ASSERT_EQ(command(line), 0) << line;
    productrecordtype p{};
    std::snprintf(p.name, sizeof p.name, "MIJ");
    std::snprintf(p.code, sizeof p.code, "MIJ/S-100-300(R4)");
    const char* pairs[4][2] = {{"S", "S"}, {"D", "100"}, {"W", "300"}, {"J", "R4"}};
    for (int i = 0; i < 4; ++i) {
        std::snprintf(p.params[i].key, sizeof p.params[i].key, "%s", pairs[i][0]);
        std::snprintf(p.params[i].value, sizeof p.params[i].value, "%s", pairs[i][1]);
    }
    p.nparams = 4;
    HDC dc = CreateCompatibleDC(nullptr);
    int16_t w = -1, h = -1;
    EXPECT_EQ(calc(dc, &p, &w, &h), 0);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 220);
    int16_t dw = 5, dh = 6;
    EXPECT_EQ(draw(dc, &dw, &dh), 0);
    EXPECT_EQ(dw, 5);   // no diagram entry was asked for
    // Looking the module up by full path tells the two files of the same name apart. It also adds
    // no reference, so the handle does not keep the plug-in loaded past release.
    HMODULE plugin = GetModuleHandleW(moduleDir.file(L"TAVDGR.DLL").c_str());
    EXPECT_EQ(GetModuleHandleW(decoyDir.file(L"TAVDGR.DLL").c_str()), nullptr);
    if (plugin != nullptr) {
        auto record = reinterpret_cast<const StandinRecord* (WINAPI*)()>(
            reinterpret_cast<void*>(GetProcAddress(plugin, "standin_record")));
        ASSERT_NE(record, nullptr);
        // Points at the plug-in's live record, not a copy: later calculations show through r,
        // which must not be read after release.
        const StandinRecord* r = record();
        EXPECT_EQ(r->calls, 1);
        EXPECT_EQ(r->method, 2);   // total pressure wins over static
        EXPECT_EQ(r->pairs, 0);    // this class is drawn without a throw curve
        // The same diffuser as an ordinary air device (class MEZ) carries its
        // throw curve from the lowest airflow of its flow data on.
        ASSERT_EQ(command("FNCNMB: 131"), 0);
        EXPECT_EQ(calc(dc, &p, &w, &h), 0);
        EXPECT_EQ(r->calls, 2);
        EXPECT_EQ(r->method, 2);
        EXPECT_GT(r->pairs, 1);
        EXPECT_LE(r->pairs, 101);
        EXPECT_GT(r->first[0], 0.0f);
        EXPECT_GT(r->first[1], 0.0f);
        EXPECT_STREQ(r->productcode, "MIJ/S-100-300(R4)");
        // The method number the plug-in is given follows the product's
        // class and device kind; the static-pressure diagram is one below.
        struct MethodCase {
            const char* method;
            const char* code;
            std::vector<std::pair<const char*, const char*>> pairs;
            const char* outputs;
            int16_t expected;
        };
        // The first two rows differ only in the output and give 32 and 31. The last repeats the
        // diffuser with DPSD alone and gives 1, where DPTD gave 2 above.
        const std::vector<MethodCase> methods = {
            {"FNCNMB: 111", "JEN/A-125-2400", {{"S", "A"}, {"D", "125"}, {"L", "2400"}}, "OUTPUT: QV,DPTD", 32},
            {"FNCNMB: 111", "JEN/A-125-2400", {{"S", "A"}, {"D", "125"}, {"L", "2400"}}, "OUTPUT: QV,DPSD", 31},
            {"FNCNMB: 189", "JOK-1200", {}, "OUTPUT: QV,DPTD", 192},
            {"FNCNMB: 131", "MIJ/S-100-300(R4)", {{"S", "S"}, {"D", "100"}, {"W", "300"}, {"J", "R4"}},
             "OUTPUT: QV,DPSD", 1},
        };
        for (const MethodCase& c : methods) {
            SCOPED_TRACE(std::string(c.method) + " " + c.code + " " + c.outputs);
            productrecordtype q{};
            std::snprintf(q.name, sizeof q.name, "%s", c.code);
            std::snprintf(q.code, sizeof q.code, "%s", c.code);
            for (const auto& kv : c.pairs) {
                // nparams starts at zero and serves as both the next free index and the final
                // count, so a case without pairs leaves it at 0.
                std::snprintf(q.params[q.nparams].key, sizeof q.params[0].key, "%s", kv.first);
                std::snprintf(q.params[q.nparams].value, sizeof q.params[0].value, "%s", kv.second);
                ++q.nparams;
            }
            // The plug-in's counter runs on across cases, so each case checks for one more call
            // than before: the first goes from 2 to 3.
            const int32_t before = r->calls;
            ASSERT_EQ(command(c.method), 0);
            ASSERT_EQ(command("QVLIST: 30"), 0);
            ASSERT_EQ(command(c.outputs), 0);
            // Clears the previous case's 320 x 220, which could otherwise pass for this case's
            // result.
            w = h = -1;
            EXPECT_EQ(calc(dc, &q, &w, &h), 0);
            EXPECT_EQ(r->calls, before + 1);
            EXPECT_EQ(r->method, c.expected);
            EXPECT_STREQ(r->productcode, c.code);
            EXPECT_EQ(w, 320);
            EXPECT_EQ(h, 220);
        }
    } else {
        ADD_FAILURE() << "the plug-in beside the module was not loaded: "
                      << tavtest::readFileBytes(moduleDir.file(L"result.txt"));
    }
    // Comes before FreeLibrary so that the next lookup proves release itself unloads the plug-in,
    // while the module is still loaded.
    release();
    DeleteDC(dc);
    EXPECT_EQ(GetModuleHandleW(moduleDir.file(L"TAVDGR.DLL").c_str()), nullptr);
    // Must happen before the temporary folders go out of scope, since Windows does not delete the
    // file of a loaded DLL.
    FreeLibrary(module);
    qa_init_paths("", "", "", "", "");
}

} // namespace
