// Times the engineering-view pages. First each page kind is drawn 200
// times into a memory device context through the kept drawing handle (its
// objects deleted and rebuilt per picture, regenerated, drawn) and the
// page's data tables; then sample designs (bin\data beside the program) are
// designed 200 times each by the method entry, whose picture driver places
// the devices, runs their jets and draws the page. Prints the time per page
// (the median, which a busy machine disturbs less than the mean) for the
// first and the last 20 pages of each kind, and after the first and the
// last page the process's GDI objects, the kept drawing handle's objects
// with the nodes of their models and pictures (the method entry makes and
// frees its own handle per design), and the named fonts and pens:
// they should stay the same, nothing being left behind in the drawing
// handle or the font and pen caches.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "database/duv_database.h"
#include "db/qtd_database.h"
#include "drawing/control/qd_array.h"
#include "drawing/control/qd_instance.h"
#include "drawing/control/qd_records.h"
#include "drawing/objects/qd_obj_edit.h"
#include "drawing/paint/qd_paint.h"
#include "drawing/view/qd_view_regen.h"
#include "drawing/view/qd_view_zoom.h"
#include "engview/pictures/engview_page.h"
#include "engview/pictures/engview_pages.h"
#include "engview/pictures/engview_values.h"
#include "entry/dsg_entry.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "engview_gdi_count.h"
#include "engview_page_canvas.h"
#include "engview_page_room.h"
#include "engview_sample_rows.h"
#include "env/qa_appenv.h"
#include "fonts/qafont.h"
#include "fonts/qapen.h"
#include "room/loc_room.h"
#include "services/dsg_view_services.h"
#include "tests/dsg_sample_block.h"

namespace engview_bench_detail {

using Clock = std::chrono::steady_clock;

constexpr int kPages = 200;
constexpr int kWindow = 20;

struct Kind {
    const char* name;
    int16_t kind, category;
    int picture;
};

const Kind kKinds[] = {{"beam", DSG_KIND_BEAM, 0, 0},         {"displacement", DSG_KIND_DISPLACEMENT, 0, 0},
                       {"diffuser", DSG_KIND_DIFFUSER, 0, 0}, {"panel", DSG_KIND_PANEL, 0, 0},
                       {"category 40", DSG_KIND_BEAM, 40, 0}, {"panel water", DSG_KIND_PANEL, 0, 1}};

double ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

std::string dataFolder()
{
    char exe[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string path(exe);
    path.erase(path.find_last_of("\\/") + 1);
    return path + "data";
}

// Median of the times of pages [from, from + kWindow).
double median(const std::vector<double>& times, int from)
{
    std::vector<double> window(times.begin() + from, times.begin() + from + kWindow);
    std::nth_element(window.begin(), window.begin() + kWindow / 2, window.end());
    return window[kWindow / 2];
}

// What a page may leave behind: the process's GDI objects, the drawing
// handle's objects and the nodes of their models and pictures, and the
// named fonts and pens of the tables.
struct Load {
    unsigned long gdi = 0;
    int objects = -1; // -1: no drawing handle is kept between the pages
    long nodes = 0;
    int named = 0;
};

Load loadOf(const qd_handle_type* qd)
{
    Load load;
    load.gdi = engviewtest::gdiObjects();
    if (qd)
        load.objects = 0;
    for (int l = 0; qd && l < QD_OBJECT_LIST_COUNT; ++l) {
        const qdarray& list = qd->objectLists[l];
        load.objects += list.count;
        for (int i = 0; i < list.count; ++i) {
            const auto* o = static_cast<const qd_object*>(qdarray_at(&list, i));
            load.nodes += o->model.count + o->picture.count + o->shadow.count;
        }
    }
    load.named = qafont_count() + qapen_count();
    return load;
}

void printLoads(const Load& first, const Load& last)
{
    std::printf(" %5lu -> %-5lu", first.gdi, last.gdi);
    if (first.objects < 0)
        std::printf(" %10s %16s", "-", "-");
    else
        std::printf(" %3d -> %-3d %6ld -> %-6ld", first.objects, last.objects, first.nodes, last.nodes);
    std::printf(" %3d -> %-3d\n", first.named, last.named);
}

const char* const kLoadHeads = " GDI objects    objects    nodes            named";

struct Design {
    const char* name;
    int16_t method;
    const char* code;
    const char* params;
    float length, width;
    std::function<void(ombr_methoddatatype&)> setup;
};

// The three positions of a boost-mode beam drawn one over the other.
void threePictures(ombr_methoddatatype& b)
{
    b.dc[1] = b.dc[2] = b.dc[0];
}

// A supply panel with its water connection page drawn over its data page;
// the room's heat gain is the panel's to carry.
void panelWithWaterPage(ombr_methoddatatype& b)
{
    b.room.rpc = 800.0f;
    b.dc[1] = b.dc[0];
}

const Design kDesigns[] = {
    {"beam office", 111, "JEN/A-125-2400", "S=A|D=125|L=2400", 6.0f, 4.0f, {}},
    {"beam hall", 111, "JEN/A-125-2400", "S=A|D=125|L=2400", 12.0f, 8.0f, {}},
    {"beam heating", 211, "JEN/A-125-2400", "S=A|D=125|L=2400", 6.0f, 4.0f, {}},
    {"beam boost", 118, "QIK/A-2400", "S=A|L=2400|P=A|D=1200|LD=L2N|BO=N", 6.0f, 4.0f, threePictures},
    {"category 40", 112, "NUW-2400-600", "L=2400|W=600|H=300|SK=100|TC=C", 6.0f, 4.0f,
     engviewtest::passiveWithDiffuser},
    {"displacement", 121, "DIX-500-1000", "W=500|H=1000", 6.0f, 4.0f, engviewtest::keptDisplacement},
    {"diffuser", 131, "MIJ/S-125-600(R4)", "S=S|D=125|W=600|J=R4", 6.0f, 4.0f, engviewtest::onPlenum},
    {"panel", 119, "MUQ/S-600-2400", "W=600|L=2400|TY=AC", 6.0f, 4.0f, panelWithWaterPage},
};

// One design by the method entry with its page drawn into the context; -1
// when the entry fails.
double designMs(const Design& d, HDC dc)
{
    auto block = dsgtest::sampleBlock(d.method, d.code, d.params);
    block->room.rle = d.length;
    block->room.rwi = d.width;
    std::strcpy(block->room.rcd, "R1");
    std::strcpy(block->room.rnm, "Office");
    block->dc[0] = dc;
    if (d.setup)
        d.setup(*block);
    const auto t0 = Clock::now();
    const int16_t rc = ombr_entry(block.get());
    GdiFlush();
    return rc == 0 ? ms(Clock::now() - t0) : -1.0;
}

int designedPages(const engviewtest::PageCanvas& canvas)
{
    const std::string data = dataFolder();
    qa_init_paths("TavBench", data.c_str(), data.c_str(), data.c_str(), "");
    qa_set_offline(1);
    // The panel with air reads its family's configuration from the
    // product catalogue.
    const std::string dictionary = data + "\\TAVQPC.DDQ", catalogue = data + "\\TAVQPC.DUV";
    const bool catalogueOpen = duv_open_database(dictionary.c_str(), catalogue.c_str()) >= 0;
    std::printf("\n%-14s %12s %12s%s\n", "design", "first ms", "last ms", kLoadHeads);
    for (const Design& d : kDesigns) {
        // The first design reads the data and fills the caches.
        if (designMs(d, canvas.dc()) < 0) {
            std::printf("%s: the entry failed\n", d.name);
            return 1;
        }
        std::vector<double> times;
        Load first;
        for (int i = 0; i < kPages; ++i) {
            canvas.clear();
            const double t = designMs(d, canvas.dc());
            if (t < 0) {
                std::printf("%s: the entry failed\n", d.name);
                return 1;
            }
            times.push_back(t);
            // Each entry makes its drawing handle and frees it with the
            // design state.
            if (i == 0)
                first = loadOf(nullptr);
        }
        std::printf("%-14s %12.3f %12.3f", d.name, median(times, 0), median(times, kPages - kWindow));
        printLoads(first, loadOf(nullptr));
        std::fflush(stdout);
    }
    if (catalogueOpen)
        duv_close();
    qtd_close();
    return 0;
}

void pageValues(HDC dc)
{
    engview_values_clear();
    engview_valuestype& v = engview_values;
    v.dc = dc;
    std::strcpy(v.code, "ZXB-1800-600");
    std::strcpy(v.room_text, "R101 Office");
    std::strcpy(v.size_text, "6.00 x 4.00 x 2.70 m");
    std::strcpy(v.zone_text, "h=1.80 m / dw=0.50 m");
    v.room_temp = 24.0f;
    v.humidity = 50.0f;
    v.heat_load = 800.0f;
    v.area = 24.0f;
    v.devices = 2;
    v.airflow1 = 20.0f;
    v.pressure1 = 80.0f;
    v.unit_level = 28.0f;
    v.room_level = 30.0f;
    v.terminal_velocity = 0.25f;
    engview_metrics_set(&v.m, qafont_Hmm10("JET_TBT"));
}

} // namespace engview_bench_detail

int main()
{
    using namespace engview_bench_detail;
    dsg_module_attach(GetModuleHandleW(nullptr));
    auto block = std::make_unique<ombr_methoddatatype>();
    std::memset(block.get(), 0, sizeof *block);
    block->room.rle = 6.0f;
    block->room.rwi = 4.0f;
    block->room.rhe = 2.7f;
    block->layout.nsupply = 2;
    dsg_valuestype values{};
    values.qv1 = 40.0f;
    values.damper_pos = values.other1 = -999.0f;
    block->mixing.mpp = -999.0f;
    engviewtest::set_page_room();
    loc_roomtype& room = dsg_st.locroom;

    const engviewtest::PageCanvas canvas;
    HDC dc = canvas.dc();
    block->dc[0] = dc;
    dsg_block_set_dc_modes(block.get());
    qd_handle_type* qd = engview_qd_create(nullptr);
    if (!qd) {
        std::printf("no drawing handle\n");
        return 1;
    }
    std::printf("%-14s %12s %12s %12s %12s%s\n", "page", "first ms", "last ms", "room ms", "tables ms",
                kLoadHeads);
    for (const Kind& k : kKinds) {
        dsg_st.kind = k.kind;
        dsg_st.category = k.category;
        std::vector<double> times;
        double roomTime = 0.0, tableTime = 0.0;
        Load first;
        for (int i = 0; i < kPages; ++i) {
            const auto t0 = Clock::now();
            engview_tools(qd);
            qd_obj_delete_all(qd);
            engview_draw_room_3d(qd, &room);
            engview_draw_room_grid(qd, &room);
            engview_draw_room_dims(qd, &room);
            engview_draw_floor_ruler(qd, &room);
            engview_qd_limits(qd);
            qd_regen(qd);
            qd_zoom_extents(qd);
            canvas.clear();
            qd_draw_to_hdc(qd, dc);
            const auto t1 = Clock::now();
            pageValues(dc);
            engview_data_page(block.get(), &values, &room, k.picture);
            GdiFlush();
            const auto t2 = Clock::now();
            roomTime += ms(t1 - t0);
            tableTime += ms(t2 - t1);
            times.push_back(ms(t2 - t0));
            if (i == 0)
                first = loadOf(qd);
        }
        std::printf("%-14s %12.3f %12.3f %12.3f %12.3f", k.name, median(times, 0), median(times, kPages - kWindow),
                    roomTime / kPages, tableTime / kPages);
        printLoads(first, loadOf(qd));
        std::fflush(stdout);
    }
    qd_release(qd);
    const int rc = designedPages(canvas);
    dsg_module_detach();
    return rc;
}
