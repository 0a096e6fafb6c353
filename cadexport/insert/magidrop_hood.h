// The kitchen hood insertion into MagiCAD: a hood goes in as up to three
// products (exhaust, supply and capture jet part), each with an air part
// per collar, and a hood body carrying the model, packaged with its collars.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "dialogs/magi_dialogs.h"
#include "gwarray.h"
#include "ombr_methoddata.h"

class CMagiLink;
class CMagiModel;
class CMagiProductDb;

// The hood as the caller knows it.
struct magidrop_hood_product {
    HWND owner;           // of the messages and the dialog
    const char* code;
    const char* plenumcode;
    const char* modelname;
    const qa_propar* pairs;
    int32_t npairs;
    const char* accessories;
    const char* params;   // the product's parameter text ("key=value|...")
    float adjust[2];
};

// The parts' classes of the hood flags: "JIZ" for the exhaust part, "QIW"
// for a supply and for a capture part, empty for a part not made.
void magidrop_hood_classes(int16_t hoodflags, const char** supply, const char** capture);
// The capture jets' airflow of the hood: from its lengths "L" and "W" and
// the open ends of "WE" (2 both, L left, R right).
float magidrop_hood_capture_airflow(const char* params);

// The hood's product database set up and its parts created (the dialog
// data's capture airflow for a capture part); false after the message.
bool magidrop_hood_products(HWND owner, CMagiProductDb& db, const magidrop_hood_product& hood, int16_t hoodflags,
                            const magidrop_data& data);
// The systems a hood needs: at least one extract system and, with a supply
// or capture part, one supply system; false after message 24136.
bool magidrop_hood_systems(CMagiLink& link, gwarray* ducts, int16_t hoodflags);
// Each part of the database given to MagiCAD and, when taken, its collars
// created at `position` plus each collar point of the model; the handles
// are appended to `handles`.
void magidrop_hood_parts(CMagiLink& link, CMagiProductDb& db, int16_t hoodflags, CMagiModel& model,
                         const char* modelparams, const magidrop_data& data, const double position[3], bool turned,
                         gwszarray* handles);
// The hood body at `position` with its model, packaged with the collar
// handles; its handle in a gw block (gwGfree), or null after the message.
char* magidrop_hood_body(CMagiLink& link, const char* code, CMagiModel& model, const char* modelparams,
                         const magidrop_data& data, const double position[3], bool turned, const gwszarray* collars);

// The whole insertion of one hood (after the checks): parts, dialog,
// products, placement at the view centre, parts, body and the move that
// leaves the user placing it. 0 when it was carried out or MagiCAD refused
// the body (its message shown), -1 when it ended early otherwise.
int magidrop_insert_hood(CMagiLink& link, CMagiProductDb& db, const magidrop_hood_product& hood,
                          int16_t hoodflags, magidrop_data* data);
