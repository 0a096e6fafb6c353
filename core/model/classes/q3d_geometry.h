// CQ3dGeometry: one parametric product model turned into pictures and files without a window: the
// model (loaded, and as the bytes of its file), the parameter values to apply, the calculated
// picture, the view and the display settings; outputs are a GDI+ picture or PNG, DXF and X3D.
//
// The picture is a cache: setting a model or the parameter text, changing the view mode and
// touching the picture-origin flag free it, and the next output builds it again. Detail mode and
// curve resolution take effect at the next build; colours, pens, dimension settings and the view
// at the next drawing.
#pragma once

#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>

#include <cstdint>

#include "base/byte_buffer.h"
#include "base/kestrum_api.h"
#include "base/num_arrays.h"
#include "base/wsz.h"
#include "database/cvelda.h"
#include "geometry/classes/gm_model_class.h"
#include "model/classes/pyrrin.h"

class CByteStream;
class CGmConnectionPoint;
class CGmConnectionPointArray;
class CGmVector;
struct qd_handle_type;

class KESTRUM_API CQ3dGeometry {
public:
    // Bits of the function flags.
    enum : uint8_t {
        FNC_KEEP_ORIGIN = 0x01,   // the picture keeps its origin (is not centred)
        FNC_TEXTS_RENDERED = 0x02 // texts are visible in rendered pictures
    };

    CQ3dGeometry();
    // Copies are refused: the copy is a default object, and assignment resets the target.
    CQ3dGeometry(const CQ3dGeometry& other);
    CQ3dGeometry& operator=(const CQ3dGeometry& other);
    ~CQ3dGeometry();
    // Every field to its default (the model released).
    void reset();

    CPyrrin& qm() { return m_model; }
    const CPyrrin& qm() const { return m_model; }
    CGmModel& pic() { return m_pic; }
    const CGmModel& pic() const { return m_pic; }
    const CQbStreamBuffer& qmdStream() const { return m_modelBytes; }

    // --- Model and parameters
    // Reads the model from the bytes and keeps a copy of them; false (no model) when unreadable.
    bool setPyrrin(const CQbStreamBuffer& bytes);
    bool readPyrrin(const wchar_t* path);
    // A copy of the model file's bytes; false when there are none.
    bool getPyrrin(CQbStreamBuffer& out) const;
    // Items name=value joined by ";".
    void setPyrrinParameterSetValues(const wchar_t* text);
    void getPyrrinParameterSetValues(CWsz& out) const;
    const CWsz& pyrrinParameterSetValues() const { return m_parameterSetValues; }
    // Solid resolution, parameter text, dimension mode, pen and colour to the model, then its
    // recalculation; false without a model.
    bool updatePyrrinCalculations();
    // The model's dimension text mode for the view mode: 1 to 4 for view modes 2 to 5, else 0.
    unsigned short qmDimtextModeValue() const;
    bool setDetailMode(short mode, short submodeA, short submodeB);
    bool getDetailMode(short& mode, short& submodeA, short& submodeB);
    unsigned short getSuppportedDetailModes();

    // --- Picture
    // Builds the picture when it has no nodes; false when it cannot be built.
    bool updatePicIfNeeded();
    // Builds the picture again.
    bool calculatePictureModel();
    void setFncFlag(uint8_t bits);
    void delFncFlag(uint8_t bits);
    bool keepPictureOrigin() const { return (m_fncFlags & FNC_KEEP_ORIGIN) != 0; }
    bool isTextVisibleInRenderedMode() const { return (m_fncFlags & FNC_TEXTS_RENDERED) != 0; }
    uint8_t fncFlags() const { return m_fncFlags; }
    // Appends the other's picture scaled into the rectangle of the own connection points a and b.
    bool appendAndScalePicFrom(CQ3dGeometry& other, short a, short b);
    // Appends the other's materials to the own model and the picture to the own picture, its
    // texture references raised past the own textures.
    bool appendMaterialsAndPicture(const CQ3dGeometry& other, const CGmModel& picture);
    // The single form gives a default record and false when there is no picture; the array form
    // empties the array first.
    bool getConnectionPoint(short id, CGmConnectionPoint& out);
    bool getConnectionPoints(short first, short last, CGmConnectionPointArray& out);

    // --- View: two angles in degrees, horizontal 0 to 360 about the vertical axis and vertical
    // -90 to 90 above the horizontal plane; the eye looks at the origin.
    void getViewDirection(CGmVector& dir, CGmVector& up) const;
    void setViewDirection(const CGmVector& dir);
    // Looks along minus the model's default view point.
    void setDefaultViewDirection();
    void getViewAngle(float& horizontal, float& vertical) const;
    // Each angle is taken only within its range; a horizontal one above 359.9 becomes 0.
    void setViewAngle(float horizontal, float vertical);
    void rotateViewAngleHorizontal(float degrees);
    void rotateViewAngleVertical(float degrees);
    // View modes: 0 rendered; 1 line picture; 2 and 3 line pictures with dimensions of dimension
    // mode 1 and 2; 4 and 5 rendered with dimensions of dimension mode 3 and 4. A new mode frees
    // the picture; with resetView the view is fitted again at the next drawing.
    void setViewMode(int mode, bool resetView);
    int viewMode() const { return m_viewMode; }
    bool isInRenderedMode() const { return m_viewMode == 0 || m_viewMode == 4 || m_viewMode == 5; }
    // The drawing control's view: zoom centre x, y and scale x, y.
    void saveBrennoZoomInfo(const double v[4]);
    // The drawing control's view record (those four, minus the view direction, the up vector);
    // returns whether the view is initialised.
    bool getBrennoViewInfo(double out[10]) const;
    // Those four and the two angles; returns whether the view is initialised.
    bool getViewState(double out[6]) const;
    void setViewState(const double in[6]);
    bool isViewInitialized() const { return m_viewInitialized != 0; }
    // Scales the kept view, or before the first drawing sets the zoom of the first fit.
    void zoom(float factor);
    double initialZoomCoeff() const { return m_initialZoomCoeff; }
    // A zoom by factor about pixel (x, y) waits for the next drawing.
    void setZoomPlusPoint(long x, long y, float factor);
    bool hasZoomPlusPoint(long& x, long& y, float& factor) const;
    void resetZoomPlusPoint();

    // --- Settings (none frees the picture)
    void setRenderBkgColor(uint8_t red, uint8_t green, uint8_t blue);
    void getRenderBkgColor(uint8_t& red, uint8_t& green, uint8_t& blue) const;
    // Also fills the line picture's background from now on.
    void setWireframeBkgColor(uint8_t red, uint8_t green, uint8_t blue);
    // Returns whether a background mode is set.
    bool getWireframeBkgColor(uint8_t& red, uint8_t& green, uint8_t& blue) const;
    int wireFrameBkgMode() const { return m_wireFrameBkgMode; }
    void setDimtextColor(uint8_t red, uint8_t green, uint8_t blue);
    void useDimtextColorByPyrrin();
    int dimTextColorMode() const { return m_dimTextColorMode; }
    // The model's pen 95 colour in mode 1 when there is a model, else the own colour.
    void getDimtextColor(uint8_t& red, uint8_t& green, uint8_t& blue) const;
    void setDimtextHeight(short value, bool inPixels);
    void useDimtextHeightByPyrrin();
    int dimTextHeightMode() const { return m_dimTextHeightMode; }
    short dimTextHeightValue() const { return m_dimTextHeightValue; }
    void setDimlineArrowLength(float value, bool inPixels);
    void useDimlineArrowLengthByPyrrin();
    int dimTextArrowMode() const { return m_dimTextArrowMode; }
    float dimLineArrowLength() const { return m_dimLineArrowLength; }
    void usePenDefinitionsByPyrrin();
    int penMode() const { return m_penMode; }
    // Own pens drawn in their slot (1 and above); width negative in pixels.
    bool initPen(short pen, short style, short width, bool inPixels, short red, short green, short blue);
    int nPenDef() const;
    bool getPenDefAt(int i, short& pen, short& style, short& width, short& red, short& green, short& blue) const;
    // 0, 1, 2: 16, 32, 64 segments a circle; other values are ignored.
    void setBrennoCalculationReso(short reso);
    int brennoCalcReso() const { return m_calcReso; }
    void enableRenderPerspective(bool on) { m_renderPerspective = on ? 1 : 0; }
    void enableRenderAntiAlias(bool on) { m_renderAntiAlias = on ? 1 : 0; }
    void enablePixelFmtOptimization(bool on) { m_pixelFmtOptimization = on ? 1 : 0; }
    bool renderPerspectiveEnabled() const { return m_renderPerspective != 0; }
    bool renderAntiAliasEnabled() const { return m_renderAntiAlias != 0; }
    bool pixelFmtOptimizationEnabled() const { return m_pixelFmtOptimization != 0; }

    // --- Files. The 2-D forms fill closed areas and colour every entity by its layer.
    bool write2dDxf(CByteStream& out, int flags);
    bool write2dDxf(const wchar_t* path, int flags);
    bool write3dDxf(CByteStream& out, int flags);
    bool write3dDxf(const wchar_t* path, int flags);
    // The picture's scene; the file form writes the model's own picture after recalculating it.
    bool writeX3d(CByteStream& out, bool html, int width, int height);
    bool writeX3d(const wchar_t* folder, const wchar_t* name, bool html, int width, int height);

    // --- Drawing without a window (sizes 10 to 20,000 pixels)
    bool drawPicture(Gdiplus::Graphics& graphics, int width, int height);
    bool drawPicture(Gdiplus::GpGraphics* graphics, int width, int height);
    // A 32-bit ARGB PNG into the buffer (emptied first).
    bool drawPng(CByteBuffer& out, int width, int height);
    // The file is replaced only by a whole PNG; on failure an old file stays.
    bool drawPng(const wchar_t* path, int width, int height);
    // The dimension text height and arrow length a drawing of that size uses.
    short activeDimTextHeight(int width, int height);
    float activeDimLineArrowLength(int width, int height);

protected:
    bool updatePyrrinSolidReso();
    bool writeDxf(const wchar_t* path, CByteStream* stream, int dimension, int flags);

private:
    // Segments a circle of the curve resolution: 16, 32 or 64.
    short segmentsPerCircle() const;
    qd_handle_type* createControl(int width, int height);
    void configureControl(qd_handle_type* h);
    void configureLights(qd_handle_type* h);
    void configurePens(qd_handle_type* h);
    void configureView(qd_handle_type* h);

    CPyrrin m_model;
    CGmModel m_pic;
    int8_t m_viewMode;
    uint8_t m_viewInitialized;
    int8_t m_penMode;
    int8_t m_dimTextHeightMode;   // 0 default, 1 from the model, 2 own value
    int8_t m_dimTextColorMode;    // 0 and 2 own colour, 1 the model's pen 95
    int8_t m_dimTextArrowMode;    // 0 default, 1 from the model, 2 own value
    int8_t m_wireFrameBkgMode;    // 2: the line picture's background is filled
    uint8_t m_fncFlags;
    uint8_t m_renderBkgColor[3];
    uint8_t m_wireframeBkgColor[3];
    uint8_t m_dimTextColor[3];
    int16_t m_dimTextHeightValue;
    float m_dimLineArrowLength;
    float m_viewAngleHorizontal;
    float m_viewAngleVertical;
    double m_viewInfo[4];
    double m_initialZoomCoeff;
    uint16_t m_calcReso;
    uint8_t m_renderPerspective;
    uint8_t m_pixelFmtOptimization;
    uint8_t m_renderAntiAlias;
    uint8_t m_zoomPlusPointSet;
    int32_t m_zoomPlusX;
    int32_t m_zoomPlusY;
    float m_zoomPlusFactor;
    CQbStreamBuffer m_modelBytes;
    CWsz m_parameterSetValues;
    CInt16Array m_penDefs;        // six values a pen: number, style, width, red, green, blue
};
