/*
 * Holds one Pyrrin model by name in two forms, each read at first use: a parsed model for
 * parameters and geometry, and the raw file bytes for the hex text and the database record. Both
 * belong to the current name, so they are dropped when it changes. Parameters travel as
 * "name=value" items joined by semicolons: the params_from methods build such text from property
 * lists in the model's own parameter order, and model_with_params takes it apart and sets the
 * values. The geometry methods then draw a picture of the model with those values and measure
 * that.
 */
#include "model/magi_model.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/cadexp_message.h"
#include "database/velda_records.h"
#include "database/velda_stream.h"
#include "downloads/qa_download.h"
#include "downloads/qa_pyrrin_fetch.h"
#include "geometry/generators/gm_generate.h"
#include "geometry/kernel/gm_attribute.h"
#include "geometry/kernel/gm_cs.h"
#include "geometry/kernel/gm_model_trans.h"
#include "geometry/kernel/gm_model_util.h"
#include "geometry/polygon/gm_model_box.h"

namespace magi_model_detail {

// The first n characters of a text (fewer when it is shorter).
std::string head(const char* text, size_t n)
{
    // strnlen stops at n, so a fixed-size field that is filled to its end without a terminator is
    // not read past. Null gives an empty text.
    return text ? std::string(text, strnlen(text, n)) : std::string();
}

// A text of items that grows within a buffer of size bytes, cut to fit.
class ParamText {
public:
    ParamText(char* out, int size) : out_(out), size_(size) {}
    // The caller's buffer is written here, when the text goes out of scope, so an early return
    // also leaves it terminated. With size 8, "L=1200;W=600" is cut to "L=1200;".
    ~ParamText()
    {
        if (!out_ || size_ < 1)
            return;
        const size_t n = std::min(text_.size(), static_cast<size_t>(size_ - 1));
        std::memcpy(out_, text_.data(), n);
        out_[n] = '\0';
    }
    // A copy would write the same buffer a second time when destroyed.
    ParamText(const ParamText&) = delete;
    ParamText& operator=(const ParamText&) = delete;

    // "name=value", with ";" before every item but the first.
    void item(const std::string& name, const std::string& value)
    {
        if (!text_.empty())
            text_ += ';';
        text_ += name + "=" + value;
    }
    // ";name=1" always with its separator.
    void accessory(const std::string& name) { text_ += ";" + name + "=1"; }

private:
    char* out_;
    int size_;
    std::string text_;
};

// The fields of a comma-separated accessory list (at most 19 characters each).
bool accessoryNamed(const char* accessories, const char* name)
{
    if (!accessories)
        return false;
    const char* p = accessories;
    while (*p) {
        const char* end = std::strchr(p, ',');
        const size_t n = end ? static_cast<size_t>(end - p) : std::strlen(p);
        // The comparison minds case and spaces. A longer field is compared by its first
        // MAGI_PARAM_FIELD_MAX characters.
        if (std::string(p, std::min<size_t>(n, MAGI_PARAM_FIELD_MAX)) == name)
            return true;
        if (!end)
            break;
        p = end + 1;
    }
    return false;
}

// The model's parameter names in model order.
std::vector<std::string> paramNames(qm_handle h)
{
    std::vector<std::string> names;
    const int n = qm_get_nparam(h);
    for (int i = 0; i < n; ++i) {
        // Cleared on each turn, so a call that writes nothing gives an empty name and not the one
        // before it.
        char name[11] = {};
        qm_get_param_name_at(h, i, name);
        names.push_back(name);
    }
    return names;
}

// The index of the first property pair from index first on whose key, with
// the prefix before it, equals the name (without case when asked); -1.
int findPair(const qa_propar* pairs, int count, int first, const std::string& name, const char* prefix,
             bool anyCase)
{
    // Null pairs, or a first index at or past count, give -1. A negative first index counts as 0.
    for (int k = std::max(first, 0); pairs && k < count; ++k) {
        // The prefix goes before the pair's key, not the parameter: with "Q", the key "D" matches
        // the parameter "QD".
        const std::string key = prefix + head(pairs[k].key, sizeof pairs[k].key);
        if (anyCase ? _stricmp(key.c_str(), name.c_str()) == 0 : key == name)
            return k;
    }
    return -1;
}

// The model's picture with the parameters.
struct Picture {
    gmk::ScopedModel nodes;
    bool ok = false;
    // ok needs both the read and the drawing to succeed. Callers tell the two failures apart with
    // isEmpty(), which is true just when there is no model.
    Picture(CMagiModel& model, const char* params)
    {
        qm_handle h = model.model_with_params(params);
        ok = h && qm_create_pic(h, &nodes.m) == 0;
    }
};

} // namespace magi_model_detail

void magi_model_hex(const void* bytes, int32_t length, CWsz& out)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::wstring text;
    text.reserve(static_cast<size_t>(std::max(length, 0)) * 2);
    const unsigned char* b = static_cast<const unsigned char*>(bytes);
    // High half first: byte 79 is 4 * 16 + 15 and gives "4F". Null bytes or a length of zero or
    // less give an empty text.
    for (int32_t i = 0; b && i < length; ++i) {
        text += static_cast<wchar_t>(kDigits[b[i] >> 4]);
        text += static_cast<wchar_t>(kDigits[b[i] & 15]);
    }
    out.cpy(text.c_str());
}

CMagiModel::CMagiModel() : m_name{}, m_stream(nullptr), m_streamLength(0), m_message(true), m_readFailed(false) {}

// The default constructor runs first because setup reads the old name and may call release, which
// needs the stream members set.
CMagiModel::CMagiModel(const char* code, const char* plenumcode, const char* modelname, bool message) : CMagiModel()
{
    setup(code, plenumcode, modelname, message);
}

CMagiModel::~CMagiModel()
{
    release();
}

// Drops both forms but keeps the name, so the next use reads the file again. The hex text must go
// too: hex_bstr returns it without looking at the stream.
void CMagiModel::release()
{
    reset();
    qa_release_file_stream(m_stream);
    m_stream = nullptr;
    m_streamLength = 0;
    m_hex.reset();
}

void CMagiModel::rename(const char* name)
{
    std::snprintf(m_name, sizeof m_name, "%s", name);
    // The cast matters for letters outside ASCII, since toupper is undefined for negative values.
    // Other code relies on the upper case when it searches m_name.
    for (char* p = m_name; *p; ++p)
        *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
}

// A model name is used up to its first dot. Without one the name comes from the first three
// characters of each code: "JIZ-1200" with plenum "ABC-1" gives ARVELA_ADEVICE_JIZ_ABC. If the
// name stays the same, what has been read is kept.
void CMagiModel::setup(const char* code, const char* plenumcode, const char* modelname, bool message)
{
    using magi_model_detail::head;
    m_message = message;
    const std::string old = m_name;
    std::string name;
    if (modelname && *modelname) {
        name = modelname;
        name = name.substr(0, name.find('.'));
    } else {
        name = "arvela_adevice_" + head(code, 3);
        if (plenumcode && *plenumcode)
            name += "_" + head(plenumcode, 3);
    }
    rename(name.c_str());
    if (old.empty() || old != m_name)
        release();
}

// Releases even when the name is unchanged, unlike setup, so it also forces a new read. Null gives
// an empty name.
void CMagiModel::set_name(const char* name)
{
    rename(name ? name : "");
    release();
}

void CMagiModel::set_hood_capture_name(const char* code)
{
    rename(("arvela_hood_" + magi_model_detail::head(code, 3) + "_capture").c_str());
    release();
}

void CMagiModel::set_hood_supply_name(const char* code)
{
    rename(("arvela_hood_" + magi_model_detail::head(code, 3) + "_supply").c_str());
    release();
}

// A failed read is not remembered as final: the model stays empty, so the next call tries again
// and, with m_message set, asks for the message again.
qm_handle CMagiModel::model()
{
    if (!isEmpty())
        return qmHandle();
    const std::string file = std::string(m_name) + ".qmd";
    adopt(qa_read_pyrrin(file.c_str(), m_message ? 1 : 0));
    m_readFailed = isEmpty();
    return qmHandle();
}

// Sets the values on the one held model, not on a copy, and returns its handle, which stays owned
// by this object.
qm_handle CMagiModel::model_with_params(const char* text)
{
    qm_handle h = model();
    if (!h)
        return nullptr;
    const char* p = text ? text : "";
    while (*p) {
        const char* end = std::strchr(p, ';');
        const size_t n = end ? static_cast<size_t>(end - p) : std::strlen(p);
        // A field, name or value longer than its room is passed over whole:
        // a cut one would set another parameter or value.
        const std::string field(p, n);
        const size_t eq = field.find('=');
        // "L=1200" has n = 6 and eq = 1, so a name of 1 and a value of 4 characters. "L=", "=5"
        // and a field without "=" are passed over.
        if (n <= MAGI_PARAM_FIELD_MAX && eq != std::string::npos && eq > 0 && eq <= MAGI_PARAM_NAME_MAX &&
            n - eq - 1 > 0 && n - eq - 1 <= MAGI_PARAM_VALUE_MAX)
            qm_set_param_valuesz(h, field.substr(0, eq).c_str(), field.substr(eq + 1).c_str());
        if (!end)
            break;
        p = end + 1;
    }
    // Runs once after all values are set, before the caller draws or reads the model.
    qm_update(h);
    return h;
}

// Reads the file's bytes apart from the parsed model, so values set there don't reach them. The
// pointer is valid until release. The read is asked for without its own message, as the warning
// below names the model.
const void* CMagiModel::stream(HWND owner)
{
    if (m_stream)
        return m_stream;
    const std::string file = std::string(m_name) + ".qmd";
    int32_t length = 0;
    m_stream = qa_read_pyrrin_to_stream(file.c_str(), 0, &length);
    m_streamLength = m_stream ? length : 0;
    m_readFailed = m_stream == nullptr;
    if (!m_stream && m_message)
        cadexp_warnf(owner, 26310, "Error in reading Pyrrin:", " %s", m_name);
    return m_stream;
}

// The length is in hex digits, twice the bytes, and is 0 on failure. The caller frees the result
// with SysFreeString; the digits are kept for the next call.
BSTR CMagiModel::hex_bstr(HWND owner, int32_t* length)
{
    if (length)
        *length = 0;
    if (m_hex.len() == 0) {
        const void* bytes = stream(owner);
        if (!bytes)
            return nullptr;
        magi_model_hex(bytes, m_streamLength, m_hex);
    }
    BSTR out = SysAllocStringLen(m_hex.wsz(), static_cast<UINT>(m_hex.len()));
    if (out && length)
        *length = m_hex.len();
    return out;
}

// Gives 0 when there is no model, 1 when the model has no RFA value, and otherwise that value cut
// to a whole number. The defaults are set first so that values from an earlier call don't decide
// it.
int CMagiModel::rfa_mode()
{
    qm_handle h = model();
    if (!h)
        return 0;
    qm_set_params_default(h);
    double value = 0.0;
    if (qm_get_param_value(h, "RFA", &value) != 0)
        return 1;
    return static_cast<int>(value);
}

bool CMagiModel::store_qmd(HWND owner, qb_file_handle database)
{
    const void* bytes = stream(owner);
    if (!bytes)
        return false;
    qb_record* record = qbcreaterec(database, "QMD", m_name);
    if (!record)
        return false;
    const bool saved = qbsaverecwithahm(database, record, bytes, m_streamLength) == 0;
    // The record is released whether or not the save succeeded.
    qbreleaseatt(record);
    return saved;
}

bool CMagiModel::params_from_member_pairs(const cadfamily_pairs* pairs, char* out, int size)
{
    using magi_model_detail::head;
    // Declared before the model is read, so a failed read still leaves an empty text in the
    // buffer. The other params_from methods do the same.
    magi_model_detail::ParamText text(out, size);
    qm_handle h = model();
    if (!h)
        return false;
    // The count is held to the room of the items array, whatever the caller's structure says.
    const int npairs = pairs ? std::min<int>(pairs->count, CADFAMILY_PAIRS_MAX) : 0;
    for (const std::string& name : magi_model_detail::paramNames(h)) {
        for (int k = 0; k < npairs; ++k) {
            const std::string pairName = head(pairs->items[k].name, CADFAMILY_PAIR_NAME_SIZE);
            // Every pair of that name is added, in the pair's own spelling, where the property
            // methods take just the first match.
            if (_stricmp(pairName.c_str(), name.c_str()) == 0)
                text.item(pairName, head(pairs->items[k].value, CADFAMILY_PAIR_VALUE_SIZE));
        }
    }
    return true;
}

bool CMagiModel::params_from_properties(const qa_propar* pairs, int count, const char* accessories, char* out,
                                        int size)
{
    using magi_model_detail::head;
    magi_model_detail::ParamText text(out, size);
    qm_handle h = model();
    if (!h)
        return false;
    for (const std::string& name : magi_model_detail::paramNames(h)) {
        const int k = magi_model_detail::findPair(pairs, count, 0, name, "", true);
        if (k >= 0)
            text.item(head(pairs[k].key, sizeof pairs[k].key), head(pairs[k].value, sizeof pairs[k].value));
        // A name found both among the pairs and the accessories gives two items, with "=1" last.
        if (magi_model_detail::accessoryNamed(accessories, name.c_str()))
            text.accessory(name);
    }
    return true;
}

bool CMagiModel::params_from_plenum_properties(const qa_propar* pairs, int count, char* out, int size)
{
    using magi_model_detail::head;
    magi_model_detail::ParamText text(out, size);
    qm_handle h = model();
    if (!h)
        return false;
    for (const std::string& name : magi_model_detail::paramNames(h)) {
        // Case matters here, and the item gets the model's name, not the pair's key: the pair D =
        // 250 becomes "QD=250" for a parameter QD.
        const int k = magi_model_detail::findPair(pairs, count, 0, name, "Q", false);
        if (k >= 0)
            text.item(name, head(pairs[k].value, sizeof pairs[k].value));
    }
    return true;
}

// Adds after the *outcount entries already there, so the caller must set the count beforehand.
// Entries past outsize are left out and the result is still true. Pairs before index first are
// ignored.
bool CMagiModel::param_pairs_for_part(int first, const qa_propar* pairs, int count, const char* accessories,
                                      qa_propar* out, int* outcount, int outsize, bool hood)
{
    using magi_model_detail::head;
    qm_handle h = model();
    if (!h || !out || !outcount)
        return false;
    const bool jiq = std::strstr(m_name, "JIQ") != nullptr;
    const bool muq = std::strstr(m_name, "MUQ") != nullptr;
    auto add = [&](const std::string& key, const std::string& value) {
        if (*outcount >= outsize)
            return;
        qa_propar& p = out[(*outcount)++];
        std::memset(&p, 0, sizeof p);
        std::snprintf(p.key, sizeof p.key, "%s", key.c_str());
        std::snprintf(p.value, sizeof p.value, "%s", value.c_str());
    };
    for (const std::string& name : magi_model_detail::paramNames(h)) {
        // For a hood these size parameters are left out even when a pair or an accessory names
        // them.
        if (hood && ((jiq && (name == "D" || name == "DW")) || (muq && (name == "W" || name == "WR"))))
            continue;
        const int k = magi_model_detail::findPair(pairs, count, first, name, "", true);
        if (k >= 0)
            add(head(pairs[k].key, sizeof pairs[k].key), head(pairs[k].value, sizeof pairs[k].value));
        if (magi_model_detail::accessoryNamed(accessories, name.c_str()))
            add(name, "1");
    }
    return true;
}

// False means the model could not be read. Without a picture or a point 111 the result is true and
// *point keeps its value, so the caller should set it first.
bool CMagiModel::connection_point_111(const char* params, gm_point* point)
{
    magi_model_detail::Picture picture(*this, params);
    if (!picture.ok)
        return !isEmpty();
    gm_point found{};
    if (point && gm_connection_point_get(&picture.nodes.m, 111, &found, nullptr, nullptr, nullptr, nullptr, nullptr,
                                         nullptr) == 0)
        *point = found;
    return true;
}

bool CMagiModel::connection_points(const char* params, bool turn, gwarray* points)
{
    magi_model_detail::Picture picture(*this, params);
    if (!picture.ok)
        return !isEmpty();
    if (turn) {
        // Reversing both x and y is a half turn about z: (100, 50, 20) becomes (-100, -50, 20). It
        // has to be done before the points are read.
        const gm_point origin{0, 0, 0}, x{-1, 0, 0}, y{0, -1, 0}, z{0, 0, 1};
        gm_cs cs;
        gm_cs_init(&cs, &origin, &x, &y, &z);
        gm_model_trans_to_cs(&picture.nodes.m, &cs);
    }
    // Missing numbers are skipped and found points are appended to what the array holds, so a
    // point's place there doesn't tell its number.
    for (uint16_t number = 201; number <= 219; ++number) {
        gm_point p{};
        if (gm_connection_point_get(&picture.nodes.m, number, &p, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr) == 0 &&
            points)
            gwarray_append(points, &p);
    }
    return true;
}

bool CMagiModel::bounding_box(const char* params, gm_point* min, gm_point* max)
{
    magi_model_detail::Picture picture(*this, params);
    if (!picture.ok)
        return !isEmpty();
    gmk::ScopedModel faces;
    gm_point lo{}, hi{};
    // The box is measured on a face model made from the picture. If either step fails, min and max
    // stay as they were and the result is still true.
    if (gm_model_create_facemodel(&picture.nodes.m, &faces.m, 0) == 0 &&
        gm_model_get_bounding_box(&faces.m, &lo, &hi) == 0) {
        if (min)
            *min = lo;
        if (max)
            *max = hi;
    }
    return true;
}

bool CMagiModel::collar_lengths(const char* params, double* first, double* second)
{
    qm_handle h = model_with_params(params);
    if (!h)
        return false;
    double a = 0.0, b = 0.0;
    // Both lengths are needed: if one is missing the result is false and neither output is
    // changed.
    if (qm_get_param_value(h, "CL1", &a) != 0 || qm_get_param_value(h, "CL2", &b) != 0)
        return false;
    if (first)
        *first = a;
    if (second)
        *second = b;
    return true;
}
