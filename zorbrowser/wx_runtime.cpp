// wx's start inside the DLL.
#include "wx_runtime.h"

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/filesys.h>
#include <wx/image.h>
#include <wx/log.h>

#include <windows.h>

#include "gdiplus_image.h"
#include "local_files.h"
#include "missing_picture.h"
#include "web_files.h"

namespace zorbrowser_runtime {

namespace {

// wx wants an application object; this one has nothing to do on its own.
// What a page makes wx throw in an event handler stays inside the control:
// wx's own answer is a message box that offers to end the program.
class ControlApp : public wxApp {
public:
    bool OnInit() override { return true; }
    bool OnExceptionInMainLoop() override { return true; }
    void OnUnhandledException() override {}
};

HINSTANCE this_module()
{
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&this_module), &module);
    return module;
}

} // namespace

bool startWx()
{
    static const bool started = [] {
        wxApp::SetInstance(new ControlApp);
        if (!wxEntryStart(this_module()))
            return false;
        wxLog::EnableLogging(false);
        if (!wxTheApp->CallOnInit())
            return false;
        zorbrowser_image::startGdiplus();
        wxImage::AddHandler(new zorbrowser_image::GdiplusImageHandler);
        wxArtProvider::Push(new zorbrowser_image::MissingPictureArt);
        // wx's own handler of local files would open what the control's
        // refuses (and reads an address its own way): only the control's
        // handlers open anything.
        wxFileSystem::CleanUpHandlers();
        wxFileSystem::AddHandler(new zorbrowser_web::WebFileHandler);
        wxFileSystem::AddHandler(new zorbrowser_local::LocalFileHandler);
        return true;
    }();
    return started;
}

} // namespace zorbrowser_runtime
