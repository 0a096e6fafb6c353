// The device records as design-data items: beam and panel rows, the mixing
// and the displacement device. Cooling parts travel when asked and present,
// heating parts likewise.
#include "designdata/qa_designdata.h"

#include <cstring>

#include "designdata/qa_ddio.h"
#include "designdata/qa_ddkeys.h"

namespace qa_dd_devices_detail {

// Bytes travel as 16-bit numbers: signed ones keep their sign, the others
// are 0 to 255.
int16_t widened(uint8_t value)
{
    return value;
}

int16_t widened(int8_t value)
{
    return value;
}

bool allFound(std::initializer_list<int> results)
{
    for (int result : results)
        if (result != 1)
            return false;
    return true;
}

} // namespace qa_dd_devices_detail

int qa_varbuf_write_beam(const dsg_devicetype* row, int16_t cooling, int16_t heating, char* text, int32_t size)
{
    namespace K = qa_ddkey;
    using qa_dd_devices_detail::widened;
    if (!row)
        return -1;
    qa_ddio::Writer out(text, size);
    if (row->coolflag1 > 0 || row->heatflag1 >= 1) {
        out.text(K::BSI, row->bsi, sizeof row->bsi);
        out.number(K::BSN, row->bsn);
        out.number(K::BSP, row->bsp);
        out.significant(K::BSD, row->bsd, 2);
        if (row->mjaflag != 0)
            out.number(K::MJA, row->mja, 2);
        out.number(K::BLB, row->blb);
        out.number(K::BLC, row->blc);
        out.number(K::BLD, row->bld);
        out.text(K::BZL, row->bzl, sizeof row->bzl);
        out.text(K::BZR, row->bzr, sizeof row->bzr);
        out.number(K::BIL, row->bil);
        out.number(K::BIR, row->bir);
        out.number(K::BPS, row->bps);
        out.significant(K::BPD, row->bpd, 1);
        out.significant(K::BPH, row->bph, 2);
        out.significant(K::BPA, row->bpa, 2);
        if (row->bnb > 0)
            out.number(K::BNB, row->bnb);
        if (row->bapflag != 0)
            out.number(K::BAP, row->bap, 1);
        out.number(K::BSW, widened(row->bsw));
        out.number(K::BUB, row->bub);
    }
    if (cooling && row->coolflag1 > 0) {
        out.number(K::BQ1, row->bq1, 2);
        out.significant(K::BR1, row->br1, 2);
        out.number(K::BT1, row->bt1, 2);
        out.significant(K::BV1, row->bv1, 2);
        out.number(K::BP1, row->bp1, 2);
        out.significant(K::BP3, row->bp3, 2);
        out.significant(K::BP4, row->bp4, 2);
        out.number(K::BAS, widened(row->bas));
        out.number(K::BAT, widened(row->bat));
        out.significant(K::BA1, row->ba1, 1);
        out.significant(K::BQ3, row->bq3, 2);
        out.significant(K::BD1, row->bd1, 2);
        out.significant(K::BE1, row->be1, 2);
        out.significant(K::BM1, row->bm1, 2);
        out.significant(K::BD2, row->bd2, 2);
        out.significant(K::BE2, row->be2, 2);
        out.significant(K::BD4, row->bd4, 2);
        out.significant(K::BL1, row->bl1, 2);
        out.significant(K::BL2, row->bl2, 2);
        out.significant(K::BL3, row->bl3, 2);
        out.number(K::BC1, widened(row->bc1));
        out.significant(K::BC2, row->bc2, 2);
        out.significant(K::BC3, row->bc3, 2);
        out.significant(K::BC4, row->bc4, 2);
        out.significant(K::BCA, row->bca, 2);
    }
    if (cooling && row->coolflag2 > 0) {
        out.number(K::BT2, row->bt2, 2);
        out.number(K::BT3, row->bt3, 2);
        out.significant(K::BT4, row->bt4, 2);
        out.significant(K::BTA, row->bta, 2);
        out.number(K::BQ2, row->bq2, 3);
        out.number(K::BP2, row->bp2, 2);
        out.significant(K::B3P, row->b3p, 2);
        out.significant(K::B4P, row->b4p, 2);
        out.number(K::BCS, widened(row->bcs));
        out.significant(K::BD3, row->bd3, 2);
    }
    if (heating && row->heatflag1 > 0) {
        out.number(K::BQ5, row->bq5, 2);
        out.significant(K::BR5, row->br5, 2);
        out.number(K::BT5, row->bt5, 2);
        out.significant(K::BV5, row->bv5, 2);
        out.number(K::BP5, row->bp5, 2);
        out.significant(K::BP8, row->bp8, 2);
        out.significant(K::BP9, row->bp9, 2);
        out.significant(K::BP7, row->bp7, 2);
        out.number(K::BAW, widened(row->baw));
        out.number(K::BAX, widened(row->bax));
        out.significant(K::BA5, row->ba5, 1);
        out.significant(K::BQ7, row->bq7, 2);
        out.significant(K::BD5, row->bd5, 2);
        out.significant(K::BE5, row->be5, 2);
        out.significant(K::BM2, row->bm2, 2);
        out.significant(K::BD6, row->bd6, 2);
        out.significant(K::BE6, row->be6, 2);
        out.significant(K::BD8, row->bd8, 2);
        out.significant(K::BL5, row->bl5, 2);
        out.significant(K::BL6, row->bl6, 2);
        out.significant(K::BL7, row->bl7, 2);
        out.number(K::BC5, widened(row->bc5));
        out.significant(K::BC6, row->bc6, 2);
        out.significant(K::BC7, row->bc7, 2);
        out.significant(K::BC8, row->bc8, 2);
        out.significant(K::BC9, row->bc9, 2);
    }
    if (heating && row->heatflag2 > 0) {
        out.number(K::BT6, row->bt6, 2);
        out.number(K::BT7, row->bt7, 2);
        out.significant(K::BT8, row->bt8, 2);
        out.significant(K::BT9, row->bt9, 2);
        out.number(K::BQ6, row->bq6, 3);
        out.number(K::BP6, row->bp6, 2);
        out.significant(K::B8P, row->b8p, 2);
        out.significant(K::B9P, row->b9p, 2);
        out.number(K::BCW, widened(row->bcw));
        out.significant(K::BD7, row->bd7, 2);
    }
    if (row->cnbflag >= 1) {
        out.text(K::CNB, row->cnb, sizeof row->cnb);
        out.text(K::CNI, row->cni, sizeof row->cni);
        out.significant(K::CND, row->cnd, 1);
        out.number(K::CNC, row->cnc);
        out.significant(K::CFL, row->cfl, 0);
    }
    return out.finish();
}

int qa_dd_read_beam(dsg_devicetype* row, const char* text)
{
    namespace K = qa_ddkey;
    using qa_dd_devices_detail::allFound;
    if (!row || !text)
        return 0;
    std::memset(row, 0, sizeof *row);
    const qa_ddio::Reader in(text);
    int found = 0;
    row->blb = in.shortValue(K::BLB);
    row->blc = in.shortValue(K::BLC);
    in.text(K::BZL, row->bzl, sizeof row->bzl);
    in.text(K::BZR, row->bzr, sizeof row->bzr);
    row->bld = in.shortValue(K::BLD);
    row->mja = in.floatValue(K::MJA, &found);
    if (found == 1)
        row->mjaflag = 3;
    row->bap = in.floatValue(K::BAP, &found);
    if (found == 1)
        row->bapflag = 3;
    row->bnb = in.shortValue(K::BNB);
    row->bsw = in.byteValue(K::BSW);
    row->bub = in.shortValue(K::BUB);
    in.text(K::BSI, row->bsi, sizeof row->bsi);
    row->bsn = in.shortValue(K::BSN);
    row->bsp = in.shortValue(K::BSP);
    row->bsd = in.floatValue(K::BSD);
    row->bir = in.shortValue(K::BIR);
    row->bil = in.shortValue(K::BIL);
    row->ba1 = in.floatValue(K::BA1);
    row->bq3 = in.floatValue(K::BQ3);
    row->ba5 = in.floatValue(K::BA5);
    row->bq7 = in.floatValue(K::BQ7);
    row->bps = in.shortValue(K::BPS);
    row->bpd = in.floatValue(K::BPD);
    row->bph = in.floatValue(K::BPH);
    row->bpa = in.floatValue(K::BPA);
    row->bd1 = in.floatValue(K::BD1);
    row->bd2 = in.floatValue(K::BD2);
    row->bd3 = in.floatValue(K::BD3);
    row->bd4 = in.floatValue(K::BD4);
    row->bd5 = in.floatValue(K::BD5);
    row->bd6 = in.floatValue(K::BD6);
    row->bd7 = in.floatValue(K::BD7);
    row->bd8 = in.floatValue(K::BD8);
    row->be1 = in.floatValue(K::BE1);
    row->be2 = in.floatValue(K::BE2);
    row->be5 = in.floatValue(K::BE5);
    row->be6 = in.floatValue(K::BE6);
    row->bm1 = in.floatValue(K::BM1);
    row->bm2 = in.floatValue(K::BM2);
    row->bl1 = in.floatValue(K::BL1);
    row->bl2 = in.floatValue(K::BL2);
    row->bl3 = in.floatValue(K::BL3);
    row->bl5 = in.floatValue(K::BL5);
    row->bl6 = in.floatValue(K::BL6);
    row->bl7 = in.floatValue(K::BL7);
    row->bc1 = in.byteValue(K::BC1);
    row->bc2 = in.floatValue(K::BC2);
    row->bc3 = in.floatValue(K::BC3);
    row->bc4 = in.floatValue(K::BC4);
    row->bc5 = in.byteValue(K::BC5);
    row->bc6 = in.floatValue(K::BC6);
    row->bc7 = in.floatValue(K::BC7);
    row->bc8 = in.floatValue(K::BC8);
    row->bc9 = in.floatValue(K::BC9);
    row->bca = in.floatValue(K::BCA);
    row->bp7 = in.floatValue(K::BP7);
    if (in.text(K::CNB, row->cnb, sizeof row->cnb) == 1) {
        in.text(K::CNI, row->cni, sizeof row->cni);
        row->cnd = in.floatValue(K::CND);
        row->cnc = in.shortValue(K::CNC);
        row->cfl = in.floatValue(K::CFL);
        row->cnbflag = 3;
    }
    row->bas = in.signedByteValue(K::BAS);
    row->baw = in.signedByteValue(K::BAW);

    int required[5] = {};
    const float bq1 = in.floatValue(K::BQ1, &required[0]);
    const float bt1 = in.floatValue(K::BT1, &required[1]);
    const float bp1 = in.floatValue(K::BP1, &required[2]);
    if (allFound({required[0], required[1], required[2]})) {
        row->bq1 = bq1;
        row->bt1 = bt1;
        row->bp1 = bp1;
        row->bp3 = in.floatValue(K::BP3);
        row->bp4 = in.floatValue(K::BP4);
        row->br1 = in.floatValue(K::BR1);
        row->bv1 = in.floatValue(K::BV1);
        const int8_t bat = in.signedByteValue(K::BAT, &found);
        if (found == 1)
            row->bat = bat;
        row->coolflag1 = 3;
    }
    const float bt2 = in.floatValue(K::BT2, &required[0]);
    const float bt3 = in.floatValue(K::BT3, &required[1]);
    const float bq2 = in.floatValue(K::BQ2, &required[2]);
    const float bp2 = in.floatValue(K::BP2, &required[3]);
    const uint8_t bcs = in.byteValue(K::BCS, &required[4]);
    if (allFound({required[0], required[1], required[2], required[3], required[4]})) {
        row->bt2 = bt2;
        row->bt3 = bt3;
        row->bq2 = bq2;
        row->bp2 = bp2;
        row->bcs = bcs;
        row->bt4 = in.floatValue(K::BT4);
        row->bta = in.floatValue(K::BTA);
        row->b3p = in.floatValue(K::B3P);
        row->b4p = in.floatValue(K::B4P);
        row->coolflag2 = 3;
    }
    const float bq5 = in.floatValue(K::BQ5, &required[0]);
    const float bt5 = in.floatValue(K::BT5, &required[1]);
    const float bp5 = in.floatValue(K::BP5, &required[2]);
    if (allFound({required[0], required[1], required[2]})) {
        row->bq5 = bq5;
        row->bt5 = bt5;
        row->bp5 = bp5;
        row->bp8 = in.floatValue(K::BP8);
        row->bp9 = in.floatValue(K::BP9);
        row->br5 = in.floatValue(K::BR5);
        row->bv5 = in.floatValue(K::BV5);
        const int8_t bax = in.signedByteValue(K::BAX, &found);
        if (found == 1)
            row->bax = bax;
        row->heatflag1 = 3;
    }
    const float bt6 = in.floatValue(K::BT6, &required[0]);
    const float bt7 = in.floatValue(K::BT7, &required[1]);
    const float bq6 = in.floatValue(K::BQ6, &required[2]);
    const float bp6 = in.floatValue(K::BP6, &required[3]);
    const uint8_t bcw = in.byteValue(K::BCW, &required[4]);
    if (allFound({required[0], required[1], required[2], required[3], required[4]})) {
        row->bt6 = bt6;
        row->bt7 = bt7;
        row->bq6 = bq6;
        row->bp6 = bp6;
        row->bcw = bcw;
        row->bt8 = in.floatValue(K::BT8);
        row->bt9 = in.floatValue(K::BT9);
        row->b8p = in.floatValue(K::B8P);
        row->b9p = in.floatValue(K::B9P);
        row->heatflag2 = 3;
    }
    if (row->coolflag1 > 0 || row->heatflag1 > 0)
        return 1;
    std::memset(row, 0, sizeof *row);
    return 0;
}

int qa_varbuf_write_panel(const dsg_panelrowtype* row, int16_t cooling, int16_t heating, char* text, int32_t size)
{
    namespace K = qa_ddkey;
    using qa_dd_devices_detail::widened;
    if (!row)
        return -1;
    qa_ddio::Writer out(text, size);
    out.text(K::PNB, row->pnb, sizeof row->pnb);
    if (row->papflag != 0)
        out.number(K::PAP, row->pap, 1);
    if (row->pwp > 0)
        out.number(K::PWP, row->pwp);
    out.text(K::PWS, row->pws, sizeof row->pws);
    if (row->pqd != 0)
        out.number(K::PQD, row->pqd);
    if (row->psflag != 0) {
        out.number(K::PSF, row->psf);
        out.number(K::PSB, row->psb);
    }
    if (row->pfaflag != 0)
        out.number(K::PFA, row->pfa, 1);
    if (cooling && row->coolflag1 > 0) {
        out.number(K::PQ1, row->pq1, 2);
        out.number(K::PR1, row->pr1, 2);
        out.number(K::PT1, row->pt1, 2);
        out.number(K::PAS, widened(row->pas));
        out.number(K::PAT, widened(row->pat));
        out.number(K::PD2, row->pd2, 2);
        out.number(K::PE2, row->pe2, 2);
    }
    if (cooling && row->coolflag2 > 0) {
        out.number(K::PT2, row->pt2, 2);
        out.number(K::PT3, row->pt3, 2);
        out.number(K::PQ2, row->pq2, 3);
        out.number(K::PCS, widened(row->pcs));
        out.number(K::PE3, row->pe3, 2);
        out.number(K::PP1, row->pp1, 2);
    }
    if (heating && row->heatflag1 > 0) {
        out.number(K::PQ5, row->pq5, 2);
        out.number(K::PR5, row->pr5, 2);
        out.number(K::PT5, row->pt5, 2);
        out.number(K::PAW, widened(row->paw));
        out.number(K::PAX, widened(row->pax));
        out.number(K::PD6, row->pd6, 2);
        out.number(K::PE6, row->pe6, 2);
    }
    if (heating && row->heatflag2 > 0) {
        out.number(K::PT6, row->pt6, 2);
        out.number(K::PT7, row->pt7, 2);
        out.number(K::PQ6, row->pq6, 3);
        out.number(K::PCW, widened(row->pcw));
        out.number(K::PE7, row->pe7, 2);
        out.number(K::PP5, row->pp5, 2);
    }
    return out.finish();
}

int qa_dd_read_panel(dsg_panelrowtype* row, const char* text)
{
    namespace K = qa_ddkey;
    using qa_dd_devices_detail::allFound;
    if (!row || !text)
        return 0;
    std::memset(row, 0, sizeof *row);
    const qa_ddio::Reader in(text);
    in.text(K::PNB, row->pnb, sizeof row->pnb);
    row->pd2 = in.floatValue(K::PD2);
    row->pe2 = in.floatValue(K::PE2);
    row->pd6 = in.floatValue(K::PD6);
    row->pe6 = in.floatValue(K::PE6);
    row->pqd = in.shortValue(K::PQD);
    row->pwp = in.shortValue(K::PWP);
    in.text(K::PWS, row->pws, sizeof row->pws);
    int found[4] = {};
    row->psf = in.shortValue(K::PSF, &found[0]);
    row->psb = in.shortValue(K::PSB, &found[1]);
    if (allFound({found[0], found[1]}))
        row->psflag = 3;
    row->pfa = in.floatValue(K::PFA, &found[0]);
    if (found[0] == 1)
        row->pfaflag = 3;
    row->pap = in.floatValue(K::PAP, &found[0]);
    if (found[0] == 1)
        row->papflag = 3;
    row->pq1 = in.floatValue(K::PQ1, &found[0]);
    if (found[0] == 1) {
        row->pt1 = in.floatValue(K::PT1);
        row->pr1 = in.floatValue(K::PR1);
        row->pas = in.signedByteValue(K::PAS);
        row->pat = in.signedByteValue(K::PAT);
        row->coolflag1 = 3;
    }
    const float pt2 = in.floatValue(K::PT2, &found[0]);
    const float pt3 = in.floatValue(K::PT3, &found[1]);
    const float pq2 = in.floatValue(K::PQ2, &found[2]);
    const uint8_t pcs = in.byteValue(K::PCS, &found[3]);
    if (allFound({found[0], found[1], found[2], found[3]})) {
        row->pt2 = pt2;
        row->pt3 = pt3;
        row->pq2 = pq2;
        row->pcs = pcs;
        row->coolflag2 = 3;
        row->pe3 = in.floatValue(K::PE3);
        row->pp1 = in.floatValue(K::PP1);
    }
    row->pq5 = in.floatValue(K::PQ5, &found[0]);
    if (found[0] == 1) {
        row->pt5 = in.floatValue(K::PT5);
        row->pr5 = in.floatValue(K::PR5);
        row->paw = in.signedByteValue(K::PAW);
        row->pax = in.signedByteValue(K::PAX);
        row->heatflag1 = 3;
    }
    const float pt6 = in.floatValue(K::PT6, &found[0]);
    const float pt7 = in.floatValue(K::PT7, &found[1]);
    const float pq6 = in.floatValue(K::PQ6, &found[2]);
    const uint8_t pcw = in.byteValue(K::PCW, &found[3]);
    if (allFound({found[0], found[1], found[2], found[3]})) {
        row->pt6 = pt6;
        row->pt7 = pt7;
        row->pq6 = pq6;
        row->pcw = pcw;
        row->heatflag2 = 3;
        row->pe7 = in.floatValue(K::PE7);
        row->pp5 = in.floatValue(K::PP5);
    }
    if (row->coolflag2 > 0 || row->heatflag2 > 0)
        return 1;
    std::memset(row, 0, sizeof *row);
    return 0;
}

int qa_dd_write_mixing(const dsg_mixingdatatype* mixing, bool cooling, bool heating, char* text, int32_t size)
{
    namespace K = qa_ddkey;
    using qa_dd_devices_detail::widened;
    if (!mixing)
        return -1;
    qa_ddio::Writer out(text, size);
    if (mixing->mjaflag != 0)
        out.number(K::MJA, mixing->mja, 2);
    if (mixing->mapflag != 0)
        out.number(K::MAP, mixing->map, 2);
    if (mixing->mppflag != 0)
        out.number(K::MPP, mixing->mpp, 2);
    if (cooling) {
        out.number(K::MAS, widened(mixing->mas));
        out.number(K::MQS, mixing->mqs, 2);
        out.number(K::MTS, mixing->mts, 2);
        out.number(K::MD1, mixing->md1, 2);
        out.number(K::MP1, mixing->mp1, 2);
    }
    if (heating) {
        out.number(K::MAW, widened(mixing->maw));
        out.number(K::MQW, mixing->mqw, 2);
        out.number(K::MTW, mixing->mtw, 2);
        out.number(K::MD5, mixing->md5, 2);
        out.number(K::MP5, mixing->mp5, 2);
    }
    if (mixing->msflag != 0) {
        out.number(K::MSD, mixing->msd);
        out.number(K::MSF, mixing->msf);
        out.number(K::MSB, mixing->msb);
    }
    return out.finish();
}

int qa_dd_read_mixing(dsg_mixingdatatype* mixing, const char* text)
{
    namespace K = qa_ddkey;
    using qa_dd_devices_detail::allFound;
    if (!mixing || !text)
        return 0;
    std::memset(mixing, 0, sizeof *mixing);
    const qa_ddio::Reader in(text);
    int found[2] = {};
    mixing->mja = in.floatValue(K::MJA, &found[0]);
    mixing->mjaflag = found[0] == 1 ? 3 : 0;
    mixing->map = in.floatValue(K::MAP, &found[0]);
    mixing->mapflag = found[0] == 1 ? 3 : 0;
    mixing->mpp = in.floatValue(K::MPP, &found[0]);
    mixing->mppflag = found[0] == 1 ? 3 : 0;
    mixing->md1 = in.floatValue(K::MD1);
    mixing->md5 = in.floatValue(K::MD5);
    mixing->mp1 = in.floatValue(K::MP1);
    mixing->mp5 = in.floatValue(K::MP5);
    mixing->mas = in.signedByteValue(K::MAS);
    mixing->maw = in.signedByteValue(K::MAW);
    mixing->msd = in.shortValue(K::MSD);
    mixing->mqs = in.floatValue(K::MQS, &found[0]);
    mixing->mts = in.floatValue(K::MTS, &found[1]);
    mixing->summerflag = allFound({found[0], found[1]}) ? 3 : 0;
    mixing->mqw = in.floatValue(K::MQW, &found[0]);
    mixing->mtw = in.floatValue(K::MTW, &found[1]);
    mixing->winterflag = allFound({found[0], found[1]}) ? 3 : 0;
    mixing->msf = in.shortValue(K::MSF, &found[0]);
    mixing->msb = in.shortValue(K::MSB, &found[1]);
    mixing->msflag = allFound({found[0], found[1]}) ? 3 : 0;
    return mixing->summerflag > 0 || mixing->winterflag > 0 ? 1 : 0;
}

int qa_dd_write_displacement(const dsg_displacementdatatype* displacement, bool cooling, bool heating, char* text,
                             int32_t size)
{
    namespace K = qa_ddkey;
    if (!displacement)
        return -1;
    qa_ddio::Writer out(text, size);
    if (cooling) {
        out.number(K::DQS, displacement->dqs, 2);
        out.number(K::DTS, displacement->dts, 2);
        out.number(K::DTO, displacement->dto, 2);
        out.number(K::DZP, displacement->dzp, 0);
    }
    if (heating) {
        out.number(K::DQW, displacement->dqw, 2);
        out.number(K::DTW, displacement->dtw, 2);
    }
    return out.finish();
}

int qa_dd_read_displacement(dsg_displacementdatatype* displacement, const char* text)
{
    namespace K = qa_ddkey;
    using qa_dd_devices_detail::allFound;
    if (!displacement || !text)
        return 0;
    std::memset(displacement, 0, sizeof *displacement);
    const qa_ddio::Reader in(text);
    int found[4] = {};
    displacement->dqs = in.floatValue(K::DQS, &found[0]);
    displacement->dts = in.floatValue(K::DTS, &found[1]);
    displacement->dto = in.floatValue(K::DTO, &found[2]);
    displacement->dzp = in.floatValue(K::DZP, &found[3]);
    // DTO and DZP may be absent, but not malformed.
    displacement->summerflag = allFound({found[0], found[1]}) && found[2] >= 0 && found[3] >= 0 ? 3 : 0;
    displacement->dqw = in.floatValue(K::DQW, &found[0]);
    displacement->dtw = in.floatValue(K::DTW, &found[1]);
    displacement->winterflag = allFound({found[0], found[1]}) ? 3 : 0;
    return displacement->summerflag > 0 || displacement->winterflag > 0 ? 1 : 0;
}
