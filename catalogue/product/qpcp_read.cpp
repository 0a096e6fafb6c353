// Reading a product of the catalogue: the product record ("C") with its
// reference pairs, linked products, automatic spare parts and parameters,
// and its long texts ("1").
#include <string>
#include <vector>

#include "common/duv_text.h"
#include "database/duv_records.h"
#include "parameters/qpcp_params.h"
#include "product/qpcb_code.h"
#include "product/qpcp_record.h"

namespace {

// Fills a product record from the catalogue database. The reader resets the record, opens a read
// bracket, finds the class "C" record by product ID and passes it to readProduct. That copies the
// plain attributes, then the references, links, spare parts and parameters, and last the long
// texts of the class "1" record with the same key. A full code is first cut to its product ID.
// Errors come back as negative codes, and a partly filled record is reset before the caller sees
// it.
enum : short {
    kReferences = 1591,
    kLinks = 1593,
    kAutoSpareParts = 2540,
    kGroups = 1504,
    kUserGroups = 1505,
    kAtt1595 = 1595,
    kApplications = 1509,
    kAtt1599 = 1599,
    kAtt1127 = 1127,
    kProductType = 1128,
    kEnglishLong = DUV_LANGUAGE_ENGLISH + DUV_LONG_TEXT_OFFSET,
};

// Items of the link and spare part lists: at most this many, each cut to
// 799 characters.
constexpr size_t kMaxListItems = 10000;
constexpr size_t kListItemLength = 799;

// The items of a ";"-separated list attribute without line breaks, up to
// the first empty item.
std::vector<std::vector<std::string>> listItems(qb_file_handle db, const qb_record* rec, short id)
{
    std::vector<std::vector<std::string>> out;
    const std::string text = duv::withoutNewlines(duv::textAttribute(db, rec, id));
    for (const std::string& item : duv::splitFields(text, ';')) {
        // With "a:1;;b:2" only the first item is returned.
        if (item.empty() || out.size() >= kMaxListItems)
            break;
        out.push_back(duv::splitFields(item.substr(0, kListItemLength), ':'));
    }
    return out;
}

// Splits the list at "," and each item at its first ":". An item with a blank key takes no slot,
// and pairs beyond the fifth are dropped. The count must be 0 on entry, which the reset in
// qpcp_read ensures.
void readReferences(qb_file_handle db, const qb_record* rec, qpcptype* p)
{
    const std::string text = duv::withoutNewlines(duv::textAttribute(db, rec, kReferences));
    for (const std::string& item : duv::splitFields(text, ',')) {
        if (p->nreferences >= QPC_MAX_REFERENCES)
            break;
        const size_t colon = item.find(':');
        // Without a colon the position is npos, so the whole item becomes the key and the value
        // stays empty.
        const std::string key = duv::trimmed(item.substr(0, colon));
        if (key.empty())
            continue;
        qpcprefpairtype& pair = p->references[p->nreferences++];
        duv::copyBounded(pair.key, sizeof pair.key, key);
        duv::copyBounded(pair.value, sizeof pair.value,
                         colon == std::string::npos ? std::string() : duv::trimmed(item.substr(colon + 1)));
    }
}

// The fields are not in the order of the struct: "cond:P1,x=1:2:3:4:note" gives product P1 with
// rule x=1, a 2, c 3, b 4 and the text "note".
int readLinks(qb_file_handle db, const qb_record* rec, gwarray* links)
{
    for (const auto& fields : listItems(db, rec, kLinks)) {
        qpcplinktype link = {};
        const std::string product = duv::fieldAt(fields, 1);
        const size_t comma = product.find(',');
        duv::copyBounded(link.condition, sizeof link.condition, duv::fieldAt(fields, 0));
        duv::copyBounded(link.productid, sizeof link.productid, product.substr(0, comma));
        if (comma != std::string::npos)
            duv::copyBounded(link.rule, sizeof link.rule, product.substr(comma + 1));
        duv::copyBounded(link.text, sizeof link.text, duv::fieldAt(fields, 5));
        link.a = duv::readShort(duv::fieldAt(fields, 2), 0);
        link.b = duv::readShort(duv::fieldAt(fields, 4), 0);
        const std::string c = duv::fieldAt(fields, 3);
        link.c = c.empty() ? 1 : duv::readShort(c, 0);
        if (gwarray_append(links, &link) != 0)
            return -2;
    }
    return 0;
}

// Works like readLinks with another field order: "P-1:1:cond:2" gives the code P-1, b 1, the
// condition "cond" and a 2.
int readAutoSpareParts(qb_file_handle db, const qb_record* rec, gwarray* parts)
{
    for (const auto& fields : listItems(db, rec, kAutoSpareParts)) {
        qpcpautosparetype part = {};
        duv::copyBounded(part.code, sizeof part.code, duv::fieldAt(fields, 0));
        duv::copyBounded(part.condition, sizeof part.condition, duv::fieldAt(fields, 2));
        part.a = duv::readShort(duv::fieldAt(fields, 3), 0);
        part.b = duv::readShort(duv::fieldAt(fields, 1), 0);
        if (gwarray_append(parts, &part) != 0)
            return -2;
    }
    return 0;
}

// The long texts are optional: without a class "1" record the four fields keep the zeros of the
// reset and the product still counts as read.
void readLongTexts(qb_file_handle db, const std::string& key, short language, qpcptype* p)
{
    const duv::Record rec = duv::findRecord(db, "1", key);
    if (!rec)
        return;
    duv::copyWide(db, rec.get(), DUV_LANGUAGE_ENGLISH, p->name, QPC_NAME_SIZE);
    duv::copyWide(db, rec.get(), language, p->name_lng, QPC_NAME_SIZE);
    duv::copyWide(db, rec.get(), kEnglishLong, p->description, QPC_LONG_TEXT_SIZE);
    duv::copyWide(db, rec.get(), static_cast<short>(language + DUV_LONG_TEXT_OFFSET), p->description_lng,
                  QPC_LONG_TEXT_SIZE);
}

// Needs an empty record, because the lists are appended to. On an error the record is left half
// filled for qpcp_read to reset.
int readProduct(qb_file_handle db, const qb_record* rec, short language, qpcptype* p)
{
    const std::string key = duv::keyOf(db, rec);
    duv::copyBounded(p->productid, QPC_PRODUCTID_SIZE, key);
    duv::copyWide(db, rec, DUV_LANGUAGE_ENGLISH, p->shortname, QPC_SHORT_TEXT_SIZE);
    duv::copyWide(db, rec, language, p->shortname_lng, QPC_SHORT_TEXT_SIZE);
    duv::copyWide(db, rec, kEnglishLong, p->shorttext, QPC_SHORT_TEXT_SIZE);
    // For English this is 1512 + 1040 = 2552, the same attribute as kEnglishLong.
    duv::copyWide(db, rec, static_cast<short>(language + DUV_LONG_TEXT_OFFSET), p->shorttext_lng,
                  QPC_SHORT_TEXT_SIZE);
    duv::copyText(db, rec, kGroups, p->groups, QPC_GROUPS_SIZE);
    duv::copyText(db, rec, kUserGroups, p->usergroups, QPC_GROUPS_SIZE);
    duv::copyText(db, rec, kAtt1595, p->att1595, sizeof p->att1595);
    readReferences(db, rec, p);
    duv::copyText(db, rec, kAtt1599, p->att1599, sizeof p->att1599);
    duv::copyText(db, rec, kApplications, p->applications, QPC_APPLICATIONS_SIZE);
    p->att1127 = duv::shortAttribute(db, rec, kAtt1127);
    p->producttype = duv::shortAttribute(db, rec, kProductType);
    if (readLinks(db, rec, &p->links) != 0 || readAutoSpareParts(db, rec, &p->autospareparts) != 0)
        return -2;
    const int n = qpcp_read_params(db, rec, p->productid, language, p->props, &p->params);
    if (n < 0)
        return n;
    p->nparams = static_cast<int16_t>(n);
    // Uses the full key, as the product ID field holds only what fits in 20 characters.
    readLongTexts(db, key, language, p);
    return 0;
}

} // namespace

// The record must have been initialised, since the reset walks its parameters. The product ID must
// not point into the record, because the reset zeroes that text before it is used.
int qpcp_read(const char* productid, qpcptype* p, short language)
{
    if (!p)
        return -1;
    qpcp_reset(p);
    if (!productid || !productid[0])
        return -1;
    duv::ReadBracket read;
    if (!read.ok())
        return -1;
    // Declared after the read bracket, so it is destroyed before the bracket is.
    const duv::Record rec = duv::findRecord(read.handle(), "C", productid);
    if (!rec)
        return -1;
    const int rc = readProduct(read.handle(), rec.get(), language, p);
    if (rc != 0)
        qpcp_reset(p);
    return rc;
}

int qpcp_read_fullcode(const char* code, qpcptype* p, short language)
{
    char productid[QPC_PRODUCTID_SIZE];
    if (qpcb_fullcode_to_productId(code, productid) != 0) {
        // Empties the record here too, so a code without an ID does not leave the previous product
        // in it.
        if (p)
            qpcp_reset(p);
        return -1;
    }
    return qpcp_read(productid, p, language);
}
