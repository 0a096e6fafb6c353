// Random and full method call blocks for the design-data tests.
#include "qa_designdata_blocks.h"

#include <cstring>

namespace qa_designdata_test {

namespace {

// Fills zeroed method call blocks with pseudo-random values and works out the block that should
// come back once such a block has been written as text and read again. randomBlock and fullBlock
// both go through drawBlock, which fills the shared records in a fixed order and then one device
// record. The values come from a single generator through Draw, so adding, removing or moving a
// draw shifts the ones after it and changes the full block's text. expectedAfterReading copies a
// written block and recomputes what a reader derives: the operating point, the heating case and
// the number of module rows.
constexpr char kProduct[] = "TCB-P 1200";

// Draws values that survive the text: numbers at their keys' decimals,
// texts without "=", "|" and trailing blanks. Modulo keeps the draws the
// same with every standard library, for the full block's golden text.
class Draw {
public:
    // Holds the generator by reference, so it must outlive this object, and the caller's generator
    // moves on with each draw. With everything set, chance() returns before using a number, so the
    // same seed gives different values in the two modes.
    Draw(std::mt19937& random, bool everything) : random_(random), everything_(everything) {}

    // Both ends can come up: between(0, 3) takes the remainder by 4 and gives 0 to 3. low must not
    // exceed high, since high = low - 1 would divide by zero, and high - low + 1 must fit an int.
    int between(int low, int high) { return low + static_cast<int>(random_() % static_cast<uint32_t>(high - low + 1)); }
    // A present part or flag: always in the full block.
    bool chance() { return everything_ || random_() % 2 == 0; }
    int16_t number() { return static_cast<int16_t>(between(-32768, 32767)); }
    int16_t positive() { return static_cast<int16_t>(between(1, 32767)); }
    uint8_t byte() { return static_cast<uint8_t>(between(0, 255)); }
    int8_t signedByte() { return static_cast<int8_t>(between(-128, 127)); }
    // Draws a whole number of units and scales it: two decimals give -9999.99 to 9999.99, three
    // give -99.999 to 99.999. That is six significant digits at most, as many as a float is sure
    // to keep through text and back. Zero can come up.
    float decimal(int decimals)
    {
        const int limit = decimals >= 3 ? 99999 : 999999;
        return scaled(between(-limit, limit), decimals);
    }
    // Nonzero values are at least one unit of the last decimal; zero is
    // left out of the text and read as zero.
    float significant(int decimals) { return chance() ? decimal(decimals) : 0.0f; }
    // width is the whole field with its terminator, so at most width - 1 characters are drawn and
    // the memset leaves the field terminated. minimum must stay below width.
    void text(char* field, int width, int minimum = 0)
    {
        static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 .-/,";
        // The full block takes the longest text that fits, ignores minimum and uses no draw for
        // the length.
        const int length = everything_ ? width - 1 : between(minimum, width - 1);
        std::memset(field, 0, static_cast<size_t>(width));
        for (int i = 0; i < length; ++i)
            field[i] = letters[random_() % (sizeof letters - 1)];
        // Only the last character is replaced; blanks at the start or inside stay. A text of one
        // blank becomes "x".
        if (length > 0 && field[length - 1] == ' ')
            field[length - 1] = 'x';
    }

private:
    // Divides in double and rounds to float once at the end, so the steps do not add up float
    // errors: 12345 units with two decimals go to 1234.5, then 123.45, then the nearest float.
    static float scaled(int units, int decimals)
    {
        double value = units;
        for (int i = 0; i < decimals; ++i)
            value /= 10.0;
        return static_cast<float>(value);
    }

    std::mt19937& random_;
    bool everything_;
};

// Copies ten characters and the terminator, so the field needs at least 11 bytes. Bytes behind
// them keep their content, which is zero in a block from zeroBlock.
void setProduct(char* field)
{
    std::memcpy(field, kProduct, sizeof kProduct);
}

void drawRoom(Draw& d, dsg_roomdatatype& room)
{
    // expectedAfterReading passes this status on unchanged, so it has to be the value a read room
    // ends up with.
    room.status = 3;
    d.text(room.rcd, sizeof room.rcd);
    d.text(room.rnm, sizeof room.rnm);
    d.text(room.rnt, sizeof room.rnt);
    room.rrt = d.number();
    room.rle = d.decimal(2);
    room.rwi = d.decimal(2);
    room.rhe = d.decimal(2);
    room.rhz = d.decimal(2);
    room.rdz = d.decimal(2);
    room.rcs = d.number();
    room.rts = d.decimal(2);
    // Either 0 or 0.06 to 999.99, so amounts between 0 and 0.06 do not occur. rdw below mirrors
    // this with -999.99 to -0.06.
    room.rds = d.chance() ? static_cast<float>(d.between(6, 99999)) / 100.0f : 0.0f;
    room.rrs = d.decimal(2);
    room.rcw = d.number();
    room.rtw = d.decimal(2);
    room.rdw = d.chance() ? -static_cast<float>(d.between(6, 99999)) / 100.0f : 0.0f;
    room.rrw = d.decimal(2);
    room.rpc = d.decimal(2);
    room.rph = d.decimal(2);
    room.rac = static_cast<int16_t>(d.between(0, 5));
    // Coefficients run from 0.01 to 1.00 and are never zero. They are drawn into a local array and
    // copied as bytes, so the field must hold DSG_BANDS floats.
    float ra[DSG_BANDS];
    for (float& coefficient : ra)
        coefficient = static_cast<float>(d.between(1, 100)) / 100.0f;
    std::memcpy(room.ra, ra, sizeof ra);
    room.rqr = d.decimal(2);
    room.rq2 = d.decimal(2);
    room.rq3 = d.decimal(2);
}

// field must have room for DSG_BANDS floats. When present is false, zeros are written and no
// numbers are drawn.
void drawBands(Draw& d, void* field, bool present)
{
    float bands[DSG_BANDS] = {};
    for (float& band : bands)
        band = present ? d.decimal(2) : 0.0f;
    std::memcpy(field, bands, sizeof bands);
}

void drawAir(Draw& d, dsg_airdatatype& air)
{
    setProduct(air.code);
    // At least one airflow, so that the air data count as read.
    const int airflow = d.between(0, 3);
    // The number drawn above forces one of the four airflow flags to 1 and leaves the others to
    // chance: with 2, eqvflag is certain. The forced flag skips its call to chance(), so the order
    // of the two conditions matters to the draws.
    air.oqvflag = airflow == 0 || d.chance() ? 1 : 0;
    air.oqmflag = airflow == 1 || d.chance() ? 1 : 0;
    air.eqvflag = airflow == 2 || d.chance() ? 1 : 0;
    air.eqmflag = airflow == 3 || d.chance() ? 1 : 0;
    air.odpflag = d.chance() ? 1 : 0;
    air.edpflag = d.chance() ? 1 : 0;
    air.oadflag = 1; // always written
    air.eadflag = 1;
    air.olbflag = d.chance() ? 1 : 0;
    air.olrflag = d.chance() ? 1 : 0;
    air.elbflag = d.chance() ? 1 : 0;
    // A value whose flag is 0 must be 0 as well, because the reader gives an absent item value 0
    // and the copy in expectedAfterReading would otherwise differ.
    air.oqv = air.oqvflag ? d.decimal(2) : 0;
    air.oqm = air.oqmflag ? d.decimal(2) : 0;
    air.eqv = air.eqvflag ? d.decimal(2) : 0;
    air.eqm = air.eqmflag ? d.decimal(2) : 0;
    air.odp = air.odpflag ? d.decimal(2) : 0;
    air.edp = air.edpflag ? d.decimal(2) : 0;
    // Drawn without a condition, unlike the values around them, because both flags are fixed at 1.
    air.oad = d.decimal(2);
    air.ead = d.decimal(2);
    // One flag covers a whole group: olbflag stands for olb, orn, ocn and the bands in ol. olrflag
    // and elbflag do the same for their groups.
    air.olb = air.olbflag ? d.decimal(2) : 0;
    air.orn = air.olbflag ? d.decimal(2) : 0;
    air.ocn = air.olbflag ? d.decimal(2) : 0;
    drawBands(d, air.ol, air.olbflag);
    air.olr = air.olrflag ? d.decimal(2) : 0;
    air.orr = air.olrflag ? d.decimal(2) : 0;
    air.ocr = air.olrflag ? d.decimal(2) : 0;
    drawBands(d, air.oroom, air.olrflag);
    air.elb = air.elbflag ? d.decimal(2) : 0;
    air.ern = air.elbflag ? d.decimal(2) : 0;
    air.ecn = air.elbflag ? d.decimal(2) : 0;
    drawBands(d, air.el, air.elbflag);
}

void drawSilencer(Draw& d, dsg_silencerdatatype& silencer)
{
    // Mixes ASCII with letters beyond it, two of them beyond Latin-1, so a name is only kept if
    // the conversion to narrow text and back handles them.
    static const wchar_t letters[] = L"AZaz09 -\u00c4\u00d6\u00e5\u00df\u20ac\u0416";
    wchar_t name[21] = {};
    // At least one character, also in the full block, since a silencer without a name is not
    // written and its sizes and bands would be lost.
    const int length = d.between(1, 20);
    // The array has 15 elements with its terminator, so subtracting 2 makes 13 the last index and
    // keeps the terminator out of the name.
    for (int i = 0; i < length; ++i)
        name[i] = letters[d.between(0, static_cast<int>(sizeof letters / sizeof letters[0]) - 2)];
    if (name[length - 1] == L' ')
        name[length - 1] = L'x';
    // Copies all 21 wide characters, the unused ones being zero, so the field must be at least
    // that large.
    std::memcpy(silencer.sid, name, sizeof name);
    silencer.sdw = d.number();
    silencer.sdh = d.number();
    silencer.sdl = d.number();
    drawBands(d, silencer.sl, true);
}

void drawLayout(Draw& d, dsg_layouttype& layout)
{
    setProduct(layout.code);
    layout.status = 3;
    layout.imp = d.number();
    layout.iih = d.decimal(2);
    layout.ias = d.chance() ? static_cast<float>(d.between(1, 99999)) / 10.0f : 0.0f;
    // inr and inc are used as the highest index in the loops below: 19 fills entries 0 to 19, and
    // 0 still fills one. Raising the limit needs larger ir and ic arrays.
    layout.inr = static_cast<int16_t>(d.between(0, 19));
    layout.inc = static_cast<int16_t>(d.between(0, 19));
    layout.nsupply = static_cast<int16_t>(d.between(0, 30));
    layout.nexhaust = static_cast<int16_t>(d.between(0, 10));
    // Keeps the three counts together at 50 or less, the most entries the loop below fills in it,
    // ig and ij. With 30 and 10 already drawn, 0 to 10 are left, so the range is never empty.
    layout.nplain = static_cast<int16_t>(d.between(0, 50 - layout.nsupply - layout.nexhaust));
    layout.iln = d.number();
    layout.ivp = d.number();
    layout.ivl = d.number();
    for (int i = 0; i <= layout.inr; ++i)
        layout.ir[i] = d.chance() ? d.number() : 0;
    for (int i = 0; i <= layout.inc; ++i)
        layout.ic[i] = d.chance() ? d.number() : 0;
    for (int i = 0; i < layout.nsupply + layout.nexhaust + layout.nplain; ++i) {
        // it and ij are 0 or positive, while ig may also be negative. Zeros leave gaps between
        // filled entries, which the text has to keep in place.
        layout.it[i] = d.chance() ? d.positive() : 0;
        layout.ig[i] = d.chance() ? d.number() : 0;
        layout.ij[i] = d.chance() ? d.positive() : 0;
    }
    layout.cfi = d.chance() ? d.number() : 0;
    layout.cvl = d.chance() ? static_cast<float>(d.between(-99999, 99999)) : 0.0f;
    layout.ivf = d.chance() ? d.positive() : 0;
}

// In a random block the record stays all zero about half the time, status included; the full block
// always has it.
void drawCaseData(Draw& d, dsg_casedatatype& casedata)
{
    if (!d.chance())
        return;
    casedata.status = 3;
    // Must not be 0, because the writer leaves out the whole record then and the status of 3 would
    // not come back.
    casedata.sin = d.positive();
    casedata.sam = d.decimal(2);
    casedata.sir = d.decimal(3);
    casedata.sch = d.number();
    for (dsg_walltype& wall : casedata.walls) {
        wall.wh = d.decimal(1);
        wall.ww = d.decimal(1);
        wall.wa = d.decimal(1);
        wall.wt = d.number();
        wall.w1 = d.number();
        wall.w2 = d.decimal(1);
        wall.w3 = d.decimal(1);
        wall.w4 = d.decimal(1);
        wall.w5 = d.decimal(1);
        wall.w6 = d.decimal(1);
        wall.w7 = d.decimal(1);
        wall.w8 = d.decimal(3);
        wall.ws = d.decimal(1);
        wall.wl = d.decimal(1);
        wall.wi = d.decimal(1);
        wall.wu = d.decimal(3);
    }
    for (dsg_surfacetype& surface : casedata.surfaces) {
        surface.cl = d.decimal(1);
        surface.cw = d.decimal(1);
        surface.ca = d.decimal(1);
        surface.ct = d.number();
        surface.cs = d.decimal(1);
        surface.cl2 = d.decimal(1);
        surface.ci = d.decimal(1);
        surface.cu = d.decimal(3);
    }
}

void drawUserLimits(Draw& d, dsg_userlimitstype& limits)
{
    // A flag word of 1 is the older form and reads as 54.
    limits.uss = static_cast<int16_t>(d.chance() ? d.between(2, 32767) : 0);
    limits.usw = static_cast<int16_t>(d.chance() ? d.between(2, 32767) : 0);
    // Only the low byte puts pairs in force: 258 is 256 + 2, so it counts as 2 and allows uq1 and
    // uq2 alone. The whole word is still kept in the record.
    const int cooling = limits.uss & 0xff;
    const int heating = limits.usw & 0xff;
    // A pair out of force stays 0.
    const auto value = [&d](int inForce, int decimals) { return inForce ? d.significant(decimals) : 0.0f; };
    // Bits 2, 4 and 8 count from either word, as both share these limits. Bits 16, 32 and 64 have
    // separate limits: from usw they allow the uw and uv pairs, from uss the um and ut pairs. With
    // uss 16 and usw 0, um1 and um2 may be set and uw1 and uw2 stay 0.
    const int common = heating | cooling;
    limits.uq1 = value(common & 2, 1);
    limits.uq2 = value(common & 2, 1);
    limits.uc1 = value(common & 4, 1);
    limits.uc2 = value(common & 4, 1);
    limits.uc3 = value(common & 8, 1);
    limits.uc4 = value(common & 8, 1);
    limits.uw1 = value(heating & 16, 3);
    limits.uw2 = value(heating & 16, 3);
    limits.uv1 = value(heating & 32, 1);
    limits.uv2 = value(heating & 32, 1);
    limits.uv5 = value(heating & 64, 1);
    limits.uv6 = value(heating & 64, 1);
    limits.um1 = value(cooling & 16, 3);
    limits.um2 = value(cooling & 16, 3);
    limits.ut1 = value(cooling & 32, 1);
    limits.ut2 = value(cooling & 32, 1);
    limits.ut5 = value(cooling & 64, 1);
    limits.ut6 = value(cooling & 64, 1);
}

// Which parts a device record holds: at least one.
void drawParts(Draw& d, bool& cooling, bool& heating)
{
    // Bit 1 is cooling and bit 2 heating, so 2 means heating alone. Random blocks get both in
    // about two thirds of the cases, half from chance() and a third of the rest; the full block
    // has both.
    const int parts = d.chance() ? 3 : d.between(1, 3);
    cooling = (parts & 1) != 0;
    heating = (parts & 2) != 0;
}

// Expects a zeroed row: a part that is not drawn keeps its code, flags and values at 0, which is
// how expectedAfterReading tells that it is absent.
void drawBeam(Draw& d, dsg_devicetype& row)
{
    bool cooling = false;
    bool heating = false;
    drawParts(d, cooling, heating);
    d.text(row.bsi, sizeof row.bsi);
    row.bsn = d.number();
    row.bsp = d.number();
    row.bsd = d.significant(2);
    row.mjaflag = d.chance() ? 3 : 0;
    row.mja = row.mjaflag ? d.decimal(2) : 0;
    row.blb = d.number();
    row.blc = d.number();
    row.bld = d.number();
    d.text(row.bzl, sizeof row.bzl);
    d.text(row.bzr, sizeof row.bzr);
    row.bil = d.number();
    row.bir = d.number();
    row.bps = d.number();
    row.bpd = d.significant(1);
    row.bph = d.significant(2);
    row.bpa = d.significant(2);
    row.bnb = d.chance() ? d.positive() : 0;
    row.bapflag = d.chance() ? 3 : 0;
    row.bap = row.bapflag ? d.decimal(1) : 0;
    row.bsw = d.byte();
    row.bub = d.number();
    // coolflag1 makes expectedAfterReading take the row as a beam, and coolflag2 lets its cooling
    // values reach the operating point. Both are set together, as are the two heating flags.
    if (cooling) {
        setProduct(row.coolcode);
        row.coolflag1 = 3;
        row.coolflag2 = 3;
        row.bq1 = d.decimal(2);
        row.br1 = d.significant(2);
        row.bt1 = d.decimal(2);
        row.bv1 = d.significant(2);
        row.bp1 = d.decimal(2);
        row.bp3 = d.significant(2);
        row.bp4 = d.significant(2);
        row.bas = d.signedByte();
        row.bat = d.signedByte();
        row.ba1 = d.significant(1);
        row.bq3 = d.significant(2);
        row.bd1 = d.significant(2);
        row.be1 = d.significant(2);
        row.bm1 = d.significant(2);
        row.bd2 = d.significant(2);
        row.be2 = d.significant(2);
        row.bd4 = d.significant(2);
        row.bl1 = d.significant(2);
        row.bl2 = d.significant(2);
        row.bl3 = d.significant(2);
        row.bc2 = d.significant(2);
        row.bc3 = d.significant(2);
        row.bc4 = d.significant(2);
        row.bca = d.significant(2);
        row.bt4 = d.significant(2);
        row.bta = d.significant(2);
        row.b3p = d.significant(2);
        row.b4p = d.significant(2);
        row.bd3 = d.significant(2);
        row.bc1 = d.byte();
        row.bt2 = d.decimal(2);
        row.bt3 = d.decimal(2);
        row.bq2 = d.decimal(3);
        row.bp2 = d.decimal(2);
        row.bcs = d.byte();
    }
    if (heating) {
        setProduct(row.heatcode);
        row.heatflag1 = 3;
        row.heatflag2 = 3;
        row.bq5 = d.decimal(2);
        row.br5 = d.significant(2);
        row.bt5 = d.decimal(2);
        row.bv5 = d.significant(2);
        row.bp5 = d.decimal(2);
        row.baw = d.signedByte();
        row.bax = d.signedByte();
        row.ba5 = d.significant(1);
        row.bp8 = d.significant(2);
        row.bp9 = d.significant(2);
        row.bp7 = d.significant(2);
        row.bq7 = d.significant(2);
        row.bd5 = d.significant(2);
        row.be5 = d.significant(2);
        row.bm2 = d.significant(2);
        row.bd6 = d.significant(2);
        row.be6 = d.significant(2);
        row.bd8 = d.significant(2);
        row.bl5 = d.significant(2);
        row.bl6 = d.significant(2);
        row.bl7 = d.significant(2);
        row.bc6 = d.significant(2);
        row.bc7 = d.significant(2);
        row.bc8 = d.significant(2);
        row.bc9 = d.significant(2);
        row.bt8 = d.significant(2);
        row.bt9 = d.significant(2);
        row.b8p = d.significant(2);
        row.b9p = d.significant(2);
        row.bd7 = d.significant(2);
        row.bc5 = d.byte();
        row.bt6 = d.decimal(2);
        row.bt7 = d.decimal(2);
        row.bq6 = d.decimal(3);
        row.bp6 = d.decimal(2);
        // Bit 2 of this byte decides between heating case 1 and 2 in a row with heating alone, so
        // the full byte range reaches both.
        row.bcw = d.byte();
    }
    if (d.chance()) {
        row.cnbflag = 3;
        // At least one character, so that the flag of 3 never stands beside an empty cnb; cni may
        // be empty.
        d.text(row.cnb, sizeof row.cnb, 1);
        d.text(row.cni, sizeof row.cni);
        row.cnd = d.significant(1);
        row.cnc = d.number();
        row.cfl = d.significant(0);
    }
}

// Needs a zeroed row, as drawBeam does. The numbers of the two parts use decimal() instead of
// significant(), so zeros are rare here.
void drawPanel(Draw& d, dsg_panelrowtype& row)
{
    bool cooling = false;
    bool heating = false;
    drawParts(d, cooling, heating);
    d.text(row.pnb, sizeof row.pnb);
    row.papflag = d.chance() ? 3 : 0;
    row.pap = row.papflag ? d.decimal(1) : 0;
    row.pwp = d.chance() ? d.positive() : 0;
    d.text(row.pws, sizeof row.pws);
    row.pqd = d.number();
    // A single flag covers both psf and psb, so they are present or absent together.
    row.psflag = d.chance() ? 3 : 0;
    row.psf = row.psflag ? d.number() : 0;
    row.psb = row.psflag ? d.number() : 0;
    row.pfaflag = d.chance() ? 3 : 0;
    row.pfa = row.pfaflag ? d.decimal(1) : 0;
    if (cooling) {
        setProduct(row.coolcode);
        row.coolflag1 = 3;
        row.coolflag2 = 3;
        row.pq1 = d.decimal(2);
        row.pr1 = d.decimal(2);
        row.pt1 = d.decimal(2);
        row.pd2 = d.decimal(2);
        row.pe2 = d.decimal(2);
        row.pt2 = d.decimal(2);
        row.pt3 = d.decimal(2);
        row.pe3 = d.decimal(2);
        row.pp1 = d.decimal(2);
        row.pq2 = d.decimal(3);
        row.pas = d.signedByte();
        row.pat = d.signedByte();
        row.pcs = d.byte();
    }
    if (heating) {
        setProduct(row.heatcode);
        row.heatflag1 = 3;
        row.heatflag2 = 3;
        row.pq5 = d.decimal(2);
        row.pr5 = d.decimal(2);
        row.pt5 = d.decimal(2);
        row.pd6 = d.decimal(2);
        row.pe6 = d.decimal(2);
        row.pt6 = d.decimal(2);
        row.pt7 = d.decimal(2);
        row.pe7 = d.decimal(2);
        row.pp5 = d.decimal(2);
        row.pq6 = d.decimal(3);
        row.paw = d.signedByte();
        row.pax = d.signedByte();
        row.pcw = d.byte();
    }
}

// The flags of mja, map and mpp are independent of the season parts, so a record may lack them
// although both seasons are there. map and mpp later feed the position and damper of the operating
// point.
void drawMixing(Draw& d, dsg_mixingdatatype& mixing)
{
    bool cooling = false;
    bool heating = false;
    drawParts(d, cooling, heating);
    mixing.mjaflag = d.chance() ? 3 : 0;
    mixing.mja = mixing.mjaflag ? d.decimal(2) : 0;
    mixing.mapflag = d.chance() ? 3 : 0;
    mixing.map = mixing.mapflag ? d.decimal(2) : 0;
    mixing.mppflag = d.chance() ? 3 : 0;
    mixing.mpp = mixing.mppflag ? d.decimal(2) : 0;
    if (cooling) {
        setProduct(mixing.coolcode);
        mixing.summerflag = 3;
        mixing.mas = d.signedByte();
        mixing.mqs = d.decimal(2);
        mixing.mts = d.decimal(2);
        mixing.md1 = d.decimal(2);
        mixing.mp1 = d.decimal(2);
    }
    if (heating) {
        setProduct(mixing.heatcode);
        mixing.winterflag = 3;
        mixing.maw = d.signedByte();
        mixing.mqw = d.decimal(2);
        mixing.mtw = d.decimal(2);
        mixing.md5 = d.decimal(2);
        mixing.mp5 = d.decimal(2);
    }
    if (d.chance()) {
        mixing.msflag = 3;
        mixing.msd = d.number();
        mixing.msf = d.number();
        mixing.msb = d.number();
    }
}

// Has no position or damper of its own, so only the airflows dqs and dqw can change the operating
// point.
void drawDisplacement(Draw& d, dsg_displacementdatatype& displacement)
{
    bool cooling = false;
    bool heating = false;
    drawParts(d, cooling, heating);
    if (cooling) {
        setProduct(displacement.coolcode);
        displacement.summerflag = 3;
        displacement.dqs = d.decimal(2);
        displacement.dts = d.decimal(2);
        displacement.dto = d.decimal(2);
        displacement.dzp = static_cast<float>(d.between(-99999, 99999));
    }
    if (heating) {
        setProduct(displacement.heatcode);
        displacement.winterflag = 3;
        displacement.dqw = d.decimal(2);
        displacement.dtw = d.decimal(2);
    }
}

// The shared records are drawn before the device, so two full blocks for different devices agree
// in them. Only the first beam or panel row is used, and expectedAfterReading looks at no other.
std::unique_ptr<ombr_methoddatatype> drawBlock(Draw& d, Device device)
{
    std::unique_ptr<ombr_methoddatatype> block = zeroBlock();
    setProduct(block->productcode);
    drawRoom(d, block->room);
    drawAir(d, block->air);
    drawSilencer(d, block->silencer);
    drawLayout(d, block->layout);
    block->person.status = 3;
    block->person.hiu = d.number();
    block->person.hpo = d.number();
    drawCaseData(d, block->casedata);
    drawUserLimits(d, block->userlimits);
    switch (device) {
    case Device::beam:
        drawBeam(d, block->beamrows[0]);
        break;
    case Device::panel:
        drawPanel(d, block->panelrows[0]);
        break;
    case Device::mixing:
        drawMixing(d, block->mixing);
        break;
    case Device::displacement:
        drawDisplacement(d, block->displacement);
        break;
    }
    return block;
}

// Leaves the point alone for zero, negative or tiny quotients, so an airflow set earlier survives:
// after 50 from the air data, a device value of -3 keeps 50. The divisor must not be 0.
void setAirflow(dsg_operatingpointtype& point, float value, float divisor)
{
    if (value / divisor > 0.0001f) {
        point.airflow = value / divisor;
        point.airflowflag = 2;
    }
}

} // namespace

// new leaves the members unset, so the memset is what makes undrawn parts read as absent. It
// clears padding too and requires a plain data type.
std::unique_ptr<ombr_methoddatatype> zeroBlock()
{
    std::unique_ptr<ombr_methoddatatype> block(new ombr_methoddatatype);
    std::memset(block.get(), 0, sizeof *block);
    return block;
}

// The device is the first number taken from the generator, before any record. The cast relies on
// Device numbering its four devices 0 to 3; a further one needs a higher limit here.
std::unique_ptr<ombr_methoddatatype> randomBlock(std::mt19937& random)
{
    Draw d(random, false);
    return drawBlock(d, static_cast<Device>(d.between(0, 3)));
}

std::unique_ptr<ombr_methoddatatype> fullBlock(Device device)
{
    // A new generator with a fixed seed on each call makes the block the same in every run.
    // Changing the seed changes the drawn values and with them the golden text.
    std::mt19937 random(20261213);
    Draw d(random, true);
    return drawBlock(d, device);
}

std::unique_ptr<ombr_methoddatatype> expectedAfterReading(const ombr_methoddatatype& written)
{
    std::unique_ptr<ombr_methoddatatype> block = zeroBlock();
    std::memcpy(block.get(), &written, sizeof written);
    ombr_methoddatatype& b = *block;
    dsg_operatingpointtype& point = b.operatingpoint;
    // The point and the heating case are derived, so whatever the written block held there must
    // not show up in the result.
    std::memset(&point, 0, sizeof point);
    b.heatingcase = 0;
    const dsg_airdatatype& air = b.air;
    // oqm is tried only when oqvflag is 0. With both flags set, oqv -5 and oqm 80 give no airflow,
    // because the first branch is taken and its value is refused.
    if (air.oqvflag > 0)
        setAirflow(point, air.oqv, 1);
    else if (air.oqmflag > 0)
        setAirflow(point, air.oqm, 1);
    // Without an airflow from the air data, their damper, pressure and code are left out of the
    // point as well.
    if (point.airflowflag > 0) {
        if (air.oadflag > 0) {
            point.damper = air.oad;
            point.damperflag = air.oadflag;
        }
        setProduct(point.code);
        if (air.odpflag > 0) {
            point.pressurea = point.pressureb = air.odp;
            point.pressureflaga = point.pressureflagb = air.odpflag;
        }
    }
    // 3 by 4 gives 12 devices to share the airflow. 0 by 5 gives 0, which the next check turns
    // into 1, so no division by zero follows.
    float devices = static_cast<float>(b.layout.inr) * static_cast<float>(b.layout.inc);
    if (devices < 0.9f)
        devices = 1;
    const dsg_devicetype& beam = b.beamrows[0];
    const dsg_panelrowtype& panel = b.panelrows[0];
    // Beam, panel, mixing and displacement are tried in this order and the first one present is
    // used.
    if (beam.coolflag1 > 0 || beam.heatflag1 > 0) {
        // Heating goes first so that cooling overwrites it when both are there. The airflow is the
        // exception: with 4 devices, bq5 120 and bq1 0, the heating airflow of 30 stays beside the
        // cooling position, pressure and heating case 0.
        if (beam.heatflag2 > 0) {
            setAirflow(point, beam.bq5, devices);
            point.aqposition = beam.ba5;
            // bub is signed and is taken over modulo 65536, so -1 becomes 65535.
            point.operatingflag = static_cast<uint16_t>(beam.bub);
            // Replaces only pressureb; pressurea keeps the value from the air data.
            point.pressureb = beam.bd6;
            point.pressureflagb = 1;
            setProduct(point.code);
            // A bcw of 6 has bit 2 set and gives 2, while 5 gives 1.
            b.heatingcase = (beam.bcw & 2) ? 2 : 1;
        }
        if (beam.coolflag2 > 0) {
            setAirflow(point, beam.bq1, devices);
            point.aqposition = beam.ba1;
            point.operatingflag = static_cast<uint16_t>(beam.bub);
            point.pressureb = beam.bd2;
            point.pressureflagb = 1;
            setProduct(point.code);
            b.heatingcase = 0;
        }
        // The airflow may also come from the air data; the beam's value then replaces their
        // damper.
        if (point.airflowflag > 0 && beam.bapflag > 0) {
            point.damper = beam.bap;
            point.damperflag = beam.bapflag;
        }
        b.nmodulerows = 1;
    } else if (panel.coolflag2 > 0 || panel.heatflag2 > 0) {
        if (panel.heatflag2 > 0) {
            setAirflow(point, panel.pq5, devices);
            point.pressureb = panel.pd6;
            point.pressureflagb = 1;
            b.heatingcase = 1;
        }
        if (panel.coolflag2 > 0) {
            setAirflow(point, panel.pq1, devices);
            point.pressureb = panel.pd2;
            point.pressureflagb = 1;
            b.heatingcase = 0;
        }
        // Unlike a beam, a panel sets the position only with its own flag, and the code only when
        // there is an airflow.
        if (point.airflowflag > 0) {
            if (panel.papflag > 0)
                point.aqposition = panel.pap;
            if (panel.pfaflag > 0) {
                point.damper = panel.pfa;
                point.damperflag = panel.pfaflag;
            }
            setProduct(point.code);
        }
        b.nmodulerows = 1;
    } else if (b.mixing.summerflag > 0 || b.mixing.winterflag > 0) {
        // Mixing data leave the pressures as the air data set them and do not touch nmodulerows,
        // which keeps the written value.
        if (b.mixing.winterflag > 0) {
            setAirflow(point, b.mixing.mqw, devices);
            b.heatingcase = 1;
        }
        if (b.mixing.summerflag > 0) {
            setAirflow(point, b.mixing.mqs, devices);
            b.heatingcase = 0;
        }
        if (point.airflowflag > 0) {
            if (b.mixing.mapflag > 0)
                point.aqposition = b.mixing.map;
            if (b.mixing.mppflag > 0) {
                point.damper = b.mixing.mpp;
                point.damperflag = b.mixing.mppflag;
            }
            setProduct(point.code);
        }
    } else {
        // The code is not set here, so it stays empty unless the air data gave an airflow. Winter
        // comes before summer for the same reason as heating before cooling above.
        if (b.displacement.winterflag > 0) {
            setAirflow(point, b.displacement.dqw, devices);
            b.heatingcase = 1;
        }
        if (b.displacement.summerflag > 0) {
            setAirflow(point, b.displacement.dqs, devices);
            b.heatingcase = 0;
        }
    }
    return block;
}

} // namespace qa_designdata_test
