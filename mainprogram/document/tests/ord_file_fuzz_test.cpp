// Mutated copies of the sample quotation opened as File > Open opens them:
// bit flips, bytes set, truncations, records deleted and attributes set to
// extreme values through the database. Seeds are fixed, so every run opens
// the same files. None may crash or hang; every file that is taken must give
// a sound document that saves and reads back as it was.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app_settings.h"
#include "database/velda.h"
#include "database/velda_access.h"
#include "modal_ui_harness.h"
#include "ord_commands.h"
#include "ord_document.h"
#include "ord_file.h"
#include "tav_test_support.h"

namespace {

// The case number n picks its mutation by n % 5, so 2000 cases give 400 of each kind, and the two
// closing checks each need more than 200.
constexpr int kCases = 2000;

// Cuts each wide character to one byte without a code page. Paths therefore have to be ASCII, and
// in the digest two descriptions that differ only in the high bytes of their characters look
// equal.
std::string narrowOf(const std::wstring& w)
{
    return std::string(w.begin(), w.end());
}

std::wstring wideOf(const std::string& s)
{
    return std::wstring(s.begin(), s.end());
}

// xorshift32: the same mutations on every machine.
struct Rng {
    // Must not be zero: every shift and exclusive-or of zero gives zero again, and the sequence
    // would stand still.
    uint32_t state;
    uint32_t next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // Gives 0 to n - 1. For n = 0 it returns 0 and leaves the state as it was, so an empty range
    // does not divide by zero.
    uint32_t below(uint32_t n) { return n ? next() % n : 0; }
};

struct Key {
    std::string cls, obj;
};

// Returns the object identifier in its text form, the form the find and delete calls take, and
// hands the class back through cls. The class is copied as exactly two characters.
std::string idText(qb_file_handle db, const qb_record* rec, std::string* cls)
{
    char c[16] = {}, o[16] = {}, text[32] = {};
    qbgetID(db, rec, c, o);
    qbobjIDtosz(db, o, text);
    *cls = std::string(c, 2);
    return text;
}

std::vector<Key> recordKeys(qb_file_handle db)
{
    std::vector<Key> keys;
    for (qb_record* rec = qbfirstrec(db); rec;) {
        Key k;
        k.obj = idText(db, rec, &k.cls);
        keys.push_back(k);
        // The next record is found from the current one, so the current one may be released only
        // after this call.
        qb_record* next = qbnextrec(db, rec);
        qbreleaserec(rec);
        rec = next;
    }
    return keys;
}

// Lists the attribute numbers one record holds. With a null buffer the copy calls return a value
// of their own, which is released at once because only the number is wanted.
std::vector<int> attributesOf(qb_file_handle db, const qb_record* rec)
{
    std::vector<int> ids;
    qb_attribute_id id = 0;
    uint16_t count = 0;
    for (void* v = qbcopyfirstatt(db, rec, &id, &count, nullptr, 0); v;
         v = qbcopynextatt(db, rec, &id, &count, nullptr, 0)) {
        qbreleaseatt(v);
        ids.push_back(id);
    }
    return ids;
}

// An extreme value of the attribute's type: its bytes and item count.
std::pair<std::string, uint16_t> extremeValue(int attr, Rng& rng)
{
    auto bytesOf = [](const auto& v) { return std::string(reinterpret_cast<const char*>(&v), sizeof v); };
    // The last three digits tell the type: 1201 gives 201 and a 32-bit integer, 1303 gives 303 and
    // a float, 2533 gives 533 and text. The ranges below are tested on this remainder.
    const int m = attr % 1000;
    if (m >= 100 && m < 200) {
        const int16_t values[] = {-32768, -1, 0, 32767, 10000};
        return {bytesOf(values[rng.below(5)]), 1};
    }
    if (m >= 200 && m < 250) {
        const int32_t values[] = {std::numeric_limits<int32_t>::min(), -1, 0, std::numeric_limits<int32_t>::max(),
                                  99999999, 2147483600};
        return {bytesOf(values[rng.below(6)]), 1};
    }
    if (m >= 250 && m < 300) {
        const uint8_t date[4] = {255, 255, 255, 255};
        return {std::string(reinterpret_cast<const char*>(date), 4), 1};
    }
    // Besides NaN and the infinities there is a value near the largest float and a negative one
    // too small for normal precision. The double branch below has the same five kinds.
    if (m >= 300 && m < 400) {
        const float values[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity(), 3.4e38f, -1e-45f};
        return {bytesOf(values[rng.below(5)]), 1};
    }
    if (m >= 400 && m < 450) {
        const double values[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity(), 1.7e308, -4.9e-324};
        return {bytesOf(values[rng.below(5)]), 1};
    }
    // For text the second member is the length in bytes, for the numbers it is the item count 1.
    // The four choices are an overlong text, bytes outside ASCII, nine bytes with a null in the
    // middle, and a lone backslash, the character that separates pieces in a list text.
    if (m >= 500 && m < 600) {
        switch (rng.below(4)) {
        case 0: return {std::string(5000, 'X'), 5000};
        case 1: return {std::string("\xFF\xFE\x80", 3), 3};
        case 2: return {std::string("AB\0CD\\\\EF", 9), 9};
        default: return {std::string(1, '\\'), 1};
        }
    }
    // Numbers outside the ranges above, such as 601, get four bytes of 0xFF announced as one item.
    return {std::string(4, '\xFF'), 1};
}

// What saving and reading again must keep, as text.
std::string digest(ord_documenttype* doc)
{
    std::string d;
    // snprintf cuts what does not fit, so an overlong name shortens its line in the digest and
    // cannot overrun the buffer. Descriptions and part texts are appended directly and stay whole.
    char line[200];
    std::snprintf(line, sizeof line, "%d positions, %d groups, %s\n", static_cast<int>(doc->positions.count),
                  static_cast<int>(doc->delgroups.count), doc->header.identity);
    d += line;
    for (int32_t p = 0; p < doc->positions.count; ++p) {
        ord_positiontype* pos = ord_pos_at(doc, p);
        std::snprintf(line, sizeof line, "P %s %ld %d\n", pos->name, static_cast<long>(pos->number),
                      static_cast<int>(pos->rows.count));
        d += line;
        for (int32_t r = 0; r < pos->rows.count; ++r) {
            const ord_rowtype& row = ord_pos_rows(pos)[r];
            // Seventeen significant digits tell any two different doubles apart, so a price that
            // changes in its last bit between saving and reading shows up.
            std::snprintf(line, sizeof line, "R %ld %ld %d %d %d %d %.17g %.17g|", static_cast<long>(row.id),
                          static_cast<long>(row.parent), row.kind, row.quantity, row.etolevel,
                          static_cast<int>(row.pieces.count), row.price.net, row.price.sales2);
            d += line;
            for (int i = 0; i < row.nsub; ++i)
                d += std::to_string(row.sub[i]) + ",";
            for (const auto& code : row.code)
                d += std::string(code) + "|";
            // A null part text is written as an empty one, so the two count as equal in the
            // comparison.
            d += narrowOf(row.description) + "|" + (row.partext ? row.partext : "") + "\n";
        }
    }
    return d;
}

// What every document the reader gives must be; empty when it is.
std::string unsound(ord_documenttype* doc)
{
    if (doc->positions.count < 1 || doc->curpos != 0)
        return "no current position";
    // One set serves the whole document: an identifier used again in another position is as wrong
    // as one repeated within its own.
    std::unordered_set<int32_t> ids;
    int32_t top = 0;
    for (int32_t p = 0; p < doc->positions.count; ++p) {
        ord_positiontype* pos = ord_pos_at(doc, p);
        for (int32_t r = 0; r < pos->rows.count; ++r) {
            const ord_rowtype& row = ord_pos_rows(pos)[r];
            if (row.id <= 0 || row.id > ORD_ROW_ID_LIMIT || !ids.insert(row.id).second)
                return "row identifier " + std::to_string(row.id);
            top = std::max(top, row.id);
            if (row.nsub < 0 || row.nsub > ORD_MAX_SUBPRODUCTS || row.n601 < 0 || row.n601 > ORD_USER601_MAX)
                return "counts";
            // A negative quantity counts as zero. Quantity 3 allows up to three pieces, quantity
            // -1 allows none.
            if (row.pieces.count > std::max<int32_t>(row.quantity, 0))
                return "pieces";
            const ord_pricetype& pr = row.price;
            for (double v : {pr.listprice, pr.manualprice, pr.gross, pr.net, pr.netunit, pr.sales, pr.salesunit,
                             pr.net2, pr.sales2, pr.secondbase, pr.e1411})
                if (!std::isfinite(v))
                    return "a price";
            for (float v : {pr.discount1, pr.discount2, pr.discount3, pr.increase, pr.decrease})
                if (!std::isfinite(v))
                    return "a percentage";
        }
    }
    // The counter has to lie above the highest identifier in use, or a new row could repeat one:
    // with 7 as the highest, 7 fails and 8 passes. A document without rows needs at least 1.
    if (doc->nextrowid <= top)
        return "row counter";
    return std::string();
}

// Refuses every dialog box of this thread before its window is made (the
// modal harness answers shown boxes after a timer; thousands of them make
// that slow) and counts them. What the boxes say is tested elsewhere.
class BoxCloser {
public:
    BoxCloser()
    {
        // Set before the hook goes in, because the callback reaches its object only through this
        // pointer.
        active = this;
        hook_ = SetWindowsHookExW(WH_CBT, hook, nullptr, GetCurrentThreadId());
    }
    ~BoxCloser()
    {
        // The hook is removed first, so the callback does not run for an object that is going
        // away.
        UnhookWindowsHookEx(hook_);
        active = nullptr;
    }
    BoxCloser(const BoxCloser&) = delete;
    BoxCloser& operator=(const BoxCloser&) = delete;
    int count() const { return count_; }

private:
    // Runs before a window of this thread is completed. A nonzero result for HCBT_CREATEWND makes
    // the system drop the window, and the call that wanted it fails as if the box could not be
    // made.
    static LRESULT CALLBACK hook(int code, WPARAM wp, LPARAM lp)
    {
        if (code == HCBT_CREATEWND && active) {
            HWND wnd = reinterpret_cast<HWND>(wp);
            const CREATESTRUCTW* cs = reinterpret_cast<CBT_CREATEWNDW*>(lp)->lpcs;
            wchar_t name[16] = {};
            GetClassNameW(wnd, name, 16);
            // #32770 is the system's window class for dialogs and message boxes. Child windows
            // pass, so only top-level boxes are counted and refused.
            if (!(cs->style & WS_CHILD) && std::wcscmp(name, L"#32770") == 0) {
                ++active->count_;
                return 1;
            }
        }
        return CallNextHookEx(nullptr, code, wp, lp);
    }
    // A hook procedure gets no user pointer, hence this one per thread. Only one closer may live
    // on a thread at a time, since the destructor of an inner one would clear it for the outer.
    static thread_local BoxCloser* active;
    HHOOK hook_ = nullptr;
    int count_ = 0;
};

thread_local BoxCloser* BoxCloser::active = nullptr;

// Ends the run with the case's number when one case does not end: a hang
// is a failure, not a wait.
class Watchdog {
public:
    // The thread waits until the case number changes or the run is done; either wakes it through
    // the condition. If 120 seconds pass with the number unchanged, the case is reported and the
    // process aborted, as a stuck test thread cannot be stopped from here. The first wait ends at
    // once, because seen is -1 and current_ is 0.
    Watchdog()
        : thread_([this] {
              std::unique_lock<std::mutex> lock(mutex_);
              int seen = -1;
              while (!done_) {
                  if (cv_.wait_for(lock, std::chrono::seconds(120), [&] { return done_ || current_ != seen; })) {
                      seen = current_;
                      continue;
                  }
                  std::fprintf(stderr, "fuzz case %d did not end\n", current_);
                  std::fflush(stderr);
                  std::abort();
              }
          })
    {
    }
    // Also runs when an ASSERT leaves the test early. The thread has to be joined, since
    // destroying a joinable std::thread ends the process.
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        cv_.notify_one();
        thread_.join();
    }
    void start(int n)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            current_ = n;
        }
        cv_.notify_one();
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool done_ = false;
    int current_ = 0;
    // Declared last on purpose of order: members are initialised in this sequence, and the thread
    // uses the mutex, the condition and both values as soon as it starts.
    std::thread thread_;
};

class OrdFileFuzzTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = app_settings();
        app_copy_text(app_settings().programfolder, APP_PROGRAM_FOLDER_SIZE, narrowOf(tavtest::binPath()).c_str());
        folder_ = narrowOf(dir_.path());
        // An item size of zero marks a shared document that was not set up yet. Later tests in the
        // same process find it ready and only empty it.
        if (ord_document()->positions.itemsize == 0)
            ord_init(ord_document());
        ord_new(ord_document());
    }
    void TearDown() override
    {
        ord_new(ord_document());
        app_settings() = saved_;
    }
    std::string path(const char* name) const { return folder_ + "\\" + name; }

    app_settingstype saved_;
    tavtest::TempDir dir_;
    std::string folder_;
};

TEST_F(OrdFileFuzzTest, MutatedSampleQuotationsNeverCrashAndReadBackAsTheyWereTaken)
{
    const std::string sample = narrowOf(tavtest::binPath()) + "\\data\\SAMPLE.TAV";
    const std::string original = tavtest::readFileBytes(wideOf(sample));
    ASSERT_GT(original.size(), 1000u);
    char ddq[MAX_PATH];
    ASSERT_EQ(ord_template_path(ddq, sizeof ddq), 0);
    // Taken from the unmutated sample, so kinds 3 and 4 aim at records that exist in a fresh copy.
    std::vector<Key> keys;
    {
        qb_file_handle db = qbopendatabase(ddq, sample.c_str(), 0);
        ASSERT_GE(db, 0);
        keys = recordKeys(db);
        qbclosedatabase(db);
    }
    ASSERT_GT(keys.size(), 10u);

    std::string sampleDigest;
    {
        tavtest::ModalUiHarness harness;
        ASSERT_EQ(ord_cmd_open(nullptr, sample.c_str()), 0);
        ASSERT_TRUE(harness.seen().empty());
        sampleDigest = digest(ord_document());
    }
    const std::string file = path("CASE.TAV");
    const std::string resaved = path("RESAVE.TAV");
    int opened = 0, refused = 0, changed = 0;
    Watchdog watchdog;
    for (int n = 0; n < kCases; ++n) {
        watchdog.start(n);
        // Each case has its own seed from n alone and can be repeated without the ones before it.
        // The multiplier is odd, so no case number here gives the forbidden zero.
        Rng rng{0x9E3779B9u * static_cast<uint32_t>(n + 1)};
        rng.next();
        std::string bytes = original;
        const int kind = n % 5;
        if (kind == 0) {
            for (uint32_t k = 1 + rng.below(8); k > 0; --k) {
                const uint32_t at = rng.below(static_cast<uint32_t>(bytes.size()));
                // Flips one bit, one to eight times per case. The same bit drawn twice is
                // restored, so a case may leave the file unchanged.
                bytes[at] = static_cast<char>(bytes[at] ^ (1u << rng.below(8)));
            }
        } else if (kind == 1) {
            const char values[] = {'\0', '\xFF', '\x7F', '\x80'};
            for (uint32_t k = 1 + rng.below(4); k > 0; --k) {
                const uint32_t at = rng.below(static_cast<uint32_t>(bytes.size()));
                bytes[at] = rng.below(2) ? values[rng.below(4)] : static_cast<char>(rng.next());
            }
        } else if (kind == 2) {
            // The new length lies between 0 and one byte less than the sample, so empty files
            // occur and full ones do not.
            bytes.resize(rng.below(static_cast<uint32_t>(bytes.size())));
        }
        ASSERT_TRUE(tavtest::writeFileBytes(wideOf(file), bytes)) << n;
        // Kinds 3 and 4 change the copy through the database, which keeps its structure in order.
        // The damage then reaches the reader's own checks on records and values.
        if (kind >= 3) {
            qb_file_handle db = qbopendatabase(ddq, file.c_str(), 0);
            ASSERT_GE(db, 0) << n;
            ASSERT_EQ(qbbeginquickupdate(db), 0) << n;
            for (uint32_t k = 1 + rng.below(3); k > 0; --k) {
                const Key& key = keys[rng.below(static_cast<uint32_t>(keys.size()))];
                if (kind == 3) {
                    // The result is ignored because the same key can be drawn twice in one case,
                    // and the second deletion finds nothing.
                    qbdeleterec(db, key.cls.c_str(), key.obj.c_str());
                    continue;
                }
                qb_record* rec = qbfindrec(db, key.cls.c_str(), key.obj.c_str(), 0);
                if (!rec)
                    continue;
                const std::vector<int> ids = attributesOf(db, rec);
                if (!ids.empty()) {
                    const int attr = ids[rng.below(static_cast<uint32_t>(ids.size()))];
                    const auto value = extremeValue(attr, rng);
                    // The record goes in by address and can be another one afterwards, so saving
                    // and releasing use rec as this call leaves it. A value the database refuses
                    // is not saved.
                    if (qbinsertatt(db, &rec, static_cast<qb_attribute_id>(attr), value.first.data(), value.second) == 0)
                        qbsaverec(db, rec);
                }
                qbreleaserec(rec);
            }
            ASSERT_EQ(qbendquick(db), 0) << n;
            qbclosedatabase(db);
        }

        int rc, boxes;
        {
            // The hook lives only while the file is opened. The count is read before the closer
            // goes.
            BoxCloser closer;
            rc = ord_cmd_open(nullptr, file.c_str());
            boxes = closer.count();
        }
        if (rc != 0) {
            ASSERT_GE(boxes, 1) << "case " << n << ": a refused file is refused with a message";
            ++refused;
            continue;
        }
        ++opened;
        ord_documenttype* doc = ord_document();
        const std::string problem = unsound(doc);
        ASSERT_EQ(problem, "") << "case " << n;
        const std::string before = digest(doc);
        // Nothing the digest covers differs from the sample, so saving and reading again would add
        // no information.
        if (before == sampleDigest)
            continue;
        ++changed;
        {
            tavtest::ModalUiHarness harness;
            ASSERT_EQ(ord_save(nullptr, doc, resaved.c_str()), 0) << "case " << n;
        }
        // A second document takes the saved file, while the opened one stays in place.
        ord_documenttype back;
        ord_init(&back);
        {
            tavtest::ModalUiHarness harness;
            EXPECT_EQ(ord_read(nullptr, &back, resaved.c_str()), 0) << "case " << n;
            EXPECT_TRUE(harness.seen().empty()) << "case " << n << ": a file this program wrote reads without a word";
        }
        EXPECT_EQ(digest(&back), before) << "case " << n;
        ord_release(&back);
        // Ends the run at the first case that differs, after the second document is released,
        // instead of repeating the failure for many cases.
        if (HasFailure())
            return;
    }
    // Both ways are taken often: the files are neither all refused nor all
    // read unchanged.
    EXPECT_GT(refused, kCases / 10);
    EXPECT_GT(changed, kCases / 10);
    std::printf("%d mutated files: %d refused, %d opened, %d of them changed\n", kCases, refused, opened, changed);
}

} // namespace
