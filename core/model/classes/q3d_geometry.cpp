// CQ3dGeometry: the life cycle, the model and its parameters, the picture cache and the settings.
#include "model/classes/q3d_geometry.h"

#include "geometry/classes/gm_connection_points.h"
#include "geometry/classes/gm_primitive_desc.h"
#include "geometry/kernel/gm_point_vector.h"

CQ3dGeometry::CQ3dGeometry() { reset(); }

// The source is ignored; the members are built empty and then given the defaults.
CQ3dGeometry::CQ3dGeometry(const CQ3dGeometry&) { reset(); }

CQ3dGeometry& CQ3dGeometry::operator=(const CQ3dGeometry&)
{
    reset();
    return *this;
}

CQ3dGeometry::~CQ3dGeometry() = default;

// The constructors rely on this for their starting values, so a new plain field needs its default
// here or it starts out undefined.
void CQ3dGeometry::reset()
{
    m_model.reset();
    m_pic.reset();
    m_viewMode = 0;
    m_viewInitialized = 0;
    m_penMode = 0;
    m_dimTextHeightMode = 0;
    m_dimTextColorMode = 0;
    m_dimTextArrowMode = 0;
    m_wireFrameBkgMode = 0;
    m_fncFlags = 0;
    m_renderBkgColor[0] = 50;
    m_renderBkgColor[1] = 180;
    m_renderBkgColor[2] = 230;
    m_wireframeBkgColor[0] = m_wireframeBkgColor[1] = m_wireframeBkgColor[2] = 0;
    m_dimTextColor[0] = 255;
    m_dimTextColor[1] = 0;
    m_dimTextColor[2] = 255;
    m_dimTextHeightValue = 0;
    m_dimLineArrowLength = 0;
    m_viewAngleHorizontal = 225;
    m_viewAngleVertical = 45;
    for (double& v : m_viewInfo)
        v = 1;
    m_initialZoomCoeff = 1;
    // The middle setting, which segmentsPerCircle turns into 32 segments.
    m_calcReso = 1;
    m_renderPerspective = 1;
    m_pixelFmtOptimization = 1;
    m_renderAntiAlias = 1;
    m_zoomPlusPointSet = 0;
    m_zoomPlusX = m_zoomPlusY = 0;
    m_zoomPlusFactor = 0;
    m_modelBytes.reset();
    m_parameterSetValues.reset();
    m_penDefs.reset();
}

bool CQ3dGeometry::setPyrrin(const CQbStreamBuffer& bytes)
{
    // The bytes may be the object's own: keep them until the model is read.
    const CQbStreamBuffer source(bytes);
    // Model, bytes and picture are dropped together before reading, so a failed read leaves none
    // of them behind from the previous model.
    m_model.reset();
    m_modelBytes.reset();
    m_pic.reset();
    short error = 0;
    if (!m_model.readStream(nullptr, source.data(), source.length(), error))
        return false;
    // Kept only after a successful read, so the stored bytes match the model that was loaded.
    m_modelBytes = source;
    return true;
}

bool CQ3dGeometry::readPyrrin(const wchar_t* path)
{
    // The current model is released before the path is looked at, so an empty path or an
    // unreadable file also leaves the object without a model.
    m_model.reset();
    m_modelBytes.reset();
    m_pic.reset();
    CQbStreamBuffer bytes;
    return path && *path && bytes.readFile(path) && setPyrrin(bytes);
}

bool CQ3dGeometry::getPyrrin(CQbStreamBuffer& out) const
{
    out.reset();
    return m_modelBytes.length() > 0 && out.copyDataFrom(m_modelBytes.data(), m_modelBytes.length());
}

void CQ3dGeometry::setPyrrinParameterSetValues(const wchar_t* text)
{
    m_parameterSetValues.cpy(text);
    // The text is only stored here and reaches the model in updatePyrrinCalculations. Freeing the
    // picture makes the next output go through that step.
    m_pic.reset();
}

void CQ3dGeometry::getPyrrinParameterSetValues(CWsz& out) const { out.cpy(m_parameterSetValues); }

unsigned short CQ3dGeometry::qmDimtextModeValue() const
{
    // View mode 2 gives 1 and view mode 5 gives 4, while 0 and 1 fall outside the range and give
    // 0.
    return m_viewMode >= 2 && m_viewMode <= 5 ? static_cast<unsigned short>(m_viewMode - 1) : 0;
}

short CQ3dGeometry::segmentsPerCircle() const
{
    return m_calcReso == 0 ? 16 : m_calcReso == 2 ? 64 : 32;
}

bool CQ3dGeometry::updatePyrrinSolidReso()
{
    return m_model.setSolidResolution(segmentsPerCircle());
}

// Hands the stored settings to the model and recalculates last, so that the update sees them all.
// The results of the single setters are ignored, and only the recalculation decides the return
// value.
bool CQ3dGeometry::updatePyrrinCalculations()
{
    if (m_model.isEmpty())
        return false;
    updatePyrrinSolidReso();
    // An empty text sends nothing, which leaves the model's parameter values as they are.
    if (m_parameterSetValues.len() > 0)
        m_model.setParameterValues(m_parameterSetValues.wsz(), ';');
    m_model.setDimtextMode(static_cast<short>(qmDimtextModeValue()));
    m_model.setDimtextPen(40);
    uint8_t r = 0, g = 0, b = 0;
    // The colour may come from the model's own pen or from this object, depending on the colour
    // mode.
    getDimtextColor(r, g, b);
    m_model.setDimtextColor(r, g, b);
    return m_model.update();
}

bool CQ3dGeometry::setDetailMode(short mode, short submodeA, short submodeB)
{
    return m_model.setDetailMode(mode, submodeA, submodeB);
}

bool CQ3dGeometry::getDetailMode(short& mode, short& submodeA, short& submodeB)
{
    return m_model.getDetailMode(mode, submodeA, submodeB);
}

unsigned short CQ3dGeometry::getSuppportedDetailModes() { return m_model.getSuppportedDetailModes(); }

bool CQ3dGeometry::updatePicIfNeeded()
{
    // A picture that is not empty counts as current, so whatever makes it outdated has to free it.
    if (!m_pic.isEmpty())
        return true;
    if (!updatePyrrinCalculations())
        return false;
    if (!m_model.createPic(m_pic)) {
        // Whatever a failed build left behind is removed, since the test above would otherwise
        // take it for a finished picture on the next call.
        m_pic.reset();
        return false;
    }
    // Moves the middle of the bounding box to the origin. A box from x 0 to 10 and z 0 to 4 is
    // shifted by -5 in x and -2 in z. Without a bounding box the picture stays where it is.
    if (!keepPictureOrigin()) {
        CGmPoint min, max;
        if (m_pic.getBoundingBox(min, max, true))
            m_pic.move(CGmVector(-(min.x + max.x) / 2, -(min.y + max.y) / 2, -(min.z + max.z) / 2));
    }
    return true;
}

bool CQ3dGeometry::calculatePictureModel()
{
    m_pic.reset();
    return updatePicIfNeeded();
}

void CQ3dGeometry::setFncFlag(uint8_t bits)
{
    // The flag takes effect only while a picture is built, so the cached one has to go. This
    // happens even when the bit was already set.
    if (bits & FNC_KEEP_ORIGIN)
        m_pic.reset();
    m_fncFlags = static_cast<uint8_t>(m_fncFlags | bits);
}

void CQ3dGeometry::delFncFlag(uint8_t bits)
{
    if (bits & FNC_KEEP_ORIGIN)
        m_pic.reset();
    m_fncFlags = static_cast<uint8_t>(m_fncFlags & ~bits);
}

bool CQ3dGeometry::appendAndScalePicFrom(CQ3dGeometry& other, short a, short b)
{
    // Both pictures are brought up to date first, the own one before the other, and a failure of
    // either leaves the own picture without the addition.
    return updatePicIfNeeded() && other.updatePicIfNeeded() && m_pic.appendAndScaleModelDataFrom(other.m_pic, a, b);
}

bool CQ3dGeometry::appendMaterialsAndPicture(const CQ3dGeometry& other, const CGmModel& picture)
{
    // The own picture has to exist before the append. Otherwise the cache would hold only the
    // added part, and updatePicIfNeeded would take that for the whole.
    if (!updatePicIfNeeded() || picture.isEmpty())
        return false;
    CQmdMaterialArray materials;
    other.m_model.getMaterials(materials);
    long offset = 0;
    m_model.appendCopyOfMaterials(materials, offset);
    // An offset below 1 means that the texture numbers were not raised, so the picture can be
    // appended without a changed copy.
    if (offset < 1)
        return m_pic.appendModeldataFrom(picture);
    // Works on a copy because the caller's picture must not change. With an offset of 3 a
    // reference to texture 1 becomes 4, the number its material got in appendCopyOfMaterials.
    CGmModel raised(picture);
    raised.adjustTextureRefIdValues(offset);
    return m_pic.appendModeldataFrom(raised);
}

bool CQ3dGeometry::getConnectionPoint(short id, CGmConnectionPoint& out)
{
    out.reset();
    return updatePicIfNeeded() && m_pic.getConnectionPoint(id, out);
}

bool CQ3dGeometry::getConnectionPoints(short first, short last, CGmConnectionPointArray& out)
{
    out.reset();
    if (!updatePicIfNeeded())
        return false;
    // The result tells only that there is a picture; the array can still be empty when true comes
    // back.
    m_pic.getConnectionPoints(first, last, out);
    return true;
}

void CQ3dGeometry::setRenderBkgColor(uint8_t red, uint8_t green, uint8_t blue)
{
    m_renderBkgColor[0] = red;
    m_renderBkgColor[1] = green;
    m_renderBkgColor[2] = blue;
}

void CQ3dGeometry::getRenderBkgColor(uint8_t& red, uint8_t& green, uint8_t& blue) const
{
    red = m_renderBkgColor[0];
    green = m_renderBkgColor[1];
    blue = m_renderBkgColor[2];
}

void CQ3dGeometry::setWireframeBkgColor(uint8_t red, uint8_t green, uint8_t blue)
{
    m_wireframeBkgColor[0] = red;
    m_wireframeBkgColor[1] = green;
    m_wireframeBkgColor[2] = blue;
    // Setting a colour also switches the background on, and getWireframeBkgColor reports this as
    // true.
    m_wireFrameBkgMode = 2;
}

bool CQ3dGeometry::getWireframeBkgColor(uint8_t& red, uint8_t& green, uint8_t& blue) const
{
    red = m_wireframeBkgColor[0];
    green = m_wireframeBkgColor[1];
    blue = m_wireframeBkgColor[2];
    return m_wireFrameBkgMode > 0;
}

void CQ3dGeometry::setDimtextColor(uint8_t red, uint8_t green, uint8_t blue)
{
    m_dimTextColor[0] = red;
    m_dimTextColor[1] = green;
    m_dimTextColor[2] = blue;
    m_dimTextColorMode = 2;
}

void CQ3dGeometry::useDimtextColorByPyrrin() { m_dimTextColorMode = 1; }

void CQ3dGeometry::getDimtextColor(uint8_t& red, uint8_t& green, uint8_t& blue) const
{
    CQmdPen pen;
    // When the model has no such pen, or there is no model, the lookup fails and the own colour
    // below is used even in mode 1.
    if (m_dimTextColorMode == 1 && m_model.getPenDefinitionAt(95, pen)) {
        red = pen.red;
        green = pen.green;
        blue = pen.blue;
        return;
    }
    red = m_dimTextColor[0];
    green = m_dimTextColor[1];
    blue = m_dimTextColor[2];
}

void CQ3dGeometry::setDimtextHeight(short value, bool inPixels)
{
    m_dimTextHeightMode = 2;
    // The sign carries the unit, so 12 pixels are stored as -12 and a positive number is a height
    // not given in pixels.
    m_dimTextHeightValue = static_cast<int16_t>(inPixels ? -value : value);
}

void CQ3dGeometry::useDimtextHeightByPyrrin() { m_dimTextHeightMode = 1; }

void CQ3dGeometry::setDimlineArrowLength(float value, bool inPixels)
{
    m_dimTextArrowMode = 2;
    // Uses the same sign rule as the text height: a negative length is in pixels.
    m_dimLineArrowLength = inPixels ? -value : value;
}

void CQ3dGeometry::useDimlineArrowLengthByPyrrin() { m_dimTextArrowMode = 1; }

void CQ3dGeometry::usePenDefinitionsByPyrrin() { m_penMode = 1; }

bool CQ3dGeometry::initPen(short pen, short style, short width, bool inPixels, short red, short green, short blue)
{
    // Room for all six first, so that a definition is never left half-appended.
    if (pen < 1 || !m_penDefs.preAlloc(m_penDefs.length() + 6))
        return false;
    // The order of these six values is the record layout that getPenDefAt reads back. A width in
    // pixels is stored with its sign reversed, so 2 pixels become -2.
    for (short v : {pen, style, static_cast<short>(inPixels ? -width : width), red, green, blue})
        m_penDefs.append(v);
    return true;
}

int CQ3dGeometry::nPenDef() const { return m_penDefs.length() / 6; }

bool CQ3dGeometry::getPenDefAt(int i, short& pen, short& style, short& width, short& red, short& green,
                               short& blue) const
{
    pen = style = width = red = green = blue = 0;
    if (i < 0 || i >= nPenDef())
        return false;
    // Each pen takes six places in a row, so pen definition 2 starts at 12 and its blue value is
    // at 17.
    pen = m_penDefs.valueAt(6 * i);
    style = m_penDefs.valueAt(6 * i + 1);
    width = m_penDefs.valueAt(6 * i + 2);
    red = m_penDefs.valueAt(6 * i + 3);
    green = m_penDefs.valueAt(6 * i + 4);
    blue = m_penDefs.valueAt(6 * i + 5);
    return true;
}

void CQ3dGeometry::setBrennoCalculationReso(short reso)
{
    if (reso < 0 || reso > 2)
        return;
    m_calcReso = static_cast<uint16_t>(reso);
    // Passed on at once when a model is loaded. updatePyrrinCalculations sends it again, so a
    // setting made before loading still reaches the model. The cached picture keeps its old curves
    // until it is rebuilt.
    updatePyrrinSolidReso();
}
