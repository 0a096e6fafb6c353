/*
 * Reads a family source file line by line and drives a set of export functions with the result.
 * qpdsrc_line recognises a line by its keyword, stores its value in the shared state and returns
 * its kind; a line without a keyword is a member line and goes to qpdsrc_member. The loop in
 * qpdsrc_read_with reacts to that kind: header lines collect a definition, the first member line
 * after them begins the family, and the next header line ends it. Product groups are filled
 * alongside and written when another group or a header line follows, or at the end. Target hides
 * which of the two output modes is in use.
 */
#include "qpdsrc_reader.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "database/duv_database.h"
#include "gwpath.h"
#include "qpdsrc_member.h"

namespace qpdsrc_reader_detail {

enum { kLineSize = 400, kErrorLimit = 10, kNameLimit = 30, kGroupDescsMax = 29 };

// The order must match kKeywords, because keyword_of turns a table index into an enumerator. kNone
// also serves as the length of the table, so it has to stay last.
enum Keyword {
    kFamily, kSizingMode, kShape, kQtdClass, kQpdClass, kWidth, kHeight, kType, kPicName,
    kProductGroup, kGroupDesc, kOwnerGroup, kCode, kNone
};

// Tested in this order: a line is the first keyword it holds anywhere.
const char* const kKeywords[kNone] = {"FAMILY:", "SIZINGMODE:", "SHAPE:", "QTDCLASS:", "QPDCLASS:",
                                      "WIDTH:", "HEIGHT:", "TYPE:", "PICNAME:", "PRODUCTGROUP:",
                                      "GROUPDESC:", "OWNERGROUP:", "CODE:"};

// The match is case-sensitive and may lie anywhere in the line, not only at its start.
Keyword keyword_of(const char* line)
{
    for (int k = 0; k < kNone; ++k)
        if (std::strstr(line, kKeywords[k]))
            return static_cast<Keyword>(k);
    return kNone;
}

// The text after the first colon up to the next one, unchanged.
std::string value_of(const char* line)
{
    // "FAMILY: X:Y" gives " X": leading blanks stay, and family_line removes them for the name. A
    // line without a colon gives an empty text.
    const char* start = std::strchr(line, ':');
    if (!start)
        return std::string();
    ++start;
    const char* end = std::strchr(start, ':');
    return end ? std::string(start, end) : std::string(start);
}

// A text that is too long is cut without a message; family_line checks the length itself before
// calling this.
void copy_cut(char* field, size_t size, const std::string& text)
{
    const size_t n = std::min(text.size(), size - 1);
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

bool read_short(const std::string& text, int16_t* out)
{
    short v = 0;
    // out is written only on success, so callers keep their previous value when the text holds no
    // number.
    if (std::sscanf(text.c_str(), "%hd", &v) != 1)
        return false;
    *out = v;
    return true;
}

// An unreadable number gives 0, which the group handling treats as no group, since it tests ids
// with > 0.
int32_t read_long(const std::string& text)
{
    long v = 0;
    return std::sscanf(text.c_str(), "%ld", &v) == 1 ? static_cast<int32_t>(v) : 0;
}

// The fields are packed (unaligned): they are written through memcpy, never
// through a pointer of their type.
bool read_range(const std::string& text, void* range)
{
    int16_t values[3] = {};
    // All three numbers are required, as in "100,400,50"; blanks around the commas are accepted.
    // With fewer, the range keeps its old content. On success, 6 bytes are copied, so range must
    // point to three 16-bit values.
    if (std::sscanf(text.c_str(), "%hd ,%hd ,%hd", &values[0], &values[1], &values[2]) != 3)
        return false;
    std::memcpy(range, values, sizeof values);
    return true;
}

int sizing_line(const std::string& value, cadfamily_def* def)
{
    // Read into a local first, so a bad value leaves the mode of the definition unchanged.
    int16_t mode = 0;
    if (!read_short(value, &mode))
        return QPDSRC_ERROR;
    def->sizingmode = mode;
    return QPDSRC_HEADER;
}

int error_line(HWND window, int number, const char* english, const std::string& text)
{
    qpdsrc_show_text(window, number, english, text.c_str());
    return QPDSRC_ERROR;
}

int family_line(HWND window, const std::string& value, cadfamily_def* def)
{
    // The whole definition is cleared, so the family line must come before the other header lines
    // of its family. It is cleared even when the name is then refused: the empty name makes
    // qpdsrc_line reject the member lines that follow, instead of adding them to the previous
    // family.
    std::memset(def, 0, sizeof *def);
    const size_t start = value.find_first_not_of(' ');
    if (start == std::string::npos)
        return QPDSRC_ERROR;
    const std::string name = value.substr(start);
    // A longer name would run into the next family's key in the data file.
    if (name.size() > CADFAMILY_NAME_SIZE - 1)
        return error_line(window, 26028, "Error: Too long family name:", name);
    copy_cut(def->name, sizeof def->name, name);
    return QPDSRC_HEADER;
}

// Replaces the earlier list. Reading stops at the first item that is not a number or when the
// array is full: "1,3,x,4" stores 1 and 3.
void shape_line(const std::string& value, cadfamily_def* def)
{
    def->nshape = 0;
    size_t start = 0;
    while (def->nshape < CADFAMILY_SHAPE_MAX) {
        const size_t comma = value.find(',', start);
        int16_t v = 0;
        if (!read_short(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start), &v))
            break;
        def->shape[def->nshape++] = v;
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
}

void group_desc_line(const std::string& value, cadfamily_group* group)
{
    if (group->ndescs >= kGroupDescsMax)
        return;
    // The entry is taken before the value is read, so a malformed line still uses one, with
    // attribute 0 and an empty text. Further lines are ignored once kGroupDescsMax entries are
    // filled.
    cadfamily_desc& desc = group->descs[group->ndescs++];
    desc.attribute = 0;
    desc.text[0] = L'\0';
    int16_t attribute = 0;
    const size_t comma = value.find(',');
    if (comma == std::string::npos || !read_short(value.substr(0, comma), &attribute))
        return;
    desc.attribute = attribute;
    // Only the first comma separates, so the text itself may contain commas.
    const std::string text = value.substr(comma + 1);
    wchar_t wide[kLineSize] = L"";
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide, kLineSize);
    std::wcsncpy(desc.text, wide, CADFAMILY_DESC_CHARS - 1);
    desc.text[CADFAMILY_DESC_CHARS - 1] = L'\0';
}

// Gives the waiting id to the group. The id cannot be stored at the "PRODUCTGROUP:" line, because
// the previous group may still be in the record and has to be written first. An id that neither a
// description nor an owner follows is not written by itself.
void take_pending_group(qpdsrc_state* s)
{
    if (s->pendingGroup > 0) {
        s->group.id = s->pendingGroup;
        s->pendingGroup = 0;
    }
}

// The exports of one mode, so that the loop reads as the file does.
class Target {
public:
    // Keeps a reference to the exports, so they must outlive the target.
    Target(HWND window, const cadexp_family_exports& e, bool cads) : window_(window), e_(e), cads_(cads) {}
    bool create(const char* source, const char* output)
    {
        if (cads_) {
            // In CADS mode the output goes to the folder of the source file and the output name is
            // not used.
            char folder[MAX_PATH] = "";
            gwpath_dir(folder, source);
            return e_.cads_create_db(folder) >= 0;
        }
        handle_ = e_.magi_create_db(output);
        // The handle is needed by the other calls of this mode, and 0 means failure; the CADS call
        // reports failure with a negative number instead.
        return handle_ != 0;
    }
    void create_group(const cadfamily_group& group)
    {
        if (cads_)
            qpdsrc_show_text(window_, 26021, "Groups aren't implemented in Cads");
        else
            e_.magi_create_group(handle_, &group);
    }
    int begin(const cadfamily_def& def) { return cads_ ? e_.cads_begin_family(&def) : e_.magi_begin_family(handle_, &def); }
    void save(const cadfamily_member& m)
    {
        if (cads_)
            e_.cads_save_family_member(&m);
        else
            e_.magi_save_family_member(handle_, &m);
    }
    void end() { cads_ ? e_.cads_end_family() : e_.magi_end_family(handle_); }
    void close() { cads_ ? e_.cads_close_db() : e_.magi_close_db(handle_); }

private:
    HWND window_;
    const cadexp_family_exports& e_;
    bool cads_;
    int16_t handle_ = 0;
};

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Writes the group being filled, when it has an id, and clears it.
void flush_group(Target* target, cadfamily_group* group)
{
    // The record is cleared even when it has no id, so descriptions that stood before any group
    // number do not leak into the next group.
    if (group->id > 0)
        target->create_group(*group);
    std::memset(group, 0, sizeof *group);
}

} // namespace qpdsrc_reader_detail

std::unique_ptr<qpdsrc_state> qpdsrc_new_state()
{
    std::unique_ptr<qpdsrc_state> s(new qpdsrc_state);
    // The zeroed state is meaningful: no family name yet, no group, no pending id and no pending
    // code.
    std::memset(s.get(), 0, sizeof *s);
    return s;
}

// Changes only the state; writing is left to the caller, who must flush the group after
// QPDSRC_GROUP_DONE and after QPDSRC_HEADER.
int qpdsrc_line(HWND window, const char* line, qpdsrc_state* s)
{
    namespace d = qpdsrc_reader_detail;
    const d::Keyword keyword = d::keyword_of(line);
    const std::string value = d::value_of(line);
    cadfamily_def& def = s->def;
    switch (keyword) {
    case d::kFamily: return d::family_line(window, value, &def);
    case d::kSizingMode: return d::sizing_line(value, &def);
    case d::kShape: d::shape_line(value, &def); return QPDSRC_HEADER;
    case d::kQtdClass: d::copy_cut(def.qtdclass, sizeof def.qtdclass, value); return QPDSRC_HEADER;
    case d::kQpdClass: d::copy_cut(def.qpdclass, sizeof def.qpdclass, value); return QPDSRC_HEADER;
    case d::kWidth: return d::read_range(value, def.width) ? QPDSRC_HEADER : QPDSRC_ERROR;
    case d::kHeight: return d::read_range(value, def.height) ? QPDSRC_HEADER : QPDSRC_ERROR;
    case d::kType: d::copy_cut(def.type, sizeof def.type, value); return QPDSRC_HEADER;
    case d::kPicName: d::copy_cut(def.picname, sizeof def.picname, value); return QPDSRC_HEADER;
    case d::kProductGroup:
        // The new id waits outside the group record, so clearing the finished group in flush_group
        // does not lose it.
        s->pendingGroup = d::read_long(value);
        return s->group.id > 0 ? QPDSRC_GROUP_DONE : QPDSRC_CONSUMED;
    case d::kGroupDesc:
        d::take_pending_group(s);
        d::group_desc_line(value, &s->group);
        return QPDSRC_CONSUMED;
    case d::kOwnerGroup:
        d::take_pending_group(s);
        // The same keyword serves two records: the owner belongs to the group while one is being
        // filled, and otherwise to the family. A preceding header line has already flushed the
        // group, so an owner line after "FAMILY:" reaches the definition.
        if (s->group.id > 0) {
            s->group.ownergroup = d::read_long(value);
            return QPDSRC_CONSUMED;
        }
        def.ownergroup = d::read_long(value);
        return QPDSRC_HEADER;
    case d::kCode:
        // The member is cleared here and not again at the member line, so that the code text
        // survives until then.
        std::memset(&s->member, 0, sizeof s->member);
        if (value.empty())
            return QPDSRC_ERROR;
        d::copy_cut(s->member.codetext, sizeof s->member.codetext, value);
        s->codePending = true;
        return QPDSRC_CONSUMED;
    case d::kNone: break;
    }
    // A member line needs a family; the name is empty before the first valid "FAMILY:" line and
    // after a refused one.
    if (!def.name[0])
        return QPDSRC_ERROR;
    // qpdsrc_member writes only what its line supplies, so without this the values of the previous
    // member would remain.
    if (!s->codePending)
        std::memset(&s->member, 0, sizeof s->member);
    // Reset before the line is read, so a code text holds for one member line even when that line
    // fails.
    s->codePending = false;
    return qpdsrc_member(window, line, &s->member, d::kNameLimit) == 0 ? QPDSRC_MEMBER : QPDSRC_ERROR;
}

int qpdsrc_read_with(HWND window, const cadexp_family_exports& exports, int cads, const char* source,
                     const char* output)
{
    namespace d = qpdsrc_reader_detail;
    // From here on each way out has to call duv_endread, as the catalogue is open for reading.
    if (duv_beginread() < 0)
        return -1;
    // Opened before the target is created, so a missing source leaves no new output behind. A null
    // source name is handled like a file that does not open.
    std::unique_ptr<std::FILE, d::FileCloser> file(source ? std::fopen(source, "r") : nullptr);
    if (!file) {
        qpdsrc_show_text(window, 26009, "Cannot open source file");
        duv_endread();
        return -1;
    }
    d::Target target(window, exports, cads != 0);
    if (!target.create(source, output)) {
        duv_endread();
        return -1;
    }
    std::unique_ptr<qpdsrc_state> s = qpdsrc_new_state();
    // beginPending means that header lines came and the family is not begun yet, familyOpen that
    // end() is owed, and accepting that members may be saved.
    bool beginPending = false, familyOpen = false, accepting = false;
    int errors = 0;
    bool stopped = false;
    char line[d::kLineSize];
    while (!stopped && gwfile_read_line(file.get(), line, sizeof line, nullptr) > 0) {
        switch (qpdsrc_line(window, line, s.get())) {
        case QPDSRC_HEADER:
            beginPending = true;
            // The error count starts again with each good header line, so the limit applies to the
            // bad lines since the last one.
            errors = 0;
            d::flush_group(&target, &s->group);
            if (familyOpen)
                target.end();
            familyOpen = accepting = false;
            break;
        case QPDSRC_MEMBER:
            // The family is begun only at its first member, when its header lines are complete; a
            // family without members is never begun. If begin fails, beginPending stays set: this
            // member is skipped and the next one tries again.
            if (beginPending && target.begin(s->def) != -1) {
                accepting = familyOpen = true;
                beginPending = false;
            }
            if (accepting)
                target.save(s->member);
            break;
        case QPDSRC_GROUP_DONE: d::flush_group(&target, &s->group); break;
        case QPDSRC_ERROR:
            if (++errors >= d::kErrorLimit) {
                qpdsrc_show_text(window, 26017, "Invalid source file!");
                stopped = true;
            }
            break;
        default: break;
        }
    }
    // The last group is written like one that a header line completes.
    if (!stopped)
        d::flush_group(&target, &s->group);
    if (familyOpen)
        target.end();
    target.close();
    duv_endread();
    return 0;
}

int qpdsrc_read(HWND window, int cads, const char* source, const char* output)
{
    const cadexp_family_exports* exports = cadexp_family_module_exports();
    return exports ? qpdsrc_read_with(window, *exports, cads, source, output) : -1;
}
