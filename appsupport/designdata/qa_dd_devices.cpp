// The device records as design-data items: panel rows, the mixing and the
// displacement device. Cooling parts travel when asked and present, heating
// parts likewise.
#include "designdata/qa_designdata.h"

#include <cstddef>
#include <cstring>

#include "designdata/qa_ddio.h"
#include "designdata/qa_dditems.h"
#include "designdata/qa_ddkeys.h"

namespace qa_dd_devices_detail {

// Bytes travel as 16-bit numbers: signed ones keep their sign, the others
// are 0 to 255.
int16_t widened(uint8_t value)
{
    return value;
}

// The argument's type picks the overload: the byte 0xC8 gives -56 as int8_t and 200 as uint8_t.
int16_t widened(int8_t value)
{
    return value;
}

// Offsets into the panel row, so the items below must not be used with the mixing or displacement
// record.
#define QA_DD_AT(field) offsetof(dsg_panelrowtype, field)
using namespace qa_dditems;

// The panel row's groups in writing order; the readers take the first items
// of each as the ones the group needs.
constexpr Item kPanelCooling1[] = {
    real(qa_ddkey::PQ1, QA_DD_AT(pq1), 2), real(qa_ddkey::PR1, QA_DD_AT(pr1), 2),
    real(qa_ddkey::PT1, QA_DD_AT(pt1), 2), signedByte(qa_ddkey::PAS, QA_DD_AT(pas)),
    signedByte(qa_ddkey::PAT, QA_DD_AT(pat)), real(qa_ddkey::PD2, QA_DD_AT(pd2), 2),
    real(qa_ddkey::PE2, QA_DD_AT(pe2), 2),
};
// qa_dd_read_panel picks these by index, 0 to 3 as needed and 4 and 5 as further items. An item
// put in between shifts the others and changes which ones the group needs, so the calls there have
// to change with the table.
constexpr Item kPanelCooling2[] = {
    real(qa_ddkey::PT2, QA_DD_AT(pt2), 2), real(qa_ddkey::PT3, QA_DD_AT(pt3), 2),
    real(qa_ddkey::PQ2, QA_DD_AT(pq2), 3), unsignedByte(qa_ddkey::PCS, QA_DD_AT(pcs)),
    real(qa_ddkey::PE3, QA_DD_AT(pe3), 2), real(qa_ddkey::PP1, QA_DD_AT(pp1), 2),
};
// Only PQ5 at index 0 is needed; 1 to 4 are further items. PD6 and PE6 at 5 and 6 are read outside
// the group.
constexpr Item kPanelHeating1[] = {
    real(qa_ddkey::PQ5, QA_DD_AT(pq5), 2), real(qa_ddkey::PR5, QA_DD_AT(pr5), 2),
    real(qa_ddkey::PT5, QA_DD_AT(pt5), 2), signedByte(qa_ddkey::PAW, QA_DD_AT(paw)),
    signedByte(qa_ddkey::PAX, QA_DD_AT(pax)), real(qa_ddkey::PD6, QA_DD_AT(pd6), 2),
    real(qa_ddkey::PE6, QA_DD_AT(pe6), 2),
};
// Laid out as kPanelCooling2: four needed items, then PE7 and PP5 as further ones.
constexpr Item kPanelHeating2[] = {
    real(qa_ddkey::PT6, QA_DD_AT(pt6), 2), real(qa_ddkey::PT7, QA_DD_AT(pt7), 2),
    real(qa_ddkey::PQ6, QA_DD_AT(pq6), 3), unsignedByte(qa_ddkey::PCW, QA_DD_AT(pcw)),
    real(qa_ddkey::PE7, QA_DD_AT(pe7), 2), real(qa_ddkey::PP5, QA_DD_AT(pp5), 2),
};

// Takes the results the reader reports, where 1 means found. An absent or malformed item makes the
// answer false: {1, 1} gives true, {1, 0} false.
bool allFound(std::initializer_list<int> results)
{
    for (int result : results)
        if (result != 1)
            return false;
    return true;
}

} // namespace qa_dd_devices_detail

// Unlike the beam row, the common items are written whatever groups the row has. Returns -1 for a
// null row, otherwise the result of Writer::finish.
int qa_varbuf_write_panel(const dsg_panelrowtype* row, int16_t cooling, int16_t heating, char* text, int32_t size)
{
    namespace K = qa_ddkey;
    using namespace qa_dd_devices_detail;
    if (!row)
        return -1;
    qa_ddio::Writer out(text, size);
    out.text(K::PNB, row->pnb, sizeof row->pnb);
    if (row->papflag != 0)
        out.number(K::PAP, row->pap, 1);
    // pwp and pqd have no flags. pwp travels only when positive, pqd also when negative; a value
    // left out comes back as 0 from the cleared row.
    if (row->pwp > 0)
        out.number(K::PWP, row->pwp);
    out.text(K::PWS, row->pws, sizeof row->pws);
    if (row->pqd != 0)
        out.number(K::PQD, row->pqd);
    // PSF and PSB travel as a pair, because the reader needs both to set psflag.
    if (row->psflag != 0) {
        out.number(K::PSF, row->psf);
        out.number(K::PSB, row->psb);
    }
    if (row->pfaflag != 0)
        out.number(K::PFA, row->pfa, 1);
    // Both the request and the row's flag are needed, and each group is tested by itself.
    if (cooling && row->coolflag1 > 0)
        qa_dditems::write(out, row, kPanelCooling1);
    if (cooling && row->coolflag2 > 0)
        qa_dditems::write(out, row, kPanelCooling2);
    if (heating && row->heatflag1 > 0)
        qa_dditems::write(out, row, kPanelHeating1);
    if (heating && row->heatflag2 > 0)
        qa_dditems::write(out, row, kPanelHeating2);
    return out.finish();
}

// Returns 1 when a second group, cooling or heating, was read. Otherwise the result is 0, with the
// row cleared unless an argument was null.
int qa_dd_read_panel(dsg_panelrowtype* row, const char* text)
{
    namespace K = qa_ddkey;
    using namespace qa_dd_devices_detail;
    using qa_dditems::readGroup;
    if (!row || !text)
        return 0;
    std::memset(row, 0, sizeof *row);
    const qa_ddio::Reader in(text);
    in.text(K::PNB, row->pnb, sizeof row->pnb);
    in.text(K::PWS, row->pws, sizeof row->pws);
    // PD2, PE2, PD6 and PE6 are written with the first groups but read here on their own, so they
    // do not depend on PQ1 or PQ5 being in the text.
    qa_dditems::read(in, row,
                     {real(K::PD2, QA_DD_AT(pd2), 2), real(K::PE2, QA_DD_AT(pe2), 2), real(K::PD6, QA_DD_AT(pd6), 2),
                      real(K::PE6, QA_DD_AT(pe6), 2), number(K::PQD, QA_DD_AT(pqd)), number(K::PWP, QA_DD_AT(pwp))});
    readGroup(in, row, {number(K::PSF, QA_DD_AT(psf)), number(K::PSB, QA_DD_AT(psb))}, {}, QA_DD_AT(psflag));
    readGroup(in, row, {real(K::PFA, QA_DD_AT(pfa), 1)}, {}, QA_DD_AT(pfaflag));
    readGroup(in, row, {real(K::PAP, QA_DD_AT(pap), 1)}, {}, QA_DD_AT(papflag));
    // PQ1 alone makes the group. PT1 is taken before PR1, the reverse of the writing order, which
    // does not matter as items are found by key.
    readGroup(in, row, {kPanelCooling1[0]}, {kPanelCooling1[2], kPanelCooling1[1], kPanelCooling1[3], kPanelCooling1[4]},
              QA_DD_AT(coolflag1));
    readGroup(in, row, {kPanelCooling2[0], kPanelCooling2[1], kPanelCooling2[2], kPanelCooling2[3]},
              {kPanelCooling2[4], kPanelCooling2[5]}, QA_DD_AT(coolflag2));
    readGroup(in, row, {kPanelHeating1[0]}, {kPanelHeating1[2], kPanelHeating1[1], kPanelHeating1[3], kPanelHeating1[4]},
              QA_DD_AT(heatflag1));
    readGroup(in, row, {kPanelHeating2[0], kPanelHeating2[1], kPanelHeating2[2], kPanelHeating2[3]},
              {kPanelHeating2[4], kPanelHeating2[5]}, QA_DD_AT(heatflag2));
    // The first groups do not count: a text with PQ1 but without PT2, PT3, PQ2 and PCS sets
    // coolflag1 and is still refused, unless the second heating group is complete.
    if (row->coolflag2 > 0 || row->heatflag2 > 0)
        return 1;
    std::memset(row, 0, sizeof *row);
    return 0;
}

// The two arguments alone decide which half is written; summerflag and winterflag are not
// consulted, so the caller has to pass what the record really holds.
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
    // MSD is written only together with MSF and MSB. The reader takes MSD whenever it is there,
    // but sets msflag from the other two.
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
    // The two slots are used again and again, so each flag must be worked out before the next read
    // into the same slot. Moving the MQW read above the summerflag line would judge cooling by a
    // heating item.
    int found[2] = {};
    mixing->mja = in.floatValue(K::MJA, &found[0]);
    // Reading gives 3 for present and 0 for not; the writer tests only for not zero.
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
    // One complete half is enough. Unlike the panel and beam rows, the record is not cleared when
    // the result is 0, and the values read stay in it.
    return mixing->summerflag > 0 || mixing->winterflag > 0 ? 1 : 0;
}

int qa_dd_write_displacement(const dsg_displacementdatatype* displacement, bool cooling, bool heating, char* text,
                             int32_t size)
{
    namespace K = qa_ddkey;
    if (!displacement)
        return -1;
    qa_ddio::Writer out(text, size);
    // DTO and DZP belong to the cooling half alone; heating has just DQW and DTW.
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
    // Only a lock set is written: texts without one read as they always did.
    if ((cooling || heating) && displacement->dsw != 0)
        out.number(K::DSW, static_cast<int16_t>(displacement->dsw));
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
    // Four slots, because the cooling half also looks at DTO and DZP: the results 1, 1, 0, 0 give
    // summerflag 3, while 1, 1, -1, 0 give 0.
    int found[4] = {};
    displacement->dqs = in.floatValue(K::DQS, &found[0]);
    displacement->dts = in.floatValue(K::DTS, &found[1]);
    displacement->dto = in.floatValue(K::DTO, &found[2]);
    displacement->dzp = in.floatValue(K::DZP, &found[3]);
    // DTO and DZP may be absent, but not malformed.
    displacement->summerflag = allFound({found[0], found[1]}) && found[2] >= 0 && found[3] >= 0 ? 3 : 0;
    // Slots 0 and 1 are used again from here on, so summerflag has to be set by now.
    displacement->dqw = in.floatValue(K::DQW, &found[0]);
    displacement->dtw = in.floatValue(K::DTW, &found[1]);
    displacement->winterflag = allFound({found[0], found[1]}) ? 3 : 0;
    // Read without asking for its result, so DSW has no influence on the flags or on the return
    // value.
    displacement->dsw = in.byteValue(K::DSW);
    return displacement->summerflag > 0 || displacement->winterflag > 0 ? 1 : 0;
}

#undef QA_DD_AT
