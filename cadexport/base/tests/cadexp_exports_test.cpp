/*
 * Checks the entries of the export module and how they fail. The first two tests load the built
 * DLL and reach its entries by exported name, while the last two call the linked functions
 * directly. Failure is read from the return value and from the message boxes the harness records.
 * One test closes the database to make the exports fail; the last two open it, so that the missing
 * record is what makes them fail.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "base/cadexp_exports.h"
#include "db/qtd_database.h"
#include "modal_ui_harness.h"
#include "tav_test_support.h"
#include "tavmagi_test_support.h"

namespace {

// The built module, loaded by file name as the main program loads it.
class LoadedModule {
public:
    // A failed load leaves the handle null; the tests assert on that before they look up an entry.
    LoadedModule() : module_(LoadLibraryW((tavtest::binPath() + L"\\TavMagi.DLL").c_str())) {}
    ~LoadedModule()
    {
        if (module_)
            FreeLibrary(module_);
    }
    // A copy would free the same module handle twice.
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;
    HMODULE get() const { return module_; }

private:
    HMODULE module_;
};

// In 32-bit stdcall decoration the number is the size of the arguments in bytes: @8 stands for two
// 4-byte arguments, @0 for none.
const char* const kDecoratedNames[] = {
    "_tavmagi_create_db@4",  "_tavmagi_create_group@8",      "_tavmagi_begin_family@8",
    "_tavmagi_save_family_member@8", "_tavmagi_end_family@4", "_tavmagi_close_db@4",
    "_tavcads_create_db@4",  "_tavcads_begin_family@4",      "_tavcads_save_family_member@4",
    "_tavcads_end_family@0", "_tavcads_close_db@0",          "_magidrop_export@8",
    "_magidrop_module_export@8", "_magirevit_export@8"};

} // namespace

TEST(CadExportModule, ExportsEveryEntryUnderItsDecoratedName)
{
    LoadedModule module;
    ASSERT_NE(module.get(), nullptr);
    for (const char* name : kDecoratedNames)
        EXPECT_NE(GetProcAddress(module.get(), name), nullptr) << name;
}

TEST(CadExportModule, MissingTechnicalDatabaseFailsEveryExport)
{
    tavtest::TempDir empty;
    cadexptest::Folders folders(empty.path());
    // With no database open the export has to look for the files, and the folder it is given is
    // empty.
    qtd_close();
    LoadedModule module;
    ASSERT_NE(module.get(), nullptr);
    auto createDb = reinterpret_cast<int16_t(WINAPI*)(const char*)>(
        reinterpret_cast<void*>(GetProcAddress(module.get(), "_tavmagi_create_db@4")));
    auto cadsClose = reinterpret_cast<int(WINAPI*)()>(
        reinterpret_cast<void*>(GetProcAddress(module.get(), "_tavcads_close_db@0")));
    ASSERT_TRUE(createDb && cadsClose);
    // Two answers, because each of the two failing calls shows one box.
    tavtest::ModalUiHarness harness({IDOK, IDOK});
    const std::wstring data = empty.file(L"OUT.QPD");
    // Creating the database fails with 0, unlike the close below, which fails with -1.
    EXPECT_EQ(createDb(cadexptest::narrow(data).c_str()), 0);
    EXPECT_EQ(cadsClose(), -1);
    ASSERT_EQ(harness.seen().size(), 2u);
    EXPECT_EQ(harness.seen()[0].text, L"Cannot find TAVQTD.DDQ!");
    EXPECT_EQ(GetFileAttributesW(data.c_str()), INVALID_FILE_ATTRIBUTES);
    // Not even a log file may be left in the folder.
    EXPECT_EQ(tavtest::entriesIn(empty.path()), 0);
}

TEST(CadExportModule, TheInsertionsWithoutTheirRecordFail)
{
    cadexptest::ProcessDatabase db;
    ASSERT_TRUE(db.ok());
    tavtest::ModalUiHarness harness({IDOK});
    EXPECT_EQ(magidrop_export(nullptr, 1), -1);
    EXPECT_EQ(magidrop_module_export(nullptr, nullptr), -1);
    EXPECT_TRUE(harness.seen().empty());
}

TEST(CadExportModule, TheRevitExportWithoutABlockFails)
{
    cadexptest::ProcessDatabase db;
    ASSERT_TRUE(db.ok());
    EXPECT_EQ(magirevit_export(nullptr, 1), -1);
}
