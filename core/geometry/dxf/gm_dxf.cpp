// CGmDxf: the writer object, its file frame (header, classes, tables, blocks, objects), handles and block names.
#include "geometry/dxf/gm_dxf.h"

#include <windows.h>
#include <rpc.h>

#include <cstdio>
#include <cstring>

namespace {

// Copies a text into a fixed buffer, truncating, always terminated.
void copyName(char* out, int size, const char* text)
{
    if (!out || size < 1)
        return;
    if (!text)
        text = "";
    size_t n = std::strlen(text);
    if (n > static_cast<size_t>(size - 1))
        n = static_cast<size_t>(size - 1);
    std::memcpy(out, text, n);
    out[n] = '\0';
}

const char kPlaceholder[] = "  3999";
constexpr long kPlaceholderLen = 6;
constexpr long kFirstHandle = 0x1001;
constexpr long kModelSpace = 0x1F;

} // namespace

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
    char line[256];
    for (const char* p = pairs;;) {
        const char* end = std::strchr(p, ';');
        size_t n = end ? static_cast<size_t>(end - p) : std::strlen(p);
        if (n >= sizeof line - 1)
            n = sizeof line - 2;
        std::memcpy(line, p, n);
        line[n] = '\n';
        write(line, static_cast<long>(n + 1));
        if (!end)
            return;
        p = end + 1;
    }
}

// The value goes out as given (it may be longer than a formatted line may be).
void CGmDxf::pairStr(int code, const char* value)
{
    writeFmt("%d\n", code);
    if (value && *value)
        write(value, static_cast<long>(std::strlen(value)));
    write("\n", 1);
}

void CGmDxf::pairInt(int code, int value)
{
    writeFmt("%d\n%d\n", code, value);
}

void CGmDxf::pairHex(int code, long handle)
{
    writeFmt("%d\n%lx\n", code, handle);
}

void CGmDxf::pairReal(int code, double value)
{
    writeFmt("%d\n%lf\n", code, value);
}

// Groups code, code+10 and code+20 of a point.
void CGmDxf::pairPoint(int code, const double* p)
{
    static const double zero[3] = {0, 0, 0};
    if (!p)
        p = zero;
    writeFmt("%d\n%lf\n%d\n%lf\n%d\n%lf\n", code, p[0], code + 10, p[1], code + 20, p[2]);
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
    fixed("0;SECTION;2;HEADER;9;$ACADVER;1;AC1012;9;$DWGCODEPAGE;3;ANSI_1252;9;$INSBASE;10;0.0;20;0.0;30;0.0");
    fixed("9;$EXTMIN");
    pairPoint(10, extMin);
    fixed("9;$EXTMAX");
    pairPoint(10, extMax);
    fixed("9;$LIMMIN");
    pairReal(10, extMin[0]);
    pairReal(20, extMin[1]);
    fixed("9;$LIMMAX");
    pairReal(10, extMax[0]);
    pairReal(20, extMax[1]);
    fixed("9;$LTSCALE");
    pairReal(40, ltScale);
    fixed("9;$ORTHOMODE;70;0;9;$REGENMODE;70;1;9;$FILLMODE;70;1;9;$QTEXTMODE;70;0;9;$MIRRTEXT;70;1;"
          "9;$DRAGMODE;70;2;9;$OSMODE;70;37;9;$ATTMODE;70;1;9;$TEXTSIZE;40;2.5;9;$TRACEWID;40;1.0;9;$TEXTSTYLE");
    pairStr(7, m_defaultStyle);
    fixed("9;$CLAYER;8;0;9;$CELTYPE;6;BYLAYER;9;$CECOLOR;62;256;9;$CELTSCALE;40;1.0;9;$DELOBJ;70;1;"
          "9;$DISPSILH;70;0;9;$DIMSCALE;40;1.0;9;$DIMASZ;40;2.5;9;$DIMEXO;40;0.625;9;$DIMDLI;40;3.75;"
          "9;$DIMRND;40;0.0;9;$DIMDLE;40;0.0;9;$DIMEXE;40;1.25;9;$DIMTP;40;0.0;9;$DIMTM;40;0.0;"
          "9;$DIMTXT;40;2.5;9;$DIMCEN;40;2.5;9;$DIMTSZ;40;0.0;9;$DIMTOL;70;0;9;$DIMLIM;70;0;9;$DIMTIH;70;0;"
          "9;$DIMTOH;70;0;9;$DIMSE1;70;0;9;$DIMSE2;70;0;9;$DIMTAD;70;1;9;$DIMZIN;70;8;9;$DIMBLK;1;;"
          "9;$DIMASO;70;1;9;$DIMSHO;70;1;9;$DIMPOST;1;;9;$DIMAPOST;1;;9;$DIMALT;70;0;9;$DIMALTD;70;3;"
          "9;$DIMALTF;40;0.03937007874016;9;$DIMLFAC;40;1.0;9;$DIMTOFL;70;1;9;$DIMTVP;40;0.0;9;$DIMTIX;70;0;"
          "9;$DIMSOXD;70;0;9;$DIMSAH;70;0;9;$DIMBLK1;1;;9;$DIMBLK2;1;;9;$DIMSTYLE;2;ISO-25;9;$DIMCLRD;70;0;"
          "9;$DIMCLRE;70;0;9;$DIMCLRT;70;0;9;$DIMTFAC;40;1.0;9;$DIMGAP;40;0.625;9;$DIMJUST;70;0;"
          "9;$DIMSD1;70;0;9;$DIMSD2;70;0;9;$DIMTOLJ;70;0;9;$DIMTZIN;70;8;9;$DIMALTZ;70;0;9;$DIMALTTZ;70;0;"
          "9;$DIMFIT;70;3;9;$DIMUPT;70;0;9;$DIMUNIT;70;2;9;$DIMDEC;70;2;9;$DIMTDEC;70;2;9;$DIMALTU;70;2;"
          "9;$DIMALTTD;70;3;9;$DIMTXSTY;7;STANDARD;9;$DIMAUNIT;70;0;9;$LUNITS;70;2;9;$LUPREC;70;4;"
          "9;$SKETCHINC;40;1.0;9;$FILLETRAD;40;10.0;9;$AUNITS;70;0;9;$AUPREC;70;0;9;$MENU;1;.;"
          "9;$ELEVATION;40;0.0;9;$PELEVATION;40;0.0;9;$THICKNESS;40;0.0;9;$LIMCHECK;70;0;9;$BLIPMODE;70;0;"
          "9;$CHAMFERA;40;10.0;9;$CHAMFERB;40;10.0;9;$CHAMFERC;40;20.0;9;$CHAMFERD;40;0.0;9;$SKPOLY;70;0;"
          "9;$TDCREATE;40;2451403.552662453;9;$TDUPDATE;40;2451403.552837477;9;$TDINDWG;40;0.0001756019;"
          "9;$TDUSRTIMER;40;0.0001754861;9;$USRTIMER;70;1;9;$ANGBASE;50;0.0;9;$ANGDIR;70;0;9;$PDMODE;70;0;"
          "9;$PDSIZE;40;0.0;9;$PLINEWID;40;0.0;9;$COORDS;70;2;9;$SPLFRAME;70;0;9;$SPLINETYPE;70;6;"
          "9;$SPLINESEGS;70;8;9;$ATTDIA;70;0;9;$ATTREQ;70;1;9;$HANDLING;70;4097;9;$HANDSEED;5");
    m_handSeedPos = static_cast<int32_t>(dataLen());
    fixed(kPlaceholder);
    fixed("9;$SURFTAB1;70;6;9;$SURFTAB2;70;6;9;$SURFTYPE;70;6;9;$SURFU;70;6;9;$SURFV;70;6;9;$UCSNAME;2;;"
          "9;$UCSORG;10;0.0;20;0.0;30;0.0;9;$UCSXDIR;10;1.0;20;0.0;30;0.0;9;$UCSYDIR;10;0.0;20;1.0;30;0.0;"
          "9;$PUCSNAME;2;;9;$PUCSORG;10;0.0;20;0.0;30;0.0;9;$PUCSXDIR;10;1.0;20;0.0;30;0.0;"
          "9;$PUCSYDIR;10;0.0;20;1.0;30;0.0;9;$USERI1;70;0;9;$USERI2;70;0;9;$USERI3;70;0;9;$USERI4;70;0;"
          "9;$USERI5;70;0;9;$USERR1;40;0.0;9;$USERR2;40;0.0;9;$USERR3;40;0.0;9;$USERR4;40;0.0;"
          "9;$USERR5;40;0.0;9;$WORLDVIEW;70;1;9;$SHADEDGE;70;3;9;$SHADEDIF;70;70;9;$TILEMODE;70;1;"
          "9;$MAXACTVP;70;64;9;$PINSBASE;10;0.0;20;0.0;30;0.0;9;$PLIMCHECK;70;0;"
          "9;$PEXTMIN;10;1.000000000000000E+20;20;1.000000000000000E+20;30;1.000000000000000E+20;"
          "9;$PEXTMAX;10;-1.000000000000000E+20;20;-1.000000000000000E+20;30;-1.000000000000000E+20;"
          "9;$PLIMMIN;10;0.0;20;0.0;9;$PLIMMAX;10;420.0;20;297.0;9;$UNITMODE;70;0;9;$VISRETAIN;70;1;"
          "9;$PLINEGEN;70;0;9;$PSLTSCALE;70;1;9;$TREEDEPTH;70;3020;9;$PICKSTYLE;70;1;9;$CMLSTYLE;2;STANDARD;"
          "9;$CMLJUST;70;0;9;$CMLSCALE;40;20.0;9;$SAVEIMAGES;70;1;0;ENDSEC");
    return 0;
}

// ---- classes and tables ---------------------------------------------------------------------

int CGmDxf::beginTablesSection()
{
    static const char* const classes[7][3] = {
        {"ACDBDICTIONARYWDFLT", "AcDbDictionaryWithDefault", "0"},
        {"ACDBPLACEHOLDER", "AcDbPlaceHolder", "0"},
        {"LAYOUT", "AcDbLayout", "0"},
        {"LONG_TRANSACTION", "AcDbLongTransaction", "0"},
        {"LWPOLYLINE", "AcDbPolyline", "1"},
        {"HATCH", "AcDbHatch", "1"},
        {"XRECORD", "AcDbXrecord", "0"},
    };
    fixed("0;SECTION;2;CLASSES");
    for (const auto& c : classes) {
        fixed("0;CLASS");
        pairStr(1, c[0]);
        pairStr(2, c[1]);
        fixed("3;AutoCAD 2000;90;32768;280;0");
        pairStr(281, c[2]);
    }
    fixed("0;ENDSEC;0;SECTION;2;TABLES;0;TABLE;2;VPORT;5;8;330;0;100;AcDbSymbolTable;70;2;0;VPORT;5;40;330;8;"
          "100;AcDbSymbolTableRecord;100;AcDbViewportTableRecord;2;*ACTIVE;70;0;10;0.0;20;0.0;11;1.0;21;1.0;"
          "12;372.5731632106144;22;227.8572449501157;13;0.0;23;0.0;14;10.0;24;10.0;15;10.0;25;10.0;16;0.0;"
          "26;0.0;36;1.0;17;0.0;27;0.0;37;0.0;40;455.7144899002314;41;1.635116598079561;42;50.0;43;0.0;"
          "44;0.0;50;0.0;51;0.0;71;0;72;100;73;1;74;3;75;0;76;0;77;0;78;0;0;ENDTAB");
    static const char* const linetypes[3][3] = {
        {"14", "BYBLOCK", ""}, {"15", "BYLAYER", ""}, {"16", "CONTINUOUS", "Solid line"}};
    fixed("0;TABLE;2;LTYPE;5;5;330;0;100;AcDbSymbolTable;70;1");
    for (const auto& t : linetypes) {
        fixed("0;LTYPE");
        pairStr(5, t[0]);
        fixed("330;5;100;AcDbSymbolTableRecord;100;AcDbLinetypeTableRecord");
        pairStr(2, t[1]);
        fixed("70;0");
        pairStr(3, t[2]);
        fixed("72;65;73;0;40;0.0");
    }
    fixed("0;ENDTAB");
    return 0;
}

int CGmDxf::beginLayerTable()
{
    fixed("0;TABLE;2;LAYER;5;2;330;0;100;AcDbSymbolTable;70;1");
    return 0;
}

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
    if (!hasLayer("0")) {
        layerRecord("0", "CONTINUOUS", 7);
        registerLayer("0", 0);
    }
    fixed("0;ENDTAB");
    return 0;
}

int CGmDxf::endTablesSection()
{
    fixed("0;TABLE;2;STYLE;5;3;330;0;100;AcDbSymbolTable");
    pairInt(70, m_styleCount);
    for (int i = 0; i < m_styleCount; ++i) {
        const gmDxfStyleDefType& s = m_styles[i];
        fixed("0;STYLE");
        pairHex(5, s.handle);
        fixed("330;3;100;AcDbSymbolTableRecord;100;AcDbTextStyleTableRecord");
        pairStr(2, s.name);
        fixed("70;0;40;0.0;41;1.0;50;0.0;71;0;42;2.5");
        pairStr(3, s.fontFile);
        fixed("4;");
    }
    fixed("0;ENDTAB;0;TABLE;2;VIEW;5;6;330;0;100;AcDbSymbolTable;70;0;0;ENDTAB;0;TABLE;2;UCS;5;7;330;0;"
          "100;AcDbSymbolTable;70;0;0;ENDTAB;0;TABLE;2;APPID;5;9;330;0;100;AcDbSymbolTable;70;1;0;APPID;5;12;"
          "330;9;100;AcDbSymbolTableRecord;100;AcDbRegAppTableRecord;2;ACAD;70;0;0;ENDTAB");
    fixed("0;TABLE;2;DIMSTYLE;5;A;330;0;100;AcDbSymbolTable;70;1;0;DIMSTYLE;105;27;330;A;"
          "100;AcDbSymbolTableRecord;100;AcDbDimStyleTableRecord;2;ISO-25;70;0;3;;4;;5;;6;;7;;40;1.0;41;2.5;"
          "42;0.625;43;3.75;44;1.25;45;0.0;46;0.0;47;0.0;48;0.0;140;2.5;141;2.5;142;0.0;143;0.03937007874016;"
          "144;1.0;145;0.0;146;1.0;147;0.625;71;0;72;0;73;0;74;0;75;0;76;0;77;1;78;8;170;0;171;3;172;1;"
          "173;0;174;0;175;0;176;0;177;0;178;0;270;2;271;2;272;2;273;2;274;3;340;11;275;0;280;0;281;0;"
          "282;0;283;0;284;8;285;0;286;0;287;3;288;0;0;ENDTAB");
    return 0;
}

// ---- block records and blocks ---------------------------------------------------------------

int CGmDxf::beginBlocksSection(int blockCount)
{
    fixed("0;TABLE;2;BLOCK_RECORD;5;1;330;0;100;AcDbSymbolTable");
    pairInt(70, blockCount + 1);
    fixed("0;BLOCK_RECORD;5;1F;102;{ACAD_XDICTIONARY;360;43;102;};330;1;100;AcDbSymbolTableRecord;"
          "100;AcDbBlockTableRecord;2;*MODEL_SPACE;0;BLOCK_RECORD;5;1B;102;{ACAD_XDICTIONARY;360;41;102;};"
          "330;1;100;AcDbSymbolTableRecord;100;AcDbBlockTableRecord;2;*PAPER_SPACE");
    return 0;
}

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
    fixed("0;ENDTAB;0;ENDSEC;0;SECTION;2;BLOCKS;0;BLOCK;5;20;330;1F;100;AcDbEntity;8;0;100;AcDbBlockBegin;"
          "2;*MODEL_SPACE;70;0;10;0.0;20;0.0;30;0.0;3;*MODEL_SPACE;1;;0;ENDBLK;5;21;330;1F;100;AcDbEntity;8;0;"
          "100;AcDbBlockEnd;0;BLOCK;5;1C;330;1B;100;AcDbEntity;67;1;8;0;100;AcDbBlockBegin;2;*PAPER_SPACE;"
          "70;0;10;0.0;20;0.0;30;0.0;3;*PAPER_SPACE;1;;0;ENDBLK;5;1D;330;1B;100;AcDbEntity;67;1;8;0;"
          "100;AcDbBlockEnd");
    return 0;
}

int CGmDxf::beginBlockDefinition(long block, double* base, const char* layer)
{
    char name[sizeof(gmDxfBlockDefType::name)];
    if (getBlkname(block, name, sizeof name) < 0)
        return -1;
    char layerName[sizeof(gmDxfLayerDefType::name)];
    checkLayer(layer, layerName, sizeof layerName);
    fixed("0;BLOCK");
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
    fixed("0;ENDSEC;0;SECTION;2;OBJECTS;0;DICTIONARY;5;C;330;0;100;AcDbDictionary;3;ACAD_GROUP;350;D;"
          "3;ACAD_LAYOUT;350;1A;3;ACAD_MLINESTYLE;350;17;3;ACAD_PLOTSETTINGS;350;19;1001;ACAD;"
          "1000;TREAT_AS_HARD;1070;0;0;DICTIONARY;5;43;330;1F;100;AcDbDictionary;3;ACAD_LAYOUTSELFREF;350;44;"
          "0;DICTIONARY;5;41;330;1B;100;AcDbDictionary;3;ACAD_LAYOUTSELFREF;350;42");
    static const char* const dictionaries[] = {"D", "1A", "17", "19"};
    for (const char* h : dictionaries) {
        fixed("0;DICTIONARY");
        pairStr(5, h);
        fixed("102;{ACAD_REACTORS;330;C;102;};330;C;100;AcDbDictionary");
        if (std::strcmp(h, "17") == 0)
            fixed("3;STANDARD;350;18");
        fixed("1001;ACAD;1000;TREAT_AS_HARD;1070;0");
    }
    fixed("0;XRECORD;5;44;102;{ACAD_REACTORS;330;43;102;};330;43;100;AcDbXrecord;340;1F;"
          "0;XRECORD;5;42;102;{ACAD_REACTORS;330;41;102;};330;41;100;AcDbXrecord;340;1B;"
          "0;MLINESTYLE;5;18;102;{ACAD_REACTORS;330;17;102;};330;17;100;AcDbMlineStyle;2;STANDARD;70;0;3;;"
          "62;256;51;90.0;52;90.0;71;2;49;0.5;62;256;6;BYLAYER;49;-0.5;62;256;6;BYLAYER;0;ENDSEC;0;EOF");

    // The seed goes over the placeholder only when the placeholder is really there; otherwise
    // the file would carry a false seed, and it is refused.
    char seen[kPlaceholderLen];
    bool ok = m_handSeedPos > 0 && setCurPos(m_handSeedPos) && curPos() == m_handSeedPos &&
              read(seen, kPlaceholderLen) == kPlaceholderLen && std::memcmp(seen, kPlaceholder, kPlaceholderLen) == 0;
    if (ok) {
        char hex[16], seed[16];
        std::snprintf(hex, sizeof hex, "%lx", nextHandle());
        std::snprintf(seed, sizeof seed, "%6s", hex);
        ok = setCurPos(m_handSeedPos) && write(seed, kPlaceholderLen);
    }
    m_handSeedFailed = !ok;
    setCurPos(0);
    return ok ? 0 : -1;
}

int CGmDxf::writeToFile(const wchar_t* path)
{
    if (dataLen() < 1 || m_handSeedFailed || !path)
        return -1;
    return CByteStream::writeToFile(path) ? 0 : -1;
}

// ---- tables of layers, blocks and styles ----------------------------------------------------

int CGmDxf::registerLayer(const char* name, short number)
{
    gmDxfLayerDefType rec{};
    copyName(rec.name, sizeof rec.name, name);
    rec.layerNumber = static_cast<uint16_t>(number);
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

int CGmDxf::checkLayer(const char* name, char* out, int size) const
{
    if (name && *name && hasLayer(name)) {
        copyName(out, size, name);
        return 1;
    }
    copyName(out, size, "0");
    return name && *name ? 0 : 1;
}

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
    s.handle = 0x11;
    s.widthFactor = 1.0f;
    s.heightFactor = 1.0f;
    return 0;
}

int CGmDxf::createTextStyle(const char* name, const char* fontFile, float widthFactor, float heightFactor)
{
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

int CGmDxf::setDefaultTextStyle(const char* name)
{
    if (!getTextStylePointer(name))
        return -1;
    copyName(m_defaultStyle, sizeof m_defaultStyle, name);
    return 0;
}

int CGmDxf::setDimTextStyle(const char* name, double widthFactor)
{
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
    if (made == RPC_S_OK || made == RPC_S_UUID_LOCAL_ONLY) {
        RPC_CSTR text = nullptr;
        if (UuidToStringA(&uuid, &text) == RPC_S_OK && text) {
            size_t have = std::strlen(name);
            copyName(name + have, size - static_cast<int>(have), reinterpret_cast<const char*>(text));
            RpcStringFreeA(&text);
            result = 0;
        }
    }
    for (char* c = name; *c; ++c) {
        if (*c == '-' || static_cast<unsigned char>(*c) <= 32)
            *c = '_';
    }
    return result;
}
