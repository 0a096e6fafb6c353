/*
 * Turns one family member into data file records. Each call gathers the member's flow data, model
 * and shape; sizing mode 2 then saves a separate record for it, while mode 3 writes onto the
 * family record. The calls are linked through magi_family(): a stored model spares later members
 * the shape check, and the duct limits, member names and installation codes collect there until
 * tavmagi_end_family writes them. A successful tavmagi_begin_family must therefore come first.
 */
#include "family/magi_member.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "base/cadexp_exports.h"
#include "base/cadexp_log.h"
#include "base/cadexp_lookup.h"
#include "base/cadexp_recset.h"
#include "base/cadexp_techdb.h"
#include "base/cadfamily_bounds.h"
#include "cadadjust/qpca_magicad.h"
#include "cadadjust/qpca_writeflow.h"
#include "database/velda.h"
#include "database/velda_access.h"
#include "family/magi_family_state.h"
#include "family/magi_shape.h"
#include "water/magi_water.h"

namespace magi_member_detail {

enum { PARTEXT_SIZE = CADFAMILY_PARTEXT_SIZE * 4 };

void insertText(qb_file_handle db, qb_record** record, qb_attribute_id id, const char* text)
{
    qbinsertatt(db, record, id, text, static_cast<uint16_t>(std::strlen(text) + 1));
}

void memberError(const cadfamily_member& m, const char* message)
{
    const magi_family_state& f = magi_family();
    cadexp_log_member_error(f.qpdclass.c_str(), f.name.c_str(), m.name, message);
}

// Widens the family duct item of sizing mode 2 by the member's.
void widenDuct(const qpca_flowdatatype& fd)
{
    magi_family_state& f = magi_family();
    if (fd.nduct < 1)
        return;
    // The first member with a duct item supplies all its fields except the sizes, which stay 0
    // here and are kept in the members' own 1650 items. Later members only move the limits: flows
    // 50 to 200 and 30 to 150 give 30 to 200.
    if (!f.haveDuct) {
        f.duct = fd.duct;
        f.duct.size1 = 0;
        f.duct.size2 = 0;
        f.haveDuct = true;
        return;
    }
    // Packed fields: compared as values, never bound to references.
    if (fd.duct.qvmin < f.duct.qvmin)
        f.duct.qvmin = fd.duct.qvmin;
    if (fd.duct.dpmin < f.duct.dpmin)
        f.duct.dpmin = fd.duct.dpmin;
    if (fd.duct.qvmax > f.duct.qvmax)
        f.duct.qvmax = fd.duct.qvmax;
    if (fd.duct.dpmax > f.duct.dpmax)
        f.duct.dpmax = fd.duct.dpmax;
}

// Damper duct sizes of QEW, QEJ and ZUV outside sizing mode 3: attribute
// 3677 of the product corrects them.
void correctDamperDuct(const std::string& cls, const cadfamily_member& m, const char* partext,
                       qpca_flowdatatype* fd)
{
    if ((cls != "QEW" && cls != "QEJ" && cls != "ZUV") || fd->nduct < 1)
        return;
    CCadexpRecordSet set(cls.c_str(), m.code, partext);
    int16_t correction[2] = {};
    if (set.find(3677, correction, sizeof correction) < 1)
        return;
    // A correction of -10 and -5 turns 200 x 100 into 190 x 95. A size2 of 0 stays 0, because
    // setPlenumShape takes that value to mean there is no second size.
    fd->duct.size1 = static_cast<int16_t>(fd->duct.size1 + correction[0]);
    if (fd->duct.size2 > 0)
        fd->duct.size2 = static_cast<int16_t>(fd->duct.size2 + correction[1]);
}

// The first member's model as a "QMD" record, its name and version tag and
// the member's descriptions on the family record.
void writeFirstMemberModel(qb_file_handle db, CMagiModel& model, const cadfamily_member& m)
{
    magi_family_state& f = magi_family();
    if (model.name()[0]) {
        // Once the model is stored, modelWritten lets members pass without a shape of their own. A
        // failed read is only logged, and the member then has to be described by its shape.
        if (model.store_qmd(nullptr, db)) {
            insertText(db, &f.record, model.rfa_mode() == 2 ? 1549 : 1525, model.name());
            insertText(db, &f.record, 1550, "MRV131,MC141");
            f.modelWritten = true;
        } else if (model.read_failed()) {
            cadexp_log_family_error(f.qpdclass.c_str(), f.name.c_str(), "Pyrrin not found");
        }
    }
    for (int i = 0; i < m.ndescs; ++i) {
        // Descriptions are written with or without a model; one whose attribute maps to 0 or less
        // is left out.
        const int attribute = cadexp_desc_attr_map(m.descs[i].attribute);
        if (attribute > 0)
            qbinsertwsz(db, &f.record, static_cast<qb_attribute_id>(attribute), m.descs[i].text, -1);
    }
}

// The working shape of the member: the definition's, by the class's rule,
// else the product's own.
void setWorkingShape(const cadfamily_member& m, const char* partext)
{
    magi_family_state& f = magi_family();
    // The rules change the shape in place, so they get a copy and the definition's shape stays
    // intact for the next member.
    std::memcpy(f.work, f.shape, sizeof f.work);
    f.nwork = f.nshape;
    bool ruled = false;
    if (f.qtdclass == "QEW" || f.qtdclass == "QEJ")
        ruled = magi_damper_shape(m.code, f.work, &f.nwork);
    else if (f.qtdclass == "WUN")
        ruled = magi_grille_shape(m.code, f.work, &f.nwork);
    // With no rule for the class, or one that does not apply, the definition's values are wiped so
    // that none remain behind a shorter product shape. A count below 1 makes the caller report a
    // missing model if none was stored.
    if (!ruled) {
        std::memset(f.work, 0, sizeof f.work);
        f.nwork = static_cast<int16_t>(cadexp_read_shape(f.qtdclass.c_str(), m.code, partext, f.work, sizeof f.work));
    }
}

// The member on its plenum: the combined shape replaces the working shape.
void setPlenumShape(const cadfamily_member& m, const qpca_flowdatatype& fd)
{
    magi_family_state& f = magi_family();
    int16_t plenum[CADFAMILY_SHAPE_MAX] = {};
    int16_t nplenum = 0;
    int16_t combined[CADFAMILY_SHAPE_MAX] = {};
    int n = 0;
    // Without a plenum shape n stays 0 and the zeroed result replaces the working shape, which the
    // caller reports as "Model not found".
    if (cadexp_read_plenum_shape(m.plenumcode, plenum, &nplenum) > 0) {
        // The second size is used when there is one: 200 x 100 gives 100, and 200 with size2 0
        // gives 200.
        const int16_t chosen = fd.duct.size2 != 0 ? fd.duct.size2 : fd.duct.size1;
        n = magi_plenum_shape(plenum, nplenum, f.work, f.nwork, fd.duct.size1, chosen, combined);
    }
    // The result is built in its own buffer because f.work is an input of magi_plenum_shape.
    std::memcpy(f.work, combined, sizeof f.work);
    f.nwork = static_cast<int16_t>(n);
}

// The member refused before anything is written for it: past the 999 names
// of the member list, or a key an earlier record holds.
bool refuseMember(const cadfamily_member& m)
{
    magi_family_state& f = magi_family();
    // The limit is logged once per family, but every further member is still refused.
    if (f.membercount >= MAGI_MEMBERS_MAX) {
        if (!f.tooManyLogged)
            cadexp_log_family_error(f.qpdclass.c_str(), f.name.c_str(), "Too many family members (max: 999).");
        f.tooManyLogged = true;
        return true;
    }
    // A member without a name is refused without a log entry.
    if (!m.name[0])
        return true;
    // The set also holds the family's own key under the same class, so a member cannot carry the
    // name of its family either.
    if (magi_record_keys().count(f.qpdclass + "|" + magi_record_key(m.name))) {
        memberError(m, "Member name not unique in its first 30 characters.");
        return true;
    }
    return false;
}

void addMemberName(const cadfamily_member& m)
{
    magi_family_state& f = magi_family();
    const size_t at = f.names.size();
    // Slots have no terminator, so the reader depends on the exact width: "Abc" is followed by 27
    // blanks, and a name of 34 characters loses its last 4.
    f.names.resize(at + MAGI_KEY_SIZE, ' ');
    const size_t n = std::min<size_t>(std::strlen(m.name), MAGI_KEY_SIZE);
    std::memcpy(f.names.data() + at, m.name, n);
    ++f.membercount;
    magi_record_keys().insert(f.qpdclass + "|" + magi_record_key(m.name));
}

// Sizing mode 2: the member's own record. 0, or -1 when it cannot be made.
int saveMemberRecord(qb_file_handle db, const cadfamily_member& m, const qpca_flowdatatype& fd, CMagiModel& model)
{
    magi_family_state& f = magi_family();
    qb_record* record = qbcreaterec(db, f.qpdclass.c_str(), m.name);
    if (!record)
        return -1;
    // An empty code text leaves attribute 1562 out here, whereas sizing mode 3 writes it even when
    // empty.
    if (m.codetext[0])
        insertText(db, &record, 1562, m.codetext);
    magi_member_data(db, &record, &fd, &model, &m, f.work, f.nwork);
    if (f.qpdclass == "JIW")
        magi_water_attributes(db, &record, f.qtdclass.c_str(), &m);
    const short saved = qbsaverec(db, record);
    qbreleaseatt(record);
    if (saved != 0)
        return -1;
    // Done only after a successful save, so that the name list, the count and the keys match the
    // records in the file.
    addMemberName(m);
    return 0;
}

void mergeInstallation(const cadfamily_member& m, const char* partext)
{
    magi_family_state& f = magi_family();
    // A member on a plenum contributes the codes of the plenum product instead of its own, and
    // only if the family has a stored model.
    const bool plenum = m.plenumcode[0] != '\0';
    if (plenum && !f.modelWritten)
        return;
    char codes[CADEXP_INSTALLATION_SIZE] = {};
    if (plenum)
        cadexp_read_installation("WOM", m.plenumcode, m.plenumpartext, codes, sizeof codes);
    else
        cadexp_read_installation(f.qtdclass.c_str(), m.code, partext, codes, sizeof codes);
    magi_merge_installation(f.installation, codes, MAGI_INSTALLATION_MAX);
}

// The attribute's items into the buffer (the flow data is packed: its
// arrays are passed as bytes); their count, 0 when absent or too many.
int16_t findInto(CCadexpRecordSet& set, int16_t attribute, void* buffer, int size)
{
    return static_cast<int16_t>(std::max(0, set.find(attribute, buffer, size)));
}

} // namespace magi_member_detail

int magi_read_flowdata(const char* cls, const char* code, const char* partext, qpca_flowdatatype* fd)
{
    using magi_member_detail::findInto;
    // Clears everything first, so after a -1 the caller holds zeroed flow data, and each attribute
    // that is not found leaves zeros.
    std::memset(fd, 0, sizeof *fd);
    CCadexpRecordSet set(cls, code, partext);
    if (!set.ok())
        return -1;
    qpca_ductdatatype duct[1] = {};
    fd->nduct = findInto(set, 1650, duct, sizeof duct);
    fd->duct = duct[0];
    float adjpoint[1][2] = {};
    fd->nadjpoint = findInto(set, 1651, adjpoint, sizeof adjpoint);
    fd->adjpoint[0] = adjpoint[0][0];
    fd->adjpoint[1] = adjpoint[0][1];
    fd->ndamper = findInto(set, 1652, fd->dampertable, sizeof fd->dampertable);
    fd->nadjcurve = findInto(set, 1657, fd->adjcurve, sizeof fd->adjcurve);
    // Points are read in their stored layout and converted one by one; a band marked QPCA_NO_LEVEL
    // becomes 0.
    qpca_storedpointtype stored[QPCA_MAX_POINTS] = {};
    fd->npoints = findInto(set, 1653, stored, sizeof stored);
    for (int i = 0; i < fd->npoints; ++i) {
        fd->points[i].qv = stored[i].qv;
        fd->points[i].dp = stored[i].dp;
        for (int b = 0; b < QPCA_BANDS; ++b)
            fd->points[i].lw[b] = stored[i].lw[b] == QPCA_NO_LEVEL ? 0.0f : stored[i].lw[b];
    }
    float slope[1] = {};
    if (findInto(set, 1302, slope, sizeof slope) > 0)
        fd->soundslope = slope[0];
    // Corrections by value take precedence: the single sound correction of 1654 is read only when
    // 1655 yields nothing.
    fd->ncorrbyvalue = findInto(set, 1655, fd->corrbyvalue, sizeof fd->corrbyvalue);
    if (fd->ncorrbyvalue == 0) {
        uint8_t corr[1][QPCA_BANDS] = {};
        fd->nsoundcorr = findInto(set, 1654, corr, sizeof corr);
        std::memcpy(fd->soundcorr, corr[0], sizeof fd->soundcorr);
    }
    float exponent[1] = {2.0f};
    fd->dpexponent = findInto(set, 1306, exponent, sizeof exponent) > 0 ? exponent[0] : 2.0f;
    // Types from 100 up are reduced by 100, so 103 and 3 both give connection type 3.
    fd->conntype = static_cast<int16_t>(fd->duct.type >= 100 ? fd->duct.type - 100 : fd->duct.type);
    return 0;
}

// Writes to whichever record the caller passes: the member's own in sizing mode 2, the family's in
// mode 3. Items with a count of 0 are left out, and the other counts are capped at the size of
// their arrays. The model may be null; only the parameter text depends on it.
void magi_member_data(qb_file_handle db, qb_record** record, const qpca_flowdatatype* fd, CMagiModel* model,
                      const cadfamily_member* member, const int16_t* shape, int16_t nshape)
{
    if (fd->nduct > 0)
        qbinsertatt(db, record, 1650, &fd->duct, 1);
    if (model && model->model()) {
        char params[CADFAMILY_PARTEXT_SIZE * 4] = {};
        if (model->params_from_member_pairs(&member->pairs, params, sizeof params) && params[0])
            magi_member_detail::insertText(db, record, 1507, params);
    }
    // The exponent is read from attribute 1306 but written as 1365; a value within 0.005 of zero
    // counts as none.
    if (std::fabs(fd->dpexponent) > 0.005f)
        qbinsertatt(db, record, 1365, &fd->dpexponent, 1);
    if (fd->nadjpoint > 0)
        qbinsertatt(db, record, 1651, fd->adjpoint, static_cast<uint16_t>(std::min<int>(fd->nadjpoint, 1)));
    if (fd->ndamper > 0)
        qbinsertatt(db, record, 1652, fd->dampertable,
                    static_cast<uint16_t>(std::min<int>(fd->ndamper, QPCA_MAX_DAMPER_ROWS)));
    if (fd->nadjcurve > 0)
        qbinsertatt(db, record, 1657, fd->adjcurve,
                    static_cast<uint16_t>(std::min<int>(fd->nadjcurve, QPCA_MAX_CURVE_POINTS)));
    // Copied to a local because std::min takes references, which a packed field cannot supply.
    const int16_t npoints = fd->npoints;
    if (npoints > 0)
        qpca_write_qvdplwf_points(db, record, fd->points, std::min<int16_t>(npoints, QPCA_MAX_POINTS));
    if (fd->nsoundcorr > 0)
        qbinsertatt(db, record, 1654, fd->soundcorr, 1);
    if (fd->ncorrbyvalue > 0)
        qbinsertatt(db, record, 1655, fd->corrbyvalue,
                    static_cast<uint16_t>(std::min<int>(fd->ncorrbyvalue, QPCA_MAX_CORRECTIONS_BY_VALUE)));
    if (std::fabs(fd->soundslope) > 0.1f)
        qbinsertatt(db, record, 1302, &fd->soundslope, 1);
    if (nshape > 0)
        qbinsertatt(db, record, 1110, shape, static_cast<uint16_t>(std::min<int>(nshape, CADFAMILY_SHAPE_MAX)));
}

int WINAPI tavmagi_save_family_member(int16_t handle, const cadfamily_member* source)
{
    namespace md = magi_member_detail;
    if (cadexp_techdb_handle() < 0 || !source)
        return -1;
    // All further work uses the bounded copy, so the caller's structure is never changed.
    const auto copy = cadfamily_bounded_copy(source);
    const cadfamily_member& m = *copy;
    magi_family_state& f = magi_family();
    if (!f.created) {
        md::memberError(m, "Family not created??");
        return -1;
    }
    // Checked before anything is written, because the first member's model and descriptions
    // already go onto the family record further down.
    if (f.sizingmode == 2 && md::refuseMember(m))
        return -1;

    char partext[md::PARTEXT_SIZE] = {};
    cadexp_params_text(&m.pairs, partext, sizeof partext);
    auto fd = std::make_unique<qpca_flowdatatype>();
    // Mode 3 ignores the read result and goes on with zeroed flow data if the product is not
    // found. In the other modes missing flow data refuses the member, unless its kind is 6 or it
    // is a passive beam.
    if (f.sizingmode == 3) {
        magi_read_flowdata(f.qtdclass.c_str(), m.code, partext, fd.get());
    } else if (cadexp_member_flowdata(f.qtdclass.c_str(), f.qpdclass.c_str(), &m, fd.get(), CADEXP_FLOWDATA_AQ_CURVE) !=
                   0 &&
               m.kind != 6 && cadexp_is_passive_beam(f.qtdclass.c_str(), m.code, partext) == 0) {
        md::memberError(m, "Flowdata not found!");
        return -1;
    }
    qpca_adjust_for_magicad(fd.get());
    // Applied after the general adjustment, so the correction is added to the adjusted sizes.
    if (f.sizingmode != 3)
        md::correctDamperDuct(f.qtdclass, m, partext, fd.get());

    CMagiModel model;
    model.setup(m.name, m.plenumcode, m.modelname, false);
    // The count grows only when a mode 2 record is saved. This step therefore runs again after a
    // first member that was not saved, and for each member in mode 3.
    if (f.membercount == 0)
        md::writeFirstMemberModel(handle, model, m);
    // Dampers need their own shape even when a model exists; the other classes need one only in
    // place of a model.
    if (!f.modelWritten || f.qtdclass == "QEW" || f.qtdclass == "QEJ")
        md::setWorkingShape(m, partext);
    if (!f.modelWritten) {
        // A member with neither model nor shape is logged and skipped, but 0 is returned so the
        // caller can carry on with the rest.
        if (f.nwork < 1) {
            md::memberError(m, "Model not found");
            return 0;
        }
        // Needs the working shape set above, since the plenum shape is combined with it.
        if (m.plenumcode[0]) {
            md::setPlenumShape(m, *fd);
            if (f.nwork < 1) {
                md::memberError(m, "Model not found");
                return 0;
            }
        }
    }

    if (f.sizingmode == 2) {
        if (md::saveMemberRecord(handle, m, *fd, model) != 0)
            return -1;
        // Comes after the save, so a member whose record failed does not widen the family's duct
        // limits.
        md::widenDuct(*fd);
    } else if (f.sizingmode == 3) {
        // No record is created or saved here: the attributes wait on the family record until
        // tavmagi_end_family saves it.
        magi_member_data(handle, &f.record, fd.get(), &model, &m, f.work, f.nwork);
        md::insertText(handle, &f.record, 1511, m.name);
        md::insertText(handle, &f.record, 1562, m.codetext);
        if (f.qpdclass == "JIW")
            magi_water_attributes(handle, &f.record, f.qtdclass.c_str(), &m);
    }
    // Comes last, so members that were refused or skipped add no codes, and the model state it
    // tests is settled by then.
    md::mergeInstallation(m, partext);
    return 0;
}
