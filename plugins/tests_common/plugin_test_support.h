// Test support of the method plug-ins: a plug-in loaded by file name as a
// host loads it, method call blocks, the sample data folder or a technical
// database of the test's own, and a table picture compared with its golden
// file.
#pragma once

#include <windows.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "db/qtd_database.h"
#include "env/qa_appenv.h"
#include "language/qlg_database.h"
#include "language/qlg_texts.h"
#include "ombr_methoddata.h"
#include "recorded_picture.h"
#include "tav_test_support.h"
#include "technical_record_names.h"

namespace plgtest {

using EntryFn = int16_t(WINAPI*)(ombr_methoddatatype*);

class LoadedModule {
public:
    explicit LoadedModule(const wchar_t* file) : module_(LoadLibraryW((tavtest::binPath() + L"\\" + file).c_str())) {}
    ~LoadedModule()
    {
        if (module_ != nullptr)
            FreeLibrary(module_);
    }
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;
    // The export of that name as a function of type F, or null.
    template <typename F = EntryFn>
    F find(const char* name) const
    {
        return module_ != nullptr ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module_, name)))
                                  : nullptr;
    }

private:
    HMODULE module_;
};

inline std::unique_ptr<ombr_methoddatatype> newBlock(int16_t method, const char* code, HDC dc)
{
    auto block = std::make_unique<ombr_methoddatatype>();
    block->method = method;
    std::strcpy(block->productcode, code);
    block->dc[0] = dc;
    return block;
}

// Appends the main product's parameter pairs to a block.
inline void addParams(ombr_methoddatatype* block, std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    for (const auto& p : pairs) {
        std::strcpy(block->params[block->nparams].key, p.first);
        std::strcpy(block->params[block->nparams].value, p.second);
        ++block->nparams;
    }
}

// Row B (the cooling side of the first device record) of the product, with
// a custom nozzle: 30 l/s of which 10 second airflow, 85 Pa, nozzle "N12"
// named "CUST-7", 24 nozzles of 4.5 mm in 1,200 mm. The block is packed:
// its fields are written by copy.
inline void putCustomNozzleRow(ombr_methoddatatype* block, const char* code)
{
    dsg_devicetype& row = block->beamrows[0];
    std::strcpy(row.coolcode, code);
    const int16_t one = 1, nozzles = 24;
    const float airflow = 30, second = 10, pressure = 85, diameter = 4.5f, length = 1200;
    std::memcpy(&row.coolflag1, &one, sizeof one);
    std::memcpy(&row.bq1, &airflow, sizeof airflow);
    std::memcpy(&row.bq3, &second, sizeof second);
    std::memcpy(&row.bd1, &pressure, sizeof pressure);
    std::memcpy(&row.cnbflag, &one, sizeof one);
    std::strcpy(row.cnb, "N12");
    std::strcpy(row.cni, "CUST-7");
    std::memcpy(&row.cnd, &diameter, sizeof diameter);
    std::memcpy(&row.cnc, &nozzles, sizeof nozzles);
    std::memcpy(&row.cfl, &length, sizeof length);
}

// The block's sub-product: a plenum box under the product.
inline void putPlenum(ombr_methoddatatype* block, const char* code)
{
    std::strcpy(block->subproductcode, code);
}

// The application's folders at the sample data, where the technical
// database is found.
inline void useSampleData()
{
    const std::wstring folder = tavtest::binPath() + L"\\data";
    const std::string f(folder.begin(), folder.end());
    qa_init_paths("TavTest", f.c_str(), f.c_str(), f.c_str(), "");
}

enum class TechnicalDatabase {
    Missing, // nothing in the folder
    Damaged, // the sample dictionary beside a data file of a few bytes that are no database
};

// The application's folders at a folder of the test's own, where the
// technical database is looked for again: missing or damaged, or built with
// the sample dictionary from a technical-data table of the test's own (a
// path below the source folder). The sample folder is taken back at the end.
class OwnTechnicalDatabase {
public:
    explicit OwnTechnicalDatabase(TechnicalDatabase kind)
    {
        if (kind == TechnicalDatabase::Damaged) {
            copyDictionary();
            tavtest::writeFileBytes(folder_.file(L"TAVQTD.QTD"), "not a technical database\r\n");
        }
        useFolder();
    }
    explicit OwnTechnicalDatabase(const wchar_t* table)
    {
        copyDictionary();
        const int code = tavtest::runProgram(L"qbdatabuild.exe",
                                             L"\"" + folder_.file(L"TAVQTD.DDQ") + L"\" \"" +
                                                 folder_.file(L"TAVQTD.QTD") + L"\" \"" + tavtest::sourcePath(table) +
                                                 L"\"",
                                             &buildOutput_);
        built_ = code == 0;
        buildOutput_ = copyError_ + "qbdatabuild gave " + std::to_string(code) + ": " + buildOutput_;
        useFolder();
    }
    ~OwnTechnicalDatabase()
    {
        qtd_close();
        useSampleData();
    }
    OwnTechnicalDatabase(const OwnTechnicalDatabase&) = delete;
    OwnTechnicalDatabase& operator=(const OwnTechnicalDatabase&) = delete;

    // Whether the data file was built from the table, and the builder's exit
    // code and output for a test that fails on it.
    bool built() const { return built_; }
    const std::string& buildOutput() const { return buildOutput_; }

private:
    void copyDictionary()
    {
        const std::wstring sample = tavtest::binPath() + L"\\data\\TAVQTD.DDQ";
        if (!CopyFileW(sample.c_str(), folder_.file(L"TAVQTD.DDQ").c_str(), FALSE))
            copyError_ = "copying the sample dictionary failed, error " + std::to_string(GetLastError()) + "; ";
    }
    void useFolder()
    {
        const std::string f(folder_.path().begin(), folder_.path().end());
        qa_init_paths("TavTest", f.c_str(), f.c_str(), f.c_str(), "");
        qtd_close();
    }

    tavtest::TempDir folder_;
    bool built_ = false;
    std::string buildOutput_;
    std::string copyError_;
};

// While it lives: the sample's language texts read in Finnish, and the
// texts the plug-in hands to drawing recorded (TAV_SHOWN_TEXTS) into a file
// of its own. English again after.
class FinnishShownTexts {
public:
    FinnishShownTexts()
    {
        const std::wstring folder = tavtest::binPath() + L"\\data\\";
        const std::string data(folder.begin(), folder.end());
        opened_ = qlg_init((data + "TAVQLG.DDQ").c_str(), (data + "TAVQLG.QLG").c_str()) == 0;
        qlg_set_language("SUOMI");
        SetEnvironmentVariableW(L"TAV_SHOWN_TEXTS", file_.c_str());
    }
    ~FinnishShownTexts()
    {
        SetEnvironmentVariableW(L"TAV_SHOWN_TEXTS", nullptr);
        qlg_set_language("ENGLISH_BR");
        qlg_release();
    }
    FinnishShownTexts(const FinnishShownTexts&) = delete;
    FinnishShownTexts& operator=(const FinnishShownTexts&) = delete;
    bool opened() const { return opened_; }
    // The lines recorded so far: "drawn<TAB>text" each.
    std::string recorded() const { return tavtest::readFileBytes(file_); }

private:
    tavtest::TempDir folder_;
    const std::wstring file_ = folder_.file(L"shown.txt");
    bool opened_ = false;
};

// Draws the product's table with the entry into a recorded picture and
// compares it, played at its logical size, with the golden PNG: an empty
// text when it matches.
inline std::string tableDiffersFromGolden(EntryFn entry, int16_t method, const char* code, const wchar_t* golden)
{
    RecordedPicture picture;
    auto block = newBlock(method, code, picture.dc());
    if (entry(block.get()) != 0)
        return "the entry failed";
    picture.finish();
    return tavtest::compareWithGolden(picture.render(block->picwidth, block->picheight), golden, 24, 0.01);
}

// Product codes that make a table's longest titles: the sample catalogue's
// longest code of a product the tables show (the slot diffuser MIW at its
// longest length, widest and highest), and a code as long as the code field
// takes (31 characters) of the widest letters a code has.
const char* const kLongTableCodes[] = {"MIW/N-4000-1200-400", "MOZ/W-1000-1000(R4)-WWMM-WWMM-8"};

// The technical data's longest record name: a table's longest English title.
inline std::string longestRecordName()
{
    std::string longest;
    for (const std::string& name : tavtest::technicalRecordNames())
        if (name.size() > longest.size())
            longest = name;
    return longest;
}

} // namespace plgtest
