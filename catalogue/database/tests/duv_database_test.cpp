// The catalogue handle of the library: opening once per process, missing and
// damaged files, and nested reads and updates that keep the data file open
// until the outermost end.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "catalogue_fixture.h"
#include "database/duv_database.h"
#include "database/velda_access.h"
#include "modal_ui_harness.h"
#include "product/qpcp_record.h"
#include "product/duv_products.h"

namespace {

using duvtest::narrow;
using duvtest::sampleData;
using duvtest::sampleDictionary;

// Drives the process-wide catalogue handle through good opens, failing opens and nested begin and
// end calls. Two states are kept apart throughout: whether duv_gethandle gives a handle of 0 or
// more, and whether the engine holds the data file open, which the helper here asks of the current
// handle. The handle outlives a test body, so a test that opens it by hand must also close it;
// otherwise the next open would just return the old handle.
bool fileOpen()
{
    return qbfileisopen(duv_gethandle()) != 0;
}

TEST(DuvDatabase, OpensOnceAndClosesOnce)
{
    // Relies on no earlier test having left a catalogue open in the process.
    EXPECT_LT(duv_gethandle(), 0);
    EXPECT_LT(duv_close(), 0) << "nothing to close";
    const short h = duv_open_database(narrow(sampleDictionary()).c_str(), narrow(sampleData()).c_str());
    ASSERT_GE(h, 0);
    EXPECT_EQ(duv_gethandle(), h);
    // Neither name exists, so getting h back shows that the arguments are not looked at while a
    // handle is open.
    EXPECT_EQ(duv_open_database("no such dictionary", "no such data"), h) << "a second open does nothing";
    EXPECT_FALSE(fileOpen()) << "the file is held open only inside reads";
    EXPECT_EQ(duv_close(), 0);
    EXPECT_LT(duv_gethandle(), 0);
    EXPECT_LT(duv_close(), 0);
}

TEST(DuvDatabase, MissingFileIsNamedInTheMessage)
{
    tavtest::TempDir folder;
    const std::string missing = narrow(folder.file(L"TAVQPC.DUV"));
    const std::string dictionary = narrow(sampleDictionary());
    // Each case breaks one of the two paths and keeps the other sound; named is the path that the
    // message must show.
    struct Case {
        std::string dictionary, data, named;
    } cases[] = {
        {dictionary, missing, missing},
        {narrow(folder.file(L"TAVQPC.DDQ")), narrow(sampleData()), narrow(folder.file(L"TAVQPC.DDQ"))},
    };
    for (const Case& c : cases) {
        tavtest::ModalUiHarness harness({IDOK});
        EXPECT_EQ(duv_open_database(c.dictionary.c_str(), c.data.c_str()), -1);
        ASSERT_EQ(harness.seen().size(), 1u);
        const std::wstring text = harness.seen()[0].text;
        EXPECT_EQ(text, L"File not found\r\n" + std::wstring(c.named.begin(), c.named.end()));
        EXPECT_EQ(harness.seen()[0].caption, L"Tav");
        EXPECT_LT(duv_gethandle(), 0);
    }
}

TEST(DuvDatabase, DamagedFilesGiveEngineCodes)
{
    tavtest::TempDir folder;
    const std::string sample = tavtest::readFileBytes(sampleData());
    // The cases below cut the sample at 4096 and at 4096 + 64 = 4160 bytes. On a shorter sample
    // the unsigned subtractions from its size would wrap round.
    ASSERT_GT(sample.size(), 8192u);
    const size_t page = 4096;
    // The rest of the data page that holds the record of product ZOK, which
    // the list of every product reads.
    const size_t zok = sample.rfind("CZOK");
    ASSERT_NE(zok, std::string::npos);
    // End of the page that holds the record. With zok at 10000, 10000 / 4096 is 2, so the end is 3
    // * 4096 = 12288; min keeps it inside a sample whose last page is short.
    const size_t zokPageEnd = std::min(sample.size(), (zok / page + 1) * page);
    const struct {
        const char* name;
        std::string bytes;
        bool opens;  // the header is sound, the damage lies in the records
    } cases[] = {
        {"empty", "", false},
        {"not a data file", std::string(page, 'x'), false},
        {"cut in its header", sample.substr(0, 100), false},
        {"cut after its first page", sample.substr(0, page), false},
        {"pages overwritten", sample.substr(0, page) + std::string(sample.size() - page, '\xff'), false},
        {"records overwritten", sample.substr(0, page + 64) + std::string(sample.size() - page - 64, '\x11'), true},
        {"a product's record overwritten",
         sample.substr(0, zok) + std::string(zokPageEnd - zok, '\x11') + sample.substr(zokPageEnd), true},
    };
    for (const auto& c : cases) {
        const std::wstring data = folder.file(L"DAMAGED.DUV");
        ASSERT_TRUE(tavtest::writeFileBytes(data, c.bytes));
        tavtest::ModalUiHarness harness;
        const short h = duv_open_database(narrow(sampleDictionary()).c_str(), narrow(data).c_str());
        EXPECT_EQ(h >= 0, c.opens) << c.name << ": " << h;
        // A failed open must leave no handle behind, so there is nothing to read or close for this
        // case.
        if (h < 0) {
            EXPECT_LT(duv_gethandle(), 0) << c.name;
            continue;
        }
        // A product whose records are sound still reads; any other fails
        // cleanly, and the list of every product reports the damage.
        qpcptype p;
        qpcp_init(&p);
        const int rc = qpcp_read("JEN", &p, 1512);
        // Just two outcomes pass: JEN complete with its 6 parameters, or a failure with an empty
        // product ID. A failure that leaves the record half filled does not.
        EXPECT_TRUE((rc == 0 && p.nparams == 6) || (rc == -1 && p.productid[0] == 0)) << c.name;
        qpcp_release(&p);
        gwarray products;
        duv_productarray_init(&products);
        EXPECT_EQ(duv_products_read(&products, 1512), -1) << c.name;
        duv_productarray_release(&products);
        // Needed before the next case: with this handle still open, the next open would return it
        // and never look at the new file.
        EXPECT_EQ(duv_close(), 0);
    }
    tavtest::ModalUiHarness harness;
    const std::wstring garbage = folder.file(L"GARBAGE.DDQ");
    ASSERT_TRUE(tavtest::writeFileBytes(garbage, std::string(600, '\x7f')));
    EXPECT_LT(duv_open_database(narrow(garbage).c_str(), narrow(sampleData()).c_str()), 0) << "a damaged dictionary";
    EXPECT_LT(duv_gethandle(), 0);
}

TEST(DuvDatabase, BeginWithoutCatalogueWarnsAndDoesNotCount)
{
    // One answer for each of the two warnings, as both begins below fail.
    tavtest::ModalUiHarness harness({IDOK, IDOK});
    EXPECT_EQ(duv_beginread(), -1);
    EXPECT_EQ(duv_beginupdate(), -1);
    ASSERT_EQ(harness.seen().size(), 2u);
    EXPECT_EQ(harness.seen()[0].text, L"Technical database not initialized!");
    EXPECT_EQ(harness.seen()[0].owner, nullptr);
    EXPECT_NE(harness.seen()[0].flags & MB_ICONWARNING, 0u);

    // Not counted: once a catalogue is open, one begin and one end close it.
    duvtest::OpenCatalogue catalogue(sampleDictionary(), sampleData());
    ASSERT_GE(catalogue.handle(), 0);
    // Had the two failed begins counted, the depth would go from 2 to 3 here and back to 2 at the
    // end, and the file would stay open.
    ASSERT_GE(duv_beginread(), 0);
    duv_endread();
    EXPECT_FALSE(fileOpen());
}

class DuvNesting : public duvtest::SampleCatalogue {};

TEST_F(DuvNesting, NestedReadsKeepTheFileOpenUntilTheLastEnd)
{
    const short h = duv_gethandle();
    ASSERT_EQ(duv_beginread(), h);
    ASSERT_EQ(duv_beginread(), h);
    EXPECT_TRUE(fileOpen());
    // The depth falls from 2 to 1 here and to 0 at the next end, which is the one that closes the
    // file.
    EXPECT_EQ(duv_endread(), 1) << "an inner end answers that the file is open";
    EXPECT_TRUE(fileOpen());
    EXPECT_EQ(duv_endread(), 0);
    EXPECT_FALSE(fileOpen());
}

TEST(DuvDatabase, ReadsAndUpdatesShareTheDepth)
{
    // A copy, so that the update leaves the sample as it is.
    tavtest::TempDir folder;
    const std::wstring data = folder.file(L"TAVQPC.DUV");
    ASSERT_TRUE(tavtest::writeFileBytes(data, tavtest::readFileBytes(sampleData())));
    duvtest::OpenCatalogue catalogue(sampleDictionary(), data);
    const short h = catalogue.handle();
    ASSERT_GE(h, 0);
    ASSERT_EQ(duv_beginupdate(), h);
    ASSERT_EQ(duv_beginread(), h);
    // The update began first and also ends first, so the ends need not mirror the begins. One
    // count serves both kinds, and it drops from 2 to 1.
    EXPECT_EQ(duv_endupdate(), 1);
    EXPECT_TRUE(fileOpen());
    EXPECT_EQ(duv_endread(), 0);
    EXPECT_FALSE(fileOpen());
}

TEST_F(DuvNesting, ReadersBracketTheirOwnWork)
{
    qpcptype p;
    qpcp_init(&p);
    ASSERT_EQ(qpcp_read("JEN", &p, 1512), 0) << "outside any read of the caller";
    EXPECT_FALSE(fileOpen()) << "its own end closed the file";

    ASSERT_GE(duv_beginread(), 0);
    ASSERT_EQ(qpcp_read("MIJ", &p, 1512), 0);
    // The reader's own begin and end took the depth from 1 to 2 and back to 1, so its end was not
    // the outermost one.
    EXPECT_TRUE(fileOpen()) << "the caller's read stays open";
    duv_endread();
    EXPECT_FALSE(fileOpen());
    qpcp_release(&p);
}

TEST_F(DuvNesting, AnEndWithoutBeginIsAbsorbedByTheNextBegin)
{
    EXPECT_EQ(duv_endread(), 0) << "nothing open to end";
    EXPECT_EQ(duv_endread(), 0);
    // Without the reset, two stray ends would put this begin at depth -1 instead of 1.
    ASSERT_GE(duv_beginread(), 0) << "the negative depth is reset first";
    EXPECT_TRUE(fileOpen());
    duv_endread();
    EXPECT_FALSE(fileOpen()) << "one end matches the one begin";
}

} // namespace
