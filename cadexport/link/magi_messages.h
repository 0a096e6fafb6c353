// The three XML messages of the product insertion to MagiCAD: the product
// data of the temporary product database (ManageProductData), an air part
// (a collar or connection) and a hood body (CreatePart). Each failure shows
// its message and leaves MagiCAD's answer in FROM_MAGICAD.TXT.
#pragma once

#include <stdint.h>

class CMagiLink;
class CMagiModel;

// The MagiCAD identity of a product: class and the user's and the
// database's keys.
struct magi_product_ref {
    const char* magiclass;
    const char* usercode;
    const char* familykey;
    const char* productkey;
};

// One air part of a product: which side, the system it joins, where it sits.
struct magi_air_part {
    bool extract;      // else a supply or capture part
    int32_t system;    // 0: no system
    double position[3];
    bool turned;       // faces -x
    double airflow;    // l/s
};

// The result of a ManageProductData that never got MagiCAD's answer: the
// message would not fit or the call failed.
enum { MAGI_NOT_ANSWERED = -2 };

// Adds the product of the temporary product database `qpdfile` to the
// project. False, with text 24132 (and 24134 for MagiCAD's code -1067),
// when MagiCAD refuses it or the message would not fit, without a second
// message when the link was lost to a dead MagiCAD before the call;
// `result`, when given, gets MagiCAD's result code or MAGI_NOT_ANSWERED.
bool magi_send_product_data(CMagiLink& link, const char* qpdfile, const magi_product_ref& product,
                            const char* variable, const char* nationalcode, const char* deviceid,
                            int32_t* result = nullptr);

// Creates the air part; its handle in a gw block (gwGfree), or null after
// text 24132 (none when the link was already lost).
char* magi_create_air_part(CMagiLink& link, const magi_product_ref& product, const magi_air_part& part);

// Creates the hood body of product `code` on the extract system (else the
// supply system) and attaches its model with the parameter text; the
// handle in a gw block (gwGfree), or null after text 24132.
char* magi_create_hood_body(CMagiLink& link, const char* code, int32_t extractsystem, int32_t supplysystem,
                            const double position[3], bool turned, CMagiModel* model, const char* params);
