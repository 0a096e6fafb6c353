// Beams and panels in a scripted calculation: the beam set-up, the design
// record as the method entry fills it, the code parsing, the airflow limits
// and the split of each row's airflow between nozzles and AQ opening (or,
// for a series beam, its boost path).
#include "script/tavspe_calc.h"

#include "beams/beam_flow_limits.h"
#include "beams/qpbe_airflow.h"
#include "beams/qpbe_code.h"
#include "beams/qpbe_zunt.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "finder/qpca_finder.h"
#include "params/dsg_partext.h"
#include "readers/dsg_beamattr.h"
#include "readers/dsg_recset.h"
#include "readers/dsg_tdcache.h"
#include "varbuf/qa_varbuf.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace tavspe_beam_detail {

bool isBeam(const tavspe_worktype& w)
{
    return w.kind == DSG_KIND_BEAM || w.kind == DSG_KIND_DIFFUSER_COIL;
}

// The size comes from the destination array itself, so a longer text is cut to fit and still ends
// in a zero; a plain pointer as destination does not compile.
template <size_t N>
void copyText(char (&to)[N], const char* from)
{
    std::snprintf(to, N, "%s", from);
}

} // namespace tavspe_beam_detail

// Runs before tavspe_design_record, which copies the attribute block filled here into the design
// record.
void tavspe_beam_setup(tavspe_worktype* w)
{
    tavspe_statetype& s = tavspe_st;
    // The script state outlives one product, so block, limits and AQ values are zeroed first. If
    // the record set does not open, the block stays zero instead of keeping the previous beam's
    // data.
    std::memset(s.beamblock, 0, sizeof s.beamblock);
    std::memset(s.beamlimits, 0, sizeof s.beamlimits);
    s.aqnominal = s.aqmin = s.aqmax = 0.0f;
    {
        DsgRecordSet set;
        if (set.open(w->dbh, w->cls, w->product.code, w->params) == 0)
            dsg_attr3611(w->dbh, set.get(), s.beamblock);
    }
    dsg_beam_data_read(nullptr, w->product.code, w->cls, w->opcase, &s.beamlimits[0], &s.beamlimits[1],
                       &s.beamlimits[2], &s.beamlimits[3], &s.beamlimits[4]);
    char value[32] = "";
    float aq = 0.0f;
    // Without a readable $A the nominal position stays 0; "$A=12.5" gives 12.5.
    if (qa_varbuf_find_sz(w->params, "$A", value, sizeof value) == 1 && std::sscanf(value, "%f", &aq) == 1)
        s.aqnominal = aq;
    qpbe_get_aqpos_limits(w->dbh, w->product.code, w->params, &s.aqmin, &s.aqmax);
}

// Relies on dsg_st having been initialised and the method decoded. The parsed lengths go to both
// the design record and the working record.
void tavspe_design_record(tavspe_worktype* w)
{
    namespace bd = tavspe_beam_detail;
    const tavspe_statetype& s = tavspe_st;
    dsg_statetype& d = dsg_st;
    bd::copyText(d.tdclass, w->cls);
    dsg_code_copy(d.code, w->product.code);
    dsg_code_copy(d.subcode, w->product.subcode);
    bd::copyText(d.params, w->params);
    bd::copyText(d.subparams, w->subparams);
    // The size is that of the destination, so beamblock must hold at least as many bytes as
    // beamrec.
    std::memcpy(d.beamrec, s.beamblock, sizeof d.beamrec);
    d.dbh = w->dbh;
    d.kind = w->kind;
    d.category = w->category;
    d.flowmode = w->flowmode;
    d.dispvariant = w->dispvariant;
    d.opcase = w->opcase;
    d.case300 = w->second;
    d.layout.iih = static_cast<float>(s.inst[2]);
    if (w->kind == DSG_KIND_DIFFUSER_COIL) {
        DsgRecordSet set;
        if (set.open(w->dbh, w->cls, w->product.code, w->params) == 0)
            dsg_flow_summary_ex(w->dbh, w->product.code, w->params, w->subparams, w->flowmode, set.get(),
                                d.flowsum);
    }
    // Other products have no beam code to parse; their lengths in the working record stay 0.
    if (!bd::isBeam(*w))
        return;
    int16_t diameter = 0, position = 0, damper = 0, width = 0, height = 0;
    // Category 40 is tested first, so it takes the passive parsing even when the series flag is
    // set.
    if (w->category == 40) {
        qpbe_parse_code_passive(d.code, d.params, &w->beamlength, &width, &height, &w->activelength);
        d.beam_w = width;
        d.beam_h = height;
    } else if (d.zunt_series) {
        qpbe_parse_code_zunt(d.code, d.params, d.beam_side, d.beam_p, &diameter, &position, &damper, &w->beamlength,
                             &w->activelength, &d.beam_len3);
        d.beam_nozzle = diameter;
    } else {
        qpbe_parse_code(d.code, d.params, d.beam_side, &diameter, &position, &damper, &w->beamlength,
                        &w->activelength);
        d.beam_nozzle = diameter;
    }
    d.beam_len = w->beamlength;
    d.beam_coil_len = w->activelength;
}

// The lower limit is rounded to nearest and the upper one always up: 12.4 to 40.2 becomes 12 to
// 41, and a lower limit of 12.5 becomes 13.
void tavspe_airflow_limits(const tavspe_worktype* w, float x, float* lo, float* hi)
{
    // No flow data is read for category 40, so its duct limits would be 0 to 0; a fixed range
    // stands in for them.
    if (w->category == 40) {
        *lo = 0.0f;
        *hi = 5000.0f;
    } else if (tavspe_beam_detail::isBeam(*w)) {
        beam_flow_limits_aq(nullptr, 0, tavspe_st.aqnominal, x, lo, hi, 0);
    } else {
        *lo = w->fd.duct.qvmin;
        *hi = w->fd.duct.qvmax;
    }
    *lo = std::floor(*lo + 0.5f);
    *hi = std::ceil(*hi);
}

// Both limits count as inside.
int tavspe_airflow_within(const tavspe_worktype* w, float lo, float hi, float q)
{
    return w->kind == DSG_KIND_DIFFUSER_COIL || (q >= lo && q <= hi) ? 1 : 0;
}

int tavspe_flowdata_at(const tavspe_worktype* w, float aq, qpca_flowdatatype* fd)
{
    // The 16 extra bytes leave room for "|$A=" and up to 12 characters of number after the longest
    // parameter text.
    char text[TAVSPE_TEXT_SIZE + 16];
    // 0 is a real position and gets its tag; only a negative value means none. 12.34 is added as
    // "|$A=12.3".
    if (aq >= 0.0f)
        std::snprintf(text, sizeof text, "%s|$A=%0.1f", w->params, aq);
    else
        std::snprintf(text, sizeof text, "%s", w->params);
    return qpca_find_flowdata(w->dbh, w->cls, w->product.code, w->product.subcode, text, w->subparams, w->flowmode,
                              0, fd) == 0
               ? 0
               : -1;
}

// Needs the rows from tavspe_operating_points and the series flag in dsg_st; it fills only qvn and
// qva and leaves the total qv as it is.
void tavspe_beam_split(tavspe_worktype* w)
{
    // A series beam splits between its nozzles and its boost path at the
    // WUK setting of its own parameter text, the text its rows were read
    // with; the AQ column takes the boost path's part.
    if (dsg_st.zunt_series) {
        for (int i = 0; i < w->nrows; ++i) {
            tavspe_rowtype& row = w->rows[i];
            // The whole airflow starts on the nozzles, which is what the row keeps if the call
            // writes nothing, as its result is not checked.
            float nozzle = row.qv, boost = 0.0f;
            qpbe_get_zunt_devided_airflows(w->dbh, w->product.code, w->params, row.qv, &nozzle, &boost);
            row.qvn = nozzle;
            row.qva = boost;
        }
        return;
    }
    char text[DSG_PARAMS_SIZE];
    std::snprintf(text, sizeof text, "%s", w->params);
    // The tags go into a local copy, so the product's own parameter text stays unchanged. The last
    // damper setting must already be in the script state. The text is the same for every row, so
    // it is built once; the AQ position is passed per row.
    dsg_params_add_tags(text, sizeof text, -1.0f, tavspe_st.damperlast, -999.0f, -1);
    for (int i = 0; i < w->nrows; ++i) {
        tavspe_rowtype& row = w->rows[i];
        float nozzle = row.qv, aq = 0.0f;
        qpbe_get_devided_airflows(w->dbh, w->product.code, text, row.aq, row.qv, &nozzle, &aq);
        row.qvn = nozzle;
        row.qva = aq;
    }
}
