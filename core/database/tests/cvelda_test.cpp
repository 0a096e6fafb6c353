// The database object: sharing a handle, the current record and its keys,
// attachments, streams and copying whole databases.
#include <gtest/gtest.h>

#include <string.h>

#include <memory>
#include <vector>
#include <string>

#include "base/byte_buffer.h"
#include "base/wsz.h"
#include "database/cvelda.h"
#include "database/ddq_dictionary.h"
#include "database/velda_access.h"
#include "tav_test_support.h"
#include "velda_db_fixture.h"
#include "velda_test_support.h"

namespace {

using veldatest::Layout;
using veldatest::TestDb;

// A dictionary file for text object IDs of 10 characters after a 1-character class ID.
std::wstring saveDictionary(const tavtest::TempDir& dir)
{
    // The handle is released before returning, so callers open the dictionary from its file by the
    // returned name.
    const std::wstring name = dir.file(L"test.ddq");
    ddq_handle d = ddq_createdatabase("*.dat", 1024, 10, 1, 1, 10, 0);
    ddq_set_load_mode(qb_dictionary_from_handle(d), DDQ_LOAD_EDIT);
    EXPECT_EQ(ddq_savedatabasew(d, name.c_str()), 0);
    ddq_releasedatabase(d);
    return name;
}

TEST(CVelda, SharedHandleClosesWithTheLastObject)
{
    tavtest::TempDir dir;
    const std::wstring ddq = saveDictionary(dir), data = dir.file(L"shared.dat");
    // Handles are compared with the number open at the start, so the test does not depend on that
    // number being 0.
    const int before = qbgetnqb();
    // Both orders of destruction are run, because the close must depend on which object goes last,
    // not on which one opened the file.
    for (bool openerGoesFirst : {true, false}) {
        auto opener = std::make_unique<CVelda>();
        ASSERT_TRUE(opener->openDatabase(ddq.c_str(), data.c_str(), true));
        const short h = opener->hQb();
        auto sharer = std::make_unique<CVelda>(h);
        ASSERT_EQ(sharer->hQb(), h);
        // Built from the handle number alone, the second object shares the open database: the
        // count stays at before + 1.
        EXPECT_EQ(qbgetnqb(), before + 1);
        (openerGoesFirst ? opener : sharer).reset();
        EXPECT_EQ(qbgetnqb(), before + 1) << openerGoesFirst;
        // A call on the handle shows that it still works after the first of the two objects is
        // gone.
        EXPECT_GE(qbgetnrecs(h), 0);
        (openerGoesFirst ? sharer : opener).reset();
        EXPECT_EQ(qbgetnqb(), before) << openerGoesFirst;
    }
    // A handle opened through the flat functions and lent to objects stays open.
    TestDb lent;
    {
        CVelda a(lent.handle()), b(lent.handle());
        EXPECT_TRUE(a.isInitialized());
    }
    EXPECT_GE(qbgetnrecs(lent.handle()), 0);
    // 999 is not an open handle here. The constructor's error has to be read before hQb is called,
    // because hQb on an object without a database returns -1 and sets an error of its own.
    CVelda bad(static_cast<short>(999));
    EXPECT_FALSE(bad.isInitialized());
    EXPECT_EQ(bad.getLastError(), QB_E_FILE_HANDLE);
    EXPECT_EQ(bad.hQb(), -1);
    EXPECT_EQ(bad.getLastError(), QB_E_FILE_NOT_INIT);
}

TEST(CVelda, CopyingIsRefused)
{
    // Must exist before the copies are made, since each refused copy shows a message box that is
    // captured here.
    veldatest::CapturedBoxes boxes;
    TestDb db;
    CVelda a(db.handle());
    CVelda copy(a);
    EXPECT_FALSE(copy.isInitialized());
    CVelda other;
    other = a;
    EXPECT_FALSE(other.isInitialized());
    // One box from the copy constructor and one from the assignment, in that order.
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].text, L"Database copy constructor not supported");
    EXPECT_EQ(boxes.boxes()[1].text, L"Database assignment operator not supported");
}

TEST(CVelda, CurrentRecordWalksAndKeys)
{
    TestDb db;
    CVelda v(db.handle());
    // The ids are already in key order, so the walk below meets "one", "three" and "two" as they
    // were created.
    for (const char* id : {"one", "three", "two"}) {
        ASSERT_TRUE(v.createRec("A", id));
        ASSERT_TRUE(v.saveRec());
    }
    ASSERT_TRUE(v.fetchFirstRec());
    char cls[8], obj[64];
    ASSERT_TRUE(v.getId(cls, obj));
    EXPECT_STREQ(cls, "A");
    EXPECT_STREQ(obj, "one");
    EXPECT_TRUE(v.fetchNextRec());
    EXPECT_TRUE(v.fetchNextRec());
    // Kept to show that a step past the last record returns false without an error and leaves that
    // record current.
    const qb_record* last = v.curRecPtr();
    EXPECT_FALSE(v.fetchNextRec());
    EXPECT_EQ(v.getLastError(), 0);
    EXPECT_EQ(v.curRecPtr(), last);
    EXPECT_TRUE(v.getObjId(obj));
    EXPECT_STREQ(obj, "two");
    EXPECT_EQ(v.curRecSize(), 13);

    // Unlike the step past the end, a failed search by key clears the current record, so the next
    // fetchNextRec has no place to start from and reports that.
    EXPECT_FALSE(v.fetchEqualRec("A", "missing"));
    EXPECT_EQ(v.curRecPtr(), nullptr);
    EXPECT_FALSE(v.fetchNextRec());
    EXPECT_EQ(v.getLastError(), QB_E_NO_RECORD);
    EXPECT_TRUE(v.existRec("A", "three"));
    // "p" sorts after "one" and before "three", so the next record is taken.
    EXPECT_TRUE(v.fetchEqualOrNextRec("A", "p"));
    EXPECT_TRUE(v.getObjId(obj));
    EXPECT_STREQ(obj, "three");

    // The object IDs of this database are texts; a numeric one is refused when creating a record
    // and when reading the key.
    EXPECT_FALSE(v.createRec("A", 5ul));
    EXPECT_EQ(v.getLastError(), QB_E_ID_TYPE);
    unsigned long number = 9;
    // The error checked below comes from getObjId, which also resets number from 9 to 0.
    EXPECT_FALSE(v.fetchFirstRec() && v.getObjId(number));
    EXPECT_EQ(number, 0ul);
    EXPECT_EQ(v.getLastError(), QB_E_ID_TYPE);

    // Wide object IDs go through the charset's code page.
    ASSERT_TRUE(v.createRec("B", L"\x0414\x043E\x043C", 8));
    ASSERT_TRUE(v.saveRec());
    // The record stored under the wide id is found by its bytes in code page 1251.
    EXPECT_TRUE(v.fetchEqualRec("B", "\xC4\xEE\xEC"));
    CWsz wide;
    ASSERT_TRUE(v.getObjId(wide, 8));
    EXPECT_STREQ(wide.wsz(), L"\x0414\x043E\x043C");
    // Null for both keys is accepted; the class and object ID are then set or read one at a time.
    EXPECT_TRUE(v.setId(nullptr, static_cast<const char*>(nullptr)));
    EXPECT_TRUE(v.setClassId("C"));
    EXPECT_TRUE(v.getClassId(cls));
    EXPECT_STREQ(cls, "C");
    // Deleting by key leaves the current record in memory alone: it still has class "C" and can be
    // copied and compared below.
    EXPECT_TRUE(v.deleteRec("B", L"\x0414\x043E\x043C", 8));
    EXPECT_FALSE(v.existRec("B", L"\x0414\x043E\x043C", 8));

    CQbRec kept;
    EXPECT_TRUE(v.copyRecTo(kept));
    EXPECT_TRUE(v.isRecEqualTo(kept));
    EXPECT_TRUE(v.isRecMember("C"));
    CVelda none;
    EXPECT_FALSE(none.fetchFirstRec());
    EXPECT_EQ(none.getLastError(), QB_E_FILE_NOT_INIT);
}

TEST(CVelda, NumericObjectIds)
{
    Layout numeric;
    // These two settings turn the object IDs into numbers, so this time the text id is the one
    // refused.
    numeric.keyType = -4;
    numeric.keyKind = 2;
    TestDb db(std::wstring(), numeric);
    CVelda v(db.handle());
    EXPECT_FALSE(v.createRec("A", "text"));
    EXPECT_EQ(v.getLastError(), QB_E_ID_TYPE);
    // 70000 does not fit in 16 bits, so a key cut to a short would not come back equal.
    ASSERT_TRUE(v.createRec("A", 70000ul));
    ASSERT_TRUE(v.saveRec());
    ASSERT_TRUE(v.fetchEqualRec("A", 70000ul));
    unsigned long id = 0;
    char cls[8];
    ASSERT_TRUE(v.getId(cls, id));
    EXPECT_EQ(id, 70000ul);
    // Changes the key of the record in memory only; the stored one is still found and deleted
    // under 70000.
    EXPECT_TRUE(v.setObjId(12ul));
    EXPECT_TRUE(v.getObjId(id));
    EXPECT_EQ(id, 12ul);
    EXPECT_TRUE(v.deleteRec("A", 70000ul));
    EXPECT_FALSE(v.existRec("A", 70000ul));
}

TEST(CVelda, AttachmentsPendingStoredAndRemoved)
{
    TestDb db;
    CVelda v(db.handle());
    const char twenty[] = "twenty bytes of data";
    // An attachment belongs to the current record, so one has to be created or fetched first.
    EXPECT_FALSE(v.setAttachment(twenty, 20));
    EXPECT_EQ(v.getLastError(), QB_E_NO_RECORD);
    ASSERT_TRUE(v.createRec("A", "1"));
    // A length of 0 is refused; taking an attachment away is the job of removeAttachment.
    EXPECT_FALSE(v.setAttachment(twenty, 0));
    // The array has 21 bytes with its terminator; 20 leaves that out.
    ASSERT_TRUE(v.setAttachment(twenty, 20));
    ASSERT_TRUE(v.saveRec());
    unsigned long length = 0;
    ASSERT_TRUE(v.getAttachmentLength(length));
    EXPECT_EQ(length, 20ul);

    char small[10];
    long got = 5;
    // A buffer that is too small gets no partial copy reported: the length goes from 5 to 0 and
    // the error names the buffer.
    EXPECT_FALSE(v.getAttachment(small, sizeof small, got));
    EXPECT_EQ(got, 0);
    EXPECT_EQ(v.getLastError(), QB_E_ATTACHMENT_BUFFER);
    CByteBuffer out;
    ASSERT_TRUE(v.getAttachment(out));
    ASSERT_EQ(out.dataLen(), 20);
    EXPECT_EQ(memcmp(out.data(), twenty, 20), 0);
    // The buffer holds a zero byte behind the data that dataLen does not count.
    EXPECT_EQ(out.data()[20], 0);

    ASSERT_TRUE(v.fetchEqualRec("A", "1"));
    ASSERT_TRUE(v.removeAttachment());
    ASSERT_TRUE(v.saveRec());
    // Asking for the length succeeds with 0 once the attachment is gone, while getAttachment
    // returns false.
    ASSERT_TRUE(v.getAttachmentLength(length));
    EXPECT_EQ(length, 0ul);
    EXPECT_FALSE(v.getAttachment(out));
}

TEST(CVelda, StreamsAndCopiesCarryRecordsWithAttachments)
{
    TestDb db;
    CVelda source(db.handle());
    for (int i = 0; i < 20; ++i) {
        const std::string id = std::to_string(i);
        ASSERT_TRUE(source.createRec("A", id.c_str()));
        // Records 0, 4, 8, 12 and 16 get their own id as attachment, so its content shows which
        // record it belongs to.
        if (i % 4 == 0) {
            ASSERT_TRUE(source.setAttachment(id.c_str(), static_cast<long>(id.size())));
        }
        ASSERT_TRUE(source.saveRec());
    }
    CQbStreamBuffer buffer;
    ASSERT_TRUE(source.writeStreamBuffer(buffer));
    CQbStreamBuffer copied(buffer);
    ASSERT_EQ(copied.length(), buffer.length());

    CVelda fromStream;
    // Reads from the copied buffer, so the copy has to carry the content and not just the length.
    ASSERT_TRUE(fromStream.readStreamBuffer(copied));
    long n = 0;
    ASSERT_TRUE(fromStream.getNmbOfRecs(n));
    EXPECT_EQ(n, 20);

    TestDb empty;
    CVelda target(empty.handle());
    ASSERT_TRUE(target.copyAllDataFrom(fromStream));
    ASSERT_TRUE(target.getNmbOfRecs(n));
    EXPECT_EQ(n, 20);
    // 12 is one of the records with an attachment, and its two digits also check the length.
    ASSERT_TRUE(target.fetchEqualRec("A", "12"));
    char bytes[8] = {};
    long length = 0;
    ASSERT_TRUE(target.getAttachment(bytes, sizeof bytes, length));
    EXPECT_EQ(std::string(bytes, static_cast<size_t>(length)), "12");

    // A failed read does not keep the old content: the object had 20 records and is without a
    // database afterwards.
    EXPECT_FALSE(fromStream.readStreamBuffer(buffer.data(), 0));
    EXPECT_EQ(fromStream.getLastError(), QB_E_FORMAT);
    EXPECT_FALSE(fromStream.isInitialized());

    tavtest::TempDir dir;
    const std::wstring name = dir.file(L"copy.stream");
    ASSERT_TRUE(source.writeStreamFile(name.c_str()));
    EXPECT_EQ(QbEngine::getFiletypeId(name.c_str()), QB_FILETYPE_STREAM);
    CVelda fromFile;
    ASSERT_TRUE(fromFile.readStreamFile(name.c_str()));
    ASSERT_TRUE(fromFile.getNmbOfRecs(n));
    EXPECT_EQ(n, 20);
}

TEST(CVelda, FileNamesAndClassIdNumbers)
{
    tavtest::TempDir dir;
    const std::wstring ddq = saveDictionary(dir), data = dir.file(L"n.dat");
    CVelda v;
    ASSERT_TRUE(v.openDatabase(ddq.c_str(), data.c_str(), true));
    std::vector<wchar_t> wide(data.size() + 1);
    // The size counts bytes: two per character without the terminator is refused, and the call
    // below adds those two bytes.
    EXPECT_FALSE(v.getFileName(wide.data(), static_cast<int>(data.size() * 2)));
    EXPECT_EQ(v.getLastError(), QB_E_NAME_BUFFER);
    ASSERT_TRUE(v.getFileName(wide.data(), static_cast<int>(wide.size() * 2)));
    EXPECT_EQ(std::wstring(wide.data()), data);

    const unsigned long ab = CVelda::classIdAsDw("AB", 2);
    // The first character goes into the lowest byte: 65 + 66 * 256 = 16961.
    EXPECT_EQ(ab, static_cast<unsigned long>('A' | ('B' << 8)));
    char text[5];
    CVelda::dwClassIdToSz(ab, text);
    EXPECT_STREQ(text, "AB");
    unsigned long dw = 7;
    ASSERT_TRUE(v.sClassIdToDw("XY", dw));
    // Class IDs in this dictionary have one character, so the "Y" is ignored.
    EXPECT_EQ(dw, static_cast<unsigned long>('X'));

    CVelda missing;
    // With false as the last argument a missing data file is an error; with true, as above, it is
    // created.
    EXPECT_FALSE(missing.openDatabase(ddq.c_str(), dir.file(L"none.dat").c_str(), false));
    EXPECT_EQ(missing.getLastError(), QB_E_NOT_FOUND);
}

} // namespace
