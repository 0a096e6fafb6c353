// A stand-in for a running AutoCAD with MagiCAD, for the product insertion's
// tests: an out-of-process program that registers the two products' program
// identifiers and a type library of their interfaces in the prefix, puts its
// application, drawing and MagiCAD objects in the running-object table and
// answers the automation members that the link calls.
//
//   cad_standin.exe <script> <log> <ready event name>
//
// The script is text, one setting a line:
//   acad=N              the AutoCAD interface answered (0-9; -1: no AutoCAD)
//   progids=a,b,c       which of acad, drawing, magicad are registered
//   running=a,b,c       which of them are in the running-object table
//   quiescent=0|1       the state object's answer (default 1)
//   escape=0|1          whether an escape can be sent (default 1)
//   viewctr=x,y,z       the VIEWCTR variable
//   mpd=N               the ManageProductData result (default 0)
//   createpart=0|1      whether CreatePart gives handles (default 1)
//   lasterror=text      the last error text
//   die=Member          the process ends in the middle of the first call of
//                       that member (ManageProductData, CreatePart, ...),
//                       after logging it and before answering
//   value PATH=TEXT     a project value by XML path
// Every call is appended to the log as one line, "member<TAB>arguments"
// with CR, LF and the backslash written as \r, \n and \\. The program runs until it is ended.
#include <windows.h>

#include <oleauto.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "link/magi_link_ids.h"

namespace {

// These class identifiers tie two registrations together: registerProgids writes them under the
// program identifiers, and WinMain puts the objects in the running-object table under the same
// values. A client that goes from program identifier to class to running object only gets there
// while both places agree.
const CLSID kAcadClsid = {0x5b3a1f40, 0x6c1d, 0x4e0b, {0x9a, 0x51, 0x21, 0x7e, 0x0c, 0x44, 0x93, 0x01}};
const CLSID kDrawingClsid = {0x5b3a1f40, 0x6c1d, 0x4e0b, {0x9a, 0x51, 0x21, 0x7e, 0x0c, 0x44, 0x93, 0x02}};
const CLSID kMagicadClsid = {0x5b3a1f40, 0x6c1d, 0x4e0b, {0x9a, 0x51, 0x21, 0x7e, 0x0c, 0x44, 0x93, 0x03}};
const GUID kTypeLibId = {0x5b3a1f40, 0x6c1d, 0x4e0b, {0x9a, 0x51, 0x21, 0x7e, 0x0c, 0x44, 0x93, 0x10}};

// The initial values here stay in force for each key that the script leaves out.
struct Script {
    int acad = 0;
    std::string progids = "acad,drawing,magicad";
    std::string running = "acad,drawing,magicad";
    bool quiescent = true;
    bool escape = true;
    double viewctr[3] = {0, 0, 0};
    long mpd = 0;
    bool createpart = true;
    std::string lasterror;
    std::string die;
    // A path that is present with empty text is answered as an empty string, while an absent path
    // makes GetValue fail.
    std::map<std::string, std::string> values;
};

Script g_script;
std::string g_log;
int g_parts = 0;
HWND g_window = nullptr;

bool listed(const std::string& list, const char* name)
{
    // The added commas make whole names match: "acad" is sought as ",acad,", which is not found in
    // ",magicad,". Blanks count, so "acad, drawing" does not list "drawing".
    return ("," + list + ",").find(std::string(",") + name + ",") != std::string::npos;
}

std::string narrow(const wchar_t* text)
{
    if (!text)
        return "";
    // A length of -1 makes the count include the terminating null: "abc" gives 4, and the resize
    // below cuts the string back to 3. A failed conversion gives 0, and the one-character buffer
    // then ends as an empty string.
    const int n = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n > 0 ? n : 1), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, -1, &out[0], n, nullptr, nullptr);
    out.resize(std::strlen(out.c_str()));
    return out;
}

void log(const std::string& member, const std::string& arguments)
{
    // Escaping keeps a call on one line, and doubling the backslash keeps a typed "\n" apart from
    // a real line feed. Tabs pass unchanged, so only the first tab of a line is the separator.
    std::string line = member + "\t";
    for (char c : arguments)
        line += c == '\r'    ? std::string("\\r")
                : c == '\n' ? std::string("\\n")
                : c == '\\' ? std::string("\\\\")
                             : std::string(1, c);
    // The file is opened and closed for each line because TerminateProcess in dieIfScripted does
    // not flush stdio buffers; the line has to be written out before the process can end.
    FILE* f = std::fopen(g_log.c_str(), "ab");
    if (!f)
        return;
    std::fprintf(f, "%s\n", line.c_str());
    std::fclose(f);
}

bool readScript(const char* path)
{
    FILE* f = std::fopen(path, "rb");
    if (!f)
        return false;
    char buffer[2048];
    while (std::fgets(buffer, sizeof buffer, f)) {
        std::string line(buffer);
        // The file is read in binary mode, so a CR stays at the end of the line. Left there, it
        // would make "1\r" differ from "1" in the comparisons below.
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        // Value lines are taken first because their key contains the path. The first "=" ends the
        // path, so the text may hold more of them: "value a/b=x=1" has it at 9, giving the path
        // "a/b" and the text "x=1". A repeated path keeps its last text.
        if (line.compare(0, 6, "value ") == 0) {
            const size_t eq = line.find('=');
            if (eq != std::string::npos)
                g_script.values[line.substr(6, eq - 6)] = line.substr(eq + 1);
            continue;
        }
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        // For the switches only the exact text "1" means true. Unknown keys are ignored, and a
        // viewctr with fewer than three numbers leaves the remaining coordinates as they were.
        if (key == "acad")
            g_script.acad = std::atoi(value.c_str());
        else if (key == "progids")
            g_script.progids = value;
        else if (key == "running")
            g_script.running = value;
        else if (key == "quiescent")
            g_script.quiescent = value == "1";
        else if (key == "escape")
            g_script.escape = value == "1";
        else if (key == "viewctr")
            std::sscanf(value.c_str(), "%lf,%lf,%lf", &g_script.viewctr[0], &g_script.viewctr[1], &g_script.viewctr[2]);
        else if (key == "mpd")
            g_script.mpd = std::atol(value.c_str());
        else if (key == "createpart")
            g_script.createpart = value == "1";
        else if (key == "lasterror")
            g_script.lasterror = value;
        else if (key == "die")
            g_script.die = value;
    }
    std::fclose(f);
    return true;
}

using Member = std::function<HRESULT(const std::vector<VARIANT*>& args, VARIANT* result)>;

// A server that crashes while it serves the call: the process is gone
// before the caller has its answer.
void dieIfScripted(const std::wstring& member)
{
    // The comparison is case-sensitive and uses the name given to Object::add, not the caller's
    // spelling.
    if (!g_script.die.empty() && narrow(member.c_str()) == g_script.die)
        TerminateProcess(GetCurrentProcess(), 9);
}

// An automation object answering IDispatch, and the interface identifiers it
// is given, by a table of members.
class Object : public IDispatch {
public:
    explicit Object(std::vector<IID> iids) : iids_(std::move(iids)) {}
    // The order of the add calls fixes the dispatch identifiers, since a member's identifier is
    // its position plus one.
    void add(const wchar_t* name, Member member) { members_.push_back({name, std::move(member)}); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override
    {
        bool known = riid == IID_IUnknown || riid == IID_IDispatch;
        // Each listed interface is answered with the same IDispatch pointer. That is enough
        // because the type library declares them as dispatch interfaces, whose members are reached
        // through Invoke.
        for (const IID& iid : iids_)
            known = known || riid == iid;
        if (!known) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        *out = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
    // The objects live as long as the program.
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(InterlockedDecrement(&refs_)); }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override
    {
        for (UINT n = 0; n < count; ++n)
            ids[n] = DISPID_UNKNOWN;
        // Names are compared without regard to case. The first member gets identifier 1, so 0,
        // which automation reserves for the default member, is never handed out here.
        for (size_t i = 0; i < members_.size(); ++i)
            if (count > 0 && lstrcmpiW(names[0], members_[i].first.c_str()) == 0) {
                ids[0] = static_cast<DISPID>(i + 1);
                return S_OK;
            }
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                                     UINT*) override
    {
        // The call flags are not looked at, so a property read such as HWND and a method call such
        // as SendCommand take the same path.
        if (id < 1 || static_cast<size_t>(id) > members_.size())
            return DISP_E_MEMBERNOTFOUND;
        // Automation passes the arguments last first. For SetValue with three arguments rgvarg[2]
        // is the first one, so walking down from cArgs puts it in args[0]. The pointers are
        // borrowed and hold for this call only.
        std::vector<VARIANT*> args;
        for (UINT i = params->cArgs; i > 0; --i)
            args.push_back(&params->rgvarg[i - 1]);
        // A caller may pass no result, yet members write to theirs without checking. This local
        // variant takes the value instead, and clearing it frees the string, array or object
        // reference put there.
        VARIANT ignored;
        VariantInit(&ignored);
        const auto& member = members_[static_cast<size_t>(id - 1)];
        const HRESULT hr = member.second(args, result ? result : &ignored);
        VariantClear(&ignored);
        // This comes after the member has run, so that its log line exists, and before the return
        // that would carry the answer. A member that returned an error ends the process too.
        dieIfScripted(member.first);
        return hr;
    }

private:
    LONG refs_ = 1;
    std::vector<IID> iids_;
    std::vector<std::pair<std::wstring, Member>> members_;
};

std::string text(const VARIANT* v)
{
    // The conversion goes into a copy, which leaves the caller's argument untouched. Numbers are
    // accepted as well: an integer 5 is read as "5". What cannot become a string is read as empty
    // text.
    VARIANT copy;
    VariantInit(&copy);
    if (FAILED(VariantChangeType(&copy, const_cast<VARIANT*>(v), 0, VT_BSTR)))
        return "";
    const std::string out = narrow(copy.bstrVal);
    VariantClear(&copy);
    return out;
}

HRESULT bstrResult(VARIANT* result, const std::string& value)
{
    const int n = MultiByteToWideChar(CP_ACP, 0, value.c_str(), -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, value.c_str(), -1, &wide[0], n);
    result->vt = VT_BSTR;
    // The receiver of the result owns this string and frees it by clearing the variant. An empty
    // value gives an allocated string of length zero, not a null pointer.
    result->bstrVal = SysAllocString(wide.c_str());
    return S_OK;
}

HRESULT dispatchResult(VARIANT* result, Object* object)
{
    // This reference belongs to the receiver of the result, who releases it.
    object->AddRef();
    result->vt = VT_DISPATCH;
    result->pdispVal = object;
    return S_OK;
}

void setKey(const std::wstring& key, const wchar_t* name, const std::wstring& value)
{
    HKEY h = nullptr;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr) != ERROR_SUCCESS)
        return;
    // A null name sets the key's default value. The size is in bytes and includes the terminating
    // null, as REG_SZ expects: "ab" is stored as 6 bytes.
    RegSetValueExW(h, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(h);
}

std::wstring guidText(const GUID& guid)
{
    wchar_t text[64];
    StringFromGUID2(guid, text, 64);
    return text;
}

// The program identifiers the script lists are registered, the others removed.
void registerProgids()
{
    const struct {
        const char* name;
        const wchar_t* progid;
        CLSID clsid;
    } all[] = {
        {"acad", magi_acad_progids[0], kAcadClsid},
        {"drawing", magi_drawing_progid, kDrawingClsid},
        {"magicad", magi_magicad_progid, kMagicadClsid},
    };
    for (const auto& p : all) {
        // The registry outlives the process, so an entry from an earlier run with another script
        // has to go before the listed ones are written.
        RegDeleteTreeW(HKEY_CLASSES_ROOT, p.progid);
        if (listed(g_script.progids, p.name))
            setKey(std::wstring(p.progid) + L"\\CLSID", nullptr, guidText(p.clsid));
    }
    // Only the first AutoCAD program identifier ever leads to this program. The script's acad
    // number changes the interface that is answered, not the identifier.
    for (int i = 1; i < MAGI_ACAD_PROGIDS; ++i)
        RegDeleteTreeW(HKEY_CLASSES_ROOT, magi_acad_progids[i]);
}

// The interfaces as dispatch interfaces of a registered type library, so
// that COM marshals them between the processes.
bool registerTypeLibrary(const std::wstring& path)
{
    ICreateTypeLib2* lib = nullptr;
    if (FAILED(CreateTypeLib2(SYS_WIN32, path.c_str(), &lib)))
        return false;
    lib->SetGuid(kTypeLibId);
    lib->SetName(const_cast<LPOLESTR>(L"CadStandin"));
    lib->SetVersion(1, 0);
    ITypeLib* stdole = nullptr;
    ITypeInfo* dispatch = nullptr;
    if (FAILED(LoadTypeLib(L"stdole2.tlb", &stdole)) || FAILED(stdole->GetTypeInfoOfGuid(IID_IDispatch, &dispatch))) {
        lib->Release();
        return false;
    }
    std::vector<std::pair<std::wstring, IID>> interfaces;
    // The interfaces of all generations are described whatever the script says. Which of them the
    // application really answers is decided in makeAcad.
    for (int i = 0; i < MAGI_ACAD_GENERATIONS; ++i)
        interfaces.push_back({L"IAcadApplication" + std::to_wstring(i), magi_acad_iids[i]});
    interfaces.push_back({L"IMagiDrawing", magi_drawing_iid});
    interfaces.push_back({L"IMagiCAD", magi_magicad_iid});
    bool ok = true;
    for (const auto& iface : interfaces) {
        ICreateTypeInfo* info = nullptr;
        if (FAILED(lib->CreateTypeInfo(const_cast<LPOLESTR>(iface.first.c_str()), TKIND_DISPATCH, &info))) {
            ok = false;
            continue;
        }
        HREFTYPE base = 0;
        info->SetGuid(iface.second);
        // A dispatch interface has to name IDispatch as its base: the reference to the imported
        // type comes first, then its use as base 0, then the layout. Once ok is false these steps
        // are skipped for the remaining interfaces, and the function returns false.
        ok = ok && SUCCEEDED(info->AddRefTypeInfo(dispatch, &base)) && SUCCEEDED(info->AddImplType(0, base)) &&
             SUCCEEDED(info->LayOut());
        info->Release();
    }
    // Saving must come before LoadTypeLibEx, which reads the file back from disk and writes the
    // registry entries that COM uses for marshalling. Releasing the loaded library does not undo
    // the registration.
    ok = ok && SUCCEEDED(lib->SaveAllChanges());
    dispatch->Release();
    stdole->Release();
    lib->Release();
    ITypeLib* loaded = nullptr;
    ok = ok && SUCCEEDED(LoadTypeLibEx(path.c_str(), REGKIND_REGISTER, &loaded));
    if (loaded)
        loaded->Release();
    return ok;
}

// The application's members capture the document and state objects as bare pointers. That holds
// because Object never deletes itself, whatever its reference count falls to.
Object* makeAcad()
{
    auto* state = new Object({});
    state->add(L"IsQuiescent", [](const std::vector<VARIANT*>&, VARIANT* r) {
        r->vt = VT_BOOL;
        r->boolVal = g_script.quiescent ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    });
    auto* document = new Object({});
    document->add(L"SendCommand", [](const std::vector<VARIANT*>& a, VARIANT*) {
        if (a.size() != 1)
            return DISP_E_BADPARAMCOUNT;
        const std::string command = text(a[0]);
        // Only a command that is exactly one escape character is refused, and it is refused before
        // logging, so the log shows accepted commands only.
        if (command == "\x1b" && !g_script.escape)
            return E_FAIL;
        log("SendCommand", command);
        return S_OK;
    });
    document->add(L"GetVariable", [](const std::vector<VARIANT*>& a, VARIANT* r) {
        if (a.size() != 1 || text(a[0]) != "VIEWCTR")
            return E_INVALIDARG;
        // The point is returned as three doubles indexed from 0. The array passes to the receiver
        // with the result and is freed when that variant is cleared.
        SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, 3);
        for (LONG i = 0; i < 3; ++i)
            SafeArrayPutElement(array, &i, &g_script.viewctr[i]);
        r->vt = VT_ARRAY | VT_R8;
        r->parray = array;
        return S_OK;
    });
    // With a number outside the known generations, such as -1, the list stays empty and the
    // application answers only IUnknown and IDispatch. Whether it is in the running-object table
    // depends on the script's running list alone.
    std::vector<IID> iids;
    if (g_script.acad >= 0 && g_script.acad < MAGI_ACAD_GENERATIONS)
        iids.push_back(magi_acad_iids[g_script.acad]);
    auto* app = new Object(iids);
    app->add(L"HWND", [](const std::vector<VARIANT*>&, VARIANT* r) {
        // The newest generations give a 64-bit value.
        if (g_script.acad >= MAGI_ACAD_FIRST_WITH_STATE) {
            r->vt = VT_I8;
            r->llVal = static_cast<LONGLONG>(reinterpret_cast<INT_PTR>(g_window));
        } else {
            r->vt = VT_I4;
            // Windows keeps window handles within 32 significant bits, so the narrowing loses
            // nothing even in a 64-bit process.
            r->lVal = static_cast<LONG>(reinterpret_cast<INT_PTR>(g_window));
        }
        return S_OK;
    });
    app->add(L"ActiveDocument", [document](const std::vector<VARIANT*>&, VARIANT* r) {
        return dispatchResult(r, document);
    });
    // For earlier generations the name is not in the table, so a lookup of GetAcadState fails with
    // DISP_E_UNKNOWNNAME.
    if (g_script.acad >= MAGI_ACAD_FIRST_WITH_STATE)
        app->add(L"GetAcadState", [state](const std::vector<VARIANT*>&, VARIANT* r) { return dispatchResult(r, state); });
    return app;
}

Object* makeMagicad()
{
    auto* magi = new Object({magi_magicad_iid});
    magi->add(L"GetValue", [](const std::vector<VARIANT*>& a, VARIANT* r) {
        if (a.size() != 1)
            return DISP_E_BADPARAMCOUNT;
        const auto found = g_script.values.find(text(a[0]));
        if (found == g_script.values.end())
            return E_FAIL;
        return bstrResult(r, found->second);
    });
    magi->add(L"SetValue", [](const std::vector<VARIANT*>& a, VARIANT*) {
        if (a.size() != 3)
            return DISP_E_BADPARAMCOUNT;
        log("SetValue", text(a[0]) + "|" + text(a[1]) + "|" + text(a[2]));
        return S_OK;
    });
    magi->add(L"ManageProductData", [](const std::vector<VARIANT*>& a, VARIANT* r) {
        if (a.size() != 1)
            return DISP_E_BADPARAMCOUNT;
        log("ManageProductData", text(a[0]));
        r->vt = VT_I4;
        // The scripted number travels as the return value while the call itself succeeds, so a
        // caller has to check both.
        r->lVal = g_script.mpd;
        return S_OK;
    });
    magi->add(L"CreatePart", [](const std::vector<VARIANT*>& a, VARIANT* r) {
        if (a.size() != 1)
            return DISP_E_BADPARAMCOUNT;
        log("CreatePart", text(a[0]));
        // A refused part is still logged and the call still succeeds; only the handle is empty.
        // The counter moves for granted parts alone, giving H1, H2 and so on.
        if (!g_script.createpart)
            return bstrResult(r, "");
        return bstrResult(r, "H" + std::to_string(++g_parts));
    });
    magi->add(L"CreateBinVar", [](const std::vector<VARIANT*>& a, VARIANT*) {
        if (a.size() != 2)
            return DISP_E_BADPARAMCOUNT;
        log("CreateBinVar", text(a[0]) + "|" + text(a[1]));
        return S_OK;
    });
    magi->add(L"SetBinVar", [](const std::vector<VARIANT*>& a, VARIANT*) {
        if (a.size() != 2)
            return DISP_E_BADPARAMCOUNT;
        const std::string bytes = text(a[1]);
        // The log gets the length of the whole text but only its first 16 characters: a text of 40
        // characters is logged as its name, 40 and the first 16.
        log("SetBinVar", text(a[0]) + "|" + std::to_string(bytes.size()) + "|" + bytes.substr(0, 16));
        return S_OK;
    });
    magi->add(L"ReleaseBinVar", [](const std::vector<VARIANT*>& a, VARIANT*) {
        log("ReleaseBinVar", a.empty() ? "" : text(a[0]));
        return S_OK;
    });
    magi->add(L"GetLastError", [](const std::vector<VARIANT*>&, VARIANT* r) { return bstrResult(r, g_script.lasterror); });
    return magi;
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    // The count of 4 is the program name plus three arguments. The exit code tells where a start
    // failed: 2 arguments or script, 3 COM, 4 type library, 5 running-object table.
    if (__argc != 4 || !readScript(__argv[1]))
        return 2;
    g_log = __argv[2];
    // This makes the thread a single-threaded apartment. Calls from other processes arrive through
    // its message loop and run on this thread, so the globals need no lock.
    if (FAILED(CoInitialize(nullptr)))
        return 3;
    registerProgids();
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    if (!registerTypeLibrary(std::wstring(temp) + L"cad_standin.tlb"))
        return 4;
    // AutoCAD's main window, which the link brings to the front.
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = instance;
    wc.lpszClassName = L"CadStandinMain";
    RegisterClassW(&wc);
    // The window has to exist before the objects are registered, because the HWND member hands out
    // g_window.
    g_window = CreateWindowW(L"CadStandinMain", L"AutoCAD stand-in", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                             nullptr, instance, nullptr);
    ShowWindow(g_window, SW_MINIMIZE);
    // All three objects are built whatever the script lists, and makeAcad reads the script while
    // building. The drawing object has no members: it answers its interface, but every name lookup
    // on it fails.
    const struct {
        const char* name;
        Object* object;
        CLSID clsid;
    } objects[] = {
        {"acad", makeAcad(), kAcadClsid},
        {"drawing", new Object({magi_drawing_iid}), kDrawingClsid},
        {"magicad", makeMagicad(), kMagicadClsid},
    };
    for (const auto& o : objects) {
        DWORD cookie = 0;
        if (listed(g_script.running, o.name) && FAILED(RegisterActiveObject(o.object, o.clsid, ACTIVEOBJECT_STRONG, &cookie)))
            return 5;
    }
    // The event is opened, not created, so the starting process must have made it beforehand. It
    // is set only after the listed objects are registered, so whoever waits on it can connect at
    // once; a start that failed earlier leaves it unset.
    HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, __argv[3]);
    if (ready) {
        SetEvent(ready);
        CloseHandle(ready);
    }
    MSG msg;
    // Without this loop no call from another process would be served. The test for more than 0
    // also ends it when GetMessageW reports an error with -1.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
