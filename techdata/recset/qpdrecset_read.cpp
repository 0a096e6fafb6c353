// Record sets: set-up, reading the records of a class by the leading part
// of a product's search code, and release.
#include <string.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "beams/qpbe_light.h"
#include "database/velda_access.h"
#include "db/qtd_blocks.h"
#include "partext/partext.h"
#include "recset/qpdrecset.h"
#include "recset/qpdrecset_internal.h"
#include "records/qpdf_records.h"
#include "searchcode/qpca_searchcode.h"

namespace {

constexpr size_t kCodeMax = 51;       // characters of the product code taken
constexpr int kSearchCodeMax = 49;    // characters of a search code built from a format
constexpr size_t kLeadingScan = 30;   // characters scanned for the first separator
constexpr const char* kDefaultWildchars = "*";
constexpr const char* kDefaultSeparators = "-+/x(),";

bool familyIs(std::string_view code, std::initializer_list<const char*> families)
{
    for (const char* family : families)
        if (code.substr(0, 3) == family)
            return true;
    return false;
}

// Appends the text and the parameter's value when the parameter is given.
void appendParameter(std::string* code, const char* text, const char* partext, const char* key)
{
    char value[PARTEXT_ITEM_MAX + 1];
    if (partext_get(partext, key, value, sizeof value) == 1)
        *code += std::string(text) + value;
}

// The search code without an id format: the product code extended by what
// its family keys its records with.
std::string familySearchCode(const std::string& code, const char* partext)
{
    std::string search = code;
    if (familyIs(code, {"ZUK", "MIQ", "MU4"})) {
        appendParameter(&search, "+", partext, "CE");
    } else if (familyIs(code, {"ZOK", "MUQ", "ZEK"})) {
        appendParameter(&search, "+", partext, "PM");
        appendParameter(&search, "+", partext, "TY");
    } else if (qpbe_is_light_family(code.c_str())) {
        search = qpbe_light_code(code.c_str(), partext);
    } else if (familyIs(code, {"QOV"})) {
        appendParameter(&search, ",OM=", partext, "OM");
    }
    return search;
}

// The part of the search code its family appends to the product code:
// from the first "+" or ",". Empty for other families.
std::string codeSuffix(const std::string& search)
{
    size_t from = std::string::npos;
    if (familyIs(search, {"ZUK", "MIQ", "MU4", "ZOK", "MUQ", "ZEK"}))
        from = search.find('+');
    else if (familyIs(search, {"QOV"}))
        from = search.find(',');
    return from == std::string::npos ? std::string() : search.substr(from);
}

// The leading part of a search code: up to and including its first
// separator within 30 characters; for "AQ/" codes up to, not including, the
// second. False when there is none.
bool leadingPart(const std::string& search, const char* separators, std::string* leading)
{
    const std::string scanned = search.substr(0, kLeadingScan);
    const bool aq = _strnicmp(scanned.c_str(), "AQ/", 3) == 0;
    size_t at = scanned.find_first_of(separators);
    if (aq && at != std::string::npos)
        at = scanned.find_first_of(separators, at + 1);
    if (at == std::string::npos)
        return false;
    *leading = scanned.substr(0, aq ? at : at + 1);
    return true;
}

// Holds the data file open for reading while the object lives, unless it
// was open already.
class QuickRead {
public:
    explicit QuickRead(int16_t handle) : handle_(handle)
    {
        if (!qbfileisopen(handle))
            began_ = qbbeginquickread(handle) == 0 ? 1 : -1;
    }
    ~QuickRead()
    {
        if (began_ == 1)
            qbendquick(handle_);
    }
    QuickRead(const QuickRead&) = delete;
    QuickRead& operator=(const QuickRead&) = delete;
    bool ok() const { return began_ >= 0; }

private:
    int16_t handle_;
    int began_ = 0; // 1 begun here, 0 open already, -1 failed
};

// The record that an alias (attribute 1515) names, given the id of the
// record that names it, so that stepping goes on from there; else the
// record itself.
QtdRecord followAlias(int16_t handle, const std::string& cls, QtdRecord record)
{
    char alias[QPDRECSET_ID_SIZE + 1] = {};
    if (!qbcopyatt(handle, record.get(), QTD_ATT_ALIAS, nullptr, alias, sizeof alias) || !alias[0])
        return record;
    QtdRecord target(qbfindrec(handle, cls.c_str(), alias, 0));
    if (!target)
        return record;
    char objectId[64] = {};
    qbgetID(handle, record.get(), nullptr, objectId);
    qbsetID(handle, target.get(), nullptr, objectId);
    return target;
}

} // namespace

void qpdrecset_init(qpdrecsettype* set)
{
    *set = qpdrecsettype{};
    gwarray_init(&set->records, sizeof(qpdrecitemtype));
    strcpy(set->wildchars, kDefaultWildchars);
    strcpy(set->separators, kDefaultSeparators);
}

qpdrecitemtype* qpdrecset_items(qpdrecsettype* set)
{
    return static_cast<qpdrecitemtype*>(set->records.items);
}

void qpdrecset_reset(qpdrecsettype* set)
{
    memset(set->cls, 0, sizeof set->cls);
    set->leading[0] = 0;
    set->suffix[0] = 0;
    set->fullcode[0] = 0;
    set->leadinglen = 0;
    set->adjusted = 0;
    qpdrecitemtype* items = qpdrecset_items(set);
    for (int32_t i = 0; i < set->records.count; ++i)
        qbreleaserec(items[i].record);
    gwarray_reset(&set->records);
}

void qpdrecset_release(qpdrecsettype* set)
{
    qpdrecset_reset(set);
    gwarray_release(&set->records);
}

int16_t qpdrecset_read_rec(qpdrecsettype* set, int16_t handle, const char* cls, const char* code,
                           const char* partext)
{
    std::string search = std::string(code ? code : "").substr(0, kCodeMax);
    qpdrecset_reset(set);
    qpca_read_searchcode_formats(handle, search.c_str(), set->idformat, set->nameformat, QPDRECSET_FORMAT_SIZE);
    std::string suffix;
    if (set->idformat[0]) {
        char built[kSearchCodeMax + 1];
        if (qpca_build_searchcode_id(cls, set->idformat, partext, built, kSearchCodeMax) != 0)
            return -1;
        search = built;
    } else {
        search = familySearchCode(search, partext);
        suffix = codeSuffix(search);
        if (suffix.size() >= QPDRECSET_SUFFIX_SIZE)
            return -1;
    }
    std::string leading;
    if (!leadingPart(search, set->separators, &leading))
        return -1;
    QuickRead quickRead(handle);
    if (!quickRead.ok())
        return -1;

    const std::string classText = std::string(cls ? cls : "").substr(0, sizeof set->cls);
    memcpy(set->cls, classText.data(), classText.size());
    strcpy(set->leading, leading.c_str());
    set->leadinglen = static_cast<int16_t>(leading.size());
    strcpy(set->suffix, suffix.c_str());

    QtdRecord record(qbfindrec(handle, classText.c_str(), leading.c_str(), 1));
    while (record && qbismember(handle, record.get(), classText.c_str())) {
        qpdrecitemtype item{};
        qpdf_record_id(handle, record.get(), item.id, sizeof item.id);
        if (strncmp(item.id, leading.c_str(), leading.size()) != 0)
            break;
        record = followAlias(handle, classText, std::move(record));
        item.record = record.get();
        if (gwarray_append(&set->records, &item) != 0) {
            qpdrecset_reset(set);
            return -1;
        }
        record.release(); // the set owns it now
        record.reset(qbnextrec(handle, item.record));
    }
    // A walk that stopped on a damaged file is no answer.
    if (!record && qbgetlasterror(handle) < 0) {
        qpdrecset_reset(set);
        return -1;
    }
    return static_cast<int16_t>(set->records.count);
}

namespace {

// Characters allowed in separator and wildcard texts: a blank and the
// punctuation "!" to "/".
int16_t setCharacters(char* field, const char* characters)
{
    if (!characters || strlen(characters) >= QPDRECSET_CHARS_SIZE)
        return -1;
    for (const char* p = characters; *p; ++p)
        if (*p < ' ' || *p > '/')
            return -1;
    strcpy(field, characters);
    return 0;
}

} // namespace

int16_t qpdrecset_set_separators(qpdrecsettype* set, const char* characters)
{
    return setCharacters(set->separators, characters);
}

int16_t qpdrecset_set_wildchars(qpdrecsettype* set, const char* characters)
{
    return setCharacters(set->wildchars, characters);
}
