// The drawing control's module: class names, registration levels, GDI+ and the warning channel.
#include "qd_test_support.h"

#include "modal_ui_harness.h"

#include <gtest/gtest.h>

#include <string>

using qdtest::Warnings;

namespace {

std::wstring className()
{
    // Zeroed first, so that a call which writes nothing gives an empty string.
    wchar_t name[QD_CLASS_NAME_SIZE] = {};
    brenno_get_wndclass_name(name, QD_CLASS_NAME_SIZE);
    return name;
}

// Puts the module back as the library set it up: the default name, registered, GDI+ running.
class QdModule : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The variable goes before the registration, which could otherwise take up a name that a
        // test left there.
        SetEnvironmentVariableW(L"BRENNO_WNDCLASSNAME", nullptr);
        brenno_init_wndclass(1, L"BRENNO_WND");
    }

    // 1 when a control window can be made under the current registration.
    static bool controlCanBeMade()
    {
        qdtest::HostWindow host(100, 100);
        HWND wnd = nullptr;
        qd_handle_type* h = qd_create_wnd(host.get(), &wnd, 0, 0, 50, 50, nullptr);
        // Both results are checked, as the window handle comes back through a separate argument.
        return h != nullptr && wnd != nullptr;
    }
};

TEST_F(QdModule, ClassNameFitsTheBufferOrIsEmpty)
{
    EXPECT_EQ(className(), L"BRENNO_WND");
    EXPECT_GE(qd_module()->level, 2);
    // The name has 10 characters and needs 11 with its terminator. A buffer that is one short gets
    // an empty string, not a cut name.
    wchar_t exact[10];
    // The mark shows that the terminator is really written.
    exact[0] = L'x';
    brenno_get_wndclass_name(exact, 10);
    EXPECT_EQ(exact[0], 0);
    wchar_t enough[11] = {};
    brenno_get_wndclass_name(enough, 11);
    EXPECT_STREQ(enough, L"BRENNO_WND");
    // A null buffer and a size of 0 are both accepted and write nothing, so the text from the call
    // before stays.
    brenno_get_wndclass_name(nullptr, 20);
    brenno_get_wndclass_name(enough, 0);
    EXPECT_STREQ(enough, L"BRENNO_WND");
}

TEST_F(QdModule, LaterInitialisationChangesNothing)
{
    qd_module_state* m = qd_module();
    const HINSTANCE library = m->instance;
    ASSERT_NE(library, nullptr);
    // A mode other than the 0 that is put back below, so that a second initialisation resetting it
    // would show.
    qd_warningmode_set(3);
    qd_init_module(nullptr);
    EXPECT_EQ(m->instance, library);
    EXPECT_EQ(m->warningMode, 3);
    // Put back here because TearDown restores only the class registration.
    qd_warningmode_set(0);
}

TEST_F(QdModule, ClassNameFromTheEnvironmentIsCutTo90Characters)
{
    // 4 + 91 = 95 characters, five more than are kept.
    const std::wstring longName = L"Tav_" + std::wstring(91, L'q');
    ASSERT_EQ(longName.size(), 95u);
    SetEnvironmentVariableW(L"BRENNO_WNDCLASSNAME", longName.c_str());
    brenno_init_wndclass(0, nullptr);
    // The first argument is not the level itself: 0 gives level 3 here.
    EXPECT_EQ(qd_module()->level, 3);
    EXPECT_EQ(className(), longName.substr(0, 90));
    // The cut name also has to be the one the class is registered under, or no window could be
    // made.
    EXPECT_TRUE(controlCanBeMade());
}

// A name from the environment that is not a plain identifier is not taken.
TEST_F(QdModule, ClassNameFromTheEnvironmentMustBeAnIdentifier)
{
    // Each name breaks the rule in its own way: a space, a leading digit, a semicolon and a
    // leading number sign.
    for (const wchar_t* bad : {L"Edit box", L"9Lives", L"Rich;Edit", L"#32770"}) {
        SetEnvironmentVariableW(L"BRENNO_WNDCLASSNAME", bad);
        // With the variable refused, the name passed in is used.
        brenno_init_wndclass(1, L"TavDrawing");
        EXPECT_EQ(className(), L"TavDrawing") << bad;
    }
    EXPECT_TRUE(controlCanBeMade());
}

TEST_F(QdModule, NameGivenToTheRegistrationIsCutTo99Characters)
{
    const std::wstring name(120, L'K');
    brenno_init_wndclass(1, name.c_str());
    EXPECT_EQ(className(), name.substr(0, 99));
    // An empty name is no request for a new one: the 99 characters from the call before stay.
    brenno_init_wndclass(1, L"");
    EXPECT_EQ(className(), name.substr(0, 99));
}

TEST_F(QdModule, UnregisteredClassMakesNoControl)
{
    // With 2 the class is left unregistered and the name passed along is ignored, so the default
    // name is still reported.
    brenno_init_wndclass(2, L"Other");
    EXPECT_EQ(className(), L"BRENNO_WND");
    EXPECT_EQ(qd_module()->classRegistered, 0);
    EXPECT_FALSE(controlCanBeMade());
    brenno_init_wndclass(0, nullptr);
    EXPECT_TRUE(controlCanBeMade());
}

// Closing stops GDI+ and unregisters the class; only a new registration brings them back.
TEST_F(QdModule, CloseStopsGdiplusAndUnregisters)
{
    // Makes sure GDI+ is running, or the check after closing would prove nothing.
    qd_register_wndclasses(nullptr);
    ASSERT_EQ(qd_module()->gdiplusStarted, 1);
    brenno_close();
    EXPECT_EQ(qd_module()->gdiplusStarted, 0);
    EXPECT_EQ(qd_module()->classRegistered, 0);
    qd_register_wndclasses(nullptr); // the level stays: no registration
    EXPECT_FALSE(controlCanBeMade());
    brenno_init_wndclass(0, nullptr);
    EXPECT_EQ(qd_module()->gdiplusStarted, 1);
    EXPECT_TRUE(controlCanBeMade());
}

// Hosts find the unregistration by name and call it at their close; the class stays.
TEST_F(QdModule, UnregistrationIsExportedAndLeavesTheClass)
{
    HMODULE library = GetModuleHandleW(L"Kestrum.dll");
    ASSERT_NE(library, nullptr);
    using Unregister = void (*)(int);
    // The step through void* avoids the compiler's warning about casting between unlike function
    // types.
    const auto unregister = reinterpret_cast<Unregister>(
        reinterpret_cast<void*>(GetProcAddress(library, "qd_unregister_wndclasses")));
    ASSERT_NE(unregister, nullptr);
    const int level = qd_module()->level;
    unregister(0);
    EXPECT_EQ(qd_module()->level, level);
    EXPECT_EQ(qd_module()->classRegistered, 1);
    EXPECT_TRUE(controlCanBeMade());
}

TEST_F(QdModule, WindowlessInstanceStartsGdiplus)
{
    // Stopped first, as GDI+ left running by an earlier test would make the last check pass by
    // itself.
    qd_close_module();
    ASSERT_EQ(qd_module()->gdiplusStarted, 0);
    qdtest::Instance h = qdtest::windowless();
    EXPECT_EQ(qd_module()->gdiplusStarted, 1);
}

TEST_F(QdModule, WarningsGoToTheCallbackOrABoxOrNowhere)
{
    {
        Warnings warnings;
        qd_warningmode_set(1);
        qd_warning("to the callback");
        EXPECT_EQ(warnings.texts(), std::vector<std::string>{"to the callback"});
    }
    // The block above has ended its capture, so mode 1 now opens a box. The harness has to stand
    // before that happens.
    tavtest::ModalUiHarness harness;
    qd_warning("in a box");
    qd_warningmode_set(0);
    qd_warning("dropped");
    // One entry, not two: the warning in mode 0 reached neither channel.
    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].caption, L"Brenno");
    EXPECT_NE(harness.seen()[0].text.find(L"in a box"), std::wstring::npos);
    EXPECT_EQ(qd_set_warning_callback_fnc(nullptr), nullptr);
}

// A letter or underscore may start the name and digits may follow. Empty and null are refused
// rather than failing.
TEST_F(QdModule, PlainIdentifiers)
{
    EXPECT_EQ(qd_is_plain_identifier(L"BRENNO_WND"), 1);
    EXPECT_EQ(qd_is_plain_identifier(L"_x9"), 1);
    EXPECT_EQ(qd_is_plain_identifier(L""), 0);
    EXPECT_EQ(qd_is_plain_identifier(nullptr), 0);
    EXPECT_EQ(qd_is_plain_identifier(L"a-b"), 0);
    // A letter outside ASCII does not count as plain.
    EXPECT_EQ(qd_is_plain_identifier(L"\u00c4bc"), 0);
}

} // namespace
