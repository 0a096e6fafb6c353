/*
 * Loads method libraries by name into a small cache, runs their entries on a call block and
 * remembers how the last ordinary call ended. Both call functions get the module from the loader
 * and send drawing and group-edit entries to handlers in the program instead of the library's
 * entry. Named exports of the design module take a second route through the same cache. Either way
 * a guard object marks the library busy during the call, because a nested call may load another
 * library and need a slot.
 */
#include "mlib_host.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "app_mainwnd.h"
#include "app_provisional.h"
#include "app_menus.h"
#include "app_settings.h"
#include "grp_glue.h"
#include "language/qlg_texts.h"
#include "messages/qa_msgbox.h"
#include "psel_product.h"
#include "rowdraw_method.h"

// Every block this host fills has the shipped layout.
static_assert(sizeof(ombr_methoddatatype) == OMBR_BLOCK_SIZE_32 + OMBR_HANDLE_GROWTH, "method call block");

namespace mlib_host_detail {

typedef int16_t(WINAPI* ombr_entryfn)(ombr_methoddatatype*);
typedef int(WINAPI* block_fn)(ombr_methoddatatype*);
typedef int(WINAPI* window_fn)(HWND);

struct Slot {
    HMODULE module;
    char name[MLIB_LIBNAME_SIZE];
    int running;  // calls of this library on the stack
};

// Slots 0 to count - 1 are in use without gaps; the lookups rely on this and eviction restores it.
struct Cache {
    int count = 0;
    Slot slots[MLIB_CACHE_SLOTS] = {};
};

Cache g_cache;
// A result of -1 stands for no completed call, which makes both queries on the last call answer 0.
mlib_lastcalltype g_last = {"", 0, -1};

// Language text `number` (the English when it is missing) in an information
// box, with the name it is about on a line of its own when one is given.
void info(int number, const char* english, const std::string& name = std::string())
{
    char text[400];
    qlg_copy_def(text, number, sizeof text, english);
    qa_msgbox(app_mainwnd(), 1, name.empty() ? text : (std::string(text) + "\r\n" + name).c_str());
}

// Letters and digits only: anything else could name a file outside the
// program folder or another file than the library meant.
bool plain_name(const char* name)
{
    if (name[0] == '\0')
        return false;
    // isalnum is undefined for negative values, so a char above 127 has to go through unsigned
    // char first.
    for (const char* p = name; *p; ++p)
        if (!std::isalnum(static_cast<unsigned char>(*p)))
            return false;
    return true;
}

std::string full_name(const char* library)
{
    std::string folder = app_settings().programfolder;
    return folder + "\\" + library + ".DLL";
}

// Null for a module the cache does not hold, such as the program's own handle; the busy guard then
// does nothing.
Slot* slot_of(HMODULE module)
{
    for (int i = 0; i < g_cache.count; ++i)
        if (g_cache.slots[i].module == module)
            return &g_cache.slots[i];
    return nullptr;
}

// Frees the last library whose call is not running; false when every one is.
bool evict_one()
{
    // Searches from the newest slot down. With slots A, B, C and only C running, B is freed and C
    // moves from index 2 to 1, so a Slot pointer must not be kept across a load.
    for (int i = g_cache.count - 1; i >= 0; --i) {
        if (g_cache.slots[i].running > 0)
            continue;
        FreeLibrary(g_cache.slots[i].module);
        for (int j = i; j + 1 < g_cache.count; ++j)
            g_cache.slots[j] = g_cache.slots[j + 1];
        --g_cache.count;
        g_cache.slots[g_cache.count] = Slot{};
        return true;
    }
    return false;
}

// Marks the library busy while one of its entries runs, so the cache never
// frees it under the call.
class RunningCall {
public:
    explicit RunningCall(HMODULE module) : module_(module)
    {
        if (Slot* s = slot_of(module_))
            ++s->running;
    }
    ~RunningCall()
    {
        if (Slot* s = slot_of(module_))
            --s->running;
    }
    RunningCall(const RunningCall&) = delete;
    RunningCall& operator=(const RunningCall&) = delete;

private:
    // The handle, not a Slot pointer: an eviction during the call can shift the slot, so the
    // destructor looks it up again.
    HMODULE module_;
};

void fill_host_fields(ombr_methoddatatype* block)
{
    const app_settingstype& s = app_settings();
    std::strncpy(block->userprofile, s.productprofile, sizeof block->userprofile - 1);
    block->userprofile[sizeof block->userprofile - 1] = '\0';
    block->kind = 'D';
    block->etobeam = s.etobeam;
}

// One export serves all methods of a library; the number stored in the block tells it which to
// run. Returns -2 after a message when the export is missing, else the entry's 16-bit result
// widened to int.
int run_entry(HMODULE module, const mlib_methodtype* entry, ombr_methoddatatype* block)
{
    FARPROC proc = GetProcAddress(module, "_ombr_entry@4");
    if (!proc) {
        info(1959, "Cannot find methodfunction!");
        return -2;
    }
    block->method = entry->number;
    RunningCall running(module);
    const int16_t result = reinterpret_cast<ombr_entryfn>(reinterpret_cast<void*>(proc))(block);
    return result;
}

// Runs a named export of the design module with the argument: -1 when the
// module cannot be loaded (after the loader's message), missingResult after
// the message of language text missingText (missingMessage its English) when
// it lacks the export.
template <typename Fn, typename Arg>
int run_dsg_export(const char* decoratedName, int missingText, const char* missingMessage, int missingResult,
                   Arg argument)
{
    // Stays null only when loading failed, which separates that case from a loaded module without
    // the export.
    HMODULE module = nullptr;
    FARPROC proc = mlib_dsg_export(decoratedName, &module);
    if (!module)
        return -1;
    if (!proc) {
        info(missingText, missingMessage);
        return missingResult;
    }
    RunningCall running(module);
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(proc))(argument);
}

} // namespace mlib_host_detail

const mlib_lastcalltype& mlib_last_call()
{
    return mlib_host_detail::g_last;
}

void mlib_forget_last_call()
{
    mlib_host_detail::g_last = {"", 0, -1};
}

// The cache owns the returned handle, so callers must not free it, and it can go stale once
// another library is loaded. "TAVDRCONFIG" means the running program itself and takes no slot.
// Null comes back after a message.
HMODULE mlib_load(const mlib_methodtype* entry)
{
    namespace d = mlib_host_detail;
    if (_stricmp(entry->library, "TAVDRCONFIG") == 0)
        return GetModuleHandleW(nullptr);
    for (int i = 0; i < d::g_cache.count; ++i)
        if (_stricmp(d::g_cache.slots[i].name, entry->library) == 0)
            return d::g_cache.slots[i].module;
    const std::string file = d::full_name(entry->library);
    // The name is tested first, so a rejected name evicts nothing. When the cache is full and
    // every library is running, the load is refused.
    if (!d::plain_name(entry->library) || (d::g_cache.count == MLIB_CACHE_SLOTS && !d::evict_one())) {
        d::info(26000, "Cannot load methodlibrary", file);
        return nullptr;
    }
    // Given a full path, this flag makes Windows look for the library's own dependencies in its
    // folder first.
    HMODULE module = LoadLibraryExA(file.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!module) {
        d::info(26000, "Cannot load methodlibrary", file);
        return nullptr;
    }
    d::Slot& slot = d::g_cache.slots[d::g_cache.count++];
    slot.module = module;
    std::snprintf(slot.name, MLIB_LIBNAME_SIZE, "%s", entry->library);
    slot.running = 0;
    return module;
}

// Busy counts are not consulted here, so no library entry may be on the stack when this runs.
// Handles handed out earlier become invalid.
void mlib_free_all()
{
    namespace d = mlib_host_detail;
    for (int i = 0; i < d::g_cache.count; ++i)
        FreeLibrary(d::g_cache.slots[i].module);
    d::g_cache = d::Cache{};
}

int mlib_cache_count()
{
    return mlib_host_detail::g_cache.count;
}

const char* mlib_cache_name(int slot)
{
    namespace d = mlib_host_detail;
    return slot >= 0 && slot < d::g_cache.count ? d::g_cache.slots[slot].name : nullptr;
}

// Records the call as failed before anything runs and stores the real result only at the end, so a
// library that cannot be loaded or lacks the entry leaves -1 behind.
int mlib_call(const mlib_methodtype* entry, ombr_methoddatatype* block)
{
    namespace d = mlib_host_detail;
    std::snprintf(d::g_last.library, MLIB_LIBNAME_SIZE, "%s", entry->library);
    d::g_last.number = entry->number;
    d::g_last.result = -1;
    d::fill_host_fields(block);
    // Cleared so that values from an earlier call on the same block are not taken for this call's
    // output.
    block->npictures = 0;
    block->designstate = 0;
    int result = -1;
    if (entry->kind == MLIB_KIND_GROUP_EDIT) {
        result = mlib_beam_group_call(block, -1);
    } else if (entry->kind == MLIB_KIND_DRAWING) {
        result = mlib_no_drawing_method(block);
    } else {
        HMODULE module = mlib_load(entry);
        if (!module)
            return -1;
        result = d::run_entry(module, entry, block);
        if (result == -2)
            return result;
    }
    d::g_last.result = static_cast<int16_t>(result);
    return result;
}

// Unlike the ordinary call, this leaves the last-call record, the picture count and the design
// state alone. The library is loaded even for drawing and group-edit entries, so a failed load
// returns -1 with the block untouched. The interactive flag is set only while the method runs.
int mlib_call_design(const mlib_methodtype* entry, ombr_methoddatatype* block)
{
    namespace d = mlib_host_detail;
    HMODULE module = mlib_load(entry);
    if (!module)
        return -1;
    block->method = entry->number;
    block->interactive = 1;
    d::fill_host_fields(block);
    int result;
    if (entry->kind == MLIB_KIND_DRAWING)
        result = mlib_no_drawing_method(block);
    else if (entry->kind == MLIB_KIND_GROUP_EDIT)
        result = mlib_beam_group_call(block, -1);
    else
        result = d::run_entry(module, entry, block);
    block->interactive = 0;
    return result;
}

// Any result from 0 up counts here, while the diagram query accepts exactly 0.
int mlib_is_design_method()
{
    const mlib_lastcalltype& l = mlib_host_detail::g_last;
    return l.result >= 0 && _stricmp(l.library, "TAVDSG") == 0 && l.number < 500 && psel_method_shown() >= 0 ? 1
                                                                                                             : 0;
}

int mlib_has_diagram()
{
    const mlib_lastcalltype& l = mlib_host_detail::g_last;
    if (l.result != 0)
        return 0;
    // The last digit decides for TAVDGR: 121 gives 1 and has a diagram, 123 gives 3 and has none.
    // A negative number leaves a remainder of 0 or below, hence the lower bound.
    const int digit = l.number % 10;
    if (_stricmp(l.library, "TAVDGR") == 0 && l.number < 1000 && digit >= 0 && digit <= 2)
        return 1;
    return _stricmp(l.library, "TAVDSG") == 0 && l.number < 500 ? 1 : 0;
}

// A null return has two causes; *module tells them apart, being null only when the library could
// not be loaded.
FARPROC mlib_dsg_export(const char* decoratedName, HMODULE* module)
{
    mlib_methodtype entry = {};
    // The cache compares names without case, so this shares a slot with entries that spell it
    // "TAVDSG".
    std::strcpy(entry.library, "TavDsg");
    *module = mlib_load(&entry);
    return *module ? GetProcAddress(*module, decoratedName) : nullptr;
}

// Any editor result other than 0 is passed on and leaves the order rows unchanged. The block's
// parent window must be set beforehand.
int mlib_beam_group_call(ombr_methoddatatype* block, int32_t posIndex)
{
    const int result = mlib_host_detail::run_dsg_export<mlib_host_detail::block_fn>(
        "_beam_group_edit@4", 1939, "Not compatible dsg module", -1, block);
    if (result != 0)
        return result;
    grp_block_to_position(block->parent, block, posIndex);
    // A negative index means the rows went into a new position, so the window is switched to the
    // selected products to show it.
    if (posIndex < 0 && IsWindow(block->parent)) {
        app_show_selected_products(block->parent);
        app_refresh(block->parent);
    }
    return 0;
}

// Missing export and failed load give different results here, -2 and -1, whereas the group editor
// returns -1 for both.
int mlib_custom_silencer_list(HWND parent)
{
    return mlib_host_detail::run_dsg_export<mlib_host_detail::window_fn>("_custom_silencer_list_dlg@4", 1959,
                                                                       "Cannot find methodfunction!", -2, parent);
}
