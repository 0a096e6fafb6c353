// Reading the texts of an enhanced metafile.
#include "engview_emf_texts.h"

#include <algorithm>
#include <climits>

namespace engviewtest {

namespace engview_emf_detail {

// One instance serves a whole enumeration, handed to the callback as its data. The pointers lead
// to the recorder's own vectors, which gather the results; the plain members mirror the drawing
// state that later records depend on. texts() fills it by position, so adding or moving a member
// means changing that initialiser too.
struct EmfReadState {
    std::vector<EmfText>* out;
    COLORREF colour;
    int lastX;      // where the last piece of the last text was drawn
    size_t lastLen; // and its characters
    std::vector<int>* lineEnds; // the y of each line's end
    std::vector<LOGFONTW>* fonts;
    std::vector<UINT>* alignments;
    std::vector<EmfLine>* lines;
    std::vector<int> penWidths; // by the recording's object index; -1 not a pen
    int width;                  // of the selected pen
    POINTL at;                  // the current position
    HDC measure;                // measures the texts in their fonts
    std::vector<LOGFONTW> byHandle; // the fonts by the recording's object index
    int font;                   // the selected font's index; -1 none
    UINT align;                 // the text alignment in force
};

void setPenWidth(EmfReadState* state, DWORD index, int width)
{
    // The slots skipped by growing get -1, so a brush's or font's index does not pass for a pen.
    if (state->penWidths.size() <= index)
        state->penWidths.resize(index + 1, -1);
    state->penWidths[index] = width;
}

// The record gives an index but not the object's kind, so the font and pen tables are both asked,
// and the one with a live entry takes the selection.
void selectObject(EmfReadState* state, DWORD index)
{
    // A face name marks the slot as a font; unfilled slots and those cleared by a deletion have an
    // empty one.
    if (!(index & 0x80000000u) && index < state->byHandle.size() && state->byHandle[index].lfFaceName[0])
        state->font = static_cast<int>(index);
    // The high bit marks a stock object; the remaining bits are its GetStockObject number, not an
    // index into the tables.
    if (index & 0x80000000u) {
        const DWORD stock = index & 0x7fffffffu;
        if (stock == WHITE_PEN || stock == BLACK_PEN || stock == NULL_PEN || stock == DC_PEN)
            state->width = 0;
        return;
    }
    if (index < state->penWidths.size() && state->penWidths[index] >= 0)
        state->width = state->penWidths[index];
}

// Labels with mark-up are drawn a character at a time: a character close
// to the right of the last one on the same line, in the same colour,
// continues its text.
bool continues(const EmfReadState* state, int x, size_t length)
{
    // After a character at x 100, one at 129 continues the text and one at 130 starts a new one.
    // Both pieces must be single characters, so whole strings are not joined. The caller compares
    // row and colour.
    return length == 1 && state->lastLen == 1 && x >= state->lastX && x - state->lastX < 30;
}

// The width of a piece of text in the selected font.
int pieceWidth(const EmfReadState* state, const std::wstring& text)
{
    if (state->font < 0)
        return 0;
    // The font is made anew from its recorded description, because the handles of the recording
    // are not usable for measuring here.
    HFONT font = CreateFontIndirectW(&state->byHandle[static_cast<size_t>(state->font)]);
    HGDIOBJ old = SelectObject(state->measure, font);
    SIZE size = {};
    GetTextExtentPoint32W(state->measure, text.c_str(), static_cast<int>(text.size()), &size);
    // The old font goes back first, since GDI does not delete a font properly while it is selected
    // into a device context.
    SelectObject(state->measure, old);
    DeleteObject(font);
    return size.cx;
}

void addText(EmfReadState* state, int x, int y, const std::wstring& text)
{
    std::vector<EmfText>& out = *state->out;
    const int width = pieceWidth(state, text);
    int left = x;
    // TA_CENTER contains the bit of TA_RIGHT, so it is tested first and against its full mask. For
    // x 500 and width 80, centred text covers 460 to 540 and right-aligned text 420 to 500.
    if ((state->align & TA_CENTER) == TA_CENTER)
        left -= width / 2;
    else if (state->align & TA_RIGHT)
        left -= width;
    if (!out.empty() && out.back().y == y && out.back().colour == state->colour && continues(state, x, text.size())) {
        out.back().text += text;
        out.back().right = std::max(out.back().right, left + width);
    } else {
        EmfText t;
        t.x = x;
        t.y = y;
        t.text = text;
        t.colour = state->colour;
        t.left = left;
        t.right = left + width;
        out.push_back(t);
    }
    // Updated for joined pieces too, so the next character is measured from its predecessor and
    // not from the start of the text.
    state->lastX = x;
    state->lastLen = text.size();
}

// Called once per record in recording order. State records change what later text and line records
// mean, so each is applied as it comes; kinds without a branch are passed over.
int CALLBACK readRecord(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data)
{
    auto* state = reinterpret_cast<EmfReadState*>(data);
    if (record->iType == EMR_EXTCREATEFONTINDIRECTW) {
        const auto* r = reinterpret_cast<const EMREXTCREATEFONTINDIRECTW*>(record);
        state->fonts->push_back(r->elfw.elfLogFont);
        if (state->byHandle.size() <= r->ihFont)
            state->byHandle.resize(r->ihFont + 1);
        // An index can be given out again after a deletion, so this table holds the current owner,
        // while the fonts list keeps every creation.
        state->byHandle[r->ihFont] = r->elfw.elfLogFont;
    } else if (record->iType == EMR_SETTEXTALIGN) {
        state->align = reinterpret_cast<const EMRSETTEXTALIGN*>(record)->iMode;
        state->alignments->push_back(state->align);
    } else if (record->iType == EMR_CREATEPEN) {
        const auto* r = reinterpret_cast<const EMRCREATEPEN*>(record);
        setPenWidth(state, r->ihPen, r->lopn.lopnWidth.x);
    } else if (record->iType == EMR_EXTCREATEPEN) {
        const auto* r = reinterpret_cast<const EMREXTCREATEPEN*>(record);
        setPenWidth(state, r->ihPen, static_cast<int>(r->elp.elpWidth));
    } else if (record->iType == EMR_DELETEOBJECT) {
        // The kind of the deleted object is not told, so the index is cleared in both tables.
        const DWORD index = reinterpret_cast<const EMRDELETEOBJECT*>(record)->ihObject;
        if (index < state->penWidths.size())
            state->penWidths[index] = -1;
        if (index < state->byHandle.size())
            state->byHandle[index] = LOGFONTW{};
    } else if (record->iType == EMR_SELECTOBJECT) {
        selectObject(state, reinterpret_cast<const EMRSELECTOBJECT*>(record)->ihObject);
    } else if (record->iType == EMR_MOVETOEX) {
        state->at = reinterpret_cast<const EMRMOVETOEX*>(record)->ptl;
    } else if (record->iType == EMR_LINETO) {
        const POINTL to = reinterpret_cast<const EMRLINETO*>(record)->ptl;
        state->lineEnds->push_back(to.y);
        EmfLine line;
        line.x1 = static_cast<int>(state->at.x);
        line.y1 = static_cast<int>(state->at.y);
        line.x2 = static_cast<int>(to.x);
        line.y2 = static_cast<int>(to.y);
        line.width = state->width;
        state->lines->push_back(line);
        // LineTo moves the current position, so a chain of them needs no MoveTo in between.
        state->at = to;
    } else if (record->iType == EMR_SETTEXTCOLOR) {
        state->colour = reinterpret_cast<const EMRSETTEXTCOLOR*>(record)->crColor;
    } else if (record->iType == EMR_EXTTEXTOUTW) {
        const auto* r = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
        // The offset counts bytes from the start of the record, hence the byte pointer; the length
        // comes from nChars, not from a terminator.
        const auto* chars = reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(r) + r->emrtext.offString);
        addText(state, r->emrtext.ptlReference.x, r->emrtext.ptlReference.y, std::wstring(chars, r->emrtext.nChars));
    } else if (record->iType == EMR_EXTTEXTOUTA) {
        const auto* r = reinterpret_cast<const EMREXTTEXTOUTA*>(record);
        const auto* chars = reinterpret_cast<const char*>(reinterpret_cast<const BYTE*>(r) + r->emrtext.offString);
        std::wstring text;
        for (DWORD i = 0; i < r->emrtext.nChars; ++i)
            text += static_cast<wchar_t>(static_cast<unsigned char>(chars[i]));
        addText(state, r->emrtext.ptlReference.x, r->emrtext.ptlReference.y, text);
    }
    // Zero would end the enumeration early.
    return 1;
}

std::string narrow(const std::wstring& w)
{
    std::string s;
    for (wchar_t ch : w)
        s += ch < 128 ? static_cast<char>(ch) : '?';
    return s;
}

} // namespace engview_emf_detail

EmfRecorder::EmfRecorder() : dc_(CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr)) {}

// Reading closes and deletes the metafile even when no test asked for its contents.
EmfRecorder::~EmfRecorder()
{
    texts();
}

const std::vector<EmfText>& EmfRecorder::texts()
{
    // Only the first call reads; later ones return the same vectors, so references and pointers
    // into them hold while the recorder lives. Drawing must be finished by then, as closing ends
    // the device context.
    if (!closed_ && dc_) {
        closed_ = true;
        HENHMETAFILE emf = CloseEnhMetaFile(dc_);
        // Replay starts with black text, pen width 0, position 0,0, no font and alignment 0, which
        // is left and top.
        engview_emf_detail::EmfReadState state{&texts_,  0,  0,  0, &lineEnds_, &fonts_, &alignments_, &lines_, {}, 0,
                                               {0, 0}, CreateCompatibleDC(nullptr), {}, -1, 0};
        EnumEnhMetaFile(nullptr, emf, engview_emf_detail::readRecord, &state, nullptr);
        DeleteDC(state.measure);
        DeleteEnhMetaFile(emf);
    }
    return texts_;
}

int EmfRecorder::lowestLine()
{
    return lowestLineAbove(INT_MAX);
}

int EmfRecorder::lowestLineAbove(int limit)
{
    // Called for its effect: the line ends are empty until the recording has been read. The other
    // getters do the same.
    texts();
    int lowest = 0;
    // y grows downwards, so the lowest line has the largest y. Ends at 40, 900 and 1200 with limit
    // 1000 give 900.
    for (int y : lineEnds_)
        if (y < limit && y > lowest)
            lowest = y;
    return lowest;
}

const std::vector<LOGFONTW>& EmfRecorder::fonts()
{
    texts();
    return fonts_;
}

const std::vector<UINT>& EmfRecorder::alignments()
{
    texts();
    return alignments_;
}

const std::vector<EmfLine>& EmfRecorder::lines()
{
    texts();
    return lines_;
}

const EmfText* EmfRecorder::find(const std::wstring& part)
{
    for (const EmfText& t : texts())
        if (t.text.find(part) != std::wstring::npos)
            return &t;
    return nullptr;
}

std::wstring rowValue(EmfRecorder& emf, const std::wstring& label, int below)
{
    const EmfText* l = emf.find(label);
    if (!l)
        return L"(no row)";
    // A label left of x 750 has its value at 367, the others at 1092.
    const int valueX = l->x < 750 ? 367 : 1092;
    // Position must match exactly: for a label at y 300 and below 2, the value is sought at y 380.
    for (const EmfText& t : emf.texts())
        if (t.y == l->y + below * 40 && t.x == valueX)
            return t.text;
    return L"(no value)";
}

std::vector<std::string> cellFaults(engviewtest::EmfRecorder& emf, const engview_metricstype& m)
{
    // The lowest horizontal line drawn from the table's left edge to its right edge closes the
    // frame; shorter lines are ignored.
    int frameBottom = 0;
    for (const engviewtest::EmfLine& l : emf.lines())
        if (l.y1 == l.y2 && l.x1 == m.table_x && l.x2 == m.table_right && l.y1 > frameBottom)
            frameBottom = l.y1;
    std::vector<const engviewtest::EmfText*> inside;
    for (const engviewtest::EmfText& t : emf.texts())
        if (t.y > m.table_y && t.y < frameBottom && !t.text.empty())
            inside.push_back(&t);
    std::vector<std::string> faults;
    const auto where = [](const engviewtest::EmfText& t) {
        return "\"" + engview_emf_detail::narrow(t.text) + "\" at " + std::to_string(t.x) + "," + std::to_string(t.y) + " (" +
               std::to_string(t.left) + ".." + std::to_string(t.right) + ")";
    };
    const int halfRow = m.row_height / 2;
    for (size_t i = 0; i < inside.size(); ++i) {
        const engviewtest::EmfText& t = *inside[i];
        if (t.left < m.table_x || t.right > m.table_right)
            faults.push_back(where(t) + " leaves the frame");
        for (const engviewtest::EmfLine& l : emf.lines()) {
            // A column line may have been drawn upwards, so its ends are put in order first.
            const int top = l.y1 < l.y2 ? l.y1 : l.y2;
            const int bottom = l.y1 < l.y2 ? l.y2 : l.y1;
            // The line must cross the middle of the text's row, which for row height 40 and y 200
            // is y 220. Touching the text's edge is no fault.
            if (l.x1 == l.x2 && l.x1 > t.left && l.x1 < t.right && top < t.y + halfRow && bottom > t.y + halfRow)
                faults.push_back(where(t) + " runs over the column line at " + std::to_string(l.x1));
        }
        // A label whose row has a value ends before the value column; a
        // row without a value (the room, a note) has its column's width.
        const bool label = t.x == m.left_label_x || t.x == m.right_label_x;
        const int valueX = t.x == m.left_label_x ? m.left_value_x : m.right_value_x;
        for (size_t j = 0; j < inside.size(); ++j) {
            const engviewtest::EmfText& u = *inside[j];
            const int dy = t.y > u.y ? t.y - u.y : u.y - t.y;
            // Texts less than half a row apart in y count as one row.
            if (dy >= halfRow)
                continue;
            // Taking only later texts reports a pair once and keeps a text from being compared
            // with itself. The label check below needs all texts, since a value may be drawn
            // before its label.
            if (j > i && t.right > u.left && u.right > t.left)
                faults.push_back(where(t) + " overlaps " + where(u));
            if (label && u.x == valueX && t.right >= valueX)
                faults.push_back(where(t) + " runs into the value column at " + std::to_string(valueX));
        }
    }
    return faults;
}

std::string faultLines(const std::vector<std::string>& faults)
{
    std::string lines;
    for (const std::string& f : faults)
        lines += "  " + f + "\n";
    return lines;
}

} // namespace engviewtest
