// The CADS family export: the family state between the driver's calls and
// the rows of each member and family.
#include <windows.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/cadexp_exports.h"
#include "base/cadexp_log.h"
#include "base/cadexp_lookup.h"
#include "base/cadexp_techdb.h"
#include "base/cadfamily_bounds.h"
#include "beams/qpbe_airflow.h"
#include "beams/qpbe_code.h"
#include "cads/cads_calc.h"
#include "cads/cads_files.h"
#include "cads/cads_symbol.h"

namespace cads_exports_detail {

// Chosen from the kind class when a family begins; it decides which pair of files gets the rows
// and which columns they have.
enum { KIND_TERMINAL = 0, KIND_FIRE = 1, KIND_CONTROL = 2 };
// TITLE_MAX does not count the terminating zero.
enum { PARTEXT_SIZE = CADFAMILY_PARTEXT_SIZE * 4, TITLE_MAX = 100 };

const char kMaker[] = "ARVELA";
// Windows-1252 bytes, like the column headers; fills the last column of the AQ beam rows, which
// the other rows leave empty.
const char kAqHint[] = "Paineh\xe4vi\xf6 sy\xf6tett\xe4v\xe4 k\xe4sin, jos osa ilmavirrasta tulee VOJ raosta";

// Lives from one begin call to the next. The begin call fills the fixed part; the member calls add
// title, installation codes and count, which the end call needs for the family row. That is why
// the family row is written after its size rows.
struct Family {
    std::string name;
    std::string type;
    std::string qtdclass;
    std::string kindclass;
    std::string picname;
    int kind = KIND_TERMINAL;
    std::string installation;
    std::string title;
    // Counts save calls, including members whose flow data is then not found.
    int members = 0;
    int16_t ranges[6] = {};    // width start, stop, step, height start, stop, step
    cads_shape shape = {};
};

// The driver's calls carry no handle, so they all work on this one family; families must be
// exported one after another.
Family& family()
{
    static Family f;
    return f;
}

// Only logs the message; whether the row is still written is up to the caller.
void memberError(const char* name, const char* message)
{
    const Family& f = family();
    cadexp_log_member_error(f.kindclass.c_str(), f.name.c_str(), name, message);
}

// The member's installation codes in the CADS terms, added to the family's list.
void addInstallation(const cadfamily_member& m, const char* partext)
{
    // Example: "C,FD,W" adds "P1,P3,V1" to an empty list.
    char codes[CADEXP_INSTALLATION_SIZE] = {};
    cadexp_read_installation(family().qtdclass.c_str(), m.code, partext, codes, sizeof codes);
    std::string& list = family().installation;
    const char* p = codes;
    while (*p) {
        const char* comma = std::strchr(p, ',');
        const std::string raw = comma ? std::string(p, comma) : std::string(p);
        p = comma ? comma + 1 : p + std::strlen(p);
        std::string field;
        // Only the first three characters count, and blanks among them are dropped, so " FD" still
        // matches "FD".
        for (char c : raw.substr(0, 3))
            if (c != ' ')
                field += c;
        const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(field.empty() ? ' ' : field[0])));
        // "FD" must be tested before the bare F, or it would end up as P2. A field that matches
        // nothing, an empty one included, is skipped.
        const char* cads = first == 'C' ? "P1"
                           : first == 'W' ? "V1"
                           : _stricmp(field.c_str(), "FD") == 0 ? "P3"
                           : first == 'F' ? "P2"
                                          : nullptr;
        // The list is shared by the whole family, so a code that an earlier member brought is not
        // repeated.
        if (cads && list.find(cads) == std::string::npos)
            list += (list.empty() ? "" : ",") + std::string(cads);
    }
}

std::string fullCode(const cadfamily_member& m)
{
    return m.plenumcode[0] ? std::string(m.code) + "+" + m.plenumcode : std::string(m.code);
}

std::string soundColumn(const qpca_flowdatatype& fd, float k, float position, float level)
{
    // A k this small means no value; the bisection is skipped.
    if (k <= 0.01f)
        return "0";
    return cads_number(cads_sound_airflow(&fd, position, level), 1);
}

// The three k values, then for each of them the sound airflows at the four levels.
void appendKColumns(std::vector<std::string>& row, const qpca_flowdatatype& fd, const float* ks,
                    const float* positions, const float* levels)
{
    // The order follows the file's columns: k minimum, middle, maximum, then four levels for the
    // minimum, four for the middle and four for the maximum.
    for (int i = 0; i < 3; ++i)
        row.push_back(cads_number(ks[i], 5));
    for (int i = 0; i < 3; ++i)
        for (int l = 0; l < 4; ++l)
            row.push_back(soundColumn(fd, ks[i], positions[i], levels[l]));
}

// One size row of the member (its flow data found).
void sizeRow(const cadfamily_member& m, const char* partext, qpca_flowdatatype* fd)
{
    const Family& f = family();
    // Must come first: the k calculation rejects velocity data, and the symbol and sound airflows
    // are to see the same converted record.
    cads_to_airflows(fd);
    std::string symbol;
    const bool symbolOk = f.kind == KIND_TERMINAL
                              ? cads_terminal_symbol(f.qtdclass.c_str(), f.shape, m, partext, *fd, &symbol)
                              : cads_damper_symbol(f.qtdclass.c_str(), f.shape, m, partext, *fd, &symbol);
    // A failed symbol or k calculation is logged but does not stop the row; k values that could
    // not be found are written as zeros, which keeps the columns in place.
    if (!symbolOk)
        memberError(m.name, "Symboltype build error!");
    cads_k k{};
    if (cads_k_values(fd, &k) != 0)
        memberError(m.name, "K -coefficient calculation error!");
    const float ks[3] = {k.kmin, k.kmid, k.kmax};
    const float positions[3] = {k.posmin, k.posmid, k.posmax};
    std::vector<std::string> row;
    if (f.kind == KIND_TERMINAL) {
        // Nine leading fields, 15 of k and sound, then attenuation and hint make the 26 columns of
        // the file. Empty strings hold the place of columns without a value.
        row = {kMaker, f.name, m.name, cads_connection_size(fd), "", "", fullCode(m), symbol, ""};
        const float levels[4] = {20, 25, 30, 35};
        appendKColumns(row, *fd, ks, positions, levels);
        row.push_back(cads_attenuation(fd));
        row.push_back("");
        cads_files_row(CADS_TERMINAL_SIZES, row);
        // Collected for terminals only, as theirs is the only family row with an installation
        // column.
        addInstallation(m, partext);
    } else if (f.kind == KIND_FIRE) {
        // A fire damper row carries the maximum k alone and no sound columns.
        row = {kMaker, f.name, cads_connection_size(fd), "", symbol, "", cads_number(k.kmax, 5), ""};
        cads_files_row(CADS_FIRE_SIZES, row);
    } else {
        // Six leading fields, 15 of k and sound, then correction and hint: 23 columns. The sound
        // levels are higher than for terminals, 30 to 60 dB(A).
        row = {kMaker, f.name, cads_connection_size(fd), "", symbol, ""};
        const float levels[4] = {30, 40, 50, 60};
        appendKColumns(row, *fd, ks, positions, levels);
        row.push_back(cads_spectrum_correction(fd));
        row.push_back("");
        cads_files_row(CADS_CONTROL_SIZES, row);
    }
}

// The member with parameter $A set to the position (the pair added when missing).
void setPosition(cadfamily_member* m, float position)
{
    char value[CADFAMILY_PAIR_VALUE_SIZE];
    std::snprintf(value, sizeof value, "%0.1f", position);
    int at = -1;
    // If the name occurs more than once, the last pair is the one set.
    for (int i = 0; i < m->pairs.count; ++i)
        if (cadfamily_text(m->pairs.items[i].name) == "$A")
            at = i;
    if (at < 0) {
        // With the pair list full the member is left as it was.
        if (m->pairs.count >= CADFAMILY_PAIRS_MAX)
            return;
        at = m->pairs.count++;
        // Three bytes: the name and its terminating zero.
        std::memcpy(m->pairs.items[at].name, "$A", 3);
    }
    // Clearing the field first removes the tail of a longer old value and supplies the end of the
    // new one, which is copied without its zero.
    std::memset(m->pairs.items[at].value, 0, sizeof m->pairs.items[at].value);
    std::memcpy(m->pairs.items[at].value, value, std::strlen(value));
}

// The AQ beam row: the beam at its minimum, middle and maximum AQ position.
int aqRow(const cadfamily_member& m, const char* partext)
{
    const Family& f = family();
    float lo = 0, hi = 0;
    qpbe_get_aqpos_limits(cadexp_techdb_handle(), m.code, partext, &lo, &hi);
    // Limits of 0 and 10 give the positions 0, 5 and 10.
    const float positions[3] = {lo, (lo + hi) / 2, hi};
    auto fds = std::make_unique<qpca_flowdatatype[]>(3);
    for (int i = 0; i < 3; ++i) {
        // Each position gets a fresh copy, so the caller's member keeps its own $A value.
        auto copy = std::make_unique<cadfamily_member>(m);
        setPosition(copy.get(), positions[i]);
        // One position without flow data drops the whole row, since its columns need all three.
        if (cadexp_member_flowdata(f.qtdclass.c_str(), f.kindclass.c_str(), copy.get(), &fds[i], 0) != 0) {
            memberError(m.name, "Flowdata not found!");
            return -1;
        }
        cads_to_airflows(&fds[i]);
    }
    std::string symbol;
    // Symbol, connection size and attenuation come from the data at the minimum position.
    if (!cads_terminal_symbol(f.qtdclass.c_str(), f.shape, m, partext, fds[0], &symbol))
        memberError(m.name, "Symboltype build error!");
    cads_k k[3] = {};
    for (int i = 0; i < 3; ++i)
        if (cads_k_values(&fds[i], &k[i]) != 0)
            memberError(m.name, "K -coefficient calculation error!");
    std::vector<std::string> row = {kMaker, f.name, m.name, cads_connection_size(&fds[0]), "", "", fullCode(m),
                                    symbol, ""};
    // Each position has flow data of its own, and its maximum k fills one of the three k columns,
    // unlike a size row, where all three come from one record.
    for (int i = 0; i < 3; ++i)
        row.push_back(cads_number(k[i].kmax, 5));
    for (int i = 0; i < 3; ++i)
        for (float level : {20.0f, 25.0f, 30.0f, 35.0f})
            row.push_back(soundColumn(fds[i], k[i].kmax, k[i].posmax, level));
    row.push_back(cads_attenuation(&fds[0]));
    row.push_back(kAqHint);
    cads_files_row(CADS_TERMINAL_SIZES, row);
    addInstallation(m, partext);
    return 0;
}

// The text with its first placeholder replaced by the value; false when it has none.
bool replaceFirst(std::string& text, const char* placeholder, int16_t value)
{
    const size_t at = text.find(placeholder);
    if (at == std::string::npos)
        return false;
    char number[8];
    std::snprintf(number, sizeof number, "%hd", value);
    text.replace(at, std::strlen(placeholder), number);
    return true;
}

// Values start, start + step ... up to stop; a step below 1 gives the start alone.
std::vector<int16_t> rangeValues(const int16_t* range)
{
    std::vector<int16_t> values;
    // Counting in int keeps the last step from overflowing 16 bits. 100 to 250 by 100 gives 100
    // and 200; a start above the stop gives nothing; three zeros give the single value 0. For a
    // start of 0 or more, 32768 leads past the largest possible stop.
    for (int v = range[0]; v <= range[1]; v += range[2] > 0 ? range[2] : 32768)
        values.push_back(static_cast<int16_t>(v));
    return values;
}

// A member of a family with size ranges: one row per width and height.
int rangedRows(const cadfamily_member& m)
{
    const Family& f = family();
    const std::string code = m.code;
    // Without both placeholders each size would have the same code. This is logged and returns 0,
    // so the member adds no rows but does not count as a failure.
    if (code.find("{B}") == std::string::npos || code.find("{H}") == std::string::npos) {
        memberError(m.name, ("No {B} and {H} in the code " + code).c_str());
        return 0;
    }
    // Widths run outside, heights inside: "DIX-{B}-{H}" gives DIX-100-100, DIX-100-200 and so on
    // before DIX-200-100.
    for (int16_t w : rangeValues(f.ranges)) {
        for (int16_t h : rangeValues(f.ranges + 3)) {
            auto copy = std::make_unique<cadfamily_member>(m);
            std::string expanded = code;
            replaceFirst(expanded, "{B}", w);
            replaceFirst(expanded, "{H}", h);
            std::string name = m.name;
            // The name is used only if it takes both values; otherwise, even when half replaced,
            // it gives way to the expanded code.
            const bool named = !name.empty() && replaceFirst(name, "{B}", w) && replaceFirst(name, "{H}", h);
            if (!named)
                name = expanded;
            std::snprintf(copy->code, sizeof copy->code, "%s", expanded.c_str());
            std::snprintf(copy->name, sizeof copy->name, "%s", name.c_str());
            char partext[PARTEXT_SIZE] = {};
            cadexp_params_text(&copy->pairs, partext, sizeof partext);
            auto fd = std::make_unique<qpca_flowdatatype>();
            // The first size without flow data ends the member; the rows of earlier sizes stay in
            // the file.
            if (cadexp_member_flowdata(f.qtdclass.c_str(), f.kindclass.c_str(), copy.get(), fd.get(), 0) != 0) {
                memberError(copy->name, "Flowdata not found!");
                return -1;
            }
            sizeRow(*copy, partext, fd.get());
        }
    }
    return 0;
}

} // namespace cads_exports_detail

int WINAPI tavcads_create_db(const char* folder)
{
    // The exports below make the same test: without an open technical database they return -1 and
    // write nothing.
    if (cadexp_techdb_handle() < 0)
        return -1;
    if (cads_files_open(folder) != 0)
        return -1;
    // Reached only once the files are open, so a failed start leaves the earlier log messages in
    // place.
    cadexp_log_reset();
    return 0;
}

int WINAPI tavcads_begin_family(const cadfamily_def* source)
{
    namespace ed = cads_exports_detail;
    if (cadexp_techdb_handle() < 0 || !source)
        return -1;
    // Bounding is done on a copy, so the caller's record is not altered.
    cadfamily_def def = *source;
    cadfamily_bound_def(&def);
    ed::Family& f = ed::family();
    // Drops everything the previous family collected, its member count and title included.
    f = ed::Family();
    f.name = def.name;
    f.type = def.type;
    f.qtdclass = def.qtdclass;
    // The qpdclass, when given, takes precedence for the kind, the direction letter and the log;
    // qtdclass is kept for the lookups and symbols.
    f.kindclass = def.qpdclass[0] ? def.qpdclass : def.qtdclass;
    f.picname = def.picname;
    f.kind = f.kindclass == "QEJ" ? ed::KIND_FIRE : f.kindclass == "QEW" ? ed::KIND_CONTROL : ed::KIND_TERMINAL;
    std::memcpy(f.ranges, def.width, sizeof def.width);
    std::memcpy(f.ranges + 3, def.height, sizeof def.height);
    if (def.nshape > 0) {
        std::memcpy(f.shape.values, def.shape, sizeof f.shape.values);
        f.shape.count = def.nshape;
    }
    return 0;
}

int WINAPI tavcads_save_family_member(const cadfamily_member* source)
{
    namespace ed = cads_exports_detail;
    if (cadexp_techdb_handle() < 0 || !source)
        return -1;
    const auto copy = cadfamily_bounded_copy(source);
    const cadfamily_member& m = *copy;
    ed::Family& f = ed::family();
    // The family title comes from the first member alone, from its first description with
    // attribute 1510; later members cannot change it.
    if (++f.members == 1) {
        for (int i = 0; i < m.ndescs; ++i) {
            if (m.descs[i].attribute != 1510)
                continue;
            char title[ed::TITLE_MAX + 1] = {};
            // The buffer is zeroed and one byte longer than the size passed, so the title is
            // terminated whatever the call writes.
            WideCharToMultiByte(CP_ACP, 0, m.descs[i].text, -1, title, ed::TITLE_MAX, nullptr, nullptr);
            f.title = title;
            break;
        }
    }
    char partext[ed::PARTEXT_SIZE] = {};
    cadexp_params_text(&m.pairs, partext, sizeof partext);
    bool ranged = false;
    // One value above 0 among the six is enough to make the family ranged.
    for (int16_t v : f.ranges)
        ranged = ranged || v > 0;
    // Tested before the AQ case, so a ranged family never gets an AQ row.
    if (ranged)
        return ed::rangedRows(m);
    // An AQ beam outside the terminal kind returns 0 without a row.
    if (f.qtdclass == "NEJ" && qpbe_has_aq(partext) == 1)
        return f.kind == ed::KIND_TERMINAL ? ed::aqRow(m, partext) : 0;
    auto fd = std::make_unique<qpca_flowdatatype>();
    if (cadexp_member_flowdata(f.qtdclass.c_str(), f.kindclass.c_str(), &m, fd.get(), 0) != 0) {
        ed::memberError(m.name, "Flowdata not found!");
        return -1;
    }
    ed::sizeRow(m, partext, fd.get());
    return 0;
}

int WINAPI tavcads_end_family(void)
{
    namespace ed = cads_exports_detail;
    if (cadexp_techdb_handle() < 0)
        return -1;
    const ed::Family& f = ed::family();
    // A family without save calls gets no family row.
    if (f.members < 1)
        return 0;
    // The name is cut at its first '*' and loses trailing blanks: "Abc *2" with the title "Grille"
    // becomes "Abc, Grille". Without a '*' the whole name is used.
    std::string title = f.name.substr(0, f.name.find('*'));
    while (!title.empty() && title.back() == ' ')
        title.pop_back();
    title += ", " + f.title;
    if (f.kind == ed::KIND_TERMINAL) {
        // T for MEZ and NEJ, P for QUN, E for the rest.
        const char* direction = f.kindclass == "MEZ" || f.kindclass == "NEJ" ? "T" : f.kindclass == "QUN" ? "P" : "E";
        cads_files_row(CADS_TERMINAL_FAMILIES, {ed::kMaker, f.name, f.installation, direction, "", title});
    } else if (f.kind == ed::KIND_FIRE) {
        cads_files_row(CADS_FIRE_FAMILIES, {ed::kMaker, f.name, f.type, title, f.picname});
    } else {
        cads_files_row(CADS_CONTROL_FAMILIES, {ed::kMaker, f.name, f.type, title});
    }
    return 0;
}

int WINAPI tavcads_close_db(void)
{
    if (cadexp_techdb_handle() < 0)
        return -1;
    // The log is shown before the files are closed.
    cadexp_log_show(CADEXP_LOG_TITLE_CADS);
    cads_files_close();
    return 0;
}
