// The bounds a page is held to before wx reads it. wx's parser nests one
// call level for every element its tag cache pairs with a closing tag, and
// for every unpaired one whose handler parses on to the end of the enclosing
// element (b, font, div, table, td, ...); its table code allocates rows and
// columns as the spans ask; its picture cells scale a bitmap to any size the
// page gives; and its layout cost grows with the words and tags. The pass
// here reads the page into tags (every "<...>"; a tag whose name is not
// plain goes) and text, keeps each of those within a bound (tags over the
// nesting, list or glued-run bounds are dropped with their closing tags,
// their text stays; spans and picture sizes are written down to the bounds;
// a page over the word or tag budget is cut), and writes the page again in
// a plain form: plain names, attributes without control characters, every
// element closed where the pass ends it, the numbers the bounds read in one
// spelling, addresses quoted where wx would take them in upper case, so
// that wx's cache, its tag reader and its handlers take the page as the
// pass wrote it, and open its addresses as the page wrote them.
#pragma once

#include <stddef.h>

#include <functional>
#include <string>

namespace zorbrowser_source {

// Deeper nesting than this is flattened: the tags below it are dropped,
// their text stays.
constexpr size_t kMaxNesting = 96;
// A picture's or a link's address longer than this (as it is opened: its
// entities read, its line ends and outer blanks gone) is left out.
constexpr size_t kMaxAddressChars = 2048;

// The size in pixels of the picture a page names (its src attribute's value,
// entities decoded); false when it cannot be told.
using PictureSizeOf = std::function<bool(const std::wstring& source, int* width, int* height)>;

struct PageBounds {
    size_t maxNesting = kMaxNesting;
    // Preformatted blocks wx parses again as a whole: nested ones cost the
    // rest of the page each time.
    size_t maxPreformatted = 2;
    // Lists inside lists: wx lays each list's rows out twice for each
    // layout of the list, so the cost doubles with every level.
    size_t maxListNesting = 4;
    // Cells in a row with no place to break the line (words glued to tags
    // and tags to each other): wx measures the rest of such a run at every
    // cell of it, so its cost grows with the square of its length.
    size_t maxGluedCells = 64;
    // Tags (weighed by what each costs wx: an element twice a tag that holds
    // nothing, one that changes the font three times that, a preformatted
    // block, a division, a link or a map more) and text lines, and words,
    // of the page shown.
    size_t maxTags = 60000;
    size_t maxWords = 200000;
    // Pictures named (each opened or fetched, decoded and scaled).
    size_t maxPictures = 256;
    // Characters of text: wx measures each word's every character.
    size_t maxTextChars = 4u << 20;
    // A table's rows and columns as wx counts them, their product, and the
    // cells all spans of the page cover together.
    long maxColumns = 1000;
    long maxRows = 20000;
    long maxTableCells = 250000;
    // wx lays out a cell spanning rows row by row over all of them.
    long maxRowSpan = 1000;
    unsigned long long maxSpannedCells = 1000000ULL;
    // wx's scale of the page's lengths (zoom and screen), and what a picture
    // may cover on the screen: each side and the whole.
    double pixelScale = 1.0;
    long maxPictureSide = 8192;
    unsigned long long maxPicturePixels = 2ULL << 20;
    // A picture given no size is drawn at its own: when this tells it, one
    // too large is given a size within the bounds.
    PictureSizeOf pictureSize;
    // Fill BoundedPage::tree (for the tests).
    bool keepTree = false;
};

struct BoundedPage {
    std::wstring html;
    // True when anything was dropped, written down or cut, and when wx shows
    // of the page itself other text or addresses than of the page written.
    bool simplified = false;
    // With keepTree: the elements as the page was written, as wx is to parse
    // them: "<NAME" opens an element, ">" ends it, "~" is a run of text
    // (runs next to each other are one); line breaks are left out, and so
    // is what wx does not parse (a title's inside).
    std::wstring tree;
};

BoundedPage boundPage(const std::wstring& html, const PageBounds& bounds = PageBounds());

// The '>' that ends the tag whose '<' is at lt, as the pass reads it: after
// the tag's name and its quoted values, whatever they hold; npos when a
// quoted value or the tag never closes.
size_t tagEnd(const std::wstring& html, size_t lt);

// The page within the bounds with the given nesting bound, without script
// and style elements (their text is no part of the page).
std::wstring limitNesting(const std::wstring& html, size_t maxNesting = kMaxNesting);

} // namespace zorbrowser_source
