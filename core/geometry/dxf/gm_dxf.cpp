// CGmDxf: the writer object, its file frame (header, classes, tables, blocks, objects), handles and block names.
#include "geometry/dxf/gm_dxf.h"

#include <windows.h>
#include <rpc.h>

#include <cstdio>
#include <cstring>

#include "geometry/dxf/gm_dxf_number.h"

namespace {

// Copies a text into a fixed buffer, truncating, always terminated.
void copyName(char* out, int size, const char* text)
{
    if (!out || size < 1)
        return;
    if (!text)
        text = "";
    size_t n = std::strlen(text);
    // One byte stays reserved for the terminator: a buffer of 100 keeps at most 99 characters.
    if (n > static_cast<size_t>(size - 1))
        n = static_cast<size_t>(size - 1);
    std::memcpy(out, text, n);
    out[n] = '\0';
}

// Holds the place of $HANDSEED until the last handle is known. It has no semicolon, so fixed()
// writes it as a single line.
const char kPlaceholder[] = "  3999";
// Counts the characters without the terminator. The seed must have exactly this width, or it would
// run into the text behind it or leave old digits standing.
constexpr long kPlaceholderLen = 6;
// Lies above the fixed handles written here, such as 3, 11 and 1F, so counted handles do not
// collide with them.
constexpr long kFirstHandle = 0x1001;
constexpr long kModelSpace = 0x1F;

// Room for the code line of a group: an int's text and its line end.
constexpr size_t kCodeRoom = 13;

// The code line of a group at out; returns its length.
size_t groupCode(int code, char* out)
{
    size_t n = gm_dxf_num::decimal(code, out);
    out[n++] = '\n';
    return n;
}

} // namespace

// The plain members have no initial values of their own, so reset() must run before setDefaults(),
// which reads the style count. A new object is then in the same state as after beginDxf().
CGmDxf::CGmDxf()
{
    reset();
    setDefaults();
}

// The stream copies through CByteStream's own copy; the tables and settings copy member by member.
CGmDxf::CGmDxf(const CGmDxf& other) = default;
CGmDxf& CGmDxf::operator=(const CGmDxf& other) = default;
CGmDxf::~CGmDxf() = default;

void CGmDxf::reset()
{
    // The qualified name is needed: this method hides the base one, and a plain reset() would call
    // itself without end.
    CByteStream::reset();
    m_layers.clear();
    m_layers.shrink_to_fit();
    m_blocks.clear();
    m_blocks.shrink_to_fit();
    m_nextHandle = kFirstHandle;
    m_handSeedPos = 0;
    m_handSeedFailed = false;
    std::memset(m_styles, 0, sizeof m_styles);
    m_styleCount = 0;
    m_defaultStyle[0] = '\0';
    m_dimStyle[0] = '\0';
    m_dimTextHeight = 100.0;
    m_dimArrowLength = 50.0;
    m_dimWidthFactor = 0.7;
    gm_cs_identity(&m_view);
}

// Follows reset(), which has set the handles, dimension values and view: adds the STANDARD text
// style and makes it the default one.
void CGmDxf::setDefaults()
{
    if (!getTextStylePointer("STANDARD"))
        createStandardTextStyle();
    copyName(m_defaultStyle, sizeof m_defaultStyle, "STANDARD");
}

// Discards everything set earlier, including text styles, dimension values and view directions, so
// those setters have to be called after this one.
int CGmDxf::beginDxf()
{
    reset();
    setDefaults();
    return 0;
}

// ---- writers of group code and value lines --------------------------------------------------

// Fixed text given as "code;value;code;value": each field becomes a line of its own.
void CGmDxf::fixed(const char* pairs)
{
    char text[512];
    size_t n = 0;
    for (const char* p = pairs; *p; ++p) {
        text[n++] = *p == ';' ? '\n' : *p;
        // Flushing as soon as the buffer is full leaves at least one free byte after the loop for
        // the closing line feed. "0;LAYER" becomes the lines "0" and "LAYER"; a trailing
        // semicolon, as in "4;", gives an empty value line.
        if (n == sizeof text) {
            write(text, static_cast<long>(n));
            n = 0;
        }
    }
    text[n++] = '\n';
    write(text, static_cast<long>(n));
}

// These texts already contain their line feeds, so they bypass fixed() and its semicolon
// conversion.
void CGmDxf::fixedPart(int part)
{
    const char* text = gm_dxf_fixed_text(part);
    write(text, static_cast<long>(std::strlen(text)));
}

// Each writer below makes its lines in one buffer and writes them at once.

// The value goes out as given (it may be longer than a formatted line may be).
void CGmDxf::pairStr(int code, const char* value)
{
    char text[64];
    size_t n = groupCode(code, text);
    size_t len = value ? std::strlen(value) : 0;
    // The strict comparison keeps a byte for the line feed. A longer value is written directly
    // from the caller's memory, and n = 0 then leaves only the line feed for the last write. A
    // null value has length 0 and gives an empty line.
    if (len < sizeof text - n) {
        if (len)
            std::memcpy(text + n, value, len);
        n += len;
    } else {
        write(text, static_cast<long>(n));
        write(value, static_cast<long>(len));
        n = 0;
    }
    text[n++] = '\n';
    write(text, static_cast<long>(n));
}

void CGmDxf::pairInt(int code, int value)
{
    char text[2 * kCodeRoom];
    size_t n = groupCode(code, text);
    n += gm_dxf_num::decimal(value, text + n);
    text[n++] = '\n';
    write(text, static_cast<long>(n));
}

void CGmDxf::pairHex(int code, long handle)
{
    char text[2 * kCodeRoom];
    size_t n = groupCode(code, text);
    n += gm_dxf_num::hex(static_cast<unsigned long>(handle), text + n);
    text[n++] = '\n';
    write(text, static_cast<long>(n));
}

void CGmDxf::pairReal(int code, double value, int decimals)
{
    char text[kCodeRoom + gm_dxf_num::kRoom];
    size_t n = groupCode(code, text);
    n += gm_dxf_num::fixed(value, decimals, text + n);
    text[n++] = '\n';
    write(text, static_cast<long>(n));
}

// Groups code, code+10 and code+20 of a point.
void CGmDxf::pairPoint(int code, const double* p)
{
    // A null point is written as the origin, so the three groups are present either way.
    static const double zero[3] = {0, 0, 0};
    if (!p)
        p = zero;
    char text[3 * (kCodeRoom + gm_dxf_num::kRoom)];
    size_t n = 0;
    for (int k = 0; k < 3; ++k) {
        // With code 10 the loop writes groups 10, 20 and 30 for x, y and z.
        n += groupCode(code + 10 * k, text + n);
        n += gm_dxf_num::fixed(p[k], 6, text + n);
        text[n++] = '\n';
    }
    write(text, static_cast<long>(n));
}

// Owner 0 is model space. Its handle goes out as "1F", in the upper case of the frame's fixed handles
// (pairHex writes lower case).
void CGmDxf::pairOwner(long owner)
{
    if (owner == 0 || owner == kModelSpace)
        fixed("330;1F");
    else
        pairHex(330, owner);
}

// Hands out the current number and moves on, so a handle is not repeated until reset() starts
// again at 0x1001.
long CGmDxf::nextHandle()
{
    return m_nextHandle++;
}

// ---- header ---------------------------------------------------------------------------------

int CGmDxf::headerSection(const double* extMin, const double* extMax, double ltScale)
{
    static const double zero[3] = {0, 0, 0};
    if (!extMin)
        extMin = zero;
    if (!extMax)
        extMax = zero;
    fixedPart(GMDXF_FIXED_HEADER_START);
    fixed("9;$EXTMIN");
    pairPoint(10, extMin);
    fixed("9;$EXTMAX");
    pairPoint(10, extMax);
    fixed("9;$LIMMIN");
    // The limits are two-dimensional, so they take only x and y of the extents.
    pairReal(10, extMin[0]);
    pairReal(20, extMin[1]);
    fixed("9;$LIMMAX");
    pairReal(10, extMax[0]);
    pairReal(20, extMax[1]);
    fixed("9;$LTSCALE");
    pairReal(40, ltScale);
    fixedPart(GMDXF_FIXED_HEADER_MODES);
    // The default style is read at this moment; setDefaultTextStyle must come before the header
    // for its choice to appear here.
    pairStr(7, m_defaultStyle);
    fixedPart(GMDXF_FIXED_HEADER_DIMENSIONS);
    // Must be taken directly before the placeholder is written, since endEntitiesSection() returns
    // to this offset to overwrite it.
    m_handSeedPos = static_cast<int32_t>(dataLen());
    fixed(kPlaceholder);
    fixedPart(GMDXF_FIXED_HEADER_END);
    return 0;
}

// ---- classes and tables ---------------------------------------------------------------------

int CGmDxf::beginTablesSection()
{
    fixedPart(GMDXF_FIXED_CLASSES_AND_TABLES);
    return 0;
}

int CGmDxf::beginLayerTable()
{
    fixedPart(GMDXF_FIXED_LAYER_TABLE_HEAD);
    return 0;
}

// Only writes the record; the callers register the name themselves. A null or empty linetype
// becomes CONTINUOUS.
void CGmDxf::layerRecord(const char* name, const char* linetype, short colour)
{
    fixed("0;LAYER");
    pairHex(5, nextHandle());
    fixed("330;2;100;AcDbSymbolTableRecord;100;AcDbLayerTableRecord");
    pairStr(2, name);
    fixed("70;0");
    pairInt(62, colour);
    pairStr(6, linetype && *linetype ? linetype : "CONTINUOUS");
}

// A layer table may hold a name only once, so a repeated name adds no second record.
int CGmDxf::addLayerTableRec(const char* name, const char* linetype, short colour, short layerNumber)
{
    // The name is cut before the lookup because the list holds cut names. Otherwise a name of more
    // than 99 characters would never match its own entry and would be written again.
    char clipped[sizeof(gmDxfLayerDefType::name)];
    copyName(clipped, sizeof clipped, name);
    if (hasLayer(clipped))
        return 0;
    layerRecord(clipped, linetype, colour);
    registerLayer(clipped, layerNumber);
    return 0;
}

int CGmDxf::endLayerTable()
{
    // Layer "0" is what checkLayer() and findLayer() fall back to, so the table must define it
    // even when the caller did not add it.
    if (!hasLayer("0")) {
        layerRecord("0", "CONTINUOUS", 7);
        registerLayer("0", 0);
    }
    fixed("0;ENDTAB");
    return 0;
}

// Writes the styles known at this point, so createTextStyle must be called before this for its
// style to be in the table.
int CGmDxf::endTablesSection()
{
    fixed("0;TABLE;2;STYLE;5;3;330;0;100;AcDbSymbolTable");
    pairInt(70, m_styleCount);
    for (int i = 0; i < m_styleCount; ++i) {
        const gmDxfStyleDefType& s = m_styles[i];
        fixed("0;STYLE");
        // The handle was assigned when the style was created, so it does not depend on the order
        // of writing.
        pairHex(5, s.handle);
        fixed("330;3;100;AcDbSymbolTableRecord;100;AcDbTextStyleTableRecord");
        pairStr(2, s.name);
        fixed("70;0;40;0.0;41;1.0;50;0.0;71;0;42;2.5");
        pairStr(3, s.fontFile);
        fixed("4;");
    }
    fixedPart(GMDXF_FIXED_OTHER_TABLES);
    return 0;
}

// ---- block records and blocks ---------------------------------------------------------------

int CGmDxf::beginBlocksSection(int blockCount)
{
    fixed("0;TABLE;2;BLOCK_RECORD;5;1;330;0;100;AcDbSymbolTable");
    pairInt(70, blockCount + 1);
    fixedPart(GMDXF_FIXED_BLOCK_RECORDS);
    return 0;
}

// The returned handle identifies the block from here on: beginBlockDefinition() looks the name up
// by it, and the block's entities name it as their owner.
long CGmDxf::registerBlock(const char* name)
{
    long h = nextHandle();
    fixed("0;BLOCK_RECORD");
    pairHex(5, h);
    fixed("330;1;100;AcDbSymbolTableRecord;100;AcDbBlockTableRecord");
    pairStr(2, name);
    registerBlockId(h, name);
    return h;
}

int CGmDxf::endBlockRegistration()
{
    fixedPart(GMDXF_FIXED_BLOCKS);
    return 0;
}

int CGmDxf::beginBlockDefinition(long block, double* base, const char* layer)
{
    char name[sizeof(gmDxfBlockDefType::name)];
    // The lookup comes before any output, so an unknown handle leaves the stream unchanged.
    if (getBlkname(block, name, sizeof name) < 0)
        return -1;
    char layerName[sizeof(gmDxfLayerDefType::name)];
    checkLayer(layer, layerName, sizeof layerName);
    fixed("0;BLOCK");
    // The BLOCK entity gets a handle of its own; the block record's handle follows in group 330 as
    // its owner.
    pairHex(5, nextHandle());
    pairHex(330, block);
    fixed("100;AcDbEntity");
    pairStr(8, layerName);
    fixed("100;AcDbBlockBegin");
    pairStr(2, name);
    fixed("70;0");
    pairPoint(10, base);
    pairStr(3, name);
    fixed("1;");
    return 0;
}

int CGmDxf::endBlockDefinition(long block)
{
    fixed("0;ENDBLK");
    pairHex(5, nextHandle());
    pairHex(330, block);
    fixed("100;AcDbEntity;8;0;100;AcDbBlockEnd");
    return 0;
}

int CGmDxf::endBlocksSection()
{
    fixed("0;ENDSEC");
    return 0;
}

int CGmDxf::beginEntitiesSection()
{
    fixed("0;SECTION;2;ENTITIES");
    return 0;
}

// ---- end of file and handle seed ------------------------------------------------------------

int CGmDxf::endEntitiesSection()
{
    fixedPart(GMDXF_FIXED_OBJECTS);

    // The seed goes over the placeholder only when the placeholder is really there; otherwise
    // the file would carry a false seed, and it is refused.
    char seen[kPlaceholderLen];
    // A position of 0 means no header was written since the last reset. The conditions run in
    // order: the read is only meaningful once the position has been reached, and the comparison
    // once all six bytes have arrived.
    bool ok = m_handSeedPos > 0 && setCurPos(m_handSeedPos) && curPos() == m_handSeedPos &&
              read(seen, kPlaceholderLen) == kPlaceholderLen && std::memcmp(seen, kPlaceholder, kPlaceholderLen) == 0;
    if (ok) {
        char hex[16], seed[16];
        // The next unused number is above every handle given out by the counter. If 0x1001 to
        // 0x1003 were used, the seed is "1004", padded on the left to "  1004" to fill the six
        // characters.
        std::snprintf(hex, sizeof hex, "%lx", nextHandle());
        std::snprintf(seed, sizeof seed, "%6s", hex);
        // The check above moved the position past the placeholder, so it has to be set back before
        // writing. The length leaves out the terminator of seed.
        ok = setCurPos(m_handSeedPos) && write(seed, kPlaceholderLen);
    }
    m_handSeedFailed = !ok;
    setCurPos(0);
    return ok ? 0 : -1;
}

int CGmDxf::writeToFile(const wchar_t* path)
{
    // The seed flag is set by endEntitiesSection(), so a drawing whose seed could not be filled in
    // stays refused until reset().
    if (dataLen() < 1 || m_handSeedFailed || !path)
        return -1;
    return CByteStream::writeToFile(path) ? 0 : -1;
}

// ---- tables of layers, blocks and styles ----------------------------------------------------

int CGmDxf::registerLayer(const char* name, short number)
{
    gmDxfLayerDefType rec{};
    copyName(rec.name, sizeof rec.name, name);
    // Stored unsigned, so -1 becomes 65535; findLayer() converts its argument in the same way,
    // which keeps negative numbers findable.
    rec.layerNumber = static_cast<uint16_t>(number);
    // An allocation failure is turned into -1 instead of leaving as an exception, and the list is
    // emptied.
    try {
        m_layers.push_back(rec);
    } catch (...) {
        m_layers.clear();
        return -1;
    }
    return 0;
}

int CGmDxf::registerBlockId(long handle, const char* name)
{
    gmDxfBlockDefType rec{};
    rec.handle = static_cast<int32_t>(handle);
    copyName(rec.name, sizeof rec.name, name);
    try {
        m_blocks.push_back(rec);
    } catch (...) {
        m_blocks.clear();
        return -1;
    }
    return 0;
}

// The comparison is exact, so names that differ only in case count as different layers.
bool CGmDxf::hasLayer(const char* name) const
{
    if (!name)
        return false;
    for (const gmDxfLayerDefType& l : m_layers) {
        if (std::strcmp(l.name, name) == 0)
            return true;
    }
    return false;
}

// Returns 1 when out holds what was asked for, where a null or empty name asks for "0". It returns
// 0 when an unregistered name was replaced by "0".
int CGmDxf::checkLayer(const char* name, char* out, int size) const
{
    if (name && *name && hasLayer(name)) {
        copyName(out, size, name);
        return 1;
    }
    copyName(out, size, "0");
    return name && *name ? 0 : 1;
}

// The first layer with the number wins. An unknown number yields "0" and also returns 0, so the
// caller cannot tell the two cases apart.
int CGmDxf::findLayer(char* out, int size, short number) const
{
    for (const gmDxfLayerDefType& l : m_layers) {
        if (l.layerNumber == static_cast<uint16_t>(number)) {
            copyName(out, size, l.name);
            return 0;
        }
    }
    copyName(out, size, "0");
    return 0;
}

int CGmDxf::getBlkname(long handle, char* out, int size) const
{
    for (const gmDxfBlockDefType& b : m_blocks) {
        if (b.handle == handle) {
            copyName(out, size, b.name);
            return 0;
        }
    }
    // Leaves an empty name rather than old buffer contents when the handle is unknown.
    copyName(out, size, "");
    return -1;
}

int CGmDxf::createStandardTextStyle()
{
    if (m_styleCount >= kMaxStyles)
        return -1;
    gmDxfStyleDefType& s = m_styles[m_styleCount++];
    copyName(s.name, sizeof s.name, "STANDARD");
    copyName(s.fontFile, sizeof s.fontFile, "txt");
    // A fixed handle outside the counter, so creating this style does not use up a number from
    // nextHandle().
    s.handle = 0x11;
    s.widthFactor = 1.0f;
    s.heightFactor = 1.0f;
    return 0;
}

int CGmDxf::createTextStyle(const char* name, const char* fontFile, float widthFactor, float heightFactor)
{
    // All checks come before a slot is taken, so a refused call changes neither the style count
    // nor the handle counter.
    if (m_styleCount >= kMaxStyles || !name || !*name || !fontFile || !*fontFile)
        return -1;
    gmDxfStyleDefType& s = m_styles[m_styleCount++];
    copyName(s.name, sizeof s.name, name);
    copyName(s.fontFile, sizeof s.fontFile, fontFile);
    s.handle = static_cast<int32_t>(nextHandle());
    s.widthFactor = widthFactor > 0.005f ? widthFactor : 1.0f;
    s.heightFactor = heightFactor > 0.005f ? heightFactor : 1.0f;
    return 0;
}

// The pointer leads into m_styles and loses its meaning when reset() clears the table.
const CGmDxf::gmDxfStyleDefType* CGmDxf::getTextStylePointer(const char* name) const
{
    if (!name)
        return nullptr;
    for (int i = 0; i < m_styleCount; ++i) {
        if (std::strcmp(m_styles[i].name, name) == 0)
            return &m_styles[i];
    }
    return nullptr;
}

// A null or unknown name returns -1 and keeps the previous default.
int CGmDxf::setDefaultTextStyle(const char* name)
{
    if (!getTextStylePointer(name))
        return -1;
    copyName(m_defaultStyle, sizeof m_defaultStyle, name);
    return 0;
}

int CGmDxf::setDimTextStyle(const char* name, double widthFactor)
{
    // The width factor is stored even when the style name is then refused with -1.
    m_dimWidthFactor = widthFactor;
    if (!getTextStylePointer(name))
        return -1;
    copyName(m_dimStyle, sizeof m_dimStyle, name);
    return 0;
}

int CGmDxf::setDimTextHeight(double height)
{
    m_dimTextHeight = height;
    return 0;
}

int CGmDxf::setDimTextArrowLength(double length)
{
    m_dimArrowLength = length;
    return 0;
}

int CGmDxf::setViewDirections(const double* viewDirection, const double* upDirection)
{
    gm_point origin{0, 0, 0};
    // Each direction is read as a gm_point, so the caller's array must hold three doubles in the
    // order x, y, z.
    gm_cs_init(&m_view, &origin, nullptr, reinterpret_cast<const gm_point*>(upDirection),
               reinterpret_cast<const gm_point*>(viewDirection));
    return 0;
}

// ---- block names ----------------------------------------------------------------------------

int CGmDxf::createBlockName(const char* prefix, char* name, int size)
{
    if (!name || size < 1)
        return -1;
    copyName(name, size, prefix);
    UUID uuid;
    RPC_STATUS made = UuidCreate(&uuid);
    int result = -1;
    // A UUID that is only guaranteed unique on this computer is accepted too.
    if (made == RPC_S_OK || made == RPC_S_UUID_LOCAL_ONLY) {
        RPC_CSTR text = nullptr;
        if (UuidToStringA(&uuid, &text) == RPC_S_OK && text) {
            size_t have = std::strlen(name);
            // The UUID text goes behind the prefix in whatever room is left. It has 36 characters,
            // so a prefix of 4 needs a size of at least 41 to keep it whole.
            copyName(name + have, size - static_cast<int>(have), reinterpret_cast<const char*>(text));
            // The RPC library allocated the text, so its own function has to free it.
            RpcStringFreeA(&text);
            result = 0;
        }
    }
    // Runs over the prefix as well, and also when no UUID was made. The unsigned cast keeps bytes
    // above 127 from turning negative and being replaced as if they were control characters.
    for (char* c = name; *c; ++c) {
        if (*c == '-' || static_cast<unsigned char>(*c) <= 32)
            *c = '_';
    }
    return result;
}
