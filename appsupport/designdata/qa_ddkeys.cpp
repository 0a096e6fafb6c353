// The lists of all keys of the design-data text.
#include "designdata/qa_ddkeys.h"

#include <cstdio>

namespace K = qa_ddkey;

// Holds the key vocabulary as two constant tables and builds an indexed key from a prefix and a
// number. The table lengths come from the enum in the header, so a key added here needs its count
// raised there: too many entries do not compile, and too few leave null pointers at the end.
// qa_ddkey_indexed does not consult the tables, so keeping the index within its form's count is up
// to the caller.
const char* const qa_ddkey_fixed[QA_DDKEY_FIXED] = {
    K::RCD, K::RNM, K::RNT, K::RLE, K::RWI, K::RHE, K::RHZ, K::RDZ, K::RTS, K::RCS, K::RDS, K::RRS,
    K::RTW, K::RCW, K::RDW, K::RRW, K::RPC, K::RPH, K::RQR, K::RQ2, K::RQ3, K::RAC, K::RRT,
    K::OQV, K::OQM, K::ODP, K::OAD, K::OLB, K::ORN, K::OCN, K::OLR, K::ORR, K::OCR, K::EQV, K::EQM,
    K::EDP, K::EAD, K::ELB, K::ERN, K::ECN,
    K::SID, K::SDW, K::SDH, K::SDL,
    K::IMP, K::IIH, K::INR, K::INC, K::ILN, K::IVP, K::IVL, K::IVF, K::IAS, K::INT, K::INV, K::INW,
    K::CFI, K::CVL,
    K::HIU, K::HPO,
    K::SCH, K::SIN, K::SAM, K::SIR,
    K::UQ1, K::UQ2, K::UC1, K::UC2, K::UC3, K::UC4, K::UW1, K::UW2, K::UV1, K::UV2, K::UV5, K::UV6,
    K::UM1, K::UM2, K::UT1, K::UT2, K::UT5, K::UT6, K::USS, K::USW,
    K::BSI, K::BSN, K::BSP, K::BSD, K::MJA, K::BLB, K::BLC, K::BLD, K::BZL, K::BZR, K::BIL, K::BIR,
    K::BPS, K::BPD, K::BPH, K::BPA, K::BNB, K::BAP, K::BSW, K::BUB, K::BBA,
    K::BQ1, K::BR1, K::BT1, K::BV1, K::BP1, K::BP3, K::BP4, K::BAS, K::BAT, K::BA1, K::BQ3, K::BD1,
    K::BE1, K::BM1, K::BD2, K::BE2, K::BD4, K::BL1, K::BL2, K::BL3, K::BC1, K::BC2, K::BC3, K::BC4,
    K::BCA,
    K::BT2, K::BT3, K::BT4, K::BTA, K::BQ2, K::BP2, K::B3P, K::B4P, K::BCS, K::BD3,
    K::BQ5, K::BR5, K::BT5, K::BV5, K::BP5, K::BP8, K::BP9, K::BP7, K::BAW, K::BAX, K::BA5, K::BQ7,
    K::BD5, K::BE5, K::BM2, K::BD6, K::BE6, K::BD8, K::BL5, K::BL6, K::BL7, K::BC5, K::BC6, K::BC7,
    K::BC8, K::BC9,
    K::BT6, K::BT7, K::BT8, K::BT9, K::BQ6, K::BP6, K::B8P, K::B9P, K::BCW, K::BD7,
    K::CNB, K::CNI, K::CND, K::CNC, K::CFL,
    K::PNB, K::PAP, K::PWP, K::PWS, K::PQD, K::PSF, K::PSB, K::PFA, K::PQ1, K::PR1, K::PT1, K::PAS,
    K::PAT, K::PD2, K::PE2, K::PT2, K::PT3, K::PQ2, K::PCS, K::PE3, K::PP1, K::PQ5, K::PR5, K::PT5,
    K::PAW, K::PAX, K::PD6, K::PE6, K::PT6, K::PT7, K::PQ6, K::PCW, K::PE7, K::PP5,
    K::MAP, K::MPP, K::MAS, K::MQS, K::MTS, K::MD1, K::MP1, K::MAW, K::MQW, K::MTW, K::MD5, K::MP5,
    K::MSD, K::MSF, K::MSB,
    K::DQS, K::DTS, K::DTO, K::DZP, K::DQW, K::DTW, K::DSW,
    K::PDR, K::PDA, K::PCL, K::PPJ, K::PPR, K::PDN, K::PTN, K::PMI, K::PMO, K::PMB, K::PDM,
};

// The count is one more than the highest index: IT with 50 runs from IT0 to IT49.
const qa_ddkey_form qa_ddkey_forms[QA_DDKEY_FORMS] = {
    {K::RA, 8}, {K::OL, 8}, {K::OR, 8}, {K::EL, 8}, {K::SL, 8},
    {K::IR, 20}, {K::IC, 20}, {K::IT, 50}, {K::IG, 50}, {K::IJ, 50},
    {K::WH, 4}, {K::WW, 4}, {K::WA, 4}, {K::WT, 4}, {K::W1, 4}, {K::W2, 4}, {K::W3, 4}, {K::W4, 4},
    {K::W5, 4}, {K::W6, 4}, {K::W7, 4}, {K::W8, 4}, {K::WS, 4}, {K::WL, 4}, {K::WI, 4}, {K::WU, 4},
    {K::CL, 2}, {K::CW, 2}, {K::CT, 2}, {K::CA, 2}, {K::CS, 2}, {K::CI, 2}, {K::CU, 2},
    {K::CM, 2},
};

void qa_ddkey_indexed(char* out, const char* prefix, int index)
{
    // The output must really have QA_DDKEY_SIZE bytes, since the size is assumed and not measured.
    // Two letters, two digits and the zero, as in "IT49", take five of the eight. A longer key
    // would be cut without notice and could then equal another one.
    std::snprintf(out, QA_DDKEY_SIZE, "%s%d", prefix, index);
}
