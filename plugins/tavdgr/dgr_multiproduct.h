// One diagram with the curves of up to ten products for comparing them:
// pressure curves (or k-lines of measured pressure) labelled with each
// product's name, joined by lines of equal LpA.
#pragma once

#include <windows.h>

#include <stddef.h>
#include <stdint.h>

enum {
    DGR_MP_PRODUCTS = 10,
    DGR_MP_CODE = 22,
    DGR_MP_LABEL = 21,
    DGR_MP_PARAMS = 600,
    DGR_MP_TITLE = 31,
    DGR_MP_LPA_POINTS = 100,
    DGR_MP_COEFFICIENTS = 10,
};

#pragma pack(push, 1)
struct multiproduct_entrytype {
    int16_t method;
    char code[DGR_MP_CODE];
    char label[DGR_MP_LABEL];
    char params[DGR_MP_PARAMS];
};

// The caller's request; texts need not be terminated within their fields.
struct multiproduct_diagramtype {
    HDC dc;
    HWND owner;
    char title[DGR_MP_TITLE];
    float lpamin, lpamax, lpastep; // used when maximum and step are above 0.1
    uint8_t airflowgiven;
    float qvmin, qvmax;
    uint8_t pressuregiven;
    float dpmin, dpmax;
    int16_t count;
    multiproduct_entrytype products[DGR_MP_PRODUCTS];
};
#pragma pack(pop)
static_assert(sizeof(multiproduct_entrytype) == 645, "a product entry of the request is 645 bytes");
#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(multiproduct_diagramtype) == 6521, "the multiproduct request is 6,521 bytes");
static_assert(offsetof(multiproduct_diagramtype, lpamin) == 39 && offsetof(multiproduct_diagramtype, airflowgiven) == 51 &&
                  offsetof(multiproduct_diagramtype, pressuregiven) == 60 &&
                  offsetof(multiproduct_diagramtype, count) == 69 && offsetof(multiproduct_diagramtype, products) == 71,
              "the multiproduct request's fields");
#endif

struct dgr_mpheadertype {
    char title[DGR_MP_TITLE];
    int16_t count;
    uint8_t lpalines;
    float lpamin, lpamax, lpastep;
    int16_t conversion, velocityaxis;
    int16_t pressurekind;
    int16_t measured;
    uint8_t airflowfixed;
    float qvmin, qvmax;
    uint8_t pressurefixed;
    float dpmin, dpmax;
};

struct dgr_mpproducttype {
    char code[DGR_MP_CODE + 1];
    char label[DGR_MP_LABEL + 1];
    int32_t lpacurves;
    int32_t lpacount;
    float lpa[DGR_MP_LPA_POINTS][3]; // airflow, pressure, LpA
    int32_t coefficientcount;
    float coefficients[DGR_MP_COEFFICIENTS];
    float n;
};

// The last call's header and accepted products, in drawing order.
extern dgr_mpheadertype dgr_mp_header;
extern dgr_mpproducttype dgr_mp_products[DGR_MP_PRODUCTS];

// Exported as "_multiproduct_diagram@4": 0 drawn (also with products left
// out, or none), -1 when the technical database cannot be opened.
extern "C" int16_t WINAPI multiproduct_diagram(multiproduct_diagramtype* request);
