// The command language of the scripted calculation: one "key: value" line
// at a time changes the script state.
#include "script/tavspe_state.h"

#include "script/qdgr_diagram.h"

#include "gwstr.h"
#include "language/qlg_message.h"

#include <cmath>
#include <cstdio>
#include <cstring>

// Turns one "key: value" line into changes of the shared script state tavspe_st, which is defined
// here. tavspe_command_run splits the line, finds the key in kKeys and hands its index and the
// value's comma-separated items to apply, which stores plain values itself and leaves lists and
// linked settings to the set functions. Those also clear the inputs that a new one replaces, so
// the order of the lines in a script matters. Some diagram settings are passed on to the qdgr
// functions as well.
tavspe_statetype tavspe_st;

namespace tavspe_command_detail {

// The comma-separated items of one command value.
class Items {
public:
    // Keeps only the pointer, so the text must outlive the object; the value buffer of
    // tavspe_command_run does.
    explicit Items(const char* value) : value_(value) {}
    // Item i into buf; false when the value has fewer items.
    bool get(int i, char* buf) const
    {
        return gwstr_field(buf, value_, ',', i, TAVSPE_FIELD_SIZE) != nullptr;
    }
    // When the item is absent or does not begin with a number, *out keeps its former value, so a
    // failed read straight into the state changes nothing.
    bool readFloat(int i, float* out) const
    {
        char buf[TAVSPE_FIELD_SIZE];
        return get(i, buf) && std::sscanf(buf, "%f", out) == 1;
    }
    // Takes the leading whole number only: "12.7" gives 12 and is no error.
    bool readShort(int i, int16_t* out) const
    {
        char buf[TAVSPE_FIELD_SIZE];
        return get(i, buf) && std::sscanf(buf, "%hd", out) == 1;
    }
    // One more than the number of commas, so "1,,3" counts as three items and an empty value as
    // one.
    int count() const
    {
        int n = 1;
        for (const char* p = value_; *p != '\0'; ++p)
            n += *p == ',';
        return n;
    }

private:
    const char* value_;
};

// Reads up to TAVSPE_LIST_MAX floats into list; the values before a failing
// one stay.
bool readList(const Items& items, tavspe_listtype* list)
{
    list->n = 0;
    // Items beyond TAVSPE_LIST_MAX are dropped without an error.
    const int n = items.count() < TAVSPE_LIST_MAX ? items.count() : TAVSPE_LIST_MAX;
    for (int i = 0; i < n; ++i) {
        if (!items.readFloat(i, &list->v[i]))
            return false;
        list->n = static_cast<int16_t>(i + 1);
    }
    return true;
}

// Values go straight to their targets: "5,4,x" for ROOMSIZE changes the first two sizes and then
// returns false.
bool readFloats(const Items& items, float* const* outs, int n)
{
    for (int i = 0; i < n; ++i)
        if (!items.readFloat(i, outs[i]))
            return false;
    return true;
}

// Raises a count below 2 to 2, because logPoint divides by the count less one. A failed read
// leaves the old count alone.
bool readCount(const Items& items, int16_t* count)
{
    int16_t v = 0;
    if (!items.readShort(0, &v))
        return false;
    *count = v < 2 ? 2 : v;
    return true;
}

// Has to follow a change of any value passed here, since the diagram is handed values and not the
// state. With the defaults the first argument is 18 - 24 = -6.
void mirrorDiagram()
{
    const tavspe_statetype& s = tavspe_st;
    qdgr_set_script(s.ts - s.tr, s.qdgrvelocity, s.qdgrlevels, s.qdgroffsetdp);
}

// A lone -1, within 0.01, withdraws the pressures and leaves a and lpa as they are. Any other list
// replaces dpt and clears both, even when an item fails and dpt holds just the values before it.
bool setDpt(const Items& items)
{
    tavspe_statetype& s = tavspe_st;
    tavspe_listtype list{};
    const bool ok = readList(items, &list);
    if (ok && list.n == 1 && std::fabs(list.v[0] + 1.0f) < 0.01f) {
        s.dpt.n = 0;
        return true;
    }
    s.dpt = list;
    s.a.n = 0;
    s.lpa.n = 0;
    return ok;
}

// The count is dropped before reading, so a QVLIST that fails still ends an earlier QVCOUNT.
bool setQv(const Items& items)
{
    tavspe_st.qvcount = 0;
    return readList(items, &tavspe_st.qv);
}

// Parses before clearing, so an unreadable count leaves the lists intact. dpt stays, because
// pointsDamper spreads the count over the airflow range of each pressure.
bool setQvCount(const Items& items)
{
    tavspe_statetype& s = tavspe_st;
    if (!readCount(items, &s.qvcount))
        return false;
    s.qv.n = s.a.n = s.lpa.n = 0;
    return true;
}

// qv stays, so that pointsDamper can combine ALIST with QVLIST.
bool setA(const Items& items)
{
    tavspe_st.dpt.n = 0;
    return readList(items, &tavspe_st.a);
}

// With maxflag 1 the searches may settle for their last trial when the level is out of reach. a
// and qv are kept, because pointsDamper searches the level for each of their values.
bool setLpaList(const Items& items, int16_t maxflag)
{
    tavspe_statetype& s = tavspe_st;
    s.lpamax = maxflag;
    s.dpt.n = 0;
    s.qvcount = 0;
    return readList(items, &s.lpa);
}

bool setTw1(const Items& items)
{
    tavspe_st.tw1count = 0;
    return readList(items, &tavspe_st.tw1);
}

// The list goes only once the count has been read, whereas setTw1 drops the count first.
bool setTw1Count(const Items& items)
{
    if (!readCount(items, &tavspe_st.tw1count))
        return false;
    tavspe_st.tw1.n = 0;
    return true;
}

// dtw, qmw and qmwcount exclude one another, so each of their three setters clears the other two.
bool setDtw(const Items& items)
{
    tavspe_st.qmw.n = 0;
    tavspe_st.qmwcount = 0;
    return readList(items, &tavspe_st.dtw);
}

bool setQmw(const Items& items)
{
    tavspe_st.dtw.n = 0;
    tavspe_st.qmwcount = 0;
    return readList(items, &tavspe_st.qmw);
}

bool setQmwCount(const Items& items)
{
    if (!readCount(items, &tavspe_st.qmwcount))
        return false;
    tavspe_st.qmw.n = tavspe_st.dtw.n = 0;
    return true;
}

// The word may stand anywhere in the item but must be in capitals: "MID,off" stores 50, then fails
// with ninduction at 1.
bool setInduction(const Items& items)
{
    tavspe_statetype& s = tavspe_st;
    s.ninduction = 0;
    const int n = items.count() < 3 ? items.count() : 3;
    char buf[TAVSPE_FIELD_SIZE];
    for (int i = 0; i < n; ++i) {
        items.get(i, buf);
        if (std::strstr(buf, "OFF") != nullptr)
            s.induction[i] = 0;
        else if (std::strstr(buf, "MID") != nullptr)
            s.induction[i] = 50;
        else if (std::strstr(buf, "MAX") != nullptr)
            s.induction[i] = 100;
        else
            return false;
        s.ninduction = static_cast<int16_t>(i + 1);
    }
    return true;
}

// Codes longer than their slot are refused: cutting one could make another
// real code.
bool setOutput(const Items& items)
{
    tavspe_statetype& s = tavspe_st;
    s.noutputs = 0;
    const int n = items.count() < TAVSPE_OUTPUTS_MAX ? items.count() : TAVSPE_OUTPUTS_MAX;
    char buf[TAVSPE_FIELD_SIZE];
    for (int i = 0; i < n; ++i) {
        items.get(i, buf);
        // A code of exactly the slot size is refused too, as strcpy also writes the terminating
        // zero.
        if (std::strlen(buf) >= TAVSPE_OUTPUT_SIZE)
            return false;
        std::strcpy(s.outputs[i], buf);
        s.noutputs = static_cast<int16_t>(i + 1);
    }
    return true;
}

// All four items are read before anything is stored, so a bad line leaves both state and diagram
// unchanged.
bool setQdgrSet(const Items& items)
{
    tavspe_statetype& s = tavspe_st;
    float v = 0.0f;
    int16_t l[3] = {};
    if (!items.readFloat(0, &v) || !items.readShort(1, &l[0]) || !items.readShort(2, &l[1]) ||
        !items.readShort(3, &l[2]))
        return false;
    s.qdgrvelocity = v;
    std::memcpy(s.qdgrlevels, l, sizeof l);
    mirrorDiagram();
    return true;
}

// Afterwards exactly one of vrange and qvrange is 1, so the later command wins; the limits of the
// other range keep their values.
bool setRange(const Items& items, bool velocity)
{
    tavspe_statetype& s = tavspe_st;
    float lo = 0.0f, hi = 0.0f;
    if (!items.readFloat(0, &lo) || !items.readFloat(1, &hi))
        return false;
    s.vrange = velocity ? 1 : 0;
    s.qvrange = velocity ? 0 : 1;
    (velocity ? s.vlow : s.qvlow) = lo;
    (velocity ? s.vhigh : s.qvhigh) = hi;
    return true;
}

// A number outside 0 to 2 leaves the mode as it was and still counts as success; only an
// unreadable one fails.
bool setDpMode(const Items& items)
{
    int16_t mode = 0;
    if (!items.readShort(0, &mode))
        return false;
    if (mode >= 0 && mode <= 2)
        tavspe_st.qdgrdpmode = mode;
    return true;
}

// The sizes are not kept in tavspe_st; they go to the diagram once all three are read.
bool setQdgrSize(const Items& items)
{
    int16_t v[3] = {};
    for (int i = 0; i < 3; ++i)
        if (!items.readShort(i, &v[i]))
            return false;
    qdgr_set_size(v[0], v[1], v[2]);
    return true;
}

// The case numbers are positions in kKeys, so a key inserted or moved there shifts the cases: TR
// is entry 3 and TS entry 5. New keys are simplest to add at the end.
bool apply(int command, const Items& items)
{
    tavspe_statetype& s = tavspe_st;
    switch (command) {
    case 0: return items.readShort(0, &s.method);
    case 1: {
        float* const outs[] = {&s.room[0], &s.room[1], &s.room[2]};
        return readFloats(items, outs, 3);
    }
    case 2: {
        float* const outs[] = {&s.ozheight, &s.ozdistance};
        return readFloats(items, outs, 2);
    }
    case 3:
    case 5: {
        if (!items.readFloat(0, command == 3 ? &s.tr : &s.ts))
            return false;
        mirrorDiagram();
        return true;
    }
    case 4: return items.readFloat(0, &s.rhr);
    case 6: {
        float v = 0.0f;
        for (int i = 0; i < 3; ++i) {
            if (!items.readFloat(i, &v))
                return false;
            s.inst[i] = v;
        }
        return true;
    }
    case 7: return setDpt(items);
    case 8: return setQv(items);
    case 9: return setQvCount(items);
    case 10: return setA(items);
    case 11: return setLpaList(items, 0);
    case 12: return setLpaList(items, 1);
    case 13: return setTw1(items);
    case 14: return setTw1Count(items);
    case 15: return setDtw(items);
    case 16: return setQmw(items);
    case 17: return setQmwCount(items);
    case 18: return setInduction(items);
    case 19: return items.readFloat(0, &s.soundlevel);
    case 20: return setOutput(items);
    case 21: return setQdgrSet(items);
    case 22: return setRange(items, true);
    case 23: return setRange(items, false);
    case 24: return setDpMode(items);
    case 25: return items.readShort(0, &s.qdgrlpamode);
    case 26: {
        if (!items.readFloat(0, &s.qdgroffsetdp))
            return false;
        mirrorDiagram();
        return true;
    }
    case 27: {
        if (!items.readShort(0, &s.qdgrnamedx))
            return false;
        qdgr_set_namedx(s.qdgrnamedx);
        return true;
    }
    case 28: return setQdgrSize(items);
    default: return false;
    }
}

// In the order they are compared; apply() numbers them from FNCNMB.
constexpr const char* kKeys[] = {
    "FNCNMB", "ROOMSIZE", "OCCUPIEDZONE", "TR", "RHR", "TS", "INSTALLATION", "DPTLIST", "QVLIST", "QVCOUNT",
    "ALIST", "LPALIST", "MAXLPALIST", "TW1LIST", "TW1COUNT", "DTWLIST", "QMWLIST", "QMWCOUNT", "INDUCTIONPOS",
    "SOUNDLEVEL", "OUTPUT", "QDGRSET", "QDGRVRANGE", "QDGRQVRANGE", "QDGRDPMODE", "QDGRLPAMODE",
    "QDGROFFSETDP", "QDGRNAMEDX", "QDGRSIZE",
};

} // namespace tavspe_command_detail

// Returns 0 when the line was applied and -1 otherwise. A null line or an empty key or value fails
// silently; an unknown key or unusable value also gives a message quoting the line.
int16_t tavspe_command_run(const char* line)
{
    namespace cd = tavspe_command_detail;
    char key[TAVSPE_FIELD_SIZE];
    char value[TAVSPE_FIELD_SIZE];
    if (line == nullptr || gwstr_field(key, line, ':', 0, sizeof key) == nullptr ||
        gwstr_field(value, line, ':', 1, sizeof value) == nullptr)
        return -1;
    gwstr_remove_blanks(key);
    gwstr_remove_blanks(value);
    if (key[0] == '\0' || value[0] == '\0')
        return -1;
    // UNIT is handled apart from kKeys because its value is one name copied whole, not a list of
    // items.
    if (_stricmp(key, "UNIT") == 0) {
        if (std::strlen(value) >= TAVSPE_UNIT_SIZE) {
            qlg_gwmsg_infof(tavspe_st.parent, 1996, "Illegal format in command :", " %s", line);
            return -1;
        }
        std::strcpy(tavspe_st.unitsys, value);
        return 0;
    }
    int command = -1;
    for (int i = 0; i < static_cast<int>(sizeof cd::kKeys / sizeof cd::kKeys[0]) && command < 0; ++i)
        if (_stricmp(key, cd::kKeys[i]) == 0)
            command = i;
    if (command < 0) {
        qlg_gwmsg_infof(tavspe_st.parent, 1997, "Uknown command:", " %s", line);
        return -1;
    }
    if (!cd::apply(command, cd::Items(value))) {
        qlg_gwmsg_infof(tavspe_st.parent, 1996, "Illegal format in command :", " %s", line);
        return -1;
    }
    return 0;
}

// The comparison is exact, case included: a requested "pa" does not answer to "PA".
int tavspe_has_output(const char* code)
{
    for (int i = 0; i < tavspe_st.noutputs; ++i)
        if (std::strcmp(tavspe_st.outputs[i], code) == 0)
            return 1;
    return 0;
}

void tavspe_state_defaults(tavspe_statetype* s, HWND parent, FILE* file)
{
    *s = tavspe_statetype{};
    // Parent and file are stored after the reset above, which would otherwise wipe them.
    s->parent = parent;
    s->file = file;
    std::strcpy(s->unitsys, "Nordic");
    s->room[0] = 10.0f;
    s->room[1] = 6.0f;
    s->room[2] = 2.6f;
    s->ozheight = 1.8f;
    s->ozdistance = 0.5f;
    s->tr = 24.0f;
    s->rhr = 50.0f;
    s->ts = 18.0f;
    s->qdgrvelocity = 0.2f;
    s->qdgrlevels[0] = 25;
    s->qdgrlevels[1] = 30;
    s->qdgrlevels[2] = 35;
    s->qdgrdpmode = 1;
    s->qdgrlpamode = -1;
    s->vlow = 2.0f;
    s->vhigh = 10.0f;
    s->qdgrnamedx = 50;
}
