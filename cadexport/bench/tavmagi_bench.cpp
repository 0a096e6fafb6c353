// Times the family exports against the sample technical database: a MagiCAD
// family of 10, 100 and 999 members (time per member) and a ranged CADS
// family of 10, 100 and 1,000 size rows (time per size row). The time per
// member should stay flat as the family grows; the time per size row is set
// by its sound bisections. The data files are closed directly, so that no
// export log is opened.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "base/cadexp_exports.h"
#include "base/cadexp_module.h"
#include "cads/cads_files.h"
#include "database/velda_access.h"
#include "env/qa_appenv.h"

namespace tavmagi_bench_detail {

using Clock = std::chrono::steady_clock;

std::string programFolder()
{
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    folder.erase(folder.find_last_of("\\/"));
    return folder;
}

std::unique_ptr<cadfamily_member> member(const char* code, const char* name)
{
    auto m = std::make_unique<cadfamily_member>();
    std::memset(m.get(), 0, sizeof *m);
    std::snprintf(m->code, sizeof m->code, "%s", code);
    std::snprintf(m->name, sizeof m->name, "%s", name);
    std::snprintf(m->codetext, sizeof m->codetext, "%s", code);
    return m;
}

cadfamily_def family(const char* name, const char* cls, int16_t mode)
{
    cadfamily_def def{};
    std::snprintf(def.name, sizeof def.name, "%s", name);
    std::snprintf(def.qtdclass, sizeof def.qtdclass, "%s", cls);
    def.sizingmode = mode;
    return def;
}

// Milliseconds per member of a MagiCAD family of n members, -1 on a failure.
double magiPerMember(const std::string& folder, int n)
{
    const std::string file = folder + "\\bench" + std::to_string(n) + ".qpd";
    const int16_t h = tavmagi_create_db(file.c_str());
    if (h < 0)
        return -1;
    const cadfamily_def def = family(("Bench " + std::to_string(n)).c_str(), "MEZ", 2);
    tavmagi_begin_family(h, &def);
    const auto from = Clock::now();
    int failed = 0;
    for (int i = 0; i < n; ++i) {
        const std::string name = "MIJ/S-100-300(R4) #" + std::to_string(i);
        failed += tavmagi_save_family_member(h, member("MIJ/S-100-300(R4)", name.c_str()).get()) != 0;
    }
    tavmagi_end_family(h);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - from).count();
    qbendquick(h);
    qbclosedatabase(h);
    return failed ? -1 : ms / n;
}

// Milliseconds per size row of a ranged CADS family of widths x heights rows.
double cadsPerRow(const std::string& folder, int widths, int heights)
{
    if (tavcads_create_db(folder.c_str()) != 0)
        return -1;
    cadfamily_def def = family("Bench", "MEZ", 0);
    const int16_t w[3] = {100, static_cast<int16_t>(100 * widths), 100};
    const int16_t h[3] = {100, static_cast<int16_t>(100 * heights), 100};
    std::memcpy(def.width, w, sizeof w);
    std::memcpy(def.height, h, sizeof h);
    tavcads_begin_family(&def);
    const auto from = Clock::now();
    const int rc = tavcads_save_family_member(member("DIX-{B}-{H}", "").get());
    tavcads_end_family();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - from).count();
    cads_files_close();
    return rc == 0 ? ms / (widths * heights) : -1;
}

} // namespace tavmagi_bench_detail

int main()
{
    namespace bd = tavmagi_bench_detail;
    cadexp_module_attach(GetModuleHandleW(nullptr));
    const std::string program = bd::programFolder();
    const std::string data = program + "\\data";
    qa_init_paths("TavBench", data.c_str(), data.c_str(), data.c_str(), "");
    qa_env().offline = 1;
    const std::string out = program + "\\tavmagi-bench-out";
    CreateDirectoryA(out.c_str(), nullptr);
    cadexp_module_set_folder(out.c_str());
    for (int n : {10, 100, 999})
        std::printf("MagiCAD family of %4d members: %.3f ms per member\n", n, bd::magiPerMember(out, n));
    const struct {
        int widths, heights;
    } ranges[] = {{10, 1}, {10, 10}, {10, 100}};
    for (const auto& r : ranges)
        std::printf("CADS family of %4d size rows: %.3f ms per size row\n", r.widths * r.heights,
                    bd::cadsPerRow(out, r.widths, r.heights));
    cadexp_module_detach();
    return 0;
}
