// CMagiLink: the COM connection of the product insertion to a running
// AutoCAD and MagiCAD. Every object is driven through automation by member
// name; the members each operation uses are named with it below, and the
// test stand-in (cadexport/standin) answers the same ones.
#pragma once

#include <windows.h>

#include <oleauto.h>
#include <stdint.h>

#include "gwarray.h"
#include "link/magi_link_ids.h"
#include "link/magi_xml.h"

class CMagiModel;

enum {
    MAGI_SYSTEM_NAME_SIZE = 41,
    MAGI_SYSTEM_SUPPLY = 0,
    MAGI_SYSTEM_EXTRACT = 1,
    MAGI_SYSTEM_COOLING = 10,
    MAGI_SYSTEM_HEATING = 11,
    MAGI_SYSTEM_UNDETERMINED = 12,
    MAGI_ANSWER_SIZE = 1000,
};

// One ductwork or water system of the MagiCAD project (kept in a gw array).
struct magi_systemitem {
    int32_t id;
    char name[MAGI_SYSTEM_NAME_SIZE];
    int32_t type;
    bool bothtemps;
    double supply;
    double ret;
};

class CMagiLink {
public:
    // Messages are owned by this window.
    explicit CMagiLink(HWND owner);
    ~CMagiLink();
    CMagiLink(const CMagiLink&) = delete;
    CMagiLink& operator=(const CMagiLink&) = delete;

    // COM for the thread, AutoCAD, then MagiCAD's drawing and main objects;
    // each failure tells its message. True when all are held.
    bool connect();
    // Releases every interface and COM.
    void disconnect();
    // The AutoCAD generation connected (0 oldest .. 9), -1 when none.
    int acad_generation() const;
    // True once a call found AutoCAD or MagiCAD gone (its process died or
    // dropped the connection); every later call then fails at once.
    bool lost() const { return lost_; }

    // AutoCAD: property "HWND" of the application.
    bool autocad_to_front();
    // The active document's (property "ActiveDocument") "SendCommand".
    bool send_command(const char* text);
    // The document's "GetVariable" of "VIEWCTR".
    bool view_centre(double out[3]);
    // The newest generations: "GetAcadState" and its "IsQuiescent"; older
    // ones: whether an escape cannot be sent.
    bool autocad_busy();
    bool is_64bit_windows();
    bool move_part(const char* handle, const double base[3]);
    bool move_parts(const gwszarray* handles, const double base[3]);

    // MagiCAD project values by XML path (member "GetValue").
    int32_t magicad_version();
    bool project_file(char* out, int32_t size);
    bool ductwork_systems(gwarray* list, int32_t* extractcount, int32_t* supplycount);
    bool water_systems(gwarray* list);
    int32_t size_index(const char* magiclass, const char* familykey, const char* productkey);

    // MagiCAD parts: "ManageProductData", "CreatePart", "SetValue", the
    // binary variables ("CreateBinVar", "SetBinVar", "ReleaseBinVar") and
    // "GetLastError".
    int32_t add_product_data(const CMagiXml& xml);
    // The new part's handle as ANSI text in a gw block (gwGfree), or null.
    char* create_part(const CMagiXml& xml);
    bool set_part_value(const char* handle, const char* path, const char* value);
    bool attach_model(const char* handle, CMagiModel* model, const char* params);
    bool make_package(const char* mainhandle, const gwszarray* handles);
    // MagiCAD's last error text into FROM_MAGICAD.TXT of the module folder.
    void write_answer();

    // A numbered message (language text with its English default).
    void message(int32_t number, const char* english);
    // The text of message `number` (its English default when the language
    // has none; `english` itself for number 0).
    void message_text(int32_t number, const char* english, char* out, int32_t size);

private:
    bool connect_acad();
    bool connect_running(const wchar_t* progid, const IID& iid, IDispatch** out, int32_t notreg,
                         const char* notregtext, int32_t notrun, const char* notruntext, const char* noquery);
    IDispatch* acad() const;
    IDispatch* active_document();
    HRESULT invoke(IDispatch* object, const wchar_t* name, WORD kind, VARIANT* args, UINT count, VARIANT* result);
    bool invoke_text(IDispatch* object, const wchar_t* name, VARIANT* args, UINT count, char* out, int size);
    bool value(const char* path, char* out, int32_t size);
    bool value_int(const char* path, int32_t* out);
    bool value_float(const char* path, double* out);

    HWND owner_;
    IDispatch* magicad_ = nullptr;
    IDispatch* drawing_ = nullptr;
    IDispatch* acad_[MAGI_ACAD_GENERATIONS] = {};
    bool com_ = false;
    bool lost_ = false;
};
