// The beam row of a beam module as design-data items: the common items, two
// groups of cooling items, two groups of heating items and the custom
// nozzle. Cooling travels when asked and present, heating likewise.
#include "designdata/qa_designdata.h"

#include <cstddef>
#include <cstring>

#include "designdata/qa_dditems.h"
#include "designdata/qa_ddkeys.h"

namespace qa_dd_beam_detail {

namespace K = qa_ddkey;
using namespace qa_dditems;
using Row = dsg_devicetype;

// Gives an item the byte offset of its field in Row, so the tables below fit a dsg_devicetype and
// no other record. The panel rows use a macro of the same name for their own type.
#define QA_DD_AT(field) offsetof(Row, field)

// The groups in writing order.
constexpr Item kCooling1[] = {
    real(K::BQ1, QA_DD_AT(bq1), 2),        significant(K::BR1, QA_DD_AT(br1), 2),
    real(K::BT1, QA_DD_AT(bt1), 2),        significant(K::BV1, QA_DD_AT(bv1), 2),
    real(K::BP1, QA_DD_AT(bp1), 2),        significant(K::BP3, QA_DD_AT(bp3), 2),
    significant(K::BP4, QA_DD_AT(bp4), 2), signedByte(K::BAS, QA_DD_AT(bas)),
    signedByte(K::BAT, QA_DD_AT(bat)),     significant(K::BA1, QA_DD_AT(ba1), 1),
    significant(K::BQ3, QA_DD_AT(bq3), 2), significant(K::BD1, QA_DD_AT(bd1), 2),
    significant(K::BE1, QA_DD_AT(be1), 2), significant(K::BM1, QA_DD_AT(bm1), 2),
    significant(K::BD2, QA_DD_AT(bd2), 2), significant(K::BE2, QA_DD_AT(be2), 2),
    significant(K::BD4, QA_DD_AT(bd4), 2), significant(K::BL1, QA_DD_AT(bl1), 2),
    significant(K::BL2, QA_DD_AT(bl2), 2), significant(K::BL3, QA_DD_AT(bl3), 2),
    unsignedByte(K::BC1, QA_DD_AT(bc1)),           significant(K::BC2, QA_DD_AT(bc2), 2),
    significant(K::BC3, QA_DD_AT(bc3), 2), significant(K::BC4, QA_DD_AT(bc4), 2),
    significant(K::BCA, QA_DD_AT(bca), 2),
};
// Three lists read this group back: kCooling2Required has BT2, BT3, BQ2, BP2 and BCS,
// kCooling2Further has BT4, BTA, B3P and B4P, and kAlwaysRead has BD3. An item added here needs a
// place in one of them, or it is written and not read.
constexpr Item kCooling2[] = {
    real(K::BT2, QA_DD_AT(bt2), 2),        real(K::BT3, QA_DD_AT(bt3), 2),
    significant(K::BT4, QA_DD_AT(bt4), 2), significant(K::BTA, QA_DD_AT(bta), 2),
    real(K::BQ2, QA_DD_AT(bq2), 3),        real(K::BP2, QA_DD_AT(bp2), 2),
    significant(K::B3P, QA_DD_AT(b3p), 2), significant(K::B4P, QA_DD_AT(b4p), 2),
    unsignedByte(K::BCS, QA_DD_AT(bcs)),           significant(K::BD3, QA_DD_AT(bd3), 2),
};
// On reading, BQ5, BT5 and BP5 are the needed items, BP8, BP9, BR5, BV5 and BAX the further ones.
// The rest, such as BP7 and BAW, come back through kAlwaysRead.
constexpr Item kHeating1[] = {
    real(K::BQ5, QA_DD_AT(bq5), 2),        significant(K::BR5, QA_DD_AT(br5), 2),
    real(K::BT5, QA_DD_AT(bt5), 2),        significant(K::BV5, QA_DD_AT(bv5), 2),
    real(K::BP5, QA_DD_AT(bp5), 2),        significant(K::BP8, QA_DD_AT(bp8), 2),
    significant(K::BP9, QA_DD_AT(bp9), 2), significant(K::BP7, QA_DD_AT(bp7), 2),
    signedByte(K::BAW, QA_DD_AT(baw)),     signedByte(K::BAX, QA_DD_AT(bax)),
    significant(K::BA5, QA_DD_AT(ba5), 1), significant(K::BQ7, QA_DD_AT(bq7), 2),
    significant(K::BD5, QA_DD_AT(bd5), 2), significant(K::BE5, QA_DD_AT(be5), 2),
    significant(K::BM2, QA_DD_AT(bm2), 2), significant(K::BD6, QA_DD_AT(bd6), 2),
    significant(K::BE6, QA_DD_AT(be6), 2), significant(K::BD8, QA_DD_AT(bd8), 2),
    significant(K::BL5, QA_DD_AT(bl5), 2), significant(K::BL6, QA_DD_AT(bl6), 2),
    significant(K::BL7, QA_DD_AT(bl7), 2), unsignedByte(K::BC5, QA_DD_AT(bc5)),
    significant(K::BC6, QA_DD_AT(bc6), 2), significant(K::BC7, QA_DD_AT(bc7), 2),
    significant(K::BC8, QA_DD_AT(bc8), 2), significant(K::BC9, QA_DD_AT(bc9), 2),
};
// BT6, BT7, BQ6, BP6 and BCW are what the reader needs to recognise this group, so leaving one of
// them out here would lose heatflag2 on the way back.
constexpr Item kHeating2[] = {
    real(K::BT6, QA_DD_AT(bt6), 2),        real(K::BT7, QA_DD_AT(bt7), 2),
    significant(K::BT8, QA_DD_AT(bt8), 2), significant(K::BT9, QA_DD_AT(bt9), 2),
    real(K::BQ6, QA_DD_AT(bq6), 3),        real(K::BP6, QA_DD_AT(bp6), 2),
    significant(K::B8P, QA_DD_AT(b8p), 2), significant(K::B9P, QA_DD_AT(b9p), 2),
    unsignedByte(K::BCW, QA_DD_AT(bcw)),           significant(K::BD7, QA_DD_AT(bd7), 2),
};

// Items read whenever present, in or out of their groups.
constexpr Item kAlwaysRead[] = {
    number(K::BLB, QA_DD_AT(blb)),  number(K::BLC, QA_DD_AT(blc)),  number(K::BLD, QA_DD_AT(bld)),
    number(K::BNB, QA_DD_AT(bnb)),  unsignedByte(K::BSW, QA_DD_AT(bsw)),    number(K::BUB, QA_DD_AT(bub)),
    number(K::BSN, QA_DD_AT(bsn)),  number(K::BSP, QA_DD_AT(bsp)),  real(K::BSD, QA_DD_AT(bsd), 2),
    number(K::BIR, QA_DD_AT(bir)),  number(K::BIL, QA_DD_AT(bil)),  real(K::BA1, QA_DD_AT(ba1), 1),
    real(K::BQ3, QA_DD_AT(bq3), 2), real(K::BA5, QA_DD_AT(ba5), 1), real(K::BQ7, QA_DD_AT(bq7), 2),
    number(K::BPS, QA_DD_AT(bps)),  real(K::BPD, QA_DD_AT(bpd), 1), real(K::BPH, QA_DD_AT(bph), 2),
    real(K::BPA, QA_DD_AT(bpa), 2), real(K::BD1, QA_DD_AT(bd1), 2), real(K::BD2, QA_DD_AT(bd2), 2),
    real(K::BD3, QA_DD_AT(bd3), 2), real(K::BD4, QA_DD_AT(bd4), 2), real(K::BD5, QA_DD_AT(bd5), 2),
    real(K::BD6, QA_DD_AT(bd6), 2), real(K::BD7, QA_DD_AT(bd7), 2), real(K::BD8, QA_DD_AT(bd8), 2),
    real(K::BE1, QA_DD_AT(be1), 2), real(K::BE2, QA_DD_AT(be2), 2), real(K::BE5, QA_DD_AT(be5), 2),
    real(K::BE6, QA_DD_AT(be6), 2), real(K::BM1, QA_DD_AT(bm1), 2), real(K::BM2, QA_DD_AT(bm2), 2),
    real(K::BL1, QA_DD_AT(bl1), 2), real(K::BL2, QA_DD_AT(bl2), 2), real(K::BL3, QA_DD_AT(bl3), 2),
    real(K::BL5, QA_DD_AT(bl5), 2), real(K::BL6, QA_DD_AT(bl6), 2), real(K::BL7, QA_DD_AT(bl7), 2),
    unsignedByte(K::BC1, QA_DD_AT(bc1)),    real(K::BC2, QA_DD_AT(bc2), 2), real(K::BC3, QA_DD_AT(bc3), 2),
    real(K::BC4, QA_DD_AT(bc4), 2), unsignedByte(K::BC5, QA_DD_AT(bc5)),    real(K::BC6, QA_DD_AT(bc6), 2),
    real(K::BC7, QA_DD_AT(bc7), 2), real(K::BC8, QA_DD_AT(bc8), 2), real(K::BC9, QA_DD_AT(bc9), 2),
    real(K::BCA, QA_DD_AT(bca), 2), real(K::BP7, QA_DD_AT(bp7), 2),
    // Stored in any case, whether their groups are there or not.
    signedByte(K::BAS, QA_DD_AT(bas)), signedByte(K::BAW, QA_DD_AT(baw)),
};

// The groups as read: the items a group needs, then the further ones.
constexpr Item kCooling1Required[] = {real(K::BQ1, QA_DD_AT(bq1), 2), real(K::BT1, QA_DD_AT(bt1), 2),
                                      real(K::BP1, QA_DD_AT(bp1), 2)};
// BAT is read with the group, but BAS, its neighbour in kCooling1, is in kAlwaysRead and is
// therefore kept even when the group is not complete.
constexpr Item kCooling1Further[] = {real(K::BP3, QA_DD_AT(bp3), 2), real(K::BP4, QA_DD_AT(bp4), 2),
                                     real(K::BR1, QA_DD_AT(br1), 2), real(K::BV1, QA_DD_AT(bv1), 2),
                                     signedByte(K::BAT, QA_DD_AT(bat))};
// The last argument agrees with the one in kCooling2 for each item: 3 for BQ2, 2 for the other
// real ones. Change both lists together.
constexpr Item kCooling2Required[] = {real(K::BT2, QA_DD_AT(bt2), 2), real(K::BT3, QA_DD_AT(bt3), 2),
                                      real(K::BQ2, QA_DD_AT(bq2), 3), real(K::BP2, QA_DD_AT(bp2), 2),
                                      unsignedByte(K::BCS, QA_DD_AT(bcs))};
constexpr Item kCooling2Further[] = {real(K::BT4, QA_DD_AT(bt4), 2), real(K::BTA, QA_DD_AT(bta), 2),
                                     real(K::B3P, QA_DD_AT(b3p), 2), real(K::B4P, QA_DD_AT(b4p), 2)};
// A text with BQ5 and BT5 but no BP5 has no first heating group; unless the first cooling group is
// there, the whole row is then refused.
constexpr Item kHeating1Required[] = {real(K::BQ5, QA_DD_AT(bq5), 2), real(K::BT5, QA_DD_AT(bt5), 2),
                                      real(K::BP5, QA_DD_AT(bp5), 2)};
constexpr Item kHeating1Further[] = {real(K::BP8, QA_DD_AT(bp8), 2), real(K::BP9, QA_DD_AT(bp9), 2),
                                     real(K::BR5, QA_DD_AT(br5), 2), real(K::BV5, QA_DD_AT(bv5), 2),
                                     signedByte(K::BAX, QA_DD_AT(bax))};
// The heating twin of kCooling2Required, with BCW in the place of BCS and the 3 at BQ6.
constexpr Item kHeating2Required[] = {real(K::BT6, QA_DD_AT(bt6), 2), real(K::BT7, QA_DD_AT(bt7), 2),
                                      real(K::BQ6, QA_DD_AT(bq6), 3), real(K::BP6, QA_DD_AT(bp6), 2),
                                      unsignedByte(K::BCW, QA_DD_AT(bcw))};
constexpr Item kHeating2Further[] = {real(K::BT8, QA_DD_AT(bt8), 2), real(K::BT9, QA_DD_AT(bt9), 2),
                                     real(K::B8P, QA_DD_AT(b8p), 2), real(K::B9P, QA_DD_AT(b9p), 2)};

} // namespace qa_dd_beam_detail

// A group travels when its argument is not zero and its flag in the row is set. Returns -1 for a
// null row, otherwise the result of Writer::finish.
int qa_varbuf_write_beam(const dsg_devicetype* row, int16_t cooling, int16_t heating, char* text, int32_t size)
{
    using namespace qa_dd_beam_detail;
    if (!row)
        return -1;
    qa_ddio::Writer out(text, size);
    // The common items depend on a first group being present, not on what is asked for. A row with
    // coolflag1 3 and heatflag1 0, written with cooling 0 and heating 1, gives the common items
    // and no group, and qa_dd_read_beam returns 0 for that text.
    if (row->coolflag1 > 0 || row->heatflag1 >= 1) {
        out.text(K::BSI, row->bsi, sizeof row->bsi);
        qa_dditems::write(out, row,
                          {number(K::BSN, QA_DD_AT(bsn)), number(K::BSP, QA_DD_AT(bsp)),
                           significant(K::BSD, QA_DD_AT(bsd), 2)});
        // The flag decides and not the value, so a 0 with its flag set is still written. The
        // reader sets the flag again from the presence of MJA; bap and bba below work the same
        // way.
        if (row->mjaflag != 0)
            out.number(K::MJA, row->mja, 2);
        qa_dditems::write(out, row,
                          {number(K::BLB, QA_DD_AT(blb)), number(K::BLC, QA_DD_AT(blc)),
                           number(K::BLD, QA_DD_AT(bld))});
        out.text(K::BZL, row->bzl, sizeof row->bzl);
        out.text(K::BZR, row->bzr, sizeof row->bzr);
        qa_dditems::write(out, row,
                          {number(K::BIL, QA_DD_AT(bil)), number(K::BIR, QA_DD_AT(bir)),
                           number(K::BPS, QA_DD_AT(bps)), significant(K::BPD, QA_DD_AT(bpd), 1),
                           significant(K::BPH, QA_DD_AT(bph), 2), significant(K::BPA, QA_DD_AT(bpa), 2)});
        // bnb has no flag: a 0 is left out, and as the reader starts from a cleared row it comes
        // back as 0.
        if (row->bnb > 0)
            out.number(K::BNB, row->bnb);
        if (row->bapflag != 0)
            out.number(K::BAP, row->bap, 1);
        if (row->bbaflag != 0)
            out.number(K::BBA, row->bba, 1);
        qa_dditems::write(out, row, {unsignedByte(K::BSW, QA_DD_AT(bsw)), number(K::BUB, QA_DD_AT(bub))});
    }
    // Each of the four groups has its own test, so a second group is written even when its first
    // group is not present.
    if (cooling && row->coolflag1 > 0)
        qa_dditems::write(out, row, kCooling1);
    if (cooling && row->coolflag2 > 0)
        qa_dditems::write(out, row, kCooling2);
    if (heating && row->heatflag1 > 0)
        qa_dditems::write(out, row, kHeating1);
    if (heating && row->heatflag2 > 0)
        qa_dditems::write(out, row, kHeating2);
    // Outside all the tests above: the nozzle travels whatever is asked for, and also when the row
    // has no first group.
    if (row->cnbflag >= 1) {
        out.text(K::CNB, row->cnb, sizeof row->cnb);
        out.text(K::CNI, row->cni, sizeof row->cni);
        qa_dditems::write(out, row,
                          {significant(K::CND, QA_DD_AT(cnd), 1), number(K::CNC, QA_DD_AT(cnc)),
                           significant(K::CFL, QA_DD_AT(cfl), 0)});
    }
    return out.finish();
}

// Returns 1 when at least one first group was read. A null argument gives 0 and leaves the row as
// it was; a text without a first group gives 0 and a cleared row.
int qa_dd_read_beam(dsg_devicetype* row, const char* text)
{
    using namespace qa_dd_beam_detail;
    if (!row || !text)
        return 0;
    // Has to come before the reads: items are stored only when present, so the clearing is what
    // makes missing ones 0 and lets the flags start as not set.
    std::memset(row, 0, sizeof *row);
    const qa_ddio::Reader in(text);
    // Items are found by key and not by position: BZL is read before BSI although the writer puts
    // it after.
    in.text(K::BZL, row->bzl, sizeof row->bzl);
    in.text(K::BZR, row->bzr, sizeof row->bzr);
    in.text(K::BSI, row->bsi, sizeof row->bsi);
    qa_dditems::read(in, row, kAlwaysRead);
    // A group of one needed item and no further ones, so mjaflag tells whether MJA was in the
    // text. The next two calls do the same for BAP and BBA.
    qa_dditems::readGroup(in, row, {real(K::MJA, QA_DD_AT(mja), 2)}, {}, QA_DD_AT(mjaflag));
    qa_dditems::readGroup(in, row, {real(K::BAP, QA_DD_AT(bap), 1)}, {}, QA_DD_AT(bapflag));
    qa_dditems::readGroup(in, row, {real(K::BBA, QA_DD_AT(bba), 1)}, {}, QA_DD_AT(bbaflag));
    // CNB decides for the whole nozzle: without it the other four items are not looked for and
    // cnbflag stays 0.
    if (in.text(K::CNB, row->cnb, sizeof row->cnb) == 1) {
        in.text(K::CNI, row->cni, sizeof row->cni);
        qa_dditems::read(in, row,
                         {real(K::CND, QA_DD_AT(cnd), 1), number(K::CNC, QA_DD_AT(cnc)), real(K::CFL, QA_DD_AT(cfl), 0)});
        // The writer tests for 1 or more, so a row written with cnbflag 1 comes back with 3.
        row->cnbflag = 3;
    }
    qa_dditems::readGroup(in, row, kCooling1Required, kCooling1Further, QA_DD_AT(coolflag1));
    qa_dditems::readGroup(in, row, kCooling2Required, kCooling2Further, QA_DD_AT(coolflag2));
    qa_dditems::readGroup(in, row, kHeating1Required, kHeating1Further, QA_DD_AT(heatflag1));
    qa_dditems::readGroup(in, row, kHeating2Required, kHeating2Further, QA_DD_AT(heatflag2));
    // The second groups do not count here: a text with all of kCooling2Required but neither BQ1
    // nor BQ5 is refused. Panel rows differ, as qa_dd_read_panel decides by the second groups.
    if (row->coolflag1 > 0 || row->heatflag1 > 0)
        return 1;
    // Wipes the texts, nozzle and common items already read, so that a refused text leaves no
    // half-filled row.
    std::memset(row, 0, sizeof *row);
    return 0;
}

#undef QA_DD_AT
