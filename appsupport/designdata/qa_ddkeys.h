// The vocabulary of the design-data text: every fixed key, the prefixes of
// the indexed keys (prefix and item index from 0, "RA0"), the extra drawing
// parameter prefix and the accessory marker. Stored design data are read by
// these keys in several modules, so none of them ever changes.
#pragma once

#include <stddef.h>

#include "tavapi_api.h"

namespace qa_ddkey {

// Room.
constexpr char RCD[] = "RCD", RNM[] = "RNM", RNT[] = "RNT", RLE[] = "RLE", RWI[] = "RWI", RHE[] = "RHE",
               RHZ[] = "RHZ", RDZ[] = "RDZ", RTS[] = "RTS", RCS[] = "RCS", RDS[] = "RDS", RRS[] = "RRS",
               RTW[] = "RTW", RCW[] = "RCW", RDW[] = "RDW", RRW[] = "RRW", RPC[] = "RPC", RPH[] = "RPH",
               RQR[] = "RQR", RQ2[] = "RQ2", RQ3[] = "RQ3", RAC[] = "RAC", RRT[] = "RRT";
// Air data, supply (O) and exhaust (E) side.
constexpr char OQV[] = "OQV", OQM[] = "OQM", ODP[] = "ODP", OAD[] = "OAD", OLB[] = "OLB", ORN[] = "ORN",
               OCN[] = "OCN", OLR[] = "OLR", ORR[] = "ORR", OCR[] = "OCR", EQV[] = "EQV", EQM[] = "EQM",
               EDP[] = "EDP", EAD[] = "EAD", ELB[] = "ELB", ERN[] = "ERN", ECN[] = "ECN";
// Silencer.
constexpr char SID[] = "SID", SDW[] = "SDW", SDH[] = "SDH", SDL[] = "SDL";
// Layout.
constexpr char IMP[] = "IMP", IIH[] = "IIH", INR[] = "INR", INC[] = "INC", ILN[] = "ILN", IVP[] = "IVP",
               IVL[] = "IVL", IVF[] = "IVF", IAS[] = "IAS", INT[] = "INT", INV[] = "INV", INW[] = "INW",
               CFI[] = "CFI", CVL[] = "CVL";
// Person.
constexpr char HIU[] = "HIU", HPO[] = "HPO";
// Case data.
constexpr char SCH[] = "SCH", SIN[] = "SIN", SAM[] = "SAM", SIR[] = "SIR";
// User limits.
constexpr char UQ1[] = "UQ1", UQ2[] = "UQ2", UC1[] = "UC1", UC2[] = "UC2", UC3[] = "UC3", UC4[] = "UC4",
               UW1[] = "UW1", UW2[] = "UW2", UV1[] = "UV1", UV2[] = "UV2", UV5[] = "UV5", UV6[] = "UV6",
               UM1[] = "UM1", UM2[] = "UM2", UT1[] = "UT1", UT2[] = "UT2", UT5[] = "UT5", UT6[] = "UT6",
               USS[] = "USS", USW[] = "USW";
// Beam row: common items.
constexpr char BSI[] = "BSI", BSN[] = "BSN", BSP[] = "BSP", BSD[] = "BSD", MJA[] = "MJA", BLB[] = "BLB",
               BLC[] = "BLC", BLD[] = "BLD", BZL[] = "BZL", BZR[] = "BZR", BIL[] = "BIL", BIR[] = "BIR",
               BPS[] = "BPS", BPD[] = "BPD", BPH[] = "BPH", BPA[] = "BPA", BNB[] = "BNB", BAP[] = "BAP",
               BSW[] = "BSW", BUB[] = "BUB", BBA[] = "BBA";
// Beam row: cooling group 1.
constexpr char BQ1[] = "BQ1", BR1[] = "BR1", BT1[] = "BT1", BV1[] = "BV1", BP1[] = "BP1", BP3[] = "BP3",
               BP4[] = "BP4", BAS[] = "BAS", BAT[] = "BAT", BA1[] = "BA1", BQ3[] = "BQ3", BD1[] = "BD1",
               BE1[] = "BE1", BM1[] = "BM1", BD2[] = "BD2", BE2[] = "BE2", BD4[] = "BD4", BL1[] = "BL1",
               BL2[] = "BL2", BL3[] = "BL3", BC1[] = "BC1", BC2[] = "BC2", BC3[] = "BC3", BC4[] = "BC4",
               BCA[] = "BCA";
// Beam row: cooling group 2.
constexpr char BT2[] = "BT2", BT3[] = "BT3", BT4[] = "BT4", BTA[] = "BTA", BQ2[] = "BQ2", BP2[] = "BP2",
               B3P[] = "B3P", B4P[] = "B4P", BCS[] = "BCS", BD3[] = "BD3";
// Beam row: heating group 1.
constexpr char BQ5[] = "BQ5", BR5[] = "BR5", BT5[] = "BT5", BV5[] = "BV5", BP5[] = "BP5", BP8[] = "BP8",
               BP9[] = "BP9", BP7[] = "BP7", BAW[] = "BAW", BAX[] = "BAX", BA5[] = "BA5", BQ7[] = "BQ7",
               BD5[] = "BD5", BE5[] = "BE5", BM2[] = "BM2", BD6[] = "BD6", BE6[] = "BE6", BD8[] = "BD8",
               BL5[] = "BL5", BL6[] = "BL6", BL7[] = "BL7", BC5[] = "BC5", BC6[] = "BC6", BC7[] = "BC7",
               BC8[] = "BC8", BC9[] = "BC9";
// Beam row: heating group 2.
constexpr char BT6[] = "BT6", BT7[] = "BT7", BT8[] = "BT8", BT9[] = "BT9", BQ6[] = "BQ6", BP6[] = "BP6",
               B8P[] = "B8P", B9P[] = "B9P", BCW[] = "BCW", BD7[] = "BD7";
// Beam row: custom nozzles.
constexpr char CNB[] = "CNB", CNI[] = "CNI", CND[] = "CND", CNC[] = "CNC", CFL[] = "CFL";
// Panel row.
constexpr char PNB[] = "PNB", PAP[] = "PAP", PWP[] = "PWP", PWS[] = "PWS", PQD[] = "PQD", PSF[] = "PSF",
               PSB[] = "PSB", PFA[] = "PFA", PQ1[] = "PQ1", PR1[] = "PR1", PT1[] = "PT1", PAS[] = "PAS",
               PAT[] = "PAT", PD2[] = "PD2", PE2[] = "PE2", PT2[] = "PT2", PT3[] = "PT3", PQ2[] = "PQ2",
               PCS[] = "PCS", PE3[] = "PE3", PP1[] = "PP1", PQ5[] = "PQ5", PR5[] = "PR5", PT5[] = "PT5",
               PAW[] = "PAW", PAX[] = "PAX", PD6[] = "PD6", PE6[] = "PE6", PT6[] = "PT6", PT7[] = "PT7",
               PQ6[] = "PQ6", PCW[] = "PCW", PE7[] = "PE7", PP5[] = "PP5";
// Mixing device (MJA is shared with the beam row).
constexpr char MAP[] = "MAP", MPP[] = "MPP", MAS[] = "MAS", MQS[] = "MQS", MTS[] = "MTS", MD1[] = "MD1",
               MP1[] = "MP1", MAW[] = "MAW", MQW[] = "MQW", MTW[] = "MTW", MD5[] = "MD5", MP5[] = "MP5",
               MSD[] = "MSD", MSF[] = "MSF", MSB[] = "MSB";
// Displacement device.
constexpr char DQS[] = "DQS", DTS[] = "DTS", DTO[] = "DTO", DZP[] = "DZP", DQW[] = "DQW", DTW[] = "DTW",
               DSW[] = "DSW";
// Drawing data.
constexpr char PDR[] = "PDR", PDA[] = "PDA", PCL[] = "PCL", PPJ[] = "PPJ", PPR[] = "PPR", PDN[] = "PDN",
               PTN[] = "PTN", PMI[] = "PMI", PMO[] = "PMO", PMB[] = "PMB", PDM[] = "PDM";

// Prefixes of the indexed keys.
constexpr char RA[] = "RA";                                                       // room absorption
constexpr char OL[] = "OL", OR[] = "OR", EL[] = "EL";                             // air data bands
constexpr char SL[] = "SL";                                                       // silencer bands
constexpr char IR[] = "IR", IC[] = "IC", IT[] = "IT", IG[] = "IG", IJ[] = "IJ";   // layout lists
constexpr char WH[] = "WH", WW[] = "WW", WA[] = "WA", WT[] = "WT", W1[] = "W1", W2[] = "W2", W3[] = "W3",
               W4[] = "W4", W5[] = "W5", W6[] = "W6", W7[] = "W7", W8[] = "W8", WS[] = "WS", WL[] = "WL",
               WI[] = "WI", WU[] = "WU";                                          // walls
constexpr char CL[] = "CL", CW[] = "CW", CT[] = "CT", CA[] = "CA", CS[] = "CS", CI[] = "CI", CU[] = "CU";
// The second length of a surface. Older texts carry it as a second "CL%d"
// item, which no finder can reach, so they read it from the first.
constexpr char CM[] = "CM";

constexpr char EXTRA[] = "_";          // extra drawing parameter: "_" and the pair's key
constexpr char ACCESSORY_MARK[] = "|AC=";
constexpr char ACCESSORY[] = "AC";

} // namespace qa_ddkey

enum {
    QA_DDKEY_FIXED = 248,
    QA_DDKEY_FORMS = 34,  // the 33 indexed forms and the second surface length
    QA_DDKEY_SIZE = 8,    // room for any key: prefix, index up to 49, zero
};

// An indexed key: prefix and index from 0 to the number its record uses.
struct qa_ddkey_form {
    const char* prefix;
    int count;
};

// Every fixed key and every indexed form once, for checks of the vocabulary.
TAVAPI_INTERNAL extern const char* const qa_ddkey_fixed[QA_DDKEY_FIXED];
TAVAPI_INTERNAL extern const qa_ddkey_form qa_ddkey_forms[QA_DDKEY_FORMS];

// The key of prefix and index into out (QA_DDKEY_SIZE bytes).
TAVAPI_INTERNAL void qa_ddkey_indexed(char* out, const char* prefix, int index);
