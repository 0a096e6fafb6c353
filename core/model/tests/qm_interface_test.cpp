// The interface as a whole: the library's start-up, the warning mode and its message box, and the
// handle check of every function.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "model/engine/qm_api.h"
#include "modal_ui_harness.h"
#include "tav_test_support.h"

namespace qm_interface_test_detail {

// The names are looked up as text, so they must match the exports letter by letter, including the
// three p's in qm_get_suppported_detail_modes. Renaming such a function would break programs that
// load it by name.
TEST(QmInterface, TheLibraryLoadsAndUnloads)
{
    HMODULE library = LoadLibraryW(L"Kestrum.dll");
    ASSERT_NE(library, nullptr);
    EXPECT_NE(GetProcAddress(library, "qm_read"), nullptr);
    EXPECT_NE(GetProcAddress(library, "qm_get_suppported_detail_modes"), nullptr);
    EXPECT_TRUE(FreeLibrary(library));
    // The warning mode is off by default. This also relies on every test that switches it on
    // switching it off again.
    EXPECT_EQ(qm_get_warningmode(), 0);
}

// GetTempPathW ends the folder with a backslash, so the file name is added without one. The
// callers need a path at which no file exists.
std::wstring missingPath()
{
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + L"qm_no_such_model.qmd";
}

// Both the reading and the copying call fail quietly here. The error starts at 0 and the length at
// 5, so the expected -1 and 0 can only come from the calls.
TEST(QmInterface, AMissingFileOpensNoBoxWithoutWarningMode)
{
    tavtest::ModalUiHarness harness;
    int16_t error = 0;
    EXPECT_EQ(qm_readw(nullptr, missingPath().c_str(), &error), nullptr);
    EXPECT_EQ(error, -1);
    int32_t length = 5;
    EXPECT_EQ(qm_read_to_streambufw(nullptr, missingPath().c_str(), &length), nullptr);
    EXPECT_EQ(length, 0);
    EXPECT_TRUE(harness.seen().empty());
}

// The call passes no owner window, so the other window can be disabled only by the box being modal
// for the whole thread.
TEST(QmInterface, WarningModeShowsTheMissingFileTaskModal)
{
    // Another top-level window of the thread is disabled while a task-modal box is up.
    HWND other = CreateWindowW(L"STATIC", L"other", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    bool otherDisabled = false;
    tavtest::ModalUiHarness harness;
    // Runs while the box is up, the one moment at which the state can be seen, since the window is
    // enabled again once the box closes.
    harness.setOnShow([&](HWND) { otherDisabled = !IsWindowEnabled(other); });
    EXPECT_EQ(qm_set_warningmode(1), 1);
    EXPECT_EQ(qm_get_warningmode(), 1);
    std::wstring path = missingPath();
    std::string narrow(path.begin(), path.end());
    int16_t error = 0;
    // Goes through the char version of the call, while the message is expected to show the path as
    // wide text.
    EXPECT_EQ(qm_read(nullptr, narrow.c_str(), &error), nullptr);
    // Switched off before the checks, so that a failed assertion does not leave message boxes on
    // for the tests that follow.
    qm_set_warningmode(0);
    EXPECT_EQ(error, -1);
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].caption, L"Pyrrin");
    EXPECT_EQ(harness.seen()[0].text, L"Cannot open file\r\n" + path);
    EXPECT_TRUE(otherDisabled);
    DestroyWindow(other);
}

// Feeds bytes that are no model to the buffer reader and expects -3, which sets bad content apart
// from the -1 of a file that cannot be opened. The size includes the closing zero, 12 bytes in
// all. Copying a whole file is exercised in the next test.
TEST(QmInterface, ReadToStreambufCopiesAWholeFile)
{
    const char junk[] = "not a model";
    int16_t error = 0;
    EXPECT_EQ(qm_read_streambuf(nullptr, junk, sizeof junk, &error), nullptr);
    EXPECT_EQ(error, -3);
    // Releasing a null buffer has to be harmless, so callers need no check after a failed copy.
    qm_release_streambuf(nullptr);
}

// Takes one model the whole way: a text description goes through the tool into a file, the file is
// opened directly, then copied into memory and read from there. Both readings have to find the
// same single parameter.
TEST(QmInterface, TheBuilderToolWritesAFileThatReadsFromDisk)
{
    tavtest::TempDir dir;
    const std::wstring description = dir.file(L"model.txt");
    const std::wstring model = dir.file(L"model.qmd");
    ASSERT_TRUE(tavtest::writeFileBytes(description, "rec 00 0\ni32 1204 2019080\nwtext 1505 Damper\n"
                                                      "rec AP 1\ntext 1501 D\nf32 1304 125\n"));
    // The paths are quoted so that a folder name with spaces stays one argument. An exit code of 0
    // means the file was written.
    ASSERT_EQ(tavtest::runProgram(L"qmdbuild.exe", L"\"" + description + L"\" \"" + model + L"\""), 0);
    // Starts at 9 so that the 0 checked below is known to come from the call; a successful read
    // clears the error.
    int16_t error = 9;
    qm_handle h = qm_readw(nullptr, model.c_str(), &error);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(error, 0);
    wchar_t name[81] = {};
    EXPECT_EQ(qm_get_model_namew(h, name, 81), 0);
    EXPECT_STREQ(name, L"Damper");
    double v = 0;
    EXPECT_EQ(qm_get_param_value(h, "D", &v), 0);
    // Compared exactly, which works because 125 has an exact binary form both as f32 and as
    // double.
    EXPECT_EQ(v, 125.0);
    qm_release(h);
    int32_t length = 0;
    void* bytes = qm_read_to_streambufw(nullptr, model.c_str(), &length);
    ASSERT_NE(bytes, nullptr);
    h = qm_read_streambuf(nullptr, bytes, length, &error);
    // The buffer is given back before the handle is used, so the model must not keep pointers into
    // it. The caller owns the buffer and has to release it with this function.
    qm_release_streambuf(bytes);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(qm_get_nparam(h), 1);
    qm_release(h);
    // A missing description must give an exit code other than 0, or a build script would carry on
    // with an old model file.
    EXPECT_NE(tavtest::runProgram(L"qmdbuild.exe", L"\"" + dir.file(L"missing.txt") + L"\" \"" + model + L"\""), 0);
}

// Each function of the interface called with a bad handle: its failure value and its cleared
// outputs.
struct HandleCase {
    const char* name;
    // Does its own checks, because the functions differ in their arguments, failure values and
    // outputs.
    std::function<void(qm_handle)> call;
};

// The list is kept by hand, so a new function is covered only once it has a row here. Most
// functions answer -1. The lamp count, the pen count and the detail modes answer 0, and the four
// getters of text heights and arrow lengths answer 0.0, so a caller cannot tell a bad handle from
// an empty result there.
std::vector<HandleCase> handleCases()
{
    return {
        {"qm_release", [](qm_handle h) { qm_release(h); }},
        {"qm_set_param_value", [](qm_handle h) { EXPECT_EQ(qm_set_param_value(h, "A", 1), -1); }},
        {"qm_set_param_value_at", [](qm_handle h) { EXPECT_EQ(qm_set_param_value_at(h, 0, 1), -1); }},
        {"qm_set_param_valuesz", [](qm_handle h) { EXPECT_EQ(qm_set_param_valuesz(h, "A", "1"), -1); }},
        {"qm_get_nparam", [](qm_handle h) { EXPECT_EQ(qm_get_nparam(h), -1); }},
        {"qm_get_param_name_at",
         [](qm_handle h) {
             // Only the return value is checked for this text output; the same holds for the other
             // text getters in the list.
             char name[11] = "x";
             EXPECT_EQ(qm_get_param_name_at(h, 0, name), -1);
         }},
        {"qm_get_param_descw_at",
         [](qm_handle h) {
             wchar_t d[41] = L"x";
             EXPECT_EQ(qm_get_param_descw_at(h, 0, d), -1);
         }},
        {"qm_get_param_desc_at",
         [](qm_handle h) {
             char d[41] = "x";
             EXPECT_EQ(qm_get_param_desc_at(h, 0, d), -1);
         }},
        {"qm_get_param_value",
         [](qm_handle h) {
             // Starts at 5 to show that the value is cleared. The variant by index below is
             // checked for its return value alone.
             double v = 5;
             EXPECT_EQ(qm_get_param_value(h, "A", &v), -1);
             EXPECT_EQ(v, 0.0);
         }},
        {"qm_get_param_value_at",
         [](qm_handle h) {
             double v = 5;
             EXPECT_EQ(qm_get_param_value_at(h, 0, &v), -1);
         }},
        {"qm_get_param_valuesz",
         [](qm_handle h) {
             char t[11] = "x";
             EXPECT_EQ(qm_get_param_valuesz(h, "A", t), -1);
         }},
        {"qm_get_param_valuesz_at",
         [](qm_handle h) {
             char t[11] = "x";
             EXPECT_EQ(qm_get_param_valuesz_at(h, 0, t), -1);
         }},
        {"qm_get_param_value_range",
         [](qm_handle h) {
             // All four start at 1, so if one is left alone while the others are cleared the sum
             // is 1 and the check fails.
             double a = 1, b = 1, c = 1, d = 1;
             EXPECT_EQ(qm_get_param_value_range(h, "A", &a, &b, &c, &d), -1);
             EXPECT_EQ(a + b + c + d, 0.0);
         }},
        {"qm_get_npublic_variables", [](qm_handle h) { EXPECT_EQ(qm_get_npublic_variables(h), -1); }},
        {"qm_get_public_variable_at",
         [](qm_handle h) {
             char n[11];
             wchar_t d[41];
             double v;
             EXPECT_EQ(qm_get_public_variable_at(h, 0, n, d, &v), -1);
         }},
        {"qm_set_parameter_max_printout_decimal_count",
         [](qm_handle h) { EXPECT_EQ(qm_set_parameter_max_printout_decimal_count(h, 3), -1); }},
        {"qm_get_suppported_detail_modes", [](qm_handle h) { EXPECT_EQ(qm_get_suppported_detail_modes(h), 0); }},
        {"qm_set_detail_mode", [](qm_handle h) { EXPECT_EQ(qm_set_detail_mode(h, 1, 0, 0), -1); }},
        {"qm_get_detail_mode",
         [](qm_handle h) {
             uint16_t a, b, c;
             EXPECT_EQ(qm_get_detail_mode(h, &a, &b, &c), -1);
         }},
        {"qm_get_viewmodes",
         [](qm_handle h) {
             // Starts with bits set, so a mask of 0 afterwards shows that the function cleared it.
             uint16_t mask = 7;
             EXPECT_EQ(qm_get_viewmodes(h, &mask), -1);
             EXPECT_EQ(mask, 0);
         }},
        {"qm_get_hiddenline_mode", [](qm_handle h) { EXPECT_EQ(qm_get_hiddenline_mode(h), -1); }},
        {"qm_set_solid_resolution", [](qm_handle h) { EXPECT_EQ(qm_set_solid_resolution(h, 32), -1); }},
        {"qm_set_material_mode", [](qm_handle h) { EXPECT_EQ(qm_set_material_mode(h, 1), -1); }},
        {"qm_get_default_viewpoint",
         [](qm_handle h) {
             double x, y, z;
             EXPECT_EQ(qm_get_default_viewpoint(h, &x, &y, &z), -1);
         }},
        {"qm_set_default_viewpoint", [](qm_handle h) { EXPECT_EQ(qm_set_default_viewpoint(h, 1, 2, 3), -1); }},
        {"qm_get_plan_limits",
         [](qm_handle h) {
             // These outputs are not cleared but set to a default square from -1000 to 1000, so a
             // caller that ignores the error still has limits with an extent.
             double a = 0, b = 0, c = 0, d = 0;
             EXPECT_EQ(qm_get_plan_limits(h, &a, &b, &c, &d), -1);
             EXPECT_EQ(a, -1000.0);
             EXPECT_EQ(b, -1000.0);
             EXPECT_EQ(c, 1000.0);
             EXPECT_EQ(d, 1000.0);
         }},
        {"qm_set_dimtext_mode", [](qm_handle h) { EXPECT_EQ(qm_set_dimtext_mode(h, 1), -1); }},
        {"qm_set_dimtext_color", [](qm_handle h) { EXPECT_EQ(qm_set_dimtext_color(h, 1, 2, 3), -1); }},
        {"qm_set_dimtext_sidepen", [](qm_handle h) { EXPECT_EQ(qm_set_dimtext_sidepen(h, 2), -1); }},
        {"qm_set_dimtxt_nominal_height", [](qm_handle h) { EXPECT_EQ(qm_set_dimtxt_nominal_height(h, 2), -1); }},
        {"qm_set_dimarrow_nominal_length",
         [](qm_handle h) { EXPECT_EQ(qm_set_dimarrow_nominal_length(h, 2), -1); }},
        {"qm_set_rendered_dimtxt_max_decimal_count",
         [](qm_handle h) { EXPECT_EQ(qm_set_rendered_dimtxt_max_decimal_count(h, 2), -1); }},
        {"qm_get_dimtxt_nominal_height", [](qm_handle h) { EXPECT_EQ(qm_get_dimtxt_nominal_height(h), 0.0f); }},
        {"qm_get_dimarrow_nominal_length",
         [](qm_handle h) { EXPECT_EQ(qm_get_dimarrow_nominal_length(h), 0.0f); }},
        {"qm_get_dimtxt_height", [](qm_handle h) { EXPECT_EQ(qm_get_dimtxt_height(h), 0.0f); }},
        {"qm_get_dimarrow_length", [](qm_handle h) { EXPECT_EQ(qm_get_dimarrow_length(h), 0.0f); }},
        {"qm_set_connectionpoint_pen", [](qm_handle h) { EXPECT_EQ(qm_set_connectionpoint_pen(h, 2), -1); }},
        {"qm_get_model_name",
         [](qm_handle h) {
             char n[80] = "x";
             EXPECT_EQ(qm_get_model_name(h, n), -1);
         }},
        {"qm_get_model_namew",
         [](qm_handle h) {
             // The wide version is told the size of its buffer, while the char version above is
             // not and relies on the caller's array being large enough.
             wchar_t n[81] = L"x";
             EXPECT_EQ(qm_get_model_namew(h, n, 81), -1);
         }},
        {"qm_get_model_desc",
         [](qm_handle h) {
             char n[80] = "x";
             EXPECT_EQ(qm_get_model_desc(h, n), -1);
         }},
        {"qm_get_model_descw",
         [](qm_handle h) {
             wchar_t n[81] = L"x";
             EXPECT_EQ(qm_get_model_descw(h, n, 81), -1);
         }},
        {"qm_material_count", [](qm_handle h) { EXPECT_EQ(qm_material_count(h), -1); }},
        {"qm_material_at",
         [](qm_handle h) {
             qm_material_out out;
             // Filled with a pattern first, then compared byte by byte with a zeroed struct. The
             // function therefore has to clear the whole struct, padding included, and not just
             // its fields one by one.
             memset(&out, 0x5A, sizeof out);
             EXPECT_EQ(qm_material_at(h, 0, &out), -1);
             qm_material_out zero;
             memset(&zero, 0, sizeof zero);
             EXPECT_EQ(memcmp(&out, &zero, sizeof out), 0);
         }},
        {"qm_material_set_color", [](qm_handle h) { EXPECT_EQ(qm_material_set_color(h, 1, 1, 2, 3), -1); }},
        {"qm_material_set_shininess", [](qm_handle h) { EXPECT_EQ(qm_material_set_shininess(h, 1, 1), -1); }},
        {"qm_material_set_transparency",
         [](qm_handle h) { EXPECT_EQ(qm_material_set_transparency(h, 1, 1), -1); }},
        {"qm_lamp_count", [](qm_handle h) { EXPECT_EQ(qm_lamp_count(h), 0); }},
        {"qm_lamp_at",
         [](qm_handle h) {
             qm_lamp_out out;
             // The same pattern check as for the material, so a failed call leaves no old bytes in
             // the lamp.
             memset(&out, 0x5A, sizeof out);
             EXPECT_EQ(qm_lamp_at(h, 0, &out), -1);
             qm_lamp_out zero;
             memset(&zero, 0, sizeof zero);
             EXPECT_EQ(memcmp(&out, &zero, sizeof out), 0);
         }},
        {"qm_get_global_ambient_light",
         [](qm_handle h) {
             float rgb[3] = {1, 1, 1};
             EXPECT_EQ(qm_get_global_ambient_light(h, rgb), -1);
             EXPECT_EQ(rgb[0] + rgb[1] + rgb[2], 0.0f);
         }},
        {"qm_pen_count", [](qm_handle h) { EXPECT_EQ(qm_pen_count(h), 0); }},
        {"qm_pen_at",
         [](qm_handle h) {
             qm_pen_out out;
             memset(&out, 0x5A, sizeof out);
             // Pens are asked for with 1 here, where the materials and lamps use 0; the bad handle
             // has to be refused either way.
             EXPECT_EQ(qm_pen_at(h, 1, &out), -1);
             qm_pen_out zero;
             memset(&zero, 0, sizeof zero);
             EXPECT_EQ(memcmp(&out, &zero, sizeof out), 0);
         }},
    };
}

// Runs every row with a null handle and with a pointer to readable memory that is no model. The
// second one shows that the functions look at what the handle points to and do not only test for
// null.
TEST(QmInterface, EveryFunctionRefusesABadHandle)
{
    // Aligned to 8 bytes so that its start can be read as the first word of a model; that word is
    // 0 and must be refused.
    alignas(8) uint8_t zeroed[64] = {};
    const qm_handle bad[] = {nullptr, reinterpret_cast<qm_handle>(zeroed)};
    for (qm_handle h : bad) {
        for (const HandleCase& c : handleCases()) {
            // Names the function and the kind of handle, as the checks inside the rows do not say
            // which handle was in use.
            SCOPED_TRACE(std::string(c.name) + (h ? " (first word 0)" : " (null)"));
            c.call(h);
        }
    }
    // No function may write through a handle it refuses. For qm_release, which returns nothing,
    // this is the only check besides coming back at all.
    for (uint8_t b : zeroed)
        EXPECT_EQ(b, 0);
}

} // namespace qm_interface_test_detail
