// Times the quick selections on the sample data (bin\data beside the
// program): the family search of the sample MIJ (without and with its first
// plenum) and JEN, and the search over the catalogue on the readable sample
// kind-5 products without and with user silencers. Then, on catalogues
// written here with the sample dictionary and analytic flow data, the family
// search of a product of about 10 to 1,000 combinations, the search over 8
// kind-5 products without and with user silencers, and the search over
// whole catalogues of 1 to 100 times as many kind-5 products as the
// sample's (reading the catalogue's products, the search and the ordering of
// the results, as the dialog's Search runs them). Each search is reported
// as time per candidate (one flow-data look-up each), with growth tables, so
// its growth with the candidates shows.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "config/qpcexe_setup.h"
#include "database/duv_database.h"
#include "database/tools/databuild.h"
#include "database/velda_access.h"
#include "dialogs/quickselect/qsel320_dialog.h"
#include "dialogs/quickselect/qsel320_core.h"
#include "dialogs/quickselect/qsel_calls.h"
#include "dialogs/quickselect/qsel_config.h"
#include "dialogs/quickselect/qsel_run.h"
#include "dialogs/quickselect/qsel_search.h"
#include "dialogs/quickselect/qsel_state.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "env/qa_appenv.h"
#include "language/qlg_texts.h"
#include "links/qpcp_plenums.h"
#include "listwnd/qlw.h"
#include "selection/qpcexe_fill.h"
#include "services/dsg_dialog_services.h"
#include "silencers/qpsi.h"

namespace qsel_bench_detail {

using Clock = std::chrono::steady_clock;

constexpr double kAimPerCandidate = 0.9;  // ms
constexpr int kRuns = 3;

int lookups = 0;


int16_t counted_find(const char* code, const char* plenum, const char* partext, qpca_flowdatatype* out)
{
    ++lookups;
    qsel_calls_reset();
    const int16_t r = qsel_calls.find_flowdata(code, plenum, partext, out);
    qsel_calls.find_flowdata = counted_find;
    return r;
}

std::string data_folder()
{
    char exe[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string path(exe);
    path.erase(path.find_last_of("\\/") + 1);
    return path + "data";
}

void report(const char* what, int candidates, int results, double seconds)
{
    std::printf("%-44s %6d candidates %5d results %9.3f ms %8.4f ms/candidate\n", what, candidates, results,
                1000.0 * seconds, candidates ? 1000.0 * seconds / candidates : 0.0);
}

INT_PTR CALLBACK hidden_proc(HWND, UINT msg, WPARAM, LPARAM)
{
    return msg == WM_INITDIALOG ? TRUE : FALSE;
}

// The family walk reads the code-item lists of the dialog: a hidden dialog
// 301 with the run's lists filled, or null.
HWND hidden_family_dialog(void)
{
    const HWND dlg = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(301), nullptr, hidden_proc, 0);
    if (dlg == nullptr)
        return nullptr;
    qsel_st.nlists = static_cast<int16_t>(qsel_st.config.nbase < QSEL_LISTS ? qsel_st.config.nbase : QSEL_LISTS);
    qsel_fill_code_item_lists(dlg);
    return dlg;
}

// Walks the run's family on a hidden dialog and reports it: ms a
// candidate, negative without a dialog.
double walk_family(const char* what)
{
    const HWND dlg = hidden_family_dialog();
    if (dlg == nullptr) {
        std::printf("%s: no dialog\n", what);
        return -1.0;
    }
    qsel_st.crit.airflow = 30.0f;
    lookups = 0;
    const Clock::time_point from = Clock::now();
    qsel_enum_code_items(dlg, &qsel_st.config, &qsel_st.plenum, 0);
    const double seconds = std::chrono::duration<double>(Clock::now() - from).count();
    report(what, lookups, qsel_st.results.count, seconds);
    DestroyWindow(dlg);
    return lookups ? 1000.0 * seconds / lookups : 0.0;
}


// The family search of the method's preset on the product, with its first
// plenum when asked.
void family(int16_t method, const char* code, bool plenum)
{
    std::strcpy(dsg_st.code, code);
    dsg_qselpresettype preset;
    dsg_qsel_preset_fill(method, code, &preset);
    qsel_state_reset_process();
    ombr_methoddatatype block{};
    qsel_state_begin(&block, &preset);
    if (qsel_load_product(nullptr, 1) != 0) {
        std::printf("%s: cannot be read\n", code);
        qsel_state_end();
        return;
    }
    if (plenum) {
        gwszarray ids;
        gwptrarray_init(&ids);
        short type = 0;
        qpcp_get_possible_plenums_and_controls(nullptr, &qsel_st.config.product, &ids, &type);
        char id[64] = "";
        if (ids.count > 0)
            gwszarray_get(&ids, 0, id, sizeof id);
        gwszarray_release(&ids);
        if (id[0] == '\0' || qpcexe_read_product(nullptr, &qsel_st.plenum, id, qsel_st.language) != 0) {
            std::printf("%s: no plenum\n", code);
            qsel_state_end();
            return;
        }
        qpcexe_fill_dlg(nullptr, 1, 0, 0, &qsel_st.plenum, 0);
    }
    char what[80];
    std::snprintf(what, sizeof what, "family %d %s%s", method, code, plenum ? " with plenum" : "");
    walk_family(what);
    qsel_state_end();
}

// The search over the catalogue on the products, with n fitting user
// silencers.
void catalogue(const std::vector<const char*>& ids, int silencers)
{
    gwarray* list = qpsi_get_silencers_pointer();
    gwarray_reset(list);
    for (int i = 0; i < silencers; ++i) {
        qpsi_silencertype s;
        std::memset(&s, 0, sizeof s);
        std::swprintf(s.id, QPSI_ID_CHARS + 1, L"BENCH-%d", i);
        std::strcpy(s.dampers, "KAW|QUM|QEJ|ZAA|ZAB|ZAC|ZAD|ZAE|ZAF|ZAG|ZAH");
        s.size = 400;
        s.height = 200;
        s.length = static_cast<int16_t>(600 + 100 * i);
        for (float& a : s.attenuation)
            a = 5.0f + i;
        gwarray_append(list, &s);
    }
    gwarray_init(&qsel320_st.results, sizeof(qsel320_resulttype));
    qsel320_st.flags[QSEL320_VMIN] = 1;
    qsel320_st.flags[QSEL320_VMAX] = 1;
    qsel320_st.values[QSEL320_VMIN] = 50.0f;
    qsel320_st.values[QSEL320_VMAX] = 100.0f;
    qsel320_st.useratt = static_cast<int16_t>(silencers > 0);
    lookups = 0;
    double seconds = 0.0;
    for (const char* id : ids) {
        qpcexetype c;
        qpcexe_init(&c);
        if (qpcexe_read_product(nullptr, &c, id, qsel320_st.language) == 0) {
            const Clock::time_point from = Clock::now();
            qsel320_enum(nullptr, &c, 0, 0.0, 100.0);
            seconds += std::chrono::duration<double>(Clock::now() - from).count();
        }
        qpcexe_release(&c);
    }
    char what[80];
    std::snprintf(what, sizeof what, "catalogue, %d user silencers", silencers);
    report(what, lookups, qsel320_st.results.count, seconds);
    gwarray_release(&qsel320_st.results);
    gwarray_reset(list);
}

// Flow data of any code: 10 to 200 l/s, one air-borne point.
int16_t analytic_find(const char* code, const char*, const char*, qpca_flowdatatype* out)
{
    ++lookups;
    std::memset(out, 0, sizeof *out);
    std::snprintf(out->id, sizeof out->id, "%s", code);
    std::snprintf(out->name, sizeof out->name, "%s", code);
    out->conntype = 20;
    out->duct.size1 = 400;
    out->duct.size2 = 200;
    out->duct.qvmin = 10.0f;
    out->duct.qvmax = 200.0f;
    for (int b = 0; b < QPCA_BANDS; ++b)
        out->points[0].lw[b] = 60.0f - 3.0f * b;
    out->npoints = 1;
    return 0;
}

int analytic_point(float q, float, float damper, float* dp, float* dpst)
{
    const float x = damper > -998.0f ? damper : 100.0f;
    *dp = 0.02f * (100.0f / x) * (100.0f / x) * q * q;
    *dpst = 0.8f * *dp;
    return 0;
}

int16_t analytic_minmax(const qpca_flowdatatype*, float qv, float* dpmin, float* dpmax)
{
    *dpmin = 2.0f * qv;
    *dpmax = 4.0f * qv;
    return 0;
}

int16_t analytic_damper(const qpca_flowdatatype*, float qv, float dp, float* pos)
{
    *pos = qv + dp;
    return 0;
}

int16_t analytic_lw(const qpca_flowdatatype* fd, float, float, qpca_lwspectrumtype* lw)
{
    std::memcpy(lw->lw, fd->points[0].lw, sizeof lw->lw);
    return 0;
}

// Opens a catalogue of the sample dictionary written from the table in the
// temporary folder: true when it opened.
bool open_generated(const std::string& data, const std::string& table)
{
    char temp[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, temp);
    const std::string source = std::string(temp) + "qsel_bench_table.txt";
    const std::string output = std::string(temp) + "QSELBENCH.DUV";
    FILE* f = std::fopen(source.c_str(), "wb");
    if (f == nullptr)
        return false;
    std::fwrite(table.data(), 1, table.size(), f);
    std::fclose(f);
    const std::string dictionary = data + "\\TAVQPC.DDQ";
    std::string message;
    const bool built = qb_build_datafile(std::wstring(dictionary.begin(), dictionary.end()),
                                         {std::wstring(source.begin(), source.end())},
                                         std::wstring(output.begin(), output.end()), message);
    DeleteFileA(source.c_str());
    if (!built) {
        std::printf("catalogue not written: %s\n", message.c_str());
        return false;
    }
    duv_close();
    return duv_open_database(dictionary.c_str(), output.c_str()) >= 0;
}

// A product QQA of code items with the given numbers of values.
std::string family_table(const std::vector<int>& sizes)
{
    std::string items = "2601 = ";
    std::string values;
    std::string params;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const char name = static_cast<char>('A' + i);
        items += std::string(i ? ", " : "") + "{\"" + name + "\", \"-\", \"\"}";
        values += "250" + std::to_string(i + 1) + " = \"";
        for (int v = 0; v < sizes[i]; ++v)
            values += std::string(v ? "," : ":") + std::to_string(100 + v);
        values += "\"\n";
        params += std::string("[P ") + name + "]\n1503 = \"-NN\"\n";
    }
    return "[C QQA]\n1512 = \"Bench diffuser\"\n" + items + "\n" + values + params;
}

// Eight kind-5 products of two code items of 3 values each.
std::string kind5_table()
{
    std::string t;
    for (int i = 0; i < 8; ++i)
        t += std::string("[C ZA") + static_cast<char>('A' + i) +
             "]\n1512 = \"Damper\"\n1128 = 5\n2601 = {\"S\", \"-\", \"\"}, {\"T\", \"-\", \"\"}\n"
             "2501 = \":100,125,160\"\n2502 = \":1,2,3\"\n";
    return t + "[P S]\n1503 = \"-NN\"\n[P T]\n1503 = \"-NN\"\n";
}

// The least ms a candidate of the runs' family searches; negative when
// the catalogue cannot be written.
double generated_family(const std::string& data, const std::vector<int>& sizes)
{
    if (!open_generated(data, family_table(sizes)))
        return -1.0;
    double best = -1.0;
    for (int run = 0; run < kRuns; ++run) {
        std::strcpy(dsg_st.code, "QQA");
        qsel_state_reset_process();
        ombr_methoddatatype block{};
        dsg_qselpresettype preset{};
        qsel_state_begin(&block, &preset);
        if (qsel_load_product(nullptr, 1) == 0) {
            const double ms = walk_family("generated family");
            best = best < 0.0 || (ms >= 0.0 && ms < best) ? ms : best;
        }
        qsel_state_end();
    }
    return best;
}

// A catalogue of n kind-5 products of two code items of 3 values each.
std::string catalogue_table(int n)
{
    std::string t;
    for (int i = 0; i < n; ++i) {
        const char id[4] = {'Z', static_cast<char>('A' + i / 26 % 26), static_cast<char>('A' + i % 26), '\0'};
        t += std::string("[C ") + id +
             "]\n1512 = \"Damper\"\n1128 = 5\n2601 = {\"S\", \"-\", \"\"}, {\"T\", \"-\", \"\"}\n"
             "2501 = \":100,125,160\"\n2502 = \":1,2,3\"\n";
    }
    return t + "[P S]\n1503 = \"-NN\"\n[P T]\n1503 = \"-NN\"\n";
}

// The dialog's Search over the whole open catalogue: its kind-5 products
// read, each searched, the results ordered. ms a candidate; the reading's
// share of it into read.
double search_catalogue(int* candidates, int* results, double* read)
{
    ombr_methoddatatype block{};
    block.kind = 'D';
    qsel320_state_reset_process();
    lookups = 0;
    const Clock::time_point from = Clock::now();
    qsel320_state_begin(&block);
    const double reading = std::chrono::duration<double, std::milli>(Clock::now() - from).count();
    qsel320_st.flags[QSEL320_VMIN] = 1;
    qsel320_st.flags[QSEL320_VMAX] = 1;
    qsel320_st.values[QSEL320_VMIN] = 50.0f;
    qsel320_st.values[QSEL320_VMAX] = 100.0f;
    qsel320_st.useratt = 0;
    std::vector<qsel320_producttype> p(1);
    for (int32_t i = 0; i < qsel320_st.products.count; ++i) {
        if (gwarray_get(&qsel320_st.products, i, p.data()) != 0)
            continue;
        QselScopedConfig walk;
        qpcexe_copyfrom(walk.get(), &p[0].config);
        qsel320_enum(nullptr, walk.get(), 0, 0.0, 100.0);
    }
    qsel320_sort_results(&qsel320_st.results, qsel320_st.sortkey);
    const double seconds = std::chrono::duration<double>(Clock::now() - from).count();
    *candidates = lookups;
    *results = qsel320_st.results.count;
    qsel320_state_end();
    *read = lookups ? reading / lookups : 0.0;
    return lookups ? 1000.0 * seconds / lookups : 0.0;
}

// The search over generated catalogues of the sample's number of kind-5
// products times 1 to 100, as a growth table.
void catalogue_growth(const std::string& data, int sampleProducts)
{
    std::printf("search over the catalogue, generated catalogues (aim: linear, about %.1f ms a candidate; best of %d, "
                "range):\n",
                kAimPerCandidate, kRuns);
    std::printf("%6s %9s %10s %8s %22s %10s %10s\n", "times", "products", "candidates", "results", "ms/candidate",
                "growth", "reading");
    double base = 0.0;
    for (int times : {1, 2, 4, 8, 10, 16, 32, 64, 100}) {
        const int n = sampleProducts * times;
        if (!open_generated(data, catalogue_table(n)))
            return;
        double low = 0.0, high = 0.0, reading = 0.0;
        int candidates = 0, results = 0;
        for (int run = 0; run < kRuns; ++run) {
            double read = 0.0;
            const double ms = search_catalogue(&candidates, &results, &read);
            reading = run == 0 || ms < low ? read : reading;
            low = run == 0 || ms < low ? ms : low;
            high = run == 0 || ms > high ? ms : high;
        }
        if (times == 1)
            base = low;
        std::printf("%5dx %9d %10d %8d %8.4f (%.4f-%.4f) %9.2f %10.4f\n", times, n, candidates, results, low, low,
                    high, base > 0.0 ? low / base : 0.0, reading);
        std::fflush(stdout);
    }
    std::printf("growth: ms a candidate over that of the sample's size (1.00 is linear); reading: the share of the "
                "products' reading in it\n");
}

void generated_catalogue(const std::string& data, int silencers)
{
    if (!open_generated(data, kind5_table()))
        return;
    std::vector<std::string> ids;
    for (int i = 0; i < 8; ++i)
        ids.push_back(std::string("ZA") + static_cast<char>('A' + i));
    std::vector<const char*> names;
    for (const std::string& id : ids)
        names.push_back(id.c_str());
    catalogue(names, silencers);
}

} // namespace qsel_bench_detail

int main()
{
    namespace b = qsel_bench_detail;
    const std::string data = b::data_folder();
    qa_init_paths("TavBench", data.c_str(), data.c_str(), data.c_str(), "");
    if (duv_open_database((data + "\\TAVQPC.DDQ").c_str(), (data + "\\TAVQPC.DUV").c_str()) < 0) {
        std::printf("no sample catalogue in %s\n", data.c_str());
        return 1;
    }
    const std::wstring wdata(data.begin(), data.end());
    dsg_state_init(&dsg_st);
    dsg_st.dbh = qbopendatabasew((wdata + L"\\TAVQTD.DDQ").c_str(), (wdata + L"\\TAVQTD.QTD").c_str(), 0);
    gwarray_init(&qsel_beams_results, qsel_beams_result_size());
    qlw_registerclass(GetModuleHandleW(nullptr));
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    qsel_calls.find_flowdata = b::counted_find;
    std::strcpy(dsg_st.tdclass, "MEZ");
    b::family(600, "MIJ", false);
    b::family(600, "MIJ", true);
    std::strcpy(dsg_st.tdclass, "NEJ");
    b::family(620, "JEN", false);
    std::strcpy(dsg_st.tdclass, "QEW");
    qsel320_st.language = static_cast<int16_t>(qlg_get_language_id());
    qsel320_st.application = 'D';
    for (int n : {0, 1, 4})
        b::catalogue({"KAW", "QUM", "QEJ"}, n);
    qsel_calls.find_flowdata = b::analytic_find;
    qsel_calls.point = b::analytic_point;
    qsel320_calls.minmax_dptot = b::analytic_minmax;
    qsel320_calls.damper_pos = b::analytic_damper;
    qsel320_calls.lw = b::analytic_lw;
    std::strcpy(dsg_st.tdclass, "MEZ");
    std::vector<std::pair<int, double>> growth;
    for (const std::vector<int>& sizes :
         {std::vector<int>{2, 5}, {5, 5, 5}, {10, 5, 5}, {10, 10, 5}, {10, 10, 10}}) {
        int combinations = 1;
        for (int n : sizes)
            combinations *= n;
        growth.emplace_back(combinations, b::generated_family(data, sizes));
    }
    std::printf("family search growth (aim: linear, about %.1f ms a candidate):\n", b::kAimPerCandidate);
    for (const auto& [combinations, ms] : growth)
        std::printf("  %5d combinations %8.4f ms/candidate, x%-2d the size of 125: %.2f\n", combinations, ms,
                    combinations / 125, growth[1].second > 0.0 ? ms / growth[1].second : 0.0);
    std::strcpy(dsg_st.tdclass, "QEW");
    for (int n : {0, 1, 4})
        b::generated_catalogue(data, n);
    b::catalogue_growth(data, 3);
    qsel320_calls_reset();
    gwarray_release(&qsel_beams_results);
    qsel_calls_reset();
    if (dsg_st.dbh >= 0)
        qbclosedatabase(dsg_st.dbh);
    dsg_state_release(&dsg_st);
    duv_close();
    return 0;
}
