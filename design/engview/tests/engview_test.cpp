// The engineering view's command engine on sample rows: argument errors,
// row messages and their removal, links and plain edits, edits through
// the (faked) edit dialog, the recalculation against the sample data's
// own laws, and the host's look-up of the export.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "db/qtd_database.h"
#include "dsg_fake_services.h"
#include "dsg_host_harness.h"
#include "engview/engview_calc.h"
#include "engview/engview_field.h"
#include "engview/engview_limits.h"
#include "engview/engview_rows.h"
#include "entry/dsg_entry.h"
#include "entry/dsg_state.h"
#include "env/qa_appenv.h"
#include "tav_test_support.h"

namespace {

using Block = std::unique_ptr<ombr_methoddatatype>;

std::string narrowOf(const std::wstring& w)
{
    return std::string(w.begin(), w.end());
}

// The rows and message arrays of a call, released at the end of a test.
class Call {
public:
    Call()
    {
        gwarray_init(&rows, sizeof(ombr_methoddatatype));
        gwptrarray_init(&messages);
    }
    ~Call()
    {
        gwarray_release(&rows);
        gwszarray_release(&messages);
    }
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;
    void add(const ombr_methoddatatype& b) { ASSERT_EQ(gwarray_append(&rows, &b), 0); }
    int16_t run(const char* command, int16_t mode = 0)
    {
        return engview_calc(nullptr, &rows, command, L"Field", mode, &messages);
    }
    Block row(int32_t i) const
    {
        auto b = std::make_unique<ombr_methoddatatype>();
        gwarray_get(&rows, i, b.get());
        return b;
    }
    std::vector<std::string> lines() const
    {
        std::vector<std::string> out;
        char buf[400];
        for (int32_t i = 0; i < messages.count; ++i)
            if (gwszarray_get(&messages, i, buf, sizeof buf) == 0)
                out.push_back(buf);
        return out;
    }
    gwarray rows;
    gwszarray messages;
};

// A memory device context the method entry draws its pictures into.
class PictureDc {
public:
    PictureDc()
    {
        HDC screen = GetDC(nullptr);
        dc_ = CreateCompatibleDC(screen);
        bmp_ = CreateCompatibleBitmap(screen, 150, 170);
        old_ = SelectObject(dc_, bmp_);
        ReleaseDC(nullptr, screen);
    }
    ~PictureDc()
    {
        SelectObject(dc_, old_);
        DeleteObject(bmp_);
        DeleteDC(dc_);
    }
    PictureDc(const PictureDc&) = delete;
    PictureDc& operator=(const PictureDc&) = delete;
    HDC dc() const { return dc_; }

private:
    HDC dc_ = nullptr;
    HBITMAP bmp_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

class EngView : public ::testing::Test {
protected:
    void SetUp() override
    {
        dsgtest::fakes() = {};
        engview_dialogs_reset();
        const std::string f = narrowOf(tavtest::binPath() + L"\\data");
        qa_init_paths("TavTest", f.c_str(), f.c_str(), f.c_str(), "");
    }
    void TearDown() override
    {
        engview_dialogs_reset();
        qtd_close();
        qa_init_paths("TavTest", "", "", "", "");
    }
    // A row of the product, designed by the method entry (no dialog), with
    // a room and an installation as the engineer view hands them over.
    Block designedRow(int16_t method, const char* code, const char* params)
    {
        auto block = std::make_unique<ombr_methoddatatype>();
        std::memset(block.get(), 0, sizeof *block);
        for (HDC& dc : block->dc)
            dc = dc_.dc();
        block->picwidth = 150;
        block->picheight = 170;
        block->method = method;
        std::strcpy(block->productcode, code);
        std::string text = params;
        int16_t n = 0;
        for (size_t start = 0; start < text.size();) {
            size_t end = text.find('|', start);
            if (end == std::string::npos)
                end = text.size();
            const std::string item = text.substr(start, end - start);
            const size_t eq = item.find('=');
            std::strcpy(block->params[n].key, item.substr(0, eq).c_str());
            std::strcpy(block->params[n].value, item.substr(eq + 1).c_str());
            ++n;
            start = end + 1;
        }
        block->nparams = n;
        dsg_roomdatatype& r = block->room;
        std::strcpy(r.rcd, "R1");
        std::strcpy(r.rnm, "Office");
        r.rts = 24.0f;
        r.rrs = 50.0f;
        r.rtw = 21.0f;
        r.rrw = 30.0f;
        r.rle = 6.0f;
        r.rwi = 4.0f;
        r.rhe = 2.7f;
        r.rhz = 1.8f;
        EXPECT_EQ(ombr_entry(block.get()), 0);
        block->room.status = 3;
        for (HDC& dc : block->dc)
            dc = nullptr;
        return block;
    }
    PictureDc dc_;
    Block jen(int16_t method = 111)
    {
        return designedRow(method, "JEN/A-125-2400",
                           method >= 400 ? "S=A|D=125|L=2400|TC=C" : "S=A|D=125|L=2400");
    }
};

// The sample JEN's nozzles give K / sqrt(0.444) per metre of its 2.25 m
// active length: q = 2.25 x sqrt(dpm / 0.444) per device.
double jenPressureOf(double airflow_per_device)
{
    const double k = airflow_per_device / 2.25;
    return 0.444 * k * k;
}

} // namespace

TEST_F(EngView, ArgumentsRefusedBeforeAnything)
{
    Call call;
    EXPECT_EQ(call.run("CHECK"), -2);  // no rows
    auto row = jen();
    call.add(*row);
    EXPECT_EQ(call.run("CHECK", 2), -2);
    EXPECT_EQ(engview_calc(nullptr, nullptr, "CHECK", L"", 0, &call.messages), -2);
    EXPECT_EQ(engview_calc(nullptr, &call.rows, "CHECK", L"", 0, nullptr), -2);
    EXPECT_EQ(call.run("NOSUCH"), -1);
    EXPECT_EQ(std::memcmp(call.row(0).get(), row.get(), sizeof *row), 0);
    EXPECT_EQ(dsgtest::fakes().editCalls, 0);
}

TEST_F(EngView, HostFindsTheEngineByItsDecoratedName)
{
    dsgtest::LoadedDesignModule module;
    using Fn = int16_t(WINAPI*)(HWND, gwarray*, const char*, const wchar_t*, int16_t, gwarray*);
    const Fn fn = module.find<Fn>("_engview_calc@24");
    ASSERT_NE(fn, nullptr);
    Call call;
    EXPECT_EQ(fn(nullptr, &call.rows, "CHECK", L"", 0, &call.messages), -2);
    auto row = jen();
    call.add(*row);
    EXPECT_EQ(fn(nullptr, &call.rows, "check", L"", 0, &call.messages), 0);
}

TEST_F(EngView, CheckOnAJenCoolingRowKeepsItsOperatingPoint)
{
    auto row = jen();
    Call call;
    call.add(*row);
    ASSERT_EQ(call.run("CHECK"), 0);
    auto after = call.row(0);
    const dsg_devicetype& d = after->beamrows[0];
    const int n = after->layout.nsupply;
    ASSERT_GT(n, 0);
    EXPECT_NEAR(+d.bd1, jenPressureOf(d.bq1 / n), 0.05);
    EXPECT_GT(+d.bd2, +d.bd1);
    EXPECT_STREQ(narrowOf(after->result).c_str(), "");
    for (const std::string& l : call.lines())
        ADD_FAILURE() << l;
}
