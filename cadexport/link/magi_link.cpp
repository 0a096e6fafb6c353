/*
 * Drives a running AutoCAD and MagiCAD through COM for the insertion of products and parts.
 * connect must succeed first: it attaches to the AutoCAD application, then MagiCAD's drawing
 * interface, then its main interface, and disconnect gives them back. Later member calls pass
 * through invoke, which remembers in lost_ that a server has gone. AutoCAD work goes as command
 * text to the active document, while MagiCAD is read and written by path strings through GetValue
 * and SetValue, on which the system lists, the size lookup and the package settings are built.
 */
#include "magi_link.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/cadexp_module.h"
#include "fonts/qa_textconv.h"
#include "gwmem.h"
#include "gwmsg.h"
#include "language/qlg_texts.h"
#include "link/magi_dispatch.h"
#include "model/magi_model.h"

namespace magi_link_detail {

// A BSTR argument from ANSI text in the system code page.
struct BstrArg {
    // The length n counts the terminator, so "ABC" gives 4, but SysAllocString stops at the first
    // zero and the BSTR holds 3 characters. Null text becomes an empty string, and the MagiVariant
    // member frees the BSTR when the argument goes out of scope.
    explicit BstrArg(const char* text)
    {
        const int n = MultiByteToWideChar(CP_ACP, 0, text ? text : "", -1, nullptr, 0);
        std::wstring wide(static_cast<size_t>(n > 0 ? n : 1), L'\0');
        MultiByteToWideChar(CP_ACP, 0, text ? text : "", -1, &wide[0], n);
        v.v.vt = VT_BSTR;
        v.v.bstrVal = SysAllocString(wide.c_str());
    }
    MagiVariant v;
};

// Nulling the caller's pointer makes a second release harmless, which disconnect relies on when it
// runs repeatedly.
void release(IDispatch*& p)
{
    if (p)
        p->Release();
    p = nullptr;
}

// The answers of COM when the server's process has died or cut the
// connection while, or before, it served the call.
bool serverGone(HRESULT hr)
{
    // Just the codes for a lost server count here. A call rejected because the server is busy, or
    // an error from the member itself, gives false and leaves the link usable.
    switch (hr) {
    case RPC_E_DISCONNECTED:
    case RPC_E_SERVER_DIED:
    case RPC_E_SERVER_DIED_DNE:
    case RPC_E_CONNECTION_TERMINATED:
    case CO_E_OBJNOTCONNECTED:
    case HRESULT_FROM_WIN32(RPC_S_SERVER_UNAVAILABLE):
    case HRESULT_FROM_WIN32(RPC_S_CALL_FAILED):
    case HRESULT_FROM_WIN32(RPC_S_CALL_FAILED_DNE):
    case HRESULT_FROM_WIN32(ERROR_BROKEN_PIPE):
        return true;
    default:
        return false;
    }
}

} // namespace magi_link_detail

CMagiLink::CMagiLink(HWND owner) : owner_(owner) {}

CMagiLink::~CMagiLink()
{
    disconnect();
}

void CMagiLink::message_text(int32_t number, const char* english, char* out, int32_t size)
{
    // A number of 0 means there is no entry in the language texts, and the English wording is used
    // as it is.
    if (number > 0)
        qlg_copy_def(out, number, size, english);
    else
        lstrcpynA(out, english, size);
}

void CMagiLink::message(int32_t number, const char* english)
{
    char text[512];
    message_text(number, english, text, sizeof text);
    gwmsgbox(owner_, text, MB_OK | MB_ICONEXCLAMATION);
}

// Starts from a clean state, so it may be called again on a live link. A failure half way keeps
// what was already attached, for instance AutoCAD when MagiCAD is not running, until disconnect or
// the next connect.
bool CMagiLink::connect()
{
    disconnect();
    if (FAILED(CoInitialize(nullptr))) {
        message(26307, "Error: Com initiliaze failed!");
        return false;
    }
    // CoInitialize also succeeds when COM was already initialised on this thread, and that success
    // too needs its own CoUninitialize, so the flag is set in both cases.
    com_ = true;
    if (!connect_acad())
        return false;
    if (!connect_running(magi_drawing_progid, magi_drawing_iid, &drawing_, 24106,
                         "Error: MagiCAD COM drawing interface isn't registered!\r\nPlease make sure that MagiCAD is "
                         "correctly installed.",
                         24108, "Cannot find active MagiCad COM drawing interface\r\nPlease make sure that MagiCAD is running.",
                         "Cannot query MagiCad COM drawing interface"))
        return false;
    return connect_running(magi_magicad_progid, magi_magicad_iid, &magicad_, 24110,
                           "Error: MagiCAD COM interface isn't registered!\r\nPlease make sure that MagiCAD is correctly "
                           "installed.",
                           24112, "Cannot find active MagiCad COM interface\r\nPlease make sure that MagiCAD is running.",
                           "Cannot query MagiCad COM interface\r\nPlease make sure that MagiCAD is running.");
}

bool CMagiLink::connect_acad()
{
    CLSID clsid{};
    bool found = false;
    // The first program id registered on the machine wins, and only that one is looked for among
    // the running objects.
    for (const wchar_t* progid : magi_acad_progids)
        if (SUCCEEDED(CLSIDFromProgID(progid, &clsid))) {
            found = true;
            break;
        }
    IUnknown* running = nullptr;
    if (found && SUCCEEDED(GetActiveObject(clsid, nullptr, &running)) && running) {
        // The interfaces are tried in array order and the first one answered is kept, so at most
        // one slot is filled. Its index is the generation autocad_busy compares, which makes the
        // order of magi_acad_iids significant.
        for (int i = 0; i < MAGI_ACAD_GENERATIONS; ++i)
            if (SUCCEEDED(running->QueryInterface(magi_acad_iids[i], reinterpret_cast<void**>(&acad_[i]))) && acad_[i])
                break;
        running->Release();
    }
    if (acad())
        return true;
    message(24104, "Cannot find active AutoCAD COM interface.\r\nPlease make sure that AutoCAD is running.");
    return false;
}

// Tells three failures apart, each with its own message: the program id is not registered, no
// running object is found, or the object lacks the interface. On success *out holds a reference
// that disconnect releases.
bool CMagiLink::connect_running(const wchar_t* progid, const IID& iid, IDispatch** out, int32_t notreg,
                                const char* notregtext, int32_t notrun, const char* notruntext, const char* noquery)
{
    CLSID clsid{};
    if (FAILED(CLSIDFromProgID(progid, &clsid))) {
        message(notreg, notregtext);
        return false;
    }
    IUnknown* running = nullptr;
    if (FAILED(GetActiveObject(clsid, nullptr, &running)) || !running) {
        message(notrun, notruntext);
        return false;
    }
    const HRESULT hr = running->QueryInterface(iid, reinterpret_cast<void**>(out));
    running->Release();
    if (FAILED(hr) || !*out) {
        *out = nullptr;
        message(0, noquery);
        return false;
    }
    return true;
}

HRESULT CMagiLink::invoke(IDispatch* object, const wchar_t* name, WORD kind, VARIANT* args, UINT count,
                          VARIANT* result)
{
    // Once the server is gone, further calls fail here at once instead of going to a dead process.
    // Only disconnect clears the flag, so a new connect is needed to recover.
    if (lost_)
        return RPC_E_DISCONNECTED;
    const HRESULT hr = magi_dispatch_invoke(object, name, kind, args, count, result);
    if (magi_link_detail::serverGone(hr))
        lost_ = true;
    return hr;
}

bool CMagiLink::invoke_text(IDispatch* object, const wchar_t* name, VARIANT* args, UINT count, char* out, int size)
{
    out[0] = '\0';
    MagiVariant result;
    // Both kinds are passed together, so the member may be exposed as a method or as a readable
    // property.
    if (FAILED(invoke(object, name, DISPATCH_METHOD | DISPATCH_PROPERTYGET, args, count, &result.v)))
        return false;
    return magi_variant_text(&result.v, out, size);
}

void CMagiLink::disconnect()
{
    // The interface pointers have to be released before CoUninitialize, since they may not be used
    // once COM is closed on the thread. com_ keeps that call paired with one successful
    // CoInitialize, so repeated disconnects do no harm.
    magi_link_detail::release(magicad_);
    magi_link_detail::release(drawing_);
    for (IDispatch*& p : acad_)
        magi_link_detail::release(p);
    if (com_)
        CoUninitialize();
    com_ = false;
    lost_ = false;
}

int CMagiLink::acad_generation() const
{
    for (int i = 0; i < MAGI_ACAD_GENERATIONS; ++i)
        if (acad_[i])
            return i;
    return -1;
}

IDispatch* CMagiLink::acad() const
{
    const int g = acad_generation();
    return g < 0 ? nullptr : acad_[g];
}

// IsWow64Process reports true for a 32-bit process on 64-bit Windows; the size of a pointer covers
// the 64-bit process. The function is looked up at run time, and where it does not exist the
// answer is false.
bool CMagiLink::is_64bit_windows()
{
    using IsWow64 = BOOL(WINAPI*)(HANDLE, PBOOL);
    HMODULE kernel = GetModuleHandleA("kernel32");
    const auto query = kernel ? reinterpret_cast<IsWow64>(reinterpret_cast<void*>(GetProcAddress(kernel, "IsWow64Process")))
                              : nullptr;
    if (!query)
        return false;
    BOOL wow = FALSE;
    if (!query(GetCurrentProcess(), &wow)) {
        message(26308, "Couldn't detect how many bits Windows have.");
        return false;
    }
    // A 64-bit process runs on 64-bit Windows by itself.
    return wow != FALSE || sizeof(void*) == 8;
}

bool CMagiLink::autocad_to_front()
{
    IDispatch* app = acad();
    if (!app)
        return false;
    MagiVariant handle;
    if (FAILED(invoke(app, L"HWND", DISPATCH_PROPERTYGET, nullptr, 0, &handle.v)))
        return false;
    // The handle may arrive as an integer of another width, so it is widened to 64 bits and then
    // cut to the pointer size of this process.
    if (handle.v.vt != VT_I8 && FAILED(VariantChangeType(&handle.v, &handle.v, 0, VT_I8)))
        return false;
    HWND wnd = reinterpret_cast<HWND>(static_cast<INT_PTR>(handle.v.llVal));
    if (!IsWindow(wnd))
        return false;
    SetWindowPos(wnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // A minimised window has to be restored; otherwise SW_SHOW keeps its present size, maximised
    // or not.
    ShowWindow(wnd, IsIconic(wnd) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(wnd);
    return true;
}

// Returns a reference the caller must release, or null. The AddRef is needed because the local
// variant drops its own reference on return.
IDispatch* CMagiLink::active_document()
{
    MagiVariant doc;
    if (FAILED(invoke(acad(), L"ActiveDocument", DISPATCH_PROPERTYGET, nullptr, 0, &doc.v)) ||
        doc.v.vt != VT_DISPATCH || !doc.v.pdispVal)
        return nullptr;
    IDispatch* out = doc.v.pdispVal;
    out->AddRef();
    return out;
}

// Brings AutoCAD forward first and sends nothing if that fails. True means the document accepted
// the text, not that the command did what it was meant to do.
bool CMagiLink::send_command(const char* text)
{
    if (!text || !*text || !autocad_to_front())
        return false;
    IDispatch* doc = active_document();
    if (!doc)
        return false;
    magi_link_detail::BstrArg arg(text);
    const HRESULT hr = invoke(doc, L"SendCommand", DISPATCH_METHOD, &arg.v.v, 1, nullptr);
    doc->Release();
    return SUCCEEDED(hr);
}

bool CMagiLink::view_centre(double out[3])
{
    IDispatch* doc = active_document();
    if (!doc)
        return false;
    magi_link_detail::BstrArg name("VIEWCTR");
    MagiVariant result;
    const HRESULT hr = invoke(doc, L"GetVariable", DISPATCH_METHOD, &name.v.v, 1, &result.v);
    doc->Release();
    // The variant's type is checked before parray is read, as the variant's members share storage.
    if (FAILED(hr) || result.v.vt != (VT_ARRAY | VT_R8) || !result.v.parray)
        return false;
    // The starting values give a count of 0 if the bounds cannot be read. Elements are addressed
    // from the lower bound, so an array from 0 to 2 and one from 1 to 3 both give three
    // coordinates.
    LONG lower = 0, upper = -1;
    SafeArrayGetLBound(result.v.parray, 1, &lower);
    SafeArrayGetUBound(result.v.parray, 1, &upper);
    if (upper - lower + 1 < 3)
        return false;
    for (LONG i = 0; i < 3; ++i) {
        LONG at = lower + i;
        SafeArrayGetElement(result.v.parray, &at, &out[i]);
    }
    return true;
}

bool CMagiLink::autocad_busy()
{
    if (acad_generation() >= MAGI_ACAD_FIRST_WITH_STATE) {
        MagiVariant state;
        MagiVariant quiet;
        if (FAILED(invoke(acad(), L"GetAcadState", DISPATCH_METHOD, nullptr, 0, &state.v)) ||
            state.v.vt != VT_DISPATCH ||
            FAILED(invoke(state.v.pdispVal, L"IsQuiescent", DISPATCH_PROPERTYGET, nullptr, 0, &quiet.v)) ||
            FAILED(VariantChangeType(&quiet.v, &quiet.v, 0, VT_BOOL))) {
            message(26309, "Couldn't get AutoCAD state!");
            return false;
        }
        return quiet.v.boolVal == VARIANT_FALSE;
    }
    // Generations without a state object are tested by sending an Escape character: if that cannot
    // be delivered, AutoCAD counts as busy. This also brings its window to the front.
    return !send_command("\x1b");
}

bool CMagiLink::move_part(const char* handle, const double base[3])
{
    char text[200];
    // The newline after the handent expression enters the object, the space ends the selection,
    // and the point becomes the base point, so the command is left waiting for the second point.
    // Coordinates are rounded to whole numbers, 1250.4 to 1250, so no decimal sign appears between
    // the commas.
    std::snprintf(text, sizeof text, "_Move (handent \"%s\")\n %0.0f,%0.0f,%0.0f\n", handle, base[0], base[1], base[2]);
    return send_command(text);
}

bool CMagiLink::move_parts(const gwszarray* handles, const double base[3])
{
    std::string objects;
    char handle[64];
    // Reading goes on until gwszarray_get reports no entry at the index. Two handles 1A and 1B
    // give (handent "1A") (handent "1B"), one selection moved by a single command.
    for (int32_t i = 0; gwszarray_get(handles, i, handle, sizeof handle) == 0; ++i) {
        if (!objects.empty())
            objects += ' ';
        objects += std::string("(handent \"") + handle + "\")";
    }
    if (objects.empty())
        return false;
    char point[100];
    std::snprintf(point, sizeof point, "\n %0.0f,%0.0f,%0.0f\n", base[0], base[1], base[2]);
    return send_command(("_Move " + objects + point).c_str());
}

// Without a MagiCAD interface it returns false and leaves out unwritten; a failed call leaves it
// empty.
bool CMagiLink::value(const char* path, char* out, int32_t size)
{
    magi_link_detail::BstrArg arg(path);
    return magicad_ && invoke_text(magicad_, L"GetValue", &arg.v.v, 1, out, size);
}

bool CMagiLink::value_int(const char* path, int32_t* out)
{
    char text[64];
    int v = 0;
    // Reads the leading integer and ignores what follows, so "12.7" gives 12. On failure *out
    // keeps its former value.
    if (!value(path, text, sizeof text) || std::sscanf(text, "%d", &v) != 1)
        return false;
    *out = v;
    return true;
}

bool CMagiLink::value_float(const char* path, double* out)
{
    char text[64];
    return value(path, text, sizeof text) && std::sscanf(text, "%lf", out) == 1;
}

int32_t CMagiLink::magicad_version()
{
    int32_t version = 0;
    return value_int("/DWG/Version", &version) ? version : 0;
}

bool CMagiLink::project_file(char* out, int32_t size)
{
    // A project path that is read but empty counts as failure, so true means there is a name to
    // use.
    return value("/DWG/EpjFilename", out, size) && out[0] != '\0';
}

bool CMagiLink::ductwork_systems(gwarray* list, int32_t* extractcount, int32_t* supplycount)
{
    *extractcount = 0;
    *supplycount = 0;
    int32_t count = 0;
    if (!value_int("Count(/Project/Ductwork/System)", &count))
        return false;
    // MagiCAD's paths number their items from 1. A failed read ends the whole call with false, but
    // the systems appended before it stay in the list and in the counts.
    for (int32_t i = 1; i <= count; ++i) {
        magi_systemitem item{};
        char path[128];
        std::snprintf(path, sizeof path, "/Project/Ductwork/System[%d]/Name", static_cast<int>(i));
        if (!value(path, item.name, sizeof item.name))
            return false;
        std::snprintf(path, sizeof path, "/Project/Ductwork/System[%d]/ID", static_cast<int>(i));
        if (!value_int(path, &item.id))
            return false;
        std::snprintf(path, sizeof path, "/Project/Ductwork/System[%d]/Type/ID", static_cast<int>(i));
        if (!value_int(path, &item.type))
            return false;
        // Systems of other types are listed as well but counted in neither total.
        if (item.type == MAGI_SYSTEM_SUPPLY)
            ++*supplycount;
        else if (item.type == MAGI_SYSTEM_EXTRACT)
            ++*extractcount;
        gwarray_append(list, &item);
    }
    return true;
}

bool CMagiLink::water_systems(gwarray* list)
{
    int32_t count = 0;
    if (!value_int("Count(/Project/Heating/System)", &count))
        return false;
    int32_t read = 0;
    for (int32_t i = 1; i <= count; ++i) {
        magi_systemitem item{};
        char path[128];
        std::snprintf(path, sizeof path, "/Project/Heating/System[%d]/Name", static_cast<int>(i));
        // Unlike the ductwork list, a failed name or id only ends the reading: the systems read so
        // far are kept, and the call succeeds if there is at least one.
        if (!value(path, item.name, sizeof item.name))
            break;
        std::snprintf(path, sizeof path, "/Project/Heating/System[%d]/ID", static_cast<int>(i));
        if (!value_int(path, &item.id))
            break;
        std::snprintf(path, sizeof path, "/Project/Heating/System[%d]/TEMP/Supply", static_cast<int>(i));
        const bool supply = value_float(path, &item.supply);
        std::snprintf(path, sizeof path, "/Project/Heating/System[%d]/TEMP/Return", static_cast<int>(i));
        const bool ret = value_float(path, &item.ret);
        item.bothtemps = supply && ret;
        // The type comes from the temperatures, with a band of 0.05 against rounding: 7/12 is
        // cooling, 70/40 heating, and 20/20 undetermined. A missing temperature also leaves it
        // undetermined, as the zero left in the item is no reading.
        if (!item.bothtemps)
            item.type = MAGI_SYSTEM_UNDETERMINED;
        else if (item.supply < item.ret - 0.05)
            item.type = MAGI_SYSTEM_COOLING;
        else if (item.supply > item.ret + 0.05)
            item.type = MAGI_SYSTEM_HEATING;
        else
            item.type = MAGI_SYSTEM_UNDETERMINED;
        gwarray_append(list, &item);
        ++read;
    }
    return read > 0;
}

// Gives the size's number from 1, which can be used in an insert command, -1 when the family or
// size is not in the project or there is no MagiCAD interface, and 0 when a value could not be
// read. Callers must therefore test for a positive result.
int32_t CMagiLink::size_index(const char* magiclass, const char* familykey, const char* productkey)
{
    if (!magicad_)
        return -1;
    char path[256];
    int32_t parts = 0;
    std::snprintf(path, sizeof path, "Count(/Project/QPDclass[%s]/Part)", magiclass);
    if (!value_int(path, &parts))
        return 0;
    for (int32_t p = 1; p <= parts; ++p) {
        char key[128];
        std::snprintf(path, sizeof path, "/Project/QPDclass[%s]/Part[%d]/productkey", magiclass, static_cast<int>(p));
        if (!value(path, key, sizeof key))
            return 0;
        // Family keys are compared without regard to case but size keys exactly. The search ends
        // with the first matching family, so a later part with the same key is not looked at.
        if (lstrcmpiA(key, familykey) != 0)
            continue;
        int32_t sizes = 0;
        std::snprintf(path, sizeof path, "Count(/Project/QPDclass[%s]/Part[%d]/Size)", magiclass, static_cast<int>(p));
        if (!value_int(path, &sizes))
            return 0;
        for (int32_t s = 1; s <= sizes; ++s) {
            std::snprintf(path, sizeof path, "/Project/QPDclass[%s]/Part[%d]/Size[%d]/ProductKey", magiclass,
                          static_cast<int>(p), static_cast<int>(s));
            if (!value(path, key, sizeof key))
                return 0;
            if (std::strcmp(key, productkey) == 0)
                return s;
        }
        return -1;
    }
    return -1;
}

int32_t CMagiLink::add_product_data(const CMagiXml& xml)
{
    // An overflowed XML text is incomplete and is not sent. The -2 also stands for a failed call
    // or an answer that is no number; otherwise MagiCAD's own number is returned unchanged.
    if (!magicad_ || xml.overflowed())
        return -2;
    MagiVariant arg;
    arg.v.vt = VT_BSTR;
    arg.v.bstrVal = SysAllocString(xml.text());
    MagiVariant result;
    if (FAILED(invoke(magicad_, L"ManageProductData", DISPATCH_METHOD, &arg.v, 1, &result.v)) ||
        FAILED(VariantChangeType(&result.v, &result.v, 0, VT_I4)))
        return -2;
    return result.v.lVal;
}

char* CMagiLink::create_part(const CMagiXml& xml)
{
    if (!magicad_ || xml.overflowed())
        return nullptr;
    MagiVariant arg;
    arg.v.vt = VT_BSTR;
    arg.v.bstrVal = SysAllocString(xml.text());
    char handle[64];
    // An empty handle means no part to work on, so it is treated like a failed call.
    if (!invoke_text(magicad_, L"CreatePart", &arg.v, 1, handle, sizeof handle) || handle[0] == '\0')
        return nullptr;
    const int32_t n = static_cast<int32_t>(std::strlen(handle)) + 1;
    // The copy includes the terminator and is passed to the caller, who must free it.
    char* out = static_cast<char*>(gwGmalloc(n, 0));
    if (out)
        std::memcpy(out, handle, static_cast<size_t>(n));
    return out;
}

bool CMagiLink::set_part_value(const char* handle, const char* path, const char* text)
{
    if (!magicad_)
        return false;
    magi_link_detail::BstrArg a(handle), b(path), c(text);
    // These are shallow copies; a, b and c keep the strings alive during the call and free them
    // afterwards.
    VARIANT args[] = {a.v.v, b.v.v, c.v.v};
    return SUCCEEDED(invoke(magicad_, L"SetValue", DISPATCH_METHOD, args, 3, nullptr));
}

// The model travels through a binary variable in MagiCAD: it is created with its size, filled with
// the hex text, tied to the part by its number and released at the end. Each step runs only if the
// one before succeeded, apart from the release.
bool CMagiLink::attach_model(const char* handle, CMagiModel* model, const char* params)
{
    if (!magicad_ || !model)
        return false;
    int32_t length = 0;
    BSTR hex = model->hex_bstr(owner_, &length);
    if (!hex)
        return false;
    MagiVariant id, size, text;
    id.v.vt = VT_I4;
    id.v.lVal = 1;
    size.v.vt = VT_I4;
    size.v.lVal = length;
    text.v.vt = VT_BSTR;
    // The variant takes over the BSTR and frees it on return; the arrays below merely borrow it.
    text.v.bstrVal = hex;
    VARIANT create[] = {id.v, size.v};
    VARIANT fill[] = {id.v, text.v};
    bool ok = SUCCEEDED(invoke(magicad_, L"CreateBinVar", DISPATCH_METHOD, create, 2, nullptr)) &&
              SUCCEEDED(invoke(magicad_, L"SetBinVar", DISPATCH_METHOD, fill, 2, nullptr));
    std::string value = params ? params : "";
    if (!value.empty())
        value += ";";
    // Parameters "A=1" become "A=1;CAT=0", and empty or null ones just "CAT=0", without a leading
    // semicolon.
    value += "CAT=0";
    ok = ok && set_part_value(handle, "/Part/Geometry/Source[0]/Pyrrin/binvar", "1") &&
         set_part_value(handle, "/Part/Geometry/Source[0]/Pyrrin/Params", value.c_str());
    // Released whatever happened above, since the number 1 is fixed and the next model uses it
    // again. Its result does not affect the return value.
    invoke(magicad_, L"ReleaseBinVar", DISPATCH_METHOD, &id.v, 1, nullptr);
    return ok;
}

bool CMagiLink::make_package(const char* mainhandle, const gwszarray* handles)
{
    if (!mainhandle || !*mainhandle)
        return false;
    std::string list;
    char handle[64];
    for (int32_t i = 0; gwszarray_get(handles, i, handle, sizeof handle) == 0; ++i) {
        if (!list.empty())
            list += ' ';
        list += handle;
    }
    if (list.empty())
        return false;
    // The member list is set before the behaviour values. The first failure stops the rest, and
    // settings already made are not taken back.
    return set_part_value(mainhandle, "/Part/Package/PartList", list.c_str()) &&
           set_part_value(mainhandle, "/Part/Package/Behaviour/MOVE", "All") &&
           set_part_value(mainhandle, "/Part/Package/Behaviour/BOM", "Main");
}

void CMagiLink::write_answer()
{
    MagiVariant result;
    std::wstring answer;
    // This GetLastError is MagiCAD's method, not the Windows function. If it fails or gives no
    // text, the answer stays empty and an empty file is still written.
    if (magicad_ && SUCCEEDED(invoke(magicad_, L"GetLastError", DISPATCH_METHOD, nullptr, 0, &result.v)) &&
        result.v.vt == VT_BSTR && result.v.bstrVal)
    {
        const UINT length = SysStringLen(result.v.bstrVal);
        const UINT most = static_cast<UINT>(MAGI_ANSWER_SIZE);
        // The length is cut at MAGI_ANSWER_SIZE characters, not bytes.
        answer.assign(result.v.bstrVal, length < most ? length : most);
    }
    const std::string path = std::string(cadexp_module_folder()) + "\\FROM_MAGICAD.TXT";
    // Removing the old file first keeps an earlier answer from being taken for this one if the new
    // file cannot be created.
    DeleteFileA(path.c_str());
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    // The text is written as UTF-16 without a byte order mark or terminator, two bytes for each
    // wchar_t.
    WriteFile(file, answer.data(), static_cast<DWORD>(answer.size() * sizeof(wchar_t)), &written, nullptr);
    CloseHandle(file);
}
