/*
 * Builds a temporary product database for MagiCAD from a product code, its parameter pairs and up
 * to three parts, the main product and the supply and capture parts of a hood. The properties go
 * in first; setup then names the models, finds flow data, coil, damper shape and parameter texts,
 * and create_products writes the records, while create_hood_products does both for hoods. Part
 * numbers start at 1 and index parallel arrays of classes, models, flow data, identities and
 * parameter texts. An identity is built from the flow data and supplies the record key and the
 * description.
 */
#include "productdb/magi_productdb.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "base/cadexp_lookup.h"
#include "base/cadexp_message.h"
#include "base/cadexp_recset.h"
#include "base/cadexp_techdb.h"
#include "beams/qpbe_code.h"
#include "beams/qpbe_zunt.h"
#include "combine/qpca_twodamper.h"
#include "cadadjust/qpca_aqcurve.h"
#include "cadadjust/qpca_magicad.h"
#include "database/duv_database.h"
#include "database/velda_access.h"
#include "database/velda_records.h"
#include "family/magi_member.h"
#include "family/magi_shape.h"
#include "finder/qpca_finder.h"
#include "gwmsg.h"
#include "language/qlg_dialog.h"
#include "language/qlg_texts.h"
#include "pressure/qpca_dprange.h"
#include "product/qpcb_code.h"
#include "product/qpcp_record.h"

namespace magi_productdb_detail {

// The last long-key message shown, kept while the module is loaded: an
// over-long key met by export after export is shown once.
std::string& lastKeyMessage()
{
    // One text for the whole module, shared by all CMagiProductDb objects; part_key compares with
    // it and magi_forget_key_message empties it.
    static std::string text;
    return text;
}

// The id and name search codes of a code over its parameter text, by the
// formats of its family; counts of -1 for a format the family lacks.
void buildSearchCode(const char* cls, const char* code, const std::string& partext, magi_search_code* out)
{
    std::memset(out, 0, sizeof *out);
    // The counts are set to -1 before any early return, so a caller can tell "no search code" from
    // a search code that took no parameters.
    out->nidparams = out->nnameparams = -1;
    char idformat[QPCA_SC_MODEL_FORMAT_MAX + 1] = {};
    char nameformat[QPCA_SC_MODEL_FORMAT_MAX + 1] = {};
    const int16_t handle = cadexp_techdb_handle();
    if (handle < 0 || !code[0] ||
        qpca_read_searchcode_formats(handle, code, idformat, nameformat, sizeof idformat) != 1)
        return;
    // The lookup keeps the parameters of its latest build in slots, with separate ones for the
    // plenum class WOM. They have to be fetched right after the matching build, before another
    // build replaces them.
    const bool plenum = std::strcmp(cls, "WOM") == 0;
    if (idformat[0] &&
        qpca_build_searchcode_id(cls, idformat, partext.c_str(), out->id, MAGI_PRODUCT_KEY_MAX) == 0 && out->id[0])
        qpca_get_last_searchcode_params(plenum ? QPCA_SC_SLOT_WOM_ID : QPCA_SC_SLOT_ID, out->idparams,
                                        &out->nidparams);
    if (nameformat[0] &&
        qpca_build_searchcode_name(cls, nameformat, partext.c_str(), out->name, sizeof out->name - 1) == 0 &&
        out->name[0])
        qpca_get_last_searchcode_params(plenum ? QPCA_SC_SLOT_WOM_NAME : QPCA_SC_SLOT_NAME, out->nameparams,
                                        &out->nnameparams);
}

// Whether the key is among a search code's parameters.
bool amongParams(const qpca_searchcodeparamtype* params, int count, const char* key)
{
    for (int i = 0; i < count; ++i)
        if (std::strcmp(params[i].name, key) == 0)
            return true;
    return false;
}

const char kMaker[] = "Arvela";
const char kMakerCode[] = "ARV";
const char kRfaModelIds[] = "MRV131,MC141";
// The hood families' attribute 1221.
const int32_t kHoodFamilyValues[] = {101001, 101002, 102101, 103008, 104002, 108001, 109001, 110001, 115002};

void copyText(char* out, size_t size, const char* text)
{
    // Shared bounded copy: null counts as empty text, longer text is cut, and the result is
    // terminated whenever size is not 0.
    if (size == 0)
        return;
    const size_t n = text ? std::min(std::strlen(text), size - 1) : 0;
    if (n > 0)
        std::memcpy(out, text, n);
    out[n] = '\0';
}

bool startsWith(const char* text, const char* head)
{
    return std::strncmp(text, head, std::strlen(head)) == 0;
}

// The catalogue parameter text of a product: for each parameter of the
// catalogue product, in catalogue order, its value from the pairs, else
// from the parameters the first model-file name of the code took; as
// " key=value", or after the parameter's code separator when it has one.
// Parameters without a value are left out.
std::string catalogueParams(const char* productid, const char* code, const qa_propar* pairs, int count)
{
    std::string partext;
    // Joins the pairs as "key=value|key=value", the form the lookups take, for example "A=3|B=5".
    for (int k = 0; k < count; ++k)
        partext += std::string(k ? "|" : "") + pairs[k].key + "=" + pairs[k].value;
    qpca_searchcodeparamtype named[QPCA_SC_MAX_PAIRS] = {};
    int16_t nnamed = 0;
    const int16_t handle = cadexp_techdb_handle();
    if (handle >= 0 && code[0]) {
        // The two file names are not used. The call is made for what it leaves behind: the
        // parameters taken for the first name, fetched on the next line from slot MODEL1.
        char first[QPCA_SC_MODEL_FORMAT_MAX + 1], second[QPCA_SC_MODEL_FORMAT_MAX + 1];
        qpca_read_pyrrin_names(handle, code, partext.c_str(), first, second, sizeof first);
        qpca_get_last_searchcode_params(QPCA_SC_SLOT_MODEL1, named, &nnamed);
    }
    std::string params;
    qpcptype catalogue;
    qpcp_init(&catalogue);
    if (duv_gethandle() >= 0 && qpcp_read(productid, &catalogue, DUV_LANGUAGE_ENGLISH) == 0)
        for (int i = 0; i < catalogue.nparams && i < QPC_MAX_PARAMS; ++i) {
            const qpcppropstype& parameter = catalogue.props[i];
            std::string value;
            // The search stops at the first value that is not empty. A pair with an empty value
            // therefore does not block a later pair of the same key or the value from the
            // model-file name.
            for (int k = 0; k < count && value.empty(); ++k)
                if (std::strcmp(pairs[k].key, parameter.name) == 0)
                    value = pairs[k].value;
            for (int k = 0; k < nnamed && value.empty(); ++k)
                if (std::strcmp(named[k].name, parameter.name) == 0)
                    value = named[k].value;
            if (value.empty())
                continue;
            // With the separator "-" the value 125 is added as "-125"; without a separator
            // parameter D gives " D=125". The order is the catalogue's, so the same product gives
            // the same text whatever order its pairs came in.
            if (parameter.separator)
                params += parameter.separator + value;
            else
                params += std::string(" ") + parameter.name + "=" + value;
        }
    qpcp_release(&catalogue);
    return params;
}

// A text attribute of a catalogue record, at most 204 characters; empty
// when the record or the attribute is missing.
std::wstring catalogueText(qb_file_handle db, const qb_record* record, int attribute)
{
    wchar_t text[205] = {};
    if (!record || !qbcopywsz(db, record, static_cast<qb_attribute_id>(attribute), text, sizeof text, -1))
        return std::wstring();
    text[204] = L'\0';
    return text;
}

// The catalogue's descriptions of the product (attributes 1510 to 1532 of
// its "C" record), each with the plenum's after " + ", under the MagiCAD
// attributes of their languages.
void catalogueDescriptions(qb_file_handle file, qb_record** record, const char* code, const char* plenumcode)
{
    // Descriptions are optional: without an open catalogue, or when reading cannot begin, the
    // record simply goes without them. From here on both records are released before duv_endread
    // closes the read.
    const qb_file_handle db = duv_gethandle();
    if (db < 0 || duv_beginread() < 0)
        return;
    char productid[QPC_PRODUCTID_SIZE] = {};
    char plenumid[QPC_PRODUCTID_SIZE] = {};
    qpcb_fullcode_to_productId(code, productid);
    if (plenumcode[0])
        qpcb_fullcode_to_productId(plenumcode, plenumid);
    qb_record* product = qbfindrec(db, "C", productid, 0);
    qb_record* plenum = plenumid[0] ? qbfindrec(db, "C", plenumid, 0) : nullptr;
    for (int attribute = 1510; attribute <= 1532; ++attribute) {
        const int target = cadexp_desc_attr_map(attribute);
        std::wstring text = catalogueText(db, product, attribute);
        // The product's own text decides: an attribute without a target, or one the product lacks,
        // is skipped even if the plenum has a text for it.
        if (target < 0 || text.empty())
            continue;
        const std::wstring plenumtext = catalogueText(db, plenum, attribute);
        if (!plenumtext.empty())
            text += L" + " + plenumtext;
        qbinsertwsz(file, record, static_cast<qb_attribute_id>(target), text.c_str(), -1);
    }
    if (product)
        qbreleaseatt(product);
    if (plenum)
        qbreleaseatt(plenum);
    duv_endread();
}

void insertText(qb_file_handle db, qb_record** record, qb_attribute_id id, const char* text)
{
    // The count includes the terminating null, so the stored text ends with it.
    qbinsertatt(db, record, id, text, static_cast<uint16_t>(std::strlen(text) + 1));
}

std::string format1(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

void appendParam(char* params, const std::string& item)
{
    // Needs a buffer of MAGI_PART_PARAMS_SIZE + 1 bytes that already holds terminated text. What
    // does not fit is cut without notice.
    const size_t used = std::strlen(params);
    copyText(params + used, MAGI_PART_PARAMS_SIZE + 1 - used, item.c_str());
}

// Overwrites the value characters of "key=" in a ";"-separated parameter text.
void overwriteParam(char* params, const char* key, const char* value)
{
    const std::string head = std::string(key) + "=";
    for (char* p = params; (p = std::strstr(p, head.c_str())) != nullptr; p += head.size()) {
        // Accepts the key only at the start of a field, so looking for "SC=" does not stop inside
        // a field such as "XSC=1".
        if (p != params && p[-1] != ';')
            continue;
        // Writes in place and stops at the field's end, so the text keeps its length and the
        // fields after it do not move: "CJ=3;H=1" with "5" becomes "CJ=5;H=1". Only the first
        // field of that key is changed.
        char* v = p + head.size();
        for (const char* c = value; *c && *v && *v != ';'; ++c, ++v)
            *v = *c;
        return;
    }
}

// The part's model could not be read. The fetch may have said nothing (no
// model address while online, or the same name asked just before), so the
// setup tells the user itself; false for the caller to return.
bool modelUnreadable(HWND owner, const CMagiModel& model)
{
    cadexp_warnf(owner, 26310, "Error in reading Pyrrin:", " %s", model.name());
    return false;
}

} // namespace magi_productdb_detail

ddq_handle magi_productdb_dictionary()
{
    const ddq_handle dictionary = ddq_createdatabase("*.*", 2048, 0, 1, 3, MAGI_PRODUCT_KEY_MAX, 0);
    if (dictionary < 0)
        return dictionary;
    // Sizes of the attributes that are written from structs or fixed buffers, such as 1650 for the
    // duct, 1648 and 1649 for the water connections and 1604 for the padded product key. A change
    // to one of those layouts has to be matched here.
    static const struct {
        short id;
        unsigned short size;
    } kSizes[] = {{1604, 30}, {1650, 22}, {1651, 8}, {1657, 8},  {1652, 12}, {1653, 16},
                  {1654, 8},  {1655, 12}, {1649, 20}, {1648, 20}, {1631, 8},  {1632, 8}};
    for (const auto& s : kSizes)
        ddq_registerdatatype(dictionary, s.id, s.size);
    return dictionary;
}

// Shortens a key in steps and stops as soon as it fits: unchanged, without parentheses, without
// code separators, and last cut with a hash at its end. A key that fits is returned exactly as
// built, so short keys stay readable and stable.
std::string magi_fit_key(const std::string& built)
{
    if (built.size() <= MAGI_PRODUCT_KEY_MAX)
        return built;
    std::string key;
    for (char c : built)
        if (c != '(' && c != ')')
            key += c;
    if (key.size() > MAGI_PRODUCT_KEY_MAX) {
        std::string joined;
        for (char c : key)
            if (!qpcb_is_productcode_separator(static_cast<unsigned char>(c)))
                joined += c;
        key = joined;
    }
    if (key.size() <= MAGI_PRODUCT_KEY_MAX)
        return key;
    // FNV-1a of the whole built key, folded to 16 bits.
    uint32_t hash = 2166136261u;
    // The hash runs over the key as built, not the shortened one, so keys that differ only in the
    // part cut off normally still end differently. With 16 bits left, two keys can share a tail.
    for (unsigned char c : built) {
        hash ^= c;
        hash *= 16777619u;
    }
    // The two halves are combined by exclusive or: a hash of 0x12345678 gives 0x1234 ^ 0x5678 =
    // 0x444C and the tail "~444C".
    char tail[8];
    std::snprintf(tail, sizeof tail, "~%04X", static_cast<unsigned>((hash >> 16) ^ (hash & 0xFFFFu)));
    // The tail has five characters, so the result is exactly MAGI_PRODUCT_KEY_MAX long.
    return key.substr(0, MAGI_PRODUCT_KEY_MAX - 5) + tail;
}

// Decides by the first value whether a damper shape can be inserted and brings its fields into
// place where needed. Five shapes pass unchanged, 141 and 151 go through magi_damper_shape, 180
// borrows the rule of 141, and the rest are refused. The array must have room for
// MAGI_PRODUCTDB_SHAPE_MAX values.
bool magi_insertion_damper_shape(const char* code, int16_t* shape, int16_t* count)
{
    if (*count < 2)
        return false;
    switch (shape[0]) {
    case 140:
    case 150:
    case 181:
    case 182:
    case 183:
        return true;
    case 141:
    case 151:
        return magi_damper_shape(code, shape, count);
    case 180: {
        // The fields go where they go for 141; the fifth value stays as read.
        int16_t fields[MAGI_PRODUCTDB_SHAPE_MAX];
        std::copy(shape, shape + MAGI_PRODUCTDB_SHAPE_MAX, fields);
        // The rule runs on a copy relabelled 141, so the real shape keeps its number 180 and stays
        // as read if the rule refuses it. Only values 2 and 3 are then taken back.
        fields[0] = 141;
        int16_t n = *count;
        if (!magi_damper_shape(code, fields, &n))
            return false;
        shape[2] = fields[2];
        shape[3] = fields[3];
        *count = 5;
        return true;
    }
    default:
        return false;
    }
}

// Replaces field n of a code, counted from 0, or removes it when text is null. With "-" as
// separator, field 1 of "JIQ-1200-800" replaced by "1500" gives "JIQ-1500-800", and removed gives
// "JIQ-800". A code with fewer fields comes back unchanged.
std::string magi_code_field(const std::string& code, int n, const char* text)
{
    size_t start = 0;
    for (int field = 0; field < n; ++field) {
        while (start < code.size() && !qpcb_is_productcode_separator(static_cast<unsigned char>(code[start])))
            ++start;
        if (start >= code.size())
            return code;
        ++start;
    }
    size_t end = start;
    while (end < code.size() && !qpcb_is_productcode_separator(static_cast<unsigned char>(code[end])))
        ++end;
    if (text)
        return code.substr(0, start) + text + code.substr(end);
    // A removed field takes one separator with it: the one before it, or for field 0, which has
    // none before it, the one after.
    if (n == 0)
        return code.substr(end < code.size() ? end + 1 : end);
    return code.substr(0, start - 1) + code.substr(end);
}

CMagiProductDb::CMagiProductDb(int16_t exportkind) : exportkind_(exportkind)
{
    dictionary_ = magi_productdb_dictionary();
    magi_water_coil_init(&coil_);
    // Until setup gives real values, each damper counts as having no adjustment, so no adjustment
    // item enters a lookup or a key.
    for (auto& a : settings_.adjust)
        a = MAGI_NO_ADJUSTMENT;
}

CMagiProductDb::~CMagiProductDb()
{
    // The file is closed before it is deleted, since Windows normally refuses to delete an open
    // file. The dictionary goes last because the file was opened with it.
    if (file_ >= 0)
        qbclosedatabase(file_);
    if (created_ && deleteatend_)
        DeleteFileA(path_);
    if (dictionary_ >= 0)
        ddq_releasedatabase(dictionary_);
}

bool CMagiProductDb::open_file(HWND owner, const char* suffix, bool deleteatend)
{
    char folder[MAX_PATH + 1] = {};
    // GetTempPathA returns 0 on failure and the needed size when the buffer is too small, so both
    // ends of the range are checked before the folder is used.
    const DWORD n = GetTempPathA(sizeof folder, folder);
    if (n == 0 || n > MAX_PATH || dictionary_ < 0) {
        cadexp_warn(owner, 26300, "Cannot open qpd temp path!");
        return false;
    }
    char name[64];
    std::snprintf(name, sizeof name, "tav_magidrop%s.qpd", suffix ? suffix : "");
    std::snprintf(path_, sizeof path_, "%s%s", folder, name);
    // Clears away a file of the same name from an earlier export, as the name is fixed apart from
    // the suffix.
    DeleteFileA(path_);
    deleteatend_ = deleteatend;
    file_ = ddq_initfile(dictionary_, path_, 2, 0);
    if (file_ < 0 || qbcreatefile(file_) != 0)
        return false;
    // Set only after the file really exists; file_path and the deletion in the destructor both
    // depend on it.
    created_ = true;
    return true;
}

bool CMagiProductDb::file_path(char* out, int32_t size) const
{
    if (!created_)
        return false;
    magi_productdb_detail::copyText(out, static_cast<size_t>(size), path_);
    return true;
}

// Must come before setup, which reads these pairs for the lookups, keys and parameter texts. Pairs
// beyond MAGI_PART_PAIRS_MAX are dropped and a negative count becomes 0. The order matters too:
// hood_key takes a pair's position as the position of its field in the code.
void CMagiProductDb::set_properties(const qa_propar* pairs, int32_t count, const char* accessories)
{
    nproperties_ = static_cast<int16_t>(std::max(0, std::min<int32_t>(count, MAGI_PART_PAIRS_MAX)));
    if (nproperties_ > 0)
        std::memcpy(properties_, pairs, sizeof(qa_propar) * static_cast<size_t>(nproperties_));
    accessories_ = accessories ? accessories : "";
}

void CMagiProductDb::set_plenum_properties(const qa_propar* pairs, int32_t count)
{
    nplenumproperties_ = static_cast<int16_t>(std::max(0, std::min<int32_t>(count, MAGI_PART_PAIRS_MAX)));
    if (nplenumproperties_ > 0)
        std::memcpy(plenumproperties_, pairs, sizeof(qa_propar) * static_cast<size_t>(nplenumproperties_));
}

const char* CMagiProductDb::part_class(int part) const
{
    return classes_[part - 1];
}

bool CMagiProductDb::is_hood_class(int part) const
{
    return std::strcmp(part_class(part), "QIW") == 0 || std::strcmp(part_class(part), "JIZ") == 0;
}

bool CMagiProductDb::is_zunt_pelmo() const
{
    return code_[0] && hbn_is_zunt_pelmo_beam(code_) != 0;
}

// Returns the first pair with exactly this key, case included, or null. The pointer leads into the
// object's own array, so a later set_properties changes what it shows.
const qa_propar* CMagiProductDb::property(const char* key) const
{
    for (int i = 0; i < nproperties_; ++i)
        if (std::strcmp(properties_[i].key, key) == 0)
            return &properties_[i];
    return nullptr;
}

// A product with two dampers is adjusted by the second value and others by the first, so
// twodampers_ has to be settled before flow data or keys are built.
float CMagiProductDb::adjustment() const
{
    return settings_.adjust[twodampers_ ? 1 : 0];
}

bool CMagiProductDb::needs_adjustment_item() const
{
    // Below 0.05 the value would print as "0.0" with one decimal. The comparison with
    // MAGI_NO_ADJUSTMENT has a tolerance because both are floats.
    const float a = adjustment();
    return a >= 0.05f && std::fabs(a - MAGI_NO_ADJUSTMENT) > 0.1f;
}

// Maps a part to its MagiCAD class and type name; either output may be null. The buffers need at
// least 4 and 20 characters, the latter for "dOtherComponentType". False means the part cannot be
// exported, and both texts are then empty.
bool CMagiProductDb::class_names(const char* cls, char* magiclass, char* type_name) const
{
    const auto is = [cls](const char* c) { return std::strcmp(cls, c) == 0; };
    const char* m = nullptr;
    const char* t = nullptr;
    // The device type comes before the class: a product exported as a cooling, heating or beam
    // device gets that device's class whatever its own class is.
    if (settings_.devicetype == MAGI_DEVICE_COOLING || settings_.devicetype == MAGI_DEVICE_HEATING) {
        m = "QOZ";
        t = "hOtherDeviceType";
    } else if (settings_.devicetype == MAGI_DEVICE_BEAM) {
        m = "JIW";
        t = "CoolingBeamType";
    } else if (is("MEZ") || is("NEJ") || is("QIW") || (is("WUN") && settings_.supplykind != 2)) {
        // WUN is the one class that goes either way: supplykind 2 sends it to the extract branch
        // below, another value keeps it here with the supply classes.
        m = "MEZ";
        t = "dSupplyType";
    } else if (is("QUN") || is("JIZ") || is("WUN")) {
        m = "QUN";
        t = "dExtractType";
    } else if (is("MUZ")) {
        m = "WEZ";
        t = "dOutdoorType";
    } else if (is("NEK")) {
        m = "ZOJ";
        t = "dExhaustType";
    } else if (is("QEW")) {
        m = "QEW";
        t = "dFlowdamperType";
    } else if (is("QEJ")) {
        m = "QEJ";
        t = "dFireDamperType";
    } else if (is("ZUV")) {
        m = "JIN";
        t = "dOtherComponentType";
    }
    if (magiclass)
        std::strcpy(magiclass, m ? m : "");
    if (type_name)
        std::strcpy(type_name, t ? t : "");
    return m != nullptr;
}

// Finds a part's flow data by a parameter text that starts with the product's pairs and grows by
// "$" items for the settings. On success it also rebuilds the part's identity, which takes its
// name from the flow data. The model must be named by then, since the identity asks it for
// parameters.
bool CMagiProductDb::part_flowdata(int part)
{
    namespace d = magi_productdb_detail;
    qpca_flowdatatype& fd = flow_[part - 1];
    std::memset(&fd, 0, sizeof fd);
    const char* cls = part_class(part);
    if (!cls[0] || !code_[0])
        return false;
    const int16_t handle = cadexp_techdb_handle();
    // Kept in the object rather than in a local because special_pairs looks into the first part's
    // text afterwards.
    char* text = flowparams_[part - 1];
    text[0] = '\0';
    d::appendParam(text, pairs_text());
    // Asked while the text holds the product's pairs alone, before the "$" items for the flow
    // lookup are added.
    settings_.multiconnection =
        static_cast<int16_t>(cadexp_multi_connection(handle, cls, code_, text, plenumcode_, ""));
    int16_t found = -1;
    // JOK supply parts get their flow data computed from a curve at the second adjustment value,
    // not looked up, so the other "$" items do not apply to them.
    if (d::startsWith(code_, "JOK") && std::strcmp(cls, "MEZ") == 0) {
        d::appendParam(text, d::format1("|$B=%0.1f", settings_.adjust[1]));
        found = qpca_build_aq_curve_flowdata(handle, cls, code_, text, settings_.multiconnection, &fd);
    } else {
        if (needs_adjustment_item() && !is_zunt_pelmo())
            d::appendParam(text, d::format1("|$A=%0.1f", adjustment()));
        if (settings_.cflag)
            d::appendParam(text, "|$C=1");
        if (is_zunt_pelmo()) {
            d::appendParam(text, d::format1("|$E=%0.1f", settings_.zuntpelmo));
            // Case 2 asks for the boost data by the letter A; the other cases pass a number worked
            // out from the operation mode and the minimum setting.
            if (settings_.designcase == 2)
                d::appendParam(text, "|$D=A");
            else
                d::appendParam(text, d::format1("|$D=%0.1f", qpbe_get_zunt_pelmo_wuk_adjustment_by_operation_mode(
                                                                  settings_.designcase, settings_.zuntpelmo)));
        }
        d::appendParam(text, adjustmentdevice_);
        found = qpca_find_flowdata(handle, cls, code_, plenumcode_, text, "", settings_.multiconnection,
                                   settings_.supplykind, &fd);
    }
    if (found != 0)
        return false;
    qpca_adjust_for_magicad(&fd);
    // Comes after the lookup because part_identity prefers the name in the flow data to the search
    // code's name and the plain code.
    part_identity(part);
    return true;
}

std::string CMagiProductDb::plenum_pairs_text() const
{
    std::string text;
    for (int i = 0; i < nplenumproperties_; ++i)
        text += std::string(i ? "|" : "") + plenumproperties_[i].key + "=" + plenumproperties_[i].value;
    return text;
}

std::string CMagiProductDb::pairs_text() const
{
    std::string text;
    for (int i = 0; i < nproperties_; ++i)
        text += std::string(i ? "|" : "") + properties_[i].key + "=" + properties_[i].value;
    return text;
}

bool CMagiProductDb::damper_shape(HWND owner)
{
    // Cleared first, so values of an earlier product cannot remain behind a shorter shape.
    std::fill(std::begin(settings_.shape), std::end(settings_.shape), int16_t{0});
    const std::string partext = pairs_text();
    const int n = cadexp_read_shape(part_class(1), code_, partext.c_str(), settings_.shape, sizeof settings_.shape);
    settings_.nshape = static_cast<int16_t>(n);
    if (!magi_insertion_damper_shape(code_, settings_.shape, &settings_.nshape)) {
        // With a count of 0 the record code leaves out the shape attribute 1110.
        settings_.nshape = 0;
        cadexp_warn(owner, 26301, "Flow damper shape is missing or isn't supported in MagiCAD");
        return false;
    }
    return true;
}

// Adds the product's corrections from attribute 3677 to the first part's duct size, so it has to
// run after the flow data is found. A size of 200 with a correction of -2 becomes 198.
void CMagiProductDb::correct_damper_duct()
{
    qpca_flowdatatype& fd = flow_[0];
    if (fd.nduct < 1)
        return;
    const std::string partext = pairs_text();
    CCadexpRecordSet set(part_class(1), code_, partext.c_str());
    int16_t correction[2] = {};
    if (set.find(3677, correction, sizeof correction) < 1)
        return;
    fd.duct.size1 = static_cast<int16_t>(fd.duct.size1 + correction[0]);
    // A second size of 0 stays 0, so a duct with one size does not gain another through the
    // correction. If only one correction was read, the second one is 0.
    if (fd.duct.size2 > 0)
        fd.duct.size2 = static_cast<int16_t>(fd.duct.size2 + correction[1]);
}

void CMagiProductDb::select_pair(magi_part_id& id, const char* key, const char* value)
{
    // A full list drops further pairs without notice.
    if (id.nselected >= MAGI_PART_PAIRS_MAX)
        return;
    qa_propar& pair = id.selected[id.nselected++];
    magi_productdb_detail::copyText(pair.key, sizeof pair.key, key);
    magi_productdb_detail::copyText(pair.value, sizeof pair.value, value);
}

// Picks the pairs that belong in a part's key although its model may not have them as parameters.
// The order of the calls is the order in the key, so moving them changes the keys of existing
// products. Needs the class already set in the identity.
void CMagiProductDb::special_pairs(int part)
{
    namespace d = magi_productdb_detail;
    magi_part_id& id = ids_[part - 1];
    const char* cls = id.cls;
    const auto add = [&](const char* key) {
        if (const qa_propar* p = property(key))
            select_pair(id, key, p->value);
    };
    // An accessory of the product counts as the pair with the value "Y".
    const auto addOrAccessory = [&](const char* key) {
        if (const qa_propar* p = property(key)) {
            select_pair(id, key, p->value);
            return;
        }
        // Commas around the list and the key make whole names match: "AB;SD" becomes ",AB,SD,", in
        // which "SD" is found but "S" is not.
        std::string list = "," + accessories_ + ",";
        std::replace(list.begin(), list.end(), ';', ',');
        if (list.find("," + std::string(key) + ",") != std::string::npos)
            select_pair(id, key, "Y");
    };
    const bool nej = std::strcmp(cls, "NEJ") == 0;
    if (d::startsWith(code_, "QOV"))
        add("OM");
    if (nej || d::startsWith(code_, "JOK"))
        add("FD");
    if (d::startsWith(code_, "JOK") && std::strcmp(cls, "MEZ") == 0) {
        // An adjustment of 35 gives "-24-35", with "(VOJ)" after it when the first part's flow
        // parameters contain an AQ item.
        std::string suffix = d::format1("-24-%0.0f", settings_.adjust[1]);
        if (qpbe_has_aq(flowparams_[0]))
            suffix += "(VOJ)";
        d::copyText(id.suffix, sizeof id.suffix, suffix.c_str());
    }
    if (nej) {
        // A negative cflag overrules the product's own BO value with "N", so the key follows the
        // setting and not the property.
        if (const qa_propar* p = property("BO"))
            select_pair(id, "BO", settings_.cflag < 0 ? "N" : p->value);
        for (const char* key : {"LV", "CE", "TC", "WD"})
            add(key);
    }
    if (std::strcmp(cls, "QIW") == 0 && part == 2) {
        add("SC");
        addOrAccessory("SD");
    }
    if (std::strcmp(cls, "QIW") == 0 && part == 3)
        add("CJ");
    if (std::strcmp(cls, "JIZ") == 0) {
        add("EC");
        addOrAccessory("ED");
        addOrAccessory("NB");
    }
}

// Rebuilds all that keys and descriptions are made of. It starts from a cleared record, so calling
// it again after new flow data does not double the pairs.
void CMagiProductDb::part_identity(int part)
{
    namespace d = magi_productdb_detail;
    magi_part_id& id = ids_[part - 1];
    std::memset(&id, 0, sizeof id);
    d::copyText(id.cls, sizeof id.cls, part_class(part));
    d::copyText(id.code, sizeof id.code, code_);
    d::copyText(id.plenumcode, sizeof id.plenumcode, plenumcode_);
    d::buildSearchCode(id.cls, code_, pairs_text(), &id.product);
    if (plenumcode_[0])
        d::buildSearchCode("WOM", plenumcode_, plenum_pairs_text(), &id.plenum);
    else
        id.plenum.nidparams = id.plenum.nnameparams = -1;
    // The first name that exists is used: the flow data's, then the search code's, then the code
    // itself.
    const char* name = flow_[part - 1].name[0] ? flow_[part - 1].name : id.product.name[0] ? id.product.name : code_;
    d::copyText(id.name, sizeof id.name, name);
    // A hood's part is known by its code and its special pairs alone: its
    // key drops the code fields that do not change the part, which listing
    // every pair of the hood would bring back.
    if (!is_hood_class(part)) {
        int count = 0;
        models_[part - 1].param_pairs_for_part(0, properties_, nproperties_, accessories_.c_str(), id.pairs, &count,
                                               MAGI_PART_PAIRS_MAX, false);
        id.npairs = static_cast<int16_t>(count);
    }
    // Runs last, as it appends to the cleared identity and reads the class and code settings made
    // above.
    special_pairs(part);
}

int CMagiProductDb::property_index(const char* key) const
{
    for (int i = 0; i < nproperties_; ++i)
        if (std::strcmp(properties_[i].key, key) == 0)
            return i;
    return -1;
}

// The hood's code and each pair of the part (its special pairs) as
// " key=value"; in its key a hood drops the code's width field, and a
// capture part carries the capture length and, for several units, their
// count.
std::string CMagiProductDb::hood_key(int part, bool fieldchanges) const
{
    const magi_part_id& id = ids_[part - 1];
    std::string code = id.code;
    const bool capture = fieldchanges && part == 3 && std::strcmp(id.cls, "QIW") == 0;
    if (capture && capturelength_ > 0) {
        // The pair at index i stands for code field i + 1, because field 0 is the product name.
        // With L as the first pair, a length of 1500 turns "JIQ-1200-800" into "JIQ-1500-800".
        const int l = property_index("L");
        if (l >= 0)
            code = magi_code_field(code, l + 1, magi_productdb_detail::format1("%0.0f", capturelength_).c_str());
    }
    // The width field goes, so a capture width has no place in the key.
    const int w = property_index("W");
    // Done after the length is put in: removing a field first would shift the ones behind it, and
    // L could then hit the wrong field. The example above, with W as the second pair, ends as
    // "JIQ-1500".
    if (fieldchanges && w >= 0)
        code = magi_code_field(code, w + 1, nullptr);
    std::string key = code;
    for (int i = 0; i < id.nselected; ++i)
        key += std::string(" ") + id.selected[i].key + "=" + id.selected[i].value;
    for (int i = 0; i < id.npairs; ++i)
        key += std::string(" ") + id.pairs[i].key + "=" + id.pairs[i].value;
    // Three units add "-3", so a row of captures does not share a key with a single one.
    if (capture && capturecount_ > 1) {
        char count[16];
        std::snprintf(count, sizeof count, "-%hd", capturecount_);
        key += count;
    }
    return key;
}

// A search code is used as it stands. Otherwise the plenum code serves, shortened for the key but
// kept whole in the description, and MAQ plenums add their AT and OM values in that order.
std::string CMagiProductDb::plenum_key(int part, bool description) const
{
    namespace d = magi_productdb_detail;
    const magi_part_id& id = ids_[part - 1];
    const char* search = description ? id.plenum.name : id.plenum.id;
    if (search[0])
        return search;
    std::string plenum = plenumcode_;
    if (!description && (d::startsWith(plenumcode_, "ZAW") || d::startsWith(plenumcode_, "MAQ"))) {
        int dashes = 0;
        for (size_t i = 0; i < plenum.size(); ++i) {
            if (plenum[i] == '(')
                break;
            // Cuts at the second dash: "ZAW-125-200" becomes "ZAW-125". A parenthesis before that
            // ends the search and leaves the code whole.
            if (plenum[i] == '-' && ++dashes == 2) {
                plenum.resize(i);
                break;
            }
        }
    }
    if (d::startsWith(plenumcode_, "MAQ"))
        for (const char* key : {"AT", "OM"})
            for (int i = 0; i < nplenumproperties_; ++i)
                if (std::strcmp(plenumproperties_[i].key, key) == 0) {
                    plenum += std::string("-") + plenumproperties_[i].value;
                    break;
                }
    return plenum;
}

// Puts together the key or the description of a part from the same pieces, as "-value" in the key
// and " key=value" in the description. Any setting that changes a part's flow data needs a piece
// here, or two different products end up under one record key.
std::string CMagiProductDb::built_key(int part, bool description) const
{
    namespace d = magi_productdb_detail;
    const magi_part_id& id = ids_[part - 1];
    if (is_hood_class(part))
        return hood_key(part, !description);
    const auto item = [description](const qa_propar& p) {
        return description ? std::string(" ") + p.key + "=" + p.value : std::string("-") + p.value;
    };
    // With a search code, the pairs it already holds are not listed again.
    const magi_search_code& search = id.product;
    const char* searched = description ? search.name : search.id;
    const bool formatted = searched[0] != '\0';
    const qpca_searchcodeparamtype* params = description ? search.nameparams : search.idparams;
    // Without a search code the count is 0, so no pair is held back as already listed.
    const int nparams = formatted ? (description ? search.nnameparams : search.nidparams) : 0;
    const auto listed = [&](const qa_propar& p) { return !d::amongParams(params, nparams, p.key); };
    std::string key = formatted ? searched : description ? id.name : id.code;
    for (int i = 0; i < id.nselected; ++i)
        if (listed(id.selected[i]))
            key += item(id.selected[i]);
    // Special pairs come first and a model pair with the same key is passed over, so a changed
    // value such as BO "N" is not followed by the product's original one.
    for (int i = 0; i < id.npairs; ++i) {
        bool selected = false;
        for (int j = 0; j < id.nselected; ++j)
            selected = selected || std::strcmp(id.selected[j].key, id.pairs[i].key) == 0;
        if (!selected && listed(id.pairs[i]))
            key += item(id.pairs[i]);
    }
    // For dampers of class QEW the name from the flow data replaces the whole key built so far,
    // pairs included, unless the plenum has a search code of its own.
    if (!description && std::strcmp(id.cls, "QEW") == 0 && flow_[part - 1].name[0] && !id.plenum.id[0])
        key = flow_[part - 1].name;
    if (plenumcode_[0] || twodampers_) {
        if (needs_adjustment_item())
            key += d::format1(description ? "(%0.1f)" : "#%0.1f", adjustment());
        if (plenumcode_[0])
            key += "+" + plenum_key(part, description);
    }
    if (is_zunt_pelmo()) {
        // Boost has flow data of its own ("$D=A"), so it needs a key of its
        // own beside Min and Normal.
        const int16_t dc = settings_.designcase;
        // A minimum of 12.5 in case 2 gives " Min(12.5) (Boost airflow)" in the description and
        // "-12.5-B" in the key.
        if (description)
            key += d::format1(" Min(%0.1f)", settings_.zuntpelmo) +
                   (dc == 0 ? " (Min airflow)" : dc == 2 ? " (Boost airflow)" : " (Normal airflow)");
        else
            key += d::format1("-%0.1f", settings_.zuntpelmo) + (dc == 0 ? "-M" : dc == 2 ? "-B" : "-N");
    }
    const bool nej = std::strcmp(id.cls, "NEJ") == 0;
    if (nej && needs_adjustment_item())
        key += d::format1(description ? " AQ(%0.1f)" : "-%0.1f", adjustment());
    key += id.suffix;
    if (nej && nozzle_.present) {
        // In the key the nozzle counts by its size alone; name, type and number of nozzles appear
        // in the description only.
        if (!description)
            return key + d::format1("%0.1f", nozzle_.size);
        char text[120];
        std::snprintf(text, sizeof text, " Nozzle: %s (%s) / %d pcs / %0.1f mm", nozzle_.name, nozzle_.type,
                      nozzle_.count, static_cast<double>(nozzle_.size));
        key += text;
    }
    return key;
}

void CMagiProductDb::set_adjustment_device(float airflow, float pressure, float length)
{
    adjustmentdevice_.clear();
    // The limits follow the formats below: at or under them a value would be printed as zero. If
    // one of the three is missing, no device item is passed at all. Values of 25, 40 and 300 give
    // "|$Q=25.0|$P=40.0|$L=300", which part_flowdata adds to its next lookup.
    if (airflow <= 0.05f || pressure <= 0.05f || length <= 0.5f)
        return;
    char text[100];
    std::snprintf(text, sizeof text, "|$Q=%0.1f|$P=%0.1f|$L=%0.0f", static_cast<double>(airflow),
                  static_cast<double>(pressure), static_cast<double>(length));
    adjustmentdevice_ = text;
}

void CMagiProductDb::set_nozzle(int16_t present, const char* name, const char* type, int16_t count, float size)
{
    namespace d = magi_productdb_detail;
    // Starts from an empty nozzle so that nothing of the former one remains. The data enters keys
    // and descriptions of class NEJ only.
    nozzle_ = magi_nozzle{};
    nozzle_.present = present != 0;
    d::copyText(nozzle_.name, sizeof nozzle_.name, name);
    d::copyText(nozzle_.type, sizeof nozzle_.type, type);
    nozzle_.count = count;
    nozzle_.size = size;
}

// Hands out the fitted key and warns when the built one was too long, even if dropping parentheses
// was enough to make it fit.
void CMagiProductDb::part_key(HWND owner, int part, char* out, int32_t size)
{
    const std::string built = built_key(part, false);
    const std::string used = magi_fit_key(built);
    magi_productdb_detail::copyText(out, static_cast<size_t>(size), used.c_str());
    if (built.size() <= MAGI_PRODUCT_KEY_MAX)
        return;
    // The ids are data: only the words around them are language texts.
    char warning[QLG_MESSAGE_SIZE];
    char builtLabel[64];
    char usedLabel[64];
    qlg_copy_def(warning, 26312, sizeof warning,
                 "Built MagiCAD database id for product combination is longer than allowed.\r\n"
                 "This might cause some product overlapping in MagiCAD family.");
    qlg_copy_def(builtLabel, 26313, sizeof builtLabel, "Built id:");
    qlg_copy_def(usedLabel, 26314, sizeof usedLabel, "Used id:");
    const std::string text =
        std::string(warning) + "\r\n\r\n" + builtLabel + built + "\r\n" + usedLabel + used + "\r\n";
    std::string& last = magi_productdb_detail::lastKeyMessage();
    // Compares the whole message, both keys included, so another over-long key is still reported.
    // Only the latest text is remembered.
    if (text == last)
        return;
    last = text;
    gwmsgbox(owner, text.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

std::string CMagiProductDb::part_description(int part) const
{
    return built_key(part, true);
}

// Names the family, which several products can share: the product id with its catalogue
// parameters, and the plenum's after "+". Unlike part_key it shortens an over-long key without a
// message.
void CMagiProductDb::family_key(char* out, int32_t size)
{
    namespace d = magi_productdb_detail;
    char productid[QPC_PRODUCTID_SIZE] = {};
    qpcb_fullcode_to_productId(code_, productid);
    const std::string params = d::catalogueParams(productid, code_, properties_, nproperties_);
    std::string key = std::string(productid) + params;
    const char* cls = part_class(1);
    // Dampers without catalogue parameters fall back to the code up to its first "-" and the pairs
    // SA and OP; the plenum is not added in this case.
    if (params.empty() && (std::strcmp(cls, "QEW") == 0 || std::strcmp(cls, "QEJ") == 0)) {
        key = std::string(code_).substr(0, std::strcspn(code_, "-"));
        for (const char* k : {"SA", "OP"})
            if (const qa_propar* p = property(k))
                key += std::string(" ") + k + "=" + p->value;
    } else if (plenumcode_[0]) {
        char plenumid[QPC_PRODUCTID_SIZE] = {};
        qpcb_fullcode_to_productId(plenumcode_, plenumid);
        key += std::string("+") + plenumid +
               d::catalogueParams(plenumid, plenumcode_, plenumproperties_, nplenumproperties_);
    }
    // The family record's object ID, which the Revit export hands on too.
    d::copyText(out, static_cast<size_t>(size), magi_fit_key(key).c_str());
}

// Prepares everything the records need, in an order that matters: settings and model names first,
// then flow data and identities, which use both, then the damper correction on the flow data, and
// last the parameter texts. Needs the properties beforehand and a technical database; false leaves
// the object partly filled.
bool CMagiProductDb::setup(HWND owner, const char* mainclass, const char* supplyclass, const char* captureclass,
                           const char* code, const char* plenumcode, const char* modelname, float adjust1,
                           float adjust2, int16_t cflag, int16_t supplykind, int16_t rfamode)
{
    namespace d = magi_productdb_detail;
    d::copyText(classes_[0], sizeof classes_[0], mainclass);
    d::copyText(classes_[1], sizeof classes_[1], supplyclass);
    d::copyText(classes_[2], sizeof classes_[2], captureclass);
    d::copyText(code_, sizeof code_, code);
    d::copyText(plenumcode_, sizeof plenumcode_, plenumcode);
    settings_.adjust[0] = adjust1;
    settings_.adjust[1] = adjust2;
    settings_.cflag = cflag;
    settings_.supplykind = supplykind;
    settings_.rfamode = rfamode;
    const int16_t handle = cadexp_techdb_handle();
    if (handle < 0)
        return false;
    passive_ = cadexp_is_passive_beam(mainclass, code, "") != 0;
    twodampers_ = qpca_has_two_dampers(handle, mainclass, code, "") > 0;
    // The first model is set up with the message flag on. Supply and capture parts have hood
    // models of their own, named only when their class is given.
    models_[0].setup(code, plenumcode, modelname, true);
    if (classes_[1][0])
        models_[1].set_hood_supply_name(code);
    if (classes_[2][0])
        models_[2].set_hood_capture_name(code);
    // A passive beam has no flow lookup, so its identity is built directly; otherwise
    // part_flowdata would do that.
    if (passive_) {
        part_identity(1);
    } else if (!part_flowdata(1) || (classes_[1][0] && !part_flowdata(2))) {
        // A panel has no flow data of its own to carry.
        if (!panel_) {
            cadexp_warn(owner, 26302, "Error: Flowdata not found");
            return false;
        }
        // The failed lookup returned before building the identity, and the panel still needs one
        // for its key.
        part_identity(1);
    }
    const std::string cls = mainclass ? mainclass : "";
    magi_water_coil_init(&coil_);
    if (cls == "NEJ" || d::startsWith(code_, "JOK")) {
        const std::string partext = pairs_text();
        if (magi_water_coil_read(&coil_, mainclass, code_, partext.c_str()))
            set_coil_sides(coil_.cooling, coil_.heating);
        else
            magi_water_coil_init(&coil_);
    }
    if (cls == "QEW" || cls == "QEJ" || cls == "ZUV") {
        if (!damper_shape(owner))
            return false;
        correct_damper_duct();
    }
    // With a plenum the installation codes are the plenum's, not the device's.
    cadexp_read_installation(plenumcode_[0] ? "WOM" : mainclass, plenumcode_[0] ? plenumcode_ : code_, "",
                             installation_, sizeof installation_);
    if (!models_[0].params_from_properties(properties_, nproperties_, accessories_.c_str(), params_[0],
                                           sizeof params_[0]))
        return d::modelUnreadable(owner, models_[0]);
    if (plenumcode_[0]) {
        char plenum[MAGI_PART_PARAMS_SIZE] = {};
        if (!models_[0].params_from_plenum_properties(plenumproperties_, nplenumproperties_, plenum, sizeof plenum))
            return d::modelUnreadable(owner, models_[0]);
        // The separator is added only between two texts that both have content, so neither side
        // gains an empty field.
        if (plenum[0] && params_[0][0])
            d::appendParam(params_[0], ";");
        d::appendParam(params_[0], plenum);
    }
    // Parts 2 and 3 start from the finished text of part 1, plenum items included, and differ only
    // in the fixed values of SC and CJ.
    for (int part = 2; part <= MAGI_PARTS; ++part)
        if (classes_[part - 1][0]) {
            std::strcpy(params_[part - 1], params_[0]);
            d::overwriteParam(params_[part - 1], "SC", "0");
            d::overwriteParam(params_[part - 1], "CJ", "5");
        }
    if (!models_[0].collar_lengths(params_[0], &settings_.cl1, &settings_.cl2))
        settings_.cl1 = settings_.cl2 = 0;
    return true;
}

// Writes what describes the family as a whole. In mode 2 this goes to a family record that names
// the product by its key; in mode 0 the product record itself carries it.
void CMagiProductDb::family_attributes(qb_record** record, int part, const char* partkey)
{
    namespace d = magi_productdb_detail;
    qbinsertatt(file_, record, 1150, &settings_.familymode, 1);
    if (settings_.familymode == 2) {
        char name[MAGI_PRODUCT_KEY_MAX];
        // A fixed field padded with blanks and without a terminating null; a longer key is cut to
        // the field.
        std::memset(name, ' ', sizeof name);
        std::memcpy(name, partkey, std::min(std::strlen(partkey), sizeof name));
        qbinsertatt(file_, record, 1604, name, 1);
    }
    if (installation_[0])
        qbinsertatt(file_, record, 1513, installation_, MAGI_PRODUCTDB_INSTALLATION_SIZE - 1);
    qbinsertatt(file_, record, 1503, d::kMaker, sizeof d::kMaker);
    qbinsertatt(file_, record, 1555, d::kMakerCode, sizeof d::kMakerCode);
    // The family gets only the first value, the number of the shape; the full list of values goes
    // to the product.
    if (settings_.nshape > 0)
        qbinsertatt(file_, record, 1110, settings_.shape, 1);
    // The count 9 is the length of kHoodFamilyValues and has to change with it.
    if (is_hood_class(part))
        qbinsertatt(file_, record, 1221, d::kHoodFamilyValues, 9);
    d::catalogueDescriptions(file_, record, code_, plenumcode_);
}

// Writes the records of one part: in mode 2 first the family record, then the product record. The
// model file is saved as its own QMD record before a record refers to it by name. False ends the
// export; records already saved stay in the database.
bool CMagiProductDb::part_records(HWND owner, int part)
{
    namespace d = magi_productdb_detail;
    char magiclass[4];
    if (!class_names(part_class(part), magiclass, nullptr))
        return false;
    char key[MAGI_PRODUCT_KEY_MAX + 1];
    part_key(owner, part, key, sizeof key);
    CMagiModel& model = models_[part - 1];
    const bool rfa = settings_.rfamode == 2;
    const auto modelName = [&](qb_record** record) {
        if (!model.name()[0])
            return true;
        // The model name is inserted only once the file is stored, so a record that is saved does
        // not point to a QMD record that failed.
        if (!model.store_qmd(owner, file_))
            return false;
        d::insertText(file_, record, rfa ? 1549 : 1525, model.name());
        if (rfa)
            d::insertText(file_, record, 1550, d::kRfaModelIds);
        return true;
    };
    if (settings_.familymode == 2) {
        char family[200];
        family_key(family, sizeof family);
        qb_record* record = qbcreaterec(file_, magiclass, family);
        bool ok = record != nullptr;
        if (ok) {
            family_attributes(&record, part, key);
            ok = modelName(&record) && qbsaverec(file_, record) == 0;
            qbreleaseatt(record);
        }
        if (!ok) {
            cadexp_warn(owner, 26303, "Cannot create product family");
            return false;
        }
    }
    qb_record* record = qbcreaterec(file_, magiclass, key);
    if (!record) {
        cadexp_warn(owner, 26304, "Cannot create product");
        return false;
    }
    const std::string description = part_description(part);
    if (!description.empty())
        d::insertText(file_, &record, 1562, description.c_str());
    if (params_[part - 1][0])
        d::insertText(file_, &record, 1507, params_[part - 1]);
    if (model.name()[0]) {
        d::insertText(file_, &record, rfa ? 1549 : 1525, model.name());
        if (rfa)
            d::insertText(file_, &record, 1550, d::kRfaModelIds);
    }
    qbinsertatt(file_, &record, 1503, d::kMaker, sizeof d::kMaker);
    qbinsertatt(file_, &record, 1555, d::kMakerCode, sizeof d::kMakerCode);
    const qpca_flowdatatype& fd = flow_[part - 1];
    // What is written depends on the device type: this one gets duct, sound slope and shape
    // directly, air and beam devices go through magi_member_data, and cooling or heating devices
    // carry only the water data added below.
    if (settings_.devicetype == MAGI_DEVICE_OTHER) {
        if (fd.nduct > 0)
            qbinsertatt(file_, &record, 1650, &fd.duct, 1);
        if (std::fabs(fd.soundslope) > 0.1f)
            qbinsertatt(file_, &record, 1302, &fd.soundslope, 1);
        if (settings_.nshape > 0)
            qbinsertatt(file_, &record, 1110, settings_.shape, static_cast<uint16_t>(settings_.nshape));
    } else if (settings_.devicetype == MAGI_DEVICE_AIR || settings_.devicetype == MAGI_DEVICE_BEAM) {
        magi_member_data(file_, &record, &fd, nullptr, nullptr, settings_.shape, settings_.nshape);
    }
    if (part == 1)
        water_attributes(&record);
    bool ok = true;
    if (settings_.familymode == 0) {
        family_attributes(&record, part, key);
        ok = modelName(&record);
    }
    // A failed model store skips the save, but the record is released either way.
    ok = ok && qbsaverec(file_, record) == 0;
    qbreleaseatt(record);
    if (!ok)
        cadexp_warn(owner, 26304, "Cannot create product");
    return ok;
}

// Gives the connection item, operating point and exponent of one water circuit; false when no coil
// was read or the circuit is not there. For beams the length is taken from the product code,
// because the point depends on it.
bool CMagiProductDb::water_point(int side, magi_water_item* item, magi_water_point* point, double* exponent) const
{
    if (coil_.kind == MAGI_COIL_NOT_READ)
        return false;
    if (coil_.kind == MAGI_COIL_PANEL)
        return magi_water_panel_point(&coil_, side, item, point, exponent);
    const std::string partext = pairs_text();
    magi_beam_code beam;
    magi_water_beam_code(&beam, code_, partext.c_str(), coil_.kind == MAGI_COIL_PASSIVE_BEAM);
    return magi_water_beam_point(&coil_, beam.length, side, item, point, exponent);
}

// A cooling or heating device carries its circuit's connection item and its
// operating point as the device's; a cooling beam every present circuit
// with its own operating point and, when not 2, its exponent.
void CMagiProductDb::water_attributes(qb_record** record)
{
    const int16_t type = settings_.devicetype;
    if (type != MAGI_DEVICE_COOLING && type != MAGI_DEVICE_HEATING && type != MAGI_DEVICE_BEAM)
        return;
    for (const int side : {MAGI_WATER_COOLING, MAGI_WATER_HEATING}) {
        const bool cooling = side == MAGI_WATER_COOLING;
        if ((type == MAGI_DEVICE_COOLING && !cooling) || (type == MAGI_DEVICE_HEATING && cooling))
            continue;
        magi_water_item item{};
        magi_water_point point{};
        // The default 2 stands for a circuit whose exponent is not set by water_point, and a value
        // within 0.01 of it is not written.
        double exponent = 2.0;
        if (!water_point(side, &item, &point, &exponent))
            continue;
        qbinsertatt(file_, record, cooling ? 1648 : 1649, &item, 1);
        if (type != MAGI_DEVICE_BEAM) {
            qbinsertatt(file_, record, 1651, &point, 1);
            continue;
        }
        qbinsertatt(file_, record, cooling ? 1632 : 1631, &point, 1);
        if (std::fabs(exponent - 2.0) > 0.01) {
            const float n = static_cast<float>(exponent);
            qbinsertatt(file_, record, cooling ? 1367 : 1366, &n, 1);
        }
    }
}

bool CMagiProductDb::create_products(HWND owner)
{
    if (file_ < 0)
        return false;
    // The flow data of these beams depends on the design case and minimum setting, which can
    // change after setup, so it is looked up again together with the identity.
    if (is_zunt_pelmo() && !part_flowdata(1)) {
        cadexp_warn(owner, 26302, "Error: Flowdata not found");
        return false;
    }
    const int16_t type = settings_.devicetype;
    // Decides how part_records works: cooling and heating devices are written as one record with
    // the family attributes in it, the others as family and product.
    settings_.familymode = type == MAGI_DEVICE_COOLING || type == MAGI_DEVICE_HEATING ? 0 : 2;
    for (int part = 1; part <= MAGI_PARTS; ++part)
        if (part_class(part)[0] && !part_records(owner, part))
            return false;
    return true;
}

// The hood counterpart of setup and create_products in one call. It needs the properties and an
// opened file; each part's flow data, parameter text and records are finished before the next part
// starts, and the first failure ends the call.
bool CMagiProductDb::create_hood_products(HWND owner, const char* mainclass, const char* supplyclass,
                                          const char* captureclass, const char* code, float captureairflow)
{
    namespace d = magi_productdb_detail;
    d::copyText(classes_[0], sizeof classes_[0], mainclass);
    d::copyText(classes_[1], sizeof classes_[1], supplyclass);
    d::copyText(classes_[2], sizeof classes_[2], captureclass);
    d::copyText(code_, sizeof code_, code);
    for (int part = 1; part <= MAGI_PARTS; ++part) {
        if (part_class(part)[0] && !class_names(part_class(part), nullptr, nullptr))
            return false;
        // All parts use the common collar model here, in place of the hood models that setup
        // names.
        models_[part - 1].set_name("arvela_hood_collar");
        params_[part - 1][0] = '\0';
    }
    if (file_ < 0)
        return false;
    settings_.familymode = 2;
    // The exhaust and supply parts: one collar of several carries its share.
    const auto collarPart = [&](int part, const char* countkey) {
        if (!part_flowdata(part)) {
            cadexp_warn(owner, 26302, "Error: Flowdata not found");
            return false;
        }
        // The division has to follow part_flowdata, which fills the record anew with the whole
        // airflow. With three collars a maximum of 300 becomes 100 for each; a missing or
        // unreadable count leaves it as it is.
        qpca_flowdatatype& fd = flow_[part - 1];
        const qa_propar* count = property(countkey);
        const int collars = count ? std::atoi(count->value) : 1;
        if (collars > 1)
            magi_share_collar_airflow(&fd, collars);
        char* text = params_[part - 1];
        models_[part - 1].params_from_properties(properties_, nproperties_, accessories_.c_str(), text,
                                                 MAGI_PART_PARAMS_SIZE);
        char cnd[32];
        // The collar model takes its diameter from CND, so "H=1" with a duct of 160 becomes
        // "H=1;CND=160". The separator is left out when the text is empty.
        std::snprintf(cnd, sizeof cnd, "%sCND=%hd", text[0] ? ";" : "", fd.duct.size1);
        d::appendParam(text, cnd);
        return part_records(owner, part);
    };
    if (!collarPart(1, "EC"))
        return false;
    if (part_class(2)[0] && !collarPart(2, "SC"))
        return false;
    if (!part_class(3)[0])
        return true;
    // The capture part has computed flow data, so part_flowdata is not called and the identity has
    // to be built here.
    magi_capture_flowdata(code_, captureairflow, &flow_[2]);
    part_identity(3);
    models_[2].params_from_properties(properties_, nproperties_, accessories_.c_str(), params_[2],
                                      MAGI_PART_PARAMS_SIZE);
    d::overwriteParam(params_[2], "CJ", "5");
    return part_records(owner, 3);
}

// Fills the settings of the insertion dialog from what setup or create_hood_products left behind.
// Dampers get no placement flags. The bits of hoodflags are 1 for exhaust, 2 for supply and 4 for
// capture.
void CMagiProductDb::dialog_flags(magidrop_flags* flags, int32_t hoodflags, bool hood) const
{
    if (!flags)
        return;
    *flags = magidrop_flags{};
    const char* cls = classes_[0];
    const bool damperclass = std::strcmp(cls, "QEW") == 0 || std::strcmp(cls, "QEJ") == 0 ||
                             std::strcmp(cls, "ZUV") == 0;
    if (!damperclass) {
        // Comma-separated codes told by their first letter; none allows all.
        bool any = false;
        for (const char* item = installation_; *item;) {
            any = true;
            // Only the first letter after each comma counts: "C,W" allows ceiling and wall, and F
            // stands for floor and sill. An unknown letter adds nothing but still counts as a
            // code, so the rule that allows all no longer applies.
            switch (*item) {
            case 'C': flags->ceiling = true; break;
            case 'W': flags->wall = true; break;
            case 'F': flags->floor = flags->sill = true; break;
            default: break;
            }
            const char* comma = std::strchr(item, ',');
            item = comma ? comma + 1 : item + std::strlen(item);
        }
        if (!any)
            flags->ceiling = flags->wall = flags->floor = flags->sill = true;
    }
    flags->collarmin = static_cast<float>(settings_.cl1);
    flags->collarmax = static_cast<float>(settings_.cl2);
    flags->beam = (std::strcmp(cls, "NEJ") == 0 && !passive_) ||
                  (std::strncmp(code_, "JOK", 3) == 0 && std::strcmp(cls, "QUN") != 0);
    flags->zunt = flags->beam && is_zunt_pelmo();
    flags->passive = passive_;
    flags->fixedairflow = hood;
    flags->panel = panel_;
    flags->exhaust = (hoodflags & 1) != 0;
    flags->supply = (hoodflags & 2) != 0;
    flags->capture = (hoodflags & 4) != 0;
    // Passive beams and panels have an air connection only when their flow data holds a duct size.
    flags->airconnection = !(passive_ || panel_) || flow_[0].duct.size1 > 0;
    flags->cooling = coolingside_;
    flags->heating = heatingside_;
    // After create_hood_products the flow data holds the share of one collar; multiplying by the
    // count gives the whole hood again, so 100 with three collars is shown as 300.
    const auto count = [this](const char* key) {
        const qa_propar* pair = property(key);
        return pair ? static_cast<float>(std::atoi(pair->value)) : 1.0f;
    };
    if (flags->exhaust) {
        flags->exhaustmin = flow_[0].duct.qvmin * count("EC");
        flags->exhaustmax = flow_[0].duct.qvmax * count("EC");
    }
    if (flags->supply) {
        flags->supplymin = flow_[1].duct.qvmin * count("SC");
        flags->supplymax = flow_[1].duct.qvmax * count("SC");
    }
}

// Extends the first part's parameter text, so it belongs after setup, which rewrites that text,
// and before the records are written. Each call adds another item; other device types add nothing.
void CMagiProductDb::append_coil_type()
{
    const char* item = settings_.devicetype == MAGI_DEVICE_COOLING   ? ";PCT=C"
                       : settings_.devicetype == MAGI_DEVICE_HEATING ? ";PCT=H"
                       : settings_.devicetype == MAGI_DEVICE_BEAM    ? ";PCT=0"
                                                                     : "";
    magi_productdb_detail::appendParam(params_[0], item);
}

float CMagiProductDb::min_total_pressure(float airflow) const
{
    if (!code_[0] || !classes_[0][0])
        return 0;
    return qpca_dptotmin(&flow_[0], airflow);
}

bool CMagiProductDb::connection_warning(char* out, int32_t size) const
{
    if (size > 0)
        out[0] = '\0';
    // The message concerns devices with several connections whose pressure does not follow the
    // square of the airflow; an exponent within 0.05 of 2 passes as square.
    if (!settings_.multiconnection || std::fabs(flow_[0].dpexponent - 2.0f) <= 0.05f)
        return false;
    qlg_copy_def(out, 24126, size,
                 "Warning: Device pressure might be slightly incorrect in MagiCAD when multiple connections exists.");
    return true;
}

// Turns the flow data of a whole part into that of one of its collars. Airflows are divided and
// pressures stay, because collars side by side share the flow at the same pressure. The number of
// collars must not be 0.
void magi_share_collar_airflow(qpca_flowdatatype* fd, int collars)
{
    const float n = static_cast<float>(collars);
    fd->duct.qvmin /= n;
    fd->duct.qvmax /= n;
    if (fd->nadjpoint > 0)
        fd->adjpoint[0] /= n;
    // The loops stop at the array size as well as at the count, so a count larger than the table
    // does not lead past its end.
    for (int i = 0; i < fd->ndamper && i < QPCA_MAX_DAMPER_ROWS; ++i)
        fd->dampertable[i][1] /= n;
    for (int i = 0; i < fd->npoints && i < QPCA_MAX_POINTS; ++i)
        fd->points[i].qv /= n;
    // The MagiCAD adjustment was made for the undivided values and is made again for the new ones.
    qpca_adjust_for_magicad(fd);
}

// Computes flow data for a capture part from one known point, the airflow at a reference pressure
// of 140 or 60, by the square law. At 100 and reference 60 the limits for 10 and 200 are 100 *
// sqrt(10/60) = 40.8 and 100 * sqrt(200/60) = 182.6 before rounding.
void magi_capture_flowdata(const char* code, float airflow, qpca_flowdatatype* fd)
{
    std::memset(fd, 0, sizeof *fd);
    const bool strong = magi_productdb_detail::startsWith(code, "QIN") || magi_productdb_detail::startsWith(code, "QAW");
    const float reference = strong ? 140.0f : 60.0f;
    fd->adjpoint[0] = airflow;
    fd->adjpoint[1] = reference;
    fd->nadjpoint = 1;
    fd->duct.type = 10;
    fd->duct.size1 = 160;
    fd->duct.dpmin = 10.0f;
    fd->duct.dpmax = 200.0f;
    // The record is packed: the limits are rounded in locals.
    float lower = airflow * std::sqrt(fd->duct.dpmin / reference);
    float upper = airflow * std::sqrt(fd->duct.dpmax / reference);
    cadexp_round_flow_limits(&lower, &upper);
    fd->duct.qvmin = lower;
    fd->duct.qvmax = upper;
    fd->nduct = 1;
    fd->dpexponent = 2.0f;
}

// After this the next over-long key is reported again, even if it is the same one as before.
void magi_forget_key_message()
{
    magi_productdb_detail::lastKeyMessage().clear();
}
