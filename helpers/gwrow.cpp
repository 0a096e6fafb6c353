// Display-row splitting of a text, with its state in the module's gw state.
#include "gwrow.h"

#include "gwstate.h"

namespace {

bool visible(unsigned char c)
{
    return c > ' ';
}

} // namespace

char* gwmemorow_first(const char* text, int32_t limit, char* row, int32_t width)
{
    gwst.rows.text = text;
    gwst.rows.limit = limit > 0 ? limit : 0;
    gwst.rows.pos = 0;
    gwst.rows.width = width > 0 ? width : 0;
    return gwmemorow_next(row);
}

char* gwmemorow_next(char* row)
{
    gwrowstate& s = gwst.rows;
    if (!row || !s.text || s.width <= 0)
        return nullptr;
    const unsigned char* text = reinterpret_cast<const unsigned char*>(s.text);
    while (s.pos < s.limit) {
        const unsigned char c = text[s.pos];
        if (c == 0)
            return nullptr;
        // Blanks and control characters before a row are dropped, the line feed of a CR LF among
        // them; a carriage return met here is an empty line.
        if (!visible(c)) {
            ++s.pos;
            if (c == '\r') {
                row[0] = 0;
                return row;
            }
            continue;
        }
        int32_t k = 0;
        while (k < s.width && s.pos < s.limit && text[s.pos] != 0 && text[s.pos] != '\r') {
            row[k++] = static_cast<char>(text[s.pos] < ' ' ? ' ' : text[s.pos]);
            ++s.pos;
        }
        const bool moreOnLine = s.pos < s.limit && text[s.pos] != 0 && text[s.pos] != '\r';
        // The carriage return that ends the row is consumed now, or the next call would report it
        // as an empty line.
        if (s.pos < s.limit && text[s.pos] == '\r') {
            ++s.pos;
        } else if (k == s.width && moreOnLine) {
            // Steps back to the start of the last word and returns it to the text: at width 5 "ab
            // cdef" gives "ab ", then "cdef". A start of 0 means one word fills the row; it is
            // split there, since giving it all back would leave pos where it was.
            int32_t wordStart = k;
            while (wordStart > 0 && visible(static_cast<unsigned char>(row[wordStart - 1])))
                --wordStart;
            if (wordStart > 0) {
                s.pos -= k - wordStart;
                k = wordStart;
            }
        }
        row[k] = 0;
        return row;
    }
    return nullptr;
}
