// The nozzle table: the standard nozzles of the current beam, their chamber
// pressures and fixed-nozzle pitches, and the pair that brackets a target
// chamber pressure.
#include "beams/nozzle_table.h"

#include <math.h>
#include <string.h>
#include <wchar.h>

#include <cstdio>
#include <cwchar>
#include <vector>

#include "database/duv_database.h"
#include "kfactor/qpca_kfactor.h"
#include "language/qlg_texts.h"
#include "params/dsg_codes.h"
#include "product/qpcp_record.h"
#include "parameters/qpcpar.h"
#include "readers/dsg_recset.h"
#include "valuelist/calc_valuelist.h"
#include "varbuf/qa_params.h"
#include "varbuf/qa_propar.h"

namespace nozzle_table_detail {

// Builds a row for each nozzle value of the current beam, finds its chamber pressure at an
// airflow, and picks either a standard nozzle near the target pressure or a custom pitch from two
// neighbouring rows. The results stay in this one shared table, which the text, scaling and copy
// functions read afterwards, and nozzle_select writes a row back into the design state. The rows
// live in storage and table.rows points into it, so the two must change together. Rows are reused
// between calculations, so another beam needs a new load first.
nozzle_tabletype table = {0.0f, 0.0f, nullptr, 0, nullptr, -1, 0, {0}};
std::vector<nozzle_rowtype> storage;

void setMessage(int32_t number, const char* text)
{
    qlg_copy_wsz_def(table.message, number, NOZZLE_MESSAGE_SIZE, text);
}

int fail(int32_t number, const char* text)
{
    setMessage(number, text);
    return -1;
}

// Wipes what a calculation derived but keeps each row's code, parameters, nozzle data and pitch
// limits, so the next calculation need not read them again. The message is kept as well.
void clearResults()
{
    table.airflow = table.target = 0.0f;
    table.chosen = nullptr;
    table.pair = -1;
    table.second = 0;
    for (nozzle_rowtype& row : storage) {
        row.pressure = row.factor = row.factor_target = row.pitch = 0.0f;
        row.nozzles = 0;
    }
}

// Callers run clearResults first: chosen points into storage and would dangle once the rows are
// gone.
void freeRows()
{
    storage.clear();
    storage.shrink_to_fit();
    table.rows = nullptr;
    table.count = 0;
}

bool startsWith(const char* text, const char* prefix)
{
    return strncmp(text, prefix, strlen(prefix)) == 0;
}

// The index of "S" among the product's parameters and its value list.
int nozzleParameter(calc_valuelisttype* list)
{
    // Batch callers (the scripted calculation, the command engine without
    // the host) may run with no catalogue open; reading it then would stop
    // them on the catalogue's warning box, so the nozzle parameter is simply
    // not found.
    if (duv_gethandle() < 0)
        return -1;
    qpcptype product;
    qpcp_init(&product);
    int index = -1;
    if (qpcp_read_fullcode(dsg_st.code, &product, static_cast<short>(qlg_get_language_id())) == 0) {
        for (int32_t i = 0; i < product.params.count; ++i) {
            qpcpartype par;
            if (gwarray_get(&product.params, i, &par) != 0)
                break;
            if (strcmp(par.name, "S") == 0) {
                index = i;
                break;
            }
        }
        // An empty value list counts as a missing parameter, so the caller has one failure to
        // handle.
        if (index >= 0 && calc_value_list_read(&product, "S", list) < 1)
            index = -1;
    }
    // Paths after the init meet here, including a failed read, so the product is released exactly
    // once.
    qpcp_release(&product);
    return index;
}

// Drops the nozzles that the state's "S" excludes: F and G go with K and M.
bool filterQim(calc_valuelisttype* list)
{
    char s[QA_PROPAR_VALUE_MAX + 1] = "";
    if (qa_get_propar(dsg_st.pairs.pairs, dsg_st.pairs.count, "S", s) != 0 || !s[0])
        return false;
    // With "S" at F or G the list loses K and M; with any other value it loses F and G.
    const bool fg = strcmp(s, "F") == 0 || strcmp(s, "G") == 0;
    calc_value_list_remove(fg ? "K" : "F", list);
    calc_value_list_remove(fg ? "M" : "G", list);
    return true;
}

// Makes the row's own code and parameter text by putting this nozzle value in place of the current
// "S", then reads the nozzle data and pitch limits under them. It edits copies, so the design
// state keeps its nozzle until nozzle_select.
int fillRow(nozzle_rowtype* row, int index, const char* value)
{
    snprintf(row->name, sizeof row->name, "%s", value);
    memcpy(row->code, dsg_st.code, DSG_CODE_SIZE);
    memcpy(row->pairs, dsg_st.pairs.pairs, sizeof row->pairs);
    row->pair_count = dsg_st.pairs.count;
    qa_set_propar(row->pairs, &row->pair_count, "S", value);
    // The parameter index counts from 0 and the code part is one higher, so the first parameter is
    // part 1.
    if (dsg_code_set_part(row->code, index + 1, value) != 0 ||
        qa_varbuf_write_params_ex(row->pairs, nullptr, row->pair_count, row->params, DSG_PARAMS_SIZE) != 0)
        return fail(0, "Error in setting search code!");
    DsgRecordSet set;
    float limits[2] = {0.0f, 0.0f};
    uint16_t n3661 = 0, n3717 = 0;
    if (set.open(dsg_st.dbh, dsg_st.tdclass, row->code, row->params) != 0 ||
        qpdrecset_findatt(set.get(), dsg_st.dbh, 3661, &n3661, &row->data, sizeof row->data) != 1 ||
        qpdrecset_findatt(set.get(), dsg_st.dbh, 3717, &n3717, limits, sizeof limits) != 1 || n3661 < 1 ||
        n3717 < 1)
        return fail(0, "Error in readig nozzle information!");
    row->pitch_min = limits[0];
    row->pitch_max = limits[1];
    return 0;
}

int load()
{
    freeRows();
    calc_valuelisttype list;
    memset(&list, 0, sizeof list);
    const int index = nozzleParameter(&list);
    if (index < 0)
        return fail(0, "Couldn't find nozzle parameter!");
    if (startsWith(dsg_st.code, "QIM") && !filterQim(&list)) {
        setMessage(0, "Couldn't filter out QIM nozzles!");
        return 0;
    }
    if (list.count < 1)
        return fail(0, "Error in initializing nozzle table!");
    storage.assign(static_cast<size_t>(list.count), nozzle_rowtype());
    // The vector is not resized after this point, so pointers into it hold until freeRows.
    table.rows = storage.data();
    table.count = list.count;
    for (int16_t i = 0; i < list.count; ++i) {
        // One unreadable nozzle discards the whole table, so a later calculation never meets
        // half-filled rows and tries the load again.
        if (fillRow(&storage[i], index, list.codes[i]) != 0) {
            freeRows();
            return -1;
        }
    }
    return 0;
}

// The count test rejects rows for which no pitch was found; the 0.05 margin accepts pitches lying
// on a limit.
bool valid(const nozzle_rowtype& row)
{
    return row.nozzles > 0 && row.pitch > 0.0f && row.pitch >= row.pitch_min - 0.05f &&
           row.pitch <= row.pitch_max + 0.05f;
}

// The pitch and count of a row at its pressure; false for a standard pitch
// (or nozzle row count) that cannot be divided by. A count of 0 leaves the
// row without a pitch, and so invalid.
bool fixedNozzle(nozzle_rowtype* row, double q, double target, double length, double full, bool qon)
{
    const double sp = row->data.pitch;
    const int m = row->data.rows;
    if (sp < 0.000001 || length <= 0.5 || row->pressure <= 0.0f || (!qon && m < 1))
        return false;
    // The airflow per metre and root of pressure, at the row's own pressure and at the target. 40
    // l/s over 2000 mm gives 40 / (2 * 10) = 2 at 100 and 40 / (2 * 8) = 2.5 at 64.
    const double fr = q / (length / 1000.0 * sqrt(row->pressure));
    const double ft = q / (length / 1000.0 * sqrt(target));
    row->factor = static_cast<float>(fr);
    row->factor_target = static_cast<float>(ft);
    row->pitch = 0.0f;
    row->nozzles = 0;
    if (qon) {
        // The standard pitch times fr / ft, to the nearest 0.1: with fr 2, ft 2.5 and a standard
        // pitch of 50, one nozzle contributes 2 / 20 = 0.1, 25 per metre are needed, and the pitch
        // is 40.
        const double pitch = floor(1000.0 / (ft / (fr / (1000.0 / sp))) * 10.0 + 0.5) / 10.0;
        if (pitch <= 0.0)
            return true;
        row->pitch = static_cast<float>(pitch);
        // Counts both pairs of sides from their lengths: pitch 40 and a full length of 2000 give 2
        // * 10 + 2 * 45 = 110.
        row->nozzles = static_cast<int32_t>(2 * floor(390.0 / pitch + 1.0) + 2 * floor((full - 210.0) / pitch + 1.0));
        return true;
    }
    // Rounds to a whole number of nozzles in each of the m rows. With the same factors, pitch 50
    // and two rows, one nozzle contributes 2 / 40 = 0.05, so 50 per metre over 2 m make 100.
    const double count = m * floor(ft / (fr / (1000.0 / sp * m)) * length / 1000.0 / m + 0.5);
    if (count < 1.0)
        return true;
    row->nozzles = static_cast<int32_t>(count);
    // Recalculated from the rounded count so that pitch and count agree, and cut down to 0.1 so
    // the nozzles do not outrun the length: 2000 / 100 * 2 = 40.
    row->pitch = static_cast<float>(floor(length / count * m * 10.0) / 10.0);
    return true;
}

}  // namespace nozzle_table_detail

nozzle_tabletype* nozzle_table(void)
{
    return &nozzle_table_detail::table;
}

int nozzle_table_load(void)
{
    nozzle_table_detail::clearResults();
    return nozzle_table_detail::load();
}

void nozzle_table_release(int keep)
{
    nozzle_table_detail::clearResults();
    // With keep set the rows survive, and the next nozzle_calc skips the load.
    if (!keep)
        nozzle_table_detail::freeRows();
}

// Works out pitch and count for each row, then looks for a standard nozzle and after that for a
// pair. On -1, bad holds the index of a row that could not be calculated, or stays -1 when no
// nozzle suits.
int nozzle_rows_choose(nozzle_tabletype* t, float length, float full_length, int qon, int16_t* bad)
{
    using namespace nozzle_table_detail;
    *bad = -1;
    t->chosen = nullptr;
    t->pair = -1;
    t->second = 0;
    for (int16_t i = 0; i < t->count; ++i) {
        if (!fixedNozzle(&t->rows[i], t->airflow, t->target, length, full_length, qon != 0)) {
            *bad = i;
            return -1;
        }
    }
    for (int16_t i = 0; i < t->count; ++i) {
        // A standard nozzle within 1 of the target wins outright. The pair stays -1, which the
        // text functions read as "standard".
        if (fabsf(t->rows[i].pressure - t->target) < 1.0f) {
            t->chosen = &t->rows[i];
            return 0;
        }
    }
    for (int16_t k = 0; k + 1 < t->count; ++k) {
        const nozzle_rowtype& a = t->rows[k];
        const nozzle_rowtype& b = t->rows[k + 1];
        // Expects rows in falling order of pressure, and a later match replaces an earlier one.
        // For 120, 90 and 60 with target 75, the first pair may be taken for its valid end row,
        // but the second brackets the target and replaces it. A target beyond either end can still
        // use the end pair if its outer row is valid.
        if (a.pressure > t->target && t->target > b.pressure)
            t->pair = k;
        else if (k == 0 && valid(a))
            t->pair = 0;
        else if (k + 2 == t->count && valid(b))
            t->pair = k;
    }
    if (t->pair < 0)
        return -1;
    nozzle_rowtype* a = &t->rows[t->pair];
    nozzle_rowtype* b = a + 1;
    // Of two valid rows the one whose factor lies nearer its target factor wins, a tie going to
    // the second.
    if (valid(*b) && (!valid(*a) || fabsf(b->factor - b->factor_target) <= fabsf(a->factor - a->factor_target))) {
        t->chosen = b;
        t->second = 1;
    } else if (valid(*a)) {
        t->chosen = a;
    } else {
        // Withdrawn so that nozzle_custom_is_active does not report a custom nozzle without a
        // chosen row.
        t->pair = -1;
        return -1;
    }
    return 0;
}

int nozzle_calc(float airflow, float target, float second)
{
    using namespace nozzle_table_detail;
    clearResults();
    if (!(airflow > 0.0f) || !(target > 0.0f))
        return fail(24608, "Couldn't find custom nozzle with current parameters!");
    if (!table.rows && load() != 0)
        return -1;
    table.airflow = airflow;
    table.target = target;
    // A second airflow above 0 replaces the first in the pressure lookup's second flow argument;
    // the pitch calculation still uses the first.
    const float lookup = second > 0.0f ? second : airflow;
    for (int16_t i = 0; i < table.count; ++i) {
        float dp = 0.0f;
        nozzle_rowtype& row = table.rows[i];
        if (qpca_dp_m(dsg_st.dbh, dsg_st.tdclass, row.code, row.params, "", airflow, lookup, &dp) != 0 || !(dp > 0.0f))
            return fail(0, "Error in calculating chamber pressure!");
        row.pressure = dp;
    }
    int16_t bad = -1;
    const bool qon = startsWith(dsg_st.code, "QON");
    if (nozzle_rows_choose(&table, dsg_st.beam_coil_len, dsg_st.beam_len, qon, &bad) != 0)
        return bad >= 0 ? fail(0, "Error in calculating fixed nozzle!")
                        : fail(24608, "Couldn't find custom nozzle with current parameters!");
    return 0;
}

int nozzle_custom_is_active(int16_t mode)
{
    return mode == 6 && nozzle_table_detail::table.pair >= 0;
}

int nozzle_select(int which)
{
    using nozzle_table_detail::table;
    const nozzle_rowtype* row = nullptr;
    // -1 takes the chosen row, 0 and 1 the first and second of the pair. Without such a row the
    // design state stays as it was.
    if (which == -1)
        row = table.chosen;
    else if ((which == 0 || which == 1) && table.pair >= 0 && table.pair + 1 < table.count)
        row = &table.rows[table.pair + which];
    if (!row)
        return -1;
    // Code, parameter text and pairs describe the same product, so they are replaced together.
    memcpy(dsg_st.code, row->code, DSG_CODE_SIZE);
    memcpy(dsg_st.params, row->params, DSG_PARAMS_SIZE);
    memcpy(dsg_st.pairs.pairs, row->pairs, sizeof dsg_st.pairs.pairs);
    dsg_st.pairs.count = row->pair_count;
    return 0;
}

float nozzle_scale_airflow(float airflow)
{
    const nozzle_rowtype* row = nozzle_table_detail::table.chosen;
    if (!row || row->pitch < 0.5f || row->data.pitch < 0.000001f)
        return airflow;
    // Scales by the root of the pitch ratio: 40 l/s at pitch 40 against a standard 50 becomes 40 *
    // sqrt(0.8) = 35.8.
    return static_cast<float>(airflow * sqrt(double(row->pitch) / row->data.pitch));
}

int nozzle_data_copy(nozzle_datatype* out)
{
    using nozzle_table_detail::table;
    memset(out, 0, sizeof *out);
    const nozzle_rowtype* row = table.chosen;
    if (!row)
        return 0;
    out->present = 1;
    snprintf(out->text, 6, "%s", row->name);
    // The pair names start at the fixed byte 5, behind the end of a shorter name; a name of five
    // characters runs straight into them.
    if (table.pair >= 0)
        snprintf(out->text + 5, sizeof out->text - 5, "%s-%s", table.rows[table.pair].name,
                 table.rows[table.pair + 1].name);
    out->pitch = row->pitch;
    out->count = static_cast<int16_t>(row->nozzles);
    out->length = row->data.value;
    return 0;
}

uint16_t nozzle_count(void)
{
    using nozzle_table_detail::table;
    const nozzle_rowtype* row = table.chosen;
    if (table.pair < 0 || !row || row->data.rows < 1)
        return 0;
    // Yields the nozzles per row times the standard pitch, not a count: 100 nozzles in 2 rows at
    // pitch 50 give 2500.
    return static_cast<uint16_t>((row->nozzles / row->data.rows) * row->data.pitch);
}

void nozzle_custom_text(wchar_t* buffer, size_t size)
{
    using nozzle_table_detail::table;
    if (!buffer || size < 1)
        return;
    // Emptied first, so without a chosen nozzle the caller gets an empty text.
    buffer[0] = L'\0';
    const nozzle_rowtype* row = table.chosen;
    if (!row)
        return;
    wchar_t label[100];
    if (table.pair < 0) {
        qlg_copy_wsz_def(label, 24610, 100, "Standard nozzle:");
        std::swprintf(buffer, size, L"%ls %hs", label, row->name);
        return;
    }
    wchar_t pcs[40];
    qlg_copy_wsz_def(label, 24612, 100, "Custom nozzle:");
    qlg_copy_wsz_def(pcs, 24614, 40, "pcs");
    std::swprintf(buffer, size, L"%ls %hs (%hs-%hs) / %d %ls / %0.1f mm", label, row->name,
                  table.rows[table.pair].name, table.rows[table.pair + 1].name, static_cast<int>(row->nozzles), pcs,
                  double(row->pitch));
}

const wchar_t* nozzle_table_error_text(void)
{
    return nozzle_table_detail::table.message;
}

float nozzle_result_airflow(void)
{
    return nozzle_table_detail::table.airflow;
}

float nozzle_result_pressure(void)
{
    return nozzle_table_detail::table.target;
}

int dsg_set_zt_param(const char* text)
{
    if (!text || !text[0])
        return -1;
    char* zt = strstr(dsg_st.params, "ZT=");
    // Changes an existing, non-empty value that starts with another character; a missing ZT is not
    // added, and the result is 0 either way. Text and pairs change in the same step to stay in
    // agreement.
    if (zt && zt[3] && zt[3] != text[0]) {
        zt[3] = text[0];
        qa_set_propar(dsg_st.pairs.pairs, &dsg_st.pairs.count, "ZT", text);
    }
    return 0;
}
