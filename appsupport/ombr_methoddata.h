// The method call block: the record a host fills for a product row and passes
// to a method library's entry, with the design records it carries (room, case
// data, operating point, layout, devices, air data, person, drawing data,
// silencer, user limits, panel and beam rows). Every module compiles against
// this one layout, so it is packed: no gaps, field order and widths exact.
// Texts are zero-terminated narrow arrays (one character less than their
// width) unless marked wide. Fields named by a three-letter key travel under
// that key in the design-data text; "reserved" stretches never do, and the
// modules that use them give them their meaning.
#pragma once

#include <windows.h>

#include <stddef.h>
#include <stdint.h>

#include "gwdate.h"

enum {
    QA_PROPAR_KEY_MAX = 4,     // characters of a property pair's key
    QA_PROPAR_VALUE_MAX = 10,  // characters of a property pair's value
    QA_PROPAR_SLOTS = 40,      // slots of every property pair array
    QA_ACCESSORY_SIZE = 301,   // width of an accessory list
    DSG_BANDS = 8,             // octave bands 63 Hz to 8 kHz
    DSG_WALLS = 4,
    DSG_SURFACES = 2,
    OMBR_PANEL_ROWS = 3,
    OMBR_BEAM_ROWS = 7,
    OMBR_RESULT_SIZE = 1001,   // wide characters of the result text
};

static_assert(sizeof(wchar_t) == 2, "wide texts of the block are 16-bit characters");

#pragma pack(push, 1)

// One product parameter: a key of at most 4 and a value of at most 10
// characters. Arrays of them have QA_PROPAR_SLOTS slots and a 16-bit count of
// the slots in use; slots beyond the count are undefined.
typedef struct qa_propar {
    char key[QA_PROPAR_KEY_MAX + 1];
    char value[QA_PROPAR_VALUE_MAX + 1];
} qa_propar;

// The room. Lengths in metres, temperatures in degrees Celsius, humidities
// in percent, powers in watts.
typedef struct dsg_roomdatatype {
    int16_t status;     // 1 set up by default, 3 read from text; written when above 0
    char rcd[11];       // room code
    char rnm[31];       // room name
    int16_t rrt;        // room type of the room dialog
    float rle;          // length
    float rwi;          // width
    float rhe;          // height
    float rhz;          // occupied zone height
    float rdz;          // occupied zone wall distance
    int16_t rcs;        // cooling mode: which cooling value is given (2: RDS)
    float rts;          // cooling room temperature
    float rds;          // cooling value
    float rrs;          // cooling relative humidity
    int16_t rcw;        // heating mode, as rcs for RDW
    float rtw;          // heating room temperature
    float rdw;          // heating value
    float rrw;          // heating relative humidity
    float rpc;          // required cooling power
    float rph;          // required heating power
    int16_t rac;        // absorption class 0 to 5, 5 user defined
    float ra[DSG_BANDS]; // absorption coefficients, RA0 to RA7
    float rqr;          // load values
    float rq2;
    float rq3;
    char rnt[201];      // note
    uint8_t reserved[80];
} dsg_roomdatatype;

// A wall of the case data; its items travel with the wall index appended
// ("WH%d").
typedef struct dsg_walltype {
    float wh;
    float ww;
    float wa;
    int16_t wt;
    int16_t w1;
    float w2;
    float w3;
    float w4;
    float w5;
    float w6;
    float w7;
    float w8;
    float ws;
    float wl;
    float wi;
    float wu;
    uint8_t reserved[80];
} dsg_walltype;

// A surface of the case data; its items travel with the surface index
// appended ("CL%d").
typedef struct dsg_surfacetype {
    float cl;
    float cw;
    float ca;
    int16_t ct;
    float cs;
    float cl2;          // second length, under "CL%d" as well
    float ci;
    float cu;
    uint8_t reserved[80];
} dsg_surfacetype;

// The case data of the room: its walls and surfaces.
typedef struct dsg_casedatatype {
    int16_t status;     // 3 when SIN was read
    int16_t sin;        // written when not 0
    float sam;
    float sir;
    int16_t sch;
    uint8_t reserved[60];
    dsg_walltype walls[DSG_WALLS];
    dsg_surfacetype surfaces[DSG_SURFACES];
} dsg_casedatatype;

// The operating point of a design, set by the conversions and the libraries.
typedef struct dsg_operatingpointtype {
    char code[31];          // product code the point belongs to
    char dampercode[6];     // short code of the damper kind
    int16_t airflowflag;    // 2 set from design data, 1 set by the main program
    float airflow;          // of one device
    int16_t pressureflaga;
    float pressurea;        // pressure drop
    int16_t pressureflagb;
    float pressureb;        // pressure drop
    int16_t damperflag;
    float damper;           // damper setting
    float aqposition;       // adjustable air quantity position
    uint16_t operatingflag; // BUB of the beam row after reading design data
    int16_t outvalue;       // written by the diagram plug-in
    uint8_t reserved[70];
} dsg_operatingpointtype;

// The installation of the devices in the room.
typedef struct dsg_layouttype {
    char code[31];      // product code the layout belongs to
    int16_t status;     // 3 read from text
    int16_t imp;        // the method's variant flag (not the pattern: see iln)
    float iih;          // spacing
    float ias;
    int16_t inr;        // rows
    int16_t inc;        // columns
    int16_t nsupply;    // INT: supply devices
    int16_t nexhaust;   // INV: exhaust devices
    int16_t nplain;     // INW: plain panels
    int16_t iln;        // layout pattern the devices are placed by (601, 602, ...)
    int16_t ivp;
    int16_t ivl;
    int16_t ir[20];     // row positions
    int16_t ic[20];     // column positions
    int16_t it[50];     // supply index list
    int16_t ig[50];     // exhaust index list
    int16_t ij[50];     // plain panel index list
    int16_t cfi;        // coil flag
    float cvl;          // coil value
    int16_t ivf;        // layout flags; bit 0 is read by the room view
    uint8_t reserved[78];
} dsg_layouttype;

// Device record of a mixing or slot diffuser. A device record holds the
// heating data of the product of its first code and the cooling data of
// the product of its second.
typedef struct dsg_mixingdatatype {
    char heatcode[31];
    char coolcode[31];
    int16_t mjaflag;
    float mja;
    int16_t mapflag;
    float map;
    int16_t summerflag;
    int8_t mas;
    float mqs;          // summer airflow
    float mts;          // summer temperature
    float md1;
    float mp1;
    int16_t winterflag;
    int8_t maw;
    float mqw;          // winter airflow
    float mtw;          // winter temperature
    float md5;
    float mp5;
    int16_t msflag;     // of MSF and MSB
    int16_t msf;
    int16_t msb;
    int16_t mppflag;
    float mpp;
    int16_t msd;
    uint8_t reserved[68];
} dsg_mixingdatatype;

// Device record of a displacement device.
typedef struct dsg_displacementdatatype {
    char heatcode[31];
    char coolcode[31];
    int16_t summerflag;
    float dqs;          // summer airflow
    float dts;          // summer temperature
    int16_t winterflag;
    float dqw;          // winter airflow
    float dtw;          // winter temperature
    float dto;
    float dzp;
    uint8_t dsw;        // summer and winter airflows locked together (DSW)
    uint8_t reserved[79];
} dsg_displacementdatatype;

// Airflows, pressures and sound of the supply (O) and exhaust (E) side. QM
// and QV are the two airflows, DP the design pressure loss, AD the damper
// value; each value has a presence flag before it.
typedef struct dsg_airdatatype {
    char code[31];          // product code the data belong to
    int16_t oqmflag;
    float oqm;
    int16_t oqvflag;
    float oqv;
    int16_t odpflag;
    float odp;
    int16_t oadflag;
    float oad;
    int16_t olbflag;
    float olb;              // sound level
    float ol[DSG_BANDS];    // octave-band levels, OL0 to OL7
    float orn;              // NR value
    float ocn;              // NC value
    int16_t olrflag;
    float olr;              // room sound level
    float oroom[DSG_BANDS]; // room octave-band levels, OR0 to OR7
    float orr;              // room NR value
    float ocr;              // room NC value
    int16_t eqmflag;
    float eqm;
    int16_t eqvflag;
    float eqv;
    int16_t edpflag;
    float edp;
    int16_t eadflag;
    float ead;
    int16_t elbflag;
    float elb;
    float el[DSG_BANDS];    // EL0 to EL7
    float ern;
    float ecn;
} dsg_airdatatype;

// Persons shown in the room.
typedef struct dsg_persontype {
    int16_t status;     // 3 read from text
    int16_t hiu;        // above 0: the room views draw the person
    int16_t hpo;        // where the person stands relative to the beam
    uint8_t reserved[88];
} dsg_persontype;

// Title-block data of drawings.
typedef struct qa_drawingdata {
    char name[31];      // given by the caller of the reader
    char pdr[11];       // drawn by
    gwdate pda;         // date
    char pcl[21];       // client
    char ppj[21];       // project
    char ppr[41];       // product
    char pdn[41];       // document number
    char ptn[41];       // tag number
    char pmi[11];       // modification issue
    char pmo[81];       // modification
    char pmb[11];       // modified by
    gwdate pdm;         // modification date
    qa_propar params[QA_PROPAR_SLOTS]; // extra parameters, under "_" and their key
    int16_t nparams;
    uint8_t reserved[80];
} qa_drawingdata;

// The chosen user silencer.
typedef struct dsg_silencerdatatype {
    wchar_t sid[21];    // name of a user silencer; empty: none
    int16_t sdw;        // duct width
    int16_t sdh;        // duct height
    int16_t sdl;        // length
    float sl[DSG_BANDS]; // attenuations, SL0 to SL7
    int16_t value;      // not in the text
} dsg_silencerdatatype;

// Limits the user set for the design: lower and upper value of each pair,
// in force by bits of the flag words.
typedef struct dsg_userlimitstype {
    int16_t uss;        // cooling limit bits
    int16_t usw;        // heating limit bits
    float uc1, uc2;     // chamber pressure, Pa; bit 4
    float uc3, uc4;     // total pressure drop, Pa; bit 8
    float uq1, uq2;     // airflow, l/s; bit 2
    float um1, um2;     // cooling water mass flow, kg/s; bit 16 of uss
    float uw1, uw2;     // heating water mass flow, kg/s; bit 16 of usw
    float ut1, ut2;     // cooling inlet water temperature; bit 32 of uss
    float uv1, uv2;     // heating inlet water temperature; bit 32 of usw
    float ut5, ut6;     // cooling supply air temperature; bit 64 of uss
    float uv5, uv6;     // heating supply air temperature; bit 64 of usw
} dsg_userlimitstype;

// One device row of a radiant panel module.
typedef struct dsg_panelrowtype {
    char heatcode[31];
    char coolcode[31];
    int16_t coolflag1;  // PQ1 group
    int16_t coolflag2;  // PT2 group
    uint8_t pcs;
    int8_t pas;
    int8_t pat;
    float pq1, pr1, pt1, pt2, pt3, pq2, pd2, pe2, pe3, pp1;
    int16_t heatflag1;  // PQ5 group
    int16_t heatflag2;  // PT6 group
    uint8_t pcw;
    int8_t paw;
    int8_t pax;
    float pq5, pr5, pt5, pt6, pt7, pq6, pd6, pe6, pe7, pp5;
    int16_t papflag;
    float pap;
    char pnb[41];
    int16_t pqd;
    int16_t pwp;
    char pws[81];
    int16_t psflag;     // of PSF and PSB
    int16_t psf;
    int16_t psb;
    int16_t pfaflag;
    float pfa;
    uint8_t reserved[80];
    qa_propar params[QA_PROPAR_SLOTS]; // the row product's parameters
    int16_t nparams;
    char accessories[QA_ACCESSORY_SIZE];
    char catcode[11];
} dsg_panelrowtype;

// One device row of a beam module.
typedef struct dsg_devicetype {
    char heatcode[31];
    char coolcode[31];
    int16_t coolflag1;  // BQ1 group
    int16_t coolflag2;  // BT2 group
    float ba1;          // cooling AQ position
    uint8_t bcs;
    int8_t bas;
    int8_t bat;
    float bq1, br1, bq3, bt1, bv1;
    float bt2, bt3, bt4, bta, bq2;
    float bp1, bp3, bp4, bp2, b3p, b4p;
    float bd1, be1, bd2, be2, bc3, bd3, bd4, bl1, bl2, bl3;
    uint8_t bc1;
    float bc2, bc4, bca;
    int16_t heatflag1;  // BQ5 group
    int16_t heatflag2;  // BT6 group
    float ba5;          // heating AQ position
    uint8_t bcw;
    int8_t baw;
    int8_t bax;
    float bq5, br5, bq7, bt5, bv5;
    float bt6, bt7, bt8, bt9, bq6;
    float bp5, bp8, bp9, bp6, b8p, b9p, bp7;
    float bd5, be5, bd6, be6, bc7, bd7, bd8, bl5, bl6, bl7;
    uint8_t bc5;
    float bc6, bc8, bc9;
    int16_t blb, blc, bld;
    char bzl[3];
    char bzr[3];
    int16_t bil, bir;
    int16_t mjaflag;
    float mja;
    int16_t bps;
    float bpd, bph, bpa;
    char bsi[31];
    int16_t bsp, bsn;
    float bsd;
    int16_t bapflag;
    float bap;
    int16_t bnb;
    uint8_t bsw;
    int16_t bub;
    float bm1, bm2;
    int16_t bbaflag;    // 3: the blow angle below is stored
    float bba;          // blow angle, degrees
    uint8_t reserved[74];
    int16_t cnbflag;
    char cnb[5];
    char cni[9];
    float cnd;
    int16_t cnc;
    float cfl;
    qa_propar params[QA_PROPAR_SLOTS]; // the row product's parameters
    int16_t nparams;
    char accessories[QA_ACCESSORY_SIZE];
    char catcode[11];
} dsg_devicetype;

// The method call block. The caller owns it; a callee allocates and frees
// nothing in it.
typedef struct ombr_methoddatatype {
    HWND parent;            // owner of the library's dialogs and messages
    HDC dc[3];              // one per picture
    int16_t npictures;      // out: pictures drawn
    int16_t method;         // which method of the library runs
    int16_t interactive;    // 1 while run from a design row
    int16_t heatingcase;    // 1 heating part only, 2 the same from a beam row with BCW bit 1
    char productcode[31];
    char subproductcode[31];
    char thirdcode[31];
    char modulecode[31];
    char userprofile[81];
    char kind;              // 'D'
    uint8_t etobeam;        // the main program's ETO beam setting
    char modelfiles[2][81]; // the product's two parametric model files
    qa_propar params[QA_PROPAR_SLOTS];
    int16_t nparams;
    qa_propar subparams[QA_PROPAR_SLOTS];
    int16_t nsubparams;
    char accessories[QA_ACCESSORY_SIZE]; // comma-separated
    char catcode[11];       // a code of the product's catalogue record
    uint8_t viewtab[130];   // options of the row's views
    int16_t editpossible;   // out: set while a method runs
    int16_t diagramkind;    // 1: preview diagrams asked of the diagram plug-in
    int16_t nmodulerows;    // device rows in use
    int16_t modulerow;      // index of the row the call is about
    uint8_t designstate;    // 0 before a call, 1 beam module, 2 panel module
    int16_t picwidth;       // out: pixels
    int16_t picheight;      // out: pixels
    wchar_t result[OMBR_RESULT_SIZE]; // out: changed values as key=text items
    dsg_roomdatatype room;
    dsg_casedatatype casedata;
    dsg_operatingpointtype operatingpoint;
    dsg_layouttype layout;
    dsg_mixingdatatype mixing;
    dsg_displacementdatatype displacement;
    dsg_airdatatype air;
    char posname[31];       // the position of a group; the host gives and takes it, never the design-data text
    uint8_t reserved[49];
    dsg_persontype person;
    qa_drawingdata drawing;
    dsg_silencerdatatype silencer;
    dsg_userlimitstype userlimits;
    dsg_panelrowtype panelrows[OMBR_PANEL_ROWS];
    dsg_devicetype beamrows[OMBR_BEAM_ROWS];
} ombr_methoddatatype;

#pragma pack(pop)

// The shipped 32-bit layout is 22,368 bytes. Only the head's window and three
// device-context handles depend on the pointer size; everything from the
// room on is the same in every build.
enum { OMBR_BLOCK_SIZE_32 = 22368 };
enum { OMBR_HANDLE_GROWTH = 4 * (sizeof(void*) - 4) };

static_assert(sizeof(qa_propar) == 16, "a property pair is 16 bytes");
static_assert(sizeof(dsg_roomdatatype) == 429, "room");
static_assert(sizeof(dsg_walltype) == 140, "wall");
static_assert(sizeof(dsg_surfacetype) == 110, "surface");
static_assert(sizeof(dsg_casedatatype) == 854, "case data");
static_assert(sizeof(dsg_operatingpointtype) == 139, "operating point");
static_assert(sizeof(dsg_layouttype) == 525, "layout");
static_assert(sizeof(dsg_mixingdatatype) == 194, "mixing device");
static_assert(sizeof(dsg_displacementdatatype) == 170, "displacement device");
static_assert(sizeof(dsg_airdatatype) == 217, "air data");
static_assert(sizeof(dsg_persontype) == 94, "person");
static_assert(sizeof(qa_drawingdata) == 1040, "drawing data");
static_assert(sizeof(dsg_silencerdatatype) == 82, "silencer");
static_assert(sizeof(dsg_userlimitstype) == 76, "user limits");
static_assert(sizeof(dsg_panelrowtype) == 1334, "panel row");
static_assert(sizeof(dsg_devicetype) == 1476, "beam row");
// The blow angle took the first bytes of the row's reserved stretch: the
// offsets that hosts and peers read stay where they were.
static_assert(offsetof(dsg_devicetype, bapflag) == 397 && offsetof(dsg_devicetype, bap) == 399, "beam row BAP");
static_assert(offsetof(dsg_devicetype, bm2) == 412, "beam row BM2");
static_assert(offsetof(dsg_devicetype, bbaflag) == 416 && offsetof(dsg_devicetype, bba) == 418, "beam row BBA");
static_assert(offsetof(dsg_devicetype, cnbflag) == 496 && offsetof(dsg_devicetype, params) == 522 &&
                  offsetof(dsg_devicetype, nparams) == 1162 && offsetof(dsg_devicetype, accessories) == 1164,
              "beam row custom nozzle and parameters");
static_assert(sizeof(ombr_methoddatatype) == OMBR_BLOCK_SIZE_32 + OMBR_HANDLE_GROWTH, "method call block");
