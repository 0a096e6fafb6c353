// The DXF writer's state, its file frame (header, classes, tables, blocks, objects), handles,
// layers and text styles.
#include "dxfw_writer.h"

#include <cstdarg>
#include <cstring>
#include <new>
#include <vector>

#include "geometry/dxf/gm_dxf.h"

namespace dxfw_writer_detail {

// Starts well above the small handles that the frame writes as literals, such as 1F for the
// model-space block record and 11 for the STANDARD style, so the two groups do not collide.
constexpr long kFirstHandle = 0x1001;
// Six characters wide, the width with which dxfw_end overwrites it in place. Changing the length
// means changing the 6s and the %6s there.
constexpr char kSeedPlaceholder[] = "  3999";

struct Layer {
    char name[kDxfwLayerNameSize];
    // The number by which a node's pen finds this layer.
    short number;
};

// One file at a time: the state of the file being written.
struct State {
    // dxfw_begin restarts the count; dxfw_reset leaves it alone.
    long nextHandle = kFirstHandle;
    std::vector<Layer> layers;
    dxfw_text_style styles[kDxfwMaxTextStyles]{};
    int styleCount = 0;
    char defaultStyle[41]{};
    // File position of the seed placeholder; -1 until dxfw_header_section has written it, without
    // which dxfw_end fails.
    long seedPos = -1;
    // Set by any failed write and cleared only by dxfw_reset. Callers can therefore write many
    // groups and look at the result once.
    bool writeFailed = false;
};

State& state()
{
    // A single instance without locking: two files, or two threads, must not use the writer at the
    // same time.
    static State s;
    return s;
}

void copyText(char* out, size_t size, const char* text)
{
    if (!out || size < 1)
        return;
    // Text that is too long is cut so that the terminating zero still fits; null gives an empty
    // string. The 41 bytes of the default style hold 40 characters.
    size_t n = text ? std::strlen(text) : 0;
    if (n > size - 1)
        n = size - 1;
    if (n)
        std::memcpy(out, text, n);
    out[n] = '\0';
}

bool sameName(const char* a, const char* b)
{
    // Names are compared without regard to case, so "Walls" and "WALLS" are one layer or style.
    // Null matches nothing.
    return a && b && _stricmp(a, b) == 0;
}

int fixedPart(FILE* f, int part)
{
    return dxfw_put(f, gm_dxf_fixed_text(part));
}

int result(FILE* f)
{
    return !f || state().writeFailed ? -1 : 0;
}

} // namespace dxfw_writer_detail

int dxfw_put(FILE* f, const char* text)
{
    // The text goes out without formatting, so percent signs in it are harmless; the fixed parts
    // are written this way.
    if (!f || std::fputs(text, f) < 0) {
        dxfw_writer_detail::state().writeFailed = true;
        return -1;
    }
    return 0;
}

int dxfw_putf(FILE* f, const char* format, ...)
{
    // Starting from -1 sends a null file down the same path as a failed write.
    int written = -1;
    if (f) {
        va_list args;
        va_start(args, format);
        written = std::vfprintf(f, format, args);
        va_end(args);
    }
    if (written < 0) {
        dxfw_writer_detail::state().writeFailed = true;
        return -1;
    }
    return 0;
}

void dxfw_reset()
{
    dxfw_writer_detail::State& s = dxfw_writer_detail::state();
    // Swapping with an empty vector also releases the memory, which clear() would keep.
    std::vector<dxfw_writer_detail::Layer>().swap(s.layers);
    std::memset(s.styles, 0, sizeof s.styles);
    s.styleCount = 0;
    s.defaultStyle[0] = '\0';
    s.seedPos = -1;
    s.writeFailed = false;
}

int dxfw_begin()
{
    // Must come before styles and layers are registered, because it discards those of the previous
    // file.
    dxfw_reset();
    dxfw_writer_detail::State& s = dxfw_writer_detail::state();
    s.nextHandle = dxfw_writer_detail::kFirstHandle;
    dxfw_text_style& standard = s.styles[s.styleCount++];
    dxfw_writer_detail::copyText(standard.name, sizeof standard.name, "STANDARD");
    dxfw_writer_detail::copyText(standard.fontFile, sizeof standard.fontFile, "txt");
    // STANDARD has a fixed handle instead of one from the counter, so the first call of
    // dxfw_next_handle returns 0x1001.
    standard.handle = 0x11;
    standard.widthFactor = 1.0f;
    standard.heightFactor = 1.0f;
    dxfw_writer_detail::copyText(s.defaultStyle, sizeof s.defaultStyle, "STANDARD");
    return 0;
}

long dxfw_next_handle()
{
    // A handle is used up by the call, whether or not the entity is then written. Gaps do no harm,
    // but reuse would.
    return dxfw_writer_detail::state().nextHandle++;
}

// ---- text styles ----------------------------------------------------------------------------

int dxfw_add_text_style(const char* name, const char* fontFile, float widthFactor, float heightFactor)
{
    dxfw_writer_detail::State& s = dxfw_writer_detail::state();
    // Refused before a slot or handle is taken, so a failed call changes nothing. A repeated name
    // is accepted, yet lookups find the earlier entry.
    if (s.styleCount >= kDxfwMaxTextStyles || !name || !*name || !fontFile || !*fontFile)
        return -1;
    dxfw_text_style& style = s.styles[s.styleCount++];
    dxfw_writer_detail::copyText(style.name, sizeof style.name, name);
    dxfw_writer_detail::copyText(style.fontFile, sizeof style.fontFile, fontFile);
    style.handle = static_cast<int32_t>(dxfw_next_handle());
    // Zero, negative, tiny and NaN factors become 1, since they would make the text vanish.
    style.widthFactor = widthFactor > 0.005f ? widthFactor : 1.0f;
    style.heightFactor = heightFactor > 0.005f ? heightFactor : 1.0f;
    return 0;
}

const dxfw_text_style* dxfw_find_text_style(const char* name)
{
    if (!name || !*name)
        return nullptr;
    dxfw_writer_detail::State& s = dxfw_writer_detail::state();
    for (int k = 0; k < s.styleCount; ++k) {
        // The pointer leads into the writer's own table: it must not be freed, and dxfw_reset
        // blanks what it points to.
        if (dxfw_writer_detail::sameName(s.styles[k].name, name))
            return &s.styles[k];
    }
    return nullptr;
}

int dxfw_set_default_text_style(const char* name)
{
    // Only a registered style can become the default, so the header does not name one that the
    // style table lacks.
    if (!dxfw_find_text_style(name))
        return -1;
    dxfw_writer_detail::State& s = dxfw_writer_detail::state();
    dxfw_writer_detail::copyText(s.defaultStyle, sizeof s.defaultStyle, name);
    return 0;
}

const char* dxfw_default_text_style()
{
    // Points to the live buffer, so the text changes when another default is set.
    return dxfw_writer_detail::state().defaultStyle;
}

// ---- layers ---------------------------------------------------------------------------------

int dxfw_register_layer(const char* name, short layerNumber)
{
    dxfw_writer_detail::Layer layer{};
    dxfw_writer_detail::copyText(layer.name, sizeof layer.name, name);
    layer.number = layerNumber;
    // Running out of memory is turned into -1 here, so callers need to handle only return codes.
    try {
        dxfw_writer_detail::state().layers.push_back(layer);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    return 0;
}

int dxfw_has_layer(const char* name)
{
    if (!name || !*name)
        return 0;
    for (const dxfw_writer_detail::Layer& l : dxfw_writer_detail::state().layers) {
        if (dxfw_writer_detail::sameName(l.name, name))
            return 1;
    }
    return 0;
}

int dxfw_layer_name(const char* name, char* out, int size)
{
    // No name is an ordinary request for layer "0" and returns 1; an unregistered name also gives
    // "0" but returns 0, so a caller can tell them apart.
    if (!name || !*name) {
        dxfw_writer_detail::copyText(out, static_cast<size_t>(size), "0");
        return 1;
    }
    if (dxfw_has_layer(name)) {
        // Copies the caller's spelling, which may differ in case from the registered one.
        dxfw_writer_detail::copyText(out, static_cast<size_t>(size), name);
        return 1;
    }
    dxfw_writer_detail::copyText(out, static_cast<size_t>(size), "0");
    return 0;
}

int dxfw_layer_of_number(short layerNumber, char* out, int size)
{
    for (const dxfw_writer_detail::Layer& l : dxfw_writer_detail::state().layers) {
        // When several layers share a number, the one registered first wins.
        if (l.number == layerNumber) {
            dxfw_writer_detail::copyText(out, static_cast<size_t>(size), l.name);
            return 1;
        }
    }
    dxfw_writer_detail::copyText(out, static_cast<size_t>(size), "0");
    return 0;
}

// ---- the frame ------------------------------------------------------------------------------

int dxfw_header_section(FILE* f, const gm_point* minCorner, const gm_point* maxCorner, double ltScale)
{
    // A missing corner counts as the origin.
    static const gm_point zero{0, 0, 0};
    const gm_point& lo = minCorner ? *minCorner : zero;
    const gm_point& hi = maxCorner ? *maxCorner : zero;
    dxfw_writer_detail::State& s = dxfw_writer_detail::state();
    dxfw_writer_detail::fixedPart(f, GMDXF_FIXED_HEADER_START);
    dxfw_putf(f, "9\n$EXTMIN\n10\n%f\n20\n%f\n30\n%f\n", lo.x, lo.y, lo.z);
    dxfw_putf(f, "9\n$EXTMAX\n10\n%f\n20\n%f\n30\n%f\n", hi.x, hi.y, hi.z);
    dxfw_putf(f, "9\n$LIMMIN\n10\n%f\n20\n%f\n", lo.x, lo.y);
    dxfw_putf(f, "9\n$LIMMAX\n10\n%f\n20\n%f\n", hi.x, hi.y);
    dxfw_putf(f, "9\n$LTSCALE\n40\n%f\n", ltScale);
    dxfw_writer_detail::fixedPart(f, GMDXF_FIXED_HEADER_MODES);
    // The default style is written here, so it must be set before the header.
    dxfw_putf(f, "7\n%s\n", s.defaultStyle);
    dxfw_writer_detail::fixedPart(f, GMDXF_FIXED_HEADER_DIMENSIONS);
    // The final seed is known only after the last entity, so its place is remembered now. If the
    // flush fails the position stays -1 and dxfw_end reports the error.
    if (f && std::fflush(f) == 0)
        s.seedPos = std::ftell(f);
    dxfw_putf(f, "%s\n", dxfw_writer_detail::kSeedPlaceholder);
    dxfw_writer_detail::fixedPart(f, GMDXF_FIXED_HEADER_END);
    return dxfw_writer_detail::result(f);
}

int dxfw_classes_and_tables(FILE* f)
{
    dxfw_writer_detail::fixedPart(f, GMDXF_FIXED_CLASSES_AND_TABLES);
    return dxfw_writer_detail::result(f);
}

int dxfw_begin_layer_table(FILE* f)
{
    dxfw_writer_detail::fixedPart(f, GMDXF_FIXED_LAYER_TABLE_HEAD);
    return dxfw_writer_detail::result(f);
}

int dxfw_layer_record(FILE* f, const char* name, const char* lineType, short colour, short layerNumber)
{
    char clipped[kDxfwLayerNameSize];
    // The name is clipped first so that the record in the file and the registered layer are the
    // same.
    dxfw_writer_detail::copyText(clipped, sizeof clipped, name);
    dxfw_putf(f,
              "0\nLAYER\n5\n%lx\n330\n2\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n2\n%s\n70\n0\n"
              "62\n%d\n6\n%s\n",
              static_cast<unsigned long>(dxfw_next_handle()), clipped, colour,
              lineType && *lineType ? lineType : "CONTINUOUS");
    // Writing the record also registers the layer; from then on entities can name it and pens can
    // find it by number.
    int registered = dxfw_register_layer(clipped, layerNumber);
    return registered < 0 ? -1 : dxfw_writer_detail::result(f);
}

int dxfw_end_layer_table(FILE* f)
{
    // Layer "0" is the fallback for unknown names and numbers, so the table must contain it even
    // when the caller did not add it.
    if (!dxfw_has_layer("0"))
        dxfw_layer_record(f, "0", "CONTINUOUS", 7, 0);
    dxfw_put(f, "0\nENDTAB\n");
    return dxfw_writer_detail::result(f);
}

int dxfw_style_table(FILE* f)
{
    dxfw_writer_detail::State& s = dxfw_writer_detail::state();
    // Count and records come from the styles known now; one added later would be used by texts but
    // have no record.
    dxfw_putf(f, "0\nTABLE\n2\nSTYLE\n5\n3\n330\n0\n100\nAcDbSymbolTable\n70\n%d\n", s.styleCount);
    for (int k = 0; k < s.styleCount; ++k) {
        const dxfw_text_style& style = s.styles[k];
        // The record has a neutral width of 1.0 and height of 0.0, because dxfw_text applies each
        // style's factors to the single texts.
        dxfw_putf(f,
                  "0\nSTYLE\n5\n%lx\n330\n3\n100\nAcDbSymbolTableRecord\n100\nAcDbTextStyleTableRecord\n2\n%s\n"
                  "70\n0\n40\n0.0\n41\n1.0\n50\n0.0\n71\n0\n42\n2.5\n3\n%s\n4\n\n",
                  static_cast<unsigned long>(style.handle), style.name, style.fontFile);
    }
    dxfw_writer_detail::fixedPart(f, GMDXF_FIXED_OTHER_TABLES);
    return dxfw_writer_detail::result(f);
}

int dxfw_block_record_table(FILE* f, int blockCount)
{
    dxfw_putf(f, "0\nTABLE\n2\nBLOCK_RECORD\n5\n1\n330\n0\n100\nAcDbSymbolTable\n70\n%d\n", blockCount + 1);
    dxfw_writer_detail::fixedPart(f, GMDXF_FIXED_BLOCK_RECORDS);
    return dxfw_writer_detail::result(f);
}

int dxfw_blocks_section(FILE* f)
{
    dxfw_writer_detail::fixedPart(f, GMDXF_FIXED_BLOCKS);
    return dxfw_writer_detail::result(f);
}

int dxfw_end_section(FILE* f)
{
    dxfw_put(f, "0\nENDSEC\n");
    return dxfw_writer_detail::result(f);
}

int dxfw_begin_entities(FILE* f)
{
    dxfw_put(f, "0\nSECTION\n2\nENTITIES\n");
    return dxfw_writer_detail::result(f);
}

// The seed is written only over the placeholder itself: a file whose placeholder is not where it
// was remembered would otherwise carry a damaged header.
int dxfw_end(FILE* f)
{
    dxfw_writer_detail::State& s = dxfw_writer_detail::state();
    dxfw_writer_detail::fixedPart(f, GMDXF_FIXED_OBJECTS);
    // Any earlier failure ends here, before the header is touched. The objects part has been
    // written by then, so the file must not be used after -1.
    if (!f || s.writeFailed || s.seedPos <= 0 || std::fflush(f) != 0)
        return -1;
    const long end = std::ftell(f);
    char seen[sizeof dxfw_writer_detail::kSeedPlaceholder]{};
    // The file has to be open for reading as well as writing. The second fseek is needed even
    // though the place is known: the read moved the position, and C requires repositioning between
    // reading and writing.
    if (std::fseek(f, s.seedPos, SEEK_SET) != 0 || std::fread(seen, 1, 6, f) != 6 ||
        std::memcmp(seen, dxfw_writer_detail::kSeedPlaceholder, 6) != 0 || std::fseek(f, s.seedPos, SEEK_SET) != 0)
        return -1;
    char hex[16];
    // The seed must be above every handle in use, so it is simply the next one. If the last was
    // 1a2b, the seed is 1a2c, padded to "  1a2c". Up to ffffff it covers the placeholder exactly.
    std::snprintf(hex, sizeof hex, "%lx", static_cast<unsigned long>(dxfw_next_handle()));
    dxfw_putf(f, "%6s", hex);
    // Returning to the end lets the caller read the file size with ftell or go on writing after
    // the last part.
    if (std::fflush(f) != 0 || std::fseek(f, end, SEEK_SET) != 0)
        return -1;
    return dxfw_writer_detail::result(f);
}
