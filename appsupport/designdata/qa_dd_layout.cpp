// The layout, the case data and the user limits as design-data items.
#include "designdata/qa_designdata.h"

#include <cstddef>
#include <cstring>

#include "designdata/qa_ddio.h"
#include "designdata/qa_dditems.h"
#include "designdata/qa_ddkeys.h"

namespace qa_dd_layout_detail {

constexpr int kPositions = 20; // row and column positions
constexpr int kIndexes = 50;   // entries of each index list

// Expects low <= high; a value outside the range becomes the nearer bound.
int16_t clampShort(int16_t value, int16_t low, int16_t high)
{
    return value < low ? low : value > high ? high : value;
}

// Entries of the index lists the layout uses: its three counts, which a
// text or a block may give too large, within the lists.
int indexEntries(const dsg_layouttype& layout)
{
    // Summed as int, so three large int16_t counts cannot overflow, and negative counts add
    // nothing. Counts of 30, 25 and 10 add up to 65 and give 50.
    int entries = 0;
    for (int16_t count : {layout.nsupply, layout.nexhaust, layout.nplain})
        entries += count > 0 ? count : 0;
    return entries < kIndexes ? entries : kIndexes;
}

// Reads counts into the range the lists hold: rows and columns 0 to 19, the
// three device counts together at most 50, in their order.
void clampCounts(dsg_layouttype& layout)
{
    // inr and inc are the last positions used, not counts: 0 still means one position, and 19 is
    // the highest index of a list of 20.
    layout.inr = clampShort(layout.inr, 0, kPositions - 1);
    layout.inc = clampShort(layout.inc, 0, kPositions - 1);
    layout.nsupply = clampShort(layout.nsupply, 0, kIndexes);
    // Each count gets only the room that the ones before it leave, so the order of these lines
    // decides which is cut. Counts of 30, 25 and 10 become 30, 20 and 0. The bounds rely on the
    // earlier counts being clamped already, which keeps them from going negative.
    layout.nexhaust = clampShort(layout.nexhaust, 0, static_cast<int16_t>(kIndexes - layout.nsupply));
    layout.nplain = clampShort(layout.nplain, 0, static_cast<int16_t>(kIndexes - layout.nsupply - layout.nexhaust));
}

// The bits of the limit flag words that the limits follow.
enum : int {
    kAirflow = 2,
    kChamberPressure = 4,
    kTotalPressure = 8,
    kWaterFlow = 16,
    kWaterTemperature = 32,
    kAirTemperature = 64,
    // 54 is 2 + 4 + 16 + 32: airflow, chamber pressure, water flow and water temperature. Total
    // pressure (8) and air temperature (64) are not part of it.
    kOlderForm = 54, // what a flag word of 1 stands for
};

// The items of a wall and of a surface, in writing order, under their
// prefixes with the wall's or surface's index.
#define QA_DD_AT(field) offsetof(dsg_walltype, field)
// Each entry ties a key to an offset within one dsg_walltype, so the same table serves every wall;
// the caller passes the wall's address and its index.
constexpr qa_dditems::Item kWallItems[] = {
    qa_dditems::real(qa_ddkey::WH, QA_DD_AT(wh), 1), qa_dditems::real(qa_ddkey::WW, QA_DD_AT(ww), 1),
    qa_dditems::number(qa_ddkey::WT, QA_DD_AT(wt)),   qa_dditems::real(qa_ddkey::WA, QA_DD_AT(wa), 1),
    qa_dditems::number(qa_ddkey::W1, QA_DD_AT(w1)),   qa_dditems::real(qa_ddkey::W2, QA_DD_AT(w2), 1),
    qa_dditems::real(qa_ddkey::W3, QA_DD_AT(w3), 1), qa_dditems::real(qa_ddkey::W4, QA_DD_AT(w4), 1),
    qa_dditems::real(qa_ddkey::W5, QA_DD_AT(w5), 1), qa_dditems::real(qa_ddkey::W6, QA_DD_AT(w6), 1),
    qa_dditems::real(qa_ddkey::W7, QA_DD_AT(w7), 1), qa_dditems::real(qa_ddkey::W8, QA_DD_AT(w8), 3),
    qa_dditems::real(qa_ddkey::WS, QA_DD_AT(ws), 1), qa_dditems::real(qa_ddkey::WL, QA_DD_AT(wl), 1),
    qa_dditems::real(qa_ddkey::WI, QA_DD_AT(wi), 1), qa_dditems::real(qa_ddkey::WU, QA_DD_AT(wu), 3),
};
#undef QA_DD_AT
#define QA_DD_AT(field) offsetof(dsg_surfacetype, field)
// Works like the wall table, for dsg_surfacetype. Note that the key CM belongs to the field cl2,
// which the case data reader fills from cl when that item is absent.
constexpr qa_dditems::Item kSurfaceItems[] = {
    qa_dditems::real(qa_ddkey::CL, QA_DD_AT(cl), 1), qa_dditems::real(qa_ddkey::CW, QA_DD_AT(cw), 1),
    qa_dditems::number(qa_ddkey::CT, QA_DD_AT(ct)),   qa_dditems::real(qa_ddkey::CA, QA_DD_AT(ca), 1),
    qa_dditems::real(qa_ddkey::CS, QA_DD_AT(cs), 1), qa_dditems::real(qa_ddkey::CM, QA_DD_AT(cl2), 1),
    qa_dditems::real(qa_ddkey::CI, QA_DD_AT(ci), 1), qa_dditems::real(qa_ddkey::CU, QA_DD_AT(cu), 3),
};
#undef QA_DD_AT

// Which flag words put a pair of limits in force: either word, or one.
enum class LimitSide { either, heating, cooling };

// A pair of limits, lower and upper, in writing order.
struct LimitPair {
    // Selects the flag word that bit is looked up in; see inForce.
    LimitSide side;
    int bit;
    const char* low;
    // Byte offset in dsg_userlimitstype, which lets one loop handle all the pairs without naming
    // their fields.
    size_t lowAt;
    const char* high;
    size_t highAt;
    int decimals;
};

#define QA_DD_AT(field) offsetof(dsg_userlimitstype, field)
// Heating and cooling share the same bits but not the same fields: kWaterFlow in usw governs uw1
// and uw2, while in uss it governs um1 and um2. The writer and the reader both go through this
// table, so they agree on which pairs belong to which flag.
constexpr LimitPair kLimitPairs[] = {
    {LimitSide::either, kAirflow, qa_ddkey::UQ1, QA_DD_AT(uq1), qa_ddkey::UQ2, QA_DD_AT(uq2), 1},
    {LimitSide::either, kChamberPressure, qa_ddkey::UC1, QA_DD_AT(uc1), qa_ddkey::UC2, QA_DD_AT(uc2), 1},
    {LimitSide::either, kTotalPressure, qa_ddkey::UC3, QA_DD_AT(uc3), qa_ddkey::UC4, QA_DD_AT(uc4), 1},
    {LimitSide::heating, kWaterFlow, qa_ddkey::UW1, QA_DD_AT(uw1), qa_ddkey::UW2, QA_DD_AT(uw2), 3},
    {LimitSide::heating, kWaterTemperature, qa_ddkey::UV1, QA_DD_AT(uv1), qa_ddkey::UV2, QA_DD_AT(uv2), 1},
    {LimitSide::heating, kAirTemperature, qa_ddkey::UV5, QA_DD_AT(uv5), qa_ddkey::UV6, QA_DD_AT(uv6), 1},
    {LimitSide::cooling, kWaterFlow, qa_ddkey::UM1, QA_DD_AT(um1), qa_ddkey::UM2, QA_DD_AT(um2), 3},
    {LimitSide::cooling, kWaterTemperature, qa_ddkey::UT1, QA_DD_AT(ut1), qa_ddkey::UT2, QA_DD_AT(ut2), 1},
    {LimitSide::cooling, kAirTemperature, qa_ddkey::UT5, QA_DD_AT(ut5), qa_ddkey::UT6, QA_DD_AT(ut6), 1},
};
#undef QA_DD_AT

// The bits are tested on the low byte of each flag word.
bool inForce(const LimitPair& pair, const dsg_userlimitstype& limits)
{
    // uss is the cooling word and usw the heating word. Bits above the low byte are dropped: 258
    // is 0x102 and counts as 2, airflow alone.
    const int cooling = limits.uss & 0xff;
    const int heating = limits.usw & 0xff;
    // For a pair on either side the two words are joined, so an airflow bit set in just one of
    // them is enough.
    const int flags = pair.side == LimitSide::heating ? heating : pair.side == LimitSide::cooling ? cooling
                                                                                                   : heating | cooling;
    return (flags & pair.bit) != 0;
}

} // namespace qa_dd_layout_detail

// Items written without a condition are the eight that qa_varbuf_read_installation demands; the
// others are left out when they hold nothing to tell. A null layout gives -1, otherwise the result
// is that of finish.
int qa_varbuf_write_installation(const dsg_layouttype* layout, char* text, int32_t size)
{
    namespace K = qa_ddkey;
    using namespace qa_dd_layout_detail;
    if (!layout)
        return -1;
    qa_ddio::Writer out(text, size);
    out.number(K::IMP, layout->imp);
    out.number(K::IIH, layout->iih, 2);
    out.number(K::INR, layout->inr);
    out.number(K::INC, layout->inc);
    out.number(K::ILN, layout->iln);
    out.number(K::IVP, layout->ivp);
    out.number(K::IVL, layout->ivl);
    if (layout->ivf > 0)
        out.number(K::IVF, layout->ivf);
    // Smaller values would show as 0.0 with one decimal, so they are left out.
    if (layout->ias > 0.05f)
        out.number(K::IAS, layout->ias, 1);
    out.number(K::INT, layout->nsupply);
    if (layout->nexhaust > 0)
        out.number(K::INV, layout->nexhaust);
    if (layout->nplain > 0)
        out.number(K::INW, layout->nplain);
    // Positions 0 to INR (and INC), as far as the lists go.
    for (int i = 0; i <= layout->inr && i < kPositions; ++i)
        if (layout->ir[i] != 0)
            out.number(K::IR, i, layout->ir[i]);
    // Position inc itself is included, hence <=. The second condition keeps the loop inside the
    // list when the block carries an inc above 19, since the writer does not clamp the record it
    // is given.
    for (int i = 0; i <= layout->inc && i < kPositions; ++i)
        if (layout->ic[i] != 0)
            out.number(K::IC, i, layout->ic[i]);
    // The three index lists run in parallel over the supply, exhaust and plain devices together,
    // so one entry count covers them all.
    const int entries = indexEntries(*layout);
    for (int i = 0; i < entries; ++i) {
        if (layout->it[i] > 0)
            out.number(K::IT, i, layout->it[i]);
        // Unlike it and ij, which are written only when positive, ig is written for negative
        // values too.
        if (layout->ig[i] != 0)
            out.number(K::IG, i, layout->ig[i]);
        if (layout->ij[i] > 0)
            out.number(K::IJ, i, layout->ij[i]);
    }
    if (layout->cfi != 0)
        out.number(K::CFI, layout->cfi);
    if (layout->cvl != 0)
        out.number(K::CVL, layout->cvl, 0);
    return out.finish();
}

// Returns 1 for a complete layout and 0 otherwise. A null argument leaves the layout as it was,
// whereas a text lacking a required item leaves it cleared.
int qa_varbuf_read_installation(dsg_layouttype* layout, const char* text)
{
    namespace K = qa_ddkey;
    using namespace qa_dd_layout_detail;
    if (!layout || !text)
        return 0;
    std::memset(layout, 0, sizeof *layout);
    const qa_ddio::Reader in(text);
    // One result for each required item, in the order of the calls below; a new required item
    // needs a larger array and an index of its own.
    int found[8] = {};
    layout->imp = in.shortValue(K::IMP, &found[0]);
    layout->iih = in.floatValue(K::IIH, &found[1]);
    layout->inr = in.shortValue(K::INR, &found[2]);
    layout->inc = in.shortValue(K::INC, &found[3]);
    layout->iln = in.shortValue(K::ILN, &found[4]);
    layout->ivp = in.shortValue(K::IVP, &found[5]);
    layout->ivl = in.shortValue(K::IVL, &found[6]);
    layout->nsupply = in.shortValue(K::INT, &found[7]);
    bool required = true;
    // Only a result of 1 counts as found, and one item that misses it fails the whole layout.
    for (int result : found)
        required = required && result == 1;
    if (!required) {
        // Removes the values already read, so that a refused text does not leave half a layout
        // behind.
        std::memset(layout, 0, sizeof *layout);
        return 0;
    }
    // From here on the items are optional, matching those the writer leaves out, and their results
    // are not checked.
    layout->ivf = in.shortValue(K::IVF);
    layout->ias = in.floatValue(K::IAS);
    layout->nexhaust = in.shortValue(K::INV);
    layout->nplain = in.shortValue(K::INW);
    // Has to come after all the counts are read, since the device counts limit one another, and
    // before indexEntries, so that the counts kept in the layout agree with the entries read.
    clampCounts(*layout);
    // All 20 positions are asked for whatever inr and inc say, so an item beyond them is still
    // stored, although the writer would not write it again.
    for (int i = 0; i < kPositions; ++i) {
        layout->ir[i] = in.shortValue(K::IR, i);
        layout->ic[i] = in.shortValue(K::IC, i);
    }
    const int entries = indexEntries(*layout);
    // Entries past the count keep the 0 of the clearing above, even if the text has items for
    // them.
    for (int i = 0; i < entries; ++i) {
        layout->it[i] = in.shortValue(K::IT, i);
        layout->ig[i] = in.shortValue(K::IG, i);
        layout->ij[i] = in.shortValue(K::IJ, i);
    }
    layout->cfi = in.shortValue(K::CFI);
    layout->cvl = in.floatValue(K::CVL);
    // Set only once everything has been read; the failure path leaves status at 0.
    layout->status = 3;
    return 1;
}

int qa_dd_write_casedata(const dsg_casedatatype* casedata, char* text, int32_t size)
{
    namespace K = qa_ddkey;
    if (!casedata)
        return -1;
    qa_ddio::Writer out(text, size);
    // A sin of 0 stands for no case data: the text is finished without any item, and the reader,
    // finding no SIN, returns 0 for it.
    if (casedata->sin == 0)
        return out.finish();
    out.number(K::SCH, casedata->sch);
    out.number(K::SIN, casedata->sin);
    out.number(K::SAM, casedata->sam, 2);
    out.number(K::SIR, casedata->sir, 3);
    // The wall number goes along as the index of the keys, so all walls share one table and remain
    // distinct in the text.
    for (int w = 0; w < DSG_WALLS; ++w)
        qa_dditems::write(out, &casedata->walls[w], qa_dd_layout_detail::kWallItems, w);
    for (int s = 0; s < DSG_SURFACES; ++s)
        qa_dditems::write(out, &casedata->surfaces[s], qa_dd_layout_detail::kSurfaceItems, s);
    return out.finish();
}

// SIN alone decides between 1 and 0. The other items are read in either case, so after a result of
// 0 the record may still hold values, with status 0.
int qa_dd_read_casedata(dsg_casedatatype* casedata, const char* text)
{
    namespace K = qa_ddkey;
    if (!casedata || !text)
        return 0;
    std::memset(casedata, 0, sizeof *casedata);
    const qa_ddio::Reader in(text);
    int found = 0;
    casedata->sin = in.shortValue(K::SIN, &found);
    // status doubles as the memory of this result, because found is used again for the surfaces.
    if (found == 1)
        casedata->status = 3;
    casedata->sch = in.shortValue(K::SCH);
    casedata->sam = in.floatValue(K::SAM);
    casedata->sir = in.floatValue(K::SIR);
    for (int w = 0; w < DSG_WALLS; ++w)
        qa_dditems::read(in, &casedata->walls[w], qa_dd_layout_detail::kWallItems, w);
    for (int s = 0; s < DSG_SURFACES; ++s) {
        dsg_surfacetype& surface = casedata->surfaces[s];
        qa_dditems::read(in, &surface, qa_dd_layout_detail::kSurfaceItems, s);
        // Asked a second time just to learn whether the item is there; the value itself was stored
        // by the table read. A CM of 0 in the text therefore stays 0, and only a missing one takes
        // over cl.
        in.floatValue(K::CM, s, &found);
        if (found != 1)
            surface.cl2 = surface.cl;
    }
    return casedata->status == 3 ? 1 : 0;
}

int qa_dd_write_userlimits(const dsg_userlimitstype* limits, char* text, int32_t size)
{
    namespace K = qa_ddkey;
    using namespace qa_dd_layout_detail;
    if (!limits)
        return -1;
    qa_ddio::Writer out(text, size);
    // A pair whose bit is not set is left out even if its fields hold values, so those values do
    // not survive a write and a read.
    for (const LimitPair& pair : kLimitPairs)
        if (inForce(pair, *limits))
            qa_dditems::write(out, limits,
                              {qa_dditems::significant(pair.low, pair.lowAt, pair.decimals),
                               qa_dditems::significant(pair.high, pair.highAt, pair.decimals)});
    // The flag words are written as they stand, including bits that no pair uses; zero and
    // negative words are left out.
    if (limits->uss > 0)
        out.number(K::USS, limits->uss);
    if (limits->usw > 0)
        out.number(K::USW, limits->usw);
    return out.finish();
}

int qa_dd_read_userlimits(dsg_userlimitstype* limits, const char* text)
{
    namespace K = qa_ddkey;
    using namespace qa_dd_layout_detail;
    if (!limits || !text)
        return 0;
    std::memset(limits, 0, sizeof *limits);
    const qa_ddio::Reader in(text);
    // The flag words are read first, although the writer puts them last, because they decide which
    // pairs are looked up below.
    limits->uss = in.shortValue(K::USS);
    limits->usw = in.shortValue(K::USW);
    // Must be done before inForce is asked: 1 has none of the bits it tests, so no pair would be
    // read. The limits keep 54 from then on, and a later write gives 54 instead of 1.
    if (limits->uss == 1)
        limits->uss = kOlderForm;
    if (limits->usw == 1)
        limits->usw = kOlderForm;
    // A pair out of force stays 0.
    for (const LimitPair& pair : kLimitPairs)
        if (inForce(pair, *limits))
            qa_dditems::read(in, limits,
                             {qa_dditems::real(pair.low, pair.lowAt, pair.decimals),
                              qa_dditems::real(pair.high, pair.highAt, pair.decimals)});
    // Any text that is not null succeeds; one without flag words gives limits that are all 0.
    return 1;
}
