// The drawing control's module record: start-up, class registration, GDI+ and warnings.
#include "drawing/control/qd_module.h"

#include "drawing/control/qd_wndproc.h"
#include "drawing/editmode/qd_mode_dispatch.h"
#include "drawing/tooltip/qd_tooltip_show.h"

#include <objidl.h>

#include <gdiplus.h>

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <string>

namespace {

// Holds the one module record and manages what the control needs process-wide: window classes,
// GDI+ and warnings. qd_init_module has to run first, since it resets the record and supplies the
// instance handle used for registration. The level then rises from 1 to 2 with the first default
// registration, or to 3 when brenno_init_wndclass registers under the caller's rules. Closing
// shuts GDI+ down and unregisters the control class.
qd_module_state g_module{};
// Set by qd_gdiplus_start and used once by gdiplusShutdown; null while GDI+ is not running.
Gdiplus::NotificationUnhookProc g_gdiplusUnhook = nullptr;

constexpr wchar_t kDefaultClassName[] = L"BRENNO_WND";
constexpr wchar_t kTooltipClassName[] = L"QD_TOOLTIP";

void setClassName(const wchar_t* name, size_t maxChars)
{
    // The length is the smallest of the name, the caller's limit and the buffer less one, so the
    // terminator below always fits.
    const size_t n = std::min(std::wcslen(name), std::min<size_t>(maxChars, QD_CLASS_NAME_SIZE - 1));
    std::wmemcpy(g_module.className, name, n);
    g_module.className[n] = 0;
}

// The class name from BRENNO_WNDCLASSNAME, cut to its first 90 characters; empty when the variable
// is missing or the name is not a plain identifier (a name such as "Edit" would make windows of a
// system class look like controls).
std::wstring environmentClassName()
{
    // The first call gives the size with the terminator, the second the length without it: for
    // "MyWnd" needed is 6 and got is 5. If the variable grew in between, got is not below needed
    // and the value is dropped.
    const DWORD needed = GetEnvironmentVariableW(L"BRENNO_WNDCLASSNAME", nullptr, 0);
    if (needed == 0)
        return {};
    std::wstring value(needed, L'\0');
    const DWORD got = GetEnvironmentVariableW(L"BRENNO_WNDCLASSNAME", value.data(), needed);
    value.resize(got < needed ? got : 0);
    if (value.size() > QD_ENV_CLASS_NAME_MAX)
        value.resize(QD_ENV_CLASS_NAME_MAX);
    return qd_is_plain_identifier(value.c_str()) ? value : std::wstring();
}

void unregisterControlClass()
{
    // Windows refuses to unregister a class that still has windows. The flag then stays set, which
    // is how registerClasses learns that it must stop.
    if (g_module.classRegistered && UnregisterClassW(g_module.className, g_module.instance)) {
        g_module.classRegistered = 0;
        g_module.classAtom = 0;
    }
}

void registerTooltipClassOnce()
{
    if (g_module.tooltipClassRegistered)
        return;
    WNDCLASSW wc{};
    wc.style = CS_SAVEBITS | CS_VREDRAW | CS_HREDRAW;
    wc.lpfnWndProc = qd_tooltip_wndproc;
    wc.cbWndExtra = sizeof(void*);
    wc.hInstance = g_module.instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // A class background given as a system colour has to be the colour index plus 1.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_INFOBK + 1));
    wc.lpszClassName = kTooltipClassName;
    if (RegisterClassW(&wc))
        g_module.tooltipClassRegistered = 1;
}

// Registration under a name: mode 0 keeps the current name, mode 1 takes the given one, mode 2 or
// more only unregisters.
void registerClasses(int mode, const wchar_t* name)
{
    unregisterControlClass();
    if (g_module.classRegistered)
        return; // windows of the class still exist: it stays under its name
    // Mode 1 with a null or empty name falls through both tests and registers under the current
    // name, as mode 0 does.
    if (mode == 1 && name && *name)
        setClassName(name, QD_CLASS_NAME_SIZE - 1);
    else if (mode >= 2)
        return;
    // Read after the caller's name was stored, so a valid name from the environment wins over it.
    const std::wstring fromEnvironment = environmentClassName();
    if (!fromEnvironment.empty())
        setClassName(fromEnvironment.c_str(), QD_ENV_CLASS_NAME_MAX);
    WNDCLASSW wc{};
    // CS_DBLCLKS is needed for the windows to get double-click messages; CS_GLOBALCLASS lets other
    // modules in the process create windows of the class.
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = qd_wndproc_func;
    wc.cbWndExtra = sizeof(void*);
    wc.hInstance = g_module.instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    wc.lpszClassName = g_module.className;
    // RegisterClassW returns 0 on failure, so the atom decides the flag as well.
    g_module.classAtom = RegisterClassW(&wc);
    g_module.classRegistered = g_module.classAtom != 0;
    registerTooltipClassOnce();
}

} // namespace

qd_module_state* qd_module(void)
{
    return &g_module;
}

void qd_init_module(HINSTANCE instance)
{
    // A repeated call must not wipe the record while classes or GDI+ are in use.
    if (g_module.level != 0)
        return;
    g_module = qd_module_state{};
    g_module.instance = instance;
    setClassName(kDefaultClassName, QD_CLASS_NAME_SIZE - 1);
    g_module.level = 1;
}

int qd_is_plain_identifier(const wchar_t* name)
{
    if (!name || !*name || std::iswdigit(*name))
        return 0;
    // Fixed ASCII ranges keep the result independent of the locale: "View_2" passes, while
    // "2View", "My-View" and a name with an accented letter fail.
    for (const wchar_t* c = name; *c; ++c) {
        const bool letterOrDigit = (*c >= L'a' && *c <= L'z') || (*c >= L'A' && *c <= L'Z') || (*c >= L'0' && *c <= L'9');
        if (!letterOrDigit && *c != L'_')
            return 0;
    }
    return 1;
}

// GDI+ is started without its background thread, so that shutting it down never waits for a thread
// (the library shuts it down while it is being unloaded).
int qd_gdiplus_start(void)
{
    if (g_module.gdiplusStarted)
        return 0;
    Gdiplus::GdiplusStartupInput input;
    input.SuppressBackgroundThread = TRUE;
    Gdiplus::GdiplusStartupOutput output{};
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, &output) != Gdiplus::Ok)
        return -1;
    ULONG_PTR hookToken = 0;
    // Without its background thread GDI+ relies on the caller to run the notification hook. If the
    // hook fails, the start is undone and nothing is recorded, so a later call can try again.
    if (output.NotificationHook && output.NotificationHook(&hookToken) != Gdiplus::Ok) {
        Gdiplus::GdiplusShutdown(token);
        return -1;
    }
    g_module.gdiplusToken = token;
    g_module.gdiplusHookToken = hookToken;
    g_gdiplusUnhook = output.NotificationUnhook;
    g_module.gdiplusStarted = 1;
    return 0;
}

namespace {

void gdiplusShutdown()
{
    if (!g_module.gdiplusStarted)
        return;
    // Undoes the start in reverse order: the hook has to be released while GDI+ is still running.
    if (g_gdiplusUnhook)
        g_gdiplusUnhook(g_module.gdiplusHookToken);
    Gdiplus::GdiplusShutdown(g_module.gdiplusToken);
    g_gdiplusUnhook = nullptr;
    // Resetting the record makes a second shutdown do nothing and lets GDI+ be started again.
    g_module.gdiplusStarted = 0;
    g_module.gdiplusToken = 0;
    g_module.gdiplusHookToken = 0;
}

} // namespace

void qd_register_once(void)
{
    qd_gdiplus_start();
    // Level 3 also skips this, so a class name chosen through brenno_init_wndclass is not
    // registered over.
    if (g_module.level < 2) {
        registerClasses(0, nullptr);
        g_module.level = 2;
    }
}

void brenno_init(void)
{
    qd_register_once();
}

void brenno_init_wndclass(int mode, const wchar_t* name)
{
    qd_gdiplus_start();
    // Runs at any level, so the class can be registered again under another name once its windows
    // are gone.
    registerClasses(mode, name);
    g_module.level = 3;
}

int qd_register_wndclasses(void*)
{
    qd_register_once();
    // brenno_init registers the classes without this step.
    qd_mode_install_hooks();
    return 0;
}

void qd_unregister_wndclasses(int)
{
}

void brenno_get_wndclass_name(wchar_t* buf, int size)
{
    if (!buf || size < 1)
        return;
    // Registering first settles the name, including one from the environment, before it is
    // reported.
    qd_register_once();
    const size_t length = std::wcslen(g_module.className);
    // The size counts the terminator: "BRENNO_WND" has 10 characters and needs a size of 11. A
    // smaller buffer gets an empty string, not a cut name.
    if (static_cast<size_t>(size) > length)
        std::wmemcpy(buf, g_module.className, length + 1);
    else
        buf[0] = 0;
}

void qd_close_module(void)
{
    gdiplusShutdown();
    unregisterControlClass();
}

void brenno_close(void)
{
    qd_close_module();
}

qd_warning_fnc qd_set_warning_callback_fnc(qd_warning_fnc fnc)
{
    // The callback just set is returned, not the previous one; null brings back the message box
    // path of qd_warning.
    g_module.warningCallback = fnc;
    return fnc;
}

uint16_t qd_warningmode_set(uint16_t mode)
{
    g_module.warningMode = mode;
    return mode;
}

void qd_warning(const char* text)
{
    // An installed callback gets the text whatever the warning mode is. Without one, mode 0 drops
    // the warning silently, which is the state after qd_init_module.
    if (g_module.warningCallback) {
        g_module.warningCallback(text);
        return;
    }
    if (g_module.warningMode != 0)
        MessageBoxA(nullptr, text, "Brenno", MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
}
