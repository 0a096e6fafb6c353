// CGmDxf: writes drawings as ASCII DXF files of release 13 ("AC1012"), assembled in a byte stream.
#pragma once

#include <cstdint>
#include <vector>

#include "base/byte_stream.h"
#include "geometry/kernel/gm_cs.h"

struct gm_model;

// A registered layer: its name and the layer number node models refer to.
struct gmDxfLayerDefType {
    char name[100];
    uint16_t layerNumber;
};

// A registered block: the handle of its block record and its name.
struct gmDxfBlockDefType {
    int32_t handle;
    char name[100];
};

// The parts of a DXF frame that never change, for gm_dxf_fixed_text.
enum gmDxfFixedPart {
    GMDXF_FIXED_HEADER_START,
    GMDXF_FIXED_HEADER_MODES,
    GMDXF_FIXED_HEADER_DIMENSIONS,
    GMDXF_FIXED_HEADER_END,
    GMDXF_FIXED_CLASSES_AND_TABLES,
    GMDXF_FIXED_LAYER_TABLE_HEAD,
    GMDXF_FIXED_OTHER_TABLES,
    GMDXF_FIXED_BLOCK_RECORDS,
    GMDXF_FIXED_BLOCKS,
    GMDXF_FIXED_OBJECTS,
    GMDXF_FIXED_COUNT
};
// The text of one fixed part as group code and value lines, each ending in a line feed; "" for an
// unknown part. Every DXF writer of the suite writes its frame from these.
KESTRUM_CAPI const char* gm_dxf_fixed_text(int part);

// Rotation angle in degrees (single precision) of direction v against the unit axes x and y,
// negative towards -y, snapped to 0, +-90 and +-180 within 0.01 degree.
KESTRUM_CAPI double gm_dxf_snap_angle_deg(const gm_point* v, const gm_point* x, const gm_point* y);
// Fractions 0..1 of red, green and blue of an AutoCAD colour index; white outside 0..255.
KESTRUM_CAPI void gm_dxf_aci_fractions(int aci, double* r, double* g, double* b);

class KESTRUM_API CGmDxf : public CByteStream {
public:
    struct gmDxfStyleDefType {
        char name[80];
        char fontFile[80];
        int32_t handle;
        float widthFactor;  // written as group 41 of the texts in this style
        float heightFactor; // multiplies the height written as group 40
    };
    static constexpr int kMaxStyles = 20;

    CGmDxf();
    CGmDxf(const CGmDxf& other);
    CGmDxf& operator=(const CGmDxf& other);
    ~CGmDxf();

    // Sections, called in this order; each appends its text at the end of the stream.
    int beginDxf();
    int headerSection(const double* extMin, const double* extMax, double ltScale);
    int beginTablesSection();
    int beginLayerTable();
    // Writes a LAYER record and registers the name; a name already registered writes nothing.
    int addLayerTableRec(const char* name, const char* linetype, short colour, short layerNumber);
    int endLayerTable();
    int endTablesSection();
    int beginBlocksSection(int blockCount);
    // Writes a BLOCK_RECORD and returns the handle of the new block.
    long registerBlock(const char* name);
    int endBlockRegistration();
    // -1 and nothing written for a block handle that was never registered.
    int beginBlockDefinition(long block, double* base, const char* layer);
    int endBlockDefinition(long block);
    int endBlocksSection();
    int beginEntitiesSection();
    // Closes the file and fills in $HANDSEED; -1 when the placeholder could not be filled,
    // and the file is then refused by writeToFile.
    int endEntitiesSection();
    // Replaces the file only when it was written whole; -1 when the stream is empty, the
    // handle seed was not filled in, or the file cannot be written.
    int writeToFile(const wchar_t* path);
    CByteStream& dxfStream() { return *this; }

    // Entities: owner 0 is *MODEL_SPACE; an unregistered layer name is layer "0"; colour 256 is by layer.
    int line(long owner, const char* layer, const double* p1, const double* p2, short colour);
    int arc(long owner, const char* layer, const double* centre, const double* normal, double radius, double start,
            double end, short colour);
    int circle(long owner, const char* layer, const double* centre, const double* normal, double radius,
               short colour);
    int ellipse(long owner, const char* layer, const double* centre, const double* normal, const double* majorAxis,
                double ratio, double start, double end, short colour);
    int face3d(long owner, const char* layer, const double* p1, const double* p2, const double* p3, const double* p4,
               int flags, short colour);
    // The corners in order round the quadrilateral.
    int solid2d(long owner, const char* layer, const double* p1, const double* p2, const double* p3,
                const double* p4, short colour);
    // -1 and nothing written for an unknown block.
    int insert(long owner, const char* layer, long block, const double* position, const double* normal,
               double rotation, short colour);
    // Nothing written (0) for a null or empty text.
    int text(long owner, const char* layer, const char* style, const double* position, const double* direction,
             const double* normal, float height, short flags, const char* text);
    // Returns the polyline's handle, the owner of its vertices.
    long beginPolyLine(long owner, const char* layer, int flags, short colour);
    int polyLineVertex(long polyline, const double* p, short colour);
    long beginPolyMesh(long owner, const char* layer, int m, int n, int closedN, int closedM, short colour);
    int polyMeshVertex(long polyline, const double* p, short colour);
    int endPolyLine(long polyline, short colour);
    int endPolyMesh(long polyline, short colour);

    // Writes the nodes of a model as entities. layerMode: 0 the given layer, non-zero layer "0",
    // 1 also follows the model's layer-number nodes. colourMode: 0 by layer, 1 by block, 2 the given
    // colour, 3 the nearest index of the model's surface colours. Bit 0x01 of flags fills faces (SOLID).
    int writeGmModel(long owner, const char* layer, short layerMode, short colour, short colourMode, short flags,
                     const gm_model* model);

    // Text styles: -1 when 20 exist or name or font file is empty; factors not above 0.005 count as 1.
    int createTextStyle(const char* name, const char* fontFile, float widthFactor, float heightFactor);
    int setDefaultTextStyle(const char* name);
    int setDimTextStyle(const char* name, double widthFactor);
    int setDimTextHeight(double height);
    int setDimTextArrowLength(double length);
    int setViewDirections(const double* viewDirection, const double* upDirection);

    // prefix + a new UUID, '-' and characters 0..32 made '_'; -1 (cleaned prefix alone) without a UUID.
    int createBlockName(const char* prefix, char* name, int size);

    static int acadColorToRgb(int aci, short* r, short* g, short* b);
    static short nearestAcadColor(short r, short g, short b);
    static int acadLocalCsAxis(const double* normal, double* xAxis, double* yAxis);
    static int acadLocalPosition(const double* point, const double* direction, const double* normal,
                                 double* localPoint, double* unitNormal, double& angleDeg);
    static double acad2dRotationAngleDeg(const double* direction, const double* normal);

protected:
    int checkLayer(const char* name, char* out, int size) const;
    bool hasLayer(const char* name) const;
    int findLayer(char* out, int size, short number) const;
    int getBlkname(long handle, char* out, int size) const;
    long nextHandle();
    int registerBlockId(long handle, const char* name);
    int registerLayer(const char* name, short number);
    void reset();
    void setDefaults();
    int createStandardTextStyle();
    const gmDxfStyleDefType* getTextStylePointer(const char* name) const;

private:
    friend struct GmDxfModelWalk;

    // Writers of group code and value lines.
    void fixed(const char* pairs);
    void fixedPart(int part);
    void pairStr(int code, const char* value);
    void pairInt(int code, int value);
    void pairHex(int code, long handle);
    // Six decimals unless told otherwise, with a decimal point whatever the locale.
    void pairReal(int code, double value, int decimals = 6);
    void pairPoint(int code, const double* p);
    void pairOwner(long owner);
    void entityStart(const char* name, long owner, const char* layer, short colour, bool withColour);
    void vertexStart(const char* name, long polyline, short colour);
    void layerRecord(const char* name, const char* linetype, short colour);

    int32_t m_nextHandle;
    std::vector<gmDxfLayerDefType> m_layers;
    std::vector<gmDxfBlockDefType> m_blocks;
    int32_t m_handSeedPos;
    bool m_handSeedFailed;
    char m_defaultStyle[80];
    gmDxfStyleDefType m_styles[kMaxStyles];
    int32_t m_styleCount;
    char m_dimStyle[80];
    double m_dimTextHeight;
    double m_dimArrowLength;
    double m_dimWidthFactor;
    gm_cs m_view;
};
